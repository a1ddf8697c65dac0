#pragma once
// The display effects of text and clock areas: one row an effect, in the
// order of the effect list (the number an area record stores), with what
// every part of the program needs to know of it: its name in the list, the
// codes the controller families and the preview take, the preview's first
// page and clear flag, how its picture moves and whether the area starts
// visible. Adding an effect is adding a row: the effect list offered to the
// operator, the names the panels show and the card data all read the rows.

#include <cstdint>
#include <span>
#include <string_view>

namespace qm {

// How an effect's picture runs, which decides the strip an area is drawn
// in and the length the older families' program table gives it.
enum class EffectMotion {
    Pages,      // page by page
    Sideways,   // a continuous move left or right: one strip as long as the text
    UpDown,     // a continuous move up or down: the pages one below the other
    Still,      // stays as it is: one page
};

struct DisplayEffect {
    std::string_view name;       // in the effect list (UTF-8)
    bool offered;                // in the list the operator picks an area's effect from
    std::uint8_t olderCardCode;  // the older families' area record and program table
    std::uint8_t newerCardCode;  // the newer family's area record
    std::int32_t previewCode;    // the preview file's "分区特技"
    std::int32_t firstPage;      // the preview file's "分区首页"
    bool clearsScreen;           // the preview file's "分区清屏"
    EffectMotion motion;
    bool startsVisible;          // the area's picture shows from the start of the program
};

// Every effect, by its number.
std::span<const DisplayEffect> displayEffects();

// The row of an effect number; a number outside the list gets a row with
// no name, its low 8 bits as both card codes, preview code 130, first page
// 0, no clearing, page by page and not visible at the start.
DisplayEffect displayEffect(std::int32_t effect);

// While alive, displayEffects() and displayEffect() read `effects` instead
// of the program's own rows: a test adds a row and sees the program take it.
class ScopedDisplayEffects {
public:
    explicit ScopedDisplayEffects(std::span<const DisplayEffect> effects);
    ~ScopedDisplayEffects();
    ScopedDisplayEffects(const ScopedDisplayEffects&) = delete;
    ScopedDisplayEffects& operator=(const ScopedDisplayEffects&) = delete;

private:
    std::span<const DisplayEffect> previous_;
};

// A continuous move left or right.
inline bool scrollsSideways(std::int32_t effect) { return displayEffect(effect).motion == EffectMotion::Sideways; }

} // namespace qm
