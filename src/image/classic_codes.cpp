/*
 * Translates stored words, colour numbers and sizes into the codes and layouts used by the older
 * cards' records. The area tests all rest on olderRecordOf, so a kind's category comes from its
 * table row. The border functions choose their sizes by colourPlanes and thickness, and both fall
 * back to the one-plane case for an unknown colour word. Nothing here keeps state.
 */
#include "image/classic_codes.h"

#include <optional>

#include "model/area_kinds.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm::image {

std::uint8_t qiufenqu_leixing(const std::string& kindWord)
{
    const std::optional<AreaKind> kind = areaKindOf(kindWord);
    return kind ? areaKindRow(*kind).olderCardCode : 1;
}

std::uint8_t qiufenqu_wenben_yanse(std::int32_t colourCode)
{
    switch (colourCode) {
    case 79: return 1;
    case 81: return 2;
    case 80: return 3;
    case 78: return 4;
    case 104: return 5;
    case 100: return 6;
    case 101: return 7;
    case 98: return 8;
    case 97: return 9;
    case 107: return 10;
    default: return 1;
    }
}

std::uint8_t clockPartColour(std::int32_t colourCode)
{
    if (colourCode == 81)
        return 2;
    if (colourCode == 80)
        return 3;
    return 1;
}

std::uint8_t handColour(std::int32_t colourCode)
{
    if (colourCode == 79)
        return 1;
    if (colourCode == 81)
        return 2;
    return 3;
}

// The sum is made in 64 bits, so the largest speed cannot overflow. The result can wrap in its
// byte: speed 63 at width 64 gives 64 * 6 = 384, sent as 128.
std::uint8_t textSpeedCode(std::int32_t areaSpeed, std::int32_t screenWidth)
{
    std::int64_t factor = 1;
    if (screenWidth <= 64)
        factor = 6;
    else if (screenWidth <= 128)
        factor = 4;
    else if (screenWidth <= 256)
        factor = 2;
    return static_cast<std::uint8_t>(((static_cast<std::int64_t>(areaSpeed) + 1) * factor) & 0xFF);
}

OlderRecord olderRecordOf(const std::string& kindWord)
{
    const AreaKindRow* row = areaKindRowOf(kindWord);
    return row ? row->olderRecord : OlderRecord::Plain;
}

bool isMediaArea(const std::string& kindWord)
{
    const OlderRecord record = olderRecordOf(kindWord);
    return record == OlderRecord::Still || record == OlderRecord::Frames;
}

// Media counts as content too, so code that treats the two differently must test for media first.
bool isContentArea(const std::string& kindWord)
{
    return olderRecordOf(kindWord) == OlderRecord::Text || isMediaArea(kindWord);
}

bool isAnimatedArea(const std::string& kindWord) { return olderRecordOf(kindWord) == OlderRecord::Frames; }
bool isDialClock(const std::string& kindWord) { return olderRecordOf(kindWord) == OlderRecord::DialClock; }
bool isDigitalClock(const std::string& kindWord) { return olderRecordOf(kindWord) == OlderRecord::DigitalClock; }
bool isCountdown(const std::string& kindWord) { return olderRecordOf(kindWord) == OlderRecord::Countdown; }

int colourPlanes(const std::string& colorTypeText)
{
    if (colorTypeText == STwoColor)
        return 2;
    if (colorTypeText == SThreeColor)
        return 3;
    return 1;
}

BorderGeometry borderGeometry(const std::string& colorTypeText, std::int32_t thickness)
{
    // Row 0 is for more than 8, row 1 for 5 to 8, row 2 for 4 or less.
    const int row = thickness > 8 ? 0 : (thickness >= 5 ? 1 : 2);
    static constexpr BorderGeometry kTwo[] = {{512, 64, 16}, {256, 64, 8}, {128, 32, 8}};
    static constexpr BorderGeometry kThree[] = {{1536, 128, 16}, {768, 128, 8}, {192, 32, 8}};
    static constexpr BorderGeometry kOne[] = {{256, 64, 16}, {128, 64, 8}, {64, 32, 8}};
    switch (colourPlanes(colorTypeText)) {
    case 2: return kTwo[row];
    case 3: return kThree[row];
    default: return kOne[row];
    }
}

// On two-colour screens a height of 6 gives 256 bytes, 64 / 8 = 8 bytes a row and class 2.
// Three-colour screens have their own numbers: above 4 the slot is half of borderGeometry's T, so
// the two must not be swapped.
TableBorderSlot tableBorderSlot(const std::string& colorTypeText, std::int32_t borderHeight)
{
    if (borderHeight <= 0)
        return {};
    const int borderClass = (borderHeight >= 5 && borderHeight <= 8) ? 2 : 1;
    if (colourPlanes(colorTypeText) == 3) {
        if (borderHeight > 8)
            return {768, 8, 1};
        if (borderHeight >= 5)
            return {384, 8, 2};
        return {192, 4, 1};
    }
    const BorderGeometry g = borderGeometry(colorTypeText, borderHeight);
    return {g.T, g.N / 8, borderClass};
}

int series1SlotSize(const std::string& colorTypeText) { return colourPlanes(colorTypeText) == 3 ? 768 : 256; }

// Half the slot in both cases: 384 of 768, or 128 of 256.
int series1SideOffset(const std::string& colorTypeText)
{
    return colourPlanes(colorTypeText) == 3 ? 384 : series1SlotSize(colorTypeText) / 2;
}

// n = 3 gives 0xF8, and maskShiftedRight gives 0x1F. Callers do pass 8, for which the answer is 0.
std::uint8_t maskShiftedLeft(std::int64_t n)
{
    if (n <= 0)
        return 0xFF;
    if (n >= 8)
        return 0;
    return static_cast<std::uint8_t>((0xFFu << n) & 0xFFu);
}

std::uint8_t maskShiftedRight(std::int64_t n)
{
    if (n <= 0)
        return 0xFF;
    if (n >= 8)
        return 0;
    return static_cast<std::uint8_t>(0xFFu >> n);
}

} // namespace qm::image
