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

    def make(self):
        out = os.path.join(self.dir.name, "medium")
        result = subprocess.run([sys.executable, os.path.join(SCRIPTS, "make_medium.py"), "--build", self.build,
                                 "--module", "MOD=" + os.path.join(self.build, "module"), out],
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


if __name__ == "__main__":
    unittest.main()
