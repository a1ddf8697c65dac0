#pragma once
// Reproducible random schedules of link faults for the simulated cards, and
// the judgement of a download sent through them: a reported success must
// mean the card rebuilt exactly what was generated; a failure must have
// shown its text (older families: and sent no program table after a data
// frame the card never answered). One runner serves every road: the older
// families' (SimCard) and the newer family's (PnSimCard), each with its
// judge.

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "link/classic_senders.h"
#include "link/pn_senders.h"
#include "support/pn_sim_card.h"
#include "support/sim_card.h"

namespace qm::test {

struct ScheduleShape {
    int frames = 40;          // distinct frames that may be sent (start, data, table)
    int copies = 3;           // copies a frame may be sent
    int timeoutMs = 25;       // the page and command time-out of the session under test
    bool serial = true;       // foreign replies: another address (serial), another IP or id (UDP)
    // The simulated card shares the test's thread with the program. When the
    // machine stops that thread for longer than this, replies come later than
    // the schedule says, beyond the fault model the link is judged under: a
    // schedule run through such a stall is not held against the link.
    int stallLimitMs = 25;
};

// The fate of each copy of each frame; copies not listed arrive and are
// answered on time.
struct FaultSchedule {
    std::map<std::pair<int, int>, CopyFate> fates;

    // Whether the schedule reaches the limit of what the host can tell: a
    // reply repeated, and a copy of a later frame lost before the card. If
    // the repeat arrives while the host waits for that copy, it is the only
    // reply there, and nothing tells it from the card's own
    // (docs/link-truth.md). Every other schedule lies inside the fault model
    // the link is truthful under.
    bool atProtocolLimit() const;

    // For SimKnobs::fate.
    std::function<CopyFate(int, int)> fate() const;
    std::string describe() const;
};

// Draws a schedule: up to four faults at random copies (lost before the
// card, reply lost, late by up to three time-outs, repeated at a gap of up
// to one time-out, a reply
// from another card with or without the card's own, garbage before the
// reply or instead of it), and now and then a frame whose every copy goes
// wrong.
FaultSchedule randomSchedule(std::mt19937& rng, const ScheduleShape& shape);

enum class Verdict {
    Success,
    TruthfulFailure,
    FalseSuccess,
    UntruthfulFailure,
    // A frame that never reached the card counted as answered, in a schedule
    // at the protocol's limit (FaultSchedule::atProtocolLimit).
    FalseSuccessAtLimit,
};

// Judges one download: what the program reported against what card `card`
// of the simulated card rebuilt and what its log shows. `atLimit`: the
// schedule is at the protocol's limit, where a frame that never reached the
// card may pass for answered.
Verdict judgeDownload(const link::DownloadReport& report, const link::ClassicDownloadFrames& frames,
                      const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& table,
                      const SimCard& sim, int card, bool atLimit, std::string* why);

struct ScheduleTally {
    int schedules = 0, successes = 0, truthfulFailures = 0, falseSuccesses = 0, untruthfulFailures = 0;
    int atLimit = 0, falseSuccessesAtLimit = 0;
    // Verdicts that would fail, from schedules the machine stalled (ScheduleShape::stallLimitMs).
    int notJudgedAfterStall = 0;
    void add(Verdict v);
    std::string line(const std::string& road) const;
};

// The newer family's download: a reported success must mean the card
// rebuilt exactly the three blocks (each filled up to whole packets as the
// frames carry it) with no bad frame; a failure must carry its text.
// `failureText` is the text the program showed (the sender's error, or the
// window's box). `atLimit`: the schedule is at the protocol's limit, where a
// packet that never reached the card may pass for answered.
Verdict judgePnDownload(bool reportedSuccess, const std::string& failureText, const link::PnBlocks& blocks,
                        const PnSimCard& card, bool atLimit, std::string* why);

// What the runner needs of a simulated card: set a schedule's fates and
// forget what it rebuilt and logged; count the replies it still owes.
struct ScheduleCard {
    std::function<void(const FaultSchedule&)> prepare;
    std::function<int()> pendingReplies;
};

// Runs `count` reproducible random schedules: before each, the card is
// prepared with the schedule; `sendAndJudge` sends one download and judges it
// (`atLimit`: the schedule is at the protocol's limit). Every verdict that is
// not truthful is reported as a test failure naming the random start and the
// schedule; a false success at the protocol's limit is counted apart, and so
// is a failing verdict from a schedule during which the machine stalled the
// test's thread. After each download the line is left quiet (every reply
// still on its way delivered) so that no reply of one schedule lands in the
// next. Prints the tally under `road` and returns it.
ScheduleTally runSchedules(unsigned randomStart, int count, const ScheduleShape& shape, const ScheduleCard& card,
                           const std::function<Verdict(bool atLimit, std::string* why)>& sendAndJudge,
                           const std::string& road);

// The newer family's road: `send` runs the download and returns whether it
// reported success and, if not, the text it showed.
ScheduleTally runPnDownloadSchedules(unsigned randomStart, int count, const ScheduleShape& shape, PnSimCard& card,
                                     const link::PnBlocks& blocks,
                                     const std::function<std::pair<bool, std::string>()>& send,
                                     const std::string& road);

// The older families' road (runSchedules with judgeDownload): before each, card `card` of
// `sim` gets the schedule's fates and forgets what it rebuilt; `send` runs the download;
// every verdict that is not truthful is reported as a test failure naming the
// random start and the schedule; a false success at the protocol's limit is
// counted apart, and so is a failing verdict from a schedule during which the
// machine stalled the test's thread. After each download the line is left
// quiet (every reply still on its way delivered) so that no reply of one
// schedule lands in the next. Prints the tally under `road` and returns it.
ScheduleTally runDownloadSchedules(unsigned randomStart, int count, const ScheduleShape& shape, SimCard& sim, int card,
                                   const link::ClassicDownloadFrames& frames, const std::vector<std::uint8_t>& image,
                                   const std::vector<std::uint8_t>& table,
                                   const std::function<link::DownloadReport()>& send, const std::string& road);

} // namespace qm::test
