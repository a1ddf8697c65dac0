// The flash generators of both older series: page chain, colour planes,
// program and area borders, records of special areas.

#include "image_test_util.h"

namespace qmtest::image {
namespace {

using qm::workbmp::Side;

// Shared ground for the tests of both series: a test sets the properties, puts its pictures under
// their qm::workbmp names, calls buildScreen and then reads image() and table(). The image starts
// at flash page 2, so page n lies at byte (n - 2) x 4096; page 5, for example, is read at 3 x
// 4096.
class ClassicImage : public ImageFixture {
protected:
    // Every pixel of the rectangle lit white.
    static void fillWhite(QImage& image, int x, int y, int w, int h)
    {
        // White is above the threshold of 15 in all three channels, so these pixels light in
        // whichever colour planes the screen has. The bounds are half-open: x + w and y + h stay
        // untouched.
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                image.setPixel(xx, yy, qRgb(255, 255, 255));
    }
    void programStrips(const QImage& top, const QImage& side, int p = 1)
    {
        // Only the Top and Right strips are supplied; the expected border slots below are worked
        // out from these two alone.
        pictures.put(qm::workbmp::programStrip(0, p, Side::Top), top);
        pictures.put(qm::workbmp::programStrip(0, p, Side::Right), side);
    }
    void areaStrips(int a, const QImage& top, const QImage& side)
    {
        pictures.put(qm::workbmp::areaStrip(0, 1, a, Side::Top), top);
        pictures.put(qm::workbmp::areaStrip(0, 1, a, Side::Right), side);
    }
    // The offset counts from the start of the image, not from flash address 0, so 512 is the first
    // byte after the record block of the first program.
    std::vector<std::uint8_t> bytesAt(std::size_t at, std::size_t n) const { return slice(image(), at, n); }
};

TEST_F(ClassicImage, ProgramsChainPageByPageAndEmptyAreasTakeNoPage)
{
    // FlashEndPage is exclusive: program 1 fills pages 2 to 4 and ends at 5, which is where
    // program 2 starts. Its one page, 5, gives the end page 6 and four data pages in total, 2 to
    // 5.
    setScreen(64, 16, SMono, 2);
    TjiemuProp& p1 = program(1);
    p1.AreaCount = 3;
    textArea(p1, 1, 0, 0, 16, 8, 1);
    textArea(p1, 2, 16, 0, 16, 8, 0);   // no pages: starts where it is, writes nothing
    textArea(p1, 3, 32, 0, 16, 8, 1);
    blackProgramPictures(2);
    QImage pic2 = blackPicture(64, 16);
    // One lit corner pixel becomes 0x80 in the first byte of the screen page, which shows where
    // that page begins.
    pic2.setPixel(0, 0, qRgb(255, 0, 0));
    pictures.put(qm::workbmp::programPicture(0, 2), pic2);

    ASSERT_TRUE(buildScreen(0).ok());
    EXPECT_EQ(program(1).FlashStartPage, 2);
    EXPECT_EQ(build->program(1).areas[1].startPage, 3);
    // Area 2 has no pages, so it does not advance the chain: area 1 takes page 3, and areas 2 and
    // 3 both report page 4.
    EXPECT_EQ(build->program(1).areas[2].startPage, 4);
    EXPECT_EQ(build->program(1).areas[3].startPage, 4);
    EXPECT_EQ(program(1).FlashEndPage, 5);
    // A program without areas: no records, the screen page right after the block.
    EXPECT_EQ(program(2).FlashStartPage, 5);
    EXPECT_EQ(program(2).FlashEndPage, 6);
    EXPECT_EQ(bytesAt(3 * 4096, 512), std::vector<std::uint8_t>(512, 0));
    EXPECT_EQ(image()[3 * 4096 + 512], 0x80);
    EXPECT_EQ(screen().DataPages, 4);
    EXPECT_EQ(qm::image::classicImageBytes(*build, screen()).size(), 4u * 4096);
    EXPECT_EQ(build->Memo1.front(), G("节目1flash起始页=2"));
    EXPECT_EQ(build->Memo1.back(), G("节目结束FLash=6"));
}

TEST_F(ClassicImage, ScreenPageFillingItsPagesIsFollowedDirectlyByTheAreas)
{
    // 3584 bytes of screen page after the 512-byte block end exactly at 4096. The edge case is
    // rounding up: a full last page must not add an empty one, or area 1 would start on page 4
    // instead of 3.
    setScreen(128, 224, SMono);   // 224 rows x 16 bytes + 512 = one page
    program(1).AreaCount = 1;
    textArea(program(1), 1, 0, 0, 16, 8, 1);
    blackProgramPictures(2);
    ASSERT_TRUE(buildScreen(0).ok());
    EXPECT_EQ(build->program(1).areas[1].startPage, 3);
    EXPECT_EQ(program(1).FlashEndPage, 4);
}

TEST_F(ClassicImage, ColourTypeChoosesThePlanesAndEachPlaneItsChannel)
{
    struct Case {
        const std::string* word;
        std::vector<std::uint8_t> row;   // the screen page's one row, planes in order
    };
    // Pixels: 0 red 16, 1 green 16, 2 blue 16, 3 grey 15 (dark), 8 white.
    const Case cases[] = {
        {&SMono, {0x80, 0x80}},
        {&SFourColor, {0x80, 0x80}},
        {&SMonoGray, {0x80, 0x80}},
        {&STwoColor, {0x80, 0x80, 0x40, 0x80}},
        {&SThreeColor, {0x80, 0x80, 0x40, 0x80, 0x20, 0x80}},
    };
    // At 16 pixels a plane row is two bytes. White pixel 8 gives 0x80 in the second byte of each
    // plane, while the first byte tells the channels apart: red 0x80, green 0x40, blue 0x20. The
    // first three colour types store the red plane only.
    for (const Case& c : cases) {
        setScreen(16, 1, *c.word);
        QImage pic = blackPicture(16, 1);
        pic.setPixel(0, 0, qRgb(16, 0, 0));
        pic.setPixel(1, 0, qRgb(0, 16, 0));
        pic.setPixel(2, 0, qRgb(0, 0, 16));
        pic.setPixel(3, 0, qRgb(15, 15, 15));
        pic.setPixel(8, 0, qRgb(255, 255, 255));
        pictures.put(qm::workbmp::programPicture(0, 1), pic);
        ASSERT_TRUE(buildScreen(0).ok());
        // One byte more than the row is compared and must be 0, so an extra plane after the
        // expected ones would be noticed.
        EXPECT_EQ(bytesAt(512, c.row.size() + 1), [&] {
            auto row = c.row;
            row.push_back(0);
            return row;
        }()) << qm::gbk::toUtf8(*c.word);
    }
}

TEST_F(ClassicImage, FourLedBorderWidensAndMasksTextRowsUnlessTheyScroll)
{
    struct Case {
        int effect;
        std::vector<std::uint8_t> rows;   // two rows of the page
    };
    const Case cases[] = {
        // 24 pixels from AreaX: 4 outer pixels per side cleared by 0xF0 / 0x0F.
        {0, {0x0F, 0xFF, 0xF0, 0x08, 0x00, 0x00}},
        // continuous move: 16 pixels from AreaX + 4, unmasked.
        {2, {0xFF, 0xFF, 0x80, 0x00}},
    };
    for (const Case& c : cases) {
        setScreen(64, 16, SMono);
        TjiemuProp& p = program(1);
        p.BorderHeight = 4;
        // The border has no pattern block, so the screen page stays at 512, but its thickness of 4
        // still widens the record and moves the rows read from the picture.
        p.BorderAction = SBorderStatic;   // no border block
        p.AreaCount = 1;
        textArea(p, 1, 8, 0, 16, 2, 1, c.effect);
        QImage pic = blackPicture(64, 32);
        // Row 20 is band 1 (16) plus AreaY 0 plus border 4. The line spans the whole screen, so
        // zero bits in the page's first row can come only from the mask, not from dark pixels in
        // the picture.
        fillWhite(pic, 0, 16 + 4, 64, 1);     // page 1, row 0 (band 1 + AreaY + border)
        // Column 12 shows where reading starts: from AreaX 8 it is pixel 4 of the row, 0x08; from
        // AreaX + 4 it is pixel 0, 0x80.
        pic.setPixel(12, 16 + 5, qRgb(255, 255, 255));   // row 1: column AreaX + 4 only
        pictures.put(qm::workbmp::programPicture(0, 1), pic);
        ASSERT_TRUE(buildScreen(0).ok());
        EXPECT_EQ(be16(image(), 8), 24);                          // record width AreaWidth + 8
        EXPECT_EQ(bytesAt(4096, c.rows.size()), c.rows) << "effect " << c.effect;
        // The table announces the masks of a 4-LED border whatever the effect.
        EXPECT_EQ(table()[70], 0xF0);
        EXPECT_EQ(table()[74], 0x0F);
    }
}

TEST_F(ClassicImage, OneLedBorderClearsOnlyTheScreenEdgesAndShiftsClockColumns)
{
    TjiemuProp& p = program(1);
    p.BorderHeight = 1;
    p.BorderAction = SBorderFlash;    // no border block
    p.AreaCount = 4;
    textArea(p, 1, 0, 0, 16, 1, 1);    // touches the left edge
    textArea(p, 2, 48, 0, 16, 1, 1);   // touches the right edge
    textArea(p, 3, 16, 0, 16, 1, 1);
    // The clock area has no pages, so it adds only a record. Its year and hour columns are
    // multiples of 8, so moving them left by the one-pixel border crosses a byte boundary and
    // changes both the byte and the bit column.
    textArea(p, 4, 32, 8, 16, 8, 0);
    p.AreaType[4] = STypeDigitalClock;
    p.AreaYearX[4] = 8;
    p.AreaHourX[4] = 16;
    QImage pic = blackPicture(64, 32);
    fillWhite(pic, 0, 16 + 1, 64, 1);
    pictures.put(qm::workbmp::programPicture(0, 1), pic);
    ASSERT_TRUE(buildScreen(0).ok());
    // Areas 1 to 3 each take one page, 3 to 5. Only the pixel under the border at a screen edge is
    // cleared: the leftmost bit of area 1 (0x7F) and the rightmost of area 2 (0xFE). Area 3
    // touches neither edge and stays full.
    EXPECT_EQ(bytesAt(1 * 4096, 2), (std::vector<std::uint8_t>{0x7F, 0xFF}));
    EXPECT_EQ(bytesAt(2 * 4096, 2), (std::vector<std::uint8_t>{0xFF, 0xFE}));
    EXPECT_EQ(bytesAt(3 * 4096, 2), (std::vector<std::uint8_t>{0xFF, 0xFF}));
    // Area records are 85 bytes long and follow one another, so the record of area 4 starts at 3 x
    // 85 = 255.
    const std::size_t clock = 3 * 85;
    EXPECT_EQ(be16(image(), clock + 17), 0);   // (8 - 1) div 8
    EXPECT_EQ(image()[clock + 29], 7);         // (8 - 1) mod 8
    EXPECT_EQ(be16(image(), clock + 33), 1);   // (16 - 1) div 8
    EXPECT_EQ(image()[clock + 45], 7);
    EXPECT_EQ(be16(image(), clock + 10), 0x0101);
}

TEST_F(ClassicImage, StaticAndFlashingBordersHaveNoPatternBlock)
{
    struct Case {
        const std::string* action;
        std::size_t screenPage;
    };
    // A clockwise border places a 64-byte slot between the record block and the screen page, which
    // therefore moves from 512 to 576.
    const Case cases[] = {{&SBorderStatic, 512}, {&SBorderFlash, 512}, {&SBorderCw, 512 + 64}};
    for (const Case& c : cases) {
        setScreen(64, 16, SMono);
        program(1).BorderHeight = 4;
        program(1).BorderAction = *c.action;
        QImage pic = blackPicture(64, 16);
        pic.setPixel(0, 0, qRgb(255, 0, 0));
        pictures.put(qm::workbmp::programPicture(0, 1), pic);
        QImage top = blackPicture(128, 16), side = blackPicture(16, 128);
        top.setPixel(0, 0, qRgb(255, 0, 0));
        top.setPixel(31, 3, qRgb(255, 0, 0));
        // Pixels just outside the used part of each strip are lit on purpose: if the generator
        // read too wide or from the wrong column, stray bits would appear in the slot compared
        // below.
        top.setPixel(32, 0, qRgb(255, 0, 0));   // beyond N = 32 pixels
        side.setPixel(8, 0, qRgb(255, 0, 0));
        side.setPixel(7, 0, qRgb(255, 0, 0));   // left of the M = 8 columns
        side.setPixel(15, 31, qRgb(255, 0, 0));
        programStrips(top, side);
        ASSERT_TRUE(buildScreen(0).ok());
        EXPECT_EQ(image()[c.screenPage], 0x80) << qm::gbk::toUtf8(*c.action);
        if (c.screenPage > 512) {
            // Slot of T = 64: top strip rows of 4 bytes, side strip from 32.
            std::vector<std::uint8_t> slot(64, 0);
            slot[0] = 0x80;
            // Pixel (31, 3) is in row 3, byte 31 div 8 = 3, last bit, hence index 15 and value
            // 0x01. The side strip uses one byte per row, so its row 31 is byte 63, the last of
            // the slot.
            slot[3 * 4 + 3] = 0x01;
            slot[32] = 0x80;
            slot[32 + 31] = 0x01;
            EXPECT_EQ(bytesAt(512, 64), slot);
        }
    }
}

TEST_F(ClassicImage, CountdownRecordCarriesTargetAndUnits)
{
    TjiemuProp& p = program(1);
    p.AreaCount = 1;
    textArea(p, 1, 0, 0, 32, 16, 1);
    p.AreaType[1] = STypeTimer;
    p.AreaTargetYear[1] = 25;
    p.AreaTargetMonth[1] = 6;
    // A countdown reuses position and format properties for its target time, so these values are
    // not columns or formats here.
    p.AreaDateFormat[1] = 15;   // target day
    p.AreaYearX[1] = 13;        // target hour
    p.AreaDateY[1] = 45;        // target minute
    p.AreaMonthX[1] = 30;       // target second
    p.AreaWeekX[1] = 10;
    p.AreaShowDays[1] = 1;
    p.AreaShowHours[1] = 0;
    p.AreaShowMinutes[1] = 1;
    p.AreaShowSeconds[1] = 1;
    p.AreaDateColor[1] = 81;
    p.AreaTimeColor[1] = 79;
    blackProgramPictures(2);
    ASSERT_TRUE(buildScreen(0).ok());
    EXPECT_EQ(image()[0], 8);
    // One bit per shown unit: days add 8, minutes 2 and seconds 1, while the hidden hours add
    // nothing.
    EXPECT_EQ(image()[15], 11);   // 8 + 0 + 2 + 1
    EXPECT_EQ(image()[48], 2);    // the date colour, copied into the time colour
    // The build writes into the properties themselves: the time colour set to 79 reads 81
    // afterwards.
    EXPECT_EQ(program(1).AreaTimeColor[1], 81);
    // Bytes 49 to 57 hold year 25, month 6, day 15 and the time 13:45:30. The 2 between month and
    // day is no part of the target: byte 53 is still AreaWeekX mod 8, here 10 mod 8.
    EXPECT_EQ(bytesAt(49, 9), (std::vector<std::uint8_t>{0, 25, 0, 6, 2, 15, 13, 45, 30}));
    EXPECT_EQ(bytesAt(63, 4), (std::vector<std::uint8_t>{1, 0, 1, 1}));
}

// --- series 1 ---------------------------------------------------------------

class Series1Image : public ClassicImage {
protected:
    // One area at (8, 0) with the given borders; strips and pictures white.
    void borderedArea(int bh, int abh, int w, int h)
    {
        TjiemuProp& p = program(1);
        p.BorderHeight = bh;
        p.AreaCount = 1;
        textArea(p, 1, 8, 0, w, h, 1);
        p.AreaBorderHeight[1] = abh;
        blackProgramPictures(1);
        // The strips are plain black; the tests that use this helper do not compare the border
        // block.
        QImage top = blackPicture(128, 16), side = blackPicture(16, 128);
        programStrips(top, side);
        areaStrips(1, top, side);
        // In this series the area's content comes from a picture of its own, with its origin at
        // the area's corner, not from a band of the program picture.
        QImage pic = blackPicture(w, h);
        fillWhite(pic, 0, 0, w, 1);        // row 0 white
        pic.setPixel(0, 1, qRgb(255, 255, 255));   // row 1: first column only
        pictures.put(qm::workbmp::areaPage(0, 1, 1), pic);
    }
};

TEST_F(Series1Image, BorderThicknessesSetWidthMarginsAndMasks)
{
    struct Case {
        int bh, abh, w, h;
        int recordWidth, rows, margin, shift;
        std::vector<std::uint8_t> masks;   // record bytes 76..79
        std::vector<std::uint8_t> page;    // rows 0 and 1
    };
    // The record width is w - 2 x abh + 2 x margin: the last case gives 24 - 8 + 8 = 24. A margin
    // of 4 appears when the content would start in the middle of a byte, at 8 + 4 = 12; with both
    // borders at 4 it starts at 16 and needs none.
    const Case cases[] = {
        {4, 0, 16, 4, 24, 4, 4, 4, {0xF0, 0x0F, 0xFF, 0xFF}, {0x0F, 0xFF, 0xF0, 0x08, 0x00, 0x00}},
        {4, 4, 24, 12, 16, 4, 0, 4, {0x00, 0x00, 0xF0, 0x0F}, {0xFF, 0xFF, 0x80, 0x00}},
        {1, 0, 16, 4, 16, 4, 0, 0, {0x80, 0x01, 0xFF, 0xFF}, {0xFF, 0xFF, 0x80, 0x00}},
        {0, 4, 24, 12, 24, 4, 4, 0, {0xF0, 0x0F, 0x0F, 0xF0}, {0x0F, 0xFF, 0xF0, 0x08, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.bh << ", area border " << c.abh);
        setScreen(64, 16, SMono);
        borderedArea(c.bh, c.abh, c.w, c.h);
        ASSERT_TRUE(buildScreen(1).ok());
        EXPECT_EQ(be16(image(), 4), c.abh);                  // AreaY + ABH
        EXPECT_EQ(be16(image(), 6), c.h - 2 * c.abh);        // rows
        EXPECT_EQ(be16(image(), 8), c.recordWidth);
        EXPECT_EQ(bytesAt(76, 4), c.masks);
        const qm::image::AreaGen& ag = build->program(1).areas[1];
        EXPECT_EQ(ag.leftMargin, c.margin);
        EXPECT_EQ(ag.rightMargin, c.margin);
        EXPECT_EQ(ag.stripShift, c.shift);
        // 512 + 7 slots of 256, the 128-byte screen page, then the area on page 3.
        EXPECT_EQ(bytesAt(4096, c.page.size()), c.page);
        // The expected page holds two rows, so half its size is the row length in bytes. The bytes
        // after c.rows rows must be 0, which shows that no row beyond the record's height was
        // written.
        const std::size_t R = c.page.size() / 2;
        EXPECT_EQ(bytesAt(4096 + R * static_cast<std::size_t>(c.rows), 4), std::vector<std::uint8_t>(4, 0));
        EXPECT_EQ(screen().GenScratch, 8);
    }
}

TEST_F(Series1Image, RecordPlacesTheAreaInTheScreenPage)
{
    setScreen(64, 16, STwoColor);   // RB = 2 x 64 / 8 = 16
    borderedArea(4, 0, 16, 8);
    // Set after borderedArea, because that helper places the area at y 0.
    program(1).AreaY[1] = 2;
    ASSERT_TRUE(buildScreen(1).ok());
    // c = (16 + 8 + 8) div 8 = 4
    EXPECT_EQ(be16(image(), 68), (2 + 4) * 16 + (8 + 4) / 8);
    // The four fields are byte offsets of the content's corners in the screen page. The content
    // covers pixels 12 to 27, bytes 1 to 3, and rows 6 to 13: top left 97, bottom right 211,
    // bottom left 209, top right 99.
    EXPECT_EQ(be16(image(), 70), (2 + 4 + 8 - 1) * 16 + 4 - 1);
    EXPECT_EQ(be16(image(), 72), (2 + 4 + 8 - 0 - 1) * 16 + (8 + 4) / 8);
    EXPECT_EQ(be16(image(), 74), (2 + 4 + 0) * 16 + 4 - 1);
    EXPECT_EQ(be16(image(), 21), 16);   // content areas carry their width here
}

TEST_F(Series1Image, BorderBlockSlots)
{
    // Static border keeps its slot; an area without border leaves its slot empty.
    TjiemuProp& p = program(1);
    // Slot 0 belongs to the program border and slot a to area a. Slots keep their fixed place even
    // when empty, so area 2 is found at 512 + 2 x 256 whether or not area 1 has a border.
    p.BorderHeight = 4;
    p.BorderAction = SBorderStatic;
    p.AreaCount = 2;
    textArea(p, 1, 0, 0, 16, 8, 0);
    textArea(p, 2, 16, 0, 16, 8, 0);
    p.AreaBorderHeight[2] = 4;
    QImage pic = blackPicture(64, 16);
    pic.setPixel(0, 0, qRgb(255, 0, 0));
    pictures.put(qm::workbmp::programPicture(0, 1), pic);
    QImage top = blackPicture(128, 16);
    top.setPixel(0, 0, qRgb(255, 0, 0));
    programStrips(top, blackPicture(16, 128));
    QImage areaTop = blackPicture(128, 16);
    // All 16 rows are white although the border is 4 thick: only 4 rows of 4 bytes may reach the
    // slot, so its byte 16 must be 0.
    fillWhite(areaTop, 0, 0, 128, 16);
    areaStrips(2, areaTop, blackPicture(16, 128));
    ASSERT_TRUE(buildScreen(1).ok());
    EXPECT_EQ(image()[512], 0x80);                                   // slot 0: program border
    EXPECT_EQ(bytesAt(512 + 256, 256), std::vector<std::uint8_t>(256, 0));   // slot 1: no border
    EXPECT_EQ(bytesAt(512 + 512, 16), std::vector<std::uint8_t>(16, 0xFF));  // slot 2: 4 rows x 4 bytes
    EXPECT_EQ(image()[512 + 512 + 16], 0);
    EXPECT_EQ(image()[512 + 1792], 0x80);                            // the screen page after 7 slots

    // Without any border there is no block.
    p.BorderHeight = 0;
    p.AreaBorderHeight[2] = 0;
    ASSERT_TRUE(buildScreen(1).ok());
    EXPECT_EQ(image()[512], 0x80);
}

TEST_F(Series1Image, ThreeColourSlotsPutTheSideStripAt384AndShiftAreaStrips)
{
    // Three planes make a slot 3 x 256 = 768 bytes, with the side strip in its second half. A side
    // row is one byte per plane, so one white pixel shows up in three bytes in a row.
    setScreen(64, 16, SThreeColor);
    TjiemuProp& p = program(1);
    p.BorderHeight = 4;
    p.AreaCount = 1;
    textArea(p, 1, 0, 0, 24, 16, 0);
    p.AreaBorderHeight[1] = 4;
    blackProgramPictures(1);
    QImage side = blackPicture(16, 128);
    side.setPixel(8, 0, qRgb(255, 255, 255));
    // Columns 8 and 12 give 0x80 and 0x08, together 0x88, in the program's slot. The area's strip
    // is read from column 12, so the first pixel drops out and the second becomes 0x80.
    side.setPixel(12, 0, qRgb(255, 255, 255));
    programStrips(blackPicture(128, 16), side);
    areaStrips(1, blackPicture(128, 16), side);
    ASSERT_TRUE(buildScreen(1).ok());
    EXPECT_EQ(bytesAt(512 + 384, 4), (std::vector<std::uint8_t>{0x88, 0x88, 0x88, 0}));          // program border
    EXPECT_EQ(bytesAt(512 + 768 + 384, 4), (std::vector<std::uint8_t>{0x80, 0x80, 0x80, 0}));    // shifted by 4
    EXPECT_EQ(program(1).FlashEndPage, 4);   // 512 + 7 x 768 + 16 rows x 24 bytes: two pages
}

TEST_F(Series1Image, ImageTextPagesLieOneUnderAnother)
{
    TjiemuProp& p = program(1);
    p.AreaCount = 1;
    textArea(p, 1, 0, 0, 16, 4, 2);
    p.AreaType[1] = STypeImageText;
    blackProgramPictures(1);
    // A single picture, stored under the name of page 1, holds both pages: page 2 begins at
    // picture row 4. In flash it begins 4 rows x 2 bytes = 8 bytes after page 1.
    QImage pic = blackPicture(16, 8);
    pic.setPixel(1, 0, qRgb(255, 0, 0));   // page 1, row 0
    pic.setPixel(0, 4, qRgb(255, 0, 0));   // page 2, row 0
    pictures.put(qm::workbmp::areaPage(0, 1, 1), pic);
    ASSERT_TRUE(buildScreen(1).ok());
    EXPECT_EQ(bytesAt(4096, 2), (std::vector<std::uint8_t>{0x40, 0x00}));
    EXPECT_EQ(bytesAt(4096 + 8, 2), (std::vector<std::uint8_t>{0x80, 0x00}));
}

TEST_F(Series1Image, AnimationPagesAreTheirFrames)
{
    TjiemuProp& p = program(1);
    p.AreaCount = 1;
    textArea(p, 1, 0, 0, 16, 1, 2);
    p.AreaType[1] = STypeAnimation;
    blackProgramPictures(1);
    QImage f1 = blackPicture(16, 1), f2 = blackPicture(16, 1);
    f1.setPixel(0, 0, qRgb(255, 0, 0));
    f2.setPixel(15, 0, qRgb(255, 0, 0));
    // Each frame is a separate picture, and the frames are stored back to back: one row of 16
    // pixels is 2 bytes, so frame 2 starts at byte 2 and its last pixel is the 0x01 in byte 3.
    pictures.put(qm::workbmp::areaFrame(0, 1, 1, 1), f1);
    pictures.put(qm::workbmp::areaFrame(0, 1, 1, 2), f2);
    ASSERT_TRUE(buildScreen(1).ok());
    EXPECT_EQ(bytesAt(4096, 4), (std::vector<std::uint8_t>{0x80, 0x00, 0x00, 0x01}));
    EXPECT_EQ(image()[10], 0x00);   // media areas: pages in bytes 10-11 ...
    EXPECT_EQ(image()[11], 2);
    EXPECT_EQ(image()[14], 0);      // ... and no stay time
}

TEST_F(Series1Image, MissingAreaPictureIsRefusedByName)
{
    program(1).AreaCount = 1;
    textArea(program(1), 1, 0, 0, 16, 4, 1);
    // The program picture is supplied, so the area's page is what the build fails on, and the
    // message has to contain that picture's name.
    blackProgramPictures(1);
    const BuildStatus st = buildScreen(1);
    EXPECT_EQ(st.error, BuildError::PictureUnreadable);
    EXPECT_NE(st.message.find(qm::workbmp::areaPage(0, 1, 1)), std::string::npos);
}

} // namespace
} // namespace qmtest::image
