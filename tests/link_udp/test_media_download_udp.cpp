// A program with a picture area and an animation area downloaded over UDP
// to the simulated card, series 0 and 1: every page of each media area that
// the card rebuilt shows its frame bitmap as the image code lights the
// colour planes. Runs only inside the private network namespace of
// scripts/netns-run.

#include <gtest/gtest.h>

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "generate/media_fixtures.h"
#include "link/window_link.h"
#include "mainwindow/mainform.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"
#include "support/card_rebuild.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using qm::test::VirtualCard;

QImage frameFile(int a, int k)
{
    std::string error;
    QImage image = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaFrame(0, 1, a, k)), &error);
    EXPECT_FALSE(image.isNull()) << error;
    return image;
}

class MediaDownloadUdp : public qm::test::UdpDownloadTest {
protected:
    std::vector<VirtualCard> cards() const override { return {qm::test::lanCard(0x62, G("媒体屏"))}; }

    // Screen 1 on the LAN, 128 x 32, three colours: program 1 with a
    // gradient picture and a five-frame GIF animation, program 2 with a
    // text area, which the operator looks at.
    void project()
    {
        const fs::path media = root() / "media";
        fs::create_directories(media);
        ASSERT_TRUE(qmtest::convert({"-size", "48x24", "gradient:rgb(0,40,255)-rgb(40,0,0)",
                                     "BMP3:" + QString::fromStdString((media / "gradient.bmp").string())}));
        ASSERT_TRUE(qmtest::makeGif(media / "five.gif", 5, 32, 16));

        TxianshipingProp& x = oneLanScreen(128, 32);
        x.ColorTypeText = SThreeColor;
        qm::TTreeModel& items = f().RzCheckTree1->Items();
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

    int picture = 0, animation = 0;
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
