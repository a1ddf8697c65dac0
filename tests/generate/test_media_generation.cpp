// Picture, animation and colourful-text areas in the download's generation:
// the frame bitmaps each chain writes (names, sizes, order), the page counts
// stored, videos counted as ffprobe counts them, and the refusals for files
// that give nothing, with no frame of an earlier rendering left to reach the
// card. Media files are made at test time with ImageMagick and ffmpeg.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "clockmedia/media_frames.h"
#include "generate/generation.h"
#include "generate/media_areas.h"
#include "generate/media_fixtures.h"
#include "generate/pn_generation.h"
#include "generate/screen_fixture.h"
#include "image/classic_build.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/gif.h"
#include "platform/gui/video_decoder.h"
#include "platform/work_bitmaps.h"
#include "support/media_clips.h"
#include "support/model_fixture.h"

namespace {

namespace fs = std::filesystem;
using qm::generate::MediaRoad;
using qmtest::frameColour;

QImage solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class MediaGeneration : public qmtest::OneScreenGeneration {
protected:
    void SetUp() override
    {
        OneScreenGeneration::SetUp();
        media_ = root() / "桌面" / "图片";
        fs::create_directories(media_);
    }

    // A media file where an operator keeps it, and the name a record holds
    // for it (GBK).
    fs::path host(const char* name) const { return media_ / name; }
    std::string path(const char* name) const { return G(host(name).string()); }

    // The frame files of area a in the work folder.
    static std::set<std::string> framesOf(int a)
    {
        const qm::media::FrameFileRule rule = qm::media::FrameFileRule::forArea(0, 1, a);
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(qm::workbmp::inWorkDir("")))
            if (rule.owns(entry.path().filename().string()))
                names.insert(entry.path().filename().string());
        return names;
    }

    static std::set<std::string> frameNames(int a, int from, int to)
    {
        std::set<std::string> names;
        for (int k = from; k <= to; ++k)
            names.insert(qm::workbmp::areaFrame(0, 1, a, k));
        return names;
    }

    static QImage frame(int a, int k)
    {
        std::string error;
        QImage image = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaFrame(0, 1, a, k)), &error);
        EXPECT_FALSE(image.isNull()) << error;
        return image;
    }

    fs::path media_;
};

TEST(MediaRoads, PicturesAlwaysGifsByExtensionEverythingElseAsVideo)
{
    const struct {
        bool picture;
        const char* file;
        MediaRoad road;
    } cases[] = {
        {true, "a.gif", MediaRoad::Picture},  {true, "a.avi", MediaRoad::Picture}, {false, "a.gif", MediaRoad::Gif},
        {false, "A.GIF", MediaRoad::Gif},      {false, "a.Gif", MediaRoad::Gif},    {false, "a.AVI", MediaRoad::Video},
        {false, "a.mp4", MediaRoad::Video},    {false, "gif", MediaRoad::Video},    {false, "a.gif.bmp", MediaRoad::Video},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::generate::mediaRoadFor(c.picture, c.file), c.road) << c.file;
}

TEST(MediaRoads, VideoFramesAreTheViewersCount)
{
    const std::int64_t none = qm::video::kNoValue;
    const struct {
        std::int64_t stream, file;
        int num, den;
        std::int32_t frames;
    } cases[] = {
        {10'000'000, none, 25, 1, 250},       // the stream's own duration
        {0, 10'000'000, 25, 1, 250},          // else the file's
        {0, none, 25, 1, 0},                  // no duration: nothing to take
        {1'500'000, none, 25, 1, 38},         // 37.5 rounds to the even 38
        {2'500'000, none, 5, 1, 12},          // 12.5 rounds to the even 12
        {2'000'000, none, 30000, 1001, 60},   // 59.94
        {2'000'000, none, 0, 1, 16},          // an unknown rate counts as 8 per second
        {2'000'000, none, 25, 0, 16},
        {3'600'000'000, none, 25, 1, 32767},  // the track bar's longest range
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::generate::videoFramesToTake(c.stream, c.file, c.num, c.den), c.frames)
            << c.stream << " " << c.file << " " << c.num << "/" << c.den;
}

TEST_F(MediaGeneration, APictureOnSeries1IsItsLastFrameStretchedToTheInnerSize)
{
    // Red on the left half, blue on the right.
    ASSERT_TRUE(qmtest::convert({"-size", "50x50", "xc:red", "xc:blue", "+append", "BMP3:" + QString::fromStdString(host("宽图.bmp").string())}));
    screen(1);
    const int a = area(STypePicture, path("宽图.bmp"), 0, 0, 64, 32, 1);
    // An earlier rendering's frames are not left to pass for this file's.
    ASSERT_TRUE(qm::bmp::write24(qm::workbmp::inWorkDir(qm::workbmp::areaFrame(0, 1, a, 4)), solid(4, 4, Qt::green), nullptr));
    const auto made = generate(1);
    ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
    EXPECT_EQ(framesOf(a), frameNames(a, 1, 1));
    const QImage f = frame(a, 1);
    ASSERT_EQ(f.size(), QSize(62, 30));
    EXPECT_EQ(QColor(f.pixel(5, 15)), QColor(Qt::red));
    EXPECT_EQ(QColor(f.pixel(56, 15)), QColor(Qt::blue));
    const TjiemuProp& j = made.records[0].Programs[1];
    EXPECT_EQ(j.AreaPages[a], 1);
    EXPECT_EQ(j.AreaStripLength[a], 30);
    // The records given are not changed.
    EXPECT_EQ(prog().AreaPages[a], 0);
}

TEST_F(MediaGeneration, AGifUsedAsAPictureCountsItsFrames)
{
    ASSERT_TRUE(qmtest::makeGif(host("三帧.gif"), 3, 20, 10));
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        screen(series);
        const int a = area(STypePicture, path("三帧.gif"), 0, 0, 40, 20);
        const auto made = generate(series);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(made.records[0].Programs[1].AreaPages[a], 3);
        EXPECT_EQ(made.records[0].Programs[1].AreaStripLength[a], 3 * 20);
        if (series == 0) {
            EXPECT_EQ(framesOf(a), frameNames(a, 0, 2));
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(QColor(frame(a, k).pixel(30, 15)), frameColour(k)) << k;
        } else {
            // Only the last frame, stretched to the area.
            EXPECT_EQ(framesOf(a), frameNames(a, 1, 1));
            EXPECT_EQ(frame(a, 1).size(), QSize(40, 20));
            EXPECT_EQ(QColor(frame(a, 1).pixel(30, 15)), frameColour(2));
        }
    }
}

TEST_F(MediaGeneration, AnimationsAndColourfulTextOnSeries1WriteEveryFrameAtTheInnerSize)
{
    ASSERT_TRUE(qmtest::makeGif(host("five.gif"), 5, 30, 12));
    // Stored as the Windows program wrote it: the drive is the data root,
    // the name found whatever its letter case.
    const std::string stored = "D:\\" + G("桌面\\图片\\") + "FIVE.gif";
    for (const std::string& type : {STypeAnimation, STypeColorText}) {
        SCOPED_TRACE(qm::gbk::toUtf8(type));
        screen(1);
        const int a = area(type, stored, 64, 0, 64, 32, 1);
        const auto made = generate(1, 1);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(framesOf(a), frameNames(a, 1, 5));
        for (int k = 1; k <= 5; ++k) {
            const QImage f = frame(a, k);
            EXPECT_EQ(f.size(), QSize(62, 30)) << k;
            EXPECT_EQ(QColor(f.pixel(40, 20)), frameColour(k - 1)) << k;
            // The black corner grows with the frame: k pixels of 30 stretched to 62.
            EXPECT_EQ(QColor(f.pixel(0, 0)), QColor(Qt::black)) << k;
            EXPECT_EQ(QColor(f.pixel(2 * k + 2, 0)), frameColour(k - 1)) << k;
            // The preview copy while one is generated.
            EXPECT_TRUE(fs::exists(qm::workbmp::inBrowseDir(qm::workbmp::areaFrame(0, 1, a, k)))) << k;
        }
        EXPECT_EQ(made.records[0].Programs[1].AreaPages[a], 5);
        EXPECT_EQ(made.records[0].Programs[1].AreaStripLength[a], 5 * 30);
    }
}

TEST_F(MediaGeneration, TheOlderSeriesWritesEveryGifFrameFromZero)
{
    ASSERT_TRUE(qmtest::makeGif(host("十二帧.gif"), 12, 32, 16));
    const int a = area(STypeAnimation, path("十二帧.gif"), 0, 0, 32, 16);
    const auto made = generate(0);
    ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
    EXPECT_EQ(framesOf(a), frameNames(a, 0, 11));
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(QColor(frame(a, k).pixel(20, 10)), frameColour(k)) << k;
    EXPECT_EQ(made.records[0].Programs[1].AreaPages[a], 12);
    // Every frame has its band in the program picture, under the first.
    std::string error;
    const QImage picture = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::programPicture(0, 1)), &error);
    ASSERT_EQ(picture.size(), QSize(128, 13 * 64)) << error;
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(QColor(picture.pixel(20, k * 64 + 10)), frameColour(k - 1)) << k;
}

TEST_F(MediaGeneration, AVideoGivesEveryFrameFfprobeFinds)
{
    const fs::path clip = qmtest::makeClip({"media-ten.avi", 1, 10, "64x32", "mpeg4"});
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    const long probed = qmtest::probeFrameCount(clip);
    ASSERT_GT(probed, 1);
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        screen(series);
        const int a = area(STypeAnimation, clip.string(), 0, 0, 64, 32, series == 1 ? 1 : 0);
        prog().AreaKeepSize[a] = 5;
        const auto made = generate(series);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        const TjiemuProp& j = made.records[0].Programs[1];
        EXPECT_EQ(j.AreaPages[a], probed);
        EXPECT_EQ(j.AreaKeepSize[a], 1);
        const int first = series == 0 ? 0 : 1;
        EXPECT_EQ(framesOf(a), frameNames(a, first, first + static_cast<int>(probed) - 1));
        // The test pattern moves: the frames are not one frame repeated.
        const QImage head = frame(a, first), tail = frame(a, first + static_cast<int>(probed) - 1);
        EXPECT_EQ(head.size(), series == 0 ? QSize(64, 32) : QSize(62, 30));
        EXPECT_NE(head, tail);
    }
}

TEST_F(MediaGeneration, FilesThatGiveNothingRefuseTheGenerationNamingTheArea)
{
    qm::test::writeFile(host("坏动画.gif"), "GIF89a this is not a picture");
    qm::test::writeFile(host("坏视频.avi"), std::string(4096, 'x'));
    qm::test::writeFile(host("坏图片.bmp"), "BM\x10\x00");
    const struct {
        const char* name;
        std::string type;
        std::string file;
    } cases[] = {
        {"missing picture", STypePicture, path("不存在.bmp")},
        {"missing video", STypeAnimation, path("不存在.avi")},
        {"missing colourful text", STypeColorText, "Documents/" + G("炫彩字26-12-13_6_36_41.gif")},
        {"empty file name", STypeColorText, ""},
        {"damaged GIF", STypeAnimation, path("坏动画.gif")},
        {"damaged picture", STypePicture, path("坏图片.bmp")},
        {"undecodable video", STypeAnimation, path("坏视频.avi")},
    };
    for (const int series : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " series " + std::to_string(series));
            screen(series);
            area(STypeMultiLine, "", 0, 0, 64, 16);
            const int a = area(c.type, c.file, 64, 0, 64, 32);
            for (int k = 0; k <= 2; ++k)
                ASSERT_TRUE(qm::bmp::write24(qm::workbmp::inWorkDir(qm::workbmp::areaFrame(0, 1, a, k)),
                                             solid(8, 8, Qt::white), nullptr));
            const auto made = generate(series);
            ASSERT_FALSE(made.ok());
            const std::string said = qm::gbk::toUtf8(made.refusal);
            EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
            EXPECT_NE(said.find(qm::gbk::toUtf8(prog().AreaName[a])), std::string::npos) << said;
            EXPECT_TRUE(framesOf(a).empty());
            // The download refuses as well, and sends nothing.
            const auto download =
                qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
            EXPECT_EQ(download.refusal, made.refusal);
            EXPECT_TRUE(download.frames.empty());
        }
    }
}

TEST_F(MediaGeneration, TheNewerFamilyGoesOnWithoutAnAnimationThatGivesNothingNamingItOnce)
{
    // The newer family takes an animation's frames from its file as the
    // data is written and leaves out one that gives none, as it leaves out a
    // background file: the download goes on, the file named once however
    // many areas show it. A picture or colourful text that gives nothing
    // still refuses, as on the older families (see above).
    qm::test::writeFile(host("坏动画.gif"), "GIF89a this is not a picture");
    qm::test::writeFile(host("坏视频.avi"), std::string(4096, 'x'));
    ASSERT_TRUE(qmtest::makeGif(host("好动画.gif"), 3, 16, 8));
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"missing video", path("不存在.avi")},
        {"damaged GIF", path("坏动画.gif")},
        {"undecodable video", path("坏视频.avi")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen(2);
        const int good = area(STypeAnimation, path("好动画.gif"), 0, 0, 32, 16);
        const int bad = area(STypeAnimation, c.file, 32, 0, 32, 16);
        const int again = area(STypeAnimation, c.file, 64, 0, 32, 16);
        const qm::generate::PnDownload d = qm::generate::generatePnDownload(
            ScreenProps, 0, qm::generate::RenderContext::download(2), root() / "velmo");
        ASSERT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
        // The file named once, with the first area showing it, as the older
        // families name it, and the reason it gave nothing.
        ASSERT_EQ(d.exported.image.mediaErrors.size(), 1u);
        const std::string note = d.exported.image.mediaErrors[0];
        const std::string head = qm::image::areaLabel(0, 1, bad) + G("：分区“") + prog().AreaName[bad] + G("”的文件“") + c.file +
                                 G("”无法打开(File error 01。 ");
        EXPECT_EQ(note.rfind(head, 0), 0u) << qm::gbk::toUtf8(note);
        EXPECT_GT(note.size(), head.size() + G(")，已略去。").size()) << qm::gbk::toUtf8(note);
        EXPECT_EQ(note.substr(note.size() - G(")，已略去。").size()), G(")，已略去。")) << qm::gbk::toUtf8(note);
        EXPECT_FALSE(d.dataBlock.empty());
        EXPECT_EQ(framesOf(good), frameNames(good, 1, 1));
        // The areas left out show a dark first frame, as an area with no file.
        for (const int a : {bad, again}) {
            EXPECT_EQ(framesOf(a), frameNames(a, 1, 1)) << a;
            EXPECT_EQ(frame(a, 1), solid(32, 16, Qt::black)) << a;
        }
    }
    for (const std::string& type : {STypePicture, STypeColorText}) {
        SCOPED_TRACE(qm::gbk::toUtf8(type));
        screen(2);
        area(type, path("不存在.bmp"), 0, 0, 32, 16);
        const qm::generate::PnDownload d = qm::generate::generatePnDownload(
            ScreenProps, 0, qm::generate::RenderContext::download(2), root() / "velmo");
        EXPECT_FALSE(d.ok());
    }
}

TEST_F(MediaGeneration, ARefusedDownloadLeavesNoFrameFilesOfItsOwn)
{
    // Area 1's frames are written before area 2 is refused (its file is
    // missing): the refused download takes them away again.
    ASSERT_TRUE(qmtest::makeGif(host("三帧.gif"), 3, 16, 8));
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        screen(series);
        const int written = area(STypeAnimation, path("三帧.gif"), 0, 0, 64, 32);
        area(STypeAnimation, path("不存在.gif"), 64, 0, 64, 32);
        const auto download =
            qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
        ASSERT_FALSE(download.ok());
        EXPECT_TRUE(framesOf(written).empty());
    }
}

// An AVI of `frames` real frames of 16 x 16 at 10 a second (the test
// pattern, or one flat colour, quick to make in large numbers) whose
// headers claim `claimed` (36,000,000 take 1,000 hours): its main header's
// frame count and its stream header's length are written over. An empty
// path when ffmpeg could not make it.
fs::path aviClaiming(const fs::path& path, int frames, std::uint32_t claimed, bool flat = false)
{
    const QString source = flat ? "color=c=red:size=16x16:rate=10" : "testsrc=size=16x16:rate=10";
    if (!qmtest::runQuiet("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", source, "-frames:v",
                                     QString::number(frames), "-c:v", "mpeg4", "-g", "1000", "-pix_fmt", "yuv420p",
                                     QString::fromStdString(path.string())}))
        return {};
    std::string bytes = qm::test::readFile(path);
    const auto put = [&bytes, claimed](const char* chunk, std::size_t field) {
        const std::size_t at = bytes.find(chunk);
        if (at == std::string::npos || at + 8 + field + 4 > bytes.size())
            return false;
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + field + static_cast<std::size_t>(i)] = static_cast<char>((claimed >> (8 * i)) & 0xFF);
        return true;
    };
    if (!put("avih", 16) || !put("strh", 32))
        return {};
    qm::test::writeFile(path, bytes);
    return path;
}

TEST_F(MediaGeneration, AVideoGivesTheFramesItHoldsWhateverItsHeadersClaim)
{
    // 12 frames whose headers claim 36,000,000 (1,000 hours at 10 a
    // second): every series takes the 12 frames, the last not a repeat of
    // the first, and the newer family's work folder holds the last alone.
    const fs::path claiming = aviClaiming(host("十小时.avi"), 12, 36'000'000);
    const fs::path honest = aviClaiming(host("十二帧.avi"), 12, 12);
    ASSERT_FALSE(claiming.empty() || honest.empty()) << "ffmpeg could not make the clips";
    {
        qm::video::Decoder decoder;
        ASSERT_TRUE(decoder.open(claiming, nullptr));
        ASSERT_EQ(decoder.firstVideo().durationUs, 3'600'000'000'000LL);
    }
    for (const int series : {0, 1, 2}) {
        SCOPED_TRACE(series);
        screen(series);
        const int a = area(STypeAnimation, G(claiming.string()), 0, 0, 64, 32, series == 0 ? 0 : 1);
        const auto made = generate(series);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(made.records[0].Programs[1].AreaPages[a], 12);
        const int first = series == 0 ? 0 : 1;
        EXPECT_EQ(framesOf(a), frameNames(a, first, series == 2 ? first : first + 11));
        if (series < 2) {
            EXPECT_NE(frame(a, first), frame(a, first + 11));
        }
    }
    // The newer family's data holds the 12 frames, byte for byte as from
    // the clip whose headers say 12.
    const auto dataOf = [this](const fs::path& clip, const char* folder) {
        screen(2);
        area(STypeAnimation, G(clip.string()), 0, 0, 64, 32, 1);
        const qm::generate::PnDownload d = qm::generate::generatePnDownload(
            ScreenProps, 0, qm::generate::RenderContext::download(2), root() / folder);
        EXPECT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
        EXPECT_TRUE(d.exported.image.mediaErrors.empty());
        return d.dataBlock;
    };
    const std::vector<std::uint8_t> fromClaiming = dataOf(claiming, "甲"), fromHonest = dataOf(honest, "乙");
    EXPECT_FALSE(fromClaiming.empty());
    EXPECT_EQ(fromClaiming, fromHonest);
}

TEST_F(MediaGeneration, AVideoWhoseFramesTheCardCannotHoldIsRefusedFromItsStream)
{
    // 70,000 frames of 16 x 16 whose headers claim 100: more than any card
    // counts. Refused from the stream's own count, naming the file, before a
    // frame is decoded or written.
    const fs::path clip = aviClaiming(host("七万帧.avi"), 70'000, 100, true);
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    for (const int series : {1, 2}) {
        SCOPED_TRACE(series);
        screen(series);
        const int a = area(STypeAnimation, G(clip.string()), 0, 0, 16, 8);
        const auto made = generate(series);
        ASSERT_FALSE(made.ok());
        const std::string said = qm::gbk::toUtf8(made.refusal);
        EXPECT_NE(said.find("七万帧.avi"), std::string::npos) << said;
        EXPECT_NE(said.find("65536"), std::string::npos) << said;
        EXPECT_TRUE(framesOf(a).empty());
    }
}

TEST_F(MediaGeneration, AVideoLongerThanTheOlderSeriesProgramPictureIsRefusedBeforeDecoding)
{
    // 300 frames: 301 bands of 64 rows do not fit a picture of 16384 rows.
    const fs::path clip = qmtest::makeClip({"media-long.avi", 1, 300, "16x16", "mpeg4"});
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    const int a = area(STypeAnimation, clip.string(), 0, 0, 16, 16);
    const auto made = generate(0);
    ASSERT_FALSE(made.ok());
    const std::string said = qm::gbk::toUtf8(made.refusal);
    EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
    EXPECT_NE(said.find("300"), std::string::npos) << said;
    EXPECT_TRUE(framesOf(a).empty());
    // Series 1 has no such picture: every frame is written.
    screen(1);
    const int b = area(STypeAnimation, clip.string(), 0, 0, 16, 16);
    const auto pn = generate(1);
    ASSERT_TRUE(pn.ok()) << qm::gbk::toUtf8(pn.refusal);
    EXPECT_EQ(pn.records[0].Programs[1].AreaPages[b], 300);
    EXPECT_EQ(framesOf(b).size(), 300u);
}

// Every file name in a folder, for checking that nothing was left there.
std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(MediaGeneration, AGifWithMoreFramesThanTheOlderSeriesPictureHoldsIsRefusedBeforeAnyIsWritten)
{
    // 40 frames of 1024 x 1024, one flat colour: a small file that would
    // split into 120 MB of frames, and 41 bands of 512 rows do not fit a
    // program picture of 16384 rows.
    const QImage flat = solid(1024, 1024, QColor(200, 90, 0));
    std::string error;
    ASSERT_TRUE(qm::gif::write(host("巨帧.gif"), std::vector<qm::gif::Frame>(40, {flat, 10}),
                               qm::gif::PaletteMode::Global, &error))
        << error;
    ASSERT_LT(fs::file_size(host("巨帧.gif")), 2'000'000u);
    for (const std::string& type : {STypeAnimation, STypePicture}) {
        SCOPED_TRACE(qm::gbk::toUtf8(type));
        screen(0);
        ScreenProps[0].HeightDots = 512;
        const int a = area(type, path("巨帧.gif"), 0, 0, 64, 32);
        const std::set<std::string> before = filesIn(qm::workbmp::inWorkDir(""));
        // Frames and preview copies of an earlier rendering go as well.
        const std::string old = qm::workbmp::areaFrame(0, 1, a, 3);
        for (const fs::path& copy : {qm::workbmp::inWorkDir(old), qm::workbmp::inBrowseDir(old)})
            ASSERT_TRUE(qm::bmp::write24(copy, solid(8, 8, Qt::white), nullptr));

        const auto made = generate(0, 1);
        ASSERT_FALSE(made.ok());
        const std::string said = qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
        EXPECT_NE(said.find(qm::gbk::toUtf8(prog().AreaName[a])), std::string::npos) << said;
        EXPECT_NE(said.find("40"), std::string::npos) << said;
        EXPECT_EQ(filesIn(qm::workbmp::inWorkDir("")), before);
        EXPECT_FALSE(fs::exists(qm::workbmp::inBrowseDir(old)));
    }
}

// The largest file this process may write, for a test's duration: a write
// past it fails (EFBIG) instead of filling the disk.
class FileSizeBound {
public:
    explicit FileSizeBound(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit bound = saved_;
        bound.rlim_cur = std::min(bytes, saved_.rlim_max);
        setrlimit(RLIMIT_FSIZE, &bound);
    }
    ~FileSizeBound()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit saved_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

TEST_F(MediaGeneration, GifFramesAreWrittenAtTheAreasSizeWhateverScreenTheFileDeclares)
{
    // Three frames of 30 x 12 on a declared screen of 4096 x 4096: written
    // at the screen's size, each frame file would be 48 MB.
    ASSERT_TRUE(qmtest::makeGif(host("大屏幕.gif"), 3, 30, 12));
    std::string bytes = qm::test::readFile(host("大屏幕.gif"));
    bytes[6] = bytes[8] = 0;
    bytes[7] = bytes[9] = 0x10;
    qm::test::writeFile(host("大屏幕.gif"), bytes);
    const FileSizeBound bound(1 << 20);
    for (const int series : {0, 1, 2}) {
        SCOPED_TRACE(series);
        screen(series);
        const int a = area(STypeAnimation, path("大屏幕.gif"), 0, 0, 64, 32, series == 0 ? 0 : 1);
        const auto made = generate(series, 1);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(made.records[0].Programs[1].AreaPages[a], 3);
        // The newer family's work folder gets the last frame alone: its
        // card takes the frames from the file as the data is written.
        const int first = series == 0 ? 0 : 1, written = series == 2 ? 1 : 3;
        EXPECT_EQ(framesOf(a), frameNames(a, first, first + written - 1));
        for (int k = first; k < first + written; ++k) {
            const QImage f = frame(a, k);
            EXPECT_EQ(f.size(), series == 0 ? QSize(64, 32) : QSize(62, 30)) << k;
            // The frames cover the screen's corner only: the rest is black.
            EXPECT_EQ(QColor(f.pixel(f.width() - 1, f.height() - 1)), QColor(Qt::black)) << k;
        }
    }
}

TEST_F(MediaGeneration, VideoFramesAreWrittenAtTheAreasSize)
{
    // A 320 x 240 clip in a 64 x 32 area: every frame is scaled as it is
    // decoded, never written at the video's own size (225 KB a frame).
    const fs::path clip = qmtest::makeClip({"media-large.avi", 1, 5, "320x240", "mpeg4"});
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    const FileSizeBound bound(200 * 1024);
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        screen(series);
        const int a = area(STypeAnimation, clip.string(), 0, 0, 64, 32, series == 1 ? 1 : 0);
        const auto made = generate(series);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        const int pages = made.records[0].Programs[1].AreaPages[a];
        ASSERT_GT(pages, 1);
        const int first = series == 0 ? 0 : 1;
        for (int k = first; k < first + pages; ++k)
            EXPECT_EQ(frame(a, k).size(), series == 0 ? QSize(64, 32) : QSize(62, 30)) << k;
    }
}

TEST_F(MediaGeneration, FramesTheCardCannotHoldAreRefusedBeforeAnyIsWrittenOnEverySeries)
{
    // Series 1: 1,200 frames of a 256 x 128 area need 1,200 x 128 rows x 31
    // bytes, more than the 4.5 MB flash image. The newer family counts
    // frames in 16 bits. The older series' program picture has room for
    // 255 bands of 64 rows.
    const auto flatGif = [this](const char* name, int frames) {
        std::string error;
        return qm::gif::write(host(name), std::vector<qm::gif::Frame>(static_cast<std::size_t>(frames),
                                                                      {solid(2, 2, QColor(200, 90, 0)), 1}),
                              qm::gif::PaletteMode::Global, &error);
    };
    ASSERT_TRUE(flatGif("千二帧.gif", 1200));
    ASSERT_TRUE(flatGif("六万帧.gif", 65536));
    const struct {
        int series;
        const char* file;
    } cases[] = {{1, "千二帧.gif"}, {2, "六万帧.gif"}, {0, "千二帧.gif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " series " + std::to_string(c.series));
        screen(c.series);
        ScreenProps[0].WidthDots = 256;
        ScreenProps[0].HeightDots = c.series == 0 ? 64 : 128;
        const int a = area(STypeAnimation, path(c.file), 0, 0, 256, c.series == 0 ? 64 : 128);
        const auto made = generate(c.series);
        ASSERT_FALSE(made.ok());
        const std::string said = qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
        EXPECT_TRUE(framesOf(a).empty());
    }
}

// The newer family stands a colourful-text area's pages one under the
// other in one work bitmap: pages taller together than a bitmap may be are
// refused naming the area and its file, before the bitmap is made.
TEST_F(MediaGeneration, ColourfulTextTallerThanABitmapIsRefusedNamingTheAreaAndTheFile)
{
    std::string error;
    ASSERT_TRUE(qm::gif::write(host("千帧炫彩.gif"),
                               std::vector<qm::gif::Frame>(1100, {solid(2, 2, QColor(200, 90, 0)), 1}),
                               qm::gif::PaletteMode::Global, &error))
        << error;
    screen(2);
    const int a = area(STypeColorText, path("千帧炫彩.gif"), 0, 0, 32, 16);
    const qm::generate::PnDownload d = qm::generate::generatePnDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(2), root() / "velmo");
    ASSERT_FALSE(d.ok());
    const std::string said = qm::gbk::toUtf8(d.refusal);
    EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)) + "：分区“分区1”的文件“" +
                             host("千帧炫彩.gif").string() + "”有1100帧",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find("17600"), std::string::npos) << said;
}

// A disk that fills while a file's frames are written is no fault of the
// file: the refusal says the frames could not be written, on every family
// and for animations and colourful text alike, and the newer family does
// not go on without the animation as it does for a file that gives nothing.
TEST_F(MediaGeneration, AFullDiskWhileFramesAreSplitIsNotAnUnreadableFile)
{
    ASSERT_TRUE(qmtest::makeGif(host("满盘动画.gif"), 3, 64, 32));
    for (const int series : {0, 1, 2}) {
        for (const std::string& type : {STypeAnimation, STypeColorText}) {
            SCOPED_TRACE(qm::gbk::toUtf8(type) + " series " + std::to_string(series));
            screen(series);
            const int a = area(type, path("满盘动画.gif"), 0, 0, 64, 32);
            std::string refusal;
            {
                // Frame files of 64 x 32 (6 KB) no longer fit.
                rlimit old{};
                ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
                const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit small = old;
                small.rlim_cur = 1024;
                ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
                if (series >= 2)
                    refusal = qm::generate::generatePnDownload(ScreenProps, 0,
                                                               qm::generate::RenderContext::download(2), root() / "velmo")
                                  .refusal;
                else
                    refusal = generate(series).refusal;
                setrlimit(RLIMIT_FSIZE, &old);
                std::signal(SIGXFSZ, oldHandler);
            }
            const std::string said = qm::gbk::toUtf8(refusal);
            EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
            EXPECT_NE(said.find("的画面无法写出"), std::string::npos) << said;
            EXPECT_EQ(said.find("读不出画面"), std::string::npos) << said;
            EXPECT_TRUE(framesOf(a).empty());
        }
    }
}

// Videos whose pictures are larger than a frame may be: one declaring
// 8192 x 8192 in its header, and an MJPEG AVI whose header says 64 x 32
// while its frames from the 11th are 8192 x 8192. Neither is taken with the
// frames before the large ones; each is refused, or on the newer family
// left out, saying that a frame is too large.
TEST_F(MediaGeneration, AVideoOverTheLargestFrameIsRefusedAsTooLarge)
{
    const auto jpeg = [](const fs::path& file, const char* size) {
        return qmtest::runQuiet("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                           QString("color=c=blue:size=") + size, "-frames:v", "1",
                                           QString::fromStdString(file.string())});
    };
    const fs::path frames = root() / "帧";
    fs::create_directories(frames);
    ASSERT_TRUE(jpeg(frames / "01.jpg", "64x32"));
    ASSERT_TRUE(jpeg(frames / "11.jpg", "8192x8192"));
    for (int k = 2; k <= 12; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.jpg", k);
        if (k != 11)
            fs::copy_file(frames / (k <= 10 ? "01.jpg" : "11.jpg"), frames / name);
    }
    ASSERT_TRUE(qmtest::runQuiet("ffmpeg", {"-v", "error", "-nostdin", "-y", "-framerate", "10", "-i",
                                            QString::fromStdString((frames / "%02d.jpg").string()), "-c:v", "copy",
                                            QString::fromStdString(host("后面变大.avi").string())}));
    ASSERT_TRUE(qmtest::runQuiet("ffmpeg", {"-v", "error", "-nostdin", "-y", "-framerate", "1", "-i",
                                            QString::fromStdString((frames / "11.jpg").string()), "-c:v", "copy",
                                            QString::fromStdString(host("八千见方.avi").string())}));
    for (const char* file : {"后面变大.avi", "八千见方.avi"}) {
        for (const int series : {0, 1, 2}) {
            SCOPED_TRACE(std::string(file) + " series " + std::to_string(series));
            screen(series);
            const int a = area(STypeAnimation, path(file), 0, 0, 64, 32);
            std::string said;
            if (series >= 2) {
                const qm::generate::PnDownload d = qm::generate::generatePnDownload(
                    ScreenProps, 0, qm::generate::RenderContext::download(2), root() / "velmo");
                ASSERT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
                ASSERT_EQ(d.exported.image.mediaErrors.size(), 1u);
                said = qm::gbk::toUtf8(d.exported.image.mediaErrors[0]);
                EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a) + G("：分区“") + prog().AreaName[a] +
                                                     G("”的文件“")) + host(file).string() + "”无法打开(File error 01。 ",
                                     0),
                          0u)
                    << said;
            } else {
                const auto made = generate(series);
                ASSERT_FALSE(made.ok());
                said = qm::gbk::toUtf8(made.refusal);
                EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
                EXPECT_TRUE(framesOf(a).empty());
            }
            EXPECT_TRUE(said.find("larger than a frame may have") != std::string::npos ||
                        said.find("8192 x 8192 pixels, more than a frame may have") != std::string::npos)
                << said;
            EXPECT_EQ(said.find("gives no frame"), std::string::npos) << said;
        }
    }
}

TEST_F(MediaGeneration, AVideoLongerThanSeries1HoldsIsRefusedBeforeDecoding)
{
    // 1,200 frames of a 256 x 128 area: more than the flash image holds.
    const fs::path clip = qmtest::makeClip({"media-fast.avi", 2, 600, "16x16", "mpeg4"});
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    screen(1);
    ScreenProps[0].WidthDots = 256;
    ScreenProps[0].HeightDots = 128;
    const int a = area(STypeAnimation, clip.string(), 0, 0, 256, 128);
    const auto made = generate(1);
    ASSERT_FALSE(made.ok());
    const std::string said = qm::gbk::toUtf8(made.refusal);
    EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
    EXPECT_NE(said.find("1200"), std::string::npos) << said;
    EXPECT_TRUE(framesOf(a).empty());
}

TEST_F(MediaGeneration, PlaylistsAndListsNamingAFifoAreRefusedWithoutWaitingForIt)
{
    // Opening a FIFO waits for a writer that never comes: a decoder that
    // followed one of these lists would hang here, and the alarm ends the
    // test binary instead of letting it block the run for ever.
    alarm(300);
    const fs::path fifo = media_ / "管道.ts";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    qm::test::writeFile(media_ / "播放列表.m3u8",
                        "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n管道.ts\n#EXT-X-ENDLIST\n");
    qm::test::writeFile(media_ / "播放列表.avi",
                        "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n管道.ts\n#EXT-X-ENDLIST\n");
    qm::test::writeFile(media_ / "片段列表.ffconcat", "ffconcat version 1.0\nfile '管道.ts'\nfile '管道.ts'\n");
    for (const char* name : {"播放列表.m3u8", "播放列表.avi", "片段列表.ffconcat", "管道.ts"}) {
        for (const int series : {0, 1}) {
            SCOPED_TRACE(std::string(name) + " series " + std::to_string(series));
            screen(series);
            const int a = area(STypeAnimation, path(name), 0, 0, 64, 32);
            const auto made = generate(series);
            ASSERT_FALSE(made.ok());
            const std::string said = qm::gbk::toUtf8(made.refusal);
            EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
            // The pipe itself is named as what it is, not as missing.
            if (std::string(name) == "管道.ts") {
                EXPECT_NE(said.find("”是命名管道，不是普通文件，下载已取消。"), std::string::npos) << said;
            }
            EXPECT_TRUE(framesOf(a).empty());
        }
    }
    alarm(0);
}

TEST_F(MediaGeneration, AnAreaWithNoFileHasNoPagesAndNoOldFrameReachesTheCard)
{
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        screen(series);
        const int a = area(STypePicture, "C:\\321123.bmp", 0, 0, 64, 32);
        const int b = area(STypeAnimation, "C:\\Program Files\\321123.bmp", 64, 0, 64, 32);
        prog().AreaPages[a] = prog().AreaPages[b] = 7;
        // Bright frames left by an earlier rendering.
        for (const int area : {a, b})
            for (int k = 0; k <= 1; ++k)
                ASSERT_TRUE(qm::bmp::write24(qm::workbmp::inWorkDir(qm::workbmp::areaFrame(0, 1, area, k)),
                                             solid(64, 32, Qt::white), nullptr));
        const auto made = generate(series);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(made.records[0].Programs[1].AreaPages[a], 0);
        EXPECT_EQ(made.records[0].Programs[1].AreaPages[b], 0);
        std::string error;
        const QImage picture = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::programPicture(0, 1)), &error);
        ASSERT_FALSE(picture.isNull()) << error;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                ASSERT_EQ(picture.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
        const auto download =
            qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
        EXPECT_TRUE(download.ok()) << qm::gbk::toUtf8(download.refusal);
    }
}

TEST_F(MediaGeneration, TheGenerateToolFindsTheMediaOfASavedProject)
{
    // The names an operator's project holds: a picture chosen in a Chinese
    // folder (Windows path), a colourful-text GIF under the name the editor
    // gives it (relative to the data root), and the same GIF as an animation.
    const std::string colourGif = "Documents/" + G("炫彩字26-12-13_6_36_41.gif");
    fs::create_directories(root() / "Documents");
    ASSERT_TRUE(qmtest::makeGif(qm::paths::fromStored(colourGif), 5, 32, 16));
    ASSERT_TRUE(qmtest::convert({"-size", "30x20", "gradient:red-blue", "PNG24:" + QString::fromStdString(host("渐变.png").string())}));
    const fs::path clip = qmtest::makeClip({"media-tool.avi", 1, 5, "32x16", "mpeg4"});
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        screen(series);
        // Windows paths: on the tool's side the drive is its data root.
        area(STypePicture, "C:\\" + G("桌面\\图片\\渐变.png"), 0, 0, 32, 32);
        area(STypeAnimation, "C:\\" + G("Documents\\炫彩字26-12-13_6_36_41.gif"), 32, 0, 32, 32);
        area(STypeColorText, colourGif, 64, 0, 32, 32);
        area(STypeAnimation, clip.string(), 96, 0, 32, 32);   // an absolute host path (ASCII)
        const auto g = qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
        ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);

        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        const fs::path outRoot = out.path().toStdString();
        const fs::path project = outRoot / "媒体.vmp";
        ASSERT_TRUE(qmtest::saveProjectAs(project));
        fs::create_directories(outRoot / "桌面" / "图片");
        fs::create_directories(outRoot / "Documents");
        fs::copy_file(host("渐变.png"), outRoot / "桌面" / "图片" / "渐变.png");
        fs::copy_file(qm::paths::fromStored(colourGif), outRoot / "Documents" / "炫彩字26-12-13_6_36_41.gif");
        std::string said;
        ASSERT_EQ(qmtest::runGenerateTool(project, outRoot, &said), 0) << said;
        const std::string image = qm::test::readFile(outRoot / "image.bin");
        EXPECT_EQ(image, std::string(g.image.begin(), g.image.end()));
        EXPECT_EQ(qm::test::readFile(outRoot / "table.bin"), std::string(g.table.begin(), g.table.end()));
        // The frames it wrote stay in its own work folder.
        EXPECT_TRUE(fs::exists(outRoot / "Program Files" / "DocFuments" / qm::workbmp::areaFrame(0, 1, 2, series == 0 ? 4 : 5)));

        // Without the picture it refuses, naming the area, and writes nothing.
        fs::remove(outRoot / "桌面" / "图片" / "渐变.png");
        fs::remove(outRoot / "frames.hex");
        EXPECT_EQ(qmtest::runGenerateTool(project, outRoot, &said), 1);
        EXPECT_NE(said.find(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, 1))), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(outRoot / "frames.hex"));
    }
}

} // namespace
