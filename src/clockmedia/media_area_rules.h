#pragma once
// Rules of the picture, animation and colourful-text areas that need no
// window: which file road a name takes, which frame the editor shows, the
// strip length, the speed list, and where stored file names live.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::media {

// The extension of a file name (from its last dot after the last folder
// separator, dot included) in upper case; empty when it has none.
std::string upperExtension(const std::string& name);
// True when the name ends in ".GIF" (any letter case): the GIF road. Any
// other name, ".AVI" included, goes to the video decoder.
bool isGifName(const std::string& name);
bool isAviName(const std::string& name);

// The frame file a picture area shows in the editor picture: frame 0 of a
// single-frame picture, frame 1 (the second) of a multi-frame one, none (-1)
// when the file gave no frame.
int shownPictureFrame(std::int32_t frameCount);

// The length of an area's frame strip: its inner height (never below 1)
// times its pages, held within 0 .. INT32_MAX. The editor and the
// generation both store it in AreaStripLength.
std::int32_t stripLength(std::int32_t areaHeight, std::int32_t border, std::int32_t pages);

// What a card holds of one picture, animation or colourful-text area,
// against which a file's frame count is checked before any frame is made.
struct FrameCapacity {
    int series = 0;              // 0 older series, 1 series 1, 2 newer family
    int screenHeight = 0;        // dots
    int areaWidth = 0;
    int areaHeight = 0;
    int border = 0;              // the area's own border (series 1 and the newer family)
    int maxPictureSide = 16384;  // tallest program picture of the older series
    std::int64_t imageBytes = 0; // the flash image of the older families
    int programBorder = 0;       // the program's border (the older families' page rows)
    int effect = 0;              // the area's effect (the older series' page rows)
    int planes = 1;              // colour planes of the screen
};

// Whether `frames` frames fit. Every series counts frames in 16 bits. The
// older series puts each frame in a band of the program picture under the
// screen's own: (frames + 1) bands of the screen's height within the
// tallest picture. Both older families store every frame as a page of the
// flash image: frames x rows x planes x row bytes within the image. The
// newer family addresses its data with 32 bits, a dot taking at least one
// bit.
bool framesFit(const FrameCapacity& capacity, std::int64_t frames);

// The speed list of the animation panel: "1(最快档)", "2" .. "39",
// "40(最慢档)" (GBK); item 3 is chosen at start.
const std::vector<std::string>& animationSpeedItems();
inline constexpr int kStartSpeedIndex = 2;
// The list item of a stored speed (1 .. 40), held inside the list.
int speedItemIndex(std::int32_t areaAnimSpeed);

// The filter entry the animation dialog starts on when it opens on the
// area's file: entry 2 when the file being edited is a GIF, else entry 1.
int animationFilterIndex(const std::string& curFileName);

// The scratch files the keep-size toggle writes beside the work bitmaps:
// the editor picture as JPEG and the cell's picture.
std::filesystem::path keepSizeJpegScratch(const std::filesystem::path& workDir);
std::filesystem::path keepSizeCellScratch(const std::filesystem::path& workDir);

} // namespace qm::media
