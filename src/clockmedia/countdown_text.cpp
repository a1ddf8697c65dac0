/*
 * Splits a span of seconds into day, hour, minute and second numbers, joins them into one text and
 * places that text in the picture. buildCountdownText has to run before a planner, because both
 * planners read its text, widths, offsets and anyUnit flag. planCountdown measures whole strings
 * and converts positions with place.older; planCountdownPn works with cells rounded to 4 dots and
 * converts with place.pn, or not at all while browsing. Each returns the texts to draw together
 * with the record fields that tell where the digits of the shown units go.
 */
#include "clockmedia/countdown_text.h"

#include "clockmedia/clock_text.h"
#include "clockmedia/digital_layout.h"
#include "platform/gbk.h"

namespace qm::clockarea {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // The year is counted from March, so a leap day falls at its end and needs no special case:
    // January 1970 belongs to year 1969.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

std::int64_t epochSeconds(const qm::CivilDateTime& t)
{
    return daysFromCivil(t.date.year, t.date.month, t.date.day) * 86400 + t.hour * 3600LL + t.minute * 60LL
         + t.second;
}

constexpr std::array<std::int64_t, 4> kPerUnit = {86400, 3600, 60, 1};

std::string zeroPadded(std::int64_t n, int width)
{
    // The width is a minimum: 7 in width 2 becomes "07", while 123 stays "123".
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

// Position arithmetic wraps like the controller's 32-bit registers.
std::int32_t wrapSum(std::int64_t a, std::int64_t b, std::int64_t c = 0, std::int64_t d = 0)
{
    // Unsigned sums wrap by definition; a signed sum that overflowed would be undefined.
    const std::uint32_t v = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)
                          + static_cast<std::uint32_t>(c) + static_cast<std::uint32_t>(d);
    return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t>& positionField(LiveFields& f, int unit)
{
    switch (unit) {
    case Days: return f.DayX;
    case Hours: return f.HourX;
    case Minutes: return f.MinuteX;
    default: return f.SecondX;
    }
}

// The two-line layout: the gap above, between and below the lines, and the
// fixed text centred on the first line when it is not blank. Returns the top
// of the digit line.
int placeTwoLines(CountdownPlan& plan, const CountdownFace& face, const CountdownText& text, const TextMetrics& m)
{
    const bool fixedShown = !isBlank(face.fixedText);
    const int lines = (fixedShown ? 1 : 0) + (text.anyUnit ? 1 : 0);
    // The width of "高" serves as the line height. With height 64, a 16-dot character and two lines
    // this is (32 - 16) / 3 * 2 = 10; halving first and doubling last keeps the step even.
    const int step = lines == 0 ? 0 : (face.height / 2 - m.width(G("高")) * lines / 2) / (lines + 1) * 2;
    int y = step;
    if (fixedShown) {
        plan.texts.push_back(PlacedText{Role::Fixed, face.fixedText, face.width / 2 - m.width(face.fixedText) / 2, y});
        y += m.height(face.fixedText) + step;
    }
    return y;
}

// The one-line layout's row: half a "高" above the middle of the picture.
int oneLineTop(const CountdownFace& face, const TextMetrics& m)
{
    return face.height / 2 - m.width(G("高")) / 2;
}

// The width the fixed text takes in front of the digits on one line (a
// blank fixed text too, only an empty one takes none).
int fixedTextWidth(const CountdownFace& face, const TextMetrics& m)
{
    return face.fixedText.empty() ? 0 : m.width(face.fixedText);
}

// Each shown unit's position field: at(n x Q), n the offset of the unit's
// digits in the digit text.
template <typename At>
void storeUnitPositions(LiveFields& f, const CountdownText& text, int Q, At at)
{
    for (int u = Days; u <= Seconds; ++u) {
        // buildCountdownText leaves the width at 0 for a unit that is not shown, and its position
        // field then stays unset.
        if (text.width[static_cast<std::size_t>(u)] == 0)
            continue;
        positionField(f, u) = at(static_cast<std::int64_t>(text.offset[static_cast<std::size_t>(u)]) * Q);
    }
}

} // namespace

std::int64_t secondsBetween(const qm::CivilDateTime& a, const qm::CivilDateTime& b)
{
    const std::int64_t d = epochSeconds(a) - epochSeconds(b);
    return d < 0 ? -d : d;
}

bool isLater(const qm::CivilDateTime& a, const qm::CivilDateTime& b)
{
    return epochSeconds(a) > epochSeconds(b);
}

std::string overduePrefix(const std::string& todayShort)
{
    std::string prefix;
    // Each separator is added at most once and in this order, however often it occurs:
    // "2024-05-06" gives "-".
    for (char sep : {'-', '.', '/'})
        if (todayShort.find(sep) != std::string::npos)
            prefix += sep;
    return prefix;
}

int unitWidth(Unit unit, const std::array<bool, 4>& shown)
{
    switch (unit) {
    case Days: return 4;
    // A unit takes over the count of hidden larger units, so its field widens. Minutes below shown
    // days but hidden hours reach 1439 and need 4 digits; below shown hours they stop at 59 and
    // need 2.
    case Hours: return shown[Days] ? 2 : 6;
    case Minutes: return shown[Hours] ? 2 : shown[Days] ? 4 : 8;
    case Seconds: return shown[Minutes] ? 2 : shown[Hours] ? 4 : shown[Days] ? 6 : 10;
    }
    return 0;
}

CountdownText buildCountdownText(const CountdownValues& values)
{
    CountdownText out;
    out.digitText = values.prefix;
    std::int64_t rest = values.seconds;
    for (int u = Days; u <= Seconds; ++u) {
        if (!values.shown[static_cast<std::size_t>(u)])
            continue;
        out.anyUnit = true;
        const std::int64_t per = kPerUnit[static_cast<std::size_t>(u)];
        // Each shown unit takes its share and leaves the remainder to the next; a hidden one takes
        // nothing. 3661 seconds with hours and seconds shown give 1 and 61, written "000001" and
        // "0061".
        const std::int64_t number = rest / per;
        rest %= per;
        const int w = unitWidth(static_cast<Unit>(u), values.shown);
        out.width[static_cast<std::size_t>(u)] = w;
        if (values.generating) {
            // Taken before the run is appended, so it points at the run's first byte, with the
            // prefix and earlier labels counted in.
            out.offset[static_cast<std::size_t>(u)] = static_cast<int>(out.digitText.size());
            out.digitText.append(static_cast<std::size_t>(w), ' ');
            out.placeholderText.append(static_cast<std::size_t>(w), static_cast<char>('1' + u));
        } else {
            out.digitText += zeroPadded(number, w);
        }
        if (values.withLabels) {
            out.digitText += values.labels[static_cast<std::size_t>(u)];
            out.placeholderText += values.labels[static_cast<std::size_t>(u)];
        }
    }
    return out;
}

CountdownPlan planCountdown(const CountdownFace& face, const CountdownText& text, const TextMetrics& m,
                            const ScreenPlace& place)
{
    CountdownPlan plan;
    LiveFields& f = plan.fields;
    const int clockX = face.width / 2;

    int y = 0;
    int x0 = 0;      // left edge of the digit text in the area
    int extra = 0;   // added to every position (one-line: the fixed text's width)
    if (face.twoLines) {
        y = placeTwoLines(plan, face, text, m);
        if (!text.anyUnit)
            return plan;
        const int w = m.width(text.digitText);
        plan.texts.push_back(PlacedText{Role::Digits, text.digitText, clockX - w / 2, y});
        f.WeekDigitW = roundUp4(m.width("9"));
        f.WeekDigitH = m.height("9");
        x0 = face.areaWidth / 2 - w / 2;
    } else {
        const bool fixedShown = !isBlank(face.fixedText);
        int a = fixedShown ? m.width(face.fixedText) / 2 : 0;
        if (text.anyUnit)
            a = m.width(text.digitText) / 2;
        y = oneLineTop(face, m);
        if (fixedShown) {
            // With both texts, a is half of the joined width: in a 128-dot picture, fixed text of
            // 32 and digits of 64 join to 96 and give a = 48, so the texts start at 16 and 48.
            a = m.width(face.fixedText + text.digitText) / 2;
            plan.texts.push_back(PlacedText{Role::Fixed, face.fixedText, clockX - a, y});
        }
        if (!text.anyUnit)
            return plan;
        extra = fixedTextWidth(face, m);
        plan.texts.push_back(PlacedText{Role::Digits, text.digitText, extra + clockX - a, y});
        x0 = face.areaWidth / 2 - a;
    }
    f.TimeY = y;
    plan.digitY = y;
    const std::int32_t P = place.older(x0, y);
    // The fixed text's width is added after place.older has converted x0, so it is not part of the
    // converted point.
    storeUnitPositions(f, text, face.Q, [&](std::int64_t nq) { return wrapSum(extra, P, nq, 1); });
    return plan;
}

CountdownPlan planCountdownPn(const CountdownFace& face, const CountdownText& text, int browseMode,
                              const TextMetrics& m, const ScreenPlace& place)
{
    CountdownPlan plan;
    LiveFields& f = plan.fields;
    const int clockX = face.width / 2;
    plan.s = roundUp4(m.width("A"));
    plan.d = roundUp4(m.width(G("年")));
    const int cw = cellWidth(text.digitText, plan.s, plan.d);

    // The digit cell, also when no unit is shown.
    f.DateDigitW = roundUp4(m.width("9"));
    f.DateDigitH = m.height("9");

    int y = 0;
    int x = 0;   // start of the digit text in the picture
    if (face.twoLines) {
        y = placeTwoLines(plan, face, text, m);
        if (!text.anyUnit)
            return plan;
        x = align4(clockX - cw / 2);
        placeInCells(plan.texts, Role::Digits, text.digitText, x, y, plan.s, plan.d, false);
    } else {
        const bool fixedShown = !isBlank(face.fixedText);
        // Each text's half is rounded down on its own: cells of 62 and a fixed text of 31 give 31
        // + 15 = 46.
        const int c = (text.anyUnit ? cw / 2 : 0) + (fixedShown ? m.width(face.fixedText) / 2 : 0);
        y = oneLineTop(face, m);
        if (fixedShown)
            plan.texts.push_back(PlacedText{Role::Fixed, face.fixedText, align4(clockX - c), y});
        if (!text.anyUnit)
            return plan;
        x = fixedTextWidth(face, m) + clockX - c;
        plan.texts.push_back(PlacedText{Role::Digits, text.digitText, x, y});
    }
    plan.digitX = x;
    plan.digitY = y;
    const bool browse = browseMode > 0;
    f.TimeY = browse ? y : place.pnY0() + y;
    // nq moves the start to the unit's own digits; while browsing the result stays relative to the
    // picture and skips place.pn.
    storeUnitPositions(f, text, face.Q, [&](std::int64_t nq) {
        const std::int32_t at = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(nq));
        return browse ? wrapSum(at, 1) : wrapSum(place.pn(at, y), 1);
    });
    return plan;
}

} // namespace qm::clockarea
