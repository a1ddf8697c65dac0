// The pieces every clock kind shares: the live-digit position rule, the
// format offset tables, digit blanking and character counts, digit cells and
// the colour codes.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "clockmedia/clock_colors.h"
#include "clockmedia/clock_formats.h"
#include "clockmedia/clock_positions.h"
#include "clockmedia/clock_text.h"
#include "model/records.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using namespace qm::clockarea;

// Pins the tables and small calculations that the clock renderers share, without drawing anything.
// A format number selects an entry whose offsets tell how many characters precede each live field.
// A ScreenPlace turns the resulting column and row into one dot index, and LiveFields carries such
// positions into the record. Counting and blanking work on GBK bytes, which is why the Chinese
// samples pass through G() first.
class ClockBasics : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initstring(); }
};

TEST_F(ClockBasics, PositionRuleOfTheOlderSeriesMatchesTheWorkedExample)
{
    // Year of date format 1 at x0 = 10, line top 3, two-colour screen 128
    // wide, area at (16, 0), no border, Q = 6.
    ScreenPlace place;
    place.widthDots = 128;
    place.k = colorFactor(STwoColor);
    place.areaX = 16;
    // The row gives 2 x 128 x 3 = 768 and the column 16 + 22 = 38, together 806. The 2 x 6 skips
    // the century, since the live year is the last two of the four digits.
    EXPECT_EQ(place.older(10 + 2 * 6, 3), 806);

    // The program border moves both row and column.
    place.programBorder = 4;
    EXPECT_EQ(place.older(0, 0), 2 * 4 * 128 + 16 + 4);
}

TEST_F(ClockBasics, ColourFactorFollowsTheScreensColourWord)
{
    EXPECT_EQ(colorFactor(STwoColor), 2);
    EXPECT_EQ(colorFactor(SThreeColor), 3);
    EXPECT_EQ(colorFactor(SMono), 1);
    // A four-colour screen counts as 1 like a mono one, so the factor is not the number of
    // colours.
    EXPECT_EQ(colorFactor(SFourColor), 1);
    EXPECT_EQ(colorFactor(""), 1);

    // A three-colour screen puts a dot on row r 2 x r x width further on.
    ScreenPlace one{.widthDots = 96, .k = 1, .areaX = 5, .areaY = 7};
    ScreenPlace three = one;
    three.k = colorFactor(SThreeColor);
    // The subtraction cancels the column, which the factor does not touch, and leaves (3 - 1) x 11
    // rows x 96 = 2112.
    EXPECT_EQ(three.older(3, 4) - one.older(3, 4), 2 * (7 + 4) * 96);
}

TEST_F(ClockBasics, PnOriginTakesAThinProgramBorderOnlyInTheRow)
{
    ScreenPlace p{.widthDots = 100, .k = 1, .areaX = 10, .areaY = 20, .programBorder = 1, .areaBorder = 4};
    EXPECT_EQ(p.pnY0(), 25);
    EXPECT_EQ(p.pnX0(), 10);
    // pnY0() already holds the area border (20 + 1 + 4) but pnX0() does not, so pn() adds that 4
    // to the column itself: 27 x 100 + 17 = 2717.
    EXPECT_EQ(p.pn(3, 2), (25 + 2) * 100 + 10 + 4 + 3);
    p.programBorder = 4;
    EXPECT_EQ(p.pnY0(), 28);
    EXPECT_EQ(p.pnX0(), 14);
}

TEST_F(ClockBasics, PositionArithmeticWrapsAt32Bits)
{
    // The controller computes in 32-bit registers; no undefined overflow here.
    const std::int32_t v = dotIndex(3, std::numeric_limits<std::int32_t>::max(), 100000, 7);
    // Unsigned arithmetic wraps by definition. The product is 300000 x 2^31 - 300000, whose first
    // part is a multiple of 2^32 and vanishes, so v must be -300000 + 7 = -299993.
    const std::uint32_t expect = 3u * 2147483647u * 100000u + 7u;
    EXPECT_EQ(v, static_cast<std::int32_t>(expect));
}

TEST_F(ClockBasics, LiveFieldsWriteOnlyWhatARenderSet)
{
    // make_unique value-initialises the record; the last check needs AreaYearX[2] to start at 0.
    auto program = std::make_unique<TjiemuProp>();
    program->AreaWeekX[3] = 1;
    program->AreaYearX[3] = 77;
    LiveFields f;
    f.YearX = 5;
    // A negative position is a real value and must be written, so no number can stand for "not
    // set".
    f.HandY = -2;
    f.applyTo(*program, 3);
    EXPECT_EQ(program->AreaYearX[3], 5);
    EXPECT_EQ(program->AreaHandY[3], -2);
    EXPECT_EQ(program->AreaWeekX[3], 1);
    EXPECT_EQ(program->AreaYearX[2], 0);
}

// One expected table row. It gives the same place twice: older counts bytes, pn counts one-byte
// and two-byte characters apart so that each sort can have its own width. The day of format 1
// stands at byte 10, which is 6 singles + 2 x 2.
struct FormatRow {
    int no;
    const char* sample;
    std::array<int, 3> older;              // -1 absent
    std::array<CellOffset, 3> pn;          // singles, doubles
};

TEST_F(ClockBasics, DateFormatTableGivesOffsetsForBothChains)
{
    // {0, 0} is also a genuine offset, that of a field opening the text, so absence can be told
    // only from the -1 in older; the loop tests that before it compares.
    const CellOffset none{};
    const FormatRow rows[] = {
        {1, "2009年08月28日", {2, 6, 10}, {{{2, 0}, {4, 1}, {6, 2}}}},
        {2, "2009-08-28", {2, 5, 8}, {{{2, 0}, {5, 0}, {8, 0}}}},
        {3, "2009年08月", {2, 6, -1}, {{{2, 0}, {4, 1}, none}}},
        {4, "2009-08", {2, 5, -1}, {{{2, 0}, {5, 0}, none}}},
        {5, "08/28/2009", {8, 0, 3}, {{{8, 0}, none, {3, 0}}}},
        {6, "08/2009", {5, 0, -1}, {{{5, 0}, none, none}}},
        {7, "2009", {2, -1, -1}, {{{2, 0}, none, none}}},
        {8, "09年08月28日", {0, 4, 8}, {{none, {2, 1}, {4, 2}}}},
        {9, "09-08-28", {0, 3, 6}, {{none, {3, 0}, {6, 0}}}},
        {10, "08/28/09", {6, 0, 3}, {{{6, 0}, none, {3, 0}}}},
        {11, "09年08月", {0, 4, -1}, {{none, {2, 1}, none}}},
        {12, "09-08", {0, 3, -1}, {{none, {3, 0}, none}}},
        {13, "08/09", {3, 0, -1}, {{{3, 0}, none, none}}},
        {14, "08月28日", {-1, 0, 4}, {{none, none, {2, 1}}}},
        {15, "08-28", {-1, 0, 3}, {{none, none, {3, 0}}}},
        {16, "08/28", {-1, 0, 3}, {{none, none, {3, 0}}}},
    };
    // Must hold before the loop, which indexes this list by r.no - 1, up to 15.
    ASSERT_EQ(dateFormatItems().size(), 16u);
    for (const FormatRow& r : rows) {
        SCOPED_TRACE(r.no);
        const ClockFormat* f = dateFormat(r.no);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dateFormatItems()[static_cast<std::size_t>(r.no - 1)], G(r.sample));
        EXPECT_EQ(f->offsets, r.older);
        for (int i = 0; i < 3; ++i) {
            if (r.older[static_cast<std::size_t>(i)] >= 0) {
                EXPECT_EQ(cellOffset(*f, i), r.pn[static_cast<std::size_t>(i)]);
            }
        }
    }
    // Format numbers start at 1, and a number outside the table gives a null pointer that callers
    // have to test.
    EXPECT_EQ(dateFormat(0), nullptr);
    EXPECT_EQ(dateFormat(17), nullptr);
}

TEST_F(ClockBasics, WeekdayAndTimeFormatTables)
{
    EXPECT_EQ(weekFormat(1)->offsets[0], 4);
    EXPECT_EQ(cellOffset(*weekFormat(1), 0), (CellOffset{0, 2}));   // the third character
    EXPECT_EQ(weekFormat(2)->offsets[0], 0);
    // Format 3 exists but has no live weekday, which differs from format 4, where there is no
    // entry at all.
    EXPECT_EQ(weekFormat(3)->offsets[0], kAbsent);
    EXPECT_EQ(weekFormat(4), nullptr);

    const FormatRow rows[] = {
        {1, "12时00分00秒", {0, 4, 8}, {{{0, 0}, {2, 1}, {4, 2}}}},
        {2, "12:00:00", {0, 3, 6}, {{{0, 0}, {3, 0}, {6, 0}}}},
        {3, "12时00分", {0, 4, -1}, {{{0, 0}, {2, 1}, {}}}},
        {4, "12:00", {0, 3, -1}, {{{0, 0}, {3, 0}, {}}}},
    };
    for (const FormatRow& r : rows) {
        SCOPED_TRACE(r.no);
        const ClockFormat* f = timeFormat(r.no);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(timeFormatItems()[static_cast<std::size_t>(r.no - 1)], G(r.sample));
        EXPECT_EQ(f->offsets, r.older);
        for (int i = 0; i < 3; ++i) {
            if (r.older[static_cast<std::size_t>(i)] >= 0) {
                EXPECT_EQ(cellOffset(*f, i), r.pn[static_cast<std::size_t>(i)]);
            }
        }
    }
}

TEST_F(ClockBasics, BlankingKeepsEverythingButDigits)
{
    // Each digit becomes exactly one blank, so the byte length and the offsets of the live fields
    // stay valid.
    EXPECT_EQ(Redaiti(G("2009年08月28日")), G("    年  月  日"));
    EXPECT_EQ(Redaiti("12:00"), "  :  ");
    // GBK trail bytes never fall in the digit range: text stays whole.
    const std::string han = G("星期三");
    EXPECT_EQ(Redaiti(han), han);
}

TEST_F(ClockBasics, CharacterCountsTreatHighBytesAsTwoByteCharacters)
{
    EXPECT_EQ(hangz_zifu(G("12天")), (CharCounts{2, 1}));
    EXPECT_EQ(hangz_zifu(""), (CharCounts{0, 0}));
    // A lead byte at the very end still counts as one two-byte character.
    EXPECT_EQ(hangz_zifu(std::string("ab\xB0", 3)), (CharCounts{2, 1}));
    EXPECT_EQ(cellWidth(G("2009年08月28日"), 8, 12), 8 * 8 + 3 * 12);
}

TEST_F(ClockBasics, DigitCellsAndFontChoices)
{
    EXPECT_EQ(roundUp4(6), 8);
    EXPECT_EQ(roundUp4(16), 16);
    EXPECT_EQ(roundUp4(13), 16);
    EXPECT_EQ(roundUp4(12), 12);
    // -5 / 4 truncates to -1, giving -4; rounding down would give -8.
    EXPECT_EQ(align4(-5), -4);   // toward zero
    // Each row holds the size index, the point size and the digit width Q. An index of -1, no
    // choice, acts like the largest size.
    const std::array<std::array<int, 3>, 4> sizes = {{{0, 9, 6}, {1, 12, 8}, {2, 24, 16}, {-1, 24, 16}}};
    for (const auto& [index, points, q] : sizes) {
        EXPECT_EQ(clockPointSize(index), points) << index;
        EXPECT_EQ(digitCell(index), q) << index;
    }
    EXPECT_EQ(clockFontName(0), G("宋体"));
    EXPECT_EQ(clockFontName(1), G("黑体"));
    EXPECT_EQ(clockFontName(-1), G("黑体"));
    EXPECT_TRUE(isBlank("  \t"));
    EXPECT_FALSE(isBlank(" a "));
}

TEST_F(ClockBasics, ColourCodesMapToRecordColours)
{
    // Entry i is the grey (i + 1) x 0x010101, so each entry is distinct and none is black. Code
    // 107 with tag 5 must therefore give 0x060606. The record colours keep red in the lowest byte.
    std::array<std::uint32_t, kPaletteSize> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0x010101u * static_cast<std::uint32_t>(i + 1);
    const std::array<std::array<int, 3>, 14> cases = {{
        {79, 0, 0x0000FF},
        {80, 0, 0x00FFFF},
        {81, 0, 0x008000},   // the dark green
        {104, 0, 0xFF0000},
        {100, 0, 0xFF00FF},
        {101, 0, 0xFFFF00},
        {98, 0, 0xFFFFFF},
        {107, 5, 0x060606},
        {107, 39, 0x282828},
        {107, 40, 0x0000FF},   // outside the palette: red
        {107, -1, 0x0000FF},
        {78, 0, 0x0000FF},     // not a clock colour: red
        {126, 0, 0x0000FF},
        {-1, 0, 0x0000FF},
    }};
    for (const auto& [code, tag, colour] : cases)
        EXPECT_EQ(clockColor(code, tag, palette), static_cast<qm::TColor>(colour)) << code << " tag " << tag;
}

} // namespace
