// Adding programs and areas of every type and deleting them: the record
// shifts without a window, then the commands of a started main window run
// from their menu and toolbar items with the boxes answered.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "window/area_renderers.h"
#include "window/main/tree_rules.h"
#include "model/copies.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/series.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"
#include "tree_fixture.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

namespace {

using qm::ModalResult;
using qm::TTreeNode;
using qm::test::ModelFixture;
using qm::test::TreeFixture;

// Screens, programs and areas are numbered from 1 in the model's calls, but ScreenProps counts
// from 0, so screen 1 sits at index 0. Programs and the area arrays are indexed by their own
// number.
TxianshipingProp& screen1() { return ScreenProps[0]; }

// ---------------------------------------------------------------- records

class SlotShifts : public ModelFixture {
protected:
    // Screen 1 with programs named P1.. and, in program 1, areas named A1..
    void fill(int programs, int areas)
    {
        screen1().ProgramCount = programs;
        for (int p = 1; p <= programs; ++p) {
            chushihuajiemu(1, p);
            screen1().Programs[p].ProgramName = "P" + std::to_string(p);
            screen1().Programs[p].AreaCount = p;   // program p has p areas
            for (int a = 1; a <= p; ++a)
                chushihuafenqu(1, p, a);
        }
        // Program 1 is laid out a second time here, so its area count is the argument and not 1.
        // With fill(3, 0) the programs hold 0, 2 and 3 areas.
        TjiemuProp& j = screen1().Programs[1];
        j.AreaCount = areas;
        for (int a = 1; a <= areas; ++a) {
            chushihuafenqu(1, 1, a);
            j.AreaName[a] = "A" + std::to_string(a);
            // X is ten times the original slot, so after a shift it tells where the values came
            // from: 30 found in slot 2 belongs to the former slot 3.
            j.AreaX[a] = 10 * a;
        }
    }
};

TEST_F(SlotShifts, RemovingAProgramMovesTheLaterOnesDown)
{
    struct Case {
        int count, removed;
        int current;                         // what removeProgram returns
        std::vector<std::string> remaining;  // names in slot order
    };
    // The returned number is the slot to select next. Removing 2 of 3 gives 2, because P3 moved
    // into it. Removing 3 of 3 gives 2, the new last one. Removing the only program gives 0.
    const Case cases[] = {
        {3, 2, 2, {"P1", "P3"}},
        {3, 3, 2, {"P1", "P2"}},
        {3, 1, 1, {"P2", "P3"}},
        {1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        // Each case fills the slots anew, because the case before it left them shifted and its
        // last slot reset.
        fill(c.count, 0);
        EXPECT_EQ(qm::window::removeProgram(1, c.removed), c.current);
        ASSERT_EQ(screen1().ProgramCount, c.count - 1);
        for (int p = 1; p < c.count; ++p)
            EXPECT_EQ(screen1().Programs[p].ProgramName, c.remaining[static_cast<std::size_t>(p - 1)]);
        // A moved program takes its areas along; the freed slot is a new empty program.
        if (c.count == 3 && c.removed == 2) {
            // fill gave program 2 two areas and program 3 three. A count of 3 in slot 2 therefore
            // shows that the whole record moved, not just its name.
            EXPECT_EQ(screen1().Programs[2].AreaCount, 3);
        }
        // The freed slot is the old last one, whichever program was removed: taking out 1 of 3
        // resets slot 3. Its default name is built from the slot number, so a leftover "P3" would
        // fail here.
        EXPECT_EQ(screen1().Programs[c.count].ProgramName, SProgram + std::to_string(c.count));
        EXPECT_EQ(screen1().Programs[c.count].AreaCount, 0);
    }

    fill(2, 0);
    // Slots start at 1, so with two programs both 3 and 0 lie outside the range. The result -1
    // means nothing was removed, as opposed to 0, which means no program is left.
    EXPECT_EQ(qm::window::removeProgram(1, 3), -1) << "not a program of the screen";
    EXPECT_EQ(qm::window::removeProgram(1, 0), -1);
    EXPECT_EQ(qm::window::removeProgram(2, 1), -1) << "no screen 2";
    screen1().ProgramCount = 500;   // a count above the slots is taken as full
    // If 500 were taken literally, later programs would seem to follow the last slot and the slot
    // itself would be returned. One less shows that the last slot was treated as the last program.
    EXPECT_EQ(qm::window::removeProgram(1, kProgramSlots), kProgramSlots - 1);
}

TEST_F(SlotShifts, RemovingAnAreaMovesTheLaterOnesDownAndKeepsTheFreedSlot)
{
    fill(1, 3);
    // A3 moves from slot 3 into slot 2, so the current area stays 2.
    EXPECT_EQ(qm::window::removeArea(1, 1, 2), 2);
    const TjiemuProp& j = screen1().Programs[1];
    EXPECT_EQ(j.AreaCount, 2);
    EXPECT_EQ(j.AreaName[1], "A1");
    EXPECT_EQ(j.AreaName[2], "A3");
    EXPECT_EQ(j.AreaX[2], 30);
    // Removing a program resets the slot it frees, while removing an area leaves the old values
    // behind. Only AreaCount says which area slots are in use, so code that reads them must stop
    // there.
    EXPECT_EQ(j.AreaName[3], "A3") << "the freed slot keeps its values";

    EXPECT_EQ(qm::window::removeArea(1, 1, 2), 1) << "the last one gone: the new last is current";
    EXPECT_EQ(qm::window::removeArea(1, 1, 1), 0);
    EXPECT_EQ(j.AreaCount, 0);
    // The program is already empty, so this is a refusal (-1) and not another "none left" (0).
    EXPECT_EQ(qm::window::removeArea(1, 1, 1), -1);
}

// The slot and the number in the name are separate arguments and may differ. This happens when a
// deleted program's number is given out again: slot 3 can then hold 节目2.
TEST_F(SlotShifts, ANewProgramSlotIsNamedByItsOwnNumber)
{
    fill(2, 0);
    screen1().Programs[3].ProgramName = "stale";
    qm::window::initProgramSlot(1, 3, 2);
    EXPECT_EQ(screen1().Programs[3].ProgramName, G("节目2"));
    EXPECT_EQ(screen1().Programs[3].DisplayName, G("节目2"));
    EXPECT_EQ(screen1().Programs[2].ProgramName, "P2") << "the program of slot 2 stays";
}

// ---------------------------------------------------------------- commands

class AddDelete : public TreeFixture {
protected:
    // at() throws when fewer boxes were shown, so a missing box fails the test instead of reading
    // past the end.
    std::string boxText(std::size_t i) { return dialogs.boxes().at(i).request.text; }
};

TEST_F(AddDelete, EachAreaTypeIsAddedThroughBothOfItsItems)
{
    struct Row {
        // Indexes AreaTypeNames, selects the row from areaAddRow, and is the same number that
        // build() takes in its lists of areas.
        int type;
        qm::TTBXItem* treeItem;
        // Null where the type has no toolbar item, as for 13; such a row adds one area instead of
        // two.
        qm::TTBXItem* toolbarItem;
        // The dock panel that must show after the add. Types may share one: 1 and 2 both use
        // WB_Panel.
        QWidget* panel;
    };
    const Row rows[] = {
        {1, f().menus->TBXItem35, f().menus->TBXItem187, f().textPanel->WB_Panel},   {2, f().menus->TBXItem36, f().menus->TBXItem186, f().textPanel->WB_Panel},
        {3, f().menus->TBXItem27, f().menus->TBXItem188, f().wordPanel->TW_Panel},   {4, f().menus->TBXItem68, f().menus->TBXItem189, f().mediaPanels->DH_Panel},
        {5, f().menus->TBXItem67, f().menus->TBXItem195, f().wordPanel->TW_Panel},   {6, f().menus->TBXItem64, f().menus->TBXItem119, f().mediaPanels->TP_Panel},
        {7, f().menus->TBXItem29, f().menus->TBXItem121, f().mediaPanels->DH_Panel},   {8, f().menus->TBXItem20, f().menus->TBXItem73, f().clockPanels->SZSZ_Panel},
        {9, f().menus->TBXItem86, f().menus->TBXItem117, f().clockPanels->MNSZ_Panel}, {10, f().menus->TBXItem28, f().menus->TBXItem118, f().clockPanels->DJS_Panel},
        {13, f().menus->TBXItem33, nullptr, f().wordPanel->TW_Panel},
    };
    for (const Row& r : rows) {
        const std::string& word = AreaTypeNames[r.type];
        SCOPED_TRACE(qm::gbk::toUtf8(word));
        const qm::window::AreaAddRow& row = *qm::window::areaAddRow(r.type);
        // Two programs without areas: the first receives the added areas, and the second lends its
        // slot 1 to the reference record. Filling that slot does not raise the second program's
        // count, which is why the last check of the loop can expect 0.
        build({{}, {}});
        // The reference: the type's initialiser on a spare slot.
        initAreaForType(1, 2, 1, word);
        const TjiemuProp& reference = screen1().Programs[2];
        TjiemuProp& j = screen1().Programs[1];
        for (int a = 1; a <= 2; ++a) {
            // Spoil the slots about to be used. Without this, an add that skipped the initialiser
            // could still match the reference by finding suitable values already there.
            j.AreaColor[a] = -5;
            j.AreaText[a] = "junk";
            j.AreaFontName[a] = "junk";
            j.AreaTargetDate[a] = "junk";
        }
        press(programNode(1));
        // The name must be non-empty beforehand, or the later check could not tell a type that
        // clears it from one that leaves it alone.
        f().CurFileName = "edited.vmf";

        const int adds = r.toolbarItem ? 2 : 1;
        // The first add selects the new area's node, so the toolbar click that follows starts from
        // an area node and not from the program node pressed above.
        r.treeItem->click();
        if (r.toolbarItem)
            r.toolbarItem->click();

        EXPECT_TRUE(dialogs.boxes().empty());
        ASSERT_EQ(j.AreaCount, adds);
        ASSERT_EQ(programNode(1)->Count(), adds);
        ASSERT_EQ(cells().size(), static_cast<std::size_t>(adds));
        for (int a = 1; a <= adds; ++a) {
            // The number counts areas of the same type, so two adds give "-1" and "-2" after the
            // type's word.
            const std::string name = word + "-" + std::to_string(a);
            // Area slots count from 1, tree children and canvas cells from 0, hence the a - 1.
            const TTreeNode* node = programNode(1)->Item(a - 1);
            EXPECT_EQ(node->Text(), name);
            EXPECT_EQ(node->ImageIndex(), row.treeImage);
            EXPECT_EQ(node->SelectedIndex(), row.treeImage);
            EXPECT_EQ(node->StateIndex(), 0);
            EXPECT_EQ(j.AreaName[a], name);
            EXPECT_EQ(j.AreaType[a], word);
            EXPECT_EQ(j.AreaColor[a], reference.AreaColor[1]) << "initialised";
            EXPECT_EQ(j.AreaText[a], reference.AreaText[1]);
            EXPECT_EQ(j.AreaFontName[a], reference.AreaFontName[1]);
            EXPECT_EQ(j.AreaTargetDate[a], reference.AreaTargetDate[1]);
            EXPECT_EQ(cells()[static_cast<std::size_t>(a - 1)]->Caption(), name);
        }
        EXPECT_EQ(CurTreeNode, programNode(1)->Item(adds - 1));
        ASSERT_TRUE(CurCell);
        EXPECT_EQ(CurCell->Caption(), word + "-" + std::to_string(adds));
        // isVisibleTo asks whether the panel would show once Panel1 does, so the answer does not
        // depend on the main window being on screen.
        EXPECT_TRUE(r.panel->isVisibleTo(f().docks->Panel1));
        EXPECT_EQ(f().CurFileName.empty(), row.clearsFileName);
        EXPECT_EQ(screen1().Programs[2].AreaCount, 0) << "the other program is untouched";
    }
}

TEST_F(AddDelete, ANewPictureAreasEffectListShowsTheEffectItsRecordHolds)
{
    build({{1}});
    press(programNode(1));
    f().menus->TBXItem64->click();
    const TjiemuProp& j = screen1().Programs[1];
    ASSERT_EQ(j.AreaCount, 2);
    // The record stores the effect as an index into EffectNames. The next check goes the other
    // way, from the shown text back to the number, so both directions have to agree.
    EXPECT_EQ(f().textPanel->CB_Fanshi->Text(), EffectNames[static_cast<std::size_t>(j.AreaEffect[2])]);
    EXPECT_EQ(qiutejixuhao(f().textPanel->CB_Fanshi->Text()), j.AreaEffect[2]);
}

TEST_F(AddDelete, AnAreaIsAddedToTheProgramOfTheSelectedAreaNode)
{
    build({{1}, {2}});
    press(areaNode(2, 1));
    f().menus->TBXItem187->click();

    EXPECT_EQ(screen1().Programs[1].AreaCount, 1);
    EXPECT_EQ(screen1().Programs[2].AreaCount, 2);
    // Numbering is per program as well as per type: program 1 already holds a 多行文字-1, yet the one
    // added to program 2 also starts at 1.
    EXPECT_EQ(childTexts(programNode(2)), (std::vector<std::string>{G("单行文字-1"), G("多行文字-1")}));
    EXPECT_EQ(CurProgramNo, 2);
}

TEST_F(AddDelete, AnAreaNeedsAProgramOrAnAreaNode)
{
    build({{}});
    const auto expectRefused = [&](qm::TTBXItem* item, const char* what) {
        // Boxes from earlier calls are dropped first, so the count of one belongs to this click
        // alone.
        dialogs.clear();
        item->click();
        ASSERT_EQ(dialogs.boxes().size(), 1u) << what;
        EXPECT_EQ(dialogs.boxes()[0].request.text, G("请选择要添加的节目。")) << what;
        EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Confirmation) << what;
        EXPECT_EQ(dialogs.boxes()[0].request.buttons, qm::BoxButtons::Ok) << what;
        EXPECT_EQ(screen1().Programs[1].AreaCount, 0) << what;
        EXPECT_EQ(programNode(1)->Count(), 0) << what;
    };
    expectRefused(f().menus->TBXItem35, "no node");
    press(screenNode());
    expectRefused(f().menus->TBXItem187, "screen node");
    expectRefused(f().menus->TBXItem33, "screen node, picture-text-table");

    // A node that is not in the tree any more is no node.
    qm::TTreeModel gone;
    // The foreign nodes carry the same texts as the real screen and program. A lookup by text
    // alone would find program 1 and add the area, so the command has to check that the node
    // belongs to the tree.
    CurTreeNode = gone.addChild(gone.addChild(nullptr, G("1-显示屏")), G("节目1"));
    expectRefused(f().menus->TBXItem20, "stale node");
}

TEST_F(AddDelete, LimitsOfTheOldestSeries)
{
    CardSeries = 0;
    // MaxPrograms and MaxAreas are derived from CardSeries, so this has to run after the series is
    // set and before either limit is relied on.
    applySeriesLimits();
    ASSERT_EQ(MaxPrograms, 16);
    ASSERT_EQ(MaxAreas, 8);

    // Sixteen empty lists, that is, sixteen programs without areas, which is exactly MaxPrograms.
    build(std::vector<std::vector<int>>(16));
    press(programNode(3));
    f().menus->TBXItem9->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(boxText(0), G("你好当前系统每个显示屏限制最多16个节目。"));
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Warning);
    EXPECT_EQ(screen1().ProgramCount, 16);
    EXPECT_EQ(screenNode()->Count(), 16);

    // The image of the oldest series holds 6 areas a program.
    dialogs.clear();
    // Six areas are still below the MaxAreas of 8, yet the seventh is refused: the lower of the
    // two limits decides, and the box names 6.
    build({{1, 1, 1, 2, 2, 2}});
    press(programNode(1));
    f().menus->TBXItem35->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(boxText(0), G("你好当前系统每个节目限制最多6个分区。"));
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Warning);
    EXPECT_EQ(screen1().Programs[1].AreaCount, 6);
    EXPECT_EQ(programNode(1)->Count(), 6);
    EXPECT_EQ(cells().size(), 6u);
}

TEST_F(AddDelete, AProgramIsAddedToTheScreenOfAnySelectedNode)
{
    build({{1}});
    const std::vector<std::pair<TTreeNode*, qm::TTBXItem*>> steps = {
        {areaNode(1, 1), f().menus->TBXItem150}, {programNode(1), f().menus->TBXItem31}, {screenNode(), f().menus->TBXItem9}};
    // The screen starts with one program, so the three adds create numbers 2, 3 and 4.
    int expected = 2;
    for (const auto& [node, item] : steps) {
        // Each add moves the selection to the new program, so the node under test has to be
        // pressed again every time.
        press(node);
        item->click();
        SCOPED_TRACE(expected);
        const std::string name = SProgram + std::to_string(expected);
        ASSERT_EQ(screen1().ProgramCount, expected);
        ASSERT_EQ(screenNode()->Count(), expected);
        TTreeNode* added = screenNode()->Item(expected - 1);
        EXPECT_EQ(added->Text(), name);
        EXPECT_EQ(added->ImageIndex(), 21);
        EXPECT_EQ(added->SelectedIndex(), 21);
        EXPECT_EQ(CurTreeNode, added);
        EXPECT_EQ(f().docks->RzCheckTree1->Selected(), added);
        EXPECT_EQ(screen1().Programs[expected].ProgramName, name);
        EXPECT_EQ(screen1().Programs[expected].AreaCount, 0);
        EXPECT_EQ(CurProgramNo, expected);
        EXPECT_EQ(CurProgramName, name);
        EXPECT_TRUE(cells().empty());
        EXPECT_TRUE(f().programPanel->JM_Panel->isVisibleTo(f().docks->Panel1));
        ++expected;
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(AddDelete, DeletingAProgramAsksShiftsAndFreesItsName)
{
    build({{1}, {1, 2}, {3}});
    press(programNode(2));

    // The answer is queued before the click, because the box opens and is answered while the click
    // is still running.
    dialogs.answerBox(ModalResult::No);
    f().menus->TBXItem52->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(boxText(0), G("请确定是否删除节目2?\r\n删除按'Yes',不删除按'NO'."));
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Confirmation);
    EXPECT_EQ(dialogs.boxes()[0].request.buttons, qm::BoxButtons::YesNo);
    EXPECT_EQ(screen1().ProgramCount, 3);
    EXPECT_EQ(screenNode()->Count(), 3);

    dialogs.answerBox(ModalResult::Yes);
    f().menus->TBXItem56->click();
    EXPECT_EQ(screen1().ProgramCount, 2);
    EXPECT_EQ(childTexts(screenNode()), (std::vector<std::string>{G("节目1"), G("节目3")}));
    EXPECT_EQ(screen1().Programs[2].ProgramName, G("节目3"));
    EXPECT_EQ(screen1().Programs[2].AreaName[1], G("字幕-1")) << "its areas moved with it";
    // Tree and records shift together: 节目3 is now the second node and the second slot, so the
    // selection lands on what took the deleted program's place.
    EXPECT_EQ(CurTreeNode, programNode(2)) << "the program that moved into the slot";
    EXPECT_EQ(CurProgramNo, 2);
    ASSERT_EQ(cells().size(), 1u);
    EXPECT_EQ(cells()[0]->Caption(), G("字幕-1"));

    // The freed number comes back, in the slot after the last program.
    f().menus->TBXItem31->click();
    EXPECT_EQ(childTexts(screenNode()), (std::vector<std::string>{G("节目1"), G("节目3"), G("节目2")}));
    // From here on slot and name disagree: slot 3 holds 节目2 and slot 2 holds 节目3. A program's slot
    // must not be worked out from the number in its name.
    EXPECT_EQ(screen1().Programs[3].ProgramName, G("节目2"));
    EXPECT_EQ(CurProgramNo, 3);
}

TEST_F(AddDelete, DeletingTheLastProgramLeavesNoneAndDisablesDelete)
{
    build({{1}, {}});
    // Deletes from the back, so no program shifts; slot 2 goes first, then slot 1, and the count
    // after each step is left - 1.
    for (int left = 2; left >= 1; --left) {
        press(programNode(left));
        dialogs.answerBox(ModalResult::Yes);
        f().menus->TBXItem30->click();
        ASSERT_EQ(screen1().ProgramCount, left - 1);
    }
    EXPECT_EQ(screenNode()->Count(), 0);
    EXPECT_FALSE(f().menus->TBSubmenuItem1->Enabled());
    EXPECT_FALSE(f().menus->TBXItem56->Enabled());
    // With no program left to select, the selection falls back to the screen node, from which a
    // program can still be added but nothing deleted.
    EXPECT_EQ(CurTreeNode, screenNode());
    EXPECT_EQ(f().docks->RzCheckTree1->Selected(), screenNode());
    EXPECT_TRUE(cells().empty());

    // The screen takes a new program again.
    f().menus->TBXItem9->click();
    EXPECT_EQ(screen1().ProgramCount, 1);
    EXPECT_EQ(screenNode()->Item(0)->Text(), G("节目1"));
}

TEST_F(AddDelete, DeletingAnAreaShiftsTheLaterOnesAndSelectsTheMovedOne)
{
    build({{1, 3, 9}});
    press(areaNode(1, 2));

    dialogs.answerBox(ModalResult::No);
    f().menus->N11->click();
    EXPECT_EQ(screen1().Programs[1].AreaCount, 3);
    EXPECT_EQ(cells().size(), 3u);

    dialogs.answerBox(ModalResult::Yes);
    f().menus->N11->click();
    // A reference into the record, so it also reflects the deletions made further down.
    const TjiemuProp& j = screen1().Programs[1];
    ASSERT_EQ(j.AreaCount, 2);
    // The dial clock moved from slot 3 to slot 2 and kept its name. Record, tree, canvas cells and
    // the current-area globals are checked one after another, since the delete has to keep them
    // all in step.
    EXPECT_EQ(j.AreaName[2], G("表盘时钟-1"));
    EXPECT_EQ(j.AreaType[2], STypeDialClock);
    EXPECT_EQ(childTexts(programNode(1)), (std::vector<std::string>{G("多行文字-1"), G("表盘时钟-1")}));
    ASSERT_EQ(cells().size(), 2u);
    EXPECT_EQ(cells()[0]->Caption(), G("多行文字-1"));
    EXPECT_EQ(cells()[1]->Caption(), G("表盘时钟-1"));
    EXPECT_EQ(CurTreeNode, areaNode(1, 2));
    EXPECT_EQ(CurAreaName, G("表盘时钟-1"));
    EXPECT_EQ(CurAreaNo, 2);
    ASSERT_TRUE(CurCell);
    EXPECT_EQ(CurCell->Caption(), G("表盘时钟-1"));

    // Down to no area: the program node is selected, delete is disabled.
    for (int left = 2; left >= 1; --left) {
        // The last area is pressed each time, because the delete acts on the selected node and
        // nothing should shift in this part.
        press(areaNode(1, left));
        dialogs.answerBox(ModalResult::Yes);
        f().menus->TBXItem30->click();
        ASSERT_EQ(j.AreaCount, left - 1);
    }
    EXPECT_EQ(programNode(1)->Count(), 0);
    EXPECT_EQ(CurTreeNode, programNode(1));
    EXPECT_FALSE(f().menus->TBXItem56->Enabled());
    EXPECT_TRUE(cells().empty());
}

TEST_F(AddDelete, DeletingAnAreaWithoutCellsOnTheCanvasChangesNothing)
{
    build({{1, 2}});
    press(areaNode(1, 1));
    // Takes the cells off the canvas while records and tree nodes stay, so the selected area has
    // no cell to match it.
    f().ClearXianshiping();

    dialogs.answerBox(ModalResult::Yes);
    f().menus->TBXItem30->click();
    // The question comes before the missing cell matters: even after Yes, the record and the tree
    // keep both areas, and no second box appears.
    EXPECT_EQ(dialogs.boxes().size(), 1u) << "asked";
    EXPECT_EQ(screen1().Programs[1].AreaCount, 2);
    EXPECT_EQ(programNode(1)->Count(), 2);
}

TEST_F(AddDelete, AProgramNodeThatNoRecordHoldsDeletesNoProgram)
{
    build({{1}});
    // Only the tree gets this node; no record is named 节目9.
    TTreeNode* orphan = items().addChild(screenNode(), G("节目9"));
    press(orphan);   // the lookups fall back to program 1

    dialogs.answerBox(ModalResult::Yes);
    // The delete must not act on the fallback number. If it did, answering Yes here would remove
    // program 1, which the user did not select.
    f().menus->TBXItem30->click();
    EXPECT_EQ(screen1().ProgramCount, 1);
    EXPECT_EQ(screen1().Programs[1].ProgramName, G("节目1"));
    EXPECT_EQ(screen1().Programs[1].AreaCount, 1);
    // The real program's node and the orphan both stay.
    EXPECT_EQ(screenNode()->Count(), 2);
}

// Records the rich-text refreshes the add commands ask for.
class RecordingRenderers : public AreaRenderers {
public:
    // Holds a reference to the test's own vector, because the renderer itself is handed over to
    // the window. The vector has to exist for as long as calls can arrive.
    explicit RecordingRenderers(std::vector<int>& kinds) : kinds_(kinds) {}
    // Notes the kind and draws nothing, so a test can tell both whether a refresh was asked for
    // and which one.
    void wordedit_toolbar(WindowHost&, int kind) override { kinds_.push_back(kind); }

private:
    std::vector<int>& kinds_;
};

TEST_F(AddDelete, AtTheAreaLimitOnlyACellOfTheSameTypeIsRefreshed)
{
    // The older families' image holds 6 areas a program.
    build({{1, 1, 1, 1, 1, 3}});
    std::vector<int> refreshed;
    f().setRenderers(std::make_unique<RecordingRenderers>(refreshed));

    press(areaNode(1, 1));   // a multi-line cell is current (the press renders every area)
    // Pressing the node renders too, so its entries are dropped; what remains afterwards comes
    // from the add command alone.
    refreshed.clear();
    f().menus->TBXItem27->click();  // subtitle
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(boxText(0), G("你好当前系统每个节目限制最多6个分区。"));
    EXPECT_TRUE(refreshed.empty()) << "a multi-line area is no subtitle";

    press(areaNode(1, 6));   // the subtitle cell is current
    refreshed.clear();
    f().menus->TBXItem188->click();
    // The add is refused as before, but the current cell now has the requested type, so exactly
    // one refresh is recorded.
    EXPECT_EQ(refreshed, std::vector<int>{2});
    EXPECT_EQ(screen1().Programs[1].AreaCount, 6);
}

TEST_F(AddDelete, TheSeventhAreaIsRefusedOnlyOnTheOlderFamilies)
{
    for (const int series : {0, 1, 2}) {
        SCOPED_TRACE(series);
        build({{1, 1, 1, 1, 1, 1}});
        // The global series and the screen's own family are set to the same value, and the limits
        // are recomputed before the click, so no part of the window works with the previous
        // round's series.
        CardSeries = series;
        ScreenProps[0].CardFamily = series;
        applySeriesLimits();
        press(areaNode(1, 1));
        dialogs.clear();
        f().menus->TBXItem188->click();
        if (series < 2) {
            ASSERT_EQ(dialogs.boxes().size(), 1u);
            EXPECT_EQ(boxText(0), G("你好当前系统每个节目限制最多6个分区。"));
            EXPECT_EQ(screen1().Programs[1].AreaCount, 6);
        } else {
            EXPECT_TRUE(dialogs.boxes().empty());
            // For series 2 the limit of 6 does not apply, so the same click that was refused for 0
            // and 1 adds area 7.
            EXPECT_EQ(screen1().Programs[1].AreaCount, 7);
        }
    }
}

TEST_F(AddDelete, DeleteNeedsAProgramOrAnAreaNode)
{
    build({{1}});
    const auto expectRefused = [&](const char* what) {
        dialogs.clear();
        f().menus->TBXItem52->click();
        ASSERT_EQ(dialogs.boxes().size(), 1u) << what;
        EXPECT_EQ(boxText(0), G("请选择你要删除项目。")) << what;
        EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Warning) << what;
        EXPECT_EQ(screen1().ProgramCount, 1) << what;
        EXPECT_EQ(screen1().Programs[1].AreaCount, 1) << what;
        // The tree holds three nodes: the screen, its program and the area. The count shows that a
        // refused delete left all of them in place.
        EXPECT_EQ(items().count(), 3) << what;
    };
    expectRefused("no node");
    press(screenNode());
    expectRefused("screen node");
    qm::TTreeModel gone;
    CurTreeNode = gone.addChild(gone.addChild(nullptr, G("1-显示屏")), G("节目1"));
    expectRefused("stale node");
}

} // namespace

namespace {

// The area the effect and placement boxes show against its record.
void expectPanelsShow(TMAINForm& f, const TjiemuProp& j, int a)
{
    // The list index is the stored speed itself, without an offset, so a speed of 5 selects the
    // entry at index 5.
    EXPECT_EQ(f.textPanel->CB_Shudu->ItemIndex(), j.AreaSpeed[a]);
    EXPECT_EQ(f.textPanel->SP_Tingliu->Value(), j.AreaStay[a]);
    EXPECT_EQ(f.placement->SP_X->Value(), j.AreaX[a]);
    EXPECT_EQ(f.placement->SP_Y->Value(), j.AreaY[a]);
}

} // namespace

// After a delete the panels show the area the tree selects, and an edit in
// them changes that area alone: a dial clock is deleted, the picture next to
// it is selected, and the dock shows the picture's panel with its values.
TEST_F(AddDelete, AfterDeletingAnAreaThePanelsShowTheSelectedOneAndEditsGoToIt)
{
    build({{9, 6, 1}});
    TjiemuProp& j = screen1().Programs[1];
    // Speed and stay are set on the picture while it is still in slot 2. After the delete they
    // must appear from slot 1, which proves that the record moved and the panels were filled
    // again.
    j.AreaSpeed[2] = 5;
    j.AreaStay[2] = 7;
    press(areaNode(1, 1));
    ASSERT_TRUE(f().clockPanels->MNSZ_Panel->isVisibleTo(f().docks->Panel1));
    // Kept from before the delete, to show later that the static view no longer holds the deleted
    // clock's picture.
    const QImage deleted = f().screenPanel->Image1->Picture();
    dialogs.answerBox(ModalResult::Yes);
    f().menus->TBXItem30->click();
    ASSERT_EQ(j.AreaCount, 2);
    ASSERT_EQ(j.AreaType[1], STypePicture);
    ASSERT_EQ(CurTreeNode, areaNode(1, 1));
    ASSERT_TRUE(CurCell);
    EXPECT_EQ(CurCell->Caption(), j.AreaName[1]);
    EXPECT_TRUE(f().mediaPanels->TP_Panel->isVisibleTo(f().docks->Panel1));
    EXPECT_FALSE(f().clockPanels->MNSZ_Panel->isVisibleTo(f().docks->Panel1));
    expectPanelsShow(f(), j, 1);

    // Setting the spin box writes through to the record of the current area. If the window still
    // pointed at the old slot number or cell, another area would take the 48.
    f().placement->SP_X->setValue(48);
    EXPECT_EQ(j.AreaX[1], 48);
    // This is the multi-line area that was third before the delete; it keeps the X it brought
    // along.
    EXPECT_EQ(j.AreaX[2], 80);
    EXPECT_EQ(j.AreaY[2], 0);

    // The static view shows the area left, as a click on it shows it.
    const QImage shown = f().screenPanel->Image1->Picture();
    press(areaNode(1, 1));
    // Pressing the node draws the area afresh. The view taken right after the delete has to equal
    // this one, so no extra click is needed to bring it up to date.
    EXPECT_NE(f().screenPanel->Image1->Picture(), deleted);
    EXPECT_EQ(shown, f().screenPanel->Image1->Picture());
}

// A new picture area's effect boxes show what its record holds, whatever
// the area shown before held.
TEST_F(AddDelete, ANewPictureAreasPanelShowsItsRecordsSpeedAndStay)
{
    build({{1}});
    TjiemuProp& j = screen1().Programs[1];
    // Gives the effect boxes values to carry over: the area is shown first, then the program is
    // selected and the picture added.
    j.AreaSpeed[1] = 3;
    j.AreaStay[1] = 1;
    press(areaNode(1, 1));
    press(programNode(1));
    f().menus->TBXItem64->click();
    ASSERT_EQ(j.AreaCount, 2);
    ASSERT_EQ(j.AreaType[2], STypePicture);
    // Guards the test itself: if the new record happened to hold 3 and 1 as well, stale boxes
    // would pass the check below.
    ASSERT_FALSE(j.AreaSpeed[2] == 3 && j.AreaStay[2] == 1);
    expectPanelsShow(f(), j, 2);
}

// A new program's panel shows the new program's record, not the one shown
// before it, and an edit in it changes the new program alone.
TEST_F(AddDelete, ANewProgramsPanelShowsItsRecord)
{
    build({{1}});
    // With 30 seconds the mode list stands at index 1 and the box shows 30, so the panel starts
    // out different from what a new program should show.
    screen1().Programs[1].PlaySeconds = 30;
    press(programNode(1));
    ASSERT_EQ(f().programPanel->JM_BFFS->ItemIndex(), 1);
    ASSERT_EQ(f().programPanel->JM_BF_DCBF->Value(), 30);
    f().menus->TBXItem31->click();
    ASSERT_EQ(screen1().ProgramCount, 2);
    const TjiemuProp& added = screen1().Programs[2];
    // A value below 1 selects index 0 and disables the seconds box, which is what the two checks
    // after this one rely on.
    ASSERT_LT(added.PlaySeconds, 1);
    EXPECT_EQ(f().programPanel->JM_BFFS->ItemIndex(), 0);
    EXPECT_FALSE(f().programPanel->JM_BF_DCBF->Enabled());
    // Refilling the panel for the new program must not write its values back into the program
    // shown before.
    EXPECT_EQ(screen1().Programs[1].PlaySeconds, 30);
}
