#pragma once
// The panels of dial clocks, digital clocks and countdowns: the current
// clock area rendered from its panel for the editor, and the handlers that
// store each control's value into the area's record.

#include "clockmedia/clock_inputs.h"
#include "clockmedia/clock_render.h"
#include "platform/widgets/sender.h"
#include "model/records.h"
#include "window/panel_base.h"

struct ClockPanelParts;
class ScreenPanel;
class PlacementPanel;
class BorderMenus;
struct MainFormParts;

class ClockPanel : public PanelBase {
public:
    ClockPanel(WindowHost& windowHost, MainFormParts& window);

    // ---- the panels filled from an area record, as the geometry store fills them ----
    // The dial-clock panel from area a of j (colours, mark and hand sizes,
    // shapes, fonts, fixed text, time offset, formats).
    void fillDialClockPanel(const TjiemuProp& j, int a);
    // The digital-clock panel from area a of j; the font size is also kept in
    // AreaKeepSize, as the store does.
    void fillDigitalClockPanel(TjiemuProp& j, int a);
    // The countdown panel from area a of j (font, layout, fixed text, target,
    // colours, units and their labels). The stored target date first takes the
    // separator of today's date; the pickers then show the target, and with
    // storeTarget (the older series' chain) the target is stored back as the
    // pickers hold it. A date or time that cannot be read throws
    // qm::ConvertError after the separator was stored.
    void fillCountdownPanel(TjiemuProp& j, int a, bool storeTarget);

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
    qm::clockarea::PictureSize readPictureSize(int inset);
    qm::clockarea::DigitalInput readDigitalPanel(qm::clockarea::PictureSize size);
    qm::clockarea::DialInput readDialPanel(qm::clockarea::PictureSize size);
    qm::clockarea::CountdownInput readCountdownPanel(qm::clockarea::PictureSize size);
    qm::clockarea::DialSettings readDialSettings();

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
    // The border menus, which hold the colour palettes of its colour buttons.
    BorderMenus& borderMenus() { return *panels.borders; }

protected:
    std::unique_ptr<ClockPanelParts>& clockPanels;   // its own controls
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
        std::unique_ptr<PlacementPanel>& placement;
        std::unique_ptr<BorderMenus>& borders;
    } panels;
};
