// A program with a subtitle area and an image-text area downloaded over UDP
// to the simulated card, series 0 and 1: every page of both areas that the
// card rebuilt shows the area's work bitmap as the image code lights the
// colour planes. Runs only inside the private network namespace of
// scripts/netns-run.

#include <gtest/gtest.h>

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <filesystem>
#include <string>
#include <vector>

#include "link/window_link.h"
#include "mainwindow/mainform.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "support/card_rebuild.h"
#include "support/rich_programs.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using qm::test::VirtualCard;

class RichDownloadUdp : public qm::test::UdpDownloadTest {
protected:
    std::vector<VirtualCard> cards() const override { return {qm::test::lanCard(0x63, G("字幕屏"))}; }

    // Screen 1 on the LAN, 128 x 32, three colours: program 1 with the
    // subtitle and the image-text area, program 2 with a text area, which
    // the operator looks at.
    void project()
    {
        const fs::path docs = root() / "docs";
        ASSERT_TRUE(qmtest::makeRichDocuments(docs));
        TxianshipingProp& x = oneLanScreen(128, 32);
        x.ColorTypeText = SThreeColor;
        areas = qmtest::fillRichPrograms(x, f().RzCheckTree1->Items(), docs, "LAN");
        f().RzCheckTree1->setSelected(areas.programNodes[1]);
        f().RzCheckTree1MouseDown(f().self());
    }

    qmtest::MediaPrograms areas;
};

TEST_P(RichDownloadUdp, TheCardShowsEveryPageOfTheSubtitleAndTheImageText)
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
    EXPECT_TRUE(qmtest::richAreasShow(card.image(), card.table(), areas));
}

INSTANTIATE_TEST_SUITE_P(Series, RichDownloadUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Series" + std::to_string(info.param); });

} // namespace

#endif
