// A program with a picture area and an animation area downloaded over UDP
// to the simulated card, series 0 and 1: every page of each media area that
// the card rebuilt shows its frame bitmap as the image code lights the
// colour planes. Runs only inside the private network namespace of
// scripts/netns-run.

#include <gtest/gtest.h>

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generate/media_fixtures.h"
#include "link/window_link.h"
#include "mainwindow/editor_renderers.h"
#include "mainwindow/mainform.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/ini_file.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/timers.h"
#include "platform/work_bitmaps.h"
#include "support/card_rebuild.h"
#include "support/sim_card.h"

namespace {

namespace fs = std::filesystem;
using qm::test::SimCard;
using qm::test::VirtualCard;

// The window needs a QApplication before any test of this binary runs.
class MediaUdpApplication : public ::testing::Environment {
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
[[maybe_unused]] ::testing::Environment* const kMediaUdpApplication =
    ::testing::AddGlobalTestEnvironment(new MediaUdpApplication);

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

QImage frameFile(int a, int k)
{
    std::string error;
    QImage image = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaFrame(0, 1, a, k)), &error);
    EXPECT_FALSE(image.isNull()) << error;
    return image;
}

class MediaDownloadUdp : public ::testing::TestWithParam<int> {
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
        card.id = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x62};
        card.name = G("媒体屏");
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
        t.lanPageTimeoutMs = 1000;
        t.retrySettleMs = 0;
        t.searchEndTickMs = 150;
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

    // Screen 1 on the LAN, 128 x 32, three colours: program 1 with a
    // gradient picture and a five-frame GIF animation, program 2 with a
    // text area, which the operator looks at.
    void project()
    {
        const fs::path media = root_ / "media";
        fs::create_directories(media);
        ASSERT_TRUE(qmtest::convert({"-size", "48x24", "gradient:rgb(0,40,255)-rgb(40,0,0)",
                                     "BMP3:" + QString::fromStdString((media / "gradient.bmp").string())}));
        ASSERT_TRUE(qmtest::makeGif(media / "five.gif", 5, 32, 16));

        qm::TTreeModel& items = f().RzCheckTree1->Items();
        f().ClearXianshiping();
        items.clear();
        resizeScreens(0);
        resizeScreens(1);
        ScreenCount = 1;
        xitongchushihuaxianshiping(1);
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 128;
        x.HeightDots = 32;
        x.ColorTypeText = SThreeColor;
        x.CommMode = G("网口");
        x.CardFamily = series();
        CardSeries = series();
        x.ProgramCount = 2;
        chushihuajiemu(1, 2);
        qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
        std::vector<qm::TTreeNode*> programNodes;
        for (int p = 1; p <= 2; ++p) {
            x.Programs[p].ProgramName = G("节目") + std::to_string(p);
            x.Programs[p].AreaCount = 0;
            programNodes.push_back(items.addChild(screenNode, x.Programs[p].ProgramName));
        }
        const auto area = [&](int p, const std::string& type, int ax, int w, const std::string& file) {
            TjiemuProp& j = x.Programs[p];
            const int a = ++j.AreaCount;
            initAreaForType(1, p, a, type);
            j.AreaType[a] = type;
            j.AreaName[a] = type + "-" + std::to_string(a);
            j.AreaFile[a] = file;
            j.AreaX[a] = ax;
            j.AreaY[a] = 0;
            j.AreaWidth[a] = w;
            j.AreaHeight[a] = 32;
            items.addChild(programNodes[static_cast<std::size_t>(p - 1)], j.AreaName[a]);
            return a;
        };
        picture = area(1, STypePicture, 0, 64, (media / "gradient.bmp").string());
        animation = area(1, STypeAnimation, 64, 64, (media / "five.gif").string());
        x.Programs[2].AreaText[area(2, STypeSingleLine, 0, 128, "")] = "LAN";
        f().RzCheckTree1->setSelected(programNodes[1]);
        f().RzCheckTree1MouseDown(f().self());
    }

    qm::ScriptedDialogs dialogs;
    qm::SimulatedClock clock;
    SimCard sim;
    int picture = 0, animation = 0;

private:
    QTemporaryDir dir_;
    fs::path root_;
    std::unique_ptr<qm::ScopedDialogs> scopedDialogs_;
    std::unique_ptr<TMAINForm> form_;
};

TEST_P(MediaDownloadUdp, TheCardShowsEveryFrameOfThePictureAndTheAnimation)
{
    project();
    if (HasFatalFailure())
        return;
    f().TBXItem7->click();
    const TMAINForm::GeneratedDownload& g = f().generated;
    ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
    ASSERT_TRUE(dialogs.boxes().empty()) << qm::gbk::toUtf8(dialogs.boxes().front().request.text);
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(f().lastDownload.done);
    const qm::test::CardRebuild& card = sim.card(0).rebuilt;
    ASSERT_TRUE(card.complete());
    ASSERT_EQ(card.image(), g.image);

    // Both areas are 64 x 32 without borders: 8 bytes a plane row, 32 rows;
    // the older series counts frames from 0, series 1 from 1.
    const int first = series() == 0 ? 0 : 1;
    const qmtest::CardArea pictureArea{&card.image(), qmtest::areaStart(card.table(), picture), 8, 32, 3};
    EXPECT_TRUE(qmtest::pageShows(pictureArea, 1, frameFile(picture, first), 64, 32));
    const qmtest::CardArea animationArea{&card.image(), qmtest::areaStart(card.table(), animation), 8, 32, 3};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_TRUE(qmtest::pageShows(animationArea, k, frameFile(animation, first + k - 1), 64, 32));
        EXPECT_EQ(animationArea.lit(k, 40, 20), qmtest::thresholded(qmtest::frameColour(k - 1), 3)) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Series, MediaDownloadUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Series" + std::to_string(info.param); });

} // namespace

#endif
