// The link commands of the older families: the link objects the window
// owns, the commands that switch a screen on and off, run the unit-board
// test, set the clock and find the card's serial port, the serial port list,
// the found-screen list, the LAN search timer and the hooks the first
// showing and Open call for a LAN screen. The frames, replies, waits and
// retries are the link library's; these handlers gather and show.
#include "window/link/link_commands.h"
#include "window/form_parts.h"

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
#include "platform/widgets/timers.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/window_host.h"

namespace {

// The lowest byte is red in a TColor, so 0x0000FF is red and not blue.
constexpr qm::TColor kLinkStatusRed = 0x0000FF;
constexpr qm::TColor kGreen = 0x008000;
constexpr int kLinkStatusWidth = 260;

// CurScreenNo counts from 1. With 3 records, numbers 1 to 3 give a record, while 0 and 4 give
// null. The test for less than 1 comes first, so a negative number is never cast to an unsigned
// one.
TxianshipingProp* currentScreenOrNull()
{
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return nullptr;
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)];
}

// The language commands reset ComboBox1 to the "not connected" word alone;
// the session's list follows, so nothing is sent to cards no longer listed.
void followFoundList(LinkParts& link, DockParts& docks)
{
    qm::link::FoundScreenList& list = link.session.foundScreens();
    // The reset needs both conditions: the session still holds cards while the box shows just the
    // "not connected" word. In other cases the selection in the session's list stays.
    if (!list.noneFound() && qm::link::onlyNotConnected(docks.ComboBox1->Items(), SNotConnected))
        list.reset();
}

// A screen on the LAN hears its replies through the listener.
void listenFor(LinkParts& link, const TxianshipingProp& screen)
{
    if (qm::link::usesLan(screen))
        link.ensureListening();
}

// The group dock: its status line above the group tree.
void addGroupDockStatusLine(DockParts& docks)
{
    // Moving a widget to another parent hides it, so its state is read first and restored at the
    // end. isHidden reports an explicit hide, whereas isVisible would also be false while the main
    // window is not yet shown.
    const bool treeShown = !docks.RzCheckTree->isHidden();
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    docks.Panel8 = new qm::TPanel("Panel8", host);
    docks.Panel8->setFontColor(kLinkStatusRed);
    docks.Panel8->setMinimumHeight(22);
    column->addWidget(docks.Panel8);
    // The host takes the tree's place as the dock's widget, and the tree then moves into the
    // host's column below the status line.
    docks.TBXDockablePanel1->setWidget(host);
    column->addWidget(docks.RzCheckTree, 1);
    docks.RzCheckTree->setVisible(treeShown);
}

// Creates the items and adds them to the toolbar and send menu in display order. It must run
// before connect assigns their click handlers, because the menu pointers are set here.
void addLinkItems(MenuParts& menus, QObject* owner)
{
    menus.TBXItem17 = new qm::TTBXItem("TBXItem17", G("查找显示屏"), owner);
    menus.TBXItem17->setHint(G("查找显示屏是否已经连接到计算机那个串口上"));
    menus.ToolbarTimeMenu = new qm::TTBXSubmenuItem("ToolbarTimeMenu", G("调整亮度和时间及开关机"), owner);
    menus.TBXItem6 = new qm::TTBXItem("TBXItem6", G("校准时间"), owner);
    menus.TBXItem6->setHint(G("校准显示屏时间和定时开关机设置"));
    menus.TBXItem54 = new qm::TTBXItem("TBXItem54", G("调亮度"), owner);
    menus.TBXItem54->setHint(G("显示屏亮度设置"));
    menus.TBXItem55 = new qm::TTBXItem("TBXItem55", G("定时开关机"), owner);
    menus.TBXItem55->setHint(G("显示屏定时休眠唤醒时间设置"));
    menus.ToolbarTimeMenu->add(menus.TBXItem54);
    menus.ToolbarTimeMenu->add(menus.TBXItem6);
    menus.ToolbarTimeMenu->add(menus.TBXItem55);
    menus.TBXToolbar1->addSeparator();
    menus.TBXToolbar1->add(menus.TBXItem17);
    menus.TBXToolbar1->add(menus.ToolbarTimeMenu);

    menus.TBXItem24 = new qm::TTBXItem("TBXItem24", G("强制开机"), owner);
    menus.TBXItem25 = new qm::TTBXItem("TBXItem25", G("强制关机"), owner);
    menus.TBXItem25->setHint(G("休眠显示屏"));
    menus.MenuSend->addSeparator();
    menus.MenuSend->add(menus.TBXItem24);
    menus.MenuSend->add(menus.TBXItem25);
}

} // namespace

namespace qm::window {

using namespace qm::link;

void setLinkStatus(DockParts& docks, const std::string& text, StatusColour colour)
{
    docks.StatusBar1->setPanelText(kLinkStatusPanel, text);
    // Any other colour value leaves the panel in the colour it had before.
    if (colour == StatusColour::Red)
        docks.StatusBar1->setPanelFontColor(kLinkStatusPanel, kLinkStatusRed);
    else if (colour == StatusColour::Green)
        docks.StatusBar1->setPanelFontColor(kLinkStatusPanel, kGreen);
}

void showLinkResult(DockParts& docks, const LinkResult& r)
{
    // The messages are shown one after another, and the status line changes after the last box is
    // closed. An empty status text leaves the line as it was.
    for (const LinkMessage& m : r.messages) {
        if (m.icon == MessageIcon::Error)
            qm::errorBox(m.text);
        else
            qm::confirmationBox(m.text, qm::BoxButtons::Ok);
    }
    if (!r.statusText.empty())
        setLinkStatus(docks, r.statusText, r.statusColour);
}

void showBusy()
{
    qm::confirmationBox(linkTexts().busy, qm::BoxButtons::Ok);
}

} // namespace qm::window

LinkCommands::LinkCommands(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), Timer1(std::make_unique<qm::TTimer>("Timer1")), panels{window.panels.screen}
{
    // The timer's handler dereferences linkParts, which does not exist until connect has run, so
    // the timer must not start here.
    Timer1->setEnabled(false);
}

// Defined where timers.h has made qm::TTimer a complete type, which destroying the unique_ptr
// requires.
LinkCommands::~LinkCommands() = default;

// Must run once before any other method, as nearly all of them go through linkParts. The order
// inside matters: the link objects come first, then the status panels and menu items, then the
// handlers that refer to them, and last the first filling of the two lists.
void LinkCommands::connect()
{
    QWidget* window = host.windowWidget();
    linkParts = new LinkParts(window);
    LinkParts& link = *linkParts;

    // The bar is only ever widened: a panel index of 4 would need a count of 5, and a bar that
    // already has more panels keeps them.
    if (docks->StatusBar1->panelCount() <= qm::window::kLinkStatusPanel)
        docks->StatusBar1->setPanelCount(qm::window::kLinkStatusPanel + 1);
    docks->StatusBar1->setPanelWidth(qm::window::kLinkStatusPanel, kLinkStatusWidth);
    addGroupDockStatusLine(*docks);
    addLinkItems(*menus, window);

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

    link.wanForm = new TWan_Form(*this, window);
    link.wanForm->FormCreate();
    link.comForm = new TF_com(*this, window);
    link.wanForm1 = qm::window::createWanForm1(*this);

    // The window is the context object, so Qt drops the connection when the window is destroyed.
    // The box is refilled first, because the line below is made from its entry count; one entry is
    // left out, so 4 entries are reported as 3.
    QObject::connect(&link.session, &qm::link::LinkSession::foundCardAdded, window, [this](int) {
        showFoundScreens();
        TF_com& finder = *linkParts->comForm;
        if (finder.isVisible()) {
            const std::string line = qm::link::foundScreensLine(docks->ComboBox1->itemCount() - 1, UILanguage);
            finder.Label1->setCaption(line);
            docks->Panel8->setCaption(G("网络内") + line);
        }
    });
    // The end of a search; in multi-screen mode the group tree takes it.
    QObject::connect(&link.search, &qm::link::LanSearch::searchEnded, window, [this] {
        if (MultiScreenMode <= 0)
            linkParts->wanForm->fillCardList();
    });

    // A loaded project's serial port becomes the port in use, as a pick would.
    projectFileHooks().selectSavedPort = [this](const std::string& port) {
        // An unlisted port returns before Combo1Change, which would otherwise write the box's text
        // over the saved port.
        if (docks->Combo1->indexOf(port) < 0) {
            docks->Combo1->setItemIndex(-1);   // not listed here: the screen keeps it
            return;
        }
        docks->Combo1->setText(port);
        // The handler is called directly so that the port and baud rate reach the record without
        // relying on setText to raise OnChange.
        Combo1Change(qm::Sender::of(*docks->Combo1));
    };
    fillPortList();
    showFoundScreens();
}

void LinkCommands::startLanListener()
{
    // A listener that cannot start is reported; the caller goes on.
    qm::guardedDispatch([this] { linkParts->wanForm->StartButtonClick(self()); });
}

void LinkCommands::startLanSearch()
{
    linkParts->wanForm->Button1Click(self());
}

// The session's list is the source and the box a copy of it, including the selected row. Call this
// after the list changes, or the rows of the two no longer match.
void LinkCommands::showFoundScreens()
{
    const qm::link::FoundScreenList& list = linkParts->session.foundScreens();
    docks->ComboBox1->setItems(list.items());
    docks->ComboBox1->setItemIndex(list.selected());
}

void LinkCommands::fillPortList()
{
    std::vector<std::string> names;
    for (const QString& port : linkParts->serial.portNames())
        names.push_back(qm::gbk::fromQString(port));
    docks->Combo1->setItems(names);
    // The current screen's port is shown again after the names are replaced; with no current
    // screen the box keeps just the names.
    if (const TxianshipingProp* screen = currentScreenOrNull())
        docks->Combo1->setText(screen->ComPort);
}

void LinkCommands::Combo1Change(qm::Sender)
{
    docks->Combo1->update();
    TxianshipingProp* screen = currentScreenOrNull();
    // A LAN screen does not use the serial port, so a pick in this box must not alter its record.
    if (docks->Combo1->itemCount() < 1 || !screen || qm::link::usesLan(*screen))
        return;
    const std::string port = docks->Combo1->Text();
    if (port.empty())
        return;   // nothing chosen: the screen keeps its port
    screen->ComPort = port;
    // Before a project is loaded (ProjectLoaded 0) the flag is 1 and only the record changes. Once
    // one is loaded (ProjectLoaded 1) the flag is 0 and the project is saved too.
    ApplayCom(ProjectLoaded < 1 ? 1 : 0);
}

void LinkCommands::ApplayCom(int flag)
{
    // Every exchange opens the screen's port at this rate.
    if (TxianshipingProp* screen = currentScreenOrNull())
        screen->BaudRate = qm::link::kClassicBaudRate;
    // A flag other than 0 stops after the rate has been set. With 0 the save follows, and its
    // failure is thrown to the caller although the record already has the new values.
    if (flag != 0)
        return;
    std::string error;
    if (!host.saveProjectTo(ProjectFileName, &error))
        throw std::runtime_error(error);
}

void LinkCommands::ComboBox1Change(qm::Sender)
{
    // The row number is passed on unchanged, which works because showFoundScreens fills the box in
    // the order of the session's list.
    linkParts->session.foundScreens().select(docks->ComboBox1->ItemIndex());
}

void LinkCommands::Timer1Timer(qm::Sender)
{
    // A running exchange waits for its own replies: the search waits too.
    if (linkParts->session.busy())
        return;
    const TxianshipingProp* screen = currentScreenOrNull();
    // The timer searches only for a current screen on the LAN, and only while the box still shows
    // no found card. Once a card is listed, further ticks do nothing.
    if (!screen || !qm::link::usesLan(*screen) || !qm::link::onlyNotConnected(docks->ComboBox1->Items(), SNotConnected))
        return;
    linkParts->wanForm->Button1Click(self());
}

// Runs before each of the three sends. The found list is brought in line first, so the exchange
// does not use cards that the box no longer shows; a null screen skips the listener.
void LinkCommands::prepareExchange(const TxianshipingProp* screen)
{
    followFoundList(*linkParts, *docks);
    if (screen)
        listenFor(*linkParts, *screen);
}

void LinkCommands::showResult(const qm::link::LinkResult& r)
{
    // The result is stored because the send methods read ok() from lastResult after it has been
    // shown.
    linkParts->lastResult = r;
    qm::window::showLinkResult(*docks, r);
}

bool LinkCommands::SendControl(int sub)
{
    prepareExchange(currentScreenOrNull());
    // The sub-command is narrowed to one byte, so it has to lie within 0 to 255.
    showResult(qm::link::SendControl(linkParts->session, static_cast<std::uint8_t>(sub)));
    return linkParts->lastResult.ok();
}

bool LinkCommands::SendTimer()
{
    prepareExchange(currentScreenOrNull());
    showResult(qm::link::SendTimer(linkParts->session));
    return linkParts->lastResult.ok();
}

bool LinkCommands::SendDispScreenSet(int screenIndex, int sub)
{
    // The index counts from 0 and may name a screen other than the current one. An index out of
    // range starts no listener but is still passed to the link library, whose result is shown like
    // any other.
    const bool valid = screenIndex >= 0 && static_cast<std::size_t>(screenIndex) < ScreenProps.size();
    prepareExchange(valid ? &ScreenProps[static_cast<std::size_t>(screenIndex)] : nullptr);
    showResult(qm::link::SendDispScreenSet(linkParts->session, screenIndex, static_cast<std::uint8_t>(sub)));
    return linkParts->lastResult.ok();
}

void LinkCommands::TBXItem17Click(qm::Sender)
{
    LinkParts& link = *linkParts;
    // Replies counted before the search do not count for it.
    if (!link.session.busy())
        link.session.setReplyCount(0);
    // The finder must be visible before the search starts, since the found-card handler updates
    // its count line only while it is shown.
    link.comForm->showFinder();
    link.comForm->Button1Click(qm::Sender::of(*link.comForm->Button1));
}

void LinkCommands::TBXItem6Click(qm::Sender)
{
    // The settings file is read again before the dialog is built, so the dialog starts from the
    // values on disk.
    readSettingsFile();
    AboutClickCount = 0;
    TFSETTIMER dialog(*this, host.windowWidget());
    dialog.execute();
}

void LinkCommands::TBXItem24Click(qm::Sender)
{
    // The returned success flag is not needed here, because SendControl has already shown the
    // outcome to the operator. The other three control commands work the same way.
    SendControl(qm::link::kSubPowerOn);
}

void LinkCommands::TBXItem25Click(qm::Sender)
{
    SendControl(qm::link::kSubPowerOff);
}

void LinkCommands::TBXItem18Click(qm::Sender)
{
    SendControl(qm::link::kSubModuleTestStart);
}

void LinkCommands::TBXItem19Click(qm::Sender)
{
    SendControl(qm::link::kSubModuleTestEnd);
}
