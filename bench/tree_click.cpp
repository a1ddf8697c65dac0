// What an operator waits for in the editor of a large project, offscreen:
//  - a tree click on the program node of a program with 6 areas (its cells
//    rebuilt, the last one rendered, the program panel filled and the
//    work-bitmap reset of the project), in a project of 128 programs x 6
//    areas and in one of 128 programs x 32 areas (the clicked program keeps 6);
//  - opening the project of 128 programs x 6 areas through the window
//    (Loadfile: the file read, the window's load hooks, the tree, the
//    canvas and the reset), the first open of the run (every program
//    picture and border strip written) and the median of those after it.
// Prints the medians; the targets are one frame (16 ms) for a click and
// 50 ms for an open.
//
// Usage: bench_tree_click [runs]   (default 25)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "window/mainform.h"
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

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPrograms = 128;
constexpr int kClickedAreas = 6;
constexpr double kClickTargetMs = 16.0;
constexpr double kOpenTargetMs = 50.0;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Screen 1 with kPrograms programs: program 1 has kClickedAreas areas, the
// others `areas` each, of every type in turn, laid out in rows of 16 areas
// of 32 x 16; and the tree. Returns the node of program 1.
qm::TTreeNode* buildProject(TMAINForm& form, int areas)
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
    qm::TTreeNode* first = nullptr;
    const std::vector<qm::tree::AreaAddRow>& rows = qm::tree::areaAddRows();
    for (int p = 1; p <= kPrograms; ++p) {
        CurProgramNo = p;
        chushihuajiemu(1, p);
        TjiemuProp& j = s.Programs[p];
        j.ProgramName = G("节目") + std::to_string(p);
        qm::TTreeNode* programNode = tree.addChild(screenNode, j.ProgramName);
        programNode->setImageIndex(21);
        if (!first)
            first = programNode;
        const int count = p == 1 ? kClickedAreas : areas;
        for (int a = 1; a <= count; ++a) {
            const qm::tree::AreaAddRow& row = rows[static_cast<std::size_t>(a - 1) % rows.size()];
            const std::string& word = AreaTypeNames[row.type];
            initAreaForType(1, p, a, word);
            j.AreaType[a] = word;
            j.AreaName[a] = word + "-" + std::to_string((a - 1) / static_cast<int>(rows.size()) + 1);
            j.AreaX[a] = 32 * ((a - 1) % 16);
            j.AreaY[a] = 16 * ((a - 1) / 16 % 2);
            j.AreaWidth[a] = 32;
            j.AreaHeight[a] = 16;
            tree.addChild(programNode, j.AreaName[a])->setImageIndex(row.treeImage);
        }
        j.AreaCount = count;
    }
    CurProgramNo = 1;
    CurScreenName = s.ScreenName;
    CurProgramName = s.Programs[1].ProgramName;
    form.docks->RzCheckTree1->FullExpand();
    return first;
}

// Median time of a click on program 1's node, the first click not counted.
double clickMedian(TMAINForm& form, qm::TTreeNode* programNode, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i <= runs; ++i) {
        form.docks->RzCheckTree1->setSelected(programNode);
        const auto start = Clock::now();
        form.docks->RzCheckTree1->OnMouseDown(qm::Sender::of(*form.docks->RzCheckTree1), qm::MouseButton::Left, 0, 0, 0);
        const double took = msSince(start);
        QCoreApplication::processEvents();
        if (i > 0)
            ms.push_back(took);
    }
    return median(ms);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qm::Application app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    setenv("QINGMU_HOME", dir.path().toLocal8Bit().constData(), 1);
    qm::paths::setDataRoot(dir.path().toStdString());
    // No box may wait for an answer here.
    qm::ScriptedDialogs dialogs;
    qm::ScopedDialogs scoped(dialogs);
    std::string failed;
    if (!startModel(&failed)) {
        std::fprintf(stderr, "cannot create %s\n", failed.c_str());
        return 1;
    }

    TMAINForm form;
    form.FormCreate();
    form.show();
    QCoreApplication::processEvents();

    bool met = true;
    for (const int areas : {6, 32}) {
        qm::TTreeNode* programNode = buildProject(form, areas);
        const double click = clickMedian(form, programNode, runs);
        met = met && click <= kClickTargetMs;
        std::printf("tree click on a program of %d areas, project of %d programs x %d areas: median %.2f ms over %d "
                    "runs (target <= %.0f ms)\n",
                    kClickedAreas, kPrograms, areas, click, runs, kClickTargetMs);
    }

    // The open: the project of 128 x 6 saved, then opened through the window.
    buildProject(form, 6);
    const std::string file = ProjectFilesDir + "/" + "bench.vmp";
    if (!form.saveProjectTo(file)) {
        std::fprintf(stderr, "cannot save %s\n", file.c_str());
        return 1;
    }
    // A work folder that holds nothing yet, as after a start on a fresh
    // installation: the first open writes every strip of the project.
    std::filesystem::remove_all(qm::paths::bmpWorkDir());
    std::filesystem::create_directories(qm::paths::bmpWorkDir());
    std::vector<double> opens;
    double firstOpen = 0;
    for (int i = 0; i <= runs; ++i) {
        const auto start = Clock::now();
        form.Loadfile(file);
        const double took = msSince(start);
        QCoreApplication::processEvents();
        if (i == 0)
            firstOpen = took;
        else
            opens.push_back(took);
    }
    const double open = median(opens);
    met = met && open <= kOpenTargetMs;
    std::printf("open of a project of %d programs x 6 areas through the window: first %.2f ms (every strip written), "
                "then median %.2f ms over %d runs (target <= %.0f ms)\n",
                kPrograms, firstOpen, open, runs, kOpenTargetMs);
    if (!dialogs.boxes().empty())
        std::printf("boxes shown: %zu (first: %s)\n", dialogs.boxes().size(),
                    dialogs.boxes().front().request.text.c_str());
    std::printf("%s\n", met ? "targets met" : "TARGET MISSED");
    return 0;
}
