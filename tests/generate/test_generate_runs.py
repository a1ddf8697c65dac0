"""The outputs of qingmu-generate as one set, and what it reads of OUT.

A reader of OUT finds image.bin, table.bin, frames.hex and velmo/ of one
run, never of two: a run killed before or after its switch, a run that
fills the disk part way and a second run into the same OUT leave the
outputs of a single run. The tool reads OUT/SystemFiles/LedSkyview.ini as
the window reads its data root's, records no pack for a group without
checked screens, and names a media file that gives no frame in one
encoding.
"""

import errno
import fcntl
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.environ.get("QINGMU_BIN_DIR", os.path.join(HERE, "..", "..", "build", "bin"))
TOOL = os.path.join(BIN, "qingmu-generate")
GOLDEN = os.path.join(HERE, "golden")

# Two projects of different series and sizes: their sets differ in every file.
SMALL = "series1-mono-64x48-1prog-oneline.vmp"
LARGE = "series0-rgb-256x16-2progs-oneline-countdown-digital-dial-borders.vmp"
STAMP_NOW = "2026-03-01 15:04:05"


def run_tool(args, out, stop_at=None, limit=None, extra_env=None):
    env = dict(os.environ, QINGMU_HOME=out, QT_QPA_PLATFORM="offscreen", QINGMU_FIXED_NOW=STAMP_NOW)
    env.pop("QINGMU_GENERATE_STOP_AT", None)
    if stop_at:
        env["QINGMU_GENERATE_STOP_AT"] = stop_at
    env.update(extra_env or {})

    def full_after_limit():
        # Writes past the limit fail as on a full disk (EFBIG).
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return subprocess.run([TOOL] + args + [out], env=env, capture_output=True, timeout=300,
                          preexec_fn=full_after_limit if limit else None)


def output_set(out):
    """What a reader of OUT finds: each output's bytes, None when absent."""
    found = {}
    for name in ("image.bin", "table.bin", "frames.hex"):
        path = os.path.join(out, name)
        found[name] = open(path, "rb").read() if os.path.isfile(path) else None
    velmo = os.path.join(out, "velmo")
    if os.path.isdir(velmo):
        for name in sorted(os.listdir(velmo)):
            with open(os.path.join(velmo, name), "rb") as f:
                found["velmo/" + name] = f.read()
    return found


class GenerateRuns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="晴幕生成-")
        cls.projects = {}
        cls.sets = {}
        for name in (SMALL, LARGE):
            project = os.path.join(cls.top, "工程-" + name)
            shutil.copy(os.path.join(GOLDEN, name), project)
            cls.projects[name] = project
            out = os.path.join(cls.top, "参照-" + name)
            r = run_tool(["--usb", project], out)
            assert r.returncode == 0, r.stderr.decode("utf-8", "replace")
            cls.sets[name] = output_set(out)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.top, ignore_errors=True)

    def fresh_out(self):
        return tempfile.mkdtemp(prefix="输出-", dir=self.top)

    def assertSetOf(self, out, name):
        found = output_set(out)
        self.assertEqual(sorted(found), sorted(self.sets[name]))
        for key, data in self.sets[name].items():
            self.assertEqual(found[key], data, key)

    def test_a_kill_before_or_after_the_switch_leaves_one_runs_outputs(self):
        out = self.fresh_out()
        r = run_tool(["--usb", self.projects[SMALL]], out)
        self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
        for stop_at, stands in (("before-switch", SMALL), ("after-switch", LARGE)):
            with self.subTest(stop_at=stop_at):
                r = run_tool(["--usb", self.projects[LARGE]], out, stop_at=stop_at)
                self.assertEqual(r.returncode, -signal.SIGKILL)
                self.assertSetOf(out, stands)
        # A run after the kills replaces the whole set and leaves no other
        # run's folder behind.
        r = run_tool(["--usb", self.projects[SMALL]], out)
        self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
        self.assertSetOf(out, SMALL)
        runs = [n for n in os.listdir(os.path.join(out, ".generated")) if n != "current"]
        self.assertEqual(len(runs), 1, runs)

    def test_a_disk_full_part_way_leaves_the_previous_set(self):
        out = self.fresh_out()
        r = run_tool(["--usb", self.projects[SMALL]], out)
        self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
        # The large project's frames do not fit; its smaller files do.
        limit = len(self.sets[LARGE]["frames.hex"]) - 1
        self.assertGreater(limit, len(self.sets[LARGE]["image.bin"]))
        r = run_tool(["--usb", self.projects[LARGE]], out, limit=limit)
        said = r.stderr.decode("utf-8")
        self.assertEqual(r.returncode, 1, said)
        self.assertTrue(os.strerror(errno.EFBIG) in said or "磁盘空间不足" in said, said)
        self.assertSetOf(out, SMALL)
        runs = [n for n in os.listdir(os.path.join(out, ".generated")) if n != "current"]
        self.assertEqual(len(runs), 1, runs)

    def test_a_full_disk_in_the_usb_export_names_the_file_under_out(self):
        # The small project's export files are larger than every work file
        # written before them: the disk fills at the export.
        velmo = sorted(k for k in self.sets[SMALL] if k.startswith("velmo/"))
        self.assertTrue(velmo)
        limit = min(len(self.sets[SMALL][k]) for k in velmo) - 1
        out = self.fresh_out()
        r = run_tool(["--usb", self.projects[SMALL]], out, limit=limit)
        said = r.stderr.decode("utf-8")
        self.assertEqual(r.returncode, 1, said)
        self.assertTrue(any(os.path.join(out, k) in said for k in velmo), said)
        self.assertNotIn(".generated", said)

    def test_a_project_path_that_is_no_file_is_refused_naming_it(self):
        # A link that leads to itself, a pipe and a folder, on every road of
        # the tool: refused with a reason, never an abort.
        top = self.fresh_out()
        loop = os.path.join(top, "绕圈的工程.vmp")
        os.symlink(loop, loop)
        pipe = os.path.join(top, "管道工程.vmp")
        os.mkfifo(pipe)
        folder = os.path.join(top, "文件夹工程.vmp")
        os.mkdir(folder)
        for project, why in ((loop, os.strerror(errno.ELOOP)), (pipe, "not a regular file"),
                             (folder, "not a regular file")):
            for options in ([], ["--usb"], ["--pack", "二楼"], ["--preview", "1"]):
                with self.subTest(project=os.path.basename(project), options=options):
                    r = run_tool(options + [project], self.fresh_out())
                    said = r.stderr.decode("utf-8")
                    self.assertEqual(r.returncode, 1, said)
                    self.assertIn(project, said)
                    self.assertIn(why, said)

    def test_a_second_run_into_the_same_out_is_refused_naming_the_first(self):
        out = self.fresh_out()
        with open(os.path.join(out, ".qingmu-generate.lock"), "w") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            held.write("pid 4242, started 2026-03-01 15:04:05\n")
            held.flush()
            r = run_tool(["--usb", self.projects[SMALL]], out)
            said = r.stderr.decode("utf-8")
            self.assertEqual(r.returncode, 1, said)
            self.assertIn("pid 4242", said)
            self.assertEqual(set(output_set(out).values()), {None})
        r = run_tool(["--usb", self.projects[SMALL]], out)
        self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
        self.assertSetOf(out, SMALL)

    def test_two_runs_at_once_leave_the_set_of_one(self):
        out = self.fresh_out()
        env = dict(os.environ, QINGMU_HOME=out, QT_QPA_PLATFORM="offscreen", QINGMU_FIXED_NOW=STAMP_NOW)
        env.pop("QINGMU_GENERATE_STOP_AT", None)
        runs = [subprocess.Popen([TOOL, "--usb", self.projects[name], out], env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE) for name in (SMALL, LARGE)]
        ended = []
        for name, p in zip((SMALL, LARGE), runs):
            _, err = p.communicate(timeout=300)
            said = err.decode("utf-8")
            self.assertIn(p.returncode, (0, 1), said)
            if p.returncode == 1:
                self.assertIn("in use by another run", said)
            else:
                ended.append(name)
        self.assertTrue(ended)
        found = output_set(out)
        self.assertTrue(any(found == self.sets[name] for name in ended))

    def test_the_settings_of_out_choose_the_usb_files(self):
        both = sorted(k[len("velmo/"):] for k in self.sets[SMALL] if k.startswith("velmo/"))
        own = [n for n in both if n.startswith("PN")]   # the project's screen is of series 1
        self.assertEqual(len(both), 2)
        for compat, files in (("0", own), ("1", both)):
            with self.subTest(jianrong=compat):
                out = self.fresh_out()
                os.makedirs(os.path.join(out, "SystemFiles"))
                with open(os.path.join(out, "SystemFiles", "LedSkyview.ini"), "wb") as f:
                    f.write(("[data]\r\nport=1200\r\njianrong=%s\r\n" % compat).encode("gbk"))
                r = run_tool(["--usb", self.projects[SMALL]], out)
                self.assertEqual(r.returncode, 0, r.stderr.decode("utf-8", "replace"))
                self.assertEqual(sorted(os.listdir(os.path.join(out, "velmo"))), files)
                with open(os.path.join(out, "velmo", own[0]), "rb") as f:
                    self.assertEqual(f.read(), self.sets[SMALL]["velmo/" + own[0]])

    def test_a_group_without_checked_screens_gets_no_pack(self):
        # 三楼 has a checked screen but is not in use: the group download skips it.
        ini = ("[Group]\r\nGroupcount=3\r\n[Group1]\r\nGroupName=一楼大厅\r\n[Group2]\r\nGroupName=二楼\r\n"
               "[Group3]\r\nGroupName=三楼\r\nGroupCheck=0\r\n"
               "[一楼大厅]\r\nGroupID=1\r\nGroupDisplayCount=1\r\nfsGroupDisplayCount=0\r\nGroupDisplay1=大厅屏\r\n"
               "[大厅屏]\r\ncheckbox=1\r\nGroupDisplayid=0\r\n"
               "[二楼]\r\nGroupID=2\r\nGroupDisplayCount=1\r\nfsGroupDisplayCount=1\r\nGroupDisplay1=二楼屏\r\n"
               "[二楼屏]\r\ncheckbox=2\r\nGroupDisplayid=1\r\n"
               "[三楼]\r\nGroupID=3\r\nGroupDisplayCount=1\r\nfsGroupDisplayCount=1\r\nGroupDisplay1=三楼屏\r\n"
               "[三楼屏]\r\ncheckbox=2\r\nGroupDisplayid=2\r\n")
        out = self.fresh_out()
        os.makedirs(os.path.join(out, "SystemFiles"))
        with open(os.path.join(out, "SystemFiles", "LedGroup.ini"), "wb") as f:
            f.write(ini.encode("gbk"))
        for group, packed in (("一楼大厅", False), ("二楼", True), ("三楼", False)):
            with self.subTest(group=group):
                r = run_tool(["--pack", group, self.projects[LARGE]], out)
                said = r.stderr.decode("utf-8")
                self.assertEqual(r.returncode, 0 if packed else 1, said)
                self.assertEqual(os.path.isfile(os.path.join(out, "DATA", group + ".VMDATA")), packed)
                if not packed:
                    self.assertIn("no checked screen", said)

    def test_a_media_file_without_frames_is_named_in_one_encoding(self):
        # The newer family's show without its background picture: the file
        # cannot be opened; the run goes on and names it once.
        out = self.fresh_out()
        project = os.path.join(out, "二系列展示.vmp")
        shutil.copy(os.path.join(HERE, "golden-pn", "二系列展示.vmp"), project)
        shutil.copytree(os.path.join(HERE, "golden-pn", "素材"), os.path.join(out, "素材"))
        os.remove(os.path.join(out, "素材", "晴天", "背景.bmp"))
        r = run_tool([project], out)
        said = r.stderr.decode("utf-8")   # strict: one encoding throughout
        self.assertEqual(r.returncode, 0, said)
        note = "File error 01。 C:\\素材\\晴天\\背景.bmp"
        self.assertEqual(said.count(note), 1, said)
        self.assertEqual(len([n for n in os.listdir(os.path.join(out, "velmo")) if n.endswith(".vmp")]), 1)

    def test_a_project_with_bytes_after_it_is_refused_naming_the_file(self):
        # Bytes after the last item are no project this program writes: the
        # run names the file and where its project ended, in one encoding,
        # makes no output and leaves the file as it is.
        golden = open(self.projects[SMALL], "rb").read()
        out = self.fresh_out()
        project = os.path.join(out, "追加了字节.vmp")
        damaged = golden + "追加".encode("gbk")
        with open(project, "wb") as f:
            f.write(damaged)
        r = run_tool([project], out)
        said = r.stderr.decode("utf-8")   # strict: one encoding throughout
        self.assertEqual(r.returncode, 1, said)
        self.assertIn(project, said)
        self.assertIn("工程在文件的第%d字节处已结束，其后还有4字节" % len(golden), said)
        self.assertEqual(output_set(out), dict.fromkeys(("image.bin", "table.bin", "frames.hex")))
        self.assertEqual(open(project, "rb").read(), damaged)


if __name__ == "__main__":
    unittest.main()
