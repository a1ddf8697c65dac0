/*
 * Holds an animation as palette frames and moves it between memory and a GIF file. Generated
 * pictures and decoded file frames go through the same colour reduction before they join the list,
 * and one size rule decides how much may be held. Loading builds a separate list and swaps it in
 * at the end. The free functions decide when a stored file name must be replaced and find an
 * unused one.
 */
#include "text/color_text_gif.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "platform/gbk.h"
#include "platform/gui/file_bytes.h"

namespace qm::colortext {

void ColorTextGif::clear()
{
    frames_.clear();
    screen_ = QSize(0, 0);
}

// The kept limit is not checked here; a caller adding a run of frames asks keeps for the whole run
// first, as generateFrames does.
int ColorTextGif::append(const QImage& picture, int delayCs)
{
    QImage reduced = qm::gif::reduceToPalette(picture);
    if (reduced.isNull())
        return -1;
    // Width and height grow separately: a 64 x 32 frame followed by a 32 x 64 one gives a 64 x 64
    // screen.
    screen_ = QSize(std::max(screen_.width(), reduced.width()), std::max(screen_.height(), reduced.height()));
    // A GIF stores the delay in an unsigned 16-bit field, hence the upper bound.
    frames_.push_back(qm::gif::Frame{std::move(reduced), std::clamp(delayCs, 0, 65535)});
    return static_cast<int>(frames_.size()) - 1;
}

bool ColorTextGif::keeps(std::int64_t frames, int width, int height) const
{
    if (frames <= 0)
        return true;
    const qm::gif::ReadLimits reader;
    if (width < 1 || height < 1 || width > reader.maxSide || height > reader.maxSide)
        return false;
    const std::int64_t frame = std::int64_t{width} * height;
    // Dividing the limit avoids a product of frames and pixels that could overflow, and the side
    // check above rules out a zero divisor. At the default limit, 64 x 32 frames take 2048 pixels
    // each, so 268435456 / 2048 = 131072 of them fit.
    return frame <= reader.maxFramePixels && frames <= keptLimit_ / frame;
}

bool ColorTextGif::load(const std::filesystem::path& path, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    if (!qm::readFileBytes(path, &bytes, error))
        return false;
    // Frame by frame: each composed screen is reduced before the next one is
    // decoded, so a long file never lies in memory at four bytes a pixel.
    // The screen is no larger than the reader gives (the largest frame the
    // program shows), and every frame is kept while the editor is open: a
    // file whose frames this object cannot keep is refused at its first
    // frame.
    std::vector<qm::gif::Frame> frames;
    QSize screen(0, 0);
    const auto sink = [&](const QImage& composed, const qm::gif::FrameInfo& info, std::string* why) {
        if (frames.empty()) {
            if (!keeps(info.count, composed.width(), composed.height())) {
                *why = std::to_string(info.count) + " frames of " + std::to_string(composed.width()) + " x "
                       + std::to_string(composed.height()) + " pixels are too many to keep (at most "
                       + std::to_string(keptLimit_) + " pixels)";
                return false;
            }
            // Reserved only once the count from the file has passed keeps, so an excessive count
            // cannot demand the memory.
            frames.reserve(static_cast<std::size_t>(info.count));
        }
        QImage reduced = qm::gif::reduceToPalette(composed);
        if (reduced.isNull()) {
            *why = "not enough memory for frame " + std::to_string(info.index + 1);
            return false;
        }
        screen = screen.expandedTo(reduced.size());
        frames.push_back(qm::gif::Frame{std::move(reduced), info.delayCs});
        return true;
    };
    if (!qm::gif::decodeFrames(bytes, sink, error)) {
        if (error)
            *error += " (" + path.string() + ")";
        return false;
    }
    // The members change only after the whole file has decoded, which keeps the old content on any
    // earlier return.
    frames_ = std::move(frames);
    screen_ = screen;
    return true;
}

bool ColorTextGif::save(const std::filesystem::path& path, std::string* error) const
{
    if (frames_.empty()) {
        if (error)
            *error = "GIF: there are no frames to write (" + path.string() + ")";
        return false;
    }
    return qm::gif::write(path, frames_, qm::gif::PaletteMode::Local, error);
}

// The match is case-sensitive and may lie anywhere in the string, folder part included. An empty
// name gives false.
bool needsNewGifName(std::string_view areaFile)
{
    return areaFile.find("321123.bmp") != std::string_view::npos
           || areaFile.find("wordedit") != std::string_view::npos;
}

std::filesystem::path newGifName(const std::filesystem::path& documentsDir, const std::string& typeWord,
                                 const qm::CivilDateTime& now, const NameTaken& taken)
{
    const auto n = [](int v) { return std::to_string(v); };
    const std::string stem = qm::gbk::toUtf8(typeWord) + n(now.date.year % 100) + "-" + n(now.date.month) + "-"
                             + n(now.date.day) + "_" + n(now.hour) + "_" + n(now.minute) + "_" + n(now.second);
    const NameTaken isTaken = taken ? taken : [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::exists(p, ec);
    };
    std::filesystem::path name = documentsDir / (stem + ".gif");
    // The first candidate has no number, so the suffixes start at 2. The loop ends only when
    // isTaken answers false, which a supplied function must do eventually.
    for (int k = 2; isTaken(name); ++k)
        name = documentsDir / (stem + "_" + n(k) + ".gif");
    return name;
}

} // namespace qm::colortext
