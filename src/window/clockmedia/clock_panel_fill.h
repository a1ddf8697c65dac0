#pragma once
// The clock panels filled from an area record, as the geometry store fills them.

#include "model/records.h"

class WindowHost;

namespace qm::window::fill {

// The dial-clock panel from area a of j (colours, mark and hand sizes,
// shapes, fonts, fixed text, time offset, formats).
void fillDialClockPanel(WindowHost& host, const TjiemuProp& j, int a);
// The digital-clock panel from area a of j; the font size is also kept in
// AreaKeepSize, as the store does.
void fillDigitalClockPanel(WindowHost& host, TjiemuProp& j, int a);
// The countdown panel from area a of j (font, layout, fixed text, target,
// colours, units and their labels). The stored target date first takes the
// separator of today's date; the pickers then show the target, and with
// storeTarget (the older series' chain) the target is stored back as the
// pickers hold it. A date or time that cannot be read throws
// qm::ConvertError after the separator was stored.
void fillCountdownPanel(WindowHost& host, TjiemuProp& j, int a, bool storeTarget);

} // namespace qm::window::fill
