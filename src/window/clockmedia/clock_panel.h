#pragma once
// The panels of dial clocks, digital clocks and countdowns: the current
// clock area rendered from its panel for the editor, and the handlers that
// store each control's value into the area's record.

#include "clockmedia/clock_inputs.h"
#include "clockmedia/clock_render.h"
#include "platform/widgets/sender.h"
#include "window/panel_base.h"

class ClockPanel : public PanelBase {
public:
    using PanelBase::PanelBase;

    // Creates the controls on the dial-clock, digital-clock and countdown
    // panels (MNSZ_Panel, SZSZ_Panel, DJS_Panel), and the drop-downs of
    // their colour toolbars; arrange() lays the three panels out
    // (clock_panel_build.cpp).
    void build();
    void buildColourDropDowns();
    void arrange();
    // Wires the dial-clock, digital-clock and countdown panels' handlers
    // (after filling their lists and ranges once).
    void connect();

    // Renders the current clock area from its panel for the editor (the
    // card's pictures come from the generation): the face in Image1, the
    // work bitmap, the line fields in the record, the cell's thumbnail.
    void shizhonggonggongchuli();

    // The countdown's time picker takes the date of its date picker; its
    // time of day stays.
    void moveTimePickerToTargetDay();

    // The panel builders: what the renderers read from the clock panels,
    // without changing them. The picture size comes from the size spin edits
    // of the current clock kind (CurClockKind), less twice the inset.
    clockarea::PictureSize readPictureSize(int inset);
    clockarea::DigitalInput readDigitalPanel(clockarea::PictureSize size);
    clockarea::DialInput readDialPanel(clockarea::PictureSize size);
    clockarea::CountdownInput readCountdownPanel(clockarea::PictureSize size);
    clockarea::DialSettings readDialSettings();

    // A pick in the custom-colour palette n (3..18) of a clock colour menu,
    // cell (row, column) counted from 0: palettes 3-6 are the digital
    // clock's fixed text, date, weekday and time, 7-10 the same on the dial,
    // 11-16 the dial's 3-6-9-12 marks, hour marks, minute marks, hour,
    // minute and second hands, 17 and 18 the countdown's fixed text and
    // digits.
    void TBXColorPaletteCellClick(int palette, int row, int column);

    // The countdown's unit labels (drawn from the edits, stored after).
    void E_TSChange(qm::Sender sender);

    // The clock panels' controls, and the focus back on the program tree.
    ClockPanelParts& controls() { return *clockPanels; }
    void focusTree();
    // The window the panels belong to (the colour menus' palettes, the
    // parent of their items).
    WindowHost& window() { return host; }
};
