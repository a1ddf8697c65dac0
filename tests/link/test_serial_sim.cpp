// The serial road end to end: QSerialPort on a pseudo-terminal, with the
// simulated card on the other end.

#include <limits>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "link/classic_senders.h"
#include "link/fake_transport.h"
#include "link/lan_search.h"
#include "link/link_session.h"
#include "link/port_finder.h"
#include "link/serial_port_transport.h"
#include "link_fixture.h"
#include "support/sim_card.h"

namespace qm::link {
namespace {

using qm::test::LoggedFrame;
using qm::test::SimCard;
using qm::test::VirtualCard;
using testing::LinkTest;

// Sends link operations through the serial transport to simulated cards and checks both ends: the
// result the caller gets and the frames the card logged. Both fixtures hide the system's ports and
// offer only their own pseudo-terminals, so the machine's real ports play no part. A request
// passes from the LinkSession through the transport to the card, whose knobs make it drop, delay,
// split or spoil its replies. Timings, knobs and the current screen are shared state, so a test
// sets them before it starts the exchange that depends on them.
VirtualCard cardAt(int address)
{
    VirtualCard c;
    c.cardAddress = address;
    c.id = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    return c;
}

// The session is built from serial and udp, so it must be declared after them. Destruction runs in
// reverse: the session goes first, then the transports, and the simulated card's end of the line
// last.
class SerialSimTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        serial.setSystemPortsListed(false);
        path = sim.openPty();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no exchange is tried on
        // an empty path.
        ASSERT_FALSE(path.isEmpty());
        serial.addExtraPort(path);
        currentScreen().ComPort = path.toStdString();
        // Address 4 counts from zero. The texts expected in these tests show it to the user as 5.
        sim.addCard(cardAt(4));
        // The card answers: its exchanges get a generous time-out, which a
        // loaded machine cannot outrun. Tests that keep the card silent
        // shorten it. The card answers at once, with no line time, and a
        // copy it leaves unanswered is never answered later.
        LinkTimings& t = session.timings();
        t.commandTimeoutMs = kGenerousMs;
        t.serialEarliestReplyMs = 0;
        t.retrySettleMs = 0;
    }

    static constexpr int kGenerousMs = 1000;

    SimCard sim;
    QString path;
    SerialPortTransport serial;
    FakeDatagramTransport udp;
    LinkSession session{serial, udp};
};

TEST_F(SerialSimTest, AcknowledgedOnTheFirstSecondOrThirdTry)
{
    for (int dropped = 0; dropped < 3; ++dropped) {
        SCOPED_TRACE(dropped);
        sim.clearLog();
        // With dropped = 2 the card ignores copies 0 and 1 and acknowledges copy 2, so the result
        // reports 3 attempts and the log holds 3 frames. One more drop would use up the three
        // tries and turn the result into a failure.
        sim.card(0).knobs.dropFirstCopies = {{0, dropped}};
        const LinkResult r = screenPowerOff(session);
        EXPECT_EQ(r.status, LinkStatus::Ok);
        EXPECT_EQ(r.attempts, dropped + 1);
        EXPECT_TRUE(r.messages.empty());
        // This check is fatal because back() on an empty log would be undefined.
        ASSERT_EQ(sim.log().size(), static_cast<std::size_t>(dropped + 1));
        EXPECT_EQ(sim.log().back().copy, dropped);
        EXPECT_EQ(sim.countFrames(kSubPowerOff), dropped + 1);
        EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
        EXPECT_FALSE(serial.isOpen());
        EXPECT_FALSE(sim.card(0).poweredOn);
    }
}

// isOpen() turns false as soon as an exchange ends, while the real port stays held for kHoldMs.
// Only portOpenings() shows whether the port was truly opened again, so both are checked.
TEST_F(SerialSimTest, ExchangesInARowShareOneOpeningOfThePort)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(screenPowerOff(session).status, LinkStatus::Ok);
        EXPECT_FALSE(serial.isOpen());
    }
    EXPECT_EQ(sim.countFrames(kSubPowerOff), 3);
    EXPECT_EQ(serial.portOpenings(), 1);

    // After a pause with no exchange the port is really closed, and the next
    // exchange opens it again.
    QElapsedTimer clock;
    clock.start();
    // The hold ends through the event loop, so the wait has to process events; a plain sleep would
    // leave the port held. The extra 200 ms puts the end of the wait clearly past the hold.
    while (clock.elapsed() < SerialPortTransport::kHoldMs + 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();   // the hold's end is due by now, however long the thread was stopped
    EXPECT_EQ(screenPowerOff(session).status, LinkStatus::Ok);
    EXPECT_EQ(serial.portOpenings(), 2);

    // Another transport of the program may take the held port at once.
    {
        // This must follow directly on the exchange above, while its hold still lasts. The other
        // transport can open the path only if the first one gives it up, and that is why the next
        // exchange counts as opening 3.
        SerialPortTransport other;
        QString error;
        ASSERT_TRUE(other.open(path, 19200, &error)) << error.toStdString();
        other.close();
    }
    EXPECT_EQ(screenPowerOff(session).status, LinkStatus::Ok);
    EXPECT_EQ(serial.portOpenings(), 3);
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
}

TEST_F(SerialSimTest, SilentCardGivesTheFailureTextsAfterThreeTries)
{
    sim.card(0).knobs.silent = true;
    session.timings().commandTimeoutMs = 250;
    QElapsedTimer clock;
    clock.start();
    const LinkResult r = moduleTestStart(session);
    // Three full waits of 250 ms make 750 ms; the 5 ms are slack for timer rounding. A shorter run
    // would mean that a try was cut off before its time-out.
    EXPECT_GE(clock.elapsed(), 3 * 250 - 5);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    EXPECT_EQ(r.attempts, 3);
    EXPECT_EQ(sim.countFrames(kSubModuleTestStart), 3);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text,
              G("屛地址<5>可能没有连接到控制卡或通讯线接触不好，请检查一下后,按工具栏上查找显示屏后再操作该功能。"));
    EXPECT_EQ(r.statusText, G("没找到5号显示屏"));
    EXPECT_EQ(r.statusColour, StatusColour::Red);
    EXPECT_FALSE(serial.isOpen());
}

TEST_F(SerialSimTest, ReadBackFillsTheRecord)
{
    sim.card(0).params.heightUnits = 6;
    sim.card(0).params.widthUnits = 15;
    sim.card(0).params.brightnessAndTimes[0] = 150;
    sim.card(0).knobs.splitAt = 10;   // arrives in two reads
    currentScreen().CardAddress = 4;
    const LinkResult r = readBackParameters(session);
    EXPECT_EQ(r.status, LinkStatus::Ok);
    EXPECT_TRUE(r.readBackApplied);
    const TxianshipingProp& s = currentScreen();
    // Six height units give 48 dots, eight to a unit. The width value 15 gives 256 dots, which
    // fits (15 + 1) * 16. The brightness of 150 is taken over unchanged.
    EXPECT_EQ(s.HeightIndex, 37);
    EXPECT_EQ(s.HeightDots, 48);
    EXPECT_EQ(s.WidthIndex, 79);
    EXPECT_EQ(s.WidthDots, 256);
    EXPECT_EQ(s.DayBrightness, 150);
    EXPECT_EQ(s.ModuleType, 1);
}

TEST_F(SerialSimTest, CorruptReadBackIsRetriedAndNeverApplied)
{
    // No valid answer ever comes: a short wait will do.
    session.timings().commandTimeoutMs = 150;
    sim.card(0).knobs.corruptChecksum = true;
    sim.card(0).params.heightUnits = 6;
    // The card reports six height units, which would become 48 dots. Starting from 32 therefore
    // shows up any part of the spoiled answer that reaches the screen record.
    currentScreen().HeightDots = 32;
    const LinkResult r = readBackParameters(session);
    EXPECT_EQ(r.status, LinkStatus::Failed);
    EXPECT_EQ(r.attempts, 3);
    EXPECT_FALSE(r.readBackApplied);
    EXPECT_EQ(currentScreen().HeightDots, 32);
}

TEST_F(SerialSimTest, AwkwardRepliesStillEndTheExchange)
{
    // In the late case the first wait ends at 1000 ms and the second copy goes out. The ack to the
    // first copy arrives at 1500 ms and ends the exchange with 2 attempts. The answer to the
    // second copy is due at about 2500 ms, inside the settle time of 2000 ms set below.
    struct Case {
        const char* name;
        int splitAt, delayMs;
        QByteArray garbage;
        int garbageLeadMs;
        int timeoutMs;   // short only where the test makes the answer late itself
        int attempts;
    } cases[] = {
        {"ack in 2 + 3 bytes", 2, 0, {}, 0, kGenerousMs, 1},
        // Half a time-out from either end of the second wait.
        {"late ack lands in the second wait", 0, 1500, {}, 0, 1000, 2},
        {"84 garbage bytes are thrown away first", 0, 0, QByteArray(84, 'x'), 40, kGenerousMs, 1},
    };
    // The late case's answer to its second copy comes after the exchange:
    // the settle time keeps it from the next case's frame.
    session.timings().retrySettleMs = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearLog();
        auto& k = sim.card(0).knobs;
        // All knobs go back to their defaults first, so the delay or garbage of one case does not
        // leak into the next.
        k = {};
        k.splitAt = c.splitAt;
        k.replyDelayMs = c.delayMs;
        k.garbage = c.garbage;
        k.garbageLeadMs = c.garbageLeadMs;
        session.timings().commandTimeoutMs = c.timeoutMs;
        const LinkResult r = screenPowerOn(session);
        EXPECT_EQ(r.status, LinkStatus::Ok);
        EXPECT_EQ(r.attempts, c.attempts);
    }
}

TEST_F(SerialSimTest, CardRebuildsTheSettingsItReceives)
{
    // A fatal check, since the card's parameters mean nothing if the settings were not
    // acknowledged.
    ASSERT_EQ(SendDispScreenSet(session, 0, kSubHardwareParams).status, LinkStatus::Ok);
    const auto& p = sim.card(0).params;
    EXPECT_EQ(p.heightUnits, 4);
    EXPECT_EQ(p.widthUnits, 7);
    EXPECT_EQ(p.colour, 1);
    EXPECT_EQ(p.moduleTypePlus1, 2);
    ASSERT_EQ(SendTimer(session, ClockStamp{2013, 6, 30, 0, 23, 59, 58}).status, LinkStatus::Ok);
    // The card keeps the year as two digits, 2013 becoming 13. The weekday 0 is Sunday, which 30
    // June 2013 was.
    EXPECT_EQ(sim.card(0).clock, (std::array<std::uint8_t, 7>{13, 6, 30, 0, 23, 59, 58}));
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
}

// Three lines stand in for three serial ports. They start without cards, and each test adds a card
// to the line that should answer, or to none.
class PortFinderTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        serial.setSystemPortsListed(false);
        for (SimCard& s : sims) {
            const QString p = s.openPty();
            ASSERT_FALSE(p.isEmpty());
            // paths[i] belongs to sims[i], and the tests compare the found port by that index.
            paths.push_back(p);
            serial.addExtraPort(p);
        }
        // A probe that a card answers gets a generous time-out; the tests
        // where no card answers shorten it.
        session.timings().probeTimeoutMs = 1000;
        session.timings().serialEarliestReplyMs = 0;
        session.timings().retrySettleMs = 0;
    }

    SimCard sims[3];
    std::vector<QString> paths;
    SerialPortTransport serial;
    FakeDatagramTransport udp;
    LinkSession session{serial, udp};
    LanSearch search{session};
};

TEST_F(PortFinderTest, PicksThePortWhereTheCardAnswers)
{
    sims[1].addCard(cardAt(4));
    std::vector<std::string> labels;
    const PortFinderResult r = findSerialPort(session, search, [&](const std::string& label, int) {
        labels.push_back(label);
    });
    EXPECT_EQ(r.outcome, PortFinderResult::Outcome::Found);
    EXPECT_EQ(r.port, paths[1].toStdString());
    EXPECT_EQ(currentScreen().ComPort, paths[1].toStdString());
    EXPECT_EQ(r.label, G("已经找到显示屏在") + paths[1].toStdString());
    EXPECT_EQ(r.statusText, G("已连接5号显示屏"));
    EXPECT_EQ(r.statusColour, StatusColour::Green);
    EXPECT_EQ(r.progress, 100);
    // A port without an answer costs the full three probes. The second port answers its first
    // probe and ends the search, so the third line sees no frame at all and only two progress
    // labels appear.
    EXPECT_EQ(sims[0].countFrames(kSubProbe), 3);
    EXPECT_EQ(sims[1].countFrames(kSubProbe), 1);
    EXPECT_EQ(sims[2].log().size(), 0u);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], G("探测") + paths[0].toStdString() + "......");
    EXPECT_TRUE(sims[0].problems().isEmpty() && sims[1].problems().isEmpty());
    EXPECT_FALSE(serial.isOpen());
}

TEST_F(PortFinderTest, RestoresTheOriginalPortWhenNoCardAnswers)
{
    sims[1].addCard(cardAt(7));   // answers another address only
    session.timings().probeTimeoutMs = 120;
    // COM1 is none of the offered ports, so finding it here afterwards proves that the old value
    // was put back, not that the last probed port was left standing.
    currentScreen().ComPort = "COM1";
    const PortFinderResult r = findSerialPort(session, search);
    EXPECT_EQ(r.outcome, PortFinderResult::Outcome::NotFound);
    EXPECT_EQ(currentScreen().ComPort, "COM1");
    EXPECT_EQ(r.label, G("没有找到显示屏,请检查硬件和通讯线。"));
    EXPECT_EQ(r.statusText, G("没找到5号显示屏"));
    EXPECT_EQ(r.statusColour, StatusColour::Red);
    for (SimCard& s : sims)
        EXPECT_EQ(s.countFrames(kSubProbe), 3);
}

TEST_F(PortFinderTest, AnAddressNoFrameCanCarryProbesNothing)
{
    sims[0].addCard(cardAt(4));
    // The values lie below, just above and far above what one address byte holds. With the largest
    // 32-bit value, adding one for the displayed number would overflow. The card at address 4 is
    // there to answer, so the empty logs below show that nothing was sent.
    for (const std::int32_t address : {-1, 300, std::numeric_limits<std::int32_t>::max()}) {
        currentScreen().CardAddress = address;
        currentScreen().ComPort = "COM1";
        const PortFinderResult r = findSerialPort(session, search);
        EXPECT_EQ(r.outcome, PortFinderResult::Outcome::NotFound) << address;
        EXPECT_EQ(r.label, cardAddressRefusal(currentScreen())) << address;
        EXPECT_EQ(r.statusColour, StatusColour::Red);
        EXPECT_EQ(currentScreen().ComPort, "COM1");
    }
    for (SimCard& s : sims)
        EXPECT_EQ(s.log().size(), 0u);
}

TEST_F(PortFinderTest, NoPortsAndLanMode)
{
    // A transport with no extra ports and the system's ports hidden has nothing to offer. It needs
    // a session and a search of its own, because the fixture's transport already lists three
    // ports.
    SerialPortTransport none;
    none.setSystemPortsListed(false);
    LinkSession bare(none, udp);
    LanSearch bareSearch(bare);
    PortFinderResult r = findSerialPort(bare, bareSearch);
    EXPECT_EQ(r.outcome, PortFinderResult::Outcome::NoPorts);
    EXPECT_EQ(r.label, G("电脑可能没有串口请检查后再操作。"));
    EXPECT_EQ(r.statusText, G("没找到5号显示屏"));

    // In LAN mode the same call leaves the serial ports alone and hands over to the LAN search,
    // which sends one datagram of 18 bytes here and gets no reply.
    currentScreen().CommMode = G("网口");
    udp.listen(0, nullptr);
    r = findSerialPort(session, search);
    EXPECT_EQ(r.outcome, PortFinderResult::Outcome::LanSearch);
    EXPECT_EQ(r.label, G("网络内没有查到显示屏"));
    EXPECT_EQ(r.groupPanelText, r.label);
    ASSERT_EQ(udp.sent.size(), 1u);
    EXPECT_EQ(udp.sent[0].datagram.size(), 18);
    for (SimCard& s : sims)
        EXPECT_EQ(s.log().size(), 0u);
}

} // namespace
} // namespace qm::link
