// The clock dialog: its panel shows the computer's clock; the send button
// sends the clock frame (link/classic_senders.h) through the main window.
#include "window/link/settimer_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "link/device_dialog_rules.h"
#include "link/link_window_rules.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "model/globals.h"
#include "platform/gbk.h"

namespace {

void showTimerFormClock(qm::TPanel& panel, qm::link::ClockPanelMoment moment)
{
    panel.setCaption(
        qm::link::clockPanelText(qm::link::panelClockNow(), qm::link::clockPanelChinese(UILanguage, moment)));
}

} // namespace

// Makes the controls without texts and with the timer off. execute() then runs FormShow, which
// fills in the texts and starts the timer, before the modal loop begins.
TFSETTIMER::TFSETTIMER(LinkCommands& commands, QWidget* parent) : TForm("FSETTIMER", parent), commands_(commands)
{
    Timer1.setEnabled(false);
    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    // The empty title holds the place of tab 0, which FormShow names; addTab also makes the tab
    // control the parent of TabSheet1.
    PageControl1->addTab(TabSheet1, {});
    Panel1 = new qm::TPanel("Panel1", TabSheet1);
    Panel1->setMinimumHeight(48);
    (new QVBoxLayout(TabSheet1))->addWidget(Panel1);
    Button3 = new qm::TButton("Button3", this);
    Button2 = new qm::TButton("Button2", this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1, 1);
    all->addLayout(buttons);
    resize(380, 180);

    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    Timer1.setOnTimer([this](qm::Sender s) { Timer1Timer(s); });
}

void TFSETTIMER::FormShow()
{
    // Drawn once at opening, since the first tick comes a full second later.
    showTimerFormClock(*Panel1, qm::link::ClockPanelMoment::Show);
    const qm::link::SetTimerTexts texts = qm::link::setTimerTexts(UILanguage);
    setCaption(texts.caption);
    PageControl1->setTabText(0, qm::gbk::toQString(texts.tab));
    Button3->setCaption(texts.sendButton);
    Button2->setCaption(texts.closeButton);
    Timer1.setInterval(1000);
    Timer1.setEnabled(true);
}

void TFSETTIMER::Timer1Timer(qm::Sender)
{
    showTimerFormClock(*Panel1, qm::link::ClockPanelMoment::Tick);
}

qm::ModalResult TFSETTIMER::execute()
{
    FormShow();
    const qm::ModalResult result = showModal();
    // Stops the ticks that FormShow started, so the panel is not redrawn after closing.
    Timer1.setEnabled(false);
    return result;
}

void TFSETTIMER::Button3Click(qm::Sender)
{
    LinkParts& link = *commands_.linkParts;
    // The group sender is used in multi-screen mode when one is set; in the other cases the main
    // window's own SendTimer does the work. The lambda refers to the local link, so it must not
    // outlive this handler.
    qm::window::runDialogSend(link, *Button3, [&] {
        if (MultiScreenMode > 0 && link.groupClockSend)
            link.groupClockSend();
        else
            commands_.SendTimer();
    });
}

void TFSETTIMER::Button2Click(qm::Sender)
{
    close();
}
