#pragma once
// The Ethernet configuration dialog "以太网配置": starts the UDP listener and
// the LAN search for the whole program, lists the cards that answered, and
// sends a picked card its new screen name, IP address and group. Created
// with the main window and kept until exit; closing only hides it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QListWidget>

#include "platform/widgets/controls.h"

class TMAINForm;

namespace qm::link {

// A single-select list box of texts; OnClick fires on the operator's click.
class CardListBox : public qm::TControl<QListWidget> {
public:
    explicit CardListBox(std::string name = {}, QWidget* parent = nullptr);
    void setItems(const std::vector<std::string>& itemsGbk);
    void clearItems() { setItems({}); }
    int itemCount() const { return count(); }
    std::string item(int index) const;
    int ItemIndex() const { return currentRow(); }
    // Selects from code; OnClick does not fire.
    void setItemIndex(int index);

    qm::TNotifyEvent OnClick;
};

// (Re)starts the UDP listener on LocalUdpPort for an Ethernet form: its
// start and stop buttons follow, the status bar says whether it listens, and
// the group dock's status line says nothing is found yet. Throws with the
// reason when the port cannot be taken.
void startLanListener(TMAINForm& f, qm::TButton& start, qm::TButton& stop);

} // namespace qm::link

class TWan_Form : public qm::TForm {
public:
    TWan_Form(TMAINForm& main, QWidget* parent);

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

    std::int32_t SelectedCardIndex = 0;   // the card picked in the list
    std::int32_t ChosenGroupNo = 0;       // group number for the card (0 none)
    // Opens the group chooser, which sets ChosenGroupNo.
    std::function<void()> OnChooseGroup;

    qm::TLabel* Label2 = nullptr, *Label11 = nullptr, *Label6 = nullptr;
    qm::TEdit* Edit1 = nullptr, *Edit3 = nullptr;
    qm::TEdit* e_ip1 = nullptr, *e_ip2 = nullptr, *e_ip3 = nullptr, *e_ip4 = nullptr;
    qm::TButton* Button4 = nullptr, *Button2 = nullptr, *Button1 = nullptr, *Button3 = nullptr;
    qm::TButton* StartButton = nullptr, *StopButton = nullptr, *Button5 = nullptr;
    qm::TGroupBox* GroupBox1 = nullptr;
    qm::link::CardListBox* CheckListBox1 = nullptr;

private:
    void setCaptions();
    TMAINForm& main_;
};
