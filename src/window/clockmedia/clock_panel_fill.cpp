// The clock panels filled from an area record (ClockPanel::fillDialClockPanel and the others).

#include "window/clockmedia/clock_panel.h"

#include "canvas/canvas_rules.h"
#include "clockmedia/clock_inputs.h"
#include "platform/locale_formats.h"
#include "window/canvas/panel_fill.h"
#include "window/clockmedia/clock_panel_parts.h"

using namespace qm::window::fill;

// Shows one clock area by copying its fields from the record's parallel arrays into the controls,
// all at the same index a, which must be valid for them. The dial's fill only reads the record,
// while the other two also write to it and so take it non-const. The controls and colour items
// must have been created first. The meaning of a field depends on the clock kind: AreaDateColor is
// the date's colour on the clocks but the digits' colour on the countdown.
void ClockPanel::fillDialClockPanel(const TjiemuProp& j, int a)
{
    showColor(clockPanels->TBXSubmenuItem28, j.AreaMark369Color[a]);
    showColor(clockPanels->TBXSubmenuItem30, j.AreaHourMarkColor[a]);
    showColor(clockPanels->TBXSubmenuItem32, j.AreaMinuteMarkColor[a]);
    showColor(clockPanels->TBXSubmenuItem34, j.AreaStripLength[a]); // the hour-hand colour of a dial clock
    showColor(clockPanels->TBXSubmenuItem36, j.AreaMinuteHandColor[a]);
    showColor(clockPanels->TBXSubmenuItem38, j.AreaSecondHandColor[a]);
    showColor(clockPanels->TBXSubmenuItem26, j.AreaColor[a]);
    showColor(clockPanels->TBXSubmenuItem20, j.AreaDateColor[a]);
    showColor(clockPanels->TBXSubmenuItem22, j.AreaWeekColor[a]);
    showColor(clockPanels->TBXSubmenuItem24, j.AreaTimeColor[a]);
    clockPanels->MNSZ_SP_FDDX->setValue(j.AreaMinuteMarkSize[a]);
    clockPanels->MNSZ_SP_ZDDX->setValue(j.AreaHourMarkSize[a]);
    clockPanels->MNSZ_SP_369DX->setValue(j.AreaMark369Size[a]);
    clockPanels->MNSZ_SP_MZDX->setValue(j.AreaSecondHandWidth[a]);
    clockPanels->MNSZ_SP_FZDX->setValue(j.AreaClearSpeed[a]); // minute-hand width
    clockPanels->MNSZ_SP_SZDX->setValue(j.AreaClearMode[a]);  // hour-hand width
    showIndex(clockPanels->MNSZ_CB_369XZ, j.AreaMark369Shape[a], 0);
    showIndex(clockPanels->MNSZ_CB_ZDXZ, j.AreaHourMarkShape[a], 0);
    showIndex(clockPanels->MNSZ_CB_FDXZ, j.AreaMinuteMarkShape[a], 0);
    showFontWord(clockPanels->MNSZ_RQ_ZT, j.AreaDateFont[a]);
    showFontWord(clockPanels->MNSZ_CB_ZT, j.AreaFontName[a]);
    showIndex(clockPanels->MNSZ_CB_ZTDX, j.AreaFontSize[a], 1);
    // On the dial AreaKeepSize is the size of the date font, separate from AreaFontSize; on a
    // digital clock it is a copy of the font size.
    showIndex(clockPanels->MNSZ_RQ_ZTDX, j.AreaKeepSize[a], 1);
    clockPanels->MNSZ_E_GDWB->setText(j.AreaText[a]);
    // The offset is spread over three fields, and AreaHalfWidth holds the list choice that goes
    // with the hours and minutes.
    showIndex(clockPanels->MNSZ_CB_SC, j.AreaHalfWidth[a], 0);
    clockPanels->MNSZ_SP_XS->setValue(j.AreaOffsetHours[a]);
    clockPanels->MNSZ_SP_FZ->setValue(j.AreaOffsetMinutes[a]);
    showFormat(clockPanels->MNSZ_CK_NYR, clockPanels->MNSZ_CB_NYR, j.AreaDateFormat[a]);
    showFormat(clockPanels->MNSZ_CK_XQ, clockPanels->MNSZ_CB_XQ, j.AreaWeekFormat[a]);
    showFormat(clockPanels->MNSZ_CK_SFM, clockPanels->MNSZ_CB_SFM, j.AreaTimeFormat[a]);
}

void ClockPanel::fillDigitalClockPanel(TjiemuProp& j, int a)
{
    showIndex(clockPanels->SZSZ_GP_HXZ, j.AreaMultiLine[a], 1);
    showFontWord(clockPanels->SZSZ_CB_ZT, j.AreaFontName[a]);
    showIndex(clockPanels->SZSZ_CB_ZTDX, j.AreaFontSize[a], 1);
    // Writes to the record in the middle of the fill. It is handed only the record and the area
    // number, not the size list set just above.
    qm::clockarea::storeDigitalKeepSize(j, a);
    clockPanels->SZSZ_E_GDWB->setText(j.AreaText[a]);
    // Only the fixed-text and date items have their Tag cleared, and this comes before showColor()
    // is called on them.
    clockPanels->TBXSubmenuItem15->Tag = 0;
    clockPanels->TBXSubmenuItem11->Tag = 0;
    showColor(clockPanels->TBXSubmenuItem15, j.AreaColor[a]);
    showColor(clockPanels->TBXSubmenuItem11, j.AreaDateColor[a]);
    showColor(clockPanels->TBXSubmenuItem16, j.AreaWeekColor[a]);
    showColor(clockPanels->TBXSubmenuItem18, j.AreaTimeColor[a]);
    showIndex(clockPanels->SZSZ_CB_SC, j.AreaHalfWidth[a], 0);
    clockPanels->SZSZ_SP_XS->setValue(j.AreaOffsetHours[a]);
    // The stored minutes serve as a list choice here; the dial puts the same field into a spin
    // edit as a number.
    showIndex(clockPanels->SZSZ_CB_FZ, j.AreaOffsetMinutes[a], 0);
    showFormat(clockPanels->SZSZ_CK_NYR, clockPanels->SZSZ_CB_NYR, j.AreaDateFormat[a]);
    showFormat(clockPanels->SZSZ_CK_XQ, clockPanels->SZSZ_CB_XQ, j.AreaWeekFormat[a]);
    showFormat(clockPanels->SZSZ_CK_SFM, clockPanels->SZSZ_CB_SFM, j.AreaTimeFormat[a]);
}

void ClockPanel::fillCountdownPanel(TjiemuProp& j, int a, bool storeTarget)
{
    // A fixed choice that does not depend on the area. It has to stay ahead of showFontWord(), or
    // it would replace the area's own font.
    showIndex(clockPanels->DJS_CB_ZT, 1, -1);
    showIndex(clockPanels->DJS_GP_HXZ, j.AreaMultiLine[a], 1);
    showFontWord(clockPanels->DJS_CB_ZT, j.AreaFontName[a]);
    showIndex(clockPanels->DJS_CB_ZTDX, j.AreaFontSize[a], 1);
    clockPanels->DJS_E_GDWB->setText(j.AreaText[a]);
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    // Must precede toDate(), which reads the text by the same locale: where today's date is
    // written with slashes, 2030-01-01 first becomes 2030/01/01.
    qm::clockarea::localiseCountdownDate(j, a, locale);
    // If this throws, font, layout and fixed text already show the new area, while colours, units
    // and labels below still show the earlier one.
    clockPanels->DDJS_DP_RQ->setDate(locale.toDate(j.AreaTargetDate[a]));
    const auto t = qm::canvas::toTime(j.AreaTargetTime[a]);
    clockPanels->DDJS_DP_SJ->setTime({t.hour, t.minute, t.second});
    if (storeTarget) {
        // Reads the pickers back instead of reusing t, so the record gets what the controls really
        // hold.
        const qm::TimeOfDay time = clockPanels->DDJS_DP_SJ->Time();
        qm::clockarea::storeCountdownTarget(j, a, clockPanels->DDJS_DP_RQ->Date(), {time.hour, time.minute, time.second}, locale);
    }
    showColor(clockPanels->TBXSubmenuItem47, j.AreaColor[a]);
    showColor(clockPanels->TBXSubmenuItem49, j.AreaDateColor[a]);
    showIndex(clockPanels->DJS_GP_HXZ, j.AreaMultiLine[a], 1);
    // Any value from 1 up counts as on; 0 and negative values clear the box. The four unit boxes
    // below follow the same rule.
    clockPanels->DJS_CK_DW->setChecked(j.AreaShowUnits[a] >= 1);
    // Labels are filled even for units that are switched off.
    clockPanels->E_TS->setText(j.AreaDayLabel[a]);
    clockPanels->E_XS->setText(j.AreaHourLabel[a]);
    clockPanels->E_FZ->setText(j.AreaMinuteLabel[a]);
    clockPanels->E_MZ->setText(j.AreaSecondLabel[a]);
    clockPanels->DJS_CK_T->setChecked(j.AreaShowDays[a] >= 1);
    clockPanels->DJS_CK_X->setChecked(j.AreaShowHours[a] >= 1);
    clockPanels->DSJ_CK_F->setChecked(j.AreaShowMinutes[a] >= 1);
    clockPanels->DJS_CK_M->setChecked(j.AreaShowSeconds[a] >= 1);
}

