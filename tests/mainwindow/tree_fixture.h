#pragma once
// A started main window holding a project built by the test: one screen
// "1-显示屏" with the programs and area types asked for, their records and
// their tree nodes, and the operator's press on a tree node.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidgetItem>

#include <filesystem>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "mainform_fixture.h"
#include "window/main/tree_rules.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"

namespace qm::test {

class TreeFixture : public StartedMainFormFixture {
protected:
    // Programs of screen 1, each a list of area types 1..13.
    using Project = std::vector<std::vector<int>>;

    TMAINForm& f() { return form(); }
    TTreeModel& items() { return form().docks->RzCheckTree1->Items(); }

    // Screen 1 holds the programs; areas are named "<type word>-<n>" with n
    // counting per type, placed side by side, and their nodes carry the
    // type's tree image. Nothing is selected afterwards.
    void build(const Project& programs)
    {
        resizeScreens(1);
        xitongchushihuaxianshiping(1);
        TxianshipingProp& s = ScreenProps[0];
        s.WidthDots = 512;
        s.HeightDots = 64;
        s.ProgramCount = static_cast<int>(programs.size());
        items().clear();
        TTreeNode* screenNode = items().addChild(nullptr, s.ScreenName);
        screenNode->setImageIndex(20);
        for (int p = 1; p <= s.ProgramCount; ++p) {
            CurScreenNo = 1;
            CurProgramNo = p;
            chushihuajiemu(1, p);
            TjiemuProp& j = s.Programs[p];
            TTreeNode* programNode = items().addChild(screenNode, j.ProgramName);
            programNode->setImageIndex(21);
            std::vector<int> perType(14, 0);
            const std::vector<int>& types = programs[static_cast<std::size_t>(p - 1)];
            for (int a = 1; a <= static_cast<int>(types.size()); ++a) {
                const int type = types[static_cast<std::size_t>(a - 1)];
                const std::string& word = AreaTypeNames[type];
                initAreaForType(1, p, a, word);
                j.AreaType[a] = word;
                j.AreaName[a] = word + "-" + std::to_string(++perType[static_cast<std::size_t>(type)]);
                j.AreaX[a] = 40 * (a - 1);
                j.AreaY[a] = 0;
                j.AreaWidth[a] = 32;
                j.AreaHeight[a] = 16;
                TTreeNode* areaNode = items().addChild(programNode, j.AreaName[a]);
                areaNode->setImageIndex(qm::window::areaAddRow(type)->treeImage);
            }
            j.AreaCount = static_cast<int>(types.size());
        }
        CurScreenNo = 1;
        CurProgramNo = 1;
        CurScreenName = s.ScreenName;
        CurProgramName = s.Programs[1].ProgramName;
        CurTreeNode = nullptr;
        form().docks->RzCheckTree1->FullExpand();
    }

    TTreeNode* screenNode() { return items().firstNode(); }
    TTreeNode* programNode(int p) { return screenNode()->Item(p - 1); }
    TTreeNode* areaNode(int p, int a) { return programNode(p)->Item(a - 1); }

    // The operator's left press on the node's row, which selects it.
    void press(TTreeNode* node)
    {
        pressRow(node);
        ASSERT_EQ(form().docks->RzCheckTree1->Selected(), node) << "the press did not select the node";
    }

    // The operator's left press on the node's row, whether or not the click
    // keeps it selected.
    void pressRow(TTreeNode* node)
    {
        TTreeView& tree = *form().docks->RzCheckTree1;
        tree.FullExpand();
        QTreeWidgetItem* item = tree.itemOf(node);
        ASSERT_NE(item, nullptr);
        if (tree.height() < 400 || !tree.isVisible()) {
            tree.resize(300, 800);
            tree.show();
        }
        tree.scrollToItem(item);
        const QPoint at = tree.visualItemRect(item).center();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    }

    // Area cells on the screen panel, in panel order (front-most last): a
    // click on an area node brings that area's cell to the front, so after
    // it the order is no longer the order of the areas.
    std::vector<TCellBmp*> cells()
    {
        std::vector<TCellBmp*> out;
        for (QObject* child : form().screenPanel->MainPanel->children())
            if (auto* cell = qobject_cast<TCellBmp*>(child))
                out.push_back(cell);
        return out;
    }

    // Texts of the children of a node.
    static std::vector<std::string> childTexts(const TTreeNode* node)
    {
        std::vector<std::string> out;
        for (int i = 0; i < node->Count(); ++i)
            out.push_back(node->Item(i)->Text());
        return out;
    }
};

} // namespace qm::test
