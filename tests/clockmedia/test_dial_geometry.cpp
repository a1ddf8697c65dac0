// Dial clock geometry: centre, radius, mark points and shapes, hands and the
// time they show, hand centres, and the lines with their fields, with
// made-up measures (digit 6, Chinese character 12, cell 12).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "clockmedia/clock_text.h"
#include "clockmedia/dial_geometry.h"
#include "fake_metrics.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using namespace qm::clockarea;
using clocktest::FakeMetrics;

// Checks the figures a dial face is planned from, first step by step and then as whole plans. The
// early tests pass dialGeometry() results to the mark, hand and hand-centre functions. The later
// ones give planDial() or planDialPn() a face, metrics and a place, and read back the geometry,
// the placed texts and the live fields. planDial() leaves fields unset when no line needs them,
// whereas planDialPn() still writes the digit cells.
class DialGeometryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initstring(); }

    // Fills in texts and sizes but turns no line on, so a test sets the show flags and formats it
    // wants. The mark size of 2 makes the radius 29 for 64 x 64 without a border.
    DialFace face(int w, int h)
    {
        DialFace f;
        f.width = w;
        f.height = h;
        f.mark369Size = 2;
        f.dateText = G("2009年08月28日");
        f.weekText = G("星期一");
        f.timeText = G("12时00分00秒");
        f.Q = 6;
        return f;
    }

    FakeMetrics m;
    ScreenPlace place{.widthDots = 256, .k = 1, .areaX = 32, .areaY = 16};
};

TEST_F(DialGeometryTest, CentreRadiusAndHalfRadius)
{
    struct Case {
        int w, h, s369, border;
        DialGeometry g;
    };
    // The radius is half the shorter side less the mark size, the border and 1: 72 / 2 - 2 - 4 - 1
    // = 29. Halving it rounds ties to even, so 19 gives 9.5 and then 10. The last row shows there
    // is no clamp at zero: 4 - 8 - 4 - 1 = -9, and -4.5 becomes -4.
    const Case cases[] = {
        {64, 64, 2, 0, {32, 32, 29, 14}},   // 14.5 rounds to the even 14
        {64, 64, 4, 0, {32, 32, 27, 14}},   // 13.5 rounds to 14
        {72, 72, 2, 4, {36, 36, 29, 14}},   // editor's chain: the area border is a term
        {64, 40, 0, 0, {32, 20, 19, 10}},
        {16, 8, 8, 4, {8, 4, -9, -4}},      // used as computed
    };
    for (const Case& c : cases) {
        const DialGeometry g = dialGeometry(c.w, c.h, c.s369, c.border);
        EXPECT_EQ(g.cx, c.g.cx);
        EXPECT_EQ(g.cy, c.g.cy);
        EXPECT_EQ(g.r, c.g.r) << c.w << "x" << c.h;
        EXPECT_EQ(g.h, c.g.h) << c.w << "x" << c.h;
    }
}

TEST_F(DialGeometryTest, QuarterMarkPoints)
{
    const DialGeometry g = dialGeometry(64, 64, 2, 0);
    const std::vector<Pt> plain = {{32, 3}, {61, 32}, {32, 61}, {3, 32}, {32, 3}};
    const std::vector<Pt> thinBorder = {{31, 2}, {60, 31}, {31, 60}, {2, 31}, {31, 2}};
    // Positions count minutes clockwise from 12 o'clock, and 60 lands on the same point as 0. A
    // border of 1 moves the point one dot left and up, while 4 leaves it where 0 has it, so the
    // shift does not grow with the border.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(markPoint(g, i * 15, 0), plain[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(markPoint(g, i * 15, 1), thinBorder[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(markPoint(g, i * 15, 4), plain[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(DialGeometryTest, MarkKindsAndShapes)
{
    EXPECT_EQ(markKind(1), MarkKind::Minute);
    EXPECT_EQ(markKind(5), MarkKind::Hour);
    EXPECT_EQ(markKind(45), MarkKind::Quarter);
    EXPECT_EQ(markKind(60), MarkKind::Quarter);

    using K = MarkShape::Kind;
    const Pt p{32, 3};
    // Bar at 12 o'clock, s = 2: spans (29, 9) and (33, 1).
    EXPECT_EQ(markShapes(0, p, 0, 2), std::vector<MarkShape>{(MarkShape{K::Rect, 29, 9, 33, 1, {}})});
    // The bar turns with its position but keeps reaching 6 dots inwards and 2 outwards from the
    // mark point: 61 - 6 = 55 and 61 + 2 = 63. Corners are compared in the order produced, so a
    // rectangle normalised to y 29 before 33 would fail.
    EXPECT_EQ(markShapes(15, Pt{61, 32}, 0, 2), std::vector<MarkShape>{(MarkShape{K::Rect, 55, 33, 63, 29, {}})});
    EXPECT_EQ(markShapes(30, Pt{32, 61}, 0, 2), std::vector<MarkShape>{(MarkShape{K::Rect, 29, 63, 33, 55, {}})});
    EXPECT_EQ(markShapes(45, Pt{3, 32}, 0, 2), std::vector<MarkShape>{(MarkShape{K::Rect, 1, 33, 9, 29, {}})});
    // Circles and squares in the box (X - s, Y - s, X + s, Y + s).
    EXPECT_EQ(markShapes(15, p, 1, 2), std::vector<MarkShape>{(MarkShape{K::Ellipse, 30, 1, 34, 5, {}})});
    EXPECT_EQ(markShapes(15, p, 2, 2), std::vector<MarkShape>{(MarkShape{K::Rect, 30, 1, 34, 5, {}})});
    EXPECT_TRUE(markShapes(15, p, -1, 2).empty());   // no selection: nothing
    // Minute marks of size 0 are boxes of zero size.
    EXPECT_EQ(markShapes(7, p, 0, 0), std::vector<MarkShape>{(MarkShape{K::Ellipse, 32, 3, 32, 3, {}})});
    // Minute marks number their shapes differently from quarter marks: 0 is the circle and 1 the
    // square, where a quarter has a bar for 0 and a circle for 1.
    EXPECT_EQ(markShapes(7, p, 1, 1)[0].kind, K::Rect);
    // An hour mark with no selection falls back to the circle, unlike the quarter mark above,
    // which then draws nothing.
    EXPECT_EQ(markShapes(10, p, -1, 1)[0].kind, K::Ellipse);
}

TEST_F(DialGeometryTest, NumeralsAndTheirAnchors)
{
    const Pt p{40, 40};
    struct Case {
        int pos, shape;
        const char* text;
        int dx, dy;
    };
    const Case cases[] = {
        {5, 2, "1", -10, 0},      {10, 2, "2", -10, -6},  {20, 2, "4", -10, -6}, {25, 2, "5", -10, -10},
        {35, 2, "7", 4, -10},     {40, 2, "8", 5, -6},    {50, 2, "10", 5, -6},  {55, 2, "11", 4, 0},
        {0, 3, "12", -7, 0},      {60, 3, "12", -7, 0},   {15, 3, "3", -10, -6}, {30, 3, "6", -3, -12},
        {45, 3, "9", 5, -6},      {0, 4, "Ⅻ", -8, 2},     {15, 4, "Ⅲ", -14, -6}, {30, 4, "Ⅵ", -8, -12},
        {45, 4, "Ⅸ", 5, -6},
    };
    for (const Case& c : cases) {
        const std::vector<MarkShape> shapes = markShapes(c.pos, p, c.shape, 1);
        ASSERT_EQ(shapes.size(), 2u) << c.pos;
        EXPECT_EQ(shapes[0].kind, MarkShape::Kind::Ellipse);
        EXPECT_EQ(shapes[1].text, G(c.text)) << c.pos;
        EXPECT_EQ(shapes[1].x1, 40 + c.dx) << c.pos;
        EXPECT_EQ(shapes[1].y1, 40 + c.dy) << c.pos;
    }
    // Hour numerals exist for the eight hours between the quarters only.
    int numerals = 0;
    for (int pos = 0; pos <= 60; ++pos)
        if (markKind(pos) == MarkKind::Hour)
            numerals += markShapes(pos, p, 2, 1).size() == 2 ? 1 : 0;
    EXPECT_EQ(numerals, 8);
}

TEST_F(DialGeometryTest, TimeOffsetWrapsWithinOneDay)
{
    struct Case {
        ClockTime now;
        bool subtract;
        int h, m;
        ClockTime shown;
    };
    // The offset wraps hours and minutes across midnight in both directions and leaves the seconds
    // alone: 2:00 less 8 hours is shown as 18:00, and 0:00:05 less one minute as 23:59:05.
    const Case cases[] = {
        {{2, 0, 0}, true, 8, 0, {18, 0, 0}},
        {{23, 30, 0}, false, 1, 0, {0, 30, 0}},
        {{0, 0, 5}, true, 0, 1, {23, 59, 5}},
        {{12, 0, 0}, true, 23, 59, {12, 1, 0}},
        {{10, 20, 30}, false, 0, 0, {10, 20, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialTime(c.now, c.subtract, c.h, c.m), c.shown) << c.now.hour << ":" << c.now.minute;
}

TEST_F(DialGeometryTest, HandsAnglesLengthsAndTails)
{
    const DialGeometry g = dialGeometry(64, 64, 2, 0);   // r 29
    const ClockTime t{3, 30, 15};
    // Without a turn argument the angles use 6.28318, not a full-precision 2 pi, and the expected
    // values need the same constant to match this closely. The hour angle includes the minutes:
    // 3:30 is 3.5 twelfths of a turn.
    EXPECT_DOUBLE_EQ(hourAngle(t), 3.5 * 6.28318 / 12);
    EXPECT_DOUBLE_EQ(minuteAngle(t), 30 * 6.28318 / 60);
    EXPECT_DOUBLE_EQ(secondAngle(t), 15 * 6.28318 / 60);

    // Second hand at 15 s: tip 0.9 r to the right, tail 0.1 r to the left.
    const HandLine s = handLine(g, secondAngle(t), 0.9, 0);
    EXPECT_EQ(s.tip, (Pt{32 + 26, 32}));    // 26.1 rounds to 26
    EXPECT_EQ(s.tail, (Pt{32 - 3, 32}));    // 2.9 rounds to 3
    const HandLine b = handLine(g, secondAngle(t), 0.9, 1);
    EXPECT_EQ(b.tip, (Pt{57, 31}));
    EXPECT_EQ(b.tail, (Pt{28, 31}));
    // Minute hand at 30 min points down.
    const HandLine mh = handLine(g, minuteAngle(t), 0.7, 0);
    EXPECT_EQ(mh.tip, (Pt{32, 32 + 20}));
}

// The preview's dial clock draws its hands by the same rule with a true 2 pi
// for a turn and the lengths it is given.
TEST_F(DialGeometryTest, HandEndsOfTheTrueTurnDial)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    const Pt centre{100 / 2, 80 / 2};
    // handEnds() takes lengths in dots, not shares of the radius: at 3 o'clock the tip is 50 + 28
    // = 78 and the tail 50 - 8 = 42.
    const HandLine hour = handEnds(centre, hourAngle(ClockTime{3, 0, 0}, kTurn), 28, 8);
    EXPECT_EQ(hour.tip, (Pt{78, 40}));
    EXPECT_EQ(hour.tail, (Pt{42, 40}));
    const HandLine minute = handEnds(centre, minuteAngle(ClockTime{3, 0, 0}, kTurn), 35, 8);
    EXPECT_EQ(minute.tip, (Pt{50, 5}));
    EXPECT_EQ(minute.tail, (Pt{50, 48}));
    // 12:30: halfway between 12 and 1.
    EXPECT_NEAR(std::fmod(hourAngle(ClockTime{12, 30, 0}, kTurn), kTurn), std::numbers::pi / 12, 1e-12);
    // The minute hand does not move with the seconds.
    EXPECT_EQ(minuteAngle(ClockTime{0, 15, 59}, kTurn), std::numbers::pi / 2);
}

TEST_F(DialGeometryTest, HandCentres)
{
    const DialGeometry g = dialGeometry(64, 64, 2, 0);
    // The base point is one dot left of and above the centre (32, 32). Among the borders tried, 4
    // alone moves it, to the right and not down; 8 does not, so the shift is a special case and
    // not a multiple of the border.
    EXPECT_EQ(handCentreOlder(g, 0), (Pt{31, 31}));
    EXPECT_EQ(handCentreOlder(g, 1), (Pt{31, 31}));
    EXPECT_EQ(handCentreOlder(g, 4), (Pt{35, 31}));
    EXPECT_EQ(handCentreOlder(g, 8), (Pt{31, 31}));
    struct Case {
        int program, area;
        Pt centre;
    };
    const Case cases[] = {
        {4, 4, {31, 31}},   // program 4 and area 4
        {4, 0, {35, 31}},   // program 4 without area border
        {1, 8, {8 + 31, 31}},
        {0, 1, {31, 31}},   // a border of 1 is no inset
        {8, 4, {4 + 31, 31}},
    };
    // The last argument is the area inset, 0 for a border below 2, so area 8 passes 8 and expects
    // 8 + 31 = 39. Program 4 with area 4 stays at 31 although the inset is 4, and program 4
    // without an area border still moves by 4.
    for (const Case& c : cases)
        EXPECT_EQ(handCentrePn(g, c.program, c.area, c.area >= 2 ? c.area : 0), c.centre)
            << c.program << "/" << c.area;
}

TEST_F(DialGeometryTest, LinesAreCentredBelowTheCentre)
{
    DialFace f = face(128, 128);
    f.showDate = f.showWeek = f.showTime = true;
    f.dateFormat = 1;
    f.weekFormat = 1;
    f.timeFormat = 1;
    f.fixedText = "AB";
    const DialPlan p = planDial(f, m, m, place);
    const DialGeometry& g = p.geometry;   // cx 64, r 61, h 30 (30.5 to even)
    ASSERT_EQ(g.h, 30);
    ASSERT_EQ(p.texts.size(), 4u);
    EXPECT_EQ(p.texts[0].role, Role::Fixed);
    EXPECT_EQ(p.texts[0].x, 64 - 6);
    EXPECT_EQ(p.texts[0].y, 64 - 30 - 6);
    // M = 18: tops cy + h - 18, -6, +6.
    EXPECT_EQ(p.texts[1].y, 64 + 30 - 18);
    // 18 is half of three 12-dot lines, so the stack is centred on y = 94 and its tops are 76, 88
    // and 100.
    EXPECT_EQ(p.texts[2].y, 64 + 30 - 6);
    EXPECT_EQ(p.texts[3].y, 64 + 30 + 6);
    const int dateX0 = 64 - 42;
    const int dateY = 76;
    EXPECT_EQ(p.fields.DateY, dateY);
    // The year field starts 12 dots in, behind the "20", and the day after "2009年08月", 24 + 12 +
    // 12 + 12 = 60. Both sides use the same place.older(), so these lines pin the offset within
    // the area and not the conversion.
    EXPECT_EQ(p.fields.YearX, place.older(dateX0 + 12, dateY));
    EXPECT_EQ(p.fields.DayX, place.older(dateX0 + 60, dateY));
    EXPECT_EQ(p.fields.WeekX, place.older(64 - 18 + 24, 88));
    EXPECT_EQ(p.fields.MinuteX, place.older(64 - 36 + 24, 100));   // time 72 wide
    EXPECT_EQ(p.fields.WeekDigitW, 36);
    EXPECT_EQ(p.fields.WeekDigitH, 12);
}

TEST_F(DialGeometryTest, OlderDigitCellHeightIsRoundedUp)
{
    DialFace f = face(64, 64);
    f.showTime = true;
    f.timeFormat = 1;
    EXPECT_EQ(planDial(f, m, FakeMetrics(6, 12, 12), place).fields.DateDigitH, 12);
    EXPECT_EQ(planDial(f, m, FakeMetrics(6, 12, 13), place).fields.DateDigitH, 16);
}

TEST_F(DialGeometryTest, NoLineNoLiveField)
{
    DialFace f = face(64, 64);
    f.dateFormat = 1;
    const DialPlan p = planDial(f, m, m, place);
    EXPECT_TRUE(p.texts.empty());
    EXPECT_EQ(p.fields, LiveFields{});
}

TEST_F(DialGeometryTest, ShortWeekdayKeepsItsPosition)
{
    DialFace f = face(64, 64);
    f.showWeek = true;
    f.weekText = "Mon";
    // Weekday format 3 has no position for a live character, so WeekX stays unset while the row
    // and the cell size are still written.
    f.weekFormat = 3;
    const DialPlan p = planDial(f, m, m, place);
    EXPECT_FALSE(p.fields.WeekX.has_value());
    EXPECT_TRUE(p.fields.WeekY && p.fields.WeekDigitW && p.fields.WeekDigitH);
}

// ---- the PN_ chain ----

TEST_F(DialGeometryTest, PnRadiusHasNoBorderTerm)
{
    ScreenPlace bordered = place;
    bordered.areaBorder = 4;
    // The chains take different sizes for one area: planDialPn() gets the inner 64 x 64 and
    // reckons 32 - 2 - 1 = 29, planDial() the outer 72 x 72 and reckons 36 - 2 - 4 - 1 = 29.
    // Swapping the sizes would change both centre and radius.
    const DialPlan pn = planDialPn(face(64, 64), 0, m, m, bordered);   // 72 x 72 inset by 4
    const DialPlan older = planDial(face(72, 72), m, m, bordered);
    EXPECT_EQ(pn.geometry.r, 29);
    EXPECT_EQ(older.geometry.r, 29);
    EXPECT_EQ(older.geometry.cx, 36);
}

TEST_F(DialGeometryTest, PnDateInCells)
{
    struct Case {
        int format;
        const char* text;
        int year, month, day;   // dots after the start, -1: the row's x = 0
    };
    // s = 8 ("A" 6 rounded up), d = 12.
    const Case cases[] = {
        {1, "2009年08月28日", 16, 44, 72},
        {7, "2009", 16, -1, -1},
        {14, "08月28日", -1, 0, 28},
    };
    for (const Case& c : cases) {
        DialFace f = face(128, 128);
        f.showDate = true;
        f.dateText = G(c.text);
        f.dateFormat = c.format;
        const DialPlan p = planDialPn(f, 0, m, m, place);
        ASSERT_FALSE(p.texts.empty());
        const int start = p.texts.front().x;
        const int y = p.texts.front().y;
        // The start is rounded down to a multiple of 4 dots. For format 1 the width is 8 x 8 + 3 x
        // 12 = 100, so 64 - 50 = 14 becomes 12.
        EXPECT_EQ(start, (64 - cellWidth(f.dateText, 8, 12) / 2) / 4 * 4);
        auto at = [&](int off) { return off < 0 ? place.pn(0, y) : place.pn(start + off, y); };
        EXPECT_EQ(p.fields.YearX, at(c.year)) << c.format;
        EXPECT_EQ(p.fields.MonthX, at(c.month)) << c.format;
        EXPECT_EQ(p.fields.DayX, at(c.day)) << c.format;
        EXPECT_EQ(p.fields.DateY, place.pnY0() + y);
        const CharCounts chars = hangz_zifu(f.dateText);
        EXPECT_EQ(static_cast<int>(p.texts.size()), chars.singleByte + chars.doubleByte);
    }
}

TEST_F(DialGeometryTest, PnTimeColonsAndWeekdayDrawnWhole)
{
    DialFace f = face(128, 128);
    f.showWeek = f.showTime = true;
    f.weekText = "Monday";
    f.weekFormat = 2;
    f.timeText = "12:00:00";
    f.timeFormat = 2;
    const DialPlan p = planDialPn(f, 0, m, m, place);
    ASSERT_EQ(p.texts.size(), 1u + 8u);
    EXPECT_EQ(p.texts[0].text, "Monday");
    const int weekStart = (64 - 48 / 2) / 4 * 4;
    EXPECT_EQ(p.texts[0].x, weekStart);
    EXPECT_EQ(p.fields.WeekX, place.pn(weekStart, p.texts[0].y));
    const int y = p.texts[1].y;
    // Text 0 is the whole weekday, so the time starts at 1 and its colons, the third and sixth
    // characters, are texts 3 and 6.
    EXPECT_EQ(p.texts[3].text, ":");
    EXPECT_EQ(p.texts[3].y, y - 1);
    EXPECT_EQ(p.texts[6].y, y - 1);
    EXPECT_EQ(p.texts[4].y, y);
}

TEST_F(DialGeometryTest, PnBrowsingDrawsNoLinesAndStoresPictureValues)
{
    ScreenPlace bordered = place;
    bordered.areaBorder = 4;
    DialFace f = face(128, 128);
    f.fixedText = "AB";
    f.showDate = f.showWeek = f.showTime = true;
    f.dateFormat = 1;
    f.weekFormat = 3;
    f.timeFormat = 1;
    // While browsing, the plan keeps the fixed text but places no date, weekday or time, and the
    // fields hold positions in the picture without the place.pn() conversion.
    const DialPlan p = planDialPn(f, 1, m, m, bordered);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].role, Role::Fixed);
    const int dateTop = 64 + p.geometry.h - 18;
    EXPECT_EQ(p.fields.DateY, dateTop);
    // The border is added after the rounding: width 100 gives 14, then 12, then 16. For HourX the
    // width 84 gives 22, then 20, then 24.
    EXPECT_EQ(p.fields.YearX, (64 - 100 / 2) / 4 * 4 + 4);
    EXPECT_EQ(p.fields.WeekX, 64 - 36 / 2 + 4);   // not on the 4-dot grid
    EXPECT_EQ(p.fields.HourX, (64 - 84 / 2) / 4 * 4 + 4);
    EXPECT_FALSE(p.fields.MonthX || p.fields.DayX || p.fields.MinuteX || p.fields.SecondX);
}

TEST_F(DialGeometryTest, PnDigitCellsAreWrittenWithNoLineShown)
{
    const DialPlan p = planDialPn(face(64, 64), 0, m, FakeMetrics(6, 12, 13), place);
    // 8 is the 6-dot digit rounded up to a multiple of 4. The weekday cell of 36 is three 12-dot
    // characters, measured though that line is hidden.
    EXPECT_EQ(p.fields.DateDigitW, 8);
    EXPECT_EQ(p.fields.DateDigitH, 13);   // not rounded on this chain
    EXPECT_EQ(p.fields.WeekDigitW, 36);
    EXPECT_EQ(p.fields.WeekDigitH, 13);
    EXPECT_FALSE(p.fields.DateY || p.fields.YearX);
}

} // namespace
