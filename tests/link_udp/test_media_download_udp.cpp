// A program with a picture area and an animation area, and one with a
// subtitle area and an image-text area, their files in Chinese folders
// under Chinese names, downloaded over UDP to the
// simulated card, series 0 and 1: every page of each area that the card
// rebuilt shows its work bitmap as the image code lights the colour planes,
// and qingmu-generate makes the same bytes of the saved project.
// Runs only inside the private network namespace of scripts/netns-run.

#include <gtest/gtest.h>

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "generate/media_fixtures.h"
#include "generate/screen_fixture.h"
#include "support/media_programs.h"
#include "support/rich_programs.h"
#include "window/link/window_link.h"
#include "window/link/download_commands.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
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
    // gradient picture and a five-frame GIF animation (rich: a subtitle and
    // an image-text area), program 2 with a text area, which the operator
    // looks at.
    void project(bool rich = false)
    {
        // The operator's folders and names (GBK in the records).
        const fs::path media = root() / "桌面" / (rich ? "文档" : "图片");
        ASSERT_TRUE(rich ? qmtest::makeRichDocuments(media) : qmtest::makeMediaFiles(media));
        TxianshipingProp& x = oneLanScreen(128, 32);
        x.ColorTypeText = SThreeColor;
        qm::TTreeModel& items = f().docks->RzCheckTree1->Items();
        made = rich ? qmtest::fillRichPrograms(x, items, media, "LAN") : qmtest::fillMediaPrograms(x, items, media, "LAN");
        picture = made.picture;
        animation = made.animation;
        f().docks->RzCheckTree1->setSelected(made.programNodes[1]);
        f().RzCheckTree1MouseDown(f().self());
    }

    // Downloads with the toolbar's command; card is the card's rebuild of
    // what was generated.
    void download()
    {
        f().menus->TBXItem7->click();
        const DownloadCommands::GeneratedDownload& g = f().panels.download->generated;
        ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
        ASSERT_TRUE(dialogs.boxes().empty()) << qm::gbk::toUtf8(dialogs.boxes().front().request.text);
        EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
        EXPECT_TRUE(f().panels.download->lastDownload.done);
        card = &sim.card(0).rebuilt;
        ASSERT_TRUE(card->complete());
        ASSERT_EQ(card->image(), g.image);
    }

    // qingmu-generate, given the saved project, makes the image the card
    // rebuilt.
    void toolMakesTheSameImage()
    {
        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        const fs::path outRoot = out.path().toStdString();
        const fs::path project = outRoot / "局域网工程.vmp";
        ASSERT_TRUE(qmtest::saveProjectAs(project));
        std::string said;
        ASSERT_EQ(qmtest::runGenerateTool(project, outRoot, &said), 0) << said;
        EXPECT_TRUE(qm::test::readFile(outRoot / "image.bin") == std::string(card->image().begin(), card->image().end()));
    }

    qmtest::MediaPrograms made;
    int picture = 0, animation = 0;
    const qm::test::CardRebuild* card = nullptr;
};

TEST_P(MediaDownloadUdp, TheCardShowsEveryFrameOfThePictureAndTheAnimation)
{
    project();
    if (HasFatalFailure())
        return;
    download();
    if (HasFatalFailure())
        return;

    // Both areas are 64 x 32 without borders: 8 bytes a plane row, 32 rows;
    // the older series counts frames from 0, series 1 from 1.
    const int first = series() == 0 ? 0 : 1;
    const qmtest::CardArea pictureArea{&card->image(), qmtest::areaStart(card->table(), picture), 8, 32, 3};
    EXPECT_TRUE(qmtest::pageShows(pictureArea, 1, frameFile(picture, first), 64, 32));
    const qmtest::CardArea animationArea{&card->image(), qmtest::areaStart(card->table(), animation), 8, 32, 3};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_TRUE(qmtest::pageShows(animationArea, k, frameFile(animation, first + k - 1), 64, 32));
        EXPECT_EQ(animationArea.lit(k, 40, 20), qmtest::thresholded(qmtest::frameColour(k - 1), 3)) << k;
    }
    toolMakesTheSameImage();
}

TEST_P(MediaDownloadUdp, TheCardShowsEveryPageOfTheSubtitleAndTheImageText)
{
    project(true);
    if (HasFatalFailure())
        return;
    download();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(qmtest::richAreasShow(card->image(), card->table(), made));
    toolMakesTheSameImage();
}

INSTANTIATE_TEST_SUITE_P(Series, MediaDownloadUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Series" + std::to_string(info.param); });

} // namespace

#endif
