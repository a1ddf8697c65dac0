#pragma once
// The commands of the older controller families: screen-parameter, clock and
// control frames sent to the current screen's card on the road its
// communication mode chooses (UDP for the LAN word, else the serial port),
// with the texts the window shows when a card does not answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/classic_frames.h"
#include "link/classic_replies.h"
#include "link/link_session.h"

namespace qm::link {

enum class LinkStatus {
    Ok,        // acknowledged (or written to the pack stream)
    Failed,    // no answer, or the port or socket failed
    Refused,   // another exchange is running
    Skipped,   // nothing to send to (no serial port listed, no card found): nothing shown
};

enum class MessageIcon { Confirmation, Error };
enum class StatusColour { Default, Red, Green };

struct LinkMessage {
    MessageIcon icon = MessageIcon::Confirmation;
    std::string text;   // GBK
};

struct LinkResult {
    LinkStatus status = LinkStatus::Ok;
    std::vector<LinkMessage> messages;   // message boxes, in order
    std::string statusText;              // status bar panel 8 ("" leaves it)
    StatusColour statusColour = StatusColour::Default;
    int attempts = 0;
    // A parameter read-back that came with the answer, after its checks.
    std::optional<ReadBack> readBack;
    bool readBackApplied = false;

    bool ok() const { return status == LinkStatus::Ok; }
};

// How one frame travels.
struct RoadOptions {
    int serialTimeoutMs = 2000, serialTries = 3;
    int lanTimeoutMs = 2000, lanTries = 3;
    bool clockTexts = false;          // a LAN failure shows the serial texts (clock senders)
    bool controlTexts = false;        // an unusable card id is reported (control sender)
};

// Sends a built frame on the road of `roadScreen`. Over UDP the wait needs one
// reply when one found card is addressed, else one from every found card.
// Failure texts name the frame's address and the current screen.
LinkResult sendClassicFrame(LinkSession& session, const ClassicFrame& frame, const TxianshipingProp& roadScreen,
                            const RoadOptions& options);

// Parameter frame (sub-commands 1, 6, 12, 79) of screen `screenIndex` (0-based).
LinkResult SendDispScreenSet(LinkSession& session, int screenIndex, std::uint8_t sub);
// Control frame (3 power on, 4 power off, 7 read-back, 11/51 unit-board test
// start/end) to the current screen. A read-back that arrives is applied to
// the current screen's record once its fields have passed their checks.
LinkResult SendControl(LinkSession& session, std::uint8_t sub);
// Clock frame to the current screen, from one reading of the clock.
LinkResult SendTimer(LinkSession& session);
LinkResult SendTimer(LinkSession& session, const ClockStamp& now);

// The menu commands.
inline LinkResult screenPowerOn(LinkSession& s) { return SendControl(s, kSubPowerOn); }
inline LinkResult screenPowerOff(LinkSession& s) { return SendControl(s, kSubPowerOff); }
inline LinkResult moduleTestStart(LinkSession& s) { return SendControl(s, kSubModuleTestStart); }
inline LinkResult moduleTestEnd(LinkSession& s) { return SendControl(s, kSubModuleTestEnd); }
inline LinkResult readBackParameters(LinkSession& s) { return SendControl(s, kSubReadBack); }

// Whether the screen is reached over UDP.
bool usesLan(const TxianshipingProp& screen);

// The texts of an unanswered serial exchange, for `frameAddress` (1-based) and the current screen.
void addSerialFailureTexts(LinkResult& r, int frameAddress);

} // namespace qm::link
