"""qingmu-vmpdump refuses arguments it cannot act on: an empty output or
input path is a usage error (non-zero exit, a message, no JSON), never a
dump that looks like success."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import vmpfile as vf  # noqa: E402
from test_project_file_crosscheck import VMPDUMP, minimal_project  # noqa: E402


def run(args, cwd):
    with tempfile.TemporaryDirectory(prefix="qingmu-home-") as home:
        env = dict(os.environ, QINGMU_HOME=home, QT_QPA_PLATFORM="offscreen")
        return subprocess.run([VMPDUMP, *args], env=env, capture_output=True,
                              timeout=120, cwd=cwd)


class VmpdumpArguments(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(VMPDUMP, os.X_OK),
                        "qingmu-vmpdump not built at %s" % VMPDUMP)
        self._dir = tempfile.TemporaryDirectory(prefix="qingmu-vmpdump-")
        self.dir = self._dir.name
        self.project = os.path.join(self.dir, "p.vmp")
        with open(self.project, "wb") as f:
            f.write(vf.write_project(minimal_project()))

    def tearDown(self):
        self._dir.cleanup()

    def test_empty_paths_are_usage_errors(self):
        cases = {
            "empty output": ["--resave", "", self.project],
            "empty input": [""],
            "empty input with an output": ["--resave", "out.vmp", ""],
            "output without input": ["--resave", "out.vmp"],
        }
        for name, args in cases.items():
            with self.subTest(name):
                res = run(args, self.dir)
                self.assertNotEqual(res.returncode, 0)
                self.assertEqual(res.stdout, b"", "printed a dump")
                self.assertTrue(res.stderr.strip(), "no message on stderr")
                self.assertEqual(sorted(os.listdir(self.dir)), ["p.vmp"],
                                 "wrote a file")

    def test_a_good_resave_still_works(self):
        out = os.path.join(self.dir, "out.vmp")
        res = run(["--resave", out, self.project], self.dir)
        self.assertEqual(res.returncode, 0, res.stderr.decode(errors="replace"))
        self.assertEqual(res.stdout, b"")
        with open(out, "rb") as f:
            saved = vf.read_project(f.read())
        self.assertEqual(saved["ScreenCount"], 1)


if __name__ == "__main__":
    unittest.main()
