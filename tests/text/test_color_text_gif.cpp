// The colourful-text GIF: its file read back block by block by an
// independent reader (gif_blocks.py) and by gifsicle, files of other writers
// loaded and saved again, failures, and the names made on closing.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/gui/gif.h"
#include "text/color_text_gif.h"
#include "text_test_util.h"
#include "environment/test_paths.h"

using namespace qm::colortext;
namespace fs = std::filesystem;

namespace {

// Runs a program to its end and returns true only for a normal exit with code 0. Anything else is
// recorded as a test failure together with the program's error output, and out is then left
// untouched.
bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // ends here too, as does one that runs longer than two minutes.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// Returns the file's structure as parsed by the Python script. If the script fails, run has
// already recorded it and the result is an empty object, so lookups give defaults instead of
// crashing.
QJsonObject blocksOf(const fs::path& file)
{
    QByteArray out;
    run("python3", {QString::fromStdString(qingmu_test::sourceDir() + "/tests/text/gif_blocks.py"),
                    QString::fromStdString(file.string())},
        &out);
    return QJsonDocument::fromJson(out).object();
}

// Frame k of a test animation: a band that moves, in colours of its own.
QImage testFrame(int k, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Each frame has a ground of its own: frame 12 has a blue of 240, still within a byte. With
    // the band's colour that makes two colours a frame, few enough for a GIF to hold exactly.
    image.fill(qRgb(0, 0, 20 * k));
    // The band starts at column 3 * k, is 4 wide and is cut at the right edge: on 8 pixels, frame
    // 2 covers only columns 6 and 7.
    for (int y = 0; y < h; ++y)
        for (int x = k * 3; x < k * 3 + 4 && x < w; ++x)
            image.setPixel(x, y, qRgb(255, 10 * k, 0));
    return image;
}

// Reads the file with the platform's GIF reader and not with ColorTextGif, so what was saved is
// not judged by the class that saved it.
std::vector<QImage> decoded(const fs::path& file)
{
    qm::gif::Animation a;
    std::string error;
    EXPECT_TRUE(qm::gif::read(file, &a, &error)) << error;
    std::vector<QImage> frames;
    for (const auto& f : a.frames)
        frames.push_back(f.image.convertToFormat(QImage::Format_RGB32));
    return frames;
}

// Every test works in a temporary directory of its own, which QTemporaryDir removes when the
// fixture goes away.
class ColorTextGifTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texttest::ensureGuiApp();
        ASSERT_TRUE(dir_.isValid());
    }
    // Only builds a path; the file itself is not created.
    fs::path file(const std::string& name) const { return fs::path(dir_.path().toStdString()) / name; }
    QTemporaryDir dir_;
};

TEST_F(ColorTextGifTest, ThirteenFramesHoldTheBlocksInOrder)
{
    ColorTextGif gif;
    // append returns the index of the frame it added, so the results count up from 0.
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(gif.append(testFrame(k, 64, 32), 1), k);
    EXPECT_EQ(gif.screen(), QSize(64, 32));
    const fs::path out = file("thirteen.gif");
    std::string error;
    ASSERT_TRUE(gif.save(out, &error)) << error;

    const QJsonObject doc = blocksOf(out);
    EXPECT_EQ(doc["version"].toString(), "GIF89a");
    EXPECT_EQ(doc["width"].toInt(), 64);
    EXPECT_EQ(doc["height"].toInt(), 32);
    const QJsonArray blocks = doc["blocks"].toArray();
    // One loop block, a control and an image block for each frame, and the trailer: 28 blocks in
    // all.
    ASSERT_EQ(blocks.size(), 1 + 13 * 2 + 1);
    const QJsonObject loop = blocks[0].toObject();
    EXPECT_EQ(loop["kind"].toString(), "application");
    EXPECT_EQ(loop["id"].toString(), "NETSCAPE2.0");
    EXPECT_EQ(loop["idsize"].toInt(), 11);
    // The sub-block holds the identifier 1 and then the loop count as two bytes, low byte first; a
    // count of 0 means to repeat for ever.
    EXPECT_EQ(loop["sub"].toArray(), (QJsonArray{1, 0, 0}));
    for (int k = 0; k < 13; ++k) {
        SCOPED_TRACE(k);
        // After the loop block the frames come in pairs: frame k has its control at 1 + 2k and its
        // image at 2 + 2k, so frame 12 takes 25 and 26 and the trailer follows at 27.
        const QJsonObject control = blocks[1 + 2 * k].toObject();
        EXPECT_EQ(control["kind"].toString(), "control");
        EXPECT_EQ(control["size"].toInt(), 4);
        EXPECT_EQ(control["packed"].toInt(), 0); // disposal 0, no user input, no transparency
        EXPECT_EQ(control["delay"].toInt(), 1);
        EXPECT_EQ(control["transparent"].toInt(), 0);
        const QJsonObject image = blocks[2 + 2 * k].toObject();
        EXPECT_EQ(image["kind"].toString(), "image");
        EXPECT_EQ(image["left"].toInt(), 0);
        EXPECT_EQ(image["top"].toInt(), 0);
        EXPECT_EQ(image["width"].toInt(), 64);
        EXPECT_EQ(image["height"].toInt(), 32);
        EXPECT_FALSE(image["interlaced"].toBool());
        EXPECT_GE(image["local"].toInt(), 2);
    }
    EXPECT_EQ(blocks.last().toObject()["kind"].toString(), "trailer");
    EXPECT_EQ(blocks.last().toObject()["rest"].toInt(), 0);

    // Frames of few colours come back exactly.
    const std::vector<QImage> back = decoded(out);
    ASSERT_EQ(back.size(), 13u);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(back[static_cast<std::size_t>(k)], testFrame(k, 64, 32)) << k;

    // The skip leaves the test at this point, so it comes after the block and pixel checks, which
    // need no gifsicle.
    if (QStandardPaths::findExecutable("gifsicle").isEmpty())
        GTEST_SKIP() << "gifsicle is not installed (scripts/install-deps installs it)";
    QByteArray info;
    ASSERT_TRUE(run("gifsicle", {"--info", QString::fromStdString(out.string())}, &info));
    const QString text = QString::fromUtf8(info);
    EXPECT_TRUE(text.contains("13 images")) << text.toStdString();
    EXPECT_TRUE(text.contains("logical screen 64x32")) << text.toStdString();
    EXPECT_TRUE(text.contains("loop forever")) << text.toStdString();
    // The line break right after the size is part of the pattern, so an image line that goes on
    // with a position or another remark is not counted.
    EXPECT_EQ(text.count(QRegularExpression("\\+ image #\\d+ 64x32\\n")), 13) << text.toStdString();
    EXPECT_EQ(text.count("delay 0.01s"), 13) << text.toStdString();
    // gifsicle prints a position only for an image placed away from the corner, so this word must
    // not appear.
    EXPECT_FALSE(text.contains(" at ")) << text.toStdString();
    EXPECT_FALSE(text.contains("interlaced")) << text.toStdString();
    EXPECT_FALSE(text.contains("transparent")) << text.toStdString();
}

TEST_F(ColorTextGifTest, LoadedFilesAreSavedWithTheirFramesInOrder)
{
    // Files of another writer: GIF89a with a global table and delays of its
    // own, and GIF87a without extensions.
    struct Case {
        const char* name;
        QStringList args;
        std::vector<int> delays;
    };
    // In convert's arguments a delay holds for the pictures read after it, so the three colours
    // get 7, 3 and 5 hundredths. The second file sets none and is expected to come back with 0.
    const Case cases[] = {
        {"magick89.gif",
         {"-size", "6x4", "-delay", "7", "xc:red", "-delay", "3", "xc:lime", "-delay", "5", "xc:blue", "-loop", "0"},
         {7, 3, 5}},
        {"magick87.gif", {"-size", "5x3", "xc:yellow"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = file(c.name);
        QStringList args = c.args;
        // The GIF87: prefix makes convert write the older format; it is chosen by the 87 in the
        // case's name.
        args << QString::fromStdString((std::string(c.name).find("87") != std::string::npos ? "GIF87:" : "")
                                       + in.string());
        ASSERT_TRUE(run("convert", args));
        ColorTextGif gif;
        std::string error;
        ASSERT_TRUE(gif.load(in, &error)) << error;
        ASSERT_EQ(gif.frameCount(), static_cast<int>(c.delays.size()));
        const fs::path out = file(std::string("again-") + c.name);
        ASSERT_TRUE(gif.save(out, &error)) << error;

        const std::vector<QImage> before = decoded(in);
        const std::vector<QImage> after = decoded(out);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(after[k], before[k]) << k;
        // The delays are taken from the control blocks of the saved file. The GIF87a file has no
        // such block, yet saving it writes one with a delay of 0.
        const QJsonArray blocks = blocksOf(out)["blocks"].toArray();
        std::vector<int> delays;
        for (const auto& b : blocks)
            if (b.toObject()["kind"].toString() == "control")
                delays.push_back(b.toObject()["delay"].toInt());
        EXPECT_EQ(delays, c.delays);
        // The loop block comes first in the saved file, even for a source that had none.
        EXPECT_EQ(blocks[0].toObject()["id"].toString(), "NETSCAPE2.0");
    }
}

TEST_F(ColorTextGifTest, FailuresLeaveFilesAndContentAsTheyWere)
{
    ColorTextGif gif;
    std::string error;
    // No frames: nothing is written, an existing file stays.
    const fs::path kept = file("kept.gif");
    // The stream is a temporary that closes at the end of the statement, so the three bytes are on
    // disk before save is tried.
    std::ofstream(kept) << "old";
    EXPECT_FALSE(gif.save(kept, &error));
    EXPECT_NE(error.find("no frames"), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(kept), 3u);
    EXPECT_FALSE(gif.save(file("new.gif"), &error));
    EXPECT_FALSE(fs::exists(file("new.gif")));

    gif.append(testFrame(1, 8, 4), 1);
    gif.append(testFrame(2, 8, 4), 1);
    // The folder does not exist, and save reports that instead of creating it.
    EXPECT_FALSE(gif.save(file("missing/folder.gif"), &error));
    EXPECT_FALSE(error.empty());

    // A file that is not a GIF, or is missing, leaves the frames as they were.
    const fs::path text = file("text.gif");
    // The text begins like a GIF but carries a version that is neither 87a nor 89a, so checking
    // the first three letters alone would not be enough.
    std::ofstream(text) << "GIF88a not a picture";
    for (const fs::path& bad : {text, file("absent.gif")}) {
        // The message of the failure before is cleared; otherwise a load that fails without a
        // reason would pass unnoticed.
        error.clear();
        EXPECT_FALSE(gif.load(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(gif.frameCount(), 2);
    }
    // A null picture is turned down with -1 in place of an index.
    EXPECT_EQ(gif.append(QImage(), 1), -1);

    // A second save replaces the file; clearing empties the object.
    ASSERT_TRUE(gif.save(kept, &error)) << error;
    EXPECT_EQ(decoded(kept).size(), 2u);
    gif.clear();
    EXPECT_EQ(gif.screen(), QSize(0, 0));
    EXPECT_TRUE(gif.empty());
}

TEST_F(ColorTextGifTest, LoadRefusesWhatItCannotKeepNamingTheFile)
{
    // A screen larger than any frame shown (a fuzz find: 16384 x 12288), and
    // 17 frames of one pixel on a screen of 8192 x 2048, which kept a byte a
    // pixel would take 17 x 16 MB.
    std::string many;
    {
        std::vector<qm::gif::Frame> frames(17, qm::gif::Frame{testFrame(0, 1, 1), 1});
        ASSERT_TRUE(qm::gif::encode(frames, qm::gif::PaletteMode::Local, &many, nullptr));
        // Bytes 6 to 9 follow the six-byte signature and hold the screen's width and height, low
        // byte first. Changing them enlarges the screen while the frames stay one pixel in size.
        // 16 frames of 8192 x 2048 come to exactly 2^28 pixels, so 17 is the first count over the
        // limit.
        many[6] = 0x00;
        many[7] = 0x20; // 8192
        many[8] = 0x00;
        many[9] = 0x08; // 2048
    }
    const fs::path manyFrames = file("多帧大屏.gif");
    // Binary mode keeps the stream from translating bytes that look like line ends.
    std::ofstream(manyFrames, std::ios::binary) << many;
    const struct {
        fs::path gif;
        const char* reason;
    } cases[] = {
        {fs::path(qingmu_test::sourceDir()) / "tests/platform_gui/gif" / "超大屏幕上的恢复帧.gif",
         "larger than any the program shows"},
        {manyFrames, "17 frames of 8192 x 2048 pixels are too many to keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gif.string());
        ColorTextGif gif;
        // The object already holds a frame, so a refused load can be seen to change neither the
        // frames nor the screen.
        gif.append(testFrame(1, 8, 4), 1);
        std::string error;
        EXPECT_FALSE(gif.load(c.gif, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.gif.string()), std::string::npos) << error;
        EXPECT_EQ(gif.frameCount(), 1);
        EXPECT_EQ(gif.screen(), QSize(8, 4));
    }
}

TEST_F(ColorTextGifTest, NamesOnClosing)
{
    struct Case {
        std::string stored;
        bool renamed;
    };
    // The first three stored names ask for a new one. A name already made of the word and a time
    // is kept, and an empty one asks for nothing.
    const Case cases[] = {
        {"C:\\321123.bmp", true},
        {"/data/Program Files/321123.bmp", true},
        {"/data/Templates/wordedit.gif", true},
        {"/data/Documents/" + G("炫彩字") + "14-5-3_9_7_5.gif", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsNewGifName(c.stored), c.renamed) << c.stored;

    const fs::path docs = file("Documents");
    const std::string word = G("炫彩字");
    const qm::CivilDateTime may3{{2014, 5, 3}, 9, 7, 5};
    // The year is counted from 2000 and no number is padded: 2014 becomes 14, 2009 becomes 9 and
    // second 0 stays a single 0. The folder does not exist yet, and building the name does not
    // need it.
    EXPECT_EQ(newGifName(docs, word, may3), docs / "炫彩字14-5-3_9_7_5.gif");
    EXPECT_EQ(newGifName(docs, word, {{2009, 12, 31}, 23, 59, 0}), docs / "炫彩字9-12-31_23_59_0.gif");

    // Within the same second the next areas get numbered names.
    fs::create_directories(docs);
    std::ofstream(docs / "炫彩字14-5-3_9_7_5.gif") << "first area";
    EXPECT_EQ(newGifName(docs, word, may3), docs / "炫彩字14-5-3_9_7_5_2.gif");
    std::ofstream(docs / "炫彩字14-5-3_9_7_5_2.gif") << "second area";
    EXPECT_EQ(newGifName(docs, word, may3), docs / "炫彩字14-5-3_9_7_5_3.gif");
    // A name handed out but not yet written counts when the caller says so.
    std::set<fs::path> handedOut{docs / "炫彩字14-5-3_9_7_5_3.gif"};
    // The caller's check takes the place of the plain look at the disk. The name ending in _3 is
    // only in the set and not on disk, so without the check it would be given out a second time.
    EXPECT_EQ(newGifName(docs, word, may3,
                         [&](const fs::path& p) { return fs::exists(p) || handedOut.contains(p); }),
              docs / "炫彩字14-5-3_9_7_5_4.gif");
}

} // namespace
