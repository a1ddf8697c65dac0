#pragma once
// The project a download or export test starts from: the window's project
// replaced by screen 1 alone, on a serial port, with programs of one text
// area each, which the operator then looks at in the tree.

#include <string>
#include <vector>

#include "mainform_fixture.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/program_tree.h"
#include "window/dock_parts.h"

namespace qm::test {

struct ScreenShape {
    int width = 64, height = 16;
    int series = 0;   // the screen's CardFamily and CardSeries
    int cardAddress = 0;
    std::string port;   // the screen's serial port
};

// Clears the window's project and its tree and makes screen 1 of `shape`,
// with its start-up records and no tree node yet; its record.
inline TxianshipingProp& replaceWithOneScreen(TMAINForm& f, const ScreenShape& shape)
{
    f.ClearXianshiping();
    f.docks->RzCheckTree1->Items().clear();
    resizeScreens(0);
    resizeScreens(1);
    ScreenCount = 1;
    xitongchushihuaxianshiping(1);
    TxianshipingProp& x = ScreenProps[0];
    x.WidthDots = shape.width;
    x.HeightDots = shape.height;
    x.CardAddress = shape.cardAddress;
    x.CardFamily = shape.series;
    CardSeries = shape.series;
    x.ComPort = shape.port;
    return x;
}

// Screen 1 gets a node in the tree and one program "节目p" per text (GBK),
// each holding one area of `type` (a multi-line text when empty), named
// "<type>-1", over the whole screen and showing its text. The program
// nodes, program p at p - 1.
inline std::vector<TTreeNode*> addTextPrograms(TMAINForm& f, const std::vector<std::string>& texts,
                                               std::string type = {})
{
    if (type.empty())
        type = AreaTypeNames[1];
    TTreeModel& items = f.docks->RzCheckTree1->Items();
    TxianshipingProp& x = ScreenProps[0];
    x.ProgramCount = static_cast<int>(texts.size());
    TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
    std::vector<TTreeNode*> nodes;
    for (int p = 1; p <= x.ProgramCount; ++p) {
        chushihuajiemu(1, p);
        TjiemuProp& j = x.Programs[p];
        j.ProgramName = G("节目") + std::to_string(p);
        nodes.push_back(items.addChild(screenNode, j.ProgramName));
        j.AreaCount = 1;
        initAreaForType(1, p, 1, type);
        j.AreaType[1] = type;
        j.AreaName[1] = type + "-1";
        j.AreaX[1] = 0;
        j.AreaY[1] = 0;
        j.AreaWidth[1] = x.WidthDots;
        j.AreaHeight[1] = x.HeightDots;
        j.AreaText[1] = texts[static_cast<std::size_t>(p - 1)];
        items.addChild(nodes.back(), j.AreaName[1]);
    }
    return nodes;
}

// The operator presses each of the nodes in the tree in turn.
inline void pressInTurn(TMAINForm& f, const std::vector<TTreeNode*>& nodes)
{
    for (TTreeNode* node : nodes) {
        f.docks->RzCheckTree1->setSelected(node);
        f.RzCheckTree1MouseDown(f.self());
    }
}

}  // namespace qm::test
