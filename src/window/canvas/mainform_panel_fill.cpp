#include "window/canvas/panel_fill.h"

#include <QFont>
#include <QWidget>

#include "canvas/canvas_rules.h"
#include "clockmedia/clock_inputs.h"
#include "window/mainform.h"
#include "model/vocabulary.h"
#include "platform/locale_formats.h"

namespace qm::canvas::fill {

using qm::canvas::listIndexOr;

void showColor(qm::TTBXItem* item, std::int32_t code, bool textColourItem)
{
    const auto d = qm::canvas::colorDisplay(code, textColourItem);
    item->setImageIndex(d.imageIndex);
    if (d.advanced)
        item->Tag = d.tag;
    item->setFontColor(d.fontColor);
    item->setCaption(d.caption);
}

void showFontWord(qm::TComboBox* list, const std::string& word)
{
    list->setItemIndex(listIndexOr(qm::canvas::fontWordIndex(word, list->Items()), list->itemCount(), -1));
}

void showFormat(qm::TCheckBox* box, qm::TComboBox* list, std::int32_t format)
{
    const auto f = qm::canvas::formatRule(format);
    box->setChecked(f.checked);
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

void showPosition(qm::TSpinEdit* x, qm::TSpinEdit* y, qm::TSpinEdit* h, qm::TSpinEdit* w, const QWidget* cell)
{
    x->setValue(cell->x());
    y->setValue(cell->y());
    h->setValue(cell->height());
    w->setValue(cell->width());
}

void fillEffectControls(TMAINForm& f, const TjiemuProp& j, int a)
{
    if (const auto name = qm::canvas::effectNameOf(j.AreaEffect[a]))
        f.CB_Fanshi->setItemIndex(f.CB_Fanshi->indexOf(*name));
    else
        f.CB_Fanshi->setItemIndex(f.CB_Fanshi->indexOf(SEffectScrollLeft));
    showIndex(f.CB_Shudu, j.AreaSpeed[a], 2);
    f.SP_Tingliu->setValue(j.AreaStay[a]);
    showIndex(f.CB_QCFanshi, j.AreaClearMode[a], 0);
    showIndex(f.CB_QCShudu, j.AreaClearSpeed[a], 1);
}

void fillTextPanel(TMAINForm& f, const TjiemuProp& j, int a)
{
    const auto colour = qm::canvas::colorDisplay(j.AreaColor[a], true);
    showColor(f.TBXSubmenuItem39, j.AreaColor[a], true);
    f.TBXSubmenuItem39->Tag = colour.advanced ? colour.tag : 0;
    f.TBXSubmenuItem70->Tag = colour.advanced ? colour.tag : 0;
    f.TBXSubmenuItem39->setFontColor(colour.fontColor);
    f.TBXSubmenuItem70->setFontColor(colour.fontColor);
    for (qm::TButton* b : {f.SpeedButton2, f.SpeedButton3, f.SpeedButton4})
        b->setChecked(false);
    (j.AreaAlign[a] == 2 ? f.SpeedButton3 : j.AreaAlign[a] == 3 ? f.SpeedButton4 : f.SpeedButton2)->setChecked(true);
    f.WB_JC->setChecked(j.AreaBold[a] >= 1);
    f.WB_XT->setChecked(j.AreaItalic[a] >= 1);
    f.WB_XHX->setChecked(j.AreaUnderline[a] >= 1);
    QFont memoFont = f.WB_M_WB->font();
    memoFont.setBold(f.WB_JC->isChecked());
    memoFont.setItalic(f.WB_XT->isChecked());
    memoFont.setUnderline(f.WB_XHX->isChecked());
    f.WB_M_WB->setFont(memoFont);
    f.WB_CK_DL->setChecked(j.AreaKeepSize[a] >= 1);
    showIndex(f.WB_CB_ZTDX, j.AreaFontSize[a], 1);
    f.WB_CB_ZT->setItemIndex(f.WB_CB_ZT->indexOf(j.AreaFontName[a]));
    f.WB_M_WB->setText(j.AreaText[a]);
    fillEffectControls(f, j, a);
}

void fillDialClockPanel(TMAINForm& f, const TjiemuProp& j, int a)
{
    showColor(f.TBXSubmenuItem28, j.AreaMark369Color[a]);
    showColor(f.TBXSubmenuItem30, j.AreaHourMarkColor[a]);
    showColor(f.TBXSubmenuItem32, j.AreaMinuteMarkColor[a]);
    showColor(f.TBXSubmenuItem34, j.AreaStripLength[a]); // the hour-hand colour of a dial clock
    showColor(f.TBXSubmenuItem36, j.AreaMinuteHandColor[a]);
    showColor(f.TBXSubmenuItem38, j.AreaSecondHandColor[a]);
    showColor(f.TBXSubmenuItem26, j.AreaColor[a]);
    showColor(f.TBXSubmenuItem20, j.AreaDateColor[a]);
    showColor(f.TBXSubmenuItem22, j.AreaWeekColor[a]);
    showColor(f.TBXSubmenuItem24, j.AreaTimeColor[a]);
    f.MNSZ_SP_FDDX->setValue(j.AreaMinuteMarkSize[a]);
    f.MNSZ_SP_ZDDX->setValue(j.AreaHourMarkSize[a]);
    f.MNSZ_SP_369DX->setValue(j.AreaMark369Size[a]);
    f.MNSZ_SP_MZDX->setValue(j.AreaSecondHandWidth[a]);
    f.MNSZ_SP_FZDX->setValue(j.AreaClearSpeed[a]); // minute-hand width
    f.MNSZ_SP_SZDX->setValue(j.AreaClearMode[a]);  // hour-hand width
    showIndex(f.MNSZ_CB_369XZ, j.AreaMark369Shape[a], 0);
    showIndex(f.MNSZ_CB_ZDXZ, j.AreaHourMarkShape[a], 0);
    showIndex(f.MNSZ_CB_FDXZ, j.AreaMinuteMarkShape[a], 0);
    showFontWord(f.MNSZ_RQ_ZT, j.AreaDateFont[a]);
    showFontWord(f.MNSZ_CB_ZT, j.AreaFontName[a]);
    showIndex(f.MNSZ_CB_ZTDX, j.AreaFontSize[a], 1);
    showIndex(f.MNSZ_RQ_ZTDX, j.AreaKeepSize[a], 1);
    f.MNSZ_E_GDWB->setText(j.AreaText[a]);
    showIndex(f.MNSZ_CB_SC, j.AreaHalfWidth[a], 0);
    f.MNSZ_SP_XS->setValue(j.AreaOffsetHours[a]);
    f.MNSZ_SP_FZ->setValue(j.AreaOffsetMinutes[a]);
    showFormat(f.MNSZ_CK_NYR, f.MNSZ_CB_NYR, j.AreaDateFormat[a]);
    showFormat(f.MNSZ_CK_XQ, f.MNSZ_CB_XQ, j.AreaWeekFormat[a]);
    showFormat(f.MNSZ_CK_SFM, f.MNSZ_CB_SFM, j.AreaTimeFormat[a]);
}

void fillDigitalClockPanel(TMAINForm& f, TjiemuProp& j, int a)
{
    showIndex(f.SZSZ_GP_HXZ, j.AreaMultiLine[a], 1);
    showFontWord(f.SZSZ_CB_ZT, j.AreaFontName[a]);
    showIndex(f.SZSZ_CB_ZTDX, j.AreaFontSize[a], 1);
    clockarea::storeDigitalKeepSize(j, a);
    f.SZSZ_E_GDWB->setText(j.AreaText[a]);
    f.TBXSubmenuItem15->Tag = 0;
    f.TBXSubmenuItem11->Tag = 0;
    showColor(f.TBXSubmenuItem15, j.AreaColor[a]);
    showColor(f.TBXSubmenuItem11, j.AreaDateColor[a]);
    showColor(f.TBXSubmenuItem16, j.AreaWeekColor[a]);
    showColor(f.TBXSubmenuItem18, j.AreaTimeColor[a]);
    showIndex(f.SZSZ_CB_SC, j.AreaHalfWidth[a], 0);
    f.SZSZ_SP_XS->setValue(j.AreaOffsetHours[a]);
    showIndex(f.SZSZ_CB_FZ, j.AreaOffsetMinutes[a], 0);
    showFormat(f.SZSZ_CK_NYR, f.SZSZ_CB_NYR, j.AreaDateFormat[a]);
    showFormat(f.SZSZ_CK_XQ, f.SZSZ_CB_XQ, j.AreaWeekFormat[a]);
    showFormat(f.SZSZ_CK_SFM, f.SZSZ_CB_SFM, j.AreaTimeFormat[a]);
}

void fillCountdownPanel(TMAINForm& f, TjiemuProp& j, int a, bool storeTarget)
{
    showIndex(f.DJS_CB_ZT, 1, -1);
    showIndex(f.DJS_GP_HXZ, j.AreaMultiLine[a], 1);
    showFontWord(f.DJS_CB_ZT, j.AreaFontName[a]);
    showIndex(f.DJS_CB_ZTDX, j.AreaFontSize[a], 1);
    f.DJS_E_GDWB->setText(j.AreaText[a]);
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    clockarea::localiseCountdownDate(j, a, locale);
    f.DDJS_DP_RQ->setDate(locale.toDate(j.AreaTargetDate[a]));
    const auto t = qm::canvas::toTime(j.AreaTargetTime[a]);
    f.DDJS_DP_SJ->setTime({t.hour, t.minute, t.second});
    if (storeTarget) {
        const qm::TimeOfDay time = f.DDJS_DP_SJ->Time();
        clockarea::storeCountdownTarget(j, a, f.DDJS_DP_RQ->Date(), {time.hour, time.minute, time.second}, locale);
    }
    showColor(f.TBXSubmenuItem47, j.AreaColor[a]);
    showColor(f.TBXSubmenuItem49, j.AreaDateColor[a]);
    showIndex(f.DJS_GP_HXZ, j.AreaMultiLine[a], 1);
    f.DJS_CK_DW->setChecked(j.AreaShowUnits[a] >= 1);
    f.E_TS->setText(j.AreaDayLabel[a]);
    f.E_XS->setText(j.AreaHourLabel[a]);
    f.E_FZ->setText(j.AreaMinuteLabel[a]);
    f.E_MZ->setText(j.AreaSecondLabel[a]);
    f.DJS_CK_T->setChecked(j.AreaShowDays[a] >= 1);
    f.DJS_CK_X->setChecked(j.AreaShowHours[a] >= 1);
    f.DSJ_CK_F->setChecked(j.AreaShowMinutes[a] >= 1);
    f.DJS_CK_M->setChecked(j.AreaShowSeconds[a] >= 1);
}

} // namespace qm::canvas::fill
