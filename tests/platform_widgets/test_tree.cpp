/*
 * Tests the tree model on its own and then the view that shows it. A stored ProgramTree is
 * assigned to the model, which hands out node pointers for navigation and editing and can be
 * turned back into a stored tree. The view owns such a model through Items() and keeps its Qt
 * items, icons, check boxes and selection in step with it. Changes made by code go from model to
 * view without reports, while the operator's clicks and keys come in through the view and reach
 * its event handlers. Most tests start from one sample project, so their indexes and texts depend
 * on its shape.
 */
#include "platform/widgets/tree_model.h"
#include "platform/widgets/tree_view.h"

#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/program_tree.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

// Builds a node whose selected image equals its normal one and whose state is 0, which means no
// check box. Tests that need other values change them afterwards.
TreeNode stored(std::string text, std::int32_t image, std::vector<TreeNode> children = {})
{
    TreeNode n;
    n.text = std::move(text);
    n.imageIndex = image;
    n.selectedIndex = image;
    n.stateIndex = 0;
    n.children = std::move(children);
    return n;
}

// Two screens, the first with two programs, of which the first has two areas. In depth-first order
// the nodes are 0 first screen, 1 first program, 2 text area, 3 clock area, 4 second program and 5
// second screen; the tests below use these positions.
ProgramTree sampleProject()
{
    ProgramTree t;
    t.roots.push_back(stored(G("1-显示屏"), 20,
                             {stored(G("节目1"), 21, {stored(G("多行文字-1"), 7), stored(G("数字时钟-2"), 12)}),
                              stored(G("节目3"), 21)}));
    t.roots.push_back(stored(G("2-显示屏"), 20));
    // Overlay, data and a differing selected image are set on single nodes, so a round trip that
    // loses one of these fields is noticed. The view test also relies on the selected image 9.
    t.roots[1].overlayIndex = 2;
    t.roots[1].data = -7;
    t.roots[0].children[1].selectedIndex = 9;
    return t;
}

// Walks with GetNext, which goes to a node's children before its siblings and gives null after the
// last node. The texts are turned into UTF-8 so that plain literals can be compared with them.
std::vector<std::string> depthFirstTexts(const TTreeModel& m)
{
    std::vector<std::string> texts;
    for (TTreeNode* n = m.firstNode(); n; n = n->GetNext())
        texts.push_back(gbk::toUtf8(n->Text()));
    return texts;
}

TEST(TreeModel, RoundTripsTheStoredTree)
{
    const ProgramTree project = sampleProject();
    TTreeModel model;
    model.assign(project);
    EXPECT_EQ(model.toProgramTree(), project);
    // The encoded form must match as well, not just the fields that the comparison above looks at.
    EXPECT_EQ(encodeItemsData(model.toProgramTree()), encodeItemsData(project));

    model.clear();
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.toProgramTree(), ProgramTree{});
}

TEST(TreeModel, NavigatesLikeTheClassLibrary)
{
    TTreeModel model;
    model.assign(sampleProject());
    EXPECT_EQ(depthFirstTexts(model),
              (std::vector<std::string>{"1-显示屏", "节目1", "多行文字-1", "数字时钟-2", "节目3", "2-显示屏"}));
    EXPECT_EQ(model.count(), 6);

    TTreeNode* screen = model.firstNode();
    TTreeNode* program1 = screen->getFirstChild();
    TTreeNode* clock = program1->Item(1);
    EXPECT_EQ(clock->Parent()->Parent(), screen);
    EXPECT_EQ(clock->Level(), 2);
    EXPECT_EQ(clock->Index(), 1);
    // The absolute index counts from 0 in depth-first order over the whole tree, while Index
    // counts among siblings: the clock area is 3 in the tree and 1 below its program.
    EXPECT_EQ(clock->AbsoluteIndex(), 3);
    EXPECT_EQ(model.itemAt(3), clock);
    EXPECT_EQ(model.itemAt(6), nullptr);
    EXPECT_EQ(model.itemAt(-1), nullptr);
    EXPECT_EQ(clock->getNextSibling(), nullptr);
    EXPECT_EQ(clock->getPrevSibling()->Text(), G("多行文字-1"));
    EXPECT_EQ(program1->getNextSibling()->Text(), G("节目3"));
    // Top-level nodes are siblings of each other although they have no parent node.
    EXPECT_EQ(screen->getNextSibling(), model.root(1));
    EXPECT_EQ(program1->Item(2), nullptr);
    EXPECT_EQ(program1->Item(-1), nullptr);
}

TEST(TreeModel, AddChildAppendsWithTheClassLibraryDefaults)
{
    TTreeModel model;
    TTreeNode* screen = model.addChild(nullptr, G("1-显示屏"));
    TTreeNode* program = model.addChild(screen, G("节目1"));
    TTreeNode* second = model.addChild(nullptr, G("2-显示屏"));
    EXPECT_EQ(model.rootCount(), 2);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(program->Parent(), screen);
    // A new node starts with image 0 but with state and overlay -1, unlike the stored nodes above,
    // whose state is 0.
    EXPECT_EQ(program->ImageIndex(), 0);
    EXPECT_EQ(program->SelectedIndex(), 0);
    EXPECT_EQ(program->StateIndex(), -1);
    EXPECT_EQ(program->OverlayIndex(), -1);

    TTreeModel other;
    TTreeNode* foreign = other.addChild(nullptr, "x");
    EXPECT_EQ(model.addChild(foreign, "y"), nullptr) << "a node of another tree is no parent";
}

TEST(TreeModel, DeleteTakesTheSubtreeAndAStaleNodeIsHarmless)
{
    TTreeModel model;
    model.assign(sampleProject());
    TTreeNode* program1 = model.firstNode()->getFirstChild();
    TTreeNode* area = program1->Item(0);
    model.select(area);
    ASSERT_EQ(model.selected(), area);

    // Takes the program and its two areas, so three of the six nodes remain.
    model.deleteNode(program1);
    EXPECT_EQ(model.selected(), nullptr) << "the selection was inside";
    EXPECT_EQ(depthFirstTexts(model), (std::vector<std::string>{"1-显示屏", "节目3", "2-显示屏"}));

    // The caller still holds the deleted nodes (like a stale current node).
    model.deleteNode(area);
    // Both pointers are stale here. The model has to recognise that they are not its nodes and
    // ignore the calls, leaving selection and count as they were.
    model.select(program1);
    EXPECT_EQ(model.selected(), nullptr);
    EXPECT_EQ(model.addChild(program1, "z"), nullptr);
    EXPECT_EQ(model.count(), 3);

    // The sibling behind the deleted node moved up one place.
    EXPECT_EQ(model.firstNode()->getFirstChild()->Index(), 0);

    model.select(model.root(1));
    model.deleteNode(model.firstNode());
    // The selected second screen became the first node when the screen before it went. The
    // selection follows the node, not its position.
    EXPECT_EQ(model.selected(), model.firstNode()) << "a selection outside stays";

    // Nodes of a cleared tree are no longer its nodes; those of a tree assigned anew are.
    model.assign(sampleProject());
    EXPECT_TRUE(model.contains(model.firstNode()->getFirstChild()->Item(0)));
    TTreeNode* before = model.firstNode()->getFirstChild();
    model.clear();
    EXPECT_FALSE(model.contains(before));
    EXPECT_EQ(model.addChild(before, "z"), nullptr);
}

// A group tree: group "G" with three screens, states as the group search gives them.
TEST(TreeModel, CheckClicksCascadeDownAndSummariseUp)
{
    // The states are 0 for no check box, 1 unchecked, 2 checked and 3 partly checked. A click on a
    // group sets its screens to the same state; a click on a screen makes the group 2 if all
    // screens are checked, 1 if none is, and 3 otherwise.
    struct Case {
        const char* what;
        std::vector<int> before;   // group, screen 1, 2, 3
        int clicked;               // 0 group, 1..3 screens
        std::vector<int> after;
        std::size_t changed;
    };
    const Case cases[] = {
        {"check one of three", {1, 1, 1, 1}, 2, {3, 1, 2, 1}, 2},
        {"check the last unchecked", {3, 2, 1, 2}, 2, {2, 2, 2, 2}, 2},
        {"uncheck the group", {2, 2, 2, 2}, 0, {1, 1, 1, 1}, 4},
        {"a partly checked group becomes checked", {3, 2, 1, 1}, 0, {2, 2, 2, 2}, 3},
        {"uncheck the only checked", {3, 1, 2, 1}, 2, {1, 1, 1, 1}, 2},
        {"a node without a check box", {0, 1, 1, 1}, 0, {0, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTreeModel model;
        TTreeNode* group = model.addChild(nullptr, "G");
        // Setting a state from code does not cascade, so each case can start from exactly the
        // states it lists.
        group->setStateIndex(c.before[0]);
        for (int i = 1; i <= 3; ++i)
            model.addChild(group, "S" + std::to_string(i))->setStateIndex(c.before[static_cast<std::size_t>(i)]);
        TTreeNode* clicked = c.clicked == 0 ? group : group->Item(c.clicked - 1);
        // Returns just the nodes whose state really changed, the clicked one first. For {3, 2, 1,
        // 1} with the group clicked that is three nodes, because screen 1 was already checked.
        const std::vector<TTreeNode*> changed = model.toggleCheck(clicked);
        std::vector<int> after = {group->StateIndex()};
        for (int i = 0; i < 3; ++i)
            after.push_back(group->Item(i)->StateIndex());
        EXPECT_EQ(after, c.after);
        ASSERT_EQ(changed.size(), c.changed);
        // The node without a check box changes nothing, so there is no front element to look at.
        if (!changed.empty()) {
            EXPECT_EQ(changed.front(), clicked);
        }
    }
}

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureApp(); }
};

TEST_F(TreeViewTest, ShowsTheModelAndFollowsItsChanges)
{
    // 22 images cover the indexes 0 to 21, and 21 is the highest that the sample uses. The list is
    // declared before the tree, which is given its address, so it outlives the tree.
    const TImageList images = TImageList::placeholders(22);
    TTreeView tree("RzCheckTree1");
    tree.setImages(&images);
    tree.Items().assign(sampleProject());
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* screenItem = tree.topLevelItem(0);
    EXPECT_EQ(screenItem->text(0), QString::fromUtf8("1-显示屏"));
    EXPECT_EQ(screenItem->child(0)->childCount(), 2);

    TTreeNode* screen = tree.Items().firstNode();
    TTreeNode* program = tree.Items().addChild(screen, G("节目2"));
    program->setImageIndex(21);
    // The item fetched before the new node was added is still the right one: the view adds to its
    // items instead of building them anew.
    EXPECT_EQ(screenItem->childCount(), 3);
    EXPECT_EQ(tree.itemOf(program)->text(0), QString::fromUtf8("节目2"));
    // Images of different formats compare as unequal, so the icon's picture is brought to RGB32
    // before the comparison.
    EXPECT_EQ(tree.itemOf(program)->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32),
              images.image(21));

    // A selected node shows its selected image.
    TTreeNode* program3 = screen->Item(1);
    tree.setSelected(program3);
    EXPECT_EQ(tree.currentItem(), tree.itemOf(program3));
    EXPECT_EQ(tree.itemOf(program3)->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32),
              images.image(9));

    tree.FullExpand();
    EXPECT_TRUE(screenItem->isExpanded());
    EXPECT_TRUE(screenItem->child(0)->isExpanded());
    EXPECT_FALSE(tree.itemOf(program)->isExpanded()) << "nothing below it";

    // The selected program lies below this screen, so the view has to drop its selection and
    // current item along with the rows.
    tree.Items().deleteNode(screen);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(tree.currentItem(), nullptr);

    TTreeNode* second = tree.Items().firstNode();
    second->setStateIndex(2);
    EXPECT_EQ(tree.itemOf(second)->checkState(0), Qt::Checked);
    second->setStateIndex(0);
    EXPECT_FALSE(tree.itemOf(second)->data(0, Qt::CheckStateRole).isValid()) << "state 0: no check box";
}

TEST_F(TreeViewTest, OperatorPressSelectsThenRunsMouseDown)
{
    QWidget host;
    // The tree is declared after its parent and is therefore destroyed first. It then leaves the
    // host's child list, and the host does not try to delete an object on the stack.
    TTreeView tree("RzCheckTree1", &host);
    tree.setGeometry(0, 0, 300, 250);
    tree.Items().assign(sampleProject());
    // Rows below a collapsed item have no visible rectangle, so the tree is expanded before a
    // click position is worked out.
    tree.FullExpand();
    qmtest::shownHost(host);

    std::vector<std::string> seen;
    tree.OnMouseDown = [&](Sender s, MouseButton button, ShiftState, int, int) {
        EXPECT_TRUE(s.is(&tree));
        EXPECT_EQ(button, MouseButton::Right);
        // Records the selection as it stands while the handler runs. Nothing was selected before,
        // so the clock area can only appear here if the press selected it first.
        seen.push_back(tree.Selected() ? tree.Selected()->Text() : "");
    };
    TTreeNode* area = tree.Items().itemAt(3);
    const QPoint at = tree.visualItemRect(tree.itemOf(area)).center();
    // Item views receive mouse events on their viewport, and visualItemRect gives its rectangle in
    // the same coordinates.
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(seen, std::vector<std::string>{G("数字时钟-2")});

    // Keys move the selection before OnKeyUp runs.
    std::vector<std::string> keyed;
    tree.OnKeyUp = [&](Sender, int&, ShiftState) { keyed.push_back(tree.Selected()->Text()); };
    // Moves from the clock area at position 3 to the row above it, the text area at position 2.
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(keyed, std::vector<std::string>{G("多行文字-1")});
}

TEST_F(TreeViewTest, OperatorCheckClickCascadesAndReportsEachChange)
{
    TTreeView groups("RzCheckTree");
    TTreeNode* group = groups.Items().addChild(nullptr, G("群1"));
    group->setStateIndex(1);
    for (const char* name : {"A", "B"})
        groups.Items().addChild(group, name)->setStateIndex(1);
    std::vector<std::pair<std::string, int>> reports;
    groups.OnStateChange = [&](Sender, TTreeNode* node, int state) { reports.emplace_back(node->Text(), state); };

    // The operator ticks screen A's box.
    groups.itemOf(group->Item(0))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"A", 2}, {G("群1"), 3}}));
    EXPECT_EQ(groups.itemOf(group)->checkState(0), Qt::PartiallyChecked);

    // Code sets a state: no cascade, no report.
    reports.clear();
    group->Item(1)->setStateIndex(2);
    EXPECT_TRUE(reports.empty());
    // Both screens are checked now, yet the group still says partly checked, because setting a
    // state from code does not update the parent.
    EXPECT_EQ(group->StateIndex(), 3);
}

} // namespace
