#pragma once
// The extended Ethernet configuration form "以太网配置": besides what the
// Ethernet dialog does, it shows a found card's id, model and ports, sends
// the card its link to a remote server (connection mode, heartbeat, server
// address, MAC and port, restart minutes) and restarts one card. The main
// window creates it at start and keeps it hidden; no command shows it.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/widgets/controls.h"
#include "platform/widgets/tree_view.h"
#include "window/link/lan_card_fields.h"

class LinkCommands;

class TWan_Form1 : public qm::TForm, public LanCardFields {
public:
    TWan_Form1(LinkCommands& commands, QWidget* parent);

    void FormCreate();
    // Ports from the settings into the boxes, listener restarted, the
    // English captions (UILanguage 3), no group chosen.
    void FormShow();
    // Writes the two port boxes to the settings; the form may always close.
    bool FormCloseQuery();

    void StartButtonClick(qm::Sender sender);   // the UDP listener
    void StopButtonClick(qm::Sender sender);
    void Button1Click(qm::Sender sender);       // search
    void CheckListBox1Click(qm::Sender sender); // a card picked in the list
    void ComboBox1Change(qm::Sender sender);    // ... in the drop-down
    void RzCheckTree1MouseDown(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void Button2Click(qm::Sender sender);       // configure the picked card
    void Button3Click(qm::Sender sender);       // restart the picked card
    void Button4Click(qm::Sender sender);       // choose a group

    // The list, the tree and the drop-down show every found card, in reply order.
    void fillCards();

    // What the form shows in the main window, filled by it: a search empties
    // the found-screen list and the log; a text for the group dock's status line.
    std::function<void()> OnSearchStarted;
    std::function<void(const std::string&)> OnStatusText;

    qm::TTreeView* RzCheckTree1 = nullptr;
    qm::TComboBox* ComboBox1 = nullptr;
    // What the card said of itself.
    qm::TEdit* e_id = nullptr, *e_model = nullptr, *e_myip = nullptr, *e_tcp = nullptr, *e_http = nullptr,
             *e_pw = nullptr;
    qm::TEdit* PortEdit = nullptr, *ServerEdit = nullptr;
    // The card's link to a remote server.
    qm::TComboBox* ComboBox2 = nullptr;   // connection mode (hidden)
    qm::TEdit* Edit4 = nullptr;           // heartbeat seconds
    qm::TEdit* Edit6 = nullptr;           // server port
    qm::TEdit* Edit5 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr;   // server IP
    qm::TEdit* Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr,
             *Edit16 = nullptr;           // server MAC
    qm::TEdit* Edit10 = nullptr;          // restart minutes

protected:
    void done(int result) override;

private:
    enum class PickedFrom { List, DropDown, Tree };
    // Shows found card i (0 <= i < FoundCardCount; anything else is ignored).
    void pickCard(int i, PickedFrom from);
    void clearBoxes();
    void appendCard(const std::string& nameGbk);

    LinkCommands& commands_;
};

namespace qm::window {
// Creates the hidden form for the main window and fills its callbacks; the
// group chooser is the groups' to give.
TWan_Form1* createWanForm1(LinkCommands& commands);
} // namespace qm::window
