/*
 * Finds and replaces the separators in play dates, and reads period times strictly. The dates are
 * only searched for separator characters, not checked as dates. periodTime() turns a refusal by
 * parseTimeText() into an exception.
 */
#include "model/play_times.h"

#include <algorithm>
#include <cctype>

namespace qm::tree {

char dateSeparatorOf(const std::string& text)
{
    char found = '\0';
    for (char sep : {'-', '.', '/'})
        if (text.find(sep) != std::string::npos)
            found = sep;
    return found;
}

void rewriteDateSeparators(std::string& startDate, std::string& endDate, char newSep)
{
    // Taken from the start date alone, before it is rewritten: with "Y-M-D" and "Y/M/D" the end
    // date keeps its slashes.
    const char oldSep = dateSeparatorOf(startDate);
    // An empty separator on either side would delete characters or match
    // nothing; the dates stay as they are.
    if (oldSep == '\0' || newSep == '\0')
        return;
    std::replace(startDate.begin(), startDate.end(), oldSep, newSep);
    std::replace(endDate.begin(), endDate.end(), oldSep, newSep);
}

// The outputs are written only on success. Only spaces around the text are ignored, not tabs.
bool parseTimeText(const std::string& text, int& hour, int& minute, int& second)
{
    int fields[3] = {0, 0, 0};
    int count = 0;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    std::size_t i = first;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    while (i < end) {
        if (count == 3)
            return false;
        int digits = 0;
        int value = 0;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 2) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0)
            return false;
        fields[count++] = value;
        if (i < end) {
            if (text[i] != ':')
                return false;
            ++i;
            // Refuses a trailing colon; otherwise "8:30:" would leave the loop with two fields and
            // pass as 8:30.
            if (i == end)
                return false;
        }
    }
    // "8" fails for want of minutes, and "24:00" for its hour; missing seconds stay 0.
    if (count < 2 || fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return false;
    hour = fields[0];
    minute = fields[1];
    second = fields[2];
    return true;
}

PlayTime periodTime(const std::string& text)
{
    PlayTime t;
    if (!parseTimeText(text, t.hour, t.minute, t.second))
        throw qm::ConvertError(qm::quotedValue(text) + " is not a valid time");
    return t;
}

} // namespace qm::tree
