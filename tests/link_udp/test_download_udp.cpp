// The download over UDP, end to end: a started main window whose screen is
// on the LAN finds the simulated card, then downloads a project with text,
// digital-clock and countdown areas and running borders (series 0 and 1).
// Runs only inside the private network namespace of scripts/netns-run. The
// frames each case's card received are left in $QINGMU_ARTIFACTS/<case>.hex.

#include <gtest/gtest.h>

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/download_frames.h"
#include "link/link_texts.h"
#include "window/link/window_link.h"
#include "window/link/download_commands.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "support/card_rebuild.h"
#include "support/fault_schedule.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"
#include "environment/test_paths.h"

namespace {

namespace fs = std::filesystem;
using qm::test::LoggedFrame;
using qm::test::VirtualCard;

std::string hexLine(const QByteArray& bytes)
{
    return bytes.toHex().toUpper().toStdString();
}

class DownloadUdp : public qm::test::UdpDownloadTest {
protected:
    std::vector<VirtualCard> cards() const override { return {qm::test::lanCard(0x61, G("一号屏"))}; }

    // Screen 1 on the LAN, 128 x 48, one program with a text area, a digital
    // clock and a countdown inside a running border (and an area border
    // round the countdown on series 1), as the operator leaves it.
    void project()
    {
        TxianshipingProp& x = oneLanScreen(128, 48);
        qm::TTreeModel& items = f().docks->RzCheckTree1->Items();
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
        f().docks->RzCheckTree1->setSelected(programNode);
        f().RzCheckTree1MouseDown(f().self());
    }

    // Screen 1 on the LAN, 64 x 16, two programs of one text area each.
    void smallProject()
    {
        TxianshipingProp& x = oneLanScreen(64, 16);
        qm::TTreeModel& items = f().docks->RzCheckTree1->Items();
        x.ProgramCount = 2;
        chushihuajiemu(1, 2);
        qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
        std::vector<qm::TTreeNode*> nodes;
        for (int p = 1; p <= 2; ++p) {
            TjiemuProp& j = x.Programs[p];
            j.ProgramName = G("节目") + std::to_string(p);
            j.AreaCount = 1;
            nodes.push_back(items.addChild(screenNode, j.ProgramName));
            initAreaForType(1, p, 1, AreaTypeNames[1]);
            j.AreaType[1] = AreaTypeNames[1];
            j.AreaName[1] = AreaTypeNames[1] + "-1";
            j.AreaX[1] = 0;
            j.AreaY[1] = 0;
            j.AreaWidth[1] = 64;
            j.AreaHeight[1] = 16;
            j.AreaText[1] = "LAN " + std::to_string(p);
            items.addChild(nodes.back(), j.AreaName[1]);
        }
        for (qm::TTreeNode* node : nodes) {
            f().docks->RzCheckTree1->setSelected(node);
            f().RzCheckTree1MouseDown(f().self());
        }
    }

    void download(const std::string& name)
    {
        f().menus->TBXItem7->click();
        fs::create_directories(qingmu_test::artifactsDir());
        std::ofstream out(fs::path(qingmu_test::artifactsDir()) / ("udp_" + name + "_series" + std::to_string(series()) + ".hex"),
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
};

TEST_P(DownloadUdp, TheCardRebuildsTheGeneratedImageAndTable)
{
    project();
    download("success");
    const DownloadCommands::GeneratedDownload& g = f().panels.download->generated;
    ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
    EXPECT_TRUE(dialogs.boxes().empty()) << qm::gbk::toUtf8(boxTexts().front());
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    const qm::test::ReceivedDownload r = qm::test::receivedDownload(sim);
    const std::size_t pages = g.image.size() / 4096;
    ASSERT_GT(pages, 1u);
    ASSERT_EQ(r.frames.size(), 1 + 16 * pages + 1);
    EXPECT_EQ(r.copies, static_cast<int>(r.frames.size()));
    for (std::size_t i = 0; i < r.frames.size(); ++i)
        EXPECT_EQ(r.frames[i], QByteArray(reinterpret_cast<const char*>(g.frames.data() + i * 265), 265))
            << "frame " << i;
    EXPECT_EQ(r.rebuild.image(), g.image);
    EXPECT_EQ(r.rebuild.table(), g.table);
    EXPECT_TRUE(sim.card(0).rebuilt.complete());
    EXPECT_EQ(sim.card(0).rebuilt.image(), g.image);
    EXPECT_TRUE(f().panels.download->lastDownload.done);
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
    EXPECT_FALSE(f().panels.download->lastDownload.done);
    EXPECT_EQ(f().panels.download->PagesAcked, 2);
    EXPECT_EQ(GenMode, 0);
}

TEST_P(DownloadUdp, ASilentCardFailsAfterItsTries)
{
    project();
    sim.card(0).knobs.silent = true;
    qm::link::LinkTimings& t = f().linkParts->session.timings();
    t.commandTimeoutMs = 250;
    t.lanPageTimeoutMs = 200;
    QElapsedTimer elapsed;
    elapsed.start();
    download("silent");
    EXPECT_GE(elapsed.elapsed(), 3 * 250 + 2 * 200 - 10);
    EXPECT_EQ(sim.countFrames(79), 3);
    EXPECT_EQ(sim.countFrames(10), 2);
    EXPECT_EQ(sim.countFrames(8), 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{lanFailure(), lanFailure(), G("数据通讯不稳定")}));
    EXPECT_FALSE(f().panels.download->lastDownload.done);
    EXPECT_EQ(GenMode, 0);
}

// Reproducible random fault schedules over UDP: the download's own sending loop sends the
// generated download again and again, each time through another schedule of
// lost frames, lost, late, duplicated and foreign replies (from another IP,
// or with another card id) and garbage.
using DownloadUdpSchedules = DownloadUdp;

TEST_P(DownloadUdpSchedules, AReportedSuccessAlwaysMeansTheCardHoldsTheDownload)
{
    smallProject();
    ASSERT_TRUE(f().panels.download->generateDownload(0)) << qm::gbk::toUtf8(f().panels.download->generated.refusal);
    const DownloadCommands::GeneratedDownload g = f().panels.download->generated;
    const TxianshipingProp& screen = ScreenProps[0];
    const qm::link::ClassicDownloadFrames frames = qm::link::downloadFrames(g);
    ASSERT_GT(frames.dataFrames, 0);

    // The schedule makes replies late itself, so the waits may be short.
    constexpr int kTimeoutMs = 15;
    qm::link::LinkSession& session = f().linkParts->session;
    qm::link::LinkTimings& t = session.timings();
    t.commandTimeoutMs = kTimeoutMs;
    t.lanPageTimeoutMs = kTimeoutMs;
    // Late and repeated replies are waited out as in production, derived
    // from the time-out, with a margin for a loaded machine.
    t.retrySettleMs = -1;
    t.settleMarginMs = 50;

    qm::test::ScheduleShape shape;
    shape.frames = 1 + frames.dataFrames + frames.tableFrames;
    shape.copies = 3;
    shape.timeoutMs = kTimeoutMs;
    shape.serial = false;
    const qm::test::ScheduleTally tally = qm::test::runDownloadSchedules(
        20140602, 200, shape, sim, 0, frames, g.image, g.table,
        [&] { return qm::link::sendClassicDownload(session, screen, frames); }, "UDP road");
    // Inside the fault model (docs/link-truth.md) no false success; at its
    // limit they are counted, not failed.
    EXPECT_EQ(tally.falseSuccesses, 0);
    EXPECT_GT(tally.successes, 0);
    EXPECT_GT(tally.truthfulFailures, 0);
}

INSTANTIATE_TEST_SUITE_P(Series0, DownloadUdpSchedules, ::testing::Values(0));

INSTANTIATE_TEST_SUITE_P(Series, DownloadUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Series" + std::to_string(info.param); });

} // namespace

#endif
