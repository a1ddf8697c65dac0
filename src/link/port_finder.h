#pragma once
// Finds the serial port on which the current screen's card answers: probes
// every listed port in turn (up to three probe frames each) and keeps the
// first port that answers as the screen's port. When no port answers, the
// screen keeps the port it had. A screen on the LAN starts a LAN search instead.

#include <functional>
#include <string>

#include "link/classic_senders.h"
#include "link/lan_search.h"
#include "link/link_session.h"

namespace qm::link {

struct PortFinderResult {
    enum class Outcome { Found, NotFound, NoPorts, LanSearch, Refused } outcome = Outcome::NotFound;
    std::string port;              // the port that answered
    std::string label;             // the finder's result line (GBK)
    std::string statusText;        // status bar panel 8 ("" leaves it)
    StatusColour statusColour = StatusColour::Default;
    std::string groupPanelText;    // LAN, nothing found: also shown on the group panel
    int progress = 0;              // 0..100: ports probed of ports listed
};

// `onProgress` gets the label and the progress before every probed port:
// the share of the ports already probed (0 before the first, never 100);
// the result's progress is 100 once the search ended over the ports.
PortFinderResult findSerialPort(LinkSession& session, LanSearch& search,
                                const std::function<void(const std::string& label, int progress)>& onProgress = {});

} // namespace qm::link
