// The timed-power dialog. Text and choice rules are in
// link/device_dialog_rules.h; the frame goes out through the main window.
#include "window/link/setpower_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "link/device_dialog_rules.h"
#include "link/link_window_rules.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "model/globals.h"
#include "platform/gbk.h"

namespace {

// Button1Click hands this same number to both the group send and the single-screen send.
constexpr int kPowerSub = 12;
// Row of RadioGroup1 that means no timed switching. It must stay in step with the row FormShow
// gives the cancel text and with the choice FormCreate sets.
constexpr int kCancelTimer = 1;

void showClock(qm::TPanel& panel, qm::link::ClockPanelMoment moment)
{
    panel.setCaption(
        qm::link::clockPanelText(qm::link::panelClockNow(), qm::link::clockPanelChinese(UILanguage, moment)));
}

// Keeps hour and minute and drops the seconds: 07:30:45 is stored as 7 and 30. The two references
// point into the screen's record, so the store takes effect at once.
void storePowerTime(const qm::TDateTimePicker& picker, std::int32_t& hour, std::int32_t& minute)
{
    const qm::TimeOfDay t = picker.Time();
    hour = t.hour;
    minute = t.minute;
}

} // namespace

// Builds and connects the controls, then loads the record through FormCreate. The captions stay
// empty here because FormShow sets them in the language in force; execute() runs FormShow before
// the dialog opens.
TFSETPOWER::TFSETPOWER(LinkCommands& commands, QWidget* parent) : TForm("FSETPOWER", parent), commands_(commands)
{
    Timer1.setEnabled(false);
    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, {});
    Panel1 = new qm::TPanel("Panel1", TabSheet1);
    Panel1->setMinimumHeight(40);
    Label1 = new qm::TLabel("Label1", TabSheet1);
    Label2 = new qm::TLabel("Label2", TabSheet1);
    DateTimePicker2 = new qm::TDateTimePicker("DateTimePicker2", TabSheet1, qm::TDateTimePicker::Kind::Time);
    DateTimePicker3 = new qm::TDateTimePicker("DateTimePicker3", TabSheet1, qm::TDateTimePicker::Kind::Time);
    RadioGroup1 = new qm::TRadioGroup("RadioGroup1", TabSheet1);
    // The two rows must exist before FormCreate selects one and FormShow replaces their texts by
    // row number.
    RadioGroup1->setItems(qm::link::powerTimerDesignItems());
    auto* grid = new QGridLayout(TabSheet1);
    grid->addWidget(Panel1, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(DateTimePicker2, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(DateTimePicker3, 2, 1);
    grid->addWidget(RadioGroup1, 3, 0, 1, 2);

    Button1 = new qm::TButton("Button1", this);
    Button2 = new qm::TButton("Button2", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1, 1);
    all->addLayout(buttons);
    resize(400, 300);

    for (qm::ControlProps* c : std::initializer_list<qm::ControlProps*>{DateTimePicker2, Label1})
        c->setHint(G("选择定时开机时间"));
    for (qm::ControlProps* c : std::initializer_list<qm::ControlProps*>{DateTimePicker3, Label2})
        c->setHint(G("选择定时关机时间"));

    DateTimePicker2->OnChange = [this](qm::Sender s) { DateTimePicker2Change(s); };
    DateTimePicker3->OnChange = [this](qm::Sender s) { DateTimePicker3Change(s); };
    RadioGroup1->OnClick = [this](qm::Sender s) { RadioGroup1Click(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    Timer1.setOnTimer([this](qm::Sender s) { Timer1Timer(s); });
    // Last, because FormCreate writes to the pickers and the radio group made above.
    FormCreate();
}

void TFSETPOWER::FormCreate()
{
    const TxianshipingProp& s = currentScreen();
    // The record has no seconds, so the pickers start at second 0.
    DateTimePicker2->setTime({s.PowerOnHour, s.PowerOnMinute, 0});
    DateTimePicker3->setTime({s.PowerOffHour, s.PowerOffMinute, 0});
    const int choice = qm::link::powerTimerChoice(s);
    RadioGroup1->setItemIndex(choice);
    // With the cancel row chosen the times are not editable, the same state RadioGroup1Click
    // leaves behind.
    const bool pickersOn = choice != kCancelTimer;
    DateTimePicker2->setEnabled(pickersOn);
    DateTimePicker3->setEnabled(pickersOn);
}

void TFSETPOWER::FormShow()
{
    showClock(*Panel1, qm::link::ClockPanelMoment::Show);
    const qm::link::SetPowerTexts t = qm::link::setPowerTexts(UILanguage);
    setCaption(t.caption);
    // The tab control is a plain Qt widget and takes a QString, so this GBK text is converted
    // here, unlike the captions of the qm controls.
    PageControl1->setTabText(0, qm::gbk::toQString(t.tab));
    Label1->setCaption(t.onLabel);
    Label2->setCaption(t.offLabel);
    RadioGroup1->setItem(0, t.setItem);
    RadioGroup1->setItem(1, t.cancelItem);
    Button1->setCaption(t.sendButton);
    Button2->setCaption(t.closeButton);
    Timer1.setInterval(1000);
    Timer1.setEnabled(true);
}

void TFSETPOWER::Timer1Timer(qm::Sender)
{
    showClock(*Panel1, qm::link::ClockPanelMoment::Tick);
}

qm::ModalResult TFSETPOWER::execute()
{
    FormShow();
    const qm::ModalResult result = showModal();
    // The timer was started by FormShow and would go on ticking after the dialog has closed.
    Timer1.setEnabled(false);
    return result;
}

void TFSETPOWER::DateTimePicker2Change(qm::Sender)
{
    TxianshipingProp& s = currentScreen();
    storePowerTime(*DateTimePicker2, s.PowerOnHour, s.PowerOnMinute);
}

void TFSETPOWER::DateTimePicker3Change(qm::Sender)
{
    TxianshipingProp& s = currentScreen();
    storePowerTime(*DateTimePicker3, s.PowerOffHour, s.PowerOffMinute);
}

// Stores the cancelled state as two equal times. With on 08:00 and off 22:00, the cancel row makes
// off 08:00 in the picker and in the record. Going back to row 0 just enables the pickers: 22:00
// is not brought back, and the times stay equal until one of them is changed.
void TFSETPOWER::RadioGroup1Click(qm::Sender)
{
    if (RadioGroup1->ItemIndex() == kCancelTimer) {
        // No timed switching: switch-off at the switch-on time.
        DateTimePicker3->setTime(DateTimePicker2->Time());
        DateTimePicker2->setEnabled(false);
        DateTimePicker3->setEnabled(false);
        TxianshipingProp& s = currentScreen();
        // Stored here directly, so the record is right whether or not setTime raises the picker's
        // change handler.
        storePowerTime(*DateTimePicker3, s.PowerOffHour, s.PowerOffMinute);
    } else if (RadioGroup1->ItemIndex() == 0) {
        DateTimePicker2->setEnabled(true);
        DateTimePicker3->setEnabled(true);
    }
}

void TFSETPOWER::Button1Click(qm::Sender)
{
    LinkParts& link = *commands_.linkParts;
    // The times are in the record already (the picker and radio handlers).
    const int screenIndex = CurScreenNo - 1;
    // The lambda holds the locals by reference, so it may be run only while this handler is still
    // active. The group path needs both multi-screen mode and a group sender that is set;
    // otherwise the frame goes out for the current screen. Both take an index from 0: screen 3 is
    // index 2.
    qm::window::runDialogSend(link, *Button1, [&] {
        if (MultiScreenMode > 0 && link.groupParameterSend)
            link.groupParameterSend(qm::window::GroupSendKind::Power, screenIndex, kPowerSub);
        else
            commands_.SendDispScreenSet(screenIndex, kPowerSub);
    });
}

void TFSETPOWER::Button2Click(qm::Sender)
{
    close();
}
