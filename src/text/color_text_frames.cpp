#include "text/color_text_frames.h"

#include <algorithm>
#include <cstring>

#include "platform/gui/bmp.h"
#include "platform/gui/canvas.h"
#include "text/color_text_backgrounds.h"
#include "text/color_text_effects.h"
#include "text/transitions.h"
#include "text/text_layout.h"

namespace colortext {

BackgroundFrames backgroundFiles(const std::filesystem::path& folder, int areaBackground)
{
    const std::string value = backgroundValue(areaBackground);
    return [folder, value](int number, QImage* picture, std::string* error) {
        const std::filesystem::path file = folder / backgroundFrameFile(value, number);
        std::string why;
        QImage read = qm::bmp::read(file, &why);
        if (read.isNull()) {
            if (error)
                *error = "cannot read the background picture \"" + file.string() + "\": " + why;
            return false;
        }
        *picture = std::move(read);
        return true;
    };
}

BackgroundFrames drawnBackgrounds(int areaBackground)
{
    // Codes outside 1..6 show no background: the blank picture.
    return [areaBackground](int number, QImage* picture, std::string*) {
        *picture = backgroundPicture(areaBackground, number);
        return !picture->isNull();
    };
}

QImage transitionSource(const QImage& page, int w, int h)
{
    QImage source(w, h, QImage::Format_RGB32);
    if (source.isNull())
        return source;
    source.fill(qRgb(0, 0, 0));
    if (page.isNull())
        return source;
    const QImage from = page.convertToFormat(QImage::Format_RGB32);
    const int cw = std::min(w, from.width());
    for (int y = 0; y < std::min(h, from.height()); ++y)
        std::memcpy(source.scanLine(y), from.constScanLine(y), static_cast<std::size_t>(cw) * sizeof(QRgb));
    return source;
}

QImage composeOverBackground(const QImage& frame, const QImage& background)
{
    const int w = frame.width();
    const int h = frame.height();
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(qRgb(0, 0, 0));
    if (!background.isNull()) {
        qm::Canvas canvas(&out);
        canvas.StretchDraw(qm::TRect{0, 0, w, h}, background);
    }
    const QImage top = frame.convertToFormat(QImage::Format_RGB32);
    const QRgb key = top.pixel(0, 0) & 0x00FFFFFFu;
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(top.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            if ((from[x] & 0x00FFFFFFu) != key)
                to[x] = from[x] | 0xFF000000u;
    }
    return out;
}

FrameOutcome generateFrames(const FrameRequest& request, const BackgroundFrames& backgrounds, int* backgroundFrame,
                            ColorTextGif* gif)
{
    FrameOutcome outcome;
    const auto effects = colorTextEffects();
    const int row = request.effectRow >= 0 && request.effectRow < kEffectCount ? request.effectRow : 0;
    const ColorTextEffect& effect = effects[static_cast<std::size_t>(row)];
    const int budget = frameBudget(effect, request.areaWidth, request.areaHeight);
    const std::vector<int> asked = framesAsked(budget);
    const int w = textarea::innerSize(request.areaWidth, request.border);
    const int h = textarea::innerSize(request.areaHeight, request.border);
    if (asked.empty() || w <= 0 || h <= 0)
        return outcome;

    const QImage source = transitionSource(request.page, w, h);
    if (source.isNull()) {
        outcome.ok = false;
        outcome.error = "not enough memory for frames of " + std::to_string(w) + " x " + std::to_string(h);
        return outcome;
    }
    gif->clear();
    int counter = *backgroundFrame;
    for (int i : asked) {
        counter = counter >= 15 || counter < 0 ? 0 : counter + 1;
        *backgroundFrame = counter;
        QImage background;
        if (!backgrounds(counter + 1, &background, &outcome.error)) {
            outcome.ok = false;
            return outcome;
        }
        const QImage frame = renderTransition(source, effect.transition, i, budget);
        if (gif->append(composeOverBackground(frame, background), 1) < 0) {
            outcome.ok = false;
            outcome.error = "not enough memory for frame " + std::to_string(i);
            return outcome;
        }
        ++outcome.frames;
    }
    return outcome;
}

} // namespace colortext
