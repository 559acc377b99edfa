#!/usr/bin/env python3
"""Turns the public-domain King James Version (OSIS-marked TSV export) into
this program's default Bible: scripts/convert_bible.py with the KJV's
names and texts, writing data/modules/KJV (the module definition, Books.Inp,
the book files, Copyrite.Dat) and the paragraph map data/Paragrap.Map.

The KJV export begins one footnote with a chapter-and-verse reference
(2 Samuel 23:8, "1ch 11:11"); it is left out, as the bundled source always
had it.

Usage:
  convert_kjv.py [--data DIR] [--out DIR] [--map FILE]
  convert_kjv.py --books Ob,3Jo,Jude --out DIR --name KJV3   (a small fixture module)
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_bible  # noqa: E402


def main():
    root = convert_bible.ROOT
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

    markup = convert_bible.read_tsv(os.path.join(args.data, "kjv.markup.tsv"))
    intro = convert_bible.read_tsv(os.path.join(args.data, "kjv.intro.tsv"))
    if len(markup) != 31102:
        sys.exit("expected 31102 verses, found %d" % len(markup))
    books = [b for b in args.books.split(",") if b]
    options = convert_bible.Options(
        name=args.name,
        title="King James Version" + (" (selected books)" if books else ""),
        language="ENG", owner="PD", created="1769 Oxford",
        description=["* King James Version (1769 text) with Strong's numbers, footnotes and",
                     "* the translators' added words; public domain. Written by",
                     "* scripts/convert_kjv.py: change the converter, not this file."],
        about=["King James Version (Authorized Version, 1611), in the Oxford text of 1769,",
               "with Strong's numbers for the Hebrew and Greek words.",
               "Public domain."],
        books=books, map="" if books else args.map, drop_footnote_references=True)
    report = convert_bible.convert(markup, intro, args.out, options)
    if report.lines:
        print("%d things to know:" % len(report.lines), file=sys.stderr)
        report.show()


if __name__ == "__main__":
    main()
