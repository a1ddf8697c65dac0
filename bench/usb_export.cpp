// The older families' USB export of a 512 x 256 three-colour screen of 16
// programs, in two parts.
//
// 1. The file alone, from a generated image and table (about 900 flash
//    pages, the size the generation makes for such a screen) to the file on
//    disk: the frames built, written as hex text aside, flushed and renamed.
//    Compared with its floor: the frames' bytes (taken from the export's
//    text once, outside the time) turned into the same hex text by a plain
//    loop, then written to a file with a flush and a rename: any export
//    makes those digits and writes them. Target: at most 1.5 times the
//    floor.
//    Two more figures show where the time goes: the same premade bytes
//    through the export's own aside-file writer (the cost of the writing
//    path alone), and the frames and hex made in memory without writing.
//
// 2. The whole export as "保存" runs it (usbExportScreen), from the records
//    of 16 programs of 6 text and clock areas: the generation of every pass
//    (one per series the export writes: series 0 alone, and series 1 then 0
//    when the compatible series is set) and each pass's file. Beside it, the
//    same work done plainly: each pass's download generated once and its
//    text written with a flush and a rename. Target: at most 1.5 times that.
//
// Every figure is the median of the runs; the two sides of each ratio
// alternate which goes first, and each verdict is the median of the runs'
// ratios.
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

#include <QGuiApplication>
#include <QTemporaryDir>

#include "generate/generation.h"
#include "generate/usb_export.h"
#include "link/usb_frames.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "sixteen_programs.h"
#include "verdict.h"

namespace {

using qm::bench::median;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 900, kPrograms = 16, kRuns = 15, kWholeRuns = 5;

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

// The bytes the hex text stands for (two digits a byte).
std::vector<std::uint8_t> bytesOfHex(const std::string& text)
{
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
    return bytes;
}

// The floor's text: each byte as two hex digits, into a kept buffer.
const std::string& hexOf(const std::vector<std::uint8_t>& bytes, std::string& out)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.resize(2 * bytes.size());
    char* p = out.data();
    for (const std::uint8_t b : bytes) {
        *p++ = kDigits[b >> 4];
        *p++ = kDigits[b & 15];
    }
    return out;
}


// Part 2 for one setting of the compatible series; false when a side failed.
bool wholeExport(const fs::path& velmo, std::int32_t compatSeries, qm::bench::Verdicts& verdicts)
{
    const TxianshipingProp& screen = ScreenProps[0];
    qm::generate::UsbExportRequest request;
    request.velmoFolder = velmo;
    request.importCode = "1234";
    const std::vector<int> passes = qm::link::usbExportPasses(screen.CardFamily, compatSeries);
    std::vector<double> whole, plain, generation, ratios;
    for (int run = 0; run < kWholeRuns; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const Clock::time_point t = Clock::now();
            if ((turn + run) % 2 == 0) {
                const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, request,
                                                                                         compatSeries);
                whole.push_back(seconds(t));
                if (!done.ok() || done.files.size() != passes.size()) {
                    std::fprintf(stderr, "export failed: %s\n", qm::gbk::toUtf8(done.error).c_str());
                    return false;
                }
                continue;
            }
            double generating = 0;
            for (const int series : passes) {
                const Clock::time_point g = Clock::now();
                const qm::link::GeneratedDownload d = qm::generate::generateClassicDownload(
                    ScreenProps, 0, qm::generate::RenderContext::download(series));
                generating += seconds(g);
                if (!d.ok()) {
                    std::fprintf(stderr, "generation refused: %s\n", qm::gbk::toUtf8(d.refusal).c_str());
                    return false;
                }
                const std::string text =
                    qm::link::usbExportText(screen, request.importCode, std::nullopt, 1, d.image, d.table);
                if (!writeFloor(velmo / ("plain" + std::to_string(series) + ".vm"), text)) {
                    std::fprintf(stderr, "floor write failed\n");
                    return false;
                }
            }
            plain.push_back(seconds(t));
            generation.push_back(generating);
        }
        ratios.push_back(whole.back() / plain.back());
    }
    const double w = median(whole), p = median(plain), g = median(generation);
    std::printf("whole export, compatible series %d: %zu pass(es) (series", compatSeries, passes.size());
    for (const int series : passes)
        std::printf(" %d", series);
    std::printf(")\n");
    std::printf("  export through usbExportScreen (generation of every pass and its file): %.1f ms\n", w * 1000);
    std::printf("  each pass generated once and its text written, flushed, renamed:          %.1f ms\n", p * 1000);
    std::printf("    of which the generation alone:                                            %.1f ms\n", g * 1000);
    const std::string what = "whole export, compatible series " + std::to_string(compatSeries) + ", against plain";
    verdicts.medianRatio(what.c_str(), ratios, 1.5);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    const std::vector<std::uint8_t> frameBytes = bytesOfHex(text);
    std::string floorText;
    if (hexOf(frameBytes, floorText) != text) {
        std::fprintf(stderr, "the floor's text is not the export's\n");
        return 1;
    }
    std::vector<double> exportTimes, floorTimes, writerTimes, textTimes, ratios;
    // The two alternate which goes first.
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
                if (!writeFloor(velmo / "floor.vm", hexOf(frameBytes, floorText))) {
                    std::fprintf(stderr, "floor write failed\n");
                    return 1;
                }
                floorTimes.push_back(seconds(t));
            }
        }
        ratios.push_back(exportTimes.back() / floorTimes.back());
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
    const double e = median(exportTimes), f = median(floorTimes);
    std::printf("usb export of %d pages + %d table frames: %zu bytes of hex (medians of %d runs)\n", kPages,
                static_cast<int>(table.size() / 256), text.size(), kRuns);
    std::printf("  export (frames, hex, write aside, flush, rename): %.1f ms\n", e * 1000);
    std::printf("  floor (the same hex made plainly, written, flushed, renamed): %.1f ms\n", f * 1000);
    std::printf("  same bytes premade, through the export's writer:  %.1f ms\n", median(writerTimes) * 1000);
    std::printf("  frames and hex alone, in memory:                  %.1f ms\n", median(textTimes) * 1000);
    qm::bench::Verdicts verdicts;
    verdicts.medianRatio("export file from a generated image against the floor", ratios, 1.5);

    // Part 2: the records of 16 programs, exported whole.
    qm::bench::sixteenPrograms();
    for (const std::int32_t compat : {0, 1})
        if (!wholeExport(velmo, compat, verdicts))
            return 1;
    return verdicts.finish();
}
