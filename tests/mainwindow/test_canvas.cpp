// The canvas as the operator uses it: cells dragged and resized with the
// mouse and snapped on release, the screen panel dragged, cells rebuilt from
// the records, new areas numbered, overlaps marked, and a press that finds
// its area on its own screen.

#include <QTest>

#include "canvas/canvas_rules.h"
#include "canvas_window.h"
#include "window/canvas/screen_panel.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "support/gbk_text.h"

namespace qm::test {
namespace {

constexpr TColor kCanvasBlue = 0xFF0000;
constexpr TColor kCanvasWhite = 0xFFFFFF;

using qm::test::u8;

class Canvas : public CanvasWindow {};

TEST_F(Canvas, DraggingAndResizingSnapsToEightAndStaysOnTheScreen)
{
    screens(1, 128, 32);
    const std::string name = STypeMultiLine + "-1";
    area(1, 1, name, 8, 0, 32, 16);
    show(1);
    TCellBmp* c = cell(name);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(f().screenPanel->MainPanel->size(), QSize(128, 32));

    struct Case {
        const char* what;
        QRect start;
        QPoint at, by;
        QRect end;
    } const cases[] = {
        // Inside the cell: a move.
        {"left 13 snaps to 16, top 13 stays", {8, 0, 32, 16}, {10, 8}, {5, 13}, {16, 13, 32, 16}},
        {"left 11 snaps to 8", {8, 0, 32, 16}, {10, 8}, {3, 0}, {8, 0, 32, 16}},
        {"left 100 is clamped to 96", {64, 0, 32, 16}, {10, 8}, {36, 0}, {96, 0, 32, 16}},
        {"left -5 ends at 0", {8, 0, 32, 16}, {10, 8}, {-13, 0}, {0, 0, 32, 16}},
        {"dragged below the screen", {0, 8, 32, 16}, {10, 8}, {0, 20}, {0, 16, 32, 16}},
        // The right grab box (mode 6): a resize.
        {"width 20 snaps to 24", {0, 0, 32, 16}, {29, 8}, {-9, 0}, {0, 0, 24, 16}},
        {"width 19 snaps to 16", {0, 0, 32, 16}, {29, 8}, {-10, 0}, {0, 0, 16, 16}},
    };
    for (const Case& k : cases) {
        c->setGeometry(k.start);
        drag(c, k.at, k.by);
        EXPECT_EQ(c->geometry(), k.end) << k.what;
        const TjiemuProp& j = program();
        EXPECT_EQ(QRect(j.AreaX[1], j.AreaY[1], j.AreaWidth[1], j.AreaHeight[1]), k.end) << k.what;
        EXPECT_EQ(CurCell.data(), c) << k.what;
        EXPECT_EQ(EditMode, kKeymode) << k.what;
        EXPECT_EQ(CellMouseState, "up") << k.what;
    }
    // The release opened the text panel's view of the area.
    EXPECT_EQ(f().placement->SP_X->Value(), 0);
    EXPECT_EQ(f().placement->SP_W->Value(), 16);
}

TEST_F(Canvas, PressFindsTheAreaOnItsOwnScreen)
{
    // Two screens whose programs and areas carry the same names.
    screens(2);
    const std::string name = STypeMultiLine + "-1";
    area(1, 1, name, 0, 0, 32, 16);
    area(2, 1, name, 0, 0, 32, 16);
    ASSERT_EQ(program(1).ProgramName, program(2).ProgramName);
    show(2);
    TCellBmp* c = cell(name);
    ASSERT_NE(c, nullptr);

    drag(c, {10, 8}, {21, 0});

    ASSERT_NE(CurTreeNode, nullptr);
    EXPECT_EQ(CurTreeNode, programNode(2)->Item(0));
    EXPECT_EQ(CurScreenNo, 2);
    EXPECT_EQ(CurScreenName, ScreenProps[1].ScreenName);
    EXPECT_EQ(program(2).AreaX[1], 24);
    EXPECT_EQ(program(1).AreaX[1], 0) << "the same-named area of screen 1 was written";
}

TEST_F(Canvas, CellsAreRebuiltFromTheRecordsAndCleared)
{
    screens(1, 128, 32);
    area(1, 1, STypeMultiLine + "-1", 0, 0, 32, 16);
    const int off = area(1, 11, STypeWeather + "-1", 120, 20, 32, 16);   // beyond the screen
    const int untyped = area(1, 1, G("无类型"), 40, 0, 32, 16);
    ScreenProps[0].Programs[1].AreaType[untyped].clear();
    show(1);

    const std::vector<TCellBmp*> built = cells();
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(built[0]->Caption(), STypeMultiLine + "-1");
    EXPECT_EQ(built[1]->geometry(), QRect(96, 16, 32, 16)) << "clamped into the screen";
    EXPECT_EQ(program().AreaX[off], 96);
    EXPECT_EQ(program().AreaY[off], 16);
    EXPECT_EQ(program().AreaType[untyped], SSingleLineWord);
    EXPECT_EQ(built[2]->fenquleixing(), SSingleLineWord);
    EXPECT_EQ(CurCell.data(), built[2]) << "the last cell made is current";
    // Cell names: the lowest free numbers after the design cell.
    EXPECT_EQ(built[0]->objectName(), "CellBmp2");
    EXPECT_EQ(built[2]->objectName(), "CellBmp4");

    screen().selectfenquindex(STypeMultiLine + "-1");
    EXPECT_EQ(CurCell.data(), built[0]);
    EXPECT_TRUE(built[0]->Focus());
    EXPECT_FALSE(built[2]->Focus());

    screen().delfenquindex(STypeMultiLine + "-1");
    EXPECT_EQ(cells().size(), 2u);
    EXPECT_EQ(CurCell.data(), nullptr) << "no area is current after its cell is deleted";

    screen().selectfenquindex(G("无类型"));
    ASSERT_NE(CurCell.data(), nullptr);
    screen().ClearXianshiping();
    EXPECT_FALSE(screen().hasCells());
    EXPECT_EQ(CurCell.data(), nullptr);
}

TEST_F(Canvas, NewAreasTakeTheLowestFreeNumberOfTheirProgram)
{
    screens(1, 128, 32);
    area(1, 1, STypeMultiLine + "-1", 0, 0, 32, 16);
    area(1, 1, STypeMultiLine + "-3", 40, 0, 32, 16);
    show(1);
    select(1);

    screen().Append_rect(1, 7, 0, 0, 1);
    ASSERT_NE(CurCell.data(), nullptr);
    const std::string second = STypeMultiLine + "-2";
    EXPECT_EQ(CurCell->Caption(), second);
    EXPECT_EQ(program().AreaCount, 3);
    EXPECT_EQ(program().AreaName[3], second);
    EXPECT_EQ(program().AreaType[3], STypeMultiLine);
    ASSERT_NE(CurTreeNode, nullptr);
    EXPECT_EQ(CurTreeNode->Text(), second);
    EXPECT_EQ(CurTreeNode->Parent(), programNode(1));
    EXPECT_EQ(CurAreaNo, 3);

    // An image-text area starts at its tree image's X, 32 x 16.
    select(1);
    screen().Append_rect(5, 18, 0, 0, 1);
    EXPECT_EQ(CurCell->Caption(), STypeImageText + "-1");
    EXPECT_EQ(CurCell->geometry(), QRect(18, 0, 32, 16));
    EXPECT_EQ(program().AreaX[4], 18);

    // Beyond sixteen areas of a kind the numbers go on, counted from the records.
    screens(1, 128, 32);
    for (int n = 1; n <= 20; ++n)
        area(1, 1, STypeMultiLine + "-" + std::to_string(n), 0, 0, 32, 16);
    select(1);
    EXPECT_EQ(screen().findfenquindex(STypeMultiLine), 21);
    screen().tiaozhengxianshipingkongzhimianban();
    screen().Append_rect(1, 7, 0, 0, 0);
    EXPECT_EQ(program().AreaName[21], STypeMultiLine + "-21");

    // A program whose area slots are all taken gets no new cell.
    for (int n = 22; n <= 32; ++n)
        area(1, 2, STypeSingleLine + "-" + std::to_string(n), 0, 0, 32, 16);
    select(1);
    const std::size_t before = cells().size();
    screen().Append_rect(1, 7, 0, 0, 0);
    EXPECT_EQ(cells().size(), before);
    EXPECT_EQ(program().AreaCount, 32);
}

TEST_F(Canvas, OverlappingCellsAreMarkedBlue)
{
    screens(1, 128, 32);
    const std::string a = STypeMultiLine + "-1", b = STypeMultiLine + "-2", c = STypeMultiLine + "-3";
    area(1, 1, a, 0, 0, 32, 16);
    area(1, 1, c, 80, 0, 32, 16);
    area(1, 1, b, 16, 8, 32, 16);   // overlaps a; the pair (c, b) comes after (a, b)
    show(1);

    screen().chongdei();
    for (const auto& [name, colour, line] :
         {std::tuple{a, kCanvasBlue, 2}, std::tuple{b, kCanvasBlue, 2}, std::tuple{c, kCanvasWhite, 1}}) {
        EXPECT_EQ(cell(name)->ActiveFrameColor(), colour) << u8(name);
        EXPECT_EQ(cell(name)->LeftLine(), line) << u8(name);
        EXPECT_EQ(cell(name)->BottomLine(), line) << u8(name);
    }

    // Dragging c over the others marks all three on release (3-pixel lines);
    // the geometry store that follows fills the position edits, whose change
    // handlers mark them again with the usual 2-pixel lines.
    drag(cell(c), {10, 8}, {-72, 0});
    for (const std::string& name : {a, b, c}) {
        EXPECT_EQ(cell(name)->ActiveFrameColor(), kCanvasBlue) << u8(name);
        EXPECT_EQ(cell(name)->TopLine(), 2) << u8(name);
    }

    // Apart again: every frame white.
    cell(b)->setGeometry(40, 16, 32, 16);
    cell(c)->setGeometry(80, 0, 32, 16);
    screen().chongdei();
    for (const std::string& name : {a, b, c}) {
        EXPECT_EQ(cell(name)->ActiveFrameColor(), kCanvasWhite) << u8(name);
        EXPECT_EQ(cell(name)->RightLine(), 1) << u8(name);
    }
}

TEST_F(Canvas, ScreenPanelIsSizedToTheScreenAndDraggedInItsBox)
{
    screens(1, 128, 32);
    ProgBorderWidth = 8;
    screen().tiaozhengxianshipingkongzhimianban();
    EXPECT_EQ(f().screenPanel->Ping->size(), QSize(148, 52));
    EXPECT_EQ(ProgBorderWidth, 0);

    area(1, 1, STypeMultiLine + "-1", 0, 0, 32, 16);
    show(1);
    TCellBmp* c = cells().front();
    ASSERT_TRUE(c->Focus());
    const QPoint start = f().screenPanel->Ping->pos();

    // The press lands on the background image, inside the panels beneath it;
    // the panel moves once by the pointer's way. The image moves with it, so
    // each move is given from where the image now stands.
    qm::TImage* background = f().screenPanel->mainImage;
    QTest::mousePress(background, Qt::LeftButton, {}, {50, 20});
    EXPECT_FALSE(c->Focus());
    EXPECT_EQ(CurCell.data(), c);
    EXPECT_EQ(EditMode, kKeyEdit);
    QTest::mouseMove(background, {57, 25});
    EXPECT_EQ(f().screenPanel->Ping->pos(), start + QPoint(7, 5));
    QTest::mouseMove(background, QPoint(50, 20) + QPoint(-307, -205));
    EXPECT_EQ(f().screenPanel->Ping->pos(), start + QPoint(-300, -200));
    QTest::mouseRelease(background, Qt::LeftButton, {}, {0, 0});
    EXPECT_EQ(f().screenPanel->Ping->pos(), QPoint(std::max(0, start.x() - 300), 0));
    EXPECT_EQ(PanelMouseState, "up");
}

} // namespace
} // namespace qm::test
