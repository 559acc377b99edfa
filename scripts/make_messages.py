#!/usr/bin/env python3
"""Writes data/Messages.Eng, the program's English message file.

The sections are written here in id order: each "_" + the message's built-in
name, its lines, and "/*" after every running text or list. The file ends
with the check line "_ZEnd " + check text, computed as the catalogue's
MsgVerifyCrc computes it (core/Msgs.cpp; the catalogue test verifies the
shipped file, so the two cannot drift apart unnoticed).

Run from the project folder:  python3 scripts/make_messages.py
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

from messages.content import SECTIONS  # noqa: E402


def load_names():
    """The built-in names by id, read from the catalogue's own table."""
    with open(os.path.join(ROOT, "core", "Msgs.cpp"), encoding="utf-8") as f:
        source = f.read()
    table = source[source.index("kMessageNames = {"):]
    table = table[:table.index("};")]
    names = re.findall(r'"([A-Za-z]*)"', table)
    if len(names) != 365:
        raise SystemExit("expected 365 names in core/Msgs.cpp, found %d" % len(names))
    return names


NAMES = load_names()

# ---- The check line (see MsgVerifyCrc in core/Msgs.cpp) -------------------
CHECK_MASK = 0x0FFFFFFF
CHECK_SEED = 0x02F6C1A3
CHECK_COUNTER_START = 17
CHECK_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"


def crc_text(value):
    text = ""
    while value > 0:
        text += CHECK_ALPHABET[value % 32]
        value //= 32
    return text


def check_line(lines):
    total = CHECK_SEED
    counter = CHECK_COUNTER_START
    for line in lines:
        for ch in line:
            total = (total + ord(ch) * counter) & CHECK_MASK
            counter += 1
    return "_ZEnd " + crc_text(total) + crc_text(~total & CHECK_MASK)


# ---- Checks of the content --------------------------------------------------
# The loader turns typewriter text into typography (ExtendedAnsiToUnicode):
# these sequences would change the wording, so the file avoids them.
FORBIDDEN = ["<<", ">>", "# ", '",', ':"', ';"', "!!", "\t"]
REPORT_PREFIXES = ("Error", "Status", "Warning", "Query", "List")


def check_section(ident, name, lines):
    problems = []
    for line in lines:
        if line != line.rstrip():
            problems.append("trailing blank: %r" % line)
        if line.startswith("_"):
            problems.append("line looks like a header: %r" % line)
        for bad in FORBIDDEN:
            if bad in line:
                problems.append("%r in %r" % (bad, line))
        stripped = line.replace("//www.", "").replace("http://", "").replace("/$", "")
        if "//" in stripped:
            problems.append("comment marker in %r" % line)
        try:
            line.encode("ascii")
        except UnicodeEncodeError:
            problems.append("not plain ASCII: %r" % line)
    if not lines:
        problems.append("empty section")
    if name.startswith(REPORT_PREFIXES) and (not lines or lines[-1] != "/*"):
        problems.append("a report, question or list must end with /*")
    if "/*" in lines[:-1]:
        problems.append("/* before the last line")
    return ["%d %s: %s" % (ident, name, p) for p in problems]


def main():
    problems = []
    out = []
    for ident in range(1, 364):
        name = NAMES[ident]
        lines = SECTIONS.get(ident)
        if lines is None:
            problems.append("%d %s: no section" % (ident, name))
            continue
        problems += check_section(ident, name, lines)
        out.append("_" + name)
        out += lines
    extra = set(SECTIONS) - set(range(1, 364))
    if extra:
        problems.append("sections for unknown ids: %s" % sorted(extra))
    if problems:
        sys.stderr.write("\n".join(problems) + "\n")
        return 1
    out.append(check_line(out))
    path = os.path.join(ROOT, "data", "Messages.Eng")
    with open(path, "wb") as f:
        f.write(("\r\n".join(out) + "\r\n").encode("ascii"))
    print("wrote %s: %d lines" % (path, len(out)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
