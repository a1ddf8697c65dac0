#pragma once
// The link commands: serial ports and LAN search, the card commands, hardware
// settings and the device dialogs. The panel creates and holds the window's
// link objects (LinkParts, window_link.h); the dialogs of the link reach the
// window through it.

#include <memory>

#include "platform/program_tree.h"
#include "window/panel_base.h"

struct LinkParts;
struct TxianshipingProp;
namespace qm {
class TTimer;
}
namespace qm::link {
struct LinkResult;
}

class ScreenPanel;
struct MainFormParts;

class LinkCommands : public PanelBase {
public:
    LinkCommands(WindowHost& windowHost, MainFormParts& window);
    ~LinkCommands() override;

    // The link objects, the status panel of the link, the items of the link
    // commands and their handlers; the LAN dialog, its hidden twin and the
    // port finder (link_commands.cpp).
    void connect();
    // The hardware settings item and its handler (link_hardware.cpp).
    void connectHardware();
    // The brightness and timed-power items (link_device_dialogs.cpp).
    void connectDeviceDialogs();
    // What the first showing and Open ask for a LAN screen (the window's
    // link hooks): the LAN dialog's listener start, its errors shown, and
    // its search.
    void startLanListener();
    void startLanSearch();

    // ---- link ----
    // The link objects of the window (transports, session, LAN search, the
    // LAN dialog and the port finder); made by connect().
    LinkParts* linkParts = nullptr;
    // Repeats the LAN search while nothing is found.
    std::unique_ptr<qm::TTimer> Timer1;

    void TBXItem17Click(qm::Sender sender);   // find the serial port of the screen
    void TBXItem6Click(qm::Sender sender);    // clock dialog
    void TBXItem24Click(qm::Sender sender);   // power on
    void TBXItem25Click(qm::Sender sender);   // power off
    void TBXItem18Click(qm::Sender sender);   // unit-board test start
    void TBXItem19Click(qm::Sender sender);   // unit-board test end
    void Combo1Change(qm::Sender sender);
    void ApplayCom(int flag);
    void ComboBox1Change(qm::Sender sender);
    void Timer1Timer(qm::Sender sender);
    // Before an exchange with `screen` (nullptr: none chosen): the
    // found-screen list follows ComboBox1 (reset while it says only "not
    // connected"), and a LAN screen hears its replies through the listener.
    void prepareExchange(const TxianshipingProp* screen);
    // Keeps r as the last result (linkParts->lastResult) and shows its boxes
    // and status panel 8.
    void showResult(const qm::link::LinkResult& r);
    // Combo1 from the serial transport's port list, the screen's port selected.
    void fillPortList();
    // ComboBox1 as the session's found-screen list holds it.
    void showFoundScreens();
    // The classic senders to the current screen (the parameter frame to
    // ScreenProps[screenIndex]); the result is shown in boxes and on status
    // panel 8 and kept in linkParts->lastResult. True when the card answered.
    bool SendControl(int sub);
    bool SendTimer();
    bool SendDispScreenSet(int screenIndex, int sub);

    // ---- hardware settings ----
    // The hardware settings command (TBXItem16, TBXItem53, TBXItem143): from a
    // menu or toolbar item it opens the password prompt and the settings
    // dialog; from anything else it only refreshes the window from the
    // records. TreeStream is the program tree kept while the dialog runs: the
    // dialog starts from it and leaves its own tree in it when it closes.
    void TBXItem53Click(qm::Sender sender);
    qm::ProgramTree TreeStream;

    // ---- brightness and power dialogs ----
    // Menu "设置" > "亮度设置" and the toolbar's "调亮度" open the brightness
    // dialog; "定时开关机设置" and "定时开关机" the timed-power dialog.
    void TBXItem54Click(qm::Sender sender);   // brightness dialog
    void TBXItem55Click(qm::Sender sender);   // timed-power dialog

    // What the link's dialogs use of the window.
    WindowHost& window() { return host; }
    using PanelBase::docks;
    using PanelBase::menus;
    ScreenPanel& screen() { return *panels.screen; }

protected:
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
    } panels;
};
