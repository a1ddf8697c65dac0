#pragma once
// The transition styles of the picture-show control as pure functions over
// 32-bit pictures. A style is one row of `EffectTable` (rows 1..176, the row
// number is the `Style` callers store); its procedure draws one frame of the
// transition from the old picture to the new one.
//
// Call contract of a `TEffectProc` (D, I, W, H, X, Y, P):
// - D is the frame bitmap, W x H, Format_RGB32 or Format_ARGB32, holding the
//   old picture; the procedure draws onto it. I is the new picture of the
//   same size and format family; it is only read.
// - X and Y are the progress extents (`ProgressExtents`), P the progress
//   1..999. Progress 0 (nothing) and 1000 (I whole) are drawn by the caller.
// - Every frame is drawn afresh from the old picture: procedures keep no state
//   between calls. Everything they draw is clipped to D, a rectangle of zero
//   or negative size draws nothing, and a call whose pictures are not 32-bit
//   or are smaller than W x H draws only inside the part both pictures hold
//   (nothing when either is empty or not 32-bit).
// - The fourth byte of a pixel is copied with it by the copying styles and
//   left alone by the styles that blend or shade channels.
//
// Randomness: the uneven shreds (65..68, 76..79, 100..109) and speckles
// (124..127) draw from `SharedEffectRandom()` in whatever state it is, so
// their ragged edges change from frame to frame; set its state to reproduce
// a frame. Random squares, dissolve, random bars and channel mix (128,
// 169..172) draw a sequence fixed for the transition: they start the shared
// generator from `TransitionSeed(I)`, draw and put its state back, so every
// frame of one transition draws the same sequence and what one frame shows
// stays shown in the later ones. The rotating shapes (150..152) turn the
// other way when that starting value is odd.
//
// No widget and no timer here: the control that runs the transitions and
// its timing live in the window layer.

#include <QImage>
#include <QString>

#include <cstdint>

#include "preview/effects_count.h"

namespace qm::preview {

using TEffectProc = void (*)(QImage& D, const QImage& I, int W, int H, int X, int Y, int P);

struct TEffect {
    const char* Name; // UTF-8: Chinese or ASCII English
    TEffectProc Proc;
};

// The table row of `style` (1..EffectCount); nullptr outside that range.
const TEffect* EffectRow(int style);

// The effect table in its fixed order: EffectTable()[n - 1] is row n.
const TEffect* EffectTable();

// The `StyleName` of a style: "Custom" for 0, the row's name for 1..EffectCount,
// an empty text otherwise.
QString StyleName(int style);

// The style a `StyleName` selects: 0 for "Custom", else the first row whose
// name matches (both case-insensitive; rows 25 and 34 share a name, the
// name selects 25); -1 when no row bears the name (the style stays).
int StyleByName(const QString& name);

// The progress extents the caller passes as X and Y for a W x H picture at
// progress 0..1000: along the longer side W (or H) x progress / 1000, the
// other side in proportion to it (each rounded to nearest, ties to even).
struct Extents {
    int X = 0;
    int Y = 0;
};
Extents ProgressExtents(int W, int H, int progress);

// The generator the randomised styles draw from: the class library's
// linear congruential generator (RandSeed := RandSeed * 134775813 + 1;
// Random(n) takes the high 32 bits of RandSeed * n).
struct EffectRandom {
    uint32_t RandSeed = 0;
    // 0..n-1; 0 when n <= 0.
    int Random(int n);
};

// The one generator shared by all styles (GUI thread only).
EffectRandom& SharedEffectRandom();

// The value that identifies a new picture for the fixed-sequence styles: a
// hash of its size and pixels (the same picture gives the same sequence).
uint32_t TransitionSeed(const QImage& I);

} // namespace qm::preview
