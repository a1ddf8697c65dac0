// The GIF of a colourful-text area as the editor's "生成炫彩字" makes it,
// against an independent program doing the same work on the same frames.
// Two areas: 320 x 32 with "左画卷" (63 frames) and 2048 x 64 with the
// largest budget of the 40 effects.
//
// Ours, the whole production: the text picture, every frame of the effect
// over its background, each frame reduced to its colour table, the frames
// encoded and the file written aside and renamed. The peer is given the
// very frames ours made (as PPM files, written before the clock starts) and
// makes a GIF of them, reducing and encoding them and writing the file: it
// is ffmpeg (a palette made for each frame, no dithering), run as a child
// process, timed side by side with ours, turn about. The peer's start-up is
// part of its time; ours makes the frames as well, which the peer does not.
// Target: at most as long as the peer, the median of the runs' ratios.
//
// Usage: bench_color_text_gif [runs]   (default 3; medians are printed)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/globals.h"
#include "model/records.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/gif.h"
#include "text/color_text_effects.h"
#include "text/color_text_frames.h"
#include "text/color_text_gif.h"
#include "text/color_text_page.h"
#include "text/transitions.h"
#include "verdict.h"

namespace {

using qm::bench::median;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}


std::string frameName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.ppm", i);
    return name;
}

// A peer: a program and its arguments; empty when it is not installed.
struct Peer {
    const char* name;
    QString program;
    QStringList arguments;
};

// Runs the peer once; its time in ms, or a negative number when it failed.
double runPeer(const Peer& peer, const fs::path& out)
{
    std::error_code ec;
    fs::remove(out, ec);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    process.start(peer.program, peer.arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    const double ms = msSince(start);
    return fs::exists(out, ec) ? ms : -1;
}

// The peer for frame files f0000.ppm ... in `frames`, writing `out`:
// ffmpeg making a palette of each frame and mapping the frame to it without
// dithering, as ours reduces each frame to its own table; empty when ffmpeg
// is not installed. (ImageMagick's convert was tried too: it took close to
// a second a frame, too slow for a benchmark CI runs.)
std::vector<Peer> peers(const fs::path& frames, const fs::path& out)
{
    std::vector<Peer> found;
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (!ffmpeg.isEmpty())
        found.push_back({"ffmpeg", ffmpeg,
                         {"-v", "error", "-y", "-framerate", "100", "-i",
                          QString::fromStdString((frames / "f%04d.ppm").string()), "-filter_complex",
                          "[0:v]split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=none",
                          QString::fromStdString(out.string())}});
    return found;
}

struct Figures {
    int frames = 0;
    double whole = 0;   // text picture, frames, reduction, encoding, file
    double saving = 0;  // of which encoding, writing aside, renaming
    std::uintmax_t bytes = 0;
};

TjiemuProp areaRecord(int width, int height)
{
    TjiemuProp j;
    j.AreaType[1] = STypeColorText;
    j.AreaWidth[1] = width;
    j.AreaHeight[1] = height;
    j.AreaFontName[1] = G("宋体");
    j.AreaFontSize[1] = 1;
    j.AreaColor[1] = 97;
    j.AreaText[1] = G("欢迎光临本店，新品上市八折优惠，炫彩字效果演示");
    return j;
}

// One whole production through the calls the editor makes.
Figures runOnce(int width, int height, int row, const fs::path& out)
{
    Figures fig;
    const TjiemuProp j = areaRecord(width, height);
    const auto start = Clock::now();
    const qm::colortext::ColorTextPage page = qm::colortext::renderColorTextPage(qm::colortext::pageInputFromRecord(j, 1, 0));
    qm::colortext::ColorTextGif gif;
    int counter = 0;
    qm::colortext::generateFrames({page.rendered.picture, row, width, height, 0}, qm::colortext::drawnBackgrounds(1),
                              &counter, &gif);
    const auto t2 = Clock::now();
    std::string error;
    if (!gif.save(out, &error))
        std::fprintf(stderr, "%s\n", error.c_str());
    fig.whole = msSince(start);
    fig.saving = msSince(t2);
    fig.frames = gif.frameCount();
    std::error_code ec;
    fig.bytes = fs::file_size(out, ec);
    return fig;
}

// The same frames, made step by step as the production makes them, each
// written to `folder` as a PPM file for the peers; the number written.
int writeFrames(int width, int height, int row, const fs::path& folder)
{
    const TjiemuProp j = areaRecord(width, height);
    const qm::colortext::ColorTextPage page = qm::colortext::renderColorTextPage(qm::colortext::pageInputFromRecord(j, 1, 0));
    const qm::colortext::ColorTextEffect& effect = qm::colortext::colorTextEffects()[static_cast<std::size_t>(row)];
    const int budget = qm::colortext::frameBudget(effect, width, height);
    const QImage source = qm::colortext::transitionSource(page.rendered.picture, width, height);
    const qm::colortext::BackgroundFrames backgrounds = qm::colortext::drawnBackgrounds(1);
    int counter = 0, written = 0;
    for (int i : qm::colortext::framesAsked(budget)) {
        counter = counter >= 15 ? 0 : counter + 1;
        QImage background;
        std::string error;
        backgrounds(counter + 1, &background, &error);
        const QImage frame = qm::colortext::composeOverBackground(
            qm::colortext::renderTransition(source, effect.transition, i, budget), background);
        if (!frame.save(QString::fromStdString((folder / frameName(written)).string()), "PPM"))
            return -1;
        ++written;
    }
    return written;
}

int largestBudgetRow(int width, int height)
{
    int best = 0;
    for (int r = 0; r < qm::colortext::kEffectCount; ++r)
        if (qm::colortext::frameBudget(qm::colortext::colorTextEffects()[static_cast<std::size_t>(r)], width, height)
            > qm::colortext::frameBudget(qm::colortext::colorTextEffects()[static_cast<std::size_t>(best)], width, height))
            best = r;
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    initstring();
    setEffectNames();
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path root(dir.path().toStdString());
    struct Area {
        int width, height, row;
    };
    const Area areas[] = {{320, 32, 0}, {2048, 64, largestBudgetRow(2048, 64)}};
    qm::bench::Verdicts verdicts;
    bool judged = false;
    for (const Area& a : areas) {
        const std::string tag = std::to_string(a.width) + "x" + std::to_string(a.height);
        const fs::path ours = root / ("ours" + tag + ".gif"), theirs = root / ("peer" + tag + ".gif");
        const fs::path frames = root / ("frames" + tag);
        fs::create_directories(frames);
        const int count = writeFrames(a.width, a.height, a.row, frames);
        std::vector<Figures> all;
        if (count < 1 || runOnce(a.width, a.height, a.row, ours).frames != count) {
            std::fprintf(stderr, "the frame files differ from the production's frames\n");
            return 1;
        }
        const std::vector<Peer> found = peers(frames, theirs);
        std::vector<std::vector<double>> peerTimes(found.size());
        for (int r = 0; r < runs; ++r) {
            // Turn about: ours first in even runs, the peers first in odd ones.
            if (r % 2 == 0)
                all.push_back(runOnce(a.width, a.height, a.row, ours));
            for (std::size_t k = 0; k < found.size(); ++k) {
                const double ms = runPeer(found[k], theirs);
                if (ms < 0) {
                    std::fprintf(stderr, "%s failed on the frames\n", found[k].name);
                    return 1;
                }
                peerTimes[k].push_back(ms);
            }
            if (r % 2 == 1)
                all.push_back(runOnce(a.width, a.height, a.row, ours));
        }
        const auto med = [&](double Figures::*field) {
            std::vector<double> v;
            for (const Figures& f : all)
                v.push_back(f.*field);
            return median(v);
        };
        const Figures& f = all.front();
        const double whole = med(&Figures::whole);
        std::printf("%d x %d, effect %d (%s): %d frames, %.1f KB (medians of %d runs)\n", a.width, a.height, a.row,
                    qm::gbk::toUtf8(qm::colortext::effectName(a.row)).c_str(), f.frames, f.bytes / 1024.0, runs);
        std::printf("  ours, the whole production: %.1f ms (%.2f ms a frame)\n", whole,
                    whole / std::max(1, f.frames));
        std::printf("    of which encoding and the file %.1f ms\n", med(&Figures::saving));
        double fastestPeer = 0;
        for (std::size_t k = 0; k < found.size(); ++k) {
            const double ms = median(peerTimes[k]);
            std::printf("  %s from the same %d frame files (reduction, encoding, file): %.1f ms\n", found[k].name,
                        f.frames, ms);
            if (k == 0 || ms < fastestPeer)
                fastestPeer = ms;
        }
        if (found.empty()) {
            std::printf("  ffmpeg is not installed: not judged\n");
            continue;
        }
        judged = true;
        // Each run's ratio sets ours against the fastest peer of that run.
        std::vector<double> ratios;
        for (std::size_t r = 0; r < all.size(); ++r) {
            double peer = peerTimes[0][r];
            for (const std::vector<double>& times : peerTimes)
                peer = std::min(peer, times[r]);
            ratios.push_back(all[r].whole / std::max(peer, 1e-6));
        }
        const std::string what = "whole GIF " + tag + " against ffmpeg";
        verdicts.medianRatio(what.c_str(), ratios, 1.0);
    }
    if (!judged)
        std::printf("no peer to compare with: install ffmpeg\n");
    return verdicts.finish();
}
