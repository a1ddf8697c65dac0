// What counts as an acknowledgement, on fake transports and the simulated
// clock (the cases tell replies apart by fractions of a time-out): no reply
// of these cards names its frame, so a reply counts only for the exchange it
// answers. Each case would acknowledge a frame the card never answered if
// its rule were missing.

#include <functional>
#include <utility>

#include "link/classic_senders.h"
#include "link/fake_transport.h"
#include "link/link_session.h"
#include "link_fixture.h"

namespace qm::link {
namespace {

using testing::lanAck;
using testing::lanAckFrom;
using testing::LinkTest;
using testing::searchReplyDatagram;

class TruthTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        udp.listen(0, nullptr);
        testing::onSimulatedClock(clock, session, serial, udp);
        CardUdpPort = "1201";
        LinkTimings& t = session.timings();
        t.commandTimeoutMs = 60;
        t.serialEarliestReplyMs = 0;
        t.retrySettleMs = 0;
    }

    void useLan() { currentScreen().CommMode = G("网口"); }

    // Cards 0A-1B-2C-3D-4E-50, -51, ... at 192.168.1.9.
    void findCards(int n)
    {
        for (int i = 0; i < n; ++i)
            session.handleDatagram(searchReplyDatagram("Card " + std::to_string(i), static_cast<std::uint8_t>(0x50 + i)),
                                   "192.168.1.9");
    }

    SimulatedClock clock;
    FakeSerialTransport serial;
    FakeDatagramTransport udp;
    LinkSession session{serial, udp};
};

// Replies that answer something else, each delivered while the frame waits.
TEST_F(TruthTest, LanRepliesCountOnlyFromACardTheFrameWentTo)
{
    useLan();
    findCards(1);
    const struct {
        const char* name;
        QByteArray reply;
        QString sender;
        bool counts;
    } cases[] = {
        {"the found card, with its id", lanAckFrom(0x50), "192.168.1.9", true},
        {"the found card, too short for an id", lanAck(), "192.168.1.9", true},
        {"another address, the card's id", lanAckFrom(0x50), "192.168.1.77", false},
        {"another address, no id", lanAck(), "127.0.0.1", false},
        {"the card's address, another card id", lanAckFrom(0x51), "192.168.1.9", false},
        {"another address and another card id", lanAckFrom(0x66), "10.0.0.3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        udp.onSend = [&](const FakeDatagramTransport::Sent&, int) { udp.deliverLater(c.reply, c.sender, 2); };
        const LinkResult r = screenPowerOn(session);
        EXPECT_EQ(r.status, c.counts ? LinkStatus::Ok : LinkStatus::Failed);
        EXPECT_EQ(r.attempts, c.counts ? 1 : 3);
    }

    // Receive mode: only the chosen card, at its own address, counts.
    ReceiveMode = 1;
    findCards(2);   // 50 answers again and keeps entry 0; 51 is entry 1
    ASSERT_EQ(FoundCardCount, 2);
    session.addressing().targetCardIndex = 1;
    for (const auto& [last, counts] : {std::pair{0x50, false}, std::pair{0x51, true}}) {
        udp.onSend = [&, last = last](const FakeDatagramTransport::Sent&, int) {
            udp.deliverLater(lanAckFrom(static_cast<std::uint8_t>(last)), "192.168.1.9", 2);
        };
        EXPECT_EQ(screenPowerOn(session).ok(), counts) << last;
    }
}

TEST_F(TruthTest, ADatagramThatArrivedBeforeTheSendCountsForNothing)
{
    useLan();
    findCards(1);
    // An acknowledgement that reached the socket before the frame went out
    // (a late answer to an earlier one), not yet delivered.
    udp.arrive(lanAckFrom(0x50), "192.168.1.9");
    const LinkResult r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    EXPECT_EQ(r.attempts, 3);
}

TEST_F(TruthTest, EveryFoundCardCountsOncePerFrameOverAllItsCopies)
{
    useLan();
    findCards(2);
    // Card 50 answers every copy twice; card 51 answers only the second copy.
    udp.onSend = [&](const FakeDatagramTransport::Sent&, int n) {
        udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", 2);
        udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", 3);
        if (n == 2)
            udp.deliverLater(lanAckFrom(0x51), "192.168.1.9", 4);
    };
    LinkResult r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_EQ(r.attempts, 2);
    EXPECT_EQ(session.ReplyCount(), 2);

    // One card's two copies never stand for the other card.
    udp.sent.clear();
    udp.onSend = [&](const FakeDatagramTransport::Sent&, int) {
        udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", 2);
        udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", 3);
    };
    r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    EXPECT_EQ(r.attempts, 3);
    EXPECT_EQ(udp.sent.size(), 3u);
}

// Frame A needs a retry: its first copy is answered after the time-out, in
// the second copy's wait, and the second copy is answered later still,
// up to three time-outs late, when frame B may have gone out. B itself is
// never answered: a success for B would be a late reply to A.
TEST_F(TruthTest, ALateReplyAfterARetryCannotAcknowledgeTheNextFrame)
{
    constexpr int kT = 300;
    session.timings().commandTimeoutMs = kT;
    const struct {
        const char* name;
        bool lan;
        int secondLateMs;    // the second copy's reply, after that copy
        int fixedSettleMs;   // -1: the wait derived from the time-out
        LinkStatus b;
    } cases[] = {
        {"serial, 1.5 time-outs late", false, kT * 3 / 2, -1, LinkStatus::Failed},
        {"serial, 2.3 time-outs late", false, kT * 23 / 10, -1, LinkStatus::Failed},
        {"serial, 3 time-outs late", false, 3 * kT, -1, LinkStatus::Failed},
        {"UDP, 2.8 time-outs late", true, kT * 28 / 10, -1, LinkStatus::Failed},
        {"UDP, 3 time-outs late", true, 3 * kT, -1, LinkStatus::Failed},
        // A wait of two time-outs from the end of A's exchange is too short.
        {"serial, a fixed wait of two time-outs: taken for B", false, kT * 28 / 10, 2 * kT, LinkStatus::Ok},
    };
    findCards(1);
    session.timings().settleMarginMs = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        currentScreen().CommMode = c.lan ? G("网口") : G("串口");
        session.timings().retrySettleMs = c.fixedSettleMs;
        int copies = 0;
        const auto answer = [&](int lateMs) {
            if (c.lan)
                udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", lateMs);
            else
                serial.deliverLater(qm::test::serialAcknowledgement(4), lateMs);
        };
        const auto onCopy = [&] {
            ++copies;
            if (copies == 1)
                answer(kT * 3 / 2);
            else if (copies == 2)
                answer(c.secondLateMs);
        };
        udp.onSend = [&](const FakeDatagramTransport::Sent&, int) { onCopy(); };
        serial.onWrite = [&](const QByteArray&, int) { onCopy(); };
        const LinkResult a = screenPowerOn(session);
        EXPECT_EQ(a.status, LinkStatus::Ok);
        EXPECT_EQ(a.attempts, 2);
        // A serial port that is closed while the reply comes would lose it:
        // keep B's port open long enough by giving it one long wait.
        session.timings().commandTimeoutMs = 4 * kT;
        const LinkResult b = screenPowerOff(session);
        session.timings().commandTimeoutMs = kT;
        EXPECT_EQ(b.status, c.b);
        // Let anything still on its way arrive before the next case.
        session.timings().retrySettleMs = 0;
        session.setReplyTarget(1000);
        session.WaitForReplies(4 * kT);
    }
}

// A stray reply the host sees (too soon after a write, after the frame was
// answered, or outside any exchange) shows that the card repeats or is
// late: the line is held until a repeat of it can no longer come. Here A's
// reply comes again twice; the second repeat would land in the wait of B,
// which the card never answers.
TEST_F(TruthTest, AStraySeenHoldsTheLineUntilItsRepeatsCanNoLongerCome)
{
    constexpr int kT = 100;
    const struct {
        const char* name;
        bool lan;
        int holdMs;   // -1: derived; 0: no hold
        LinkStatus b;
    } cases[] = {
        {"serial: a repeat too soon after the next write", false, -1, LinkStatus::Failed},
        {"UDP: a repeat before the next send", true, -1, LinkStatus::Failed},
        {"serial, nothing held: the second repeat is taken for B", false, 0, LinkStatus::Ok},
        {"UDP, nothing held: the second repeat is taken for B", true, 0, LinkStatus::Ok},
    };
    findCards(1);
    LinkTimings& t = session.timings();
    t.commandTimeoutMs = kT;
    t.serialEarliestReplyMs = 20;
    t.settleMarginMs = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        currentScreen().CommMode = c.lan ? G("网口") : G("串口");
        t.retrySettleMs = c.holdMs;
        int copies = 0;
        // Serial: A is answered once the early window is over; B's first
        // copy brings a repeat of A's reply 2 ms after the write (inside
        // that window), the second 35 ms after the first.
        serial.onWrite = [&](const QByteArray&, int) {
            if (++copies == 1) {
                serial.deliverLater(qm::test::serialAcknowledgement(4), 25);
            } else if (copies == 2) {
                serial.deliverLater(qm::test::serialAcknowledgement(4), 2);
                serial.deliverLater(qm::test::serialAcknowledgement(4), 2 + 35 + 20);
            }
        };
        // UDP: A is answered; before B goes out a repeat has reached the
        // socket, and the second follows 35 ms later.
        udp.onSend = [&](const FakeDatagramTransport::Sent&, int) {
            if (++copies == 1)
                udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", 5);
        };
        ASSERT_EQ(screenPowerOn(session).status, LinkStatus::Ok);
        if (c.lan) {
            udp.arrive(lanAckFrom(0x50), "192.168.1.9");
            udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", 35);
        }
        const LinkResult b = screenPowerOff(session);
        EXPECT_EQ(b.status, c.b);
        t.retrySettleMs = 0;
        session.setReplyTarget(1000);
        session.WaitForReplies(2 * kT);
    }
}

// A card that answers one frame twice while the frame still waits for
// another card: a fault, so the replies in the hold that follows count for
// nothing and the frame goes out again once the hold is over.
TEST_F(TruthTest, ASecondReplyInOneExchangeMakesItRetry)
{
    useLan();
    findCards(2);
    session.timings().commandTimeoutMs = 100;
    session.timings().settleMarginMs = 20;
    for (const auto& [holdMs, attempts] : {std::pair{-1, 2}, std::pair{0, 1}}) {
        SCOPED_TRACE(holdMs);
        session.timings().retrySettleMs = holdMs;
        udp.onSend = [&](const FakeDatagramTransport::Sent&, int n) {
            udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", 2);
            if (n == 1)
                udp.deliverLater(lanAckFrom(0x50), "192.168.1.9", 4);
            udp.deliverLater(lanAckFrom(0x51), "192.168.1.9", 30);
        };
        const LinkResult r = screenPowerOn(session);
        EXPECT_EQ(r.status, LinkStatus::Ok);
        EXPECT_EQ(r.attempts, attempts);
        session.timings().retrySettleMs = 0;
        session.setReplyTarget(1000);
        session.WaitForReplies(600);
        udp.sent.clear();
    }
}

TEST_F(TruthTest, TheSettleTimeHoldsOnlyTheLineThatNeedsIt)
{
    session.timings().retrySettleMs = 400;
    serial.ports = {"COM1", "COM2"};
    // An unanswered exchange on COM1 ...
    EXPECT_EQ(screenPowerOn(session).status, LinkStatus::Failed);
    // ... holds the next one on COM1, but not one on COM2.
    currentScreen().ComPort = "COM2";
    serial.onWrite = [&](const QByteArray&, int) { serial.deliverLater(qm::test::serialAcknowledgement(4)); };
    const qint64 start = clock.nowMs();
    EXPECT_EQ(screenPowerOn(session).status, LinkStatus::Ok);
    EXPECT_LT(clock.nowMs() - start, 300);
    currentScreen().ComPort = "COM1";
    EXPECT_EQ(screenPowerOn(session).status, LinkStatus::Ok);
    EXPECT_GE(clock.nowMs() - start, 300);
}

// On the serial line an answer cannot come before the frame has crossed it:
// bytes that come sooner answer an earlier frame. Here a second copy of the
// previous frame's reply lands 1 ms after the next frame's write, and the
// next frame is never answered.
TEST_F(TruthTest, SerialBytesTooSoonAfterTheWriteAnswerAnEarlierFrame)
{
    for (const int earliestMs : {300, 0}) {
        SCOPED_TRACE(earliestMs);
        session.timings().serialEarliestReplyMs = earliestMs;
        int writes = 0;
        serial.onWrite = [&](const QByteArray&, int) {
            ++writes;
            if (writes == 1)
                serial.deliverLater(qm::test::serialAcknowledgement(4), earliestMs + 5);   // the first frame's reply
            else if (writes == 2)
                serial.deliverLater(qm::test::serialAcknowledgement(4), 1);                // its late copy
        };
        session.timings().commandTimeoutMs = earliestMs + 1000;   // room for the first reply
        EXPECT_EQ(screenPowerOn(session).status, LinkStatus::Ok);
        EXPECT_EQ(writes, 1);
        // Unanswered tries end quickly; a copy that counts is read at once.
        session.timings().commandTimeoutMs = earliestMs > 0 ? 60 : 1000;
        const LinkResult next = screenPowerOff(session);
        EXPECT_EQ(next.status, earliestMs > 0 ? LinkStatus::Failed : LinkStatus::Ok);
    }
}

TEST_F(TruthTest, ASerialReplyMustCarryTheScreensAddress)
{
    // The screen is at address 4; a card at 5 answers.
    serial.onWrite = [&](const QByteArray&, int) { serial.deliverLater(qm::test::serialAcknowledgement(5)); };
    const LinkResult r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    EXPECT_EQ(r.attempts, 3);
}

TEST_F(TruthTest, ACardAddressNoFrameCanCarryIsRefusedBeforeAnythingIsSent)
{
    findCards(1);
    const struct {
        std::int32_t address;
        bool refused;
    } cases[] = {{300, true}, {-1, true}, {129, true}, {128, false}, {0, false}};
    const std::function<LinkResult()> senders[] = {
        [&] { return screenPowerOn(session); },
        [&] { return SendTimer(session); },
        [&] { return SendDispScreenSet(session, 0, kSubHardwareParams); },
    };
    for (const bool lan : {false, true}) {
        currentScreen().CommMode = lan ? G("网口") : G("串口");
        currentScreen().ScreenName = "1" + G("-显示屏");
        for (const auto& c : cases) {
            for (std::size_t s = 0; s < std::size(senders); ++s) {
                SCOPED_TRACE(::testing::Message() << "lan " << lan << " address " << c.address << " sender " << s);
                currentScreen().CardAddress = c.address;
                serial.opened.clear();
                udp.sent.clear();
                const LinkResult r = senders[s]();
                if (!c.refused) {
                    EXPECT_TRUE(serial.opened.size() + udp.sent.size() > 0);
                    continue;
                }
                EXPECT_EQ(r.status, LinkStatus::Failed);
                EXPECT_TRUE(serial.opened.empty());
                EXPECT_TRUE(udp.sent.empty());
                ASSERT_EQ(r.messages.size(), 1u);
                EXPECT_EQ(r.messages[0].icon, MessageIcon::Error);
                EXPECT_EQ(r.messages[0].text, G("显示屏“1-显示屏”的控制卡地址") + std::to_string(c.address + 1) +
                                                  G("无效(应为1到128或所有卡)，没有发送任何数据，请在硬件配置中重新选择地址。"));
            }
        }
    }
}

} // namespace
} // namespace qm::link
