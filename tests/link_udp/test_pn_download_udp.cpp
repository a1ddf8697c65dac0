// The newer family's blocks over real UDP sockets to the simulated card:
// every packet acknowledged and the blocks rebuilt as sent; a card that
// stops answering gives the network failure text and no success; and the
// blocks sent again and again through reproducible random schedules of
// faults. Runs only inside the private network namespace.

#include "link/fake_transport.h"
#include "link/link_fixture.h"
#include "link/link_session.h"
#include "link/pn_senders.h"
#include "link/udp_socket_transport.h"
#include "support/fault_schedule.h"
#include "support/pn_sim_card.h"

namespace qm::link {
namespace {

using testing::LinkTest;

class PnUdpDownload : public LinkTest {
protected:
    void SetUp() override
    {
        if (qgetenv("QINGMU_IN_NETNS") != "1")
            GTEST_SKIP() << "needs the private network namespace of scripts/netns-run";
        LinkTest::SetUp();
        cardPort = card.startUdp();
        ASSERT_NE(cardPort, 0);
        LocalUdpPort = "0";
        QString error;
        ASSERT_TRUE(session.startListener(&error)) << error.toStdString();
        card.setReplyPort(udp.listeningPort());
        session.timings().commandTimeoutMs = 500;
        session.timings().retrySettleMs = 50;
        blocks.cardAddress = 4;
        blocks.screen.assign(69632, 0x01);   // with a scan table: 68 packets
        blocks.data.resize(4096);
        for (std::size_t i = 0; i < blocks.data.size(); ++i)
            blocks.data[i] = static_cast<std::uint8_t>(i * 151 + 7);
        blocks.property.assign(4096, 0x14);
    }

    qm::test::PnSimCard card{4};
    quint16 cardPort = 0;
    FakeSerialTransport serial;
    UdpSocketTransport udp;
    LinkSession session{serial, udp};
    PnBlocks blocks;
};

TEST_F(PnUdpDownload, TheCardRebuildsTheBlocks)
{
    // Every fifth reply lost: the packet goes again and the card takes it once.
    card.loseReply = [](int n) { return n % 5 == 0; };
    PnSender sender(session);
    const PnSendOutcome out = sender.sendLan(blocks, "127.0.0.1", cardPort, QString::fromUtf8("一号屏"), {card.responder()});
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    EXPECT_EQ(out.packetsAcknowledged, 68 + 4 + 4);
    EXPECT_TRUE(card.problems().empty());
    ASSERT_EQ(card.blocks().size(), 3u);
    EXPECT_EQ(card.blocks()[0], blocks.screen);
    EXPECT_EQ(card.blocks()[1], blocks.data);
    EXPECT_EQ(card.blocks()[2], blocks.property);
}

TEST_F(PnUdpDownload, ASilentCardGivesTheNetworkFailure)
{
    card.loseFrame = [](int n) { return n > 70; };
    PnSender sender(session);
    const PnSendOutcome out = sender.sendLan(blocks, "127.0.0.1", cardPort, QString::fromUtf8("一号屏"), {card.responder()});
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.packetsAcknowledged, 70);
    EXPECT_EQ(out.error, QString::fromUtf8("一号屏网络通讯故障,如果你刚才显示屏重新上电，则需要等待点时间给WINDOW网络连接时间。"));
    EXPECT_LT(card.blocks().size(), 3u);
}

// Lost frames, lost, late and repeated replies, replies from another card
// (another IP, or another id) and noise. No reply names its packet: a
// repeated reply followed by a packet lost before the card is at the limit
// docs/link-truth.md describes, and counted apart.
TEST_F(PnUdpDownload, AReportedSuccessAlwaysMeansTheCardHoldsTheBlocks)
{
    blocks.packetSize = 256;
    blocks.screen.assign(600, 0x21);
    blocks.data.resize(1024);
    for (std::size_t i = 0; i < blocks.data.size(); ++i)
        blocks.data[i] = static_cast<std::uint8_t>(i * 151 + 7);
    blocks.property.assign(1024, 0x14);
    std::copy(blocks.data.begin() + 768, blocks.data.end(), blocks.property.begin() + 768);

    constexpr int kTimeoutMs = 15;
    LinkTimings& t = session.timings();
    t.commandTimeoutMs = kTimeoutMs;
    t.retrySettleMs = -1;
    t.settleMarginMs = 50;

    qm::test::ScheduleShape shape;
    shape.frames = 3 + 4 + 4;
    shape.timeoutMs = kTimeoutMs;
    shape.serial = false;
    const qm::test::ScheduleTally tally = qm::test::runPnDownloadSchedules(
        20140604, 200, shape, card, blocks,
        [&] {
            PnSender sender(session);
            const PnSendOutcome out = sender.sendLan(blocks, "127.0.0.1", cardPort, QString::fromUtf8("一号屏"), {card.responder()});
            return std::pair<bool, std::string>{out.ok(), out.error.toStdString()};
        },
        "newer family, UDP road");
    EXPECT_EQ(tally.falseSuccesses, 0);
    EXPECT_GT(tally.successes, 0);
    EXPECT_GT(tally.truthfulFailures, 0);
}

} // namespace
} // namespace qm::link
