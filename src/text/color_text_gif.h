#pragma once
// The animated GIF of a colourful-text area: an ordered list of frames held
// while the editor is open, and the file it is stored in.
//
// Every frame is reduced to at most 256 colours as it is appended (exactly
// when it has no more), so a long generation holds a byte per pixel. The
// file written is a GIF89a whose logical screen is the frame size: frame 0
// carries the NETSCAPE2.0 loop extension (loop for ever) before its graphic
// control extension; every frame carries a graphic control extension with
// its delay, no transparency and disposal 0, and is placed at (0, 0), not
// interlaced, with its own colour table.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QSize>

#include "platform/gui/gif.h"
#include "platform/locale_formats.h"

namespace qm::colortext {

class ColorTextGif {
public:
    // Removes every frame; the logical screen becomes 0 x 0.
    void clear();

    // The picture becomes the next frame with the given delay (hundredths of
    // a second); returns its index. A null picture is refused with -1.
    int append(const QImage& picture, int delayCs);

    // Every frame is kept while the editor is open, at a byte a pixel: all
    // frames together hold at most keptLimit() pixels (kMaxKeptPixels unless
    // a test narrows it). The editor makes no more than this object keeps,
    // so every GIF it writes loads back.
    static constexpr std::int64_t kMaxKeptPixels = std::int64_t{1} << 28;
    void setKeptLimit(std::int64_t pixels) { keptLimit_ = pixels; }
    std::int64_t keptLimit() const { return keptLimit_; }

    // Whether `frames` frames on a width x height screen can be kept: each
    // frame no larger than the GIF reader gives (16384 on a side, 16384 x
    // 2048 in all) and all of them within keptLimit(). No frames always can.
    bool keeps(std::int64_t frames, int width, int height) const;

    // Replaces the content with the frames of a GIF87a or GIF89a file,
    // composed as a player shows them, with their delays. On failure the
    // content stays as it was and *error says why, naming the file. A file
    // the object cannot keep (see keeps) is refused before more than its
    // first frame is decoded.
    bool load(const std::filesystem::path& path, std::string* error);

    // Writes the file, creating or replacing it (written aside and renamed,
    // so a failed save leaves an existing file as it was). Without frames
    // nothing is written and the save fails.
    bool save(const std::filesystem::path& path, std::string* error) const;

    int frameCount() const { return static_cast<int>(frames_.size()); }
    bool empty() const { return frames_.empty(); }
    // The largest frame width and height.
    QSize screen() const { return screen_; }
    // Frames as held: Format_Indexed8.
    const std::vector<qm::gif::Frame>& frames() const { return frames_; }

private:
    std::vector<qm::gif::Frame> frames_;
    QSize screen_{0, 0};
    std::int64_t keptLimit_ = kMaxKeptPixels;
};

// Whether an area's stored GIF name is one the editor replaces on closing:
// the placeholder of an area without a file, or the template "wordedit".
bool needsNewGifName(std::string_view areaFile);

// The name an area's GIF gets on closing when its stored name needs a new
// one: documentsDir / (type word + "YY-M-D_h_m_s.gif"), YY the year modulo
// 100 and every number without leading zeros ("炫彩字14-5-3_9_7_5.gif").
// A name already taken (a file of that name exists, for instance another
// area closed within the same second) becomes "..._2.gif", "..._3.gif", ...
// so that no area's file overwrites another's. typeWord is GBK; the result
// is a native path.
using NameTaken = std::function<bool(const std::filesystem::path&)>;
std::filesystem::path newGifName(const std::filesystem::path& documentsDir, const std::string& typeWord,
                                 const qm::CivilDateTime& now, const NameTaken& taken = {});

} // namespace qm::colortext
