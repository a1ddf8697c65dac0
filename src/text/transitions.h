#pragma once
// The transitions of the colourful-text editor as pure functions over RGB32
// pictures: given the text picture, a transition and a frame number, the
// picture the sign shows at that frame. No window, no antialiasing, no
// randomness beyond a fixed shuffle derived from the operation.
//
// Meaning of a frame number: the editor asks for frames 0, 10, 20, ... below
// the effect's frame budget F. The last of them, 10 * ((F - 1) div 10), is
// the end of the transition. Frame n shows the progress n / last, clamped to
// 0..1: frame 0 shows nothing of the text (the laser shows one column in
// flight), the last frame asked shows all of it. A budget of 10 or less asks
// only for frame 0, which then shows the whole text. Every part the
// transition does not show is filled with one colour (black by default).
//
// Direction of a modifier: Left/Right/Up/Down name the way the motion
// travels; a leftward wipe starts at the right edge. Operations that open
// along one axis (stretch in/out, crush) take it from the modifier:
// Left/Right horizontal, Up/Down vertical. The strips of the interleave run
// across the modifier: Left/Right give columns sliding up and down, Up/Down
// rows sliding left and right.
//
// Steps: the pull cuts the picture into Steps segments stretched at once
// (fewer on a small picture, none shorter than 4 pixels); the
// slider brings Steps segments in one after another; the interleave's strips
// are Steps pixels thick; the iris opens from the centre with Steps 1 and
// closes in from the edges otherwise. The other operations do not use it.

#include <QImage>
#include <QRgb>

namespace qm::colortext {

enum class TransitionOp {
    Roll, Mosaic, Blinds, Stretch, Pixelate, Wave, ZoomOut, ZoomIn, Pull,
    Twister, Strip, Slider, Glide, Iris, StretchIn, StretchOut, Spiral, Crush,
};
enum class TransitionDir { Left, Right, Up, Down };

struct Transition {
    TransitionOp op = TransitionOp::Roll;
    TransitionDir dir = TransitionDir::Left;
    int steps = 1;
};

// The last frame the editor asks for with budget F (0 when it asks for one
// frame or none).
int lastAskedFrame(int budget);

inline constexpr QRgb kTransitionFill = 0xFF000000u;

// Frame `frame` of the transition of `source` for a frame budget `budget`
// (see above), as a picture of the source's size in Format_RGB32.
QImage renderTransition(const QImage& source, const Transition& transition, int frame, int budget,
                        QRgb fill = kTransitionFill);

} // namespace qm::colortext
