#!/usr/bin/env python3
"""Turns the public-domain King James Version (OSIS-marked TSV export) into
this program's module source: a module definition file, Books.Inp, the book
files, Copyrite.Dat and the paragraph map Paragrap.Map.

Book file lines: "chapter:verse text", one verse a line, in the source markup
the module compiler reads:

  word 430        Strong's number: a word of digits only after its word(s)
  [was]           words added by the translators (shown in italics)
  {Heb. ...}      footnote; braces stand at the edges of their words
  LORD, GOD       the divine name, in capitals (the compiler writes a case code)
  \\!A Psalm ...\\!  a psalm title, in the small title font
  king \\x1e ' \\x1e s
                  an apostrophe inside a word stands between join marks, as
                  the compiler and the notes builder write it, so that the
                  word's halves are shown joined

In a module with Strong's numbers every word of digits is read as a Strong's
number, so the text can hold no other number; the one chapter-and-verse
reference in a footnote (2 Samuel 23:8) is left out.

Paragraph starts (the pilcrows of the printed text) cannot be carried by the
verse text; they go into Paragrap.Map, one bit per verse note number.

Usage:
  convert_kjv.py [--data DIR] [--out DIR] [--map FILE]
  convert_kjv.py --books Ob,3Jo,Jude --out DIR      (a small fixture module)

Files holding a character above 127 are written as UTF-8 with a byte-order
mark, others as ASCII, as the program's own text files are.
"""

import argparse
import os
import re
import sys
import unicodedata

# The program's built-in 66-book canon: name and standard abbreviation.
CANON = [
    ("Genesis", "Ge"), ("Exodus", "Ex"), ("Leviticus", "Le"), ("Numbers", "Nu"),
    ("Deuteronomy", "De"), ("Joshua", "Jos"), ("Judges", "Jud"), ("Ruth", "Ru"),
    ("1Samuel", "1Sa"), ("2Samuel", "2Sa"), ("1Kings", "1Ki"), ("2Kings", "2Ki"),
    ("1Chronicles", "1Ch"), ("2Chronicles", "2Ch"), ("Ezra", "Ezr"),
    ("Nehemiah", "Ne"), ("Esther", "Es"), ("Job", "Job"), ("Psalms", "Ps"),
    ("Proverbs", "Pr"), ("Ecclesiastes", "Ec"), ("Song of Solomon", "So"),
    ("Isaiah", "Isa"), ("Jeremiah", "Jer"), ("Lamentations", "La"),
    ("Ezekiel", "Eze"), ("Daniel", "Da"), ("Hosea", "Ho"), ("Joel", "Joe"),
    ("Amos", "Am"), ("Obadiah", "Ob"), ("Jonah", "Jon"), ("Micah", "Mic"),
    ("Nahum", "Na"), ("Habakkuk", "Hab"), ("Zephaniah", "Zep"), ("Haggai", "Hag"),
    ("Zechariah", "Zec"), ("Malachi", "Mal"), ("Matthew", "Mt"), ("Mark", "Mr"),
    ("Luke", "Lu"), ("John", "Joh"), ("Acts", "Ac"), ("Romans", "Ro"),
    ("1Corinthians", "1Co"), ("2Corinthians", "2Co"), ("Galatians", "Ga"),
    ("Ephesians", "Eph"), ("Philippians", "Php"), ("Colossians", "Col"),
    ("1Thessalonians", "1Th"), ("2Thessalonians", "2Th"), ("1Timothy", "1Ti"),
    ("2Timothy", "2Ti"), ("Titus", "Tit"), ("Philemon", "Phm"), ("Hebrews", "Heb"),
    ("James", "Jas"), ("1Peter", "1Pe"), ("2Peter", "2Pe"), ("1John", "1Jo"),
    ("2John", "2Jo"), ("3John", "3Jo"), ("Jude", "Jude"), ("Revelation", "Re"),
]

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


# A Strong's number followed directly by the rest of its word.
WORD_AFTER_NUMBER = re.compile(
    "( " + STRONG + r"\d+)([^\s\d\x01-\x07,.;:?!\])}][^\s\x01-\x07,.;:?!\])}]*)")

# A chapter-and-verse reference that some footnotes begin with ("1ch 11:11").
CROSS_REFERENCE = re.compile(r"\b\w+ \d+:\d+ ")


TAG = re.compile(r"(<[^>]*>)")


def markup_parts(markup):
    """Yields (is_tag, part) for each tag and each run of text between tags."""
    for part in TAG.split(markup):
        if part:
            yield part.startswith("<"), part


class VerseBuilder:
    """Walks the OSIS tags of one verse and writes the source text."""

    def __init__(self):
        self.out = []
        self.note_depth = 0
        self.in_reference = False
        self.divine = 0
        self.lemmas = []
        self.paragraph = False

    def text(self, s):
        if self.in_reference:
            return
        if "¶" in s:
            if self.note_depth == 0:
                self.paragraph = True
            s = s.replace("¶", " ")
        # Brackets belong to the markup; the one pair in the text (a doubtful
        # reading inside added words) is dropped, its words stay in italics.
        s = s.replace("[", "").replace("]", "")
        if self.note_depth:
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
        elif name == "title":
            if closing:
                self.out.append(TITLE_CLOSE)
            elif not empty:
                self.out.append(TITLE_OPEN)
        elif name == "w":
            if closing:
                number = self.lemmas.pop() if self.lemmas else None
                if number:
                    self.out.append(" " + STRONG + number)
            elif not empty:
                m = re.search(r'lemma="strong:[HG](\d+)"', t)
                n = int(m.group(1)) if m else 0
                self.lemmas.append(str(n) if n > 0 else None)
        # Every other tag (poetry lines, paragraph and chapter milestones,
        # quotations, nested segments, foreign words) only shapes the layout
        # of the printed page and is left out.

    def feed(self, markup):
        # A few divine names in the export kept their USFM form.
        markup = re.sub(r"\\\+?nd\*", "</divineName>", markup)
        markup = re.sub(r"\\\+?nd ", "<divineName>", markup)
        for is_tag, part in markup_parts(markup):
            if is_tag:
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


def prepare_piece(piece):
    """Class-other characters inside a word stand between join marks."""
    if piece.startswith(STRONG):
        return piece[1:]
    if any(ch.isdigit() for ch in piece) and not any(ch.isalpha() for ch in piece):
        raise ValueError("a number outside a Strong's number: " + piece)
    out = []
    for i, ch in enumerate(piece):
        if (0 < i < len(piece) - 1 and not is_word_char(ch) and ch not in SPLIT_BY_COMPILER
                and ch != "\\" and is_word_char(piece[i - 1]) and is_word_char(piece[i + 1])):
            out.append(JOIN + ch + JOIN)
        else:
            out.append(ch)
    return "".join(out)


def convert_verse(markup, title_prefix=""):
    b = VerseBuilder()
    if title_prefix:
        b.feed(title_prefix)
    b.feed(markup)
    if b.note_depth or b.divine:
        raise ValueError("unbalanced markup: " + markup)
    text = "".join(b.out)
    # A few words of the export are split by their Strong's element ("For"
    # tagged, "asmuch" not); the rest of the word goes before the number.
    text = WORD_AFTER_NUMBER.sub(lambda m: m.group(2) + " " + m.group(1), text)
    text = glue_markers(text)
    text = " ".join(prepare_piece(p) for p in text.split(" "))
    return text.replace(STRONG, ""), b.paragraph


def read_tsv(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 3:
                rows.append(parts)
    return rows


def write_text(path, lines):
    text = "".join(line + "\n" for line in lines)
    data = text.encode("utf-8")
    if any(ord(c) > 127 for c in text):
        data = b"\xef\xbb\xbf" + data
    with open(path, "wb") as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--data", default=os.environ.get(
        "QEL_SHARED_DATA", os.path.join(root, "..", "shared", "data")))
    ap.add_argument("--out", default=os.path.join(root, "data", "modules", "KJV"))
    ap.add_argument("--map", default=os.path.join(root, "data", "Paragrap.Map"),
                    help="paragraph map to write (whole Bible only)")
    ap.add_argument("--books", default="",
                    help="comma-separated standard abbreviations: a small module of those books")
    ap.add_argument("--name", default="KJV", help="module name (definition file name)")
    args = ap.parse_args()

    verses = read_tsv(os.path.join(args.data, "kjv.markup.tsv"))
    intro = read_tsv(os.path.join(args.data, "kjv.intro.tsv"))
    if len(verses) != 31102:
        sys.exit("expected 31102 verses, found %d" % len(verses))

    # Chapter headings that carry a title (the first stanza of Psalm 119)
    # belong to the chapter's first verse.
    chapter_titles = {}
    for osis, _ref, markup in intro:
        book, chapter, verse = osis.rsplit(".", 2)
        if verse == "0" and chapter != "0" and "<title" in markup:
            m = re.search(r"<title.*</title>", markup)
            chapter_titles[(book, chapter)] = m.group(0)

    books = []          # (osis book, [(chapter, verse, text)])
    paragraphs = []     # absolute verse numbers that begin a paragraph
    for number, (osis, _ref, markup) in enumerate(verses, start=1):
        book, chapter, verse = osis.rsplit(".", 2)
        if not books or books[-1][0] != book:
            books.append((book, []))
        prefix = chapter_titles.get((book, chapter), "") if verse == "1" else ""
        text, para = convert_verse(markup, prefix)
        if len(text) + 12 > MAX_VERSE_CHARS:
            sys.exit("%s is longer than the compiler takes" % osis)
        books[-1][1].append((int(chapter), int(verse), text))
        if para:
            paragraphs.append(number)
    if len(books) != 66:
        sys.exit("expected 66 books, found %d" % len(books))

    chosen = list(range(66))
    if args.books:
        abbrs = [a for _n, a in CANON]
        chosen = [abbrs.index(a) for a in args.books.split(",")]

    os.makedirs(args.out, exist_ok=True)
    def_books = []
    total_verses = total_chapters = 0
    first_nt = None
    for index in chosen:
        name, abbr = CANON[index]
        rows = books[index][1]
        counts = []
        for chapter, verse, _text in rows:
            if chapter > len(counts):
                counts.append(0)
            counts[chapter - 1] += 1
        if index >= 39 and first_nt is None:
            first_nt = total_verses + 1
        total_verses += len(rows)
        total_chapters += len(counts)
        def_books.append("%s %s %d %d" % (name.replace(" ", "%"), abbr, len(counts), len(rows)))
        for start in range(0, len(counts), 20):
            def_books.append(" ".join(str(c) for c in counts[start:start + 20]))
        write_text(os.path.join(args.out, abbr),
                   ["%d:%d %s" % (c, v, t) for c, v, t in rows])
    if first_nt is None:
        first_nt = total_verses + 1

    whole = not args.books
    definition = [
        "* King James Version (1769 text) with Strong's numbers, footnotes and",
        "* the translators' added words; public domain. Written by",
        "* scripts/convert_kjv.py: change the converter, not this file.",
        "ModuleShortTitle %s" % args.name,
        'ModuleTitle "King James Version%s"' % ("" if whole else " (selected books)"),
        "ModuleCode %s" % ("Bible" if whole else "NonStdBible"),
        "LanguageCode ENG",
        "ModuleOwner PD",
        'CreationDatPlace "1769 Oxford"',
        "StrongsBase 0",
        "FootnotesFlag",
        "NumberOfBooks %d NumberOfChapters %d NumberOfVerses %d FirstNTVerse %d"
        % (len(chosen), total_chapters, total_verses, first_nt),
        "DefineContents",
    ] + def_books
    write_text(os.path.join(args.out, args.name + ".Def"), definition)
    write_text(os.path.join(args.out, "Books.Inp"), [CANON[i][1] for i in chosen])
    write_text(os.path.join(args.out, "Copyrite.Dat"), [
        "King James Version (Authorized Version, 1611), in the Oxford text of 1769,",
        "with Strong's numbers for the Hebrew and Greek words.",
        "Public domain.",
    ])

    if whole and args.map:
        # The map is kept by verse note number, as verse notes are: the New
        # Testament first (Matthew 1:1 is 1), then the Old (Genesis 1:1 is
        # the New Testament's verse count + 1).
        new_testament = total_verses - first_nt + 1
        bits = bytearray(3888)
        for v in paragraphs:
            n = v - first_nt + 1 if v >= first_nt else new_testament + v
            bits[(n - 1) // 8] |= 0x80 >> ((n - 1) % 8)
        with open(args.map, "wb") as f:
            f.write(bytes(bits))

    print("%d books, %d chapters, %d verses -> %s"
          % (len(chosen), total_chapters, total_verses, args.out))
    if whole and args.map:
        print("%d paragraph starts -> %s" % (len(paragraphs), args.map))


if __name__ == "__main__":
    main()
