/*
 * Turns moments and spans of time into the texts that clocks and countdowns show, and reads a
 * countdown's target back from text. The mask formatter walks its mask once and asks weekday() for
 * the day whose name it needs. The countdown side divides seconds unit by unit and takes each
 * count's width from countdownPad(). Nothing is kept between calls except the two tables of day
 * names, which are built on first use.
 */
#include "preview/preview_clock.h"

#include <algorithm>
#include <cctype>

#include "clockmedia/countdown_text.h"
#include "platform/gbk.h"

namespace qm::preview {
namespace {

// Zeros only fill up to width; a longer number stays whole, so 123 at width 2 is still "123".
std::string padded(std::int64_t v, int width)
{
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

// wd must be 0..6, the range weekday() returns, because it indexes the table directly.
const std::string& shortDayName(int wd)
{
    static const std::array<std::string, 7> names = {
        qm::gbk::fromUtf8("周日"), qm::gbk::fromUtf8("周一"), qm::gbk::fromUtf8("周二"),
        qm::gbk::fromUtf8("周三"), qm::gbk::fromUtf8("周四"), qm::gbk::fromUtf8("周五"),
        qm::gbk::fromUtf8("周六")};
    return names[static_cast<std::size_t>(wd)];
}

const std::string& longDayName(int wd)
{
    static const std::array<std::string, 7> names = {
        qm::gbk::fromUtf8("星期日"), qm::gbk::fromUtf8("星期一"), qm::gbk::fromUtf8("星期二"),
        qm::gbk::fromUtf8("星期三"), qm::gbk::fromUtf8("星期四"), qm::gbk::fromUtf8("星期五"),
        qm::gbk::fromUtf8("星期六")};
    return names[static_cast<std::size_t>(wd)];
}

// Reads from position i and leaves i on the first character not taken. The digit limit also ends
// the number: "123" with a limit of 2 gives 12 and leaves the 3 to the caller. With no digit at i,
// out is 0 and the result is false.
bool readInt(std::string_view s, std::size_t& i, int maxDigits, int& out)
{
    std::size_t start = i;
    int v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < static_cast<std::size_t>(maxDigits))
        v = v * 10 + (s[i++] - '0');
    out = v;
    return i > start;
}

} // namespace

int weekday(const qm::CivilDate& d)
{
    // Days from civil (proleptic Gregorian); 1970-01-01 was a Thursday.
    const int y = d.month <= 2 ? d.year - 1 : d.year;
    // Subtracting 399 first makes the division round down for negative years: year -1 belongs to
    // era -1 and becomes year 399 of it.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Months count from March (0) to February (11), so a leap day is the last day of the shifted
    // year and moves no other month.
    const int mp = (d.month + 9) % 12;
    // The fraction gives the days before the month: for April, mp is 1 and (153 + 2) / 5 = 31, the
    // length of March.
    const int doy = (153 * mp + 2) / 5 + d.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    // Day 0 is a Thursday, hence the 4. The second remainder lifts negative results: day -5 gives
    // -1, then 6, a Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::string formatDateMask(std::string_view mask, const qm::CivilDateTime& t)
{
    std::string out;
    char lastToken = 0;   // the last letter token: 'h' makes the next m minutes
    std::size_t i = 0;
    while (i < mask.size()) {
        const unsigned char c = static_cast<unsigned char>(mask[i]);
        if (c >= 0x80) {   // a two-byte character is never a token
            // A lead byte that ends the mask is copied alone, so the cut never runs past the end.
            const std::size_t n = std::min<std::size_t>(2, mask.size() - i);
            out.append(mask.substr(i, n));
            i += n;
            continue;
        }
        if (c == '"' || c == '\'') {
            std::size_t end = i + 1;
            while (end < mask.size() && mask[end] != static_cast<char>(c))
                end += static_cast<unsigned char>(mask[end]) >= 0x80 ? 2 : 1;
            // Without a closing quote the rest of the mask is taken. The two-byte step can put end
            // one past the mask, so it is cut back here and below.
            out.append(mask.substr(i + 1, std::min(end, mask.size()) - i - 1));
            i = std::min(end + 1, mask.size());
            continue;
        }
        const char lower = static_cast<char>(std::tolower(c));
        std::size_t run = 1;
        if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 'n' || lower == 's') {
            while (i + run < mask.size() && std::tolower(static_cast<unsigned char>(mask[i + run])) == lower)
                ++run;
        }
        switch (lower) {
        case 'y':
            // The year 2009 gives "09" for y or yy and "2009" for longer runs.
            out += run <= 2 ? padded(t.date.year % 100, 2) : padded(t.date.year, 4);
            break;
        case 'm':
            if (lastToken == 'h')
                out += padded(t.minute, run >= 2 ? 2 : 1);
            else
                out += padded(t.date.month, run >= 2 ? 2 : 1);
            break;
        case 'd':
            if (run <= 2)
                out += padded(t.date.day, static_cast<int>(run));
            else if (run == 3)
                out += shortDayName(weekday(t.date));
            else
                out += longDayName(weekday(t.date));
            break;
        case 'h':
            out += padded(t.hour, run >= 2 ? 2 : 1);
            break;
        case 'n':
            out += padded(t.minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += padded(t.second, run >= 2 ? 2 : 1);
            break;
        default:
            out += static_cast<char>(c);
            i += 1;
            continue;
        }
        // Literals and quoted text continue before this point and leave lastToken alone. That is
        // why the MM in "HH:MM" is still minutes after the colon.
        lastToken = lower;
        i += run;
    }
    return out;
}

std::optional<qm::CivilDateTime> parseCountdownTarget(std::string_view text, const qm::LocaleFormats& formats)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const std::size_t blank = text.find(' ');
    const std::string_view datePart = text.substr(0, blank);
    const auto date = formats.parseDate(datePart);
    if (!date)
        return std::nullopt;
    qm::CivilDateTime out;
    out.date = *date;
    // A date alone is accepted and leaves the time at its defaults.
    if (blank == std::string_view::npos)
        return out;
    std::string_view timePart = text.substr(blank + 1);
    while (!timePart.empty() && timePart.front() == ' ')
        timePart.remove_prefix(1);
    if (timePart.empty())
        return out;
    std::size_t i = 0;
    int parts[3] = {0, 0, 0};
    int n = 0;
    // n ends as the index of the last part read: 1 for "12:30", 2 for "12:30:45". A trailing colon
    // fails in the next readInt.
    for (; n < 3; ++n) {
        if (!readInt(timePart, i, 2, parts[n]))
            return std::nullopt;
        if (i == timePart.size())
            break;
        if (timePart[i] != ':' || n == 2)
            return std::nullopt;
        ++i;
    }
    // An hour alone leaves n at 0 and is refused.
    if (n < 1 || i != timePart.size() || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    out.hour = parts[0];
    out.minute = parts[1];
    out.second = parts[2];
    return out;
}

int countdownPad(CountUnit unit, const std::array<bool, 4>& shown)
{
    // The cast relies on both enums numbering the units alike.
    if (unit != kSeconds)
        return qm::clockarea::unitWidth(static_cast<qm::clockarea::Unit>(unit), shown);
    if (!shown[kDays] && !shown[kHours] && !shown[kMinutes])
        return 10;
    if (shown[kDays] && !shown[kHours] && !shown[kMinutes])
        return 6;
    if (shown[kHours] && !shown[kDays])
        return 4;
    if (shown[kMinutes])
        return 2;
    // Only days and hours without minutes get here.
    return 0;
}

// A hidden unit's time stays in the rest and goes to the next shown one: 90000 seconds is 1 day
// and 1 hour, or 25 hours when days are hidden. A negative span counts by its size.
std::array<std::string, 4> countdownCounts(std::int64_t seconds, const std::array<bool, 4>& shown)
{
    static constexpr std::int64_t kPer[4] = {86400, 3600, 60, 1};
    std::array<std::string, 4> out;
    std::int64_t rest = seconds < 0 ? -seconds : seconds;
    for (int u = kDays; u <= kSeconds; ++u) {
        if (!shown[static_cast<std::size_t>(u)])
            continue;
        out[static_cast<std::size_t>(u)] = padded(rest / kPer[u], countdownPad(static_cast<CountUnit>(u), shown));
        rest %= kPer[u];
    }
    return out;
}

} // namespace qm::preview
