#pragma once
// The clock areas in the editor: rendering the current dial clock, digital
// clock or countdown from its panel, and the clock panels' handlers.

class TMAINForm;

namespace clockarea {

// Renders the current clock area (the older families' renderer).
void shizhonggonggongchuli(TMAINForm& form);
// The newer family's twin, used while that family's image is generated.
void PN_shizhonggonggongchuli(TMAINForm& form);
// Wires the dial-clock, digital-clock and countdown panels' handlers.
void attachClockPanels(TMAINForm& form);

} // namespace clockarea
