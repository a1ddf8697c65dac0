#pragma once
// Reproducible random schedules of link faults for the simulated card, and
// the judgement of a download sent through them: a reported success must
// mean the card rebuilt exactly the generated image and table; a failure
// must have shown its texts and sent no program table after a data frame
// the card never answered.

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "link/classic_senders.h"
#include "support/sim_card.h"

namespace qm::test {

struct ScheduleShape {
    int frames = 40;          // distinct frames that may be sent (start, data, table)
    int copies = 3;           // copies a frame may be sent
    int timeoutMs = 25;       // the page and command time-out of the session under test
    bool serial = true;       // foreign replies: another address (serial), another IP or id (UDP)
};

// The fate of each copy of each frame; copies not listed arrive and are
// answered on time.
struct FaultSchedule {
    std::map<std::pair<int, int>, CopyFate> fates;

    // For SimKnobs::fate.
    std::function<CopyFate(int, int)> fate() const;
    std::string describe() const;
};

// Draws a schedule: up to four faults at random copies (lost before the
// card, reply lost, late by up to twice the time-out, duplicated, a reply
// from another card with or without the card's own, garbage before the
// reply or instead of it), and now and then a frame whose every copy goes
// wrong.
FaultSchedule randomSchedule(std::mt19937& rng, const ScheduleShape& shape);

enum class Verdict { Success, TruthfulFailure, FalseSuccess, UntruthfulFailure };

// Judges one download: what the program reported against what card `card`
// of the simulated card rebuilt and what its log shows.
Verdict judgeDownload(const link::DownloadReport& report, const link::ClassicDownloadFrames& frames,
                      const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& table,
                      const SimCard& sim, int card, std::string* why);

struct ScheduleTally {
    int schedules = 0, successes = 0, truthfulFailures = 0, falseSuccesses = 0, untruthfulFailures = 0;
    void add(Verdict v);
    std::string line(const std::string& road) const;
};

// Runs `count` reproducible random schedules: before each, card `card` of
// `sim` gets the schedule's fates and forgets what it rebuilt; `send` runs the download;
// every verdict that is not truthful is reported as a test failure naming the
// random start and the schedule. Prints the tally under `road` and returns it.
ScheduleTally runDownloadSchedules(unsigned randomStart, int count, const ScheduleShape& shape, SimCard& sim, int card,
                                   const link::ClassicDownloadFrames& frames, const std::vector<std::uint8_t>& image,
                                   const std::vector<std::uint8_t>& table,
                                   const std::function<link::DownloadReport()>& send, const std::string& road);

} // namespace qm::test
