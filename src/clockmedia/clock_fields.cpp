/*
 * Fills the X fields of a date, weekday or time line from the format tables. Both public functions
 * pass their own position rule to one shared loop, which looks up the format, pairs its offsets
 * with the fields of the line and stores what the rule returns.
 */
#include "clockmedia/clock_fields.h"

#include "clockmedia/clock_formats.h"

#include <array>

namespace qm::clockarea {
namespace {

const ClockFormat* formatOf(LiveLine line, int no)
{
    switch (line) {
    case LiveLine::Date: return dateFormat(no);
    case LiveLine::Week: return weekFormat(no);
    case LiveLine::Time: return timeFormat(no);
    }
    return nullptr;
}

// Slot i belongs to offsets[i] of the format, so the order here has to match the tables. A null
// slot is skipped.
std::array<std::optional<std::int32_t>*, 3> fieldsOf(LiveFields& f, LiveLine line)
{
    switch (line) {
    case LiveLine::Date: return {&f.YearX, &f.MonthX, &f.DayX};
    case LiveLine::Week: return {&f.WeekX, nullptr, nullptr};
    case LiveLine::Time: return {&f.HourX, &f.MinuteX, &f.SecondX};
    }
    return {nullptr, nullptr, nullptr};
}

template <class Rule>
void store(LiveFields& f, LiveLine line, int formatNo, Rule rule)
{
    const ClockFormat* format = formatOf(line, formatNo);
    if (!format)
        return;
    const auto fields = fieldsOf(f, line);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i])
            continue;
        const bool absent = format->offsets[i] == kAbsent;
        if (absent && line == LiveLine::Week)
            continue;   // "Mon": the weekday position keeps its value
        *fields[i] = rule(*format, static_cast<int>(i), absent);
    }
}

} // namespace

void storeOlderXs(LiveFields& f, LiveLine line, int formatNo, int x0, int y, int Q, const ScreenPlace& place)
{
    // For "08/28/2009" and Q = 8 the month is at x0, the day at x0 + 24 and the year at x0 + 64.
    store(f, line, formatNo, [&](const ClockFormat& format, int i, bool absent) -> std::int32_t {
        return absent ? 0 : place.older(x0 + format.offsets[static_cast<std::size_t>(i)] * Q, y);
    });
}

void storePnXs(LiveFields& f, LiveLine line, int formatNo, int startX, int y, int s, int d,
               const ScreenPlace& place)
{
    // Cells are counted by character width: a weekday behind two double-byte characters starts at
    // startX + 2 * d.
    store(f, line, formatNo, [&](const ClockFormat& format, int i, bool absent) -> std::int32_t {
        return absent ? place.pn(0, y) : place.pn(startX + cellOffset(format, i).dots(s, d), y);
    });
}

} // namespace qm::clockarea
