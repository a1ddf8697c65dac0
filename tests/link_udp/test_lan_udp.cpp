// The LAN road end to end over real UDP sockets, against the simulated card.
// Runs only inside a private network namespace (255.255.255.255 routed to
// loopback); every port is picked free, so tests may run side by side.

#include <QSignalSpy>

#include "link/classic_senders.h"
#include "link/fake_transport.h"
#include "link/lan_search.h"
#include "link/link_session.h"
#include "link/udp_socket_transport.h"
#include "link/link_fixture.h"
#include "support/sim_card.h"

namespace qm::link {
namespace {

using qm::test::LoggedFrame;
using qm::test::SimCard;
using qm::test::VirtualCard;
using testing::LinkTest;

// Builds a card that n alone tells apart: it is the last id byte and the low byte of the group
// number. With n = 0x52 the id is 0A-1B-2C-3D-4E-52 and the group number {0, 0x52}, the values the
// search test looks for.
VirtualCard virtualCard(std::uint8_t n, const std::string& name, const std::string& group)
{
    VirtualCard c;
    c.id = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, n};
    c.name = name;
    c.group = group;
    c.groupNo = {0, n};
    c.ip = {127, 0, 0, 1};
    c.cardAddress = 4;
    return c;
}

// Wires a real UDP session to the simulated cards. The session takes the serial road as a fake, so
// the LAN road alone carries traffic here.
class LanUdpTest : public LinkTest {
protected:
    void SetUp() override
    {
        // Broadcasts must stay on this machine: only inside scripts/netns-run.
        if (qgetenv("QINGMU_IN_NETNS") != "1")
            GTEST_SKIP() << "needs the private network namespace of scripts/netns-run";
        // The skip above returns before this point, so outside the namespace no socket is opened
        // and no card is added.
        LinkTest::SetUp();
        ASSERT_TRUE(sim.startUdp(0));
        CardUdpPort = std::to_string(sim.udpPort());
        // Port 0 lets the system pick a free port. Once the listener is up, the real number is
        // written back and given to the simulator; without it the cards' replies would go nowhere.
        LocalUdpPort = "0";
        QString error;
        ASSERT_TRUE(session.startListener(&error)) << error.toStdString();
        LocalUdpPort = std::to_string(udp.listeningPort());
        sim.setReplyPort(udp.listeningPort());
        currentScreen().CommMode = G("网口");
        // The cards answer: exchanges keep the program's generous time-out,
        // which a loaded machine cannot outrun (the silent-card test
        // shortens it). A copy a card leaves unanswered is never answered
        // later.
        LinkTimings& t = session.timings();
        t.retrySettleMs = 0;
        t.searchEndTickMs = 150;
        t.configPauseMs = 100;
        // The order of adding gives the index that sim.card() takes, and the tests expect the
        // cards at these same places in FoundCards.
        sim.addCard(virtualCard(0x51, G("一号屏"), G("东区")));
        sim.addCard(virtualCard(0x52, G("二号屏"), G("西区")));
        sim.addCard(virtualCard(0x53, "Screen 3", ""));
    }

    // Runs a search and waits for its end.
    void searchAndWait()
    {
        // The spy is attached before the start, so the end signal cannot slip by unseen.
        QSignalSpy ended(&search, &LanSearch::searchEnded);
        ASSERT_EQ(search.start(), LanSearch::StartResult::Started);
        ASSERT_TRUE(ended.wait(3000));
    }

    // The declaration order matters: the session is built from both transports and the search from
    // the session, and destruction runs the other way round.
    SimCard sim;
    FakeSerialTransport serial;
    UdpSocketTransport udp;
    LinkSession session{serial, udp};
    LanSearch search{session};
};

TEST_F(LanUdpTest, SearchFindsEveryCardAndFillsTheList)
{
    QSignalSpy firstTick(&search, &LanSearch::endTimerFirstTick);
    searchAndWait();
    EXPECT_EQ(firstTick.count(), 1);
    ASSERT_EQ(FoundCardCount, 3);
    EXPECT_EQ(FoundCards[0].CardId, "0A-1B-2C-3D-4E-51");
    // The list's Address is the first id byte, 0x0A, and not the cardAddress of 4 the fixture
    // sets.
    EXPECT_EQ(FoundCards[0].Address, 0x0A);
    EXPECT_EQ(FoundCards[0].Ip, (std::array<std::uint8_t, 4>{127, 0, 0, 1}));
    EXPECT_EQ(FoundCards[0].CardName, G("一号屏"));
    EXPECT_EQ(FoundCards[1].GroupName, G("西区"));
    EXPECT_EQ(FoundCards[1].GroupNo, (std::array<std::uint8_t, 2>{0, 0x52}));
    EXPECT_EQ(FoundCards[2].CardName, "Screen 3");
    // The first entry is the one for sending to all, so three cards make four entries and card i
    // stands at i + 1.
    EXPECT_EQ(session.foundScreens().items(),
              (std::vector<std::string>{G("群发"), G("一号屏"), G("二号屏"), "Screen 3"}));
    ASSERT_EQ(sim.log().size(), 1u);
    EXPECT_EQ(sim.log()[0].kind, LoggedFrame::Kind::Search);
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();

    // A new search starts from an empty list.
    sim.card(0).knobs.silent = true;
    searchAndWait();
    EXPECT_EQ(FoundCardCount, 2);
    EXPECT_EQ(session.foundScreens().items().size(), 3u);
}

TEST_F(LanUdpTest, ConfigurationRenamesACard)
{
    searchAndWait();
    ASSERT_EQ(FoundCardCount, 3);
    // configureCard starts a search by itself, so the spy must be in place before the call.
    QSignalSpy ended(&search, &LanSearch::searchEnded);
    const auto r = search.configureCard(1, {"127", "0", "0", "1"}, G("新名字"), G("南区"), 7);
    EXPECT_EQ(r.status, LanSearch::ConfigResult::Status::Sent);
    EXPECT_EQ(sim.card(1).configurations, 1);
    EXPECT_EQ(sim.card(1).name, G("新名字"));
    EXPECT_EQ(sim.card(1).group, G("南区"));
    EXPECT_EQ(sim.card(1).groupNo, (std::array<std::uint8_t, 2>{0, 7}));
    EXPECT_EQ(sim.card(0).configurations, 0);
    // IpAddr is counted from 1, the array from 0, hence the i - 1.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(currentScreen().IpAddr[i], (std::array<int, 4>{127, 0, 0, 1})[static_cast<std::size_t>(i - 1)]);

    // The search that follows shows the card under its new name.
    ASSERT_TRUE(ended.wait(3000));
    ASSERT_EQ(FoundCardCount, 3);
    EXPECT_EQ(FoundCards[1].CardName, G("新名字"));
    EXPECT_EQ(session.foundScreens().items()[2], G("新名字"));
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();

    // An octet out of range stores nothing and sends nothing.
    const std::size_t logged = sim.log().size();
    const auto before = FoundCards[0].Ip;
    // The third octet, 300, is refused and reported as index 2, counted from 0. The octets before
    // it are valid, so the checks below also show that nothing was stored halfway.
    const auto bad = search.configureCard(0, {"10", "0", "300", "1"}, "x", "", 0);
    EXPECT_EQ(bad.status, LanSearch::ConfigResult::Status::InvalidIp);
    EXPECT_EQ(bad.badIpIndex, 2);
    EXPECT_EQ(FoundCards[0].Ip, before);
    EXPECT_EQ(currentScreen().IpAddr[1], 127);
    // A target of 1000 replies cannot be met by three cards, so replies cannot cut the wait short
    // and a datagram sent by mistake has time to reach the log.
    session.setReplyTarget(1000);
    session.WaitForReplies(100);
    EXPECT_EQ(sim.log().size(), logged);
}

TEST_F(LanUdpTest, AcknowledgedOnTheFirstSecondOrThirdTry)
{
    // Silenced before the search, these two are never listed, so the command has a single card to
    // wait for.
    sim.card(1).knobs.silent = true;
    sim.card(2).knobs.silent = true;
    searchAndWait();
    ASSERT_EQ(FoundCardCount, 1);
    for (int dropped = 0; dropped < 3; ++dropped) {
        SCOPED_TRACE(dropped);
        sim.clearLog();
        // With dropped = 2 the first two copies go unanswered and the third is acknowledged: three
        // attempts and three logged frames.
        sim.card(0).knobs.dropFirstCopies = {{0, dropped}};
        const LinkResult r = screenPowerOff(session);
        EXPECT_EQ(r.status, LinkStatus::Ok);
        EXPECT_EQ(r.attempts, dropped + 1);
        EXPECT_EQ(sim.countFrames(kSubPowerOff), dropped + 1);
        EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
        EXPECT_FALSE(sim.card(0).poweredOn);
    }
}

TEST_F(LanUdpTest, SilentCardGivesTheNetworkFailureTexts)
{
    searchAndWait();
    // The cards fall silent after the search, so they are still listed and the command has replies
    // to wait for.
    for (int i = 0; i < 3; ++i)
        sim.card(i).knobs.silent = true;
    session.timings().commandTimeoutMs = 250;
    sim.clearLog();
    const LinkResult r = moduleTestEnd(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    EXPECT_EQ(r.attempts, 3);
    // A silent card's frames are still logged, so the log shows all three tries, while the
    // operator gets one message for the whole command.
    EXPECT_EQ(sim.countFrames(kSubModuleTestEnd), 3);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text,
              G("群发网络通讯故障,如果你刚才显示屏重新上电，则需要等待点时间给WINDOW网络连接时间。"));
    EXPECT_EQ(r.statusText, G("群发网络通讯故障！"));
}

TEST_F(LanUdpTest, BroadcastWaitsForAllAndReadBackFillsTheRecord)
{
    searchAndWait();
    sim.clearLog();
    LinkResult r = SendDispScreenSet(session, 0, kSubHardwareParams);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    // The target equals the number of found cards: one datagram goes out and three replies
    // complete it, with no second copy.
    EXPECT_EQ(session.ReplyTarget(), 3);
    EXPECT_EQ(session.ReplyCount(), 3);
    ASSERT_EQ(sim.log().size(), 1u);
    EXPECT_EQ(sim.log()[0].answeredBy.size(), 3u);
    EXPECT_EQ(sim.card(2).params.heightUnits, 4);

    // Receive mode: one card, by its id, at its own address.
    ReceiveMode = 1;
    session.addressing().targetCardIndex = 1;
    // These differ from what the broadcast just stored, so the read-back must come from the card.
    // Height 9 becomes 72 dots, 8 to a unit; width 31 becomes 512, which fits (31 + 1) x 16.
    sim.card(1).params.heightUnits = 9;
    sim.card(1).params.widthUnits = 31;
    sim.card(1).knobs.duplicateReply = true;
    sim.clearLog();
    r = readBackParameters(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_TRUE(r.readBackApplied);
    EXPECT_EQ(session.ReplyTarget(), 1);
    EXPECT_EQ(currentScreen().HeightDots, 72);
    EXPECT_EQ(currentScreen().WidthDots, 512);
    ASSERT_EQ(sim.log().size(), 1u);
    EXPECT_EQ(sim.log()[0].answeredBy, std::vector<int>{1});
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
}

TEST_F(LanUdpTest, GarbageAndDuplicatesAreHarmless)
{
    sim.card(0).knobs.garbage = QByteArray("\xAB\x01\x02", 3);
    sim.card(1).knobs.duplicateReply = true;
    searchAndWait();
    EXPECT_EQ(FoundCardCount, 3);   // the card that answered twice is listed once
    sim.card(0).knobs.garbage = QByteArray(2000, '\xAC');
    sim.clearLog();
    const LinkResult r = SendTimer(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    // One attempt shows that the noise neither cost a retry nor upset the count of replies.
    EXPECT_EQ(r.attempts, 1);
}

TEST_F(LanUdpTest, UnsendableDatagramIsAnError)
{
    searchAndWait();
    // Changed only after the search, so the cards are listed and the failure comes from the
    // sending itself.
    CardUdpPort = "not a port";
    const LinkResult r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(r.statusColour, StatusColour::Red);
}

} // namespace
} // namespace qm::link
