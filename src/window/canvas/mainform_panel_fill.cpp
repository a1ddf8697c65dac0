/*
 * Copies the stored settings of one area, slot a of a program record, into the controls of its
 * editor panel. The small show helpers each put one kind of value on screen (colour, font word,
 * format, list index, position), and the fill functions for text, dial clock, digital clock and
 * countdown areas call them field by field. List values pass through listIndexOr with the list's
 * length and a fallback picked by the caller. The digital and countdown fillers take a writable
 * record, because they also hand it to clockarea functions while filling. No function here checks
 * a, so the caller must pass a valid slot.
 */
#include "window/canvas/panel_fill.h"

#include <QFont>
#include <QWidget>

#include "canvas/canvas_rules.h"
#include "clockmedia/clock_inputs.h"
#include "window/mainform.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "model/vocabulary.h"
#include "platform/locale_formats.h"

namespace qm::canvas::fill {

using qm::canvas::listIndexOr;

// Tag is written only for an advanced colour. For any other colour the item keeps the Tag of the
// area shown before, so a caller that needs 0 there has to set it itself, as the text and digital
// clock fillers do.
void showColor(qm::TTBXItem* item, std::int32_t code, bool textColourItem)
{
    const auto d = qm::canvas::colorDisplay(code, textColourItem);
    item->setImageIndex(d.imageIndex);
    if (d.advanced)
        item->Tag = d.tag;
    item->setFontColor(d.fontColor);
    item->setCaption(d.caption);
}

// The word is looked up among the list's own items, so the result follows whatever order the list
// has. The fallback is -1 here, not a real entry as in showFormat.
void showFontWord(qm::TComboBox* list, const std::string& word)
{
    list->setItemIndex(listIndexOr(qm::canvas::fontWordIndex(word, list->Items()), list->itemCount(), -1));
}

void showFormat(qm::TCheckBox* box, qm::TComboBox* list, std::int32_t format)
{
    const auto f = qm::canvas::formatRule(format);
    box->setChecked(f.checked);
    // A format without a list index leaves the list's selection as it was; only the check box and
    // the enabled state change.
    if (f.listIndex)
        list->setItemIndex(listIndexOr(*f.listIndex, list->itemCount(), 0));
    list->setEnabled(box->Checked());
}

void showIndex(qm::TComboBox* list, std::int32_t value, int fallback)
{
    list->setItemIndex(listIndexOr(value, list->itemCount(), fallback));
}

void showIndex(qm::TRadioGroup* group, std::int32_t value, int fallback)
{
    group->setItemIndex(listIndexOr(value, static_cast<int>(group->Items().size()), fallback));
}

// Height comes before width in the parameters. All four boxes have the same type, so swapped
// arguments would still compile. The position is relative to the cell's parent widget.
void showPosition(qm::TSpinEdit* x, qm::TSpinEdit* y, qm::TSpinEdit* h, qm::TSpinEdit* w, const QWidget* cell)
{
    x->setValue(cell->x());
    y->setValue(cell->y());
    h->setValue(cell->height());
    w->setValue(cell->width());
}

void fillEffectControls(WindowHost& host, const TjiemuProp& j, int a)
{
    TextPanelParts& text = *host.parts().textPanel;
    // The effect is found in the list by name, so the stored code need not match the list's order.
    // A code without a name shows the scroll-left effect.
    if (const auto name = qm::canvas::effectNameOf(j.AreaEffect[a]))
        text.CB_Fanshi->setItemIndex(text.CB_Fanshi->indexOf(*name));
    else
        text.CB_Fanshi->setItemIndex(text.CB_Fanshi->indexOf(SEffectScrollLeft));
    showIndex(text.CB_Shudu, j.AreaSpeed[a], 2);
    text.SP_Tingliu->setValue(j.AreaStay[a]);
    showIndex(text.CB_QCFanshi, j.AreaClearMode[a], 0);
    showIndex(text.CB_QCShudu, j.AreaClearSpeed[a], 1);
}

void fillTextPanel(TMAINForm& f, const TjiemuProp& j, int a)
{
    // Worked out again beside showColor because both submenu items need the tag and font colour,
    // and a colour that is not advanced must reset their Tag to 0.
    const auto colour = qm::canvas::colorDisplay(j.AreaColor[a], true);
    showColor(f.textPanel->TBXSubmenuItem39, j.AreaColor[a], true);
    f.textPanel->TBXSubmenuItem39->Tag = colour.advanced ? colour.tag : 0;
    f.menus->TBXSubmenuItem70->Tag = colour.advanced ? colour.tag : 0;
    f.textPanel->TBXSubmenuItem39->setFontColor(colour.fontColor);
    f.menus->TBXSubmenuItem70->setFontColor(colour.fontColor);
    // All three alignment buttons are released before one is pressed, so the previous area's
    // choice cannot stay down. Alignment 2 presses SpeedButton3, 3 presses SpeedButton4, and any
    // other value, such as 0 or 1, presses SpeedButton2.
    for (qm::TButton* b : {f.textPanel->SpeedButton2, f.textPanel->SpeedButton3, f.textPanel->SpeedButton4})
        b->setChecked(false);
    (j.AreaAlign[a] == 2 ? f.textPanel->SpeedButton3 : j.AreaAlign[a] == 3 ? f.textPanel->SpeedButton4 : f.textPanel->SpeedButton2)->setChecked(true);
    f.textPanel->WB_JC->setChecked(j.AreaBold[a] >= 1);
    f.textPanel->WB_XT->setChecked(j.AreaItalic[a] >= 1);
    f.textPanel->WB_XHX->setChecked(j.AreaUnderline[a] >= 1);
    // Works on a copy of the memo's font, so family and size stay as they are. The styles are read
    // from the three buttons, which therefore have to be set first.
    QFont memoFont = f.textPanel->WB_M_WB->font();
    memoFont.setBold(f.textPanel->WB_JC->isChecked());
    memoFont.setItalic(f.textPanel->WB_XT->isChecked());
    memoFont.setUnderline(f.textPanel->WB_XHX->isChecked());
    f.textPanel->WB_M_WB->setFont(memoFont);
    f.textPanel->WB_CK_DL->setChecked(j.AreaKeepSize[a] >= 1);
    showIndex(f.textPanel->WB_CB_ZTDX, j.AreaFontSize[a], 1);
    f.textPanel->WB_CB_ZT->setItemIndex(f.textPanel->WB_CB_ZT->indexOf(j.AreaFontName[a]));
    f.textPanel->WB_M_WB->setText(j.AreaText[a]);
    fillEffectControls(f, j, a);
}

// A dial clock reuses record fields that mean something else in a text area: AreaClearSpeed and
// AreaClearMode are list choices there but hand widths here. A change to how such a field is
// stored or limited touches both panels.
void fillDialClockPanel(TMAINForm& f, const TjiemuProp& j, int a)
{
    showColor(f.clockPanels->TBXSubmenuItem28, j.AreaMark369Color[a]);
    showColor(f.clockPanels->TBXSubmenuItem30, j.AreaHourMarkColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem32, j.AreaMinuteMarkColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem34, j.AreaStripLength[a]); // the hour-hand colour of a dial clock
    showColor(f.clockPanels->TBXSubmenuItem36, j.AreaMinuteHandColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem38, j.AreaSecondHandColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem26, j.AreaColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem20, j.AreaDateColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem22, j.AreaWeekColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem24, j.AreaTimeColor[a]);
    f.clockPanels->MNSZ_SP_FDDX->setValue(j.AreaMinuteMarkSize[a]);
    f.clockPanels->MNSZ_SP_ZDDX->setValue(j.AreaHourMarkSize[a]);
    f.clockPanels->MNSZ_SP_369DX->setValue(j.AreaMark369Size[a]);
    f.clockPanels->MNSZ_SP_MZDX->setValue(j.AreaSecondHandWidth[a]);
    f.clockPanels->MNSZ_SP_FZDX->setValue(j.AreaClearSpeed[a]); // minute-hand width
    f.clockPanels->MNSZ_SP_SZDX->setValue(j.AreaClearMode[a]);  // hour-hand width
    showIndex(f.clockPanels->MNSZ_CB_369XZ, j.AreaMark369Shape[a], 0);
    showIndex(f.clockPanels->MNSZ_CB_ZDXZ, j.AreaHourMarkShape[a], 0);
    showIndex(f.clockPanels->MNSZ_CB_FDXZ, j.AreaMinuteMarkShape[a], 0);
    showFontWord(f.clockPanels->MNSZ_RQ_ZT, j.AreaDateFont[a]);
    showFontWord(f.clockPanels->MNSZ_CB_ZT, j.AreaFontName[a]);
    showIndex(f.clockPanels->MNSZ_CB_ZTDX, j.AreaFontSize[a], 1);
    // AreaKeepSize serves as a list index here, while the text panel reads it as a flag: a stored
    // 3 is index 3 in this list but just a ticked box there.
    showIndex(f.clockPanels->MNSZ_RQ_ZTDX, j.AreaKeepSize[a], 1);
    f.clockPanels->MNSZ_E_GDWB->setText(j.AreaText[a]);
    showIndex(f.clockPanels->MNSZ_CB_SC, j.AreaHalfWidth[a], 0);
    f.clockPanels->MNSZ_SP_XS->setValue(j.AreaOffsetHours[a]);
    f.clockPanels->MNSZ_SP_FZ->setValue(j.AreaOffsetMinutes[a]);
    showFormat(f.clockPanels->MNSZ_CK_NYR, f.clockPanels->MNSZ_CB_NYR, j.AreaDateFormat[a]);
    showFormat(f.clockPanels->MNSZ_CK_XQ, f.clockPanels->MNSZ_CB_XQ, j.AreaWeekFormat[a]);
    showFormat(f.clockPanels->MNSZ_CK_SFM, f.clockPanels->MNSZ_CB_SFM, j.AreaTimeFormat[a]);
}

void fillDigitalClockPanel(TMAINForm& f, TjiemuProp& j, int a)
{
    showIndex(f.clockPanels->SZSZ_GP_HXZ, j.AreaMultiLine[a], 1);
    showFontWord(f.clockPanels->SZSZ_CB_ZT, j.AreaFontName[a]);
    showIndex(f.clockPanels->SZSZ_CB_ZTDX, j.AreaFontSize[a], 1);
    clockarea::storeDigitalKeepSize(j, a);
    f.clockPanels->SZSZ_E_GDWB->setText(j.AreaText[a]);
    // Cleared before showColor, which would otherwise leave an earlier area's Tag in place when
    // the new colour is not advanced.
    f.clockPanels->TBXSubmenuItem15->Tag = 0;
    f.clockPanels->TBXSubmenuItem11->Tag = 0;
    showColor(f.clockPanels->TBXSubmenuItem15, j.AreaColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem11, j.AreaDateColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem16, j.AreaWeekColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem18, j.AreaTimeColor[a]);
    showIndex(f.clockPanels->SZSZ_CB_SC, j.AreaHalfWidth[a], 0);
    f.clockPanels->SZSZ_SP_XS->setValue(j.AreaOffsetHours[a]);
    // The minute offset is a list index on this panel, whereas the dial clock panel shows the same
    // field as a plain number in a spin box.
    showIndex(f.clockPanels->SZSZ_CB_FZ, j.AreaOffsetMinutes[a], 0);
    showFormat(f.clockPanels->SZSZ_CK_NYR, f.clockPanels->SZSZ_CB_NYR, j.AreaDateFormat[a]);
    showFormat(f.clockPanels->SZSZ_CK_XQ, f.clockPanels->SZSZ_CB_XQ, j.AreaWeekFormat[a]);
    showFormat(f.clockPanels->SZSZ_CK_SFM, f.clockPanels->SZSZ_CB_SFM, j.AreaTimeFormat[a]);
}

void fillCountdownPanel(TMAINForm& f, TjiemuProp& j, int a, bool storeTarget)
{
    showIndex(f.clockPanels->DJS_CB_ZT, 1, -1);
    showIndex(f.clockPanels->DJS_GP_HXZ, j.AreaMultiLine[a], 1);
    showFontWord(f.clockPanels->DJS_CB_ZT, j.AreaFontName[a]);
    showIndex(f.clockPanels->DJS_CB_ZTDX, j.AreaFontSize[a], 1);
    f.clockPanels->DJS_E_GDWB->setText(j.AreaText[a]);
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    // Has to run before the date is parsed below, since both work on the same record with the same
    // locale.
    clockarea::localiseCountdownDate(j, a, locale);
    f.clockPanels->DDJS_DP_RQ->setDate(locale.toDate(j.AreaTargetDate[a]));
    const auto t = qm::canvas::toTime(j.AreaTargetTime[a]);
    f.clockPanels->DDJS_DP_SJ->setTime({t.hour, t.minute, t.second});
    // The target is stored from what the two pickers now hold, not from the record's texts, so the
    // pickers must be filled first. With storeTarget false this step is skipped.
    if (storeTarget) {
        const qm::TimeOfDay time = f.clockPanels->DDJS_DP_SJ->Time();
        clockarea::storeCountdownTarget(j, a, f.clockPanels->DDJS_DP_RQ->Date(), {time.hour, time.minute, time.second}, locale);
    }
    showColor(f.clockPanels->TBXSubmenuItem47, j.AreaColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem49, j.AreaDateColor[a]);
    showIndex(f.clockPanels->DJS_GP_HXZ, j.AreaMultiLine[a], 1);
    f.clockPanels->DJS_CK_DW->setChecked(j.AreaShowUnits[a] >= 1);
    f.clockPanels->E_TS->setText(j.AreaDayLabel[a]);
    f.clockPanels->E_XS->setText(j.AreaHourLabel[a]);
    f.clockPanels->E_FZ->setText(j.AreaMinuteLabel[a]);
    f.clockPanels->E_MZ->setText(j.AreaSecondLabel[a]);
    f.clockPanels->DJS_CK_T->setChecked(j.AreaShowDays[a] >= 1);
    f.clockPanels->DJS_CK_X->setChecked(j.AreaShowHours[a] >= 1);
    f.clockPanels->DSJ_CK_F->setChecked(j.AreaShowMinutes[a] >= 1);
    f.clockPanels->DJS_CK_M->setChecked(j.AreaShowSeconds[a] >= 1);
}

} // namespace qm::canvas::fill
