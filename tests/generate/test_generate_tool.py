"""qingmu-generate needs no window: it links no Qt Widgets and runs with no
display and no platform plug-in named in the environment, writing the image,
the program table and the frames of a golden project. Its three outputs are
replaced together or not at all."""

import errno
import os
import resource
import signal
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
        # It sends nothing: no network or serial port library is loaded.
        for library in ("Qt6Network", "Qt6SerialPort"):
            self.assertNotIn(library, out)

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


    def test_a_full_disk_leaves_the_previous_outputs(self):
        golden = os.path.join(HERE, "golden")
        outputs = ("image.bin", "table.bin", "frames.hex")

        def run(project, out, limit=None):
            def full_after_limit():
                # Writes past the limit fail as on a full disk (EFBIG)
                # instead of killing the process.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
            env = dict(os.environ, QINGMU_HOME=out)
            return subprocess.run([TOOL, os.path.join(golden, project), out], env=env, capture_output=True,
                                  timeout=120, preexec_fn=full_after_limit if limit else None)

        def sizes(folder):
            found = {}
            for top, dirs, files in os.walk(folder):
                # A run's own folder stands behind the names in OUT.
                dirs[:] = [d for d in dirs if not d.startswith(".")]
                for name in files:
                    found[os.path.relpath(os.path.join(top, name), folder)] = os.path.getsize(os.path.join(top, name))
            return found

        with tempfile.TemporaryDirectory(prefix="输出-") as measure, \
                tempfile.TemporaryDirectory(prefix="输出-") as out:
            # The project's own sizes: a limit above every file it writes but
            # its frames, which are about twice its image.
            r = run("series0-rgb-256x16-2progs-oneline-countdown-digital-dial-borders.vmp", measure)
            self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
            written = sizes(measure)
            limit = max(size for name, size in written.items() if name != "frames.hex") + 1
            self.assertLess(limit, written["frames.hex"])

            # Outputs of another project stand in the folder.
            r = run("series1-mono-64x48-1prog-oneline.vmp", out)
            self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
            previous = {}
            for name in outputs:
                with open(os.path.join(out, name), "rb") as f:
                    previous[name] = f.read()

            r = run("series0-rgb-256x16-2progs-oneline-countdown-digital-dial-borders.vmp", out, limit)
            said = r.stderr.decode("utf-8", "replace")
            self.assertEqual(r.returncode, 1, said)
            self.assertIn(os.path.join(out, "frames.hex"), said)
            self.assertIn(os.strerror(errno.EFBIG), said)
            for name in outputs:
                with open(os.path.join(out, name), "rb") as f:
                    self.assertEqual(f.read(), previous[name], name)
            # No partial file is left beside them.
            self.assertFalse([n for n in os.listdir(out) if ".bin." in n or ".hex." in n])

            # Without the limit the new outputs replace them all.
            r = run("series0-rgb-256x16-2progs-oneline-countdown-digital-dial-borders.vmp", out)
            self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
            self.assertEqual(os.path.getsize(os.path.join(out, "frames.hex")), written["frames.hex"])
            self.assertEqual(os.path.getsize(os.path.join(out, "image.bin")), written["image.bin"])


if __name__ == "__main__":
    unittest.main()
