// The Ethernet configuration dialog. The search, the receive side and the
// configuration datagram are the LAN search's (link/lan_search.h); the
// dialog gathers the fields and shows what came back.
#include "window/link/wan_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

#include "link/link_texts.h"
#include "link/link_window_rules.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"
#include "window/canvas/screen_panel.h"
#include "window/dock_parts.h"

// buildCardFields has to run first: the widgets laid out and wired below come from it. The
// handlers are attached last, when each widget they use exists.
TWan_Form::TWan_Form(LinkCommands& commands, QWidget* parent) : TForm("Wan_Form", parent), commands_(commands)
{
    buildCardFields(this, G("选择或编辑群"));
    Button3->setCaption(G("关闭"));

    constexpr int kColumns = 4;
    auto* fields = new QGridLayout;
    // The inner call runs first and returns the first free grid row, which is where the configure
    // button then goes.
    layoutConfigureButton(*fields, layoutCardFields(*fields, kColumns), kColumns);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button3);
    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addWidget(GroupBox1, 1);
    all->addLayout(buttons);
    resize(460, 420);

    StartButton->OnClick = [this](qm::Sender s) { StartButtonClick(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    CheckListBox1->OnClick = [this](qm::Sender s) { CheckListBox1Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    Button4->OnClick = [this](qm::Sender s) { Button4Click(s); };
}

void TWan_Form::setCaptions()
{
    setCaption(G("以太网配置"));
    Label2->setCaption(G("显示屛姓名"));
    Button1->setCaption(G("搜索网络内显示屏"));
    Button2->setCaption(G("修改显示屏姓名"));
}

void TWan_Form::FormCreate()
{
    // The listener starts when a LAN screen or this dialog first needs it.
    qm::link::readUdpPortSettings();
    // UILanguage is shared by the whole program, and TWan_Form1::FormShow sets it to 3. That is
    // why FormShow sets it to 1 again instead of relying on this line.
    UILanguage = 1;
    setCaptions();
}

void TWan_Form::FormShow()
{
    // Stays off until CheckListBox1Click turns it on, so nothing is configured before a pick in
    // this showing.
    Button2->setEnabled(false);
    qm::link::readUdpPortSettings();
    UILanguage = 1;
    setCaptions();
    // Comes last because it throws when the port is taken; by then the button, the language and
    // the captions are already set.
    StartButtonClick(self());
}

qm::ModalResult TWan_Form::execute()
{
    // The guard ends with FormShow, so the dialog still opens after a listener error and the user
    // can try the start button again.
    qm::guardedDispatch([this] { FormShow(); });
    return showModal();
}

namespace qm::window {

using namespace qm::link;

// Both Ethernet forms start their listener here, each passing its own two buttons. On failure the
// buttons and the status bar are set before the throw, so the form already shows the stopped state
// when the error reaches the caller.
void startLanListener(LinkCommands& commands, qm::TButton& start, qm::TButton& stop)
{
    QString error;
    DockParts& docks = *commands.docks;
    if (!commands.linkParts->session.startListener(&error)) {
        start.setEnabled(true);
        stop.setEnabled(false);
        setLinkStatus(docks, "Disconnected", StatusColour::Default);
        throw std::runtime_error(qm::gbk::fromQString(error));
    }
    start.setEnabled(false);
    stop.setEnabled(true);
    setLinkStatus(docks, "Connected", StatusColour::Default);
    if (docks.Panel8)
        docks.Panel8->setCaption(linkTexts().lanNothingFound);
}

} // namespace qm::window

void TWan_Form::StartButtonClick(qm::Sender)
{
    qm::window::startLanListener(commands_, *StartButton, *StopButton);
}

void TWan_Form::clearForSearch()
{
    clearCardFields();
    commands_.screen().workMemo()->setText({});
    commands_.showFoundScreens();
}

void TWan_Form::Button1Click(qm::Sender)
{
    LinkParts& link = *commands_.linkParts;
    // A search without a listener would hear no reply.
    if (!qm::window::readyToSearch(link))
        return;
    // A request that cannot be sent finds nothing; there is nothing more to say.
    link.search.start();
    // Reached only once readyToSearch has agreed, so a refused search leaves the old list and
    // fields in view.
    clearForSearch();
}

void TWan_Form::CheckListBox1Click(qm::Sender)
{
    if (FoundCardCount <= 0)
        return;
    Button2->setEnabled(true);
    // ItemIndex is negative when no row is current; the earlier choice then stands. With row -1
    // and SelectedCardIndex 2, card 2 is shown again.
    const int row = CheckListBox1->ItemIndex();
    if (row >= 0)
        SelectedCardIndex = row;
    // The count and the vector are separate globals, so the index must fit both: with a count of 3
    // but two stored cards, index 2 stops here.
    if (SelectedCardIndex < 0 || SelectedCardIndex >= FoundCardCount ||
        static_cast<std::size_t>(SelectedCardIndex) >= FoundCards.size())
        return;
    const Tit& card = FoundCards[static_cast<std::size_t>(SelectedCardIndex)];
    showCardAddress(card);
    showCardName(card);
    showCardGroup(card);
}

void TWan_Form::Button4Click(qm::Sender)
{
    chooseGroup();
}

void TWan_Form::Button2Click(qm::Sender)
{
    if (FoundCardCount <= 0)
        return;
    LinkParts& link = *commands_.linkParts;
    const std::array<std::string, 4> ip = ipTexts();
    // The boxes go over as text and configureCard judges them; nothing is checked here beyond
    // there being a found card.
    const qm::link::LanSearch::ConfigResult r =
        link.search.configureCard(SelectedCardIndex, ip, Edit1->Text(), Edit3->Text(), ChosenGroupNo);
    using Status = qm::link::LanSearch::ConfigResult::Status;
    switch (r.status) {
    case Status::Sent:
        // The configuration went out and a new search has started.
        clearForSearch();
        break;
    case Status::InvalidIp: {
        const std::array<qm::TEdit*, 4> boxes = ipBoxes();
        // badIpIndex counts from 0, so 2 puts the cursor in the third IP box. The range test
        // guards the array access.
        if (r.badIpIndex >= 0 && r.badIpIndex < 4)
            boxes[static_cast<std::size_t>(r.badIpIndex)]->setFocus();
        break;
    }
    case Status::Refused:
        qm::window::showBusy();
        break;
    // Both end without a message, and the fields keep what was typed.
    case Status::NoCard:
    case Status::SendFailed:
        break;
    }
}

void TWan_Form::Button3Click(qm::Sender)
{
    close();
}

void TWan_Form::fillCardList()
{
    std::vector<std::string> names;
    // Rows follow FoundCards from index 0 without gaps, which lets CheckListBox1Click use a row
    // number directly as a card index. The loop ends at the smaller of the count and the vector's
    // size.
    for (int i = 0; i < FoundCardCount && static_cast<std::size_t>(i) < FoundCards.size(); ++i)
        names.push_back(FoundCards[static_cast<std::size_t>(i)].CardName);
    CheckListBox1->setItems(names);
}
