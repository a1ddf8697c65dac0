/*
 * Runs downloads against simulated cards while single copies of frames are lost, delayed, repeated
 * or mixed with foreign replies and noise, and judges whether the reported result matches what the
 * card holds. A schedule maps a frame index and copy number to a fate. One shared loop prepares
 * the card, sends, judges, tallies and then drains late replies; two wrappers at the end fit it to
 * the classic card and to the Pn card. The schedules of a run come from one generator seeded with
 * the random start, which is printed so that a run can be repeated.
 */
#include "support/fault_schedule.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/card_rebuild.h"

namespace qm::test {
namespace {

// Only the first byte is restricted: avoidLead and 0xAB to 0xFF are replaced by 0x11, while later
// bytes may take those values. With n = 0 the result is empty.
QByteArray randomBytes(std::mt19937& rng, int n, std::uint8_t avoidLead)
{
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(byte(rng));
    if (n > 0 && (static_cast<std::uint8_t>(b[0]) == avoidLead || static_cast<std::uint8_t>(b[0]) >= 0xAB))
        b[0] = 0x11;   // nothing a reply starts with
    return b;
}

const char* foreignName(CopyFate::Foreign f)
{
    switch (f) {
    case CopyFate::Foreign::Address: return "address";
    case CopyFate::Foreign::Ip: return "ip";
    case CopyFate::Foreign::CardId: return "id";
    case CopyFate::Foreign::None: break;
    }
    return "-";
}

} // namespace

// The lambda holds its own copy of the map, so it stays valid after the schedule is gone. A copy
// with no entry gets the default fate.
std::function<CopyFate(int, int)> FaultSchedule::fate() const
{
    return [fates = fates](int index, int copy) {
        const auto it = fates.find({index, copy});
        return it == fates.end() ? CopyFate{} : it->second;
    };
}

std::string FaultSchedule::describe() const
{
    std::ostringstream out;
    for (const auto& [at, f] : fates) {
        out << "frame " << at.first << " copy " << at.second << ":";
        if (f.lostBeforeCard)
            out << " lost-before-card";
        if (f.replyLost)
            out << " reply-lost";
        // A delay of 0 is still printed; a negative value means that none was set.
        if (f.replyDelayMs >= 0)
            out << " delay " << f.replyDelayMs;
        if (f.duplicate)
            out << " duplicate after " << std::max(0, f.duplicateGapMs);
        if (f.foreign != CopyFate::Foreign::None)
            out << " foreign-" << foreignName(f.foreign);
        if (!f.garbage.isEmpty())
            out << " garbage " << f.garbage.size();
        out << "; ";
    }
    return out.str();
}

// The two faults must be on different frames, the loss on the higher index. A repeat on frame 3
// with a lost copy of frame 5 gives true; a loss on frame 3 itself or on frame 2 does not. One
// lost copy is enough, even if another copy of that frame has no fault.
bool FaultSchedule::atProtocolLimit() const
{
    // A repeated reply, and a copy of a later frame that never reaches the card.
    for (const auto& [at, f] : fates) {
        if (!f.duplicate)
            continue;
        for (const auto& [later, g] : fates)
            if (later.first > at.first && g.lostBeforeCard)
                return true;
    }
    return false;
}

// Needs a time-out of at least 1 ms, or the range for late replies is empty, and at least one
// copy, or the copy number falls to -1. The order of the draws is part of the result: adding or
// moving one changes the schedules that a given random start produces.
FaultSchedule randomSchedule(std::mt19937& rng, const ScheduleShape& shape)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 7);
    // Lateness up to three time-outs (mostly past the first: a retry is out
    // when the reply comes), repeats at any gap up to one time-out.
    std::uniform_int_distribution<int> late(1, 3 * shape.timeoutMs);
    std::uniform_int_distribution<int> repeatGap(0, shape.timeoutMs);
    std::uniform_int_distribution<int> frame(0, std::max(0, shape.frames - 1));
    std::uniform_int_distribution<int> faults(0, 4);
    const auto foreign = [&] {
        if (shape.serial)
            return CopyFate::Foreign::Address;
        return chance(rng) < 0.5 ? CopyFate::Foreign::Ip : CopyFate::Foreign::CardId;
    };
    // Noise is either long, 84 to 113 bytes, or short, 1 to 3 bytes, with even odds. Neither
    // starts with 0x60.
    const auto noise = [&] {
        return chance(rng) < 0.5 ? randomBytes(rng, 84 + static_cast<int>(chance(rng) * 30), 0x60)
                                 : randomBytes(rng, 1 + static_cast<int>(chance(rng) * 3), 0x60);
    };

    FaultSchedule s;
    // A few faults at random copies, most on a frame's first copy (the one
    // always sent).
    for (int n = faults(rng); n > 0; --n) {
        const double c = chance(rng);
        // The first copy gets 70% of the faults, the second 20% and the third 10%. With only two
        // copies the cap moves the last share to the second, which then gets 30%.
        const int copy = std::min(shape.copies - 1, c < 0.7 ? 0 : c < 0.9 ? 1 : 2);
        CopyFate f;
        switch (kind(rng)) {
        case 0:
            f.lostBeforeCard = true;
            break;
        case 1:
            f.replyLost = true;
            break;
        case 2:
            f.replyDelayMs = late(rng);
            break;
        case 3:
            f.duplicate = true;
            f.duplicateGapMs = repeatGap(rng);
            // Half of the repeated replies are late as well, so the reply and its repeat can both
            // fall after a retry.
            if (chance(rng) < 0.5)
                f.replyDelayMs = late(rng);
            break;
        case 4:   // the card never sees it, another card answers
            f.lostBeforeCard = true;
            f.foreign = foreign();
            break;
        case 5:   // another card answers as well
            f.foreign = foreign();
            break;
        case 6:   // the card never sees it; noise comes instead
            f.lostBeforeCard = true;
            f.garbage = noise();
            break;
        default:   // noise before the reply
            f.garbage = noise();
            break;
        }
        // A second fault drawn for the same frame and copy replaces the first, so a schedule can
        // hold fewer faults than were drawn.
        s.fates[{frame(rng), copy}] = f;
    }
    // Now and then a frame whose every copy goes wrong: the download must
    // stop there, and say so.
    if (chance(rng) < 0.3) {
        const int index = frame(rng);
        for (int copy = 0; copy < shape.copies; ++copy) {
            CopyFate f;
            const double c = chance(rng);
            if (c < 0.3) {
                f.lostBeforeCard = true;
                f.foreign = foreign();
            } else if (c < 0.6) {
                f.replyLost = true;
            } else if (c < 0.8) {
                f.lostBeforeCard = true;
            } else {
                f.replyDelayMs = late(rng);
            }
            // Replaces whatever the loop above drew for this frame, so each of its copies carries
            // exactly one of these four faults.
            s.fates[{index, copy}] = f;
        }
    }
    return s;
}

namespace {

// Whether some classic frame the program sent reached card `card` in none of its copies.
bool someFrameNeverReached(const SimCard& sim, int card)
{
    std::map<int, bool> reached;   // frame index -> a copy reached the card
    for (const LoggedFrame& f : sim.log()) {
        if (f.kind != LoggedFrame::Kind::Classic)
            continue;
        // The lookup creates the entry as false, which keeps a frame in the map even when none of
        // its copies arrived.
        bool& r = reached[f.index];
        r = r || std::find(f.seenBy.begin(), f.seenBy.end(), card) != f.seenBy.end();
    }
    return std::any_of(reached.begin(), reached.end(), [](const auto& e) { return !e.second; });
}

// The longest time the event loop of this thread went without running a
// short repeating timer: how long the machine stalled the program and the
// simulated card together.
class StallWatch {
public:
    // The timer is due every 2 ms, so a longer gap between two ticks means the event loop was held
    // up. The ticks need a running event loop: time in which the sender blocks the thread without
    // one counts as a stall too.
    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // restart() returns the time since the last tick and begins the next gap in one step.
            longestMs_ = std::max(longestMs_, clock_.restart());
        });
    }
    void start()
    {
        longestMs_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 stop()
    {
        timer_.stop();
        // Adds the gap still open now; a stall that lasted right up to this call has had no tick
        // to record it.
        return std::max(longestMs_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longestMs_ = 0;
};

// Delivers every reply the simulated card still owes, and gives the program
// a moment to read it, so that nothing of one download reaches the next.
void quietLine(const std::function<int()>& pendingReplies)
{
    QElapsedTimer clock;
    clock.start();
    // Asks for two slices of 3 ms in a row with nothing pending. The first may be the one that
    // delivered the last reply, and the second leaves time to read it. A new pending reply sets
    // the count back to 0, and after 5 seconds the wait ends regardless.
    int quietSlices = 0;
    while (quietSlices < 2 && clock.elapsed() < 5000) {
        QEventLoop loop;
        QTimer::singleShot(3, &loop, &QEventLoop::quit);
        loop.exec();
        quietSlices = pendingReplies() == 0 ? quietSlices + 1 : 0;
    }
}

} // namespace

// Expects the card's rebuild and the log to hold this download alone, since leftovers from an
// earlier one would be judged with it. A reported success is checked against the rebuilt bytes, a
// reported failure against its text and the order of frames in the log. why may be null; it is
// left untouched for Success and TruthfulFailure.
Verdict judgeDownload(const link::DownloadReport& report, const link::ClassicDownloadFrames& frames,
                      const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& table,
                      const SimCard& sim, int card, bool atLimit, std::string* why)
{
    const auto say = [&](const std::string& text) {
        if (why)
            *why = text;
    };
    if (report.done(frames)) {
        const CardRebuild& rebuilt = sim.card(card).rebuilt;
        if (!rebuilt.complete()) {
            // Both conditions are needed: a schedule at the limit excuses the false success only
            // if a frame really failed to arrive in each of its copies.
            if (atLimit && someFrameNeverReached(sim, card)) {
                say("success reported for a data frame that never reached the card, after a repeated reply");
                return Verdict::FalseSuccessAtLimit;
            }
            // The copies of the first missing data frame, as the card's log has them.
            const int missing = rebuilt.firstMissingImageBlock();
            std::ostringstream copies;
            // Image blocks count from 0 and the logged data frames from 1, so missing block 20 is
            // looked up as frame 21.
            for (const LoggedFrame& f : sim.log())
                if (f.kind == LoggedFrame::Kind::Classic && f.index == missing + 1)
                    copies << " [copy " << f.copy << " seen " << f.seenBy.size() << " answered "
                           << f.answeredBy.size() << "]";
            say("success reported, but the card misses " + std::to_string(rebuilt.missingImageBlocks()) +
                " image blocks (the first: data frame " + std::to_string(missing + 1) + copies.str() + ") and " +
                std::to_string(rebuilt.missingTableFrames()) + " table frames");
            return Verdict::FalseSuccess;
        }
        // Sizes are compared too. The rebuilt image grows in pages of 4,096 bytes and the table in
        // blocks of 256, so the expected ones must be filled up to those sizes.
        if (rebuilt.image() != image || rebuilt.table() != table) {
            say("success reported, but the card rebuilt another image or table");
            return Verdict::FalseSuccess;
        }
        return Verdict::Success;
    }
    if (report.messages.empty()) {
        say("failure without a text");
        return Verdict::UntruthfulFailure;
    }
    // No table frame while the card misses a data frame. (Whether the card
    // answered it is not the point: its reply may be lost and a stray may
    // stand in for it, and the card still holds the frame.)
    std::map<int, bool> answered;   // data frame index -> a copy reached the card
    for (const LoggedFrame& f : sim.log()) {
        if (f.kind != LoggedFrame::Kind::Classic)
            continue;
        if (f.sub == 10) {
            bool& a = answered[f.index];
            a = a || std::find(f.seenBy.begin(), f.seenBy.end(), card) != f.seenBy.end();
        } else if (f.sub == 8) {
            // At this point the map holds just the data frames sent before this table frame. The
            // count matters: if 3 of 10 data frames had been sent and all 3 arrived, all_of alone
            // would let the table frame pass.
            const bool allAnswered = static_cast<int>(answered.size()) == frames.dataFrames &&
                                     std::all_of(answered.begin(), answered.end(), [](const auto& e) { return e.second; });
            if (!allAnswered) {
                say("a table frame followed a data frame the card never received");
                if (atLimit && someFrameNeverReached(sim, card))
                    return Verdict::FalseSuccessAtLimit;
                return Verdict::UntruthfulFailure;
            }
        }
    }
    return Verdict::TruthfulFailure;
}

// Counts the schedule as well as its verdict. The atLimit and notJudgedAfterStall counters are
// kept by runSchedules, which must raise schedules itself for a run it does not pass here.
void ScheduleTally::add(Verdict v)
{
    ++schedules;
    switch (v) {
    case Verdict::Success: ++successes; break;
    case Verdict::TruthfulFailure: ++truthfulFailures; break;
    case Verdict::FalseSuccess: ++falseSuccesses; break;
    case Verdict::UntruthfulFailure: ++untruthfulFailures; break;
    case Verdict::FalseSuccessAtLimit: ++falseSuccessesAtLimit; break;
    }
}

std::string ScheduleTally::line(const std::string& road) const
{
    std::ostringstream out;
    out << road << ": schedules " << schedules << " (" << atLimit << " at the protocol's limit), successes "
        << successes << ", truthful failures " << truthfulFailures << ", false successes " << falseSuccesses
        << " inside the fault model and " << falseSuccessesAtLimit << " at its limit, untruthful failures "
        << untruthfulFailures << ", not judged after a stall of the machine " << notJudgedAfterStall;
    return out.str();
}

// A reported failure is accepted on its text alone; the card's blocks and log are examined only
// after a reported success.
Verdict judgePnDownload(bool reportedSuccess, const std::string& failureText, const link::PnBlocks& blocks,
                        const PnSimCard& card, bool atLimit, std::string* why)
{
    const auto say = [&](const std::string& text) {
        if (why)
            *why = text;
    };
    if (!reportedSuccess) {
        if (failureText.empty()) {
            say("failure without a text");
            return Verdict::UntruthfulFailure;
        }
        return Verdict::TruthfulFailure;
    }
    // The card holds each block filled up to whole packets.
    const auto sent = [&](const std::vector<std::uint8_t>& block) {
        // Cuts the block into frames and joins their payloads again, so the expected bytes include
        // the filling of the last packet.
        std::vector<std::uint8_t> whole;
        for (const link::PnBytes& frame : link::pnBlockFrames(blocks.cardAddress, block, blocks.packetSize)) {
            const auto fields = link::pnParseFrame(frame);
            whole.insert(whole.end(), fields->payload.begin(), fields->payload.end());
        }
        return whole;
    };
    // The comparison depends on order and number: the card must hold exactly these three blocks,
    // screen first and property last.
    const std::vector<std::vector<std::uint8_t>> expected{sent(blocks.screen), sent(blocks.data), sent(blocks.property)};
    // A problem noted by the card spoils the success even when its blocks are equal.
    if (card.blocks() != expected || !card.problems().empty()) {
        std::ostringstream out;
        out << "success reported, but the card rebuilt " << card.blocks().size() << " blocks";
        for (std::size_t b = 0; b < card.blocks().size() && b < expected.size(); ++b)
            out << (card.blocks()[b] == expected[b] ? " (same)" : " (other)");
        for (const QString& p : card.problems())
            out << "; " << p.toStdString();
        int never = 0;
        std::map<int, bool> reached;
        // One seen copy is enough for the frame to count as reached.
        for (const PnSimCard::LoggedFrame& f : card.log())
            reached[f.index] = reached[f.index] || f.seen;
        for (const auto& [index, r] : reached)
            if (!r) {
                out << (never++ == 0 ? "; never reached the card: frame" : ",") << " " << index;
            }
        say(out.str());
        // never counts the frames that arrived in none of their copies. If it is 0, the limit does
        // not explain the wrong blocks and the success is plainly false.
        return atLimit && never > 0 ? Verdict::FalseSuccessAtLimit : Verdict::FalseSuccess;
    }
    return Verdict::Success;
}

// The card's prepare and pendingReplies must both be set. sendAndJudge has to finish the whole
// download before it returns, because the stall is read and the line drained straight afterwards.
ScheduleTally runSchedules(unsigned randomStart, int count, const ScheduleShape& shape, const ScheduleCard& card,
                           const std::function<Verdict(bool atLimit, std::string* why)>& sendAndJudge,
                           const std::string& road)
{
    std::mt19937 rng(randomStart);
    ScheduleTally tally;
    StallWatch watch;
    for (int i = 0; i < count; ++i) {
        const FaultSchedule schedule = randomSchedule(rng, shape);
        card.prepare(schedule);
        const bool atLimit = schedule.atProtocolLimit();
        std::string why;
        watch.start();
        const Verdict v = sendAndJudge(atLimit, &why);
        const qint64 stallMs = watch.stop();
        tally.atLimit += atLimit ? 1 : 0;
        // A false success at the limit is tallied under its own heading but does not fail the
        // test.
        const bool truthful = v == Verdict::Success || v == Verdict::TruthfulFailure || v == Verdict::FalseSuccessAtLimit;
        // A stall excuses only a bad verdict. With a limit of 50 ms, a false success after an 80
        // ms stall is set aside, while a success after the same stall still counts; a stall of
        // exactly 50 ms excuses nothing.
        if (!truthful && stallMs > shape.stallLimitMs) {
            ++tally.notJudgedAfterStall;
            ++tally.schedules;
            std::printf("schedule %d not judged: the machine stalled the test for %lld ms (%s)\n", i,
                        static_cast<long long>(stallMs), why.c_str());
        } else {
            tally.add(v);
            EXPECT_TRUE(truthful) << "random start " << randomStart << ", schedule " << i << ": " << why << "\n"
                                  << schedule.describe();
        }
        // Replies can be up to three time-outs late, so some may still be due when the download
        // ends. They have to be gone before the next schedule is prepared, or they would answer
        // its frames.
        quietLine(card.pendingReplies);
    }
    std::printf("%s\n", tally.line(road + ", random start " + std::to_string(randomStart)).c_str());
    std::fflush(stdout);
    return tally;
}

// The lambdas refer to the arguments and to target by reference, which works because runSchedules
// calls them only before it returns.
ScheduleTally runDownloadSchedules(unsigned randomStart, int count, const ScheduleShape& shape, SimCard& sim, int card,
                                   const link::ClassicDownloadFrames& frames, const std::vector<std::uint8_t>& image,
                                   const std::vector<std::uint8_t>& table,
                                   const std::function<link::DownloadReport()>& send, const std::string& road)
{
    VirtualCard& target = sim.card(card);
    ScheduleCard driven;
    driven.prepare = [&](const FaultSchedule& schedule) {
        target.knobs.fate = schedule.fate();
        // A rebuild clears itself only when a start frame arrives. If that frame is lost, the
        // image of the previous schedule would still stand there complete and could pass for this
        // one's.
        target.rebuilt.reset();
        sim.clearLog();
    };
    driven.pendingReplies = [&sim] { return sim.pendingReplies(); };
    return runSchedules(
        randomStart, count, shape, driven,
        [&](bool atLimit, std::string* why) {
            const link::DownloadReport report = send();
            return judgeDownload(report, frames, image, table, sim, card, atLimit, why);
        },
        road);
}

// send returns whether success was reported and, for a failure, its text. Both go to the judge
// unchanged, together with the blocks the card is expected to hold.
ScheduleTally runPnDownloadSchedules(unsigned randomStart, int count, const ScheduleShape& shape, PnSimCard& card,
                                     const link::PnBlocks& blocks,
                                     const std::function<std::pair<bool, std::string>()>& send,
                                     const std::string& road)
{
    ScheduleCard driven;
    driven.prepare = [&card](const FaultSchedule& schedule) {
        card.forget();
        card.fate = schedule.fate();
    };
    driven.pendingReplies = [&card] { return card.pendingReplies(); };
    return runSchedules(
        randomStart, count, shape, driven,
        [&](bool atLimit, std::string* why) {
            const auto [ok, text] = send();
            return judgePnDownload(ok, text, blocks, card, atLimit, why);
        },
        road);
}

} // namespace qm::test
