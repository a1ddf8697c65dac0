#pragma once
// The vocabulary of the colourful-text editor as data: its 40 effects (menu
// item, transition settings, frame budget), the submenus of the effect menu
// and the seven backgrounds with the files that hold their frames. No window.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "text/transitions.h"

namespace qm::colortext {

// How an effect's frame budget F follows the full area size in LEDs.
enum class BudgetBase { Constant, Width, Height };

struct ColorTextEffect {
    int index;              // row 0..39, also the index into ColorTextEffectNames
    const char* item;       // menu item name; its click handler is item + "Click"
    Transition transition;  // operation, modifier, steps
    int interval;           // playing interval in ms (the frames do not depend on it)
    BudgetBase base;
    int factor;             // F = factor, or (width div 32) * factor, or (height div 32) * factor
};

inline constexpr int kEffectCount = 40;

// The 40 rows in order.
std::span<const ColorTextEffect> colorTextEffects();

// The row's name in the language in force (GBK): ColorTextEffectNames[row].
const std::string& effectName(int row);

// The frame budget F of a row for an area of the given full size. The
// product saturates at the int32 range; a negative size gives no frames.
int frameBudget(const ColorTextEffect& effect, int areaWidth, int areaHeight);

// The frames asked for with budget F: 0, 10, 20, ... below F. F <= 0 gives
// none, so the caller keeps what it had.
std::vector<int> framesAsked(int budget);
// How many: ceil(F / 10), 0 for F <= 0; counted without making the list.
int framesAskedCount(int budget);

// The effect lookup: the stored name compared as a whole and case-sensitively
// with the 40 names in row order. The first equal row is returned; when none
// is equal, row 0 is returned and its name is written to *storedName.
int lookupEffect(std::string* storedName);

// A submenu of the effect menu "显示特技", in menu order. The first one,
// "随机", is hidden and holds nothing; the others hold their rows in order.
struct EffectSubmenu {
    const char* item;
    std::string caption;    // GBK
    bool visible;
    std::vector<int> rows;
};
const std::vector<EffectSubmenu>& effectSubmenus();

// The index into effectSubmenus() of the submenu holding a row.
int submenuOfEffect(int row);

// The backgrounds in the order of the menu "背景效果" (a separator follows the
// first). Code 0 is "无背景", whose frames are all the black "stl.dll".
struct ColorTextBackgroundItem {
    int code;               // stored in AreaBackground
    const char* item;
    std::string caption;    // GBK
    std::string stem;       // GBK; the ColorTextBackground value
};
inline constexpr int kBackgroundCount = 7;
inline constexpr int kBackgroundFrames = 16;
const std::array<ColorTextBackgroundItem, kBackgroundCount>& colorTextBackgrounds();

// The background shown for a stored AreaBackground: codes 1..6 as in the
// table, anything else the "无背景" item.
const ColorTextBackgroundItem& backgroundForCode(int areaBackground);

// The ColorTextBackground value for a stored AreaBackground: the file stem,
// or "无背景" (GBK).
std::string backgroundValue(int areaBackground);

// The file in SystemFiles/SystemFile holding background frame `number`
// (1..16) for a ColorTextBackground value: stem + number + ".DLL", or
// "stl.dll" for "无背景".
std::string backgroundFrameFile(const std::string& backgroundValue, int number);

inline constexpr char kBlankBackgroundFile[] = "stl.dll";

} // namespace qm::colortext
