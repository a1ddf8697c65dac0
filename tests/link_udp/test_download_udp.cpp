// The download over UDP, end to end: a started main window whose screen is
// on the LAN finds the simulated card, then downloads a project with text,
// digital-clock and countdown areas and running borders (series 0 and 1).
// Runs only inside the private network namespace of scripts/netns-run. The
// frames each case's card received are left in $QINGMU_ARTIFACTS/<case>.hex.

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
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/link_texts.h"
#include "link/window_link.h"
#include "mainwindow/editor_renderers.h"
#include "mainwindow/mainform.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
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

// The window needs a QApplication before any test of this binary runs.
class DownloadApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "qingmu-tests";
        static char* argv[] = {name, nullptr};
        new qm::Application(argc, argv);   // outlives everything Qt keeps until exit
    }
};
[[maybe_unused]] ::testing::Environment* const kDownloadApplication =
    ::testing::AddGlobalTestEnvironment(new DownloadApplication);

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
    return probe.bind(QHostAddress::AnyIPv4, 0) ? probe.localPort() : 0;
}

std::string hexLine(const QByteArray& bytes)
{
    return bytes.toHex().toUpper().toStdString();
}

std::string artifactsDir()
{
    const char* dir = std::getenv("QINGMU_ARTIFACTS");
    return dir && *dir ? dir : QINGMU_TEST_ARTIFACTS;
}

// The card's side: the frames of the classic datagrams (the first copy of
// each) and the image and table they rebuild.
struct Received {
    std::vector<QByteArray> frames;
    std::vector<std::uint8_t> image, table;
    int copies = 0;
};
Received received(const SimCard& sim)
{
    Received r;
    for (const LoggedFrame& f : sim.log()) {
        if (f.kind != LoggedFrame::Kind::Classic)
            continue;
        ++r.copies;
        if (f.copy != 0)
            continue;
        const QByteArray frame = f.raw.mid(13);
        r.frames.push_back(frame);
        const auto at = [&](int i) { return static_cast<std::uint8_t>(frame[i]); };
        std::vector<std::uint8_t>* target = f.sub == 10 ? &r.image : f.sub == 8 ? &r.table : nullptr;
        if (!target)
            continue;
        const std::size_t offset = f.sub == 10
                                       ? (static_cast<std::size_t>(at(6) * 256 + at(7)) - 1) * 4096 + (at(8) - 1u) * 256
                                       : (at(5) - 1u) * 256;
        if (target->size() < offset + 256)
            target->resize(offset + 256);
        std::copy(frame.begin() + 9, frame.end(), target->begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return r;
}

class DownloadUdp : public ::testing::TestWithParam<int> {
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
        qm::setDefaultTimerClock(&clock);
        scopedDialogs_ = std::make_unique<qm::ScopedDialogs>(dialogs);
        ASSERT_TRUE(startModel());

        ASSERT_TRUE(sim.startUdp(0));
        VirtualCard card;
        card.id = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x61};
        card.name = G("一号屏");
        sim.addCard(card);
        const quint16 localPort = freeUdpPort();
        ASSERT_NE(localPort, 0);
        sim.setReplyPort(localPort);
        qm::IniFile ini(root_ / "SystemFiles" / "LedSkyview.ini");
        ASSERT_TRUE(ini.writeString("data", "port", std::to_string(localPort)));
        ASSERT_TRUE(ini.writeString("data", "yuanPort", std::to_string(sim.udpPort())));

        // A saved LAN screen: the first showing listens and finds the card.
        form_ = std::make_unique<TMAINForm>();
        form_->FormCreate();
        qm::link::LinkTimings& t = form_->linkParts->session.timings();
        t.commandTimeoutMs = 250;
        t.lanPageTimeoutMs = 200;
        t.searchEndTickMs = 60;
        form_->linkParts->search.endTimer().setInterval(t.searchEndTickMs);
        ScreenProps[0].CommMode = G("网口");
        std::string error;
        ASSERT_TRUE(form_->saveProjectTo(ProjectFilesDir + "/Project1.vmp", &error)) << error;
        form_->show();
        form_->setRenderers(std::make_unique<EditorRenderers>());
        ASSERT_TRUE(waitUntil([&] { return FoundCardCount == 1 && f().ComboBox1->itemCount() == 2; }));
        dialogs.clear();
        sim.clearLog();
    }

    void TearDown() override
    {
        form_.reset();
        scopedDialogs_.reset();
        qm::setDefaultTimerClock(nullptr);
        qm::LocaleFormats::instance().resetToDefaults();
    }

    TMAINForm& f() { return *form_; }
    int series() const { return GetParam(); }

    // Screen 1 on the LAN, 128 x 48, one program with a text area, a digital
    // clock and a countdown inside a running border (and an area border
    // round the countdown on series 1), as the operator leaves it.
    void project()
    {
        qm::TTreeModel& items = f().RzCheckTree1->Items();
        f().ClearXianshiping();
        items.clear();
        resizeScreens(0);
        resizeScreens(1);
        ScreenCount = 1;
        xitongchushihuaxianshiping(1);
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 128;
        x.HeightDots = 48;
        x.CommMode = G("网口");
        x.CardFamily = series();
        CardSeries = series();
        x.ProgramCount = 1;
        TjiemuProp& j = x.Programs[1];
        j.AreaCount = 0;
        j.BorderName = "Y4-3-01";
        j.BorderHeight = 4;
        qm::TTreeNode* programNode = items.addChild(items.addChild(nullptr, x.ScreenName), j.ProgramName);
        const auto area = [&](int type, int ax, int ay, int w, int h) {
            const int a = ++j.AreaCount;
            initAreaForType(1, 1, a, AreaTypeNames[type]);
            j.AreaType[a] = AreaTypeNames[type];
            j.AreaName[a] = AreaTypeNames[type] + "-" + std::to_string(a);
            j.AreaX[a] = ax;
            j.AreaY[a] = ay;
            j.AreaWidth[a] = w;
            j.AreaHeight[a] = h;
            items.addChild(programNode, j.AreaName[a]);
            return a;
        };
        j.AreaText[area(1, 0, 0, 64, 16)] = "LAN 1";
        area(8, 64, 0, 56, 16);
        const int countdown = area(10, 0, 16, 120, 24);
        j.AreaTargetDate[countdown] = "2099-1-1";
        j.AreaTargetTime[countdown] = "12:00:00";
        if (series() == 1) {
            j.AreaBorderName[countdown] = "Y4-3-01";
            j.AreaBorderHeight[countdown] = 4;
        }
        f().RzCheckTree1->setSelected(programNode);
        f().RzCheckTree1MouseDown(f().self());
    }

    void download(const std::string& name)
    {
        f().TBXItem7->click();
        fs::create_directories(artifactsDir());
        std::ofstream out(fs::path(artifactsDir()) / ("udp_" + name + "_series" + std::to_string(series()) + ".hex"),
                          std::ios::trunc);
        for (const LoggedFrame& frame : sim.log())
            if (frame.kind == LoggedFrame::Kind::Classic)
                out << hexLine(frame.raw.mid(13)) << '\n';
    }

    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : dialogs.boxes())
            texts.push_back(b.request.text);
        return texts;
    }

    std::string lanFailure() const { return G("群发") + qm::link::linkTexts().lanFailureBox; }

    qm::ScriptedDialogs dialogs;
    qm::SimulatedClock clock;
    SimCard sim;

private:
    QTemporaryDir dir_;
    fs::path root_;
    std::unique_ptr<qm::ScopedDialogs> scopedDialogs_;
    std::unique_ptr<TMAINForm> form_;
};

TEST_P(DownloadUdp, TheCardRebuildsTheGeneratedImageAndTable)
{
    project();
    download("success");
    const TMAINForm::GeneratedDownload& g = f().generated;
    ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
    EXPECT_TRUE(dialogs.boxes().empty()) << qm::gbk::toUtf8(boxTexts().front());
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    const Received r = received(sim);
    const std::size_t pages = g.image.size() / 4096;
    ASSERT_GT(pages, 1u);
    ASSERT_EQ(r.frames.size(), 1 + 16 * pages + 1);
    EXPECT_EQ(r.copies, static_cast<int>(r.frames.size()));
    for (std::size_t i = 0; i < r.frames.size(); ++i)
        EXPECT_EQ(r.frames[i], QByteArray(reinterpret_cast<const char*>(g.frames.data() + i * 265), 265))
            << "frame " << i;
    EXPECT_EQ(r.image, g.image);
    EXPECT_EQ(r.table, g.table);
    EXPECT_TRUE(f().lastDownload.done);
    EXPECT_EQ(GenMode, 0);
}

TEST_P(DownloadUdp, ALostDataFrameSendsNoTable)
{
    project();
    sim.card(0).knobs.dropFirstCopies[3] = 2;   // the third data frame, both tries
    download("lost_frame");
    EXPECT_EQ(sim.countFrames(8), 0);
    EXPECT_EQ(sim.countFrames(10), 2 + 2);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{lanFailure(), G("数据通讯不稳定")}));
    EXPECT_FALSE(f().lastDownload.done);
    EXPECT_EQ(f().PagesAcked, 2);
    EXPECT_EQ(GenMode, 0);
}

TEST_P(DownloadUdp, ASilentCardFailsAfterItsTries)
{
    project();
    sim.card(0).knobs.silent = true;
    QElapsedTimer elapsed;
    elapsed.start();
    download("silent");
    EXPECT_GE(elapsed.elapsed(), 3 * 250 + 2 * 200 - 10);
    EXPECT_EQ(sim.countFrames(79), 3);
    EXPECT_EQ(sim.countFrames(10), 2);
    EXPECT_EQ(sim.countFrames(8), 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{lanFailure(), lanFailure(), G("数据通讯不稳定")}));
    EXPECT_FALSE(f().lastDownload.done);
    EXPECT_EQ(GenMode, 0);
}

INSTANTIATE_TEST_SUITE_P(Series, DownloadUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Series" + std::to_string(info.param); });

} // namespace

#endif
