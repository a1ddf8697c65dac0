// The FFmpeg decoder over clips made at test time: what it reports of a
// file, every frame in order, stepping back and forth, seeking, copying the
// frame out, and clean refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>

#include "platform/gui/video_decoder.h"
#include "support/media_clips.h"

using qm::video::Decoder;
using qm::video::kNoValue;
using qm::video::SeekFlag;

namespace {

struct ClipCase {
    qmtest::ClipRecipe recipe;
    std::string format; // a part of the container's short name
};

const ClipCase kClips[] = {
    {{"pattern.avi"}, "avi"},
    {{"pattern.mp4"}, "mp4"},
    {{"small.mkv", 1, 10, "64x48", "mjpeg"}, "matroska"},
};

void openClip(const qmtest::ClipRecipe& recipe, Decoder& decoder)
{
    const auto path = qmtest::makeClip(recipe);
    EXPECT_FALSE(path.empty()) << "ffmpeg could not make " << recipe.name;
    std::string error;
    EXPECT_TRUE(decoder.open(path, &error)) << error;
}

} // namespace

TEST(VideoDecoder, ReportsTheFileAndDecodesEveryFrameInOrder)
{
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.recipe.name);
        const auto path = qmtest::makeClip(c.recipe);
        ASSERT_FALSE(path.empty());
        Decoder decoder;
        std::string error;
        ASSERT_TRUE(decoder.open(path, &error)) << error;

        EXPECT_EQ(decoder.fileSize(), static_cast<std::int64_t>(std::filesystem::file_size(path)));
        EXPECT_NE(decoder.formatName().find(c.format), std::string::npos) << decoder.formatName();
        EXPECT_NEAR(static_cast<double>(decoder.durationUs()), c.recipe.seconds * 1e6, 50000.0);
        ASSERT_TRUE(decoder.hasVideo());
        EXPECT_EQ(decoder.videoStreamCount(), 1);
        const auto info = decoder.firstVideo();
        EXPECT_TRUE(info.isVideo);
        EXPECT_EQ(info.rateNum, c.recipe.fps);
        EXPECT_EQ(info.rateDen, 1);
        const int width = std::stoi(c.recipe.size);
        EXPECT_EQ(info.width, width);
        EXPECT_EQ(info.height, std::stoi(c.recipe.size.substr(c.recipe.size.find('x') + 1)));

        // No frame yet.
        QImage frame;
        EXPECT_EQ(decoder.lastTimestampUs(), kNoValue);
        EXPECT_FALSE(decoder.copyFrame(&frame));

        long frames = 0;
        std::int64_t previous = -1;
        while (decoder.decodeNext()) {
            const std::int64_t t = decoder.lastTimestampUs();
            EXPECT_EQ(t, frames * 1000000 / c.recipe.fps) << "frame " << frames;
            EXPECT_GT(t, previous);
            previous = t;
            ++frames;
        }
        EXPECT_EQ(frames, qmtest::probeFrameCount(path));
        EXPECT_EQ(decoder.counters().nextDecodes, frames);
        EXPECT_EQ(decoder.counters().seeks, 0);
        // The last frame stays available after the end.
        ASSERT_TRUE(decoder.copyFrame(&frame));
        EXPECT_EQ(frame.format(), QImage::Format_RGB32);
        EXPECT_EQ(frame.width(), info.width);
    }
}

TEST(VideoDecoder, CountsTheFramesOfItsStreamWithoutDecodingOne)
{
    // On every container the count is what ffprobe decodes, none of the
    // frames decoded; counting stops once past the bound.
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.recipe.name);
        const auto path = qmtest::makeClip(c.recipe);
        ASSERT_FALSE(path.empty());
        const long probed = qmtest::probeFrameCount(path);
        ASSERT_GT(probed, 3);
        Decoder decoder;
        ASSERT_TRUE(decoder.open(path, nullptr));
        EXPECT_EQ(decoder.countFrames(100000), probed);
        EXPECT_EQ(decoder.counters().framesDecoded, 0);
        ASSERT_TRUE(decoder.open(path, nullptr));
        EXPECT_EQ(decoder.countFrames(2), 3);
    }
    Decoder none;
    EXPECT_EQ(none.countFrames(10), -1);
}

TEST(VideoDecoder, StepsBackAndForthAndSeeksToTheFrameAtTheTarget)
{
    const ClipCase& c = kClips[1]; // B-frames and a key frame every 10 frames
    Decoder decoder;
    openClip(c.recipe, decoder);
    const std::int64_t frameUs = 1000000 / c.recipe.fps;
    for (int i = 0; i <= 10; ++i)
        ASSERT_TRUE(decoder.decodeNext());
    ASSERT_EQ(decoder.lastTimestampUs(), 10 * frameUs);

    // Back over a key frame, then once more, then forward again in sequence.
    struct Move {
        bool forward;
        int frame;
    };
    const Move moves[] = {{false, 9}, {false, 8}, {true, 9}, {true, 10}, {true, 11}, {false, 10}};
    for (const Move& m : moves) {
        ASSERT_TRUE(m.forward ? decoder.decodeNext() : decoder.decodePrev()) << m.frame;
        EXPECT_EQ(decoder.lastTimestampUs(), m.frame * frameUs);
    }
    EXPECT_EQ(decoder.counters().seeks, 0); // the steps seek only inside the decoder
    EXPECT_EQ(decoder.counters().prevDecodes, 3);

    // A seek lands before the target; decoding reaches the frame at it.
    for (int target : {37, 3, 0}) {
        ASSERT_TRUE(decoder.seek(target * frameUs, SeekFlag::None));
        ASSERT_TRUE(decoder.decodeNext());
        EXPECT_LE(decoder.lastTimestampUs(), target * frameUs);
        while (decoder.lastTimestampUs() < target * frameUs)
            ASSERT_TRUE(decoder.decodeNext());
        EXPECT_EQ(decoder.lastTimestampUs(), target * frameUs);
    }
    EXPECT_EQ(decoder.counters().seeks, 3);

    // The first frame has nothing before it and stays shown.
    EXPECT_FALSE(decoder.decodePrev());
    EXPECT_EQ(decoder.lastTimestampUs(), 0);
}

TEST(VideoDecoder, CopiesTheFrameAtItsSizeOrScaled)
{
    Decoder decoder;
    openClip(kClips[0].recipe, decoder);
    ASSERT_TRUE(decoder.decodeNext());
    QImage full;
    QImage small;
    ASSERT_TRUE(decoder.copyFrame(&full));
    ASSERT_TRUE(decoder.copyFrame(&small, QSize(64, 32)));
    EXPECT_EQ(full.size(), QSize(320, 240));
    EXPECT_EQ(small.size(), QSize(64, 32));
    // ffmpeg's own picture of the first frame, pixel for pixel within the
    // rounding of the colour conversion.
    QByteArray rgb;
    ASSERT_TRUE(qmtest::runQuiet("ffmpeg", {"-v", "error", "-nostdin", "-i",
                                            QString::fromStdString(qmtest::makeClip(kClips[0].recipe).string()),
                                            "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"},
                                 &rgb));
    ASSERT_EQ(rgb.size(), 320 * 240 * 3);
    int worst = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const QRgb p = full.pixel(x, y);
            ASSERT_EQ(qAlpha(p), 255);
            const auto* ref = reinterpret_cast<const unsigned char*>(rgb.constData()) + (y * 320 + x) * 3;
            worst = std::max({worst, std::abs(qRed(p) - ref[0]), std::abs(qGreen(p) - ref[1]),
                              std::abs(qBlue(p) - ref[2])});
        }
    EXPECT_LE(worst, 3);
    // The scaled copy takes nearest pixels: its corner is the full picture's corner.
    const QRgb a = small.pixel(0, 0);
    const QRgb b = full.pixel(0, 0);
    EXPECT_NEAR(qRed(a), qRed(b), 3);
    EXPECT_NEAR(qGreen(a), qGreen(b), 3);
}

TEST(VideoDecoder, RefusesWhatIsNotAVideoAndStaysUsable)
{
    const auto folder = qmtest::clipFolder();
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty.avi", ""},
        {"text.avi", "This is a plain text file, not a video.\n"},
        {"riff.avi", std::string("RIFF\x10\0\0\0AVI LIST\xff\xff\xff\x7f", 20)},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        std::ofstream(folder / name, std::ios::binary) << content;
        Decoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.open(folder / name, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(decoder.isOpen());
        EXPECT_FALSE(decoder.decodeNext());
        EXPECT_FALSE(decoder.decodePrev());
        EXPECT_FALSE(decoder.seek(0, SeekFlag::Any));
        EXPECT_EQ(decoder.durationUs(), kNoValue);
        // The same decoder opens a real clip afterwards.
        EXPECT_TRUE(decoder.open(qmtest::makeClip(kClips[0].recipe), &error)) << error;
        EXPECT_TRUE(decoder.decodeNext());
    }
    Decoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.open(folder / "missing.avi", &error));
    EXPECT_FALSE(error.empty());
}

TEST(VideoDecoder, OpensTheSameClipFromMemory)
{
    const auto path = qmtest::makeClip(kClips[2].recipe);
    ASSERT_FALSE(path.empty());
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Decoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.openBytes(bytes, &error)) << error;
    EXPECT_EQ(decoder.fileSize(), static_cast<std::int64_t>(bytes.size()));
    long frames = 0;
    while (decoder.decodeNext())
        ++frames;
    EXPECT_EQ(frames, qmtest::probeFrameCount(path));
}


TEST(VideoDecoder, OpensNoFileThatCouldBlockAndFollowsNoList)
{
    // A decoder that opened the FIFO would wait for ever for a writer; the
    // alarm then ends the binary rather than the whole run.
    alarm(300);
    const auto folder = qmtest::clipFolder() / "列表";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo((folder / "管道.ts").c_str(), 0600), 0);
    // A real clip beside it: the lists are refused for what they are, not
    // for naming something unreadable.
    std::filesystem::copy_file(qmtest::makeClip(kClips[0].recipe), folder / "片段.avi");
    const std::string hls = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n";
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"管道播放列表.m3u8", hls + "管道.ts\n#EXT-X-ENDLIST\n"},
        {"片段播放列表.m3u8", hls + "片段.avi\n#EXT-X-ENDLIST\n"},
        {"播放列表.avi", hls + "管道.ts\n#EXT-X-ENDLIST\n"},
        {"列表.ffconcat", "ffconcat version 1.0\nfile '管道.ts'\n"},
        {"片段列表.ffconcat", "ffconcat version 1.0\nfile '片段.avi'\n"},
    };
    for (const auto& [name, content] : lists)
        std::ofstream(folder / name, std::ios::binary) << content;
    std::vector<std::filesystem::path> refused = {folder / "管道.ts", "/dev/zero", folder};
    for (const auto& [name, content] : lists)
        refused.push_back(folder / name);
    for (const auto& path : refused) {
        SCOPED_TRACE(path.string());
        Decoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.open(path, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(decoder.isOpen());
    }
    alarm(0);
}

TEST(VideoDecoder, GivesUpOnceItsDeadlineHasPassed)
{
    const auto clip = qmtest::makeClip(kClips[0].recipe);
    ASSERT_FALSE(clip.empty());
    qm::video::Limits limits;
    limits.deadline = std::chrono::milliseconds(0);
    Decoder late(limits);
    std::string error;
    EXPECT_FALSE(late.open(clip, &error));
    EXPECT_FALSE(error.empty());
    Decoder decoder;
    EXPECT_TRUE(decoder.open(clip, &error)) << error;
}

TEST(VideoDecoder, RefusesAPictureLargerThanAnyFrameShown)
{
    // A GIF under a video's name whose logical screen is 16384 x 12288 (a
    // fuzz find): FFmpeg would compose 768 MB frames, several while probing.
    const char* source = std::getenv("QINGMU_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const auto file = qmtest::clipFolder() / "超大屏幕.avi";
    {
        std::ifstream in(std::string(source) + "/tests/platform_gui/gif/超大屏幕上的恢复帧.gif", std::ios::binary);
        ASSERT_TRUE(in);
        std::ofstream(file, std::ios::binary) << in.rdbuf();
    }
    // Opened or not, it gives no frame.
    Decoder decoder;
    std::string error;
    if (decoder.open(file, &error)) {
        EXPECT_FALSE(decoder.decodeNext());
        QImage frame;
        EXPECT_FALSE(decoder.copyFrame(&frame));
    }
}
