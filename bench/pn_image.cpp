// The newer family's image for a 1024 x 256 full-colour screen in grey
// planes, 16 programs of 4 areas, pictures made in memory:
// - assembly time against the time its packets take on the UDP road, where
//   every 1,042-byte frame waits for the card's acknowledgement (taken as
//   1 ms per packet, a card on the local network; the target is under 1 %);
// - peak memory of the process;
// - the export (the image assembled, both files written aside and renamed)
//   against the same work done plainly: the same assembly with nothing
//   written, then the same number of bytes written to the two files, each
//   with one flush and rename; the two take turns going first and the
//   verdict is the median of the runs' ratios (target at most 1.5 x). The
//   export writes while it assembles, which the plain work does not.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QTemporaryDir>

#include "image/pn_export.h"
#include "image/pn_image.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/work_bitmaps.h"
#include "verdict.h"

namespace {

using qm::bench::median;

constexpr int kWidth = 1024, kHeight = 256, kPrograms = 16, kAreas = 4, kAreaWidth = 256;
constexpr double kPacketMs = 1.0;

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

class NoMedia : public qm::image::PnMediaSource {
public:
    int frames(const std::string&, QSize, const std::function<bool(const QImage&)>&, std::string*) override { return -1; }
    QImage backgroundPattern(const TjiemuProp&) override { return {}; }
    bool soundBytes(const std::string&, std::vector<std::uint8_t>*, std::string*) override { return false; }
};

class CountingOut : public qm::image::PnDataOut {
public:
    std::size_t bytes = 0;
    bool write(std::span<const std::uint8_t> b, std::string*) override
    {
        bytes += b.size();
        return true;
    }
};

constexpr int kRuns = 7;


double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

int main()
{
    resizeScreens(1);
    initstring();
    TxianshipingProp& s = ScreenProps[0];
    s.WidthDots = kWidth;
    s.HeightDots = kHeight;
    s.ColorTypeText = SFullColor;
    s.GrayLevel = 8;
    s.ProgramCount = kPrograms;
    std::mt19937 rng(3);
    qm::image::MemoryPictures pictures;
    const QImage programPicture = randomPicture(kWidth, kHeight, rng);
    const QImage areaPicture = randomPicture(kAreaWidth, kHeight, rng);
    for (int p = 1; p <= kPrograms; ++p) {
        TjiemuProp& prog = s.Programs[p];
        prog.BackgroundFile = "321123.bmp";
        prog.BackgroundStyle = "0";
        prog.AreaCount = kAreas;
        for (int a = 1; a <= kAreas; ++a) {
            prog.AreaType[a] = STypeSingleLine;
            prog.AreaX[a] = (a - 1) * kAreaWidth;
            prog.AreaWidth[a] = kAreaWidth;
            prog.AreaHeight[a] = kHeight;
            pictures.put(qm::workbmp::areaPage(0, p, a), areaPicture);
        }
        pictures.put(qm::workbmp::programPicture(0, p), programPicture);
    }
    NoMedia media;

    std::vector<double> times;
    qm::image::PnImage image;
    for (int i = 0; i < kRuns; ++i) {
        CountingOut out;
        const auto t0 = std::chrono::steady_clock::now();
        image = qm::image::buildPnImage(s, 0, pictures, media, out);
        times.push_back(ms(t0, std::chrono::steady_clock::now()));
    }
    if (!image.ok()) {
        std::fprintf(stderr, "build failed\n");
        return 1;
    }
    const double best = median(times);
    const int packets = image.PnScreenPackets + image.PnPropPackets + image.PnDataPackets;
    const double lineMs = packets * kPacketMs;
    std::printf("newer family image: %d x %d full colour in grey planes, %d programs x %d areas\n", kWidth, kHeight,
                kPrograms, kAreas);
    std::printf("data block %lld bytes, property image %d bytes, %d packets\n",
                static_cast<long long>(image.dataLength), image.property.ImageLen(), packets);
    std::printf("assembly %.1f ms (median of %d); line %.0f ms at %.1f ms a packet: %.2f %% of it\n", best, kRuns,
                lineMs, kPacketMs, best / lineMs * 100.0);
    qm::bench::Verdicts verdicts;
    // The assembly must stay a small part of the line's time: 1 % of it.
    verdicts.latencyMs("assembly (1 % of the line)", best, lineMs * 0.01);

    QTemporaryDir dir;
    const std::filesystem::path velmo = std::filesystem::path(dir.path().toStdString()) / "velmo";
    // The same bytes written at once: the data file and the property file.
    std::vector<char> data(static_cast<std::size_t>(image.dataLength), 0x14);
    std::vector<double> exports, plains, ratios;
    const auto exportOnce = [&] {
        const auto e0 = std::chrono::steady_clock::now();
        const qm::image::PnExport done = qm::image::PN_transdata_usb(s, 0, velmo, pictures, media);
        if (!done.ok()) {
            std::fprintf(stderr, "export failed\n");
            std::exit(1);
        }
        return ms(e0, std::chrono::steady_clock::now());
    };
    const auto plainOnce = [&] {
        const auto w0 = std::chrono::steady_clock::now();
        CountingOut out;
        if (!qm::image::buildPnImage(s, 0, pictures, media, out).ok()) {
            std::fprintf(stderr, "build failed\n");
            std::exit(1);
        }
        std::string error;
        const bool written =
            qm::paths::writeFileAtomically(velmo / "plain.vm", std::string_view(data.data(), data.size()), &error)
            && qm::paths::writeFileAtomically(velmo / "plain.vmp",
                                              std::string_view(reinterpret_cast<const char*>(
                                                                   image.property.ImageBuf.data()),
                                                               image.property.ImageBuf.size()),
                                              &error);
        if (!written) {
            std::fprintf(stderr, "plain write failed: %s\n", error.c_str());
            std::exit(1);
        }
        return ms(w0, std::chrono::steady_clock::now());
    };
    for (int i = 0; i < kRuns; ++i) {
        if (i % 2 == 0) {
            exports.push_back(exportOnce());
            plains.push_back(plainOnce());
        } else {
            plains.push_back(plainOnce());
            exports.push_back(exportOnce());
        }
        ratios.push_back(exports.back() / plains.back());
    }
    std::printf("export (assembly + both files) %.1f ms against %.1f ms for the assembly alone, then the same "
                "bytes written, flushed and renamed (medians of %d)\n",
                median(exports), median(plains), kRuns);
    verdicts.medianRatio("export against the assembly and the same bytes written", ratios, 1.5);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return verdicts.finish();
}
