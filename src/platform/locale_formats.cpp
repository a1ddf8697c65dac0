/*
 * Turns dates and times into text by letter patterns, reads dates back, and makes arbitrary text
 * printable on one line for messages. The patterns, the date separator and the clock are held in
 * one shared object, so a change to them affects later formatting and parsing through it.
 * Formatting passes a pattern to a common expander, while parsing takes only the field order from
 * the date pattern and accepts any of three separators. The clock supplies the current time and
 * also decides the century of a short year. Parsing reports failure as an empty result, which the
 * converting variant turns into an exception quoting the text.
 */
#include "platform/locale_formats.h"

#include <array>
#include <cstddef>
#include <ctime>

namespace qm {
namespace {

CivilDateTime systemNow()
{
    // localtime_r fills the caller's own struct instead of a shared buffer. Its tm counts years
    // from 1900 and months from 0, hence the additions below.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

// Expands a pattern of letter runs (yyyy, M, dd, H, mm, ss ...) with values.
std::string expand(const std::string& pattern, int year, int month, int day, int hour, int minute, int second)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // Pads with zeros up to minDigits but never cuts: 7 with a run of 2 gives "07", and 12
        // with a run of 1 stays "12".
        auto number = [&](int value, std::size_t minDigits) {
            std::string digits = std::to_string(value);
            while (digits.size() < minDigits)
                digits.insert(digits.begin(), '0');
            out += digits;
        };
        switch (c) {
        case 'y':
            // One or two letters give the last two digits (2005 becomes "05"); three or more give
            // at least four digits.
            if (run <= 2)
                number(year % 100, 2);
            else
                number(year, 4);
            break;
        case 'M': number(month, run); break;
        case 'd': number(day, run); break;
        case 'H':
        // Both letters print the hour as passed in, with no 12-hour conversion.
        case 'h': number(hour, run); break;
        case 'm':
        case 'n': number(minute, run); break;
        case 's': number(second, run); break;
        // Anything else is copied literally, the whole run at once; quotes have no special
        // meaning.
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

} // namespace

bool isValidDate(int year, int month, int day)
{
    // The month must be checked before it indexes kDays below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int limit = kDays[month - 1];
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap)
        limit = 29;
    return day <= limit;
}

LocaleFormats& LocaleFormats::instance()
{
    static LocaleFormats formats;
    return formats;
}

LocaleFormats::LocaleFormats() { resetToDefaults(); }

void LocaleFormats::resetToDefaults()
{
    shortDateFormat = "yyyy-M-d";
    dateSeparator = '-';
    longTimeFormat = "H:mm:ss";
    now = systemNow;
}

std::string LocaleFormats::formatDate(const CivilDate& d) const
{
    std::string pattern = shortDateFormat;
    // The pattern's separators stand for the locale's date separator.
    for (char& c : pattern) {
        if (c == '-' || c == '.' || c == '/')
            c = dateSeparator;
        else if (c == 'm')
            c = 'M';   // a date pattern has no minutes: "m" is the month
    }
    return expand(pattern, d.year, d.month, d.day, 0, 0, 0);
}

std::string LocaleFormats::formatTime(int hour, int minute, int second) const
{
    return expand(longTimeFormat, 0, 0, 0, hour, minute, second);
}

std::string LocaleFormats::timeNow() const
{
    const CivilDateTime t = now();
    return formatTime(t.hour, t.minute, t.second);
}

std::optional<CivilDate> LocaleFormats::parseDate(std::string_view text) const
{
    // Field order from the pattern: the order in which y, M and d appear.
    // Fixed arrays, no allocation: a project's load reads two dates a program.
    std::array<char, 3> order{'y', 'M', 'd'};
    {
        std::array<char, 4> seen{};
        std::size_t runs = 0;
        for (char c : shortDateFormat) {
            if (c == 'm')
                c = 'M';
            if ((c == 'y' || c == 'M' || c == 'd') && (runs == 0 || seen[runs - 1] != c)) {
                if (runs == seen.size())
                    break;   // more than three runs: the default order
                seen[runs++] = c;
            }
        }
        // Four recorded slots tell exactly three runs from more. "d.M.yyyy" gives d, M, y; any
        // other number of runs keeps year, month, day.
        if (runs == 3)
            order = {seen[0], seen[1], seen[2]};
    }

    std::array<int, 3> numbers{};
    std::array<std::size_t, 3> widths{};
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        long value = 0;
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            // Stopping at the fifth digit keeps the value below 100000, so neither the sum nor the
            // cast to int can overflow.
            if (++digits > 4)
                return std::nullopt;
            ++i;
        }
        if (count == numbers.size())
            return std::nullopt;   // a fourth number: no date
        numbers[count] = static_cast<int>(value);
        widths[count] = digits;
        ++count;
        if (i == text.size())
            break;
        const char sep = text[i];
        // A character that is no separator ends the numbers; the check after the loop then accepts
        // only trailing spaces.
        if (sep != '-' && sep != '.' && sep != '/')
            break;
        ++i;
        // A separator must be followed by another number, so "2020-1-" is refused.
        if (i == text.size())
            return std::nullopt;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size() || count != 3)
        return std::nullopt;

    CivilDate d;
    std::size_t yearDigits = 4;
    for (std::size_t k = 0; k < 3; ++k) {
        switch (order[k]) {
        case 'y':
            d.year = numbers[k];
            yearDigits = widths[k];
            break;
        case 'M': d.month = numbers[k]; break;
        default: d.day = numbers[k]; break;
        }
    }
    // A year of one or two digits falls in the hundred years that start 50
    // years before the current one, as the class library reads it
    // ("99" is 1999 and "13" is 2013 in 2020); "0099" stays the year 99.
    if (d.year < 100 && yearDigits <= 2) {
        // In 2020 the base is 1970: "70" becomes 1970, while "69" first becomes 1969, lies below
        // the base and moves to 2069.
        const int centuryBase = now().date.year - 50;
        d.year += centuryBase / 100 * 100;
        if (d.year < centuryBase)
            d.year += 100;
    }
    // Ranges are checked only here, after the century is settled, because whether 29 February
    // exists depends on the full year.
    if (!isValidDate(d.year, d.month, d.day))
        return std::nullopt;
    return d;
}

std::string valueOnOneLine(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would compare as negative and be escaped; as
        // unsigned they pass through unchanged. Byte 0x1B is written as "\x1B".
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out += "\\x";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string quotedValue(std::string_view text)
{
    return "'" + valueOnOneLine(text) + "'";
}

CivilDate LocaleFormats::toDate(std::string_view text) const
{
    if (auto d = parseDate(text))
        return *d;
    // The quoted text is escaped first, so line breaks in the input cannot split the message.
    throw ConvertError(quotedValue(text) + " is not a valid date");
}

} // namespace qm
