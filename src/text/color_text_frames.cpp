/*
 * Builds an area's animation by laying the transition of its text picture over a run of background
 * pictures. A plan gives the effect row, frame count and frame size, and is checked against what
 * the GIF can hold before anything changes. Frames are then drawn, composed and appended one by
 * one. Backgrounds arrive through a function value, so the loop is the same for picture files and
 * drawn pictures. The caller owns the GIF and the background counter.
 */
#include "text/color_text_frames.h"

#include <algorithm>
#include <cstring>

#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/canvas.h"
#include "text/color_text_backgrounds.h"
#include "text/color_text_effects.h"
#include "text/transitions.h"
#include "text/text_layout.h"

namespace qm::colortext {

// The stem is resolved once and captured by value with the folder, so the returned function does
// not depend on the arguments staying alive.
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
    // The row copy below needs four bytes a pixel on both sides, so a page in another format is
    // converted first.
    const QImage from = page.convertToFormat(QImage::Format_RGB32);
    // Only the overlap is copied: a 200 x 16 page in a 64 x 32 frame gives 64 pixels in each of 16
    // rows, and the rest stays black.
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
    // Alpha is left out of the key and of the comparison below. A frame without pixels has already
    // returned, so pixel (0, 0) exists. With a black corner, black pixels show the background and
    // red ones cover it.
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

FramePlan planFrames(const FrameRequest& request)
{
    FramePlan plan;
    plan.row = request.effectRow >= 0 && request.effectRow < kEffectCount ? request.effectRow : 0;
    // The budget follows the full area while the frame size leaves out the border, so a border
    // changes the size but not the count. A budget of 25 asks for frames 0, 10 and 20, which makes
    // 3.
    plan.budget = frameBudget(colorTextEffects()[static_cast<std::size_t>(plan.row)], request.areaWidth,
                              request.areaHeight);
    plan.frames = framesAskedCount(plan.budget);
    plan.width = textarea::innerSize(request.areaWidth, request.border);
    plan.height = textarea::innerSize(request.areaHeight, request.border);
    return plan;
}

std::string refusalOf(const FrameRequest& request, const FramePlan& plan, const ColorTextGif& gif)
{
    if (plan.makesNothing() || gif.keeps(plan.frames, plan.width, plan.height))
        return {};
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    const std::string size = n(plan.width) + " x " + n(plan.height);
    const std::string area = "分区“" + qm::gbk::toUtf8(request.areaName) + "”";
    // Asking about a single frame separates a frame too large by itself from too many frames of an
    // acceptable size.
    if (!gif.keeps(1, plan.width, plan.height)) {
        const qm::gif::ReadLimits reader;
        return area + "的炫彩字画面为" + size + "点，超过程序能显示的画面（每边最多" + n(reader.maxSide)
               + "点，每帧最多" + n(reader.maxFramePixels) + "点），无法生成。原有的炫彩字保持不变。";
    }
    return area + "的特技“" + qm::gbk::toUtf8(effectName(plan.row)) + "”要生成" + n(plan.frames) + "帧" + size
           + "点的画面，共" + n(std::int64_t{plan.frames} * plan.width * plan.height) + "点，超过炫彩字能保存的"
           + n(gif.keptLimit()) + "点，无法生成。原有的炫彩字保持不变，请缩小分区或选择帧数较少的特技。";
}

FrameOutcome generateFrames(const FrameRequest& request, const BackgroundFrames& backgrounds, int* backgroundFrame,
                            ColorTextGif* gif)
{
    FrameOutcome outcome;
    const FramePlan plan = planFrames(request);
    if (plan.makesNothing())
        return outcome;
    if (std::string refusal = refusalOf(request, plan, *gif); !refusal.empty()) {
        outcome.ok = false;
        outcome.error = std::move(refusal);
        return outcome;
    }
    const ColorTextEffect& effect = colorTextEffects()[static_cast<std::size_t>(plan.row)];
    const int budget = plan.budget;
    // Listed only after the refusal check, so a huge budget does not fill memory with frame
    // numbers.
    const std::vector<int> asked = framesAsked(budget);
    const int w = plan.width;
    const int h = plan.height;

    const QImage source = transitionSource(request.page, w, h);
    if (source.isNull()) {
        outcome.ok = false;
        outcome.error = "not enough memory for frames of " + std::to_string(w) + " x " + std::to_string(h);
        return outcome;
    }
    // The refusal check and the source allocation come first, so that a failure in either leaves
    // the previous frames in place.
    gif->clear();
    int counter = *backgroundFrame;
    for (int i : asked) {
        // 14 becomes 15 and asks for picture 16; 15 or more, or a negative value, restarts at 0
        // with picture 1. The counter is stored before the picture is fetched, so a failed fetch
        // still uses up its number.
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

} // namespace qm::colortext
