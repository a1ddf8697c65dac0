// A tree click on the program node of a program with 32 areas, as the
// operator makes it: the cells of the program rebuilt, the last one
// rendered, the program panel filled and the work-bitmap reset of the
// project. Prints the median time of the click over the runs (offscreen).
//
// Usage: bench_tree_click [runs]   (default 25)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "mainwindow/mainform.h"
#include "mainwindow/tree_rules.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/series.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"

namespace {

constexpr int kAreas = 32;

// Screen 1 with one program of 32 areas of every type in turn, laid out in
// two rows of 16, and its tree.
qm::TTreeNode* buildProject(TMAINForm& form)
{
    resizeScreens(1);
    xitongchushihuaxianshiping(1);
    CardSeries = 2;
    applySeriesLimits();
    TxianshipingProp& s = ScreenProps[0];
    s.WidthDots = 512;
    s.HeightDots = 32;
    s.ProgramCount = 1;
    CurScreenNo = 1;
    CurProgramNo = 1;
    chushihuajiemu(1, 1);
    TjiemuProp& j = s.Programs[1];

    qm::TTreeModel& tree = form.RzCheckTree1->Items();
    tree.clear();
    qm::TTreeNode* screenNode = tree.addChild(nullptr, s.ScreenName);
    screenNode->setImageIndex(20);
    qm::TTreeNode* programNode = tree.addChild(screenNode, j.ProgramName);
    programNode->setImageIndex(21);

    const std::vector<qm::tree::AreaAddRow>& rows = qm::tree::areaAddRows();
    for (int a = 1; a <= kAreas; ++a) {
        const qm::tree::AreaAddRow& row = rows[static_cast<std::size_t>(a - 1) % rows.size()];
        const std::string& word = AreaTypeNames[row.type];
        initAreaForType(1, 1, a, word);
        j.AreaType[a] = word;
        j.AreaName[a] = word + "-" + std::to_string((a - 1) / static_cast<int>(rows.size()) + 1);
        j.AreaX[a] = 32 * ((a - 1) % 16);
        j.AreaY[a] = 16 * ((a - 1) / 16);
        j.AreaWidth[a] = 32;
        j.AreaHeight[a] = 16;
        tree.addChild(programNode, j.AreaName[a])->setImageIndex(row.treeImage);
    }
    j.AreaCount = kAreas;
    CurScreenName = s.ScreenName;
    CurProgramName = j.ProgramName;
    form.RzCheckTree1->FullExpand();
    return programNode;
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
    qm::TTreeNode* programNode = buildProject(form);

    std::vector<double> ms;
    for (int i = 0; i <= runs; ++i) {
        form.RzCheckTree1->setSelected(programNode);
        const auto start = std::chrono::steady_clock::now();
        form.RzCheckTree1->OnMouseDown(qm::Sender::of(*form.RzCheckTree1), qm::MouseButton::Left, 0, 0, 0);
        const auto stop = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        if (i > 0)   // the first click warms the caches up
            ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    std::printf("tree click, program of %d areas: median %.2f ms over %d runs (min %.2f, max %.2f)\n", kAreas,
                median, runs, ms.front(), ms.back());
    if (!dialogs.boxes().empty())
        std::printf("boxes shown: %zu (first: %s)\n", dialogs.boxes().size(),
                    dialogs.boxes().front().request.text.c_str());
    return 0;
}
