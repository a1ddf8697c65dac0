// Sending the newer family's three blocks: every packet acknowledged (a
// reply names its packet), retries after a lost copy, no success when a
// packet is never acknowledged or only a reply to another packet comes, and
// the serial road stuffed. A card made of the fake transports rebuilds the
// blocks from what it receives.

#include "link_fixture.h"

#include <QCoreApplication>

#include <functional>
#include <set>

#include "link/fake_transport.h"
#include "link/pn_senders.h"

namespace qm::link::testing {
namespace {

// The card's side: frames checked and gathered in arrival order (a copy of
// the frame just taken is a retry and taken once), a block closing when its
// last packet arrives.
struct PnFakeCard {
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<std::uint8_t> current;
    PnBytes last;
    int frames = 0;
    // Returns the reply for a frame (empty: none); `answer` decides per frame number.
    std::function<bool(int frameNo, const PnFrameFields&)> answer = [](int, const PnFrameFields&) { return true; };
    bool replyForPreviousPacket = false;
    PnBytes previous;

    PnBytes take(const PnBytes& frame)
    {
        const auto fields = pnParseFrame(frame);
        if (!fields)
            return {};
        ++frames;
        if (!answer(frames, *fields))
            return {};
        if (frame != last) {
            previous = last;
            current.insert(current.end(), fields->payload.begin(), fields->payload.end());
            if (fields->index + 1 == fields->count) {
                blocks.push_back(current);
                current.clear();
            }
        }
        const PnBytes reply = replyForPreviousPacket && !previous.empty() ? pnAcknowledgement(previous)
                                                                            : pnAcknowledgement(frame);
        last = frame;
        return reply;
    }
};

QByteArray qbytes(const PnBytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())); }
PnBytes bytes(const QByteArray& b) { return PnBytes(b.begin(), b.end()); }

class PnSenders : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        session = std::make_unique<LinkSession>(serial, udp);
        ASSERT_TRUE(session->startListener());
        session->timings().commandTimeoutMs = 300;
        session->timings().serialPageTimeoutMs = 300;
        session->timings().retrySettleMs = 50;
        blocks.cardAddress = 4;
        blocks.screen.assign(4096, 0x14);
        blocks.screen[0] = 0xA5;   // bytes the serial road has to stuff
        blocks.screen[1] = 0xAE;
        blocks.screen[2] = 0xAA;
        blocks.data.resize(6144);
        for (std::size_t i = 0; i < blocks.data.size(); ++i)
            blocks.data[i] = static_cast<std::uint8_t>(i * 37);
        blocks.property.assign(8192, 0x14);
        blocks.property[100] = 7;
        udp.onSend = [this](const FakeDatagramTransport::Sent& s, int) {
            const PnBytes reply = card.take(bytes(s.datagram));
            if (!reply.empty())
                udp.deliverLater(qbytes(reply), s.address, 5);
        };
        serial.onWrite = [this](const QByteArray& written, int) {
            const auto frame = pnUnstuff(bytes(written));
            if (!frame)
                return;
            const PnBytes reply = card.take(*frame);
            if (!reply.empty())
                serial.deliverLater(qbytes(PN_Data_Tans(reply)), 5);
        };
    }

    FakeSerialTransport serial;
    FakeDatagramTransport udp;
    std::unique_ptr<LinkSession> session;
    PnBlocks blocks;
    PnFakeCard card;
};

TEST_F(PnSenders, EveryBlockArrivesOverUdpAndTheSerialLine)
{
    for (const bool lan : {true, false}) {
        SCOPED_TRACE(lan ? "udp" : "serial");
        card = {};
        PnSender sender(*session);
        int progress = 0;
        sender.onPacket = [&](int done, int total) {
            progress = done;
            EXPECT_EQ(total, 18);
        };
        const PnSendOutcome out = lan ? sender.sendLan(blocks, "127.0.0.1", 9001, QString::fromUtf8("屏一"))
                                      : sender.sendSerial(blocks, "COM1", 115200);
        ASSERT_TRUE(out.ok()) << out.error.toStdString();
        EXPECT_EQ(out.packetsAcknowledged, 18);
        EXPECT_EQ(progress, 18);
        ASSERT_EQ(card.blocks.size(), 3u);
        EXPECT_EQ(card.blocks[0], blocks.screen);
        EXPECT_EQ(card.blocks[1], blocks.data);
        EXPECT_EQ(card.blocks[2], blocks.property);
    }
    // The serial copies are stuffed: the first screen frame carries AA 05 AA 0E AA 0A.
    const QByteArray first = serial.writes.front();
    EXPECT_EQ(first.mid(15, 6), QByteArray("\xAA\x05\xAA\x0E\xAA\x0A", 6));
    EXPECT_FALSE(serial.isOpen());
}

TEST_F(PnSenders, ALostCopyIsSentAgainAndALostPacketFailsTheDownload)
{
    // The card misses the first copy of frame 6: it is sent again.
    card.answer = [](int n, const PnFrameFields&) { return n != 6; };
    PnSender sender(*session);
    PnSendOutcome out = sender.sendLan(blocks, "127.0.0.1", 9001, QString::fromUtf8("屏一"));
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.sends, 19);
    EXPECT_EQ(card.blocks.at(1), blocks.data);

    // Data packet 2 never acknowledged: no success, the network failure text,
    // nothing after it sent.
    card = {};
    card.answer = [](int, const PnFrameFields& f) { return !(f.count == 6 && f.index == 2); };
    udp.sent.clear();
    out = sender.sendLan(blocks, "127.0.0.1", 9001, QString::fromUtf8("屏一"));
    EXPECT_EQ(out.status, PnSendStatus::NoReply);
    EXPECT_EQ(out.packetsAcknowledged, 4 + 2);
    EXPECT_EQ(udp.sent.size(), 4u + 2 + 3);
    EXPECT_TRUE(out.error.startsWith(QString::fromUtf8("屏一网络通讯故障")));
    EXPECT_EQ(out.packetsTotal, 18);
}

TEST_F(PnSenders, AReplyToAnotherPacketNeverCounts)
{
    card.replyForPreviousPacket = true;   // always one packet behind
    PnSender sender(*session);
    const PnSendOutcome out = sender.sendSerial(blocks, "COM1", 115200);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.packetsAcknowledged, 1);   // the first reply is its own
    // A foreign frame, a reply with a wrong sum and a request are no acknowledgements.
    const PnBytes frame = pnFrame(4, PnBytes(8, 1), 0, 1);
    EXPECT_TRUE(pnAcknowledges(pnAcknowledgement(frame), frame));
    EXPECT_FALSE(pnAcknowledges(frame, frame));
    EXPECT_FALSE(pnAcknowledges(pnAcknowledgement(pnFrame(5, PnBytes(8, 1), 0, 1)), frame));
    EXPECT_FALSE(pnAcknowledges(pnAcknowledgement(pnFrame(4, PnBytes(8, 2), 0, 1)), frame));
}

TEST_F(PnSenders, AnotherCardsReplyNeverStandsForThisCards)
{
    // Data packet 2 never reaches the card; a card at another address that
    // heard the frame answers it (same card address, same packet).
    udp.onSend = [this](const FakeDatagramTransport::Sent& s, int) {
        const auto fields = pnParseFrame(bytes(s.datagram));
        const bool lost = fields && fields->count == 6 && fields->index == 2;
        if (lost) {
            udp.deliverLater(qbytes(pnAcknowledgement(bytes(s.datagram))), QStringLiteral("127.0.0.9"), 5);
            return;
        }
        const PnBytes reply = card.take(bytes(s.datagram));
        if (!reply.empty())
            udp.deliverLater(qbytes(reply), QStringLiteral("127.0.0.1"), 5);
    };
    PnSender sender(*session);
    PnSendOutcome out = sender.sendLan(blocks, "127.0.0.1", 9001, QString::fromUtf8("屏一"));
    EXPECT_EQ(out.status, PnSendStatus::NoReply);
    EXPECT_EQ(out.packetsAcknowledged, 4 + 2);
    EXPECT_TRUE(out.error.startsWith(QString::fromUtf8("屏一网络通讯故障")));

    // Sent to every card, a found card's reply counts.
    card = {};
    out = sender.sendLan(blocks, "255.255.255.255", 9001, QString::fromUtf8("屏一"),
                         {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.9")});
    EXPECT_TRUE(out.ok()) << out.error.toStdString();
}

TEST_F(PnSenders, ARepeatedReplyToAnEarlierBlockNeverStandsForALostPacket)
{
    // The data and property blocks end with the same packet, so its
    // acknowledgement is the same in both. The card answers the data
    // block's last packet twice, the second time 100 ms later, and never
    // receives the property block's last packet: that repeat must not pass
    // for its reply.
    session->timings().retrySettleMs = -1;
    session->timings().settleMarginMs = 20;
    blocks.screen.assign(1024, 0x21);
    blocks.data.assign(2048, 0x33);
    blocks.property.assign(2048, 0x44);
    std::fill(blocks.property.begin() + 1024, blocks.property.end(), 0x33);
    int lastPackets = 0;
    for (const bool lan : {true, false}) {
        SCOPED_TRACE(lan ? "udp" : "serial");
        card = {};
        lastPackets = 0;
        const auto handle = [&](const PnBytes& frame, const std::function<void(const PnBytes&, int)>& reply) {
            const auto fields = pnParseFrame(frame);
            if (fields && fields->count == 2 && fields->index == 1 && ++lastPackets > 1)
                return;   // the property block's last packet, every copy: lost
            const PnBytes ack = card.take(frame);
            if (ack.empty())
                return;
            reply(ack, 5);
            if (lastPackets == 1)
                reply(ack, 100);
        };
        udp.onSend = [&](const FakeDatagramTransport::Sent& s, int) {
            handle(bytes(s.datagram), [&](const PnBytes& ack, int ms) { udp.deliverLater(qbytes(ack), s.address, ms); });
        };
        serial.onWrite = [&](const QByteArray& written, int) {
            if (const auto frame = pnUnstuff(bytes(written)))
                handle(*frame, [&](const PnBytes& ack, int ms) { serial.deliverLater(qbytes(PN_Data_Tans(ack)), ms); });
        };
        PnSender sender(*session);
        const PnSendOutcome out = lan ? sender.sendLan(blocks, "127.0.0.1", 9001, QString::fromUtf8("屏一"))
                                      : sender.sendSerial(blocks, "COM1", 115200);
        EXPECT_FALSE(out.ok());
        EXPECT_EQ(out.packetsAcknowledged, 1 + 2 + 1);
        EXPECT_FALSE(out.error.isEmpty());
        EXPECT_EQ(card.blocks.size(), 2u);
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace qm::link::testing
