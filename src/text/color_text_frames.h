#pragma once
// The frames of a colourful-text area, without a window: the text picture
// brought on by the chosen transition, frame by frame, each frame laid over
// a background frame and appended to the area's GIF.
//
// Frame i (i = 0, 10, 20, ... below the effect's frame budget F, which
// follows the full area size) is made from the text picture's top-left
// w x h (the area less its border on every side; what the picture does not
// cover is black): the transition's frame i, laid over the next background
// frame stretched to w x h, keyed on the transition frame's pixel (0, 0):
// pixels of that colour let the background show, all others cover it. The
// background frames run 1..16 and on from one generation to the next.

#include <filesystem>
#include <functional>
#include <string>

#include <QImage>

#include "text/color_text_gif.h"

namespace qm::colortext {

// Supplies background frame `number` (1..16); false with the reason when it
// cannot.
using BackgroundFrames = std::function<bool(int number, QImage* picture, std::string* error)>;

// The installation's picture files in `folder` for a stored AreaBackground
// (backgroundFrameFile names them), read as BMP whatever their letter case.
BackgroundFrames backgroundFiles(const std::filesystem::path& folder, int areaBackground);
// The same pictures drawn by the program (backgroundPicture), without files.
BackgroundFrames drawnBackgrounds(int areaBackground);

struct FrameRequest {
    QImage page;            // the text picture (pages side by side or a strip)
    int effectRow = 0;      // 0..39; any other row counts as row 0
    int areaWidth = 0;      // the full area, for the frame budget
    int areaHeight = 0;
    int border = 0;         // inset on every side: frames are w x h
    std::string areaName;   // GBK; named when the frames are refused
};

// What a request makes, known before a frame is drawn.
struct FramePlan {
    int row = 0;            // the effect row in force
    int budget = 0;         // F
    int frames = 0;         // frames asked: ceil(F / 10), 0 for F <= 0
    int width = 0;          // the frame size w x h (0 or less: no frames)
    int height = 0;
    bool makesNothing() const { return frames <= 0 || width <= 0 || height <= 0; }
};
FramePlan planFrames(const FrameRequest& request);

// Empty when the GIF can keep the planned frames (so the file written loads
// back into the editor); else the reason for the operator (UTF-8), naming
// the area, the effect and the size. A plan that makes nothing is never
// refused.
std::string refusalOf(const FrameRequest& request, const FramePlan& plan, const ColorTextGif& gif);

struct FrameOutcome {
    int frames = 0;         // frames appended
    bool ok = true;         // false: a background frame could not be had
    std::string error;
};

// Makes the frames in order and appends them to the GIF with a delay of 1.
// The GIF is cleared first, but only when there is at least one frame to
// make: a budget of 0 (an area too small for the effect) or a frame of no
// pixels leaves the GIF as it was, so the area keeps its previous frames.
// Frames the GIF cannot keep (refusalOf) are refused before one is made:
// ok is false, the reason in error, and the GIF and counter stay as they
// were.
// *backgroundFrame (0..15) is the background frame counter: it advances
// before each frame (15 wraps to 0) and the frame uses number counter + 1.
// When a background frame cannot be had, the generation stops there: the
// frames made before stay in the GIF.
FrameOutcome generateFrames(const FrameRequest& request, const BackgroundFrames& backgrounds, int* backgroundFrame,
                            ColorTextGif* gif);

// The source of the transition: w x h black with the page's top-left drawn
// over it 1 : 1.
QImage transitionSource(const QImage& page, int w, int h);

// A transition frame over a background stretched to the frame's size
// (nearest neighbour), keyed on the frame's pixel (0, 0).
QImage composeOverBackground(const QImage& frame, const QImage& background);

} // namespace qm::colortext
