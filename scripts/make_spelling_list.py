#!/usr/bin/env python3
"""Writes data/English.Dct, the English word list the spell checker
ships with, from the public-domain texts the program bundles.

    python3 scripts/make_spelling_list.py [--data ../shared/data] [--out data/English.Dct]

A word is taken when it stands in a bundled Bible (the KJV, WEB and WEBDC
module sources in data/modules, whose text has been checked verse by verse),
or at least twice in the commentary, the reference notes and the topical
Bible (their exports in the data folder): a word seen once there is as often
a slip of the source ("preists", "rigteousness") as a rare word, and a slip
in the list would hide the reader's own. The Strong's lexicons are left out:
their pronunciations ("awb", "al'-fah") are no English words.

The list is what the spell checker reads: one word a line, lower case,
sorted by character code, each word once, CRLF line ends, UTF-8. A
possessive "'s" is dropped (the checker drops it too); a word with an
apostrophe inside is listed with the typographic one ("don’t"), as the
program reads every straight apostrophe of a text as that.
The contractions of everyday English are added, as few stand in the texts.
"""

import argparse
import collections
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIBLES = ("KJV", "WEB", "WEBDC")
NOTES = ("mhcc", "scofield", "nave")
WORD = re.compile(r"[A-Za-z]+(?:['\u2019][A-Za-z]+)*")
JOIN = re.compile(r" ?\x1e ?")
# One-letter words of English; any other single letter is a stray initial or
# the rest of a split possessive.
SINGLE_LETTERS = {"a", "i", "o"}
# The contractions of written English, of which the bundled texts use only
# some; a reader's notes use them all.
CONTRACTIONS = """
    aren't can't couldn't didn't doesn't don't hadn't hasn't haven't he'd he'll i'd i'll i'm i've isn't
    mightn't mustn't needn't shan't she'd she'll shouldn't they'd they'll they're they've wasn't we'd
    we'll we're we've weren't won't wouldn't you'd you'll you're you've o'clock
""".split()


def words_of(text):
    for match in WORD.finditer(text):
        word = match.group(0).replace("\u2019", "'").lower()
        if word.endswith("'s"):
            word = word[:-2]
        if len(word) > 1 or word in SINGLE_LETTERS:
            yield word


def bible_words(folder):
    """Every word of a Bible module source: its book files, as listed in
    Books.Inp. Footnotes in braces are English text and count too. The
    source sets an apostrophe inside a word between join marks (character
    30, a blank on each side), which join the word again."""
    found = set()
    with open(os.path.join(folder, "Books.Inp"), encoding="utf-8-sig") as books:
        names = [line.strip() for line in books if line.strip()]
    for name in names:
        with open(os.path.join(folder, name), encoding="utf-8-sig") as book:
            for line in book:
                found.update(words_of(JOIN.sub("", line)))
    return found


def note_word_counts(data):
    counts = collections.Counter()
    for name in NOTES:
        with open(os.path.join(data, name + ".plain.tsv"), encoding="utf-8") as tsv:
            for line in tsv:
                counts.update(words_of(line.rstrip("\n").split("\t")[-1]))
    return counts


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", default=os.path.join(os.path.dirname(ROOT), "shared", "data"))
    ap.add_argument("--out", default=os.path.join(ROOT, "data", "English.Dct"))
    args = ap.parse_args()

    words = set()
    for bible in BIBLES:
        words |= bible_words(os.path.join(ROOT, "data", "modules", bible))
    words |= {word for word, count in note_word_counts(args.data).items() if count >= 2}
    words |= set(CONTRACTIONS)
    listed = {word.replace("'", "\u2019") for word in words}

    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w", encoding="utf-8", newline="") as out:
        for word in sorted(listed):
            out.write(word + "\r\n")
    print(f"make_spelling_list: {len(listed)} words in {args.out}")


if __name__ == "__main__":
    main()
