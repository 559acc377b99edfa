#!/usr/bin/env python3
"""Holds each source folder's README.md to the files the folder holds.

Every source folder opens with a README.md that names each of its files
(in backticks) with what it holds. This fails on a file the map does not
name and on a name in the map that is no longer a file, so the map stays
true as units come and go.

Usage: check_folder_maps.py <source root>   (prints what disagrees; status 1)
"""

import re
import sys
from pathlib import Path

SOURCE_FOLDERS = ["platform", "core", "modules", "display", "study", "editor", "compiler", "converters",
                  "install", "bookkeeping", "shell", "setup"]
MAPPED_SUFFIXES = {".h", ".cpp"}


def check(root):
    faults = []
    for folder in SOURCE_FOLDERS:
        directory = root / folder
        readme = directory / "README.md"
        files = {p.name for p in directory.iterdir() if p.is_file() and p.suffix in MAPPED_SUFFIXES}
        if not readme.exists():
            faults.append(f"{folder}/README.md is missing")
            continue
        named = set(re.findall(r"`([A-Za-z0-9_]+\.(?:h|cpp))`", readme.read_text(encoding="utf-8")))
        faults += [f"{folder}/README.md does not name {name}" for name in sorted(files - named)]
        faults += [f"{folder}/README.md names {name}, which is not in the folder" for name in sorted(named - files)]
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    faults = check(Path(sys.argv[1]))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
