"""The medium script (scripts/make_medium.py) on a made-up build folder:
what its common archive carries for the installation."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")


def archive_names(path):
    """The stored names of a one-volume archive as make_medium writes it."""
    with open(path, "rb") as f:
        data = f.read()
    names, at = [], 50
    while at < len(data):
        name_length, _flags, _stamp, size = struct.unpack_from("<iHIi", data, at)
        at += 14
        names.append(data[at:at - name_length].decode("utf-8"))
        at += -name_length + size + 2
    return names


class Medium(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.build = os.path.join(self.dir.name, "build")
        for path in ("program/Qel", "setup/QelSetup", "program/Icons/Bible.Png", "program/Icons/F1.Png",
                     "module/Text.Dat"):
            os.makedirs(os.path.dirname(os.path.join(self.build, path)), exist_ok=True)
            with open(os.path.join(self.build, path), "wb") as f:
                f.write(b"x")

    def tearDown(self):
        self.dir.cleanup()

    def make(self, *options):
        out = os.path.join(self.dir.name, "medium")
        result = subprocess.run([sys.executable, os.path.join(SCRIPTS, "make_medium.py"), "--build", self.build,
                                 *options, "--module", "MOD=" + os.path.join(self.build, "module"), out],
                                capture_output=True, text=True)
        return result, out

    def test_the_common_archive_carries_the_tool_bar_pictures(self):
        result, out = self.make()
        self.assertEqual(result.returncode, 0, result.stderr)
        names = archive_names(os.path.join(out, "Common.801"))
        self.assertIn("Desktop.Idt", names)
        self.assertIn("English.Dct", names)
        self.assertIn("Bible.Png", names)
        self.assertIn("F1.Png", names)
        self.assertEqual(archive_names(os.path.join(out, "MOD.801")), ["Text.Dat"])

    def test_a_build_without_its_pictures_makes_no_medium(self):
        for name in os.listdir(os.path.join(self.build, "program", "Icons")):
            os.remove(os.path.join(self.build, "program", "Icons", name))
        os.rmdir(os.path.join(self.build, "program", "Icons"))
        result, out = self.make()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Icons is missing: build the program first", result.stderr)
        self.assertFalse(os.path.exists(out))

    def test_a_program_cd_keeps_its_modules_in_language_groups_under_an_integrity_list(self):
        result, out = self.make("--cd", "--module", "BibleFre/LSG=" + os.path.join(self.build, "module"))
        self.assertEqual(result.returncode, 0, result.stderr)
        program = os.path.join(out, "Qel")
        for path in ("Win32/QelXP.Ex_", "Win32/Qel.Ex_", "BibleEng/MOD/Text.Dat", "BibleFre/LSG/Text.Dat"):
            self.assertTrue(os.path.isfile(os.path.join(program, path)), path)
        self.assertFalse(os.path.exists(os.path.join(out, "MOD.801")), "the modules stay unpacked")
        with open(os.path.join(program, "filechk.lst"), "rb") as f:
            entries = f.read().decode("latin-1").split("\r\n")[:-1]
        self.assertIn("/qel/bibleeng/mod/text.dat", entries)
        self.assertIn("/qel/filechk.lst", entries)
        self.assertIn("/qelsetup.exe", entries)
        for skipped in ("/qel/win32/qelxp.ex_", "/qel/filechk.crc", "/common.801", "/install.msg"):
            self.assertNotIn(skipped, entries)
        self.assertEqual(os.path.getsize(os.path.join(program, "filechk.crc")), 2 * len(entries))

    def test_a_language_group_needs_a_program_cd(self):
        result, _ = self.make("--module", "BibleFre/LSG=" + os.path.join(self.build, "module"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("a group only with --cd", result.stderr)


if __name__ == "__main__":
    unittest.main()
