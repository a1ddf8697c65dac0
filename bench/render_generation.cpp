// Rendering 1,000 text and clock areas the way device-data generation does
// (GenMode 9, InteractiveView 0): program by program the area cells are
// rebuilt from the records and every area goes through the window's
// renderers (xianshifenqu -> Append_rect -> fenquzuobiao). Prints areas per
// second and the share of the time spent writing the work bitmaps.
//
// The share is measured by writing every produced work bitmap once more,
// unchanged, over itself: the same write the renderer made (through a
// temporary file, flushed to disk, renamed).
// When the text renderer writes no work bitmap, only clock areas are rendered
// and the report says so.
//
// Usage: bench_render_generation [areas]   (default 1000)

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>

#include "mainwindow/editor_renderers.h"
#include "mainwindow/mainform.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/widgets/dialogs.h"
#include "platform/work_bitmaps.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kAreasPerProgram = 32;   // 4 columns x 8 rows of 64 x 32 on a 256 x 256 screen

// Fills program p with n areas of the given kinds, in turn.
void fillProgram(int p, int n, const std::vector<std::string>& kinds, int& kindIndex)
{
    TjiemuProp& j = ScreenProps[0].Programs[p];
    j.ProgramName = "P" + std::to_string(p);
    j.AreaCount = n;
    for (int a = 1; a <= n; ++a) {
        const std::string& kind = kinds[static_cast<std::size_t>(kindIndex++ % static_cast<int>(kinds.size()))];
        initAreaForType(1, p, a, kind);
        j.AreaType[a] = kind;
        j.AreaName[a] = kind + "-" + std::to_string(a);
        j.AreaX[a] = (a - 1) % 4 * 64;
        j.AreaY[a] = (a - 1) / 4 * 32;
        j.AreaWidth[a] = 64;
        j.AreaHeight[a] = 32;
        if (kind == STypeMultiLine || kind == STypeSingleLine)
            j.AreaText[a] = G("欢迎光临本店，今日特价") + std::to_string(a);
        if (kind == STypeDigitalClock) {
            j.AreaDateFormat[a] = 2;
            j.AreaTimeFormat[a] = 2;
            j.AreaMultiLine[a] = 1;
        }
    }
}

// Rebuilds the cells of program p from its records, rendering every area.
void renderProgram(TMAINForm& form, int p)
{
    CurScreenNo = 1;
    CurScreenName = ScreenProps[0].ScreenName;
    CurProgramNo = p;
    CurProgramName = ScreenProps[0].Programs[p].ProgramName;
    form.ClearXianshiping();
    form.xianshifenqu(1);
}

std::vector<fs::path> workBitmaps()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(qm::paths::bmpWorkDir()))
        if (entry.is_regular_file() && entry.path().extension() == ".bmp")
            files.push_back(entry.path());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    const int total = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    qputenv("QINGMU_HOME", dir.path().toLocal8Bit());
    qm::paths::setDataRoot(dir.path().toStdString());
    std::string failed;
    if (!startModel(&failed)) {
        std::fprintf(stderr, "cannot create %s\n", failed.c_str());
        return 1;
    }
    qm::ScriptedDialogs dialogs;   // an error box is recorded, never shown
    qm::ScopedDialogs scoped(dialogs);

    try {
        TMAINForm form;
        form.FormCreate();
        form.languageset(0);
        form.setRenderers(std::make_unique<EditorRenderers>());
        TxianshipingProp& screen = ScreenProps[0];
        screen.WidthDots = 256;
        screen.HeightDots = 256;
        screen.ColorTypeText = STwoColor;
        CurScreenNo = 1;
        form.tiaozhengxianshipingkongzhimianban();

        GenMode = 9;
        InteractiveView = 0;
        DialHandsOff = 9;
        BrowseMode = 0;

        // Does the text renderer write its work bitmap yet?
        int kindIndex = 0;
        screen.ProgramCount = 1;
        fillProgram(1, 1, {STypeMultiLine}, kindIndex);
        renderProgram(form, 1);
        const bool textRenders = fs::exists(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, 1)));
        fs::remove_all(qm::paths::bmpWorkDir());
        fs::create_directories(qm::paths::bmpWorkDir());

        std::vector<std::string> kinds = {STypeDigitalClock, STypeDialClock, STypeTimer};
        if (textRenders)
            kinds = {STypeMultiLine, STypeDigitalClock, STypeSingleLine, STypeDialClock, STypeTimer};
        const int programs = (total + kAreasPerProgram - 1) / kAreasPerProgram;
        if (programs > kProgramSlots) {
            std::fprintf(stderr, "at most %d areas\n", kProgramSlots * kAreasPerProgram);
            return 1;
        }
        screen.ProgramCount = programs;
        kindIndex = 0;
        for (int p = 1; p <= programs; ++p)
            fillProgram(p, std::min(kAreasPerProgram, total - (p - 1) * kAreasPerProgram), kinds, kindIndex);

        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        for (int p = 1; p <= programs; ++p)
            renderProgram(form, p);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        GenMode = 0;
        form.ClearXianshiping();

        // Writing every produced bitmap again, unchanged.
        const std::vector<fs::path> files = workBitmaps();
        double writeSeconds = 0;
        for (const fs::path& file : files) {
            std::string error;
            const QImage image = qm::bmp::read(file, &error);
            const auto t0 = Clock::now();
            if (!qm::bmp::write24(file, image, &error))
                std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
            writeSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }

        std::printf("areas: %d (%s)\n", total,
                    textRenders ? "text and clock areas" : "clock areas only: the text renderer writes no work bitmap yet");
        std::printf("work bitmaps written: %zu\n", files.size());
        std::printf("time: %.3f s, %.0f areas/s (processor time %.3f s)\n", seconds, total / seconds, cpuSeconds);
        std::printf("writing files: %.3f s (%.2f ms a file), %.1f %% of the time\n", writeSeconds,
                    files.empty() ? 0.0 : 1000.0 * writeSeconds / static_cast<double>(files.size()),
                    100.0 * writeSeconds / seconds);
        if (!dialogs.boxes().empty())
            std::printf("error boxes: %zu, first: %s\n", dialogs.boxes().size(),
                        qm::gbk::toUtf8(dialogs.boxTexts().front()).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
