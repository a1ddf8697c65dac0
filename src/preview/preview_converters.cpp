/*
 * Maps the numeric choices of an area record to preview values by table lookup. Masks and colours
 * are resolved here, while the effect functions each pass on one field of the row that
 * displayEffect() finds.
 */
#include "preview/preview_converters.h"

#include <iterator>

#include "model/display_effects.h"
#include "platform/gbk.h"

namespace qm::preview {

std::string BrowseDateMask(std::int32_t code)
{
    // Each mask shows the date the way its list item does, "2009年08月28日"
    // (1) to "08/28" (16).
    static const char* const kMasks[] = {
        "YYYY\"年\"MM\"月\"DD\"日\"", "YYYY-MM-DD", "YYYY\"年\"MM\"月\"", "YYYY-MM", "MM/DD/YYYY", "MM/YYYY",
        "YYYY", "YY\"年\"MM\"月\"DD\"日\"", "YY-MM-DD", "MM/DD/YY", "YY\"年\"MM\"月\"", "YY-MM", "MM/YY",
        "MM\"月\"DD\"日\"", "MM-DD", "MM/DD",
    };
    // The check comes before code - 1 is used as an index; code 16 takes the last mask, and 0 or
    // 17 gives an empty one.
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
    // Choices 2 and 3 share the short day name. These masks are plain ASCII, so they are returned
    // without G.
    static const char* const kMasks[] = {"dddd", "ddd", "ddd"};
    if (code < 1 || code > static_cast<std::int32_t>(std::size(kMasks)))
        return {};
    return kMasks[code - 1];
}

std::int32_t BrowseEffectCode(std::int32_t effect) { return qm::displayEffect(effect).previewCode; }

std::int32_t BrowseFirstPage(std::int32_t effect) { return qm::displayEffect(effect).firstPage; }

bool BrowseClearFlag(std::int32_t effect) { return qm::displayEffect(effect).clearsScreen; }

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
    // The subtraction is done in 64 bits so that a very low code cannot overflow. Code 107 is
    // entry 0, 146 is entry 39, and 147 falls through to red.
    const std::int64_t index = static_cast<std::int64_t>(code) - kFirstCustomColour;
    if (index >= 0 && index < static_cast<std::int64_t>(palette.size()))
        return palette[static_cast<std::size_t>(index)];
    return kBrowseRed;
}

} // namespace qm::preview
