#pragma once
// The Ethernet configuration dialog "以太网配置": starts the UDP listener and
// the LAN search for the whole program, lists the cards that answered, and
// sends a picked card its new screen name, IP address and group. Created
// with the main window and kept until exit; closing only hides it.

#include "platform/widgets/controls.h"
#include "window/link/lan_card_fields.h"

class LinkCommands;

namespace qm::window {

// (Re)starts the UDP listener on LocalUdpPort for an Ethernet form: its
// start and stop buttons follow, the status bar says whether it listens, and
// the group dock's status line says nothing is found yet. Throws with the
// reason when the port cannot be taken.
void startLanListener(LinkCommands& commands, qm::TButton& start, qm::TButton& stop);

} // namespace qm::window

class TWan_Form : public qm::TForm, public LanCardFields {
public:
    TWan_Form(LinkCommands& commands, QWidget* parent);

    void FormCreate();
    // Ports re-read, listener restarted, captions; the configure button
    // waits for a pick. Socket errors reach the caller.
    void FormShow();
    // FormShow (its errors shown in a box), then the dialog, modal.
    qm::ModalResult execute();

    void StartButtonClick(qm::Sender sender);   // the UDP listener
    void Button1Click(qm::Sender sender);       // the LAN search
    void CheckListBox1Click(qm::Sender sender); // a card picked
    void Button2Click(qm::Sender sender);       // configure the picked card
    void Button3Click(qm::Sender sender);       // close
    void Button4Click(qm::Sender sender);       // choose a group
    // The end of a search: the list shows every found card, in reply order.
    void fillCardList();
    // Empties the fields and the list, the main window's memo and its
    // found-screen list (a search is about to start).
    void clearForSearch();

private:
    void setCaptions();
    LinkCommands& commands_;
};
