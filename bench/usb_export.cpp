// The older families' USB export file of a 512 x 256 three-colour screen of
// 16 programs (6 areas of 4 pages each: about 900 flash pages, the size the
// generation makes for such a screen), from the generated image and table
// to the file on disk: the frames built, written as hex text aside, flushed
// and renamed. Compared with its floor: writing the same bytes, already
// made, to a file with a flush and a rename. Target: at most 1.5 times the
// floor (printed as met or missed). Two more figures show where the time
// goes: the same premade bytes through the export's own aside-file writer
// (the cost of the writing path alone), and the frames and hex made in
// memory without writing. The generation itself is measured by
// bench_generate_classic.
//
// bench_usb_export [FOLDER]: the files go to FOLDER (default: a temporary
// folder), so a real USB disk can be measured too.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "generate/usb_export.h"
#include "link/usb_frames.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "model/startup_model.h"
#include "platform/data_root.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 900, kPrograms = 16, kRuns = 9;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The floor: the bytes already made, written, flushed and renamed.
bool writeFloor(const fs::path& path, const std::string& bytes)
{
    const fs::path aside = path.string() + ".floor";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok && ::rename(aside.c_str(), path.c_str()) == 0;
}

double fastest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qm::paths::setDataRoot(home.path().toStdString());
    if (!startModel(nullptr)) {
        std::fprintf(stderr, "cannot start the model\n");
        return 1;
    }
    QTemporaryDir scratch;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(scratch.path().toStdString());
    const fs::path velmo = folder / "velmo";
    fs::create_directories(velmo);

    TxianshipingProp& screen = ScreenProps[0];
    screen.WidthDots = 512;
    screen.HeightDots = 256;
    screen.ColorTypeText = SThreeColor;
    screen.ProgramCount = kPrograms;
    std::mt19937 rng(7);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kPages) * 4096);
    for (auto& b : image)
        b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> table(kPrograms / 2 * 256);
    for (auto& b : table)
        b = static_cast<std::uint8_t>(rng());

    const std::string text = qm::link::usbExportText(screen, "1234", std::nullopt, 1, image, table);
    std::vector<double> exportTimes, floorTimes, writerTimes, textTimes;
    // The two alternate which goes first, and the fastest run of each counts:
    // on a shared machine the slow runs measure the neighbours.
    for (int run = 0; run < kRuns; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const Clock::time_point t = Clock::now();
            if ((turn + run) % 2 == 0) {
                const std::string error = qm::generate::writeUsbExportFile(velmo / "vm001.vm", screen, "1234",
                                                                           std::nullopt, 1, image, table);
                exportTimes.push_back(seconds(t));
                if (!error.empty()) {
                    std::fprintf(stderr, "export failed\n");
                    return 1;
                }
            } else {
                if (!writeFloor(velmo / "floor.vm", text)) {
                    std::fprintf(stderr, "floor write failed\n");
                    return 1;
                }
                floorTimes.push_back(seconds(t));
            }
        }
        Clock::time_point t = Clock::now();
        if (!qm::generate::writeUsbExportFile(velmo / "premade.vm", text).empty()) {
            std::fprintf(stderr, "premade write failed\n");
            return 1;
        }
        writerTimes.push_back(seconds(t));
        t = Clock::now();
        const std::string again = qm::link::usbExportText(screen, "1234", std::nullopt, 1, image, table);
        textTimes.push_back(seconds(t));
        if (again != text)
            return 1;
    }
    const double e = fastest(exportTimes), f = fastest(floorTimes);
    const double ratio = f > 0 ? e / f : 0;
    std::printf("usb export of %d pages + %d table frames: %zu bytes of hex\n", kPages,
                static_cast<int>(table.size() / 256), text.size());
    std::printf("  export (frames, hex, write aside, flush, rename): %.1f ms (fastest of %d)\n", e * 1000, kRuns);
    std::printf("  floor (same bytes written, flushed, renamed):      %.1f ms\n", f * 1000);
    std::printf("  same bytes premade, through the export's writer:  %.1f ms\n", fastest(writerTimes) * 1000);
    std::printf("  frames and hex alone, in memory:                  %.1f ms\n", fastest(textTimes) * 1000);
    std::printf("  ratio %.2f (target <= 1.5): %s\n", ratio, ratio <= 1.5 ? "met" : "missed");
    // A ratio of two times on a shared disk is a figure to read, not a
    // verdict: the run fails only when the export could not be written.
    return 0;
}
