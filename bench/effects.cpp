// The transition effects on a 512 x 256 frame: for each of the 176 rows the
// time one frame takes (the effect call alone, averaged over frames spread
// across the transition), beside a plain copy of the same frame's pixels
// (memcpy, the floor any frame pays). Prints every row, the slowest rows and
// the median ratio to the copy, against the targets: every row under 2 ms a
// frame, median under 20 times the copy.
//
// Usage: bench_effects [rounds]   (default 5; the best round of each row counts)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QImage>

#include "preview/effects.h"
#include "verdict.h"

using namespace qm::preview;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kW = 512, kH = 256;
// Frames spread over the transition (one in 50 steps of progress).
constexpr int kFirstP = 10, kStepP = 20;

QImage picture(unsigned salt)
{
    QImage img(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < kW; ++x)
            line[x] = 0xFF000000u | ((unsigned(x) * 2654435761u + unsigned(y) * 40503u + salt) & 0xFFFFFFu);
    }
    return img;
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Mean time of one frame of `style` in milliseconds; D is refilled with the
// old picture outside the timed part, as the caller does before each call.
double frameTime(int style, const QImage& oldPic, const QImage& newPic, QImage& d)
{
    const TEffectProc proc = EffectRow(style)->Proc;
    Clock::duration total{};
    int frames = 0;
    for (int p = kFirstP; p < 1000; p += kStepP) {
        std::memcpy(d.bits(), oldPic.constBits(), size_t(d.sizeInBytes()));
        const Extents e = ProgressExtents(kW, kH, p);
        const auto t0 = Clock::now();
        proc(d, newPic, kW, kH, e.X, e.Y, p);
        total += Clock::now() - t0;
        ++frames;
    }
    return millis(total) / frames;
}

double copyTime(const QImage& from, QImage& to)
{
    constexpr int reps = 200;
    const auto t0 = Clock::now();
    for (int k = 0; k < reps; ++k) {
        std::memcpy(to.bits(), from.constBits(), size_t(to.sizeInBytes()));
        // Keep the copies from being folded into one.
        asm volatile("" : : "r"(to.bits()) : "memory");
    }
    return millis(Clock::now() - t0) / reps;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QImage oldPic = picture(0x1234), newPic = picture(0xABCDEF);
    QImage d = oldPic.copy();

    double copy = 1e9;
    std::vector<double> best(EffectCount + 1, 1e9);
    for (int r = 0; r < rounds; ++r) {
        copy = std::min(copy, copyTime(oldPic, d));
        for (int style = 1; style <= EffectCount; ++style)
            best[size_t(style)] = std::min(best[size_t(style)], frameTime(style, oldPic, newPic, d));
    }

    std::printf("one %d x %d frame, best of %d rounds, mean over %d frames a row\n", kW, kH, rounds,
                (1000 - kFirstP + kStepP - 1) / kStepP);
    std::printf("copy of the frame (memcpy, the floor): %.4f ms\n", copy);
    std::vector<double> ratios;
    std::vector<int> order;
    for (int style = 1; style <= EffectCount; ++style) {
        const double t = best[size_t(style)];
        ratios.push_back(t / copy);
        order.push_back(style);
        std::printf("row %3d  %8.4f ms  %7.2f x copy  %s\n", style, t, t / copy, EffectRow(style)->Name);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return best[size_t(a)] > best[size_t(b)]; });
    std::printf("slowest rows:\n");
    for (int k = 0; k < 10; ++k) {
        const int style = order[size_t(k)];
        std::printf("  row %3d  %8.4f ms  %7.2f x copy  %s\n", style, best[size_t(style)], best[size_t(style)] / copy,
                    EffectRow(style)->Name);
    }
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    const double slowest = best[size_t(order.front())];
    qm::bench::Verdicts verdicts;
    verdicts.latencyMs("slowest row, one frame", slowest, 2.0);
    verdicts.ratio("median row against the copy of the frame", median, 20.0);
    return verdicts.finish();
}
