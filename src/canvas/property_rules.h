#pragma once
// Rules of the program panel and the area effect panel that need no window:
// which weekday a weekday box stands for, the play length the play mode
// stores, the value a list's change may store, and which areas the effect
// panel's controls act on. Texts are GBK bytes.

#include <string>

#include "model/records.h"

namespace qm::canvas::props {

// The Weekdays slot (1 Monday .. 7 Sunday) of a weekday box by its caption.
// The caption is looked up among the weekday words (Sunday, then Tuesday ..
// Saturday; Monday has none) and, failing that, compared with the Monday
// box's own caption. 0 when it is none of them.
int weekdaySlot(const std::string& caption, const OneBased<std::string, 6>& weekdayWords,
                const std::string& mondayCaption);

// The fixed play length spin edit's range and the length a new fixed play shows.
inline constexpr int kPlaySecondsMin = 2;
inline constexpr int kPlaySecondsMax = 1200;
inline constexpr int kPlaySecondsStart = 60;

// The play length the play mode stores: 0 (in sequence) for mode 0, the
// spin edit's value for fixed play.
int playSecondsFor(int modeIndex, int spinValue);

// The value a list's change stores: its index when that is one of its count
// items, else the stored value unchanged (a list that shows nothing because
// the stored value named no item must not write -1 over it).
int listChoiceOr(int index, int count, int stored);

// Whether the effect panel's clear mode and clear speed may be stored into
// an area of this type: only for the kinds whose panel shows the area's
// property panel (showsAreaProperties). A dial clock keeps its hand widths
// in the same fields.
bool storesClearFields(const std::string& areaType);

// Whether a new effect re-renders the area (its row's OnEffectChange).
bool rendersOnEffectChange(const std::string& areaType);

} // namespace qm::canvas::props
