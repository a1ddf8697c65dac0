#pragma once
// Running-border and program-background words and the numbers they stand for.
//
// Records keep borders and backgrounds as the very words the menus show
// (GBK). The functions here turn a stored word into a number without touching
// any control: the silent and device converters are complete; for the editor
// converters (which also tick a menu item and redraw) they give the number and
// the menu item to apply, and the main window's routine of the same meaning
// acts on it. Every comparison is a whole-string byte comparison except the
// palette test, which looks for "高级" anywhere in the word.
//
// The pattern pictures of the three pattern families live here as data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QImage>

#include "platform/gui/colors.h"

namespace qm::border {

// ---------------------------------------------------------------------------
// Pattern names and pictures.

// "Y8-nn" (16 x 8, 44 images), "Y4-3-nn"/"Y4-4-nn" (8 x 4, 68 images),
// "Y1-nn" (8 x 1, 4 images); SNoBorder and anything else have no picture.
enum class Family { None, Large, Medium, Small };

inline constexpr int kLargeImages = 44;
inline constexpr int kMediumImages = 68;
inline constexpr int kSmallImages = 4;

// The family chosen by the first two bytes of a name ("Y8", "Y4", "Y1").
Family familyOf(std::string_view name);

// Image count, length (x) and thickness (y) of a family's pictures; 0 for None.
int familyImageCount(Family family);
int familyLength(Family family);
int familyThickness(Family family);

// 0-based image index of a name: bytes 4-5 (1-based) for "Y8"/"Y1", bytes 6-7
// for "Y4" plus 31 when the name starts with "Y4-4", minus 1. Empty when the
// family is None, the digits are missing or not a number, or the index falls
// outside the family's list.
std::optional<int> imageIndexOf(std::string_view name);

// Rows of image `index` of a family, top row first, leftmost pixel in the
// most significant bit of the row's `familyLength` bits. Empty for an invalid
// family or index.
struct PatternRows {
    const std::uint16_t* rows = nullptr; // familyThickness(family) entries
    int length = 0;
    int thickness = 0;
};
PatternRows patternRows(Family family, int index);

// The picture of image `index`: length x thickness, lit pixels red
// (255, 0, 0) on black, Format_RGB32. Null for an invalid family or index.
QImage patternImage(Family family, int index);

// The picture a name copies from its list: null when the name has no family
// (nothing is copied); a black picture of the family's size when the family is
// known but its number does not name an image (a damaged name never reads
// outside the lists).
QImage patternImageForName(std::string_view name);

// ---------------------------------------------------------------------------
// Pattern kind: the editor converters lsbk_hy (program) and fenqu_lsbk_hy
// (area) apply `thickness` through the thickness routine and then store
// `length`; the device converter lsbk_hy_z stores `length` only.
struct PatternKind {
    int kind = 1;      // 1 none, 2 large, 3 medium, 4 small
    int thickness = 0; // 0, 8, 4, 1
    int length = 0;    // 0, 16, 8, 8
};
PatternKind patternKind(std::string_view name);

// Device flavour: stores the length into the current program's BorderLength
// and returns the kind byte of the program table.
int lsbk_hy_z(const std::string& name);

// Border sizes as the program border drawing sets them from the name: none
// keeps the thickness and sets length 0; a pattern family sets its length and
// thickness; any other name sets both to 0. Returns true when the family's
// picture is to be loaded.
bool applyFamilySizes(std::string_view name, std::int32_t& length, std::int32_t& thickness);

// ---------------------------------------------------------------------------
// Border mode. Items in menu order: program TBXItem102, TBXItem101,
// TBXItem156, TBXItem100, TBXItem95, TBXItem151; area TBXItem197, TBXItem198,
// TBXItem201, TBXItem202, TBXItem204, TBXItem209.
enum class ModeItem { Static, BlinkCw, BlinkCcw, Cw, Ccw, Flash };
struct ModeChoice {
    int code = 3;
    ModeItem item = ModeItem::Cw;
};
// Pure part of lsbk_fanshi / fenqu_lsbk_fanshi: a word that matches nothing
// gives code 3 and the clockwise item.
ModeChoice borderModeChoice(std::string_view word);
// Device flavour: the same codes (1 static, 2 blink+cw, 3 cw, 4 blink+ccw,
// 5 ccw, 6 flash).
int lsbk_fanshi_z(std::string_view word);
// The caption the item stores back into the record.
const std::string& modeCaption(ModeItem item);

// ---------------------------------------------------------------------------
// Speed of borders and backgrounds. Items in menu order: program border
// TBXItem109, TBXItem108, TBXItem107; area border TBXItem211, TBXItem217,
// TBXItem218; background TBXItem231, TBXItem232, TBXItem233.
enum class SpeedItem { Fast, Mid, Slow };
struct SpeedChoice {
    int code = 2;
    SpeedItem item = SpeedItem::Mid;
};
// Pure part of lsbk_sudu, fenqu_lsbk_sudu and bj_sudu: fast 1, slow 3,
// anything else (medium included) 2.
SpeedChoice speedChoice(std::string_view word);
// Silent background flavour: the code alone.
int result_bj_sudu(std::string_view word);
// Device flavour for borders: fast 2, slow 10, anything else 4.
int lsbk_sudu_z(std::string_view word);
const std::string& speedCaption(SpeedItem item);

// ---------------------------------------------------------------------------
// Border colour. Items in menu order (icon): red 79, green 81, yellow 80,
// tri-colour 78, blue 104, fuchsia 100, aqua 101, white 98, rainbow 97, and
// the palette submenu "高级" (107): program TBXItem75, TBXItem76, TBXItem77,
// TBXItem78, TBXItem246, TBXItem245, TBXItem244, TBXItem248, TBXItem247,
// TBXSubmenuItem71; area TBXItem219 .. TBXItem222, TBXItem250 .. TBXItem254,
// TBXSubmenuItem68.
enum class ColorItem { Red, Green, Yellow, TriColor, Blue, Fuchsia, Aqua, White, Rainbow, Advanced };
struct ColorChoice {
    int code = 1;
    ColorItem item = ColorItem::Red;
};
// Pure part of lsbk_yanse / fenqu_lsbk_yanse: green 2, yellow 3, tri 4,
// blue 5, fuchsia 6, aqua 7, white 8, rainbow 9, containing "高级" 10,
// anything else (red included) 1. The window applies the item through
// TBXItem75Click (program) or TBXItem219Click (area).
ColorChoice borderColorChoice(std::string_view word);
// Device flavour: green 2, yellow 3, tri-colour 4, every other word 1.
int lsbk_yanse_z(std::string_view word);
// Caption and menu icon of a border colour item.
const std::string& borderColorCaption(ColorItem item);
int borderColorIcon(ColorItem item);

// ---------------------------------------------------------------------------
// Background mode: BgModeCaptions entries 1..12, items TBXItem238, TBXItem225,
// TBXItem226, TBXItem227, TBXItem228, TBXItem229, TBXItem230, TBXItem234,
// TBXItem237, TBXItem236, TBXItem235, TBXItem239 in entry order.
struct BgModeChoice {
    int code = 0;  // the matching entry, 0 when none matches
    int entry = 1; // the entry whose item bj_fanshi applies ("随机" on no match)
};
// Pure part of bj_fanshi.
BgModeChoice backgroundModeChoice(std::string_view word);
// Silent flavour: the entry number, 0 when none matches.
int Result_bj_fanshi(std::string_view word);

// ---------------------------------------------------------------------------
// Background colour (pure part of jmbj_yanse, which applies the item through
// TBXItem240Click). Items: TBXItem240, TBXItem241, TBXItem242, TBXItem243,
// TBXItem256, TBXItem257, TBXItem258, TBXItem259, TBXItem260,
// TBXSubmenuItem66 in the order of ColorItem (TriColor stands for "红黄绿色").
ColorChoice backgroundColorChoice(std::string_view word);
const std::string& backgroundColorCaption(ColorItem item);

// ---------------------------------------------------------------------------
// Colours.

// The fixed colours: red, green (0, 128, 0), yellow, blue, fuchsia, aqua,
// white. Red for the multi-colour items and the palette item.
TColor fixedColor(ColorItem item);

// The palette index written after "高级" in a stored colour word ("高级12"
// gives 12). Empty when the word has no "高级", the rest is not a decimal
// number, or the index lies outside 0..39.
std::optional<int> paletteIndex(std::string_view storedWord);
// Entry paletteIndex(storedWord) of PaletteColors, or fallback when there is
// none.
TColor paletteColor(std::string_view storedWord, TColor fallback);

} // namespace qm::border
