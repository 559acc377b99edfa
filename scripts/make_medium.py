#!/usr/bin/env python3
"""Makes the install medium that QelSetup installs the workstation from.

    python3 scripts/make_medium.py [--build build/release] [--cd] [--module [GROUP/]NAME=FOLDER ...] OUT

The medium folder OUT receives:
  QelSetup.Exe   the setup program (build/<preset>/setup/QelSetup)
  Qel.Exe        the workstation (build/<preset>/program/Qel)
  RApi.Dll       a placeholder: the install set names it, this platform has no use for it
  Install.Msg    the installer texts (data/Install.Msg)
  LangENG.801    the English message file, help and tutorial (the install copies all three; this
                 release has no compiled help, so the two are short pages saying so)
  Common.801     the program folder's shared content (desktop template, paragraph map, sounds,
                 the English spelling word list, the read-me and what's-new texts, the tool bar's
                 pictures)
  NAME.801       one archive per compiled module

Without --module the bundled modules (the King James Version, the World English Bible and its
deuterocanonical books, the Strong's lexicons, the cross references, the topical Bible and the
concise commentary) are compiled into the build's program folder with its qelbuild, as
scripts/run.sh does, and put on the medium. Archives are written in the program's module
archive format (doc/formats/ModuleArchive.md), one volume each, uncompressed.

With --cd the medium is a program CD instead, whose modules the workstation reads where they
lie (and copies to the disk from Tools): OUT/Qel is the medium's program folder, holding the
marker Win32/QelXP.Ex_ and the program Win32/Qel.Ex_, each compiled module as a folder of a
language group (OUT/Qel/BibleEng/NAME, or the group GROUP that --module GROUP/NAME=FOLDER names,
such as BibleFre) and the integrity list filechk.lst with its check values filechk.crc over the
medium's root files and everything below Qel. The workstation finds such a medium as a mounted
volume whose root holds the Qel folder (mount OUT, for example read-only with
"mount --bind -o ro OUT /media/qelcd").

Start the medium's QelSetup.Exe to install; with QEL_UNATTENDED=1 nobody is asked anything.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
BUNDLED = [("KJV", False), ("WEB", False), ("WEBDC", False), ("StrongsG", True), ("StrongsH", True),
           ("ScofXref", True), ("Nave", True), ("MHCC", True)]
# qelbuild's status 3: compiled, with the faults it found recorded in the
# module (one verse of the Greek Esther in WEBDC is longer than the compiler
# likes and is kept whole); the workstation takes such a module.
COMPILED = (0, 3)

# Archive layout (doc/formats/ModuleArchive.md).
TITLE_MARKER = 0x80
TITLE_RECORD = 50
TITLE_LIMIT = 48
KIND_FOLDER = 4
NON_ASCII_NAME = 0x4000
PIECE = 4096
MAX_NAME_BYTES = 64


def crc16(data, crc=0xFFFF):
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def fix_crc(value):
    """A check value folded into a valid DOS time word, as the workstation stores it."""
    hours, minutes, two_seconds = value >> 11, (value >> 5) & 0x3F, value & 0x1F
    if hours >= 24:
        hours -= 16
    if minutes >= 60:
        minutes -= 32
    if two_seconds >= 30:
        two_seconds -= 16
    return (hours << 11) | (minutes << 5) | two_seconds


def skipped_by_check(name):
    """Files the workstation's medium check never compares (so they are not listed)."""
    lower = name.lower()
    if lower in ("qel.ex_", "qelxp.ex_", "cdverify.exe", "common.801", "filechk.crc"):
        return True
    if len(lower) == 11 and lower.startswith("lang") and lower.endswith(".801"):
        return True
    return os.path.splitext(lower)[0] == "install"


def write_integrity_list(root):
    """root/Qel/filechk.lst and filechk.crc: every file in the root and below Qel, by its path below
    the root in lower case, with the CRC-16 of its name and content, folded."""
    program = os.path.join(root, "Qel")
    files = sorted(os.path.join(root, n) for n in os.listdir(root) if os.path.isfile(os.path.join(root, n)))
    for folder, dirs, names in os.walk(program):
        dirs.sort()
        files += sorted(os.path.join(folder, n) for n in names)
    listed = os.path.join(program, "filechk.lst")
    if listed not in files:
        files.append(listed)
    listing = [(("/" + os.path.relpath(f, root).replace(os.sep, "/")).lower(), f) for f in files]
    listing = [(entry, f) for entry, f in listing if not skipped_by_check(os.path.basename(entry))]
    with open(listed, "wb") as f:
        f.write("".join(entry + "\r\n" for entry, _ in listing).encode("latin-1"))
    values = bytearray()
    for entry, path in listing:
        with open(path, "rb") as f:
            crc = crc16(f.read(), crc16(os.path.basename(entry).encode("latin-1")))
        values += struct.pack("<H", fix_crc(crc))
    with open(os.path.join(program, "filechk.crc"), "wb") as f:
        f.write(values)


def dos_date_time(path):
    t = time.localtime(os.path.getmtime(path))
    if t.tm_year < 1980:
        return 0
    date = ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday
    clock = (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2)
    return date | (clock << 16)


def write_archive(folder, base, files):
    """One finished volume folder/base.801 holding the files (whole-folder kind)."""
    title = base.encode("utf-8")[:TITLE_LIMIT]
    out = bytearray([TITLE_MARKER, len(title)]) + title + bytes(TITLE_RECORD - 2 - len(title))
    for path in files:
        name = os.path.basename(path).encode("utf-8")
        if not name or len(name) > MAX_NAME_BYTES:
            sys.exit(f"make_medium: {path}: a stored name holds 1 to {MAX_NAME_BYTES} bytes")
        with open(path, "rb") as f:
            content = f.read()
        flags = KIND_FOLDER << 8
        if any(b > 127 for b in name):
            flags |= NON_ASCII_NAME
        out += struct.pack("<iHIi", -len(name), flags, dos_date_time(path), len(content))
        out += name
        out += content  # pieces of 4096 bytes, uncompressed: the bytes as they are
        out += struct.pack("<H", crc16(content))
    target = os.path.join(folder, base + ".801")
    with open(target, "wb") as f:
        f.write(out)
    return target


def module_files(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n)))


def compile_bundled(build):
    """The bundled modules, compiled into the build's program folder once."""
    qelbuild = os.path.join(build, "compiler", "qelbuild")
    program = os.path.join(build, "program")
    logs = os.path.join(build, "medium-build")
    modules = []
    for name, notes in BUNDLED:
        command = [qelbuild, "--if-missing"] + (["--notes"] if notes else [])
        command += ["--user-data", logs, os.path.join(DATA, "modules", name), os.path.join(program, name)]
        if subprocess.run(command).returncode not in COMPILED:
            sys.exit(f"make_medium: {name} did not compile cleanly (see {logs}/Tools.Err)")
        modules.append((name, os.path.join(program, name)))
    return modules


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="the medium folder (made; files of an earlier medium are replaced)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"),
                        help="the build folder holding program/Qel and setup/QelSetup")
    parser.add_argument("--module", action="append", default=[], metavar="[GROUP/]NAME=FOLDER",
                        help="a compiled module folder to put on the medium as NAME.801 (with --cd: as the "
                        "folder Qel/GROUP/NAME, GROUP BibleEng unless given)")
    parser.add_argument("--cd", action="store_true",
                        help="a program CD: modules left as folders in language groups, with an integrity list")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    program = os.path.join(build, "program", "Qel")
    setup = os.path.join(build, "setup", "QelSetup")
    for needed in (program, setup):
        if not os.path.isfile(needed):
            sys.exit(f"make_medium: {needed} is missing: build the program first")
    icons = os.path.join(build, "program", "Icons")
    if not os.path.isdir(icons):
        sys.exit(f"make_medium: {icons} is missing: build the program first")
    modules = []
    for item in args.module:
        name, _, folder = item.partition("=")
        group, _, name = name.rpartition("/")
        if not name or not os.path.isdir(folder) or "/" in group or (group and not args.cd):
            sys.exit(f"make_medium: --module {item}: expected [GROUP/]NAME=FOLDER of a compiled module "
                     "(a group only with --cd)")
        modules.append((group + "/" + name if group else name, os.path.abspath(folder)))
    if not modules:
        modules = compile_bundled(build)

    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    shutil.copy2(setup, os.path.join(out, "QelSetup.Exe"))
    shutil.copy2(program, os.path.join(out, "Qel.Exe"))
    with open(os.path.join(out, "RApi.Dll"), "wb") as f:
        f.write(b"placeholder\n")
    shutil.copyfile(os.path.join(DATA, "Install.Msg"), os.path.join(out, "Install.Msg"))

    texts = os.path.join(out, ".texts")
    os.makedirs(texts, exist_ok=True)
    language = [os.path.join(DATA, "Messages.Eng")]
    for name, what in (("helpEng.chm", "help"), ("TutorEng.Chm", "tutorial")):
        language.append(os.path.join(texts, name))
        with open(language[-1], "wb") as f:
            f.write(f"<html><body><p>The {what} of Lumvera Bible is not part of this release.</p></body></html>\n"
                    .encode())
    write_archive(out, "LangENG", language)
    readme = os.path.join(texts, "VIReadMe.Eng")
    with open(readme, "wb") as f:
        f.write(b"Lumvera Bible\r\n\r\nA Bible study workstation: start it from the desktop entry.\r\n")
    whatsnew = os.path.join(texts, "WhatsNew.Eng")
    with open(whatsnew, "wb") as f:
        f.write(b"What is new\r\n\r\nSee the program's README.\r\n")
    common = [os.path.join(DATA, n) for n in ("Paragrap.Map", "Desktop.Idt", "STD.wav", "DSP.wav", "English.Dct")]
    # The tool bar's pictures: the installation puts the common archive's
    # pictures into the program folder's Icons folder.
    common += sorted(os.path.join(icons, n) for n in os.listdir(icons) if n.lower().endswith(".png"))
    write_archive(out, "Common", common + [readme, whatsnew])
    shutil.rmtree(texts)
    if args.cd:
        cd = os.path.join(out, "Qel")
        os.makedirs(os.path.join(cd, "Win32"), exist_ok=True)
        # The marker that tells a program CD from any other volume, and the
        # medium's program, whose date the workstation checks.
        for marker in ("QelXP.Ex_", "Qel.Ex_"):
            shutil.copy2(program, os.path.join(cd, "Win32", marker))
        for name, folder in modules:
            group, _, name = name.rpartition("/")
            target = os.path.join(cd, group or "BibleEng", name)
            if os.path.isdir(target):
                shutil.rmtree(target)
            os.makedirs(target)
            for path in module_files(folder):
                shutil.copy2(path, target)
        write_integrity_list(out)
    else:
        for name, folder in modules:
            write_archive(out, name, module_files(folder))
    print(f"make_medium: {out} holds the install set and {', '.join(n for n, _ in modules)}")


if __name__ == "__main__":
    main()
