// The main window on the LAN, over real UDP sockets, against three virtual
// cards of the simulated card: the first showing of a LAN screen, the search
// timer, the find-screen dialog in LAN mode and the Ethernet configuration
// dialog. Runs only inside the private network namespace of
// scripts/netns-run; the ports are picked free.

#include <gtest/gtest.h>

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <algorithm>
#include <string>
#include <vector>

#include "window/link/link_commands.h"
#include "link/link_texts.h"
#include "window/link/com_form.h"
#include "window/link/setpower_form.h"
#include "window/link/wan_form.h"
#include "window/link/window_link.h"
#include "platform/widgets/timers.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

using qm::test::LoggedFrame;
using qm::test::VirtualCard;
using qm::test::lanCard;
using qm::test::waitUntil;

// Three cards; each test writes the ports and starts the window itself.
class WindowLan : public qm::test::UdpWindowTest {
protected:
    std::vector<VirtualCard> cards() const override
    {
        return {lanCard(0x51, G("一号屏")), lanCard(0x52, G("二号屏")), lanCard(0x53, "Screen 3")};
    }

    void tuneTimings(qm::link::LinkTimings& t) const override
    {
        // The base call keeps the early end of a search (150 ms), which fills the Ethernet
        // dialog's card list.
        UdpWindowTest::tuneTimings(t);
        t.configPauseMs = 100;
    }

    // Counts over the whole log since the start or the last clearLog(), so the tests compare
    // running totals, with the first showing's search included.
    int searches() const
    {
        int n = 0;
        for (const LoggedFrame& frame : sim.log())
            n += frame.kind == LoggedFrame::Kind::Search ? 1 : 0;
        return n;
    }
    // An exact byte comparison: a Chinese name has to be passed through G() to match.
    bool listed(const std::string& name) const
    {
        const std::vector<std::string> items = form_->docks->ComboBox1->Items();
        return std::find(items.begin(), items.end(), name) != items.end();
    }
    // Four entries: the "群发" entry at index 0 plus one for each of the three cards.
    bool allFound() { return f().docks->ComboBox1->itemCount() == 4; }
};

TEST_F(WindowLan, FirstShowingListensAndFindsEveryCard)
{
    writePorts(std::to_string(localPort), std::to_string(sim.udpPort()));
    startOnLan();
    EXPECT_TRUE(link().udp.isListening());
    EXPECT_EQ(link().udp.listeningPort(), localPort);
    EXPECT_EQ(f().docks->StatusBar1->panelText(qm::window::kLinkStatusPanel), "Connected");
    EXPECT_FALSE(f().docks->ComboBox1->isHidden());
    EXPECT_TRUE(f().docks->Combo1->isHidden());
    // The simulated clock stands still in this test, so the repeating search timer adds nothing to
    // the one search of the showing.
    EXPECT_EQ(searches(), 1);

    ASSERT_TRUE(waitUntil([&] { return allFound(); }));
    EXPECT_EQ(FoundCardCount, 3);
    EXPECT_EQ(f().docks->ComboBox1->item(0), G("群发"));
    EXPECT_EQ(f().docks->ComboBox1->ItemIndex(), 0);
    for (const std::string& name : {G("一号屏"), G("二号屏"), std::string("Screen 3")})
        EXPECT_TRUE(listed(name)) << qm::gbk::toUtf8(name);
    // Five id bytes of three characters each make 15. The last byte is left out because any of the
    // three cards may have answered first.
    EXPECT_EQ(FoundCards[0].CardId.substr(0, 15), "0A-1B-2C-3D-4E-");
    // The end of the search fills the Ethernet dialog's card list.
    ASSERT_TRUE(waitUntil([&] { return link().wanForm->CheckListBox1->itemCount() == 3; }));
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WindowLan, SearchTimerRepeatsWhileNothingAnswersAndSkipsDuringAnExchange)
{
    // Silenced before the window starts, so that even the first search stays unanswered.
    for (int i = 0; i < sim.cardCount(); ++i)
        sim.card(i).knobs.silent = true;
    writePorts(std::to_string(localPort), std::to_string(sim.udpPort()));
    startOnLan();
    ASSERT_TRUE(waitUntil([&] { return searches() == 1; }));
    {
        // Marks the session busy until the end of this block; the timer tick that falls due inside
        // it must not send a search.
        qm::link::LinkSession::BusyScope exchange(link().session);
        clock.advance(1000);
        QCoreApplication::processEvents();
        // The condition is never true, so this simply runs events for 150 ms of real time, enough
        // for a wrongly sent search to reach the log before it is counted.
        waitUntil([] { return false; }, 150);
        EXPECT_EQ(searches(), 1);
    }
    // The scope has ended, so this tick does search: one from the showing, none from the skipped
    // tick and one now make 2.
    clock.advance(1000);
    EXPECT_TRUE(waitUntil([&] { return searches() == 2; }));
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WindowLan, FinderInLanModeCountsTheCardsAsTheyAnswer)
{
    writePorts(std::to_string(localPort), std::to_string(sim.udpPort()));
    startOnLan();
    ASSERT_TRUE(waitUntil([&] { return allFound(); }));

    f().menus->TBXItem17->click();
    TF_com& finder = *link().comForm;
    // The request has just gone out: nothing has answered it yet.
    EXPECT_EQ(finder.Label1->Caption(), G("网络内没有查到显示屏"));
    EXPECT_EQ(f().docks->Panel8->Caption(), G("网络内没有查到显示屏"));
    EXPECT_EQ(finder.ProgressBar1->value(), 100);
    // waitUntil tests its condition before it handles any event, so this relies on the click
    // having emptied the list. With the four old entries still there it would return at once and
    // the label would not yet show the count.
    ASSERT_TRUE(waitUntil([&] { return allFound(); }));
    EXPECT_EQ(finder.Label1->Caption(), G("查找到3台显示屏"));
    EXPECT_EQ(f().docks->Panel8->Caption(), G("网络内查找到3台显示屏"));
    // One search from the first showing and one from the finder.
    EXPECT_EQ(searches(), 2);
}

TEST_F(WindowLan, ConfigurationDialogRenamesTheCard)
{
    writePorts(std::to_string(localPort), std::to_string(sim.udpPort()));
    startOnLan();
    TWan_Form& wan = *link().wanForm;
    ASSERT_TRUE(waitUntil([&] { return wan.CheckListBox1->itemCount() == 3; }));

    int picked = -1;
    // Queued before execute() because the dialog is modal: the script runs while it is open, and
    // the returned Cancel closes it.
    dialogs.answerForm([&](QDialog&) {
        EXPECT_FALSE(wan.Button2->isEnabled());
        wan.CheckListBox1->setItemIndex(1);
        wan.CheckListBox1Click(qm::Sender::of(*wan.CheckListBox1));
        EXPECT_TRUE(wan.Button2->isEnabled());
        EXPECT_EQ(wan.Edit1->Text(), FoundCards[1].CardName);
        EXPECT_EQ(wan.e_ip1->Text(), "127");
        EXPECT_EQ(wan.e_ip4->Text(), "1");
        EXPECT_EQ(wan.Edit3->Text(), "");
        // The order of answers need not be the order of the simulated cards, so the chosen row is
        // traced to its card by name. This has to happen before Button2 sends the new name.
        for (int i = 0; i < sim.cardCount(); ++i)
            if (sim.card(i).name == FoundCards[1].CardName)
                picked = i;
        wan.Edit1->setText(G("新名字"));
        wan.Button2->Click();
        return qm::ModalResult::Cancel;
    });
    wan.execute();
    // Still -1 if the script never ran or no name matched; stopping here keeps it from being used
    // as an index.
    ASSERT_GE(picked, 0);
    EXPECT_EQ(sim.card(picked).configurations, 1);
    EXPECT_EQ(sim.card(picked).name, G("新名字"));
    // The search after the configuration shows the card under its new name.
    ASSERT_TRUE(waitUntil([&] { return listed(G("新名字")) && allFound(); }));
    EXPECT_EQ(currentScreen().IpAddr[1], 127);
    EXPECT_EQ(currentScreen().IpAddr[4], 1);
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WindowLan, TimedPowerGoesToEveryFoundCard)
{
    writePorts(std::to_string(localPort), std::to_string(sim.udpPort()));
    startOnLan();
    ASSERT_TRUE(waitUntil([&] { return allFound(); }));
    ASSERT_EQ(f().docks->ComboBox1->ItemIndex(), 0);   // "群发": every found card
    sim.clearLog();
    // Four different values, so that swapped hours and minutes or swapped on and off times would
    // show in the frame.
    currentScreen().PowerOnHour = 6;
    currentScreen().PowerOnMinute = 5;
    currentScreen().PowerOffHour = 23;
    currentScreen().PowerOffMinute = 40;
    dialogs.answerForm([&](QDialog& d) {
        auto& power = dynamic_cast<TFSETPOWER&>(d);
        power.Button1->Click();
        EXPECT_TRUE(power.Button1->isEnabled());
        return qm::ModalResult::Cancel;
    });
    // Returns only after the scripted dialog has closed, so the frames can be read below without
    // waiting.
    f().menus->TBXItem55->click();
    for (int i = 0; i < sim.cardCount(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray& frame = sim.card(i).lastParameterFrame;
        // Must stop the test on a mismatch, since the bytes up to index 27 are read next.
        ASSERT_EQ(frame.size(), 265);
        EXPECT_EQ(static_cast<std::uint8_t>(frame[2]), 12);
        // On hour, on minute, off hour, off minute, each as a plain binary byte: 23 is sent as 23,
        // not as 0x23.
        const std::vector<int> times = {frame[24], frame[25], frame[26], frame[27]};
        EXPECT_EQ(times, (std::vector<int>{6, 5, 23, 40}));
    }
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WindowLan, AListenerThatCannotStartIsReportedAndTheWindowComesUp)
{
    writePorts("not-a-port", "not-a-port");
    startOnLan();
    // Fatal on purpose: the lines below index the first box.
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
    EXPECT_NE(dialogs.boxes()[0].request.text.find("not-a-port"), std::string::npos);
    EXPECT_FALSE(link().udp.isListening());
    // The rest of the first showing ran.
    EXPECT_TRUE(f().panels.link->Timer1->Enabled());
    // Without a listener no search goes out at the showing, although the timer is enabled; the
    // clock is not advanced, so no later tick is covered.
    EXPECT_EQ(searches(), 0);
}

} // namespace

#else

// Takes the place of the whole suite when the macro is not defined, so the run reports a skip
// instead of having no tests.
TEST(WindowLan, NeedsTheMainWindowLibrary)
{
    GTEST_SKIP() << "built without the main window library";
}

#endif
