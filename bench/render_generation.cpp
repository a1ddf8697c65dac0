// Rendering 1,000 text and clock areas the way device-data generation does:
// the generation from records (no window) renders every area of every
// program, writes its work bitmap and composes each program's picture.
// Judged against the least that work needs, done the same way in the same
// process (generation_floor.h): the areas rendered alone, the program
// pictures composed, the same work bitmaps written into the same work
// folder by the program's writer. The two take turns going first; the
// verdict is the median of the runs' ratios, at most 1.3. Also printed:
// areas per second and the share of the time spent writing the work
// bitmaps.
//
// The share is measured by writing every produced work bitmap once more,
// unchanged, into an empty folder: the same write the generation made into
// the fresh work folder (each file created). The former measure, writing
// each bitmap over itself (files that already exist cost less to write),
// is printed for reference.
//
// Usage: bench_render_generation [areas [runs]]   (default 1000 areas, 7 runs)

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "canvas/strip_reset.h"
#include "generate/generation.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"
#include "generation_floor.h"
#include "verdict.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using qm::bench::median;

constexpr int kAreasPerProgram = 32;   // 4 columns x 8 rows of 64 x 32 on a 256 x 256 screen

// Fills program p with n areas of the given kinds, in turn.
void fillProgram(int p, int n, const std::vector<std::string>& kinds, int& kindIndex)
{
    chushihuajiemu(1, p);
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
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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

    try {
        TxianshipingProp& screen = ScreenProps[0];
        screen.WidthDots = 256;
        screen.HeightDots = 256;
        screen.ColorTypeText = STwoColor;

        const std::vector<std::string> kinds = {STypeMultiLine, STypeDigitalClock, STypeSingleLine, STypeDialClock,
                                                STypeTimer};
        const int programs = (total + kAreasPerProgram - 1) / kAreasPerProgram;
        if (programs > kProgramSlots) {
            std::fprintf(stderr, "at most %d areas\n", kProgramSlots * kAreasPerProgram);
            return 1;
        }
        screen.ProgramCount = programs;
        int kindIndex = 0;
        for (int p = 1; p <= programs; ++p)
            fillProgram(p, std::min(kAreasPerProgram, total - (p - 1) * kAreasPerProgram), kinds, kindIndex);

        // Fonts and caches warmed, and the pictures the floor composes from.
        const qm::generate::ScreenPictures made =
            qm::generate::generateScreenPictures(ScreenProps, 0, qm::generate::RenderContext::download(0));
        if (!made.ok()) {
            std::fprintf(stderr, "refused: %s\n", qm::gbk::toUtf8(made.refusal).c_str());
            return 1;
        }
        (void)qm::bench::generationFloor(made, {});
        // The generation and its floor take turns going first.
        std::vector<double> generation, cpu, floors, ratios;
        const auto generate = [&] {
            const auto start = Clock::now();
            const std::clock_t cpuStart = std::clock();
            const qm::generate::ScreenPictures again =
                qm::generate::generateScreenPictures(ScreenProps, 0, qm::generate::RenderContext::download(0));
            generation.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            cpu.push_back(static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
            if (!again.ok()) {
                std::fprintf(stderr, "refused: %s\n", qm::gbk::toUtf8(again.refusal).c_str());
                std::exit(1);
            }
        };
        for (int run = 0; run < runs; ++run) {
            if (run % 2 == 0) {
                generate();
                floors.push_back(qm::bench::generationFloor(made, {}).totalMs / 1000.0);
            } else {
                floors.push_back(qm::bench::generationFloor(made, {}).totalMs / 1000.0);
                generate();
            }
            ratios.push_back(generation.back() / floors.back());
        }
        const double seconds = median(generation), cpuSeconds = median(cpu);

        // Writing every produced bitmap again, unchanged, as the generation wrote it.
        const std::vector<fs::path> files = workBitmaps();
        const fs::path fresh = fs::path(dir.path().toStdString()) / "fresh";
        fs::create_directories(fresh);
        double writeSeconds = 0, overwriteSeconds = 0;
        for (const fs::path& file : files) {
            std::string error;
            const QImage image = qm::bmp::read(file, &error);
            auto t0 = Clock::now();
            if (!qm::saveWorkBitmap(fresh / file.filename(), image, &error))
                std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
            writeSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            t0 = Clock::now();
            if (!qm::saveWorkBitmap(file, image, &error))
                std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
            overwriteSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }

        std::printf("areas: %d (text and clock areas) in %d programs, program pictures composed\n", total, programs);
        std::printf("work bitmaps written: %zu\n", files.size());
        std::printf("time: %.3f s, %.0f areas/s (processor time %.3f s); medians of %d runs\n", seconds,
                    total / seconds, cpuSeconds, runs);
        std::printf("writing files: %.3f s (%.2f ms a file), %.1f %% of the time\n", writeSeconds,
                    files.empty() ? 0.0 : 1000.0 * writeSeconds / static_cast<double>(files.size()),
                    100.0 * writeSeconds / seconds);
        std::printf("(former measure, each file written over itself: %.3f s, %.1f %% of the time)\n",
                    overwriteSeconds, 100.0 * overwriteSeconds / seconds);
        std::printf("the least it does (areas rendered alone, program pictures composed, the same work bitmaps "
                    "written): %.3f s\n",
                    median(floors));
        qm::bench::Verdicts verdicts;
        verdicts.medianRatio("generation against the least it does", ratios, 1.3);
        return verdicts.finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 1;
}
