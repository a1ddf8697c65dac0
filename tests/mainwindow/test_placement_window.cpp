// Placing areas in the window: the position and size spin edits as the
// operator uses them, the placement commands through their menu items, the
// overlap check with its boxes and frames, and the lock that stops dragging.

#include <QTest>

#include "canvas_window.h"
#include "model/copies.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "support/gbk_text.h"

namespace qm::test {
namespace {

// Checks that an area's cell on the canvas and its record in the program change together. Each
// test builds a screen with areas, makes one cell current, acts through spin edits, menu items,
// keys or the mouse, and compares the outcome with expected rectangles. EditMode links the edits
// to the record: in kKeyEdit a changed value is stored, in kProgrammode it is not, and a key press
// switches to kKeyEdit. The rows of a table usually build on each other, so their order matters.
constexpr TColor kPlacementRed = 0x0000FF;
constexpr TColor kPlacementWhite = 0xFFFFFF;

using qm::test::u8;

class Placement : public CanvasWindow {
protected:
    // Areas a (0, 0, 40, 16) and b (64, 0, 32, 16) on a 128 x 32 screen, b current.
    void twoAreas()
    {
        screens(1, 128, 32);
        area(1, 1, a, 0, 0, 40, 16);
        area(1, 1, b, 64, 0, 32, 16);
        show(1);
        // This comes last because it looks up b's cell and number by name, so b has to exist by
        // then.
        makeCurrent(b);
    }
    void makeCurrent(const std::string& name)
    {
        // The cell, the name and the number describe one selection and are set together; a test
        // that changed only one would leave them pointing at different areas.
        CurCell = cell(name);
        CurAreaName = name;
        CurAreaNo = qiufenquxuhao(name);
    }
    QRect recorded(int areaNo)
    {
        // The record keeps each coordinate in its own array, indexed by area number from 1. In
        // twoAreas a is 1 and b is 2.
        const TjiemuProp& j = program();
        return {j.AreaX[areaNo], j.AreaY[areaNo], j.AreaWidth[areaNo], j.AreaHeight[areaNo]};
    }

    const std::string a = STypeMultiLine + "-1", b = STypeMultiLine + "-2", c = STypeMultiLine + "-3";
};

TEST_F(Placement, SpinEditsMoveAndSizeTheCurrentArea)
{
    twoAreas();
    // Each stored rectangle starts from the one before it. From (64, 0, 32, 16), typing X 20 gives
    // 16, the next lower multiple of 8; the width 44 later gives 40 in the same way.
    struct Case {
        const char* what;
        qm::TSpinEdit* spin;
        int typed, shown;
        QRect stored;
    } const cases[] = {
        {"X snaps down to 8", f().placement->SP_X, 20, 16, {16, 0, 32, 16}},
        {"Y is kept as typed", f().placement->SP_Y, 13, 13, {16, 13, 32, 16}},
        {"width snaps down to 8", f().placement->SP_W, 44, 40, {16, 13, 40, 16}},
        {"height is kept as typed", f().placement->SP_H, 11, 11, {16, 13, 40, 11}},
    };
    for (const Case& k : cases) {
        EditMode = kKeyEdit;
        k.spin->setValue(k.typed);
        // The spin edit itself must show the snapped value, so the handler has to write it back
        // after the change.
        EXPECT_EQ(k.spin->Value(), k.shown) << k.what;
        EXPECT_EQ(cell(b)->geometry(), k.stored) << k.what;
        EXPECT_EQ(recorded(2), k.stored) << k.what;
    }
    // The screen panel's image has followed the area to its new width of 40.
    EXPECT_EQ(f().screenPanel->Image1->width(), 40);

    // While code fills the panels nothing is stored.
    EditMode = kProgrammode;
    // 48 is a multiple of 8 and differs from the stored 16, so snapping could not hide a value
    // stored by mistake.
    f().placement->SP_X->setValue(48);
    f().placement->SP_Y->setValue(2);
    EXPECT_EQ(recorded(2), QRect(16, 13, 40, 11));
    EXPECT_EQ(cell(b)->geometry(), QRect(16, 13, 40, 11));
    EXPECT_EQ(EditMode, kProgrammode);
}

TEST_F(Placement, AKeyOnASpinEditIsTheOperatorsEdit)
{
    twoAreas();
    // Loads b's position into the spin edits, so X starts at 64 and one step up gives the 72
    // expected below.
    f().fenquzuobiao(cell(b), 0);
    EditMode = kProgrammode;
    // The up arrow steps X by 8; the key makes it the operator's edit first.
    QTest::keyClick(f().placement->SP_X, Qt::Key_Up);
    EXPECT_EQ(recorded(2), QRect(72, 0, 32, 16));
    EXPECT_EQ(cell(b)->x(), 72);
}

TEST_F(Placement, ThePositionEditsOfEveryAreaPanelPlaceTheCurrentArea)
{
    twoAreas();
    struct Edits {
        const char* panel;
        qm::TSpinEdit *x, *y, *w, *h;
    } const panels[] = {
        {"动画", f().mediaPanels->DH_SP_X, f().mediaPanels->DH_SP_Y, f().mediaPanels->DH_SP_W, f().mediaPanels->DH_SP_H},
        {"模拟时钟", f().clockPanels->MNSZ_SP_X, f().clockPanels->MNSZ_SP_Y, f().clockPanels->MNSZ_SP_W, f().clockPanels->MNSZ_SP_H},
        {"数字时钟", f().clockPanels->SZSZ_SP_X, f().clockPanels->SZSZ_SP_Y, f().clockPanels->SZSZ_SP_W, f().clockPanels->SZSZ_SP_H},
        {"倒计时", f().clockPanels->DJS_SP_X, f().clockPanels->DJS_SP_Y, f().clockPanels->DJS_SP_W, f().clockPanels->DJS_SP_H},
    };
    int i = 0;
    for (const Edits& e : panels) {
        // The counter gives each panel its own rectangle. A panel whose edits did nothing would
        // leave the previous rectangle in place and fail.
        ++i;
        // X and width snap down to 8, Y and height are kept.
        const std::pair<qm::TSpinEdit*, int> typed[] = {{e.x, 8 * i + 4}, {e.y, 2 + i}, {e.w, 16 + 8 * i + 4}, {e.h, 10 + i}};
        for (const auto& [spin, value] : typed) {
            EditMode = kKeyEdit;
            spin->setValue(value);
        }
        // For the first panel X 12 becomes 8 and width 28 becomes 24, with Y 3 and height 11 kept.
        // The last one ends at (32, 6, 48, 14), still inside the 128 x 32 screen, so no clamping
        // interferes.
        const QRect expected(8 * i, 2 + i, 16 + 8 * i, 10 + i);
        EXPECT_EQ(cell(b)->geometry(), expected) << e.panel;
        EXPECT_EQ(recorded(2), expected) << e.panel;
        // A key on any of the four makes the change the operator's.
        for (qm::TSpinEdit* spin : {e.x, e.y, e.w, e.h}) {
            EditMode = kProgrammode;
            // Shift alone changes no value, so the switch of EditMode must come from the key press
            // itself.
            QTest::keyClick(spin, Qt::Key_Shift);
            EXPECT_EQ(EditMode, kKeyEdit) << e.panel;
        }
    }
}

TEST_F(Placement, TypedPositionAndWidthSnapWhenTheEditIsFinished)
{
    // The screen is 512 wide so that the typed width of 200 fits at X 40; on the usual 128 it
    // would not.
    screens(1, 512, 32);
    area(1, 1, b, 0, 0, 32, 16);
    show(1);
    makeCurrent(b);
    f().fenquzuobiao(cell(b), 0);
    struct Case {
        const char* what;
        qm::TSpinEdit* spin;
        const char* typed;
        int stored;
    } const cases[] = {
        {"X typed 40", f().placement->SP_X, "40", 40},
        {"X typed 44", f().placement->SP_X, "44", 40},
        {"width typed 200", f().placement->SP_W, "200", 200},
        {"width typed 36", f().placement->SP_W, "36", 32},
    };
    for (const Case& k : cases) {
        // Ctrl+A selects the old text so that the digits replace it, and Return finishes the edit.
        // Snapping after each digit would turn the 4 of "40" into 0 before the second digit
        // arrived.
        QTest::keyClick(k.spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(k.spin, k.typed);
        QTest::keyClick(k.spin, Qt::Key_Return);
        EXPECT_EQ(k.spin->Value(), k.stored) << k.what;
        const QRect r = recorded(1);
        EXPECT_EQ(k.spin == f().placement->SP_X ? r.x() : r.width(), k.stored) << k.what;
    }
    EXPECT_EQ(cell(b)->geometry(), QRect(40, 0, 32, 16));
}

TEST_F(Placement, CommandsFromTheirMenuItems)
{
    twoAreas();
    // The commands run in sequence on b, each starting from the previous rectangle. Left stops at
    // a's right edge, 40; right gives 128 - 32 = 96. A third of 128 is 42, which at X 96 would end
    // at 138, so X is pulled back to 128 - 42 = 86. The remaining space beside a is 88 x 32, and
    // centring it gives (128 - 88) / 2 = 20.
    struct Case {
        const char* what;
        qm::TTBXItem* item;
        QRect placed;
    } const cases[] = {
        {"pop-up 靠左放置 against a", f().placement->N1, {40, 0, 32, 16}},
        {"toolbar 靠右放置 to the edge", f().placement->TBXItem94, {96, 0, 32, 16}},
        {"1/3宽度, flush right by the clamp", f().placement->TBXItem41, {86, 0, 42, 16}},
        {"占屏剩余显示", f().placement->N16, {40, 0, 88, 32}},
        {"全屏居中", f().placement->TBXItem32, {20, 0, 88, 32}},
        {"全屏显示", f().placement->TBXItem37, {0, 0, 128, 32}},
    };
    for (const Case& k : cases) {
        k.item->click();
        EXPECT_EQ(cell(b)->geometry(), k.placed) << k.what;
        EXPECT_EQ(recorded(2), k.placed) << k.what;
    }
    // Area a has not moved, although b now covers the whole screen.
    EXPECT_EQ(cell(a)->geometry(), QRect(0, 0, 40, 16));

    // Without a current cell a command does nothing and leaves EditMode.
    CurCell = nullptr;
    EditMode = kProgrammode;
    f().placement->TBXItem43->click();
    EXPECT_EQ(recorded(2), QRect(0, 0, 128, 32));
    EXPECT_EQ(EditMode, kProgrammode);
}

TEST_F(Placement, OverlapCheckMarksThePairRedAndSays)
{
    screens(1, 128, 32);
    // a reaches to X 32 and Y 16, while b starts at (16, 8), so they share 16 x 8 dots. c stands
    // apart at 80 and is the current cell, so the check has to look beyond the current area.
    area(1, 1, a, 0, 0, 32, 16);
    area(1, 1, b, 16, 8, 32, 16);
    area(1, 1, c, 80, 0, 32, 16);
    show(1);
    makeCurrent(c);
    f().placement->TBXItem69->click();
    for (const auto& [name, colour] : {std::pair{a, kPlacementRed}, std::pair{b, kPlacementRed}, std::pair{c, kPlacementWhite}})
        EXPECT_EQ(cell(name)->ActiveFrameColor(), colour) << u8(name);
    // The checks below dereference the last box, so the test must stop here if none was shown.
    ASSERT_NE(dialogs.lastBox(), nullptr);
    EXPECT_EQ(dialogs.lastBox()->request.kind, BoxKind::Error);
    EXPECT_EQ(dialogs.lastBox()->request.buttons, BoxButtons::Yes);
    EXPECT_EQ(u8(dialogs.lastBox()->request.text), "请注意分区有重叠请从新排版,重叠分区用红色边框提示。");
    // Marking the pair must not change the selection.
    EXPECT_EQ(CurCell.data(), cell(c));

    // At (40, 16) b lies clear of a's right edge at 32 and of c, which starts at 80. The second
    // check must also turn the red frames back to white.
    cell(b)->setGeometry(40, 16, 32, 16);
    f().placement->N19->click();
    for (const std::string& name : {a, b, c})
        EXPECT_EQ(cell(name)->ActiveFrameColor(), kPlacementWhite) << u8(name);
    EXPECT_EQ(dialogs.lastBox()->request.kind, BoxKind::Confirmation);
    EXPECT_EQ(dialogs.lastBox()->request.buttons, BoxButtons::Yes);
    EXPECT_EQ(u8(dialogs.lastBox()->request.text), "分区没有重叠。");
    EXPECT_EQ(dialogs.boxes().size(), 2u);
}

TEST_F(Placement, LockStopsDraggingAndTogglesBack)
{
    twoAreas();
    // Two menu items show the one LockAreas state, so clicking either must update both. This one
    // locks, and N10 unlocks further down.
    f().menus->TBXItem81->click();
    EXPECT_EQ(LockAreas, 1);
    EXPECT_TRUE(f().menus->TBXItem81->Checked());
    EXPECT_TRUE(f().menus->N10->Checked());
    EXPECT_EQ(f().docks->StatusBar1->panelText(7), SLockMode);

    // A locked cell stays where it is when dragged.
    drag(cell(b), {10, 8}, {-24, 8});
    EXPECT_EQ(cell(b)->geometry(), QRect(64, 0, 32, 16));
    // The record is checked as well as the cell, since a drag could otherwise be stored without
    // being seen.
    EXPECT_EQ(recorded(2), QRect(64, 0, 32, 16));

    f().menus->N10->click();
    EXPECT_EQ(LockAreas, 0);
    EXPECT_FALSE(f().menus->TBXItem81->Checked());
    EXPECT_FALSE(f().menus->N10->Checked());
    EXPECT_EQ(f().docks->StatusBar1->panelText(7), SFreeDragMode);

    // Unlocked, the same drag moves it (snapped on release).
    drag(cell(b), {10, 8}, {-24, 0});
    // The locked attempt left b at 64, so it now ends 24 dots further left, flush with a's right
    // edge at 40.
    EXPECT_EQ(cell(b)->x(), 40);
}

} // namespace
} // namespace qm::test
