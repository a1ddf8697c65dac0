// The text panel: colour menu with its palette, font and size combos,
// style and alignment buttons, couplet box and memo. Every operator edit
// changes the memo font or a record field and renders the area again.
#include "window/text/text_area.h"

#include <QFont>
#include <QMenu>

#include <functional>

#include "window/mainform.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/fonts.h"
#include "window/text/text_area_state.h"

namespace textarea {

namespace {

// Menu code of the palette submenu. It has no colour of its own in WB_HSClick, which reads the
// submenu's font colour instead.
constexpr int kPaletteCode = 107;

// What this does depends on EditMode. In kProgrammode text_bmp_out only counts, saves and shows
// the pages of the last drawing; otherwise it reads the panel and draws anew. A handler whose
// change must be drawn therefore needs another mode set beforehand. The 2 has no effect, as
// text_bmp_out ignores that argument.
void render(TMAINForm& form)
{
    text_bmp_out(form, 2);
}

// The font is a copy, so a change shows only once it is set back on the memo. Starting from the
// present font keeps the styles the caller does not touch.
void setMemoStyle(TMAINForm& form, const std::function<void(QFont&)>& change)
{
    QFont font = form.textPanel->WB_M_WB->font();
    change(font);
    form.textPanel->WB_M_WB->setFont(font);
}

// Three colours per character never go with bold italic text: the colour
// becomes red.
void boldItalicRule(TMAINForm& form)
{
    // Must run before render, which reads the colour code from this menu item. With bold down and
    // code 78, pressing italic makes the code 79 and the caption red; every other code stays. The
    // literal caption serves when SRed is empty.
    qm::TTBXSubmenuItem* colour = form.textPanel->TBXSubmenuItem39;
    if (form.textPanel->WB_XT->isChecked() && form.textPanel->WB_JC->isChecked() && colour->ImageIndex() == 78) {
        colour->setImageIndex(79);
        colour->setCaption(SRed.empty() ? G("红色") : SRed);
    }
}

TjiemuProp& currentAreaProgram()
{
    return currentProgram();
}

// The code is both the item's picture and its meaning: WB_HSClick tells the colours apart by image
// index alone, so a new colour needs a code of its own.
qm::TTBXItem* colourItem(TMAINForm& form, const char* name, const char* caption, int code)
{
    auto* item = new qm::TTBXItem(name, G(caption), &form);
    item->setImages(&form.ImageList1);
    item->setImageIndex(code);
    item->OnClick = [&form](qm::Sender sender) { WB_HSClick(form, sender); };
    return item;
}

void buildColourMenu(TMAINForm& form, TextPanelState& st)
{
    qm::TTBXSubmenuItem* colour = form.textPanel->TBXSubmenuItem39;
    qm::TTBXSubmenuItem* advanced = form.menus->TBXSubmenuItem70;
    colour->setImages(&form.ImageList1);
    // Red is the default only when no code is set; one chosen earlier is kept.
    if (colour->ImageIndex() < 0)
        colour->setImageIndex(79);
    advanced->setImages(&form.ImageList1);
    advanced->setImageIndex(kPaletteCode);

    st.WB_HS = colourItem(form, "WB_HS", "红色", 79);
    st.WB_LS = colourItem(form, "WB_LS", "绿色", 81);
    st.WB_FS = colourItem(form, "WB_FS", "黄色", 80);
    st.WB_YZYS = colourItem(form, "WB_YZYS", "一字一色", 78);
    st.TBXItem262 = colourItem(form, "TBXItem262", "蓝色", 104);
    st.TBXItem263 = colourItem(form, "TBXItem263", "紫红色", 100);
    st.TBXItem264 = colourItem(form, "TBXItem264", "水绿色", 101);
    st.TBXItem265 = colourItem(form, "TBXItem265", "白色", 98);
    st.TBXItem266 = colourItem(form, "TBXItem266", "彩虹", 97);

    // Fixed colours first, a separator after each of the first four, one
    // before "高级" (which the window may already have put in the menu).
    QMenu* menu = colour->menu();
    // With a null position Qt appends, so the same inserts work in both cases: before "高级" when it
    // is there, or at the end, where "高级" is then added last.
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

    // This panel uses palette 1; the palette handlers further down pass the same number to the
    // form.
    form.attachColourPalette(1, colour, advanced, [&form](qm::Sender sender) { WB_HSClick(form, sender); });

    // The window may have put the menu on the toolbar already; it must not appear twice.
    if (!form.textPanel->WB_ZTYS->actions().contains(colour))
        form.textPanel->WB_ZTYS->add(colour);
}

} // namespace

// Copies the picked item's code and caption to the colour menu, which is where readTextPanel finds
// the colour, then colours the memo and draws. A sender that is not a menu item changes nothing.
void WB_HSClick(TMAINForm& form, qm::Sender sender)
{
    auto* item = sender.as<qm::TTBXItem>();
    if (!item)
        return;
    qm::TTBXSubmenuItem* colour = form.textPanel->TBXSubmenuItem39;
    colour->setImageIndex(item->ImageIndex());
    colour->setCaption(item->Caption());
    switch (item->ImageIndex()) {
    case 79: form.textPanel->WB_M_WB->setFontColor(qm::rgbColor(255, 0, 0)); break;
    case 80: form.textPanel->WB_M_WB->setFontColor(qm::rgbColor(255, 255, 0)); break;
    case 81: form.textPanel->WB_M_WB->setFontColor(qm::rgbColor(0, 128, 0)); break;
    case 98: form.textPanel->WB_M_WB->setFontColor(qm::rgbColor(255, 255, 255)); break;
    case 100: form.textPanel->WB_M_WB->setFontColor(qm::rgbColor(255, 0, 255)); break;
    case 101: form.textPanel->WB_M_WB->setFontColor(qm::rgbColor(0, 255, 255)); break;
    case 104: form.textPanel->WB_M_WB->setFontColor(qm::rgbColor(0, 0, 255)); break;
    case kPaletteCode: form.textPanel->WB_M_WB->setFontColor(form.menus->TBXSubmenuItem70->FontColor()); break;
    default: break; // colours per character keep the memo's colour
    }
    // Runs after the new code is in place, so picking code 78 while bold and italic are both down
    // is turned into red before the drawing.
    boldItalicRule(form);
    render(form);
}

void WB_CB_ZTDXChange(TMAINForm& form)
{
    // No memo font is set here: render takes the size from the combo and gives the memo the
    // resulting point size itself.
    render(form);
    form.textPanel->WB_M_WB->setFocus();
}

void WB_CB_ZTChange(TMAINForm& form)
{
    // Without this, a mode left at kProgrammode would make render save the old drawing again
    // instead of drawing with the new font.
    EditMode = kKeymode;
    setMemoStyle(form, [&](QFont& font) { font.setFamily(qm::ledFamily(form.textPanel->WB_CB_ZT->Text())); });
    render(form);
    // The operator's next edit is drawn too.
    EditMode = kKeymode;
    form.textPanel->WB_M_WB->setFocus();
}

void WB_M_WBChange(TMAINForm& form)
{
    // Text put in the memo while EditMode is kProgrammode, as it is during a drawing, starts no
    // rendering; this keeps render from calling itself through the memo.
    if (EditMode == kKeymode)
        render(form);
}

// Puts the button's new state in the memo font and in the record before drawing. readTextPanel
// reads bold from both the button and the memo font, so the two must agree by then.
void WB_JCClick(TMAINForm& form)
{
    const bool down = form.textPanel->WB_JC->isChecked();
    setMemoStyle(form, [&](QFont& font) { font.setBold(down); });
    currentAreaProgram().AreaBold[CurAreaNo] = down ? 1 : 0;
    boldItalicRule(form);
    render(form);
    // A strip drawing can leave EditMode at kProgrammode, when the area's cell is not the current
    // one and render returns early. Resetting it lets the next memo change be drawn.
    EditMode = kKeymode;
}

void WB_XTClick(TMAINForm& form)
{
    const bool down = form.textPanel->WB_XT->isChecked();
    setMemoStyle(form, [&](QFont& font) { font.setItalic(down); });
    boldItalicRule(form);
    currentAreaProgram().AreaItalic[CurAreaNo] = down ? 1 : 0;
    render(form);
    EditMode = kKeymode;
}

void WB_XHXClick(TMAINForm& form)
{
    const bool down = form.textPanel->WB_XHX->isChecked();
    setMemoStyle(form, [&](QFont& font) { font.setUnderline(down); });
    currentAreaProgram().AreaUnderline[CurAreaNo] = down ? 1 : 0;
    boldItalicRule(form);
    render(form);
}

// Nothing is stored here: readTextPanel reads the box's state when render runs.
void WB_CK_DLClick(TMAINForm& form)
{
    render(form);
    EditMode = kKeymode;
}

void SpeedButton2Click(TMAINForm& form, qm::Sender sender)
{
    // The three alignment buttons exclude one another by hand: all are released, then the sender
    // is pressed.
    for (qm::TButton* button : {form.textPanel->SpeedButton2, form.textPanel->SpeedButton3, form.textPanel->SpeedButton4})
        button->setChecked(false);
    auto* pressed = sender.as<qm::TButton>();
    if (pressed)
        pressed->setChecked(true);
    const std::string name = pressed ? pressed->Name : std::string();
    // The choice is told by the button's Name, so renaming a button changes its alignment.
    // SpeedButton3 stores 2, SpeedButton4 stores 3 and anything else 1, also when the sender is no
    // button. readTextPanel does not read these buttons, so the record must be set before render.
    currentAreaProgram().AreaAlign[CurAreaNo] = name == "SpeedButton3" ? 2 : name == "SpeedButton4" ? 3 : 1;
    render(form);
    EditMode = kKeymode;
}

void WB_ZTYSMouseDown(TMAINForm&)
{
    EditMode = kKeymode;
}

void WB_CB_ZTDXClick(TMAINForm&)
{
    EditMode = kKeymode;
}

void WB_CB_ZTClick(TMAINForm&)
{
    EditMode = kKeymode;
}

void TBXColorPalette1CellClick(TMAINForm& form, int column, int row)
{
    form.TBXColorPaletteCellClick(1, column, row);
}

void TBXColorPalette1Change(TMAINForm& form)
{
    form.TBXColorPaletteChange(1);
}

// Safe to call again: the flag in the panel state, which panelState creates on first use, stops a
// second call from building the colour menu twice.
void attachTextPanel(TMAINForm& form)
{
    TextPanelState& st = panelState(form);
    if (st.attached)
        return;
    st.attached = true;
    buildColourMenu(form, st);

    // WB_HSClick does not set EditMode itself, so this click on the menu prepares the mode for the
    // colour picked next.
    form.textPanel->TBXSubmenuItem39->OnClick = [&form](qm::Sender) { WB_ZTYSMouseDown(form); };
    // A pick in a combo is its click (keymode) followed by its change.
    form.textPanel->WB_CB_ZT->OnChange = [&form](qm::Sender) {
        WB_CB_ZTClick(form);
        WB_CB_ZTChange(form);
    };
    form.textPanel->WB_CB_ZTDX->OnChange = [&form](qm::Sender) {
        WB_CB_ZTDXClick(form);
        WB_CB_ZTDXChange(form);
    };
    form.textPanel->WB_M_WB->OnChange = [&form](qm::Sender) { WB_M_WBChange(form); };
    // A key or mouse press comes before the text change it causes, so the mode is already kKeymode
    // when WB_M_WBChange tests it. A handler assigned earlier is left in place, and then has to
    // see to the mode itself.
    if (!form.textPanel->WB_M_WB->OnKeyDown)
        form.textPanel->WB_M_WB->OnKeyDown = [](qm::Sender, int&, qm::ShiftState) { EditMode = kKeymode; };
    if (!form.textPanel->WB_M_WB->OnMouseDown)
        form.textPanel->WB_M_WB->OnMouseDown = [](qm::Sender, qm::MouseButton, qm::ShiftState, int, int) { EditMode = kKeymode; };
    form.textPanel->WB_JC->OnClick = [&form](qm::Sender) { WB_JCClick(form); };
    form.textPanel->WB_XT->OnClick = [&form](qm::Sender) { WB_XTClick(form); };
    form.textPanel->WB_XHX->OnClick = [&form](qm::Sender) { WB_XHXClick(form); };
    form.textPanel->WB_CK_DL->OnClick = [&form](qm::Sender) { WB_CK_DLClick(form); };
    for (qm::TButton* button : {form.textPanel->SpeedButton2, form.textPanel->SpeedButton3, form.textPanel->SpeedButton4})
        button->OnClick = [&form](qm::Sender sender) { SpeedButton2Click(form, sender); };
}

} // namespace textarea
