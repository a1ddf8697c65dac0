// Generating the GIF of a colourful-text area as the editor's "生成炫彩字"
// does: the text picture, every frame of the effect over its background,
// and the file written. Two areas: 320 x 32 with "左画卷" (63 frames) and
// 2048 x 64 with the largest budget of the 40 effects.
//
// Besides the whole time and the time of saving the file, it compares our
// encoding of the indexed frames into memory with giflib encoding the very
// same indexed frames into memory by itself (the same work on both sides);
// the target is at most 3 times as long. The reduction of each frame to its
// colour table (done as it is appended) is reported apart: giflib has no
// share in it. For reference the former comparison is printed too: reduction
// and encoding together against giflib's encoding with its output thrown
// away.
//
// Usage: bench_color_text_gif [runs]   (default 3; the median is printed)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gif_lib.h>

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

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int discard(GifFileType*, const GifByteType*, int length) { return length; }

int keep(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data),
                                                     static_cast<std::size_t>(length));
    return length;
}

// giflib alone: the same indexed frames, each with its own table, encoded
// with no reduction, into memory (or thrown away when `intoMemory` is false,
// as this benchmark used to time it).
double giflibOnly(const std::vector<qm::gif::Frame>& frames, bool intoMemory)
{
    const auto start = Clock::now();
    int code = 0;
    std::string out;
    GifFileType* gif = intoMemory ? EGifOpen(&out, keep, &code) : EGifOpen(nullptr, discard, &code);
    EGifSetGifVersion(gif, true);
    const QImage& first = frames.front().image;
    EGifPutScreenDesc(gif, first.width(), first.height(), 8, 0, nullptr);
    for (const auto& f : frames) {
        const QList<QRgb> table = f.image.colorTable();
        int count = 2;
        while (count < table.size())
            count *= 2;
        std::vector<GifColorType> colours(static_cast<std::size_t>(count), GifColorType{0, 0, 0});
        for (qsizetype i = 0; i < table.size(); ++i)
            colours[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                                    static_cast<GifByteType>(qGreen(table[i])),
                                                    static_cast<GifByteType>(qBlue(table[i]))};
        ColorMapObject* map = GifMakeMapObject(count, colours.data());
        const GifByteType control[4] = {0, 1, 0, 0};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        EGifPutImageDesc(gif, 0, 0, f.image.width(), f.image.height(), false, map);
        for (int y = 0; y < f.image.height(); ++y)
            EGifPutLine(gif, const_cast<GifPixelType*>(f.image.constScanLine(y)), f.image.width());
        GifFreeMapObject(map);
    }
    EGifCloseFile(gif, &code);
    return msSince(start);
}

struct Figures {
    int frames = 0;
    double whole = 0;     // text picture, frames, file
    double transitions = 0; // the frames without their GIF part
    double reduction = 0; // reducing each frame to its colour table as it is appended
    double encoding = 0;  // encoding the indexed frames into memory
    double saving = 0;    // saving the file (encoding, writing aside, renaming)
    double giflib = 0;    // giflib encoding the same indexed frames into memory
    double giflibDiscarding = 0; // the same, its output thrown away
    std::uintmax_t bytes = 0;
};

Figures runOnce(int width, int height, int row, const fs::path& out)
{
    Figures fig;
    TjiemuProp j;
    j.AreaType[1] = STypeColorText;
    j.AreaWidth[1] = width;
    j.AreaHeight[1] = height;
    j.AreaFontName[1] = G("宋体");
    j.AreaFontSize[1] = 1;
    j.AreaColor[1] = 97;
    j.AreaText[1] = G("欢迎光临本店，新品上市八折优惠，炫彩字效果演示");

    const auto start = Clock::now();
    const colortext::ColorTextPage page = colortext::renderColorTextPage(colortext::pageInputFromRecord(j, 1, 0));

    // The frames, timing the GIF reduction apart from the rest.
    const colortext::ColorTextEffect& effect = colortext::colorTextEffects()[static_cast<std::size_t>(row)];
    const int budget = colortext::frameBudget(effect, width, height);
    const QImage source = colortext::transitionSource(page.rendered.picture, width, height);
    const colortext::BackgroundFrames backgrounds = colortext::drawnBackgrounds(1);
    colortext::ColorTextGif gif;
    int counter = 0;
    for (int i : colortext::framesAsked(budget)) {
        const auto t0 = Clock::now();
        counter = counter >= 15 ? 0 : counter + 1;
        QImage background;
        std::string error;
        backgrounds(counter + 1, &background, &error);
        const QImage frame = colortext::composeOverBackground(
            colortext::renderTransition(source, effect.transition, i, budget), background);
        const auto t1 = Clock::now();
        gif.append(frame, 1);
        fig.transitions += std::chrono::duration<double, std::milli>(t1 - t0).count();
        fig.reduction += msSince(t1);
    }
    const auto t2 = Clock::now();
    std::string error;
    if (!gif.save(out, &error))
        std::fprintf(stderr, "%s\n", error.c_str());
    fig.whole = msSince(start);
    fig.saving = msSince(t2);
    // The encoding alone, into memory, as giflib alone is timed below.
    const auto t3 = Clock::now();
    std::string bytes;
    qm::gif::encode(gif.frames(), qm::gif::PaletteMode::Local, &bytes, &error);
    fig.encoding = msSince(t3);
    fig.frames = gif.frameCount();
    fig.bytes = fs::file_size(out);
    fig.giflib = giflibOnly(gif.frames(), true);
    fig.giflibDiscarding = giflibOnly(gif.frames(), false);

    // The same generation through the one call the editor makes.
    colortext::ColorTextGif again;
    int counter2 = 0;
    colortext::generateFrames({page.rendered.picture, row, width, height, 0}, backgrounds, &counter2, &again);
    if (again.frameCount() != fig.frames)
        std::fprintf(stderr, "frame counts differ: %d and %d\n", again.frameCount(), fig.frames);
    return fig;
}

int largestBudgetRow(int width, int height)
{
    int best = 0;
    for (int r = 0; r < colortext::kEffectCount; ++r)
        if (colortext::frameBudget(colortext::colorTextEffects()[static_cast<std::size_t>(r)], width, height)
            > colortext::frameBudget(colortext::colorTextEffects()[static_cast<std::size_t>(best)], width, height))
            best = r;
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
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
    struct Area {
        int width, height, row;
    };
    const Area areas[] = {{320, 32, 0}, {2048, 64, largestBudgetRow(2048, 64)}};
    bool within = true;
    for (const Area& a : areas) {
        std::vector<Figures> all;
        for (int r = 0; r < runs; ++r)
            all.push_back(runOnce(a.width, a.height, a.row,
                                  fs::path(dir.path().toStdString()) / ("area" + std::to_string(a.width) + ".gif")));
        const auto med = [&](double Figures::*field) {
            std::vector<double> v;
            for (const Figures& f : all)
                v.push_back(f.*field);
            return median(v);
        };
        const Figures& f = all.front();
        const double reduction = med(&Figures::reduction);
        const double encoding = med(&Figures::encoding);
        const double giflib = med(&Figures::giflib);
        const double ratio = encoding / std::max(giflib, 1e-6);
        const double former = (reduction + encoding) / std::max(med(&Figures::giflibDiscarding), 1e-6);
        within = within && ratio <= 3.0;
        std::printf("%d x %d, effect %d (%s): %d frames, %.1f KB\n", a.width, a.height, a.row,
                    qm::gbk::toUtf8(colortext::effectName(a.row)).c_str(), f.frames, f.bytes / 1024.0);
        std::printf("  whole generation %.1f ms (%.2f ms a frame); transitions and backgrounds %.1f ms\n",
                    med(&Figures::whole), med(&Figures::whole) / std::max(1, f.frames), med(&Figures::transitions));
        std::printf("  saving the file %.1f ms\n", med(&Figures::saving));
        std::printf("  colour reduction %.1f ms (%.3f ms a frame)\n", reduction, reduction / std::max(1, f.frames));
        std::printf("  encoding into memory %.1f ms against giflib into memory %.1f ms: %.2fx\n", encoding, giflib,
                    ratio);
        std::printf("  (former comparison, reduction + encoding against giflib discarding its output: %.2fx)\n",
                    former);
    }
    std::printf("%s\n", within ? "within the 3x target" : "ABOVE the 3x target");
    return within ? 0 : 1;
}
