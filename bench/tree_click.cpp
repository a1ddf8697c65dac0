// What an operator waits for in the editor of a large project, in the real
// window on the offscreen platform, the event loop run until it is idle so
// that the window's painting counts:
//  - a mouse click on the tree between two programs of the same size, in a
//    project of 128 programs x 6 areas and in one of 128 programs x 32 areas
//    (each click shows the other program: its cells rebuilt, the areas
//    whose pictures cannot be kept or changed since rendered, the current
//    cell rendered in full, the program panel filled, the work-bitmap reset);
//  - opening the project of 128 programs x 6 areas through the window
//    (Loadfile, then the event loop until idle): the first open of the run,
//    into a work folder that holds nothing yet as after a fresh
//    installation, and the median of the opens after it.
// Every figure is printed with its verdict (bench/verdict.h): a click is
// one frame (16 ms), an open 50 ms.
//
// Usage: bench_tree_click [runs [clicks]]   (runs default 25; "clicks": the
// clicks alone, for a profiler)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include "verdict.h"
#include "window_bench.h"
#include "window/dock_parts.h"
#include "window/main/tree_rules.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "model/series.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/tree_view.h"

namespace {

using namespace qm::bench;

constexpr int kPrograms = 128;
constexpr double kClickTargetMs = 16.0;
constexpr double kOpenTargetMs = 50.0;

// Screen 1 with kPrograms programs of `areas` areas each, of every type in
// turn, laid out in rows of 16 areas of 32 x 16; and the tree. Returns the
// program nodes.
std::vector<qm::TTreeNode*> buildProject(TMAINForm& form, int areas)
{
    resizeScreens(1);
    xitongchushihuaxianshiping(1);
    CardSeries = 2;
    applySeriesLimits();
    TxianshipingProp& s = ScreenProps[0];
    s.WidthDots = 512;
    s.HeightDots = 32;
    s.ProgramCount = kPrograms;
    CurScreenNo = 1;

    qm::TTreeModel& tree = form.docks->RzCheckTree1->Items();
    tree.clear();
    qm::TTreeNode* screenNode = tree.addChild(nullptr, s.ScreenName);
    screenNode->setImageIndex(20);
    std::vector<qm::TTreeNode*> programs;
    const std::vector<qm::window::AreaAddRow>& rows = qm::window::areaAddRows();
    for (int p = 1; p <= kPrograms; ++p) {
        CurProgramNo = p;
        chushihuajiemu(1, p);
        TjiemuProp& j = s.Programs[p];
        j.ProgramName = G("节目") + std::to_string(p);
        qm::TTreeNode* programNode = tree.addChild(screenNode, j.ProgramName);
        programNode->setImageIndex(21);
        programs.push_back(programNode);
        for (int a = 1; a <= areas; ++a) {
            const qm::window::AreaAddRow& row = rows[static_cast<std::size_t>(a - 1) % rows.size()];
            const std::string& word = AreaTypeNames[row.type()];
            initAreaForType(1, p, a, word);
            j.AreaType[a] = word;
            j.AreaName[a] = word + "-" + std::to_string((a - 1) / static_cast<int>(rows.size()) + 1);
            j.AreaX[a] = 32 * ((a - 1) % 16);
            j.AreaY[a] = 16 * ((a - 1) / 16 % 2);
            j.AreaWidth[a] = 32;
            j.AreaHeight[a] = 16;
            tree.addChild(programNode, j.AreaName[a])->setImageIndex(row.treeImage);
        }
        j.AreaCount = areas;
    }
    CurProgramNo = 1;
    CurScreenName = s.ScreenName;
    CurProgramName = s.Programs[1].ProgramName;
    form.docks->RzCheckTree1->FullExpand();
    return programs;
}

// The operator's click on a node: press and release of the left button on
// its row, then the event loop until idle. Returns the milliseconds.
double clickNode(qm::TTreeView& tree, qm::TTreeNode* node)
{
    QTreeWidgetItem* item = tree.itemOf(node);
    tree.scrollToItem(item);
    runUntilIdle();
    const QPoint at = tree.visualItemRect(item).center();
    const auto start = Clock::now();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    runUntilIdle();
    return msSince(start);
}

// Clicks between programs 1 and 2 (the first click of each not counted).
std::vector<double> clicksBetweenPrograms(TMAINForm& form, const std::vector<qm::TTreeNode*>& programs, int runs)
{
    qm::TTreeView& tree = *form.docks->RzCheckTree1;
    clickNode(tree, programs[0]);
    clickNode(tree, programs[1]);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(clickNode(tree, programs[static_cast<std::size_t>(i % 2)]));
    return ms;
}

void printSpread(const char* what, const Spread& s, int runs)
{
    std::printf("%s: median %.2f ms, range %.2f-%.2f ms over %d runs\n", what, s.median, s.low, s.high, runs);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qm::Application app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;

    WindowBenchHome home;
    if (!home.start())
        return 1;

    TMAINForm form;
    form.FormCreate();
    form.show();
    runUntilIdle();

    qm::bench::Verdicts verdicts;
    for (const int areas : {6, 32}) {
        const std::vector<qm::TTreeNode*> programs = buildProject(form, areas);
        const Spread click = spread(clicksBetweenPrograms(form, programs, runs));
        char what[128];
        std::snprintf(what, sizeof what, "click between programs of %d areas (%d x %d), to idle", areas, kPrograms,
                      areas);
        printSpread(what, click, runs);
        verdicts.latencyMs(what, click.median, kClickTargetMs);
    }

    if (argc > 2 && std::string(argv[2]) == "clicks")
        return verdicts.finish();

    // The open: the project of 128 x 6 saved, then opened through the window.
    buildProject(form, 6);
    const std::string file = ProjectFilesDir + "/" + "bench.vmp";
    if (!form.saveProjectTo(file)) {
        std::fprintf(stderr, "cannot save %s\n", file.c_str());
        return 1;
    }
    // A work folder that holds nothing yet, as after a start on a fresh
    // installation.
    std::filesystem::remove_all(qm::paths::bmpWorkDir());
    std::filesystem::create_directories(qm::paths::bmpWorkDir());
    std::vector<double> opens;
    double firstOpen = 0;
    for (int i = 0; i <= runs; ++i) {
        const auto start = Clock::now();
        form.Loadfile(file);
        runUntilIdle();
        const double took = msSince(start);
        if (i == 0)
            firstOpen = took;
        else
            opens.push_back(took);
    }
    const Spread open = spread(opens);
    std::printf("first open of %d programs x 6 areas (empty work folder), to idle: %.2f ms\n", kPrograms, firstOpen);
    printSpread("repeated open of the same project, to idle", open, runs);
    verdicts.latencyMs("first open of 128 x 6 (empty work folder)", firstOpen, kOpenTargetMs);
    verdicts.latencyMs("repeated open of 128 x 6, median", open.median, kOpenTargetMs);
    home.reportBoxes();
    return verdicts.finish();
}
