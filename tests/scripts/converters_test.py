"""The developer converters (scripts/convert_bible.py, scripts/convert_notes.py)
on small made-up exports: what they keep, what they report, and the module
sources they write for a Bible and a commentary that are not the bundled ones."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
sys.path.insert(0, SCRIPTS)

import convert_bible  # noqa: E402
import convert_notes  # noqa: E402


def read(path):
    with open(path, encoding="utf-8-sig") as f:
        return f.read().splitlines()


def write_tsv(path, rows):
    with open(path, "w", encoding="utf-8") as f:
        for row in rows:
            f.write("\t".join(row) + "\n")


class VerseText(unittest.TestCase):
    def convert(self, markup, new_testament=False):
        report = convert_bible.Report()
        text, _paragraph, after = convert_bible.convert_verse(markup, "Ge 1:1", new_testament, True, report)
        return text, report.lines, after

    def test_strongs_numbers(self):
        cases = [
            # markup, text, number of reports
            ('<w lemma="strong:H5315 H2416">soul</w>', "soul 5315 2416", 0),
            ('<w lemma="strong:H5315 strong:H2416">soul</w>', "soul 5315 2416", 0),
            ('<w lemma="strong:H0430">God</w>', "God 430", 0),
            ('<w lemma="strong:H9000">word</w>', "word", 1),       # past the Hebrew lexicon
            ('<w lemma="strong:G0026">word</w>', "word", 1),       # Greek in the Old Testament
            ('<w lemma="strong:H0000">word</w>', "word", 1),
        ]
        for markup, text, reports in cases:
            with self.subTest(markup=markup):
                got, lines, _after = self.convert(markup)
                self.assertEqual(got, text)
                self.assertEqual(len(lines), reports, lines)

    def test_greek_gaps_are_reported(self):
        got, lines, _after = self.convert('<w lemma="strong:G3203">word</w> <w lemma="strong:G0026">love</w>', True)
        self.assertEqual(got, "word love 26")
        self.assertEqual(len(lines), 1)

    def test_a_number_in_the_verse_text_is_reported(self):
        # It would be read as a Strong's number; in a footnote it is a word.
        got, lines, _after = self.convert('<w lemma="strong:H0430">God</w> made 70 <note>or, 70 more</note>')
        self.assertEqual(got, "God 430 made {or, 70 more}")
        self.assertEqual(len(lines), 1)

    def test_marks_the_compiler_would_misread(self):
        J = " \x1e "
        cases = [
            # Its footnote, variant and format marks become others.
            ("a {b} c|d", "a (b) c" + J + "!!/" + J + "d"),
            # Marks inside a word are joined; those the compiler reports
            # when alone are shown but not made tokens.
            ("man’s", "man" + J + "’" + J + "s"),
            ("Hodges/Farstad", "Hodges" + J + "!!/" + J + "Farstad"),
            ("<note>7\u00bd\u00d77\u00bd feet</note>", "{7\u00bd" + J + "!!\u00d7" + J + "7\u00bd feet}"),
            ("<note>a 1/25th part, 1,000</note>", "{a 1" + J + "!!/" + J + "25th part, 1,000}"),
            ("<note>they will yield...and you</note>", "{they will yield" + J + "\u2026" + J + "and you}"),
            # A closing quote glued to the next word gets its blank.
            ("your sins,”he said", "your sins,” he said"),
            # A title ends before a footnote at its end.
            ("<title>For the Musician. <note>a term</note></title>God", "\\!For the Musician.\\! {a term} God"),
        ]
        for markup, text in cases:
            with self.subTest(markup=markup):
                self.assertEqual(self.convert(markup)[0], text)

    def test_text_after_the_end_of_the_book_is_kept_apart(self):
        got, _lines, after = self.convert('last words.<div type="book" eID="Rev"/><title>Glossary</title>'
                                          '<item><seg>Abba</seg> Father.</item>')
        self.assertEqual(got, "last words.")
        self.assertEqual(convert_bible.appendix_lines(after), ["Glossary", "Abba: Father."])


class NoteText(unittest.TestCase):
    def test_quotes_beside_format_codes(self):
        cases = [
            ('the \\@"teens"\\@;', "the \\@\u201Cteens\u201D\\@;"),
            ('a "teenth".', "a \u201Cteenth\u201D."),
            ('(\\@\\$"sing"\\$\\@)', "(\\@\\$\u201Csing\u201D\\$\\@)"),
            ('"start', "\u201Cstart"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(convert_notes.curly_quotes(text), expected)

    def test_dot_runs(self):
        cases = [
            ("made unto us.. righteousness", "made unto us\u2026 righteousness"),
            ("and so . . . on", "and so \u2026 on"),
            ("three... stay", "three... stay"),
            ("one. two", "one. two"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(convert_notes.tidy(text), expected)

    def test_the_hebrew_dictionarys_lost_commas(self):
        cases = [
            ("- {assemble} call ({together}) (make a) cry ({out}) come",
             "- assemble, call (together), (make a) cry (out), come"),
            ("father ({[-less]}) X {patrimony} principal", "father ([-less]), X patrimony, principal"),
            ("The same as {\\\\09\\\\} miswritten", "The same as \\\\09\\\\, miswritten"),
            ("no braces here", "no braces here"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(convert_notes.renderings_with_commas(text), expected)


    def test_a_transliterations_aleph_after_a_blank_stays_an_apostrophe(self):
        # The loader would turn " '" into an opening quote, the ayin's mark.
        row = ["00433", '<entryFree n="433"> <orth>\u05d0\u05dc\u05d4</orth><lb/> '
               '<orth rend="bold" type="trans">\'\u0115l\u00f4ahh \'\u0115l\u00f4ahh</orth> '
               '<pron rend="italic">el-o\'-ah</pron><lb/> <def>a deity</def> </entryFree>']
        _, _, lines = convert_notes.convert_strongs(row, None)
        self.assertIn("\u2019\u0115l\u00f4ahh \u2019\u0115l\u00f4ahh \\@el-o\u2019-ah\\@", lines)
        self.assertEqual([convert_notes.loader_form(line) for line in lines], lines)


class Conversions(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.data = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def run_script(self, *arguments):
        return subprocess.run([sys.executable] + list(arguments), capture_output=True, text=True, check=True)

    def test_a_bible_with_its_names_and_deuterocanon(self):
        write_tsv(os.path.join(self.data, "tiny.markup.tsv"), [
            ("Obad.1.%d" % v, "Obadiah 1:%d" % v, "verse %d of Obadiah." % v) for v in range(1, 22)
        ] + [
            ("Tob.1.1", "Tobit 1:1", "The book of Tobit."),
            ("Tob.1.2", "Tobit 1:2", 'Second.<div type="book" eID="Tob"/><title>Words</title>'
                                     '<item><seg>Abba</seg> Father.</item>'),
            ("Odes.1.1", "Odes 1:1", "A book no table has."),
        ])
        out = os.path.join(self.data, "TNY")
        result = self.run_script(os.path.join(SCRIPTS, "convert_bible.py"), "tiny", "--data", self.data,
                                 "--out", out, "--name", "TNY", "--title", "Tiny Bible", "--language", "FRA",
                                 "--deuterocanon", "TNYDC")
        definition = read(os.path.join(out, "TNY.Def"))
        self.assertIn("ModuleShortTitle TNY", definition)
        self.assertIn('ModuleTitle "Tiny Bible"', definition)
        self.assertIn("LanguageCode FRA", definition)
        # One book of the canon is not the whole Bible.
        self.assertIn("ModuleCode NonStdBible", definition)
        self.assertEqual(read(os.path.join(out, "Books.Inp")), ["Ob"])
        self.assertEqual(read(os.path.join(out, "Ob"))[20], "1:21 verse 21 of Obadiah.")

        deuterocanon = os.path.join(self.data, "TNYDC")
        self.assertIn("ModuleShortTitle TNYDC", read(os.path.join(deuterocanon, "TNYDC.Def")))
        self.assertEqual(read(os.path.join(deuterocanon, "Tob")), ["1:1 The book of Tobit.", "1:2 Second."])
        self.assertEqual(read(os.path.join(deuterocanon, "Copyrite.Dat"))[-2:], ["Words", "Abba: Father."])
        self.assertIn("Odes: a book the program does not know", result.stderr)

    def test_a_psalter_division_heading_keeps_its_number(self):
        # In a Bible with Strong's numbers a digit in the verse text would be
        # read as one; the heading's number is written in letters instead.
        write_tsv(os.path.join(self.data, "psa.markup.tsv"), [
            ("Ps.%d.1" % c, "Psalms %d:1" % c, '<w lemma="strong:H0835">Blessed</w>') for c in (1, 42)])
        write_tsv(os.path.join(self.data, "psa.intro.tsv"), [
            ("Ps.1.0", "Psalms 1:0", '<chapter n="1"/> <title>BOOK 1</title>'),
            ("Ps.42.0", "Psalms 42:0", '<chapter n="42"/> <title>BOOK 2</title>'),
        ])
        out = os.path.join(self.data, "PSA")
        result = self.run_script(os.path.join(SCRIPTS, "convert_bible.py"), "psa", "--data", self.data,
                                 "--out", out, "--name", "PSA", "--title", "Psalms", "--language", "ENG")
        firsts = [line for line in read(os.path.join(out, "Ps")) if line.split(" ")[0] in ("1:1", "42:1")]
        self.assertEqual(firsts, ["1:1 \\!BOOK I\\! Blessed 835", "42:1 \\!BOOK II\\! Blessed 835"])
        self.assertNotIn("Strong's number", result.stderr)

    def test_a_commentary_with_its_names(self):
        write_tsv(os.path.join(self.data, "notes.tsv"), [
            ("Gen.1.0", "Genesis 1", "About the chapter."),
            ("Gen.1.1", "Genesis 1:1", "In the <hi type=\"italic\">beginning</hi>."),
            ("Tob.1.1", "Tobit 1:1", "A verse the Bible does not have."),
        ])
        out = os.path.join(self.data, "out")
        result = self.run_script(os.path.join(SCRIPTS, "convert_notes.py"), "commentary", "--data", self.data,
                                 "--source", "notes.tsv", "--name", "NTS", "--title", "Some Notes",
                                 "--language", "DEU", "--out", out)
        definition = read(os.path.join(out, "NTS.Def"))
        self.assertIn('ModuleTitle "Some Notes"', definition)
        self.assertIn("LanguageCode DEU", definition)
        self.assertIn("NTS: 1 sections on verses the program's Bible does not have left out (Tob.1.1", result.stderr)
        notes = "\n".join(line for root, _dirs, files in os.walk(out) for name in files
                          if name.startswith("v") for line in read(os.path.join(root, name)))
        self.assertIn("About the chapter.", notes)
        self.assertIn("\\@beginning\\@", notes)

    def test_the_topical_bible_as_a_dictionary_with_a_paragraph_per_sub_topic(self):
        write_tsv(os.path.join(self.data, "nave.tsv"), [
            ("AARON", '<entryFree n="AARON"> <def> <lb/>\u2192 Lineage of <ref osisRef="Exod.6.16">Ex 6:16</ref>'
                      ' <lb/>\u2192 See <ref target="Nave:MOSES">MOSES</ref></def> </entryFree>'),
            ("MOSES", '<entryFree n="MOSES"> <def> <lb/>\u2192 Birth of <ref osisRef="Exod.2.2">Ex 2:2</ref>'
                      '</def> </entryFree>'),
        ])
        for options, code in (([], "Topics"), (["--dictionary"], "Dictionary")):
            out = os.path.join(self.data, code)
            self.run_script(os.path.join(SCRIPTS, "convert_notes.py"), "nave", "--data", self.data, "--out", out,
                            *options)
            self.assertIn("ModuleCode " + code, read(os.path.join(out, "Nave.Def")))
            self.assertIn("ModuleCode=" + code, read(os.path.join(out, "Nave00", "t03000")))
            notes = read(os.path.join(out, "Nave00", "t00000"))
            aaron = notes[notes.index("00001 AARON"):notes.index("00002 MOSES")]
            # The program joins the lines of a paragraph: each sub-topic is one.
            self.assertEqual(aaron[1:], [" \\$AARON\\$", "", " \u2022 Lineage of \\\\#Ex 6:16\\\\", "",
                                         " \u2022 See MOSES (\\\\topic 2\\\\)"])
            self.assertIn(" 00002 MOSES", notes)

    def test_verses_of_one_chapter_books_and_a_name_two_topics_share(self):
        write_tsv(os.path.join(self.data, "nave.tsv"), [
            ("SIN", '<entryFree n="SIN"> <def> <lb/>1. Desert of <ref osisRef="Exod.16.1">Ex 16:1</ref>'
                    '</def> </entryFree>'),
            ("GAIUS", '<entryFree n="GAIUS"> <def> <lb/>\u2192 Beloved <ref osisRef="3John.1.1">3Jo 1</ref>:1,5-8;'
                      ' <ref osisRef="Phlm.1.1">Phm 1</ref>:2 <lb/>\u2192 See <ref target="Nave:SIN">SIN</ref>,'
                      ' FRUITS OF</def> </entryFree>'),
            ("SIN", '<entryFree n="SIN"> <def> <lb/>\u2192 Fruits of <ref osisRef="Gen.3.6">Ge 3:6</ref>;'
                    ' <ref osisRef="Rom.6.23">Ro 6:23</ref></def> </entryFree>'),
        ])
        out = os.path.join(self.data, "Nave")
        self.run_script(os.path.join(SCRIPTS, "convert_notes.py"), "nave", "--data", self.data, "--out", out,
                        "--dictionary")
        notes = read(os.path.join(out, "Nave00", "t00000"))
        gaius = notes[notes.index("00002 GAIUS"):notes.index("00003 SIN")]
        self.assertEqual(gaius[1:], [" \\$GAIUS\\$", "",
                                     " \u2022 Beloved \\\\#3Jo 1:1\\\\,\\\\#3Jo 1:5-8\\\\; \\\\#Phm 1:2\\\\", "",
                                     " \u2022 See SIN (\\\\topic 3\\\\), FRUITS OF"])

    def test_the_verses_after_a_book_name_the_export_split_take_its_book(self):
        # "By Titus 2Co 8:16,17; 12:18": the export read "Titus 2" and "Co"
        # (Colossians, which has no chapter 8) and gave the verses after it
        # Colossians too.
        bible = convert_notes.Bible()
        markup = ('By <ref osisRef="Titus.2">Titus 2</ref><ref osisRef="Col.8.16">Co 8:16</ref>,'
                  '<ref osisRef="Col.8.17">17</ref>; <ref osisRef="Col.12.18">12:18</ref>; '
                  '<ref osisRef="Col.1.2">Col 1:2</ref>,<ref osisRef="Col.1.3">3</ref>')
        self.assertEqual(convert_notes.mend_split_books(markup, bible),
                         'By Titus <ref osisRef="2Co 8:16">2Co 8:16</ref></ref>,<ref osisRef="2Co 8:17">17</ref>;'
                         ' <ref osisRef="2Co 12:18">12:18</ref>; <ref osisRef="Col.1.2">Col 1:2</ref>,'
                         '<ref osisRef="Col.1.3">3</ref>')

    def test_a_topic_named_shorter_or_in_the_plural_is_linked(self):
        numbers = {"JESUS, THE CHRIST": 1, "RICHES": 2, "RICH, THE": 3, "AFFLICTIONS AND ADVERSITIES": 4,
                   "EUCHARIST (THE LORD'S SUPPER)": 5, "ASSAULT": 6, "ASS (DONKEY)": 7, "PRIEST": 8, "HOR": 9,
                   "HORSE": 10, "WITNESS": 11, "THEFT AND THIEVES": 12, "SCRIBE (S)": 13, "KING'S DALE": 14}
        for name, number in (("JESUS", 1), ("RICH", 3), ("RICHES", 2), ("AFFLICTION", 4), ("EUCHARIST", 5),
                             ("ASS", 7), ("ASSAULT", 6), ("JESUS, THE", 1), ("RIC", None), ("MOSES", None),
                             ("PRIESTS", 8), ("PRIEST ", 8), ("HORSES", 10), ("WITNESSES", 11), ("THEFT", 12),
                             ("SCRIBES", 13), ("KING", None), ("KINGS", None), ("", None)):
            self.assertEqual(convert_notes.topic_number(numbers, name), number, name)



class BadInput(unittest.TestCase):
    """An export a converter cannot use ends it with a message that names
    the fault and a failing exit status, and nothing is written."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.data = self.dir.name
        self.out = os.path.join(self.data, "out")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.data, name), "wb") as f:
            f.write(data)

    def bible(self, export):
        return subprocess.run([sys.executable, os.path.join(SCRIPTS, "convert_bible.py"), export, "--data",
                               self.data, "--out", self.out, "--name", "BAD", "--title", "Bad", "--language",
                               "ENG"], capture_output=True, text=True)

    def test_unusable_exports_fail_and_write_nothing(self):
        verse = "Obad.1.1\tObadiah 1:1\tThe vision of Obadiah.\n".encode()
        cases = [
            # export name, markup file contents (None: no file), message
            ("latin", verse + "Obad.1.2\tObadiah 1:2\tcaf\xe9\n".encode("latin-1"),
             "line 2 is not UTF-8 text (byte 25)"),
            ("missing", None, "missing.markup.tsv: cannot be read"),
            ("empty", b"", "the export holds no verse of the books asked for: nothing written"),
            ("unknown", b"Odes.1.1\tOdes 1:1\tA book no table has.\n",
             "the export holds no verse of the books asked for: nothing written; books the program does not "
             "know: Odes"),
        ]
        for export, markup, message in cases:
            with self.subTest(export=export):
                if markup is not None:
                    self.write(export + ".markup.tsv", markup)
                result = self.bible(export)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertNotIn("Traceback", result.stderr)
                self.assertFalse(os.path.exists(self.out))

    def test_a_file_cut_short_is_reported(self):
        self.write("cut.markup.tsv", "Obad.1.1\tObadiah 1:1\tThe vision of Obadiah.\nObad.1.2\tObadiah 1:2\tBeh".encode())
        result = self.bible("cut")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("cut.markup.tsv: line 2 has no line end: the file may be cut short", result.stderr)

    def test_an_output_folder_that_cannot_be_made(self):
        self.write("ok.markup.tsv", "Obad.1.1\tObadiah 1:1\tThe vision.\n".encode())
        self.write("file", b"")
        self.out = os.path.join(self.data, "file", "out")
        result = self.bible("ok")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(self.out + ": Not a directory", result.stderr)
        self.assertNotIn("Traceback", result.stderr)

    def test_a_commentary_without_a_usable_section(self):
        self.write("none.tsv", "Tob.1.1\tTobit 1:1\tA verse the Bible does not have.\n".encode())
        result = subprocess.run([sys.executable, os.path.join(SCRIPTS, "convert_notes.py"), "commentary", "--data",
                                 self.data, "--source", "none.tsv", "--name", "NTS", "--title", "None", "--out",
                                 self.out], capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("NTS: none.tsv holds no section on a verse of the program's Bible", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.out, "NTS.Def")))


if __name__ == "__main__":
    unittest.main()
