"""Cross-checks LedGroup.ini and LedDisplay.ini as qingmu-groups writes them
against Python's configparser, reading and writing GBK."""

import configparser
import json
import os
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.environ.get("QINGMU_BIN_DIR", os.path.join(HERE, "..", "..", "build", "bin"))
TOOL = os.path.join(BIN, "qingmu-groups")
GENERATE = os.path.join(BIN, "qingmu-generate")
PROJECT = os.path.join(HERE, "..", "generate", "golden", "series1-mono-64x48-1prog-oneline.vmp")


def read_ini(path):
    # strict: a section or key written twice is an error.
    cp = configparser.RawConfigParser(strict=True)
    with open(path, encoding="gbk") as f:
        cp.read_file(f)
    return cp


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_ini(path, sections):
    cp = configparser.RawConfigParser()
    cp.optionxform = str
    for name, keys in sections.items():
        cp[name] = {k: str(v) for k, v in keys.items()}
    with open(path, "w", encoding="gbk") as f:
        cp.write(f)


class GroupIniCrossCheck(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(TOOL, os.X_OK), "qingmu-groups not built at %s" % TOOL)
        self.dir = tempfile.TemporaryDirectory(prefix="qingmu-groups-")
        self.env = dict(os.environ, QINGMU_HOME=self.dir.name)
        self.group_ini = os.path.join(self.dir.name, "LedGroup.ini")
        self.list_ini = os.path.join(self.dir.name, "LedDisplay.ini")

    def tearDown(self):
        self.dir.cleanup()

    def run_tool(self, *args):
        r = subprocess.run([TOOL, *args], env=self.env, capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
        out = r.stdout.decode("utf-8")
        return json.loads(out) if out.strip() else None

    def cards(self, lines):
        path = os.path.join(self.dir.name, "cards.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("".join("%s\t%s\n" % pair for pair in lines))
        return path

    def test_three_screens_two_of_them_unchecked(self):
        write_ini(self.group_ini, {
            "Group": {"Groupcount": 2},
            "Group1": {"GroupName": "一楼大厅", "GroupID": 1, "GroupCheck": 1},
            "Group2": {"GroupName": "仓库", "GroupID": 2, "GroupCheck": 0},
            "大厅东屏": {"checkbox": 1},
            "大厅西屏": {"checkbox": 1},
        })
        cards = self.cards([("一楼大厅", "大厅东屏"), ("一楼大厅", "大厅南屏"),
                            ("一楼大厅", "大厅西屏"), ("仓库", "仓库屏")])
        out = self.run_tool("search-end", self.group_ini, cards)
        self.assertEqual(out["cards"], 4)
        self.assertEqual([g["name"] for g in out["groups"]], ["一楼大厅"])
        hall = out["groups"][0]
        self.assertEqual(hall["state"], 3)
        self.assertEqual([(s["name"], s["index"], s["checked"]) for s in hall["screens"]],
                         [("大厅东屏", 0, False), ("大厅南屏", 1, True), ("大厅西屏", 2, False)])

        cp = read_ini(self.group_ini)
        self.assertEqual(cp.getint("一楼大厅", "GroupDisplayCount"), 3)
        self.assertEqual(cp.getint("一楼大厅", "fsGroupDisplayCount"), 1)
        self.assertEqual(cp.getint("一楼大厅", "GroupID"), 1)
        self.assertEqual([cp.get("一楼大厅", "GroupDisplay%d" % k) for k in (1, 2, 3)],
                         ["大厅东屏", "大厅南屏", "大厅西屏"])
        self.assertEqual(cp.getint("大厅南屏", "checkbox"), 2)
        self.assertEqual(cp.getint("大厅西屏", "GroupDisplayid"), 2)
        self.assertFalse(cp.has_section("仓库屏"))

        # Only the checked screen is a target; checking the others makes a broadcast.
        targets = self.run_tool("targets", self.group_ini, cards)
        self.assertEqual(targets["groups"][0]["cards"], [1])
        self.assertFalse(targets["groups"][0]["broadcast"])
        self.run_tool("check", self.group_ini, "一楼大厅", "大厅东屏", "2")
        counts = self.run_tool("check", self.group_ini, "一楼大厅", "大厅西屏", "2")
        self.assertEqual(counts, {"screens": 3, "checked": 3, "sendMode": 2})
        cp = read_ini(self.group_ini)
        self.assertEqual(cp.getint("一楼大厅", "duojijieshou"), 2)
        self.assertEqual(cp.getint("大厅西屏", "checkbox"), 2)

    def test_names_reported_by_cards_stay_one_section_each(self):
        write_ini(self.group_ini, {"Group": {"Groupcount": 1},
                                   "Group1": {"GroupName": "一楼大厅"}})
        cards = self.cards([("一楼大厅", "坏]名字"), ("一楼大厅", "../../屏"),
                            ("一楼大厅", "[Group]")])
        self.run_tool("search-end", self.group_ini, cards)
        cp = read_ini(self.group_ini)
        self.assertEqual(cp.getint("Group", "Groupcount"), 1)
        names = [cp.get("一楼大厅", "GroupDisplay%d" % k) for k in (1, 2, 3)]
        self.assertEqual(names, ["坏_名字", ".__.__屏", "[Group_"])
        for name in names:
            self.assertEqual(cp.getint(name, "checkbox"), 2)

    def test_group_list_written_by_the_editor(self):
        self.run_tool("write-groups", self.group_ini, "一楼大厅=1", "仓库=0", "二楼/走廊=1")
        cp = read_ini(self.group_ini)
        self.assertEqual(cp.getint("Group", "Groupcount"), 3)
        self.assertEqual([cp.get("Group%d" % n, "GroupName") for n in (1, 2, 3)],
                         ["一楼大厅", "仓库", "二楼_走廊"])
        self.assertEqual([cp.getint("Group%d" % n, "GroupCheck") for n in (1, 2, 3)], [1, 0, 1])
        self.assertEqual([cp.getint("Group%d" % n, "GroupID") for n in (1, 2, 3)], [1, 2, 3])

    def test_screen_list_add_and_delete(self):
        write_ini(self.list_ini, {"LedDisplay": {"LedDisplaycount": 0}})
        for i, name in enumerate(["东门屏", "西门屏", "南门屏", "北门屏"]):
            self.run_tool("add-screen", self.list_ini, name, "192", "168", "0", str(10 + i), "0")
        cp = read_ini(self.list_ini)
        self.assertEqual(cp.getint("LedDisplay", "LedDisplaycount"), 4)
        self.assertEqual(cp.get("LedDisplay4", "LedDisplayName"), "北门屏")
        self.assertEqual(cp.getint("LedDisplay4", "LedDisplayID"), 4)
        self.assertEqual([cp.getint("LedDisplay1", "LedDisplayServerIp%d" % i) for i in (1, 2, 3, 4)],
                         [192, 168, 1, 200])

        self.run_tool("delete-screen", self.list_ini, "2")
        cp = read_ini(self.list_ini)
        self.assertEqual(cp.getint("LedDisplay", "LedDisplaycount"), 3)
        self.assertEqual([cp.get("LedDisplay%d" % n, "LedDisplayName") for n in (1, 2, 3)],
                         ["东门屏", "南门屏", "北门屏"])
        self.assertEqual(cp.getint("LedDisplay2", "LedDisplayIp4"), 12)

        # A list Python wrote reads back with the editor's defaults for missing keys.
        write_ini(self.list_ini, {"LedDisplay": {"LedDisplaycount": 1},
                                  "LedDisplay1": {"LedDisplayName": "大门屏", "LedDisplayConnect": 2}})
        out = self.run_tool("list-screens", self.list_ini)
        self.assertEqual(out["screens"], [{"name": "大门屏", "inUse": True, "connect": 2,
                                           "ip": [192, 168, 0, 102], "serverIp": [192, 168, 1, 100],
                                           "mac": [54, 55, 58, 10, 12, 15], "port": 1200}])

    def run_failing(self, *args):
        r = subprocess.run([TOOL, *args], env=self.env, capture_output=True, timeout=60)
        return r.returncode, r.stderr.decode("utf-8", "replace")

    def test_bad_numbers_are_wrong_usage(self):
        write_ini(self.list_ini, {"LedDisplay": {"LedDisplaycount": 0}})
        cases = [
            ("delete-screen", self.list_ini, "99999999999"),
            ("delete-screen", self.list_ini, "二"),
            ("delete-screen", self.list_ini, ""),
            ("check", self.group_ini, "一楼大厅", "大厅东屏", "notanumber"),
            ("check", self.group_ini, "一楼大厅", "大厅东屏", "2x"),
            ("add-screen", self.list_ini, "东门屏", "192", "168", "0", "9", "-"),
        ]
        for args in cases:
            with self.subTest(args=args):
                code, err = self.run_failing(*args)
                self.assertEqual(code, 2, err)
                self.assertIn("is not a whole number", err)
        self.assertFalse(os.path.exists(self.group_ini))

    def test_names_gbk_cannot_carry_or_too_long_are_refused(self):
        self.run_tool("write-groups", self.group_ini, "一楼大厅=1")
        before = read_bytes(self.group_ini)
        for name, words in [("广告群😀", "无法保存的字符"), ("群" * 33, "太长")]:
            with self.subTest(name=name):
                code, err = self.run_failing("write-groups", self.group_ini, "仓库=1", name + "=1")
                self.assertEqual(code, 1, err)
                self.assertIn(words, err)
                self.assertEqual(read_bytes(self.group_ini), before)
                code, err = self.run_failing("add-screen", self.list_ini, name, "192", "168", "0", "9", "0")
                self.assertEqual(code, 1, err)
                self.assertIn(words, err)
                self.assertFalse(os.path.exists(self.list_ini))
        # 32 characters fill the bound and are kept.
        self.run_tool("write-groups", self.group_ini, "群" * 32 + "=1")
        self.assertEqual(read_ini(self.group_ini).get("Group1", "GroupName"), "群" * 32)


    def test_values_the_window_refuses_are_refused_by_name(self):
        write_ini(self.list_ini, {"LedDisplay": {"LedDisplaycount": 0}})
        self.run_tool("add-screen", self.list_ini, "东门屏", "192", "168", "0", "9", "0")
        before = read_bytes(self.list_ini)
        ip = ["192", "168", "0", "9"]
        cases = []
        # An IP box holds a whole number 0..255, as the editor's boxes do.
        for bad in ["1" + "0" * 30, "2147483648", "abc", "1e3", "９", "-1", "2147483647", "256"]:
            for box in (0, 3):
                boxes = list(ip)
                boxes[box] = bad
                cases.append((("add-screen", self.list_ini, "西门屏", *boxes, "0"),
                              "显示屏IP地址第%d段“%s”不是0到255之间的整数" % (box + 1, bad)))
        # The connection mode is one of the editor's four.
        for mode in ["-1", "4", "2147483647"]:
            cases.append((("add-screen", self.list_ini, "西门屏", *ip, mode),
                          "显示屏网络连接方式“%s”不是0到3之间的整数" % mode))
        # N names a screen of the list.
        for n in ["0", "-1", "2", "2147483647"]:
            cases.append((("delete-screen", self.list_ini, n), 'N "%s" names no screen' % n))
        # A screen's check box is checked or not.
        for state in ["0", "3", "-1", "2147483647"]:
            cases.append((("check", self.group_ini, "一楼大厅", "大厅东屏", state), 'STATE "%s"' % state))
        for args, words in cases:
            with self.subTest(args=args[2:]):
                code, err = self.run_failing(*args)
                self.assertEqual(code, 1, err)
                self.assertTrue(err.startswith("qingmu-groups: "), err)
                self.assertIn(words, err)
                self.assertEqual(read_bytes(self.list_ini), before)
                self.assertFalse(os.path.exists(self.group_ini))
        # The ends of the ranges are kept.
        self.run_tool("add-screen", self.list_ini, "西门屏", "0", "255", "0", "255", "1")
        self.run_tool("delete-screen", self.list_ini, "1")
        out = self.run_tool("list-screens", self.list_ini)
        self.assertEqual([(s["name"], s["ip"], s["connect"]) for s in out["screens"]],
                         [("西门屏", [0, 255, 0, 255], 1)])

    def test_one_rule_for_a_group_name_on_every_road(self):
        self.assertTrue(os.access(GENERATE, os.X_OK), "qingmu-generate not built at %s" % GENERATE)
        self.run_tool("write-groups", self.group_ini, "一楼大厅=1")
        before = read_bytes(self.group_ini)
        out = os.path.join(self.dir.name, "输出")
        # About the longest single argument the system passes (128 KB).
        for name, words in [("群" * 43689, "太长"), ("广告群😀", "无法保存的字符"),
                            ("", "Didn't input the name of the group"),
                            ("  ", "Didn't input the name of the group")]:
            with self.subTest(name=name[:8]):
                said = []
                for args in (("write-groups", self.group_ini, "仓库=1", name + "=1"),
                             ("check", self.group_ini, name, "大厅东屏", "2")):
                    code, err = self.run_failing(*args)
                    self.assertEqual(code, 1, err)
                    self.assertTrue(err.startswith("qingmu-groups: "), err)
                    said.append(err[len("qingmu-groups: "):])
                r = subprocess.run([GENERATE, "--pack", name, PROJECT, out], capture_output=True, timeout=120,
                                   env=dict(self.env, QINGMU_HOME=out, QT_QPA_PLATFORM="offscreen"))
                err = r.stderr.decode("utf-8")
                self.assertEqual(r.returncode, 1, err)
                self.assertTrue(err.startswith("qingmu-generate: "), err)
                said.append(err[len("qingmu-generate: "):])
                # The same words on every road, short whatever the name's length.
                self.assertEqual(len(set(said)), 1, said)
                self.assertIn(words, said[0])
                self.assertLess(len(said[0]), 300)
                self.assertEqual(read_bytes(self.group_ini), before)
                self.assertFalse(os.path.exists(os.path.join(out, "DATA")))
        # A name the rule keeps is kept the same way on each road.
        self.run_tool("write-groups", self.group_ini, " 二楼/走廊 =1")
        self.run_tool("search-end", self.group_ini, self.cards([("二楼/走廊", "走廊屏")]))
        counts = self.run_tool("check", self.group_ini, " 二楼/走廊 ", "走廊屏", "1")
        self.assertEqual(counts["sendMode"], 1)
        cp = read_ini(self.group_ini)
        self.assertEqual(cp.get("Group1", "GroupName"), "二楼_走廊")
        self.assertEqual(cp.getint("走廊屏", "checkbox"), 1)
        self.assertTrue(cp.has_section("二楼_走廊"))
        r = subprocess.run([GENERATE, "--pack", " 二楼/走廊 ", PROJECT, out], capture_output=True, timeout=120,
                           env=dict(self.env, QINGMU_HOME=out, QT_QPA_PLATFORM="offscreen"))
        self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
        self.assertEqual(os.listdir(os.path.join(out, "DATA")), ["二楼_走廊.VMDATA"])

    def test_what_the_editors_and_the_tree_cannot_give_is_refused(self):
        write_ini(self.group_ini, {
            "Group": {"Groupcount": 2},
            "Group1": {"GroupName": "一楼大厅", "GroupID": 1, "GroupCheck": 1},
            "Group2": {"GroupName": "仓库", "GroupID": 2, "GroupCheck": 0},
            "仓库": {"GroupDisplayCount": 1, "fsGroupDisplayCount": 0, "GroupDisplay1": "仓库屏"},
            "仓库屏": {"checkbox": 1},
        })
        self.run_tool("search-end", self.group_ini, self.cards([("一楼大厅", "大厅东屏"), ("二楼", "二楼屏")]))
        write_ini(self.list_ini, {"LedDisplay": {"LedDisplaycount": 0}})
        self.run_tool("add-screen", self.list_ini, "东门屏", "192", "168", "0", "9", "0")
        self.run_tool("add-screen", self.list_ini, "1/F大厅", "192", "168", "0", "10", "0")
        groups_before, list_before = read_bytes(self.group_ini), read_bytes(self.list_ini)
        ip = ["192", "168", "0", "11"]
        cases = [
            # The tree checks only a screen under a group in use.
            (1, ("check", self.group_ini, "一楼大厅", "二楼屏", "1"), "二楼屏"),
            (1, ("check", self.group_ini, "二楼", "二楼屏", "1"), "二楼"),
            (1, ("check", self.group_ini, "仓库", "仓库屏", "2"), "仓库屏"),
            (1, ("check", self.group_ini, "一楼大厅", "没有的屏", "1"), "没有的屏"),
            # A group is in use (1) or not (0): nothing else.
            (2, ("write-groups", self.group_ini, "甲=1", "x=abc"), '"abc" is not a whole number'),
            (2, ("write-groups", self.group_ini, "y="), '"" is not a whole number'),
            (1, ("write-groups", self.group_ini, "z=2"), '"2" is neither 0'),
            # The screen-list editor's own words, in its own order.
            (1, ("add-screen", self.list_ini, "东门屏", *ip, "0"), "已经有显示屏名称为:'东门屏'的显示屏,请重新录入。"),
            (1, ("add-screen", self.list_ini, " 东门屏 ", *ip, "0"), "已经有显示屏名称为:'东门屏'"),
            (1, ("add-screen", self.list_ini, "1:F大厅", *ip, "0"), "已经有显示屏名称为:'1_F大厅'"),
            (1, ("add-screen", self.list_ini, "", *ip, "0"), "显示屏名称不能为空。。。"),
            (1, ("add-screen", self.list_ini, "   ", *ip, "0"), "显示屏名称不能为空。。。"),
            (1, ("add-screen", self.list_ini, "西门屏", *ip, "2"), "服务器IP地址不能为空。。。"),
            (1, ("add-screen", self.list_ini, "西门屏", *ip, "3", "10", "0", "0", "1", "1", "2", "3", "4", "5",
                 "6", "70000", "30", "255"), "服务器端口“70000”不是0到65535之间的整数"),
        ]
        for code, args, words in cases:
            with self.subTest(args=args[2:]):
                got, err = self.run_failing(*args)
                self.assertEqual(got, code, err)
                self.assertIn(words, err)
                self.assertEqual(read_bytes(self.group_ini), groups_before)
                self.assertEqual(read_bytes(self.list_ini), list_before)

        # Modes 2 and 3 take the server's boxes after MODE.
        for mode, name in (("2", "西门屏"), ("3", "南门屏")):
            self.run_tool("add-screen", self.list_ini, name, *ip, mode,
                          "10", "0", "0", "1", "1", "2", "3", "4", "5", "6", "8000", "45", "120")
        cp = read_ini(self.list_ini)
        self.assertEqual(cp.getint("LedDisplay", "LedDisplaycount"), 4)
        for n, mode in ((3, 2), (4, 3)):
            self.assertEqual(cp.getint("LedDisplay%d" % n, "LedDisplayConnect"), mode)
            self.assertEqual([cp.getint("LedDisplay%d" % n, "LedDisplayServerIp%d" % i) for i in (1, 2, 3, 4)],
                             [10, 0, 0, 1])
            self.assertEqual([cp.getint("LedDisplay%d" % n, "LedDisplayMac%d" % i) for i in range(1, 7)],
                             [1, 2, 3, 4, 5, 6])
            self.assertEqual([cp.getint("LedDisplay%d" % n, k) for k in
                              ("LedDisplayServerPort", "LedDisplayJump", "LedDisplaySystemReset")], [8000, 45, 120])

    def test_names_one_section_would_keep_are_refused(self):
        write_ini(self.list_ini, {"LedDisplay": {"LedDisplaycount": 0}})
        self.run_tool("add-screen", self.list_ini, "A1屏", "192", "168", "0", "9", "0")
        self.run_tool("write-groups", self.group_ini, "东门=1")
        groups_before, list_before = read_bytes(self.group_ini), read_bytes(self.list_ini)
        taken = "Has a group of name:'%s'The group, please input again。"
        cases = [
            (("write-groups", self.group_ini, "A=1", "a=1"), taken % "A"),
            (("write-groups", self.group_ini, "东门=1", "东门=0"), taken % "东门"),
            (("write-groups", self.group_ini, "二楼/走廊=1", "二楼_走廊=1"), taken % "二楼_走廊"),
            (("write-groups", self.group_ini, "1:F=1", "仓库=1", " 1/f =1"), taken % "1_F"),
            (("add-screen", self.list_ini, "a1屏", "192", "168", "0", "10", "0"), "已经有显示屏名称为:'A1屏'"),
        ]
        for args, words in cases:
            with self.subTest(args=args[2:]):
                code, err = self.run_failing(*args)
                self.assertEqual(code, 1, err)
                self.assertIn(words, err)
                self.assertEqual(read_bytes(self.group_ini), groups_before)
                self.assertEqual(read_bytes(self.list_ini), list_before)
        # Names the cleaning makes alike but the file keeps apart stay two groups.
        self.run_tool("write-groups", self.group_ini, ".x=1", "_x=1", "a\tb=1", "a_b=1")
        self.assertEqual([g["name"] for g in self.run_tool("search-end", self.group_ini, self.cards([]))["groups"]],
                         [".x", "_x", "a\tb", "a_b"])

    def test_a_list_holds_no_more_groups_than_the_group_byte_carries(self):
        names = ["群%d=1" % n for n in range(1, 257)]
        code, err = self.run_failing("write-groups", self.group_ini, *names)
        self.assertEqual(code, 1, err)
        self.assertIn("255", err)
        self.assertFalse(os.path.exists(self.group_ini))
        self.run_tool("write-groups", self.group_ini, *names[:255])
        cp = read_ini(self.group_ini)
        self.assertEqual(cp.getint("Group", "Groupcount"), 255)
        self.assertEqual(cp.getint("Group255", "GroupID"), 255)

    def test_a_file_that_cannot_be_written_is_named(self):
        # A missing folder, and a file where the folder should be (refused
        # whoever runs the tool).
        blocker = os.path.join(self.dir.name, "文件")
        with open(blocker, "w") as f:
            f.write("x")
        for args in (("write-groups", os.path.join(self.dir.name, "没有", "LedGroup.ini"), "东门=1"),
                     ("write-groups", os.path.join(blocker, "LedGroup.ini"), "东门=1", "南门=0"),
                     ("add-screen", os.path.join(blocker, "LedDisplay.ini"), "东门屏", "192", "168", "0", "9", "0")):
            with self.subTest(args=args):
                code, err = self.run_failing(*args)
                self.assertEqual(code, 1, err)
                self.assertEqual(err, "qingmu-groups: cannot write %s\n" % args[1])

    def test_cards_one_section_cannot_tell_apart_join_no_group(self):
        self.run_tool("write-groups", self.group_ini, "东门=1", "南门=1")
        cards = self.cards([("东门", "1/F大厅"), ("南门", "南屏"), ("南门", "1_F大厅"), ("东门", "北屏")])
        out = self.run_tool("search-end", self.group_ini, cards)
        self.assertEqual([[s["name"] for s in g["screens"]] for g in out["groups"]], [["北屏"], ["南屏"]])
        self.assertEqual(len(out["clashes"]), 1)
        for named in ("1/F大厅", "1_F大厅", "东门", "南门"):
            self.assertIn(named, out["clashes"][0])
        cp = read_ini(self.group_ini)
        self.assertFalse(cp.has_section("1_F大厅"))
        targets = self.run_tool("targets", self.group_ini, cards)
        self.assertEqual([g["cards"] for g in targets["groups"]], [[3], [1]])

    def test_no_pack_is_a_hidden_file(self):
        self.assertTrue(os.access(GENERATE, os.X_OK), "qingmu-generate not built at %s" % GENERATE)
        # A name the cleaning changed keeps what it lost after "~", so that
        # ".隐藏" does not take the pack of a group "_隐藏".
        # ("..", kept as "._", keeps its "." and its "_").
        for name, kept in (("..", "__~2E5F"), (".隐藏", "_隐藏~2E"), ("...", "__.~2E5F")):
            with self.subTest(name=name):
                out = os.path.join(self.dir.name, "输出" + kept)
                r = subprocess.run([GENERATE, "--pack", name, PROJECT, out], capture_output=True, timeout=120,
                                   env=dict(self.env, QINGMU_HOME=out, QT_QPA_PLATFORM="offscreen"))
                self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
                self.assertEqual(os.listdir(os.path.join(out, "DATA")), [kept + ".VMDATA"])


if __name__ == "__main__":
    unittest.main()
