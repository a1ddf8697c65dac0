// Running-border strips: masks, colour cycles, strip sizes, degenerate
// patterns and areas, the saved files, and a pixel-by-pixel cross-check of
// strips and bordered cells against an independent Python rebuild.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "canvas/border_codes.h"
#include "canvas/border_strips.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gui/bmp.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"

namespace fs = std::filesystem;
using namespace qm;
using namespace qm::border;

namespace {

// Fixture for the tests here that use the model's word strings, PaletteColors, BrowseMode or the
// work folders. The tests of masks, colour cycles, turns and sizes run on plain TEST.
class BorderStrips : public qm::test::ModelFixture {};

QImage pattern(const char* name) { return patternImageForName(name); }

StripColor single(TColor c) { return {StripColor::Kind::Single, c}; }

// In the rows for 1, 4 and 7, mask1 holds that many high bits and mask2 carries on directly below
// it: 4 gives 0xF0 and 0x0F, while 7 leaves only one bit, 0x01. A thickness of 0, of 8 or more, or
// below zero is expected to fill both masks.
TEST(BorderMasksTest, ThicknessGivesTheClassicMasks)
{
    struct Case {
        int thickness;
        unsigned mask1, mask2;
    } const cases[] = {{0, 0xFF, 0xFF}, {1, 0x80, 0x40}, {4, 0xF0, 0x0F}, {7, 0xFE, 0x01},
                       {8, 0xFF, 0xFF}, {-3, 0xFF, 0xFF}, {40, 0xFF, 0xFF}};
    for (const Case& c : cases) {
        const BorderMasks m = borderMasks(c.thickness);
        EXPECT_EQ(m.mask1, c.mask1) << c.thickness;
        EXPECT_EQ(m.mask2, c.mask2) << c.thickness;
    }
}

// Tile numbers start at 1, so tile k is compared with entry k - 1. The three-colour cycle is back
// at red on tile 4 and the seven-colour one on tile 8, which is why the loops run past one full
// cycle.
TEST(TileColorTest, CyclesStartAtRedForTileOne)
{
    const TColor red = rgbColor(255, 0, 0), green = rgbColor(0, 128, 0), yellow = rgbColor(255, 255, 0);
    const TColor blue = rgbColor(0, 0, 255), fuchsia = rgbColor(255, 0, 255), aqua = rgbColor(0, 255, 255);
    const TColor white = rgbColor(255, 255, 255);
    const StripColor tri{StripColor::Kind::TriColor, red};
    const StripColor rainbow{StripColor::Kind::Rainbow, red};
    const TColor triWant[] = {red, green, yellow, red, green};
    const TColor rainbowWant[] = {red, green, yellow, blue, fuchsia, aqua, white, red};
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(tileColor(tri, k), triWant[k - 1]) << k;
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(tileColor(rainbow, k), rainbowWant[k - 1]) << k;
}

TEST_F(BorderStrips, ColourOfADrawingFollowsTheWordAndThePalette)
{
    // The word is the new choice and stored is the text kept with the drawing. For the advanced
    // word the number at the end of stored picks the palette entry: 19 gives PaletteColors[19],
    // while 40, which is past the palette, and a missing number both fall back to red.
    struct Case {
        std::string word, stored;
        StripColor::Kind kind;
        TColor color;
    } const cases[] = {
        {SRedBorder, SRedBorder, StripColor::Kind::Single, rgbColor(255, 0, 0)},
        {SGreenBorder, SRedBorder, StripColor::Kind::Single, rgbColor(0, 128, 0)},
        {SWhiteBorder, SWhiteBorder, StripColor::Kind::Single, rgbColor(255, 255, 255)},
        {STriColorBorder, STriColorBorder, StripColor::Kind::TriColor, rgbColor(255, 0, 0)},
        // The new choice counts, not the word stored before it.
        {SRainbowBorder, STriColorBorder, StripColor::Kind::Rainbow, rgbColor(255, 0, 0)},
        {SAdvancedBorder, G("高级19"), StripColor::Kind::Single, PaletteColors[19]},
        {SAdvancedBorder, G("高级0"), StripColor::Kind::Single, 0},
        {SAdvancedBorder, G("高级40"), StripColor::Kind::Single, rgbColor(255, 0, 0)},
        {SAdvancedBorder, G("高级"), StripColor::Kind::Single, rgbColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        const StripColor got = stripColorFor(c.word, c.stored);
        EXPECT_EQ(got.kind, c.kind) << gbk::toUtf8(c.word) << " / " << gbk::toUtf8(c.stored);
        // The colour is compared for single-colour results only, so the red written in the
        // three-colour and rainbow rows is not checked.
        if (c.kind == StripColor::Kind::Single) {
            EXPECT_EQ(got.color, c.color) << gbk::toUtf8(c.stored);
        }
    }
}

TEST(RecolorTest, ABlackChoiceDoesNotStickToThePattern)
{
    // With the leftmost pixel as the highest bit, 0x18 is 00011000, which lights pixels 3 and 4.
    const QImage y1 = pattern("Y1-02"); // 0x18: pixels 3 and 4 lit
    const QImage dark = recolored(y1, 0);
    // The mask drops the alpha byte, so only red, green and blue have to be zero.
    EXPECT_EQ(dark.pixel(3, 0) & 0xFFFFFFu, 0u);
    // The same pattern is recoloured a second time. Had the first call written black into y1
    // itself, lit and unlit pixels would now look alike and nothing could turn blue. Pixel 2 shows
    // that unlit pixels stay black.
    const QImage again = recolored(y1, rgbColor(0, 0, 255));
    EXPECT_EQ(again.pixel(3, 0), qRgb(0, 0, 255));
    EXPECT_EQ(again.pixel(4, 0), qRgb(0, 0, 255));
    EXPECT_EQ(again.pixel(2, 0), qRgb(0, 0, 0));
}

TEST(TurnTest, ClockwiseAndHalfTurn)
{
    // 3 x 2 picture with distinct pixels.
    QImage p(3, 2, QImage::Format_RGB32);
    // The red value x * 10 + y differs for each of the six pixels, so a pixel that lands in the
    // wrong place cannot pass by having an equal colour.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            p.setPixel(x, y, qRgb(x * 10 + y, 0, 0));
    const QImage cw = turnedClockwise(p);
    ASSERT_EQ(cw.size(), QSize(2, 3));
    // Source pixel (x, y) must land at column height - 1 - y and row x: the top-left (0, 0) goes
    // to (1, 0), the top-right corner, and (2, 1) goes to (0, 2).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(cw.pixel(2 - 1 - y, x), p.pixel(x, y));
    const QImage half = turned180(p);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(half.pixel(2 - x, 1 - y), p.pixel(x, y));
}

TEST(StripSizeTest, ProgramAndAreaStripSizes)
{
    // Strips are 16 pixels across whatever the thickness. Lengths below 128 are raised to 128.
    // Above that the two directions differ: a width of 300 is kept for the top strip, while
    // heights of 200, 264 and 129 come down to 192, 256 and 128 for the side strips.
    struct Case {
        const char* name;
        int width, height, thickness;
        QSize top, right;
    } const cases[] = {
        {"Y8-01", 64, 40, 8, {128, 16}, {16, 128}},
        {"Y4-3-01", 300, 200, 4, {300, 16}, {16, 192}},
        {"Y4-3-01", 127, 264, 4, {128, 16}, {16, 256}},
        {"Y1-01", 128, 129, 1, {128, 16}, {16, 128}},
    };
    for (const Case& c : cases) {
        const auto s = areaStrips(pattern(c.name), single(rgbColor(255, 0, 0)), c.width, c.height, c.thickness);
        EXPECT_EQ(s.top.size(), c.top) << c.width << "x" << c.height;
        EXPECT_EQ(s.bottom.size(), c.top);
        EXPECT_EQ(s.right.size(), c.right) << c.width << "x" << c.height;
        EXPECT_EQ(s.left.size(), c.right);
    }
    // Program strips take no width or height, so their length is the fixed 128 in both directions.
    const auto p = programStrips(pattern("Y8-01"), single(rgbColor(255, 0, 0)), 8);
    EXPECT_EQ(p.top.size(), QSize(128, 16));
    EXPECT_EQ(p.right.size(), QSize(16, 128));
}

TEST(DegenerateTest, EmptyPatternAndTinyAreasEndWithBlackStrips)
{
    // Nothing loaded yet: width 0 must not loop forever.
    const auto p = programStrips(QImage(), single(rgbColor(255, 0, 0)), 8);
    ASSERT_EQ(p.top.size(), QSize(128, 16));
    for (int x = 0; x < 128; ++x)
        EXPECT_EQ(p.top.pixel(x, 0), qRgb(0, 0, 0));
    QImage target(32, 16, QImage::Format_RGB32);
    target.fill(Qt::black);
    // Nothing is checked after these two calls; the test is that they return. Each pattern is
    // empty in the direction it is tiled, 0 wide along X and 0 high along Y, so a loop stepping by
    // the pattern's size would never advance.
    tileAlongX(target, QImage(0, 8, QImage::Format_RGB32), single(rgbColor(255, 0, 0)));
    tileAlongY(target, QImage(8, 0, QImage::Format_RGB32), single(rgbColor(255, 0, 0)), 0, 0, 16);

    // A thick border on areas of 1 x 1 and less.
    const struct {
        int w, h, thickness;
    } tiny[] = {{1, 1, 8}, {0, 0, 8}, {-5, 3, 4}, {10, 10, 200}, {3, 3, -2}};
    QImage content(4, 4, QImage::Format_RGB32);
    content.fill(Qt::blue);
    // The raw thickness is passed as the inset too, so 200 and -2 reach the cell through both
    // arguments, and the 4 x 4 content is larger than some of the areas. The cell must still be at
    // least 1 x 1, since a QImage without width or height is null.
    for (const auto& t : tiny) {
        const QImage cell = areaBorderCell(content, rgbColor(1, 2, 3), t.w, t.h, t.thickness, t.thickness,
                                           pattern("Y8-26"), {StripColor::Kind::Rainbow, 0});
        EXPECT_GE(cell.width(), 1);
        EXPECT_GE(cell.height(), 1);
        const auto s = areaStrips(pattern("Y8-26"), single(rgbColor(255, 0, 0)), t.w, t.h, t.thickness);
        EXPECT_EQ(s.top.size(), QSize(128, 16));
        EXPECT_GE(s.right.height(), 128);
    }
}

TEST_F(BorderStrips, ClockAreasKeepTheirContentUninset)
{
    // The argument may be a bare kind word or an area name with its number, as here. Clock and
    // timer kinds give 0 whatever the thickness; the multi-line text gets the thickness back as
    // its inset.
    EXPECT_EQ(areaInset(G("表盘时钟-1"), 8), 0);
    EXPECT_EQ(areaInset(STypeDigitalClock, 4), 0);
    EXPECT_EQ(areaInset(STypeTimer, 1), 0);
    EXPECT_EQ(areaInset(STypeMultiLine, 8), 8);
}

TEST_F(BorderStrips, SavesFourFilesAndCopiesWhileBrowsing)
{
    const auto strips = programStrips(pattern("Y8-01"), single(rgbColor(255, 0, 0)), 8);
    const fs::path work = paths::bmpWorkDir();
    const fs::path browse = paths::browseDir();
    std::string error;

    // With BrowseMode 0 the files go to the work folder alone. Area files carry a third number in
    // their names, so they do not overwrite the strips of the program they belong to.
    BrowseMode = 0;
    ASSERT_TRUE(saveProgramStrips(0, 2, strips, &error)) << error;
    ASSERT_TRUE(saveAreaStrips(0, 2, 3, strips, &error)) << error;
    for (const char* name : {"0-2-S.bmp", "0-2-X.bmp", "0-2-Y.bmp", "0-2-Z.bmp", "0-2-3-S.bmp", "0-2-3-X.bmp",
                             "0-2-3-Y.bmp", "0-2-3-Z.bmp"}) {
        EXPECT_TRUE(fs::exists(work / name)) << name;
        EXPECT_FALSE(fs::exists(browse / name)) << name;
    }
    // Reading the file back and comparing it with strips.right ties the letter Y to the right-hand
    // strip and shows that saving loses no pixel.
    EXPECT_EQ(bmp::read(work / "0-2-Y.bmp", &error), strips.right);

    BrowseMode = 1;
    ASSERT_TRUE(saveProgramStrips(1, 4, strips, &error)) << error;
    for (const char* name : {"1-4-S.bmp", "1-4-X.bmp", "1-4-Y.bmp", "1-4-Z.bmp"})
        EXPECT_TRUE(fs::exists(browse / name)) << name;
    // BrowseMode is a global, so it is put back before the failure check below, which concerns the
    // work folder only.
    BrowseMode = 0;

    // A work folder that is gone is a failure, not silence.
    fs::remove_all(work);
    EXPECT_FALSE(saveProgramStrips(0, 1, strips, &error));
    EXPECT_NE(error.find("0-1-S.bmp"), std::string::npos) << error;
}

// Runs the independent rebuild on one case; returns its exit status and output.
int crossCheck(const fs::path& folder, const std::string& name, std::string* output)
{
    // The status -2 means the source folder is unknown, and -1 that the script did not start, ran
    // out of time or crashed. Both differ from the script's own exit codes, and in both cases
    // output may be left unset.
    const char* source = std::getenv("QINGMU_SOURCE_DIR");
    if (!source)
        return -2;
    QProcess py;
    // Error output is merged into standard output, so a Python traceback also shows up in the
    // test's failure message.
    py.setProcessChannelMode(QProcess::MergedChannels);
    py.start("python3", QStringList{QString::fromStdString((fs::path(source) / "tests/canvas/strip_expect.py").string()),
                                    QString::fromStdString(folder.string()), QString::fromStdString(name)});
    if (!py.waitForStarted(10000) || !py.waitForFinished(120000))
        return -1;
    *output = py.readAll().toStdString();
    return py.exitStatus() == QProcess::NormalExit ? py.exitCode() : -1;
}

QImage contentPicture(int w, int h)
{
    // Red depends on x alone and green on y alone. At the sizes used here, up to 70 x 36, no two
    // columns share a red and no two rows share a green, so a shifted or turned picture gives
    // different pixels.
    QImage c(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, 99));
    return c;
}

TEST_F(BorderStrips, StripsAndCellsMatchTheIndependentRebuild)
{
    if (!std::getenv("QINGMU_SOURCE_DIR"))
        GTEST_SKIP() << "QINGMU_SOURCE_DIR is not set (CTest sets it)";
    const fs::path work = paths::bmpWorkDir();
    std::string error;
    const StripColor red = single(rgbColor(255, 0, 0));
    const StripColor tri{StripColor::Kind::TriColor, 0};
    const StripColor rainbow{StripColor::Kind::Rainbow, 0};

    // The script receives only the folder and a case name. The numbers, pattern, colour, size and
    // thickness of these calls must therefore stay in step with what it rebuilds under that name;
    // a change here needs the same change there.
    ASSERT_TRUE(saveProgramStrips(0, 1, programStrips(pattern("Y8-40"), red, 8), &error)) << error;
    ASSERT_TRUE(saveProgramStrips(0, 2, programStrips(pattern("Y4-3-05"), tri, 4), &error)) << error;
    ASSERT_TRUE(saveProgramStrips(1, 3, programStrips(pattern("Y1-03"), rainbow, 1), &error)) << error;
    const StripColor palette = stripColorFor(SAdvancedBorder, G("高级19"));
    ASSERT_TRUE(saveAreaStrips(0, 1, 2, areaStrips(pattern("Y8-44"), palette, 64, 40, 8), &error)) << error;
    const StripColor green = stripColorFor(SGreenBorder, SGreenBorder);
    ASSERT_TRUE(saveAreaStrips(0, 1, 3, areaStrips(pattern("Y4-4-37"), green, 300, 200, 4), &error)) << error;
    ASSERT_TRUE(saveAreaStrips(0, 1, 4, areaStrips(pattern("Y1-03"), rainbow, 130, 300, 1), &error)) << error;

    const TColor fill = rgbColor(10, 20, 30);
    ASSERT_TRUE(bmp::write24(work / "cell-text-tri.bmp",
                             areaBorderCell(contentPicture(70, 36), fill, 70, 36, 8,
                                            areaInset(STypeMultiLine, 8), pattern("Y8-04"), tri),
                             &error));
    // For the clock areaInset gives 0, so its content is not moved in by the border, while the
    // text cell above uses an inset of 8. The pair covers both placements.
    ASSERT_TRUE(bmp::write24(work / "cell-clock-red.bmp",
                             areaBorderCell(contentPicture(40, 21), fill, 40, 21, 4,
                                            areaInset(STypeDialClock, 4), pattern("Y4-3-05"), red),
                             &error));

    for (const char* name : {"prog-large-red", "prog-medium-tri", "prog-small-rainbow", "area-small-size-palette",
                             "area-wide-green", "area-rainbow-long", "cell-text-tri", "cell-clock-red"}) {
        std::string out;
        EXPECT_EQ(crossCheck(work, name, &out), 0) << name << ": " << out;
    }

    // The checker must notice a single wrong pixel.
    QImage top = bmp::read(work / "0-2-S.bmp", &error);
    top.setPixel(11, 2, qRgb(0, 0, 0)); // a lit pixel of the second tile
    ASSERT_TRUE(bmp::write24(work / "0-2-S.bmp", top, &error));
    std::string out;
    // Exactly 1 is expected, not just a non-zero status, so a script that failed to run (-1) does
    // not count as having noticed the pixel.
    EXPECT_EQ(crossCheck(work, "prog-medium-tri", &out), 1) << out;
}

} // namespace
