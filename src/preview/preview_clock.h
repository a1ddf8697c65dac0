#pragma once
// What the preview's live clocks draw, without a window: the date-time mask
// texts, the dial hands, and the countdown's counts and target.

#include <array>
#include <numbers>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clockmedia/dial_geometry.h"
#include "platform/locale_formats.h"

namespace qm::preview {

// The text of a date-time mask (GBK) at moment t, in the pattern language of
// the class library's date formatter: y runs (yy two digits, yyy and more
// four), m and mm (month, or minutes when the last letter token before them
// was an hour token, quoted text between them or not), d and dd (day), ddd
// and dddd (short and long weekday name), h and hh (hour 0..23), n and nn
// (minutes), s and ss (seconds); letters match in either case; text in
// double or single quotes is copied without its quotes, other characters as
// they stand (two-byte characters whole).
std::string formatDateMask(std::string_view maskGbk, const qm::CivilDateTime& t);

// 0 Sunday .. 6 Saturday.
int weekday(const qm::CivilDate& d);

// The dial clock's hands, drawn as the card's dial draws them but with a
// true 2 pi for a turn: angles in radians, clockwise from 12 o'clock.
inline double hourHandAngle(int hour, int minute)
{
    return qm::clockarea::hourAngle(qm::clockarea::ClockTime{hour, minute, 0}, 2 * std::numbers::pi);
}
inline double minuteHandAngle(int minute)
{
    return qm::clockarea::minuteAngle(qm::clockarea::ClockTime{0, minute, 0}, 2 * std::numbers::pi);
}
inline double secondHandAngle(int second)
{
    return qm::clockarea::secondAngle(qm::clockarea::ClockTime{0, 0, second}, 2 * std::numbers::pi);
}
using Point = qm::clockarea::Pt;
using HandEnds = qm::clockarea::HandLine;
using qm::clockarea::handEnds;

// The countdown's target "date time": the date in the short date order with
// "-", "." or "/" between its parts, a blank, then H:mm or H:mm:ss. Empty
// when the text is no valid date and time.
std::optional<qm::CivilDateTime> parseCountdownTarget(std::string_view text,
                                                      const qm::LocaleFormats& formats);

enum CountUnit { kDays = 0, kHours = 1, kMinutes = 2, kSeconds = 3 };

// The width a shown count is padded to with zeros. Days, hours and minutes
// as in the clock areas; seconds: 10 when nothing else is shown, 6 when only
// days are, 4 when hours are and days are not, 2 when minutes are, else no
// padding (0).
int countdownPad(CountUnit unit, const std::array<bool, 4>& shown);

// The counts of `seconds` for the shown units, each the rest divided by its
// unit and padded on the left (never cut); an empty text for a unit not
// shown.
std::array<std::string, 4> countdownCounts(std::int64_t seconds, const std::array<bool, 4>& shown);

} // namespace qm::preview
