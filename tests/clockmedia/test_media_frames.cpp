// Splitting pictures and GIFs into frame files: the frames are checked
// against ImageMagick's own composition, the names against the work-bitmap
// builder, and failures against the frame files left behind.
#include "clockmedia/media_frames.h"

#include "platform/gui/bmp.h"
#include "platform/gui/gif.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qm::media::FrameFileRule;
using qm::media::SplitMode;
using qm::media::SplitPictureFrames;

// Runs ImageMagick's convert; false (with its message) when it fails.
::testing::AssertionResult convert(const QStringList& args)
{
    // Ten seconds are allowed for starting, reported as a missing ImageMagick, and two minutes for
    // finishing. Callers wrap the result in ASSERT_TRUE, so the text attached to a failure,
    // ImageMagick's own error output included, reaches the test report.
    QProcess p;
    p.start("convert", args);
    if (!p.waitForStarted(10000))
        return ::testing::AssertionFailure() << "ImageMagick missing";
    p.waitForFinished(120000);
    // An exit code means something only after a normal exit, so the exit status is tested too: a
    // crash is a failure whatever the code says.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return ::testing::AssertionFailure() << p.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

// The stream is a temporary that dies at the end of the statement, which flushes and closes the
// file before the splitter opens it. Binary mode keeps the GIF bytes free of newline translation.
void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. An unreadable bitmap
// is reported here with its path, and the null image still goes back to the caller.
QImage readBmp(const fs::path& path)
{
    std::string error;
    QImage image = qm::bmp::read(path, &error);
    EXPECT_FALSE(image.isNull()) << path << ": " << error;
    return image;
}

// Directory order is unspecified, so the names go into a set. Comparing whole sets shows a
// leftover file as well as a missing one.
std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Source pictures lie in the temporary folder itself and frame files in its subfolder work_, so a
// listing of work_ never includes the sources. QTemporaryDir removes both when the fixture is
// destroyed.
class MediaFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        work_ = fs::path(dir_.path().toStdString()) / "work";
        fs::create_directories(work_);
    }
    fs::path path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }
    QString qpath(const char* name) const { return QString::fromStdString(path(name).string()); }

    QTemporaryDir dir_;
    fs::path work_;
    // Names frames "0-1-2-<n>.bmp". The literal file names in the tests below depend on these
    // three numbers.
    const FrameFileRule area_ = FrameFileRule::forArea(0, 1, 2);
};

// Six frames on a 24 x 20 screen: offsets, a frame partly outside the
// screen, a transparent pixel, and the disposals none, previous and
// background.
QStringList disposalAnimation(const QString& interlace, const QString& out)
{
    // ImageMagick applies a setting to the images that follow it, so each -dispose and -page must
    // stand before its frame. The lime frame, 8 x 8 at +20+15, reaches 28 x 23 and so leaves the
    // 24 x 20 screen. The closing white square sets no disposal and inherits "previous".
    return {"-dispose", "none", "-size", "24x20", "gradient:red-blue",
            "-dispose", "previous", "-page", "+3+2",
            "(", "-size", "8x12", "gradient:white-black", "-fill", "magenta", "-draw", "point 0,0",
            "-transparent", "magenta", ")",
            "-dispose", "background", "-page", "+10+5", "(", "-size", "9x11", "gradient:yellow-green", ")",
            "-dispose", "none", "-page", "+1+9", "(", "-size", "12x10", "gradient:cyan-orange", ")",
            "-dispose", "previous", "-page", "+20+15", "(", "-size", "8x8", "xc:lime", ")",
            "-page", "+0+0", "(", "-size", "2x2", "xc:white", ")",
            "-loop", "0", "-interlace", interlace, out};
}

TEST_F(MediaFramesTest, FramesEqualImageMagickComposition)
{
    // Interlaced GIFs store their rows out of order; both layouts must compose to the same
    // pictures.
    for (const char* interlace : {"none", "GIF"}) {
        SCOPED_TRACE(std::string("interlace ") + interlace);
        // Emptying the folder keeps the bitmaps of the first pass from standing in for ones the
        // second pass failed to write.
        fs::remove_all(work_);
        fs::create_directories(work_);
        ASSERT_TRUE(convert(disposalAnimation(interlace, qpath("anim.gif"))));
        // ImageMagick itself replaces %d with the frame number, giving im-0.bmp to im-5.bmp. These
        // names don't follow the area's rule, so the splitter leaves them alone when it clears old
        // frames.
        const QString im = QString::fromStdString((work_ / "im-%d.bmp").string());
        // ImageMagick leaves uncovered and cleared pixels transparent; ours are black.
        ASSERT_TRUE(convert({qpath("anim.gif"), "-coalesce", "-background", "black", "-alpha", "remove",
                             "-alpha", "off", "BMP3:" + im}));

        std::string error;
        // ASSERT rather than EXPECT: with fewer frames the loop below would only add failures
        // about unreadable files.
        ASSERT_EQ(SplitPictureFrames(path("anim.gif"), work_, area_, SplitMode::AllFrames, &error), 6) << error;
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            const QImage ours = readBmp(work_ / area_.name(n));
            const QImage theirs = readBmp(work_ / ("im-" + std::to_string(n) + ".bmp"));
            // Each written frame is the whole 24 x 20 screen, even where the GIF stores just a
            // small rectangle such as the 2 x 2 square.
            ASSERT_EQ(ours.size(), QSize(24, 20));
            EXPECT_EQ(ours, theirs);
        }

        // The last frame alone is the same picture.
        ASSERT_EQ(SplitPictureFrames(path("anim.gif"), work_, area_, SplitMode::LastOnly, &error), 6) << error;
        // Frame 0 was written by the split above, so its absence shows that a last-only split
        // clears the area's earlier frames. The count returned is still 6.
        EXPECT_FALSE(fs::exists(work_ / area_.name(0)));
        EXPECT_EQ(readBmp(work_ / area_.name(5)), readBmp(work_ / "im-5.bmp"));
    }
}

TEST_F(MediaFramesTest, FramesSplitAtAnAreasSizeAreTheWholeFramesTakenThere)
{
    // Each chain's rule, shrinking, growing and both, on interlaced frames
    // (their stored rows out of order).
    using qm::media::StretchRule;
    for (const char* interlace : {"GIF"}) {
        // The name outside ASCII also checks that such a path reaches both ImageMagick and the
        // splitter intact.
        ASSERT_TRUE(convert(disposalAnimation(interlace, qpath("动画.gif"))));
        std::string error;
        // The unscaled frames go to a subfolder because the splits below write under the same
        // rule, and would otherwise replace the reference pictures.
        const fs::path whole = work_ / "whole";
        fs::create_directories(whole);
        ASSERT_EQ(SplitPictureFrames(path("动画.gif"), whole, area_, SplitMode::AllFrames, &error), 6) << error;
        for (const StretchRule rule : {StretchRule::Canvas, StretchRule::QtFast})
            for (const QSize size : {QSize(7, 5), QSize(64, 32), QSize(50, 3), QSize(1, 1)}) {
                SCOPED_TRACE(std::string(interlace) + (rule == StretchRule::Canvas ? " canvas " : " Qt ") +
                             std::to_string(size.width()) + "x" + std::to_string(size.height()));
                // The mode stays at its default, which has to write every frame for the loop below
                // to find its files.
                qm::media::SplitOptions options;
                options.size = {size, rule};
                // Shifts the file numbers by one: frame 0 goes to "0-1-2-1.bmp" and frame 5 to
                // "0-1-2-6.bmp". The return value remains the number of frames, 6, not the last
                // file number.
                options.firstNumber = 1;
                ASSERT_EQ(SplitPictureFrames(path("动画.gif"), work_, area_, options, &error), 6) << error;
                EXPECT_FALSE(fs::exists(work_ / area_.name(0)));
                // The expected picture is the composed frame fitted afterwards. Scaling the stored
                // rectangles before composing them could differ at their edges, and this
                // comparison would show it.
                for (int n = 0; n < 6; ++n)
                    EXPECT_EQ(readBmp(work_ / area_.name(n + 1)),
                              qm::media::fitFrame(readBmp(whole / area_.name(n)), options.size))
                        << "frame " << n;
            }
    }
}

TEST_F(MediaFramesTest, EditingWritesTheLastFrameAndGenerationAllOfThem)
{
    // Twelve plain frames, each in a colour of its own: red climbs by 20 from 0 to 220 while blue
    // falls from 255 to 35. A frame saved under the wrong number is thus visible from one pixel.
    QStringList args{"-delay", "1", "-size", "8x4"};
    for (int i = 0; i < 12; ++i)
        args << QString("xc:rgb(%1,0,%2)").arg(i * 20).arg(255 - i * 20);
    args << qpath("twelve.gif");
    ASSERT_TRUE(convert(args));

    // Files that are not this area's frames stay; its old frames go, whatever
    // the letter case of their names.
    const std::set<std::string> others = {"0-1-2.bmp", "0-1-2-S.bmp", "0-1-3-0.bmp", "0-1-2-1-JMBJ.bmp",
                                          "10-1-2-0.bmp", "0-1-2-01.bmp", "0-1-2-x.bmp"};
    // Pairs a view setting with the frame files it must leave. splitModeFor turns 1 into a
    // last-only split and 0 into a full one.
    struct Case {
        int interactiveView;
        std::set<std::string> frames;
    } const cases[] = {
        {1, {"0-1-2-11.bmp"}},
        {0, {"0-1-2-0.bmp", "0-1-2-1.bmp", "0-1-2-2.bmp", "0-1-2-3.bmp", "0-1-2-4.bmp", "0-1-2-5.bmp",
             "0-1-2-6.bmp", "0-1-2-7.bmp", "0-1-2-8.bmp", "0-1-2-9.bmp", "0-1-2-10.bmp", "0-1-2-11.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("InteractiveView " + std::to_string(c.interactiveView));
        fs::remove_all(work_);
        fs::create_directories(work_);
        // Near misses of the frame pattern: another page or area, no frame number, a leading zero,
        // a letter for the number, or the background's suffix. Deleting by a loose prefix match
        // would lose some of them.
        for (const std::string& name : others)
            writeBytes(work_ / name, "keep");
        // Numbers 12 and 40 lie past the new GIF's last frame, 11, so writing the new frames can't
        // replace them. Where file names are case-sensitive, "0-1-2-3.BMP" would also survive
        // beside the new "0-1-2-3.bmp" unless deleted.
        for (const char* stale : {"0-1-2-12.bmp", "0-1-2-3.BMP", "0-1-2-40.Bmp"})
            writeBytes(work_ / stale, "stale");

        std::string error;
        // Both modes return 12: the result counts the frames in the GIF, not the files written.
        EXPECT_EQ(SplitPictureFrames(path("twelve.gif"), work_, area_, qm::media::splitModeFor(c.interactiveView),
                                     &error),
                  12)
            << error;
        std::set<std::string> want = others;
        want.insert(c.frames.begin(), c.frames.end());
        EXPECT_EQ(filesIn(work_), want);
        // Frame 11 exists in both cases, and its colour follows from the loop above: 11 * 20 = 220
        // red and 255 - 220 = 35 blue.
        EXPECT_EQ(readBmp(work_ / "0-1-2-11.bmp").pixel(3, 2), qRgb(220, 0, 35));
    }
}

TEST_F(MediaFramesTest, PicturesGiveTheirFramesInOrder)
{
    struct Case {
        const char* file;
        QStringList make;
        // One size per expected frame; the length of this list is also the count the split must
        // return.
        std::vector<QSize> sizes;
        QRgb firstPixel;
    } const cases[] = {
        {"one.png", {"-size", "5x3", "xc:red"}, {{5, 3}}, qRgb(255, 0, 0)},
        {"one.bmp", {"-size", "6x2", "xc:blue", "-type", "truecolor"}, {{6, 2}}, qRgb(0, 0, 255)},
        {"one.jpg", {"-size", "8x8", "xc:white", "-quality", "100"}, {{8, 8}}, qRgb(255, 255, 255)},
        {"three.ico",
         {"-size", "16x16", "xc:red", "(", "-size", "32x32", "xc:blue", ")", "(", "-size", "48x48", "xc:lime", ")"},
         {{16, 16}, {32, 32}, {48, 48}},
         qRgb(255, 0, 0)},
    };
    // Background frames put their number before the suffix, as in "0-1-0-JMBJ.bmp".
    const FrameFileRule background = FrameFileRule::forBackground(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(convert(QStringList(c.make) << qpath(c.file)));
        std::string error;
        const auto count = static_cast<std::size_t>(c.sizes.size());
        ASSERT_EQ(SplitPictureFrames(path(c.file), work_, background, SplitMode::AllFrames, &error),
                  static_cast<std::int32_t>(count))
            << error;
        // The images of an icon keep their own sizes, 16, 32 and 48 pixels square here, instead of
        // being drawn onto one shared screen as GIF frames are.
        for (std::size_t n = 0; n < count; ++n)
            EXPECT_EQ(readBmp(work_ / background.name(static_cast<std::int32_t>(n))).size(), c.sizes[n]);
        EXPECT_EQ(readBmp(work_ / "0-1-0-JMBJ.bmp").pixel(0, 0), c.firstPixel);
        // The first number past the end must have no file, so a split that writes one frame too
        // many is caught.
        EXPECT_FALSE(fs::exists(work_ / background.name(static_cast<std::int32_t>(count))));
    }
}

// A GIF of three frames whose last frame has an impossible LZW code size:
// the first two decode and are written before the damage is found.
std::string gifDamagedInItsLastFrame()
{
    std::vector<qm::gif::Frame> frames;
    for (QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}) {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(colour);
        frames.push_back({image, 1});
    }
    std::string bytes;
    // The offsets below hold only if no colour table stands between a frame's descriptor and its
    // pixel data, which is why the frames share the global palette.
    EXPECT_TRUE(qm::gif::encode(frames, qm::gif::PaletteMode::Global, &bytes, nullptr));
    // Control block (8 bytes), descriptor (10 bytes), then the code size.
    const std::size_t control = bytes.rfind("\x21\xF9\x04");
    EXPECT_NE(control, std::string::npos);
    // 0x2C opens an image descriptor. Finding it right after the 8-byte control block confirms the
    // layout before a byte is overwritten.
    EXPECT_EQ(bytes[control + 8], '\x2C');
    // 8 + 10 = 18 bytes past the control block lies the code size. A value of 12 would start the
    // codes at 13 bits, while GIF codes have at most 12.
    bytes[control + 18] = '\x0C';
    return bytes;
}

// Every case must return 0, give a reason, and leave the folder without frames of this area:
// neither the stale ones from before nor those written before the damage was met.
TEST_F(MediaFramesTest, AFileWithoutFramesLeavesNoFrameFiles)
{
    std::string truncatedGif = gifDamagedInItsLastFrame();
    truncatedGif.resize(truncatedGif.size() / 2);
    struct Case {
        const char* name;
        std::string bytes; // nothing: the file does not exist
        SplitMode mode;
        // A fragment the error message must contain, so a case can't pass by failing for another
        // reason.
        const char* reason;
    } const cases[] = {
        {"text.gif", "this is not a picture\n", SplitMode::AllFrames, "picture"},
        {"empty.bmp", std::string(), SplitMode::AllFrames, "picture"},
        {"cut.gif", truncatedGif, SplitMode::AllFrames, "GIF"},
        {"damaged.gif", gifDamagedInItsLastFrame(), SplitMode::AllFrames, "damaged"},
        {"damaged-last.gif", gifDamagedInItsLastFrame(), SplitMode::LastOnly, "damaged"},
        {"missing.gif", "", SplitMode::AllFrames, "missing.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work_);
        fs::create_directories(work_);
        writeBytes(work_ / "0-1-2-0.bmp", "stale");
        writeBytes(work_ / "0-1-2-7.bmp", "stale");
        // The page bitmap has no frame number. It doesn't belong to the area's frames and has to
        // survive a failed split.
        writeBytes(work_ / "0-1-2.bmp", "page");
        // The name, not the empty contents, marks the absent file: "empty.bmp" has no bytes
        // either, but is created.
        if (std::string(c.name) != "missing.gif")
            writeBytes(path(c.name), c.bytes);

        std::string error;
        EXPECT_EQ(SplitPictureFrames(path(c.name), work_, area_, c.mode, &error), 0);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(filesIn(work_), std::set<std::string>{"0-1-2.bmp"});
    }

    // A folder that cannot be written fails the same way.
    std::string error;
    EXPECT_EQ(SplitPictureFrames(path("damaged.gif"), work_ / "absent", area_, SplitMode::AllFrames, &error), 0);
    EXPECT_FALSE(error.empty());
}

TEST_F(MediaFramesTest, FrameCountsAreNotCutTo16Bits)
{
    // 70,000 frames of one pixel each, written block by block.
    std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif += std::string("\xFF\x00\x00\x00\x00\xFF", 6); // red, blue
    // A 10-byte descriptor, code size 2, a two-byte data block and its terminator. Read from the
    // lowest bit in 3-bit codes, 0x44 0x01 gives 4 (clear), 0 (the first colour, red) and 5 (end).
    const std::string frame("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    for (int i = 0; i < 70000; ++i)
        gif += frame;
    gif += '\x3B';
    writeBytes(path("long.gif"), gif);

    std::string error;
    // Last-only mode avoids writing 70,000 files. Cut to 16 bits, the count would be 70000 - 65536
    // = 4464 and the file number 4463.
    EXPECT_EQ(SplitPictureFrames(path("long.gif"), work_, area_, SplitMode::LastOnly, &error), 70000) << error;
    EXPECT_EQ(filesIn(work_), std::set<std::string>{"0-1-2-69999.bmp"});
    EXPECT_EQ(readBmp(work_ / "0-1-2-69999.bmp").pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(MediaFramesTest, FramesAreCountedAsSplittingGivesThemWithoutDecodingAPixel)
{
    ASSERT_TRUE(convert({"-size", "16x16", "xc:red", "(", "-size", "32x32", "xc:blue", ")", qpath("two.ico")}));
    ASSERT_TRUE(convert({"-size", "6x2", "xc:blue", "-type", "truecolor", qpath("one.bmp")}));
    // 300 frames declared 1024 x 1024 whose pixel data is cut short: the
    // count comes from the blocks alone.
    std::string declared("GIF89a\x00\x04\x00\x04\x80\x00\x00", 13);
    declared += std::string("\xFF\x00\x00\x00\x00\xFF", 6);
    // The same short data as in the long GIF, one pixel for a frame of 1,048,576. Decoding all 300
    // at four bytes a pixel would pass through more than a gigabyte.
    const std::string frame("\x2C\x00\x00\x00\x00\x00\x04\x00\x04\x00\x02\x02\x44\x01\x00", 15);
    for (int i = 0; i < 300; ++i)
        declared += frame;
    declared += '\x3B';
    writeBytes(path("declared.gif"), declared);
    // Counted as 3 although splitting the same file yields 0: counting walks over the pixel data
    // without looking at the code size.
    writeBytes(path("damaged.gif"), gifDamagedInItsLastFrame());
    writeBytes(path("text.gif"), "this is not a picture\n");
    const struct {
        const char* name;
        std::int32_t frames;
    } cases[] = {
        {"two.ico", 2}, {"one.bmp", 1}, {"declared.gif", 300}, {"damaged.gif", 3}, {"text.gif", 0}, {"missing.gif", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(qm::media::countPictureFrames(path(c.name), &error), c.frames);
        // The message is filled exactly when the count is 0, so a caller can tell failure by
        // either one.
        EXPECT_EQ(error.empty(), c.frames > 0) << error;
    }
    EXPECT_TRUE(filesIn(work_).empty());
}

// Ownership decides which files a split may delete, so it must match exactly what name() can
// produce, apart from letter case.
TEST(FrameFileRuleTest, OwnsOnlyItsOwnFrameNames)
{
    const FrameFileRule area = FrameFileRule::forArea(0, 12, 3);
    const FrameFileRule background = FrameFileRule::forBackground(0, 12);
    EXPECT_EQ(area.name(2), "0-12-3-2.bmp");
    EXPECT_EQ(background.name(2), "0-12-2-JMBJ.bmp");
    struct Case {
        // Frame numbers run up to 2147483647, the largest 32-bit value; one more is refused, not
        // wrapped. "07" is refused because name(7) writes "7". "0-12-30-1.bmp" and "10-12-3-1.bmp"
        // share digits with the area but belong elsewhere, and "0-12-3-5-JMBJ.bmp" fits neither
        // rule.
        const char* file;
        bool area, background;
    } const cases[] = {
        {"0-12-3-0.bmp", true, false},
        {"0-12-3-2147483647.BMP", true, false},
        {"0-12-3-2147483648.bmp", false, false},
        {"0-12-3-99999999999.bmp", false, false},
        {"0-12-3.bmp", false, false},
        {"0-12-3-S.bmp", false, false},
        {"0-12-3-07.bmp", false, false},
        {"0-12-3-.bmp", false, false},
        {"0-12-30-1.bmp", false, false},
        {"10-12-3-1.bmp", false, false},
        {"0-12-5-JMBJ.bmp", false, true},
        {"0-12-5-jmbj.BMP", false, true},
        {"0-12-JMBJ.bmp", false, false},
        {"0-12-3-5-JMBJ.bmp", false, false},
        {"test5.bmp", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(area.owns(c.file), c.area) << c.file;
        EXPECT_EQ(background.owns(c.file), c.background) << c.file;
    }
}

// Zero and the negative value select every frame, the positive values only the last.
TEST(SplitModeTest, OnlyGenerationWritesEveryFrame)
{
    EXPECT_EQ(qm::media::splitModeFor(-1), SplitMode::AllFrames);
    EXPECT_EQ(qm::media::splitModeFor(0), SplitMode::AllFrames);
    EXPECT_EQ(qm::media::splitModeFor(1), SplitMode::LastOnly);
    EXPECT_EQ(qm::media::splitModeFor(2), SplitMode::LastOnly);
}

TEST(AreaInnerSizeTest, BorderOnEverySideNeverBelowOnePixel)
{
    // The border is taken off twice in each direction: 64 x 32 with 4 gives 56 x 24. For 10 x 4
    // with 4, the height would be 4 - 8 = -4 and is raised to 1. A negative border counts as none.
    struct Case {
        int width, height, border;
        QSize want;
    } const cases[] = {
        {64, 32, 1, {62, 30}}, {64, 32, 0, {64, 32}}, {64, 32, 4, {56, 24}},
        {2, 2, 1, {1, 1}},     {10, 4, 4, {2, 1}},    {64, 32, -3, {64, 32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::media::areaInnerSize(c.width, c.height, c.border), c.want)
            << c.width << " x " << c.height << " border " << c.border;

    // A 100 x 50 picture, red left half and blue right half, in a 64 x 32
    // area with a border of 1.
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 50; ++y)
        for (int x = 50; x < 100; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    // The picture's 100 columns shrink to 62. Column 31 begins at 31 * 100 / 62 = 50, the first
    // blue column, and column 30 at about 48.4, still red, so the edge must fall between them
    // without a blended pixel.
    const QImage frame = qm::media::stretchTo(picture, qm::media::areaInnerSize(64, 32, 1));
    ASSERT_EQ(frame.size(), QSize(62, 30));
    EXPECT_EQ(frame.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(30, 29), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(31, 0), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(61, 29), qRgb(0, 0, 255));
}

} // namespace
