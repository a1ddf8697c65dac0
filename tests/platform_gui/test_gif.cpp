#include "platform/gui/gif.h"

#include "gui_test_util.h"
#include "environment/test_paths.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

const QRgb kBlackRgb = qRgb(0, 0, 0);
const QRgb kRedRgb = qRgb(255, 0, 0);
const QRgb kBlueRgb = qRgb(0, 0, 255);
const QRgb kYellowRgb = qRgb(255, 255, 0);
const QRgb kLimeRgb = qRgb(0, 255, 0);

// Rows of a 4 x 4 picture as letters: K black, R red, B blue, Y yellow, L lime.
QImage picture(const std::vector<const char*>& rows)
{
    QImage image(4, static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][x];
            image.setPixel(x, y, c == 'R' ? kRedRgb : c == 'B' ? kBlueRgb : c == 'Y' ? kYellowRgb : c == 'L' ? kLimeRgb : kBlackRgb);
        }
    return image;
}

// Rows of any width, letters as picture() has them.
QImage rowsPicture(const std::vector<const char*>& rows)
{
    QImage image(static_cast<int>(std::strlen(rows[0])), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][x];
            image.setPixel(x, y, c == 'R' ? kRedRgb : c == 'B' ? kBlueRgb : c == 'Y' ? kYellowRgb : c == 'L' ? kLimeRgb : kBlackRgb);
        }
    return image;
}

QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 255) / std::max(1, w - 1), (y * 255) / std::max(1, h - 1), (x * y) & 0xFF));
    return image;
}

class GifTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmtest::ensureGuiApp();
        ASSERT_TRUE(dir_.isValid());
    }
    QString file(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(GifTest, ReadsImageMagickAnimationWithTransparencyAndDisposal)
{
    // Frame 1: red screen. Frame 2: a 2 x 2 blue block at (1, 1) whose top-left
    // pixel is transparent, restored to the previous picture afterwards.
    // Frame 3: two yellow pixels at (0, 0), cleared to the background
    // afterwards. Frame 4: one lime pixel at (3, 3).
    const QString out = file("im.gif");
    const auto r = qmtest::runTool(
        "convert", {"-dispose", "None", "-delay", "10", "-size", "4x4", "xc:red",
                    "-dispose", "Previous", "-delay", "20", "-page", "+1+1",
                    "(", "-size", "2x2", "xc:blue", "-fill", "magenta", "-draw", "point 0,0", "-transparent", "magenta", ")",
                    "-dispose", "Background", "-delay", "30", "-page", "+0+0", "(", "-size", "2x1", "xc:yellow", ")",
                    "-dispose", "None", "-delay", "40", "-page", "+3+3", "(", "-size", "1x1", "xc:lime", ")",
                    "-loop", "0", out});
    ASSERT_TRUE(r.started) << "ImageMagick missing";
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    qm::gif::Animation anim;
    std::string error;
    ASSERT_TRUE(qm::gif::read(out.toStdString(), &anim, &error)) << error;
    EXPECT_EQ(anim.width, 4);
    EXPECT_EQ(anim.height, 4);
    ASSERT_EQ(anim.frames.size(), 4u);

    const QImage expected[] = {
        picture({"RRRR", "RRRR", "RRRR", "RRRR"}),
        picture({"RRRR", "RRBR", "RBBR", "RRRR"}),
        picture({"YYRR", "RRRR", "RRRR", "RRRR"}),
        picture({"KKRR", "RRRR", "RRRR", "RRRL"}),
    };
    const int delays[] = {10, 20, 30, 40};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(anim.frames[i].image.format(), QImage::Format_RGB32);
        EXPECT_EQ(anim.frames[i].image, expected[i]);
        EXPECT_EQ(anim.frames[i].delayCs, delays[i]);
    }
}

TEST_F(GifTest, FrameByFrameReadingGivesTheSameFramesAndCanStop)
{
    std::vector<qm::gif::Frame> frames;
    frames.push_back({picture({"RRRR", "BBBB", "YYYY"}), 3});
    frames.push_back({picture({"LLLL", "KKKK", "RRRR"}), 4});
    frames.push_back({picture({"BRBR", "RBRB", "LKLK"}), 5});
    std::string bytes;
    ASSERT_TRUE(qm::gif::encode(frames, qm::gif::PaletteMode::Local, &bytes, nullptr));
    const auto data = qmtest::toBytes(bytes);

    std::vector<qm::gif::Frame> seen;
    std::string error;
    ASSERT_TRUE(qm::gif::decodeFrames(
        data,
        [&seen](const QImage& screen, const qm::gif::FrameInfo& info, std::string*) {
            EXPECT_EQ(info.index, static_cast<std::int32_t>(seen.size()));
            EXPECT_EQ(info.count, 3);
            seen.push_back({screen, info.delayCs}); // kept without a copy: must not change later
            return true;
        },
        &error))
        << error;
    ASSERT_EQ(seen.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(seen[i].image, frames[i].image) << "frame " << i;
        EXPECT_EQ(seen[i].delayCs, frames[i].delayCs);
    }

    int calls = 0;
    EXPECT_FALSE(qm::gif::decodeFrames(
        data,
        [&calls](const QImage&, const qm::gif::FrameInfo&, std::string* why) {
            *why = "disk full";
            return ++calls < 2;
        },
        &error));
    EXPECT_EQ(calls, 2);
    EXPECT_NE(error.find("disk full"), std::string::npos) << error;
}

// A frame placed on the screen, restoring the picture before it or not.
struct Placed {
    QImage image;
    int left, top;
    bool restore;
};

// Frames placed over a 6 x 4 screen, some restoring the picture before
// them, one of those partly outside the screen, one over another's place.
const std::vector<Placed>& placedFrames()
{
    static const std::vector<Placed> placed = {
        {rowsPicture({"RRRRRR", "RLRLRL", "LRLRLR", "RRRRRR"}), 0, 0, false},
        {rowsPicture({"BBB", "BYB"}), 1, 1, true},
        {rowsPicture({"YY", "YB"}), 5, 3, true},
        {rowsPicture({"BB", "BB"}), 2, 1, false},
        {rowsPicture({"YYYY", "LLLL", "BBBB"}), 1, 0, true},
        {rowsPicture({"L"}), 0, 3, true},
    };
    return placed;
}

// The GIF of placed frames, the first of them the screen's size.
std::string placedGif(const std::vector<Placed>& placed)
{
    std::vector<qm::gif::Frame> frames;
    for (const Placed& p : placed)
        frames.push_back({p.image, 2});
    std::string bytes;
    EXPECT_TRUE(qm::gif::encode(frames, qm::gif::PaletteMode::Local, &bytes, nullptr));
    // Every frame is written at (0, 0) without a disposal: set both in place.
    std::size_t at = 0;
    for (const Placed& p : placed) {
        at = bytes.find(std::string("\x21\xF9\x04", 3), at);
        if (at == std::string::npos || bytes[at + 8] != '\x2C') {
            ADD_FAILURE() << "no control block before a frame";
            return {};
        }
        if (p.restore)
            bytes[at + 3] = static_cast<char>((bytes[at + 3] & ~0x1C) | (3 << 2));   // restore previous
        bytes[at + 9] = static_cast<char>(p.left);
        bytes[at + 11] = static_cast<char>(p.top);
        at += 8;
    }
    return bytes;
}

// What keeping a copy of the whole screen gives.
std::vector<QImage> composedByHand(const std::vector<Placed>& placed, QSize screen)
{
    std::vector<QImage> expected;
    QImage canvas(screen, QImage::Format_RGB32);
    canvas.fill(kBlackRgb);
    for (const Placed& p : placed) {
        const QImage before = canvas.copy();
        for (int y = 0; y < p.image.height(); ++y)
            for (int x = 0; x < p.image.width(); ++x)
                if (canvas.rect().contains(p.left + x, p.top + y))
                    canvas.setPixel(p.left + x, p.top + y, p.image.pixel(x, y));
        expected.push_back(canvas.copy());
        if (p.restore)
            canvas = before;
    }
    return expected;
}

TEST_F(GifTest, RestoringThePreviousPictureKeepsOnlyWhatTheFrameCovers)
{
    const std::vector<Placed>& placed = placedFrames();
    const std::string bytes = placedGif(placed);
    ASSERT_FALSE(bytes.empty());
    const std::vector<QImage> expected = composedByHand(placed, QSize(6, 4));

    const auto data = qmtest::toBytes(bytes);
    std::vector<QImage> seen;
    std::string error;
    ASSERT_TRUE(qm::gif::decodeFrames(
        data,
        [&seen](const QImage& screen, const qm::gif::FrameInfo&, std::string*) {
            seen.push_back(screen.copy());
            return true;
        },
        &error))
        << error;
    qm::gif::Animation anim;
    ASSERT_TRUE(qm::gif::decode(data, &anim, &error)) << error;
    ASSERT_EQ(seen.size(), expected.size());
    ASSERT_EQ(anim.frames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i], expected[i]) << "frame " << i;
        EXPECT_EQ(anim.frames[i].image, expected[i]) << "frame " << i;
    }

    // The part copied aside counts in the limits: the 24 pixels of the screen
    // and the 4 x 3 of the largest restoring frame (the 2 x 2 one at (5, 3)
    // covers a single pixel of the screen).
    qm::gif::ReadLimits limits;
    for (const auto& [total, ok] : {std::pair{24 + 12, true}, std::pair{24 + 11, false}}) {
        limits.maxTotalPixels = total;
        SCOPED_TRACE(total);
        EXPECT_EQ(qm::gif::decodeFrames(
                      data, [](const QImage&, const qm::gif::FrameInfo&, std::string*) { return true; }, &error, limits),
                  ok)
            << error;
    }
}

TEST_F(GifTest, WrittenGifReadByImageMagickAndByUs)
{
    std::vector<qm::gif::Frame> frames;
    frames.push_back({picture({"RRRR", "BBBB", "YYYY"}), 1});
    frames.push_back({picture({"LLLL", "KKKK", "RRRR"}), 1});
    frames.push_back({picture({"BRBR", "RBRB", "LKLK"}), 5});
    for (const auto mode : {qm::gif::PaletteMode::Global, qm::gif::PaletteMode::Local}) {
        SCOPED_TRACE(mode == qm::gif::PaletteMode::Global ? "global" : "local");
        const QString out = file("ours.gif");
        std::string error;
        ASSERT_TRUE(qm::gif::write(out.toStdString(), frames, mode, &error)) << error;

        const auto r = qmtest::runTool("identify", {"-format", "%w %h %T %p\n", out});
        ASSERT_TRUE(r.started) << "ImageMagick missing";
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), "4 3 1 0\n4 3 1 1\n4 3 5 2\n");

        qm::gif::Animation back;
        ASSERT_TRUE(qm::gif::read(out.toStdString(), &back, &error)) << error;
        ASSERT_EQ(back.frames.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(back.frames[i].image, frames[i].image) << "frame " << i;
            EXPECT_EQ(back.frames[i].delayCs, frames[i].delayCs);
        }
    }
}

TEST_F(GifTest, WrittenBlocksAreTheColourfulTextLayout)
{
    std::vector<qm::gif::Frame> frames;
    for (int i = 0; i < 13; ++i)
        frames.push_back({gradient(64, 32).copy(), 1});
    std::string bytes;
    std::string error;
    ASSERT_TRUE(qm::gif::encode(frames, qm::gif::PaletteMode::Local, &bytes, &error)) << error;

    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 64);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 32);
    const std::string loop("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const std::string control("\x21\xF9\x04\x00\x01\x00\x00\x00", 8);
    const std::size_t first = bytes.find(loop);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(bytes.find(loop, first + 1), std::string::npos) << "only the first frame loops";
    EXPECT_EQ(bytes.find(control), first + loop.size()) << "loop extension right before the first control block";
    std::size_t controls = 0;
    for (std::size_t at = bytes.find(control); at != std::string::npos; at = bytes.find(control, at + 1)) {
        ++controls;
        // An image descriptor at (0, 0) of 64 x 32 follows.
        const std::string desc("\x2C\x00\x00\x00\x00\x40\x00\x20\x00", 9);
        EXPECT_EQ(bytes.compare(at + 8, desc.size(), desc), 0);
    }
    EXPECT_EQ(controls, 13u);
    EXPECT_EQ(bytes.back(), '\x3B');
}

TEST_F(GifTest, ManyColoursAreQuantised)
{
    const QImage image = gradient(40, 30); // more than 256 colours
    for (auto mode : {qm::gif::PaletteMode::Global, qm::gif::PaletteMode::Local}) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(qm::gif::encode({{image, 3}}, mode, &bytes, &error)) << error;
        qm::gif::Animation back;
        ASSERT_TRUE(qm::gif::decode(qmtest::toBytes(bytes), &back, &error)) << error;
        ASSERT_EQ(back.frames.size(), 1u);
        long total = 0;
        int worst = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb a = image.pixel(x, y);
                const QRgb b = back.frames[0].image.pixel(x, y);
                const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                              + std::abs(qBlue(a) - qBlue(b));
                total += d;
                worst = std::max(worst, d);
            }
        // A median cut to 256 colours stays close to every pixel (about 9 a
        // channel on average here, the blue channel being noise).
        EXPECT_LT(static_cast<double>(total) / (image.width() * image.height()), 36.0) << worst;
        EXPECT_LT(worst, 120);
    }
    // The reduced picture of a frame is what a frame with its own table holds.
    const QImage reduced = qm::gif::reduceToPalette(image);
    ASSERT_EQ(reduced.format(), QImage::Format_Indexed8);
    EXPECT_LE(reduced.colorTable().size(), 256);
    // Few colours stay exact, and an indexed picture is kept as it is.
    const QImage few = qm::gif::reduceToPalette(picture({"RRBB", "YLKK"}));
    EXPECT_EQ(few.colorTable().size(), 5);
    EXPECT_EQ(few.convertToFormat(QImage::Format_RGB32), picture({"RRBB", "YLKK"}));
    EXPECT_EQ(qm::gif::reduceToPalette(few), few);
}

TEST_F(GifTest, NoFramesCannotBeSaved)
{
    std::string bytes;
    std::string error;
    EXPECT_FALSE(qm::gif::encode({}, qm::gif::PaletteMode::Global, &bytes, &error));
    EXPECT_NE(error.find("no frames"), std::string::npos) << error;
}

TEST_F(GifTest, RefusesDamagedFilesWithAReason)
{
    std::string good;
    ASSERT_TRUE(qm::gif::encode({{picture({"RRRR", "BBBB"}), 1}, {picture({"LLLL", "YYYY"}), 1}},
                                qm::gif::PaletteMode::Global, &good, nullptr));
    // Byte offsets in `good`: logical screen at 6, global table of 4 colours
    // (13..24), loop extension (25..43), control (44..51), descriptor at 52.
    ASSERT_EQ(good[52], '\x2C');
    auto put16 = [](std::string& s, std::size_t at, int v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    using Edit = void (*)(std::string&, decltype(put16)&);
    struct Case {
        const char* name;
        Edit edit;
        qm::gif::ReadLimits limits;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](std::string& s, auto&) { s.clear(); }, {}, "not a GIF"},
        {"bad signature", [](std::string& s, auto&) { s[3] = '7'; s[4] = '7'; }, {}, "not a GIF"},
        {"cut in the screen descriptor", [](std::string& s, auto&) { s.resize(9); }, {}, "screen descriptor"},
        {"cut in a frame", [](std::string& s, auto&) { s.resize(60); }, {}, "inside frame"},
        {"no trailer", [](std::string& s, auto&) { s.pop_back(); }, {}, "trailer"},
        {"unknown block", [](std::string& s, auto&) { s[52] = '\x55'; }, {}, "unknown block"},
        {"frame of zero width", [](std::string& s, auto& p) { p(s, 57, 0); }, {}, "no pixels"},
        {"frame wider than allowed", [](std::string& s, auto& p) { p(s, 57, 40000); }, {}, "too large"},
        {"screen larger than allowed", [](std::string& s, auto& p) { p(s, 6, 20000); }, {}, "too large"},
        // 4 x 2 pixels: two frames and the screen they are composed on are 24.
        {"frames larger than shown", [](std::string&, auto&) {}, {16384, 7, 100}, "larger than any the program shows"},
        {"too many pixels to hold", [](std::string&, auto&) {}, {16384, 8, 23}, "too many"},
        {"no frame", [](std::string& s, auto&) { s.resize(25); s += '\x3B'; }, {}, "no frame"},
        {"bad LZW code size", [](std::string& s, auto&) { s.resize(61); s += std::string("\x00\x0C\x01\x00\x00\x3B", 6); }, {}, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.edit(bytes, put16);
        const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        qm::gif::Animation anim;
        std::string error;
        EXPECT_FALSE(qm::gif::decode(exact, &anim, &error, c.limits));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.rfind("GIF: ", 0), 0u) << error;
    }
}

TEST_F(GifTest, FramesOutsideTheScreenAreClipped)
{
    std::string good;
    ASSERT_TRUE(qm::gif::encode({{picture({"RRRR", "BBBB"}), 1}}, qm::gif::PaletteMode::Local, &good, nullptr));
    // No global table: the descriptor follows the loop and control blocks.
    ASSERT_EQ(good[40], '\x2C');
    struct Case {
        const char* name;
        int screenW, screenH, left;
        QRgb atLeftTop;
    };
    const Case cases[] = {
        {"screen smaller than the frame", 2, 1, 0, kRedRgb},
        {"frame right of the screen", 4, 2, 10, kBlackRgb},
        {"frame half outside", 4, 2, 3, kBlackRgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        bytes[6] = static_cast<char>(c.screenW);
        bytes[8] = static_cast<char>(c.screenH);
        bytes[41] = static_cast<char>(c.left);
        qm::gif::Animation anim;
        std::string error;
        ASSERT_TRUE(qm::gif::decode(qmtest::toBytes(bytes), &anim, &error)) << error;
        ASSERT_EQ(anim.frames.size(), 1u);
        EXPECT_EQ(anim.frames[0].image.size(), QSize(c.screenW, c.screenH));
        EXPECT_EQ(anim.frames[0].image.pixel(0, 0), c.atLeftTop);
        EXPECT_EQ(anim.frames[0].image.pixel(c.screenW - 1, 0), c.left < c.screenW ? kRedRgb : kBlackRgb);
    }
}

// The screen stretched by the canvas' rule, as the areas show frames.
QImage stretchedByHand(const QImage& screen, QSize to)
{
    QImage out(to, QImage::Format_RGB32);
    for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x)
            out.setPixel(x, y, screen.pixel(x * screen.width() / to.width(), y * screen.height() / to.height()));
    return out;
}

// Every frame of a GIF read at an area's size, copied as it comes; false,
// with the reason, when the reading fails.
bool framesAt(std::span<const std::uint8_t> data, QSize to, std::vector<QImage>* seen, std::string* error,
              const qm::gif::ReadLimits& limits = {})
{
    return qm::gif::decodeFramesSampled(
        data, [to](QSize screen) { return qm::gif::stretchedScreen(screen, to); },
        [seen](const QImage& frame, const qm::gif::FrameInfo&, std::string*) {
            seen->push_back(frame.copy());
            return true;
        },
        error, limits);
}

TEST_F(GifTest, FramesReadAtAnAreasSizeAreTheWholeFramesStretched)
{
    const std::vector<Placed>& placed = placedFrames();
    const auto data = qmtest::toBytes(placedGif(placed));
    const std::vector<QImage> whole = composedByHand(placed, QSize(6, 4));
    // Shrunk, grown, both at once, one pixel, the screen's own size.
    for (const QSize to : {QSize(3, 2), QSize(13, 9), QSize(4, 7), QSize(1, 1), QSize(6, 4)}) {
        SCOPED_TRACE(std::to_string(to.width()) + "x" + std::to_string(to.height()));
        std::vector<QImage> seen;
        std::string error;
        ASSERT_TRUE(framesAt(data, to, &seen, &error)) << error;
        ASSERT_EQ(seen.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i)
            EXPECT_EQ(seen[i], stretchedByHand(whole[i], to)) << "frame " << i;
    }
}

TEST_F(GifTest, AHugeDeclaredScreenCostsOnlyWhatTheAreaShows)
{
    // Two small frames on a declared screen of 16384 x 16384 (a gigabyte
    // composed): read at 64 x 32, only the area is held, so a bound of a
    // few area sizes is enough; read whole, the screen is refused.
    std::string bytes;
    ASSERT_TRUE(qm::gif::encode({{picture({"RRRR", "RRRR"}), 1}, {picture({"BBBB", "BBBB"}), 1}},
                                qm::gif::PaletteMode::Local, &bytes, nullptr));
    bytes[6] = bytes[8] = 0;
    bytes[7] = bytes[9] = 0x40;
    const auto data = qmtest::toBytes(bytes);
    qm::gif::ReadLimits limits;
    limits.maxTotalPixels = 4 * 64 * 32;
    std::string error;
    EXPECT_FALSE(qm::gif::decodeFrames(
        data, [](const QImage&, const qm::gif::FrameInfo&, std::string*) { return true; }, &error, limits));

    std::vector<QImage> seen;
    ASSERT_TRUE(framesAt(data, QSize(64, 32), &seen, &error, limits)) << error;
    ASSERT_EQ(seen.size(), 2u);
    // A frame of 4 x 2 at the corner of 16384 x 16384 shows in no pixel of 64 x 32
    // but the first: screen pixel (0, 0).
    EXPECT_EQ(seen[0].size(), QSize(64, 32));
    EXPECT_EQ(seen[0].pixel(0, 0), kRedRgb);
    EXPECT_EQ(seen[1].pixel(0, 0), kBlueRgb);
    EXPECT_EQ(seen[1].pixel(1, 0), kBlackRgb);
    EXPECT_EQ(seen[1].pixel(63, 31), kBlackRgb);

    // A sampling that leaves the screen or goes back is refused.
    for (const auto& bad : {qm::gif::Sampling{{0, 16384}, {0}}, qm::gif::Sampling{{5, 4}, {0}},
                            qm::gif::Sampling{{}, {0}}}) {
        EXPECT_FALSE(qm::gif::decodeFramesSampled(
            data, [&bad](QSize) { return bad; },
            [](const QImage&, const qm::gif::FrameInfo&, std::string*) { return true; }, &error));
    }
}

TEST_F(GifTest, AScreenLargerThanAnyFrameShownIsReadOnlyAtTheSizeShown)
{
    // A fuzz find of 236 KB: one frame of 8192 x 8192 that restores the
    // picture before it, on a screen of 16384 x 12288. Composed whole, the
    // screen, the part copied aside and the frame handed back took 1.9 GB.
    const std::filesystem::path gif =
        std::filesystem::path(qingmu_test::sourceDir()) / "tests/platform_gui/gif" / "超大屏幕上的恢复帧.gif";
    std::vector<std::uint8_t> data;
    {
        QFile in(QString::fromStdString(gif.string()));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << gif;
        const QByteArray bytes = in.readAll();
        data.assign(bytes.begin(), bytes.end());
    }
    qm::gif::Outline outline;
    std::string error;
    ASSERT_TRUE(qm::gif::outline(data, &outline, &error)) << error;
    EXPECT_EQ(QSize(outline.width, outline.height), QSize(16384, 12288));

    // Whole, it is refused before a pixel is decoded, the file named.
    const auto never = [](const QImage&, const qm::gif::FrameInfo&, std::string*) {
        ADD_FAILURE() << "a frame was composed";
        return false;
    };
    EXPECT_FALSE(qm::gif::decodeFrames(data, never, &error));
    EXPECT_NE(error.find("frames of 16384 x 12288 pixels are larger than any the program shows"), std::string::npos)
        << error;
    qm::gif::Animation anim;
    EXPECT_FALSE(qm::gif::read(gif, &anim, &error));
    EXPECT_NE(error.find("larger than any the program shows"), std::string::npos) << error;
    EXPECT_NE(error.find(gif.string()), std::string::npos) << error;

    // At an area's size it is read: the frame's colour fills the quarter
    // of the screen it covers, the rest stays black.
    std::vector<QImage> seen;
    ASSERT_TRUE(framesAt(data, QSize(64, 32), &seen, &error)) << error;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size(), QSize(64, 32));
    EXPECT_EQ(seen[0].pixel(63, 31), kBlackRgb);
    const QRgb inside = seen[0].pixel(0, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            if (x * 16384 / 64 < 8192 && y * 12288 / 32 < 8192) {
                ASSERT_EQ(seen[0].pixel(x, y), inside) << x << ", " << y;
            }
        }
}

TEST_F(GifTest, TheLargestFrameShownIsReadWhole)
{
    // A screen of 16384 x 2048, the largest frame the program shows: a
    // frame of one pixel at its far corner, then one over all of it that
    // restores the picture before it. Read whole, with the screen and its
    // copy aside; one row more and it is refused.
    std::string bytes;
    ASSERT_TRUE(qm::gif::encode({{rowsPicture({"R"}), 1}, {rowsPicture({"B"}), 1}}, qm::gif::PaletteMode::Local,
                                &bytes, nullptr));
    // Frames of 1 x 1 at (0, 0), each after its control block: the first
    // goes to the far corner, the second covers the screen and restores.
    const std::string control("\x21\xF9\x04", 3);
    const std::size_t first = bytes.find(control) + 8;
    const std::size_t second = bytes.find(control, first) + 8;
    ASSERT_EQ(bytes[first], '\x2C');
    ASSERT_EQ(bytes[second], '\x2C');
    const auto put16 = [&bytes](std::size_t at, int v) {
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>(v >> 8);
    };
    put16(first + 1, 16383);
    put16(first + 3, 2047);
    bytes[second - 5] = static_cast<char>(3 << 2); // restore previous
    put16(second + 5, 16384);
    put16(second + 7, 2048);
    // The second frame's data: one pixel, so its decoding fails after the
    // limits have let it through; the first frame is handed over.
    for (const auto& [height, whole] : {std::pair{2048, true}, std::pair{2049, false}}) {
        SCOPED_TRACE(height);
        put16(6, 16384);
        put16(8, height);
        const auto data = qmtest::toBytes(bytes);
        std::string error;
        int frames = 0;
        qm::gif::decodeFrames(
            data,
            [&frames](const QImage& screen, const qm::gif::FrameInfo&, std::string*) {
                EXPECT_EQ(screen.pixel(16383, 2047), kRedRgb);
                ++frames;
                return true;
            },
            &error);
        EXPECT_EQ(frames, whole ? 1 : 0) << error;
        EXPECT_EQ(error.find("larger than any") == std::string::npos, whole) << error;
    }
}

} // namespace
