// Borders and background run from the record without a window: what is
// stored back into the record, whether anything is drawn, the pieces around
// the screen panel and an area's cell, and the colour each word draws.

#include <gtest/gtest.h>

#include <string>

#include "canvas/border_codes.h"
#include "canvas/border_records.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "support/gbk_text.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"

using namespace qm;
using namespace qm::border;

namespace {

// Runs borders and backgrounds from a TjiemuProp record and checks both results of each run: the
// words and sizes written back into the record, and the images to be drawn. The pattern name sets
// thickness and length first, and the colour word is converted only when there is a thickness.
// Programs go through programBorderFromRecord and areas through areaBorderFromRecord, whose flag
// decides whether speed and action are stored too. Background words are only normalised, with
// nothing drawn.
class BorderRecords : public qm::test::ModelFixture {};

using qm::test::u8;

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
// Green is drawn at half level, 128, so a comparison with full green would fail.
constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// Builds a record whose speed word is unknown and whose action word is valid, so one run shows the
// first being replaced and the second being kept.
TjiemuProp programWith(const std::string& name, const std::string& colour)
{
    TjiemuProp j;
    j.BorderName = name;
    j.BorderColor = colour;
    j.BorderSpeed = "?";
    j.BorderAction = SBorderFlash;
    j.BorderHeight = 99;   // whatever a file held: the name decides
    j.BorderLength = 77;
    return j;
}

// Three names without a family: the no-border word, an unknown name and an empty one. Sizes are
// cleared and the speed is still corrected, although nothing is drawn.
TEST_F(BorderRecords, NoPatternFamilyDrawsNothingAndKeepsTheColour)
{
    for (const std::string& name : {SNoBorder, std::string("Z8-01"), std::string()}) {
        TjiemuProp j = programWith(name, G("紫色"));
        const ProgramBorderDrawing d = programBorderFromRecord(j, 128, 32);
        EXPECT_FALSE(d.drawn) << u8(name);
        EXPECT_TRUE(d.pieces.top.isNull() && d.strips.top.isNull()) << u8(name);
        EXPECT_EQ(j.BorderHeight, 0);
        EXPECT_EQ(j.BorderLength, 0);
        // The colour word is unknown too, so it would have turned red had its converter run.
        EXPECT_EQ(j.BorderColor, G("紫色")) << "the colour converter does not run without a thickness";
        EXPECT_EQ(j.BorderSpeed, SSpeedMid);
        EXPECT_EQ(j.BorderAction, SBorderFlash);
        EXPECT_EQ(d.progBorderWidth, 0);
        EXPECT_EQ(d.masks.mask1, 0xFF);
        EXPECT_EQ(d.masks.mask2, 0xFF);
    }
}

TEST_F(BorderRecords, PiecesFollowTheScreenPanelAndTheColourCycle)
{
    // Y8-44: its top and bottom rows are fully lit, row 1 is dark.
    TjiemuProp tri = programWith("Y8-44", STriColorBorder);
    const ProgramBorderDrawing t = programBorderFromRecord(tri, 128, 32);
    ASSERT_TRUE(t.drawn);
    EXPECT_EQ(tri.BorderHeight, 8);
    EXPECT_EQ(tri.BorderLength, 16);
    EXPECT_EQ(tri.BorderColor, STriColorBorder);
    EXPECT_EQ(t.progBorderWidth, 0) << "a thickness above 1 lies inside the screen";
    // The panel's client area is the screen; the sides sit between top and bottom.
    ASSERT_EQ(t.pieces.top.size(), QSize(128, 8));
    // The sides fill what top and bottom leave: 32 - 2 * 8 = 16 rows.
    ASSERT_EQ(t.pieces.right.size(), QSize(8, 16));
    EXPECT_EQ(t.pieces.left.size(), QSize(8, 16));
    // One tile is 16 pixels wide, the pattern's length, and takes one colour; the fourth tile
    // starts the cycle again with red.
    const QRgb triWant[] = {kRed, kGreen, kYellow, kRed};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(t.pieces.top.pixel(16 * k, 0), triWant[k]) << "tile " << k + 1;
    EXPECT_EQ(t.pieces.top.pixel(0, 1), kBlack);
    // The turn is by 180 degrees: pixel (0, 0) of the top lands at (127, 7) of the 128 by 8 bottom
    // piece.
    EXPECT_EQ(t.pieces.bottom.pixel(127, 7), kRed) << "bottom is top turned";
    EXPECT_EQ(t.pieces.right.pixel(7, 0), kRed) << "pattern row 0 runs down the outer column";
    EXPECT_EQ(t.pieces.right.pixel(6, 0), kBlack);
    EXPECT_EQ(t.strips.top.size(), QSize(128, 16));

    TjiemuProp rainbow = programWith("Y8-44", SRainbowBorder);
    const ProgramBorderDrawing r = programBorderFromRecord(rainbow, 128, 32);
    // Pixel 48 lies in the fourth tile and pixel 96 in the seventh, where the rainbow's blue and
    // white show that its cycle is longer than the three-colour one.
    EXPECT_EQ(r.pieces.top.pixel(48, 0), kBlue);
    EXPECT_EQ(r.pieces.top.pixel(96, 0), kWhite);

    // A 1-pixel border widens the panel by one on each side.
    TjiemuProp thin = programWith("Y1-02", SBlueBorder);
    const ProgramBorderDrawing s = programBorderFromRecord(thin, 128, 32);
    EXPECT_EQ(s.progBorderWidth, 1);
    EXPECT_EQ(s.masks.mask1, 0x80);
    EXPECT_EQ(s.masks.mask2, 0x40);
    // The screen width plus one pixel on each side: 128 + 2 = 130.
    ASSERT_EQ(s.pieces.top.size(), QSize(130, 1));
    EXPECT_EQ(s.pieces.right.size(), QSize(1, 30));
    EXPECT_EQ(s.pieces.top.pixel(3, 0), kBlue);   // Y1-02 is 0x18: pixels 3 and 4
    EXPECT_EQ(s.pieces.top.pixel(2, 0), kBlack);
}

// A palette word with a usable index is kept; one without becomes red.
TEST_F(BorderRecords, PaletteWordIsKeptAndDrawsItsEntryOrRed)
{
    // The index is read after the marker, so text in front of it does no harm and stays in the
    // record. Index 39 is the last usable one; with 40 both the drawing and the stored word turn
    // red.
    struct Case {
        std::string stored;
        QRgb lit;
        std::string kept;
    } const cases[] = {
        {G("高级5"), toQRgb(PaletteColors[5]), G("高级5")},
        {G("高级39"), toQRgb(PaletteColors[39]), G("高级39")},
        {G("高级40"), kRed, SRedBorder},
        {G("高级"), kRed, SRedBorder},
        {G("x高级7"), toQRgb(PaletteColors[7]), G("x高级7")},
    };
    for (const Case& c : cases) {
        TjiemuProp j = programWith("Y1-02", c.stored);
        const ProgramBorderDrawing d = programBorderFromRecord(j, 64, 16);
        EXPECT_EQ(j.BorderColor, c.kept) << u8(c.stored);
        // Column 4 is lit in Y1-02, so this pixel shows the border's colour and not the pattern's
        // black.
        EXPECT_EQ(d.pieces.top.pixel(4, 0), c.lit) << u8(c.stored);
        EXPECT_EQ(d.strips.top.pixel(4, 0), c.lit) << u8(c.stored);
    }
}

// The prefix alone gives the family, so the border counts as drawn and has its full size. Because
// it has a thickness, the colour converter runs and replaces the unknown word, unlike for a name
// without a family.
TEST_F(BorderRecords, DamagedPatternNumberDrawsABlackBorderOfItsFamily)
{
    TjiemuProp j = programWith("Y8-99", G("紫色"));
    const ProgramBorderDrawing d = programBorderFromRecord(j, 128, 32);
    ASSERT_TRUE(d.drawn);
    EXPECT_EQ(j.BorderHeight, 8);
    EXPECT_EQ(j.BorderLength, 16);
    EXPECT_EQ(j.BorderColor, SRedBorder) << "an unknown colour word becomes red";
    EXPECT_EQ(d.pattern.size(), QSize(16, 8));
    QImage black(d.pieces.top.size(), QImage::Format_RGB32);
    black.fill(kBlack);
    // Compares the whole piece, so a single lit pixel anywhere would fail.
    EXPECT_EQ(d.pieces.top, black);
}

TEST_F(BorderRecords, AreaBorderStoresItsFieldsAndDrawsTheCell)
{
    TjiemuProp j;
    j.AreaType[2] = STypeMultiLine;
    j.AreaWidth[2] = 64;
    j.AreaHeight[2] = 40;
    j.AreaBorderName[2] = "Y4-3-01";   // rows 10 38 10 00
    j.AreaBorderColor[2] = SGreenBorder;
    j.AreaBorderSpeed[2] = "?";
    j.AreaBorderAction[2] = "?";

    // The PN_ chain applies the pattern only.
    const AreaBorderDrawing d = areaBorderFromRecord(j, 2, false);
    ASSERT_TRUE(d.drawn);
    EXPECT_EQ(j.AreaBorderSpeed[2], "?");
    EXPECT_EQ(j.AreaBorderAction[2], "?");
    EXPECT_EQ(j.AreaBorderHeight[2], 4);
    EXPECT_EQ(j.AreaBorderLength[2], 8);
    // The inset equals the border's thickness here; it is where the content begins, from the left
    // and from the top.
    EXPECT_EQ(d.inset, 4);
    EXPECT_EQ(d.strips.top.size(), QSize(128, 16));
    EXPECT_EQ(d.strips.right.size(), QSize(16, 128));

    QImage content(64, 40, QImage::Format_RGB32);
    content.fill(qRgb(1, 2, 3));
    const QImage cell = borderedAreaCell(d, content);
    ASSERT_EQ(cell.size(), QSize(64, 40));
    // Pattern row 0 is 10 hex, 0001 0000 in bits, so column 3 is its only lit pixel.
    EXPECT_EQ(cell.pixel(3, 0), kGreen);
    EXPECT_EQ(cell.pixel(4, 4), qRgb(1, 2, 3)) << "the content starts inside the border";

    // The older series' chain also stores speed and action.
    areaBorderFromRecord(j, 2, true);
    EXPECT_EQ(j.AreaBorderSpeed[2], SSpeedMid);
    EXPECT_EQ(j.AreaBorderAction[2], SBorderCw);

    // Clock areas put their content at the corner.
    j.AreaType[2] = STypeDigitalClock;
    // Only the area type has changed: the pattern is still 4 pixels thick, yet the inset is 0.
    EXPECT_EQ(areaBorderFromRecord(j, 2, false).inset, 0);

    // Without a pattern family nothing is drawn and the colour stays.
    j.AreaBorderName[2] = SNoBorder;
    j.AreaBorderColor[2] = G("紫色");
    // The flag is on, yet the colour word is still left alone, as it is for a program without a
    // pattern.
    EXPECT_FALSE(areaBorderFromRecord(j, 2, true).drawn);
    EXPECT_EQ(j.AreaBorderHeight[2], 0);
    EXPECT_EQ(j.AreaBorderLength[2], 0);
    EXPECT_EQ(j.AreaBorderColor[2], G("紫色"));

    // An area index outside the record's arrays must throw instead of reading or writing past
    // them.
    EXPECT_THROW(areaBorderFromRecord(j, 33, true), std::out_of_range);
}

// Mode and speed are corrected independently: an unknown mode becomes the first menu entry and an
// unknown speed becomes medium, while a valid word beside either one is kept.
TEST_F(BorderRecords, BackgroundWordsBecomeMenuWords)
{
    struct Case {
        std::string mode, speed, wantMode, wantSpeed;
    } const cases[] = {
        {"?", "?", G("随机"), SSpeedMid},
        {G("脉动"), SSpeedFast, G("脉动"), SSpeedFast},
        {"", SSpeedSlow, G("随机"), SSpeedSlow},
    };
    for (const Case& c : cases) {
        TjiemuProp j;
        j.BackgroundMode = c.mode;
        j.BackgroundSpeed = c.speed;
        normaliseBackgroundWords(j);
        EXPECT_EQ(j.BackgroundMode, c.wantMode) << u8(c.mode);
        EXPECT_EQ(j.BackgroundSpeed, c.wantSpeed) << u8(c.speed);
    }
}

} // namespace
