"""qingmu-generate needs no window: it links no Qt Widgets and runs with no
display and no platform plug-in named in the environment, writing the image,
the program table and the frames of a golden project."""

import os
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.environ.get("QINGMU_BIN_DIR", os.path.join(HERE, "..", "..", "build", "bin"))
TOOL = os.path.join(BIN, "qingmu-generate")
FRAME = 265


class GenerateTool(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(TOOL, os.X_OK), "qingmu-generate not built at %s" % TOOL)

    def test_links_no_widgets(self):
        out = subprocess.run(["ldd", TOOL], capture_output=True, text=True, check=True).stdout
        self.assertNotIn("Widgets", out)
        self.assertIn("Qt6Gui", out)

    def test_runs_without_display_or_platform(self):
        project = os.path.join(HERE, "golden", "series0-rgb-128x64-1prog-oneline-multiline-countdown-digital-borders.vmp")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        with tempfile.TemporaryDirectory(prefix="qingmu-generate-") as out:
            env["QINGMU_HOME"] = out
            r = subprocess.run([TOOL, project, out], env=env, capture_output=True, timeout=120)
            self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
            with open(os.path.join(out, "image.bin"), "rb") as f:
                image = f.read()
            with open(os.path.join(out, "table.bin"), "rb") as f:
                table = f.read()
            with open(os.path.join(out, "frames.hex")) as f:
                lines = f.read().split()
            pages = len(image) // 4096
            self.assertGreater(pages, 0)
            self.assertEqual(len(image) % 4096, 0)
            self.assertEqual(len(table) % 256, 0)
            # The download start, 16 frames a data page, one a table frame.
            self.assertEqual(len(lines), 1 + 16 * pages + len(table) // 256)
            self.assertTrue(all(len(line) == 2 * FRAME for line in lines))
            # Frame 2 carries the first 256 bytes of the image.
            self.assertEqual(bytes.fromhex(lines[1])[9:9 + 256], image[:256])


if __name__ == "__main__":
    unittest.main()
