"""Cross-checks our project-file loader and saver (through qingmu-vmpdump)
against the independent Python reader and writer in vmpfile.py."""

import copy
import itertools
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import vmpfile as vf  # noqa: E402

BIN_DIR = os.environ.get("QINGMU_BIN_DIR") or os.path.join(
    HERE, "..", "..", "build", "bin")
VMPDUMP = os.path.join(BIN_DIR, "qingmu-vmpdump")


# ------------------------------------------------------------ the sample

class Numbers:
    """Hands out distinct int32 values, some negative, some at the limits."""

    def __init__(self):
        self._seq = itertools.count(1)
        self._special = [-2**31, 2**31 - 1, -1, 0, 65536, -65536, 255, 256]

    def __call__(self):
        if self._special:
            return self._special.pop()
        n = next(self._seq)
        return 1000 + 37 * n if n % 3 else -(5000 + 41 * n)


def _fill(record, items, num, tag):
    """Gives every field named in items a distinct value."""
    for kind, key in items:
        name, idx = key if isinstance(key, tuple) else (key, None)
        value = num() if kind == "i" else "%s的%s" % (tag, name)
        if idx is None:
            record.setdefault(name, value)
        else:
            arr = record.setdefault(name, [])
            while len(arr) <= idx:
                arr.append(None)
            if arr[idx] is None:
                arr[idx] = value


def _set_repeats(record, items, repeated, num):
    """Puts different values at the earlier places of each repeated item;
    the last place holds the field's value, which must win."""
    counts = {}
    for kind, key in items:
        if key in repeated:
            counts[key] = (counts.get(key, (0, kind))[0] + 1, kind)
    occ = record.setdefault("_occ", {})
    for key, (n, kind) in counts.items():
        final = (record[key[0]][key[1]] if isinstance(key, tuple)
                 else record[key])
        early = [num() if kind == "i" else "早先的值%d" % k
                 for k in range(n - 1)]
        occ[key] = early + [final]


LONG_TEXT = "长文本，超过二百五十五个字节。" * 20          # 600 GBK bytes
BACKSLASH_PATH = "D:\\图片\\俓乗\\背景.bmp"           # GBK trail bytes 0x5C
DATES = [("2013/5/30", "2013-5-30"), ("2013-5-30", "2013-5-30"),
         ("2014.12.1", "2014-12-1"), ("2015/1/9", "2015-1-9"),
         ("2020-2-29", "2020-2-29"), ("1999.7.31", "1999-7-31"),
         ("2013/10/10", "2013-10-10"), ("2001-1-1", "2001-1-1")]


def make_area(num, s, p, a):
    area = {"AreaType": "多行文字", "AreaName": "多行文字-%d" % a,
            "AreaText": LONG_TEXT if a == 1 else "区域%d-%d-%d文字" % (s, p, a),
            "AreaFile": BACKSLASH_PATH, "AreaFontName": "宋体",
            "AreaDayLabel": "", "AreaTargetDate": "2010-12-30",
            "AreaTargetTime": "12:30:59"}
    _fill(area, vf.AREA_ITEMS, num, "区%d.%d.%d" % (s, p, a))
    _set_repeats(area, vf.AREA_ITEMS, vf.AREA_REPEATED, num)
    # Spare texts of any length are skipped.
    area["_spares"] = [b"", "备用字段".encode("gbk") * 40, b"\x01\x02"]
    return area


def make_program(num, dates, s, p, area_count):
    start, end = next(dates), next(dates)
    prog = {"ScreenName": "%d-显示屏" % s, "ProgramName": "节目%d" % p,
            "DisplayName": "节目名称%d" % p, "StartDate": start[0],
            "EndDate": end[0], "BackgroundFile": BACKSLASH_PATH,
            "BorderName": "无边框-0", "AreaCount": area_count,
            "PeriodStart": ["00:00:00", "05:00:00", "08:00:00", "17:00:00",
                            "21:00:00"]}
    _fill(prog, vf.PROGRAM_ITEMS, num, "节目%d.%d" % (s, p))
    prog["Areas"] = [make_area(num, s, p, a + 1) for a in range(area_count)]
    prog["_expected_dates"] = (start[1], end[1])
    return prog


def make_screen(num, dates, s, area_counts):
    screen = {"ScreenName": "%d-显示屏" % s, "CommMode": "串口",
              "ComPort": "COM%d" % (s + 2), "ColorTypeText": "红绿蓝三色",
              "UsbImportCode": "0000", "Password": "", "BaudRate": 9600 + s,
              "ProgramCount": len(area_counts), "ScanFile": BACKSLASH_PATH}
    _fill(screen, vf.SCREEN_HEAD + vf.SCREEN_TAIL, num, "屏%d" % s)
    _set_repeats(screen, vf.SCREEN_HEAD + vf.SCREEN_TAIL, vf.SCREEN_REPEATED,
                 num)
    screen["PlayOrder"] = [num() for _ in area_counts]
    screen["ProgramFlags"] = [num() for _ in area_counts]
    screen["_spares"] = ([b"", b"x" * 300, "备用3".encode("gbk")]
                         + ["备用%d" % k for k in range(4, 10)])
    screen["Programs"] = [make_program(num, dates, s, p + 1, n)
                          for p, n in enumerate(area_counts)]
    return screen


def node(text, image, sel, state, children=(), overlay=-1, data=0):
    return {"text": text, "image": image, "selectedImage": sel,
            "state": state, "overlay": overlay, "data": data,
            "children": list(children)}


def make_tree(screens):
    nodes = []
    for s in screens:
        progs = []
        for prog in s["Programs"]:
            areas = [node(a["AreaName"], 30 + k, 40 + k, 3)
                     for k, a in enumerate(prog["Areas"])]
            progs.append(node(prog["ProgramName"], 21, 22, 2, areas))
        nodes.append(node(s["ScreenName"], 20, 24, 1, progs))
    # Unusual overlay and data values, and a text of the longest length.
    nodes[0]["children"][0]["overlay"] = 6
    nodes[0]["children"][0]["data"] = 123456
    nodes.append(node("区" * 127 + "x", 7, 8, 1))
    return nodes


def _extras():
    """Properties of many value types that the loader must skip."""
    return [
        ("Left", ("int", 8)), ("Top", ("int", 1000)), ("Width", ("int", 70000)),
        ("Tag", ("int64", 2**40 + 5)),
        ("Font.Style", ("set", ["fsBold", "fsItalic"])),
        ("Font.Name", ("string", "宋体".encode("gbk"))),
        ("Hint", ("wstring", "提示文字")),
        ("Caption", ("lstring", "皮肤选择".encode("gbk"))),
        ("Title", ("utf8", "标题".encode("utf-8"))),
        ("Ratio", ("double", 2.5)), ("Stamp", ("date", 41424.5)),
        ("Price", ("currency", 123456)),
        ("Scale", ("extended", bytes(range(10)))),
        ("Opacity", ("single", struct.pack("<f", 0.5))),
        ("Glyph.Data", ("binary", bytes(range(256)) * 3)),
        ("Align", ("ident", "alClient")), ("PopupMenu", ("nil",)),
        ("Visible", ("false",)), ("Enabled", ("true",)),
        ("Columns", ("collection", [
            (None, [("Width", ("int", 5)), ("ItemIndex", ("int", 99))]),
            (("int8", 1), [("Caption", ("string", b"ItemIndex")),
                           ("Nested", ("list", [("int", 1), ("list", [
                               ("string", b"Items.Data"), ("nil",)])]))]),
            (("int32", 70000), [])])),
        ("Nested", ("list", [("int", -2), ("list", [("int", 300), ("list", [])]),
                             ("wstring", "嵌套"), ("set", [])])),
    ]


def _decoy_child(nodes):
    """A child component carrying properties named like the ones we read."""
    grandchild = {"class": "TbsSkinLabel", "name": "Label1",
                  "props": [("ItemIndex", ("int", 2))], "children": [],
                  "filer": None}
    return {"class": "TbsSkinCheckRadioBox", "name": "Radio1",
            "props": [("ItemIndex", ("int", 1)),
                      ("Items.Data", ("binary", vf.encode_tree_nodes(nodes))),
                      ("Hint", ("wstring", "子控件"))],
            "children": [grandchild], "filer": None}


def make_sample():
    num = Numbers()
    dates = iter(DATES)
    screens = [make_screen(num, dates, 1, [2, 0, 3]),
               make_screen(num, dates, 2, [1])]
    nodes = make_tree(screens)
    decoy_nodes = [node("假节点", 1, 1, 1)]
    project = {
        "skin": vf.skin_component(3, _extras(), [_decoy_child(decoy_nodes)]),
        "LockAreas": 5, "UILanguage": 3, "ToolbarShown": 7,
        "ScreenCount": len(screens),
        "tree": vf.tree_component(nodes, _extras()[:8], _extras()[8:]),
        "screens": screens,
    }
    project["tree"]["children"] = [_decoy_child(decoy_nodes)]
    return project, nodes


def expected_screens(project):
    """The effective field values a load must give for the sample."""
    out = []
    for s in project["screens"]:
        es = vf.effective(s)
        es["BaudRate"] = 19200
        progs = []
        for prog in s["Programs"]:
            ep = vf.effective(prog)
            ep["StartDate"], ep["EndDate"] = prog["_expected_dates"]
            ep["Areas"] = [vf.effective(a) for a in prog["Areas"]]
            progs.append(ep)
        es["Programs"] = progs
        out.append(es)
    return out


def minimal_project(area_count=1, program_count=1):
    num = Numbers()
    dates = itertools.cycle(DATES)
    screen = make_screen(num, dates, 1, [area_count] * program_count)
    return {"skin": vf.skin_component(0), "LockAreas": 0, "UILanguage": 1,
            "ToolbarShown": 1, "ScreenCount": 1,
            "tree": vf.tree_component(make_tree([screen])),
            "screens": [screen]}


# ------------------------------------------------------------ running

def run_vmpdump(*args):
    with tempfile.TemporaryDirectory(prefix="qingmu-home-") as home:
        env = dict(os.environ, QINGMU_HOME=home, QT_QPA_PLATFORM="offscreen")
        return subprocess.run([VMPDUMP, *args], env=env, capture_output=True,
                              timeout=120)


class ToolCase(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.assertTrue(os.access(VMPDUMP, os.X_OK),
                        "qingmu-vmpdump not built at %s" % VMPDUMP)
        self._dir = tempfile.TemporaryDirectory(prefix="qingmu-vmp-")
        self.dir = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def dump(self, path):
        res = run_vmpdump(path)
        self.assertEqual(res.returncode, 0, res.stderr.decode(errors="replace"))
        return json.loads(res.stdout.decode("utf-8"))

    def assert_records(self, got, want, fields, where):
        for f in fields:
            with self.subTest(where=where, field=f):
                self.assertIn(f, got)
                self.assertEqual(got[f], want[f])

    def assert_screens(self, got, want):
        self.assertEqual(len(got), len(want))
        for i, (gs, ws) in enumerate(zip(got, want), 1):
            self.assert_records(gs, ws, vf.SCREEN_FIELDS, "screen %d" % i)
            self.assertEqual(len(gs["Programs"]), len(ws["Programs"]))
            for j, (gp, wp) in enumerate(zip(gs["Programs"], ws["Programs"]),
                                         1):
                where = "screen %d program %d" % (i, j)
                self.assert_records(gp, wp, vf.PROGRAM_FIELDS, where)
                self.assertEqual(len(gp["Areas"]), len(wp["Areas"]), where)
                for k, (ga, wa) in enumerate(zip(gp["Areas"], wp["Areas"]), 1):
                    self.assert_records(ga, wa, vf.AREA_FIELDS,
                                        "%s area %d" % (where, k))


# ------------------------------------------------------------ the tests

class PythonFormatTest(unittest.TestCase):
    """The Python reader and writer agree with each other."""

    def test_round_trip_is_byte_exact_and_last_occurrence_wins(self):
        project, nodes = make_sample()
        data = vf.write_project(project)
        back = vf.read_project(data)
        self.assertEqual(vf.write_project(back), data)
        self.assertEqual(back["tree_nodes"], nodes)
        self.assertEqual(back["SkinItemIndex"], 3)
        self.assertEqual(back["SkinItems"], vf.SKIN_ITEMS)
        # Every place of a repeated item holds what was put there, and the
        # field takes the last one.
        for ws, bs in zip(project["screens"], back["screens"]):
            self.assertEqual(bs["_occ"], ws["_occ"])
            for key, values in bs["_occ"].items():
                name, idx = key if isinstance(key, tuple) else (key, None)
                got = bs[name] if idx is None else bs[name][idx]
                self.assertEqual(got, values[-1], key)
                self.assertNotEqual(values[0], values[-1], key)
            for wp, bp in zip(ws["Programs"], bs["Programs"]):
                for wa, ba in zip(wp["Areas"], bp["Areas"]):
                    self.assertEqual(ba["_occ"], wa["_occ"])
                    self.assertEqual(len(set(ba["_occ"]["AreaDateY"])), 3)
                    self.assertEqual(ba["AreaDateY"], ba["_occ"]["AreaDateY"][-1])

    def test_truncated_bytes_are_refused(self):
        data = vf.write_project(minimal_project())
        for cut in (5, len(data) // 2, len(data) - 1):
            with self.subTest(cut=cut), self.assertRaises(vf.VmpError):
                vf.read_project(data[:cut])


class DumpTest(ToolCase):
    """qingmu-vmpdump loads every field the way the file format says."""

    def test_sample_loads_field_by_field(self):
        project, nodes = make_sample()
        path = self.write("sample.vmp", vf.write_project(project))
        got = self.dump(path)
        header = got["header"]
        self.assertEqual(header["SkinItemIndex"], 3)
        self.assertEqual(header["LockAreas"], 5)
        self.assertEqual(header["UILanguage"], 1)   # the file says 3
        self.assertEqual(header["ToolbarShown"], 7)
        self.assertEqual(header["ScreenCount"], 2)
        self.assertEqual(got["tree"], nodes)
        self.assert_screens(got["screens"], expected_screens(project))

    def test_resave_writes_the_same_fields_once_each(self):
        project, nodes = make_sample()
        src = self.write("sample.vmp", vf.write_project(project))
        out = self.write("resaved.vmp", b"")
        res = run_vmpdump("--resave", out, src)
        self.assertEqual(res.returncode, 0, res.stderr.decode(errors="replace"))
        with open(out, "rb") as f:
            saved = vf.read_project(f.read())

        self.assertEqual(saved["skin_resource"], "TBSSKINRADIOGROUP")
        self.assertEqual((saved["skin"]["class"], saved["skin"]["name"]),
                         ("TbsSkinRadioGroup", "bsSkinRadioGroup1"))
        self.assertEqual(saved["SkinItemIndex"], 3)
        self.assertEqual(saved["SkinItems"], vf.SKIN_ITEMS)
        self.assertEqual(saved["tree_resource"], "TRZCHECKTREE")
        self.assertEqual((saved["tree"]["class"], saved["tree"]["name"]),
                         ("TRzCheckTree", "RzCheckTree1"))
        self.assertEqual(saved["tree_nodes"], nodes)
        self.assertEqual([saved[k] for k in ("LockAreas", "UILanguage",
                                             "ToolbarShown", "ScreenCount")],
                         [5, 1, 7, 2])

        want = expected_screens(project)
        self.assert_screens(saved["screens"], want)
        screen_spares = [w.encode("gbk") for w in vf.SCREEN_SPARES]
        area_spares = [w.encode("gbk") for w in vf.AREA_SPARES]
        for i, s in enumerate(saved["screens"], 1):
            self.assertEqual(s["_spares"], screen_spares)
            records = [("screen %d" % i, s)] + [
                ("screen %d area %d.%d" % (i, j, k), a)
                for j, p in enumerate(s["Programs"], 1)
                for k, a in enumerate(p["Areas"], 1)]
            for where, rec in records:
                if "area" in where:
                    self.assertEqual(rec["_spares"], area_spares, where)
                for key, values in rec["_occ"].items():
                    self.assertEqual(len(set(values)), 1,
                                     "%s %s: %r" % (where, key, values))

        # Loading the saved file gives what loading the original gave.
        self.assertEqual(self.dump(out), self.dump(src))

    def test_counts_at_the_records_capacity_load(self):
        for programs, areas in ((128, 0), (1, 32)):
            with self.subTest(programs=programs, areas=areas):
                p = minimal_project(area_count=areas, program_count=programs)
                got = self.dump(self.write("full.vmp", vf.write_project(p)))
                screen = got["screens"][0]
                self.assertEqual(len(screen["Programs"]), programs)
                self.assertEqual(len(screen["PlayOrder"]), programs)
                self.assertEqual(len(screen["Programs"][-1]["Areas"]), areas)
                self.assertEqual(screen["Programs"][-1]["ProgramName"],
                                 p["screens"][0]["Programs"][-1]["ProgramName"])

    def test_refused_files_exit_1_with_a_message(self):
        base = minimal_project()
        good = vf.write_project(base)
        first_text = (len(vf.write_block(base["skin"])) + 16
                      + len(vf.write_block(base["tree"])))

        def with_project(change):
            p = copy.deepcopy(base)
            change(p)
            return vf.write_project(p)

        def patch(offset, value):
            return good[:offset] + struct.pack("<i", value) + good[offset + 4:]

        def screens(n):
            return lambda p: p.update(ScreenCount=n)

        def no_screens(p):
            p.update(ScreenCount=0, screens=[])

        def many_programs(p):
            s = minimal_project(area_count=0, program_count=129)["screens"][0]
            p["screens"] = [s]

        def many_areas(p):
            p["screens"][0]["Programs"] = [
                minimal_project(area_count=33)["screens"][0]["Programs"][0]]

        def tree_blob(blob):
            return lambda p: p["tree"].update(
                props=[("Items.Data", ("binary", blob))])

        one_node = vf.encode_tree_nodes([node("屏", 20, 20, 1)])
        cases = {
            "cut in the skin block": good[:20],
            "cut after the header numbers": good[:first_text - len(
                vf.write_block(base["tree"]))],
            "cut inside a screen": good[:first_text + 40],
            "cut inside the last area": good[:len(good) - 60],
            "last byte missing": good[:-1],
            "ScreenCount 0": with_project(no_screens),
            "ScreenCount -1": with_project(screens(-1)),
            "ScreenCount far beyond the file": with_project(screens(2**31 - 1)),
            "ProgramCount 129": with_project(many_programs),
            "AreaCount 33": with_project(many_areas),
            "negative text length": patch(first_text, -1),
            "text length beyond the file": patch(first_text, 2**31 - 1),
            "block without 0xFF": b"\xfe" + good[1:],
            "stream without TPF0": good.replace(b"TPF0", b"TPF1", 1),
            "more tree nodes than data": with_project(
                tree_blob(struct.pack("<i", 5) + one_node[4:])),
            "tree node record too short": with_project(
                tree_blob(one_node[:4] + struct.pack("<i", 3) + one_node[8:])),
        }
        for name, data in cases.items():
            with self.subTest(name):
                res = run_vmpdump(self.write("bad.vmp", data))
                err = res.stderr.decode(errors="replace")
                self.assertEqual(res.returncode, 1, err)
                self.assertTrue(err.strip(), "no message on stderr")
                self.assertNotIn("Sanitizer", err)
                self.assertNotIn("runtime error", err)


if __name__ == "__main__":
    unittest.main()
