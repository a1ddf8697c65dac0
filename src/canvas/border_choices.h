#pragma once
// What the border menus choose, without a window: the pattern of a row of the
// three pattern palettes ("大边框", "中边框", "小边框"), the pictures of their
// cells and of the border picker's lists, and the words the colour palettes
// store.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "canvas/border_codes.h"
#include "platform/gui/colors.h"

namespace qm::border {

// A pattern chosen in a palette: its name, its image in the family's list
// and the thickness the menu applies (8, 4 or 1).
struct PatternPick {
    std::string name;
    Family family = Family::None;
    int image = 0;
    int thickness = 0;
};

// Rows of a family's palette: large and medium 20, small 4, none 0.
int paletteRowCount(Family family);
// The pattern of a palette row (row from 0). Empty for a row outside the
// palette or the family None.
std::optional<PatternPick> patternOfRow(Family family, int row);
// The cell pictures of a family's palette, one per row, lit pixels red.
std::vector<QImage> paletteCellPictures(Family family);

// The names of the border picker's list of a family, in list order: small
// "Y1-01".."Y1-04"; medium "Y4-3-01".."Y4-3-31" then "Y4-4-01".."Y4-4-37";
// large "Y8-01".."Y8-44". Item i shows image i of the family.
std::vector<std::string> pickerNames(Family family);

// The colour word a palette stores: the "高级" item's caption followed by
// the cell index in decimal ("高级" and 12 give "高级12").
std::string advancedWord(const std::string& caption, int index);

// The colour item a border drawing takes for the chosen item's caption: the
// caption's own item, except the palette item ("高级") when the stored word
// names no palette entry (no number after "高级", or one outside 0..39):
// that draws and stores red.
ColorItem drawnColorItem(std::string_view caption, std::string_view storedWord);

// The note the countdown's fixed-text palette leaves in the window's hidden
// memo: the cell index, "=", the colour as a decimal number.
std::string paletteNote(int index, TColor color);

} // namespace qm::border
