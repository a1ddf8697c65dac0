#pragma once
// The number of rows of the transition effect table: styles 1..176 draw a
// transition, style 0 is "Custom". The table, the picture-show control and
// the preview plan's reader all bound a stored style by it. Kept apart from
// effects.h so that code without Qt Gui can use it.

namespace qm::preview {

inline constexpr int EffectCount = 176;

} // namespace qm::preview
