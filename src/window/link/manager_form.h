#pragma once
// The settings password prompt "管理员使用的功能": the right password opens
// the hardware settings dialog. Created anew by each hardware settings
// command and shown modally.

#include "platform/widgets/controls.h"

class LinkCommands;

class TFMANA : public qm::TForm {
public:
    TFMANA(LinkCommands& commands, QWidget* parent);

    // Empties the entry and sets the texts of the language in force.
    void FormShow();
    // FormShow, then the prompt, modal.
    qm::ModalResult execute();
    // Checks the entry against screen 1's password; on a match the prompt
    // closes and the settings dialog runs (modal) before this returns.
    void Button1Click(qm::Sender sender);
    void Button2Click(qm::Sender sender);   // cancel

    qm::TLabel* Label1 = nullptr;
    qm::TEdit* Edit1 = nullptr;
    qm::TButton* Button1 = nullptr, *Button2 = nullptr;

private:
    // Widens the prompt so that its title can be read whole.
    void fitTitle();
    LinkCommands& commands_;
};
