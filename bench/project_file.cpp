// Saving and loading one screen of 128 programs x 32 areas with texts,
// each beside a baseline that moves the same bytes without the project: the
// save beside writing the bytes to a temporary file, flushing it (fsync) and
// renaming it over the target; the load beside reading the file's bytes in
// one bulk read (the target's baseline) and, for reference, byte by byte
// through one buffered stream (the baseline this benchmark used to compare
// with). Runs alternate so both sides see the same machine; prints the
// medians and their ratios.
//
// The load here is the model's alone (LoadProjectfile): it leaves out what
// the window does when it opens a file (its load hooks, the tree, the
// canvas, the work-bitmap reset). bench_tree_click times that open.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "model/globals.h"
#include "model/project_file.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "verdict.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSaveTarget = 1.5;
constexpr double kLoadTarget = 2.0;

template <class F>
double millisecondsOf(F&& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times)
{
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

// The baseline save: the same bytes to a temporary file, flushed and renamed
// over the target.
void writeFlushRename(const std::string& target, const std::string& bytes)
{
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        std::abort();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temp.c_str(), target.c_str()) != 0)
        std::abort();
}

// The baseline load: the file's bytes into memory, read as the loader reads.
std::size_t readAllBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = in.tellg();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(length, 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        std::abort();
    return bytes.size();
}

// The same bytes byte by byte through one buffered stream.
std::size_t streamAllBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return data.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qm::paths::setDataRoot(dir.path().toStdString());
    startModel();
    fillLargeProject();

    const std::filesystem::path folder(ProjectFilesDir);
    const std::string file = (folder / "bench.vmp").string();
    const std::string rawFile = (folder / "raw.vmp").string();
    const std::string bytes = serializeProject();

    const int runs = 21;
    std::vector<double> save, rawWrite, load, rawRead, streamRead;
    for (int i = 0; i < runs; ++i) {
        save.push_back(millisecondsOf([&] {
            if (!SaveProjectfile(file).ok)
                std::abort();
        }));
        rawWrite.push_back(millisecondsOf([&] { writeFlushRename(rawFile, bytes); }));
    }
    for (int i = 0; i < runs; ++i) {
        load.push_back(millisecondsOf([&] {
            if (!LoadProjectfile(file).ok())
                std::abort();
        }));
        rawRead.push_back(millisecondsOf([&] {
            if (readAllBytes(rawFile) != bytes.size())
                std::abort();
        }));
        streamRead.push_back(millisecondsOf([&] {
            if (streamAllBytes(rawFile) != bytes.size())
                std::abort();
        }));
    }

    const double s = median(save), w = median(rawWrite), l = median(load), r = median(rawRead),
                 b = median(streamRead);
    std::printf("project file: %zu bytes (1 screen, 128 programs x 32 areas), medians of %d runs\n", bytes.size(),
                runs);
    std::printf("save  %8.2f ms   write+fsync+rename %8.2f ms\n", s, w);
    std::printf("load  %8.2f ms   one bulk read      %8.2f ms\n", l, r);
    std::printf("                  byte-by-byte read  %8.2f ms   ratio %.2f (the former baseline)\n", b, l / b);
    std::printf("(the model's load only, without the window's hooks: see bench_tree_click for an open)\n");
    qm::bench::Verdicts verdicts;
    verdicts.ratio("save against write+fsync+rename", s / w, kSaveTarget);
    verdicts.ratio("load against one bulk read", l / r, kLoadTarget);
    return verdicts.finish();
}
