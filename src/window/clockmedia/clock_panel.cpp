// The clock property panels: every control that shapes a clock stores its
// value into the current area's record and redraws the area at once. While
// code fills the panels (EditMode "Programmode") the handlers store nothing.
#include "window/clockmedia/clock_panel.h"
#include "window/canvas/border_menus.h"
#include "window/form_parts.h"

#include <array>
#include <functional>
#include <string>

#include "clockmedia/clock_colors.h"
#include "clockmedia/clock_formats.h"
#include "clockmedia/clock_inputs.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dispatch.h"

// Binds the clock panels' controls to the per-area fields of the current program's record.
// connect() needs the controls to exist already: it fills their lists and starting values, builds
// the sixteen colour menus from one table, and only then gives the controls their handlers. A
// handler first asks filling(), then writes the slot CurAreaNo of a field and redraws; only the
// countdown's unit labels are redrawn first and stored after. The binders take the field as a
// pointer to member, so controls of the digital, dial and countdown panels can share a field, and
// a change to what a field means touches more than one panel.
ClockPanel::ClockPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), clockPanels(window.clockPanels),
      panels{window.panels.screen, window.panels.placement, window.panels.borders}
{
}

using namespace qm::clockarea;
namespace {

using qm::Sender;

// Handlers ask this before they write to the record. Without it, a change event raised while code
// is loading an area would store the values of a half-filled panel over the record being loaded.
bool filling()
{
    return EditMode == kProgrammode;
}

// Returns a reference, so writes go straight into the record. It is fetched anew on each event
// rather than kept by the handlers, which lets them follow a change of the current program.
TjiemuProp& program()
{
    return currentProgram();
}

void redraw(ClockPanel& panel)
{
    panel.shizhonggonggongchuli();
}

void focusTree(ClockPanel& panel)
{
    panel.focusTree();
}

// ---- colour menus ---------------------------------------------------------

using AreaField = PerArea<std::int32_t> TjiemuProp::*;

// One colour menu: its toolbar and drop-down, the dial's twin of a menu the
// two clock panels share, and the record field it stores.
struct ColourMenu {
    // For the dial's menus this must begin with "MN": ownDropDown() tests the prefix itself, and
    // colourItemClick() tests the item names built from it, such as "MNSZ_NYR" + "_HS".
    const char* prefix;                          // names of its items
    qm::TTBXToolbar* ClockPanelParts::*toolbar;
    qm::TTBXSubmenuItem* ClockPanelParts::*dropDown;
    // Null for a menu that belongs to one panel only; colourItemClick() then skips the test of the
    // sender's name.
    qm::TTBXSubmenuItem* ClockPanelParts::*dialDropDown;   // shared handlers only
    AreaField field;
    bool fixedText;                              // also resets AreaBackground
    // This is the submenu's object name, not its caption. In a shared menu it too must begin with
    // "MN" on the dial side, because the submenu can be the sender of a palette pick.
    const char* advanced;                        // its "高级" submenu holding the palette
};

// The palettes 3..18 in order, each the menu it belongs to.
const std::array<ColourMenu, 16>& colourMenus()
{
    using F = ClockPanelParts;
    using J = TjiemuProp;
    // The position decides the palette number: connect() passes index + 3, so the first entry is
    // palette 3 and the last, index 15, is palette 18. Inserting or reordering entries would shift
    // the palettes. The table is static because the click handlers keep references to its
    // elements. Some fields hold something other than their name says: AreaStripLength takes the
    // hour hand's colour, and the countdown's digits use AreaDateColor.
    static const std::array<ColourMenu, 16> menus = {{
        {"SZSZ_GDWB", &F::SZSZ_GDWB_YS, &F::TBXSubmenuItem15, &F::TBXSubmenuItem26, &J::AreaColor, true, "SZSZTBXSubmenuItem72"},
        {"SZSZ_NYR", &F::SZSZ_NYR_YS, &F::TBXSubmenuItem11, &F::TBXSubmenuItem20, &J::AreaDateColor, false, "SZSZNTBXSubmenuItem72"},
        {"SZSZ_XQ", &F::SZSZ_XQ_YS, &F::TBXSubmenuItem16, &F::TBXSubmenuItem22, &J::AreaWeekColor, false, "SZSZ_XQ_TBXSubmenuItem73"},
        {"SZSZ_SFM", &F::SZSZ_SFM_YS, &F::TBXSubmenuItem18, &F::TBXSubmenuItem24, &J::AreaTimeColor, false, "SZSZ_SFM_TBXSubmenuItem74"},
        {"MNSZ_GDWB", &F::MNSZ_GDWB_YS, &F::TBXSubmenuItem15, &F::TBXSubmenuItem26, &J::AreaColor, true, "MNSZ_GDWB_MNSZ_TBXSubmenuItem72"},
        {"MNSZ_NYR", &F::MNSZ_NYR_YS, &F::TBXSubmenuItem11, &F::TBXSubmenuItem20, &J::AreaDateColor, false, "MNSZ_NYR_TBXSubmenuItem73"},
        {"MNSZ_XQ", &F::MNSZ_XQ_YS, &F::TBXSubmenuItem16, &F::TBXSubmenuItem22, &J::AreaWeekColor, false, "MNSZ_XQ_TBXSubmenuItem74"},
        {"MNSZ_SFM", &F::MNSZ_SFM_YS, &F::TBXSubmenuItem18, &F::TBXSubmenuItem24, &J::AreaTimeColor, false, "MNSZ_XQ_TBXSubmenuItem75"},
        {"MNSZ_369", &F::MNSZ_369_YS, &F::TBXSubmenuItem28, nullptr, &J::AreaMark369Color, false, "MNSZ_369_TBXSubmenuItem76"},
        {"MNSZ_ZD", &F::MNSZ_ZD_YS, &F::TBXSubmenuItem30, nullptr, &J::AreaHourMarkColor, false, "MNSZ_ZD_TBXSubmenuItem77"},
        {"MNSZ_FD", &F::MNSZ_FD_YS, &F::TBXSubmenuItem32, nullptr, &J::AreaMinuteMarkColor, false, "MNSZ_FD_TBXSubmenuItem78"},
        {"MNSZ_SZ", &F::MNSZ_SZ_YS, &F::TBXSubmenuItem34, nullptr, &J::AreaStripLength, false, "MNSZ_SZ_TBXSubmenuItem79"},
        {"MNSZ_FZ", &F::MNSZ_FZ_YS, &F::TBXSubmenuItem36, nullptr, &J::AreaMinuteHandColor, false, "MNSZ_FZ_TBXSubmenuItem80"},
        {"MNSZ_MZ", &F::MNSZ_MZ_YS, &F::TBXSubmenuItem38, nullptr, &J::AreaSecondHandColor, false, "MNSZ_MZ_TBXSubmenuItem81"},
        {"DJS_M_GD", &F::DJS_M_GD_YS, &F::TBXSubmenuItem47, nullptr, &J::AreaColor, true, "TBXSubmenuItem72"},
        {"DJS_M_JS", &F::DJS_M_JS_YS, &F::TBXSubmenuItem49, nullptr, &J::AreaDateColor, false, "TBXSubmenuItem73"},
    }};
    return menus;
}

// The drop-down a menu's items show their choice on.
qm::TTBXSubmenuItem* ownDropDown(ClockPanel& panel, const ColourMenu& m)
{
    // The digital and dial entries of a shared menu name the same pair of drop-downs, so the
    // prefix has to choose. "MNSZ_XQ" gives TBXSubmenuItem22 and "SZSZ_XQ" gives TBXSubmenuItem16,
    // while "MNSZ_ZD" has no twin and falls back to its dropDown.
    const bool dial = std::string_view(m.prefix).starts_with("MN");
    return panel.controls().*(m.dialDropDown && dial ? m.dialDropDown : m.dropDown);
}

// A click on a colour item (or a palette's call with the "高级" submenu).
void colourItemClick(ClockPanel& panel, const ColourMenu& m, Sender sender)
{
    if (filling())
        return;
    qm::TTBXSubmenuItem* dropDown = panel.controls().*m.dropDown;
    if (m.dialDropDown) {
        // Shared by the digital and dial panels: the Sender's name says which.
        qm::TTBXSubmenuItem* dial = panel.controls().*m.dialDropDown;
        // Both captions go back to colour 0 first, since the font colour left by an earlier custom
        // pick would otherwise stay on when a standard colour is chosen.
        dropDown->setFontColor(0);
        dial->setFontColor(0);
        if (sender.object && sender.object->Name.starts_with("MN"))
            dropDown = dial;
    } else {
        dropDown->setFontColor(0);
    }
    // The drop-down takes over the picked item's image and caption, and the code below is worked
    // out from the drop-down, not from the sender. If the sender is no such item, the drop-down
    // keeps its present choice and that is stored again.
    if (auto* item = sender.as<qm::TTBXItem>()) {
        dropDown->setImageIndex(item->ImageIndex());
        dropDown->setCaption(item->Caption());
    }
    // A custom colour shows on the drop-down's caption.
    if (dropDown->ImageIndex() == kCodeCustom)
        dropDown->setFontColor(clockColor(kCodeCustom, dropDown->Tag, PaletteColors));
    // For a standard colour the image index is the stored code itself, so red stores kCodeRed. For
    // a custom colour the Tag is added: with Tag 5 the field gets kCodeCustom + 5. The Tag is not
    // set here, so it must hold the picked colour before this handler is called.
    int code = dropDown->ImageIndex();
    if (dropDown->Caption() == SAdvancedColor)
        code += dropDown->Tag;
    TjiemuProp& j = program();
    if (m.fixedText)
        j.AreaBackground[CurAreaNo] = 0;
    (j.*m.field)[CurAreaNo] = code;
    redraw(panel);
}

struct StandardColour {
    // Appended to the menu's prefix to form the item's object name.
    const char* suffix;
    const char* captionUtf8;
    // Serves both as the item's image index and as the value stored in the record, so the images
    // and the colour codes must keep the same numbering.
    int code;
};

constexpr std::array<StandardColour, 7> kStandardColours = {{
    {"_HS", "红色", kCodeRed},
    {"_LS", "绿色", kCodeGreen},
    {"_HUS", "黄色", kCodeYellow},
    {"_LANS", "蓝色", kCodeBlue},
    {"_ZHS", "紫红色", kCodeFuchsia},
    {"_SLS", "水绿色", kCodeAqua},
    {"_BS", "白色", kCodeWhite},
}};

// Puts the drop-down on its toolbar and fills it once: the seven colours and
// the "高级" submenu holding the palette.
void buildColourMenu(ClockPanel& panel, const ColourMenu& m, int paletteNo)
{
    qm::TTBXToolbar* toolbar = panel.controls().*m.toolbar;
    qm::TTBXSubmenuItem* dropDown = ownDropDown(panel, m);
    if (!toolbar->actions().contains(dropDown))
        toolbar->add(dropDown);
    // A negative image index means that nothing has been chosen yet. Red is then only displayed;
    // the record is not written here.
    if (dropDown->ImageIndex() < 0) {
        dropDown->setImageIndex(kCodeRed);
        dropDown->setCaption(G("红色"));
    }
    // Keeps a second call from adding the colours and the palette twice.
    if (!dropDown->items().empty())
        return;
    for (const StandardColour& c : kStandardColours) {
        auto* item = new qm::TTBXItem(std::string(m.prefix) + c.suffix, G(c.captionUtf8), panel.window().windowWidget());
        item->setImageIndex(c.code);
        item->OnClick = [&panel, &m](Sender s) { colourItemClick(panel, m, s); };
        dropDown->add(item);
    }
    dropDown->addSeparator();
    auto* advanced = new qm::TTBXSubmenuItem(m.advanced, SAdvancedColor.empty() ? G("高级") : SAdvancedColor, panel.window().windowWidget());
    advanced->setImageIndex(kCodeCustom);
    dropDown->add(advanced);
    // A palette pick runs through the same handler as the seven fixed items, so both kinds of
    // colour are stored and redrawn in one place.
    panel.borderMenus().attachColourPalette(paletteNo, dropDown, advanced, [&panel, &m](Sender s) { colourItemClick(panel, m, s); });
}

// ---- panel values ---------------------------------------------------------

// Stores v into the current area's field and redraws, unless code is filling.
void store(ClockPanel& panel, AreaField field, int v)
{
    // The check sits here so that binders which only call store() need none of their own. Anything
    // they do besides storing, such as moving the focus, still happens while code fills the
    // panels.
    if (filling())
        return;
    (program().*field)[CurAreaNo] = v;
    redraw(panel);
}

void storeText(ClockPanel& panel, PerArea<std::string> TjiemuProp::*field, const std::string& v)
{
    if (filling())
        return;
    (program().*field)[CurAreaNo] = v;
    redraw(panel);
}

// A "show" check box with its format combo: format = index + 1 while ticked,
// else 0; the combo is usable exactly while the box is ticked.
void bindShowBox(ClockPanel& panel, qm::TCheckBox* box, qm::TComboBox* combo, AreaField field)
{
    box->OnClick = [&panel, box, combo, field](Sender) {
        if (filling())
            return;
        // This comes after the check, so while code fills the panel the combo's enabled state is
        // left alone and the filling code has to set it. With the box ticked and the third format
        // chosen (index 2) the field gets 3; unticking stores 0, and the combo still remembers its
        // choice for the next tick.
        combo->setEnabled(box->Checked());
        (program().*field)[CurAreaNo] = box->Checked() ? combo->ItemIndex() + 1 : 0;
        redraw(panel);
    };
}

// A format combo: format = index + 1; the focus goes back to the tree.
void bindFormatCombo(ClockPanel& panel, qm::TComboBox* combo, AreaField field)
{
    combo->OnChange = [&panel, combo, field](Sender) {
        // The added 1 keeps 0 free for "not shown", the value the show box stores when it is
        // unticked. The first entry is therefore stored as 1.
        store(panel, field, combo->ItemIndex() + 1);
        focusTree(panel);
    };
}

void bindComboIndex(ClockPanel& panel, qm::TComboBox* combo, AreaField field, bool focus)
{
    // Stores the plain index without adding 1, so 0 is a real choice here, unlike in the format
    // combos.
    combo->OnChange = [&panel, combo, field, focus](Sender) {
        store(panel, field, combo->ItemIndex());
        if (focus)
            focusTree(panel);
    };
}

void bindSpin(ClockPanel& panel, qm::TSpinEdit* spin, AreaField field)
{
    spin->OnChange = [&panel, spin, field](Sender) { store(panel, field, spin->Value()); };
}

// A countdown unit box: its label edit follows it even while code fills.
void bindUnitBox(ClockPanel& panel, qm::TCheckBox* box, qm::TEdit* label, AreaField field)
{
    box->OnClick = [&panel, box, label, field](Sender) {
        label->setEnabled(box->Checked());
        store(panel, field, box->Checked() ? 1 : 0);
    };
}

// SZSZ_CB_ZTChange: the font word of the fixed text (and of the digital
// clock's lines).
void fontWordChange(ClockPanel& panel, qm::TComboBox* combo)
{
    if (!filling()) {
        TjiemuProp& j = program();
        j.AreaFontName[CurAreaNo] = combo->Text();
        // The digital clock has one font combo for all its text, so its choice also goes to
        // AreaDateFont. The dial sets that field from a combo of its own, MNSZ_RQ_ZT, and must not
        // have it overwritten here.
        if (combo == panel.controls().SZSZ_CB_ZT)
            j.AreaDateFont[CurAreaNo] = combo->Text();
        redraw(panel);
    }
    focusTree(panel);
}

// SZSZ_CB_ZTDXChange: the size of the fixed text; on the digital clock and
// the countdown also the size their lines are measured with.
void fontSizeChange(ClockPanel& panel, qm::TComboBox* combo)
{
    if (!filling()) {
        TjiemuProp& j = program();
        // What is stored is the position in the size list, not the size itself, so reordering
        // clockFontSizeItems() would change the meaning of stored records.
        j.AreaFontSize[CurAreaNo] = combo->ItemIndex();
        // The dial is left out because its AreaKeepSize comes from a separate combo, MNSZ_RQ_ZTDX.
        if (combo != panel.controls().MNSZ_CB_ZTDX)
            j.AreaKeepSize[CurAreaNo] = combo->ItemIndex();
        redraw(panel);
    }
    focusTree(panel);
}

// DDJS_DP_RQChange: the countdown's target date and time.
void targetChange(ClockPanel& panel)
{
    if (filling())
        return;
    // Has to come before the time is read, so that the time picker already stands on the chosen
    // day. The date stored below is taken from the date picker, and the time picker gives only
    // hour, minute and second.
    panel.moveTimePickerToTargetDay();
    const qm::TimeOfDay time = panel.controls().DDJS_DP_SJ->Time();
    storeCountdownTarget(program(), CurAreaNo, panel.controls().DDJS_DP_RQ->Date(), ClockTime{time.hour, time.minute, time.second},
                         qm::LocaleFormats::instance());
    redraw(panel);
}

// E_TSChange: the countdown's unit labels (drawn from the edits, stored after).
void unitLabelChange(ClockPanel& panel)
{
    if (filling())
        return;
    redraw(panel);
    // All four labels are written whichever edit changed, so the record always matches the whole
    // row of edits.
    TjiemuProp& j = program();
    j.AreaDayLabel[CurAreaNo] = panel.controls().E_TS->Text();
    j.AreaHourLabel[CurAreaNo] = panel.controls().E_XS->Text();
    j.AreaMinuteLabel[CurAreaNo] = panel.controls().E_FZ->Text();
    j.AreaSecondLabel[CurAreaNo] = panel.controls().E_MZ->Text();
}

// ---- the form's own values ------------------------------------------------

void fillIfEmpty(qm::TComboBox* combo, const std::vector<std::string>& items, int index)
{
    // A combo that already has items keeps both its list and its selection; the index applies only
    // to a list filled here.
    if (combo->itemCount() > 0)
        return;
    combo->setItems(items);
    combo->setItemIndex(index);
}

// The last number is included: numberItems(59) gives 60 entries, "0" to "59". Each entry's index
// equals its number, which lets the minutes combo store its index directly as minutes.
std::vector<std::string> numberItems(int last)
{
    std::vector<std::string> items;
    for (int i = 0; i <= last; ++i)
        items.push_back(std::to_string(i));
    return items;
}

void setRange(qm::TSpinEdit* spin, int lo, int hi)
{
    spin->setMinValue(lo);
    spin->setMaxValue(hi);
}

// The panels' lists, ranges and initial values, unless they already hold
// them (they are filled once, before any handler is bound).
void formDefaults(ClockPanelParts& p)
{
    // Must be read before the lists are filled, because filling SZSZ_CB_SFM below would make a
    // first run look like a later one.
    const bool fresh = p.SZSZ_CB_SFM->itemCount() == 0;
    for (qm::TComboBox* c : {p.SZSZ_CB_ZT, p.MNSZ_CB_ZT, p.MNSZ_RQ_ZT, p.DJS_CB_ZT})
        fillIfEmpty(c, clockFontItems(), 0);
    for (qm::TComboBox* c : {p.SZSZ_CB_ZTDX, p.MNSZ_CB_ZTDX, p.MNSZ_RQ_ZTDX, p.DJS_CB_ZTDX})
        fillIfEmpty(c, clockFontSizeItems(), 0);
    fillIfEmpty(p.SZSZ_CB_NYR, dateFormatItems(), kFreshDateIndex);
    fillIfEmpty(p.MNSZ_CB_NYR, dateFormatItems(), kFreshDateIndex);
    fillIfEmpty(p.SZSZ_CB_XQ, weekFormatItems(), kFreshWeekIndex);
    fillIfEmpty(p.MNSZ_CB_XQ, weekFormatItems(), kFreshWeekIndex);
    fillIfEmpty(p.SZSZ_CB_SFM, timeFormatItems(), kFreshDigitalTimeIndex);
    fillIfEmpty(p.MNSZ_CB_SFM, timeFormatItems(), kFreshDialTimeIndex);
    fillIfEmpty(p.MNSZ_CB_SC, offsetSignItems(), 0);
    fillIfEmpty(p.SZSZ_CB_SC, offsetSignItems(), 0);
    fillIfEmpty(p.SZSZ_CB_FZ, numberItems(59), 0);
    fillIfEmpty(p.MNSZ_CB_369XZ, MNSZ_CB_369XZ_items(), 1);
    fillIfEmpty(p.MNSZ_CB_ZDXZ, MNSZ_CB_ZDXZ_items(), 1);
    fillIfEmpty(p.MNSZ_CB_FDXZ, MNSZ_CB_FDXZ_items(), 0);
    if (p.SZSZ_GP_HXZ->Items().empty())
        p.SZSZ_GP_HXZ->setItems(SZSZ_GP_HXZ_items());
    if (p.DJS_GP_HXZ->Items().empty())
        p.DJS_GP_HXZ->setItems(SZSZ_GP_HXZ_items());
    for (qm::TSpinEdit* s : {p.MNSZ_SP_369DX, p.MNSZ_SP_ZDDX, p.MNSZ_SP_FDDX, p.MNSZ_SP_SZDX, p.MNSZ_SP_FZDX,
                             p.MNSZ_SP_MZDX})
        setRange(s, kDialSizeMin, kDialSizeMax);
    setRange(p.MNSZ_SP_XS, 0, kOffsetHoursMax);
    setRange(p.SZSZ_SP_XS, 0, kOffsetHoursMax);
    setRange(p.MNSZ_SP_FZ, 0, kOffsetMinutesMax);
    // The digital clock shows no time offset; only the dial has its own.
    p.SZSZ_SP_XS->hide();
    p.SZSZ_CB_FZ->hide();
    p.SZSZ_CB_SC->hide();
    // The ranges and the hiding above are applied on each call, but the selections, ticks and
    // sizes below only on the first, so a later call does not undo the user's choices.
    if (!fresh)
        return;
    p.SZSZ_GP_HXZ->setItemIndex(0);
    p.DJS_GP_HXZ->setItemIndex(0);
    p.SZSZ_CK_SFM->setChecked(true);
    p.DJS_CK_DW->setChecked(true);
    p.DJS_CK_T->setChecked(true);
    p.DJS_CK_X->setChecked(true);
    p.MNSZ_SP_369DX->setValue(2);
    p.MNSZ_SP_ZDDX->setValue(1);
    p.MNSZ_SP_FDDX->setValue(0);
    p.MNSZ_SP_SZDX->setValue(3);
    p.MNSZ_SP_FZDX->setValue(2);
    p.MNSZ_SP_MZDX->setValue(1);
    const std::array<std::pair<qm::TEdit*, const char*>, 4> labels = {
        {{p.E_TS, "天"}, {p.E_XS, "小时"}, {p.E_FZ, "分"}, {p.E_MZ, "秒"}}};
    // A label edit that already holds text keeps it.
    for (const auto& [edit, text] : labels)
        if (edit->Text().empty())
            edit->setText(G(text));
}

} // namespace


void ClockPanel::focusTree()
{
    docks->RzCheckTree1->setFocus();
}

// Palette numbers outside 3 to 18 are ignored, as only these belong to the clock menus. Note the
// changed order: this takes row, then column, and the call it makes passes column, then row.
void ClockPanel::TBXColorPaletteCellClick(int palette, int row, int column)
{
    if (palette >= 3 && palette <= 18)
        panels.borders->TBXColorPaletteCellClick(palette, column, row);
}

void ClockPanel::E_TSChange(qm::Sender)
{
    unitLabelChange(*this);
}

void ClockPanel::connect()
{
    // The handlers below copy this raw pointer or the control pointers read from it, so the parts
    // and their controls must stay in place for as long as events can arrive.
    ClockPanelParts* p = clockPanels.get();
    formDefaults(*p);
    const auto& menus = colourMenus();
    for (std::size_t i = 0; i < menus.size(); ++i)
        buildColourMenu(*this, menus[i], static_cast<int>(i) + 3);

    using J = TjiemuProp;
    // The digital clock and the countdown share AreaMultiLine.
    p->SZSZ_GP_HXZ->OnClick = [this, p](Sender) { store(*this, &J::AreaMultiLine, p->SZSZ_GP_HXZ->ItemIndex()); };
    p->DJS_GP_HXZ->OnClick = [this, p](Sender) { store(*this, &J::AreaMultiLine, p->DJS_GP_HXZ->ItemIndex()); };

    bindShowBox(*this, p->SZSZ_CK_NYR, p->SZSZ_CB_NYR, &J::AreaDateFormat);
    bindShowBox(*this, p->SZSZ_CK_XQ, p->SZSZ_CB_XQ, &J::AreaWeekFormat);
    bindShowBox(*this, p->SZSZ_CK_SFM, p->SZSZ_CB_SFM, &J::AreaTimeFormat);
    bindShowBox(*this, p->MNSZ_CK_NYR, p->MNSZ_CB_NYR, &J::AreaDateFormat);
    bindShowBox(*this, p->MNSZ_CK_XQ, p->MNSZ_CB_XQ, &J::AreaWeekFormat);
    bindShowBox(*this, p->MNSZ_CK_SFM, p->MNSZ_CB_SFM, &J::AreaTimeFormat);

    for (qm::TComboBox* c : {p->SZSZ_CB_NYR, p->MNSZ_CB_NYR})
        bindFormatCombo(*this, c, &J::AreaDateFormat);
    for (qm::TComboBox* c : {p->SZSZ_CB_XQ, p->MNSZ_CB_XQ})
        bindFormatCombo(*this, c, &J::AreaWeekFormat);
    for (qm::TComboBox* c : {p->SZSZ_CB_SFM, p->MNSZ_CB_SFM})
        bindFormatCombo(*this, c, &J::AreaTimeFormat);
    // The sign of the time offset is kept in AreaHalfWidth, as an index into offsetSignItems();
    // the hours and minutes bound next hold only the amount.
    for (qm::TComboBox* c : {p->MNSZ_CB_SC, p->SZSZ_CB_SC})
        bindComboIndex(*this, c, &J::AreaHalfWidth, true);

    for (qm::TSpinEdit* s : {p->MNSZ_SP_XS, p->SZSZ_SP_XS})
        bindSpin(*this, s, &J::AreaOffsetHours);
    bindSpin(*this, p->MNSZ_SP_FZ, &J::AreaOffsetMinutes);
    // The digital clock's offset controls are hidden by formDefaults() but are bound to the same
    // fields as the dial's.
    bindComboIndex(*this, p->SZSZ_CB_FZ, &J::AreaOffsetMinutes, false);

    for (qm::TEdit* e : {p->MNSZ_E_GDWB, p->SZSZ_E_GDWB, p->DJS_E_GDWB})
        e->OnChange = [this, e](Sender) { storeText(*this, &J::AreaText, e->Text()); };
    for (qm::TComboBox* c : {p->MNSZ_CB_ZT, p->SZSZ_CB_ZT, p->DJS_CB_ZT})
        c->OnChange = [this, c](Sender) { fontWordChange(*this, c); };
    for (qm::TComboBox* c : {p->MNSZ_CB_ZTDX, p->SZSZ_CB_ZTDX, p->DJS_CB_ZTDX})
        c->OnChange = [this, c](Sender) { fontSizeChange(*this, c); };
    // The dial's second font combo and the size combo after it write AreaDateFont and
    // AreaKeepSize, the two fields that the digital clock fills from its single pair of combos.
    p->MNSZ_RQ_ZT->OnChange = [this, p](Sender) {
        storeText(*this, &J::AreaDateFont, p->MNSZ_RQ_ZT->Text());
        focusTree();
    };
    bindComboIndex(*this, p->MNSZ_RQ_ZTDX, &J::AreaKeepSize, true);

    bindComboIndex(*this, p->MNSZ_CB_369XZ, &J::AreaMark369Shape, false);
    bindComboIndex(*this, p->MNSZ_CB_ZDXZ, &J::AreaHourMarkShape, false);
    bindComboIndex(*this, p->MNSZ_CB_FDXZ, &J::AreaMinuteMarkShape, false);
    bindSpin(*this, p->MNSZ_SP_369DX, &J::AreaMark369Size);
    bindSpin(*this, p->MNSZ_SP_ZDDX, &J::AreaHourMarkSize);
    bindSpin(*this, p->MNSZ_SP_FDDX, &J::AreaMinuteMarkSize);
    // The hour and minute hands keep their spin values in AreaClearMode and AreaClearSpeed,
    // whatever those names suggest; only the second hand has a field named after it.
    bindSpin(*this, p->MNSZ_SP_SZDX, &J::AreaClearMode);
    bindSpin(*this, p->MNSZ_SP_FZDX, &J::AreaClearSpeed);
    bindSpin(*this, p->MNSZ_SP_MZDX, &J::AreaSecondHandWidth);

    p->DJS_CK_DW->OnClick = [this, p](Sender) { store(*this, &J::AreaShowUnits, p->DJS_CK_DW->Checked() ? 1 : 0); };
    bindUnitBox(*this, p->DJS_CK_T, p->E_TS, &J::AreaShowDays);
    bindUnitBox(*this, p->DJS_CK_X, p->E_XS, &J::AreaShowHours);
    bindUnitBox(*this, p->DSJ_CK_F, p->E_FZ, &J::AreaShowMinutes);
    bindUnitBox(*this, p->DJS_CK_M, p->E_MZ, &J::AreaShowSeconds);
    // One handler serves both pickers, since the target is stored as a date and time together and
    // a change to either needs both values.
    for (qm::TDateTimePicker* picker : {p->DDJS_DP_RQ, p->DDJS_DP_SJ})
        picker->OnChange = [this](Sender) { targetChange(*this); };
    for (qm::TEdit* e : {p->E_TS, p->E_XS, p->E_FZ, p->E_MZ})
        e->OnChange = [this](Sender s) { E_TSChange(s); };
}
