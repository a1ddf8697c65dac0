#pragma once
// The clock areas in the editor: rendering the current dial clock, digital
// clock or countdown from its panel, and the clock panels' handlers.

#include "clockmedia/clock_inputs.h"
#include "clockmedia/clock_render.h"
#include "clockmedia/glyph_rows.h"

class TMAINForm;

namespace clockarea {

// Renders the current clock area from its panel for the editor (the card's
// pictures come from the generation).
void shizhonggonggongchuli(TMAINForm& form);
// Wires the dial-clock, digital-clock and countdown panels' handlers.
void attachClockPanels(TMAINForm& form);

// The countdown's time picker takes the date of its date picker; its time
// of day stays.
void moveTimePickerToTargetDay(TMAINForm& form);

// The panel builders: what the renderers read from the clock panels, without
// changing them. The picture size comes from the size spin edits of the
// current clock kind (CurClockKind), less twice the inset.
PictureSize readPictureSize(TMAINForm& form, int inset);
DigitalInput readDigitalPanel(TMAINForm& form, PictureSize size);
DialInput readDialPanel(TMAINForm& form, PictureSize size);
CountdownInput readCountdownPanel(TMAINForm& form, PictureSize size);
DialSettings readDialSettings(TMAINForm& form);

// A pick in the custom-colour palette n (3..18) of a clock colour menu, cell
// (row, column) counted from 0: palettes 3-6 are the digital clock's fixed
// text, date, weekday and time, 7-10 the same on the dial, 11-16 the dial's
// 3-6-9-12 marks, hour marks, minute marks, hour, minute and second hands,
// 17 and 18 the countdown's fixed text and digits.
void TBXColorPaletteCellClick(TMAINForm& form, int palette, int row, int column);

} // namespace clockarea
