#pragma once
// The brightness dialog "亮度调节": the day and night brightness levels and
// the times at which each starts. Every change goes into the current
// screen's record at once; the send button saves the project and sends the
// screen-parameter frame with sub-command 6. Opened from the USB export
// dialog it only edits the record: its send button is hidden.

#include <QTabWidget>

#include "platform/widgets/controls.h"

class LinkCommands;

class TFLight : public qm::TForm {
public:
    TFLight(LinkCommands& commands, QWidget* parent, bool sendButtonShown = true);

    void FormCreate();   // pickers and lists from the record
    void FormShow();     // texts of the language in force
    void ComboBox18Change(qm::Sender sender);       // day brightness
    void ComboBox19Change(qm::Sender sender);       // night brightness
    void DateTimePicker1Change(qm::Sender sender);  // day start
    void DateTimePicker2Change(qm::Sender sender);  // night start
    void Button1Click(qm::Sender sender);           // save and send
    void Button2Click(qm::Sender sender);           // close
    // FormShow, then the dialog, modal.
    qm::ModalResult execute();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    qm::TGroupBox* GroupBox1 = nullptr, *GroupBox2 = nullptr;
    qm::TLabel* Label43 = nullptr, *Label44 = nullptr, *Label45 = nullptr, *Label46 = nullptr;
    qm::TDateTimePicker* DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    qm::TComboBox* ComboBox18 = nullptr, *ComboBox19 = nullptr;
    qm::TButton* Button1 = nullptr, *Button2 = nullptr;

private:
    LinkCommands& commands_;
};
