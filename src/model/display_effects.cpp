/*
 * Holds the table of display effects and answers lookups by effect number. A row's position is its
 * number, so new rows belong at the end: one put in the middle would renumber those after it, and
 * stored areas would then mean other effects. Both lookups read through one view, which normally
 * covers the built-in rows and which ScopedDisplayEffects points at other rows for its lifetime.
 * There is no locking, so a swap must not overlap with lookups on another thread.
 */
#include "model/display_effects.h"

#include <cstddef>

namespace qm {

namespace {

using Motion = EffectMotion;

// name, offered, older card code, newer card code, preview code, first page,
// clears, motion, starts visible. The parentheses of the names are ASCII.
constexpr DisplayEffect kEffects[] = {
    {"随机", true, 0, 0, 130, 0, true, Motion::Pages, true},   // 0
    {"翻页", true, 1, 1, 1, 1, true, Motion::Pages, true},   // 1
    {"连续左移", true, 2, 2, 130, 0, false, Motion::Sideways, false},   // 2
    {"连续右移", true, 3, 3, 129, 0, false, Motion::Sideways, false},   // 3
    {"连续上移", true, 4, 4, 134, 0, false, Motion::UpDown, false},   // 4
    {"连续下移", true, 5, 5, 133, 0, false, Motion::UpDown, false},   // 5
    {"水平百叶", true, 6, 6, 138, 1, true, Motion::Pages, false},   // 6
    {"垂直百叶", true, 7, 7, 137, 1, true, Motion::Pages, false},   // 7
    {"下雨", true, 8, 8, 5, 1, true, Motion::Pages, false},   // 8
    {"飘雪", true, 9, 9, 5, 1, true, Motion::Pages, false},   // 9
    {"向左镭射", false, 10, 10, 130, 0, false, Motion::Pages, false},   // 10
    {"向右镭射", false, 11, 11, 130, 0, false, Motion::Pages, false},   // 11
    {"向上镭射", true, 8, 12, 6, 1, true, Motion::Pages, false},   // 12
    {"向下镭射", true, 13, 13, 5, 1, true, Motion::Pages, false},   // 13
    {"从中间扩散", true, 14, 14, 55, 0, true, Motion::Pages, false},   // 14
    {"四面八方", false, 15, 15, 130, 0, false, Motion::Pages, false},   // 15
    {"闪烁", true, 16, 16, 9, 1, true, Motion::Pages, true},   // 16
    {"静止", true, 17, 17, 17, 1, true, Motion::Still, true},   // 17
    {"由小变大(中间)", false, 18, 18, 130, 0, false, Motion::Pages, false},   // 18
    {"由小变大(左上)", false, 19, 19, 130, 0, false, Motion::Pages, false},   // 19
    {"由小变大(右上)", false, 20, 20, 130, 0, false, Motion::Pages, false},   // 20
    {"由小变大(左下)", false, 21, 21, 130, 0, false, Motion::Pages, false},   // 21
    {"由小变大(右下)", false, 22, 22, 130, 0, false, Motion::Pages, false},   // 22
    {"向左移", true, 29, 23, 3, 0, true, Motion::Pages, false},   // 23
    {"向右移", true, 30, 24, 4, 0, true, Motion::Pages, false},   // 24
    {"向上移", true, 28, 25, 20, 0, true, Motion::Pages, false},   // 25
    {"向下移", true, 27, 26, 21, 0, true, Motion::Pages, false},   // 26
    {"从上飞入", true, 27, 27, 21, 0, true, Motion::Pages, false},   // 27
    {"从下飞入", true, 28, 28, 20, 0, true, Motion::Pages, false},   // 28
    {"从左飞入", true, 29, 29, 4, 0, true, Motion::Pages, false},   // 29
    {"从右飞入", true, 30, 30, 3, 0, true, Motion::Pages, false},   // 30
    {"左右交叉移入", false, 31, 31, 130, 0, false, Motion::Pages, false},   // 31
    {"上下交叉移入", false, 32, 32, 130, 0, false, Motion::Pages, false},   // 32
    {"向左拉伸", false, 33, 33, 130, 0, false, Motion::Pages, false},   // 33
    {"向右拉伸", false, 34, 34, 130, 0, false, Motion::Pages, false},   // 34
    {"向上拉伸", false, 35, 35, 130, 0, false, Motion::Pages, false},   // 35
    {"向下拉伸", false, 36, 36, 130, 0, false, Motion::Pages, false},   // 36
    {"左覆盖", false, 37, 37, 130, 0, false, Motion::Pages, false},   // 37
    {"右覆盖", false, 38, 38, 130, 0, false, Motion::Pages, false},   // 38
    {"上覆盖", false, 39, 39, 130, 0, false, Motion::Pages, false},   // 39
    {"下覆盖", false, 40, 40, 130, 0, false, Motion::Pages, false},   // 40
    {"左上角覆盖(斜线)", false, 41, 41, 130, 0, false, Motion::Pages, false},   // 41
    {"右上角覆盖(斜线)", false, 42, 42, 130, 0, false, Motion::Pages, false},   // 42
    {"左下角覆盖(斜线)", false, 43, 43, 130, 0, false, Motion::Pages, false},   // 43
    {"右下角覆盖(斜线)", false, 44, 44, 130, 0, false, Motion::Pages, false},   // 44
    {"左上角覆盖(直线)", false, 45, 45, 130, 0, false, Motion::Pages, false},   // 45
    {"右上角覆盖(直线)", false, 46, 46, 130, 0, false, Motion::Pages, false},   // 46
    {"左下角覆盖(直线)", false, 47, 47, 130, 0, false, Motion::Pages, false},   // 47
    {"右下角覆盖(直线)", false, 48, 48, 130, 0, false, Motion::Pages, false},   // 48
    {"马赛克(小)", false, 49, 49, 130, 0, false, Motion::Pages, false},   // 49
    {"马赛克(中)", false, 50, 50, 130, 0, false, Motion::Pages, false},   // 50
    {"马赛克(大)", false, 51, 51, 130, 0, false, Motion::Pages, false},   // 51
    {"左右对开", true, 52, 52, 11, 1, true, Motion::Pages, false},   // 52
    {"上下对开", true, 53, 53, 12, 1, true, Motion::Pages, false},   // 53
    {"左右闭合", true, 54, 54, 28, 1, true, Motion::Pages, false},   // 54
    {"上下闭合", true, 55, 55, 29, 1, true, Motion::Pages, false},   // 55
    {"画卷闭合", true, 56, 56, 12, 1, true, Motion::Pages, false},   // 56
    {"画卷打开", true, 57, 57, 11, 1, true, Motion::Pages, false},   // 57
    {"冒泡", false, 58, 58, 130, 0, false, Motion::Pages, false},   // 58
};

// The view that the lookups read. Card codes have to be taken from its rows, not worked out from
// the number: effect 12 has older code 8 and newer code 12, effect 23 has 29 and 23. The built-in
// rows that are not offered match the fallback row of displayEffect in everything but their name.
std::span<const DisplayEffect> table = kEffects;

} // namespace

// Returned by value, so a caller that keeps the span goes on seeing the rows in force when it
// asked, even after a swap.
std::span<const DisplayEffect> displayEffects() { return table; }

// The result is a copy of the row, but its name still points at the text the row refers to, which
// must live as long as the name is used.
DisplayEffect displayEffect(std::int32_t effect)
{
    // The bound is the size of the current view: 0..58 with the built-in rows, more while a longer
    // table is in place.
    if (effect >= 0 && static_cast<std::size_t>(effect) < table.size())
        return table[static_cast<std::size_t>(effect)];
    // A card code is one byte wide, so just the low byte is kept: 300 gives 44 and -1 gives 255.
    const auto low = static_cast<std::uint8_t>(effect & 0xFF);
    // Filled by position, like the table rows, so a change to the field order of DisplayEffect
    // must be made here too.
    return {{}, false, low, low, 130, 0, false, EffectMotion::Pages, false};
}

ScopedDisplayEffects::ScopedDisplayEffects(std::span<const DisplayEffect> effects) : previous_(table)
{
    // The constructor has already saved the old view in previous_. The rows themselves are not
    // copied, so the caller must keep them alive longer than this object.
    table = effects;
}

// Nested objects must end in reverse order of creation. If the first ended before the second, the
// second would put the first one's rows back in force.
ScopedDisplayEffects::~ScopedDisplayEffects() { table = previous_; }

} // namespace qm
