#pragma once
// The text panel filled from an area record, as the geometry store fills it.

#include "model/records.h"

class WindowHost;

namespace qm::window::fill {

// The text panel from area a of j (colour items, alignment and style
// buttons with the memo's font, couplet box, font and size lists, text)
// and the effect controls.
void fillTextPanel(WindowHost& host, const TjiemuProp& j, int a);

} // namespace qm::window::fill
