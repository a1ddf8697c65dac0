#pragma once
// Play dates and period times of a program as the program panel reads them.

#include <string>

#include "platform/locale_formats.h"

namespace qm::tree {

// The date separator a date text uses: of '-', '.' and '/' (tested in that
// order) the last one it contains; '\0' when it holds none.
char dateSeparatorOf(const std::string& text);
// Every separator of the start date's kind in both dates becomes newSep.
// Nothing changes when the start date has no separator or newSep is '\0'.
void rewriteDateSeparators(std::string& startDate, std::string& endDate, char newSep);

// A period time "H:MM:SS" (or "H:MM"); false for anything that is no time
// of day.
bool parseTimeText(const std::string& text, int& hour, int& minute, int& second);

// parseTimeText as a time of day; throws qm::ConvertError("'<text>' is not a
// valid time") for anything else, as the panel's time pickers refuse it.
struct PlayTime {
    int hour = 0, minute = 0, second = 0;
};
PlayTime periodTime(const std::string& text);

} // namespace qm::tree
