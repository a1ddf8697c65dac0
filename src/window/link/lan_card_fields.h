#pragma once
// The controls both Ethernet forms ("以太网配置" and its extended twin) show
// for a card found on the LAN: its name, group and IP address, the card
// list, the search, configure, close and group buttons, the hidden listener
// buttons. Built, laid out, filled and read by one piece of code; each form
// adds its own controls around them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QListWidget>

#include "platform/widgets/controls.h"

class QGridLayout;
struct LinkParts;
struct Tit;

namespace qm::window {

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

// A LAN search is about to start: false (the busy box shown) while another
// exchange runs, else the listener is started so that the replies are heard.
bool readyToSearch(LinkParts& link);

} // namespace qm::window

class LanCardFields {
public:
    std::int32_t SelectedCardIndex = 0;   // the card picked last
    std::int32_t ChosenGroupNo = 0;       // group number for the card (0 none)
    // Opens the group chooser, which sets ChosenGroupNo.
    std::function<void()> OnChooseGroup;

    qm::TLabel* Label2 = nullptr, *Label11 = nullptr, *Label6 = nullptr;
    qm::TEdit* Edit1 = nullptr, *Edit3 = nullptr;
    qm::TEdit* e_ip1 = nullptr, *e_ip2 = nullptr, *e_ip3 = nullptr, *e_ip4 = nullptr;
    qm::TButton* Button4 = nullptr, *Button2 = nullptr, *Button1 = nullptr, *Button3 = nullptr;
    qm::TButton* StartButton = nullptr, *StopButton = nullptr, *Button5 = nullptr;
    qm::TGroupBox* GroupBox1 = nullptr;
    qm::window::CardListBox* CheckListBox1 = nullptr;

protected:
    // Creates the controls on `form`; Button4 says `chooseGroupCaption` (GBK).
    void buildCardFields(QWidget* form, const std::string& chooseGroupCaption);
    // Rows 0-2 of `grid` (name, group, IP) over `columns` columns after the
    // labels; returns the first free row.
    int layoutCardFields(QGridLayout& grid, int columns);
    // Button2 across the `columns` columns of `row`.
    void layoutConfigureButton(QGridLayout& grid, int row, int columns);

    std::array<qm::TEdit*, 4> ipBoxes() const { return {e_ip1, e_ip2, e_ip3, e_ip4}; }
    std::array<std::string, 4> ipTexts() const;
    // The card's IP address into the four boxes, its name into Edit1.
    void showCardAddress(const Tit& card);
    void showCardName(const Tit& card);
    // The card's group: ChosenGroupNo and its name in Edit3 (empty for none).
    void showCardGroup(const Tit& card);
    // The group chooser, then the chosen group's name in Edit3.
    void chooseGroup();
    // Name, group and IP emptied, the list too; Button2 waits for a pick.
    void clearCardFields();
};
