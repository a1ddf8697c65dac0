// The program panel filled from a program record (see program_panel.h).

#include "window/main/program_panel.h"

#include <string>

#include "window/mainform.h"
#include "window/canvas/program_panel_parts.h"
#include "window/main/tree_rules.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/locale_formats.h"

namespace {

qm::TimeOfDay periodTime(const std::string& text)
{
    const qm::tree::PlayTime t = qm::tree::periodTime(text);
    return {t.hour, t.minute, t.second};
}

void selectVolume(qm::TComboBox& box, int volume)
{
    box.setItemIndex(box.indexOf(std::to_string(volume)));
}

} // namespace

void fillProgramPanel(TMAINForm& f, TjiemuProp& p, bool withPeriodCount)
{
    qm::TCheckBox* days[] = {f.programPanel->CheckBox5, f.programPanel->CheckBox1, f.programPanel->CheckBox3, f.programPanel->CheckBox4, f.programPanel->CheckBox6, f.programPanel->CheckBox7, f.programPanel->CheckBox8};
    for (int d = 1; d <= 7; ++d)
        days[d - 1]->setChecked(p.Weekdays[d] >= 1);

    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    qm::tree::rewriteDateSeparators(p.StartDate, p.EndDate, qm::tree::dateSeparatorOf(locale.today()));
    f.programPanel->disp_startdate->setDate(locale.toDate(p.StartDate));
    f.programPanel->disp_enddate->setDate(locale.toDate(p.EndDate));

    if (withPeriodCount) {
        f.programPanel->SpinEdit1->setValue(p.PeriodCount);
        f.SpinEdit1Change(qm::Sender::of(*f.programPanel->SpinEdit1));
    }

    // The timed-play box is set as the operator would: its handler runs in full.
    EditMode = kKeymode;
    f.programPanel->JM_CK_DSBF->setChecked(p.TimedPlay >= 1);
    EditMode = kProgrammode;

    if (p.PlaySeconds < 1) {
        f.programPanel->JM_BFFS->setItemIndex(0);
        f.programPanel->JM_BF_DCBF->setEnabled(false);
    } else {
        f.programPanel->JM_BFFS->setItemIndex(1);
        f.programPanel->JM_BF_DCBF->setValue(p.PlaySeconds);
        f.programPanel->JM_BF_DCBF->setEnabled(true);
    }

    qm::TDateTimePicker* starts[] = {f.programPanel->sj1ks, f.programPanel->sj2ks, f.programPanel->sj3ks, f.programPanel->sj4ks, f.programPanel->sj5ks};
    qm::TDateTimePicker* ends[] = {f.programPanel->sj1js, f.programPanel->sj2js, f.programPanel->sj3js, f.programPanel->sj4js, f.programPanel->sj5js};
    for (int k = 1; k <= 5; ++k)
        starts[k - 1]->setTime(periodTime(p.PeriodStart[k]));
    for (int k = 1; k <= 5; ++k)
        ends[k - 1]->setTime(periodTime(p.PeriodEnd[k]));
    qm::TComboBox* volumes[] = {f.programPanel->sound1, f.programPanel->sound2, f.programPanel->sound3, f.programPanel->sound4, f.programPanel->sound5};
    for (int k = 1; k <= 5; ++k)
        selectVolume(*volumes[k - 1], p.PeriodVolume[k]);
}
