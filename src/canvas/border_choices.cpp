/*
 * Names the border patterns offered by the palettes and the picker, and finds the image and
 * thickness behind each name. A palette row goes through a fixed table to a name, then through
 * imageIndexOf to an image, while the picker's lists are generated in image order. Colour captions
 * and stored palette words are joined and judged here too. Nothing is kept between calls.
 */
#include "canvas/border_choices.h"

#include <array>
#include <cstdio>

namespace qm::border {
namespace {

// Palette rows of the large and medium families, top row first.
constexpr std::array<const char*, 20> kLargeMenuRows = {
    "Y8-44", "Y8-01", "Y8-02", "Y8-07", "Y8-11", "Y8-16", "Y8-18", "Y8-24", "Y8-27", "Y8-28",
    "Y8-29", "Y8-31", "Y8-33", "Y8-34", "Y8-35", "Y8-37", "Y8-39", "Y8-40", "Y8-41", "Y8-43",
};
constexpr std::array<const char*, 20> kMediumMenuRows = {
    "Y4-4-37", "Y4-3-01", "Y4-3-04", "Y4-3-05", "Y4-3-08", "Y4-3-09", "Y4-3-10", "Y4-3-14", "Y4-3-15", "Y4-3-21",
    "Y4-3-24", "Y4-3-25", "Y4-3-26", "Y4-3-29", "Y4-3-31", "Y4-4-01", "Y4-4-05", "Y4-4-18", "Y4-4-21", "Y4-4-36",
};

std::string numbered(const char* prefix, int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d", prefix, n);
    return text;
}

} // namespace

int paletteRowCount(Family family)
{
    switch (family) {
    case Family::Large: return static_cast<int>(kLargeMenuRows.size());
    case Family::Medium: return static_cast<int>(kMediumMenuRows.size());
    case Family::Small: return kSmallImages;
    case Family::None: break;
    }
    return 0;
}

std::optional<PatternPick> patternOfRow(Family family, int row)
{
    // This check makes the unsigned casts and table reads below valid. For Family::None the count
    // is 0, so each row is refused here.
    if (row < 0 || row >= paletteRowCount(family))
        return std::nullopt;
    PatternPick pick;
    pick.family = family;
    pick.thickness = familyThickness(family);
    switch (family) {
    case Family::Large: pick.name = kLargeMenuRows[static_cast<std::size_t>(row)]; break;
    case Family::Medium: pick.name = kMediumMenuRows[static_cast<std::size_t>(row)]; break;
    case Family::Small: pick.name = "Y1-0" + std::to_string(row + 1); break;
    case Family::None: return std::nullopt;
    }
    const auto image = imageIndexOf(pick.name);
    if (!image)
        return std::nullopt;
    pick.image = *image;
    return pick;
}

std::vector<QImage> paletteCellPictures(Family family)
{
    std::vector<QImage> pictures;
    // The result of patternOfRow is dereferenced unchecked, so every name in the row tables must
    // resolve in imageIndexOf: a mistyped entry would break this loop, not just leave a cell out.
    for (int row = 0; row < paletteRowCount(family); ++row)
        pictures.push_back(patternImage(family, patternOfRow(family, row)->image));
    return pictures;
}

std::vector<std::string> pickerNames(Family family)
{
    std::vector<std::string> names;
    switch (family) {
    case Family::Small:
        for (int n = 1; n <= kSmallImages; ++n)
            names.push_back(numbered("Y1-", n));
        break;
    case Family::Medium:
        for (int n = 1; n <= 31; ++n)
            names.push_back(numbered("Y4-3-", n));
        // Continues at item 31, matching the offset imageIndexOf adds for "Y4-4": "Y4-4-01" is
        // item 31 here and image 1 + 31 - 1 = 31 there.
        for (int n = 1; n <= kMediumImages - 31; ++n)
            names.push_back(numbered("Y4-4-", n));
        break;
    case Family::Large:
        for (int n = 1; n <= kLargeImages; ++n)
            names.push_back(numbered("Y8-", n));
        break;
    case Family::None: break;
    }
    return names;
}

std::string advancedWord(const std::string& caption, int index)
{
    return caption + std::to_string(index);
}

ColorItem drawnColorItem(std::string_view caption, std::string_view storedWord)
{
    const ColorItem item = borderColorChoice(caption).item;
    // Only the palette item looks at the stored word; for a plain colour, a palette number left in
    // that word changes nothing.
    return item == ColorItem::Advanced && !paletteIndex(storedWord) ? ColorItem::Red : item;
}

std::string paletteNote(int index, TColor color)
{
    return std::to_string(index) + "=" + std::to_string(color);
}

} // namespace qm::border
