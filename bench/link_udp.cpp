// Benchmark of the LAN road, run inside a private network namespace
// (scripts/netns-run): the time per acknowledged frame against a card that
// answers at once, and the CPU time spent in a 2-second wait that no reply
// ends. Prints its figures and the targets (0.5 ms per frame, 5% CPU).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "link/classic_senders.h"
#include "link/fake_transport.h"
#include "link/lan_search.h"
#include "link/link_session.h"
#include "link/udp_socket_transport.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "verdict.h"

namespace {

// A card that answers every frame at once with an acknowledgement and every
// search request with its search reply; silent when told so.
class InstantCard {
public:
    bool start()
    {
        // Port 0 lets the system pick a free port, so port() is meaningful only after this bind.
        // The lambda runs on the main thread, which means the card can answer only while that
        // thread processes events.
        if (!socket_.bind(QHostAddress::AnyIPv4, 0))
            return false;
        QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { answer(); });
        return true;
    }
    quint16 port() const { return socket_.localPort(); }
    void setReplyPort(quint16 p) { replyPort_ = p; }
    bool silent = false;

private:
    void answer()
    {
        // Takes every waiting datagram, because QUdpSocket holds back further readyRead signals
        // while one is left unread.
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket_.receiveDatagram();
            // Tested after the datagram is taken, so a silent card still empties its queue and the
            // loop ends.
            if (silent)
                continue;
            QByteArray reply;
            // The length alone tells the requests apart: 18 bytes get the 99-byte search reply,
            // 278 bytes the acknowledgement, and other lengths no answer.
            if (d.data().size() == 18) {
                reply = QByteArray(99, '\0');
                reply[0] = static_cast<char>(0xAC);
                reply[6] = 0x5F;
                reply[12] = 127;
                reply[15] = 1;
                reply.replace(22, 5, "bench");
            } else if (d.data().size() == 278) {
                // The explicit length keeps the zero byte inside the text and adds the closing
                // one: 9 written bytes and the terminator make 10.
                reply = QByteArray("\xAB<;\0VELMO", 10);
            } else {
                continue;
            }
            // The answer goes to the sender's address but to the port given by setReplyPort, not
            // the one it sent from, so that port must be set before the first request.
            socket_.writeDatagram(reply, d.senderAddress(), replyPort_);
        }
    }

    QUdpSocket socket_;
    quint16 replyPort_ = 0;
};

// User and system time of the whole process, so the card's own work counts too.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QINGMU_IN_NETNS") != "1") {
        std::fprintf(stderr, "run inside scripts/netns-run: this benchmark broadcasts datagrams\n");
        return 3;
    }
    QCoreApplication app(argc, argv);
    resetGlobals();
    using namespace qm::link;

    InstantCard card;
    if (!card.start()) {
        std::fprintf(stderr, "cannot bind the card's socket\n");
        return 2;
    }
    FakeSerialTransport serial;
    UdpSocketTransport udp;
    LinkSession session(serial, udp);
    LanSearch search(session);
    LocalUdpPort = "0";
    if (!session.startListener()) {
        std::fprintf(stderr, "cannot start the listener\n");
        return 2;
    }
    // The listener's real port is known only once it has started; the card needs it before the
    // search sends anything.
    LocalUdpPort = std::to_string(udp.listeningPort());
    CardUdpPort = std::to_string(card.port());
    card.setReplyPort(udp.listeningPort());
    currentScreen().CommMode = G("网口");

    search.start();
    QElapsedTimer settle;
    settle.start();
    // Events must run here for the card to answer; the loop ends at the first card found or after
    // 2 seconds.
    while (FoundCardCount < 1 && settle.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (FoundCardCount < 1) {
        std::fprintf(stderr, "the card was not found (run inside scripts/netns-run)\n");
        return 2;
    }

    constexpr int kFrames = 2000;
    int acknowledged = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kFrames; ++i)
        acknowledged += SendControl(session, kSubPowerOn).ok() ? 1 : 0;
    // Nanoseconds to milliseconds, then per frame: 600,000,000 ns over 2000 frames is 0.3 ms.
    // Unacknowledged frames count in the time as well.
    const double perFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6 / kFrames;
    std::printf("acknowledged frames: %d of %d\n", acknowledged, kFrames);
    std::printf("time per acknowledged frame: %.3f ms (no pause is prescribed for an answered frame)\n",
                perFrameMs);
    qm::bench::Verdicts verdicts;
    verdicts.latencyMs("time per acknowledged frame", perFrameMs, 0.5);

    card.silent = true;
    // With no replies counted, one wanted and the card silent, the wait below has to run out its
    // time.
    session.setReplyCount(0);
    session.setReplyTarget(1);
    const double cpu0 = cpuSeconds();
    clock.restart();
    session.WaitForReplies(2000);
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    std::printf("silent wait: %.3f s wall, %.4f s CPU = %.2f%%\n", wall, cpu, 100.0 * cpu / wall);
    // Over a 2-second wait, 5 % allows 0.1 s of CPU time.
    verdicts.bound("CPU share of a wait no reply ends", 100.0 * cpu / wall, 5.0, " %");
    const int verdict = verdicts.finish();
    // A single unacknowledged frame makes the exit code 1, whatever the verdicts say.
    return acknowledged == kFrames ? verdict : 1;
}
