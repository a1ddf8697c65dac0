// The text panel: colour menu with its palette, font and size combos,
// style and alignment buttons, couplet box and memo. Every operator edit
// changes the memo font or a record field and renders the area again.
#include "window/text/text_panel.h"
#include "window/canvas/border_menus.h"
#include "window/form_parts.h"

#include <QFont>
#include <QMenu>

#include <functional>

#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/fonts.h"
#include "platform/widgets/image_list.h"

// The panel members bind to the window's unique_ptr holders, not to the panels inside them. A
// holder may therefore still be empty here and be filled later, but the MainFormParts must outlive
// this object.
TextPanel::TextPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), textPanel(window.textPanel),
      panels{window.panels.screen, window.panels.placement, window.panels.borders, window.panels.properties}
{
}

// Common exit of the handlers. What it does depends on EditMode: in kProgrammode text_bmp_out only
// finishes the pages of the last drawing, otherwise it reads the controls and draws anew. The
// argument is ignored there.
void TextPanel::render()
{
    text_bmp_out(2);
}

// Works on a copy of the memo's font and sets it back whole, so the attributes that the callback
// leaves alone, such as family and size, survive.
void TextPanel::setMemoStyle(const std::function<void(QFont&)>& change)
{
    QFont font = textPanel->WB_M_WB->font();
    change(font);
    textPanel->WB_M_WB->setFont(font);
}

// Three colours per character never go with bold italic text: the colour
// becomes red.
void TextPanel::boldItalicRule()
{
    // Looks at the buttons and the drop-down's image, not at the memo font or the record. Callers
    // run it before render(), because readTextPanel takes the colour code from that same image
    // index.
    qm::TTBXSubmenuItem* colour = textPanel->TBXSubmenuItem39;
    if (textPanel->WB_XT->isChecked() && textPanel->WB_JC->isChecked() && colour->ImageIndex() == 78) {
        colour->setImageIndex(79);
        colour->setCaption(SRed.empty() ? G("红色") : SRed);
    }
}

// The colour code doubles as the item's image index. WB_HSClick reads it back from there, so
// changing an item's picture would also change the colour it picks.
qm::TTBXItem* TextPanel::colourItem(const char* name, const char* caption, int code)
{
    auto* item = new qm::TTBXItem(name, G(caption), host.windowWidget());
    item->setImages(&host.treeImages());
    item->setImageIndex(code);
    item->OnClick = [this](qm::Sender sender) { WB_HSClick(sender); };
    return item;
}

void TextPanel::buildColourMenu()
{
    qm::window::TextPanelState& st = state_;
    qm::TTBXSubmenuItem* colour = textPanel->TBXSubmenuItem39;
    qm::TTBXSubmenuItem* advanced = menus->TBXSubmenuItem70;
    colour->setImages(&host.treeImages());
    // A negative index means no colour has been chosen yet, and red (79) becomes the start value.
    // An index that is already set is kept.
    if (colour->ImageIndex() < 0)
        colour->setImageIndex(79);
    advanced->setImages(&host.treeImages());
    advanced->setImageIndex(kPaletteCode);

    st.WB_HS = colourItem("WB_HS", "红色", 79);
    st.WB_LS = colourItem("WB_LS", "绿色", 81);
    st.WB_FS = colourItem("WB_FS", "黄色", 80);
    st.WB_YZYS = colourItem("WB_YZYS", "一字一色", 78);
    st.TBXItem262 = colourItem("TBXItem262", "蓝色", 104);
    st.TBXItem263 = colourItem("TBXItem263", "紫红色", 100);
    st.TBXItem264 = colourItem("TBXItem264", "水绿色", 101);
    st.TBXItem265 = colourItem("TBXItem265", "白色", 98);
    st.TBXItem266 = colourItem("TBXItem266", "彩虹", 97);

    // Fixed colours first, a separator after each of the first four, one
    // before "高级" (which the window may already have put in the menu).
    QMenu* menu = colour->menu();
    // With a null position Qt's insertAction and insertSeparator append at the end, so the same
    // loops serve both cases: items go before "高级" when it is already there, otherwise they are
    // appended and "高级" is added last.
    QAction* before = menu->actions().contains(advanced) ? advanced : nullptr;
    for (qm::TTBXItem* item : {st.WB_HS, st.WB_LS, st.WB_FS, st.WB_YZYS}) {
        menu->insertAction(before, item);
        menu->insertSeparator(before);
    }
    for (qm::TTBXItem* item : {st.TBXItem262, st.TBXItem263, st.TBXItem264, st.TBXItem265, st.TBXItem266})
        menu->insertAction(before, item);
    menu->insertSeparator(before);
    if (!before)
        colour->add(advanced);

    // The 1 is the palette's number, which the two TBXColorPalette1 handlers pass again. A palette
    // pick comes back through WB_HSClick like a fixed colour.
    panels.borders->attachColourPalette(1, colour, advanced, [this](qm::Sender sender) { WB_HSClick(sender); });

    if (!textPanel->WB_ZTYS->actions().contains(colour))
        textPanel->WB_ZTYS->add(colour);
}

void TextPanel::WB_HSClick(qm::Sender sender)
{
    // A sender that is not a menu item leaves colour, memo and drawing untouched.
    auto* item = sender.as<qm::TTBXItem>();
    if (!item)
        return;
    qm::TTBXSubmenuItem* colour = textPanel->TBXSubmenuItem39;
    colour->setImageIndex(item->ImageIndex());
    colour->setCaption(item->Caption());
    // Codes 78 and 97 reach the default branch, since they stand for no single memo colour. The
    // palette code has no fixed colour either and takes the one kept as the "高级" submenu's font
    // colour.
    switch (item->ImageIndex()) {
    case 79: textPanel->WB_M_WB->setFontColor(qm::rgbColor(255, 0, 0)); break;
    case 80: textPanel->WB_M_WB->setFontColor(qm::rgbColor(255, 255, 0)); break;
    case 81: textPanel->WB_M_WB->setFontColor(qm::rgbColor(0, 128, 0)); break;
    case 98: textPanel->WB_M_WB->setFontColor(qm::rgbColor(255, 255, 255)); break;
    case 100: textPanel->WB_M_WB->setFontColor(qm::rgbColor(255, 0, 255)); break;
    case 101: textPanel->WB_M_WB->setFontColor(qm::rgbColor(0, 255, 255)); break;
    case 104: textPanel->WB_M_WB->setFontColor(qm::rgbColor(0, 0, 255)); break;
    case kPaletteCode: textPanel->WB_M_WB->setFontColor(menus->TBXSubmenuItem70->FontColor()); break;
    default: break; // colours per character keep the memo's colour
    }
    // Must follow the new image index: picking 78 while bold and italic are both down turns the
    // drop-down back to 79 before the drawing reads it.
    boldItalicRule();
    render();
}

// Does not set EditMode itself. It relies on WB_CB_ZTDXClick having run just before, otherwise
// render() would only finish the old pages.
void TextPanel::WB_CB_ZTDXChange()
{
    render();
    textPanel->WB_M_WB->setFocus();
}

void TextPanel::WB_CB_ZTChange()
{
    EditMode = kKeymode;
    setMemoStyle([&](QFont& font) { font.setFamily(qm::ledFamily(textPanel->WB_CB_ZT->Text())); });
    render();
    // The operator's next edit is drawn too.
    EditMode = kKeymode;
    textPanel->WB_M_WB->setFocus();
}

// Changes arriving in kProgrammode are ignored. text_bmp_out sets that mode while it alters the
// memo's colour and font, which keeps a rendering from starting another one.
void TextPanel::WB_M_WBChange()
{
    if (EditMode == kKeymode)
        render();
}

void TextPanel::WB_JCClick()
{
    const bool down = textPanel->WB_JC->isChecked();
    setMemoStyle([&](QFont& font) { font.setBold(down); });
    // Stored as 1 or 0 in the current area's record; fillTextPanel shows a value of 1 or more as a
    // pressed button.
    currentProgram().AreaBold[CurAreaNo] = down ? 1 : 0;
    boldItalicRule();
    render();
    // text_bmp_out can return with kProgrammode still set, when a strip was drawn and the area's
    // cell is not the current one. Without this line the next memo edit would then be ignored.
    EditMode = kKeymode;
}

void TextPanel::WB_XTClick()
{
    const bool down = textPanel->WB_XT->isChecked();
    setMemoStyle([&](QFont& font) { font.setItalic(down); });
    boldItalicRule();
    currentProgram().AreaItalic[CurAreaNo] = down ? 1 : 0;
    render();
    EditMode = kKeymode;
}

void TextPanel::WB_XHXClick()
{
    const bool down = textPanel->WB_XHX->isChecked();
    setMemoStyle([&](QFont& font) { font.setUnderline(down); });
    currentProgram().AreaUnderline[CurAreaNo] = down ? 1 : 0;
    boldItalicRule();
    render();
}

// Nothing is written to the record here; the box reaches the drawing through readTextPanel as the
// couplet value.
void TextPanel::WB_CK_DLClick()
{
    render();
    EditMode = kKeymode;
}

void TextPanel::SpeedButton2Click(qm::Sender sender)
{
    // Makes the three checkable buttons act as one group. Clicking the button that is already down
    // would toggle it off, so it is switched on again below.
    for (qm::TButton* button : {textPanel->SpeedButton2, textPanel->SpeedButton3, textPanel->SpeedButton4})
        button->setChecked(false);
    auto* pressed = sender.as<qm::TButton>();
    if (pressed)
        pressed->setChecked(true);
    const std::string name = pressed ? pressed->Name : std::string();
    // Centre is 2 and right is 3; any other sender, including none, gives 1 for left.
    // fillTextPanel decodes the same numbers.
    currentProgram().AreaAlign[CurAreaNo] = name == "SpeedButton3" ? 2 : name == "SpeedButton4" ? 3 : 1;
    render();
    EditMode = kKeymode;
}

void TextPanel::WB_ZTYSMouseDown()
{
    EditMode = kKeymode;
}

void TextPanel::WB_CB_ZTDXClick()
{
    EditMode = kKeymode;
}

void TextPanel::WB_CB_ZTClick()
{
    EditMode = kKeymode;
}

void TextPanel::TBXColorPalette1CellClick(int column, int row)
{
    panels.borders->TBXColorPaletteCellClick(1, column, row);
}

void TextPanel::TBXColorPalette1Change()
{
    panels.borders->TBXColorPaletteChange(1);
}

void TextPanel::connect()
{
    // A second run would create the colour items again and insert them twice in the menu.
    if (state_.attached)
        return;
    state_.attached = true;
    buildColourMenu();

    textPanel->TBXSubmenuItem39->OnClick = [this](qm::Sender) { WB_ZTYSMouseDown(); };
    // A pick in a combo is its click (keymode) followed by its change.
    textPanel->WB_CB_ZT->OnChange = [this](qm::Sender) {
        WB_CB_ZTClick();
        WB_CB_ZTChange();
    };
    // The click must come first, as it sets the kKeymode that lets the change draw anew.
    textPanel->WB_CB_ZTDX->OnChange = [this](qm::Sender) {
        WB_CB_ZTDXClick();
        WB_CB_ZTDXChange();
    };
    textPanel->WB_M_WB->OnChange = [this](qm::Sender) { WB_M_WBChange(); };
    // Key and mouse presses come before the edit they cause, so the mode is already kKeymode when
    // WB_M_WBChange runs. A handler that is already installed is kept.
    if (!textPanel->WB_M_WB->OnKeyDown)
        textPanel->WB_M_WB->OnKeyDown = [](qm::Sender, int&, qm::ShiftState) { EditMode = kKeymode; };
    if (!textPanel->WB_M_WB->OnMouseDown)
        textPanel->WB_M_WB->OnMouseDown = [](qm::Sender, qm::MouseButton, qm::ShiftState, int, int) { EditMode = kKeymode; };
    textPanel->WB_JC->OnClick = [this](qm::Sender) { WB_JCClick(); };
    textPanel->WB_XT->OnClick = [this](qm::Sender) { WB_XTClick(); };
    textPanel->WB_XHX->OnClick = [this](qm::Sender) { WB_XHXClick(); };
    textPanel->WB_CK_DL->OnClick = [this](qm::Sender) { WB_CK_DLClick(); };
    for (qm::TButton* button : {textPanel->SpeedButton2, textPanel->SpeedButton3, textPanel->SpeedButton4})
        button->OnClick = [this](qm::Sender sender) { SpeedButton2Click(sender); };
}

// If the memo reports this change, WB_M_WBChange renders only in kKeymode, so the mode at the time
// of the call matters.
void TextPanel::clearTextEditor()
{
    textPanel->WB_M_WB->setText("");
}
