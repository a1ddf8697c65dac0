// The program panel filled from a program record (see program_panel.h).

#include "window/main/program_panel.h"

#include <string>

#include "window/mainform.h"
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
    qm::TCheckBox* days[] = {f.CheckBox5, f.CheckBox1, f.CheckBox3, f.CheckBox4, f.CheckBox6, f.CheckBox7, f.CheckBox8};
    for (int d = 1; d <= 7; ++d)
        days[d - 1]->setChecked(p.Weekdays[d] >= 1);

    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    qm::tree::rewriteDateSeparators(p.StartDate, p.EndDate, qm::tree::dateSeparatorOf(locale.today()));
    f.disp_startdate->setDate(locale.toDate(p.StartDate));
    f.disp_enddate->setDate(locale.toDate(p.EndDate));

    if (withPeriodCount) {
        f.SpinEdit1->setValue(p.PeriodCount);
        f.SpinEdit1Change(qm::Sender::of(*f.SpinEdit1));
    }

    // The timed-play box is set as the operator would: its handler runs in full.
    EditMode = kKeymode;
    f.JM_CK_DSBF->setChecked(p.TimedPlay >= 1);
    EditMode = kProgrammode;

    if (p.PlaySeconds < 1) {
        f.JM_BFFS->setItemIndex(0);
        f.JM_BF_DCBF->setEnabled(false);
    } else {
        f.JM_BFFS->setItemIndex(1);
        f.JM_BF_DCBF->setValue(p.PlaySeconds);
        f.JM_BF_DCBF->setEnabled(true);
    }

    qm::TDateTimePicker* starts[] = {f.sj1ks, f.sj2ks, f.sj3ks, f.sj4ks, f.sj5ks};
    qm::TDateTimePicker* ends[] = {f.sj1js, f.sj2js, f.sj3js, f.sj4js, f.sj5js};
    for (int k = 1; k <= 5; ++k)
        starts[k - 1]->setTime(periodTime(p.PeriodStart[k]));
    for (int k = 1; k <= 5; ++k)
        ends[k - 1]->setTime(periodTime(p.PeriodEnd[k]));
    qm::TComboBox* volumes[] = {f.sound1, f.sound2, f.sound3, f.sound4, f.sound5};
    for (int k = 1; k <= 5; ++k)
        selectVolume(*volumes[k - 1], p.PeriodVolume[k]);
}
