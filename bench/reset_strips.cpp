// The work-bitmap reset on one screen of 128 programs x 32 areas (17,024
// files), beside plain buffered writes of the same picture bytes to the same
// number of files in the same run. Prints both times and their ratio.
//
// Usage: bench_reset_strips [rounds]   (default 5; the best round counts)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "canvas/strip_reset.h"
#include "model/globals.h"
#include "platform/data_root.h"
#include "platform/gui/bmp.h"

namespace fs = std::filesystem;

namespace {

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path root = dir.path().toStdString();
    qm::paths::setDataRoot(root);
    std::string failed;
    if (!qm::paths::ensureDataFolders(&failed)) {
        std::fprintf(stderr, "cannot create %s\n", failed.c_str());
        return 1;
    }

    resetGlobals();
    fillConstantTables();
    resizeScreens(1);
    ScreenCount = 1;
    ScreenProps[0].ProgramCount = kProgramSlots;
    for (int p = 1; p <= kProgramSlots; ++p)
        ScreenProps[0].Programs[p].AreaCount = kAreaSlots;
    const long files = kProgramSlots * (5L + 4L * kAreaSlots);

    // A neutral picture of the size of a program strip.
    QImage ast(128, 16, QImage::Format_RGB32);
    ast.fill(qRgb(0, 0, 0));
    std::string error;
    if (!qm::bmp::write24(qm::neutralPicturePath(), ast, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string bytes;
    qm::bmp::encode24(ast, &bytes, &error);

    const fs::path plainDir = root / "plain";
    fs::create_directories(plainDir);
    std::vector<std::string> plainNames;
    plainNames.reserve(static_cast<std::size_t>(files));
    for (long i = 0; i < files; ++i)
        plainNames.push_back((plainDir / ("f" + std::to_string(i) + ".bmp")).string());

    double bestReset = 1e9, bestPlain = 1e9;
    // Round 0 creates the files; the measured rounds overwrite them, as a reset does.
    auto runReset = [&]() {
        const auto t0 = std::chrono::steady_clock::now();
        long written = 0;
        if (!qm::ResetStripBitmaps(&error, &written) || written != files) {
            std::fprintf(stderr, "reset failed after %ld files: %s\n", written, error.c_str());
            std::exit(1);
        }
        return seconds(std::chrono::steady_clock::now() - t0);
    };
    auto runPlain = [&]() {
        const auto t0 = std::chrono::steady_clock::now();
        for (const std::string& name : plainNames) {
            std::FILE* f = std::fopen(name.c_str(), "wb");
            if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
                std::fprintf(stderr, "cannot write %s\n", name.c_str());
                std::exit(1);
            }
        }
        return seconds(std::chrono::steady_clock::now() - t0);
    };
    // Round 0 creates the files; the measured rounds overwrite them, as a
    // reset does. The order alternates so neither side always pays for the
    // write-back of the other's pages.
    for (int round = 0; round <= rounds; ++round) {
        double reset = 0, plain = 0;
        if (round % 2 == 0) {
            reset = runReset();
            plain = runPlain();
        } else {
            plain = runPlain();
            reset = runReset();
        }
        if (round > 0) {
            bestReset = std::min(bestReset, reset);
            bestPlain = std::min(bestPlain, plain);
        }
    }

    std::printf("files per run: %ld (%zu bytes each), best of %d rounds\n", files, bytes.size(), rounds);
    std::printf("ResetStripBitmaps: %.1f ms\n", bestReset * 1e3);
    std::printf("plain writes:      %.1f ms\n", bestPlain * 1e3);
    std::printf("ratio:             %.2f (target under 1.5)\n", bestReset / bestPlain);
    return 0;
}
