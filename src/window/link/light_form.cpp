// The brightness dialog. The list and text rules are in
// link/device_dialog_rules.h; the frame goes out through the main window.
#include "window/link/light_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <stdexcept>

#include "link/device_dialog_rules.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "platform/gbk.h"

namespace {

// Button1Click passes this to both the group send and the single-screen send.
constexpr int kBrightnessSub = 6;

// Builds one box with a time row and a level row, used for day and for night. The new controls are
// handed back through the reference parameters into the form's members. They are children of the
// box, so Qt destroys them along with it.
qm::TGroupBox* levelBox(QWidget* parent, const char* name, qm::TLabel*& timeLabel, qm::TDateTimePicker*& picker,
                        qm::TLabel*& levelLabel, qm::TComboBox*& combo, const char* timeLabelName,
                        const char* pickerName, const char* levelLabelName, const char* comboName)
{
    auto* box = new qm::TGroupBox(name, parent);
    timeLabel = new qm::TLabel(timeLabelName, box);
    picker = new qm::TDateTimePicker(pickerName, box, qm::TDateTimePicker::Kind::Time);
    levelLabel = new qm::TLabel(levelLabelName, box);
    combo = new qm::TComboBox(comboName, box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(timeLabel, 0, 0);
    grid->addWidget(picker, 0, 1);
    grid->addWidget(levelLabel, 1, 0);
    grid->addWidget(combo, 1, 1);
    return box;
}

// A list entry stands for level entry + 1; a list showing nothing leaves
// the stored level as it is (it never becomes 0).
void storeLevel(const qm::TComboBox& combo, std::int32_t& level)
{
    // Entry 0 stores level 1 and entry 4 stores level 5; an index of -1 writes nothing.
    if (combo.ItemIndex() >= 0)
        level = combo.ItemIndex() + 1;
}

// The record has fields for hour and minute alone, so the seconds are dropped.
void storeTime(const qm::TDateTimePicker& picker, std::int32_t& hour, std::int32_t& minute)
{
    const qm::TimeOfDay t = picker.Time();
    hour = t.hour;
    minute = t.minute;
}

} // namespace

TFLight::TFLight(LinkCommands& commands, QWidget* parent, bool sendButtonShown)
    : TForm("FLight", parent), commands_(commands)
{
    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    // The sheet is created without a parent; addTab makes the tab widget its owner.
    PageControl1->addTab(TabSheet1, {});
    GroupBox1 = levelBox(TabSheet1, "GroupBox1", Label43, DateTimePicker1, Label44, ComboBox18, "Label43",
                         "DateTimePicker1", "Label44", "ComboBox18");
    GroupBox2 = levelBox(TabSheet1, "GroupBox2", Label45, DateTimePicker2, Label46, ComboBox19, "Label45",
                         "DateTimePicker2", "Label46", "ComboBox19");
    auto* sheet = new QVBoxLayout(TabSheet1);
    sheet->addWidget(GroupBox1);
    sheet->addWidget(GroupBox2);

    Button1 = new qm::TButton("Button1", this);
    Button2 = new qm::TButton("Button2", this);
    Button1->setVisible(sendButtonShown);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1, 1);
    all->addLayout(buttons);
    resize(400, 300);

    // Hints as the form is designed.
    for (qm::ControlProps* c : std::initializer_list<qm::ControlProps*>{DateTimePicker1, Label43, Label44, Label45, Label46})
        c->setHint(G("选择定时开机时间"));
    DateTimePicker2->setHint(G("晚上亮度调节时间"));
    ComboBox18->setHint(G("白天亮度"));
    ComboBox19->setHint(G("晚上亮度"));
    for (qm::TComboBox* c : {ComboBox18, ComboBox19}) {
        c->setItems(qm::link::brightnessItems(1));
        // A starting selection only: FormCreate, at the end of the constructor, replaces it with
        // the record's levels.
        c->setItemIndex(qm::link::kBrightnessLevels - 1);
    }

    ComboBox18->OnChange = [this](qm::Sender s) { ComboBox18Change(s); };
    ComboBox19->OnChange = [this](qm::Sender s) { ComboBox19Change(s); };
    DateTimePicker1->OnChange = [this](qm::Sender s) { DateTimePicker1Change(s); };
    DateTimePicker2->OnChange = [this](qm::Sender s) { DateTimePicker2Change(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    // Comes last because it needs the pickers and the filled lists; an index cannot select an
    // entry that is not there yet.
    FormCreate();
}

void TFLight::FormCreate()
{
    const TxianshipingProp& s = currentScreen();
    DateTimePicker1->setTime({s.DayStartHour, s.DayStartMinute, 0});
    DateTimePicker2->setTime({s.NightStartHour, s.NightStartMinute, 0});
    // The reverse of storeLevel: level 5 selects entry 4. A stored 0 gives index -1.
    ComboBox18->setItemIndex(s.DayBrightness - 1);
    ComboBox19->setItemIndex(s.NightBrightness - 1);
}

void TFLight::FormShow()
{
    // Both selections are read before setItems replaces the entries and are put back afterwards,
    // so a change of language alters the words but not the level shown.
    const int day = ComboBox18->ItemIndex();
    const int night = ComboBox19->ItemIndex();
    const qm::link::LightTexts t = qm::link::lightTexts(UILanguage);
    setCaption(t.caption);
    PageControl1->setTabText(0, qm::gbk::toQString(t.tab));
    GroupBox1->setCaption(t.dayBox);
    Label43->setCaption(t.dayTime);
    Label44->setCaption(t.dayLevel);
    GroupBox2->setCaption(t.nightBox);
    Label45->setCaption(t.nightTime);
    Label46->setCaption(t.nightLevel);
    Button1->setCaption(t.sendButton);
    Button2->setCaption(t.closeButton);
    // The end entries carry the language's words.
    const std::vector<std::string> items = qm::link::brightnessItems(UILanguage);
    for (qm::TComboBox* c : {ComboBox18, ComboBox19})
        c->setItems(items);
    ComboBox18->setItemIndex(day);
    ComboBox19->setItemIndex(night);
}

// The texts are set before the modal loop starts, so the window does not appear without captions.
qm::ModalResult TFLight::execute()
{
    FormShow();
    return showModal();
}

void TFLight::ComboBox18Change(qm::Sender)
{
    storeLevel(*ComboBox18, currentScreen().DayBrightness);
}

void TFLight::ComboBox19Change(qm::Sender)
{
    storeLevel(*ComboBox19, currentScreen().NightBrightness);
}

void TFLight::DateTimePicker1Change(qm::Sender)
{
    // The record is looked up at the time of the change and not kept in the form, since a stored
    // reference could outlast a change of the current screen or a reallocation of the records.
    TxianshipingProp& s = currentScreen();
    storeTime(*DateTimePicker1, s.DayStartHour, s.DayStartMinute);
}

void TFLight::DateTimePicker2Change(qm::Sender)
{
    TxianshipingProp& s = currentScreen();
    storeTime(*DateTimePicker2, s.NightStartHour, s.NightStartMinute);
}

void TFLight::Button1Click(qm::Sender)
{
    // linkParts is created by LinkCommands::connect, which must have run before this button can be
    // used.
    LinkParts& link = *commands_.linkParts;
    link.search.SearchActive = 0;
    TxianshipingProp& s = currentScreen();
    // The four values are taken from the controls again, so the saved project and the sent frame
    // match what the dialog shows even if no change handler ran.
    storeLevel(*ComboBox18, s.DayBrightness);
    storeLevel(*ComboBox19, s.NightBrightness);
    storeTime(*DateTimePicker1, s.DayStartHour, s.DayStartMinute);
    storeTime(*DateTimePicker2, s.NightStartHour, s.NightStartMinute);
    std::string error;
    // A failed save throws here, before the send, so nothing goes to the screen that the project
    // file does not hold.
    if (!commands_.window().saveProjectTo(ProjectFileName, &error))
        throw std::runtime_error(error);

    // CurScreenNo counts from 1 and the send functions take an index from 0: screen 3 is sent as
    // index 2.
    const int screenIndex = CurScreenNo - 1;
    // The lambda captures local variables by reference, so it must be run before this method
    // returns. The group route needs both multi-screen mode and a set hook; otherwise the frame
    // goes to the current screen, and SendDispScreenSet shows its own result.
    qm::window::runDialogSend(link, *Button1, [&] {
        if (MultiScreenMode > 0 && link.groupParameterSend)
            link.groupParameterSend(qm::window::GroupSendKind::Brightness, screenIndex, kBrightnessSub);
        else
            commands_.SendDispScreenSet(screenIndex, kBrightnessSub);
    });
}

void TFLight::Button2Click(qm::Sender)
{
    close();
}
