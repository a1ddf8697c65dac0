// What the border menus choose without a window: the pattern of each
// palette row, the names of the picker's lists, the words the colour
// palettes store and the colour a damaged palette word draws.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "canvas/border_codes.h"
#include "canvas/border_choices.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "support/gbk_text.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"

using namespace qm;
using namespace qm::border;

namespace {

// Checks without a window the choices behind the border menus. Palette rows are turned into
// patterns, the picker's names go back through the name parsers, and a menu caption with its
// stored word is resolved to the colour item that is drawn. Palette and picker order the same
// patterns differently, so each order is pinned separately. The class adds nothing to the shared
// model fixture.
class BorderMenus : public qm::test::ModelFixture {};

using qm::test::u8;

TEST_F(BorderMenus, PaletteRowsNameTheirPatterns)
{
    // An empty name means the lookup must return nothing, and image and thickness are then
    // ignored. The ends of a family are probed in pairs: Large answers row 19 and refuses row 20,
    // Small answers row 3 and refuses row 4.
    struct Case {
        Family family;
        int row;
        std::optional<std::string> name;
        int image, thickness;
    } const cases[] = {
        {Family::Large, 0, "Y8-44", 43, 8},   {Family::Large, 1, "Y8-01", 0, 8},
        {Family::Large, 19, "Y8-43", 42, 8},  {Family::Large, 20, std::nullopt, 0, 0},
        {Family::Medium, 0, "Y4-4-37", 67, 4}, {Family::Medium, 7, "Y4-3-14", 13, 4},
        {Family::Medium, 15, "Y4-4-01", 31, 4}, {Family::Medium, 19, "Y4-4-36", 66, 4},
        {Family::Small, 0, "Y1-01", 0, 1},    {Family::Small, 3, "Y1-04", 3, 1},
        {Family::Small, 4, std::nullopt, 0, 0}, {Family::Small, -1, std::nullopt, 0, 0},
        {Family::None, 0, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        const auto pick = patternOfRow(c.family, c.row);
        // Stops the test on a mismatch, because a pick where none is expected would make the lines
        // below read an empty name.
        ASSERT_EQ(pick.has_value(), c.name.has_value()) << static_cast<int>(c.family) << " row " << c.row;
        if (!pick)
            continue;
        EXPECT_EQ(pick->name, *c.name);
        EXPECT_EQ(pick->family, c.family) << *c.name;
        EXPECT_EQ(pick->image, c.image) << *c.name;
        EXPECT_EQ(pick->thickness, c.thickness) << *c.name;
    }
    // Each cell shows its row's pattern.
    for (Family family : {Family::Large, Family::Medium, Family::Small}) {
        const auto pictures = paletteCellPictures(family);
        ASSERT_EQ(static_cast<int>(pictures.size()), paletteRowCount(family));
        // The image is read without a check, so every row below paletteRowCount must have a
        // pattern.
        for (int row = 0; row < paletteRowCount(family); ++row)
            EXPECT_EQ(pictures[static_cast<std::size_t>(row)], patternImage(family, patternOfRow(family, row)->image))
                << "row " << row;
    }
}

TEST_F(BorderMenus, PickerListsHoldEveryPatternInImageOrder)
{
    struct Case {
        Family family;
        int count;
        const char *first, *last;
    } const cases[] = {
        {Family::Small, 4, "Y1-01", "Y1-04"},
        {Family::Medium, 68, "Y4-3-01", "Y4-4-37"},
        {Family::Large, 44, "Y8-01", "Y8-44"},
    };
    for (const Case& c : cases) {
        const auto names = pickerNames(c.family);
        ASSERT_EQ(static_cast<int>(names.size()), c.count) << c.first;
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
        // A name's position in the list must equal its image index, so a name inserted in the
        // middle would shift all pictures after it.
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(familyOf(names[i]), c.family) << names[i];
            EXPECT_EQ(imageIndexOf(names[i]), static_cast<int>(i)) << names[i];
        }
    }
    // The 31 Y4-3 names take positions 0 to 30, so the Y4-4 series starts at 31 and its 37 names
    // complete the 68.
    EXPECT_EQ(pickerNames(Family::Medium)[31], "Y4-4-01");
}

TEST_F(BorderMenus, PaletteWordsAndTheColourTheyDraw)
{
    EXPECT_EQ(advancedWord(SAdvancedBorder, 12), SAdvancedBorder + "12");
    for (int n : {0, 19, 39})
        EXPECT_EQ(paletteIndex(advancedWord(SAdvancedBorder, n)), n);
    // The colour is written in decimal: 0x808000 is 8388608 + 32768 = 8421376.
    EXPECT_EQ(paletteNote(12, 0x808000), "12=8421376");

    // A palette word whose index cannot be read draws (and stores) red.
    struct Case {
        // The caption is decided first, so a green caption stays Green even beside a stored
        // palette word with index 99. Only the advanced caption goes on to read the index, which
        // must lie between 0 and 39.
        std::string caption, stored;
        ColorItem item;
    } const cases[] = {
        {SAdvancedBorder, SAdvancedBorder + "12", ColorItem::Advanced},
        {SAdvancedBorder, SAdvancedBorder + "39", ColorItem::Advanced},
        {SAdvancedBorder, SAdvancedBorder + "40", ColorItem::Red},
        {SAdvancedBorder, SAdvancedBorder + "-1", ColorItem::Red},
        {SAdvancedBorder, SAdvancedBorder + "1x", ColorItem::Red},
        {SAdvancedBorder, SAdvancedBorder, ColorItem::Red},
        {SAdvancedBorder, SGreenBorder, ColorItem::Red},
        {SGreenBorder, SAdvancedBorder + "99", ColorItem::Green},
        {SRainbowBorder, "", ColorItem::Rainbow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawnColorItem(c.caption, c.stored), c.item) << u8(c.caption) << " / " << u8(c.stored);
}

} // namespace
