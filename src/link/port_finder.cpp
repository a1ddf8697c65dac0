/*
 * Finds the current screen's card by sending a probe frame through one serial port after another
 * until one is acknowledged; a screen on the LAN goes to the LAN search instead. The candidate
 * port is written into the shared screen record before its probe, so an exit after that point
 * either keeps the port that answered or puts the earlier one back. Label, status text, colour and
 * progress travel back in the result, and the callback only reports the steps in between.
 */
#include "link/port_finder.h"

#include <cstdint>

#include "link/classic_frames.h"
#include "link/classic_senders.h"
#include "link/link_texts.h"
#include "model/globals.h"
#include "platform/gbk.h"

namespace qm::link {

PortFinderResult findSerialPort(LinkSession& session, LanSearch& search,
                                const std::function<void(const std::string&, int)>& onProgress)
{
    using Outcome = PortFinderResult::Outcome;
    const LinkTexts& t = linkTexts();
    const bool english = UILanguage == 3;
    PortFinderResult r;
    if (session.busy()) {
        r.outcome = Outcome::Refused;
        r.label = t.busy;
        return r;
    }
    TxianshipingProp& screen = currentScreen();
    // A probe carries the card address in one byte: an address that does not
    // fit would ask another card, so nothing is probed.
    if (std::string why = cardAddressRefusal(screen); !why.empty() && !usesLan(screen)) {
        r.outcome = Outcome::NotFound;
        r.progress = 100;
        r.label = why;
        r.statusText = why;
        r.statusColour = StatusColour::Red;
        return r;
    }
    // Shown numbers start at 1, so address 0 reads as 1. Widening to 64 bits first keeps the
    // addition from overflowing.
    const std::string n = std::to_string(std::int64_t{screen.CardAddress} + 1);

    if (usesLan(screen)) {
        search.start();
        r.outcome = Outcome::LanSearch;
        const FoundScreenList& list = session.foundScreens();
        if (list.noneFound()) {
            r.label = english ? std::string("NO  DispScreen") : t.lanNothingFound;
            r.groupPanelText = r.label;
        } else {
            // The label reports one less than the list's size: 4 items read "Find 3 DispScreen".
            // The size is unsigned, so this branch relies on the list not being empty.
            const std::string count = std::to_string(list.items().size() - 1);
            r.label = english ? "Find " + count + " DispScreen" : t.lanFoundPrefix + count + t.lanFoundSuffix;
        }
        r.progress = 100;
        return r;
    }

    const QStringList ports = session.serial().portNames();
    if (ports.isEmpty()) {
        r.outcome = Outcome::NoPorts;
        r.label = t.noComPort;
        r.statusText = t.notFound + n + t.screenNoSuffix;
        r.statusColour = StatusColour::Red;
        return r;
    }

    const std::string originalPort = screen.ComPort;
    // The progress is the share of ports probed so far: 0 before the first
    // probe, 100 only once the search is over.
    const int total = static_cast<int>(ports.size());
    int probed = 0;
    for (const QString& port : ports) {
        // The count is taken before it is raised: three ports report 0, 33 and 66.
        r.progress = probed++ * 100 / total;
        const std::string portText = qm::gbk::fromQString(port);
        screen.ComPort = portText;
        const std::string probing = english ? "Find " + portText + t.probingEnd : t.probing + portText + t.probingEnd;
        if (onProgress)
            onProgress(probing, r.progress);
        // A skipped port is already announced and counted, so the progress moves on. If every port
        // is skipped, the search ends as NotFound.
        if (session.serial().isOpen())
            continue;   // held open elsewhere
        const ExchangeOutcome out = session.serialExchange(buildPortProbeFrame(screen), port,
                                                           session.timings().probeTimeoutMs,
                                                           session.timings().probeTries);
        // A refusal concerns the session and not this port, so the whole search stops here instead
        // of trying the next port.
        if (out.status == ExchangeStatus::Refused) {
            screen.ComPort = originalPort;
            r.outcome = Outcome::Refused;
            r.label = t.busy;
            return r;
        }
        // Any status other than these two just moves on to the next port.
        if (out.status == ExchangeStatus::Acknowledged) {
            r.outcome = Outcome::Found;
            r.port = portText;
            r.progress = 100;
            r.label = t.screenFoundAt + portText;
            r.statusText = t.connected + n + t.screenNoSuffix;
            r.statusColour = StatusColour::Green;
            return r;
        }
    }
    screen.ComPort = originalPort;
    r.outcome = Outcome::NotFound;
    r.progress = 100;
    r.label = t.noScreenFound;
    r.statusText = t.notFound + n + t.screenNoSuffix;
    r.statusColour = StatusColour::Red;
    return r;
}

} // namespace qm::link
