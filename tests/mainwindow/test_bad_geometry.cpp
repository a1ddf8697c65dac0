// Geometry and text a project file may hold beyond what a card can show: the
// window draws such areas bounded (cells, thumbnails, work bitmaps) and the
// download's generation refuses them, naming the screen or the area. Run
// under the sanitizers, these tests also hold the arithmetic on the way
// (load, tree click, generation) free of overflow.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "window/link/link_commands.h"
#include "canvas/cell_geometry.h"
#include "window/canvas/cellbmp.h"
#include "image/classic_build.h"
#include "mainform_fixture.h"
#include "window/link/download_commands.h"
#include "window/main/editor_renderers.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"
#include "window/text/text_panel_parts.h"
#include "support/gbk_text.h"

namespace {

namespace fs = std::filesystem;
using qm::cell::CellBounds;

using qm::test::u8;

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

class BadGeometry : public qm::test::MainFormFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        f().setRenderers(std::make_unique<EditorRenderers>(f().panels));
        f().panels.link->Timer1->setEnabled(false);
        dialogs.clear();
    }

    TMAINForm& f() { return form(); }
    qm::TTreeModel& items() { return f().docks->RzCheckTree1->Items(); }
    int series() const { return GetParam(); }

    // Empty screens of the given sizes, each with `programs` programs, in
    // the records and the tree.
    void screens(const std::vector<std::pair<int, int>>& sizes, int programs)
    {
        f().ClearXianshiping();
        items().clear();
        resizeScreens(0);
        resizeScreens(static_cast<int>(sizes.size()));
        ScreenCount = static_cast<int>(sizes.size());
        CardSeries = series();
        for (int s = 1; s <= ScreenCount; ++s) {
            xitongchushihuaxianshiping(s);
            TxianshipingProp& x = ScreenProps[static_cast<std::size_t>(s - 1)];
            x.WidthDots = sizes[static_cast<std::size_t>(s - 1)].first;
            x.HeightDots = sizes[static_cast<std::size_t>(s - 1)].second;
            x.CardFamily = series();
            x.ProgramCount = programs;
            qm::TTreeNode* screenNode = items().addChild(nullptr, x.ScreenName);
            for (int p = 1; p <= programs; ++p) {
                chushihuajiemu(s, p);
                TjiemuProp& j = x.Programs[p];
                j.ProgramName = G("节目") + std::to_string(p);
                j.AreaCount = 0;
                j.BorderHeight = 0;
                items().addChild(screenNode, j.ProgramName);
            }
        }
    }

    // An area of the given kind (an AreaTypeNames index) with the geometry as given.
    int area(int s, int p, int type, const CellBounds& b)
    {
        TjiemuProp& j = ScreenProps[static_cast<std::size_t>(s - 1)].Programs[p];
        const int a = ++j.AreaCount;
        const std::string& word = AreaTypeNames[type];
        initAreaForType(s, p, a, word);
        j.AreaType[a] = word;
        j.AreaName[a] = word + "-" + std::to_string(a);
        j.AreaX[a] = b.Left;
        j.AreaY[a] = b.Top;
        j.AreaWidth[a] = b.Width;
        j.AreaHeight[a] = b.Height;
        j.AreaText[a] = "AB12";
        items().addChild(programNode(s, p), j.AreaName[a]);
        return a;
    }

    qm::TTreeNode* programNode(int s, int p) { return items().root(s - 1)->Item(p - 1); }

    // The operator clicks a program's node.
    void click(int s, int p)
    {
        f().docks->RzCheckTree1->setSelected(programNode(s, p));
        f().RzCheckTree1MouseDown(f().self());
    }

    // Saves the records as a project file and opens it, as the operator does.
    void saveAndOpen()
    {
        const std::string path = (root() / "ProjectFiles" / "bad.vmp").string();
        std::string error;
        ASSERT_TRUE(f().saveProjectTo(path, &error)) << error;
        f().Loadfile(path);
    }

    // Every cell of the shown program lies inside the screen panel, and the
    // records of its areas now hold the places the cells show.
    void expectCellsBounded(int s, int p)
    {
        const std::vector<TCellBmp*> cells = f().areaCells();
        const TjiemuProp& j = ScreenProps[static_cast<std::size_t>(s - 1)].Programs[p];
        ASSERT_EQ(static_cast<int>(cells.size()), j.AreaCount);
        const QRect panel(0, 0, f().screenPanel->MainPanel->width(), f().screenPanel->MainPanel->height());
        for (const TCellBmp* c : cells) {
            EXPECT_TRUE(panel.contains(c->geometry())) << u8(c->Caption());
        }
        for (int a = 1; a <= j.AreaCount; ++a) {
            EXPECT_EQ(QRect(j.AreaX[a], j.AreaY[a], j.AreaWidth[a], j.AreaHeight[a]), cells[a - 1]->geometry())
                << u8(j.AreaName[a]);
            // The work bitmap the area was drawn to is a readable one of the area's size at most.
            std::string error;
            const QImage work = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(s - 1, p, a)), &error);
            if (!work.isNull()) {
                EXPECT_LE(work.height(), j.AreaHeight[a]) << u8(j.AreaName[a]);
                EXPECT_LE(work.width(), qm::bmp::kMaxSide) << u8(j.AreaName[a]);
            }
        }
    }
};

TEST_P(BadGeometry, FileGeometryIsDrawnBoundedAndRefusedForTheDownload)
{
    // Screen 1 (128 x 32): program 1 holds areas from a damaged file, program
    // 2 one area far right. Screen 2 has a size no card takes.
    screens({{128, 32}, {INT_MAX, -1}}, 2);
    const int text = 1, digitalClock = 8;
    for (const CellBounds& b : {CellBounds{INT_MAX, 0, 64, 16}, CellBounds{0, INT_MIN, 32, 16},
                                CellBounds{0, 0, -1, 16}, CellBounds{64, 0, INT_MAX, 16},
                                CellBounds{INT_MIN, INT_MIN, INT_MIN, INT_MIN}})
        area(1, 1, text, b);
    area(1, 1, digitalClock, {INT_MAX, INT_MAX, INT_MAX, INT_MAX});
    const int far = area(1, 2, text, {INT_MAX - 10, 0, 64, 16});
    area(2, 1, text, {0, 0, 64, 16});
    saveAndOpen();
    ASSERT_EQ(ScreenProps.size(), 2u);
    ASSERT_EQ(ScreenProps[0].Programs[2].AreaX[far], INT_MAX - 10);

    // Opening shows screen 1's program 1: bounded, its records placed.
    EXPECT_EQ(CurScreenNo, 1);
    EXPECT_EQ(CurProgramNo, 1);
    expectCellsBounded(1, 1);

    // Program 2 was not shown: its area comes to the generation as the file
    // holds it, and is refused by name before anything is drawn.
    ASSERT_FALSE(f().panels.download->generateDownload(0));
    const std::string refusal = f().panels.download->generated.refusal;
    EXPECT_TRUE(startsWith(refusal, qm::image::areaLabel(0, 2, far) + G("：分区“") +
                                        ScreenProps[0].Programs[2].AreaName[far] + G("”的位置或大小超出显示屏")))
        << u8(refusal);

    // Once the operator looked at it, the area has a place on the screen.
    click(1, 2);
    expectCellsBounded(1, 2);
    EXPECT_TRUE(f().panels.download->generateDownload(0)) << u8(f().panels.download->generated.refusal);

    // Screen 2 is drawn at a bounded size and refused by name.
    click(2, 1);
    EXPECT_LE(f().screenPanel->MainPanel->width(), qm::cell::kMaxScreenWidth);
    EXPECT_LE(f().screenPanel->MainPanel->height(), qm::cell::kMaxScreenWidth);
    expectCellsBounded(2, 1);
    ASSERT_FALSE(f().panels.download->generateDownload(1));
    EXPECT_TRUE(startsWith(f().panels.download->generated.refusal, G("显示屏2：显示屏宽") + std::to_string(INT_MAX)))
        << u8(f().panels.download->generated.refusal);
}

TEST_P(BadGeometry, ATextLongerThanTheCardHoldsIsKeptToldOnceAndRefusedForTheDownload)
{
    screens({{128, 16}}, 1);
    const int a = area(1, 1, 1, {0, 0, 128, 16});
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.AreaType[a] = STypeSingleLine;
    j.AreaEffect[a] = 2;   // scrolls left: one strip
    click(1, 1);
    ASSERT_NE(CurCell.data(), nullptr);
    ASSERT_TRUE(dialogs.boxes().empty()) << u8(dialogs.boxes().front().request.text);

    const auto type = [this](const std::string& text) {
        EditMode = kKeymode;
        f().textPanel->WB_M_WB->setText(text);
    };
    // 4000 characters of at least 9 pixels: far beyond 16384.
    std::string longText;
    for (int i = 0; i < 4000; ++i)
        longText += G("中");
    const std::string told = qm::image::areaLabel(0, 1, a) + G("：分区“") + j.AreaName[a] + G("”的文字太长");

    type(longText);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_TRUE(startsWith(dialogs.boxes()[0].request.text, told)) << u8(dialogs.boxes()[0].request.text);
    EXPECT_EQ(j.AreaText[a], longText);
    EXPECT_TRUE(f().screenPanel->Image1->Picture().isNull());
    EXPECT_LE(f().screenPanel->Image1->width(), qm::bmp::kMaxSide);

    // More keystrokes while it stays too long: no further box.
    type(longText + "1");
    type(longText + "12");
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(j.AreaText[a], longText + "12");

    // Once it fitted, the next time it is too long is told again.
    type("AB");
    EXPECT_FALSE(f().screenPanel->Image1->Picture().isNull());
    type(longText);
    EXPECT_EQ(dialogs.boxes().size(), 2u);

    // The generation draws nothing of it and refuses by name.
    dialogs.clear();
    ASSERT_FALSE(f().panels.download->generateDownload(0));
    EXPECT_TRUE(startsWith(f().panels.download->generated.refusal, told)) << u8(f().panels.download->generated.refusal);
    EXPECT_TRUE(dialogs.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Series, BadGeometry, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "series" + std::to_string(info.param); });

} // namespace
