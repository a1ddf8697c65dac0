// The hardware settings dialog's send over UDP to two cards of the
// simulated card: the broadcast entry reaches both, a picked card only
// itself, and the frame carries the picked card's address. Runs only inside
// the private network namespace of scripts/netns-run.

#include <gtest/gtest.h>

#if defined(QINGMU_WINDOW_TESTS)

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <filesystem>
#include <functional>
#include <memory>

#include "link/classic_frames.h"
#include "link/mainform_manager_form.h"
#include "link/mainform_settings_form.h"
#include "link/window_link.h"
#include "mainwindow/mainform.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/timers.h"
#include "support/sim_card.h"

namespace {

namespace fs = std::filesystem;

bool waitFor(const std::function<bool()>& done, int ms = 3000)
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

class HardwareUdp : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qgetenv("QINGMU_IN_NETNS") != "1")
            GTEST_SKIP() << "needs the private network namespace of scripts/netns-run";
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "needs a widget application";
        ASSERT_TRUE(dir_.isValid());
        root_ = fs::path(dir_.path().toStdString());
        setenv("QINGMU_HOME", root_.c_str(), 1);
        qm::paths::setDataRoot(root_);
        qm::LocaleFormats::instance().resetToDefaults();
        qm::setDefaultTimerClock(&clock_);
        scoped_ = std::make_unique<qm::ScopedDialogs>(dialogs);
        ASSERT_TRUE(startModel());

        sim = std::make_unique<qm::test::SimCard>();
        ASSERT_TRUE(sim->startUdp(0));
        for (std::uint8_t n : {0x61, 0x62}) {
            qm::test::VirtualCard c;
            c.id = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, n};
            c.name = "card" + std::to_string(n);
            sim->addCard(c);
        }
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
        const quint16 localPort = probe.localPort();
        probe.close();
        sim->setReplyPort(localPort);
        qm::IniFile ini(root_ / "SystemFiles" / "LedSkyview.ini");
        ASSERT_TRUE(ini.writeString("data", "port", std::to_string(localPort)));
        ASSERT_TRUE(ini.writeString("data", "yuanPort", std::to_string(sim->udpPort())));

        form_ = std::make_unique<TMAINForm>();
        form_->FormCreate();
        qm::link::LinkTimings& t = form_->linkParts->session.timings();
        t.searchEndTickMs = 150;
        form_->linkParts->search.endTimer().setInterval(t.searchEndTickMs);
        ScreenProps[0].CommMode = G("网口");
        std::string error;
        ASSERT_TRUE(form_->saveProjectTo(ProjectFilesDir + "/Project1.vmp", &error)) << error;
        form_->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitFor([&] { return form_->ComboBox1->itemCount() == 3; }));
    }

    void TearDown() override
    {
        form_.reset();
        scoped_.reset();
        qm::setDefaultTimerClock(nullptr);
        qm::LocaleFormats::instance().resetToDefaults();
    }

    // Opens the settings, picks `entry` in the dialog's found-screen list and sends.
    void sendWithEntry(int entry)
    {
        for (int i = 0; i < sim->cardCount(); ++i)
            sim->card(i).lastParameterFrame.clear();
        dialogs.answerForm([](QDialog& d) {
            auto& prompt = static_cast<TFMANA&>(d);
            prompt.Edit1->setText("735");
            prompt.Button1->Click();
            return prompt.modalResult();
        });
        dialogs.answerForm([entry](QDialog& d) {
            auto& set = static_cast<TF_SET1&>(d);
            EXPECT_EQ(set.ComboBox8->itemCount(), 3);
            set.ComboBox8->setItemIndex(entry);
            set.ComboBox8Change(qm::Sender::of(*set.ComboBox8));
            set.BitBtn8->Click();
            return qm::ModalResult::Cancel;
        });
        form_->TBXItem16->click();
    }
    int simIndexOf(int foundIndex) const
    {
        for (int i = 0; i < sim->cardCount(); ++i)
            if (sim->card(i).name == FoundCards[static_cast<std::size_t>(foundIndex)].CardName)
                return i;
        return -1;
    }

    qm::ScriptedDialogs dialogs;
    std::unique_ptr<qm::test::SimCard> sim;
    std::unique_ptr<TMAINForm> form_;

private:
    qm::SimulatedClock clock_;
    QTemporaryDir dir_;
    fs::path root_;
    std::unique_ptr<qm::ScopedDialogs> scoped_;
};

TEST_F(HardwareUdp, TheBroadcastEntryReachesBothCardsAPickedCardOnlyItself)
{
    sendWithEntry(0);
    EXPECT_TRUE(form_->linkParts->lastResult.ok());
    for (int i = 0; i < sim->cardCount(); ++i)
        EXPECT_FALSE(sim->card(i).lastParameterFrame.isEmpty()) << i;

    for (const int entry : {1, 2}) {
        SCOPED_TRACE(entry);
        sendWithEntry(entry);
        EXPECT_TRUE(form_->linkParts->lastResult.ok());
        const int picked = simIndexOf(entry - 1);
        ASSERT_GE(picked, 0);
        for (int i = 0; i < sim->cardCount(); ++i)
            EXPECT_EQ(sim->card(i).lastParameterFrame.isEmpty(), i != picked) << i;
        const QByteArray frame = sim->card(picked).lastParameterFrame;
        ASSERT_EQ(frame.size(), 265);
        const auto ip = FoundCards[static_cast<std::size_t>(entry - 1)].Ip;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(static_cast<std::uint8_t>(frame[141 + k]), ip[static_cast<std::size_t>(k)]);
        EXPECT_EQ(frame[4], 2);   // LAN
    }
    EXPECT_TRUE(sim->problems().isEmpty()) << sim->problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace

#else

TEST(HardwareUdp, NeedsTheMainWindowLibrary)
{
    GTEST_SKIP() << "built without the main window library";
}

#endif
