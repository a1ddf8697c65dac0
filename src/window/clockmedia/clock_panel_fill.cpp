// The clock panels filled from an area record (see clock_panel_fill.h).

#include "window/clockmedia/clock_panel_fill.h"

#include "canvas/canvas_rules.h"
#include "clockmedia/clock_inputs.h"
#include "platform/locale_formats.h"
#include "window/canvas/panel_fill.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/form_parts.h"
#include "window/window_host.h"

namespace qm::window::fill {


void fillDialClockPanel(WindowHost& host, const TjiemuProp& j, int a)
{
    MainFormParts& f = host.parts();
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
    showIndex(f.clockPanels->MNSZ_RQ_ZTDX, j.AreaKeepSize[a], 1);
    f.clockPanels->MNSZ_E_GDWB->setText(j.AreaText[a]);
    showIndex(f.clockPanels->MNSZ_CB_SC, j.AreaHalfWidth[a], 0);
    f.clockPanels->MNSZ_SP_XS->setValue(j.AreaOffsetHours[a]);
    f.clockPanels->MNSZ_SP_FZ->setValue(j.AreaOffsetMinutes[a]);
    showFormat(f.clockPanels->MNSZ_CK_NYR, f.clockPanels->MNSZ_CB_NYR, j.AreaDateFormat[a]);
    showFormat(f.clockPanels->MNSZ_CK_XQ, f.clockPanels->MNSZ_CB_XQ, j.AreaWeekFormat[a]);
    showFormat(f.clockPanels->MNSZ_CK_SFM, f.clockPanels->MNSZ_CB_SFM, j.AreaTimeFormat[a]);
}

void fillDigitalClockPanel(WindowHost& host, TjiemuProp& j, int a)
{
    MainFormParts& f = host.parts();
    showIndex(f.clockPanels->SZSZ_GP_HXZ, j.AreaMultiLine[a], 1);
    showFontWord(f.clockPanels->SZSZ_CB_ZT, j.AreaFontName[a]);
    showIndex(f.clockPanels->SZSZ_CB_ZTDX, j.AreaFontSize[a], 1);
    clockarea::storeDigitalKeepSize(j, a);
    f.clockPanels->SZSZ_E_GDWB->setText(j.AreaText[a]);
    f.clockPanels->TBXSubmenuItem15->Tag = 0;
    f.clockPanels->TBXSubmenuItem11->Tag = 0;
    showColor(f.clockPanels->TBXSubmenuItem15, j.AreaColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem11, j.AreaDateColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem16, j.AreaWeekColor[a]);
    showColor(f.clockPanels->TBXSubmenuItem18, j.AreaTimeColor[a]);
    showIndex(f.clockPanels->SZSZ_CB_SC, j.AreaHalfWidth[a], 0);
    f.clockPanels->SZSZ_SP_XS->setValue(j.AreaOffsetHours[a]);
    showIndex(f.clockPanels->SZSZ_CB_FZ, j.AreaOffsetMinutes[a], 0);
    showFormat(f.clockPanels->SZSZ_CK_NYR, f.clockPanels->SZSZ_CB_NYR, j.AreaDateFormat[a]);
    showFormat(f.clockPanels->SZSZ_CK_XQ, f.clockPanels->SZSZ_CB_XQ, j.AreaWeekFormat[a]);
    showFormat(f.clockPanels->SZSZ_CK_SFM, f.clockPanels->SZSZ_CB_SFM, j.AreaTimeFormat[a]);
}

void fillCountdownPanel(WindowHost& host, TjiemuProp& j, int a, bool storeTarget)
{
    MainFormParts& f = host.parts();
    showIndex(f.clockPanels->DJS_CB_ZT, 1, -1);
    showIndex(f.clockPanels->DJS_GP_HXZ, j.AreaMultiLine[a], 1);
    showFontWord(f.clockPanels->DJS_CB_ZT, j.AreaFontName[a]);
    showIndex(f.clockPanels->DJS_CB_ZTDX, j.AreaFontSize[a], 1);
    f.clockPanels->DJS_E_GDWB->setText(j.AreaText[a]);
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    clockarea::localiseCountdownDate(j, a, locale);
    f.clockPanels->DDJS_DP_RQ->setDate(locale.toDate(j.AreaTargetDate[a]));
    const auto t = qm::canvas::toTime(j.AreaTargetTime[a]);
    f.clockPanels->DDJS_DP_SJ->setTime({t.hour, t.minute, t.second});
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

} // namespace qm::window::fill
