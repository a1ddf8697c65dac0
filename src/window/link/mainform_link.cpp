// The main window's side of the controller link of the older families: the
// link objects it owns, the commands that switch a screen on and off, run the
// unit-board test, set the clock and find the card's serial port, the serial
// port list, the found-screen list, the LAN search timer and the hooks the
// first showing and Open call for a LAN screen. The frames, replies, waits
// and retries are the link library's; these handlers gather and show.
#include <QDockWidget>
#include <QVBoxLayout>

#include <stdexcept>

#include "link/link_texts.h"
#include "link/link_window_rules.h"
#include "window/link/com_form.h"
#include "window/link/settimer_form.h"
#include "window/link/wan_form.h"
#include "window/link/wan_form1.h"
#include "window/link/window_link.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/settings_files.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

namespace {

constexpr qm::TColor kRed = 0x0000FF;
constexpr qm::TColor kGreen = 0x008000;
constexpr int kLinkStatusWidth = 260;

TxianshipingProp* currentScreenOrNull()
{
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return nullptr;
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)];
}

// The language commands reset ComboBox1 to the "not connected" word alone;
// the session's list follows, so nothing is sent to cards no longer listed.
void followFoundList(TMAINForm& f)
{
    qm::link::FoundScreenList& list = f.linkParts->session.foundScreens();
    if (!list.noneFound() && qm::link::onlyNotConnected(f.docks->ComboBox1->Items(), SNotConnected))
        list.reset();
}

// A screen on the LAN hears its replies through the listener.
void listenFor(TMAINForm& f, const TxianshipingProp& screen)
{
    if (qm::link::usesLan(screen))
        f.linkParts->ensureListening();
}

// The group dock: its status line above the group tree.
void addGroupDockStatusLine(TMAINForm& f)
{
    const bool treeShown = !f.docks->RzCheckTree->isHidden();
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    f.docks->Panel8 = new qm::TPanel("Panel8", host);
    f.docks->Panel8->setFontColor(kRed);
    f.docks->Panel8->setMinimumHeight(22);
    column->addWidget(f.docks->Panel8);
    f.docks->TBXDockablePanel1->setWidget(host);
    column->addWidget(f.docks->RzCheckTree, 1);
    f.docks->RzCheckTree->setVisible(treeShown);
}

void addLinkItems(TMAINForm& f)
{
    f.menus->TBXItem17 = new qm::TTBXItem("TBXItem17", G("查找显示屏"), &f);
    f.menus->TBXItem17->setHint(G("查找显示屏是否已经连接到计算机那个串口上"));
    f.menus->ToolbarTimeMenu = new qm::TTBXSubmenuItem("ToolbarTimeMenu", G("调整亮度和时间及开关机"), &f);
    f.menus->TBXItem6 = new qm::TTBXItem("TBXItem6", G("校准时间"), &f);
    f.menus->TBXItem6->setHint(G("校准显示屏时间和定时开关机设置"));
    f.menus->TBXItem54 = new qm::TTBXItem("TBXItem54", G("调亮度"), &f);
    f.menus->TBXItem54->setHint(G("显示屏亮度设置"));
    f.menus->TBXItem55 = new qm::TTBXItem("TBXItem55", G("定时开关机"), &f);
    f.menus->TBXItem55->setHint(G("显示屏定时休眠唤醒时间设置"));
    f.menus->ToolbarTimeMenu->add(f.menus->TBXItem54);
    f.menus->ToolbarTimeMenu->add(f.menus->TBXItem6);
    f.menus->ToolbarTimeMenu->add(f.menus->TBXItem55);
    f.menus->TBXToolbar1->addSeparator();
    f.menus->TBXToolbar1->add(f.menus->TBXItem17);
    f.menus->TBXToolbar1->add(f.menus->ToolbarTimeMenu);

    f.menus->TBXItem24 = new qm::TTBXItem("TBXItem24", G("强制开机"), &f);
    f.menus->TBXItem25 = new qm::TTBXItem("TBXItem25", G("强制关机"), &f);
    f.menus->TBXItem25->setHint(G("休眠显示屏"));
    f.menus->MenuSend->addSeparator();
    f.menus->MenuSend->add(f.menus->TBXItem24);
    f.menus->MenuSend->add(f.menus->TBXItem25);
}

} // namespace

namespace qm::link {

void showFoundScreens(TMAINForm& f)
{
    const FoundScreenList& list = f.linkParts->session.foundScreens();
    f.docks->ComboBox1->setItems(list.items());
    f.docks->ComboBox1->setItemIndex(list.selected());
}

void setLinkStatus(TMAINForm& f, const std::string& text, StatusColour colour)
{
    f.docks->StatusBar1->setPanelText(kLinkStatusPanel, text);
    if (colour == StatusColour::Red)
        f.docks->StatusBar1->setPanelFontColor(kLinkStatusPanel, kRed);
    else if (colour == StatusColour::Green)
        f.docks->StatusBar1->setPanelFontColor(kLinkStatusPanel, kGreen);
}

void showLinkResult(TMAINForm& f, const LinkResult& r)
{
    for (const LinkMessage& m : r.messages) {
        if (m.icon == MessageIcon::Error)
            qm::errorBox(m.text);
        else
            qm::confirmationBox(m.text, qm::BoxButtons::Ok);
    }
    if (!r.statusText.empty())
        setLinkStatus(f, r.statusText, r.statusColour);
}

void showBusy()
{
    qm::confirmationBox(linkTexts().busy, qm::BoxButtons::Ok);
}

} // namespace qm::link

void TMAINForm::connectLinkHandlers()
{
    linkParts = new LinkParts(this);
    LinkParts& link = *linkParts;

    if (docks->StatusBar1->panelCount() <= qm::link::kLinkStatusPanel)
        docks->StatusBar1->setPanelCount(qm::link::kLinkStatusPanel + 1);
    docks->StatusBar1->setPanelWidth(qm::link::kLinkStatusPanel, kLinkStatusWidth);
    addGroupDockStatusLine(*this);
    addLinkItems(*this);

    menus->TBXItem17->OnClick = [this](qm::Sender s) { TBXItem17Click(s); };
    for (qm::TTBXItem* item : {menus->TBXItem6, menus->TBXItem34})
        item->OnClick = [this](qm::Sender s) { TBXItem6Click(s); };
    menus->TBXItem24->OnClick = [this](qm::Sender s) { TBXItem24Click(s); };
    menus->TBXItem25->OnClick = [this](qm::Sender s) { TBXItem25Click(s); };
    menus->TBXItem18->OnClick = [this](qm::Sender s) { TBXItem18Click(s); };
    menus->TBXItem19->OnClick = [this](qm::Sender s) { TBXItem19Click(s); };
    for (qm::TTBXItem* item : {menus->TBXItem34, menus->TBXItem18, menus->TBXItem19})
        item->setEnabled(true);
    docks->Combo1->OnChange = [this](qm::Sender s) { Combo1Change(s); };
    docks->ComboBox1->OnChange = [this](qm::Sender s) { ComboBox1Change(s); };
    Timer1->setOnTimer([this](qm::Sender s) { Timer1Timer(s); });

    link.wanForm = new TWan_Form(*this, this);
    link.wanForm->FormCreate();
    link.comForm = new TF_com(*this, this);
    link.wanForm1 = qm::link::createWanForm1(*this);

    QObject::connect(&link.session, &qm::link::LinkSession::foundCardAdded, this, [this](int) {
        qm::link::showFoundScreens(*this);
        TF_com& finder = *linkParts->comForm;
        if (finder.isVisible()) {
            const std::string line = qm::link::foundScreensLine(docks->ComboBox1->itemCount() - 1, UILanguage);
            finder.Label1->setCaption(line);
            docks->Panel8->setCaption(G("网络内") + line);
        }
    });
    // The end of a search; in multi-screen mode the group tree takes it.
    QObject::connect(&link.search, &qm::link::LanSearch::searchEnded, this, [this] {
        if (MultiScreenMode <= 0)
            linkParts->wanForm->fillCardList();
    });

    // A listener that cannot start is reported; the caller goes on.
    linkHooks.startUdpListener = [this] {
        qm::guardedDispatch([this] { linkParts->wanForm->StartButtonClick(self()); });
    };
    linkHooks.startLanSearch = [this] { linkParts->wanForm->Button1Click(self()); };

    // A loaded project's serial port becomes the port in use, as a pick would.
    projectFileHooks().selectSavedPort = [this](const std::string& port) {
        if (docks->Combo1->indexOf(port) < 0) {
            docks->Combo1->setItemIndex(-1);   // not listed here: the screen keeps it
            return;
        }
        docks->Combo1->setText(port);
        Combo1Change(qm::Sender::of(*docks->Combo1));
    };
    fillPortList();
    qm::link::showFoundScreens(*this);
}

void TMAINForm::fillPortList()
{
    std::vector<std::string> names;
    for (const QString& port : linkParts->serial.portNames())
        names.push_back(qm::gbk::fromQString(port));
    docks->Combo1->setItems(names);
    if (const TxianshipingProp* screen = currentScreenOrNull())
        docks->Combo1->setText(screen->ComPort);
}

void TMAINForm::Combo1Change(qm::Sender)
{
    docks->Combo1->update();
    TxianshipingProp* screen = currentScreenOrNull();
    if (docks->Combo1->itemCount() < 1 || !screen || qm::link::usesLan(*screen))
        return;
    const std::string port = docks->Combo1->Text();
    if (port.empty())
        return;   // nothing chosen: the screen keeps its port
    screen->ComPort = port;
    ApplayCom(ProjectLoaded < 1 ? 1 : 0);
}

void TMAINForm::ApplayCom(int flag)
{
    // Every exchange opens the screen's port at this rate.
    if (TxianshipingProp* screen = currentScreenOrNull())
        screen->BaudRate = qm::link::kClassicBaudRate;
    if (flag != 0)
        return;
    std::string error;
    if (!saveProjectTo(ProjectFileName, &error))
        throw std::runtime_error(error);
}

void TMAINForm::ComboBox1Change(qm::Sender)
{
    linkParts->session.foundScreens().select(docks->ComboBox1->ItemIndex());
}

void TMAINForm::Timer1Timer(qm::Sender)
{
    // A running exchange waits for its own replies: the search waits too.
    if (linkParts->session.busy())
        return;
    const TxianshipingProp* screen = currentScreenOrNull();
    if (!screen || !qm::link::usesLan(*screen) || !qm::link::onlyNotConnected(docks->ComboBox1->Items(), SNotConnected))
        return;
    linkParts->wanForm->Button1Click(self());
}

bool TMAINForm::SendControl(int sub)
{
    LinkParts& link = *linkParts;
    followFoundList(*this);
    if (const TxianshipingProp* screen = currentScreenOrNull())
        listenFor(*this, *screen);
    link.lastResult = qm::link::SendControl(link.session, static_cast<std::uint8_t>(sub));
    qm::link::showLinkResult(*this, link.lastResult);
    return link.lastResult.ok();
}

bool TMAINForm::SendTimer()
{
    LinkParts& link = *linkParts;
    followFoundList(*this);
    if (const TxianshipingProp* screen = currentScreenOrNull())
        listenFor(*this, *screen);
    link.lastResult = qm::link::SendTimer(link.session);
    qm::link::showLinkResult(*this, link.lastResult);
    return link.lastResult.ok();
}

bool TMAINForm::SendDispScreenSet(int screenIndex, int sub)
{
    LinkParts& link = *linkParts;
    followFoundList(*this);
    if (screenIndex >= 0 && static_cast<std::size_t>(screenIndex) < ScreenProps.size())
        listenFor(*this, ScreenProps[static_cast<std::size_t>(screenIndex)]);
    link.lastResult = qm::link::SendDispScreenSet(link.session, screenIndex, static_cast<std::uint8_t>(sub));
    qm::link::showLinkResult(*this, link.lastResult);
    return link.lastResult.ok();
}

void TMAINForm::TBXItem17Click(qm::Sender)
{
    LinkParts& link = *linkParts;
    // Replies counted before the search do not count for it.
    if (!link.session.busy())
        link.session.setReplyCount(0);
    link.comForm->showFinder();
    link.comForm->Button1Click(qm::Sender::of(*link.comForm->Button1));
}

void TMAINForm::TBXItem6Click(qm::Sender)
{
    readSettingsFile();
    AboutClickCount = 0;
    TFSETTIMER dialog(*this, this);
    dialog.execute();
}

void TMAINForm::TBXItem24Click(qm::Sender)
{
    SendControl(qm::link::kSubPowerOn);
}

void TMAINForm::TBXItem25Click(qm::Sender)
{
    SendControl(qm::link::kSubPowerOff);
}

void TMAINForm::TBXItem18Click(qm::Sender)
{
    SendControl(qm::link::kSubModuleTestStart);
}

void TMAINForm::TBXItem19Click(qm::Sender)
{
    SendControl(qm::link::kSubModuleTestEnd);
}
