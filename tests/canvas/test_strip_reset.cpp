// The work-bitmap reset (which files, what they hold, what it leaves alone,
// the built-in picture when AST.bmp is missing) and the media helpers.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <functional>
#include <string>
#include <thread>

#include "canvas/strip_reset.h"
#include "model/globals.h"
#include "platform/data_root.h"
#include "platform/gui/bmp.h"
#include "platform/gui/canvas.h"
#include "support/model_fixture.h"

namespace fs = std::filesystem;
using namespace qm;

namespace {

class StripReset : public qm::test::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        work_ = paths::bmpWorkDir();
        // Screen 1: programs with 3 and 0 areas; screen 2: no programs; screen 3: one program, one area.
        resizeScreens(3);
        ScreenCount = 3;
        ScreenProps[0].ProgramCount = 2;
        ScreenProps[0].Programs[1].AreaCount = 3;
        ScreenProps[0].Programs[2].AreaCount = 0;
        ScreenProps[1].ProgramCount = 0;
        ScreenProps[2].ProgramCount = 1;
        ScreenProps[2].Programs[1].AreaCount = 1;
    }

    std::set<std::string> workFiles() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(work_))
            names.insert(e.path().filename().string());
        return names;
    }

    // A small picture nobody would draw by accident.
    static QImage astPicture()
    {
        QImage img(3, 2, QImage::Format_RGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                img.setPixel(x, y, qRgb(40 * x + 1, 90 * y + 2, 7));
        return img;
    }

    void installAst(const QImage& img)
    {
        fs::create_directories(neutralPicturePath().parent_path());
        std::string error;
        ASSERT_TRUE(bmp::write24(neutralPicturePath(), img, &error)) << error;
    }

    fs::path work_;
};

// The 31 names the reset covers in the fixture's project.
std::set<std::string> resetNames()
{
    std::set<std::string> names;
    auto program = [&](int s, int p) {
        for (const char* suffix : {"J", "S", "X", "Y", "Z"})
            names.insert(std::to_string(s) + "-" + std::to_string(p) + "-" + suffix + ".bmp");
    };
    auto area = [&](int s, int p, int a) {
        for (const char* suffix : {"S", "X", "Y", "Z"})
            names.insert(std::to_string(s) + "-" + std::to_string(p) + "-" + std::to_string(a) + "-" + suffix + ".bmp");
    };
    program(0, 1);
    area(0, 1, 1);
    area(0, 1, 2);
    area(0, 1, 3);
    program(0, 2);
    program(2, 1);
    area(2, 1, 1);
    return names;
}

TEST_F(StripReset, OverwritesWhatDiffersAndLeavesAbsentNamesAbsent)
{
    installAst(astPicture());
    std::string error, ast;
    ASSERT_TRUE(bmp::encode24(astPicture(), &ast, &error));
    // Files the reset must leave alone.
    qm::test::writeFile(work_ / "0-1-1.bmp", "page");
    qm::test::writeFile(work_ / "0-1-1-0.bmp", "frame");
    qm::test::writeFile(work_ / "0-1-JMBJ.bmp", "background");
    qm::test::writeFile(paths::browseDir() / "0-1-J.bmp", "browse copy");
    // What an earlier project left: two of the reset's names hold other pictures.
    qm::test::writeFile(work_ / "0-1-X.bmp", "BM old border");
    qm::test::writeFile(work_ / "2-1-1-s.bmp", "BM old area border");   // another letter case

    long written = -1;
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 2);
    EXPECT_EQ(qm::test::readFile(work_ / "0-1-X.bmp"), ast);
    EXPECT_EQ(bmp::read(paths::findCaseInsensitive(work_ / "2-1-1-S.bmp"), &error), astPicture()) << error;
    EXPECT_EQ(qm::test::readFile(work_ / "0-1-1.bmp"), "page");
    EXPECT_EQ(qm::test::readFile(work_ / "0-1-1-0.bmp"), "frame");
    EXPECT_EQ(qm::test::readFile(work_ / "0-1-JMBJ.bmp"), "background");
    EXPECT_EQ(qm::test::readFile(paths::browseDir() / "0-1-J.bmp"), "browse copy");

    // Nothing else was created: the absent names read as the neutral
    // picture (tests/image/test_picture_source.cpp).
    EXPECT_EQ(workFiles(), (std::set<std::string>{"0-1-1.bmp", "0-1-1-0.bmp", "0-1-JMBJ.bmp", "0-1-X.bmp", "2-1-1-s.bmp"}));
}

// A work bitmap is written over the file in place, part by part: the file
// ends up holding exactly the new picture, shorter or longer than before.
TEST_F(StripReset, AWorkBitmapReplacesTheFileWhateverItsLength)
{
    QImage large(512, 768, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    const std::filesystem::path path = work_ / "0-1-J.bmp";
    std::string error, expected;
    for (const QImage& picture : {large, astPicture(), large}) {
        ASSERT_TRUE(saveWorkBitmap(path, picture, &error)) << error;
        ASSERT_TRUE(bmp::encode24(picture, &expected, &error));
        EXPECT_EQ(qm::test::readFile(path), expected);
    }
    EXPECT_FALSE(saveWorkBitmap(work_ / "没有的文件夹" / "0-1-J.bmp", large, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST_F(StripReset, AResetWritesOnlyWhatNoLongerHoldsThePicture)
{
    installAst(astPicture());
    std::string error, ast;
    ASSERT_TRUE(bmp::encode24(astPicture(), &ast, &error));
    for (const std::string& name : resetNames())
        qm::test::writeFile(work_ / name, "BM stale");
    long written = -1;
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    ASSERT_EQ(written, 31);
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 0);

    // Drawn again through either writer: written again, and only those. A
    // file deleted or renamed away is absent, which reads as neutral.
    QImage drawn(5, 4, QImage::Format_RGB32);
    drawn.fill(qRgb(200, 10, 10));
    ASSERT_TRUE(saveWorkBitmap(work_ / "0-1-S.bmp", drawn, &error)) << error;
    ASSERT_TRUE(bmp::write24(work_ / "0-1-2-Y.bmp", drawn, &error)) << error;
    fs::remove(work_ / "2-1-J.bmp");
    fs::rename(work_ / "0-2-Z.bmp", work_ / "elsewhere.bmp");
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 2);
    for (const char* name : {"0-1-S.bmp", "0-1-2-Y.bmp", "0-1-3-X.bmp"})
        EXPECT_EQ(qm::test::readFile(work_ / name), ast) << name;
    EXPECT_FALSE(fs::exists(work_ / "2-1-J.bmp"));
    EXPECT_FALSE(fs::exists(work_ / "0-2-Z.bmp"));

    // A name remembered absent that appears (renamed in) is seen and reset.
    fs::rename(work_ / "elsewhere.bmp", work_ / "0-2-Z.bmp");
    qm::test::writeFile(work_ / "0-2-Z.bmp", "BM renamed in");
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 1);
    EXPECT_EQ(qm::test::readFile(work_ / "0-2-Z.bmp"), ast);

    // An area added: nothing to write while its strips are absent. Files
    // outside the project are never written, also when they were written since.
    ScreenProps[0].Programs[1].AreaCount = 4;
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 0);
    ScreenProps[0].Programs[1].AreaCount = 3;
    ASSERT_TRUE(saveWorkBitmap(work_ / "0-1-4-S.bmp", drawn, &error)) << error;
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 0);
    EXPECT_NE(qm::test::readFile(work_ / "0-1-4-S.bmp"), ast);
    fs::remove(work_ / "0-1-4-S.bmp");

    // Another neutral picture: every file there again (30: 2-1-J.bmp is absent).
    QImage other = astPicture();
    other.setPixel(0, 0, qRgb(1, 2, 3));
    installAst(other);
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 30);

    // A work folder replaced by a fresh one: nothing to write.
    fs::remove_all(work_);
    fs::create_directories(work_);
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(StripReset, FilesLeftHoldingThePictureAreReadBackNotWritten)
{
    installAst(astPicture());
    std::string error, ast;
    ASSERT_TRUE(bmp::encode24(astPicture(), &ast, &error));
    // What an earlier run of the program left: two files hold the picture,
    // one its bytes but one, one another picture.
    qm::test::writeFile(work_ / "0-1-J.bmp", ast);
    qm::test::writeFile(work_ / "0-1-2-Y.bmp", ast);
    qm::test::writeFile(work_ / "0-2-J.bmp", ast.substr(0, ast.size() - 1) + "x");
    qm::test::writeFile(work_ / "2-1-1-S.bmp", "BM other");
    long written = -1;
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 2);
    for (const char* name : {"0-1-J.bmp", "0-1-2-Y.bmp", "0-2-J.bmp", "2-1-1-S.bmp"})
        EXPECT_EQ(qm::test::readFile(work_ / name), ast) << name;
}

TEST_F(StripReset, MissingOrUnreadableAstUsesTheBuiltInPicture)
{
    qm::test::writeFile(work_ / "0-2-J.bmp", "BM stale");
    for (const bool present : {false, true}) {
        if (present)
            qm::test::writeFile(neutralPicturePath(), "BM not really a bitmap");
        bool builtIn = false;
        std::string why;
        const QImage img = neutralPicture(&builtIn, &why);
        EXPECT_TRUE(builtIn);
        EXPECT_FALSE(why.empty());
        ASSERT_EQ(img.size(), QSize(16, 16));
        EXPECT_EQ(img.pixel(7, 7), qRgb(0, 0, 0));

        std::string error;
        ASSERT_TRUE(ResetStripBitmaps(&error)) << error;
        EXPECT_EQ(bmp::read(work_ / "0-2-J.bmp", &error), img) << error;
    }
    installAst(astPicture());
    bool builtIn = true;
    EXPECT_EQ(neutralPicture(&builtIn), astPicture());
    EXPECT_FALSE(builtIn);
}

// The neutral picture is read once and kept; whatever happens to its file
// afterwards (rewritten in place at the same size, replaced by another file,
// removed) is what the next caller and the next reset get.
TEST_F(StripReset, TheNeutralPictureFollowsItsFile)
{
    QImage other = astPicture();
    other.setPixel(2, 1, qRgb(250, 3, 4));
    const fs::path ast = neutralPicturePath();
    const auto encoded = [](const QImage& img) {
        std::string out, error;
        EXPECT_TRUE(bmp::encode24(img, &out, &error)) << error;
        return out;
    };
    const std::string bytesA = encoded(astPicture());
    qm::test::writeFile(work_ / "0-1-J.bmp", "BM stale");

    const struct {
        const char* what;
        std::function<void()> change;
        QImage expected;
    } cases[] = {
        {"rewritten in place", [&] { qm::test::writeFile(ast, encoded(other)); }, other},
        {"replaced by another file",
         [&] {
             const fs::path aside = ast.parent_path() / "新图.bmp";
             ASSERT_TRUE(bmp::write24(aside, other, nullptr));
             fs::rename(aside, ast);
         },
         other},
        {"removed", [&] { fs::remove(ast); }, QImage()},
    };
    for (const auto& c : cases) {
        installAst(astPicture());
        // Each state older than a tick of the file system's clock, so that
        // it is kept and only its file tells the change.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        ASSERT_EQ(neutralPicture(), astPicture()) << c.what;
        std::string error;
        ASSERT_TRUE(ResetStripBitmaps(&error)) << error;
        ASSERT_EQ(qm::test::readFile(work_ / "0-1-J.bmp"), bytesA) << c.what;

        c.change();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        bool builtIn = false;
        const QImage now = neutralPicture(&builtIn);
        EXPECT_EQ(builtIn, c.expected.isNull()) << c.what;
        if (!c.expected.isNull()) {
            EXPECT_EQ(now, c.expected) << c.what;
        }
        ASSERT_TRUE(ResetStripBitmaps(&error)) << error;
        EXPECT_EQ(bmp::read(work_ / "0-1-J.bmp", &error), now) << c.what;
    }
}

TEST_F(StripReset, CountsBeyondTheSlotsAreBoundedAndFailuresReported)
{
    ScreenCount = 7; // more than the screens held
    ScreenProps[0].ProgramCount = 100000;
    for (int p = 3; p <= 128; ++p)
        ScreenProps[0].Programs[p].AreaCount = 0;
    ScreenProps[0].Programs[1].AreaCount = -4;
    ScreenProps[0].Programs[2].AreaCount = 900;
    // Stale files at the edges of the slots: those inside are reset, those outside kept.
    for (const char* name : {"0-128-J.bmp", "0-2-32-Y.bmp", "0-1-1-S.bmp", "0-2-33-Y.bmp", "0-129-J.bmp", "3-1-J.bmp"})
        qm::test::writeFile(work_ / name, "BM stale");
    std::string error;
    long written = 0;
    ASSERT_TRUE(ResetStripBitmaps(&error, &written)) << error;
    EXPECT_EQ(written, 2);
    for (const char* name : {"0-128-J.bmp", "0-2-32-Y.bmp"})
        EXPECT_NE(qm::test::readFile(work_ / name), "BM stale") << name;
    for (const char* name : {"0-1-1-S.bmp", "0-2-33-Y.bmp", "0-129-J.bmp", "3-1-J.bmp"})
        EXPECT_EQ(qm::test::readFile(work_ / name), "BM stale") << name;

    // A work folder that cannot be read is reported, naming it.
    fs::remove_all(work_);
    EXPECT_FALSE(ResetStripBitmaps(&error, &written));
    EXPECT_EQ(written, 0);
    EXPECT_NE(error.find(work_.filename().string()), std::string::npos) << error;
}

TEST(MediaTimeToStrTest, Formats)
{
    struct Case {
        std::int64_t t;
        const char* text;
    } const cases[] = {
        {0, "00:00:00.000"},
        {3723456000, "01:02:03.456"},
        {360000000000, "100:00:00.000"},
        {59999999, "00:00:59.999"},
        {999, "00:00:00.000"},
        {86400000000, "24:00:00.000"},
        {std::numeric_limits<std::int64_t>::max(), "2562047788:00:54.775"},
        {std::numeric_limits<std::int64_t>::min(), "-2562047788:00:-54.-775"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaTimeToStr(c.t), c.text) << c.t;
}

TEST(FitRectKeepAspectTest, CentresWithEvenRounding)
{
    struct Case {
        TRect source, destination, want;
    } const cases[] = {
        {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}},
        {{0, 0, 100, 200}, {0, 0, 100, 100}, {25, 0, 75, 100}},
        {{5, 5, 105, 55}, {10, 20, 110, 121}, {10, 46, 110, 95}}, // margin 25.5 -> 26
        {{0, 0, 100, 51}, {0, 0, 100, 100}, {0, 24, 100, 76}},    // margin 24.5 -> 24
        {{0, 0, 40, 40}, {0, 0, 80, 80}, {0, 0, 80, 80}},
        // An empty source or destination gives the destination.
        {{0, 0, 0, 0}, {0, 0, 80, 60}, {0, 0, 80, 60}},
        {{0, 0, 0, 30}, {0, 0, 80, 60}, {0, 0, 80, 60}},
        {{0, 0, 10, 10}, {3, 3, 3, 50}, {3, 3, 3, 50}},
        // A source far thinner than the destination still keeps a line.
        {{0, 0, 1000, 1}, {0, 0, 100, 100}, {0, 49, 100, 51}},
        {{0, 0, 1, 1000}, {0, 0, 101, 100}, {50, 0, 51, 100}},
    };
    for (const Case& c : cases) {
        const TRect r = FitRectKeepAspect(c.source, c.destination);
        EXPECT_EQ(r.Left, c.want.Left);
        EXPECT_EQ(r.Top, c.want.Top);
        EXPECT_EQ(r.Right, c.want.Right);
        EXPECT_EQ(r.Bottom, c.want.Bottom);
    }
}

TEST(DrawBitmapFitTest, FitsAndLeavesTheRestAlone)
{
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(qRgb(0xA6, 0xCA, 0xF0));
    const QImage before = target;
    Canvas canvas(&target);
    DrawBitmapFit(canvas, QImage());
    EXPECT_EQ(target, before);

    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(qRgb(255, 0, 0));
    DrawBitmapFit(canvas, wide);
    EXPECT_EQ(target.pixel(50, 24), qRgb(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(target.pixel(50, 25), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(99, 74), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(50, 75), qRgb(0xA6, 0xCA, 0xF0));
}

} // namespace
