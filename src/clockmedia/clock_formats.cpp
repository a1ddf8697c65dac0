/*
 * Keeps each sample text in one row with the positions of its live fields, and builds the combo
 * lists from the same rows, so that item order and format numbers agree. Lookups return pointers
 * into constant tables, which stay valid for the whole run. The offsets count GBK bytes while the
 * samples are UTF-8, so a sample is converted before an offset is applied to it.
 */
#include "clockmedia/clock_formats.h"

#include "clockmedia/clock_text.h"
#include "platform/gbk.h"

namespace qm::clockarea {
namespace {

constexpr int X = kAbsent;

// A four-digit year's field is its last two digits (the century is part of
// the face); a two-digit year's field starts at its first digit.
constexpr std::array<ClockFormat, 16> kDate = {{
    {"2009年08月28日", {2, 6, 10}},
    {"2009-08-28", {2, 5, 8}},
    {"2009年08月", {2, 6, X}},
    {"2009-08", {2, 5, X}},
    {"08/28/2009", {8, 0, 3}},
    {"08/2009", {5, 0, X}},
    {"2009", {2, X, X}},
    {"09年08月28日", {0, 4, 8}},
    {"09-08-28", {0, 3, 6}},
    {"08/28/09", {6, 0, 3}},
    {"09年08月", {0, 4, X}},
    {"09-08", {0, 3, X}},
    {"08/09", {3, 0, X}},
    {"08月28日", {X, 0, 4}},
    {"08-28", {X, 0, 3}},
    {"08/28", {X, 0, 3}},
}};

// "Mon" has no weekday position: the field keeps what it holds.
constexpr std::array<ClockFormat, 3> kWeek = {{
    {"星期一", {4, X, X}},
    {"Monday", {0, X, X}},
    {"Mon", {X, X, X}},
}};

// A Chinese character takes two bytes in GBK: in the first row the minutes start at 2 + 2 = 4 and
// the seconds at 8.
constexpr std::array<ClockFormat, 4> kTime = {{
    {"12时00分00秒", {0, 4, 8}},
    {"12:00:00", {0, 3, 6}},
    {"12时00分", {0, 4, X}},
    {"12:00", {0, 3, X}},
}};

template <std::size_t N>
const ClockFormat* pick(const std::array<ClockFormat, N>& table, int no)
{
    if (no < 1 || no > static_cast<int>(N))
        return nullptr;
    return &table[static_cast<std::size_t>(no - 1)];
}

template <std::size_t N>
std::vector<std::string> samples(const std::array<ClockFormat, N>& table)
{
    std::vector<std::string> items;
    for (const ClockFormat& f : table)
        items.push_back(G(f.sampleUtf8));
    return items;
}

} // namespace

const ClockFormat* dateFormat(int no) { return pick(kDate, no); }
const ClockFormat* weekFormat(int no) { return pick(kWeek, no); }
const ClockFormat* timeFormat(int no) { return pick(kTime, no); }

CellOffset cellOffset(const ClockFormat& format, int field)
{
    // A field outside 0..2 throws std::out_of_range.
    const int bytes = format.offsets.at(static_cast<std::size_t>(field));
    // A field at the very start and an absent one both give zero cells, so the caller has to test
    // for kAbsent itself.
    if (bytes <= 0)
        return {};
    const std::string gbk = G(format.sampleUtf8);
    // In the first date format the day is at byte 10; the six digits and two Chinese characters
    // before it give 6 singles and 2 doubles.
    const CharCounts c = hangz_zifu(std::string_view(gbk).substr(0, static_cast<std::size_t>(bytes)));
    return CellOffset{c.singleByte, c.doubleByte};
}

const std::vector<std::string>& dateFormatItems()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> items = samples(kDate);
    return items;
}

const std::vector<std::string>& weekFormatItems()
{
    static const std::vector<std::string> items = samples(kWeek);
    return items;
}

const std::vector<std::string>& timeFormatItems()
{
    static const std::vector<std::string> items = samples(kTime);
    return items;
}

const std::vector<std::string>& offsetSignItems()
{
    static const std::vector<std::string> items = {"+", "-"};
    return items;
}

} // namespace qm::clockarea
