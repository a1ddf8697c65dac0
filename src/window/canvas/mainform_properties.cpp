// The handlers of the program panel (play mode and length, timed play with
// its dates, weekdays, periods and volumes) and of the area effect panel
// (effect, speed, stay, clear mode and clear speed): each stores the
// operator's change into the current program or area. While code fills the
// panels (EditMode "Programmode") the guarded ones store nothing. Also the
// text memo's key and mouse handlers, the text panel's open button, the
// program tree's key handler and the exit item of the file menu.

#include "window/mainform.h"
#include "window/canvas/program_panel_parts.h"
#include "window/dock_parts.h"
#include "window/text/text_panel_parts.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/property_rules.h"
#include "window/area_renderers.h"
#include "model/copies.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/locale_formats.h"
#include "platform/memo_text.h"
#include "platform/widgets/dialogs.h"

namespace {

namespace props = qm::canvas::props;

// The current program, or nullptr while the current numbers lie outside the project.
TjiemuProp* currentProgramOrNull()
{
    // Screen and program numbers count from 1. The test for less than 1 comes first, so the cast
    // to size_t never meets a negative number. With two screens, CurScreenNo 2 passes and 3 gives
    // nullptr.
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return nullptr;
    if (CurProgramNo < 1 || CurProgramNo > kProgramSlots)
        return nullptr;
    // Screens sit from index 0 and programs are indexed by their own number, so screen 1, program
    // 1 is ScreenProps[0].Programs[1]. The pointer leads into the project itself: a write through
    // it is the store, and each handler fetches it anew instead of keeping it.
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)].Programs[CurProgramNo];
}

// The current program when CurAreaNo is one of its areas, else nullptr.
TjiemuProp* currentAreaProgramOrNull()
{
    // A non-null result also vouches for CurAreaNo, so callers may index the per-area arrays with
    // it without a check of their own.
    TjiemuProp* p = currentProgramOrNull();
    if (!p || CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return nullptr;
    return p;
}

// True while code, not the operator, changes the controls. JM_BFFSClick and JM_BF_DCBFChange do
// not ask it, so they store whoever made the change.
bool filling()
{
    return EditMode == kProgrammode;
}

// Program dates are kept as text in the locale's format, and setYmd then works from that text, so
// the same formatter has to serve every date stored here.
std::string dateText(const qm::CivilDate& d)
{
    return qm::LocaleFormats::instance().formatDate(d);
}

// The lines of a text file as a string list reads them: split at CR, LF or
// CR LF, a final line break opening no further line. A file that cannot be
// read raises the load's own message.
std::vector<std::string> loadTextLines(const std::string& path)
{
    // Binary mode keeps the line breaks as they are in the file, so splitLines sees every CR and
    // LF.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open file \"" + path + "\".");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("Stream read error");
    std::vector<std::string> lines = qm::memo::splitLines(bytes);
    // For "a", CR LF, "b", CR LF the split is expected to end with an empty entry after the last
    // break; dropping it leaves "a" and "b". The test on lines is needed because pop_back on an
    // empty vector is undefined.
    if (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r') && !lines.empty())
        lines.pop_back();
    return lines;
}

} // namespace

// ---- program panel ----

void TMAINForm::JM_BFFSClick(qm::Sender)
{
    TjiemuProp* p = currentProgramOrNull();
    // Item 0 switches the length edit off. Any other index switches it on, and so would -1, which
    // is why connectPropertyHandlers selects item 0 when nothing is chosen.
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
    // This runs after setValue, so it has the last word over anything JM_BF_DCBFChange stored on
    // the way. Without a current program the edit is still switched on or off, but nothing is
    // stored.
    if (p)
        p->PlaySeconds = props::playSecondsFor(mode, programPanel->JM_BF_DCBF->Value());
}

// There is no check for filling here: a value set by code is stored just like one typed by the
// operator.
void TMAINForm::JM_BF_DCBFChange(qm::Sender)
{
    if (TjiemuProp* p = currentProgramOrNull())
        p->PlaySeconds = programPanel->JM_BF_DCBF->Value();
}

// JM_CK_DSBF itself is left out of the list, for the operator needs it to switch timed play on
// again. Called on each click of that box and once at start, so a new timed play control has to be
// added only here.
void TMAINForm::enableTimedPlayControls(bool on)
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

void TMAINForm::JM_CK_DSBFClick(qm::Sender sender)
{
    // This stands before everything else, so ticking the box from code neither switches the
    // controls nor resets the program's dates.
    if (filling())
        return;
    const bool on = programPanel->JM_CK_DSBF->Checked();
    enableTimedPlayControls(on);
    TjiemuProp* p = currentProgramOrNull();
    const qm::CivilDate today = qm::LocaleFormats::instance().now().date;
    // Makes today both the first and the last day, in the record if there is one and in the
    // pickers in any case. The pickers must follow the record, since disp_startdateChange later
    // reads both of them and would bring an old date back.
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
            // Setting the flag here means that another click with the box still ticked skips this
            // branch and leaves the dates alone.
            p->TimedPlay = 1;
            datesToday();
        }
        // Comes after enableTimedPlayControls has switched every control on, so what this handler
        // does to them is not undone.
        SpinEdit1Change(sender);
    } else {
        if (p)
            p->TimedPlay = 0;
        // Switching off resets the dates too, so an earlier date range does not come back when the
        // box is ticked again.
        datesToday();
    }
}

// Stores all five periods whichever picker changed, so the start and end handlers need not find
// out who called them. Periods the operator never touched are written as well, with the times
// their pickers show.
void TMAINForm::storePeriodTimes()
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    const std::array<qm::TDateTimePicker*, 5> starts = {programPanel->sj1ks, programPanel->sj2ks, programPanel->sj3ks, programPanel->sj4ks, programPanel->sj5ks};
    const std::array<qm::TDateTimePicker*, 5> ends = {programPanel->sj1js, programPanel->sj2js, programPanel->sj3js, programPanel->sj4js, programPanel->sj5js};
    for (int k = 1; k <= 5; ++k) {
        // The record counts periods from 1 and the arrays from 0: for k = 3 the time of sj3ks,
        // starts[2], goes to PeriodStart[3].
        const qm::TimeOfDay s = starts[static_cast<std::size_t>(k - 1)]->Time();
        const qm::TimeOfDay e = ends[static_cast<std::size_t>(k - 1)]->Time();
        p->PeriodStart[k] = locale.formatTime(s.hour, s.minute, s.second);
        p->PeriodEnd[k] = locale.formatTime(e.hour, e.minute, e.second);
    }
}

void TMAINForm::sj1ksChange(qm::Sender)
{
    storePeriodTimes();
}

void TMAINForm::sj1jsChange(qm::Sender)
{
    storePeriodTimes();
}

// Shared by the five volume lists. Like the times, all five volumes are stored on a change of any
// one.
void TMAINForm::sound1Change(qm::Sender)
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    const std::array<qm::TComboBox*, 5> volumes = {programPanel->sound1, programPanel->sound2, programPanel->sound3, programPanel->sound4, programPanel->sound5};
    for (int k = 1; k <= 5; ++k) {
        const qm::TComboBox* box = volumes[static_cast<std::size_t>(k - 1)];
        // The stored volume is handed in as the alternative to the list's index, for lists in
        // which nothing valid is chosen.
        p->PeriodVolume[k] = props::listChoiceOr(box->ItemIndex(), box->itemCount(), p->PeriodVolume[k]);
    }
}

// Shared by both date pickers, and stores both dates each time.
void TMAINForm::disp_startdateChange(qm::Sender)
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    p->StartDate = dateText(programPanel->disp_startdate->Date());
    p->EndDate = dateText(programPanel->disp_enddate->Date());
    // The YMD fields are derived from the text just stored, so these two lines must stay below the
    // dates.
    setYmd(p->StartYMD, p->StartDate);
    setYmd(p->EndYMD, p->EndDate);
}

void TMAINForm::CheckBox5Click(qm::Sender sender)
{
    TjiemuProp* p = currentProgramOrNull();
    // Seven check boxes share this handler, so the box is taken from the sender; a sender of
    // another kind gives null and is ignored.
    const auto* box = sender.as<qm::TCheckBox>();
    if (filling() || !p || !box)
        return;
    // The weekday is found by the caption of the box, not by its name. The captions on the panel
    // and WeekdayCaptions must therefore be changed together. A result of 0 or less counts as no
    // match and stores nothing.
    const int slot = props::weekdaySlot(box->Caption(), WeekdayCaptions, programPanel->CheckBox5->Caption());
    if (slot > 0)
        p->Weekdays[slot] = box->Checked() ? 1 : 0;
}

// ---- area effect panel ----

void TMAINForm::CB_FanshiChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    if (!filling() && p) {
        const int a = CurAreaNo;
        // The effect is looked up by the text of the entry, unlike the speed and the clear fields,
        // which take the list index. It is stored before the render call, so a renderer that reads
        // the record finds the new effect.
        p->AreaEffect[a] = qiutejixuhao(textPanel->CB_Fanshi->Text());
        if (props::rendersOnEffectChange(p->AreaType[a]))
            renderers().text_bmp_out(*this, 2);
    }
    // The focus goes back to the tree in every case, even when nothing was stored.
    docks->RzCheckTree1->setFocus();
}

void TMAINForm::CB_ShuduChange(qm::Sender sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    // Works on the list that raised the event instead of naming CB_Shudu, so a speed list of
    // another panel can share the handler.
    const auto* list = sender.as<qm::TComboBox>();
    if (!filling() && p && list)
        p->AreaSpeed[CurAreaNo] = props::listChoiceOr(list->ItemIndex(), list->itemCount(), p->AreaSpeed[CurAreaNo]);
    docks->RzCheckTree1->setFocus();
}

void TMAINForm::SP_TingliuChange(qm::Sender)
{
    // The value needs no check here: connectPropertyHandlers limits the edit to 0 to 255.
    if (TjiemuProp* p = currentAreaProgramOrNull(); p && !filling())
        p->AreaStay[CurAreaNo] = textPanel->SP_Tingliu->Value();
}

void TMAINForm::CB_QCFanshiChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    // Area types that have no clear fields keep what their record holds, even if the list changes
    // while such an area is current.
    if (filling() || !p || !props::storesClearFields(p->AreaType[CurAreaNo]))
        return;
    const int a = CurAreaNo;
    p->AreaClearMode[a] = props::listChoiceOr(textPanel->CB_QCFanshi->ItemIndex(), textPanel->CB_QCFanshi->itemCount(), p->AreaClearMode[a]);
}

void TMAINForm::CB_QCShuduChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    if (filling() || !p || !props::storesClearFields(p->AreaType[CurAreaNo]))
        return;
    const int a = CurAreaNo;
    // Follows the same rule as CB_QCFanshiChange, with the stored speed as the alternative to the
    // index.
    p->AreaClearSpeed[a] = props::listChoiceOr(textPanel->CB_QCShudu->ItemIndex(), textPanel->CB_QCShudu->itemCount(), p->AreaClearSpeed[a]);
}

// ---- text memo, open button, tree keys, exit ----

void TMAINForm::WB_M_WBKeyDown(qm::Sender, int&, qm::ShiftState)
{
    // A key in the memo ends the filling state, so the changes that follow count as the
    // operator's.
    EditMode = kKeymode;
}

void TMAINForm::WB_M_WBMouseDown(qm::Sender, qm::MouseButton, qm::ShiftState, int, int)
{
    // A mouse press counts as well, since text can be changed without a key, for example by
    // pasting from a context menu.
    EditMode = kKeymode;
}

void TMAINForm::SpeedButton1Click(qm::Sender)
{
    qm::FileDialogRequest open;
    open.kind = qm::FileDialogKind::Open;
    open.filter = "VmLedProject Format Files (*.txt)|*.txt";
    open.defaultExt = "VMF";
    open.initialDir = ProjectDir;
    open.fileMustExist = true;
    // The file is read completely before setLines is called, so a failed load leaves the memo's
    // text as it was.
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    if (!chosen)
        return;
    // The memo's change handler renders the area (only while in keymode).
    textPanel->WB_M_WB->setLines(loadTextLines(chosen->path));
}

void TMAINForm::RzCheckTree1KeyUp(qm::Sender sender, int&, qm::ShiftState)
{
    // Moving through the tree with the keys selects as a press does.
    RzCheckTree1MouseDown(sender);
}

void TMAINForm::TBXItem8Click(qm::Sender)
{
    close();
}

void TMAINForm::connectPropertyHandlers()
{
    // Ranges and starting states, set before any handler is wired.
    programPanel->JM_BF_DCBF->setMinValue(props::kPlaySecondsMin);
    programPanel->JM_BF_DCBF->setMaxValue(props::kPlaySecondsMax);
    // The range is set before the value, so the start value is not cut to an older range. With
    // OnChange wired already, this call would write the start value into the current program.
    programPanel->JM_BF_DCBF->setValue(props::kPlaySecondsStart);
    if (programPanel->JM_BFFS->ItemIndex() < 0)
        programPanel->JM_BFFS->setItemIndex(0);
    // Brings the edit in line with the mode once, as JM_BFFSClick does on each later click.
    programPanel->JM_BF_DCBF->setEnabled(programPanel->JM_BFFS->ItemIndex() != 0);
    programPanel->SpinEdit1->setValue(5);
    enableTimedPlayControls(programPanel->JM_CK_DSBF->Checked());
    textPanel->SP_Tingliu->setMinValue(0);
    textPanel->SP_Tingliu->setMaxValue(255);

    // Each lambda holds a bare pointer to the form, so the form must outlive the events of these
    // controls.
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
    // CheckBox5Click tells the seven boxes apart by caption, so their order in this list does not
    // matter.
    for (qm::TCheckBox* day : {programPanel->CheckBox5, programPanel->CheckBox1, programPanel->CheckBox3, programPanel->CheckBox4, programPanel->CheckBox6, programPanel->CheckBox7, programPanel->CheckBox8})
        day->OnClick = [this](qm::Sender s) { CheckBox5Click(s); };

    textPanel->CB_Fanshi->OnChange = [this](qm::Sender s) { CB_FanshiChange(s); };
    textPanel->CB_Shudu->OnChange = [this](qm::Sender s) { CB_ShuduChange(s); };
    textPanel->SP_Tingliu->OnChange = [this](qm::Sender s) { SP_TingliuChange(s); };
    textPanel->CB_QCFanshi->OnChange = [this](qm::Sender s) { CB_QCFanshiChange(s); };
    textPanel->CB_QCShudu->OnChange = [this](qm::Sender s) { CB_QCShuduChange(s); };

    textPanel->WB_M_WB->OnKeyDown = [this](qm::Sender s, int& key, qm::ShiftState shift) { WB_M_WBKeyDown(s, key, shift); };
    textPanel->WB_M_WB->OnMouseDown = [this](qm::Sender s, qm::MouseButton b, qm::ShiftState shift, int x, int y) {
        WB_M_WBMouseDown(s, b, shift, x, y);
    };
    textPanel->SpeedButton1->OnClick = [this](qm::Sender s) { SpeedButton1Click(s); };
    // Key up is used because the tree has by then moved to its new item; on key down the old one
    // would still be current.
    docks->RzCheckTree1->OnKeyUp = [this](qm::Sender s, int& key, qm::ShiftState shift) { RzCheckTree1KeyUp(s, key, shift); };
}
