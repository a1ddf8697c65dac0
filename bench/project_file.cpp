// Saving and loading one screen of 128 programs x 32 areas with texts,
// beside writing and reading the same number of bytes with one buffered
// stream. Prints each time and its ratio to the raw figure.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/globals.h"
#include "model/project_file.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class F>
double medianOf(int runs, F&& f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        times.push_back(millisecondsSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void fillLargeProject()
{
    resizeScreens(1);
    TxianshipingProp& s = ScreenProps[0];
    s.ProgramCount = 128;
    const std::string text = G("欢迎光临，今日特价商品请到三楼选购。Welcome!");
    for (int p = 1; p <= 128; ++p) {
        TjiemuProp& prog = s.Programs[p];
        prog.ProgramName = G("节目") + std::to_string(p);
        prog.StartDate = "2026-1-1";
        prog.EndDate = "2026-12-31";
        prog.AreaCount = 32;
        for (int a = 1; a <= 32; ++a) {
            prog.AreaType[a] = G("多行文字");
            prog.AreaName[a] = G("多行文字-") + std::to_string(a);
            prog.AreaText[a] = text;
            prog.AreaFontName[a] = G("宋体");
            prog.AreaWidth[a] = 64;
            prog.AreaHeight[a] = 16;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qm::paths::setDataRoot(dir.path().toStdString());
    startModel();
    fillLargeProject();

    const std::string file = (std::filesystem::path(ProjectFilesDir) / "bench.vmp").string();
    const int runs = 7;
    const double save = medianOf(runs, [&] {
        if (!SaveProjectfile(file).ok)
            std::abort();
    });
    const double load = medianOf(runs, [&] {
        if (!LoadProjectfile(file).ok())
            std::abort();
    });

    // The raw figure: the same bytes through one buffered stream.
    const std::string bytes = serializeProject();
    const std::string rawFile = (std::filesystem::path(ProjectFilesDir) / "raw.bin").string();
    const double rawWrite = medianOf(runs, [&] {
        std::ofstream out(rawFile, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        out.close();
        std::filesystem::rename(rawFile, rawFile + ".done");
    });
    const double rawRead = medianOf(runs, [&] {
        std::ifstream in(rawFile + ".done", std::ios::binary);
        std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (data.size() != bytes.size())
            std::abort();
    });

    std::printf("project file: %zu bytes (1 screen, 128 programs x 32 areas)\n", bytes.size());
    std::printf("save  %8.2f ms   raw write %8.2f ms   ratio %.2f (target < 3)\n", save, rawWrite, save / rawWrite);
    std::printf("load  %8.2f ms   raw read  %8.2f ms   ratio %.2f (target < 3)\n", load, rawRead, load / rawRead);
    return 0;
}
