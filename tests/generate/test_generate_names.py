"""What qingmu-generate makes of stored values and names: a value it
refuses is shown on one line, its control characters written as escapes,
in the same words for every family (series 0, 1 and 2); a group name's
control characters never reach the name of its pack file."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "model"))
import vmpfile as vf  # noqa: E402

BIN = os.environ.get("QINGMU_BIN_DIR", os.path.join(HERE, "..", "..", "build", "bin"))
TOOL = os.path.join(BIN, "qingmu-generate")
PROJECT = os.path.join(HERE, "golden", "series1-mono-64x48-1prog-oneline.vmp")


def run_tool(args, out):
    env = dict(os.environ, QINGMU_HOME=out, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([TOOL] + args + [out], env=env, capture_output=True, timeout=300)


def project_with(folder, family, **program_fields):
    """The golden project for `family` with fields of program 1 replaced."""
    with open(PROJECT, "rb") as f:
        p = vf.read_project(f.read())
    screen = p["screens"][0]
    screen["CardFamily"] = family
    screen.setdefault("_occ", {}).pop("CardFamily", None)
    program = screen["Programs"][0]
    for key, value in program_fields.items():
        program[key] = value
        program.setdefault("_occ", {}).pop(key, None)
    path = os.path.join(folder, "节目表-%d.vmp" % family)
    with open(path, "wb") as f:
        f.write(vf.write_project(p))
    return path


class RefusedValues(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(TOOL, os.X_OK), "qingmu-generate not built at %s" % TOOL)
        self.top = tempfile.mkdtemp(prefix="晴幕消息-")

    def tearDown(self):
        shutil.rmtree(self.top, ignore_errors=True)

    def test_a_date_no_family_can_read_is_refused_alike_on_one_line(self):
        dates = (
            ("2030-1-1\r\n", "2030-1-1\\r\\n"),
            ("2030\t1\x1b[31m-1\x7f", "2030\\t1\\x1B[31m-1\\x7F"),
            ("二〇三〇年", "二〇三〇年"),
        )
        for field, which in (("StartDate", "开始日期"), ("EndDate", "结束日期")):
            for stored, shown in dates:
                said_by_family = {}
                for family in (0, 1, 2):
                    with self.subTest(field=field, date=stored, family=family):
                        out = tempfile.mkdtemp(prefix="输出-", dir=self.top)
                        project = project_with(out, family, TimedPlay=1, **{field: stored})
                        r = run_tool([project], out)
                        said = r.stderr.decode("utf-8")
                        self.assertEqual(r.returncode, 1, said)
                        # One line of the tool's, and nothing a terminal acts on.
                        lines = said.split("\n")
                        self.assertEqual(lines[-1], "", repr(said))
                        own = [line for line in lines if line.startswith("qingmu-generate:")]
                        self.assertEqual(own, ["qingmu-generate: 显示屏1 节目1：%s“%s”不是有效的日期" % (which, shown)],
                                         repr(said))
                        self.assertFalse([c for c in said if (ord(c) < 0x20 and c != "\n") or ord(c) == 0x7F],
                                         repr(said))
                        self.assertEqual(output_names(out), [])
                        said_by_family[family] = own
                self.assertEqual(len({tuple(own) for own in said_by_family.values()}), 1, said_by_family)

    def test_a_pack_file_name_holds_no_control_character(self):
        for group, file in (("ctl\x01\x07", "ctl__~0107.VMDATA"), ("大厅\x1b[31m屏\x7f", "大厅_[31m屏_~1B7F.VMDATA")):
            with self.subTest(group=group):
                out = tempfile.mkdtemp(prefix="输出-", dir=self.top)
                project = project_with(out, 1)
                r = run_tool(["--pack", group, project], out)
                self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
                self.assertEqual(os.listdir(os.path.join(out, "DATA")), [file])


def output_names(out):
    return sorted(n for n in ("image.bin", "table.bin", "frames.hex", "velmo") if os.path.lexists(os.path.join(out, n)))


if __name__ == "__main__":
    unittest.main()
