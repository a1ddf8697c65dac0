// The clock property panels: every control that shapes a clock stores its
// value into the current area's record and redraws the area at once. While
// code fills the panels (EditMode "Programmode") the handlers store nothing.
#include "window/clockmedia/clock_area.h"

#include <array>
#include <functional>
#include <string>

#include "clockmedia/clock_colors.h"
#include "clockmedia/clock_formats.h"
#include "clockmedia/clock_inputs.h"
#include "window/mainform.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dispatch.h"

namespace clockarea {
namespace {

using qm::Sender;

bool filling()
{
    return EditMode == kProgrammode;
}

TjiemuProp& program()
{
    return currentProgram();
}

void redraw(TMAINForm& form)
{
    shizhonggonggongchuli(form);
}

void focusTree(TMAINForm& form)
{
    form.docks->RzCheckTree1->setFocus();
}

// ---- colour menus ---------------------------------------------------------

using AreaField = PerArea<std::int32_t> TjiemuProp::*;

// One colour menu: its toolbar and drop-down, the dial's twin of a menu the
// two clock panels share, and the record field it stores.
struct ColourMenu {
    const char* prefix;                          // names of its items
    qm::TTBXToolbar* ClockPanelParts::*toolbar;
    qm::TTBXSubmenuItem* ClockPanelParts::*dropDown;
    qm::TTBXSubmenuItem* ClockPanelParts::*dialDropDown;   // shared handlers only
    AreaField field;
    bool fixedText;                              // also resets AreaBackground
    const char* advanced;                        // its "高级" submenu holding the palette
};

// The palettes 3..18 in order, each the menu it belongs to.
const std::array<ColourMenu, 16>& colourMenus()
{
    using F = ClockPanelParts;
    using J = TjiemuProp;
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
qm::TTBXSubmenuItem* ownDropDown(TMAINForm& form, const ColourMenu& m)
{
    const bool dial = std::string_view(m.prefix).starts_with("MN");
    return form.clockPanels.get()->*(m.dialDropDown && dial ? m.dialDropDown : m.dropDown);
}

// A click on a colour item (or a palette's call with the "高级" submenu).
void colourItemClick(TMAINForm& form, const ColourMenu& m, Sender sender)
{
    if (filling())
        return;
    qm::TTBXSubmenuItem* dropDown = form.clockPanels.get()->*m.dropDown;
    if (m.dialDropDown) {
        // Shared by the digital and dial panels: the Sender's name says which.
        qm::TTBXSubmenuItem* dial = form.clockPanels.get()->*m.dialDropDown;
        dropDown->setFontColor(0);
        dial->setFontColor(0);
        if (sender.object && sender.object->Name.starts_with("MN"))
            dropDown = dial;
    } else {
        dropDown->setFontColor(0);
    }
    if (auto* item = sender.as<qm::TTBXItem>()) {
        dropDown->setImageIndex(item->ImageIndex());
        dropDown->setCaption(item->Caption());
    }
    // A custom colour shows on the drop-down's caption.
    if (dropDown->ImageIndex() == kCodeCustom)
        dropDown->setFontColor(clockColor(kCodeCustom, dropDown->Tag, PaletteColors));
    int code = dropDown->ImageIndex();
    if (dropDown->Caption() == SAdvancedColor)
        code += dropDown->Tag;
    TjiemuProp& j = program();
    if (m.fixedText)
        j.AreaBackground[CurAreaNo] = 0;
    (j.*m.field)[CurAreaNo] = code;
    redraw(form);
}

struct StandardColour {
    const char* suffix;
    const char* captionUtf8;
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
void buildColourMenu(TMAINForm& form, const ColourMenu& m, int paletteNo)
{
    qm::TTBXToolbar* toolbar = form.clockPanels.get()->*m.toolbar;
    qm::TTBXSubmenuItem* dropDown = ownDropDown(form, m);
    if (!toolbar->actions().contains(dropDown))
        toolbar->add(dropDown);
    if (dropDown->ImageIndex() < 0) {
        dropDown->setImageIndex(kCodeRed);
        dropDown->setCaption(G("红色"));
    }
    if (!dropDown->items().empty())
        return;
    for (const StandardColour& c : kStandardColours) {
        auto* item = new qm::TTBXItem(std::string(m.prefix) + c.suffix, G(c.captionUtf8), &form);
        item->setImageIndex(c.code);
        item->OnClick = [&form, &m](Sender s) { colourItemClick(form, m, s); };
        dropDown->add(item);
    }
    dropDown->addSeparator();
    auto* advanced = new qm::TTBXSubmenuItem(m.advanced, SAdvancedColor.empty() ? G("高级") : SAdvancedColor, &form);
    advanced->setImageIndex(kCodeCustom);
    dropDown->add(advanced);
    form.attachColourPalette(paletteNo, dropDown, advanced, [&form, &m](Sender s) { colourItemClick(form, m, s); });
}

// ---- panel values ---------------------------------------------------------

// Stores v into the current area's field and redraws, unless code is filling.
void store(TMAINForm& form, AreaField field, int v)
{
    if (filling())
        return;
    (program().*field)[CurAreaNo] = v;
    redraw(form);
}

void storeText(TMAINForm& form, PerArea<std::string> TjiemuProp::*field, const std::string& v)
{
    if (filling())
        return;
    (program().*field)[CurAreaNo] = v;
    redraw(form);
}

// A "show" check box with its format combo: format = index + 1 while ticked,
// else 0; the combo is usable exactly while the box is ticked.
void bindShowBox(TMAINForm& form, qm::TCheckBox* box, qm::TComboBox* combo, AreaField field)
{
    box->OnClick = [&form, box, combo, field](Sender) {
        if (filling())
            return;
        combo->setEnabled(box->Checked());
        (program().*field)[CurAreaNo] = box->Checked() ? combo->ItemIndex() + 1 : 0;
        redraw(form);
    };
}

// A format combo: format = index + 1; the focus goes back to the tree.
void bindFormatCombo(TMAINForm& form, qm::TComboBox* combo, AreaField field)
{
    combo->OnChange = [&form, combo, field](Sender) {
        store(form, field, combo->ItemIndex() + 1);
        focusTree(form);
    };
}

void bindComboIndex(TMAINForm& form, qm::TComboBox* combo, AreaField field, bool focus)
{
    combo->OnChange = [&form, combo, field, focus](Sender) {
        store(form, field, combo->ItemIndex());
        if (focus)
            focusTree(form);
    };
}

void bindSpin(TMAINForm& form, qm::TSpinEdit* spin, AreaField field)
{
    spin->OnChange = [&form, spin, field](Sender) { store(form, field, spin->Value()); };
}

// A countdown unit box: its label edit follows it even while code fills.
void bindUnitBox(TMAINForm& form, qm::TCheckBox* box, qm::TEdit* label, AreaField field)
{
    box->OnClick = [&form, box, label, field](Sender) {
        label->setEnabled(box->Checked());
        store(form, field, box->Checked() ? 1 : 0);
    };
}

// SZSZ_CB_ZTChange: the font word of the fixed text (and of the digital
// clock's lines).
void fontWordChange(TMAINForm& form, qm::TComboBox* combo)
{
    if (!filling()) {
        TjiemuProp& j = program();
        j.AreaFontName[CurAreaNo] = combo->Text();
        if (combo == form.clockPanels->SZSZ_CB_ZT)
            j.AreaDateFont[CurAreaNo] = combo->Text();
        redraw(form);
    }
    focusTree(form);
}

// SZSZ_CB_ZTDXChange: the size of the fixed text; on the digital clock and
// the countdown also the size their lines are measured with.
void fontSizeChange(TMAINForm& form, qm::TComboBox* combo)
{
    if (!filling()) {
        TjiemuProp& j = program();
        j.AreaFontSize[CurAreaNo] = combo->ItemIndex();
        if (combo != form.clockPanels->MNSZ_CB_ZTDX)
            j.AreaKeepSize[CurAreaNo] = combo->ItemIndex();
        redraw(form);
    }
    focusTree(form);
}

// DDJS_DP_RQChange: the countdown's target date and time.
void targetChange(TMAINForm& form)
{
    if (filling())
        return;
    moveTimePickerToTargetDay(form);
    const qm::TimeOfDay time = form.clockPanels->DDJS_DP_SJ->Time();
    storeCountdownTarget(program(), CurAreaNo, form.clockPanels->DDJS_DP_RQ->Date(), ClockTime{time.hour, time.minute, time.second},
                         qm::LocaleFormats::instance());
    redraw(form);
}

// E_TSChange: the countdown's unit labels (drawn from the edits, stored after).
void unitLabelChange(TMAINForm& form)
{
    if (filling())
        return;
    redraw(form);
    TjiemuProp& j = program();
    j.AreaDayLabel[CurAreaNo] = form.clockPanels->E_TS->Text();
    j.AreaHourLabel[CurAreaNo] = form.clockPanels->E_XS->Text();
    j.AreaMinuteLabel[CurAreaNo] = form.clockPanels->E_FZ->Text();
    j.AreaSecondLabel[CurAreaNo] = form.clockPanels->E_MZ->Text();
}

// ---- the form's own values ------------------------------------------------

void fillIfEmpty(qm::TComboBox* combo, const std::vector<std::string>& items, int index)
{
    if (combo->itemCount() > 0)
        return;
    combo->setItems(items);
    combo->setItemIndex(index);
}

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
void formDefaults(TMAINForm& f)
{
    const bool fresh = f.clockPanels->SZSZ_CB_SFM->itemCount() == 0;
    for (qm::TComboBox* c : {f.clockPanels->SZSZ_CB_ZT, f.clockPanels->MNSZ_CB_ZT, f.clockPanels->MNSZ_RQ_ZT, f.clockPanels->DJS_CB_ZT})
        fillIfEmpty(c, clockFontItems(), 0);
    for (qm::TComboBox* c : {f.clockPanels->SZSZ_CB_ZTDX, f.clockPanels->MNSZ_CB_ZTDX, f.clockPanels->MNSZ_RQ_ZTDX, f.clockPanels->DJS_CB_ZTDX})
        fillIfEmpty(c, clockFontSizeItems(), 0);
    fillIfEmpty(f.clockPanels->SZSZ_CB_NYR, dateFormatItems(), kFreshDateIndex);
    fillIfEmpty(f.clockPanels->MNSZ_CB_NYR, dateFormatItems(), kFreshDateIndex);
    fillIfEmpty(f.clockPanels->SZSZ_CB_XQ, weekFormatItems(), kFreshWeekIndex);
    fillIfEmpty(f.clockPanels->MNSZ_CB_XQ, weekFormatItems(), kFreshWeekIndex);
    fillIfEmpty(f.clockPanels->SZSZ_CB_SFM, timeFormatItems(), kFreshDigitalTimeIndex);
    fillIfEmpty(f.clockPanels->MNSZ_CB_SFM, timeFormatItems(), kFreshDialTimeIndex);
    fillIfEmpty(f.clockPanels->MNSZ_CB_SC, offsetSignItems(), 0);
    fillIfEmpty(f.clockPanels->SZSZ_CB_SC, offsetSignItems(), 0);
    fillIfEmpty(f.clockPanels->SZSZ_CB_FZ, numberItems(59), 0);
    fillIfEmpty(f.clockPanels->MNSZ_CB_369XZ, MNSZ_CB_369XZ_items(), 1);
    fillIfEmpty(f.clockPanels->MNSZ_CB_ZDXZ, MNSZ_CB_ZDXZ_items(), 1);
    fillIfEmpty(f.clockPanels->MNSZ_CB_FDXZ, MNSZ_CB_FDXZ_items(), 0);
    if (f.clockPanels->SZSZ_GP_HXZ->Items().empty())
        f.clockPanels->SZSZ_GP_HXZ->setItems(SZSZ_GP_HXZ_items());
    if (f.clockPanels->DJS_GP_HXZ->Items().empty())
        f.clockPanels->DJS_GP_HXZ->setItems(SZSZ_GP_HXZ_items());
    for (qm::TSpinEdit* s : {f.clockPanels->MNSZ_SP_369DX, f.clockPanels->MNSZ_SP_ZDDX, f.clockPanels->MNSZ_SP_FDDX, f.clockPanels->MNSZ_SP_SZDX, f.clockPanels->MNSZ_SP_FZDX,
                             f.clockPanels->MNSZ_SP_MZDX})
        setRange(s, kDialSizeMin, kDialSizeMax);
    setRange(f.clockPanels->MNSZ_SP_XS, 0, kOffsetHoursMax);
    setRange(f.clockPanels->SZSZ_SP_XS, 0, kOffsetHoursMax);
    setRange(f.clockPanels->MNSZ_SP_FZ, 0, kOffsetMinutesMax);
    // The digital clock shows no time offset; only the dial has its own.
    f.clockPanels->SZSZ_SP_XS->hide();
    f.clockPanels->SZSZ_CB_FZ->hide();
    f.clockPanels->SZSZ_CB_SC->hide();
    if (!fresh)
        return;
    f.clockPanels->SZSZ_GP_HXZ->setItemIndex(0);
    f.clockPanels->DJS_GP_HXZ->setItemIndex(0);
    f.clockPanels->SZSZ_CK_SFM->setChecked(true);
    f.clockPanels->DJS_CK_DW->setChecked(true);
    f.clockPanels->DJS_CK_T->setChecked(true);
    f.clockPanels->DJS_CK_X->setChecked(true);
    f.clockPanels->MNSZ_SP_369DX->setValue(2);
    f.clockPanels->MNSZ_SP_ZDDX->setValue(1);
    f.clockPanels->MNSZ_SP_FDDX->setValue(0);
    f.clockPanels->MNSZ_SP_SZDX->setValue(3);
    f.clockPanels->MNSZ_SP_FZDX->setValue(2);
    f.clockPanels->MNSZ_SP_MZDX->setValue(1);
    const std::array<std::pair<qm::TEdit*, const char*>, 4> labels = {
        {{f.clockPanels->E_TS, "天"}, {f.clockPanels->E_XS, "小时"}, {f.clockPanels->E_FZ, "分"}, {f.clockPanels->E_MZ, "秒"}}};
    for (const auto& [edit, text] : labels)
        if (edit->Text().empty())
            edit->setText(G(text));
}

} // namespace

void TBXColorPaletteCellClick(TMAINForm& form, int palette, int row, int column)
{
    if (palette >= 3 && palette <= 18)
        form.TBXColorPaletteCellClick(palette, column, row);
}

void attachClockPanels(TMAINForm& form)
{
    TMAINForm& f = form;
    formDefaults(f);
    const auto& menus = colourMenus();
    for (std::size_t i = 0; i < menus.size(); ++i)
        buildColourMenu(f, menus[i], static_cast<int>(i) + 3);

    using J = TjiemuProp;
    f.clockPanels->SZSZ_GP_HXZ->OnClick = [&f](Sender) { store(f, &J::AreaMultiLine, f.clockPanels->SZSZ_GP_HXZ->ItemIndex()); };
    f.clockPanels->DJS_GP_HXZ->OnClick = [&f](Sender) { store(f, &J::AreaMultiLine, f.clockPanels->DJS_GP_HXZ->ItemIndex()); };

    bindShowBox(f, f.clockPanels->SZSZ_CK_NYR, f.clockPanels->SZSZ_CB_NYR, &J::AreaDateFormat);
    bindShowBox(f, f.clockPanels->SZSZ_CK_XQ, f.clockPanels->SZSZ_CB_XQ, &J::AreaWeekFormat);
    bindShowBox(f, f.clockPanels->SZSZ_CK_SFM, f.clockPanels->SZSZ_CB_SFM, &J::AreaTimeFormat);
    bindShowBox(f, f.clockPanels->MNSZ_CK_NYR, f.clockPanels->MNSZ_CB_NYR, &J::AreaDateFormat);
    bindShowBox(f, f.clockPanels->MNSZ_CK_XQ, f.clockPanels->MNSZ_CB_XQ, &J::AreaWeekFormat);
    bindShowBox(f, f.clockPanels->MNSZ_CK_SFM, f.clockPanels->MNSZ_CB_SFM, &J::AreaTimeFormat);

    for (qm::TComboBox* c : {f.clockPanels->SZSZ_CB_NYR, f.clockPanels->MNSZ_CB_NYR})
        bindFormatCombo(f, c, &J::AreaDateFormat);
    for (qm::TComboBox* c : {f.clockPanels->SZSZ_CB_XQ, f.clockPanels->MNSZ_CB_XQ})
        bindFormatCombo(f, c, &J::AreaWeekFormat);
    for (qm::TComboBox* c : {f.clockPanels->SZSZ_CB_SFM, f.clockPanels->MNSZ_CB_SFM})
        bindFormatCombo(f, c, &J::AreaTimeFormat);
    for (qm::TComboBox* c : {f.clockPanels->MNSZ_CB_SC, f.clockPanels->SZSZ_CB_SC})
        bindComboIndex(f, c, &J::AreaHalfWidth, true);

    for (qm::TSpinEdit* s : {f.clockPanels->MNSZ_SP_XS, f.clockPanels->SZSZ_SP_XS})
        bindSpin(f, s, &J::AreaOffsetHours);
    bindSpin(f, f.clockPanels->MNSZ_SP_FZ, &J::AreaOffsetMinutes);
    bindComboIndex(f, f.clockPanels->SZSZ_CB_FZ, &J::AreaOffsetMinutes, false);

    for (qm::TEdit* e : {f.clockPanels->MNSZ_E_GDWB, f.clockPanels->SZSZ_E_GDWB, f.clockPanels->DJS_E_GDWB})
        e->OnChange = [&f, e](Sender) { storeText(f, &J::AreaText, e->Text()); };
    for (qm::TComboBox* c : {f.clockPanels->MNSZ_CB_ZT, f.clockPanels->SZSZ_CB_ZT, f.clockPanels->DJS_CB_ZT})
        c->OnChange = [&f, c](Sender) { fontWordChange(f, c); };
    for (qm::TComboBox* c : {f.clockPanels->MNSZ_CB_ZTDX, f.clockPanels->SZSZ_CB_ZTDX, f.clockPanels->DJS_CB_ZTDX})
        c->OnChange = [&f, c](Sender) { fontSizeChange(f, c); };
    f.clockPanels->MNSZ_RQ_ZT->OnChange = [&f](Sender) {
        storeText(f, &J::AreaDateFont, f.clockPanels->MNSZ_RQ_ZT->Text());
        focusTree(f);
    };
    bindComboIndex(f, f.clockPanels->MNSZ_RQ_ZTDX, &J::AreaKeepSize, true);

    bindComboIndex(f, f.clockPanels->MNSZ_CB_369XZ, &J::AreaMark369Shape, false);
    bindComboIndex(f, f.clockPanels->MNSZ_CB_ZDXZ, &J::AreaHourMarkShape, false);
    bindComboIndex(f, f.clockPanels->MNSZ_CB_FDXZ, &J::AreaMinuteMarkShape, false);
    bindSpin(f, f.clockPanels->MNSZ_SP_369DX, &J::AreaMark369Size);
    bindSpin(f, f.clockPanels->MNSZ_SP_ZDDX, &J::AreaHourMarkSize);
    bindSpin(f, f.clockPanels->MNSZ_SP_FDDX, &J::AreaMinuteMarkSize);
    bindSpin(f, f.clockPanels->MNSZ_SP_SZDX, &J::AreaClearMode);
    bindSpin(f, f.clockPanels->MNSZ_SP_FZDX, &J::AreaClearSpeed);
    bindSpin(f, f.clockPanels->MNSZ_SP_MZDX, &J::AreaSecondHandWidth);

    f.clockPanels->DJS_CK_DW->OnClick = [&f](Sender) { store(f, &J::AreaShowUnits, f.clockPanels->DJS_CK_DW->Checked() ? 1 : 0); };
    bindUnitBox(f, f.clockPanels->DJS_CK_T, f.clockPanels->E_TS, &J::AreaShowDays);
    bindUnitBox(f, f.clockPanels->DJS_CK_X, f.clockPanels->E_XS, &J::AreaShowHours);
    bindUnitBox(f, f.clockPanels->DSJ_CK_F, f.clockPanels->E_FZ, &J::AreaShowMinutes);
    bindUnitBox(f, f.clockPanels->DJS_CK_M, f.clockPanels->E_MZ, &J::AreaShowSeconds);
    for (qm::TDateTimePicker* p : {f.clockPanels->DDJS_DP_RQ, f.clockPanels->DDJS_DP_SJ})
        p->OnChange = [&f](Sender) { targetChange(f); };
    for (qm::TEdit* e : {f.clockPanels->E_TS, f.clockPanels->E_XS, f.clockPanels->E_FZ, f.clockPanels->E_MZ})
        e->OnChange = [&f](Sender s) { f.E_TSChange(s); };
}

} // namespace clockarea

void TMAINForm::E_TSChange(qm::Sender)
{
    clockarea::unitLabelChange(*this);
}
