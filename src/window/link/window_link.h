#pragma once
// What the main window holds of the controller link: the serial component
// (port list with extra paths), the UDP listener and sender, the session
// that runs one exchange at a time, the LAN search with its end-of-search
// timer, and the two dialogs that live as long as the window.

#include <functional>

#include <QObject>

#include "link/classic_senders.h"
#include "link/lan_search.h"
#include "link/link_session.h"
#include "link/serial_port_transport.h"
#include "link/udp_socket_transport.h"
#include "platform/widgets/controls.h"

class TWan_Form;
class TWan_Form1;
class TF_com;
struct DockParts;

namespace qm::window {
// What the group send of a settings dialog carries (the kind numbers of the
// group settings command). The hardware settings and the timed power share
// kind 3: both send the screen's parameter frame, with their own sub-command.
enum class GroupSendKind { Clock = 1, Brightness = 2, Power = 3, HardwareSettings = 3 };
} // namespace qm::window

// A child of the window, so it goes when the window goes. The link
// commands create it (LinkCommands::connect) and hold it.
struct LinkParts : public QObject {
    explicit LinkParts(QObject* parent) : QObject(parent) {}

    qm::link::SerialPortTransport serial;   // the serial component and its port list
    qm::link::UdpSocketTransport udp;       // the listener and the sender
    qm::link::LinkSession session{serial, udp};
    qm::link::LanSearch search{session};

    TWan_Form* wanForm = nullptr;   // "以太网配置"
    TWan_Form1* wanForm1 = nullptr; // its extended twin, created hidden and never shown
    TF_com* comForm = nullptr;      // "查找显示屏"

    // The result of the last command the window sent.
    qm::link::LinkResult lastResult;

    // The clock send of multi-screen mode (the group settings command fills
    // it); while it is empty the clock goes to the current screen.
    std::function<void()> groupClockSend;
    // The same for the parameter frames of the brightness, timed-power and
    // hardware settings dialogs (kind, screen index, sub-command); while it
    // is empty the frame goes to the current screen.
    std::function<void(qm::window::GroupSendKind, int, int)> groupParameterSend;

    // Starts the listener on LocalUdpPort unless it is listening already;
    // false (with the reason) when the port cannot be taken.
    bool ensureListening(QString* error = nullptr)
    {
        return udp.isListening() || session.startListener(error);
    }
};

namespace qm::window {

// Status panel 8 of the main window: the result of the last exchange.
constexpr int kLinkStatusPanel = 8;

// The boxes of a result, in order, and its status line.
void showLinkResult(DockParts& docks, const qm::link::LinkResult& r);
// The box of a command refused while another exchange runs.
void showBusy();
// Status panel 8 with a text (GBK) in the given colour (Default keeps the colour).
void setLinkStatus(DockParts& docks, const std::string& text, qm::link::StatusColour colour);

// Runs the send of a settings dialog: the LAN search stops, the dialog's
// button is greyed while the send runs and comes back, enabled and focused,
// however the send ends (a failed send raises its box inside).
template <class Send>
void runDialogSend(LinkParts& link, qm::TButton& button, Send&& send)
{
    link.search.SearchActive = 0;
    button.setEnabled(false);
    struct GiveBack {
        qm::TButton& button;
        ~GiveBack()
        {
            button.setEnabled(true);
            button.setFocus();
        }
    } giveBack{button};
    send();
}

} // namespace qm::window
