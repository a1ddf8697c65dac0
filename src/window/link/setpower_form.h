#pragma once
// The timed-power dialog "定时开机和关机": the daily switch-on and switch-off
// times, or no timed switching (both times equal). Every change goes into
// the current screen's record at once; the send button sends the
// screen-parameter frame with sub-command 12. Its clock panel ticks once a
// second.

#include <QTabWidget>

#include "platform/widgets/controls.h"
#include "platform/widgets/timers.h"

class LinkCommands;

class TFSETPOWER : public qm::TForm {
public:
    TFSETPOWER(LinkCommands& commands, QWidget* parent);

    void FormCreate();   // pickers and the radio group from the record
    void FormShow();     // clock panel, texts, the one-second timer
    void Timer1Timer(qm::Sender sender);
    void DateTimePicker2Change(qm::Sender sender);   // switch on
    void DateTimePicker3Change(qm::Sender sender);   // switch off
    void RadioGroup1Click(qm::Sender sender);        // set or cancel the timer
    void Button1Click(qm::Sender sender);            // send
    void Button2Click(qm::Sender sender);            // close
    // FormShow, then the dialog, modal.
    qm::ModalResult execute();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    qm::TPanel* Panel1 = nullptr;   // the computer's date and time
    qm::TLabel* Label1 = nullptr, *Label2 = nullptr;
    qm::TDateTimePicker* DateTimePicker2 = nullptr, *DateTimePicker3 = nullptr;
    qm::TRadioGroup* RadioGroup1 = nullptr;
    qm::TButton* Button1 = nullptr, *Button2 = nullptr;
    qm::TTimer Timer1{"Timer1"};

private:
    LinkCommands& commands_;
};
