#pragma once
// Small windows of the main window: the about box and the repair dialog,
// created anew each time a command opens them and shown modally.

#include "platform/widgets/controls.h"
#include "platform/widgets/image_control.h"

// The about box "系统介绍": a side picture, a logo, the program's name and
// "确认", which closes it.
class TFABOUT : public qm::TForm {
public:
    explicit TFABOUT(QWidget* parent = nullptr);
    void Button1Click(qm::Sender sender);

    qm::TImage* Image1 = nullptr;   // side picture
    qm::TImage* Image2 = nullptr;   // logo
    qm::TLabel* Label1 = nullptr;
    qm::TButton* Button1 = nullptr;
};

// The repair dialog "常规故障排除": the operator picks a symptom and presses
// "排除", which repairs the current screen in memory (qm::repairs); the red
// instructions say what to do next. Symptom 7 changes the ports in the
// settings file and asks for a restart (Label2 instead of Label1).
class TFguzhang : public qm::TForm {
public:
    explicit TFguzhang(QWidget* parent = nullptr);
    void ComboBox1Change(qm::Sender sender);
    void Button1Click(qm::Sender sender);   // 排除
    void Button2Click(qm::Sender sender);   // 关闭

    // The timed-play box of the program panel, unticked by repair 0 (its
    // click event then runs as when the operator unticks it).
    qm::TCheckBox* timedPlayBox = nullptr;

    qm::TGroupBox* GroupBox1 = nullptr;
    qm::TComboBox* ComboBox1 = nullptr;
    qm::TButton* Button1 = nullptr, *Button2 = nullptr;
    qm::TLabel* Label1 = nullptr, *Label2 = nullptr;

private:
    void showInstructions(bool restart);
};
