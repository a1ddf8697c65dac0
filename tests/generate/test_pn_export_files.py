"""The export files of the newer family read back with the standard library.

qingmu-generate writes OUT/velmo/PQ005.vm (data) and PQ005.vmp (screen and
property block) for golden-pn/二系列展示.vmp: a 128 x 32 full-colour screen
(threshold 10), card address 4, serial line (each program's records filled to
9,472 bytes), two programs. Program 1 has the background C:\\素材\\晴天\\背景.bmp
(128 x 32, coloured quarters), an animation area 开场动画 of 32 x 16 playing
动画.gif (three solid frames: red, lime, blue), a digital clock 北京时间 of
96 x 16 with a border of thickness 1 and a text area 欢迎词; program 2 one
text area 通知 and no background. The media files stand in golden-pn/素材
and are copied under the data root, where the tool finds C:\\ paths.

The test follows every address the records hold from the files' layout
alone: each must point where the previous item ends, and the bytes there
decode (tests/image/pn_decode.py) to the picture they were made from.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "image"))
import pn_decode  # noqa: E402

BIN = os.environ.get("QINGMU_BIN_DIR", os.path.join(HERE, "..", "..", "build", "bin"))
TOOL = os.path.join(BIN, "qingmu-generate")
FIXTURE = os.path.join(HERE, "golden-pn")
PROJECT = os.path.join(FIXTURE, "二系列展示.vmp")

FILL = 0x14
THRESHOLD = 10
SCREEN_W, SCREEN_H = 128, 32
PROGRAM_BLOCK = 9472
PROGRAM_RECORD, REGION_RECORD, BORDER_RECORD = 96, 133, 40
BLACK = (0, 0, 0)
GIF_FRAMES = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]


def u32(buf, at):
    return struct.unpack_from(">I", buf, at)[0]


def u16(buf, at):
    return struct.unpack_from(">H", buf, at)[0]


def padded(width):
    return (width + 31) // 32 * 32


def encoded_size(width, rows):
    # Full colour without grey: two pixels a byte.
    return rows * padded(width) // 2


def crop(rows, left, top, width, height):
    """A width x height window of a picture, black where it lies outside."""
    out = []
    for y in range(top, top + height):
        row = rows[y] if 0 <= y < len(rows) else []
        out.append([row[x] if 0 <= x < len(row) else BLACK for x in range(left, left + width)])
    return out


class PnExportFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.mkdtemp(prefix="晴幕导出-")
        shutil.copytree(os.path.join(FIXTURE, "素材"), os.path.join(cls.home, "素材"))
        env = dict(os.environ, QINGMU_HOME=cls.home, QT_QPA_PLATFORM="offscreen")
        r = subprocess.run([TOOL, PROJECT, cls.home], env=env, capture_output=True, timeout=120)
        if r.returncode != 0:
            shutil.rmtree(cls.home, ignore_errors=True)
            raise AssertionError("qingmu-generate: " + r.stderr.decode("utf-8", "replace"))
        velmo = os.path.join(cls.home, "velmo")
        with open(os.path.join(velmo, "PQ005.vm"), "rb") as f:
            cls.vm = f.read()
        with open(os.path.join(velmo, "PQ005.vmp"), "rb") as f:
            cls.vmp = f.read()
        cls.work = os.path.join(cls.home, "Program Files", "DocFuments")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.home, ignore_errors=True)

    def bitmap(self, name):
        return pn_decode.read_bmp(os.path.join(self.work, name))[2]

    def shows(self, at, rows, width, what):
        """The encoded picture at data offset `at` is `rows` (width columns); its end."""
        end = at + encoded_size(width, len(rows))
        self.assertLessEqual(end, len(self.vm), what)
        rows = [row[:width] for row in rows]
        problem = pn_decode.check(rows, self.vm[at:end], "rgb", THRESHOLD, width, padded(width))
        self.assertIsNone(problem, "%s at %d: %s" % (what, at, problem))
        return end

    def program(self, p):
        start = 4096 + (p - 1) * PROGRAM_BLOCK
        return start, self.vmp[start:start + PROGRAM_RECORD]

    def test_sizes_screen_block_and_fill(self):
        self.assertEqual(len(self.vm) % 2048, 0)
        self.assertEqual(len(self.vmp), 6 * 4096)  # 4,096 + 2 x 9,472 filled on to 4,096
        s = self.vmp
        self.assertEqual((s[14], s[22], s[23], s[62], s[65]), (2, SCREEN_H, SCREEN_W, 4, 2))
        self.assertEqual(s[68:80].split(b"\0")[0].decode("gbk"), "二系列展示屏")
        self.assertEqual(set(s[382:4096]), {FILL})
        # Each program's records, then fill to its 9,472 bytes; the last
        # program's block filled on to the next 4,096.
        for p, areas, blocks in ((1, 3, 4), (2, 1, 0)):
            start, _ = self.program(p)
            used = PROGRAM_RECORD + areas * REGION_RECORD + blocks * BORDER_RECORD
            self.assertEqual(set(s[start + used:start + PROGRAM_BLOCK]), {FILL}, p)
        self.assertEqual(set(s[4096 + 2 * PROGRAM_BLOCK:]), {FILL})

    def test_every_address_lands_on_its_data(self):
        s = self.vmp
        at = 0
        for p in (1, 2):
            start, rec = self.program(p)
            first = u32(rec, 0)
            self.assertEqual(first, at, "program %d starts where the one before ends" % p)
            self.assertEqual(u32(rec, 6), first)
            areas, blocks = rec[81], rec[82]
            at = self.shows(first, self.bitmap("0-%d-J.bmp" % p), SCREEN_W, "program picture %d" % p)

            if p == 1:
                # The background picture (style 41), one frame of the screen's size.
                self.assertEqual((rec[72], u32(rec, 73), u32(rec, 62)), (41, 1, at))
                background = pn_decode.read_bmp(os.path.join(FIXTURE, "素材", "晴天", "背景.bmp"))[2]
                at = self.shows(at, background, SCREEN_W, "background")
            else:
                self.assertEqual((rec[72], u32(rec, 73)), (0, 0))
            # The project file carries no sound file: no sound, no bytes.
            self.assertEqual((u32(rec, 18), u32(rec, 22)), (0, 0))

            regions = u32(rec, 83)
            self.assertEqual(regions, start + PROGRAM_RECORD)
            for a in range(1, areas + 1):
                r = s[regions + (a - 1) * REGION_RECORD:regions + a * REGION_RECORD]
                self.assertEqual(u32(r, 14), at, "area %d of program %d" % (a, p))
                width = u16(r, 4)
                if (p, a) == (1, 1):
                    # Every frame of the GIF, then the last one again.
                    for k, colour in enumerate(GIF_FRAMES + GIF_FRAMES[-1:]):
                        at = self.shows(at, [[colour] * width] * 16, width, "animation frame %d" % k)
                    continue
                page = self.bitmap("0-%d-%d.bmp" % (p, a))
                if (p, a) != (1, 2):
                    at = self.shows(at, page, len(page[0]), "area %d of program %d" % (a, p))
                    continue
                # The clock: its 16-row face, then the date, weekday and time
                # strips drawn below it in the same bitmap.
                at = self.shows(at, page[:16], len(page[0]), "clock face")
                date_h, date_w, week_h, week_w = r[88], r[89], r[105], u16(r, 106)
                self.assertGreater(date_h * date_w * week_h * week_w, 0)
                top = 16
                for name, field, again, h, w in (("date", 78, None, 10 * date_h, date_w),
                                                 ("weekday", 95, 101, 7 * week_h, week_w),
                                                 ("time", 117, 123, 10 * date_h, date_w)):
                    self.assertEqual(u32(r, field), at, name)
                    if again:
                        self.assertEqual(u32(r, again), at, name)
                    at = self.shows(at, page[top:top + h], w, name + " strip")
                    top += h
                self.assertEqual(top, len(page))

            # The clock's border: blocks top, bottom, left, right.
            self.assertEqual(blocks, 4 if p == 1 else 0)
            if blocks:
                borders = u32(rec, 87)
                self.assertEqual(borders, regions + areas * REGION_RECORD)
                for k, (strip, left, top, w, h) in enumerate((("S", 0, 0, 128, 8), ("X", 0, 8, 128, 8),
                                                              ("Z", 0, 0, 8, 128), ("Y", 8, 0, 8, 128))):
                    self.assertEqual(u32(s, borders + k * BORDER_RECORD + 10), at, "border block %d" % k)
                    piece = crop(self.bitmap("0-1-2-%s.bmp" % strip), left, top, w, h)
                    at = self.shows(at, piece, w, "border block %d" % k)
            # The program's count of data bytes.
            self.assertEqual(u32(rec, 91), at - first, p)

        self.assertEqual(len(self.vm), (at + 2047) // 2048 * 2048)
        self.assertEqual(set(self.vm[at:]), {FILL})


if __name__ == "__main__":
    unittest.main()
