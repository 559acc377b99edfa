#!/usr/bin/env python3
"""Holds the table of message reads (core/MessageReads.cpp) to the code.

Every call of the message routines in the sources names a message: a
constant of core/MessageIds.h (kErrorTextOverFlow), a number, or a built-in
name in quotes (MessageIdForName("FormPrint"), Msg("...")). A message id is
declared in core/MessageIds.h only: a constant named after a message
(k + its built-in name) declared anywhere else is a problem.
A read whose message is computed names its messages in a comment on its
line or the line above: "// reads: FormPrintPassage FormPrintNotes".

  - ErrMsgRtn must read an Error, Status or Warning message, QueryMessage a
    Query message;
  - GetMessageList needs a List row of the message in the table;
  - GetMessage(id) needs a row of the kind its read shows: Text when the
    read goes on with GetMessageText, else Lines or First; when the lines
    are read one after another without a loop, their number is plain and
    must be the row's count (First when ClearExcessMessageLines ends the
    read, Lines otherwise); a loop, a condition or a lambda among them
    leaves the count to the row;
  - GetMessageLines needs a Lines or First row.

Usage: check_message_reads.py <source root>   (prints the problems; status 1)
       check_message_reads.py <source root> --sites   (prints what it found)
"""

import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from check_seams import SOURCE_FOLDERS, strip_comments  # noqa: E402

SKIP = {"core/Msgs.cpp", "core/Msgs.h", "core/MessageReads.cpp", "core/MessageReads.h", "core/MessageIds.h"}
CALL = re.compile(r"\b(GetMessage|GetMessageList|GetMessageLines|ErrMsgRtn|InformMsgRtn|QueryMessage)\s*\(")
CONSTANT = re.compile(r"\b((?:k|msg)\w+)\s*=\s*(\d+)\s*[;,]")
ARRAY = re.compile(r"\b(k\w+)\s*=\s*\{([\w,\s]+)\}")
ROW = re.compile(r"\{\s*(\d+)\s*,\s*K::(\w+)\s*,\s*(\d+)\s*\}")
DECLARED = re.compile(r"//\s*reads:\s*([\w ,]+)")
LOOP = re.compile(r"(?<![\w.])(for|while|if)\s*\(|\?|\[[&=\w, ]*\]\s*\(")


def names(root):
    source = (root / "core" / "Msgs.cpp").read_text()
    table = source[source.index("kMessageNames = {"):]
    table = table[:table.index("};")]
    found = re.findall(r'"([A-Za-z]*)"', table)
    return {name: i for i, name in enumerate(found) if name}


def closing(text, start):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def resolve(arg, constants, arrays, ids):
    """The message ids an argument names; None when it names none we can see."""
    found = []
    for quoted in re.findall(r'"(\w+)"', arg):
        if quoted in ids:
            found.append(ids[quoted])
    for word in re.findall(r"\b[A-Za-z_]\w*\b|\b\d+\b", arg):
        if word.isdigit():
            if not re.search(r"[\w.]\s*[\[(]?\s*" + word, arg) or arg.strip() == word:
                found.append(int(word))
        elif word in constants:
            found.append(constants[word])
        elif word in arrays and "[" in arg:
            found.extend(arrays[word])
    return sorted(set(found)) or None


def shape(text, start):
    """What follows a GetMessage(id) up to the end of the read: (count, kind, plain)."""
    i, depth, count, plain = start, 0, 1, True
    while i < len(text):
        c = text[i]
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if text[i - 1] == "\n":
                return count, "Lines", plain  # the end of the function
            if depth < 0:
                plain = False  # the read goes on after the block it began in
        rest = text[i:i + 40]
        if rest.startswith("GetMessage(0)"):
            count += 1
            i += 13
            continue
        if rest.startswith("GetMessageText("):
            return count, "Text", plain
        if rest.startswith("ClearExcessMessageLines"):
            return count, "First", plain
        if re.match(r"(CheckExcessMessageLines|GetMessage(List|Lines)?\(|ErrMsgRtn\(|QueryMessage\()", rest):
            return count, "Lines", plain
        if (not text[i - 1].isalnum() and text[i - 1] != "_") and LOOP.match(rest):
            plain = False
        i += 1
    return count, "Lines", plain


def sites(root):
    ids = names(root)
    by_name = {v: k for k, v in ids.items()}
    header = (root / "core" / "MessageIds.h").read_text()
    common = {m.group(1): int(m.group(2)) for m in CONSTANT.finditer(header)}
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            rel = path.relative_to(root).as_posix()
            if rel in SKIP:
                continue
            raw = path.read_text(encoding="utf-8")
            raw_lines = raw.split("\n")
            text = strip_comments(raw)
            constants = dict(common)
            constants.update({m.group(1): int(m.group(2)) for m in CONSTANT.finditer(text)})
            arrays = {m.group(1): [int(x) if x.isdigit() else constants[x]
                                   for x in (x.strip() for x in m.group(2).split(","))
                                   if x.isdigit() or x in constants]
                      for m in ARRAY.finditer(text)}
            for m in CALL.finditer(text):
                routine = m.group(1)
                end = closing(text, m.end() - 1)
                arg = text[m.end():end]
                depth, first = 0, []
                for ch in arg:
                    if ch in "([{<":
                        depth += 1
                    elif ch in ")]}>":
                        depth -= 1
                    if ch == "," and depth == 0:
                        break
                    first.append(ch)
                arg = "".join(first).strip()
                if arg == "0" or re.fullmatch(r"(const )?(int|uint8_t|int32_t) \w+", arg):
                    continue  # the next line of the current message; a declaration
                line = text.count("\n", 0, m.start()) + 1
                declared = None
                listed = declared_reads(raw_lines, line - 1)
                if listed is not None:
                    declared = sorted(ids[w] for w in re.findall(r"\w+", listed) if w in ids)
                resolved = declared or resolve(arg, constants, arrays, ids)
                count, kind, plain = shape(text, end + 1) if routine == "GetMessage" else (0, "", False)
                yield rel, line, routine, arg, resolved, count, kind, plain, by_name


def redeclared(root):
    """Constants named after a message declared outside core/MessageIds.h."""
    ids = names(root)
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            rel = path.relative_to(root).as_posix()
            if path.suffix not in (".cpp", ".h") or rel == "core/MessageIds.h":
                continue
            text = strip_comments(path.read_text(encoding="utf-8"))
            for m in CONSTANT.finditer(text):
                if m.group(1).startswith("k") and m.group(1)[1:] in ids:
                    line = text.count("\n", 0, m.start()) + 1
                    yield "%s:%d: %s is a message id: name it from core/MessageIds.h" % (rel, line, m.group(1))


def declared_reads(raw_lines, index):
    """The names of a "// reads:" comment on the line of a read (0-based
    index) or in the comment lines just above it, where a long list runs on
    over several comment lines; None when there is none."""
    if index < len(raw_lines):
        d = DECLARED.search(raw_lines[index])
        if d:
            return d.group(1)
    above = []
    n = index - 1
    while 0 <= n < len(raw_lines) and raw_lines[n].strip().startswith("//"):
        above.insert(0, raw_lines[n].strip()[2:])
        n -= 1
    for i, text in enumerate(above):
        d = DECLARED.search("//" + text)
        if d:
            return " ".join([d.group(1)] + above[i + 1:])
    return None


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else HERE.parent
    rows = {}
    for m in ROW.finditer((root / "core" / "MessageReads.cpp").read_text()):
        rows.setdefault(int(m.group(1)), []).append((m.group(2), int(m.group(3))))
    problems, listing = [], "--sites" in argv
    for rel, line, routine, arg, resolved, count, kind, plain, by_name in sites(root):
        where = "%s:%d %s(%s)" % (rel, line, routine, arg)
        if listing:
            print("%s -> %s %s %d %s" % (where, [by_name.get(i) for i in resolved or []], kind, count,
                                         "plain" if plain else "loop"))
        if resolved is None:
            if routine in ("ErrMsgRtn", "InformMsgRtn", "QueryMessage"):
                continue  # every report and question of the file is checked as one
            problems.append(where + ": the message read is not plain; name it in a \"// reads:\" comment")
            continue
        for ident in resolved:
            name = by_name.get(ident, "?")
            own = rows.get(ident, [])
            if routine in ("ErrMsgRtn", "InformMsgRtn"):
                if not name.startswith(("Error", "Status", "Warning")):
                    problems.append("%s: %s is no report" % (where, name))
            elif routine == "QueryMessage":
                if not name.startswith("Query"):
                    problems.append("%s: %s is no question" % (where, name))
            elif routine == "GetMessageList":
                if not any(k == "List" for k, _ in own):
                    problems.append("%s: no List row for %s (%d)" % (where, name, ident))
            elif routine == "GetMessageLines":
                if not any(k in ("Lines", "First") for k, _ in own):
                    problems.append("%s: no Lines or First row for %s (%d)" % (where, name, ident))
            elif kind == "Text":
                if not any(k == "Text" and (not plain or n == count) for k, n in own):
                    problems.append("%s: no Text row for %s (%d) with %d lines" % (where, name, ident, count))
            elif plain:
                # A read ended by ClearExcessMessageLines may take a message
                # whole or only its first lines.
                allowed = {("Lines", count), ("First", count)} if kind == "First" else {("Lines", count)}
                if not allowed & set(own):
                    problems.append("%s: no row {%d, K::%s, %d} for %s" % (where, ident, kind, count, name))
            elif not any(k in ("Lines", "First") for k, _ in own):
                problems.append("%s: no Lines or First row for %s (%d)" % (where, name, ident))
    problems.extend(redeclared(root))
    for problem in problems:
        print(problem)
    return 1 if problems and not listing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
