// A newer-family screen from its records to the simulated card over the
// serial line: generated, its export files written, its three blocks sent
// stuffed over a pseudo-terminal, and rebuilt by the card equal to what was
// generated. Lost frames and lost replies (seeded schedules) never give a
// success the card does not back.

#include <random>

#include "generate/pn_generation.h"
#include "generate/screen_fixture.h"
#include "link/fake_transport.h"
#include "link/pn_senders.h"
#include "link/serial_port_transport.h"
#include "support/pn_sim_card.h"

namespace {

namespace fs = std::filesystem;

class PnDownloadSerial : public qmtest::OneScreenGeneration {
protected:
    void SetUp() override
    {
        OneScreenGeneration::SetUp();
        screen(2);
        ScreenProps[0].CardAddress = 2;
        area(STypeSingleLine, "", 0, 0, 128, 32);
        prog().AreaText[1] = G("欢迎光临晴幕");
        area(STypeSingleLine, "", 0, 32, 128, 32, 1);
        prog().AreaText[2] = G("今日特价");
        download = qm::generate::generatePnDownload(ScreenProps, 0, qm::generate::RenderContext::download(2),
                                                    root() / "ProjectFiles" / "velmo");
        ASSERT_TRUE(download.ok()) << qm::gbk::toUtf8(download.refusal);
        blocks.cardAddress = 2;
        blocks.screen = download.screenBlock;
        blocks.data = download.dataBlock;
        blocks.property = download.propertyBlock;
    }

    qm::link::PnSendOutcome send(qm::test::PnSimCard& card)
    {
        const QString port = card.startSerial();
        EXPECT_FALSE(port.isEmpty());
        qm::link::SerialPortTransport serial;
        serial.setSystemPortsListed(false);
        serial.addExtraPort(port);
        qm::link::FakeDatagramTransport udp;
        qm::link::LinkSession session(serial, udp);
        session.timings().serialPageTimeoutMs = 400;
        session.timings().retrySettleMs = 50;
        session.timings().serialEarliestReplyMs = 0;   // the card answers at once: no line time
        qm::link::PnSender sender(session);
        return sender.sendSerial(blocks, port, 115200);
    }

    qm::generate::PnDownload download;
    qm::link::PnBlocks blocks;
};

TEST_F(PnDownloadSerial, TheCardRebuildsTheThreeBlocks)
{
    qm::test::PnSimCard card(2);
    const qm::link::PnSendOutcome out = send(card);
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    EXPECT_TRUE(card.problems().empty()) << card.problems().front().toStdString();
    ASSERT_EQ(card.blocks().size(), 3u);
    EXPECT_EQ(card.blocks()[0], download.screenBlock);
    EXPECT_EQ(card.blocks()[1], download.dataBlock);
    EXPECT_EQ(card.blocks()[2], download.propertyBlock);
    // The property block names the addresses of the data the card holds.
    EXPECT_EQ(download.screenBlock.size(), 4096u);
    EXPECT_EQ(out.packetsAcknowledged, static_cast<int>(download.frames().size()));
}

TEST_F(PnDownloadSerial, APacketNeverAcknowledgedFailsTheDownload)
{
    qm::test::PnSimCard card(2);
    card.loseFrame = [](int n) { return n >= 6; };   // the card goes quiet after five frames
    const qm::link::PnSendOutcome out = send(card);
    EXPECT_EQ(out.status, qm::link::PnSendStatus::NoReply);
    EXPECT_EQ(out.packetsAcknowledged, 5);
    EXPECT_TRUE(out.error.contains(QString::fromUtf8("屛地址<3>")));
}

TEST_F(PnDownloadSerial, SeededLossesNeverGiveAFalseSuccess)
{
    int succeeded = 0;
    for (unsigned schedule = 1; schedule <= 4; ++schedule) {
        SCOPED_TRACE(schedule);
        std::mt19937 rng(schedule);
        std::vector<bool> frameLost(400), replyLost(400);
        for (std::size_t i = 0; i < frameLost.size(); ++i) {
            frameLost[i] = rng() % 8 == 0;
            replyLost[i] = rng() % 8 == 0;
        }
        qm::test::PnSimCard card(2);
        card.loseFrame = [&](int n) { return n < 400 && frameLost[static_cast<std::size_t>(n)]; };
        card.loseReply = [&](int n) { return n < 400 && replyLost[static_cast<std::size_t>(n)]; };
        const qm::link::PnSendOutcome out = send(card);
        EXPECT_TRUE(card.problems().empty());
        if (!out.ok())
            continue;
        ++succeeded;
        ASSERT_EQ(card.blocks().size(), 3u);
        EXPECT_EQ(card.blocks()[0], download.screenBlock);
        EXPECT_EQ(card.blocks()[1], download.dataBlock);
        EXPECT_EQ(card.blocks()[2], download.propertyBlock);
    }
    EXPECT_GT(succeeded, 0);   // the schedules do let downloads through
}

} // namespace
