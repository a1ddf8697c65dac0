/*
 * Creates, lays out, fills and clears the card controls that a form inherits from LanCardFields. A
 * form calls buildCardFields first, since the other methods dereference the pointers it sets; then
 * it places the rows through the layout methods. The show methods copy a card record into the
 * boxes, and ChosenGroupNo carries the group between a card, the chooser and Edit3. CardListBox
 * holds the card texts, and readyToSearch guards the start of a search.
 */
#include "window/link/lan_card_fields.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "link/link_window_rules.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "window/link/window_link.h"

namespace qm::window {

using namespace qm::link;

CardListBox::CardListBox(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt emits itemClicked for a mouse click, not for setCurrentRow, which keeps setItemIndex from
    // raising OnClick.
    connect(this, &QListWidget::itemClicked, this, [this] {
        gate_.fire([this] {
            if (OnClick)
                OnClick(self());
        });
    });
}

void CardListBox::setItems(const std::vector<std::string>& itemsGbk)
{
    clear();
    for (const std::string& text : itemsGbk)
        addItem(qm::gbk::toQString(text));
}

std::string CardListBox::item(int index) const
{
    // Qt returns null for a row outside the list, and the caller then gets an empty string.
    const QListWidgetItem* it = QListWidget::item(index);
    return it ? qm::gbk::fromQString(it->text()) : std::string();
}

void CardListBox::setItemIndex(int index)
{
    // With 3 entries, index 2 selects the last one, while 3 or -5 becomes -1 and clears the
    // selection.
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

bool readyToSearch(LinkParts& link)
{
    if (link.session.busy()) {
        showBusy();
        return false;
    }
    link.ensureListening();
    return true;
}

} // namespace qm::window

void LanCardFields::buildCardFields(QWidget* form, const std::string& chooseGroupCaption)
{
    Label2 = new qm::TLabel("Label2", form);
    Edit1 = new qm::TEdit("Edit1", form);
    Label11 = new qm::TLabel("Label11", form);
    Label11->setCaption(G("显示屏分组"));
    Edit3 = new qm::TEdit("Edit3", form);
    // The box shows a name looked up from ChosenGroupNo, so typing into it would not change the
    // group.
    Edit3->setEnabled(false);
    Button4 = new qm::TButton("Button4", form);
    Button4->setCaption(chooseGroupCaption);
    Label6 = new qm::TLabel("Label6", form);
    Label6->setCaption(G("设置IP"));
    e_ip1 = new qm::TEdit("e_ip1", form);
    e_ip2 = new qm::TEdit("e_ip2", form);
    e_ip3 = new qm::TEdit("e_ip3", form);
    e_ip4 = new qm::TEdit("e_ip4", form);
    Button2 = new qm::TButton("Button2", form);
    Button2->setEnabled(false);
    GroupBox1 = new qm::TGroupBox("GroupBox1", form);
    GroupBox1->setCaption(G("局域网所有显示屏"));
    CheckListBox1 = new qm::window::CardListBox("CheckListBox1", GroupBox1);
    auto* list = new QVBoxLayout(GroupBox1);
    list->addWidget(CheckListBox1);
    Button1 = new qm::TButton("Button1", form);
    Button3 = new qm::TButton("Button3", form);
    StartButton = new qm::TButton("StartButton", form);
    StartButton->setCaption("&Start");
    StopButton = new qm::TButton("StopButton", form);
    StopButton->setCaption("S&top");
    Button5 = new qm::TButton("Button5", form);
    Button5->setCaption(G("附注"));
    for (qm::TButton* hidden : {StartButton, StopButton, Button5})
        hidden->hide();
}

// With columns = 4 the name box covers columns 1 to 4, the group box 1 to 3, and Button4 sits in
// 4. The IP boxes take columns 1 to 4 whatever `columns` is. It must be at least 2, or the group
// box would get a span of 0.
int LanCardFields::layoutCardFields(QGridLayout& grid, int columns)
{
    grid.addWidget(Label2, 0, 0);
    grid.addWidget(Edit1, 0, 1, 1, columns);
    grid.addWidget(Label11, 1, 0);
    grid.addWidget(Edit3, 1, 1, 1, columns - 1);
    grid.addWidget(Button4, 1, columns);
    grid.addWidget(Label6, 2, 0);
    int column = 1;
    for (qm::TEdit* box : ipBoxes())
        grid.addWidget(box, 2, column++);
    return 3;
}

void LanCardFields::layoutConfigureButton(QGridLayout& grid, int row, int columns)
{
    grid.addWidget(Button2, row, 1, 1, columns);
}

std::array<std::string, 4> LanCardFields::ipTexts() const
{
    return {e_ip1->Text(), e_ip2->Text(), e_ip3->Text(), e_ip4->Text()};
}

void LanCardFields::showCardAddress(const Tit& card)
{
    // ipBoxes and Ip share one order: Ip[0] goes to e_ip1 and Ip[3] to e_ip4.
    const std::array<qm::TEdit*, 4> boxes = ipBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(std::to_string(card.Ip[i]));
}

void LanCardFields::showCardName(const Tit& card)
{
    Edit1->setText(card.CardName);
}

void LanCardFields::showCardGroup(const Tit& card)
{
    ChosenGroupNo = qm::link::groupNumberOf(card);
    // Number 0 empties the box, so the group name of the card shown before does not stay.
    if (ChosenGroupNo != 0)
        Edit3->setText(qm::link::groupNameOf(qm::link::groupIniPath(), ChosenGroupNo));
    else
        Edit3->setText({});
}

void LanCardFields::chooseGroup()
{
    if (OnChooseGroup)
        OnChooseGroup();
    // The number is read straight after the hook, so the chooser must have set it by the time it
    // returns. With 0 the box keeps its text.
    if (ChosenGroupNo > 0)
        Edit3->setText(qm::link::groupNameOf(qm::link::groupIniPath(), ChosenGroupNo));
}

void LanCardFields::clearCardFields()
{
    Button2->setEnabled(false);
    for (qm::TEdit* box : {Edit1, Edit3, e_ip1, e_ip2, e_ip3, e_ip4})
        box->setText({});
    CheckListBox1->clearItems();
}
