#pragma once
// The converters from an area's record values to the values the preview's
// controls take: clock masks, the preview code of a display effect, the
// first-page and clear flags, and the colour of a colour code. Pure
// functions; the masks are GBK texts as the preview file holds them.

#include <array>
#include <cstdint>
#include <string>

namespace qm::preview {

// Masks in the notation of the preview clocks' date formatter. A stored
// choice is the list item's index + 1; 0 (not shown) and every value
// outside the list give an empty mask.
std::string BrowseDateMask(std::int32_t code);
std::string BrowseTimeMask(std::int32_t code);
std::string BrowseWeekMask(std::int32_t code);

// The preview code of a display effect (the index into EffectNames): 1, 5,
// 6 and 9 are run types of the paged image, every other code a transition
// style of the picture show (130 for the effects it has no style of).
std::int32_t BrowseEffectCode(std::int32_t effect);
// 1 when the effect's first page shows at once, else 0.
std::int32_t BrowseFirstPage(std::int32_t effect);
// Whether every page of the effect enters on a cleared area.
bool BrowseClearFlag(std::int32_t effect);

// The first custom colour code; codes up to kFirstCustomColour + 39 are the
// palette's entries.
inline constexpr std::int32_t kFirstCustomColour = 107;
inline constexpr std::uint32_t kBrowseRed = 0x0000FF;
// The colour (0x00BBGGRR) of a colour code: the fixed colours of the colour
// menus, palette entry code - 107 for a custom colour, red for anything else.
std::uint32_t BrowseColor(std::int32_t code, const std::array<std::uint32_t, 40>& palette);

} // namespace qm::preview
