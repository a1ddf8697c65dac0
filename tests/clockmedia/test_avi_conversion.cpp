// AVI conversion: delays, the web-safe reduction, the frame files and the
// GIF read back by independent readers, and failures.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

#include "clockmedia/avi_conversion.h"
#include "platform/gui/bmp.h"
#include "support/media_clips.h"
#include "environment/test_paths.h"

namespace fs = std::filesystem;
using namespace qm::avi;

namespace {

// Runs a Python script from the test sources on the file and parses what it prints as JSON. Output
// that isn't a JSON object yields an empty one, whose missing fields read as 0 or an empty string,
// so a broken probe also shows up in the callers' comparisons.
QJsonObject probe(const char* script, const fs::path& file)
{
    const std::string path = qingmu_test::sourceDir() + "/tests/clockmedia/" + script;
    QByteArray out;
    EXPECT_TRUE(qmtest::runQuiet("python3", {QString::fromStdString(path), QString::fromStdString(file.string())},
                                 &out))
        << script << " " << file;
    return QJsonDocument::fromJson(out).object();
}

// True when each colour byte is a multiple of 51, which leaves the six levels 0, 51, 102, 153, 204
// and 255. For example "3366ff" splits into 51, 102 and 255 and passes, while text that isn't
// hexadecimal fails through ok.
bool webSafe(const QString& rrggbb)
{
    bool ok = false;
    const unsigned v = rrggbb.toUInt(&ok, 16);
    return ok && (v >> 16) % 51 == 0 && ((v >> 8) & 0xFF) % 51 == 0 && (v & 0xFF) % 51 == 0;
}

// Temporary work and browse folders, removed with their contents when the object goes out of
// scope. Both are created up front, as a conversion without its work folder fails.
struct Folders {
    QTemporaryDir root;
    fs::path work() const { return fs::path(root.path().toStdString()) / "work"; }
    fs::path browse() const { return fs::path(root.path().toStdString()) / "browse"; }
    Folders()
    {
        fs::create_directories(work());
        fs::create_directories(browse());
    }
};

} // namespace

TEST(AviConversion, DelayOfOneFrame)
{
    struct Case {
        int scale, rate, delay;
    };
    // Delays are hundredths of a second, 100 * scale / rate rounded to the nearest: 1001/30000 is
    // 3.34 and gives 3, 1/8 is 12.5 and gives 13, 1/200 is 0.5 and gives 1. The two entries with
    // rate 0 check that nothing is divided by it; their results match scale / 100 with the
    // fraction dropped.
    const Case cases[] = {{250, 0, 2}, {1, 25, 4}, {1001, 30000, 3}, {1, 10, 10}, {1, 8, 13}, {1, 200, 1},
                          {99, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(gifDelay(c.scale, c.rate), c.delay) << c.scale << "/" << c.rate;
}

TEST(AviConversion, WebSafeReductionKeepsTheAverageColour)
{
    // The first three colours have channels between two web-safe levels, so their average survives
    // only if neighbouring pixels mix levels: 128 needs about half the pixels at 102 and half at
    // 153. The last colour is web-safe already.
    for (QRgb colour : {qRgb(128, 128, 128), qRgb(200, 30, 90), qRgb(10, 250, 127), qRgb(51, 102, 255)}) {
        QImage flat(32, 32, QImage::Format_RGB32);
        flat.fill(colour);
        const QImage out = reduceToWebSafe(flat);
        ASSERT_EQ(out.size(), flat.size());
        long sum[3] = {};
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QRgb p = out.pixel(x, y);
                ASSERT_TRUE(qRed(p) % 51 == 0 && qGreen(p) % 51 == 0 && qBlue(p) % 51 == 0);
                sum[0] += qRed(p);
                sum[1] += qGreen(p);
                sum[2] += qBlue(p);
            }
        const int n = out.width() * out.height();
        // Plain rounding to the nearest level would fail this tolerance, since 128 would become
        // 153 everywhere, 25 away from the wanted average.
        EXPECT_NEAR(static_cast<double>(sum[0]) / n, qRed(colour), 2.0);
        EXPECT_NEAR(static_cast<double>(sum[1]) / n, qGreen(colour), 2.0);
        EXPECT_NEAR(static_cast<double>(sum[2]) / n, qBlue(colour), 2.0);
    }
    // A web-safe picture passes unchanged.
    QImage safe(4, 1, QImage::Format_RGB32);
    safe.setPixel(0, 0, qRgb(0, 51, 102));
    safe.setPixel(1, 0, qRgb(153, 204, 255));
    safe.setPixel(2, 0, qRgb(255, 0, 0));
    safe.setPixel(3, 0, qRgb(0, 0, 0));
    EXPECT_EQ(reduceToWebSafe(safe), safe);
    // A null picture comes back null and not as an empty canvas.
    EXPECT_TRUE(reduceToWebSafe(QImage()).isNull());
}

TEST(AviConversion, WritesEveryFrameAndALoopingWebSafeGif)
{
    struct Case {
        qmtest::ClipRecipe clip;
        int delay;
    };
    const Case cases[] = {{{"convert25.avi", 2, 25, "64x48"}, 4}, {{"convert10.avi", 1, 10, "48x32"}, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip.name);
        const fs::path clip = qmtest::makeClip(c.clip);
        ASSERT_FALSE(clip.empty());
        // The frame count comes from probing the clip itself, so the converter's own count is
        // never compared with itself.
        const long expected = qmtest::probeFrameCount(clip);
        ASSERT_GT(expected, 0);
        Folders folders;
        // The three numbers become the prefix of the frame file names, here 2-3-4-.
        const Target target{folders.work(), folders.browse(), 2, 3, 4};
        int calls = 0;
        // Comparing k with the running counter proves that frames arrive as 0, 1, 2 and so on,
        // without gaps or repeats. The size text is split by position: stoi stops at the "x", and
        // substr(3) finds the height only while the width has two digits.
        const Result r = convert(clip, target, [&](int k, const QImage& frame) {
            EXPECT_EQ(k, calls++);
            EXPECT_EQ(frame.size(), QSize(std::stoi(c.clip.size), std::stoi(c.clip.size.substr(3))));
        });
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.framesWritten, expected);
        EXPECT_EQ(r.streamLength, expected);
        EXPECT_EQ(r.delayCs, c.delay);
        EXPECT_EQ(calls, expected);

        // Frame files 2-3-4-0 .. 2-3-4-(N-1), in both folders, and nothing beyond.
        for (const fs::path& folder : {folders.work(), folders.browse()}) {
            for (long k = 0; k < expected; ++k)
                EXPECT_TRUE(fs::exists(folder / ("2-3-4-" + std::to_string(k) + ".bmp"))) << folder << " " << k;
            EXPECT_FALSE(fs::exists(folder / ("2-3-4-" + std::to_string(expected) + ".bmp")));
        }
        // One frame from the middle stands for the rest. Index 7 requires clips of at least eight
        // frames.
        const QJsonObject bmp = probe("bmp_probe.py", folders.work() / "2-3-4-7.bmp");
        EXPECT_EQ(bmp["width"].toInt(), std::stoi(c.clip.size));
        const QJsonArray bmpColours = bmp["colours"].toArray();
        // A blank frame would pass the web-safe check below without proving anything, so several
        // colours must be present.
        EXPECT_GT(bmpColours.size(), 4);
        for (const auto& colour : bmpColours)
            EXPECT_TRUE(webSafe(colour.toString())) << colour.toString().toStdString();

        const fs::path gifPath = folders.root.path().toStdString() + "/out.gif";
        // The stream is a temporary, closed at the end of this statement, so the whole GIF is on
        // disk before the probe opens it.
        std::ofstream(gifPath, std::ios::binary) << r.gif;
        const QJsonObject gif = probe("gif_probe.py", gifPath);
        EXPECT_EQ(gif["version"].toString(), "GIF89a");
        EXPECT_EQ(gif["width"].toInt(), std::stoi(c.clip.size));
        // The default of -1 matters: without it a GIF lacking a loop entry would read as 0 and
        // pass.
        EXPECT_EQ(gif["loop"].toInt(-1), 0); // for ever
        EXPECT_EQ(gif["images"].toInt(), expected);
        const QJsonArray delays = gif["delays"].toArray();
        EXPECT_EQ(delays.size(), expected);
        for (const auto& d : delays)
            EXPECT_EQ(d.toInt(), c.delay);
        for (const auto& colour : gif["colours"].toArray())
            EXPECT_TRUE(webSafe(colour.toString())) << colour.toString().toStdString();
    }
}

TEST(AviConversion, FailuresReportWhatWasWritten)
{
    Folders folders;
    const Target target{folders.work(), {}, 0, 1, 1};
    const fs::path text = folders.root.path().toStdString() + "/notavideo.avi";
    std::ofstream(text) << "GIF89a but not really";
    const fs::path mp4 = qmtest::makeClip({"other.mp4", 1, 10, "32x32"});
    ASSERT_FALSE(mp4.empty());
    const fs::path missing = folders.root.path().toStdString() + "/missing.avi";
    // Text that starts like a GIF, a clip in another container and a path that doesn't exist must
    // all end in the same open error, before a single frame file is written.
    for (const fs::path& file : {text, mp4, missing}) {
        const Result r = convert(file, target);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, kOpenFileFailed) << file;
        EXPECT_EQ(r.framesWritten, 0);
    }
    EXPECT_TRUE(fs::is_empty(folders.work()));

    // The work folder vanishes after frame 3: frames 0..3 stay counted.
    const fs::path clip = qmtest::makeClip({"convert25.avi", 2, 25, "64x48"});
    // The callback for frame 3 runs once that frame has been written, so the removal first hurts
    // frame 4.
    const Result r = convert(clip, target, [&](int k, const QImage&) {
        if (k == 3)
            fs::remove_all(folders.work());
    });
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    // The count covers frames written before the failure, even though their files are gone with
    // the folder. No partial GIF is handed back.
    EXPECT_EQ(r.framesWritten, 4);
    EXPECT_TRUE(r.gif.empty());
}
