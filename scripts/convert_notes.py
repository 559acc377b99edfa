#!/usr/bin/env python3
"""Turns public-domain reference works (TSV exports with OSIS and TEI markup)
into this program's note sets: the notes of one module in note files, its
notes control file and its module definition, ready for the notes module
builder.

  strongs-greek   -> StrongsG  Greek lexicon, one note per Strong's number
  strongs-hebrew  -> StrongsH  Hebrew lexicon, one note per Strong's number
  mhcc            -> MHCC      commentary, one note at the first verse of each section
  scofield        -> Scofield  reference notes, one note per verse
  scofield-xrefs  -> ScofXref  cross references: the verses each reference
                               note refers to, one note per verse
  nave            -> Nave      topics, one note per topic, note 0 the topic index;
                               with --dictionary a dictionary (module code
                               Dictionary), which View Dictionary lists
  commentary      -> any verse-keyed commentary in the form of mhcc.tsv and
                     scofield.tsv (osisID of a section's first verse, reference,
                     OSIS markup), named on the command line; the two above are
                     this conversion with their own names

Verses are placed in the program's versification (its canon table,
modules/BibleDat.cpp); a commentary's sections on verses it does not have
are reported and left out.

A note set named N is written as:
  N.Def            the module definition
  N00/<x>03000     the notes control file (x the note letter: g h t v)
  NNN/<x>nnnnn     note files of 50 notes each, in folders of 3000 notes
A note file holds header lines (the note number in five digits, for verse
notes "-" and the verse's short name, a blank and a title) each followed by
the note's body lines, which begin with a blank.

The source markup becomes the program's note markup:
  headword, titles, bold          \\$ ... \\$   (title type)
  italic, pronunciation           \\@ ... \\@
  line breaks (<lb/>, rows, items) a new line; paragraphs: a blank line between
  verse references                \\\\#Ge 1:1\\\\  written from the osisRef in the
                                  standard book abbreviations; one that names
                                  no verse of the KJV stays plain text
  Strong's references             \\\\427\\\\ (Greek), \\\\0175\\\\ (Hebrew: a leading 0)
  Scofield note references        \\\\see note Heb.1:4\\\\
  Nave topic references           NAME (\\\\topic 17\\\\)
  the sub-topic arrow of Nave     a bullet; every line of a Nave entry (its
                                  sub-topics) is a paragraph of its own, as
                                  the program joins the lines of a paragraph
References that name no verse of the KJV are listed, with their notes, in
N.Unlinked beside the note set.
Punctuation that stands alone between blanks joins the word before it (an
opening quote or bracket the word after it), a spaced ellipsis ". . ." and
two dots in a row (an ellipsis cut short) become one character, a straight
double quote opens after a blank or bracket also when format codes stand
between ("\\@"word" gives "\\@“word"), and backslashes in the source
text, which the note markup reserves, are left out. A word of marks alone that the notes module
builder would report as an orphan token ("(…", "{})") gets the markup's
"!!" (shown, not made a token). The Hebrew dictionary's acute accents
that stand for apostrophes become apostrophes ("Job´ s" -> "Job’s"), the
apostrophe of a transliterated headword (the aleph) stays one also at the start of
a word, where the loader would make it an opening quote, and a
blank follows its maqaf, so that the compiler can cut the compound.
Faults of the exports mended on the way: a title run and an italic run that
touch are parted by a blank, as is a reference glued to the word before it;
a name that the topical Bible's export took for a reference before a
numbered book ("Micah 1</ref>Ch 9:41") stays text and the book's
reference (1Ch 9:41) becomes the link, as do the verses after it that the
export gave the misread book ("Co 8:16</ref>,17" is 2Co 8:17); "&amp;gt;" is read as ">".
Left out: the Beta-code spelling of the Greek headwords (their Unicode
spelling stays), bold inside definitions (the words stay), and layout-only
markup (milestones, divisions, chapter marks).

The program loads note files with its typographic rules (straight quotes to
curly ones, "--" to a dash, "..." to an ellipsis and so on); the text is
written already in that form, so loading it changes nothing.

Usage:
  convert_notes.py WORK [WORK ...] --out DIR [--data DIR]
  (WORK: strongs-greek strongs-hebrew mhcc scofield scofield-xrefs nave, or all)
  convert_notes.py nave --dictionary --out DIR
  convert_notes.py commentary --source FILE.tsv --name ABBR --title TITLE
                   [--language ENG] [--author NAME] [--created "YEAR PLACE"] --out DIR
"""

import argparse
import html
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from convert_bible import CANON, CANON_BOOKS, OSIS_BIBLE, markup_parts, read_tsv, write_text  # noqa: E402

RADIX = 50       # notes per note file
SPAN = 3000      # notes per folder

ITALIC = "\\@"
TITLE = "\\$"
LINK = "\\\\"

# Placeholders while a text is assembled.
IT_OPEN, IT_CLOSE = "\x01", "\x02"
TI_OPEN, TI_CLOSE = "\x03", "\x04"
BREAK = "\x05"        # a line break
PARAGRAPH = "\x06"    # a paragraph break (blank line)


# ---- Versification --------------------------------------------------------

class Bible:
    """The books, chapters and verses of the program's canon (the KJV's)."""

    EXTRA_NAMES = {"is": "Isa", "1jn": "1Jo", "2jn": "2Jo", "3jn": "3Jo", "psa": "Ps",
                   "est": "Es", "mk": "Mr", "jn": "Joh"}

    def __init__(self):
        self.osis = list(OSIS_BIBLE)                              # osis book names in order
        self.chapters = [counts for _n, _a, counts in CANON_BOOKS]  # per book: verses per chapter
        self.first_verse = []     # absolute verse of each book's first verse
        number = 0
        for counts in self.chapters:
            self.first_verse.append(number + 1)
            number += sum(counts)
        self.total = number
        self.first_nt = self.first_verse[39]
        self.names = {}
        for index, (name, abbreviation) in enumerate(CANON):
            for key in (self.osis[index], abbreviation, name.replace(" ", "")):
                self.names[key.lower()] = index
        for key, abbreviation in self.EXTRA_NAMES.items():
            self.names[key] = [a for _n, a in CANON].index(abbreviation)

    def book(self, text):
        return self.names.get(text.lower())

    def abbreviation(self, book):
        return CANON[book][1]

    def exists(self, book, chapter, verse=1):
        counts = self.chapters[book]
        return 1 <= chapter <= len(counts) and 1 <= verse <= counts[chapter - 1]

    def absolute(self, book, chapter, verse):
        return self.first_verse[book] + sum(self.chapters[book][:chapter - 1]) + verse - 1

    def note_number(self, verse):
        """Verse notes are numbered New Testament first."""
        if verse >= self.first_nt:
            return verse - self.first_nt + 1
        return self.total - self.first_nt + 1 + verse

    def short_name(self, book, chapter, verse):
        return "%s%d.%d" % (self.abbreviation(book), chapter, verse)

    def passage(self, book, c1, v1, c2=None, v2=None):
        """The link text of a passage, or None when it names no KJV verse."""
        if v1 is None:
            if not self.exists(book, c1):
                return None
            if c2 is None or c2 == c1:
                return "%s %d" % (self.abbreviation(book), c1)
            if not self.exists(book, c2):
                return None
            return "%s %d:1-%d:%d" % (self.abbreviation(book), c1, c2, self.chapters[book][c2 - 1])
        if not self.exists(book, c1, v1):
            return None
        text = "%s %d:%d" % (self.abbreviation(book), c1, v1)
        if c2 is None:
            return text
        if v2 is None:
            v2, c2 = c2, c1
        if not self.exists(book, c2, v2) or (c2, v2) <= (c1, v1):
            return text
        return text + ("-%d" % v2 if c2 == c1 else "-%d:%d" % (c2, v2))


OSIS_REF = re.compile(r"^([1-3]?[A-Za-z]+)\.(\d+)(?:\.(\d+))?(?:-([1-3]?[A-Za-z]+)\.(\d+)(?:\.(\d+))?)?$")
LOOSE_REF = re.compile(r"([1-3]?[A-Za-z]+)\s*(\d+)(?::(\d+)(?:-(?:([1-3]?[A-Za-z]+)\s*)?(\d+)(?::(\d+))?)?)?")


def verse_links(bible, target):
    """The verse links of an osisRef (OSIS or the looser "ge 1:3-5 ex 2:1"
    form); None when any part of it names no KJV verse."""
    m = OSIS_REF.match(target)
    if m:
        book = bible.book(m.group(1))
        if book is None:
            return None
        c1, v1 = int(m.group(2)), m.group(3) and int(m.group(3))
        c2 = v2 = None
        if m.group(4):
            if bible.book(m.group(4)) != book:
                c2 = None  # a range across books: its start
            else:
                c2, v2 = int(m.group(5)), m.group(6) and int(m.group(6))
                if v1 is not None and v2 is None:
                    c2, v2 = c1, c2
        text = bible.passage(book, c1, v1, c2, v2)
        return [text] if text else None
    links = []
    position = 0
    for m in LOOSE_REF.finditer(target):
        if target[position:m.start()].strip():
            return None
        position = m.end()
        book = bible.book(m.group(1))
        if book is None:
            return None
        c1 = int(m.group(2))
        v1 = m.group(3) and int(m.group(3))
        c2 = v2 = None
        if m.group(4) and bible.book(m.group(4)) != book:
            return None  # a range across books
        if m.group(5):
            if m.group(6):
                c2, v2 = int(m.group(5)), int(m.group(6))
            else:
                c2, v2 = c1, int(m.group(5))
        text = bible.passage(book, c1, v1, c2, v2)
        if not text:
            return None
        links.append(text)
    if target[position:].strip() or not links:
        return None
    return links


def link(text):
    return LINK + text + LINK


# References that name no KJV verse, kept as plain text: (note, reference)
# of the note being converted, written beside the note set as N.Unlinked.
UNLINKED = []
CURRENT_NOTE = [0]


def linked(bible, target, text):
    """The verse links of a reference, or its text when it names no verse."""
    links = verse_links(bible, target)
    if not links:
        UNLINKED.append("%05d %s" % (CURRENT_NOTE[0], target))
        return text
    return "; ".join(link("#" + l) for l in links)


# ---- Typography ------------------------------------------------------------

# The replacements the program makes when it loads a text file, in its order.
LOADER_PAIRS = [
    (" '''", " \u201C\u2018"), ("'''", "\u2019\u201D"), ("``", "\u201C"), (" '", " \u2018"),
    ("''", "\u201D"), (" '", " \u2018"), ("--", "\u2014"), ("...", "\u2026"), ("\",", ",\""),
    ("# ", "#"), (":\"", "\":"), (":\u2019", "\u2019:"), (":\u201D", "\u201D:"), (";\"", "\";"),
    (";\u2019", "\u2019;"), (";\u201D", "\u201D;"), ("\u201D.", ".\u201D"), ("\u201D,", ",\u201D"),
    (" >> ", " <> "), ("<<", "\\!\u00AB"), (">>", "\u00BB\\!"), (" <> ", " >> "),
]


def loader_form(text):
    """The text as the program's loader leaves it."""
    for find, replace in LOADER_PAIRS:
        text = text.replace(find, replace)
    return (text.replace("\t", " ").replace("'", "\u2019").replace("`", "\u2018")
            .replace("\u2013", "-"))


# The characters that follow a backslash in the note markup's format codes.
FORMAT_CODE_CHARACTERS = "\\@%_~^;!$"


def curly_quotes(text):
    """Straight double quotes become curly ones: an opening quote after a
    blank, an opening bracket or a dash, looking past the format codes
    between ("\\@"Word" opens), a closing one elsewhere."""
    out = []
    for i, ch in enumerate(text):
        if ch == '"':
            at = i - 1
            while at >= 1 and text[at - 1] == "\\" and text[at] in FORMAT_CODE_CHARACTERS:
                at -= 2
            before = text[at] if at >= 0 else " "
            opening = before in " (\x01\x03[\u2014" or before == BREAK or before == PARAGRAPH
            out.append("\u201C" if opening else "\u201D")
        else:
            out.append(ch)
    return "".join(out)


def typographic(text):
    """The text in a form the loader leaves as it is: the loader's rules
    applied until nothing changes (one pass can make work for the next: an
    apostrophe after a colon becomes a quote that then moves)."""
    text = tidy(curly_quotes(text))
    for _ in range(5):
        done = loader_form(text)
        if done == text:
            return text
        text = done
    raise ValueError("text is not stable under the loader: " + text)


# ---- Assembling a note -------------------------------------------------------



def tag_name(tag):
    m = re.match(r"</?\s*([A-Za-z]+)", tag)
    return m.group(1) if m else ""


def attribute(tag, name):
    m = re.search(name + r'="([^"]*)"', tag)
    return m.group(1) if m else None


def source_text(text):
    """A text node of the source: character references read, and a
    backslash, which the note markup reserves, left out."""
    # The topical Bible's export escaped a few ">" twice ("&amp;gt;").
    return html.unescape(text).replace("&gt;", ">").replace("\\", "")


LEADING_MARKS = re.compile(r"^([;,.:!?]+)(?: |$)")
STRAY_MARKS = re.compile(r" ([;,.:!?]+)(?= |$)")
STRAY_OPENING = re.compile(r"(^| )([\u201C\u2018(]) ")
STRAY_CLOSING = re.compile(r" ([\u201D\u2019)])(?= |$)")


def tidy(line):
    """Punctuation that stands alone between blanks joins the word before
    it (an opening quote or bracket the word after it); a spaced ellipsis
    (three dots, or two as the Hebrew dictionary sometimes has it) and two
    dots in a row (an ellipsis cut short: "made unto us.. righteousness")
    become one character."""
    line = line.replace(" . . . ", " \u2026 ")
    line = re.sub(r"(?<=[^\s.]) \. \.(?= [^.])", " \u2026", line)
    line = re.sub(r"(?<!\.)\.\.(?!\.)", "\u2026", line)
    for _ in range(2):
        line = STRAY_MARKS.sub(r"\1", line)
        line = STRAY_OPENING.sub(r"\1\2", line)
        line = STRAY_CLOSING.sub(r"\1", line)
    return line


# Words of marks alone that the notes module builder lets stand: its orphan
# check passes them by, or it marks them itself ("(+").
BUILDER_MARK_WORDS = {">>", "\\!", "@@", "=", "++++", "\u2026", "\u00A7", "{~", "\u00B1", "+", "*", "/",
                      "(+", "(+)"}


FORMAT_CODES_AT_EDGES = re.compile(r"(?P<opening>(?:\\.)*)(?:.*?)(?P<closing>(?:\\.)*)$")


def no_token_marks(line):
    """A word of marks alone (no letter or digit, no markup code) that the
    builder would report as an orphan token gets the note markup's "!!"
    in front: it is shown but not made a token."""
    words = line.split(" ")
    for i, word in enumerate(words):
        # Format codes at the word's edges ("(?)\\$" ending a title) are
        # markup, not part of what is judged; they move to the neighbouring
        # word, since the builder does not read codes in an excluded word.
        edges = FORMAT_CODES_AT_EDGES.match(word)
        marks = word[edges.end("opening"):len(word) - len(edges.group("closing"))]
        if (not marks or any(ch.isalnum() for ch in marks) or "\\" in marks or "\u2022" in marks
                or marks in BUILDER_MARK_WORDS or word.startswith(("!!", "-", "_", "\u2014"))):
            continue
        opening, closing = edges.group("opening"), edges.group("closing")
        if (opening and i + 1 == len(words)) or (closing and i == 0):
            continue
        words[i] = "!!" + marks
        if opening:
            words[i + 1] = opening + words[i + 1]
        if closing:
            words[i - 1] += closing
    return " ".join(words)


MAQAF = "\u05BE"


def hebrew_joins(line):
    """A blank after a Hebrew maqaf makes two words of the compound: the
    compiler takes Hebrew letters for capitals and their points for small
    letters, cuts a pointed word where they change, and a compound that it
    cannot cut at the maqaf would count as a word of mixed case."""
    return re.sub(MAQAF + r"(?=\S)", MAQAF + " ", line)


def finish(pieces):
    """The note's body lines from the assembled pieces."""
    text = "".join(pieces)
    text = re.sub(r"[ \t\r\n]+", " ", text)
    # The Hebrew dictionary writes its apostrophes as acute accents, often
    # with a blank after them ("Job\u00B4 s").
    text = re.sub(r"\u00B4 s\b", "\u2019s", text).replace("\u00B4", "\u2019")
    # Format marks stand at the edges of their words.
    for _ in range(3):
        text = re.sub(r"([\x01\x03]) ", r" \1", text)
        text = re.sub(r" ([\x02\x04])", r"\1 ", text)
    text = re.sub(r"\x01\s*\x02", " ", text)
    text = re.sub(r"\x03\s*\x04", " ", text)
    # A title run and an italic run that touch are two words ("\$angels\$
    # \@(See ...").
    text = re.sub(r"([\x02\x04])([\x01\x03])", r"\1 \2", text)
    text = text.replace(IT_OPEN, ITALIC).replace(IT_CLOSE, ITALIC)
    text = text.replace(TI_OPEN, TITLE).replace(TI_CLOSE, TITLE)
    lines = []
    for paragraph in text.split(PARAGRAPH):
        paragraph_lines = [re.sub(r" +", " ", line).strip() for line in paragraph.split(BREAK)]
        paragraph_lines = [line for line in paragraph_lines if line]
        # Marks that begin a line after a line break end the line before.
        for i in range(len(paragraph_lines) - 1, 0, -1):
            m = LEADING_MARKS.match(paragraph_lines[i])
            if m:
                paragraph_lines[i - 1] += m.group(1)
                paragraph_lines[i] = paragraph_lines[i][m.end():].strip()
        paragraph_lines = [line for line in paragraph_lines if line]
        if not paragraph_lines:
            continue
        if lines:
            lines.append("")
        lines.extend(paragraph_lines)
    return [hebrew_joins(no_token_marks(typographic(line))) for line in lines]


class Note:
    def __init__(self, number, header):
        self.number = number
        self.header = header
        self.lines = []


def header_line(number, name, title):
    key = "%05d" % number
    if name:
        key += "-" + name
    return key + (" " + title if title else "")


def write_note_set(out, name, letter, notes, definition, control):
    """Writes the note files, the notes control file and the definition."""
    files = {}
    for note in sorted(notes, key=lambda n: n.number):
        low = note.number // RADIX * RADIX
        folder = "%s%02d" % (name, note.number // SPAN * SPAN // 1000)
        path = os.path.join(out, folder, "%s%05d" % (letter, low))
        lines = files.setdefault(path, [])
        lines.append(note.header)
        lines.extend(" " + line if line else "" for line in note.lines)
    for path, lines in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_text(path, lines)
    control_folder = os.path.join(out, name + "00")
    os.makedirs(control_folder, exist_ok=True)
    write_text(os.path.join(control_folder, letter + "03000"), control)
    write_text(os.path.join(out, name + ".Def"), definition)
    unlinked = os.path.join(out, name + ".Unlinked")
    if UNLINKED:
        write_text(unlinked, UNLINKED)
    elif os.path.exists(unlinked):
        os.remove(unlinked)
    del UNLINKED[:]
    return len(notes), len(files)


def control_file(name, title, note_type, module_code, **values):
    fields = [
        ("ModuleAbr", name), ("Title", title), ("NoteType", note_type),
        ("Font", "Times New Roman"), ("FontStyle", "N"), ("FixedFont", "Courier New"),
        ("Radix", str(RADIX)), ("ModuleCode", module_code),
        ("ModuleNoteIndex", values.get("note_index", "0")),
        ("AssociatedBibleVersion", values.get("bible", "")), ("CodePage", "English"),
        ("StrongsNumbers", "0"), ("Variants", "0"), ("LargeDatabase", "0"), ("FootNotes", "0"),
        ("CaseSensitive", "0"), ("SmartScrolling", values.get("smart", "0")),
        ("ReverseDisplay", "0"), ("Language", values.get("language", "ENG")), ("UseModuleFont", "0"),
        ("Author", values.get("author", "")), ("CopyRightHolder", "Public Domain"),
        ("Creator", "scripts/convert_notes.py"),
        ("CreationDatePlace", values.get("created", "")), ("Categories", ""),
    ]
    return ["%s=%s" % field for field in fields]


def definition(name, title, code, extra, created, author, language="ENG"):
    return [
        "* %s; public domain. Written by scripts/convert_notes.py:" % title,
        "* change the converter, not this file.",
        "ModuleShortTitle %s" % name,
        'ModuleTitle "%s"' % title,
        "ModuleCode %s" % code,
        "LanguageCode %s" % language,
        "ModuleOwner PD",
        'Author "%s"' % author,
        'CreationDatPlace "%s"' % created,
    ] + extra


# ---- Strong's dictionaries -----------------------------------------------------

def strongs_reference(tag, text):
    """A Strong's reference as a link, or None."""
    target = attribute(tag, "target") or ""
    m = re.match(r"\s*([GH])\s*0*(\d+)\s*$", text)
    if m:
        hebrew, number = m.group(1) == "H", int(m.group(2))
    else:
        m = re.match(r"Strongs(Greek|Hebrew):0*(\d+)$", target)
        if not m:
            return None
        hebrew, number = m.group(1) == "Hebrew", int(m.group(2))
    if hebrew:
        return link("0%d" % number) if number <= 8853 else None
    if number > 5999 or number == 2717 or 3203 <= number <= 3302:
        return None
    return link("%d" % number)


def transliteration(text):
    """A transliterated headword with its apostrophes as the letter they
    stand for (the Hebrew aleph): U+2019 also at the start of a word, where
    the loader would take a straight one for an opening quote and so write
    the mark of the ayin ("'ĕlôahh" stays "’ĕlôahh")."""
    return text.replace("'", "\u2019")


def convert_strongs(row, bible):
    number = int(row[0])
    pieces = []
    headword = None
    orth = None        # the open <orth>: "head", "skip" or "plain"
    reference = None   # the open <ref>: its tag and its texts
    hi = []            # what each open <hi> closes with
    for is_tag, part in markup_parts(row[1]):
        if not is_tag:
            text = source_text(part)
            if reference is not None:
                reference[1].append(text)
            elif orth == "head":
                headword = (headword or "") + text
                pieces.append(text)
            elif orth == "plain":
                pieces.append(transliteration(text))
            elif orth != "skip":
                pieces.append(text)
            continue
        name = tag_name(part)
        closing = part.startswith("</")
        if name == "orth":
            if closing:
                if orth == "head":
                    pieces.append(TI_CLOSE)
                orth = None
            elif attribute(part, "type") == "writing":
                orth = "skip"      # the Beta-code spelling
            elif attribute(part, "type") is None and headword is None:
                orth = "head"
                pieces.append(TI_OPEN)
            else:
                orth = "plain"
                pieces.append(" ")
        elif name == "pron":
            pieces.append(IT_CLOSE if closing else " " + IT_OPEN)
        elif name == "lb":
            pieces.append(BREAK)
        elif name == "hi":
            if closing:
                pieces.append(hi.pop() if hi else "")
            else:
                italic = attribute(part, "rend") == "italic"
                hi.append(IT_CLOSE if italic else "")
                pieces.append(IT_OPEN if italic else "")
        elif name == "ref":
            if not closing:
                reference = (part, [])
            elif reference is not None:
                tag, texts = reference
                reference = None
                text = "".join(texts)
                osis = attribute(tag, "osisRef")
                target = linked(bible, osis, text) if osis else strongs_reference(tag, text)
                pieces.append(target if target else text)
    return number, (headword or "").strip(), finish([renderings_with_commas("".join(pieces))])


# The Hebrew dictionary's export lost the commas between the renderings and
# between the parts of a definition: it wraps the word before each lost comma
# in braces ("- {assemble} call ({together}) cry"), and a comma that followed
# a closing bracket has its brace before that bracket.
LOST_COMMA = re.compile(r"\{([^{}]*)\}(\))?")


def renderings_with_commas(text):
    """The text with every braced word followed by the comma it stood for:
    "- {assemble} call ({together}) cry" is "- assemble, call (together), cry"."""
    while True:
        mended = LOST_COMMA.sub(lambda m: m.group(1) + (m.group(2) or "") + ",", text)
        if mended == text:
            return text
        text = mended


def convert_strongs_work(data, out, bible, hebrew):
    source = "strongs-hebrew.tsv" if hebrew else "strongs-greek.tsv"
    name = "StrongsH" if hebrew else "StrongsG"
    letter = "h" if hebrew else "g"
    notes = []
    seen = set()
    for row in read_tsv(os.path.join(data, source), 2):
        CURRENT_NOTE[0] = int(row[0])
        number, headword, lines = convert_strongs(row, bible)
        if number in seen:
            continue  # the export repeats one entry
        seen.add(number)
        note = Note(number, header_line(number, None, headword))
        note.lines = lines
        notes.append(note)
    last = max(n.number for n in notes)
    title = "Strong's %s Dictionary" % ("Hebrew" if hebrew else "Greek")
    code = "Hebrew" if hebrew else "Greek"
    # The renderings are written "knee(X)": brackets inside words split them.
    extra = ["NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses %d" % (last + 1), "ImbeddedBrackets"]
    return write_note_set(
        out, name, letter, notes,
        definition(name, title, code, extra, "1890 New York", "James Strong"),
        control_file(name, title, "ntHEB" if hebrew else "ntGRK", code,
                     author="James Strong", created="1890 New York"))


# ---- Commentaries ------------------------------------------------------------------

class OsisText:
    """Walks the OSIS markup of a commentary section."""

    def __init__(self, bible):
        self.bible = bible
        self.pieces = []
        self.reference = None
        self.hi = []       # what each open <hi> closes with
        self.cells = 0

    def text(self, s):
        # The concise commentary's "ver. #(18)": the "#" is left over from
        # the printed edition's verse marks and is no reference.
        s = source_text(s).replace("#(", "(")
        if self.reference is not None:
            self.reference[1].append(s)
        else:
            self.pieces.append(s)

    def tag(self, t):
        name = tag_name(t)
        closing = t.startswith("</")
        empty = t.endswith("/>")
        kind = attribute(t, "type")
        if name == "title":
            self.pieces.append(TI_CLOSE + PARAGRAPH if closing else PARAGRAPH + TI_OPEN)
        elif name == "div" and kind in ("x-p", "introduction"):
            self.pieces.append(PARAGRAPH)
        elif name == "hi":
            italic = kind == "italic"
            if closing:
                self.pieces.append(self.hi.pop() if self.hi else "")
            else:
                self.hi.append(IT_CLOSE if italic else TI_CLOSE)
                self.pieces.append(IT_OPEN if italic else TI_OPEN)
        elif name in ("row", "item"):
            if not closing:
                self.pieces.append(BREAK + ("\u2022 " if name == "item" else ""))
            self.cells = 0
        elif name == "list" or name == "table":
            self.pieces.append(BREAK)
        elif name == "cell":
            if not closing and not empty:
                self.cells += 1
                if self.cells > 1:
                    self.pieces.append(" ")
        elif name == "reference":
            if not closing and not empty:
                self.reference = (t, [])
            elif closing and self.reference is not None:
                tag, texts = self.reference
                self.reference = None
                self.pieces.append(self.reference_text(attribute(tag, "osisRef") or "", "".join(texts)))
        # Milestones, chapter marks, book divisions and the Strong's words
        # of the reference notes only shape the printed page.

    def reference_text(self, target, text):
        if target.startswith("Scofield:"):
            links = verse_links(self.bible, target[len("Scofield:"):])
            if links and len(links) == 1:
                return text + " (" + link("see note " + links[0].replace(" ", ".", 1)) + ")"
            UNLINKED.append("%05d %s" % (CURRENT_NOTE[0], target))
            return text
        return linked(self.bible, target, text)

    def feed(self, markup):
        for is_tag, part in markup_parts(markup):
            if is_tag:
                self.tag(part)
            else:
                self.text(part)
        return finish(self.pieces)


# The verse-keyed commentaries of ../shared/data, with their names.
COMMENTARIES = {
    "mhcc": dict(source="mhcc.tsv", name="MHCC", title="Concise Commentary on the Whole Bible",
                 author="Matthew Henry", created="1706 London"),
    "scofield": dict(source="scofield.tsv", name="Scofield", title="Scofield Reference Notes (1917)",
                     author="C. I. Scofield", created="1917 New York"),
}


def convert_commentary_work(data, out, bible, source, name, title, author="", created="", language="ENG"):
    """A verse-keyed commentary (osisID of a section's first verse,
    reference, section text in OSIS markup; verse 0 introduces a chapter or
    book) as a note set of verse notes."""
    notes = [Note(0, header_line(0, None, "Introduction"))]
    about = title + (" (" + created.split()[0] + ")" if created else "") + (", by " + author if author else "") + "."
    notes[0].lines = [typographic(about), "Public domain. Converted from the text of the public-domain edition."]
    # Book and chapter introductions (verse 0) go in front of the note on
    # the first verse of their chapter.
    by_number = {}
    left_out = []
    for osis, reference, markup in read_tsv(os.path.join(data, source), 3):
        book_name, chapter, verse = osis.rsplit(".", 2)
        book = bible.osis.index(book_name) if book_name in bible.osis else None
        chapter, verse = max(1, int(chapter)), max(1, int(verse))
        if book is None or not bible.exists(book, chapter, verse):
            left_out.append(osis)  # a verse the program's Bible does not have
            continue
        number = bible.note_number(bible.absolute(book, chapter, verse))
        CURRENT_NOTE[0] = number
        lines = OsisText(bible).feed(markup)
        if not lines:
            continue
        note = by_number.get(number)
        if note is None:
            short = bible.short_name(book, chapter, verse)
            heading = "%s %d:%d" % (CANON[book][0], chapter, verse) if reference.endswith(":0") else reference
            note = by_number[number] = Note(number, header_line(number, short, heading))
        else:
            note.lines.append("")
        note.lines.extend(lines)
    if not by_number:
        raise SystemExit("%s: %s holds no section on a verse of the program's Bible: nothing written"
                         % (name, source))
    notes.extend(by_number.values())
    if left_out:
        print("%s: %d sections on verses the program's Bible does not have left out (%s ...)"
              % (name, len(left_out), ", ".join(left_out[:5])), file=sys.stderr)
    extra = ["NumberOfBooks 66 NumberOfChapters 1189 NumberOfVerses %d FirstNTVerse %d"
             % (bible.total, bible.first_nt), "SmartScrolling"]
    return write_note_set(
        out, name, "v", notes,
        definition(name, title, "Notes", extra, created, author, language),
        control_file(name, title, "ntNTS", "Notes", bible="KJV", smart="1", author=author,
                     created=created, language=language))


# ---- Cross references ---------------------------------------------------------

class NoteSubjects:
    """The subjects of a reference note: its titles and bold headwords,
    without the references and asides they may hold."""

    def __init__(self):
        self.headwords = []
        self.current = None   # the text of the headword being read
        self.open = []        # the roles of the open title, hi and reference elements

    def text(self, s):
        if self.current is not None and "aside" not in self.open:
            self.current.append(s)

    def tag(self, t):
        name = tag_name(t)
        if t.endswith("/>") or name not in ("title", "hi", "reference"):
            return
        if t.startswith("</"):
            if self.open and self.open.pop() == "subject" and self.current is not None:
                self.headwords.append("".join(self.current))
                self.current = None
            return
        kind = attribute(t, "type")
        if name == "title" or (name == "hi" and kind == "bold"):
            self.open.append("subject")
            self.current = []
        else:
            self.open.append("aside" if name == "reference" or kind == "italic" else "other")

    def subjects(self):
        cleaned = [re.sub(r"\s+", " ", subject).strip(" ,;:.") for subject in self.headwords]
        return [subject for subject in cleaned if subject]


def reference_notes(data, bible):
    """The notes of the reference notes by note number: (short name,
    heading, subjects, references), the references being the verse links
    of its notes in order. A book or chapter introduction (verse 0) counts
    for the first verse of its chapter."""
    notes = {}
    for osis, _reference, markup in read_tsv(os.path.join(data, "scofield.tsv"), 3):
        book_name, chapter, verse = osis.rsplit(".", 2)
        book = bible.osis.index(book_name)
        chapter, verse = max(1, int(chapter)), max(1, int(verse))
        number = bible.note_number(bible.absolute(book, chapter, verse))
        own = bible.passage(book, chapter, verse)
        _short, _heading, subjects, references = notes.setdefault(
            number, (bible.short_name(book, chapter, verse), "%s %d:%d" % (CANON[book][0], chapter, verse), [], []))
        walker = NoteSubjects()
        for is_tag, part in markup_parts(markup):
            if not is_tag:
                walker.text(source_text(part))
                continue
            walker.tag(part)
            if tag_name(part) == "reference" and not part.startswith("</"):
                target = attribute(part, "osisRef") or ""
                # A reference to another note stands for the verse of that note.
                if target.startswith("Scofield:"):
                    target = target[len("Scofield:"):]
                for link_text in verse_links(bible, target) or []:
                    if link_text != own and link_text not in references:
                        references.append(link_text)
        subjects.extend(subject for subject in walker.subjects() if subject not in subjects)
    return notes


def convert_xrefs_work(data, out, bible):
    """A cross-reference module: for every verse the reference notes annotate,
    one note with the subjects of its notes as a title and a line of
    references ("#" and the passages, parted by ";") that lists the verses
    they refer to."""
    name = "ScofXref"
    title = "Cross References of the Scofield Reference Notes (1917)"
    author = "C. I. Scofield"
    created = "1917 New York"
    notes = [Note(0, header_line(0, None, "Introduction"))]
    notes[0].lines = [title + ", by " + author + ": the verses each reference note refers to.",
                      "Public domain. Converted from the text of the public-domain edition."]
    for number, (short, heading, subjects, references) in reference_notes(data, bible).items():
        if not references:
            continue
        note = Note(number, header_line(number, short, heading))
        # What the references are about, then the line the cross-reference
        # window reads them from.
        if subjects:
            note.lines = [no_token_marks(typographic(TITLE + "; ".join(subjects) + TITLE))]
        note.lines.append("#" + "; ".join(references))
        notes.append(note)
    extra = ["NumberOfBooks 66 NumberOfChapters 1189 NumberOfVerses %d FirstNTVerse %d"
             % (bible.total, bible.first_nt), "SmartScrolling"]
    return write_note_set(
        out, name, "v", notes,
        definition(name, title, "Xrefs", extra, created, author),
        control_file(name, title, "ntNTS", "Xrefs", bible="KJV", smart="1", author=author,
                     created=created))


# ---- Topics ---------------------------------------------------------------------------

# The export sometimes took a name before a numbered book for a reference:
# 'Son of <ref osisRef="Mic.1">Micah 1</ref>Ch 9:41' stands for
# "Son of Micah, 1Ch 9:41"; the rest of the book's name may have become a
# reference of its own ('<ref osisRef="Col.8.16">Co 8:16</ref>').
SPLIT_BOOK = re.compile(r'<ref osisRef="[^"]*">([^<]*?) ([1-3])</ref>(?:<ref osisRef="([1-3]?[A-Za-z]+)\.[^"]*">)?'
                        r'([A-Z][a-z]+) (\d+(?::\d+)?)')
# A verse after it that names no book ("Co 8:16</ref>,<ref osisRef="Col.8.17">17</ref>"):
# the export took it for the same wrong book.
CONTINUATION = re.compile(r'(\s*[,;]\s*)<ref osisRef="([1-3]?[A-Za-z]+)\.(\d+)\.(\d+)">(\d+(?::\d+)?)</ref>')


def mend_split_books(markup, bible):
    out, position = [], 0
    for m in SPLIT_BOOK.finditer(markup):
        book = m.group(2) + m.group(4)
        if m.start() < position or bible.book(book) is None:
            continue
        reference = book + " " + m.group(5)
        out.append(markup[position:m.start()])
        out.append('%s <ref osisRef="%s">%s</ref>' % (m.group(1), reference, reference))
        position = m.end()
        if not m.group(3):
            continue
        if markup.startswith("</ref>", position):
            out.append("</ref>")
            position += len("</ref>")
        c = CONTINUATION.match(markup, position)
        while c and c.group(2) == m.group(3):
            out.append('%s<ref osisRef="%s %s:%s">%s</ref>' % (c.group(1), book, c.group(3), c.group(4),
                                                                c.group(5)))
            position = c.end()
            c = CONTINUATION.match(markup, position)
    out.append(markup[position:])
    return "".join(out)


# The export wrote a verse of a book of one chapter as the chapter alone
# with the verses after it: '<ref osisRef="Jude.1.1">Jude 1</ref>:14,15' is
# "Jude 1:14, 15", and '<ref ...>Phm 1</ref>:5-7' is "Phm 1:5-7".
SINGLE_CHAPTER = re.compile(r'<ref osisRef="(?:Obad|Phlm|2John|3John|Jude)\.1\.1">([^<]*?) 1</ref>'
                            r':(\d+(?:-\d+)?(?:,\d+(?:-\d+)?)*)')


def mend_single_chapter_refs(markup):
    def mend(m):
        verses = ["%s 1:%s" % (m.group(1), verses) for verses in m.group(2).split(",")]
        return ",".join('<ref osisRef="%s">%s</ref>' % (v, v) for v in verses)
    return SINGLE_CHAPTER.sub(mend, markup)


def topic_numbers(rows):
    """Each topic name's note. A name that heads several topics ("SIN": the
    desert, and sin) stands for the longest of them, the main article; its
    namesakes are still in the index."""
    numbers, lengths = {}, {}
    for index, (topic, markup) in enumerate(rows, start=1):
        if topic not in numbers or len(markup) > lengths[topic]:
            numbers[topic] = index
            lengths[topic] = len(markup)
    return numbers


def qualified_topic(numbers, name):
    """The topic headed `name`, or else the first headed `name` with a
    qualifier ("JESUS, THE CHRIST", "EUCHARIST (THE LORD'S SUPPER)")."""
    if name in numbers:
        return numbers[name]
    for topic, number in numbers.items():
        if topic.startswith(name + ", ") or topic.startswith(name + " ("):
            return number
    return None


def topic_number(numbers, name):
    """The note of the topic a reference names. The export names some topics
    shorter than their headwords ("See JESUS" for "JESUS, THE CHRIST",
    "AFFLICTION" for "AFFLICTIONS AND ADVERSITIES", "THEFT" for "THEFT AND
    THIEVES") or in the plural ("PRIESTS" for "PRIEST"): failing the name
    itself or with a qualifier, the first topic in the plural, then the name
    in the singular, then the first topic whose headword goes on from the
    name by a word. None when there is none (the name stays plain text)."""
    name = name.strip()
    if not name:
        return None
    number = qualified_topic(numbers, name)
    if number is not None:
        return number
    for topic, number in numbers.items():
        rest = topic[len(name):]
        for ending in ("S", "ES"):
            if topic.startswith(name) and rest.startswith(ending) and (
                    rest == ending or rest[len(ending):][:1] in (",", " ")):
                return number
    for ending in ("S", "ES"):
        if name.endswith(ending) and len(name) > len(ending) + 2:
            number = qualified_topic(numbers, name[:-len(ending)])
            if number is not None:
                return number
    for topic, number in numbers.items():
        if topic.startswith(name + " "):
            return number
    return None


def convert_nave_work(data, out, bible, dictionary=False):
    rows = read_tsv(os.path.join(data, "nave.tsv"), 2)
    numbers = topic_numbers(rows)
    notes = []
    index_lines = ["$Index"]
    for number, (topic, markup) in enumerate(rows, start=1):
        CURRENT_NOTE[0] = number
        pieces = [TI_OPEN, topic, TI_CLOSE, PARAGRAPH]
        reference = None
        mended = mend_single_chapter_refs(mend_split_books(markup, bible))
        for is_tag, part in markup_parts(mended.replace("\u2192", "\u2022")):
            if not is_tag:
                text = source_text(part)
                if reference is not None:
                    reference[1].append(text)
                else:
                    pieces.append(text)
                continue
            name = tag_name(part)
            closing = part.startswith("</")
            if name == "lb" or (name == "item" and not closing) or name == "list":
                # The program joins the lines of a paragraph, and a bullet
                # starts none: each sub-topic stands apart.
                pieces.append(PARAGRAPH)
            elif name == "ref":
                if not closing:
                    reference = (part, [])
                elif reference is not None:
                    tag, texts = reference
                    reference = None
                    text = "".join(texts)
                    osis = attribute(tag, "osisRef")
                    target = attribute(tag, "target") or ""
                    # "See<ref ...>SYMBOLS</ref>": the export lost the blank.
                    if pieces and pieces[-1][-1:].isalnum() and text[:1].isalnum():
                        pieces.append(" ")
                    if osis:
                        pieces.append(linked(bible, osis, text))
                    else:
                        to = topic_number(numbers, target[5:]) if target.startswith("Nave:") else None
                        # A blank the export left inside the reference
                        # ("HELL </ref>(Hades)") goes after the link.
                        name = text.rstrip()
                        pieces.append(text if to is None else "%s (%s)%s" % (
                            name, link("topic %d" % to), text[len(name):]))
        note = Note(number, header_line(number, None, topic))
        note.lines = finish(pieces)
        notes.append(note)
        index_lines.append(no_token_marks("%05d %s" % (number, topic)))
    index = Note(0, header_line(0, None, "Index"))
    index.lines = index_lines
    notes.append(index)
    title = "Nave's Topical Bible"
    extra = ["NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses %d" % (len(rows) + 1), "NoteIndex 0"]
    # The same notes and index serve both: a dictionary is what View
    # Dictionary lists, a topics module what the Topics dialog lists.
    code = "Dictionary" if dictionary else "Topics"
    return write_note_set(
        out, "Nave", "t", notes,
        definition("Nave", title, code, extra, "1896 Chicago", "Orville J. Nave"),
        control_file("Nave", title, "ntTPC", code, author="Orville J. Nave",
                     created="1896 Chicago"))


WORKS = ["strongs-greek", "strongs-hebrew", "mhcc", "scofield", "scofield-xrefs", "nave"]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("works", nargs="+", choices=WORKS + ["all", "commentary"])
    ap.add_argument("--data", default=os.environ.get(
        "QEL_SHARED_DATA", os.path.join(root, "..", "shared", "data")))
    ap.add_argument("--out", required=True, help="folder that receives the note sets")
    ap.add_argument("--source", help="commentary: its TSV file (a name in --data, or a path)")
    ap.add_argument("--name", help="commentary: module abbreviation (note set name)")
    ap.add_argument("--title", help="commentary: module title")
    ap.add_argument("--language", default="ENG", help="commentary: language code or name (ENG)")
    ap.add_argument("--author", default="", help="commentary: author")
    ap.add_argument("--created", default="", help='commentary: creation date and place ("1706 London")')
    ap.add_argument("--dictionary", action="store_true",
                    help="nave: a dictionary module (View Dictionary) instead of a topics module")
    args = ap.parse_args()
    works = WORKS if "all" in args.works else args.works
    if "commentary" in works and not (args.source and args.name and args.title):
        ap.error("a commentary needs --source, --name and --title")
    bible = Bible()
    os.makedirs(args.out, exist_ok=True)
    for work in works:
        if work.startswith("strongs"):
            result = convert_strongs_work(args.data, args.out, bible, work.endswith("hebrew"))
        elif work == "nave":
            result = convert_nave_work(args.data, args.out, bible, args.dictionary)
        elif work == "scofield-xrefs":
            result = convert_xrefs_work(args.data, args.out, bible)
        elif work == "commentary":
            result = convert_commentary_work(args.data, args.out, bible, args.source, args.name, args.title,
                                             args.author, args.created, args.language)
        else:
            result = convert_commentary_work(args.data, args.out, bible, **COMMENTARIES[work])
        print("%s: %d notes in %d files -> %s" % (work, result[0], result[1], args.out))


if __name__ == "__main__":
    try:
        main()
    except OSError as e:
        # A folder that cannot be made or a file that cannot be written.
        sys.exit("%s: %s" % (e.filename or "", e.strerror or e))
