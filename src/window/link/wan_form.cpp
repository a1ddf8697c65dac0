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
#include "window/link/window_link.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"

namespace qm::link {

CardListBox::CardListBox(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    const QListWidgetItem* it = QListWidget::item(index);
    return it ? qm::gbk::fromQString(it->text()) : std::string();
}

void CardListBox::setItemIndex(int index)
{
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

} // namespace qm::link

namespace {

TMAINForm::LinkParts& partsOf(TMAINForm& f)
{
    return *f.linkParts;
}

} // namespace

TWan_Form::TWan_Form(TMAINForm& main, QWidget* parent) : TForm("Wan_Form", parent), main_(main)
{
    Label2 = new qm::TLabel("Label2", this);
    Edit1 = new qm::TEdit("Edit1", this);
    Label11 = new qm::TLabel("Label11", this);
    Label11->setCaption(G("显示屏分组"));
    Edit3 = new qm::TEdit("Edit3", this);
    Edit3->setEnabled(false);
    Button4 = new qm::TButton("Button4", this);
    Button4->setCaption(G("选择或编辑群"));
    Label6 = new qm::TLabel("Label6", this);
    Label6->setCaption(G("设置IP"));
    e_ip1 = new qm::TEdit("e_ip1", this);
    e_ip2 = new qm::TEdit("e_ip2", this);
    e_ip3 = new qm::TEdit("e_ip3", this);
    e_ip4 = new qm::TEdit("e_ip4", this);
    Button2 = new qm::TButton("Button2", this);
    Button2->setEnabled(false);
    GroupBox1 = new qm::TGroupBox("GroupBox1", this);
    GroupBox1->setCaption(G("局域网所有显示屏"));
    CheckListBox1 = new qm::link::CardListBox("CheckListBox1", GroupBox1);
    Button1 = new qm::TButton("Button1", this);
    Button3 = new qm::TButton("Button3", this);
    Button3->setCaption(G("关闭"));
    StartButton = new qm::TButton("StartButton", this);
    StartButton->setCaption("&Start");
    StopButton = new qm::TButton("StopButton", this);
    StopButton->setCaption("S&top");
    Button5 = new qm::TButton("Button5", this);
    Button5->setCaption(G("附注"));
    for (qm::TButton* hidden : {StartButton, StopButton, Button5})
        hidden->hide();

    auto* list = new QVBoxLayout(GroupBox1);
    list->addWidget(CheckListBox1);
    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 4);
    fields->addWidget(Label11, 1, 0);
    fields->addWidget(Edit3, 1, 1, 1, 3);
    fields->addWidget(Button4, 1, 4);
    fields->addWidget(Label6, 2, 0);
    int column = 1;
    for (qm::TEdit* box : {e_ip1, e_ip2, e_ip3, e_ip4})
        fields->addWidget(box, 2, column++);
    fields->addWidget(Button2, 3, 1, 1, 4);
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
    UILanguage = 1;
    setCaptions();
}

void TWan_Form::FormShow()
{
    Button2->setEnabled(false);
    qm::link::readUdpPortSettings();
    UILanguage = 1;
    setCaptions();
    StartButtonClick(self());
}

qm::ModalResult TWan_Form::execute()
{
    qm::guardedDispatch([this] { FormShow(); });
    return showModal();
}

namespace qm::link {

void startLanListener(TMAINForm& f, qm::TButton& start, qm::TButton& stop)
{
    QString error;
    if (!f.linkParts->session.startListener(&error)) {
        start.setEnabled(true);
        stop.setEnabled(false);
        setLinkStatus(f, "Disconnected", StatusColour::Default);
        throw std::runtime_error(qm::gbk::fromQString(error));
    }
    start.setEnabled(false);
    stop.setEnabled(true);
    setLinkStatus(f, "Connected", StatusColour::Default);
    if (f.docks->Panel8)
        f.docks->Panel8->setCaption(linkTexts().lanNothingFound);
}

} // namespace qm::link

void TWan_Form::StartButtonClick(qm::Sender)
{
    qm::link::startLanListener(main_, *StartButton, *StopButton);
}

void TWan_Form::clearForSearch()
{
    Button2->setEnabled(false);
    for (qm::TEdit* box : {Edit1, Edit3, e_ip1, e_ip2, e_ip3, e_ip4})
        box->setText({});
    CheckListBox1->clearItems();
    main_.screenPanel->Memo1->setText({});
    qm::link::showFoundScreens(main_);
}

void TWan_Form::Button1Click(qm::Sender)
{
    TMAINForm::LinkParts& link = partsOf(main_);
    if (link.session.busy()) {
        qm::link::showBusy();
        return;
    }
    // A search without a listener would hear no reply.
    link.ensureListening();
    // A request that cannot be sent finds nothing; there is nothing more to say.
    link.search.start();
    clearForSearch();
}

void TWan_Form::CheckListBox1Click(qm::Sender)
{
    if (FoundCardCount <= 0)
        return;
    Button2->setEnabled(true);
    const int row = CheckListBox1->ItemIndex();
    if (row >= 0)
        SelectedCardIndex = row;
    if (SelectedCardIndex < 0 || SelectedCardIndex >= FoundCardCount ||
        static_cast<std::size_t>(SelectedCardIndex) >= FoundCards.size())
        return;
    const Tit& card = FoundCards[static_cast<std::size_t>(SelectedCardIndex)];
    const std::array<qm::TEdit*, 4> boxes = {e_ip1, e_ip2, e_ip3, e_ip4};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(std::to_string(card.Ip[i]));
    Edit1->setText(card.CardName);
    ChosenGroupNo = qm::link::groupNumberOf(card);
    if (ChosenGroupNo != 0)
        Edit3->setText(qm::link::groupNameOf(qm::link::groupIniPath(), ChosenGroupNo));
    else
        Edit3->setText({});
}

void TWan_Form::Button4Click(qm::Sender)
{
    if (OnChooseGroup)
        OnChooseGroup();
    if (ChosenGroupNo > 0)
        Edit3->setText(qm::link::groupNameOf(qm::link::groupIniPath(), ChosenGroupNo));
}

void TWan_Form::Button2Click(qm::Sender)
{
    if (FoundCardCount <= 0)
        return;
    TMAINForm::LinkParts& link = partsOf(main_);
    const std::array<std::string, 4> ip = {e_ip1->Text(), e_ip2->Text(), e_ip3->Text(), e_ip4->Text()};
    const qm::link::LanSearch::ConfigResult r =
        link.search.configureCard(SelectedCardIndex, ip, Edit1->Text(), Edit3->Text(), ChosenGroupNo);
    using Status = qm::link::LanSearch::ConfigResult::Status;
    switch (r.status) {
    case Status::Sent:
        // The configuration went out and a new search has started.
        clearForSearch();
        break;
    case Status::InvalidIp: {
        const std::array<qm::TEdit*, 4> boxes = {e_ip1, e_ip2, e_ip3, e_ip4};
        if (r.badIpIndex >= 0 && r.badIpIndex < 4)
            boxes[static_cast<std::size_t>(r.badIpIndex)]->setFocus();
        break;
    }
    case Status::Refused:
        qm::link::showBusy();
        break;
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
    for (int i = 0; i < FoundCardCount && static_cast<std::size_t>(i) < FoundCards.size(); ++i)
        names.push_back(FoundCards[static_cast<std::size_t>(i)].CardName);
    CheckListBox1->setItems(names);
}
