"""The older families' USB export files read back with the standard library.

qingmu-generate --usb writes, beside image.bin, table.bin and frames.hex,
what the USB export writes for screen 1 into OUT/velmo: with the "jianrong"
setting at its default (1) the series-1 file PN00n.vm and the series-0 file
vm00n.vm, n the card address + 1. Each is one run of upper-case hexadecimal
digits, 530 a frame, no line end: the USB parameter frame (sub-command 0x4F)
with the import code and the clock stamp, 16 data-page frames (sub-command
10) a flash page, then the program-table frames (sub-command 8).

The file of the screen's own series must carry exactly the image and table
that the download generates (image.bin, table.bin) in exactly the frames
the download sends after its download-start frame (frames.hex).
"""

import os
import shutil
import string
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.environ.get("QINGMU_BIN_DIR", os.path.join(HERE, "..", "..", "build", "bin"))
TOOL = os.path.join(BIN, "qingmu-generate")
GOLDEN = os.path.join(HERE, "golden")

FRAME = 265
DIGITS = 2 * FRAME
PAGE = 4096
PAYLOAD = 256
STAMP_NOW = "2026-03-01 15:04:05"   # a Sunday
STAMP_BYTES = [1, 26, 3, 1, 0, 15, 4, 5]
NO_STAMP_BYTES = [0, 9, 5, 5, 5, 5, 5, 5]

# (project in the golden folder, its own series, colour byte of the USB frame)
CASES = [
    ("series0-rgb-64x48-3progs-oneline-multiline-countdown-digital-dial-borders.vmp", 0, 2),
    ("series0-twocolour-96x16-2progs-oneline-multiline-digital-borders.vmp", 0, 1),
    ("series1-mono-128x32-2progs-oneline-multiline-countdown-digital-dial-borders.vmp", 1, 0),
]
# A series-0 screen whose areas the series-1 chain refuses: the first pass
# fails, and neither file may appear.
REFUSED_IN_SERIES_1 = "series0-rgb-192x16-3progs-oneline-countdown-digital-dial-borders.vmp"


def read_frames(path):
    with open(path, "rb") as f:
        text = f.read()
    hexdigits = set(b"0123456789ABCDEF")
    bad = [c for c in set(text) if c not in hexdigits]
    if bad:
        raise AssertionError("%s: characters outside upper-case hex: %r" % (path, bytes(bad)))
    if len(text) % DIGITS:
        raise AssertionError("%s: length %d is no multiple of %d" % (path, len(text), DIGITS))
    raw = bytes.fromhex(text.decode("ascii"))
    return [raw[i:i + FRAME] for i in range(0, len(raw), FRAME)]


def checksum_ok(frame):
    return (sum(frame) - frame[3]) & 0xFF == frame[3]


def run_tool(project, out, fixed_now):
    env = dict(os.environ, QINGMU_HOME=out, QT_QPA_PLATFORM="offscreen")
    env.pop("QINGMU_FIXED_NOW", None)
    if fixed_now:
        env["QINGMU_FIXED_NOW"] = fixed_now
    return subprocess.run([TOOL, "--usb", project, out], env=env, capture_output=True, timeout=300)


class UsbExportFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="晴幕U盘-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.top, ignore_errors=True)

    def generate(self, name, fixed_now=STAMP_NOW):
        folder = tempfile.mkdtemp(prefix="导出-", dir=self.top)
        project = os.path.join(folder, "节目工程.vmp")
        shutil.copy(os.path.join(GOLDEN, name), project)
        out = os.path.join(folder, "输出")
        r = run_tool(project, out, fixed_now)
        self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
        return out

    def check_structure(self, frames, stamp):
        """Frame order, counts and fields; returns (image, table)."""
        for i, f in enumerate(frames):
            self.assertTrue(checksum_ok(f), "frame %d checksum" % i)
            self.assertEqual(f[1], 0xFC, "frame %d" % i)
            self.assertEqual(f[0], frames[0][0], "frame %d address" % i)
        head = frames[0]
        self.assertEqual(head[2], 0x4F)
        self.assertEqual(list(head[12:18]), [0x31, 0x12, 1, 2, 1, 1])
        self.assertEqual(list(head[32:40]), stamp)
        self.assertEqual(list(head[40:48]), [0] * 8)
        self.assertEqual(list(head[49:141]), [0] * 92)
        self.assertEqual(list(head[153:]), [0] * (FRAME - 153))
        self.assertTrue(all(chr(c) in string.printable for c in head[28:32]), head[28:32])

        data = [f for f in frames[1:] if f[2] == 10]
        table = frames[1 + len(data):]
        self.assertEqual(frames[1:1 + len(data)], data, "data-page frames come first, together")
        self.assertTrue(data, "no data-page frame")
        pages = data[0][4] << 8 | data[0][5]
        self.assertEqual(len(data), pages * 16)
        image = bytearray()
        for k, f in enumerate(data):
            page, block = k // 16 + 1, k % 16 + 1
            self.assertEqual((f[4] << 8 | f[5], f[6] << 8 | f[7], f[8]), (pages, page, block), "data frame %d" % k)
            image += f[9:]
        self.assertTrue(table, "no program-table frame")
        tables = bytearray()
        for n, f in enumerate(table, 1):
            self.assertEqual(f[2], 8)
            self.assertEqual(list(f[4:9]), [len(table), n, n % 16 or 16, (n - 1) // 16, 0xFE])
            tables += f[9:]
        return bytes(image), bytes(tables)

    def test_files_of_both_series_carry_the_download(self):
        for name, series, colour in CASES:
            with self.subTest(project=name):
                out = self.generate(name)
                velmo = os.path.join(out, "velmo")
                files = sorted(os.listdir(velmo))
                with open(os.path.join(out, "frames.hex")) as f:
                    sent = [bytes.fromhex(line.strip()) for line in f if line.strip()]
                n = sent[0][0]   # card address + 1
                self.assertEqual(files, sorted(["PN00%d.vm" % n, "vm00%d.vm" % n]))
                with open(os.path.join(out, "image.bin"), "rb") as f:
                    image_bin = f.read()
                with open(os.path.join(out, "table.bin"), "rb") as f:
                    table_bin = f.read()
                own = ("vm00%d.vm" if series == 0 else "PN00%d.vm") % n
                for file in files:
                    frames = read_frames(os.path.join(velmo, file))
                    image, table = self.check_structure(frames, STAMP_BYTES)
                    self.assertEqual(frames[0][5], colour, file)
                    self.assertEqual(len(image) % PAGE, 0)
                    if file != own:
                        continue
                    self.assertEqual(image, image_bin, file)
                    self.assertEqual(table, table_bin, file)
                    # The download's frames after its download-start frame, byte for byte.
                    self.assertEqual(frames[1:], sent[1:], file)
                    # The parameter fields the download frame shares.
                    self.assertEqual(list(frames[0][18:28]), list(sent[0][18:28]))
                    self.assertEqual(list(frames[0][141:153]), list(sent[0][141:153]))

    def test_without_a_fixed_moment_no_stamp_is_written(self):
        out = self.generate(CASES[0][0], fixed_now=None)
        velmo = os.path.join(out, "velmo")
        for file in os.listdir(velmo):
            frames = read_frames(os.path.join(velmo, file))
            self.assertEqual(list(frames[0][32:40]), NO_STAMP_BYTES, file)

    def test_a_refused_pass_writes_no_file(self):
        folder = tempfile.mkdtemp(prefix="拒绝-", dir=self.top)
        project = os.path.join(folder, "节目工程.vmp")
        shutil.copy(os.path.join(GOLDEN, REFUSED_IN_SERIES_1), project)
        out = os.path.join(folder, "输出")
        r = run_tool(project, out, STAMP_NOW)
        self.assertEqual(r.returncode, 1)
        self.assertIn("超出".encode(), r.stderr)
        velmo = os.path.join(out, "velmo")
        self.assertEqual(os.listdir(velmo) if os.path.isdir(velmo) else [], [])

    def test_a_moment_that_is_not_one_is_refused(self):
        folder = tempfile.mkdtemp(prefix="错误时间-", dir=self.top)
        project = os.path.join(folder, "节目工程.vmp")
        shutil.copy(os.path.join(GOLDEN, CASES[0][0]), project)
        r = run_tool(project, os.path.join(folder, "输出"), "2026-13-01 15:04:05")
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"QINGMU_FIXED_NOW", r.stderr)


if __name__ == "__main__":
    unittest.main()
