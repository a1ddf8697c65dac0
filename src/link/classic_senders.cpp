#include "link/classic_senders.h"

#include <algorithm>

#include "link/link_texts.h"
#include "model/globals.h"
#include "platform/gbk.h"

namespace qm::link {
namespace {

std::string currentScreenNumberText()
{
    return std::to_string(currentScreen().CardAddress + 1);
}

void setRedStatus(LinkResult& r, std::string text)
{
    r.statusText = std::move(text);
    r.statusColour = StatusColour::Red;
}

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
    const LinkTexts& t = linkTexts();
    LinkResult r;
    if (session.serial().portNames().isEmpty()) {
        r.status = LinkStatus::Skipped;
        return r;
    }
    const QString port = qm::gbk::toQString(currentScreen().ComPort);
    const ExchangeOutcome out = session.serialExchange(frame, port, opt.serialTimeoutMs, opt.serialTries);
    r.attempts = out.attempts;
    switch (out.status) {
    case ExchangeStatus::Acknowledged:
    case ExchangeStatus::Packed:
        r.status = LinkStatus::Ok;
        takeReadBack(r, out.readBack);
        break;
    case ExchangeStatus::NoReply:
        r.status = LinkStatus::Failed;
        addSerialFailureTexts(r, frame[0]);
        break;
    case ExchangeStatus::TransportError:
        r.status = LinkStatus::Failed;
        r.messages.push_back({MessageIcon::Error, t.comSendFailed});
        setRedStatus(r, t.notFound + currentScreenNumberText() + t.screenNoSuffix);
        if (opt.clockTexts)
            addSerialFailureTexts(r, frame[0]);
        break;
    case ExchangeStatus::Refused:
        return refused();
    }
    return r;
}

LinkResult sendLan(LinkSession& session, const ClassicFrame& frame, const RoadOptions& opt)
{
    const LinkTexts& t = linkTexts();
    LinkResult r;
    FoundScreenList& list = session.foundScreens();
    if (list.noneFound()) {
        r.status = LinkStatus::Skipped;
        return r;
    }
    const LanTarget target = chooseLanTarget(MultiScreenMode, ReceiveMode, session.addressing(),
                                             std::span<const Tit>(FoundCards.data(), FoundCards.size()),
                                             FoundCardCount, BroadcastAddr);
    if (trimControls(target.cardIdText).empty()) {
        r.status = LinkStatus::Skipped;
        if (opt.controlTexts) {
            r.status = LinkStatus::Failed;
            r.messages.push_back({MessageIcon::Confirmation, list.currentText() + t.noCardChosen});
        }
        return r;
    }
    const ClassicLanDatagram datagram =
        wrapLanDatagram(frame, session.addressing().udpGroupId, parseCardIdText(target.cardIdText));
    const std::int32_t replyTarget = target.oneCard ? 1 : std::max<std::int32_t>(1, FoundCardCount);
    const quint16 port = portNumber(CardUdpPort);

    ExchangeOutcome out;
    if (port == 0 && session.PackMode < 6) {
        out.status = ExchangeStatus::TransportError;
        out.error = QStringLiteral("invalid card port %1").arg(QString::fromStdString(CardUdpPort));
    } else {
        out = session.lanExchange(datagram, QString::fromStdString(target.address), port, replyTarget,
                                  opt.lanTimeoutMs, opt.lanTries);
    }
    r.attempts = out.attempts;
    switch (out.status) {
    case ExchangeStatus::Acknowledged:
    case ExchangeStatus::Packed:
        r.status = LinkStatus::Ok;
        takeReadBack(r, out.readBack);
        break;
    case ExchangeStatus::NoReply:
        r.status = LinkStatus::Failed;
        if (opt.clockTexts) {
            addSerialFailureTexts(r, frame[0]);
        } else {
            r.messages.push_back({MessageIcon::Confirmation, list.currentText() + t.lanFailureBox});
            setRedStatus(r, list.currentText() + t.lanFailureStatus);
        }
        break;
    case ExchangeStatus::TransportError:
        r.status = LinkStatus::Failed;
        r.messages.push_back({MessageIcon::Error, qm::gbk::fromQString(out.error)});
        if (opt.clockTexts)
            addSerialFailureTexts(r, frame[0]);
        else
            setRedStatus(r, list.currentText() + t.lanFailureStatus);
        break;
    case ExchangeStatus::Refused:
        return refused();
    }
    return r;
}

RoadOptions commandRoad(const LinkSession& session)
{
    RoadOptions o;
    o.serialTimeoutMs = session.timings().commandTimeoutMs;
    o.serialTries = session.timings().commandTries;
    o.lanTimeoutMs = session.timings().commandTimeoutMs;
    o.lanTries = session.timings().commandTries;
    return o;
}

} // namespace

bool usesLan(const TxianshipingProp& screen)
{
    return screen.CommMode == linkTexts().lan;
}

void addSerialFailureTexts(LinkResult& r, int frameAddress)
{
    const LinkTexts& t = linkTexts();
    r.messages.push_back(
        {MessageIcon::Confirmation, t.screenAddrPrefix + std::to_string(frameAddress) + t.notConnectedSuffix});
    setRedStatus(r, t.notFound + currentScreenNumberText() + t.screenNoSuffix);
}

LinkResult sendClassicFrame(LinkSession& session, const ClassicFrame& frame, const TxianshipingProp& roadScreen,
                            const RoadOptions& options)
{
    if (session.busy())
        return refused();
    return usesLan(roadScreen) ? sendLan(session, frame, options) : sendSerial(session, frame, options);
}

LinkResult SendDispScreenSet(LinkSession& session, int screenIndex, std::uint8_t sub)
{
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= ScreenProps.size()) {
        LinkResult r;
        r.status = LinkStatus::Skipped;
        return r;
    }
    const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(screenIndex)];
    if (session.busy())
        return refused();
    const ClassicFrame frame = buildParameterFrame(screen, sub, UILanguage);
    return sendClassicFrame(session, frame, screen, commandRoad(session));
}

LinkResult SendControl(LinkSession& session, std::uint8_t sub)
{
    if (session.busy())
        return refused();
    const TxianshipingProp& screen = currentScreen();
    RoadOptions o = commandRoad(session);
    o.controlTexts = true;
    return sendClassicFrame(session, buildControlFrame(screen, sub), screen, o);
}

LinkResult SendTimer(LinkSession& session, const ClockStamp& now)
{
    if (session.busy())
        return refused();
    const TxianshipingProp& screen = currentScreen();
    RoadOptions o = commandRoad(session);
    o.clockTexts = true;
    return sendClassicFrame(session, buildClockFrame(screen, now), screen, o);
}

LinkResult SendTimer(LinkSession& session)
{
    return SendTimer(session, localClockNow());
}

} // namespace qm::link
