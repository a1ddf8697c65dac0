// The extended Ethernet configuration form. The search and the listener are
// the Ethernet dialog's; the datagrams and the reading of the boxes are the
// link library's (link/wan1_datagrams.h). Errors of a send are dropped: the
// form says nothing, and nothing it shows claims the card was reached.
#include "window/link/wan_form1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>

#include "link/link_window_rules.h"
#include "link/wan1_datagrams.h"
#include "model/globals.h"
#include "model/settings_files.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "window/link/wan_form.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "window/canvas/screen_panel.h"
#include "window/dock_parts.h"
#include "window/window_host.h"

namespace {

// The restart's answer when the last search found nothing.
const char* const kNoCardText = "The network did not display";

// The parent owns the new box, as usual in Qt, so nobody deletes it by hand.
qm::TEdit* boxWithText(const char* name, const std::string& text, QWidget* parent)
{
    auto* box = new qm::TEdit(name, parent);
    box->setText(text);
    return box;
}

qm::TLabel* label(const std::string& captionGbk, QWidget* parent)
{
    auto* l = new qm::TLabel({}, parent);
    l->setCaption(captionGbk);
    return l;
}

// Sends to the broadcast address on the cards' port, whichever card is meant; only the contents of
// the datagram tell the cards apart. The bytes are copied into the QByteArray, so the caller's
// buffer may be a local.
bool sendBytes(LinkParts& link, const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    return link.session.sendDatagram(bytes, QString::fromStdString(BroadcastAddr),
                                     qm::link::portNumber(CardUdpPort));
}

} // namespace

TWan_Form1::TWan_Form1(LinkCommands& commands, QWidget* parent) : TForm("Wan_Form1", parent), commands_(commands)
{
    buildCardFields(this, G("选择群"));
    RzCheckTree1 = new qm::TTreeView("RzCheckTree1", this);
    RzCheckTree1->setHeaderHidden(true);
    ComboBox1 = new qm::TComboBox("ComboBox1", this);
    // The card list, tree and drop-down before the search button, as laid out.
    QWidget::setTabOrder(CheckListBox1, RzCheckTree1);
    // Each call places its second widget right after its first, so the pairs must be set in chain
    // order: list, tree, drop-down, search button.
    QWidget::setTabOrder(RzCheckTree1, ComboBox1);
    QWidget::setTabOrder(ComboBox1, Button1);

    e_id = new qm::TEdit("e_id", this);
    e_model = new qm::TEdit("e_model", this);
    e_myip = new qm::TEdit("e_myip", this);
    e_tcp = new qm::TEdit("e_tcp", this);
    e_http = new qm::TEdit("e_http", this);
    e_pw = new qm::TEdit("e_pw", this);
    // The user cannot type in these; pickCard fills them from the card. Button2Click still reads
    // e_id and e_model back when it builds the configuration.
    for (qm::TEdit* shown : {e_id, e_model, e_myip, e_tcp, e_http, e_pw})
        shown->setReadOnly(true);
    // Starting texts only: FormShow replaces them with LocalUdpPort and CardUdpPort.
    PortEdit = boxWithText("PortEdit", "1200", this);
    ServerEdit = boxWithText("ServerEdit", "1201", this);

    ComboBox2 = new qm::TComboBox("ComboBox2", this);
    ComboBox2->setItems({G("本地常规模式"), G("本地分组模式"), G("远程发送模式"), G("远程接收模式")});
    // The box is hidden, so the user cannot change this choice, and Button2Click passes index 1 to
    // the parser as the mode.
    ComboBox2->setItemIndex(1);
    ComboBox2->hide();
    // pickCard does not fill the boxes from here to Edit10. Whatever they hold, these defaults or
    // the user's edits, goes out with the next configuration, whichever card is picked.
    Edit4 = boxWithText("Edit4", "30", this);
    Edit6 = boxWithText("Edit6", "1200", this);
    Edit5 = boxWithText("Edit5", "255", this);
    Edit7 = boxWithText("Edit7", "255", this);
    Edit8 = boxWithText("Edit8", "255", this);
    Edit9 = boxWithText("Edit9", "255", this);
    Edit11 = boxWithText("Edit11", "54", this);
    Edit12 = boxWithText("Edit12", "55", this);
    Edit13 = boxWithText("Edit13", "58", this);
    Edit14 = boxWithText("Edit14", "11", this);
    Edit15 = boxWithText("Edit15", "12", this);
    Edit16 = boxWithText("Edit16", "18", this);
    Edit10 = boxWithText("Edit10", "255", this);

    constexpr int kColumns = 6;
    auto* fields = new QGridLayout;
    int row = layoutCardFields(*fields, kColumns);
    // Column 0 holds the caption and the widgets start at column 1. A lone widget such as e_id
    // spans six columns, while the six MAC boxes take columns 1 to 6, one each, so both kinds of
    // row end at the same edge. The row counter is captured by reference and moves on with each
    // call.
    auto addRow = [&](const std::string& captionGbk, std::initializer_list<QWidget*> widgets) {
        fields->addWidget(label(captionGbk, this), row, 0);
        int column = 1;
        for (QWidget* w : widgets)
            fields->addWidget(w, row, column++, 1, widgets.size() == 1 ? 6 : 1);
        ++row;
    };
    addRow(G("控制器ID"), {e_id});
    addRow(G("控制器型号"), {e_model});
    addRow(G("网络IP"), {e_myip});
    addRow("TCP / HTTP", {e_tcp, e_http});
    addRow(G("登陆密码"), {e_pw});
    addRow("UDP", {PortEdit, ServerEdit});
    addRow(G("显示屏心跳时间"), {Edit4});
    addRow(G("服务器端口"), {Edit6});
    addRow(G("服务器IP"), {Edit5, Edit7, Edit8, Edit9});
    addRow(G("服务器MAC"), {Edit11, Edit12, Edit13, Edit14, Edit15, Edit16});
    addRow(G("服务器多长时间没有响应,终端系统重新启动"), {Edit10});
    // After the eleven rows above, row stands eleven past the value layoutCardFields returned, so
    // the button lands below them all.
    layoutConfigureButton(*fields, row, kColumns);
    auto* cards = new QHBoxLayout;
    cards->addWidget(RzCheckTree1);
    cards->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(ComboBox1, 1);
    buttons->addWidget(Button3);
    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addLayout(cards, 1);
    all->addLayout(buttons);
    resize(620, 720);

    StartButton->OnClick = [this](qm::Sender s) { StartButtonClick(s); };
    StopButton->OnClick = [this](qm::Sender s) { StopButtonClick(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    CheckListBox1->OnClick = [this](qm::Sender s) { CheckListBox1Click(s); };
    ComboBox1->OnChange = [this](qm::Sender s) { ComboBox1Change(s); };
    RzCheckTree1->OnMouseDown = [this](qm::Sender s, qm::MouseButton b, qm::ShiftState sh, int x, int y) {
        RzCheckTree1MouseDown(s, b, sh, x, y);
    };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    Button4->OnClick = [this](qm::Sender s) { Button4Click(s); };

    // Every card that answers is listed, whichever form searched.
    QObject::connect(&commands_.linkParts->session, &qm::link::LinkSession::foundCardAdded, this, [this](int index) {
        // A card that comes next in order is just appended: with two rows shown, index 2 becomes
        // the third. Any other index, or one the globals do not cover, rebuilds the views from
        // FoundCards. Appending keeps the user's selection, which a rebuild would lose.
        if (index == CheckListBox1->itemCount() && index < FoundCardCount &&
            static_cast<std::size_t>(index) < FoundCards.size())
            appendCard(FoundCards[static_cast<std::size_t>(index)].CardName);
        else
            fillCards();
    });
}

// These captions last until the first FormShow, which replaces them with English ones.
void TWan_Form1::FormCreate()
{
    setCaption(G("以太网配置"));
    Label2->setCaption(G("显示屛姓名"));
    Button1->setCaption(G("查找局域网内所有显示屏"));
    Button2->setCaption(G("修改显示屏姓名及IP"));
    Button3->setCaption(G("重启动指定显示屛"));
}

void TWan_Form1::FormShow()
{
    // The ports are read before the boxes are filled and the listener starts, so what is shown and
    // what is used agree.
    qm::link::readUdpPortSettings();
    PortEdit->setText(LocalUdpPort);
    ServerEdit->setText(CardUdpPort);
    // May throw when the port is taken. The lines after it are then skipped, so language, captions
    // and ChosenGroupNo keep their former values.
    StartButtonClick(self());
    // The form speaks English, and so does the program from here on.
    UILanguage = 3;
    setCaption("Lan Setting");
    Label2->setCaption("Screen Name");
    Button1->setCaption("Find Screen");
    Button2->setCaption("Modify Screen");
    Button3->setCaption("Root Screen");
    // Button2Click sends this number, so each showing starts from group 0 and not from a group
    // left over from before.
    ChosenGroupNo = 0;
}

bool TWan_Form1::FormCloseQuery()
{
    qm::IniFile ini(settingsFilePath());
    // The second write is tried only if the first succeeds. A failure is reported, yet the answer
    // is still true: a settings file that cannot be written must not keep the form open.
    const bool written = ini.writeString("data", "port", PortEdit->Text()) &&
                         ini.writeString("data", "yuanport", ServerEdit->Text());
    if (!written)
        qm::errorBox(G("无法写入文件:") + qm::gbk::fromUtf8(ini.path().string()));
    return true;
}

void TWan_Form1::done(int result)
{
    // In a Qt dialog accepting and rejecting both end in done, so the ports are saved however the
    // form is closed. The guard keeps an error while saving from skipping TForm::done, which does
    // the actual closing.
    qm::guardedDispatch([this] { FormCloseQuery(); });
    TForm::done(result);
}

void TWan_Form1::StartButtonClick(qm::Sender)
{
    qm::window::startLanListener(commands_, *StartButton, *StopButton);
}

// The counterpart of startLanListener for the buttons: exactly one of the two is enabled, matching
// whether the listener runs.
void TWan_Form1::StopButtonClick(qm::Sender)
{
    commands_.linkParts->udp.stopListening();
    StartButton->setEnabled(true);
    StopButton->setEnabled(false);
}

// Empties what belongs to the found cards, including the tree and the drop-down that only this
// form has. The port and server boxes keep their text, since they hold the user's settings and not
// a card's answer.
void TWan_Form1::clearBoxes()
{
    clearCardFields();
    for (qm::TEdit* box : {e_id, e_model, e_myip, e_tcp, e_http, e_pw})
        box->setText({});
    RzCheckTree1->Items().clear();
    ComboBox1->clearItems();
}

void TWan_Form1::Button1Click(qm::Sender)
{
    LinkParts& link = *commands_.linkParts;
    // A search without a listener would hear no reply.
    if (!qm::window::readyToSearch(link))
        return;
    // A request that cannot be sent finds nothing; nothing more is said.
    link.search.startExtended();
    // Only after readyToSearch has agreed, so a refused search keeps the cards on screen. The
    // callback may be unset, hence the test before calling it.
    clearBoxes();
    if (OnSearchStarted)
        OnSearchStarted();
}

// List, drop-down and tree must gain their rows together: pickCard uses one index for all of them
// and for FoundCards. Adding to only one would make a pick show the wrong card.
void TWan_Form1::appendCard(const std::string& nameGbk)
{
    CheckListBox1->addItem(qm::gbk::toQString(nameGbk));
    ComboBox1->addItem(nameGbk);
    // A null parent makes a top-level node. With no child nodes, a node's AbsoluteIndex equals its
    // card index, which RzCheckTree1MouseDown relies on.
    RzCheckTree1->Items().addChild(nullptr, nameGbk);
}

void TWan_Form1::fillCards()
{
    // All three views are emptied before any is refilled, since appendCard adds to each of them
    // and rows left over would shift the indices.
    CheckListBox1->clearItems();
    ComboBox1->clearItems();
    RzCheckTree1->Items().clear();
    for (int i = 0; i < FoundCardCount && static_cast<std::size_t>(i) < FoundCards.size(); ++i)
        appendCard(FoundCards[static_cast<std::size_t>(i)].CardName);
}

// The one place where a pick from any of the three views ends up. It stores the index for the
// configure and restart buttons, fills the card's boxes, and then uses the source of the pick to
// decide which other view follows and how much more is shown.
void TWan_Form1::pickCard(int i, PickedFrom from)
{
    if (i < 0 || i >= FoundCardCount || static_cast<std::size_t>(i) >= FoundCards.size())
        return;
    // Set only after the range check, so a bad index such as -1 from a drop-down without a choice
    // leaves the earlier pick and the boxes alone.
    SelectedCardIndex = i;
    Button2->setEnabled(true);
    const Tit& card = FoundCards[static_cast<std::size_t>(i)];
    e_id->setText(card.CardId);
    e_model->setText(card.Model);
    showCardAddress(card);
    e_myip->setText(card.MyIp);
    e_tcp->setText(std::to_string(card.TcpPort));
    e_http->setText(std::to_string(card.HttpPort));
    e_pw->setText(std::to_string(card.LoginNo));

    // The tree already shows its own selection, so only the drop-down follows. The name and group
    // boxes are left as they are for a pick made here.
    if (from == PickedFrom::Tree) {
        ComboBox1->setItemIndex(i);
        return;
    }
    // For the list and the drop-down the tree follows instead. The name is shown for both, the
    // group only for a pick in the list.
    RzCheckTree1->setSelected(RzCheckTree1->Items().itemAt(i));
    showCardName(card);
    if (from == PickedFrom::List)
        showCardGroup(card);
}

void TWan_Form1::CheckListBox1Click(qm::Sender)
{
    if (FoundCardCount <= 0)
        return;
    const int row = CheckListBox1->ItemIndex();
    // With no current row the earlier choice is shown again; pickCard drops it if it no longer
    // fits the found cards.
    pickCard(row >= 0 ? row : SelectedCardIndex, PickedFrom::List);
}

void TWan_Form1::ComboBox1Change(qm::Sender)
{
    pickCard(ComboBox1->ItemIndex(), PickedFrom::DropDown);
}

void TWan_Form1::RzCheckTree1MouseDown(qm::Sender, qm::MouseButton, qm::ShiftState, int, int)
{
    // Selected gives null when no node is chosen, for instance in an empty tree; the click then
    // changes nothing.
    if (const qm::TTreeNode* node = RzCheckTree1->Selected())
        pickCard(node->AbsoluteIndex(), PickedFrom::Tree);
}

void TWan_Form1::Button4Click(qm::Sender)
{
    chooseGroup();
}

// Everything that can refuse comes first: the pick, a busy link, then the parsing of the boxes.
// Only after that are FoundCards and ScreenProps changed and the datagram sent, so a refusal
// leaves the stored data as it was.
void TWan_Form1::Button2Click(qm::Sender sender)
{
    if (FoundCardCount <= 0 || SelectedCardIndex < 0 || SelectedCardIndex >= FoundCardCount ||
        static_cast<std::size_t>(SelectedCardIndex) >= FoundCards.size())
        return;
    LinkParts& link = *commands_.linkParts;
    if (link.session.busy()) {
        qm::window::showBusy();
        return;
    }
    using namespace qm::link;
    // The order is a contract with parseExtendedConfigBoxes, which knows the boxes only by
    // position and names a bad one the same way: badBox 2 is e_ip2. Edit6, the server port, stands
    // before Edit5, the first part of the server IP. A new box must be added in both places.
    const std::array<qm::TEdit*, kExtendedBoxCount> boxes = {
        e_id, e_ip1, e_ip2, e_ip3, e_ip4, Edit4, Edit6, Edit5, Edit7, Edit8, Edit9,
        Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit10};
    ExtendedBoxTexts texts;
    for (std::size_t k = 0; k < boxes.size(); ++k)
        texts[k] = boxes[k]->Text();
    const ExtendedConfigParse parsed = parseExtendedConfigBoxes(texts, ComboBox2->ItemIndex());
    if (!parsed.values) {
        // Nothing is stored or sent; the box to mend takes the focus.
        if (parsed.badBox >= 0 && parsed.badBox < kExtendedBoxCount)
            boxes[static_cast<std::size_t>(parsed.badBox)]->setFocus();
        return;
    }
    const ExtendedConfigValues& v = *parsed.values;

    // A reference into FoundCards, so the lines below change the stored card itself and not a
    // copy. This happens before the send and does not depend on its result.
    Tit& card = FoundCards[static_cast<std::size_t>(SelectedCardIndex)];
    card.CardId = e_id->Text();
    card.Model = e_model->Text();
    card.Ip = v.ip;
    // The group number is stored high byte first: 300 is 0x012C and gives 1 and 44. Only the low
    // 16 bits are kept, so 65536 would give 0 and 0.
    card.GroupNo = {static_cast<std::uint8_t>((static_cast<std::uint32_t>(ChosenGroupNo) >> 8) & 0xFFu),
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(ChosenGroupNo) & 0xFFu)};
    // Replaces whatever port the card reported, and does so before the datagram is built from this
    // card.
    card.HttpPort = 80;
    // The current screen now addresses the card by its new IP, unanswered as it is.
    if (CurScreenNo >= 1 && static_cast<std::size_t>(CurScreenNo) <= ScreenProps.size())
        for (int k = 1; k <= 4; ++k)
            ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)].IpAddr[k] = v.ip[static_cast<std::size_t>(k - 1)];

    ScreenConfig config;
    config.ip = v.ip;
    config.screenName = Edit1->Text();
    config.groupName = Edit3->Text();
    // The whole number goes here, while the card above holds the same group as two bytes; both
    // come from ChosenGroupNo and must agree.
    config.groupNo = ChosenGroupNo;
    const ScreenConfigDatagram d = buildExtendedConfigDatagram(card, config, v.id, v.link);
    sendBytes(link, d.data(), d.size());
    // The new search comes last because it empties the boxes read above. The views then fill again
    // from the cards that answer. If the search is refused, the boxes stay as typed.
    Button1Click(sender);
}

void TWan_Form1::Button3Click(qm::Sender)
{
    if (FoundCardCount <= 0) {
        // The status line is optional and may have no receiver; the message box appears either
        // way.
        if (OnStatusText)
            OnStatusText(kNoCardText);
        qm::showMessage(kNoCardText);
        return;
    }
    // Cards were found but none is validly picked: the click does nothing and shows no message.
    if (SelectedCardIndex < 0 || SelectedCardIndex >= FoundCardCount ||
        static_cast<std::size_t>(SelectedCardIndex) >= FoundCards.size())
        return;
    LinkParts& link = *commands_.linkParts;
    if (link.session.busy()) {
        qm::window::showBusy();
        return;
    }
    const Tit& card = FoundCards[static_cast<std::size_t>(SelectedCardIndex)];
    // An id without six hex pairs names no card: nothing goes out.
    const auto id = qm::link::extendedCardIdBytes(card.CardId);
    if (!id)
        return;
    // Built from the stored card, not from the boxes, so it concerns the card last picked. No new
    // search follows, and the lists stay as they are.
    const qm::link::ScreenRestartDatagram d = qm::link::buildScreenRestartDatagram(card.Address, *id);
    sendBytes(link, d.data(), d.size());
}

namespace qm::window {

using namespace qm::link;

// The main window is the parent and so owns the form; callers must not delete it separately. The
// form and both callbacks keep a reference to commands, which must therefore outlive the form, and
// its linkParts must be set already because the constructor connects to the session.
TWan_Form1* createWanForm1(LinkCommands& commands)
{
    auto* form = new TWan_Form1(commands, commands.window().windowWidget());
    form->FormCreate();
    // The main window's controls this form touches, in one place.
    form->OnSearchStarted = [&commands] {
        // The same clearing of the main window that TWan_Form::clearForSearch does, so a search
        // from either form leaves the memo and the found-screen list in the same state.
        commands.screen().workMemo()->setText({});
        commands.showFoundScreens();
    };
    form->OnStatusText = [&commands](const std::string& text) {
        if (commands.docks->Panel8)
            commands.docks->Panel8->setCaption(text);
    };
    return form;
}

} // namespace qm::window
