// The older families' USB export through the generation: what it writes,
// and that a refused screen or a folder that cannot take the file leaves
// the disk as it was.

#include <algorithm>
#include <map>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "generate/usb_export.h"
#include "link/usb_frames.h"
#include "screen_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class UsbExport : public qmtest::OneScreenGeneration {
protected:
    void SetUp() override
    {
        OneScreenGeneration::SetUp();
        velmo = root() / "移动盘" / "velmo";
        const int a = area(STypeSingleLine, "", 0, 0, 64, 16);
        prog().AreaText[a] = G("欢迎光临");
    }
    qm::generate::UsbExportRequest request(int series) const
    {
        qm::generate::UsbExportRequest r;
        r.cardSeries = series;
        r.velmoFolder = velmo;
        r.importCode = "42";
        return r;
    }
    fs::path velmo;
};

TEST_F(UsbExport, WritesTheDownloadAsHexUnderItsSeriesName)
{
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        int frames = 0;
        qm::generate::UsbExportRequest r = request(series);
        r.frameDone = [&frames](int done, int) { frames = done; };
        const qm::generate::UsbExport done = qm::generate::transdata_usb(ScreenProps, r);
        ASSERT_TRUE(done.ok()) << qm::gbk::toUtf8(done.error);
        const fs::path file = velmo / (series == 0 ? "vm001.vm" : "PN001.vm");
        EXPECT_EQ(done.file, file);
        const std::string text = qm::test::readFile(file);
        const auto& g = done.generated;
        EXPECT_EQ(text, qm::link::usbExportText(ScreenProps[0], "42", std::nullopt, 1, g.image, g.table));
        EXPECT_EQ(text.size(), 530 * (1 + g.image.size() / 256 + g.table.size() / 256));
        EXPECT_EQ(frames, static_cast<int>(g.image.size() / 256));
        EXPECT_EQ(text.substr(56, 8), "34323030");   // "4200"
    }
    EXPECT_EQ(namesIn(velmo), (std::vector<std::string>{"PN001.vm", "vm001.vm"}));
}

TEST_F(UsbExport, ScreenWithoutProgramsWritesNothing)
{
    ScreenProps[0].ProgramCount = 0;
    const qm::generate::UsbExport done = qm::generate::transdata_usb(ScreenProps, request(0));
    EXPECT_TRUE(done.ok());
    EXPECT_TRUE(done.file.empty());
    EXPECT_FALSE(fs::exists(velmo / "vm001.vm"));
}

// What the download refuses is refused with its words before anything is
// written: the file of an earlier export stays as it was.
TEST_F(UsbExport, RefusedScreensLeaveThePreviousFile)
{
    fs::create_directories(velmo);
    const std::string previous = "上一次导出的内容";
    qm::test::writeFile(velmo / "vm001.vm", previous);
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* words;
    } cases[] = {
        {"seven areas",
         [this] {
             for (int i = 0; i < 6; ++i)
                 area(STypeSingleLine, "", 0, 16 + 8 * i, 8, 8);
         },
         "最多只能有6个分区"},
        {"a screen wider than the card", [] { ScreenProps[0].WidthDots = 100000; }, "超出控制卡的范围"},
        {"a card address no frame byte carries", [] { ScreenProps[0].CardAddress = 300; }, ""},
    };
    const auto kept = ScreenProps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenProps = kept;
        c.spoil();
        const qm::generate::UsbExport done = qm::generate::transdata_usb(ScreenProps, request(0));
        ASSERT_FALSE(done.ok());
        EXPECT_NE(qm::gbk::toUtf8(done.error).find(c.words), std::string::npos) << qm::gbk::toUtf8(done.error);
        const auto download =
            qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(0));
        if (!download.ok()) {
            EXPECT_EQ(done.error, download.refusal);
        }
        EXPECT_EQ(qm::test::readFile(velmo / "vm001.vm"), previous);
        EXPECT_EQ(namesIn(velmo), std::vector<std::string>{"vm001.vm"});
    }
}

// A folder that cannot take the file: the message names it, and neither a
// half-written file nor its temporary file remains.
TEST_F(UsbExport, UnwritableTargetsAreReportedByName)
{
    {
        // "velmo" is a file on this disk: the folder cannot be made.
        fs::create_directories(velmo.parent_path());
        qm::test::writeFile(velmo, "不是文件夹");
        const qm::generate::UsbExport done = qm::generate::transdata_usb(ScreenProps, request(0));
        ASSERT_FALSE(done.ok());
        EXPECT_NE(qm::gbk::toUtf8(done.error).find(velmo.string()), std::string::npos) << qm::gbk::toUtf8(done.error);
        EXPECT_EQ(qm::test::readFile(velmo), "不是文件夹");
        fs::remove(velmo);
    }
    {
        // The file's own name is taken by a folder: nothing can replace it.
        fs::create_directories(velmo / "vm001.vm" / "旧内容");
        const qm::generate::UsbExport done = qm::generate::transdata_usb(ScreenProps, request(0));
        ASSERT_FALSE(done.ok());
        EXPECT_NE(qm::gbk::toUtf8(done.error).find((velmo / "vm001.vm").string()), std::string::npos)
            << qm::gbk::toUtf8(done.error);
        EXPECT_TRUE(fs::is_directory(velmo / "vm001.vm" / "旧内容"));
        EXPECT_EQ(namesIn(velmo), std::vector<std::string>{"vm001.vm"});
    }
}

// A disk that fills up part-way (a file size limit stands in for it): the
// message names the file, the previous file stays whole, and the partial
// temporary file is gone.
TEST_F(UsbExport, DiskFullPartWayKeepsThePreviousFile)
{
    fs::create_directories(velmo);
    const fs::path file = velmo / "vm001.vm";
    const std::string previous(530, 'A');
    qm::test::writeFile(file, previous);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = qm::generate::writeUsbExportFile(file, std::string(530 * 50, 'F'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(error.empty());
    EXPECT_NE(qm::gbk::toUtf8(error).find(file.string()), std::string::npos) << qm::gbk::toUtf8(error);
    EXPECT_EQ(qm::test::readFile(file), previous);
    EXPECT_EQ(namesIn(velmo), std::vector<std::string>{"vm001.vm"});
}

TEST_F(UsbExport, CompatibleExportWritesSeriesOneThenSeriesZero)
{
    ScreenProps[0].CardFamily = 1;
    const qm::generate::UsbScreenExport both = qm::generate::usbExportScreen(ScreenProps, request(0), 1);
    ASSERT_TRUE(both.ok()) << qm::gbk::toUtf8(both.error);
    EXPECT_EQ(both.files, (std::vector<fs::path>{velmo / "PN001.vm", velmo / "vm001.vm"}));

    fs::remove_all(velmo);
    const qm::generate::UsbScreenExport own = qm::generate::usbExportScreen(ScreenProps, request(0), 0);
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(own.files, (std::vector<fs::path>{velmo / "PN001.vm"}));

    fs::remove_all(velmo);
    ScreenProps[0].CardFamily = 2;
    const qm::generate::UsbScreenExport newer = qm::generate::usbExportScreen(ScreenProps, request(0), 1);
    ASSERT_TRUE(newer.ok()) << qm::gbk::toUtf8(newer.error);
    EXPECT_EQ(newer.files, (std::vector<fs::path>{velmo / "PQ001.vm", velmo / "PQ001.vmp"}));
    EXPECT_EQ(namesIn(velmo), (std::vector<std::string>{"PQ001.vm", "PQ001.vmp"}));
}

// The newer family's export reports each program rendered and each step
// of each program's data pass (picture, background, sound, areas, borders)
// with the data written so far, so that a window can keep its progress
// moving; the older families' passes report their frames instead.
TEST_F(UsbExport, NewerFamilyReportsEachProgramRenderedAndEachDataStep)
{
    ScreenProps[0].Programs[2] = prog();
    ScreenProps[0].Programs[2].ProgramName = G("节目2");
    ScreenProps[0].ProgramCount = 2;
    for (const int family : {2, 0}) {
        SCOPED_TRACE(family);
        fs::remove_all(velmo);
        ScreenProps[0].CardFamily = family;
        qm::generate::UsbExportRequest r = request(0);
        int steps = 0;
        std::vector<int> programs;
        std::vector<std::int64_t> written;
        bool namedBeforeTheEnd = false;   // a card must never find a half-made file
        r.pnStep = [&] {
            ++steps;
            namedBeforeTheEnd = namedBeforeTheEnd || fs::exists(velmo / "PQ001.vm") || fs::exists(velmo / "PQ001.vmp");
        };
        r.pnDataWritten = [&](int program, std::int64_t bytes) {
            programs.push_back(program);
            written.push_back(bytes);
        };
        const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, r, 0);
        ASSERT_TRUE(done.ok()) << qm::gbk::toUtf8(done.error);
        EXPECT_EQ(steps, family == 2 ? 2 + 2 * 5 : 0);
        EXPECT_EQ(programs, family == 2 ? (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}) : std::vector<int>{});
        EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
        if (family == 2) {
            EXPECT_GT(written.front(), 0);   // the program picture
            EXPECT_LE(static_cast<std::uintmax_t>(written.back()), fs::file_size(velmo / "PQ001.vm"));
        }
        EXPECT_EQ(done.files.size(), family == 2 ? 2u : 1u);
        EXPECT_FALSE(namedBeforeTheEnd);
    }
}

} // namespace

namespace {

// Every file and folder under `top` with its bytes ("/" for a folder).
std::map<std::string, std::string> treeOf(const fs::path& top)
{
    std::map<std::string, std::string> found;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(top, ec))
        found[fs::relative(e.path(), top).string()] = e.is_directory() ? "/" : qm::test::readFile(e.path());
    return found;
}

// One "保存" replaces its files together or not at all. A failure part
// way (a full disk, or a folder standing where the second file goes)
// leaves the disk as it found it: no new velmo folder, no partial or
// hidden file, the previous files and another screen's file untouched. The
// message is Chinese only and names the file.
TEST_F(UsbExport, AFailedSaveLeavesTheDiskAsItFoundIt)
{
    // A small screen: its work bitmaps fit under the limit, its export files do not.
    ScreenProps[0].WidthDots = 32;
    ScreenProps[0].HeightDots = 16;
    prog().AreaWidth[1] = 32;
    ScreenProps[0].CardFamily = 1;
    struct Case {
        const char* name;
        bool previousFiles;
        bool diskFull;
        const char* failing;
        const char* reason;
    } cases[] = {
        {"no velmo folder yet, disk full", false, true, "PN001.vm", "磁盘空间不足"},
        {"previous files, disk full", true, true, "PN001.vm", "磁盘空间不足"},
        {"previous files, a folder where the second file goes", true, false, "vm001.vm", "同名的文件夹"},
    };
    const fs::path disk = velmo.parent_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(disk);
        fs::create_directories(disk);
        if (c.previousFiles) {
            fs::create_directories(velmo);
            qm::test::writeFile(velmo / "PN001.vm", "旧的一系列文件");
            qm::test::writeFile(velmo / "vm002.vm", "另一块屏的文件");
            if (!c.diskFull)
                fs::create_directories(velmo / "vm001.vm" / "资料");
        }
        const auto before = treeOf(disk);

        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.diskFull) {
            rlimit small = old;
            small.rlim_cur = 8192;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, request(0), 1);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        ASSERT_FALSE(done.ok());
        const std::string said = qm::gbk::toUtf8(done.error);
        EXPECT_NE(said.find("无法写入文件 " + (velmo / c.failing).string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
        EXPECT_EQ(said.find(".saving"), std::string::npos) << said;
        EXPECT_TRUE(done.files.empty());
        EXPECT_EQ(treeOf(disk), before);
    }
}

// A save that succeeds replaces its own files and keeps another screen's.
TEST_F(UsbExport, ASaveReplacesItsFilesAndKeepsOthers)
{
    ScreenProps[0].CardFamily = 1;
    fs::create_directories(velmo);
    qm::test::writeFile(velmo / "PN001.vm", "旧的一系列文件");
    qm::test::writeFile(velmo / "vm002.vm", "另一块屏的文件");
    const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, request(0), 1);
    ASSERT_TRUE(done.ok()) << qm::gbk::toUtf8(done.error);
    EXPECT_EQ(namesIn(velmo), (std::vector<std::string>{"PN001.vm", "vm001.vm", "vm002.vm"}));
    EXPECT_NE(qm::test::readFile(velmo / "PN001.vm"), "旧的一系列文件");
    EXPECT_EQ(qm::test::readFile(velmo / "vm002.vm"), "另一块屏的文件");
    EXPECT_EQ(namesIn(velmo.parent_path()), std::vector<std::string>{"velmo"});
}

// A download already generated for the screen's own series is written as
// it is, not rendered again.
TEST_F(UsbExport, ADownloadAlreadyGeneratedIsNotRenderedAgain)
{
    qm::link::GeneratedDownload ready;
    ready.image.assign(4096, 0x5A);
    ready.table.assign(256, 0xA5);
    qm::generate::UsbExportRequest r = request(0);
    r.ready = &ready;
    r.readySeries = 0;
    const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, r, 0);
    ASSERT_TRUE(done.ok()) << qm::gbk::toUtf8(done.error);
    const std::string hex = qm::test::readFile(velmo / "vm001.vm");
    ASSERT_EQ(hex.size(), 530u * (1 + 16 + 1));
    // The first data-page frame carries the image handed over.
    std::string payload;
    for (int i = 0; i < 256; ++i)
        payload += "5A";
    EXPECT_EQ(hex.substr(530 + 18, 512), payload);
}

// The newer family's export names each background or animation file that
// gives no frame once (two programs showing the same background, one
// note), in GBK as stored, and writes its files all the same.
TEST_F(UsbExport, AMediaFileWithoutFramesIsNamedOnce)
{
    ScreenProps[0].CardFamily = 2;
    const std::string missing = G("C:\\素材\\丢失的背景.gif");
    ScreenProps[0].Programs[2] = prog();
    ScreenProps[0].Programs[2].ProgramName = G("节目2");
    ScreenProps[0].ProgramCount = 2;
    for (const int p : {1, 2})
        ScreenProps[0].Programs[p].BackgroundFile = missing;
    const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, request(0), 1);
    ASSERT_TRUE(done.ok()) << qm::gbk::toUtf8(done.error);
    EXPECT_EQ(done.notes, std::vector<std::string>{G("File error 01。 ") + missing + " (no such file)"});
    EXPECT_EQ(namesIn(velmo), (std::vector<std::string>{"PQ001.vm", "PQ001.vmp"}));
}

} // namespace
