// Generation time of the older families' flash image against the time its
// frames take on the serial line: a 512 x 256 three-colour screen with 16
// programs of 6 areas, pictures made in memory, for both series.
//
// The line: 19,200 baud, 8N1 (10 bits per byte); every frame is 265 bytes;
// a 4096-byte data page travels in 16 frames, the program table in one frame
// per two programs, and the download opens with one parameter frame. The
// line's time hides everything (the former target, 1 % of it, is met by a
// wide margin), so the build is also compared with its floor: writing the
// image's and the table's bytes once into fresh memory.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QImage>

#include "image/classic_build.h"
#include "image/classic_image.h"
#include "image/picture_source.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/work_bitmaps.h"
#include "verdict.h"

namespace {

constexpr int kWidth = 512, kHeight = 256, kPrograms = 16, kAreas = 6, kPages = 4;
constexpr int kAreaWidth = 168, kAreaHeight = 128;
constexpr double kBaud = 19200.0, kBitsPerByte = 10.0, kFrameBytes = 265.0;

QImage randomPicture(int w, int h, std::mt19937& rng)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = rng() | 0xFF000000u;
    }
    return image;
}

void setUpScreen(int series)
{
    TxianshipingProp& s = ScreenProps[0];
    s.WidthDots = kWidth;
    s.HeightDots = kHeight;
    s.ColorTypeText = SThreeColor;
    s.ProgramCount = kPrograms;
    for (int p = 1; p <= kPrograms; ++p) {
        TjiemuProp& prog = s.Programs[p];
        prog.StartDate = "2024-1-1";
        prog.EndDate = "2024-12-31";
        prog.PeriodCount = 1;
        prog.PeriodStart[1] = "00:00:00";
        prog.PeriodEnd[1] = "23:59:59";
        for (int d = 1; d <= 7; ++d)
            prog.Weekdays[d] = 1;
        prog.BorderHeight = series == 0 ? 0 : 4;
        prog.BorderName = series == 0 ? SNoBorder : "Y4-3-01";
        prog.BorderAction = SBorderCw;
        prog.AreaCount = kAreas;
        for (int a = 1; a <= kAreas; ++a) {
            prog.AreaType[a] = STypeSingleLine;
            prog.AreaX[a] = ((a - 1) % 3) * kAreaWidth;
            prog.AreaY[a] = ((a - 1) / 3) * kAreaHeight;
            prog.AreaWidth[a] = kAreaWidth;
            prog.AreaHeight[a] = kAreaHeight;
            prog.AreaPages[a] = kPages;
            prog.AreaEffect[a] = 1;
            prog.AreaBorderHeight[a] = series == 0 ? 0 : 4;
        }
    }
}

struct Result {
    double bestMs = 0;
    double floorMs = 0;
    int dataPages = 0;
};

Result run(int series, qm::image::MemoryPictures& pictures, int repeats)
{
    setUpScreen(series);
    auto build = std::make_unique<qm::image::ClassicBuild>();
    Result result;
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const qm::image::BuildStatus st = qm::image::buildClassicScreen(*build, ScreenProps, 0, series, pictures);
        const auto end = std::chrono::steady_clock::now();
        if (!st.ok()) {
            std::fprintf(stderr, "build refused: %s\n", st.message.c_str());
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    result.bestMs = *std::min_element(times.begin(), times.end());
    result.dataPages = ScreenProps[0].DataPages;

    // The floor: the same bytes written once into memory never touched before.
    const auto image = qm::image::classicImageBytes(*build, ScreenProps[0]);
    const auto table = qm::image::programTableBytes(*build, ScreenProps[0]);
    std::vector<double> floors;
    volatile std::uint8_t touched = 0;   // keeps the copies from being left out
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto out = std::make_unique_for_overwrite<std::uint8_t[]>(image.size() + table.size());
        std::memcpy(out.get(), image.data(), image.size());
        std::memcpy(out.get() + image.size(), table.data(), table.size());
        touched = out[(image.size() + table.size()) / 2];
        floors.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    result.floorMs = *std::min_element(floors.begin(), floors.end());
    (void)touched;
    return result;
}

} // namespace

int main()
{
    resizeScreens(1);
    setEffectNames();
    initstring();

    std::mt19937 rng(1);
    qm::image::MemoryPictures pictures;
    const QImage programPicture = randomPicture(kWidth, kHeight * (kPages + 1), rng);
    const QImage areaPicture = randomPicture(kAreaWidth * kPages, kAreaHeight, rng);
    const QImage topStrip = randomPicture(128, 16, rng), sideStrip = randomPicture(16, 128, rng);
    for (int p = 1; p <= kPrograms; ++p) {
        pictures.put(qm::workbmp::programPicture(0, p), programPicture);
        pictures.put(qm::workbmp::programStrip(0, p, qm::workbmp::Side::Top), topStrip);
        pictures.put(qm::workbmp::programStrip(0, p, qm::workbmp::Side::Right), sideStrip);
        for (int a = 1; a <= kAreas; ++a) {
            pictures.put(qm::workbmp::areaPage(0, p, a), areaPicture);
            pictures.put(qm::workbmp::areaStrip(0, p, a, qm::workbmp::Side::Top), topStrip);
            pictures.put(qm::workbmp::areaStrip(0, p, a, qm::workbmp::Side::Right), sideStrip);
        }
    }

    std::printf("classic flash image: %d x %d three-colour screen, %d programs x %d areas of %d x %d, %d pages each\n",
                kWidth, kHeight, kPrograms, kAreas, kAreaWidth, kAreaHeight, kPages);
    qm::bench::Verdicts verdicts;
    for (int series : {0, 1}) {
        const Result r = run(series, pictures, 5);
        const double frames = r.dataPages * 16.0 + (kPrograms + 1) / 2 + 1;
        const double lineSeconds = frames * kFrameBytes * kBitsPerByte / kBaud;
        const double ratio = r.bestMs / 1000.0 / lineSeconds * 100.0;
        std::printf("series %d: %d data pages (%d bytes), generation %.1f ms (%.2f ms per program, best of 5)\n",
                    series, r.dataPages, r.dataPages * 4096, r.bestMs, r.bestMs / kPrograms);
        std::printf("          floor (the image's and table's bytes written once into memory): %.3f ms; "
                    "build / floor %.0f\n",
                    r.floorMs, r.bestMs / std::max(r.floorMs, 1e-6));
        std::printf("          %.0f frames x 265 bytes at 19,200 baud 8N1: %.1f s on the line; generation %.3f %% "
                    "of it\n",
                    frames, lineSeconds, ratio);
        // The build must stay a small part of the line's time: 1 % of it.
        const std::string what = "series " + std::to_string(series) + " generation (1 % of the line)";
        verdicts.latencyMs(what.c_str(), r.bestMs, lineSeconds * 1000.0 * 0.01);
    }
    return verdicts.finish();
}
