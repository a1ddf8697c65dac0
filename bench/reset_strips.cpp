// The work-bitmap reset on one screen of 128 programs x 32 areas (17,024
// files):
//  - a full reset (every file written: the neutral picture changes between
//    rounds) beside the least it must do, in the same round: the folder
//    listed to learn which files are there (a file that is not there is not
//    written), then the same bytes written to each of the same number of
//    files with the same open pattern (no truncation on open, cut to length
//    afterwards). Target: the median of the rounds' ratios at most 1.5. For
//    reference also fopen("wb") on a part of the files, which truncates on
//    open and on ext4 makes every replaced file wait for its write-back
//    (the baseline this benchmark once compared with);
//  - the reset after a click changed one program's strips (what a click
//    pays now).
//
// Usage: bench_reset_strips [rounds]   (default 7)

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
#include "platform/work_bitmaps.h"
#include "verdict.h"

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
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

    // Two neutral pictures of the size of a program strip, used in turn, so
    // that every reset of a round has every file to write.
    QImage ast[2] = {QImage(128, 16, QImage::Format_RGB32), QImage(128, 16, QImage::Format_RGB32)};
    ast[0].fill(qRgb(0, 0, 0));
    ast[1].fill(qRgb(0, 0, 1));
    std::string error;
    std::string bytes;
    qm::bmp::encode24(ast[0], &bytes, &error);
    int turn = 0;

    // The reset writes over the files that are there (an absent one reads as
    // the neutral picture and is left absent): every file of the project is
    // there before the first round, as after a generation drew them all.
    {
        using qm::workbmp::Side;
        const QImage drawn(128, 16, QImage::Format_RGB32);
        auto put = [&](const std::string& name) {
            if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), drawn, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                std::exit(1);
            }
        };
        for (int p = 1; p <= kProgramSlots; ++p) {
            put(qm::workbmp::programPicture(0, p));
            for (Side side : {Side::Top, Side::Right, Side::Left, Side::Bottom}) {
                put(qm::workbmp::programStrip(0, p, side));
                for (int a = 1; a <= kAreaSlots; ++a)
                    put(qm::workbmp::areaStrip(0, p, a, side));
            }
        }
    }

    const fs::path plainDir = root / "plain";
    fs::create_directories(plainDir);
    std::vector<std::string> plainNames;
    plainNames.reserve(static_cast<std::size_t>(files));
    for (long i = 0; i < files; ++i)
        plainNames.push_back((plainDir / ("f" + std::to_string(i) + ".bmp")).string());

    auto runReset = [&]() {
        turn = 1 - turn;
        if (!qm::bmp::write24(qm::neutralPicturePath(), ast[turn], &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        const auto t0 = std::chrono::steady_clock::now();
        long written = 0;
        if (!qm::ResetStripBitmaps(&error, &written) || written != files) {
            std::fprintf(stderr, "reset failed after %ld files: %s\n", written, error.c_str());
            std::exit(1);
        }
        return seconds(std::chrono::steady_clock::now() - t0);
    };
    // The folder listed, then the reset's own open pattern on every file
    // found.
    std::vector<std::string> found;
    found.reserve(static_cast<std::size_t>(files));
    auto runSamePattern = [&]() {
        const auto t0 = std::chrono::steady_clock::now();
        found.clear();
        for (const fs::directory_entry& e : fs::directory_iterator(plainDir))
            found.push_back((plainDir / e.path().filename()).string());
        if (static_cast<long>(found.size()) != files) {
            std::fprintf(stderr, "%zu files in the plain folder\n", found.size());
            std::exit(1);
        }
        for (const std::string& name : found) {
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())
                || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::close(fd) != 0) {
                std::fprintf(stderr, "cannot write %s\n", name.c_str());
                std::exit(1);
            }
        }
        return seconds(std::chrono::steady_clock::now() - t0);
    };
    // Truncating on open can take over a second per thousand files on a busy
    // disk: it is timed on a part of the files and scaled to all of them.
    constexpr std::size_t kTruncatedFiles = 1024;
    const double truncScale = static_cast<double>(files) / static_cast<double>(kTruncatedFiles);
    auto runTruncating = [&]() {
        const auto t0 = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < kTruncatedFiles; ++i) {
            const std::string& name = plainNames[i];
            std::FILE* f = std::fopen(name.c_str(), "wb");
            if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
                std::fprintf(stderr, "cannot write %s\n", name.c_str());
                std::exit(1);
            }
        }
        return seconds(std::chrono::steady_clock::now() - t0) * truncScale;
    };
    // Every plain file there before the first round, as the work folder's are.
    for (const std::string& name : plainNames) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::close(fd) != 0) {
            std::fprintf(stderr, "cannot create %s\n", name.c_str());
            return 1;
        }
    }
    // Round 0 overwrites the drawn files; the measured rounds overwrite
    // them again, as a reset does. The order rotates so no side always pays for the
    // write-back of another's pages.
    std::vector<double> resets, sames, truncs, ratios;
    for (int round = 0; round <= rounds; ++round) {
        double reset = 0, same = 0, trunc = 0;
        switch (round % 3) {
        case 0: reset = runReset(); same = runSamePattern(); trunc = runTruncating(); break;
        case 1: same = runSamePattern(); trunc = runTruncating(); reset = runReset(); break;
        default: trunc = runTruncating(); reset = runReset(); same = runSamePattern(); break;
        }
        if (round > 0) {
            resets.push_back(reset);
            sames.push_back(same);
            truncs.push_back(trunc);
            ratios.push_back(reset / same);
        }
    }
    const double resetMs = qm::bench::median(resets) * 1e3, sameMs = qm::bench::median(sames) * 1e3, truncMs = qm::bench::median(truncs) * 1e3;

    // A click: one program of 32 areas has its strips and picture drawn
    // again, then the reset.
    std::vector<double> clicks;
    long clickFiles = 0;
    for (int i = 0; i < std::max(5, rounds); ++i) {
        const QImage drawn(128, 16, QImage::Format_RGB32);
        qm::saveWorkBitmap(qm::workbmp::inWorkDir(qm::workbmp::programPicture(0, 7)), drawn, &error);
        for (int a = 1; a <= kAreaSlots; ++a)
            qm::saveWorkBitmap(qm::workbmp::inWorkDir(qm::workbmp::areaStrip(0, 7, a, qm::workbmp::Side::Top)),
                               drawn, &error);
        const auto t0 = std::chrono::steady_clock::now();
        if (!qm::ResetStripBitmaps(&error, &clickFiles)) {
            std::fprintf(stderr, "reset failed: %s\n", error.c_str());
            return 1;
        }
        clicks.push_back(seconds(std::chrono::steady_clock::now() - t0));
    }
    std::sort(clicks.begin(), clicks.end());

    std::printf("files per full reset: %ld (%zu bytes each), medians of %d rounds\n", files, bytes.size(), rounds);
    std::printf("full reset:                                       %.1f ms\n", resetMs);
    std::printf("folder listed, same writes, same open pattern:    %.1f ms\n", sameMs);
    std::printf("same writes, truncating on open:                  %.1f ms (the former baseline; %zu files, "
                "scaled)\n",
                truncMs, kTruncatedFiles);
    std::printf("reset after a click drew 33 files:  %.2f ms median, %ld files written\n",
                clicks[clicks.size() / 2] * 1e3, clickFiles);
    qm::bench::Verdicts verdicts;
    verdicts.medianRatio("full reset against the listing and the same writes", ratios, 1.5);
    return verdicts.finish();
}
