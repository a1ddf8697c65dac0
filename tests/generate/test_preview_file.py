"""The preview file written by qingmu-generate --preview, read with the
standard library's configparser as GBK text.

preview/预览节目.vmp is a 192 x 64 screen of the older series with one
program: a three-colour running border of 4 turning clockwise, slowly, and
six areas: 多行文字 (page turn, a three-colour border of 1 flashing and
turning fast), 数字时钟, 计时器 counting to 2030-1-1 8:00:00, 图片
(C:\\素材\\晴天\\背景.bmp, scrolling left, a one-colour border of 1), 动画
(C:\\素材\\晴天\\动画.gif, three frames) and 表盘时钟. The media files stand in
golden-pn/素材 and are copied under the data root, where the tool finds
C:\\ paths.
"""

import configparser
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.environ.get("QINGMU_BIN_DIR", os.path.join(HERE, "..", "..", "build", "bin"))
TOOL = os.path.join(BIN, "qingmu-generate")
PROJECT = os.path.join(HERE, "preview", "预览节目.vmp")
MEDIA = os.path.join(HERE, "golden-pn", "素材")

AREA_KEYS = [
    "分区坐标X", "分区坐标y", "分区宽度", "分区高度", "分区特技", "分区首页", "分区清屏", "分区速度",
    "分区停留时间", "分区分区类型", "分区信息长度", "分区边框高度", "分区边框步长", "分区边框长度",
    "分区边框速度", "分区边框动作", "时钟针的X", "时钟针的Y", "时针的颜色", "时针的宽度", "分针的颜色",
    "分针的宽度", "秒针的颜色", "秒针的宽度", "日期字体", "日期字体大小", "日期字体颜色", "星期字体颜色",
    "时间字体颜色", "日期格式", "分区年月日数字点阵高", "分区年月日数字点阵宽", "分区年月日Y坐标",
    "分区年X坐标", "分区月X坐标", "分区日X坐标", "时间格式", "分区时分秒数字点阵高", "分区时分秒数字点阵宽",
    "分区时分秒Y坐标", "分区时X坐标", "分区分X坐标", "分区秒X坐标", "星期格式", "分区星期数字点阵高",
    "分区星期数字点阵宽", "分区星期Y坐标", "分区星期X坐标", "分区倒计时目标日期", "分区倒计时目标时间",
    "天字体", "天字体大小", "分区倒计时字体颜色", "分区倒计时显示天", "分区倒计时显示小时",
    "分区倒计时显示分钟", "分区倒计时显示秒", "分区倒计时天X位置", "分区倒计时Y位置",
    "分区倒计时小时X位置", "分区倒计时分钟X位置", "分区倒计时秒钟X位置", "分区倒计数字高度",
    "分区倒计数字宽度",
]


class PreviewFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        assert os.access(TOOL, os.X_OK), "qingmu-generate not built at %s" % TOOL
        cls.tmp = tempfile.TemporaryDirectory(prefix="预览-")
        cls.out = cls.tmp.name
        shutil.copytree(MEDIA, os.path.join(cls.out, "素材"))
        env = dict(os.environ, QINGMU_HOME=cls.out)
        r = subprocess.run([TOOL, "--preview", "1", PROJECT, cls.out], env=env, capture_output=True, timeout=120)
        assert r.returncode == 0, r.stderr.decode("utf-8", "replace")
        cls.browse = os.path.join(cls.out, "Program Files", "browse")
        cls.path = os.path.join(cls.browse, "dongtai1.txt")
        cls.ini = configparser.ConfigParser(interpolation=None, strict=True)
        cls.ini.optionxform = str   # keys as written
        with open(cls.path, encoding="gbk") as f:
            cls.ini.read_file(f)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def area(self, a):
        return self.ini["分区参数%d" % a]

    def test_sections_in_order_and_gbk(self):
        self.assertEqual(self.ini.sections(),
                         ["显示屏参数", "节目参数"] + ["分区参数%d" % a for a in range(1, 7)])
        with open(self.path, "rb") as f:
            raw = f.read()
        self.assertIn("[显示屏参数]".encode("gbk"), raw)
        self.assertNotIn("显示屏".encode("utf-8"), raw)

    def test_screen_and_program(self):
        s = self.ini["显示屏参数"]
        self.assertEqual((s["显示屏序号"], s["显示屏高度"], s["显示屏宽度"]), ("0", "64", "192"))
        p = self.ini["节目参数"]
        self.assertEqual(p["当前节目有多少个分区"], "6")
        self.assertEqual(p["当前节目序号"], "1")
        self.assertEqual(p["当前节目边框高度"], "4")
        self.assertEqual(p["当前节目边框步长"], "3")     # three colours
        self.assertEqual(p["当前节目边框长度"], "8")
        self.assertEqual(p["当前节目边框速度"], "慢速炫动")
        self.assertEqual(p["当前节目边框动作"], "顺时针转动")
        self.assertNotIn("当前节目背景类型", p)

    def test_every_area_carries_every_key(self):
        for a in range(1, 7):
            self.assertEqual(list(self.area(a).keys()), AREA_KEYS, a)

    def test_area_values(self):
        cases = [
            # area, type, effect code, first page, clear, border: height, step, length, action
            (1, "多行文字", "1", "1", "1", "1", "3", "8", "闪烁+顺时针转动"),
            (2, "数字时钟", None, None, None, "0", "0", "0", "无边框"),
            (3, "计时器", None, None, None, "0", "0", "0", "无边框"),
            (4, "图片", "130", "0", "0", "1", "1", "8", "顺时针转动"),
            (5, "动画", None, None, None, "0", "0", "0", "无边框"),
            (6, "表盘时钟", None, None, None, "0", "0", "0", "无边框"),
        ]
        for a, kind, code, first, clear, height, step, length, action in cases:
            s = self.area(a)
            self.assertEqual(s["分区分区类型"], kind, a)
            if code is not None:
                self.assertEqual((s["分区特技"], s["分区首页"], s["分区清屏"]), (code, first, clear), a)
            self.assertEqual((s["分区边框高度"], s["分区边框步长"], s["分区边框长度"], s["分区边框动作"]),
                             (height, step, length, action), a)
        self.assertEqual(self.area(1)["分区边框速度"], "快速炫动")
        self.assertEqual((self.area(1)["分区坐标X"], self.area(1)["分区坐标y"],
                          self.area(1)["分区宽度"], self.area(1)["分区高度"]), ("0", "0", "64", "24"))
        self.assertEqual(self.area(2)["时间格式"], "HH:MM:SS")
        countdown = self.area(3)
        self.assertEqual((countdown["分区倒计时目标日期"], countdown["分区倒计时目标时间"]), ("2030-1-1", "8:00:00"))
        self.assertEqual(countdown["日期格式"], 'YYYY"年"MM"月"DD"日"')
        # Colours are decimal 0x00BBGGRR: the dial's red hands are 255.
        dial = self.area(6)
        self.assertEqual((dial["时针的颜色"], dial["分针的颜色"], dial["秒针的颜色"]), ("255", "255", "255"))
        for a in range(1, 7):
            self.assertIn(self.area(a)["日期字体"], ("宋体", "黑体"))
            self.assertIn(self.area(a)["日期字体大小"], ("8", "12", "24"))

    def test_the_pictures_the_file_names_are_in_the_preview_folder(self):
        names = set(os.listdir(self.browse))
        expected = {"0-1-S.bmp", "0-1-X.bmp", "0-1-Z.bmp", "0-1-Y.bmp", "0-1-1.bmp", "0-1-2.bmp", "0-1-3.bmp",
                    "0-1-4-1.bmp", "0-1-5-1.bmp", "0-1-6.bmp"}
        expected |= {"0-1-%d-%s.bmp" % (a, side) for a in (1, 4) for side in "SXZY"}
        self.assertLessEqual(expected, names)

    def test_a_program_the_screen_does_not_have_is_refused(self):
        with tempfile.TemporaryDirectory(prefix="预览-") as out:
            env = dict(os.environ, QINGMU_HOME=out)
            r = subprocess.run([TOOL, "--preview", "2", PROJECT, out], env=env, capture_output=True, timeout=120)
            self.assertEqual(r.returncode, 1)
            self.assertFalse(os.path.exists(os.path.join(out, "Program Files", "browse", "dongtai2.txt")))
            r = subprocess.run([TOOL, "--preview", "x", PROJECT, out], env=env, capture_output=True, timeout=120)
            self.assertEqual(r.returncode, 2)


if __name__ == "__main__":
    unittest.main()
