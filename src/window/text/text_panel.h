#pragma once
// The text panel of plain text areas (WB_Panel): the renderer of the current
// multi-line or single-line area from the panel's controls, and the panel's
// handlers. Every operator edit changes the memo font or a record field and
// renders the area again.

#include <functional>

#include "platform/widgets/sender.h"
#include "text/text_inputs.h"
#include "model/records.h"
#include "window/panel_base.h"
#include "window/text/text_area_state.h"

class QFont;

struct TextPanelParts;
class ScreenPanel;
class PlacementPanel;
class BorderMenus;
class PropertyPanel;
struct MainFormParts;

class TextPanel : public PanelBase {
public:
    TextPanel(WindowHost& windowHost, MainFormParts& window);

    // The text panel from area a of j (colour items, alignment and style
    // buttons with the memo's font, couplet box, font and size lists, text)
    // and the effect controls, as the geometry store fills it.
    void fillTextPanel(const TjiemuProp& j, int a);

    // The memo emptied for a new area the screen panel makes.
    void clearTextEditor();
    // Renders the current multi-line or single-line area from the text panel
    // for the editor (the card's pictures come from the generation).
    void text_bmp_out(int unused);
    // What the renderer reads from the text panel's controls; changes nothing.
    qm::textarea::TextPanelValues readTextPanel() const;
    // Creates the effect controls on FENQU_Panel, then on WB_Panel the text
    // file button, the placement panel's position and size edits, the memo,
    // the font and size combos, the style and alignment buttons, the couplet
    // box and the colour toolbar (text_panel_build.cpp).
    void build();
    // The drop-down of the colour toolbar (a child of the window).
    void buildColourDropDown();
    // Lays out WB_Panel and FENQU_Panel, the colour button on its toolbar.
    void arrange();
    // Builds the colour menu and wires the panel's handlers (once).
    void connect();
    // The last drawing and the areas told their text is too long (shared
    // with the word panel's renderings).
    qm::window::TextPanelState& state() { return state_; }

    // ---- handlers (each renders through text_bmp_out) ----
    // A colour item of the text-colour menu, or the "高级" submenu.
    void WB_HSClick(qm::Sender sender);
    void WB_CB_ZTDXChange();
    void WB_CB_ZTChange();
    void WB_M_WBChange();
    void WB_JCClick();
    void WB_XTClick();
    void WB_XHXClick();
    void WB_CK_DLClick();
    // The three alignment buttons (the Sender tells which).
    void SpeedButton2Click(qm::Sender sender);
    // Mouse down on the colour toolbar, clicks on the two combos: the
    // operator's change that follows is rendered.
    void WB_ZTYSMouseDown();
    void WB_CB_ZTDXClick();
    void WB_CB_ZTClick();
    // The 8 x 5 palette of the "高级" submenu: a cell (column, row from 0) and
    // the palette's change that follows it.
    void TBXColorPalette1CellClick(int column, int row);
    void TBXColorPalette1Change();

private:
    // The image of the colour menu's "高级" submenu (the palette).
    static constexpr int kPaletteCode = 107;

    void render();
    void finishPages(TjiemuProp& program, int area, int innerWidth);
    void setMemoStyle(const std::function<void(QFont&)>& change);
    void boldItalicRule();
    qm::TTBXItem* colourItem(const char* name, const char* caption, int code);
    void buildColourMenu();

    qm::window::TextPanelState state_;

protected:
    std::unique_ptr<TextPanelParts>& textPanel;   // its own controls
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
        std::unique_ptr<PlacementPanel>& placement;
        std::unique_ptr<BorderMenus>& borders;
        std::unique_ptr<PropertyPanel>& properties;
    } panels;
};
