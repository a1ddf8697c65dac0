// The newer family's data pass, image assembly and export files: where each
// picture, strip, frame and sound lands in the data block, the addresses the
// records carry, the block fillings, and files that are complete or absent.

#include "image_test_util.h"

#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "image/pn_areas.h"
#include "image/pn_export.h"
#include "image/pn_image.h"
#include "image/pn_screen_block.h"
#include "platform/data_root.h"

namespace qmtest::image {
namespace {

using qm::image::PnProgramAddrs;
using Bytes = std::vector<std::uint8_t>;

std::int64_t be32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::int64_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Media files by stored name: a frame count (each frame a solid grey of its
// index + 1) or -1 for a file that cannot be opened; sounds as bytes.
class FakeMedia : public qm::image::PnMediaSource {
public:
    std::map<std::string, int> frameCounts;
    std::map<std::string, Bytes> sounds;
    QImage pattern;

    int frames(const std::string& file, QSize size, const std::function<bool(const QImage&)>& each,
               std::string* why) override
    {
        const auto it = frameCounts.find(file);
        if (it == frameCounts.end() || it->second < 0) {
            *why = "cannot open";
            return -1;
        }
        for (int k = 0; k < it->second; ++k) {
            QImage frame(size, QImage::Format_RGB32);
            frame.fill(qRgb(200, 200, 200));
            frame.setPixel(k, 0, qRgb(0, 0, 0));   // frames differ
            if (!each(frame))
                break;
        }
        return it->second;
    }
    QImage backgroundPattern(const TjiemuProp&) override { return pattern; }
    std::map<std::string, std::uintmax_t> soundSizes;   // sizes told without the bytes
    std::map<std::string, std::string> soundFailures;   // UTF-8 reasons of reads that fail
    int soundReads = 0;
    std::optional<std::uintmax_t> soundSize(const std::string& file) override
    {
        const auto it = soundSizes.find(file);
        return it == soundSizes.end() ? std::nullopt : std::optional(it->second);
    }
    bool soundBytes(const std::string& file, Bytes* bytes, std::string* why) override
    {
        ++soundReads;
        if (const auto failed = soundFailures.find(file); failed != soundFailures.end()) {
            *why = failed->second;
            return false;
        }
        const auto it = sounds.find(file);
        if (it == sounds.end()) {
            *why = "no sound";
            return false;
        }
        *bytes = it->second;
        return true;
    }
};

class MemoryOut : public qm::image::PnDataOut {
public:
    Bytes bytes;
    bool write(std::span<const std::uint8_t> b, std::string*) override
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return true;
    }
};

class PnImageBuild : public ImageFixture {
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        setScreen(64, 16, SMono);
        screen().LumaThreshold = 10;
        TjiemuProp& p = program(1);
        p.BackgroundFile = G("D:\\背景\\晴天.gif");
        p.SoundFile = G("D:\\声音\\开场.wav");
        p.AreaCount = 3;
        textArea(p, 1, 0, 0, 32, 16, 2);
        p.AreaName[1] = G("多行文字-1");
        blankArea(p, 2);
        p.AreaType[2] = STypeAnimation;
        p.AreaWidth[2] = 40;
        p.AreaHeight[2] = 20;
        p.AreaFile[2] = G("D:\\动画\\坏视频.avi");
        blankArea(p, 3);
        p.AreaType[3] = STypeDigitalClock;
        p.AreaWidth[3] = 32;
        p.AreaHeight[3] = 32;
        p.AreaBorderHeight[3] = 4;
        p.AreaDateDigitH[3] = 8;
        p.AreaDateDigitW[3] = 8;
        p.AreaWeekDigitH[3] = 8;
        p.AreaWeekDigitW[3] = 16;

        media.frameCounts[p.BackgroundFile] = 5;
        for (int i = 0; i < 1000; ++i)
            media.sounds[p.SoundFile].push_back(static_cast<std::uint8_t>(i * 7));

        QImage programPicture = blackPicture(64, 16);
        programPicture.setPixel(0, 0, qRgb(255, 255, 255));
        pictures.put(qm::workbmp::programPicture(0, 1), programPicture);
        pictures.put(qm::workbmp::areaPage(0, 1, 1), blackPicture(64, 16));
        QImage clock = blackPicture(32, 24 + 80 + 56 + 80);
        clock.setPixel(0, 24, qRgb(255, 255, 255));         // first row of the date strip
        clock.setPixel(0, 24 + 80, qRgb(255, 255, 255));    // first row of the weekday strip
        pictures.put(qm::workbmp::areaPage(0, 1, 3), clock);
        using qm::workbmp::Side;
        for (const Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) {
            const bool across = side == Side::Top || side == Side::Bottom;
            pictures.put(qm::workbmp::areaStrip(0, 1, 3, side), blackPicture(across ? 128 : 16, across ? 16 : 128));
        }
    }

    FakeMedia media;
};

TEST_F(PnImageBuild, EveryPartLandsWhereItsAddressSays)
{
    MemoryOut out;
    const qm::image::PnImage image = qm::image::buildPnImage(screen(), 0, pictures, media, out);
    ASSERT_TRUE(image.ok()) << qm::gbk::toUtf8(image.error);
    const PnProgramAddrs& a = image.programs.at(0);
    // 64 x 16 pictures take 8 bytes a row: 128 bytes each.
    EXPECT_EQ(a.PnFirstImageAddr, 0);
    EXPECT_EQ(a.PnBackgroundAddr, 128);
    EXPECT_EQ(a.BackgroundFrames, 5);
    EXPECT_EQ(a.BackgroundStyle, "42");
    EXPECT_EQ(a.PnSoundAddr, 768);
    EXPECT_EQ(a.PnSoundLength, 1000);
    EXPECT_EQ(a.PnAreaDataAddr[0], 1768);
    EXPECT_EQ(a.PnAreaDataAddr[1], 1896);   // the video gave no frame: one black frame of 40 x 20
    EXPECT_EQ(a.PnAreaDataAddr[2], 2056);   // a clock face of 32 - 2 x 4 = 24 rows
    EXPECT_EQ(a.PnDateStripAddr[2], 2152);
    EXPECT_EQ(a.PnWeekStripAddr[2], 2472);
    EXPECT_EQ(a.PnTimeStripAddr[2], 2696);
    EXPECT_EQ(a.PnBorderBlocks, 4);
    EXPECT_EQ((std::vector<std::int32_t>(a.PnBorderDataAddr.begin(), a.PnBorderDataAddr.begin() + 5)),
              (std::vector<std::int32_t>{3016, 3144, 3272, 3784, 0}));
    EXPECT_EQ(a.PnDataAddr, 4296);
    ASSERT_EQ(image.mediaErrors.size(), 1u);

    // The data block: filled with 0x14 to 6,144 bytes.
    ASSERT_EQ(out.bytes.size(), 6144u);
    EXPECT_EQ(image.dataLength, 6144);
    EXPECT_EQ(out.bytes[0], 0x80);
    EXPECT_TRUE(std::equal(out.bytes.begin() + 768, out.bytes.begin() + 1768, media.sounds.begin()->second.begin()));
    for (int row = 0; row < 20; ++row)
        EXPECT_EQ(slice(out.bytes, 1896 + 8 * static_cast<std::size_t>(row), 8),
                  (Bytes{0, 0, 0, 0, 0, 0x14, 0x14, 0x14}));
    EXPECT_EQ(out.bytes[2152], 0x80);
    EXPECT_EQ(out.bytes[2472], 0x80);
    EXPECT_TRUE(std::all_of(out.bytes.begin() + 4296, out.bytes.end(), [](std::uint8_t b) { return b == 0x14; }));

    // The property image: screen block, 96 + 3 x 133 + 4 x 40 bytes of
    // records, filled to 8,192.
    const auto& prop = image.property.ImageBuf;
    ASSERT_EQ(prop.size(), 8192u);
    EXPECT_EQ(image.PnScreenPackets, 4);
    EXPECT_EQ(image.PnPropPackets, 4);
    EXPECT_EQ(image.PnDataPackets, 6);
    EXPECT_EQ(be32(prop, 4096 + 18), 768);          // sound
    EXPECT_EQ(be32(prop, 4096 + 62), 128);          // background
    EXPECT_EQ(prop[4096 + 81], 3);
    EXPECT_EQ(prop[4096 + 82], 4);
    EXPECT_EQ(be32(prop, 4096 + 83), 4192);         // region records
    EXPECT_EQ(be32(prop, 4096 + 87), 4192 + 399);   // border records
    EXPECT_EQ(be32(prop, 4096 + 91), 4296);
    EXPECT_EQ(be32(prop, 4192 + 133 + 14), 1896);
    EXPECT_EQ(be32(prop, 4192 + 2 * 133 + 117), 2696);
    EXPECT_EQ(be32(prop, 4591 + 3 * 40 + 10), 3784);
    EXPECT_EQ(prop[4751], 0x14);
}

TEST_F(PnImageBuild, BackgroundPatternTimerAndProgramBorder)
{
    TjiemuProp& p = program(1);
    const int savedFrames = p.BackgroundFrames = 9;
    p.BackgroundFile = G("D:\\321123.bmp");
    p.BackgroundStyle = "3";
    p.SoundFile.clear();
    p.AreaCount = 1;
    blankArea(p, 1);
    p.AreaType[1] = STypeTimer;
    p.AreaWidth[1] = 32;
    p.AreaHeight[1] = 16;
    p.AreaDateDigitH[1] = 16;
    p.AreaDateDigitW[1] = 12;
    pictures.put(qm::workbmp::areaPage(0, 1, 1), blackPicture(32, 16 + 160));
    p.BorderHeight = 1;
    using qm::workbmp::Side;
    for (const Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) {
        const bool across = side == Side::Top || side == Side::Bottom;
        pictures.put(qm::workbmp::programStrip(0, 1, side), blackPicture(across ? 128 : 16, across ? 16 : 128));
    }

    // Without a pattern picture nothing is appended and 0/0 recorded.
    MemoryOut none;
    qm::image::PnImage image = qm::image::buildPnImage(screen(), 0, pictures, media, none);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.programs[0].PnBackgroundAddr, 0);
    EXPECT_EQ(image.programs[0].BackgroundFrames, 0);

    media.pattern = blackPicture(32, 32);
    MemoryOut out;
    image = qm::image::buildPnImage(screen(), 0, pictures, media, out);
    ASSERT_TRUE(image.ok());
    const PnProgramAddrs& a = image.programs[0];
    EXPECT_EQ(a.PnBackgroundAddr, 128);
    EXPECT_EQ(a.BackgroundFrames, 1);
    EXPECT_EQ(p.BackgroundFrames, savedFrames);
    EXPECT_EQ(a.PnSoundLength, 0);
    // Pattern 32 x 32: 128 bytes; timer face 64 bytes; three strips of 160
    // rows x 4 bytes; border pieces 128, 128, 512, 512.
    EXPECT_EQ(a.PnAreaDataAddr[0], 256);
    EXPECT_EQ(a.PnDateStripAddr[0], 320);
    EXPECT_EQ((std::vector<std::int32_t>(a.PnBorderPieces.begin(), a.PnBorderPieces.end())),
              (std::vector<std::int32_t>{320 + 3 * 640, 2368, 2496, 3008}));
    EXPECT_EQ(a.PnDataAddr, 3520);
    EXPECT_TRUE(std::equal(out.bytes.begin() + 320, out.bytes.begin() + 960, out.bytes.begin() + 960));
}

TEST_F(PnImageBuild, ProgramBlocksAreFilledOnTheSecondCommunicationMode)
{
    screen().CommModeIndex = 2;
    program(1).AreaCount = 2;
    program(1).AreaBorderHeight[3] = 0;
    textArea(program(1), 2, 0, 0, 32, 16, 1);
    pictures.put(qm::workbmp::areaPage(0, 1, 2), blackPicture(32, 16));
    MemoryOut out;
    const qm::image::PnImage image = qm::image::buildPnImage(screen(), 0, pictures, media, out);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.property.ImageLen() - image.screenBlockLength, 12288);
    EXPECT_EQ(image.PnPropPackets, 12);
}

TEST_F(PnImageBuild, AScanFileThatIsNoBoundedRegularFileRefusesTheScreen)
{
    // A screen whose block carries the scan table; its file is a device, a
    // FIFO (no writer ever comes), a folder, or larger than any scan table.
    const std::filesystem::path dir = root() / "扫描文件";
    std::filesystem::create_directories(dir / "文件夹.Vms");
    const std::filesystem::path fifo = dir / "管道.Vms";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path large = dir / "太大.Vms";
    std::ofstream(large, std::ios::binary).close();
    std::filesystem::resize_file(large, qm::image::kMaxScanFileBytes + 1);
    screen().ModuleType = 49;
    for (const std::filesystem::path& file :
         {std::filesystem::path("/dev/zero"), std::filesystem::path("/dev/urandom"), fifo, dir / "文件夹.Vms", large}) {
        SCOPED_TRACE(file.string());
        screen().ScanFile = *qm::paths::toStored(file);
        MemoryOut out;
        const qm::image::PnImage image = qm::image::buildPnImage(screen(), 0, pictures, media, out);
        ASSERT_FALSE(image.ok());
        const std::string said = qm::gbk::toUtf8(image.error);
        EXPECT_EQ(said.rfind("显示屏1", 0), 0u) << said;
        EXPECT_NE(said.find(file.filename().string()), std::string::npos) << said;
        qm::image::PnPropertyImage block;
        std::string why;
        EXPECT_FALSE(qm::image::PN_DispScreenData(block, screen(), 2, &why));
        EXPECT_FALSE(why.empty());
    }
    // A missing file still gives the defaults.
    screen().ScanFile = *qm::paths::toStored(dir / "没有.Vms");
    MemoryOut out;
    EXPECT_TRUE(qm::image::buildPnImage(screen(), 0, pictures, media, out).ok());
}

TEST_F(PnImageBuild, ExportFilesAreCompleteOrAbsent)
{
    const std::filesystem::path velmo = root() / "U盘" / "velmo";
    screen().CardAddress = 0;
    qm::image::PnExport done = qm::image::PN_transdata_usb(screen(), 0, velmo, pictures, media);
    ASSERT_TRUE(done.ok()) << qm::gbk::toUtf8(done.error);
    EXPECT_TRUE(done.completedWithErrors());   // the video that cannot be opened
    EXPECT_NE(qm::image::pnExportStatusText(done), SImportDone);
    EXPECT_EQ(done.dataFile, velmo / "PQ001.vm");
    EXPECT_EQ(std::filesystem::file_size(velmo / "PQ001.vm"), 6144u);
    const std::string property = qm::test::readFile(velmo / "PQ001.vmp");
    EXPECT_EQ(property, std::string(done.image.property.ImageBuf.begin(), done.image.property.ImageBuf.end()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(velmo), {}), 2);

    // A failure part way keeps the complete files of the last export and
    // leaves no partial file.
    pictures.clear();
    done = qm::image::PN_transdata_usb(screen(), 0, velmo, pictures, media);
    EXPECT_FALSE(done.ok());
    EXPECT_EQ(std::filesystem::file_size(velmo / "PQ001.vm"), 6144u);
    EXPECT_EQ(qm::test::readFile(velmo / "PQ001.vmp"), property);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(velmo), {}), 2);

    EXPECT_EQ(qm::image::pnExportStem(9), "PQ010");
    EXPECT_EQ(qm::image::pnExportStem(99), "PQ100");
    EXPECT_EQ(qm::image::pnExportStem(254), "PQ255");

    // No programs: no files.
    const std::filesystem::path empty = root() / "空" / "velmo";
    screen().ProgramCount = 0;
    done = qm::image::PN_transdata_usb(screen(), 0, empty, pictures, media);
    EXPECT_TRUE(done.ok());
    EXPECT_FALSE(std::filesystem::exists(empty / "PQ001.vm"));
}

TEST_F(PnImageBuild, DataPastWhatA32BitAddressReachesIsRefusedBeforeItIsWritten)
{
    // Every data address of the records is a signed 32-bit offset: a byte
    // that would lie past it is never written, the pass stops with why.
    MemoryOut out;
    qm::image::PnDataPass pass{screen(), 0, pictures, media, out};
    const std::vector<std::uint8_t> three(3, 0x55);
    pass.ExportOffset = std::numeric_limits<std::int32_t>::max() - 3;
    EXPECT_TRUE(pass.append(three));
    EXPECT_EQ(pass.ExportOffset, std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(pass.append(std::vector<std::uint8_t>(1, 0x55)));
    EXPECT_TRUE(pass.failed());
    EXPECT_EQ(out.bytes, three);
    EXPECT_EQ(pass.ExportOffset, std::numeric_limits<std::int32_t>::max());
}

// A sound file the card cannot hold, told by its size, is refused before a
// byte of it is read; one that cannot be read is refused with its reason.
// Either refusal names the file as it is stored and the host path as it is.
TEST_F(PnImageBuild, ASoundTheCardCannotHoldOrThatCannotBeReadIsRefusedNamingIt)
{
    const std::string stored = program(1).SoundFile;
    struct Case {
        const char* what;
        std::function<void(FakeMedia&)> set;
        std::string words;   // UTF-8
        int reads;
    };
    const Case cases[] = {
        {"a sparse file of 1.9 GB after 300 MB of data",
         [&](FakeMedia& m) { m.soundSizes[stored] = 1900u << 20; },
         "字节，节目数据将超过2GB，控制卡放不下，下载已取消。", 0},
        {"a file of 2.5 GB", [&](FakeMedia& m) { m.soundSizes[stored] = 2560u << 20; },
         "字节，节目数据将超过2GB，控制卡放不下，下载已取消。", 0},
        {"a pipe in a Chinese folder",
         [&](FakeMedia& m) {
             m.soundFailures[stored] = "Cannot open file \"/home/操作员/素材/pipe.wav\": not a regular file";
         },
         "无法读取: Cannot open file \"/home/操作员/素材/pipe.wav\": not a regular file", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMedia m = media;
        c.set(m);
        MemoryOut out;
        qm::image::PnDataPass pass{screen(), 0, pictures, m, out};
        pass.ExportOffset = 300 << 20;
        PnProgramAddrs addrs;
        EXPECT_FALSE(qm::image::pn_SOUND(pass, program(1), addrs));
        const std::string error = qm::gbk::toUtf8(pass.error);
        EXPECT_EQ(error.rfind("声音文件“D:\\声音\\开场.wav”", 0), 0u) << error;
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
        EXPECT_EQ(m.soundReads, c.reads);
        EXPECT_TRUE(out.bytes.empty());
    }
    // A sound that fits is read and written whole.
    FakeMedia m = media;
    m.soundSizes[stored] = m.sounds[stored].size();
    MemoryOut out;
    qm::image::PnDataPass pass{screen(), 0, pictures, m, out};
    PnProgramAddrs addrs;
    ASSERT_TRUE(qm::image::pn_SOUND(pass, program(1), addrs)) << qm::gbk::toUtf8(pass.error);
    EXPECT_EQ(out.bytes, m.sounds[stored]);
}

} // namespace
} // namespace qmtest::image
