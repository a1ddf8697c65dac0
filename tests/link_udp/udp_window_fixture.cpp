#include "udp_window_fixture.h"

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <QApplication>
#include <QElapsedTimer>
#include <QUdpSocket>

#include <cstdlib>

#include "window/link/window_link.h"
#include "window/main/editor_renderers.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dispatch.h"
#include "window/dock_parts.h"

namespace qm::test {

namespace {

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

} // namespace

bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::AnyIPv4, 0) ? probe.localPort() : 0;
}

VirtualCard lanCard(std::uint8_t last, const std::string& name)
{
    VirtualCard c;
    c.id = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, last};
    c.name = name;
    c.ip = {127, 0, 0, 1};
    return c;
}

void UdpWindowTest::SetUp()
{
    // Broadcasts must stay on this machine: only inside scripts/netns-run.
    if (qgetenv("QINGMU_IN_NETNS") != "1")
        GTEST_SKIP() << "needs the private network namespace of scripts/netns-run";
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "needs a widget application";
    ASSERT_TRUE(dir_.isValid());
    root_ = std::filesystem::path(dir_.path().toStdString());
    setenv("QINGMU_HOME", root_.c_str(), 1);
    qm::paths::setDataRoot(root_);
    qm::LocaleFormats::instance().resetToDefaults();
    qm::setDefaultTimerClock(&clock);
    scopedDialogs_ = std::make_unique<qm::ScopedDialogs>(dialogs);
    ASSERT_TRUE(startModel());

    ASSERT_TRUE(sim.startUdp(0));
    for (const VirtualCard& card : cards())
        sim.addCard(card);
    localPort = freeUdpPort();
    ASSERT_NE(localPort, 0);
    sim.setReplyPort(localPort);
}

void UdpWindowTest::TearDown()
{
    form_.reset();
    scopedDialogs_.reset();
    qm::setDefaultTimerClock(nullptr);
    qm::LocaleFormats::instance().resetToDefaults();
}

void UdpWindowTest::tuneTimings(qm::link::LinkTimings& t) const
{
    t.searchEndTickMs = 150;
}

void UdpWindowTest::writePorts(const std::string& port, const std::string& cardPort)
{
    qm::IniFile ini(root_ / "SystemFiles" / "LedSkyview.ini");
    ASSERT_TRUE(ini.writeString("data", "port", port));
    ASSERT_TRUE(ini.writeString("data", "yuanPort", cardPort));
}

void UdpWindowTest::startOnLan()
{
    form_ = std::make_unique<TMAINForm>();
    form_->FormCreate();
    qm::link::LinkTimings& t = form_->linkParts->session.timings();
    tuneTimings(t);
    form_->linkParts->search.endTimer().setInterval(t.searchEndTickMs);
    ScreenProps[0].CommMode = G("网口");
    std::string error;
    ASSERT_TRUE(form_->saveProjectTo(ProjectFilesDir + "/Project1.vmp", &error)) << error;
    form_->show();
    afterShow();
    QCoreApplication::processEvents();
}

void UdpWindowTest::startAndFindEveryCard()
{
    writePorts(std::to_string(localPort), std::to_string(sim.udpPort()));
    if (HasFatalFailure())
        return;
    startOnLan();
    if (HasFatalFailure())
        return;
    const int cards = sim.cardCount();
    ASSERT_TRUE(waitUntil([&] { return FoundCardCount == cards && f().docks->ComboBox1->itemCount() == cards + 1; }));
}

void UdpDownloadTest::SetUp()
{
    UdpWindowTest::SetUp();
    if (!ready())
        return;
    // A saved LAN screen: the first showing listens and finds the cards.
    startAndFindEveryCard();
    if (!ready())
        return;
    dialogs.clear();
    sim.clearLog();
}

void UdpDownloadTest::tuneTimings(qm::link::LinkTimings& t) const
{
    // The cards answer: exchanges keep the program's generous time-outs (a
    // test that silences a card shortens them); a copy a card leaves
    // unanswered is never answered later.
    UdpWindowTest::tuneTimings(t);
    t.retrySettleMs = 0;
}

void UdpDownloadTest::afterShow()
{
    f().setRenderers(std::make_unique<EditorRenderers>(f().panels));
}

TxianshipingProp& UdpDownloadTest::oneLanScreen(int width, int height)
{
    f().ClearXianshiping();
    f().docks->RzCheckTree1->Items().clear();
    resizeScreens(0);
    resizeScreens(1);
    ScreenCount = 1;
    xitongchushihuaxianshiping(1);
    TxianshipingProp& x = ScreenProps[0];
    x.WidthDots = width;
    x.HeightDots = height;
    x.CommMode = G("网口");
    x.CardFamily = series();
    CardSeries = series();
    return x;
}

} // namespace qm::test

#endif
