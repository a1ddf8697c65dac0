/*
 * Keeps the tables of transition effects, their submenus and the backgrounds, and answers lookups
 * between them. The effect row number ties things together: it selects the name in effectName, is
 * what lookupEffect returns, and is what the submenus list. frameBudget turns an effect and an
 * area size into a budget, which framesAsked expands into frame numbers. For backgrounds, an
 * area's code leads through backgroundForCode to a stem, and backgroundFrameFile makes the file
 * name from it. The tables are never changed after they are built.
 */
#include "text/color_text_effects.h"

#include <cstdint>
#include <limits>

#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm::colortext {

namespace {

using Op = TransitionOp;
using Dir = TransitionDir;
// Short names for the budget column of the table below: the base picks whether the area's width,
// its height or neither scales the effect's budget in frameBudget.
constexpr BudgetBase C = BudgetBase::Constant;
constexpr BudgetBase W = BudgetBase::Width;
constexpr BudgetBase H = BudgetBase::Height;

// Rows 18/19 pair the right-hand name with a leftward pull and the left-hand
// name with a rightward one; rows 23/24 and 36 cross axes too (a vertical
// modifier with a width budget). These are the settings the items apply.
constexpr std::array<ColorTextEffect, kEffectCount> kEffects{{
    {0, "TBXItem26", {Op::Roll, Dir::Left, 1}, 10, W, 63},
    {1, "TBXItem5", {Op::Roll, Dir::Right, 1}, 10, W, 63},
    {2, "TBXItem25", {Op::Roll, Dir::Up, 1}, 10, H, 63},
    {3, "TBXItem6", {Op::Roll, Dir::Down, 1}, 10, H, 63},
    {4, "TBXItem22", {Op::Mosaic, Dir::Left, 1}, 200, C, 60},
    {5, "TBXItem24", {Op::Blinds, Dir::Left, 1}, 50, W, 10},
    {6, "TBXItem23", {Op::Blinds, Dir::Up, 1}, 50, H, 10},
    {7, "TBXItem30", {Op::Stretch, Dir::Left, 10}, 10, W, 39},
    {8, "TBXItem29", {Op::Stretch, Dir::Right, 10}, 10, W, 39},
    {9, "TBXItem28", {Op::Stretch, Dir::Up, 10}, 10, H, 39},
    {10, "TBXItem27", {Op::Stretch, Dir::Down, 10}, 10, H, 39},
    {11, "TBXItem34", {Op::Pixelate, Dir::Left, 1}, 10, W, 33},
    {12, "TBXItem33", {Op::Pixelate, Dir::Right, 1}, 10, W, 33},
    {13, "TBXItem32", {Op::Pixelate, Dir::Up, 1}, 10, H, 33},
    {14, "TBXItem31", {Op::Pixelate, Dir::Down, 1}, 10, H, 33},
    {15, "TBXItem35", {Op::Wave, Dir::Left, 10}, 10, C, 359},
    {16, "TBXItem36", {Op::ZoomOut, Dir::Left, 10}, 10, W, 19},
    {17, "TBXItem37", {Op::ZoomIn, Dir::Left, 10}, 10, W, 19},
    {18, "TBXItem41", {Op::Pull, Dir::Left, 10}, 10, W, 39},
    {19, "TBXItem40", {Op::Pull, Dir::Right, 10}, 10, W, 39},
    {20, "TBXItem39", {Op::Pull, Dir::Up, 10}, 10, H, 39},
    {21, "TBXItem38", {Op::Pull, Dir::Down, 10}, 10, H, 39},
    {22, "TBXItem47", {Op::Twister, Dir::Down, 10}, 10, C, 359},
    {23, "TBXItem49", {Op::Strip, Dir::Left, 5}, 10, W, 34},
    {24, "TBXItem48", {Op::Strip, Dir::Up, 5}, 10, W, 34},
    {25, "TBXItem44", {Op::Slider, Dir::Up, 3}, 10, H, 35},
    {26, "TBXItem43", {Op::Slider, Dir::Left, 3}, 10, W, 35},
    {27, "TBXItem62", {Op::Glide, Dir::Left, 10}, 10, W, 39},
    {28, "TBXItem61", {Op::Glide, Dir::Right, 10}, 10, W, 39},
    {29, "TBXItem60", {Op::Glide, Dir::Up, 10}, 10, H, 39},
    {30, "TBXItem59", {Op::Glide, Dir::Down, 10}, 10, H, 39},
    {31, "TBXItem57", {Op::Iris, Dir::Down, 1}, 10, W, 16},
    {32, "TBXItem42", {Op::Iris, Dir::Left, 2}, 10, W, 16},
    {33, "TBXItem51", {Op::StretchIn, Dir::Left, 1}, 10, W, 17},
    {34, "TBXItem52", {Op::StretchIn, Dir::Up, 1}, 10, H, 17},
    {35, "TBXItem54", {Op::StretchOut, Dir::Left, 2}, 10, W, 17},
    {36, "TBXItem53", {Op::StretchOut, Dir::Down, 2}, 10, W, 17},
    {37, "TBXItem50", {Op::Spiral, Dir::Down, 1}, 10, C, 100},
    {38, "TBXItem58", {Op::Crush, Dir::Left, 1}, 10, W, 20},
    {39, "TBXItem55", {Op::Crush, Dir::Down, 1}, 10, H, 20},
}};

} // namespace

std::span<const ColorTextEffect> colorTextEffects() { return kEffects; }

const std::string& effectName(int row)
{
    // A negative row turns into a huge index in the cast, so at() rejects it just like one past
    // the end.
    return ColorTextEffectNames.at(static_cast<std::size_t>(row));
}

int frameBudget(const ColorTextEffect& effect, int areaWidth, int areaHeight)
{
    // A constant base keeps units at 1, so the budget is the factor itself. Otherwise whole blocks
    // of 32 pixels count: a width of 100 gives 3 units, and with a factor of 10 a budget of 30. A
    // side below 32 gives 0, for which framesAsked returns no frames.
    std::int64_t units = 1;
    if (effect.base == BudgetBase::Width)
        units = areaWidth / 32;
    else if (effect.base == BudgetBase::Height)
        units = areaHeight / 32;
    // The product is formed in 64 bits and clamped afterwards, since a large area times its factor
    // could overflow an int.
    const std::int64_t f = units * effect.factor;
    if (f > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (f < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(f);
}

std::vector<int> framesAsked(int budget)
{
    std::vector<int> frames;
    if (budget <= 0)
        return frames;
    frames.reserve(static_cast<std::size_t>(framesAskedCount(budget)));
    // Takes every tenth frame below the budget: 25 gives 0, 10 and 20. The counter is 64 bits wide
    // because the last step past a budget near the int limit would overflow an int.
    for (std::int64_t i = 0; i < budget; i += 10)
        frames.push_back(static_cast<int>(i));
    return frames;
}

int framesAskedCount(int budget)
{
    // Rounds up without adding to the budget, so it cannot overflow. Budgets 25 and 30 both give
    // 3, and 31 gives 4. This must stay in step with the loop in framesAsked, which reserves its
    // space from it.
    return budget > 0 ? (budget - 1) / 10 + 1 : 0;
}

int lookupEffect(std::string* storedName)
{
    // The comparison is exact. An unknown name is replaced by that of row 0, so the caller's
    // stored text and the returned row agree afterwards. storedName must not be null.
    for (int row = 0; row < kEffectCount; ++row)
        if (*storedName == effectName(row))
            return row;
    *storedName = effectName(0);
    return 0;
}

const std::vector<EffectSubmenu>& effectSubmenus()
{
    // Built on the first call and kept for the whole run, so callers may hold on to the reference.
    // Each effect row from 0 to 39 stands in exactly one submenu; a new effect has to be added
    // here too, or submenuOfEffect won't find it.
    static const std::vector<EffectSubmenu> menus = {
        {"TBXSubmenuItem4", G("随机"), false, {}},
        {"TBXSubmenuItem2", G("画卷"), true, {0, 1, 2, 3}},
        {"TBXSubmenuItem7", G("马赛克"), true, {4}},
        {"TBXSubmenuItem12", G("百叶窗"), true, {5, 6}},
        {"TBXSubmenuItem11", G("拉伸"), true, {7, 8, 9, 10}},
        {"TBXSubmenuItem10", G("镭射"), true, {11, 12, 13, 14}},
        {"TBXSubmenuItem13", G("波浪"), true, {15}},
        {"TBXSubmenuItem14", G("缩放"), true, {16, 17}},
        {"TBXSubmenuItem15", G("分散拉伸"), true, {18, 19, 20, 21}},
        {"TBXSubmenuItem19", G("螺线"), true, {22}},
        {"TBXSubmenuItem18", G("穿插"), true, {23, 24}},
        {"TBXSubmenuItem17", G("滑动"), true, {25, 26}},
        {"TBXSubmenuItem21", G("拉幕"), true, {27, 28, 29, 30}},
        {"TBXSubmenuItem20", G("扩展"), true, {31, 32}},
        {"TBXSubmenuItem22", G("缩放拉伸"), true, {33, 34, 35, 36}},
        {"TBXSubmenuItem24", G("炫动"), true, {37}},
        {"TBXSubmenuItem3", G("展开"), true, {38, 39}},
    };
    return menus;
}

int submenuOfEffect(int row)
{
    // The result is a position in effectSubmenus, not an effect row: row 5 gives 3. The first
    // submenu lists no rows, so 0 is never returned, and a row that no submenu lists gives -1.
    const auto& menus = effectSubmenus();
    for (std::size_t m = 0; m < menus.size(); ++m)
        for (int r : menus[m].rows)
            if (r == row)
                return static_cast<int>(m);
    return -1;
}

const std::array<ColorTextBackgroundItem, kBackgroundCount>& colorTextBackgrounds()
{
    // Entries must stay in code order, because backgroundForCode uses the code as the index. The
    // stem of entry 0 is its label rather than the start of a file name; backgroundFrameFile
    // recognises the blank background by it.
    static const std::array<ColorTextBackgroundItem, kBackgroundCount> items = {{
        {0, "TBXItem56", G("无背景"), G("无背景")},
        {1, "TBXItem7", G("森林"), "ssl"},
        {2, "TBXItem14", G("电波"), "db"},
        {3, "TBXItem12", G("烟花"), "fs"},
        {4, "TBXItem16", G("花心"), "hx"},
        {5, "TBXItem18", G("五星"), "lx"},
        {6, "TBXItem21", G("消散星体"), "xt"},
    }};
    return items;
}

const ColorTextBackgroundItem& backgroundForCode(int areaBackground)
{
    const auto& items = colorTextBackgrounds();
    // Zero, negative and too large codes all fall through to the blank entry, so a bad stored
    // value still yields a usable background.
    if (areaBackground >= 1 && areaBackground < kBackgroundCount)
        return items[static_cast<std::size_t>(areaBackground)];
    return items[0];
}

std::string backgroundValue(int areaBackground) { return backgroundForCode(areaBackground).stem; }

std::string backgroundFrameFile(const std::string& backgroundValue, int number)
{
    // The blank background has a single file, so number is ignored for it. Other values are joined
    // as they are, without a check against the table: "ssl" and 3 give "ssl3.DLL".
    // writeBackgrounds names its files through this function too, so a change here also changes
    // what is written.
    if (backgroundValue == colorTextBackgrounds()[0].stem)
        return kBlankBackgroundFile;
    return backgroundValue + std::to_string(number) + ".DLL";
}

} // namespace qm::colortext
