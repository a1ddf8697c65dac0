/*
 * Broadcasts search requests, judges from the silence after the last datagram when a search has
 * ended, and sends a found card its new settings. start() and startExtended() share broadcast(),
 * while replies arrive through the session's datagramHandled signal in onDatagram(), which
 * restarts the timer that onEndTick() counts. configureCard() finishes with a new search, so the
 * found cards it worked from are cleared and gathered again.
 */
#include "link/lan_search.h"

#include "link/classic_senders.h"
#include "link/lan_config.h"
#include "model/globals.h"

namespace qm::link {

LanSearch::LanSearch(LinkSession& session, QObject* parent) : QObject(parent), session_(session)
{
    endTimer_.setInterval(session_.timings().searchEndTickMs);
    connect(&endTimer_, &QTimer::timeout, this, &LanSearch::onEndTick);
    connect(&session_, &LinkSession::datagramHandled, this, &LanSearch::onDatagram);
}

LanSearch::StartResult LanSearch::start(QString* error)
{
    if (session_.busy())
        return StartResult::Refused;
    // Set before the send, so that replies re-arm endTimer_ from the first one on.
    SearchActive = 1;
    SearchTicks = 0;
    return broadcast(MultiScreenMode, error);
}

LanSearch::StartResult LanSearch::startExtended(QString* error)
{
    if (session_.busy())
        return StartResult::Refused;
    return broadcast(1, error);
}

LanSearch::StartResult LanSearch::broadcast(std::int32_t multiScreenByte, QString* error)
{
    session_.foundScreens().reset();
    FoundCardCount = 0;
    const SearchRequest request = buildSearchRequest(UILanguage, multiScreenByte);
    const QByteArray bytes(reinterpret_cast<const char*>(request.data()), static_cast<qsizetype>(request.size()));
    if (!session_.sendDatagram(bytes, QString::fromStdString(BroadcastAddr), portNumber(CardUdpPort), error))
        return StartResult::SendFailed;
    return StartResult::Started;
}

bool LanSearch::timer1Tick()
{
    if (session_.busy() || ScreenProps.empty() || !usesLan(currentScreen()) ||
        !session_.foundScreens().noneFound())
        return false;
    return start() == StartResult::Started;
}

void LanSearch::onDatagram(int length)
{
    endTimer_.stop();
    SearchTicks = 0;
    // An 18-byte datagram has the length of a search request, such as this program's own broadcast
    // heard back; it clears the countdown but starts none.
    if (length == static_cast<int>(kSearchRequestSize))
        return;
    if (SearchActive > 0) {
        endTimer_.setInterval(session_.timings().searchEndTickMs);
        endTimer_.start();
    }
}

void LanSearch::onEndTick()
{
    // The timer repeats: with 400 ms ticks and the last datagram at 0, the first tick falls at 400
    // and the search ends at 800; a datagram at 600 moves the end to 1400.
    ++SearchTicks;
    if (SearchTicks == 1) {
        emit endTimerFirstTick();
        return;
    }
    endTimer_.stop();
    SearchTicks = 0;
    emit searchEnded();
}

LanSearch::ConfigResult LanSearch::configureCard(int cardIndex, const std::array<std::string, 4>& ipTexts,
                                                 const std::string& screenName, const std::string& groupName,
                                                 std::int32_t groupNo)
{
    using Status = ConfigResult::Status;
    ConfigResult r;
    if (FoundCardCount <= 0 || cardIndex < 0 || cardIndex >= FoundCardCount ||
        static_cast<std::size_t>(cardIndex) >= FoundCards.size()) {
        r.status = Status::NoCard;
        return r;
    }
    if (session_.busy()) {
        r.status = Status::Refused;
        return r;
    }
    // Datagrams handled during the pause below must not start the countdown; start() sets this to
    // 1 again.
    SearchActive = 0;
    const IpOctetsResult ip = parseIpOctets(ipTexts);
    if (!ip.ip) {
        r.status = Status::InvalidIp;
        r.badIpIndex = ip.badIndex;
        return r;
    }
    Tit& card = FoundCards[static_cast<std::size_t>(cardIndex)];
    card.Ip = *ip.ip;
    // High byte first: group 300 is stored as 1, 44. Bits above the low 16 are dropped.
    card.GroupNo = {static_cast<std::uint8_t>((static_cast<std::uint32_t>(groupNo) >> 8) & 0xFFu),
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(groupNo) & 0xFFu)};
    // The datagram takes its HTTP port from the card entry, so this has to precede
    // buildScreenConfigDatagram().
    card.HttpPort = 80;
    for (int i = 1; i <= 4; ++i)
        currentScreen().IpAddr[i] = card.Ip[static_cast<std::size_t>(i - 1)];

    ScreenConfig config;
    config.ip = card.Ip;
    config.screenName = screenName;
    config.groupName = groupName;
    config.groupNo = groupNo;
    const ScreenConfigDatagram d = buildScreenConfigDatagram(card, config);
    const QByteArray bytes(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
    if (!session_.sendDatagram(bytes, QString::fromStdString(BroadcastAddr), portNumber(CardUdpPort), &r.error)) {
        r.status = Status::SendFailed;
        return r;
    }
    {
        // Give the card time to take its new settings; the window stays alive.
        LinkSession::BusyScope busy(session_);
        session_.clock().wait(session_.timings().configPauseMs, false);
    }
    // The busy scope has to be closed by now, or start() would be refused.
    start();
    return r;
}

} // namespace qm::link
