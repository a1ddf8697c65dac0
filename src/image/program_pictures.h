#pragma once
// Program pictures: the area bitmaps of one program composed into the one
// picture {s}-{p}-J.bmp that the flash generators cut their pixels from.
//
// Classic layout (series 0): one screen-high band per page. Band 0 holds what
// the card shows first (the first page of areas whose effect starts visible,
// frame 0 of frame areas, clock pictures and the running border); band n >= 1
// holds page n of every area that has that many pages.
// PN layout (series 1 and the newer family): one band holding the first page
// of every area inside its area border ring, and the running border.
//
// Pure composition over QImages: the area bitmaps come from a PictureSource,
// frame areas hand their stretched frames to a FrameSink, and the program
// border pieces are given as the editor laid them out. Nothing is written
// past a picture: copies are clipped, and a picture larger than a bitmap may
// be is refused.

#include <cstdint>
#include <string>

#include <QImage>

#include "image/classic_build.h"
#include "image/picture_source.h"
#include "model/area_kinds.h"
#include "model/records.h"
#include "platform/gui/bmp.h"

namespace qm::image {

// Largest width or height of a program picture: the work-bitmap limit, which
// is also the card's longest row.
inline constexpr int kMaxPictureSide = bmp::kMaxSide;

// How the composer takes an area's pictures, by its type word: the column of
// its kind's row (texts and subtitles as text, colourful text, animation and
// picture frame by frame, the clocks and the countdown as their faces); an
// unknown word is Other.
using qm::AreaPictureClass;
AreaPictureClass areaPictureClass(const std::string& typeWord);


// The largest page count of areas 1 .. AreaCount; the running maximum starts
// from area slot 1 even when the program has no areas.
std::int32_t maxPage(const TjiemuProp& program);

// The program's running border as the editor drew it around the screen
// panel: top and bottom pieces B high, left and right pieces B wide.
struct BorderPieces {
    QImage top, bottom, left, right;
};

// Receives a frame area's frame after it was stretched to the area's size,
// under its work-bitmap name.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual bool saveFrame(const std::string& name, const QImage& frame, std::string* why) = 0;
};

struct PictureJob {
    const TxianshipingProp* screen = nullptr;
    int screenIndex = 0;   // 0-based: the s of the work-bitmap names
    int program = 1;       // 1-based
    const BorderPieces* border = nullptr;   // used when the program border is thicker than 0
    PictureSource* pictures = nullptr;
    FrameSink* frames = nullptr;            // nullptr: stretched frames are not kept
};

// The classic program picture of job.program. Refuses (leaving `out` null) a
// screen without size, a picture larger than kMaxPictureSide, and an area
// bitmap that cannot be read.
BuildStatus composeClassicPicture(const PictureJob& job, QImage& out);
// The PN program picture, W x H.
BuildStatus composePnPicture(const PictureJob& job, QImage& out);

} // namespace qm::image
