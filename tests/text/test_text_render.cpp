// Plain text drawn with the real LED fonts, checked in the written BMP by an
// independent reader: size, colours, and where each character's colour lies.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "text/text_render.h"
#include "text_test_util.h"

using namespace qm::textarea;
using texttest::BmpSummary;

namespace {

// Fixture with a temporary directory and helpers. A picture goes through renderText, is written as
// a BMP and is read back by separate code, so a mistake in the writer cannot hide itself.
class TextRender : public ::testing::Test {
protected:
    // Qt needs a GUI application object before fonts can be used. A failed ASSERT here also keeps
    // the test body from running.
    void SetUp() override
    {
        texttest::ensureGuiApp();
        ASSERT_TRUE(dir_.isValid());
    }

    // 16 LEDs high: 12 points, 16 pixels.
    static TextStyle style16(qm::TColor colour = qm::rgbColor(255, 0, 0), ColourCycle cycle = ColourCycle::None)
    {
        TextStyle s;
        s.fontName = G("宋体");
        s.points = 12;
        s.colour = colour;
        s.cycle = cycle;
        return s;
    }

    // Draws, writes and reads back. The file name is fixed, so a second call within one test
    // overwrites the first picture. Callers should check ok in the result before using it.
    BmpSummary renderAndRead(const LayoutInput& in, const TextStyle& style, RenderedText* out = nullptr)
    {
        RenderedText r = renderText(in, style);
        const std::filesystem::path path = std::filesystem::path(dir_.path().toStdString()) / "area.bmp";
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. The picture must be written before the result is moved out
        // below.
        EXPECT_TRUE(qm::bmp::write24(path, r.picture, &error)) << error;
        if (out)
            *out = std::move(r);
        return texttest::readBmpIndependently(path);
    }

    // Every non-black pixel of the columns [from, to) has the colour, and
    // there is at least one.
    static void expectColumns(const BmpSummary& s, int from, int to, const std::string& colour, const char* what)
    {
        // Without this flag a blank range would pass, since the colour check has nothing to look
        // at in an empty column.
        bool any = false;
        // Also stops at the picture's edge, so a picture that is too narrow fails through the flag
        // and not through a bad index.
        for (int x = from; x < to && x < static_cast<int>(s.columns.size()); ++x) {
            for (const std::string& c : s.columns[static_cast<std::size_t>(x)])
                EXPECT_EQ(c, colour) << what << " column " << x;
            any = any || !s.columns[static_cast<std::size_t>(x)].empty();
        }
        EXPECT_TRUE(any) << what << ": nothing drawn in columns " << from << ".." << to;
    }

    // Belongs to the fixture object, so each test gets a new directory, deleted with its contents
    // when the test ends.
    QTemporaryDir dir_;
};

TEST_F(TextRender, RedTextOnBlackWithinItsWidth)
{
    const std::string text = G("中文") + "12";
    LayoutInput in;
    in.text = text;
    in.areaWidth = 64;
    in.areaHeight = 16;
    RenderedText r;
    const BmpSummary s = renderAndRead(in, style16(), &r);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(r.layout.cellWidth, 16);
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 16);
    // Exactly two colours: the glyph edges must not be smoothed, as that would add darker reds.
    EXPECT_EQ(s.colours, (std::set<std::string>{"000000", "ff0000"}));
    // 16 + 16 + 8 + 8 pixels from the left edge, nothing beyond.
    expectColumns(s, 0, 48, "ff0000", "text");
    for (int x = 48; x < 64; ++x)
        EXPECT_TRUE(s.columns[static_cast<std::size_t>(x)].empty()) << x;
}

TEST_F(TextRender, RainbowStripGivesEachCharacterItsColour)
{
    // Fills the shared tables before anything is drawn in cycling colours.
    fillConstantTables();
    const std::string text = G("中文字幕显示屏");
    LayoutInput in;
    in.text = text;
    in.areaWidth = 64;
    in.areaHeight = 16;
    // Single-line with scroll effect 2 gives one strip, so the width follows the text, 7 x 16 =
    // 112, and not the area of 64.
    in.singleLine = true;
    in.effect = 2;
    // Tells the layout that the characters are coloured one by one; which colours they take comes
    // from the cycle in the style. The two have to be set together.
    in.cycled = true;
    const BmpSummary s = renderAndRead(in, style16(qm::rgbColor(255, 0, 0), ColourCycle::Seven));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.width, 7 * 16);
    const char* order[] = {"ff0000", "008000", "ffff00", "0000ff", "ff00ff", "00ffff", "ffffff"};
    for (int k = 0; k < 7; ++k)
        expectColumns(s, 16 * k, 16 * k + 16, order[k], "rainbow character");
}

TEST_F(TextRender, ThreeColoursRestartOnEveryLine)
{
    // Two rows of 64 / 16 = 4 characters; each row starts with red.
    const std::string text = G("一二三四五六七八");
    LayoutInput in;
    in.text = text;
    in.areaWidth = 64;
    in.areaHeight = 32;
    in.cycled = true;
    RenderedText r;
    const BmpSummary s = renderAndRead(in, style16(qm::rgbColor(255, 0, 0), ColourCycle::Three), &r);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(r.layout.lineCount, 2);
    // The fourth character is red because (4 - 1) % 3 = 0.
    const char* order[] = {"ff0000", "008000", "ffff00", "ff0000"};
    for (int k = 0; k < 4; ++k)
        expectColumns(s, 16 * k, 16 * k + 16, order[k], "three-colour character");
}

TEST_F(TextRender, CoupletCharactersStandInTheirOwnCells)
{
    // The one-byte character gets a full cell too: 16 + 16 = 32, where ordinary text would take 16
    // + 8 = 24.
    const std::string text = G("中") + "1";
    LayoutInput in;
    in.text = text;
    in.areaWidth = 64;
    in.areaHeight = 16;
    in.singleLine = true;
    in.effect = 3;
    in.couplet = true;
    const BmpSummary s = renderAndRead(in, style16(qm::rgbColor(0, 255, 255)));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.width, 32);   // two characters, one cell each
    expectColumns(s, 0, 16, "00ffff", "turned two-byte character");
    expectColumns(s, 16, 32, "00ffff", "turned one-byte character");
}

TEST_F(TextRender, PageLinesMarkEveryBoundaryOnScreenOnly)
{
    // Two pixels wider than two pages, so that the second boundary at 128 still lies inside the
    // picture.
    QImage picture(130, 8, QImage::Format_RGB32);
    // QImage does not clear its pixels on construction, so the background has to be set before it
    // can be compared.
    picture.fill(qRgb(0, 0, 0));
    drawPageLines(picture, 64, 2);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(picture.pixel(64, y), qRgb(0, 0, 255));
        EXPECT_EQ(picture.pixel(128, y), qRgb(0, 0, 255));
        // The line takes the first column of the next page; the last column of the page before it
        // keeps its content.
        EXPECT_EQ(picture.pixel(63, y), qRgb(0, 0, 0));
    }
}

TEST_F(TextRender, OversizedPictureIsRefusedNotAllocated)
{
    const std::string text(2000, 'a');
    LayoutInput in;
    in.text = text;
    // 16384 is exactly the longest row allowed, and 2000 characters of 8 pixels fit in it as one
    // line. The length passes, so it is the 2^34 pixels of the picture that get refused.
    in.areaWidth = 1 << 14;
    in.areaHeight = 1 << 20;
    // Size is refused with an exception, whereas excess length is reported in the returned layout.
    EXPECT_THROW(renderText(in, style16()), std::runtime_error);

    // Wider than the card's row: refused as too long, and nothing is drawn.
    in.areaWidth = 1 << 20;
    // The height is still 1 << 20, so this also shows that the length is judged before the size:
    // no exception is thrown.
    const RenderedText wide = renderText(in, style16());
    EXPECT_TRUE(wide.layout.tooLong);
    EXPECT_TRUE(wide.picture.isNull());
}

TEST_F(TextRender, AStripLongerThanTheCardHoldsIsMeasuredNotDrawn)
{
    // 300 KB of one-byte characters in a scrolling single-line area: 8
    // pixels each at 16 LEDs, far beyond 16384.
    const std::string text(300000, '8');
    LayoutInput in;
    in.text = text;
    in.areaWidth = 128;
    in.areaHeight = 16;
    in.singleLine = true;
    in.effect = 2;
    const RenderedText r = renderText(in, style16());
    EXPECT_TRUE(r.layout.strip);
    EXPECT_TRUE(r.layout.tooLong);
    // A strip reports its full length of 2,400,000 pixels even though it is refused, unlike pages,
    // where the walk may end early.
    EXPECT_EQ(r.layout.imageWidth, 300000 * 8);
    EXPECT_TRUE(r.picture.isNull());
    EXPECT_TRUE(r.layout.runs.empty());
}

} // namespace
