// A program with a picture area and a colourful-text area, and one with a
// subtitle area and an image-text area, their files in Chinese folders
// under Chinese names, downloaded end to end over the serial line (the
// simulated card on a pseudo-terminal), series 0 and 1: every page of each
// area that the card rebuilt shows its work bitmap as the image code lights
// the colour planes, and qingmu-generate makes the same bytes of the saved
// project. An area whose own file is gone stops the download.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "generate/media_fixtures.h"
#include "generate/screen_fixture.h"
#include "support/media_programs.h"
#include "support/rich_programs.h"
#include "support/rich_tables.h"
#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "one_screen_project.h"
#include "window/link/download_commands.h"
#include "window/main/editor_renderers.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/richtext/document_file.h"
#include "platform/work_bitmaps.h"
#include "support/card_rebuild.h"
#include "support/sim_card.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

namespace {

namespace fs = std::filesystem;
using qm::test::MainFormFixture;
using qm::test::SimCard;
using qm::test::VirtualCard;

QImage frameFile(int a, int k)
{
    std::string error;
    QImage image = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaFrame(0, 1, a, k)), &error);
    EXPECT_FALSE(image.isNull()) << error;
    return image;
}

class MediaDownload : public MainFormFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        f().setRenderers(std::make_unique<EditorRenderers>(f().panels));
        TMAINForm::LinkParts& link = *f().linkParts;
        link.serial.setSystemPortsListed(false);
        // The card answers at once; the program's own generous time-outs stay.
        link.session.timings().serialEarliestReplyMs = 0;
        link.session.timings().retrySettleMs = 0;
        VirtualCard c;
        c.cardAddress = 2;
        sim.addCard(c);
        path = sim.openPty();
        ASSERT_FALSE(path.isEmpty());
        link.serial.addExtraPort(path);
        f().fillPortList();
    }

    TMAINForm& f() { return form(); }
    int series() const { return GetParam(); }

    // Screen 1 (address 2, 128 x 32, three colours) on the serial port:
    // program 1 with a two-colour gradient picture and a five-frame
    // colourful-text GIF (rich: a subtitle and an image-text area), program
    // 2 with a text area, which the operator looks at.
    void project(bool rich = false)
    {
        media = root() / "桌面" / (rich ? "文档" : "图片");
        ASSERT_TRUE(rich ? qmtest::makeRichDocuments(media) : qmtest::makeMediaFiles(media));

        qm::TTreeModel& items = f().docks->RzCheckTree1->Items();
        TxianshipingProp& x = qm::test::replaceWithOneScreen(f(), {128, 32, series(), 2, path.toStdString()});
        x.ColorTypeText = SThreeColor;
        made = rich ? qmtest::fillRichPrograms(x, items, media, "TEXT")
                    : qmtest::fillMediaPrograms(x, items, media, "TEXT", STypeColorText);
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
        const fs::path project = outRoot / "媒体工程.vmp";
        ASSERT_TRUE(qmtest::saveProjectAs(project));
        std::string said;
        ASSERT_EQ(qmtest::runGenerateTool(project, outRoot, &said), 0) << said;
        EXPECT_TRUE(qm::test::readFile(outRoot / "image.bin") == std::string(card->image().begin(), card->image().end()));
    }

    SimCard sim;
    QString path;
    fs::path media;
    qmtest::MediaPrograms made;
    int picture = 0, animation = 0;
    const qm::test::CardRebuild* card = nullptr;
};

TEST_P(MediaDownload, TheCardShowsEveryFrameOfThePictureAndTheColourfulText)
{
    project();
    if (HasFatalFailure())
        return;
    download();
    if (HasFatalFailure())
        return;

    // Both areas are 64 x 32 without borders: 8 bytes a plane row, 32 rows.
    const auto onCard = [&](int a) {
        return qmtest::CardArea{&card->image(), qmtest::areaStart(card->table(), a), 8, 32, 3};
    };
    // The older series counts frames from 0 (each stretched to the area
    // when the program picture was made), series 1 from 1.
    const int first = series() == 0 ? 0 : 1;
    const qmtest::CardArea pictureArea = onCard(picture);
    const QImage still = frameFile(picture, first);
    ASSERT_EQ(still.size(), QSize(64, 32));
    EXPECT_TRUE(qmtest::pageShows(pictureArea, 1, still, 64, 32));
    // The gradient crosses the threshold in every plane: some pixels lit, some dark.
    int lit = 0;
    for (int y = 0; y < 32; ++y)
        for (bool plane : pictureArea.lit(1, 10, y))
            lit += plane ? 1 : 0;
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 3 * 32);

    const qmtest::CardArea animationArea = onCard(animation);
    for (int k = 1; k <= 5; ++k) {
        const QImage f = frameFile(animation, first + k - 1);
        ASSERT_EQ(f.size(), QSize(64, 32)) << k;
        EXPECT_TRUE(qmtest::pageShows(animationArea, k, f, 64, 32));
        EXPECT_EQ(animationArea.lit(k, 40, 20), qmtest::thresholded(qmtest::frameColour(k - 1), 3))
            << k;
    }
    toolMakesTheSameImage();
}

TEST_P(MediaDownload, TheCardShowsEveryPageOfTheSubtitleAndTheImageText)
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

// Red-plane masks: true where a pixel lights the red plane.
using Mask = std::vector<std::vector<bool>>;

// The red plane of the card's pages 1..pages of an area w dots wide, one
// page under the other, as the image-text pages were painted.
Mask cardRedPlane(const qmtest::CardArea& area, int pages, int w)
{
    Mask mask;
    for (int k = 1; k <= pages; ++k)
        for (int y = 0; y < area.rows; ++y) {
            std::vector<bool> row;
            for (int x = 0; x < w; ++x)
                row.push_back(area.lit(k, x, y)[0]);
            mask.push_back(std::move(row));
        }
    return mask;
}

// The red-plane mask of one character in 宋体 12 points as a document
// paints it, cut to its lit pixels.
Mask glyphMask(const char* character)
{
    qm::rich::RichDocument doc;
    doc.appendText(QString::fromUtf8(character), qmtest::songStyle(0x0000FF));
    const QImage picture = qm::rich::paintDocument(*doc.textDocument(), 64, 64, 32);
    int left = 64, right = -1, top = 32, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qRed(picture.pixel(x, y)) > 15) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Mask mask;
    for (int y = top; y <= bottom; ++y) {
        std::vector<bool> row;
        for (int x = left; x <= right; ++x)
            row.push_back(qRed(picture.pixel(x, y)) > 15);
        mask.push_back(std::move(row));
    }
    return mask;
}

// True when the glyph's mask lies somewhere in the plane.
bool holds(const Mask& plane, const Mask& glyph)
{
    if (glyph.empty() || plane.empty())
        return false;
    const int gh = static_cast<int>(glyph.size()), gw = static_cast<int>(glyph[0].size());
    for (int oy = 0; oy + gh <= static_cast<int>(plane.size()); ++oy)
        for (int ox = 0; ox + gw <= static_cast<int>(plane[0].size()); ++ox) {
            bool same = true;
            for (int y = 0; y < gh && same; ++y)
                for (int x = 0; x < gw && same; ++x)
                    same = plane[static_cast<std::size_t>(oy + y)][static_cast<std::size_t>(ox + x)]
                           == glyph[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (same)
                return true;
        }
    return false;
}

TEST_P(MediaDownload, AnImageTextTableWiderThanItsAreaReachesTheCardWholeWithinTheArea)
{
    project(true);
    if (HasFatalFailure())
        return;
    // A table as the editor inserts it (a fixed first column, padding 4),
    // its three cells' text red and its borders green, in an image-text
    // area 32 dots wide: side by side its cells need more than twice that.
    qm::rich::RichDocument doc;
    doc.setContent(qmtest::redCellsTable(1, 3, 4, qm::rich::TableLook{}.firstColumnWidth, false));
    doc.formatToWidth(1000);
    ASSERT_GT(doc.documentWidth(), 64);
    const fs::path file = media / "表格.vmf";
    std::string error;
    ASSERT_TRUE(qm::rich::saveDocument(file, doc, &error)) << error;
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.AreaFile[made.animation] = G(file.string());
    j.AreaWidth[made.animation] = 32;

    download();
    if (HasFatalFailure())
        return;
    const QImage work = qmtest::richWorkBitmap(made.animation);
    EXPECT_LE(work.width(), 32);
    const int pages = work.height() / 32;
    ASSERT_GE(pages, 1);
    const qmtest::CardArea area{&card->image(), qmtest::areaStart(card->table(), made.animation), 4, 32, 3};
    EXPECT_TRUE(qmtest::richPagesShow(area, work, pages, 32, 32, true));
    const Mask plane = cardRedPlane(area, pages, 32);
    for (const char* text : {"甲", "乙", "丙"})
        EXPECT_TRUE(holds(plane, glyphMask(text))) << text;
}

// A picture of an area's document that cannot be drawn is named once in a
// box, and the download goes on and completes without it.
TEST_P(MediaDownload, APictureLeftOutOfADocumentIsNamedAndTheRestReachesTheCard)
{
    project(true);
    if (HasFatalFailure())
        return;
    int side = 0;
    const fs::path file = media / "大图片.vmf";
    std::string error;
    ASSERT_TRUE(qm::rich::saveContent(file, qmtest::hugePicturesDocument(&side), &error)) << error;
    ScreenProps[0].Programs[1].AreaFile[made.animation] = G(file.string());
    dialogs.clear();
    f().menus->TBXItem7->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const std::string said = qm::gbk::toUtf8(dialogs.boxes().front().request.text);
    EXPECT_NE(said.find("大图片.vmf"), std::string::npos) << said;
    EXPECT_NE(said.find(std::to_string(side) + "x" + std::to_string(side)), std::string::npos) << said;
    EXPECT_TRUE(f().panels.download->lastDownload.done);
    EXPECT_TRUE(sim.card(0).rebuilt.complete());
}

TEST_P(MediaDownload, AnAreaWhoseFileIsGoneStopsTheDownloadNamingIt)
{
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "subtitle" : "picture");
        project(rich);
        if (HasFatalFailure())
            return;
        const fs::path gone = media / (rich ? "字幕.vmf" : "渐变.png");
        fs::remove(gone);
        dialogs.clear();
        f().menus->TBXItem7->click();
        const DownloadCommands::GeneratedDownload& g = f().panels.download->generated;
        ASSERT_FALSE(g.ok());
        const std::string said = qm::gbk::toUtf8(g.refusal);
        EXPECT_NE(said.find(qm::gbk::toUtf8(ScreenProps[0].Programs[1].AreaName[made.picture])), std::string::npos)
            << said;
        EXPECT_NE(said.find(gone.string()), std::string::npos) << said;
        EXPECT_FALSE(dialogs.boxes().empty());
        EXPECT_FALSE(f().panels.download->lastDownload.done);
        EXPECT_FALSE(sim.card(0).rebuilt.complete());
    }
}

INSTANTIATE_TEST_SUITE_P(Series, MediaDownload, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Series" + std::to_string(info.param); });

} // namespace
