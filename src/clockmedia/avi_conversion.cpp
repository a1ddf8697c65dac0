/*
 * Turns an AVI file's video into numbered work bitmaps and one GIF held in memory. convert checks
 * the file, announces the length and frame delay through started, then takes each decoded picture
 * through colour reduction, saving, progress and the frame list. The GIF is encoded only after the
 * last picture, so all reduced frames stay in memory until then. A failure returns with error set
 * and ok still false, and bitmaps already saved are left in place.
 */
#include "clockmedia/avi_conversion.h"

#include <algorithm>
#include <vector>

#include "canvas/strip_reset.h"
#include "platform/gui/delphi_math.h"
#include "platform/gui/gif.h"
#include "platform/gui/video_decoder.h"
#include "platform/work_bitmaps.h"

namespace qm::avi {

int gifDelay(int scale, int rate)
{
    // In hundredths of a second: scale 1 and rate 25 give 4.
    if (rate != 0)
        return MulDiv(scale, 100, rate);
    return delphiDiv(scale, 100);
}

namespace {

// An accumulated error (sixteenths) as a whole step, rounded half away from zero.
int spread(int sixteenths)
{
    // The sign is handled apart because division truncates toward zero: 8 gives 1, 7 gives 0 and
    // -8 gives -1.
    return sixteenths >= 0 ? (sixteenths + 8) / 16 : -((-sixteenths + 8) / 16);
}

} // namespace

QImage reduceToWebSafe(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    const int w = out.width();
    const int h = out.height();
    if (w == 0 || h == 0)
        return out;
    // Errors of this row and the next, three components a pixel, with one
    // spare pixel on each side so the edges need no tests.
    const std::size_t row = static_cast<std::size_t>(w + 2) * 3;
    std::vector<int> here(row, 0);
    std::vector<int> below(row, 0);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int channel[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            int level[3];
            for (int c = 0; c < 3; ++c) {
                const std::size_t at = static_cast<std::size_t>(x + 1) * 3 + static_cast<std::size_t>(c);
                const int v = std::clamp(channel[c] + spread(here[at]), 0, 255);
                // Picks the nearest multiple of 51: 100 becomes 125 / 51 * 51 = 102, leaving an
                // error of -2.
                level[c] = (v + 25) / 51 * 51;
                const int e = v - level[c];
                // The weights 7, 3, 5 and 1 add up to 16, so the whole error is passed on, in the
                // sixteenths that spread divides out.
                here[at + 3] += e * 7;
                below[at - 3] += e * 3;
                below[at] += e * 5;
                below[at + 3] += e;
            }
            line[x] = qRgb(level[0], level[1], level[2]);
        }
        // The errors gathered for the next row become the current ones, and the other buffer must
        // be cleared before it collects again.
        here.swap(below);
        std::fill(below.begin(), below.end(), 0);
    }
    return out;
}

Result convert(const std::filesystem::path& file, const Target& target, const Progress& progress,
               const Started& started)
{
    Result result;
    video::Decoder decoder;
    std::string why;
    if (!decoder.open(file, &why) || decoder.formatName() != "avi") {
        result.error = kOpenFileFailed;
        return result;
    }
    if (!decoder.hasVideo()) {
        result.error = kOpenStreamFailed;
        return result;
    }
    result.streamLength = decoder.firstVideo().frames;
    // An AVI stream's time unit is its scale / rate: one frame.
    result.delayCs = std::clamp(gifDelay(decoder.timeBaseNum(), decoder.timeBaseDen()), 0, 65535);
    if (started)
        started(result.streamLength, result.delayCs);

    std::vector<gif::Frame> frames;
    QImage picture;
    while (decoder.decodeNext()) {
        if (!decoder.copyFrame(&picture)) {
            result.error = kDecompressFailed;
            return result;
        }
        const int k = result.framesWritten;
        QImage reduced = reduceToWebSafe(picture);
        const std::string name = workbmp::areaFrame(target.screenIndex, target.program, target.area, k);
        if (!saveWorkBitmap(target.workDir / name, reduced, &why)
            || (!target.browseDir.empty() && !saveWorkBitmap(target.browseDir / name, reduced, &why))) {
            result.error = why;
            return result;
        }
        ++result.framesWritten;
        if (progress)
            progress(k, reduced);
        // Moving the picture away empties reduced, so this has to follow the saves and the
        // progress call.
        frames.push_back({std::move(reduced), result.delayCs});
    }
    // A stream that yields no picture counts as a decompression failure, and the encoder is not
    // called with an empty list.
    if (frames.empty()) {
        result.error = kDecompressFailed;
        return result;
    }
    if (!gif::encode(frames, gif::PaletteMode::Global, &result.gif, &why)) {
        result.error = why;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace qm::avi
