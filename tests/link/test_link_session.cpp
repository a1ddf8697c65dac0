// The session and the command senders over fake transports on the simulated
// clock: retries and time-outs, failure texts, the one-exchange-at-a-time
// guard, the reply target of every wait, read-backs and the pack diversion;
// and the wait on the program's own clock.

#include <QElapsedTimer>
#include <QSignalSpy>

#include <ctime>
#include <sstream>

#include "link/classic_senders.h"
#include "link/fake_transport.h"
#include "link/lan_search.h"
#include "link/link_session.h"
#include "link_fixture.h"

namespace qm::link {
namespace {

using testing::lanAck;
using testing::LinkTest;
using testing::searchReplyDatagram;

QByteArray serialReadBack(std::uint8_t heightUnits)
{
    QByteArray r(27, '\0');
    const std::uint8_t v[] = {5, 0, 7, 0, 1, 1, heightUnits, 7, 1, 0, 2, 1, 18, 12, 1, 0, 0, 200, 100, 7, 30, 19, 0, 6, 15, 23, 45};
    unsigned sum = 0;
    for (int i = 0; i < 27; ++i) {
        r[i] = static_cast<char>(v[i]);
        if (i != 3)
            sum += v[i];
    }
    r[3] = static_cast<char>(sum & 0xFF);
    return r;
}

class SessionTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        udp.listen(0, nullptr);
        // Replies come after their delays on the simulated clock, at once
        // (no line time), and none is left over to settle.
        testing::onSimulatedClock(clock, session, serial, udp);
        LinkTimings& t = session.timings();
        t.commandTimeoutMs = 60;
        t.probeTimeoutMs = 60;
        t.serialEarliestReplyMs = 0;
        t.retrySettleMs = 0;
    }

    void useLan() { currentScreen().CommMode = G("网口"); }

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

TEST_F(SessionTest, WaitEndsOnTheReplyOrTheTime)
{
    session.setReplyTarget(0);
    qint64 start = clock.nowMs();
    EXPECT_EQ(session.WaitForReplies(2000), 0);
    EXPECT_EQ(clock.nowMs(), start);   // the target is met: no wait

    session.setReplyTarget(1);
    EXPECT_EQ(session.WaitForReplies(-5), 0);
    EXPECT_EQ(clock.nowMs(), start);

    EXPECT_EQ(session.WaitForReplies(80), 0);
    EXPECT_EQ(clock.nowMs(), start + 80);

    // The wait ends with the reply that meets the target, not before.
    udp.deliverLater(lanAck(), "127.0.0.1", 30);
    udp.deliverLater(lanAck(), "127.0.0.1", 40);
    session.setReplyTarget(2);
    start = clock.nowMs();
    EXPECT_EQ(session.WaitForReplies(2000), 2);
    EXPECT_EQ(clock.nowMs(), start + 40);
    EXPECT_EQ(session.ReplyCount(), 2);
}

// On the program's own clock the wait sleeps in the event loop: a wait no
// reply ends takes its whole time and next to no processor time, and a reply
// delivered by the event loop ends a long wait early. Only lower bounds on
// the real time and an upper bound on the processor time are checked: a busy
// machine makes waits longer, not busier.
TEST(RealClockWait, SleepsInTheEventLoopUntilTheReplyOrTheTime)
{
    qm::test::ensureCoreApp();
    FakeSerialTransport serial;
    FakeDatagramTransport udp;
    udp.listen(0, nullptr);
    LinkSession session(serial, udp);
    const auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    };
    session.setReplyTarget(1);
    QElapsedTimer wall;
    wall.start();
    const qint64 cpu0 = cpuMs();
    EXPECT_EQ(session.WaitForReplies(400), 0);
    EXPECT_GE(wall.elapsed(), 399);
    EXPECT_LT(cpuMs() - cpu0, 150);   // a busy spin would use about 400

    udp.deliverLater(lanAck(), "127.0.0.1", 20);
    wall.restart();
    EXPECT_EQ(session.WaitForReplies(60000), 1);
    EXPECT_LT(wall.elapsed(), 30000);
}

TEST_F(SessionTest, SerialAcknowledgedOnTheFirstSecondOrThirdWrite)
{
    for (int answerOn = 1; answerOn <= 4; ++answerOn) {
        SCOPED_TRACE(answerOn);
        serial.writes.clear();
        serial.opened.clear();
        serial.closes = 0;
        serial.onWrite = [&](const QByteArray&, int n) {
            if (n == answerOn)
                serial.deliverLater(qm::test::serialAcknowledgement(4), 5);
        };
        const LinkResult r = screenPowerOn(session);
        const int expectedWrites = std::min(answerOn, 3);
        EXPECT_EQ(r.attempts, expectedWrites);
        EXPECT_EQ(serial.writes.size(), static_cast<std::size_t>(expectedWrites));
        EXPECT_EQ(serial.opened, std::vector<QString>{"COM1"});
        EXPECT_EQ(serial.closes, 1);
        EXPECT_FALSE(serial.isOpen());
        if (answerOn <= 3) {
            EXPECT_EQ(r.status, LinkStatus::Ok);
            EXPECT_TRUE(r.messages.empty());
        } else {
            EXPECT_EQ(r.status, LinkStatus::Failed);
            ASSERT_EQ(r.messages.size(), 1u);
            EXPECT_EQ(r.messages[0].icon, MessageIcon::Confirmation);
            EXPECT_EQ(r.messages[0].text,
                      G("屛地址<5>可能没有连接到控制卡或通讯线接触不好，请检查一下后,按工具栏上查找显示屏后再操作该功能。"));
            EXPECT_EQ(r.statusText, G("没找到5号显示屏"));
            EXPECT_EQ(r.statusColour, StatusColour::Red);
        }
    }
}

TEST_F(SessionTest, SerialPortIsClosedOnEveryPath)
{
    struct Case {
        const char* name;
        bool failOpen, failPurge;
        int failWriteNo;
        bool ack;
        LinkStatus status;
        const char* message;
    } cases[] = {
        {"open fails", true, false, 0, false, LinkStatus::Failed, "串口数据发送失败。"},
        {"purge fails", false, true, 0, false, LinkStatus::Failed, "串口数据发送失败。"},
        {"first write fails", false, false, 1, false, LinkStatus::Failed, "串口数据发送失败。"},
        {"second write fails", false, false, 2, false, LinkStatus::Failed, "串口数据发送失败。"},
        {"acknowledged", false, false, 0, true, LinkStatus::Ok, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialTransport port;
        LinkSession s(port, udp);
        testing::onSimulatedClock(clock, s, port, udp);
        s.timings().commandTimeoutMs = 30;
        s.timings().serialEarliestReplyMs = 0;
        port.failOpen = c.failOpen;
        port.failPurge = c.failPurge;
        port.failWriteNo = c.failWriteNo;
        port.onWrite = [&](const QByteArray&, int) {
            if (c.ack)
                port.deliverLater(qm::test::serialAcknowledgement(4));
        };
        const LinkResult r = screenPowerOff(s);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(port.isOpen());
        if (c.message) {
            ASSERT_FALSE(r.messages.empty());
            EXPECT_EQ(r.messages[0].icon, MessageIcon::Error);
            EXPECT_EQ(r.messages[0].text, G(c.message));
            EXPECT_EQ(r.statusText, G("没找到5号显示屏"));
        }
    }
}

TEST_F(SessionTest, ClockErrorOnTheSerialRoadShowsBothBoxes)
{
    serial.failOpen = true;
    const LinkResult r = SendTimer(session);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].text, G("串口数据发送失败。"));
    EXPECT_EQ(r.messages[1].icon, MessageIcon::Confirmation);
    EXPECT_EQ(r.statusText, G("没找到5号显示屏"));
}

TEST_F(SessionTest, NoSerialPortSendsNothingAndShowsNothing)
{
    serial.ports.clear();
    const LinkResult r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Skipped);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(serial.opened.empty());
}

TEST_F(SessionTest, SecondExchangeIsRefusedWhileOneWaits)
{
    useLan();
    findCards(1);
    LanSearch search(session);
    ASSERT_EQ(udp.sent.size(), 0u);
    currentScreen().CommMode = G("串口");

    LinkResult nested;
    bool timerSkipped = false;
    LanSearch::StartResult nestedSearch = LanSearch::StartResult::Started;
    ClassicFrame frameDuringWait{};
    serial.onWrite = [&](const QByteArray&, int n) {
        if (n != 1)
            return;
        clock.runLater(10, &serial, [&] {
            frameDuringWait = session.runningFrame();
            nested = SendTimer(session);   // a timer firing inside the wait
            timerSkipped = !search.timer1Tick();
            nestedSearch = search.start();
        });
        serial.deliverLater(qm::test::serialAcknowledgement(4), 30);
    };
    const LinkResult r = moduleTestStart(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_EQ(nested.status, LinkStatus::Refused);
    ASSERT_EQ(nested.messages.size(), 1u);
    EXPECT_EQ(nested.messages[0].text, linkTexts().busy);
    EXPECT_TRUE(timerSkipped);
    EXPECT_EQ(nestedSearch, LanSearch::StartResult::Refused);
    EXPECT_TRUE(udp.sent.empty());
    ASSERT_EQ(serial.writes.size(), 1u);
    EXPECT_EQ(frameDuringWait[2], kSubModuleTestStart);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frameDuringWait.data()), 265), serial.writes[0]);
    EXPECT_FALSE(session.busy());
}

TEST_F(SessionTest, SerialReadBackFillsTheRecordOnlyWhenItsFieldsPass)
{
    serial.onWrite = [&](const QByteArray&, int) { serial.deliverLater(serialReadBack(4)); };
    currentScreen().HeightDots = 0;
    LinkResult r = readBackParameters(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_TRUE(r.readBackApplied);
    EXPECT_EQ(currentScreen().HeightIndex, 35);
    EXPECT_EQ(currentScreen().WidthDots, 128);

    // A well-formed reply with a height of 0 is acknowledged but changes nothing.
    currentScreen().HeightIndex = 1;
    serial.onWrite = [&](const QByteArray&, int) { serial.deliverLater(serialReadBack(0)); };
    r = readBackParameters(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_FALSE(r.readBackApplied);
    EXPECT_EQ(currentScreen().HeightIndex, 1);
}

TEST_F(SessionTest, LanWithoutFoundCardsSendsNothing)
{
    useLan();
    const LinkResult r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Skipped);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(udp.sent.empty());
}

TEST_F(SessionTest, LanBroadcastWaitsForEveryFoundCard)
{
    useLan();
    findCards(3);
    CardUdpPort = "1201";
    int acks = 3, firstCard = 0;   // cards firstCard .. firstCard + acks - 1 answer
    udp.onSend = [&](const FakeDatagramTransport::Sent&, int) {
        for (int i = 0; i < acks; ++i)
            udp.deliverLater(testing::lanAckFrom(static_cast<std::uint8_t>(0x50 + firstCard + i)), "192.168.1.9",
                             2 + i);
    };
    session.timings().commandTimeoutMs = 2000;
    const qint64 start = clock.nowMs();
    LinkResult r = SendDispScreenSet(session, 0, kSubBrightness);
    EXPECT_EQ(clock.nowMs() - start, 4);   // the third acknowledgement ends the wait
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_EQ(session.ReplyTarget(), 3);
    ASSERT_EQ(udp.sent.size(), 1u);
    EXPECT_EQ(udp.sent[0].address, "255.255.255.255");
    EXPECT_EQ(udp.sent[0].port, 1201);
    EXPECT_EQ(udp.sent[0].datagram.mid(9, 4), QByteArray(4, 0x58));
    EXPECT_EQ(udp.sent[0].datagram.size(), 278);

    // Two of three answer every copy: the frame did not reach every card.
    session.timings().commandTimeoutMs = 80;
    acks = 2;
    r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    EXPECT_EQ(r.attempts, 3);
    EXPECT_EQ(session.ReplyCount(), 2);

    // One card in receive mode: a single acknowledgement, sent to the card itself.
    ReceiveMode = 1;
    session.addressing().targetCardIndex = 2;
    acks = 1;
    firstCard = 2;
    udp.sent.clear();
    r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_EQ(session.ReplyTarget(), 1);
    ASSERT_EQ(udp.sent.size(), 1u);
    EXPECT_EQ(udp.sent[0].address, "192.168.1.9");
    EXPECT_EQ(udp.sent[0].datagram.mid(9, 4), QByteArray("\x2C\x3D\x4E\x52", 4));

    // The serial road sets its own target of 1 before its wait.
    ReceiveMode = 0;
    findCards(2);
    currentScreen().CommMode = G("串口");
    serial.onWrite = [&](const QByteArray&, int) { serial.deliverLater(qm::test::serialAcknowledgement(4)); };
    r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_EQ(session.ReplyTarget(), 1);
}

TEST_F(SessionTest, LanFailureTexts)
{
    useLan();
    findCards(1);
    session.foundScreens().select(1);

    LinkResult r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    EXPECT_EQ(r.attempts, 3);
    EXPECT_EQ(udp.sent.size(), 3u);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text,
              "Card 0" + G("网络通讯故障,如果你刚才显示屏重新上电，则需要等待点时间给WINDOW网络连接时间。"));
    EXPECT_EQ(r.statusText, "Card 0" + G("网络通讯故障！"));
    EXPECT_EQ(r.statusColour, StatusColour::Red);

    // The clock command reports a LAN failure with the serial texts.
    r = SendTimer(session);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text.rfind(G("屛地址<5>"), 0), 0u);
    EXPECT_EQ(r.statusText, G("没找到5号显示屏"));

    // A datagram that cannot be sent is a failure with its reason, not silence.
    udp.failSend = true;
    r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(r.messages[0].text, "send failed");
    udp.failSend = false;

    // Receive mode without a usable card id: the control commands say so,
    // the other senders send nothing and show nothing.
    ReceiveMode = 1;
    FoundCards[0].CardId.clear();
    const std::size_t sentBefore = udp.sent.size();
    r = readBackParameters(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Card 0" + G("没有选择合适的显示屏无法进行参数回读。"));
    r = SendDispScreenSet(session, 0, kSubBrightness);
    EXPECT_EQ(r.status, LinkStatus::Skipped);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(udp.sent.size(), sentBefore);
}

TEST_F(SessionTest, LanReadBackAppliedOnlyWhenComplete)
{
    useLan();
    findCards(1);
    // From the found card: its address, its id in bytes 9..12.
    auto readBack = [](int size) {
        QByteArray d = testing::lanAckFrom(0x50, '(', 0x27);
        d.resize(size, '\0');
        d.replace(22, 27, serialReadBack(6).left(std::min(27, size - 22)));
        return d.left(size);
    };
    int size = 104;
    udp.onSend = [&](const FakeDatagramTransport::Sent&, int) { udp.deliverLater(readBack(size), "192.168.1.9"); };

    currentScreen().HeightDots = 0;
    LinkResult r = readBackParameters(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_TRUE(r.readBackApplied);
    EXPECT_EQ(currentScreen().HeightDots, 48);

    currentScreen().HeightDots = 0;
    size = 60;   // carries the 27 bytes, but not the whole data block
    r = readBackParameters(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_FALSE(r.readBackApplied);
    EXPECT_EQ(currentScreen().HeightDots, 0);

    // A read-back that arrived between commands is not applied by the next one.
    size = 104;
    session.handleDatagram(readBack(104), "192.168.1.9");
    udp.onSend = [&](const FakeDatagramTransport::Sent&, int) {
        udp.deliverLater(testing::lanAckFrom(0x50), "192.168.1.9");
    };
    r = screenPowerOn(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_FALSE(r.readBackApplied);
    EXPECT_EQ(currentScreen().HeightDots, 0);
}

TEST_F(SessionTest, PackModeWritesTheDatagramInsteadOfSending)
{
    useLan();
    findCards(1);
    std::ostringstream pack;
    session.PackMode = 9;
    session.PackStream = &pack;
    const LinkResult r = SendDispScreenSet(session, 0, kSubDownloadStart);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_TRUE(udp.sent.empty());
    const std::string bytes = pack.str();
    ASSERT_EQ(bytes.size(), 282u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x16\x01\x00\x00", 4));
    EXPECT_EQ(bytes.substr(6, 2), "ML");
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[4 + 13 + 2]), kSubDownloadStart);
}

TEST_F(SessionTest, SearchTimersAndTheConfigurationPause)
{
    LanSearch search(session);
    session.timings().searchEndTickMs = 20;
    session.timings().configPauseMs = 120;

    // The one-second timer searches only for a LAN screen with no card found.
    EXPECT_FALSE(search.timer1Tick());
    useLan();
    EXPECT_TRUE(search.timer1Tick());
    ASSERT_EQ(udp.sent.size(), 1u);
    EXPECT_EQ(udp.sent[0].datagram.size(), 18);
    EXPECT_EQ(udp.sent[0].address, "255.255.255.255");

    // An 18-byte datagram leaves the end-of-search timer stopped; a reply re-arms it.
    QSignalSpy ended(&search, &LanSearch::searchEnded);
    session.handleDatagram(QByteArray(18, 'x'), "127.0.0.1");
    EXPECT_FALSE(search.endTimer().isActive());
    findCards(2);
    EXPECT_TRUE(search.endTimer().isActive());
    EXPECT_FALSE(search.timer1Tick());   // cards are known now
    ASSERT_TRUE(ended.wait(1000));
    EXPECT_EQ(search.SearchTicks, 0);
    EXPECT_EQ(search.SearchActive, 1);

    // The pause after a configuration keeps the event loop running, refuses
    // other exchanges, and ends with a new search.
    udp.sent.clear();
    bool timerRan = false;
    LinkResult nested;
    clock.runLater(30, &udp, [&] {
        timerRan = true;
        nested = screenPowerOn(session);
    });
    const auto r = search.configureCard(1, {"10", "0", "0", "7"}, "Renamed", "", 0);
    EXPECT_EQ(r.status, LanSearch::ConfigResult::Status::Sent);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(nested.status, LinkStatus::Refused);
    ASSERT_EQ(udp.sent.size(), 2u);
    EXPECT_EQ(udp.sent[0].datagram.size(), 278);
    EXPECT_EQ(udp.sent[0].datagram.mid(23, 7), "Renamed");
    EXPECT_EQ(udp.sent[1].datagram.size(), 18);
    EXPECT_EQ(FoundCardCount, 0);   // the new search starts empty
    EXPECT_EQ(FoundCards[1].Ip, (std::array<std::uint8_t, 4>{10, 0, 0, 7}));
    EXPECT_EQ(FoundCards[1].HttpPort, 80);
    EXPECT_EQ(currentScreen().IpAddr[4], 7);

    // With no card found, a configuration does nothing.
    EXPECT_EQ(search.configureCard(0, {"1", "1", "1", "1"}, "x", "", 0).status,
              LanSearch::ConfigResult::Status::NoCard);
}

TEST_F(SessionTest, ParameterSenderRejectsAnUnknownScreen)
{
    EXPECT_EQ(SendDispScreenSet(session, 1, kSubHardwareParams).status, LinkStatus::Skipped);
    EXPECT_EQ(SendDispScreenSet(session, -1, kSubHardwareParams).status, LinkStatus::Skipped);
    EXPECT_TRUE(serial.opened.empty());
}

// Each frame kind takes its own timings on each road; every field of the
// timings differs, so a field taken from the wrong place shows.
TEST(RoadOptionsTest, EachFrameKindTakesItsTimings)
{
    LinkTimings t;
    t.commandTimeoutMs = 11;
    t.commandTries = 2;
    t.serialPageTimeoutMs = 13;
    t.serialPageTries = 4;
    t.lanPageTimeoutMs = 17;
    t.lanPageTries = 5;
    struct Case {
        RoadKind kind;
        int serialTimeoutMs, serialTries, lanTimeoutMs, lanTries;
        bool clockTexts, controlTexts;
    };
    const Case cases[] = {
        {RoadKind::Command, 11, 2, 11, 2, false, false},
        {RoadKind::Control, 11, 2, 11, 2, false, true},
        {RoadKind::Clock, 11, 2, 11, 2, true, false},
        {RoadKind::Page, 13, 4, 17, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const RoadOptions o = roadOptions(t, c.kind);
        EXPECT_EQ(o.serialTimeoutMs, c.serialTimeoutMs);
        EXPECT_EQ(o.serialTries, c.serialTries);
        EXPECT_EQ(o.lanTimeoutMs, c.lanTimeoutMs);
        EXPECT_EQ(o.lanTries, c.lanTries);
        EXPECT_EQ(o.clockTexts, c.clockTexts);
        EXPECT_EQ(o.controlTexts, c.controlTexts);
    }
}

} // namespace
} // namespace qm::link
