#pragma once
// The one service that formats and parses dates and times the way the
// operator's locale does. Defaults: short date "yyyy-M-d" (separator "-"),
// long time "H:mm:ss". Tests inject other formats and a fixed "now".

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm {

struct CivilDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CivilDate&) const = default;
};

struct CivilDateTime {
    CivilDate date;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const CivilDateTime&) const = default;
};

// A stored value as every message shows it: on one line, each line break,
// tab or other control character (DEL among them) written as an escape
// ("\r", "\n", "\t", "\x1B", "\x7F"), so that a box or a terminal shows the
// value's characters and never acts on them. Bytes from 0x80 (GBK or UTF-8
// text) pass unchanged.
std::string valueOnOneLine(std::string_view text);

// A value as a conversion message quotes it: valueOnOneLine between single
// quotes.
std::string quotedValue(std::string_view text);

// Raised where the class library would raise "'%s' is not a valid date".
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocaleFormats {
public:
    // The process-wide instance.
    static LocaleFormats& instance();

    // Short date pattern: y/yyyy, M/MM (or m/mm), d/dd tokens joined by the separator.
    std::string shortDateFormat = "yyyy-M-d";
    char dateSeparator = '-';
    // Long time pattern: H/HH, mm, ss tokens joined by ':'.
    std::string longTimeFormat = "H:mm:ss";
    // Source of "now"; the real clock unless a test replaces it.
    std::function<CivilDateTime()> now;

    LocaleFormats();
    void resetToDefaults();

    std::string formatDate(const CivilDate& d) const;
    std::string formatTime(int hour, int minute, int second) const;
    std::string today() const { return formatDate(now().date); }
    std::string timeNow() const;

    // Reads a date in the order of the short date pattern; "-", "." and "/"
    // all separate. Empty when the text is not a valid date.
    std::optional<CivilDate> parseDate(std::string_view text) const;
    // As parseDate, but throws ConvertError("'<text>' is not a valid date").
    CivilDate toDate(std::string_view text) const;
};

// Whether y-m-d is a real calendar date.
bool isValidDate(int year, int month, int day);

} // namespace qm
