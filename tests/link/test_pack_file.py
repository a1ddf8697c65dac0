"""The pack file of a group, read by a reader of its own written from the
layout (struct, little-endian int32): every field, and the frames inside it
equal, in order, what a download of the same project sends (the frames
qingmu-generate writes for that project)."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.environ.get("QINGMU_BIN_DIR", os.path.join(HERE, "..", "..", "build", "bin"))
TOOL = os.path.join(BIN, "qingmu-generate")
GOLDEN = os.path.join(HERE, "..", "generate", "golden")
RECORD = 278


def read_pack(data):
    """The fields of a pack, refusing anything the layout does not allow."""
    at = 0

    def int32():
        nonlocal at
        (v,) = struct.unpack_from("<i", data, at)
        at += 4
        return v

    def records(n):
        nonlocal at
        out = []
        for _ in range(n):
            length = int32()
            assert length == RECORD, length
            out.append(data[at:at + RECORD])
            at += RECORD
        return out

    path_len = int32()
    path = data[at:at + path_len]
    at += path_len
    reserved = int32()
    programs = int32()
    start = records(1)[0]
    pages = int32()
    data_records = records(pages * 16)
    table = records((programs + 1) // 2)
    assert at == len(data), (at, len(data))
    return dict(path=path, reserved=reserved, programs=programs, start=start, pages=pages,
                data=data_records, table=table)


class PackFile(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(TOOL, os.X_OK), "qingmu-generate not built at %s" % TOOL)
        self.home = tempfile.mkdtemp(prefix="qingmu-pack-")
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def project(self, golden):
        folder = os.path.join(self.home, "工程文件")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "商场大屏.vmp")
        shutil.copy(os.path.join(GOLDEN, golden), path)
        return path

    def run_tool(self, *args):
        r = subprocess.run([TOOL, *args], env=dict(self.env, QINGMU_HOME=args[-1]), capture_output=True,
                           timeout=300)
        self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))

    def download_frames(self, project):
        out = os.path.join(self.home, "下载")
        self.run_tool(project, out)
        with open(os.path.join(out, "frames.hex")) as f:
            frames = [bytes.fromhex(line) for line in f.read().split()]
        with open(os.path.join(out, "image.bin"), "rb") as f:
            pages = len(f.read()) // 4096
        return frames, pages

    def record(self, group, project, group_ini=None):
        out = os.path.join(self.home, "群")
        if group_ini is not None:
            os.makedirs(os.path.join(out, "SystemFiles"), exist_ok=True)
            with open(os.path.join(out, "SystemFiles", "LedGroup.ini"), "wb") as f:
                f.write(group_ini.encode("gbk"))
        self.run_tool("--pack", group, project, out)
        folder = os.path.join(out, "DATA")
        self.assertEqual(os.listdir(folder), [group + ".VMDATA"])   # nothing left aside
        with open(os.path.join(folder, group + ".VMDATA"), "rb") as f:
            return f.read()

    def check_header(self, record, letters, group_id, card_id):
        self.assertEqual(record[0], 0xAB)
        self.assertEqual(record[1], group_id)
        self.assertEqual(record[2:4], letters)
        self.assertEqual(record[4:9], b"VELMO")
        self.assertEqual(record[9:13], card_id)

    def test_every_field_and_the_download_frames(self):
        for golden, programs in (
                ("series0-mono-256x32-3progs-oneline-multiline-countdown-digital-dial-borders.vmp", 3),
                ("series0-rgb-256x16-2progs-oneline-countdown-digital-dial-borders.vmp", 2)):
            with self.subTest(golden=golden):
                project = self.project(golden)
                frames, pages = self.download_frames(project)
                data = self.record("广告群", project)
                p = read_pack(data)
                self.assertEqual(p["path"], os.path.abspath(project).encode("gbk"))
                self.assertEqual(p["reserved"], 0)
                self.assertEqual(p["programs"], programs)
                self.assertEqual(p["pages"], pages)
                self.assertEqual(len(data), 12 + len(p["path"]) + 282 + 4 + pages * 16 * 282
                                 + (programs + 1) // 2 * 282)
                every = bytes([0x63] * 4)
                self.check_header(p["start"], b"ML", 0, every)
                for r in p["data"]:
                    self.check_header(r, b"CB", 0, every)
                for r in p["table"]:
                    self.check_header(r, b"/.", 0, every)
                packed = [r[13:] for r in [p["start"]] + p["data"] + p["table"]]
                self.assertEqual(packed, frames)

    def test_the_group_file_gives_the_id_and_the_send_mode(self):
        project = self.project("series0-mono-64x32-3progs-oneline-digital-borders.vmp")
        ini = ("[Group]\r\nGroupcount=2\r\n[Group1]\r\nGroupName=东门\r\nGroupID=1\r\n"
               "[Group2]\r\nGroupName=西门\r\nGroupID=2\r\n"
               "[西门]\r\nGroupID=2\r\nGroupDisplayCount=2\r\nfsGroupDisplayCount=1\r\n"
               "GroupDisplay1=一号屏\r\nGroupDisplay2=二号屏\r\n"
               "[一号屏]\r\ncheckbox=2\r\nGroupDisplayid=0\r\n[二号屏]\r\ncheckbox=1\r\nGroupDisplayid=1\r\n")
        p = read_pack(self.record("西门", project, ini))
        for r in [p["start"]] + p["data"] + p["table"]:
            self.check_header(r, r[2:4], 2, bytes([0x58] * 4))


if __name__ == "__main__":
    unittest.main()
