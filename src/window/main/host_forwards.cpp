// The window's routines that now live in a panel: the main window answers
// for them (WindowHost, and callers that still name them on the window) by
// forwarding to the panel that holds them. One section per window folder.

#include "window/mainform.h"
#include "window/link/light_form.h"
#include "window/link/setpower_form.h"
#include "window/link/window_link.h"

// ---- window/canvas ----


// ---- window/text ----


// ---- window/clockmedia ----


// ---- window/preview ----


// ---- window/link ----

qm::link::LinkSession& TMAINForm::linkSession() { return linkParts->session; }
qm::link::LanSearch& TMAINForm::lanSearch() { return linkParts->search; }
bool TMAINForm::ensureListening() { return linkParts->ensureListening(); }
void TMAINForm::setLinkStatus(const std::string& text, qm::link::StatusColour colour)
{
    qm::link::setLinkStatus(*this, text, colour);
}
void TMAINForm::showBusy() { qm::link::showBusy(); }

void TMAINForm::showLinkResult(const qm::link::LinkResult& r)
{
    linkParts->lastResult = r;
    qm::link::showLinkResult(*this, r);
}

void TMAINForm::setGroupSend(std::function<void(int kind, int screenIndex, int sub)> send)
{
    linkParts->groupParameterSend = [send](qm::link::GroupSendKind kind, int screenIndex, int sub) {
        send(static_cast<int>(kind), screenIndex, sub);
    };
    linkParts->groupClockSend = [send] { send(static_cast<int>(qm::link::GroupSendKind::Clock), 0, 0); };
}

void TMAINForm::editBrightness(QWidget* parent)
{
    TFLight light(*this, parent, false);
    light.execute();
}

void TMAINForm::editTimedPower(QWidget* parent)
{
    TFSETPOWER power(*this, parent);
    power.Button1->setVisible(false);
    power.execute();
}

// ---- window/groups ----

