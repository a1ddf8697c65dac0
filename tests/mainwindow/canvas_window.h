#pragma once
// A started main window whose project the test builds: screens of a given
// size, each with one program, areas placed by the test, their tree nodes,
// and the program's cells on the screen panel. The renderers are the
// missing ones, so the canvas is tested apart from the text and clock
// subsystems. Mouse helpers drive a cell as the operator does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "mainform_fixture.h"
#include "window/area_renderers.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "window/dock_parts.h"

namespace qm::test {

class CanvasWindow : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        form().setRenderers(std::make_unique<AreaRenderers>());
        dialogs.clear();
    }

    TMAINForm& f() { return form(); }
    // The panels (a test that calls them includes their headers).
    ScreenPanel& screen() { return *form().panels.screen; }
    BorderMenus& borders() { return *form().panels.borders; }
    TTreeModel& items() { return form().docks->RzCheckTree1->Items(); }

    // n screens of width x height LEDs, each holding program 1 without areas,
    // with their screen and program nodes.
    void screens(int n, int width = 128, int height = 32)
    {
        form().ClearXianshiping();
        items().clear();
        resizeScreens(n);
        ScreenCount = n;
        for (int s = 1; s <= n; ++s) {
            xitongchushihuaxianshiping(s);
            TxianshipingProp& x = ScreenProps[static_cast<std::size_t>(s - 1)];
            x.WidthDots = width;
            x.HeightDots = height;
            x.ProgramCount = 1;
            x.Programs[1].AreaCount = 0;
            TTreeNode* screenNode = items().addChild(nullptr, x.ScreenName);
            items().addChild(screenNode, x.Programs[1].ProgramName);
        }
        ProgBorderWidth = 0;
        select(1);
    }

    TTreeNode* programNode(int s) { return items().root(s - 1)->Item(0); }

    // Screen s's program 1 becomes current (names, numbers, tree node).
    void select(int s)
    {
        CurScreenNo = s;
        CurProgramNo = 1;
        CurScreenName = ScreenProps[static_cast<std::size_t>(s - 1)].ScreenName;
        CurProgramName = currentProgram().ProgramName;
        CurTreeNode = programNode(s);
    }

    // An area of screen s's program 1 in the records and the tree.
    int area(int s, int type, const std::string& name, int x, int y, int w, int h)
    {
        TjiemuProp& j = ScreenProps[static_cast<std::size_t>(s - 1)].Programs[1];
        const int a = ++j.AreaCount;
        const std::string& word = AreaTypeNames[type];
        initAreaForType(s, 1, a, word);
        j.AreaType[a] = word;
        j.AreaName[a] = name;
        j.AreaX[a] = x;
        j.AreaY[a] = y;
        j.AreaWidth[a] = w;
        j.AreaHeight[a] = h;
        items().addChild(programNode(s), name);
        return a;
    }

    // Shows screen s's program: the screen panel sized, its cells rebuilt.
    void show(int s)
    {
        select(s);
        form().tiaozhengxianshipingkongzhimianban();
        form().ClearXianshiping();
        form().xianshifenqu(1);
    }

    std::vector<TCellBmp*> cells() { return form().areaCells(); }
    TCellBmp* cell(const std::string& caption)
    {
        for (TCellBmp* c : cells())
            if (c->Caption() == caption)
                return c;
        return nullptr;
    }

    // The pointer over a widget without a button held.
    static void hover(QWidget* w, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }

    // The operator's left-button drag on a cell: the pointer comes to (x, y)
    // in cell coordinates, presses, moves by (dx, dy) in two steps, releases.
    static void drag(TCellBmp* c, QPoint at, QPoint by)
    {
        hover(c, at);
        QTest::mousePress(c, Qt::LeftButton, {}, at);
        // Each move is given in the coordinates of the cell where it now stands.
        const QPoint origin = c->pos();
        const QPoint half = by / 2;
        QTest::mouseMove(c, at + half - (c->pos() - origin));
        QTest::mouseMove(c, at + by - (c->pos() - origin));
        QTest::mouseRelease(c, Qt::LeftButton, {}, at + by - (c->pos() - origin));
    }

    const TjiemuProp& program(int s = 1) { return ScreenProps[static_cast<std::size_t>(s - 1)].Programs[1]; }
};

} // namespace qm::test
