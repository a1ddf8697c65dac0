/*
 * Small rules for media areas, each computed from its arguments alone: file kind by extension, the
 * frame to show, strip length, frame capacity, speed index and scratch paths. They hold no state
 * and can be called in any order.
 */
#include "clockmedia/media_area_rules.h"

#include <algorithm>
#include <limits>

#include "canvas/canvas_rules.h"

#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm::media {

std::string upperExtension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of("\\/:");
    // A dot before the last separator belongs to a folder: "a.b/pic" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return {};
    std::string ext = name.substr(dot);
    // Only a to z are changed, so the result does not depend on the locale.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    return ext;
}

bool isGifName(const std::string& name) { return upperExtension(name) == ".GIF"; }
bool isAviName(const std::string& name) { return upperExtension(name) == ".AVI"; }

int shownPictureFrame(std::int32_t frameCount)
{
    if (frameCount <= 0)
        return -1;
    return frameCount == 1 ? 0 : 1;
}

std::int32_t stripLength(std::int32_t areaHeight, std::int32_t border, std::int32_t pages)
{
    // The product is formed in 64 bits and then clamped, so many pages can't wrap to a negative
    // length.
    const std::int64_t strip = std::int64_t{qm::canvas::innerSide(areaHeight, border)} * pages;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(strip, 0, std::numeric_limits<std::int32_t>::max()));
}

bool framesFit(const FrameCapacity& c, std::int64_t frames)
{
    // This bound comes first, which also keeps the products below small.
    if (frames < 0 || frames > 0xFFFF)
        return false;
    // With a screen 64 high and a limit of 16384, 255 frames fit exactly (256 * 64) and 256 do
    // not.
    if (c.series == 0 && (frames + 1) * std::max(c.screenHeight, 1) > c.maxPictureSide)
        return false;
    if (c.series <= 1) {
        const std::int64_t rowBytes =
            std::max<std::int64_t>(0, qm::canvas::olderPageRowBytes(c.series, c.areaWidth, c.programBorder, c.border, c.effect));
        const std::int64_t rows = std::max<std::int64_t>(0, qm::canvas::olderPageRows(c.series, c.areaHeight, c.border));
        return frames * rows * std::max(c.planes, 1) * rowBytes <= c.imageBytes;
    }
    const std::int64_t border = std::max(0, c.border);
    // Each side is held at 0 before multiplying; otherwise two negative sides would give a
    // positive area.
    const std::int64_t dots = std::max<std::int64_t>(0, std::int64_t{c.areaWidth} - 2 * border) *
                              std::max<std::int64_t>(0, std::int64_t{c.areaHeight} - 2 * border);
    return frames * dots / 8 <= std::int64_t{0xFFFFFFFF};
}

const std::vector<std::string>& animationSpeedItems()
{
    // The same forty steps as the effect speeds.
    return CB_Shudu_items();
}

int speedItemIndex(std::int32_t areaAnimSpeed)
{
    // Speed 1 is item 0; 0 or less also gives item 0, and a speed past the end gives the last
    // item.
    const int last = static_cast<int>(animationSpeedItems().size()) - 1;
    return std::clamp(areaAnimSpeed - 1, 0, last);
}

int animationFilterIndex(const std::string& curFileName) { return isGifName(curFileName) ? 2 : 1; }

std::filesystem::path keepSizeJpegScratch(const std::filesystem::path& workDir) { return workDir / "11.BMP"; }
std::filesystem::path keepSizeCellScratch(const std::filesystem::path& workDir) { return workDir / "22.BMP"; }

} // namespace qm::media
