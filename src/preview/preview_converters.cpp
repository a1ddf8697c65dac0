#include "preview/preview_converters.h"

#include <algorithm>
#include <initializer_list>

#include "platform/gbk.h"

namespace qm::preview {
namespace {

bool among(std::int32_t value, std::initializer_list<std::int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool within(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

} // namespace

std::string BrowseDateMask(std::int32_t code)
{
    // Each mask shows the date the way its list item does, "2009年08月28日"
    // (1) to "08/28" (16).
    static const char* const kMasks[] = {
        "YYYY\"年\"MM\"月\"DD\"日\"", "YYYY-MM-DD", "YYYY\"年\"MM\"月\"", "YYYY-MM", "MM/DD/YYYY", "MM/YYYY",
        "YYYY", "YY\"年\"MM\"月\"DD\"日\"", "YY-MM-DD", "MM/DD/YY", "YY\"年\"MM\"月\"", "YY-MM", "MM/YY",
        "MM\"月\"DD\"日\"", "MM-DD", "MM/DD",
    };
    if (code < 1 || code > static_cast<std::int32_t>(std::size(kMasks)))
        return {};
    return G(kMasks[code - 1]);
}

std::string BrowseTimeMask(std::int32_t code)
{
    static const char* const kMasks[] = {"HH\"时\"MM\"分\"SS\"秒\"", "HH:MM:SS", "HH\"时\"MM\"分\"", "HH:MM"};
    if (code < 1 || code > static_cast<std::int32_t>(std::size(kMasks)))
        return {};
    return G(kMasks[code - 1]);
}

std::string BrowseWeekMask(std::int32_t code)
{
    static const char* const kMasks[] = {"dddd", "ddd", "ddd"};
    if (code < 1 || code > static_cast<std::int32_t>(std::size(kMasks)))
        return {};
    return kMasks[code - 1];
}

std::int32_t BrowseEffectCode(std::int32_t effect)
{
    struct Row {
        std::int32_t code;
        std::initializer_list<std::int32_t> effects;
    };
    static const Row kRows[] = {
        {1, {1}},        {3, {23, 30}},   {4, {24, 29}},  {5, {8, 9, 13}}, {6, {12}},       {9, {16}},
        {11, {52, 57}},  {12, {53, 56}},  {17, {17}},     {20, {25, 28}},  {21, {26, 27}},  {28, {54}},
        {29, {55}},      {55, {14}},      {129, {3}},     {133, {5}},      {134, {4}},      {137, {7}},
        {138, {6}},
    };
    for (const Row& row : kRows)
        if (among(effect, row.effects))
            return row.code;
    return 130;
}

std::int32_t BrowseFirstPage(std::int32_t effect)
{
    return among(effect, {1, 6, 7, 8, 9, 12, 13, 16, 17}) || within(effect, 52, 57) ? 1 : 0;
}

bool BrowseClearFlag(std::int32_t effect)
{
    return among(effect, {0, 1, 16, 17}) || within(effect, 6, 9) || within(effect, 12, 14) || within(effect, 23, 30)
           || within(effect, 52, 57);
}

std::uint32_t BrowseColor(std::int32_t code, const std::array<std::uint32_t, 40>& palette)
{
    switch (code) {
    case 79: return kBrowseRed;
    case 80: return 0x00FFFF;
    case 81: return 0x008000;
    case 98: return 0xFFFFFF;
    case 100: return 0xFF00FF;
    case 101: return 0xFFFF00;
    case 104: return 0xFF0000;
    default: break;
    }
    const std::int64_t index = static_cast<std::int64_t>(code) - kFirstCustomColour;
    if (index >= 0 && index < static_cast<std::int64_t>(palette.size()))
        return palette[static_cast<std::size_t>(index)];
    return kBrowseRed;
}

} // namespace qm::preview
