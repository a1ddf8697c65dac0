/*
 * Turns commands and generated downloads into single-frame exchanges, and each outcome into a
 * LinkResult the window can show. The entry points build a frame and pass it to sendClassicFrame,
 * which checks that the session is idle and the card address fits before it picks the LAN or the
 * serial exchange. Both exchanges end in exchangeResult, where failures become texts and a
 * read-back is applied. A download repeats this path frame by frame, holding the table back until
 * the data count is complete. The current screen, the found cards and PackMode are shared state,
 * read again for every frame.
 */
#include "link/classic_senders.h"

#include <algorithm>

#include "link/link_texts.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"

namespace qm::link {
namespace {

std::string currentScreenNumberText()
{
    // CardAddress counts from 0 and the texts count from 1, so address 0 is shown as "1".
    return std::to_string(currentScreen().CardAddress + 1);
}

void setRedStatus(LinkResult& r, std::string text)
{
    r.statusText = std::move(text);
    r.statusColour = StatusColour::Red;
}

// Fills readBack only when the bytes parse; empty or rejected bytes leave the result and the
// screen record as they were, and the exchange still counts as Ok.
void takeReadBack(LinkResult& r, const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    r.readBack = parseReadBack(bytes);
    if (r.readBack) {
        applyReadBack(currentScreen(), *r.readBack);
        r.readBackApplied = true;
    }
}

LinkResult refused()
{
    LinkResult r;
    r.status = LinkStatus::Refused;
    r.messages.push_back({MessageIcon::Confirmation, linkTexts().busy});
    return r;
}

LinkResult sendSerial(LinkSession& session, const ClassicFrame& frame, const RoadOptions& opt)
{
    LinkResult r;
    // With no port listed there is nothing to try, so the result is Skipped and carries no
    // message.
    if (session.serial().portNames().isEmpty()) {
        r.status = LinkStatus::Skipped;
        return r;
    }
    const QString port = qm::gbk::toQString(currentScreen().ComPort);
    const ExchangeOutcome out = session.serialExchange(frame, port, opt.serialTimeoutMs, opt.serialTries);
    // Byte 0 of the frame is the 1-based address, so it goes into the failure box without adding 1
    // again.
    return exchangeResult(out, serialRoadTexts(frame[0]), opt.clockTexts);
}

LinkResult sendLan(LinkSession& session, const ClassicFrame& frame, const RoadOptions& opt)
{
    const LinkTexts& t = linkTexts();
    LinkResult r;
    FoundScreenList& list = session.foundScreens();
    // Recording a pack sends nothing: whether cards were found, and which
    // id the frame carries (the replay puts its target's id in), do not
    // matter then.
    const bool packing = session.PackMode >= 6;
    if (list.noneFound() && !packing) {
        r.status = LinkStatus::Skipped;
        return r;
    }
    const LanTarget target = chooseLanTarget(MultiScreenMode, ReceiveMode, session.addressing(),
                                             std::span<const Tit>(FoundCards.data(), FoundCards.size()),
                                             FoundCardCount, BroadcastAddr);
    // An id that is empty once trimmed cannot address a card. A control frame reports this as
    // Failed with a box; other kinds stay Skipped and silent.
    if (trimControls(target.cardIdText).empty() && !packing) {
        r.status = LinkStatus::Skipped;
        if (opt.controlTexts) {
            r.status = LinkStatus::Failed;
            r.messages.push_back({MessageIcon::Confirmation, list.currentText() + t.noCardChosen});
        }
        return r;
    }
    const ClassicLanDatagram datagram =
        wrapLanDatagram(frame, session.addressing().udpGroupId, parseCardIdText(target.cardIdText));
    const std::vector<LanResponder> responders = lanResponders(target);
    const quint16 port = portNumber(CardUdpPort);

    ExchangeOutcome out;
    // Port 0 becomes a transport error without an exchange. A pack recording needs no port, so it
    // goes on to lanExchange even then.
    if (port == 0 && session.PackMode < 6) {
        out.status = ExchangeStatus::TransportError;
        out.error = QStringLiteral("invalid card port %1").arg(QString::fromStdString(CardUdpPort));
    } else {
        out = session.lanExchange(datagram, QString::fromStdString(target.address), port, responders,
                                  opt.lanTimeoutMs, opt.lanTries);
    }
    RoadTexts texts = opt.clockTexts ? serialRoadTexts(frame[0])
                                     : RoadTexts{list.currentText() + t.lanFailureBox,
                                                 list.currentText() + t.lanFailureStatus, {}};
    // Set for both kinds of text: the clock's serial texts arrive with comSendFailed here, which
    // on this road gives way to the error of the exchange itself.
    texts.transportError = qm::gbk::fromQString(out.error);
    return exchangeResult(out, texts, opt.clockTexts);
}

} // namespace

// The list decides which replies count, so each entry pairs an address with an id. A broadcast
// with no found cards yields an empty list.
std::vector<LanResponder> lanResponders(const LanTarget& target)
{
    std::vector<LanResponder> responders;
    if (target.oneCard) {
        responders.push_back({QString::fromStdString(target.address), parseCardIdText(target.cardIdText)});
        return responders;
    }
    // FoundCardCount is kept apart from the array, so it is clamped before it serves as an index
    // bound: -1 gives 0 entries, and a count above the array's size stops at its end.
    const std::int32_t count = std::clamp<std::int32_t>(FoundCardCount, 0, static_cast<std::int32_t>(FoundCards.size()));
    for (std::int32_t i = 0; i < count; ++i) {
        const Tit& card = FoundCards[static_cast<std::size_t>(i)];
        responders.push_back({QString::fromStdString(dottedIp(card.Ip)), parseCardIdText(cardIdTail(card.CardId))});
    }
    return responders;
}

// The two failure texts count different things: the box names the address in the frame, the status
// text the current screen's number. They differ when the frame went to another screen.
RoadTexts serialRoadTexts(int frameAddress)
{
    const LinkTexts& t = linkTexts();
    return {t.screenAddrPrefix + std::to_string(frameAddress) + t.notConnectedSuffix,
            t.notFound + currentScreenNumberText() + t.screenNoSuffix, t.comSendFailed};
}

// The result starts as Ok, so the acknowledged and packed cases only have to take the read-back.
// The failure cases add their boxes in the order the window shows them.
LinkResult exchangeResult(const ExchangeOutcome& out, const RoadTexts& texts, bool clockTexts)
{
    LinkResult r;
    r.attempts = out.attempts;
    switch (out.status) {
    case ExchangeStatus::Acknowledged:
    case ExchangeStatus::Packed:
        takeReadBack(r, out.readBack);
        break;
    case ExchangeStatus::NoReply:
        r.status = LinkStatus::Failed;
        r.messages.push_back({MessageIcon::Confirmation, texts.failureBox});
        setRedStatus(r, texts.failureStatus);
        break;
    case ExchangeStatus::TransportError:
        r.status = LinkStatus::Failed;
        r.messages.push_back({MessageIcon::Error, texts.transportError});
        // The clock command names the card that was not reached as well.
        if (clockTexts)
            r.messages.push_back({MessageIcon::Confirmation, texts.failureBox});
        setRedStatus(r, texts.failureStatus);
        break;
    case ExchangeStatus::Refused:
        // The result is built anew here, so the attempts copied above are dropped and stay 0.
        return refused();
    }
    return r;
}

RoadOptions roadOptions(const LinkTimings& timings, RoadKind kind)
{
    RoadOptions o;
    if (kind == RoadKind::Page) {
        o.serialTimeoutMs = timings.serialPageTimeoutMs;
        o.serialTries = timings.serialPageTries;
        o.lanTimeoutMs = timings.lanPageTimeoutMs;
        o.lanTries = timings.lanPageTries;
        // Returning here leaves both text flags false, so a failing page shows the plain texts of
        // its road.
        return o;
    }
    o.serialTimeoutMs = timings.commandTimeoutMs;
    o.serialTries = timings.commandTries;
    o.lanTimeoutMs = timings.commandTimeoutMs;
    o.lanTries = timings.commandTries;
    o.controlTexts = kind == RoadKind::Control;
    o.clockTexts = kind == RoadKind::Clock;
    return o;
}

bool usesLan(const TxianshipingProp& screen)
{
    return screen.CommMode == linkTexts().lan;
}

// Adds the box and the red status text only; r.status is left as it is, so the caller must set it.
void addSerialFailureTexts(LinkResult& r, int frameAddress)
{
    const RoadTexts texts = serialRoadTexts(frameAddress);
    r.messages.push_back({MessageIcon::Confirmation, texts.failureBox});
    setRedStatus(r, texts.failureStatus);
}

bool cardAddressFits(std::int32_t cardAddress)
{
    // With 1 added, the accepted range puts 1 to 129 into byte 0, so 0 is not produced from a
    // fitting address.
    return cardAddress >= 0 && cardAddress <= 128;
}

std::string cardAddressRefusal(const TxianshipingProp& screen)
{
    if (cardAddressFits(screen.CardAddress))
        return {};
    const LinkTexts& t = linkTexts();
    // Widened to 64 bits before the addition, since the largest 32-bit address would overflow. The
    // text is 1-based: a refused address of 200 is shown as 201, and -1 as 0.
    return t.badAddressPrefix + qm::valueOnOneLine(screen.ScreenName) + t.badAddressMiddle +
           std::to_string(std::int64_t{screen.CardAddress} + 1) + t.badAddressSuffix;
}

LinkResult sendClassicFrame(LinkSession& session, const ClassicFrame& frame, const TxianshipingProp& roadScreen,
                            const RoadOptions& options)
{
    // Busy is tested before the address, so during a running exchange the caller gets the busy box
    // even for a screen whose address does not fit.
    if (session.busy())
        return refused();
    if (std::string why = cardAddressRefusal(roadScreen); !why.empty()) {
        LinkResult r;
        r.status = LinkStatus::Failed;
        r.messages.push_back({MessageIcon::Error, std::move(why)});
        return r;
    }
    // While a pack is recorded every frame takes the LAN form, whatever the
    // screen's road: a serial screen never transmits then.
    const bool packing = session.PackMode >= 6;
    // The condition groups as (usesLan or packing), so either one alone selects the LAN form.
    return usesLan(roadScreen) || packing ? sendLan(session, frame, options) : sendSerial(session, frame, options);
}

LinkResult SendDispScreenSet(LinkSession& session, int screenIndex, std::uint8_t sub)
{
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= ScreenProps.size()) {
        LinkResult r;
        r.status = LinkStatus::Skipped;
        return r;
    }
    const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(screenIndex)];
    // Tested here as well as in sendClassicFrame, so no frame is built while an exchange is
    // running.
    if (session.busy())
        return refused();
    const ClassicFrame frame = buildParameterFrame(screen, sub, UILanguage);
    return sendClassicFrame(session, frame, screen, roadOptions(session.timings(), RoadKind::Command));
}

LinkResult SendControl(LinkSession& session, std::uint8_t sub)
{
    if (session.busy())
        return refused();
    const TxianshipingProp& screen = currentScreen();
    return sendClassicFrame(session, buildControlFrame(screen, sub), screen,
                            roadOptions(session.timings(), RoadKind::Control));
}

LinkResult SendTimer(LinkSession& session, const ClockStamp& now)
{
    if (session.busy())
        return refused();
    const TxianshipingProp& screen = currentScreen();
    return sendClassicFrame(session, buildClockFrame(screen, now), screen,
                            roadOptions(session.timings(), RoadKind::Clock));
}

LinkResult SendTimer(LinkSession& session)
{
    // The clock is read once, before the busy test, and the frame is built from that one stamp, so
    // its fields cannot come from two different moments.
    return SendTimer(session, localClockNow());
}

// ---------------------------------------------------------------- download

namespace {

// Copies frame `index` out of the span: with 265-byte frames, index 2 covers bytes 530 to 794. An
// index past the end yields an all-zero frame, which callers rule out by testing holds first.
ClassicFrame downloadFrame(const ClassicDownloadFrames& f, std::size_t index)
{
    ClassicFrame frame{};
    const std::size_t from = index * kClassicFrameSize;
    if (from + kClassicFrameSize <= f.frames.size())
        std::copy_n(f.frames.begin() + static_cast<std::ptrdiff_t>(from), kClassicFrameSize, frame.begin());
    return frame;
}

// The leading 1 is the download start. With 16 data frames and 1 table frame, 18 whole frames or
// 4770 bytes are needed; the division ignores a partial frame at the end. Negative counts are
// rejected before the casts, which would turn them into huge values.
bool holds(const ClassicDownloadFrames& f)
{
    const std::size_t count = f.frames.size() / kClassicFrameSize;
    return f.dataFrames >= 0 && f.tableFrames >= 0 &&
           count >= 1 + static_cast<std::size_t>(f.dataFrames) + static_cast<std::size_t>(f.tableFrames);
}

// Both the report and the hook are optional. The messages are stored before the hook runs.
void show(const DownloadHooks& hooks, DownloadReport* report, const LinkResult& r)
{
    if (report)
        report->messages.insert(report->messages.end(), r.messages.begin(), r.messages.end());
    if (hooks.show)
        hooks.show(r);
}

} // namespace

void downloadPause(LinkSession& session)
{
    session.setReplyCount(0);
    session.WaitForReplies(2);
    // Drops replies counted during the wait, so what follows starts from zero.
    session.setReplyCount(0);
}

// Stops at the first frame that is not acknowledged, so the returned count is also the 0-based
// index of that data frame: if the fifth fails, the result is 4.
int sendDownloadDataFrames(LinkSession& session, const TxianshipingProp& screen, const ClassicDownloadFrames& frames,
                           const DownloadHooks& hooks, DownloadReport* report)
{
    if (!holds(frames) || !cardAddressFits(screen.CardAddress))
        return 0;
    const bool lan = usesLan(screen);
    const RoadOptions pages = roadOptions(session.timings(), RoadKind::Page);
    int acked = 0;
    for (int i = 0; i < frames.dataFrames; ++i) {
        // Frame 0 is the download start, so data frame i sits at index 1 + i.
        const LinkResult r =
            sendClassicFrame(session, downloadFrame(frames, 1 + static_cast<std::size_t>(i)), screen, pages);
        if (r.status == LinkStatus::Skipped)
            break;
        if (!r.ok()) {
            show(hooks, report, r);
            break;
        }
        ++acked;
        // Updated before the hook runs, so a hook that reads the report sees this frame counted.
        if (report)
            report->dataFramesAcked = acked;
        if (hooks.dataFrameAcknowledged)
            hooks.dataFrameAcknowledged();
        if (lan && session.PackMode < 6)
            downloadPause(session);
    }
    return acked;
}

// Does not check that the data got through; a caller using this step alone must see to that. No
// table frames at all gives false, not a trivial success.
bool sendDownloadTable(LinkSession& session, const TxianshipingProp& screen, const ClassicDownloadFrames& frames,
                       const DownloadHooks& hooks, DownloadReport* report)
{
    if (!holds(frames) || frames.tableFrames == 0 || !cardAddressFits(screen.CardAddress))
        return false;
    const RoadOptions table = roadOptions(session.timings(), RoadKind::Command);
    // The table follows the start and the data: after 16 data frames it begins at index 17.
    const std::size_t first = 1 + static_cast<std::size_t>(frames.dataFrames);
    for (int n = 0; n < frames.tableFrames; ++n) {
        const LinkResult r =
            sendClassicFrame(session, downloadFrame(frames, first + static_cast<std::size_t>(n)), screen, table);
        if (r.status == LinkStatus::Skipped)
            return false;
        // Counted before the result is judged, so a third frame left unanswered gives 3 sent and 2
        // acknowledged. Both counters add to what the report already holds.
        if (report)
            ++report->tableFramesSent;
        if (!r.ok()) {
            show(hooks, report, r);
            return false;
        }
        if (report)
            ++report->tableFramesAcked;
    }
    return true;
}

// The span in `frames` and the `screen` reference are read again for each frame, across the
// pauses, so both must stay valid until this returns.
DownloadReport sendClassicDownload(LinkSession& session, const TxianshipingProp& screen,
                                   const ClassicDownloadFrames& frames, const DownloadHooks& hooks)
{
    DownloadReport report;
    report.refusal = cardAddressRefusal(screen);
    if (!report.refusal.empty() || !holds(frames))
        return report;
    const LinkResult start = sendClassicFrame(session, downloadFrame(frames, 0), screen,
                                              roadOptions(session.timings(), RoadKind::Command));
    report.started = start.ok();
    // A failed start is shown but does not return; the data frames are still tried.
    if (!start.ok())
        show(hooks, &report, start);
    downloadPause(session);
    downloadPause(session);

    sendDownloadDataFrames(session, screen, frames, hooks, &report);
    // With no data frames, 0 equals 0 and the table is sent right after the start.
    report.dataComplete = report.dataFramesAcked == frames.dataFrames;
    if (!report.dataComplete) {
        LinkResult unstable;
        unstable.status = LinkStatus::Failed;
        unstable.messages.push_back({MessageIcon::Confirmation, linkTexts().dataUnstable});
        // This box comes on top of the one the failing frame may already have shown, and the table
        // is then left unsent.
        show(hooks, &report, unstable);
        return report;
    }
    downloadPause(session);
    // The return value is not needed here: done() judges the table by the counters in the report.
    sendDownloadTable(session, screen, frames, hooks, &report);
    return report;
}

} // namespace qm::link
