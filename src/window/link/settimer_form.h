#pragma once
// The clock dialog "校准时间": shows the computer's date and time, ticking
// once a second, and sets the card's clock to it. Created by its command,
// shown modally and freed afterwards.

#include <QTabWidget>

#include "platform/widgets/controls.h"
#include "platform/widgets/timers.h"

class LinkCommands;

class TFSETTIMER : public qm::TForm {
public:
    TFSETTIMER(LinkCommands& commands, QWidget* parent);

    void FormShow();                         // clock panel, texts, the one-second timer
    void Timer1Timer(qm::Sender sender);     // the clock panel again
    void Button3Click(qm::Sender sender);    // send the clock
    void Button2Click(qm::Sender sender);    // close
    // FormShow, then the dialog, modal.
    qm::ModalResult execute();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    qm::TPanel* Panel1 = nullptr;   // the computer's date and time
    qm::TButton* Button3 = nullptr, *Button2 = nullptr;
    qm::TTimer Timer1{"Timer1"};

private:
    LinkCommands& commands_;
};
