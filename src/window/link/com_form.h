#pragma once
// The find-screen dialog "查找显示屏": finds the serial port on which the
// current screen's card answers (or, for a LAN screen, runs a LAN search)
// and shows the progress and the result. Created with the main window, kept
// until exit, shown without being modal and above the other windows.

#include <QProgressBar>

#include "platform/widgets/controls.h"

class LinkCommands;

class TF_com : public qm::TForm {
public:
    TF_com(LinkCommands& commands, QWidget* parent);

    void FormShow();   // the texts of the language in force
    // FormShow, then the dialog, not modal.
    void showFinder();
    void Button1Click(qm::Sender sender);   // the search
    void Button3Click(qm::Sender sender);   // close (hide)

    qm::TLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    qm::TButton* Button1 = nullptr, *Button3 = nullptr;

private:
    LinkCommands& commands_;
};
