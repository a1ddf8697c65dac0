// The handlers of the program panel (play mode and length, timed play with
// its dates, weekdays, periods and volumes) and of the area effect panel
// (effect, speed, stay, clear mode and clear speed): each stores the
// operator's change into the current program or area. While code fills the
// panels (EditMode "Programmode") the guarded ones store nothing. Also the
// text memo's key and mouse handlers, the text panel's open button, the
// program tree's key handler and the exit item of the file menu; and the
// filling of the program panel and the effect controls from the records.

#include "window/canvas/property_panel.h"
#include "window/form_parts.h"
#include "window/canvas/program_panel_parts.h"
#include "window/dock_parts.h"

#include <QWidget>

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/canvas_rules.h"
#include "canvas/property_rules.h"
#include "window/canvas/panel_fill.h"
#include "window/area_renderers.h"
#include "window/window_host.h"
#include "model/copies.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/play_times.h"
#include "model/vocabulary.h"
#include "platform/locale_formats.h"
#include "platform/gbk.h"
#include "platform/memo_text.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/file_refusal.h"

// Moves values between the program and area controls and the project records, in both directions.
// The handlers find the record through the globals CurScreenNo, CurProgramNo and CurAreaNo and
// write straight into it, while fillProgramPanel and fillEffectControls copy a record into the
// controls. Both directions share EditMode: setting a control from code can run its handler, so
// the guarded handlers return without storing while it is kProgrammode. The controls must exist
// before connect runs, because it sets ranges and starting states and only then attaches the
// handlers. The period, volume and weekday handlers use record slots counted from 1, against
// arrays of controls counted from 0.
PropertyPanel::PropertyPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), programPanel(window.programPanel)
{
}

namespace {

namespace props = qm::canvas::props;

// The current program, or nullptr while the current numbers lie outside the project.
TjiemuProp* currentProgramOrNull()
{
    // Screen numbers count from 1 but ScreenProps from 0: with two screens, CurScreenNo 2 reads
    // element 1, while 0 and 3 give nullptr. The size test must come before the element is
    // touched.
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return nullptr;
    if (CurProgramNo < 1 || CurProgramNo > kProgramSlots)
        return nullptr;
    // Programs is indexed by the program number itself, without subtracting 1. The result points
    // into the project, so what a handler writes through it changes the project at once.
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)].Programs[CurProgramNo];
}

// The current program when CurAreaNo is one of its areas, else nullptr.
TjiemuProp* currentAreaProgramOrNull()
{
    TjiemuProp* p = currentProgramOrNull();
    // Only the slot range is tested, which keeps the per-area arrays such as AreaEffect and
    // AreaStay within bounds. Callers may index them with CurAreaNo once the result is not null.
    if (!p || CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return nullptr;
    return p;
}

// The guard of the storing handlers. It rests on the global EditMode alone, so code that fills
// controls must set kProgrammode first, and handlers store again only once the mode has changed,
// for example to kKeymode.
bool filling()
{
    return EditMode == kProgrammode;
}

std::string dateText(const qm::CivilDate& d)
{
    return qm::LocaleFormats::instance().formatDate(d);
}

// The lines of a text file as a string list reads them: split at CR, LF or
// CR LF, a final line break opening no further line. A file that cannot be
// read raises the load's own message.
std::vector<std::string> loadTextLines(const std::string& path)
{
    // Binary mode keeps CR and LF as they stand in the file, so splitLines sees the same breaks on
    // every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open file \"" + path + "\".");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("Stream read error");
    std::vector<std::string> lines = qm::memo::splitLines(bytes);
    // A final break leaves an empty piece behind it: "a", LF, "b", LF splits into a, b and an
    // empty line, and the last is dropped. In "a", LF, LF one empty line remains, as the file
    // really holds it.
    if (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r') && !lines.empty())
        lines.pop_back();
    return lines;
}

// Turns the model's parsed period time into the type the time pickers take; storePeriodTimes goes
// the other way with formatTime.
qm::TimeOfDay periodTime(const std::string& text)
{
    const qm::tree::PlayTime t = qm::tree::periodTime(text);
    return {t.hour, t.minute, t.second};
}

// The entry is found by its decimal text, not by position: volume 7 selects the item that reads 7.
void selectVolume(qm::TComboBox& box, int volume)
{
    box.setItemIndex(box.indexOf(std::to_string(volume)));
}

} // namespace

// ---- program panel ----

void PropertyPanel::JM_BFFSClick(qm::Sender)
{
    // There is no filling() test here or in JM_BF_DCBFChange, so changes that code makes to these
    // two controls are stored as well.
    TjiemuProp* p = currentProgramOrNull();
    const int mode = programPanel->JM_BFFS->ItemIndex();
    if (mode != 0) {
        programPanel->JM_BF_DCBF->setEnabled(true);
        programPanel->JM_BF_DCBF->setReadOnly(false);
        // The spin edit keeps its range, so a stored 0 or 1 shows as 2; its
        // change handler stores what it shows.
        if (p)
            programPanel->JM_BF_DCBF->setValue(p->PlaySeconds);
    } else {
        programPanel->JM_BF_DCBF->setEnabled(false);
    }
    // The length is taken from the spin edit, not from the record, so that record and display
    // agree. With 0 stored and a mode other than 0 chosen, the edit shows 2, and it is this 2 that
    // goes into playSecondsFor.
    if (p)
        p->PlaySeconds = props::playSecondsFor(mode, programPanel->JM_BF_DCBF->Value());
}

void PropertyPanel::JM_BF_DCBFChange(qm::Sender)
{
    if (TjiemuProp* p = currentProgramOrNull())
        p->PlaySeconds = programPanel->JM_BF_DCBF->Value();
}

// JM_CK_DSBF is left out of the list because it is the switch for all these controls; disabled
// with them, it could not be turned on again.
void PropertyPanel::enableTimedPlayControls(bool on)
{
    const std::vector<QWidget*> controls = {
        programPanel->disp_startdate, programPanel->disp_enddate, programPanel->CheckBox5, programPanel->CheckBox1, programPanel->CheckBox3, programPanel->CheckBox4, programPanel->CheckBox6, programPanel->CheckBox7, programPanel->CheckBox8,
        programPanel->Label15,        programPanel->Label16,      programPanel->Label17,   programPanel->Label18,   programPanel->Label19,   programPanel->Label20,   programPanel->Label21,   programPanel->Label22,
        programPanel->sj1ks,          programPanel->sj1js,        programPanel->sj2ks,     programPanel->sj2js,     programPanel->sj3ks,     programPanel->sj3js,     programPanel->sj4ks,     programPanel->sj4js,     programPanel->sj5ks, programPanel->sj5js,
        programPanel->Label26,        programPanel->Label27,      programPanel->Label28,   programPanel->Label29,   programPanel->Label30,
        programPanel->sound1,         programPanel->sound2,       programPanel->sound3,    programPanel->sound4,    programPanel->sound5,    programPanel->SpinEdit1};
    for (QWidget* w : controls)
        w->setEnabled(on);
}

void PropertyPanel::JM_CK_DSBFClick(qm::Sender sender)
{
    if (filling())
        return;
    const bool on = programPanel->JM_CK_DSBF->Checked();
    enableTimedPlayControls(on);
    TjiemuProp* p = currentProgramOrNull();
    const qm::CivilDate today = qm::LocaleFormats::instance().now().date;
    // Puts today into the record and both pickers. The date texts are written first because setYmd
    // works from them. Without a current program only the pickers change.
    const auto datesToday = [&] {
        if (p) {
            p->StartDate = dateText(today);
            p->EndDate = p->StartDate;
            setYmd(p->StartYMD, p->StartDate);
            setYmd(p->EndYMD, p->EndDate);
        }
        programPanel->disp_startdate->setDate(today);
        programPanel->disp_enddate->setDate(today);
    };
    if (on) {
        // A program that already plays by time keeps its dates.
        if (p && p->TimedPlay == 0) {
            p->TimedPlay = 1;
            datesToday();
        }
        // Runs for a newly timed program and for one that was already timed, after the controls
        // have been enabled.
        host.SpinEdit1Change(sender);
    } else {
        // Switching off discards the stored dates: both become today, so switching on again does
        // not bring the earlier range back.
        if (p)
            p->TimedPlay = 0;
        datesToday();
    }
}

// One changed picker rewrites all ten times from what the pickers show. This makes the filling()
// test essential: during a fill, setting the first picker would otherwise store the old contents
// of the other nine over the times still to be read.
void PropertyPanel::storePeriodTimes()
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    const std::array<qm::TDateTimePicker*, 5> starts = {programPanel->sj1ks, programPanel->sj2ks, programPanel->sj3ks, programPanel->sj4ks, programPanel->sj5ks};
    const std::array<qm::TDateTimePicker*, 5> ends = {programPanel->sj1js, programPanel->sj2js, programPanel->sj3js, programPanel->sj4js, programPanel->sj5js};
    // k is the record slot and k - 1 the picker: for k = 3, sj3ks at index 2 goes to
    // PeriodStart[3].
    for (int k = 1; k <= 5; ++k) {
        const qm::TimeOfDay s = starts[static_cast<std::size_t>(k - 1)]->Time();
        const qm::TimeOfDay e = ends[static_cast<std::size_t>(k - 1)]->Time();
        p->PeriodStart[k] = locale.formatTime(s.hour, s.minute, s.second);
        p->PeriodEnd[k] = locale.formatTime(e.hour, e.minute, e.second);
    }
}

void PropertyPanel::sj1ksChange(qm::Sender)
{
    storePeriodTimes();
}

void PropertyPanel::sj1jsChange(qm::Sender)
{
    storePeriodTimes();
}

void PropertyPanel::sound1Change(qm::Sender)
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    const std::array<qm::TComboBox*, 5> volumes = {programPanel->sound1, programPanel->sound2, programPanel->sound3, programPanel->sound4, programPanel->sound5};
    for (int k = 1; k <= 5; ++k) {
        const qm::TComboBox* box = volumes[static_cast<std::size_t>(k - 1)];
        // All five volumes are stored again whichever box changed; the volume already stored is
        // handed in as the value to fall back on.
        p->PeriodVolume[k] = props::listChoiceOr(box->ItemIndex(), box->itemCount(), p->PeriodVolume[k]);
    }
}

void PropertyPanel::disp_startdateChange(qm::Sender)
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    // Both dates are stored whichever picker changed, and the YMD fields are derived from the new
    // texts so that the two forms stay in step.
    p->StartDate = dateText(programPanel->disp_startdate->Date());
    p->EndDate = dateText(programPanel->disp_enddate->Date());
    setYmd(p->StartYMD, p->StartDate);
    setYmd(p->EndYMD, p->EndDate);
}

void PropertyPanel::CheckBox5Click(qm::Sender sender)
{
    TjiemuProp* p = currentProgramOrNull();
    const auto* box = sender.as<qm::TCheckBox>();
    if (filling() || !p || !box)
        return;
    // One handler serves all seven boxes and tells them apart by caption, so a changed caption
    // must still match what weekdaySlot compares it with. A result of 0 or less stores nothing.
    const int slot = props::weekdaySlot(box->Caption(), WeekdayCaptions, programPanel->CheckBox5->Caption());
    if (slot > 0)
        p->Weekdays[slot] = box->Checked() ? 1 : 0;
}

// ---- area effect panel ----

void PropertyPanel::CB_FanshiChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    if (!filling() && p) {
        const int a = CurAreaNo;
        // The effect is kept as a number found from the shown text; fillEffectControls turns the
        // number back into a name. It is stored before text_bmp_out is called.
        p->AreaEffect[a] = qiutejixuhao(effects.CB_Fanshi->Text());
        if (props::rendersOnEffectChange(p->AreaType[a]))
            host.renderers().text_bmp_out(host, 2);
    }
    // Focus goes back to the tree even when nothing was stored.
    docks->RzCheckTree1->setFocus();
}

void PropertyPanel::CB_ShuduChange(qm::Sender sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    // The list is taken from the sender, not from effects.CB_Shudu. A sender that is not a combo
    // box stores nothing.
    const auto* list = sender.as<qm::TComboBox>();
    if (!filling() && p && list)
        p->AreaSpeed[CurAreaNo] = props::listChoiceOr(list->ItemIndex(), list->itemCount(), p->AreaSpeed[CurAreaNo]);
    docks->RzCheckTree1->setFocus();
}

void PropertyPanel::SP_TingliuChange(qm::Sender)
{
    if (TjiemuProp* p = currentAreaProgramOrNull(); p && !filling())
        p->AreaStay[CurAreaNo] = effects.SP_Tingliu->Value();
}

void PropertyPanel::CB_QCFanshiChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    // The null test must stay ahead of the area type test, which reads through p. Area types
    // without clear fields keep their stored values.
    if (filling() || !p || !props::storesClearFields(p->AreaType[CurAreaNo]))
        return;
    const int a = CurAreaNo;
    p->AreaClearMode[a] = props::listChoiceOr(effects.CB_QCFanshi->ItemIndex(), effects.CB_QCFanshi->itemCount(), p->AreaClearMode[a]);
}

void PropertyPanel::CB_QCShuduChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    if (filling() || !p || !props::storesClearFields(p->AreaType[CurAreaNo]))
        return;
    const int a = CurAreaNo;
    p->AreaClearSpeed[a] = props::listChoiceOr(effects.CB_QCShudu->ItemIndex(), effects.CB_QCShudu->itemCount(), p->AreaClearSpeed[a]);
}

// ---- text memo, open button, tree keys, exit ----

void PropertyPanel::WB_M_WBKeyDown(qm::Sender, int&, qm::ShiftState)
{
    // Ends the filling state: a key or mouse press in the memo comes from the operator, so the
    // guarded handlers store again from here on.
    EditMode = kKeymode;
}

void PropertyPanel::WB_M_WBMouseDown(qm::Sender, qm::MouseButton, qm::ShiftState, int, int)
{
    EditMode = kKeymode;
}

void PropertyPanel::SpeedButton1Click(qm::Sender)
{
    qm::FileDialogRequest open;
    open.kind = qm::FileDialogKind::Open;
    open.filter = "VmLedProject Format Files (*.txt)|*.txt";
    open.defaultExt = "VMF";
    open.initialDir = ProjectDir;
    open.fileMustExist = true;
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    // Covers both a cancelled dialog and a refused path; the memo stays as it was. The same holds
    // when loadTextLines throws, since the lines are read before setLines is called.
    if (!chosen || qm::refusedAsNoFile(chosen->path))
        return;
    // The memo's change handler renders the area (only while in keymode).
    effects.WB_M_WB->setLines(loadTextLines(chosen->path));
}

void PropertyPanel::RzCheckTree1KeyUp(qm::Sender sender, int&, qm::ShiftState)
{
    // Moving through the tree with the keys selects as a press does.
    host.RzCheckTree1MouseDown(sender);
}

void PropertyPanel::TBXItem8Click(qm::Sender)
{
    // Asks the window to close through Qt, so the window's close event still decides whether it
    // does.
    host.windowWidget()->close();
}

void PropertyPanel::connect()
{
    // Ranges and starting states, set before any handler is wired.
    programPanel->JM_BF_DCBF->setMinValue(props::kPlaySecondsMin);
    programPanel->JM_BF_DCBF->setMaxValue(props::kPlaySecondsMax);
    // Once JM_BF_DCBFChange is attached, this call could write the starting value into the current
    // program, as that handler has no filling() test.
    programPanel->JM_BF_DCBF->setValue(props::kPlaySecondsStart);
    if (programPanel->JM_BFFS->ItemIndex() < 0)
        programPanel->JM_BFFS->setItemIndex(0);
    // Follows the same rule as JM_BFFSClick: the length can be edited only in a mode other than 0.
    programPanel->JM_BF_DCBF->setEnabled(programPanel->JM_BFFS->ItemIndex() != 0);
    programPanel->SpinEdit1->setValue(5);
    enableTimedPlayControls(programPanel->JM_CK_DSBF->Checked());
    effects.SP_Tingliu->setMinValue(0);
    effects.SP_Tingliu->setMaxValue(255);

    // The handlers capture this, so the panel must live as long as the controls can raise events.
    programPanel->JM_BFFS->OnClick = [this](qm::Sender s) { JM_BFFSClick(s); };
    programPanel->JM_BF_DCBF->OnChange = [this](qm::Sender s) { JM_BF_DCBFChange(s); };
    programPanel->JM_CK_DSBF->OnClick = [this](qm::Sender s) { JM_CK_DSBFClick(s); };
    for (qm::TComboBox* box : {programPanel->sound1, programPanel->sound2, programPanel->sound3, programPanel->sound4, programPanel->sound5})
        box->OnChange = [this](qm::Sender s) { sound1Change(s); };
    for (qm::TDateTimePicker* start : {programPanel->sj1ks, programPanel->sj2ks, programPanel->sj3ks, programPanel->sj4ks, programPanel->sj5ks})
        start->OnChange = [this](qm::Sender s) { sj1ksChange(s); };
    for (qm::TDateTimePicker* end : {programPanel->sj1js, programPanel->sj2js, programPanel->sj3js, programPanel->sj4js, programPanel->sj5js})
        end->OnChange = [this](qm::Sender s) { sj1jsChange(s); };
    for (qm::TDateTimePicker* date : {programPanel->disp_startdate, programPanel->disp_enddate})
        date->OnChange = [this](qm::Sender s) { disp_startdateChange(s); };
    for (qm::TCheckBox* day : {programPanel->CheckBox5, programPanel->CheckBox1, programPanel->CheckBox3, programPanel->CheckBox4, programPanel->CheckBox6, programPanel->CheckBox7, programPanel->CheckBox8})
        day->OnClick = [this](qm::Sender s) { CheckBox5Click(s); };

    effects.CB_Fanshi->OnChange = [this](qm::Sender s) { CB_FanshiChange(s); };
    effects.CB_Shudu->OnChange = [this](qm::Sender s) { CB_ShuduChange(s); };
    effects.SP_Tingliu->OnChange = [this](qm::Sender s) { SP_TingliuChange(s); };
    effects.CB_QCFanshi->OnChange = [this](qm::Sender s) { CB_QCFanshiChange(s); };
    effects.CB_QCShudu->OnChange = [this](qm::Sender s) { CB_QCShuduChange(s); };

    effects.WB_M_WB->OnKeyDown = [this](qm::Sender s, int& key, qm::ShiftState shift) { WB_M_WBKeyDown(s, key, shift); };
    effects.WB_M_WB->OnMouseDown = [this](qm::Sender s, qm::MouseButton b, qm::ShiftState shift, int x, int y) {
        WB_M_WBMouseDown(s, b, shift, x, y);
    };
    effects.SpeedButton1->OnClick = [this](qm::Sender s) { SpeedButton1Click(s); };
    docks->RzCheckTree1->OnKeyUp = [this](qm::Sender s, int& key, qm::ShiftState shift) { RzCheckTree1KeyUp(s, key, shift); };
}

// ---- the panels filled from the records ----

void PropertyPanel::fillProgramPanel(TjiemuProp& p, bool withPeriodCount)
{
    // The order of this array is the slot order of Weekdays: CheckBox5 shows slot 1, CheckBox1
    // slot 2 and CheckBox8 slot 7. The caller must already have set EditMode to kProgrammode, or
    // the handlers run by these calls could store half-filled controls.
    qm::TCheckBox* days[] = {programPanel->CheckBox5, programPanel->CheckBox1, programPanel->CheckBox3, programPanel->CheckBox4, programPanel->CheckBox6, programPanel->CheckBox7, programPanel->CheckBox8};
    for (int d = 1; d <= 7; ++d)
        days[d - 1]->setChecked(p.Weekdays[d] >= 1);

    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    // Changes the date texts in the record itself, which is why p is not const. The separators
    // must match the locale's before toDate parses the texts.
    qm::tree::rewriteDateSeparators(p.StartDate, p.EndDate, qm::tree::dateSeparatorOf(locale.today()));
    programPanel->disp_startdate->setDate(locale.toDate(p.StartDate));
    programPanel->disp_enddate->setDate(locale.toDate(p.EndDate));

    if (withPeriodCount) {
        programPanel->SpinEdit1->setValue(p.PeriodCount);
        host.SpinEdit1Change(qm::Sender::of(*programPanel->SpinEdit1));
    }

    // The timed-play box is set as the operator would: its handler runs in full.
    EditMode = kKeymode;
    // The handler works on the current program, not on p, so p must be the current one. With
    // TimedPlay 1 it keeps the dates; when the box goes from checked to unchecked it sets them to
    // today.
    programPanel->JM_CK_DSBF->setChecked(p.TimedPlay >= 1);
    // Back to filling before the times and volumes are set. The mode stays kProgrammode on return,
    // so ending the fill is left to other code.
    EditMode = kProgrammode;

    // The mode has no field of its own here; it is read from the length. 0 seconds selects entry 0
    // and locks the edit, 30 selects entry 1 and shows 30.
    if (p.PlaySeconds < 1) {
        programPanel->JM_BFFS->setItemIndex(0);
        programPanel->JM_BF_DCBF->setEnabled(false);
    } else {
        programPanel->JM_BFFS->setItemIndex(1);
        programPanel->JM_BF_DCBF->setValue(p.PlaySeconds);
        programPanel->JM_BF_DCBF->setEnabled(true);
    }

    qm::TDateTimePicker* starts[] = {programPanel->sj1ks, programPanel->sj2ks, programPanel->sj3ks, programPanel->sj4ks, programPanel->sj5ks};
    qm::TDateTimePicker* ends[] = {programPanel->sj1js, programPanel->sj2js, programPanel->sj3js, programPanel->sj4js, programPanel->sj5js};
    for (int k = 1; k <= 5; ++k)
        starts[k - 1]->setTime(periodTime(p.PeriodStart[k]));
    for (int k = 1; k <= 5; ++k)
        ends[k - 1]->setTime(periodTime(p.PeriodEnd[k]));
    qm::TComboBox* volumes[] = {programPanel->sound1, programPanel->sound2, programPanel->sound3, programPanel->sound4, programPanel->sound5};
    for (int k = 1; k <= 5; ++k)
        selectVolume(*volumes[k - 1], p.PeriodVolume[k]);
}

// The index a is used unchecked, so the caller must pass a valid area slot. EditMode is not set
// here either; outside kProgrammode the change handlers could store into the current area.
void PropertyPanel::fillEffectControls(const TjiemuProp& j, int a)
{
    // An effect number without a name is shown as SEffectScrollLeft; j itself is const and keeps
    // its number.
    if (const auto name = qm::canvas::effectNameOf(j.AreaEffect[a]))
        effects.CB_Fanshi->setItemIndex(effects.CB_Fanshi->indexOf(*name));
    else
        effects.CB_Fanshi->setItemIndex(effects.CB_Fanshi->indexOf(SEffectScrollLeft));
    qm::window::fill::showIndex(effects.CB_Shudu, j.AreaSpeed[a], 2);
    effects.SP_Tingliu->setValue(j.AreaStay[a]);
    qm::window::fill::showIndex(effects.CB_QCFanshi, j.AreaClearMode[a], 0);
    qm::window::fill::showIndex(effects.CB_QCShudu, j.AreaClearSpeed[a], 1);
}

// These three hand out the group boxes in which the background panel places its controls. They may
// be called only after the program panel's controls have been created, and the caller does not own
// the result.
qm::TGroupBox* PropertyPanel::backgroundGroup() const { return programPanel->GroupBox22; }
qm::TGroupBox* PropertyPanel::nameGroup() const { return programPanel->GroupBox24; }
qm::TGroupBox* PropertyPanel::soundGroup() const { return programPanel->GroupBox23; }
