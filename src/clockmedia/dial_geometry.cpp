/*
 * Works out an analog dial from its picture size: where the marks and hands lie and where the text
 * lines go, as plain coordinates with no drawing. dialGeometry comes first, since the centre,
 * radius r and text distance h it returns feed the rest. Marks go from markPoint to markShapes;
 * hands go from dialTime through the angle functions to handLine. planDial and planDialPn each
 * place the fixed text above the centre, stack the date, weekday and time lines below it, and fill
 * the record fields for the live digits; they differ in rounding and in how positions are
 * converted.
 */
#include "clockmedia/dial_geometry.h"

#include "clockmedia/clock_fields.h"
#include "clockmedia/clock_text.h"
#include "platform/gbk.h"
#include "platform/gui/delphi_math.h"

#include <algorithm>
#include <cmath>

namespace qm::clockarea {
namespace {

// The constant the controller's own dial uses for its mark points.
constexpr double kPi = 3.14159;

int roundInt(double v)
{
    return static_cast<int>(qm::delphiRound(v));
}

} // namespace

DialGeometry dialGeometry(int width, int height, int mark369Size, int borderTerm)
{
    DialGeometry g;
    g.cx = width / 2;
    g.cy = height / 2;
    // The radius leaves room for the mark and one spare dot. A 128 x 96 picture with mark size 3
    // and no border gives 48 - 3 - 0 - 1 = 44, and h is 22.
    g.r = std::min(g.cx, g.cy) - mark369Size - borderTerm - 1;
    g.h = roundInt(g.r / 2.0);
    return g;
}

Pt markPoint(const DialGeometry& g, int pos, int programBorder)
{
    // One position is a minute, 6 degrees clockwise from the top. Screen rows grow downward, hence
    // the minus before the cosine: with centre (64, 48) and r = 44, position 15 is (108, 48).
    const double angle = pos * 6.0;
    const double r = angle * kPi / 180;
    Pt p{roundInt(g.cx + g.r * std::sin(r)), roundInt(g.cy - g.r * std::cos(r))};
    // handLine makes the same one-dot shift, which keeps marks and hands on a common centre.
    if (programBorder == 1) {
        --p.x;
        --p.y;
    }
    return p;
}

MarkKind markKind(int pos)
{
    // The test for 5 must come first, as 7 is not a multiple of 15 either and would otherwise pass
    // for an hour mark.
    if (pos % 5 != 0)
        return MarkKind::Minute;
    if (pos % 15 != 0)
        return MarkKind::Hour;
    return MarkKind::Quarter;
}

std::vector<MarkShape> markShapes(int pos, Pt p, int shapeIndex, int s)
{
    using K = MarkShape::Kind;
    const MarkShape circle{K::Ellipse, p.x - s, p.y - s, p.x + s, p.y + s, {}};
    const MarkShape square{K::Rect, p.x - s, p.y - s, p.x + s, p.y + s, {}};
    auto text = [&](int dx, int dy, const std::string& t) { return MarkShape{K::Text, p.x + dx, p.y + dy, 0, 0, t}; };
    const int X = p.x;
    const int Y = p.y;

    switch (markKind(pos)) {
    case MarkKind::Minute:
        return {shapeIndex == 1 ? square : circle};
    case MarkKind::Hour: {
        if (shapeIndex == 1)
            return {square};
        if (shapeIndex != 2)
            return {circle};
        // The numeral is pos / 5, so 35 gives "7". The offsets are fixed dots that pull it from
        // the mark toward the centre, whatever s is.
        const std::string n = std::to_string(pos / 5);
        switch (pos) {
        case 5: return {circle, text(-10, 0, n)};
        case 10:
        case 20: return {circle, text(-10, -6, n)};
        case 25: return {circle, text(-10, -10, n)};
        case 35: return {circle, text(4, -10, n)};
        case 40:
        case 50: return {circle, text(5, -6, n)};
        default: return {circle, text(4, 0, n)};   // 55
        }
    }
    case MarkKind::Quarter:
        break;
    }
    const int q = pos % 60;   // pass 60 repeats 12 o'clock
    switch (shapeIndex) {
    case 0:
        // The bar reaches s outward and 3 * s toward the centre. At 12 o'clock with s = 2 it runs
        // from Y + 6 to Y - 2; the larger row comes first, so the corners are not in top-left
        // order.
        switch (q) {
        case 0: return {MarkShape{K::Rect, X - s - 1, Y + 3 * s, X + s - 1, Y - s, {}}};
        case 15: return {MarkShape{K::Rect, X - 3 * s, Y + s - 1, X + s, Y - s - 1, {}}};
        case 30: return {MarkShape{K::Rect, X - s - 1, Y + s, X + s - 1, Y - 3 * s, {}}};
        default: return {MarkShape{K::Rect, X - s, Y + s - 1, X + 3 * s, Y - s - 1, {}}};   // 45
        }
    // The index means something else here than for the other marks, where 1 is the square and 0
    // the circle.
    case 1: return {circle};
    case 2: return {square};
    case 3:
        switch (q) {
        case 0: return {circle, text(-7, 0, "12")};
        case 15: return {circle, text(-10, -6, "3")};
        case 30: return {circle, text(-3, -12, "6")};
        default: return {circle, text(5, -6, "9")};
        }
    case 4:
        switch (q) {
        case 0: return {circle, text(-8, 2, G("Ⅻ"))};
        case 15: return {circle, text(-14, -6, G("Ⅲ"))};
        case 30: return {circle, text(-8, -12, G("Ⅵ"))};
        default: return {circle, text(5, -6, G("Ⅸ"))};
        }
    default:
        return {};
    }
}

ClockTime dialTime(ClockTime now, bool subtract, int offsetHours, int offsetMinutes)
{
    constexpr long long kDay = 86400;
    const long long base = now.hour * 3600LL + now.minute * 60LL + now.second;
    const long long offset = offsetHours * 3600LL + offsetMinutes * 60LL;
    // The remainder keeps the sign of the dividend, so a negative time needs a day added: 01:00
    // minus 2 hours is -3600, then 82800, which is 23:00.
    long long t = (subtract ? base - offset : base + offset) % kDay;
    if (t < 0)
        t += kDay;
    return ClockTime{static_cast<int>(t / 3600), static_cast<int>(t / 60 % 60), static_cast<int>(t % 60)};
}

HandLine handEnds(Pt c, double angle, double length, double tailLength)
{
    // Angle 0 points up and grows clockwise, in radians; the tail lies on the opposite side of the
    // centre.
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    return HandLine{Pt{roundInt(c.x + sine * length), roundInt(c.y - cosine * length)},
                    Pt{roundInt(c.x - sine * tailLength), roundInt(c.y + cosine * tailLength)}};
}

HandLine handLine(const DialGeometry& g, double angle, double lengthFactor, int programBorder)
{
    HandLine h = handEnds(Pt{g.cx, g.cy}, angle, lengthFactor * g.r, 0.1 * g.r);
    if (programBorder == 1) {
        h.tip = Pt{h.tip.x - 1, h.tip.y - 1};
        h.tail = Pt{h.tail.x - 1, h.tail.y - 1};
    }
    return h;
}

double secondAngle(const ClockTime& t, double turn) { return t.second / 60.0 * turn; }
double minuteAngle(const ClockTime& t, double turn) { return t.minute / 60.0 * turn; }
// The hour hand creeps with the minutes: 3:30 gives 3.5 / 12 of a turn. Hours past 12 exceed one
// turn, which leaves the direction unchanged.
double hourAngle(const ClockTime& t, double turn) { return (t.hour + t.minute / 60.0) * turn / 12; }

Pt handCentreOlder(const DialGeometry& g, int programBorder)
{
    if (programBorder == 4)
        return Pt{g.cx + 3, g.cy - 1};
    return Pt{g.cx - 1, g.cy - 1};
}

Pt handCentrePn(const DialGeometry& g, int programBorder, int areaBorder, int inset)
{
    if (programBorder == 4)
        return areaBorder == 4 ? Pt{g.cx - 1, g.cy - 1} : Pt{g.cx + 3, g.cy - 1};
    return Pt{inset + g.cx - 1, g.cy - 1};
}

namespace {

struct DialLine {
    LiveLine line;
    Role role;
    // Points into the DialFace, so a line must not outlive the face it came from.
    const std::string* text;
    int formatNo;
};

std::vector<DialLine> dialLines(const DialFace& f)
{
    std::vector<DialLine> lines;
    if (f.showDate)
        lines.push_back({LiveLine::Date, Role::Date, &f.dateText, f.dateFormat});
    if (f.showWeek)
        lines.push_back({LiveLine::Week, Role::Week, &f.weekText, f.weekFormat});
    if (f.showTime)
        lines.push_back({LiveLine::Time, Role::Time, &f.timeText, f.timeFormat});
    return lines;
}

void placeFixed(DialPlan& plan, const DialFace& face, const TextMetrics& fixedFont)
{
    if (face.fixedText.empty())
        return;
    const DialGeometry& g = plan.geometry;
    plan.texts.push_back(PlacedText{Role::Fixed, face.fixedText, g.cx - fixedFont.width(face.fixedText) / 2,
                                    g.cy - g.h - fixedFont.height(face.fixedText) / 2});
}

// Top of the first line: the block of lines is centred h below the centre.
int firstLineTop(const DialGeometry& g, const std::vector<DialLine>& lines, const TextMetrics& m)
{
    // Each height is halved on its own. Two 16-dot lines with the centre at 48 and h = 22 give 48
    // + 22 - 16 = 54, so they start at 54 and 70.
    int M = 0;
    for (const DialLine& l : lines)
        M += m.height(*l.text) / 2;
    return g.cy + g.h - M;
}

} // namespace

DialPlan planDial(const DialFace& face, const TextMetrics& fixedFont, const TextMetrics& m, const ScreenPlace& place)
{
    DialPlan plan;
    plan.geometry = dialGeometry(face.width, face.height, face.mark369Size, place.areaBorder);
    const DialGeometry& g = plan.geometry;
    LiveFields& f = plan.fields;
    placeFixed(plan, face, fixedFont);

    const std::vector<DialLine> lines = dialLines(face);
    int y = firstLineTop(g, lines, m);
    for (const DialLine& l : lines) {
        const std::string& text = *l.text;
        const int x0 = g.cx - m.width(text) / 2;
        plan.texts.push_back(PlacedText{l.role, text, x0, y});
        switch (l.line) {
        case LiveLine::Date:
            f.DateDigitW = roundUp4(m.width("9"));
            f.DateDigitH = roundUp4(m.height("9"));
            f.DateY = y;
            break;
        case LiveLine::Week:
            f.WeekDigitW = roundUp4(m.width(text));
            f.WeekDigitH = roundUp4(m.height(text));
            f.WeekY = y;
            break;
        case LiveLine::Time:
            f.DateDigitW = roundUp4(m.width("9"));
            f.DateDigitH = roundUp4(m.height("9"));
            f.TimeY = y;
            break;
        }
        storeOlderXs(f, l.line, l.formatNo, x0, y, face.Q, place);
        y += m.height(text);
    }
    return plan;
}

DialPlan planDialPn(const DialFace& face, int browseMode, const TextMetrics& fixedFont, const TextMetrics& m,
                    const ScreenPlace& place)
{
    DialPlan plan;
    // No border term here, so r is larger than in planDial when the area has a border.
    plan.geometry = dialGeometry(face.width, face.height, face.mark369Size, 0);
    const DialGeometry& g = plan.geometry;
    LiveFields& f = plan.fields;
    const bool browse = browseMode > 0;
    const int s = roundUp4(m.width("A"));
    const int d = roundUp4(m.width(G("年")));
    const int Y0 = place.pnY0();
    placeFixed(plan, face, fixedFont);

    // Digit cells: the date's always (the time step writes it whether or
    // not the time is shown), the weekday's always.
    f.DateDigitW = roundUp4(m.width("9"));
    f.DateDigitH = m.height("9");
    f.WeekDigitW = roundUp4(m.width(face.weekText));
    f.WeekDigitH = m.height(face.weekText);

    const std::vector<DialLine> lines = dialLines(face);
    int y = firstLineTop(g, lines, m);
    for (const DialLine& l : lines) {
        const std::string& text = *l.text;
        const int half = cellWidth(text, s, d) / 2;
        const int startX = align4(g.cx - half);
        // While browsing the lines are not added to the texts; they only get their fields below.
        if (!browse) {
            if (l.line == LiveLine::Week)
                plan.texts.push_back(PlacedText{l.role, text, startX, y});
            else
                placeInCells(plan.texts, l.role, text, startX, y, s, d, l.line == LiveLine::Time);
        }
        std::optional<std::int32_t>& yField =
            l.line == LiveLine::Date ? f.DateY : l.line == LiveLine::Week ? f.WeekY : f.TimeY;
        if (browse) {
            yField = y;
            switch (l.line) {
            case LiveLine::Date: f.YearX = startX + place.areaBorder; break;
            // The weekday keeps the unsnapped start here, while date and time use startX.
            case LiveLine::Week: f.WeekX = g.cx - half + place.areaBorder; break;
            case LiveLine::Time: f.HourX = startX + place.areaBorder; break;
            }
        } else {
            // The row is absolute outside browsing, but storePnXs still receives the row within
            // the picture.
            yField = Y0 + y;
            storePnXs(f, l.line, l.formatNo, startX, y, s, d, place);
        }
        y += m.height(text);
    }
    return plan;
}

} // namespace qm::clockarea
