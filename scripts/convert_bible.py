#!/usr/bin/env python3
"""Turns a Bible of an OSIS-marked TSV export (the form of ../shared/data:
NAME.markup.tsv holds one verse a line, osisID, reference and the verse's
markup; NAME.intro.tsv the book and chapter headings) into this program's
module source: a module definition file, Books.Inp, the book files,
Copyrite.Dat and, on request, the paragraph map Paragrap.Map.

Book file lines: "chapter:verse text", one verse a line, in the source markup
the module compiler reads:

  word 430        Strong's number: a word of digits after its word(s); a
                  word tagged with several numbers has them all ("soul 5315
                  2416")
  [was]           words added by the translators (shown in italics)
  {Heb. ...}      footnote; braces stand at the edges of their words
  LORD, GOD       the divine name, in capitals (the compiler writes a case code)
  \\!A Psalm ...\\!  a psalm title or a speaker's name, in the small title font
  king \\x1e \u2019 \\x1e s
                  a character other than a letter or digit inside a word (the
                  apostrophe U+2019) stands between join marks (blank, U+001E,
                  blank), as the compiler and the notes builder write them, so
                  that the word's halves are shown joined
  !!=             a mark standing alone that the compiler would report as an
                  orphan gets "!!" in front: shown, not made a token

In a module with Strong's numbers every word of digits in the verse text is
read as a Strong's number: other numbers can stand only in footnotes, where
the compiler reads digits as text. A number in the verse text is reported
and left out.

Strong's numbers outside the lexicons' range (Hebrew 1 to 8674 in the Old
Testament, Greek 1 to 5624 without 2717 and 3203 to 3302 in the New) are
reported and left out; the word stays.

Versification: the 66 books of the program's canon (read from its own table,
modules/BibleDat.cpp) make the Bible module. When every verse of the export
that holds text has its place in the canon, the module keeps the canon's
versification (a verse the export lacks is written empty; an empty verse the
canon does not have is left out; both are reported); otherwise it is written
as a non-standard Bible with the export's own chapters and verses. The
deuterocanonical books (those of the program's Apocrypha table, with its
names and abbreviations) become a second module of their own when
--deuterocanon names it: a non-standard Bible with the export's books in the
export's order and its chapters and verses. Otherwise they are reported and
left out, as are books the program does not know.

Text after the end of a book's division (a glossary appended to the last
verse) belongs to no verse: it is cut off and written into Copyrite.Dat
after the module's description, one entry a line.

Paragraph starts (pilcrows of the printed text) cannot be carried by the
verse text; with --map they go into a paragraph map, one bit per verse note
number.

Usage:
  convert_bible.py EXPORT --name ABBR --title TITLE --language LANG --out DIR
                   [--data DIR] [--owner KEY] [--created "YEAR PLACE"]
                   [--about LINE ...] [--deuterocanon ABBR --deuterocanon-out DIR]
                   [--books Ob,3Jo,Jude] [--map FILE]
  (EXPORT: the export's name in the data folder, "web" for web.markup.tsv)

Files holding a character above 127 are written as UTF-8 with a byte-order
mark, others as ASCII, as the program's own text files are.
"""

import argparse
import html
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


# ---- The program's canon -------------------------------------------------------

def read_canon_table(table, source=os.path.join(ROOT, "modules", "BibleDat.cpp")):
    """The book rows (name, abbreviation, chapters, verses) and the verses of
    each chapter of one of the program's built-in tables ("Bible" or
    "Apocrypha"), read from its source."""
    with open(source, encoding="utf-8") as f:
        text = f.read()
    rows_text = re.search(r"k%sRows\[\] = \{(.*?)\n\};" % table, text, re.S).group(1)
    rows = [(m.group(1), m.group(2), int(m.group(3)), int(m.group(4)))
            for m in re.finditer(r'\{"([^"]*)", "([^"]*)", (\d+), (\d+)\}', rows_text)]
    counts_text = re.search(r"k%sVersesPerChapter\[\] = \{(.*?)\n\};" % table, text, re.S).group(1)
    counts = [int(n) for n in re.findall(r"\d+", re.sub(r"//[^\n]*", "", counts_text))]
    books = []
    for name, abbreviation, chapters, verses in rows:
        books.append((name, abbreviation, counts[:chapters]))
        if sum(counts[:chapters]) != verses:
            raise ValueError("the %s table does not add up for %s" % (table, name))
        counts = counts[chapters:]
    return books


# The program's built-in 66-book canon: (name, standard abbreviation, verses
# of each chapter).
CANON_BOOKS = read_canon_table("Bible")
CANON = [(name, abbreviation) for name, abbreviation, _counts in CANON_BOOKS]
APOCRYPHA_BOOKS = read_canon_table("Apocrypha")

# OSIS names of the canon's books, in its order.
OSIS_BIBLE = [
    "Gen", "Exod", "Lev", "Num", "Deut", "Josh", "Judg", "Ruth", "1Sam", "2Sam", "1Kgs", "2Kgs",
    "1Chr", "2Chr", "Ezra", "Neh", "Esth", "Job", "Ps", "Prov", "Eccl", "Song", "Isa", "Jer", "Lam",
    "Ezek", "Dan", "Hos", "Joel", "Amos", "Obad", "Jonah", "Mic", "Nah", "Hab", "Zeph", "Hag", "Zech",
    "Mal", "Matt", "Mark", "Luke", "John", "Acts", "Rom", "1Cor", "2Cor", "Gal", "Eph", "Phil", "Col",
    "1Thess", "2Thess", "1Tim", "2Tim", "Titus", "Phlm", "Heb", "Jas", "1Pet", "2Pet", "1John",
    "2John", "3John", "Jude", "Rev",
]
# OSIS names of the books of the Apocrypha table, in its order, with the
# other names exports use for them.
OSIS_APOCRYPHA = [
    ("1Esd",), ("2Esd",), ("Tob",), ("Jdt",), ("EsthGr", "AddEsth"), ("Wis",), ("Sir",), ("Bar",),
    ("PrAzar", "SgThree"), ("Sus",), ("Bel",), ("PrMan",), ("1Macc",), ("2Macc",), ("3Macc",),
    ("4Macc",), ("AddPs", "Ps151"),
]
FIRST_NEW_TESTAMENT_BOOK = 39

# The ranges of the shipped Strong's lexicons.
HEBREW_LAST = 8674
GREEK_LAST = 5624
GREEK_GAPS = {2717} | set(range(3203, 3303))

JOIN = " \x1e "          # the compiler's join mark with its blanks
MAX_VERSE_CHARS = 3072   # the compiler's limit for one verse

# Placeholders used while a verse is assembled.
ADD_OPEN, ADD_CLOSE = "\x01", "\x02"
NOTE_OPEN, NOTE_CLOSE = "\x03", "\x04"
TITLE_OPEN, TITLE_CLOSE = "\x05", "\x06"
STRONG = "\x07"


def is_word_char(ch):
    """A character the compiler counts as a letter or digit."""
    if ch == "&":
        return True
    return unicodedata.category(ch)[0] in "LNM"


# Strong's numbers followed directly by the rest of their word.
WORD_AFTER_NUMBER = re.compile(
    "((?: " + STRONG + r"\d+)+)([^\s\d\x01-\x07,.;:?!\])}][^\s\x01-\x07,.;:?!\])}]*)")

# A footnote followed directly by punctuation.
PUNCTUATION_AFTER_NOTE = re.compile("(" + NOTE_OPEN + "[^" + NOTE_OPEN + NOTE_CLOSE + "]*" + NOTE_CLOSE
                                    + ")([,.;:?!)\u201D\u2019]+)")

# A footnote at the end of a title: the title ends before it, as a
# footnote's closing brace ends its piece.
NOTE_ENDING_TITLE = re.compile("(" + NOTE_OPEN + "[^" + NOTE_OPEN + NOTE_CLOSE + "]*" + NOTE_CLOSE
                               + r")(\s*)" + TITLE_CLOSE)

# A closing double quote glued to the next word (",”he said").
QUOTE_BEFORE_WORD = re.compile("\u201D(?=[^\\W\\d_])")

# A chapter-and-verse reference that some footnotes begin with ("1ch 11:11").
CROSS_REFERENCE = re.compile(r"\b\w+ \d+:\d+ ")

TAG = re.compile(r"(<[^>]*>)")


def markup_parts(markup):
    """Yields (is_tag, part) for each tag and each run of text between tags."""
    for part in TAG.split(markup):
        if part:
            yield part.startswith("<"), part


def strongs_numbers(tag):
    """The Strong's numbers of a <w> tag's lemma as (language, number):
    "strong:H5315", "strong:H5315 H2416" and "strong:H5315 strong:H2416"."""
    m = re.search(r'lemma="([^"]*)"', tag)
    numbers = []
    for item in (m.group(1).split() if m else []):
        n = re.fullmatch(r"(?:strong:)?([HG])(\d+)", item)
        if n:
            numbers.append((n.group(1), int(n.group(2))))
    return numbers


class Report:
    """What a conversion left out or changed, printed at the end."""

    def __init__(self):
        self.lines = []

    def add(self, place, text):
        self.lines.append("%s: %s" % (place, text))

    def show(self, limit=20):
        for line in self.lines[:limit]:
            print("  " + line, file=sys.stderr)
        if len(self.lines) > limit:
            print("  ... %d more" % (len(self.lines) - limit), file=sys.stderr)


class VerseBuilder:
    """Walks the OSIS tags of one verse and writes the source text."""

    def __init__(self, place, new_testament, report, drop_footnote_references=False):
        self.place = place
        self.new_testament = new_testament
        self.report = report
        self.drop_footnote_references = drop_footnote_references
        self.out = []
        self.note_depth = 0
        self.in_reference = False
        self.divine = 0
        self.lemmas = []
        self.paragraph = False
        self.ended = False          # past the end of the book's division
        self.after_end = []         # the markup found there

    def text(self, s):
        if self.in_reference:
            return
        s = html.unescape(s)
        if "¶" in s:
            if self.note_depth == 0:
                self.paragraph = True
            s = s.replace("¶", " ")
        # Brackets belong to the markup; the one pair in the text (a doubtful
        # reading inside added words) is dropped, its words stay in italics.
        s = s.replace("[", "").replace("]", "")
        # Braces and bars are the compiler's footnote and variant marks, a
        # backslash begins its format codes.
        s = s.replace("{", "(").replace("}", ")").replace("|", "/").replace("\\", "/")
        if self.note_depth and self.drop_footnote_references:
            s = CROSS_REFERENCE.sub("", s)
        if self.divine:
            # The name in capitals, its possessive ending as printed ("LORD’s").
            head, apostrophe, rest = s.partition("’")
            s = head.upper() + apostrophe + rest
        self.out.append(s)

    def tag(self, t):
        name = re.match(r"</?\s*([A-Za-z]+)", t)
        if not name:
            return
        name = name.group(1)
        closing = t.startswith("</")
        empty = t.endswith("/>")
        if name == "note":
            if closing:
                self.note_depth -= 1
                self.out.append(NOTE_CLOSE)
            elif not empty:
                self.note_depth += 1
                self.out.append(NOTE_OPEN)
        elif name == "reference":
            self.in_reference = not closing and not empty and self.note_depth > 0
        elif name == "divineName":
            if closing:
                self.divine = max(0, self.divine - 1)
            elif not empty:
                self.divine += 1
        elif name == "transChange":
            if closing:
                self.out.append(ADD_CLOSE)
            elif not empty:
                self.out.append(ADD_OPEN)
        elif name in ("title", "speaker"):
            if closing:
                self.out.append(TITLE_CLOSE)
            elif not empty:
                self.out.append(TITLE_OPEN)
        elif name == "w":
            if closing:
                numbers = self.lemmas.pop() if self.lemmas else []
                for number in numbers:
                    self.out.append(" " + STRONG + str(number))
            elif not empty:
                self.lemmas.append(self.checked_numbers(strongs_numbers(t)))
        elif name == "div" and empty and 'type="book"' in t and "eID=" in t:
            self.ended = True
        # Every other tag (poetry lines, paragraph and chapter milestones,
        # quotations, nested segments, foreign words) only shapes the layout
        # of the printed page and is left out.

    def checked_numbers(self, numbers):
        """The numbers the lexicons hold; the others are reported."""
        kept = []
        for language, number in numbers:
            expected = "G" if self.new_testament else "H"
            if language != expected:
                self.report.add(self.place, "Strong's number %s%d in the %s Testament left out"
                                % (language, number, "New" if self.new_testament else "Old"))
            elif not (1 <= number <= (GREEK_LAST if language == "G" else HEBREW_LAST)) or (
                    language == "G" and number in GREEK_GAPS):
                self.report.add(self.place, "Strong's number %s%d is not in the lexicon; left out"
                                % (language, number))
            else:
                kept.append(number)
        return kept

    def feed(self, markup):
        # A few divine names in the export kept their USFM form.
        markup = re.sub(r"\\\+?nd\*", "</divineName>", markup)
        markup = re.sub(r"\\\+?nd ", "<divineName>", markup)
        for is_tag, part in markup_parts(markup):
            if self.ended:
                self.after_end.append(part)
            elif is_tag:
                self.tag(part)
            else:
                self.text(part)


def glue_markers(s):
    """Puts the bracket and title marks onto the edges of their words."""
    s = re.sub(r"\s+", " ", s)
    for _ in range(3):
        s = re.sub(r"([\x01\x03\x05]) ", r" \1", s)
        s = re.sub(r" ([\x02\x04\x06])", r"\1 ", s)
    # Empty added words or footnotes say nothing.
    s = re.sub(r"\x01\s*\x02", " ", s)
    s = re.sub(r"\x03\s*\x04", " ", s)
    # A footnote stands apart from the words around it, so that its closing
    # brace is the last character of its piece.
    s = s.replace(NOTE_OPEN, " {").replace(NOTE_CLOSE, "} ")
    s = s.replace(ADD_OPEN, "[").replace(ADD_CLOSE, "]")
    s = s.replace(TITLE_OPEN, "\\!").replace(TITLE_CLOSE, "\\! ")
    return re.sub(r" +", " ", s).strip()


# Marks that the compiler's line preparation splits by itself.
SPLIT_BY_COMPILER = set("-\u2014:.[]")
# Marks that may stand alone: the compiler reports no orphan for them.
ALONE_WITHOUT_REPORT = set("\u2019-[]:.\u2014\u2026\x1e{}")


# What the compiler takes as one number ("1,000", "2.3", "1/25").
NUMBER = re.compile(r"\d[\d,./#\u2014-]*\d|\d")


def prepare_piece(piece, place, report):
    """Marks inside a word stand between join marks, so that the word's
    halves are shown joined; marks the compiler would report when they
    stand alone (all but the apostrophe and the marks it splits by itself)
    get "!!" in front: shown, not made a token."""
    if piece.startswith(STRONG):
        return piece[1:]
    if not any(is_word_char(ch) for ch in piece):
        if piece and piece[0] not in ALONE_WITHOUT_REPORT and not piece.startswith(("\\", "!!")):
            return "!!" + piece
        return piece
    inner = [i for i, ch in enumerate(piece) if is_word_char(ch)]
    first, last = inner[0], inner[-1]
    if NUMBER.fullmatch(piece[first:last + 1]):
        return piece
    out = [piece[:first]]
    run = ""
    for ch in piece[first:last + 1]:
        if not is_word_char(ch):
            run += ch
            continue
        if run and (any(mark in SPLIT_BY_COMPILER for mark in run) or "\\" in run):
            out.append(run)
        elif run:
            out.append(JOIN + ("" if run[0] in ALONE_WITHOUT_REPORT else "!!") + run + JOIN)
        run = ""
        out.append(ch)
    out.append(piece[last + 1:])
    return "".join(out)


def prepare_text(text, place, report, strongs_module):
    """Each piece of the verse prepared. In a module with Strong's numbers a
    number outside the footnotes would be read as one: it is reported and
    left out, and the marks around it join the word before."""
    pieces = []
    depth = 0
    for piece in text.split(" "):
        depth += piece.count("{")
        closing = piece.count("}")
        if (strongs_module and depth == 0 and not piece.startswith(STRONG) and any(ch.isdigit() for ch in piece)
                and not any(ch.isalpha() for ch in piece)):
            report.add(place, "the number in %s would be read as a Strong's number; left out" % piece)
            piece = re.sub(r"\d", "", piece)
            if pieces and piece:
                pieces[-1] += piece
                piece = ""
        pieces.append(prepare_piece(piece, place, report))
        depth -= closing
    return re.sub(" +", " ", " ".join(pieces)).strip()


def convert_verse(markup, place, new_testament, strongs, report, title_prefix="", drop_footnote_references=False):
    """The verse's source text, whether it begins a paragraph, and the
    markup after the end of its book's division (empty for most)."""
    b = VerseBuilder(place, new_testament, report, drop_footnote_references)
    if title_prefix:
        b.feed(title_prefix)
    b.feed(markup)
    if b.note_depth or b.divine:
        raise ValueError("unbalanced markup: " + markup)
    text = "".join(b.out)
    # A few words of the export are split by their Strong's element ("For"
    # tagged, "asmuch" not); the rest of the word goes before the numbers.
    text = WORD_AFTER_NUMBER.sub(lambda m: m.group(2) + m.group(1), text)
    # A footnote's closing brace ends its piece: punctuation that follows
    # a footnote goes in front of it, to the word it belongs to.
    text = PUNCTUATION_AFTER_NOTE.sub(r"\2\1", text)
    text = NOTE_ENDING_TITLE.sub(TITLE_CLOSE + r"\2\1", text)
    # The compiler's loader writes three dots as an ellipsis; inside a word
    # ("yield...and") it must be one already to be joined.
    text = text.replace("...", "\u2026")
    if QUOTE_BEFORE_WORD.search(text):
        report.add(place, "a blank put in after a closing quote glued to the next word")
        text = QUOTE_BEFORE_WORD.sub("\u201D ", text)
    text = glue_markers(text)
    text = prepare_text(text, place, report, strongs)
    return text.replace(STRONG, ""), b.paragraph, "".join(b.after_end)


def appendix_lines(markup):
    """The text of markup that follows a book: a line per title, paragraph
    and list item, a keyword followed by a colon."""
    lines = [""]
    for is_tag, part in markup_parts(markup):
        if not is_tag:
            lines[-1] += html.unescape(part)
            continue
        name = re.match(r"</?\s*([A-Za-z]+)", part)
        name = name.group(1) if name else ""
        if name in ("title", "item", "p", "lb", "l") or (name == "div" and "x-p" in part):
            lines.append("")
        elif name == "seg" and part.startswith("</"):
            lines[-1] += ":"
    return [re.sub(r"\s+", " ", line).strip() for line in lines if line.strip()]


# ---- Files -------------------------------------------------------------------------

def read_tsv(path, fields=3):
    """The rows of an export with at least `fields` fields. An export that
    cannot be read ends the conversion with a message naming it, before
    anything is written; a last line without its line end (a file cut
    short) is reported."""
    rows = []
    try:
        with open(path, "rb") as f:
            for number, raw in enumerate(f, start=1):
                try:
                    line = raw.decode("utf-8")
                except UnicodeDecodeError as e:
                    raise SystemExit("%s: line %d is not UTF-8 text (byte %d); save the file as UTF-8"
                                     % (path, number, e.start + 1))
                if not line.endswith("\n"):
                    print("%s: line %d has no line end: the file may be cut short" % (path, number),
                          file=sys.stderr)
                parts = line.rstrip("\r\n").split("\t")
                if len(parts) >= fields:
                    rows.append(parts)
    except OSError as e:
        raise SystemExit("%s: cannot be read (%s)" % (path, e.strerror))
    return rows


def write_text(path, lines):
    text = "".join(line + "\n" for line in lines)
    data = text.encode("utf-8")
    if any(ord(c) > 127 for c in text):
        data = b"\xef\xbb\xbf" + data
    with open(path, "wb") as f:
        f.write(data)


# ---- Books and versification ------------------------------------------------------------

def book_tables():
    """OSIS name -> ("bible" | "apocrypha", index in its table)."""
    tables = {osis: ("bible", i) for i, osis in enumerate(OSIS_BIBLE)}
    for i, names in enumerate(OSIS_APOCRYPHA):
        for osis in names:
            tables[osis] = ("apocrypha", i)
    return tables


class Book:
    def __init__(self, name, abbreviation, table, index):
        self.name = name
        self.abbreviation = abbreviation
        self.table = table          # "bible" or "apocrypha"
        self.index = index          # in the program's table
        self.verses = {}            # (chapter, verse) -> text

    def shape(self):
        """The export's own chapters and verse counts, gaps filled."""
        counts = []
        for chapter, verse in self.verses:
            while len(counts) < chapter:
                counts.append(0)
            counts[chapter - 1] = max(counts[chapter - 1], verse)
        return counts


def fit_to_canon(books, report):
    """The verses of each book in the canon's shape, or None when a verse
    that holds text has no place in it."""
    for book in books:
        canon = CANON_BOOKS[book.index][2]
        for (chapter, verse), text in book.verses.items():
            if text and not (chapter <= len(canon) and verse <= canon[chapter - 1]):
                return None
    for book in books:
        canon = CANON_BOOKS[book.index][2]
        for (chapter, verse) in sorted(book.verses):
            if not (chapter <= len(canon) and verse <= canon[chapter - 1]):
                report.add("%s %d:%d" % (book.abbreviation, chapter, verse),
                           "an empty verse the program's versification does not have; left out")
                del book.verses[(chapter, verse)]
    return [CANON_BOOKS[book.index][2] for book in books]


def write_module(out, name, books, shapes, header_lines, about, strongs, footnotes):
    """Writes the book files, Books.Inp, Copyrite.Dat and the definition;
    returns (books, chapters, verses)."""
    os.makedirs(out, exist_ok=True)
    def_books = []
    total_verses = total_chapters = 0
    first_nt = None
    for book, counts in zip(books, shapes):
        if book.table == "bible" and book.index >= FIRST_NEW_TESTAMENT_BOOK and first_nt is None:
            first_nt = total_verses + 1
        verses = sum(counts)
        total_verses += verses
        total_chapters += len(counts)
        def_books.append("%s %s %d %d" % (book.name.replace(" ", "%"), book.abbreviation, len(counts), verses))
        for start in range(0, len(counts), 20):
            def_books.append(" ".join(str(c) for c in counts[start:start + 20]))
        lines = []
        for chapter, count in enumerate(counts, start=1):
            for verse in range(1, count + 1):
                lines.append("%d:%d %s" % (chapter, verse, book.verses.get((chapter, verse), "")))
        write_text(os.path.join(out, book.abbreviation), lines)
    if first_nt is None:
        first_nt = total_verses + 1
    definition = header_lines[:]
    if strongs:
        definition.append("StrongsBase 0")
    if footnotes:
        definition.append("FootnotesFlag")
    definition += [
        "NumberOfBooks %d NumberOfChapters %d NumberOfVerses %d FirstNTVerse %d"
        % (len(books), total_chapters, total_verses, first_nt),
        "DefineContents",
    ] + def_books
    write_text(os.path.join(out, name + ".Def"), definition)
    write_text(os.path.join(out, "Books.Inp"), [book.abbreviation for book in books])
    write_text(os.path.join(out, "Copyrite.Dat"), about)
    return len(books), total_chapters, total_verses


def paragraph_map(path, paragraphs, first_nt, total_verses):
    """The map is kept by verse note number, as verse notes are: the New
    Testament first (Matthew 1:1 is 1), then the Old (Genesis 1:1 is the New
    Testament's verse count + 1)."""
    new_testament = total_verses - first_nt + 1
    bits = bytearray(3888)
    for v in paragraphs:
        n = v - first_nt + 1 if v >= first_nt else new_testament + v
        bits[(n - 1) // 8] |= 0x80 >> ((n - 1) % 8)
    with open(path, "wb") as f:
        f.write(bytes(bits))


class Options:
    """What a conversion is told: the module's names and texts."""

    def __init__(self, **values):
        self.name = "BIBLE"
        self.title = ""
        self.language = "ENG"
        self.owner = "PD"
        self.created = ""
        self.description = []         # comment lines of the definition
        self.about = []               # Copyrite.Dat
        self.books = []               # standard abbreviations: a selection
        self.deuterocanon = ""        # the second module's name
        self.deuterocanon_out = ""
        self.map = ""
        self.drop_footnote_references = False
        self.__dict__.update(values)


def roman(number):
    """1994 -> "MCMXCIV"."""
    digits = [(1000, "M"), (900, "CM"), (500, "D"), (400, "CD"), (100, "C"), (90, "XC"),
              (50, "L"), (40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")]
    out = ""
    for value, letters in digits:
        while number >= value:
            out += letters
            number -= value
    return out


def roman_book_numbers(title):
    """The Psalter's division headings ("BOOK 2") in Roman numerals: in a
    module with Strong's numbers a number in the verse text would be read as
    one and left out, leaving a bare "BOOK"."""
    return re.sub(r"\b(BOOK|Book) (\d+)\b", lambda m: "%s %s" % (m.group(1), roman(int(m.group(2)))), title)


def convert(markup_rows, intro_rows, out, options):
    """Converts the rows of an export; returns the report."""
    report = Report()
    tables = book_tables()
    # Chapter headings that carry a title (the first stanza of Psalm 119)
    # belong to the chapter's first verse.
    chapter_titles = {}
    for osis, _ref, markup in intro_rows:
        book, chapter, verse = osis.rsplit(".", 2)
        if verse == "0" and chapter != "0" and "<title" in markup:
            m = re.search(r"<title.*</title>", markup)
            chapter_titles[(book, chapter)] = roman_book_numbers(m.group(0))

    bible = {}          # canon index -> Book
    apocrypha = {}
    unknown = []
    appendix = {"bible": [], "apocrypha": []}   # text after a book's end, by module
    paragraphs = []     # (canon index, chapter, verse) of paragraph starts
    # Whether each module has Strong's numbers: the Bible and the
    # deuterocanonical books are modules of their own.
    strongs = {"bible": False, "apocrypha": False}
    for osis, _ref, markup in markup_rows:
        table = tables.get(osis.rsplit(".", 2)[0])
        if table and 'lemma="strong:' in markup:
            strongs[table[0]] = True
    footnotes = False
    for osis, _ref, markup in markup_rows:
        book_name, chapter, verse = osis.rsplit(".", 2)
        table = tables.get(book_name)
        if table is None:
            if book_name not in unknown:
                unknown.append(book_name)
            continue
        kind, index = table
        if kind == "bible":
            name, abbreviation, _counts = CANON_BOOKS[index]
            books = bible
        else:
            name, abbreviation, _counts = APOCRYPHA_BOOKS[index]
            books = apocrypha
        book = books.setdefault(index, Book(name, abbreviation, kind, index))
        place = "%s %s:%s" % (abbreviation, chapter, verse)
        prefix = chapter_titles.get((book_name, chapter), "") if verse == "1" else ""
        text, paragraph, after = convert_verse(
            markup, place, kind == "bible" and index >= FIRST_NEW_TESTAMENT_BOOK, strongs[kind], report, prefix,
            options.drop_footnote_references)
        if after:
            lines = appendix_lines(after)
            appendix[kind] += lines
            report.add(place, "the text after the end of the book (%d lines) goes into Copyrite.Dat" % len(lines))
        if len(text) + 12 > MAX_VERSE_CHARS:
            report.add(place, "longer than the compiler's %d characters a verse (it says so and goes on)"
                       % MAX_VERSE_CHARS)
        book.verses[(int(chapter), int(verse))] = text
        footnotes = footnotes or "{" in text
        if paragraph:
            paragraphs.append((index, int(chapter), int(verse)))
    for book_name in unknown:
        report.add(book_name, "a book the program does not know; left out")

    chosen = sorted(bible.values(), key=lambda b: b.index)
    if options.books:
        wanted = options.books
        chosen = [b for b in chosen if b.abbreviation in wanted]
        chosen.sort(key=lambda b: wanted.index(b.abbreviation))
    if not chosen:
        raise SystemExit("the export holds no verse of the books asked for: nothing written"
                         + ("; books the program does not know: " + ", ".join(unknown) if unknown else ""))
    whole = len(chosen) == len(CANON_BOOKS) and not options.books
    shapes = fit_to_canon(chosen, report)
    standard = shapes is not None and whole
    if shapes is None:
        report.add(options.name, "its versification differs from the program's: "
                                 "written as a non-standard Bible")
        shapes = [b.shape() for b in chosen]
    for book, counts in zip(chosen, shapes):
        for chapter, count in enumerate(counts, start=1):
            for verse in range(1, count + 1):
                if (chapter, verse) not in book.verses:
                    report.add("%s %d:%d" % (book.abbreviation, chapter, verse), "not in the export; written empty")

    def about(kind):
        return options.about + ([""] + appendix[kind] if appendix[kind] else [])

    def header(name, title, code):
        return options.description + [
            "ModuleShortTitle %s" % name,
            'ModuleTitle "%s"' % title,
            "ModuleCode %s" % code,
            "LanguageCode %s" % options.language,
            "ModuleOwner %s" % options.owner,
        ] + (['CreationDatPlace "%s"' % options.created] if options.created else [])

    counts = write_module(out, options.name, chosen, shapes,
                          header(options.name, options.title, "Bible" if standard else "NonStdBible"),
                          about("bible"), strongs["bible"], footnotes)
    print("%d books, %d chapters, %d verses -> %s" % (counts + (out,)))

    if standard and options.map:
        first_nt = sum(sum(c) for _n, _a, c in CANON_BOOKS[:FIRST_NEW_TESTAMENT_BOOK]) + 1
        numbers = []
        for index, chapter, verse in paragraphs:
            numbers.append(sum(sum(c) for _n, _a, c in CANON_BOOKS[:index])
                           + sum(CANON_BOOKS[index][2][:chapter - 1]) + verse)
        paragraph_map(options.map, numbers, first_nt, counts[2])
        print("%d paragraph starts -> %s" % (len(numbers), options.map))

    if apocrypha and options.deuterocanon:
        dc = list(apocrypha.values())  # in the export's order
        dc_header = header(options.deuterocanon, "%s (deuterocanonical books)" % options.title, "NonStdBible")
        dc_out = options.deuterocanon_out or os.path.join(os.path.dirname(out.rstrip("/")), options.deuterocanon)
        dc_footnotes = any("{" in text for b in dc for text in b.verses.values())
        dc_counts = write_module(dc_out, options.deuterocanon, dc, [b.shape() for b in dc], dc_header,
                                 about("apocrypha"), strongs["apocrypha"], dc_footnotes)
        print("%d books, %d chapters, %d verses -> %s" % (dc_counts + (dc_out,)))
    elif apocrypha:
        report.add(", ".join(b.abbreviation for b in sorted(apocrypha.values(), key=lambda b: b.index)),
                   "deuterocanonical books; left out (--deuterocanon makes a module of them)")
    return report


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("export", help='the export\'s name in the data folder ("web")')
    ap.add_argument("--data", default=os.environ.get("QEL_SHARED_DATA", os.path.join(ROOT, "..", "shared", "data")))
    ap.add_argument("--out", required=True, help="folder that receives the module source")
    ap.add_argument("--name", required=True, help="module abbreviation (definition file name)")
    ap.add_argument("--title", required=True)
    ap.add_argument("--language", required=True, help="language code or name (ENG)")
    ap.add_argument("--owner", default="PD", help="module owner key (PD: public domain)")
    ap.add_argument("--created", default="", help='creation date and place ("2000 Colorado")')
    ap.add_argument("--about", action="append", default=[], help="a line of Copyrite.Dat (repeatable)")
    ap.add_argument("--books", default="", help="comma-separated standard abbreviations: a module of those books")
    ap.add_argument("--deuterocanon", default="", help="abbreviation of a second module for the deuterocanonical books")
    ap.add_argument("--deuterocanon-out", default="", help="its folder (default: beside --out)")
    ap.add_argument("--map", default="", help="paragraph map to write (whole standard Bible only)")
    args = ap.parse_args()

    markup = read_tsv(os.path.join(args.data, args.export + ".markup.tsv"))
    intro_path = os.path.join(args.data, args.export + ".intro.tsv")
    intro = read_tsv(intro_path) if os.path.exists(intro_path) else []
    options = Options(
        name=args.name, title=args.title, language=args.language, owner=args.owner, created=args.created,
        description=["* %s; converted from the OSIS export %s. Written by" % (args.title, args.export),
                     "* scripts/convert_bible.py: change the converter, not this file."],
        about=args.about or ["%s." % args.title, "Converted from the OSIS export %s." % args.export],
        books=[b for b in args.books.split(",") if b], deuterocanon=args.deuterocanon,
        deuterocanon_out=args.deuterocanon_out, map=args.map)
    report = convert(markup, intro, args.out, options)
    if report.lines:
        print("%d things to know:" % len(report.lines), file=sys.stderr)
        report.show()


if __name__ == "__main__":
    try:
        main()
    except OSError as e:
        # A folder that cannot be made or a file that cannot be written.
        sys.exit("%s: %s" % (e.filename or "", e.strerror or e))
