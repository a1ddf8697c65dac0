#pragma once
// The commands of the older controller families: screen-parameter, clock and
// control frames sent to the current screen's card on the road its
// communication mode chooses (UDP for the LAN word, else the serial port),
// with the texts the window shows when a card does not answer.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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

// The kinds of frame the senders send, each with its own road options.
enum class RoadKind {
    Command,   // parameter frames, the download start, program table frames
    Control,   // control frames: command timings, an unusable card id reported
    Clock,     // clock frames: command timings, the serial failure texts on both roads
    Page,      // download data pages: the page timings of each road
};

// The road options of a frame kind under `timings`; every sender takes its
// options from here.
RoadOptions roadOptions(const LinkTimings& timings, RoadKind kind);

// Sends a built frame on the road of `roadScreen`, the screen it addresses.
// Over UDP the frame counts as acknowledged only when the card it went to
// answered, or, sent to every card, when every found card did (each once,
// over all tries); a reply from an address or with an id that names no such
// card counts for nothing. Failure texts name the frame's address and the
// current screen. A screen whose card address no frame byte can carry is
// refused with an error box before anything is sent.
LinkResult sendClassicFrame(LinkSession& session, const ClassicFrame& frame, const TxianshipingProp& roadScreen,
                            const RoadOptions& options);

// Whose answers count for a datagram sent to `target`: the card it went to,
// or, sent to every card, each card the last search found.
std::vector<LanResponder> lanResponders(const LanTarget& target);

// Whether a frame's byte 0 (address + 1) can carry the card address: 0..127,
// and 128 for all cards.
bool cardAddressFits(std::int32_t cardAddress);
// The error text for a screen whose card address does not fit ("" when it does).
std::string cardAddressRefusal(const TxianshipingProp& screen);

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

// ---------------------------------------------------------------- download

// A generated download: 265-byte frames in sending order, the download start
// first, then the data frames (16 a page), then the program table frames.
struct ClassicDownloadFrames {
    std::span<const std::uint8_t> frames;
    int dataFrames = 0;
    int tableFrames = 0;
};

struct DownloadHooks {
    // Every result with something to show, when it happens (the boxes of an
    // unanswered frame, the box that the data pages did not all get through).
    std::function<void(const LinkResult&)> show;
    // After each acknowledged data frame.
    std::function<void()> dataFrameAcknowledged;
};

struct DownloadReport {
    std::string refusal;          // nothing was sent (the card address does not fit)
    bool started = false;         // the download start was acknowledged
    int dataFramesAcked = 0;
    bool dataComplete = false;    // every data frame was acknowledged
    int tableFramesSent = 0;      // table frames written (never before dataComplete)
    int tableFramesAcked = 0;
    std::vector<LinkMessage> messages;   // everything shown, in order

    // Every data and table frame acknowledged: the card holds the whole
    // image and table. (An unanswered download start has shown its failure
    // and the download went on; what the card holds decides.)
    bool done(const ClassicDownloadFrames& f) const
    {
        return refusal.empty() && dataComplete && f.tableFrames > 0 && tableFramesAcked == f.tableFrames;
    }
};

// Sends a generated download to `screen` on its road: the download start,
// the data frames one by one (each on the page road; over UDP with the 2-ms
// pause after each), and, only once every data frame was acknowledged, the
// program table. The first data or table frame left unanswered ends it.
DownloadReport sendClassicDownload(LinkSession& session, const TxianshipingProp& screen,
                                   const ClassicDownloadFrames& frames, const DownloadHooks& hooks = {});

// The steps of the download, for the window's entry points of the same
// names: the data frames (returns how many were acknowledged) and the table
// frames (returns whether all were).
int sendDownloadDataFrames(LinkSession& session, const TxianshipingProp& screen, const ClassicDownloadFrames& frames,
                           const DownloadHooks& hooks, DownloadReport* report = nullptr);
bool sendDownloadTable(LinkSession& session, const TxianshipingProp& screen, const ClassicDownloadFrames& frames,
                       const DownloadHooks& hooks, DownloadReport* report = nullptr);

// The short pause between the download's steps and after each LAN frame: the
// event loop runs 2 ms with the reply counter cleared before and after.
void downloadPause(LinkSession& session);

// The texts of an unanswered serial exchange, for `frameAddress` (1-based) and the current screen.
void addSerialFailureTexts(LinkResult& r, int frameAddress);

// What a road shows when a frame fails: the box and the red status text of
// an unanswered frame, and the error box of a port or socket that failed.
struct RoadTexts {
    std::string failureBox, failureStatus, transportError;
};
// The serial road's texts for `frameAddress` (1-based) and the current screen.
RoadTexts serialRoadTexts(int frameAddress);
// The result of an exchange on either road: Ok (a read-back that came
// applied to the current screen), or the road's texts; a port or socket that
// failed shows its error, and with `clockTexts` the unanswered-frame box after it.
LinkResult exchangeResult(const ExchangeOutcome& out, const RoadTexts& texts, bool clockTexts);

} // namespace qm::link
