// The handlers of the program panel (play mode and length, timed play with
// its dates, weekdays, periods and volumes) and of the area effect panel
// (effect, speed, stay, clear mode and clear speed): each stores the
// operator's change into the current program or area. While code fills the
// panels (EditMode "Programmode") the guarded ones store nothing. Also the
// text memo's key and mouse handlers, the text panel's open button, the
// program tree's key handler and the exit item of the file menu.

#include "window/mainform.h"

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
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return nullptr;
    if (CurProgramNo < 1 || CurProgramNo > kProgramSlots)
        return nullptr;
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)].Programs[CurProgramNo];
}

// The current program when CurAreaNo is one of its areas, else nullptr.
TjiemuProp* currentAreaProgramOrNull()
{
    TjiemuProp* p = currentProgramOrNull();
    if (!p || CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return nullptr;
    return p;
}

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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open file \"" + path + "\".");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("Stream read error");
    std::vector<std::string> lines = qm::memo::splitLines(bytes);
    if (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r') && !lines.empty())
        lines.pop_back();
    return lines;
}

} // namespace

// ---- program panel ----

void TMAINForm::JM_BFFSClick(qm::Sender)
{
    TjiemuProp* p = currentProgramOrNull();
    const int mode = JM_BFFS->ItemIndex();
    if (mode != 0) {
        JM_BF_DCBF->setEnabled(true);
        JM_BF_DCBF->setReadOnly(false);
        // The spin edit keeps its range, so a stored 0 or 1 shows as 2; its
        // change handler stores what it shows.
        if (p)
            JM_BF_DCBF->setValue(p->PlaySeconds);
    } else {
        JM_BF_DCBF->setEnabled(false);
    }
    if (p)
        p->PlaySeconds = props::playSecondsFor(mode, JM_BF_DCBF->Value());
}

void TMAINForm::JM_BF_DCBFChange(qm::Sender)
{
    if (TjiemuProp* p = currentProgramOrNull())
        p->PlaySeconds = JM_BF_DCBF->Value();
}

void TMAINForm::enableTimedPlayControls(bool on)
{
    const std::vector<QWidget*> controls = {
        disp_startdate, disp_enddate, CheckBox5, CheckBox1, CheckBox3, CheckBox4, CheckBox6, CheckBox7, CheckBox8,
        Label15,        Label16,      Label17,   Label18,   Label19,   Label20,   Label21,   Label22,
        sj1ks,          sj1js,        sj2ks,     sj2js,     sj3ks,     sj3js,     sj4ks,     sj4js,     sj5ks, sj5js,
        Label26,        Label27,      Label28,   Label29,   Label30,
        sound1,         sound2,       sound3,    sound4,    sound5,    SpinEdit1};
    for (QWidget* w : controls)
        w->setEnabled(on);
}

void TMAINForm::JM_CK_DSBFClick(qm::Sender sender)
{
    if (filling())
        return;
    const bool on = JM_CK_DSBF->Checked();
    enableTimedPlayControls(on);
    TjiemuProp* p = currentProgramOrNull();
    const qm::CivilDate today = qm::LocaleFormats::instance().now().date;
    const auto datesToday = [&] {
        if (p) {
            p->StartDate = dateText(today);
            p->EndDate = p->StartDate;
            setYmd(p->StartYMD, p->StartDate);
            setYmd(p->EndYMD, p->EndDate);
        }
        disp_startdate->setDate(today);
        disp_enddate->setDate(today);
    };
    if (on) {
        // A program that already plays by time keeps its dates.
        if (p && p->TimedPlay == 0) {
            p->TimedPlay = 1;
            datesToday();
        }
        SpinEdit1Change(sender);
    } else {
        if (p)
            p->TimedPlay = 0;
        datesToday();
    }
}

void TMAINForm::storePeriodTimes()
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    const std::array<qm::TDateTimePicker*, 5> starts = {sj1ks, sj2ks, sj3ks, sj4ks, sj5ks};
    const std::array<qm::TDateTimePicker*, 5> ends = {sj1js, sj2js, sj3js, sj4js, sj5js};
    for (int k = 1; k <= 5; ++k) {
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

void TMAINForm::sound1Change(qm::Sender)
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    const std::array<qm::TComboBox*, 5> volumes = {sound1, sound2, sound3, sound4, sound5};
    for (int k = 1; k <= 5; ++k) {
        const qm::TComboBox* box = volumes[static_cast<std::size_t>(k - 1)];
        p->PeriodVolume[k] = props::listChoiceOr(box->ItemIndex(), box->itemCount(), p->PeriodVolume[k]);
    }
}

void TMAINForm::disp_startdateChange(qm::Sender)
{
    TjiemuProp* p = currentProgramOrNull();
    if (filling() || !p)
        return;
    p->StartDate = dateText(disp_startdate->Date());
    p->EndDate = dateText(disp_enddate->Date());
    setYmd(p->StartYMD, p->StartDate);
    setYmd(p->EndYMD, p->EndDate);
}

void TMAINForm::CheckBox5Click(qm::Sender sender)
{
    TjiemuProp* p = currentProgramOrNull();
    const auto* box = sender.as<qm::TCheckBox>();
    if (filling() || !p || !box)
        return;
    const int slot = props::weekdaySlot(box->Caption(), WeekdayCaptions, CheckBox5->Caption());
    if (slot > 0)
        p->Weekdays[slot] = box->Checked() ? 1 : 0;
}

// ---- area effect panel ----

void TMAINForm::CB_FanshiChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    if (!filling() && p) {
        const int a = CurAreaNo;
        p->AreaEffect[a] = qiutejixuhao(CB_Fanshi->Text());
        if (props::rendersOnEffectChange(p->AreaType[a]))
            renderers().text_bmp_out(*this, 2);
    }
    RzCheckTree1->setFocus();
}

void TMAINForm::CB_ShuduChange(qm::Sender sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    const auto* list = sender.as<qm::TComboBox>();
    if (!filling() && p && list)
        p->AreaSpeed[CurAreaNo] = props::listChoiceOr(list->ItemIndex(), list->itemCount(), p->AreaSpeed[CurAreaNo]);
    RzCheckTree1->setFocus();
}

void TMAINForm::SP_TingliuChange(qm::Sender)
{
    if (TjiemuProp* p = currentAreaProgramOrNull(); p && !filling())
        p->AreaStay[CurAreaNo] = SP_Tingliu->Value();
}

void TMAINForm::CB_QCFanshiChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    if (filling() || !p || !props::storesClearFields(p->AreaType[CurAreaNo]))
        return;
    const int a = CurAreaNo;
    p->AreaClearMode[a] = props::listChoiceOr(CB_QCFanshi->ItemIndex(), CB_QCFanshi->itemCount(), p->AreaClearMode[a]);
}

void TMAINForm::CB_QCShuduChange(qm::Sender)
{
    TjiemuProp* p = currentAreaProgramOrNull();
    if (filling() || !p || !props::storesClearFields(p->AreaType[CurAreaNo]))
        return;
    const int a = CurAreaNo;
    p->AreaClearSpeed[a] = props::listChoiceOr(CB_QCShudu->ItemIndex(), CB_QCShudu->itemCount(), p->AreaClearSpeed[a]);
}

// ---- text memo, open button, tree keys, exit ----

void TMAINForm::WB_M_WBKeyDown(qm::Sender, int&, qm::ShiftState)
{
    EditMode = kKeymode;
}

void TMAINForm::WB_M_WBMouseDown(qm::Sender, qm::MouseButton, qm::ShiftState, int, int)
{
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
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    if (!chosen)
        return;
    // The memo's change handler renders the area (only while in keymode).
    WB_M_WB->setLines(loadTextLines(chosen->path));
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
    JM_BF_DCBF->setMinValue(props::kPlaySecondsMin);
    JM_BF_DCBF->setMaxValue(props::kPlaySecondsMax);
    JM_BF_DCBF->setValue(props::kPlaySecondsStart);
    if (JM_BFFS->ItemIndex() < 0)
        JM_BFFS->setItemIndex(0);
    JM_BF_DCBF->setEnabled(JM_BFFS->ItemIndex() != 0);
    SpinEdit1->setValue(5);
    enableTimedPlayControls(JM_CK_DSBF->Checked());
    SP_Tingliu->setMinValue(0);
    SP_Tingliu->setMaxValue(255);

    JM_BFFS->OnClick = [this](qm::Sender s) { JM_BFFSClick(s); };
    JM_BF_DCBF->OnChange = [this](qm::Sender s) { JM_BF_DCBFChange(s); };
    JM_CK_DSBF->OnClick = [this](qm::Sender s) { JM_CK_DSBFClick(s); };
    for (qm::TComboBox* box : {sound1, sound2, sound3, sound4, sound5})
        box->OnChange = [this](qm::Sender s) { sound1Change(s); };
    for (qm::TDateTimePicker* start : {sj1ks, sj2ks, sj3ks, sj4ks, sj5ks})
        start->OnChange = [this](qm::Sender s) { sj1ksChange(s); };
    for (qm::TDateTimePicker* end : {sj1js, sj2js, sj3js, sj4js, sj5js})
        end->OnChange = [this](qm::Sender s) { sj1jsChange(s); };
    for (qm::TDateTimePicker* date : {disp_startdate, disp_enddate})
        date->OnChange = [this](qm::Sender s) { disp_startdateChange(s); };
    for (qm::TCheckBox* day : {CheckBox5, CheckBox1, CheckBox3, CheckBox4, CheckBox6, CheckBox7, CheckBox8})
        day->OnClick = [this](qm::Sender s) { CheckBox5Click(s); };

    CB_Fanshi->OnChange = [this](qm::Sender s) { CB_FanshiChange(s); };
    CB_Shudu->OnChange = [this](qm::Sender s) { CB_ShuduChange(s); };
    SP_Tingliu->OnChange = [this](qm::Sender s) { SP_TingliuChange(s); };
    CB_QCFanshi->OnChange = [this](qm::Sender s) { CB_QCFanshiChange(s); };
    CB_QCShudu->OnChange = [this](qm::Sender s) { CB_QCShuduChange(s); };

    WB_M_WB->OnKeyDown = [this](qm::Sender s, int& key, qm::ShiftState shift) { WB_M_WBKeyDown(s, key, shift); };
    WB_M_WB->OnMouseDown = [this](qm::Sender s, qm::MouseButton b, qm::ShiftState shift, int x, int y) {
        WB_M_WBMouseDown(s, b, shift, x, y);
    };
    SpeedButton1->OnClick = [this](qm::Sender s) { SpeedButton1Click(s); };
    RzCheckTree1->OnKeyUp = [this](qm::Sender s, int& key, qm::ShiftState shift) { RzCheckTree1KeyUp(s, key, shift); };
}
