// The main window on the LAN, over real UDP sockets, against three virtual
// cards of the simulated card: the first showing of a LAN screen, the search
// timer, the find-screen dialog in LAN mode and the Ethernet configuration
// dialog. Runs only inside the private network namespace of
// scripts/netns-run; the ports are picked free.

#include <gtest/gtest.h>

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/link_texts.h"
#include "link/mainform_com_form.h"
#include "link/mainform_setpower_form.h"
#include "link/mainform_wan_form.h"
#include "link/window_link.h"
#include "mainwindow/mainform.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/timers.h"
#include "support/sim_card.h"

namespace {

namespace fs = std::filesystem;
using qm::test::LoggedFrame;
using qm::test::SimCard;
using qm::test::VirtualCard;

// The window needs a QApplication; made before any test of this binary runs,
// so the tests that need only a core application find it too.
class WidgetApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "qingmu-tests";
        static char* argv[] = {name, nullptr};
        // Never destroyed: it must outlive everything Qt keeps until exit.
        new qm::Application(argc, argv);
    }
};
[[maybe_unused]] ::testing::Environment* const kWidgetApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetApplication);

// Runs the event loop until done() or the time is up.
bool waitUntil(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::AnyIPv4, 0))
        return 0;
    return probe.localPort();
}

VirtualCard virtualCard(std::uint8_t n, const std::string& name)
{
    VirtualCard c;
    c.id = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, n};
    c.name = name;
    c.ip = {127, 0, 0, 1};
    return c;
}

class WindowLan : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Broadcasts must stay on this machine: only inside scripts/netns-run.
        if (qgetenv("QINGMU_IN_NETNS") != "1")
            GTEST_SKIP() << "needs the private network namespace of scripts/netns-run";
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "needs a widget application";
        ASSERT_TRUE(dir_.isValid());
        root_ = fs::path(dir_.path().toStdString());
        setenv("QINGMU_HOME", root_.c_str(), 1);
        qm::paths::setDataRoot(root_);
        qm::LocaleFormats::instance().resetToDefaults();
        qm::setDefaultTimerClock(&clock);
        scopedDialogs_ = std::make_unique<qm::ScopedDialogs>(dialogs);
        ASSERT_TRUE(startModel());

        sim = std::make_unique<SimCard>();
        ASSERT_TRUE(sim->startUdp(0));
        sim->addCard(virtualCard(0x51, G("一号屏")));
        sim->addCard(virtualCard(0x52, G("二号屏")));
        sim->addCard(virtualCard(0x53, "Screen 3"));
        localPort = freeUdpPort();
        ASSERT_NE(localPort, 0);
        sim->setReplyPort(localPort);
    }

    void TearDown() override
    {
        form_.reset();
        scopedDialogs_.reset();
        qm::setDefaultTimerClock(nullptr);
        qm::LocaleFormats::instance().resetToDefaults();
    }

    void writePorts(const std::string& port, const std::string& cardPort)
    {
        qm::IniFile ini(root_ / "SystemFiles" / "LedSkyview.ini");
        ASSERT_TRUE(ini.writeString("data", "port", port));
        ASSERT_TRUE(ini.writeString("data", "yuanPort", cardPort));
    }

    // Creates the window, saves a default project whose screen is on the
    // LAN, and shows the window as the program does at start-up.
    void startOnLan()
    {
        form_ = std::make_unique<TMAINForm>();
        form_->FormCreate();
        qm::link::LinkTimings& t = form_->linkParts->session.timings();
        t.searchEndTickMs = 150;
        t.configPauseMs = 100;
        form_->linkParts->search.endTimer().setInterval(t.searchEndTickMs);
        ScreenProps[0].CommMode = G("网口");
        std::string error;
        ASSERT_TRUE(form_->saveProjectTo(ProjectFilesDir + "/Project1.vmp", &error)) << error;
        form_->show();
        QCoreApplication::processEvents();
    }

    TMAINForm& f() { return *form_; }
    TMAINForm::LinkParts& link() { return *form_->linkParts; }

    int searches() const
    {
        int n = 0;
        for (const LoggedFrame& frame : sim->log())
            n += frame.kind == LoggedFrame::Kind::Search ? 1 : 0;
        return n;
    }
    bool listed(const std::string& name) const
    {
        const std::vector<std::string> items = form_->ComboBox1->Items();
        return std::find(items.begin(), items.end(), name) != items.end();
    }
    bool allFound() { return f().ComboBox1->itemCount() == 4; }

    qm::ScriptedDialogs dialogs;
    qm::SimulatedClock clock;
    std::unique_ptr<SimCard> sim;
    quint16 localPort = 0;

private:
    QTemporaryDir dir_;
    fs::path root_;
    std::unique_ptr<qm::ScopedDialogs> scopedDialogs_;
    std::unique_ptr<TMAINForm> form_;
};

TEST_F(WindowLan, FirstShowingListensAndFindsEveryCard)
{
    writePorts(std::to_string(localPort), std::to_string(sim->udpPort()));
    startOnLan();
    EXPECT_TRUE(link().udp.isListening());
    EXPECT_EQ(link().udp.listeningPort(), localPort);
    EXPECT_EQ(f().StatusBar1->panelText(qm::link::kLinkStatusPanel), "Connected");
    EXPECT_FALSE(f().ComboBox1->isHidden());
    EXPECT_TRUE(f().Combo1->isHidden());
    EXPECT_EQ(searches(), 1);

    ASSERT_TRUE(waitUntil([&] { return allFound(); }));
    EXPECT_EQ(FoundCardCount, 3);
    EXPECT_EQ(f().ComboBox1->item(0), G("群发"));
    EXPECT_EQ(f().ComboBox1->ItemIndex(), 0);
    for (const std::string& name : {G("一号屏"), G("二号屏"), std::string("Screen 3")})
        EXPECT_TRUE(listed(name)) << qm::gbk::toUtf8(name);
    EXPECT_EQ(FoundCards[0].CardId.substr(0, 15), "0A-1B-2C-3D-4E-");
    // The end of the search fills the Ethernet dialog's card list.
    ASSERT_TRUE(waitUntil([&] { return link().wanForm->CheckListBox1->itemCount() == 3; }));
    EXPECT_TRUE(sim->problems().isEmpty()) << sim->problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WindowLan, SearchTimerRepeatsWhileNothingAnswersAndSkipsDuringAnExchange)
{
    for (int i = 0; i < sim->cardCount(); ++i)
        sim->card(i).knobs.silent = true;
    writePorts(std::to_string(localPort), std::to_string(sim->udpPort()));
    startOnLan();
    ASSERT_TRUE(waitUntil([&] { return searches() == 1; }));
    {
        qm::link::LinkSession::BusyScope exchange(link().session);
        clock.advance(1000);
        QCoreApplication::processEvents();
        waitUntil([] { return false; }, 150);
        EXPECT_EQ(searches(), 1);
    }
    clock.advance(1000);
    EXPECT_TRUE(waitUntil([&] { return searches() == 2; }));
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WindowLan, FinderInLanModeCountsTheCardsAsTheyAnswer)
{
    writePorts(std::to_string(localPort), std::to_string(sim->udpPort()));
    startOnLan();
    ASSERT_TRUE(waitUntil([&] { return allFound(); }));

    f().TBXItem17->click();
    TF_com& finder = *link().comForm;
    // The request has just gone out: nothing has answered it yet.
    EXPECT_EQ(finder.Label1->Caption(), G("网络内没有查到显示屏"));
    EXPECT_EQ(f().Panel8->Caption(), G("网络内没有查到显示屏"));
    EXPECT_EQ(finder.ProgressBar1->value(), 100);
    ASSERT_TRUE(waitUntil([&] { return allFound(); }));
    EXPECT_EQ(finder.Label1->Caption(), G("查找到3台显示屏"));
    EXPECT_EQ(f().Panel8->Caption(), G("网络内查找到3台显示屏"));
    EXPECT_EQ(searches(), 2);
}

TEST_F(WindowLan, ConfigurationDialogRenamesTheCard)
{
    writePorts(std::to_string(localPort), std::to_string(sim->udpPort()));
    startOnLan();
    TWan_Form& wan = *link().wanForm;
    ASSERT_TRUE(waitUntil([&] { return wan.CheckListBox1->itemCount() == 3; }));

    int picked = -1;
    dialogs.answerForm([&](QDialog&) {
        EXPECT_FALSE(wan.Button2->isEnabled());
        wan.CheckListBox1->setItemIndex(1);
        wan.CheckListBox1Click(qm::Sender::of(*wan.CheckListBox1));
        EXPECT_TRUE(wan.Button2->isEnabled());
        EXPECT_EQ(wan.Edit1->Text(), FoundCards[1].CardName);
        EXPECT_EQ(wan.e_ip1->Text(), "127");
        EXPECT_EQ(wan.e_ip4->Text(), "1");
        EXPECT_EQ(wan.Edit3->Text(), "");
        for (int i = 0; i < sim->cardCount(); ++i)
            if (sim->card(i).name == FoundCards[1].CardName)
                picked = i;
        wan.Edit1->setText(G("新名字"));
        wan.Button2->Click();
        return qm::ModalResult::Cancel;
    });
    wan.execute();
    ASSERT_GE(picked, 0);
    EXPECT_EQ(sim->card(picked).configurations, 1);
    EXPECT_EQ(sim->card(picked).name, G("新名字"));
    // The search after the configuration shows the card under its new name.
    ASSERT_TRUE(waitUntil([&] { return listed(G("新名字")) && allFound(); }));
    EXPECT_EQ(currentScreen().IpAddr[1], 127);
    EXPECT_EQ(currentScreen().IpAddr[4], 1);
    EXPECT_TRUE(sim->problems().isEmpty()) << sim->problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WindowLan, TimedPowerGoesToEveryFoundCard)
{
    writePorts(std::to_string(localPort), std::to_string(sim->udpPort()));
    startOnLan();
    ASSERT_TRUE(waitUntil([&] { return allFound(); }));
    ASSERT_EQ(f().ComboBox1->ItemIndex(), 0);   // "群发": every found card
    sim->clearLog();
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
    f().TBXItem55->click();
    for (int i = 0; i < sim->cardCount(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray& frame = sim->card(i).lastParameterFrame;
        ASSERT_EQ(frame.size(), 265);
        EXPECT_EQ(static_cast<std::uint8_t>(frame[2]), 12);
        const std::vector<int> times = {frame[24], frame[25], frame[26], frame[27]};
        EXPECT_EQ(times, (std::vector<int>{6, 5, 23, 40}));
    }
    EXPECT_TRUE(sim->problems().isEmpty()) << sim->problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WindowLan, AListenerThatCannotStartIsReportedAndTheWindowComesUp)
{
    writePorts("not-a-port", "not-a-port");
    startOnLan();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
    EXPECT_NE(dialogs.boxes()[0].request.text.find("not-a-port"), std::string::npos);
    EXPECT_FALSE(link().udp.isListening());
    // The rest of the first showing ran.
    EXPECT_TRUE(f().Timer1->Enabled());
    EXPECT_EQ(searches(), 0);
}

} // namespace

#else

TEST(WindowLan, NeedsTheMainWindowLibrary)
{
    GTEST_SKIP() << "built without the main window library";
}

#endif
