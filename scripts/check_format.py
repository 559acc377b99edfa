#!/usr/bin/env python3
"""Holds every C++ source of the project to its .clang-format style.

Runs clang-format in its checking mode over the .h and .cpp files of the
source folders, the tests, the benchmarks and the fuzz targets, and prints
the files that differ. To mend them: clang-format -i FILE ...

Usage: check_format.py <source root> [clang-format program]   (status 1 on a difference)
"""

import shutil
import subprocess
import sys
from pathlib import Path

FOLDERS = ["platform", "core", "modules", "display", "study", "editor", "compiler", "converters", "install",
           "bookkeeping", "shell", "setup", "tests", "bench", "fuzz"]
BATCH = 100


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                yield path


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1])
        return 2
    root = Path(sys.argv[1])
    program = sys.argv[2] if len(sys.argv) == 3 else "clang-format"
    if shutil.which(program) is None:
        print(f"{program} is not installed (scripts/install-deps.sh installs it)")
        return 1
    files = [str(p) for p in sources(root)]
    differing = set()
    for start in range(0, len(files), BATCH):
        batch = files[start:start + BATCH]
        run = subprocess.run([program, "--dry-run", "--Werror", f"--style=file:{root / '.clang-format'}", *batch],
                             capture_output=True, text=True, check=False)
        for line in run.stderr.splitlines():
            if ": error: code should be clang-formatted" in line:
                differing.add(line.split(":", 1)[0])
    for name in sorted(differing):
        print(f"{Path(name).relative_to(root)} differs from .clang-format")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
