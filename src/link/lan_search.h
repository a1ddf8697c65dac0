#pragma once
// The LAN search (one search request broadcast; the replies fill FoundCards
// and the found-screen list as they arrive), the end-of-search timer, the
// periodic restart while a LAN screen has found nothing, and the datagram that
// gives a found card a new name, IP address and group.

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <string>

#include "link/link_session.h"

namespace qm::link {

class LanSearch : public QObject {
    Q_OBJECT
public:
    explicit LanSearch(LinkSession& session, QObject* parent = nullptr);

    enum class StartResult { Started, Refused, SendFailed };
    // Empties the found cards and the list and broadcasts a search request.
    // Refused while an exchange runs (its reply target counts the found cards).
    StartResult start(QString* error = nullptr);
    // The extended Ethernet form's search: the request always asks for the
    // group fields (byte 3 is 1) and SearchActive is left as it is, so the
    // end-of-search timer is not armed by it.
    StartResult startExtended(QString* error = nullptr);

    std::int32_t SearchActive = 0;   // 1 while replies re-arm the end-of-search timer
    std::int32_t SearchTicks = 0;    // end-of-search ticks since the last datagram

    // The main window's one-second timer: searches again while the current
    // screen is on the LAN and no card has been found; skips while an
    // exchange runs. Returns whether a search was started.
    bool timer1Tick();

    struct ConfigResult {
        enum class Status { Sent, NoCard, InvalidIp, Refused, SendFailed } status = Status::Sent;
        int badIpIndex = -1;   // the octet text that is no number 0..255
        QString error;
    };
    // Sends the configuration of found card `cardIndex`: its new IP address
    // (four octet texts, all checked before any is stored), screen name, group
    // name and group number. The card entry and the current screen take the
    // new address; after a pause that keeps the event loop running, a new
    // search shows the card as it now answers.
    ConfigResult configureCard(int cardIndex, const std::array<std::string, 4>& ipTexts,
                               const std::string& screenName, const std::string& groupName, std::int32_t groupNo);

    QTimer& endTimer() { return endTimer_; }

signals:
    void endTimerFirstTick();   // 400 ms after the last datagram
    void searchEnded();         // 400 ms later still: the search is over

private:
    StartResult broadcast(std::int32_t multiScreenByte, QString* error);
    void onDatagram(int length);
    void onEndTick();

    LinkSession& session_;
    QTimer endTimer_;
};

} // namespace qm::link
