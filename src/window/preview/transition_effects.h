#pragma once
// Where the picture-show control finds its transition styles. The table of
// styles 1..176 lives in the preview's core library; the control only needs
// a row's drawing procedure and its name, so it reaches the table through
// this small interface, which the program installs once at start-up.
//
// A procedure draws one frame: dest (W x H, 32 bits per pixel) holds the old
// picture when it is called, incoming is the new picture, x and y are the
// extents of the progress and progress runs 1..999 (the control draws 0 and
// 1000 itself).

#include <functional>
#include <string>
#include <string_view>

#include <QImage>
#include <QRect>

class QPainter;

namespace qm::window {

using TransitionProc =
    std::function<void(QImage& dest, const QImage& incoming, int w, int h, int x, int y, int progress)>;

struct TransitionTable {
    // The procedure of style 1..176; an empty function draws nothing between
    // the two ends, so the new page appears when the transition completes.
    std::function<TransitionProc(int style)> proc;
    // The name of style 1..176 ("" when unknown).
    std::function<std::string(int style)> name;
};

// The table picture-show controls use; by default every style cuts.
const TransitionTable& transitionTable();
// Installs the table (kept by value).
void setTransitionTable(TransitionTable table);

// Draws the picture on the painter with the pixels of one colour (black by
// default) left out, the way the preview's controls let the parent show
// through.
void drawWithoutBlack(QPainter& painter, const QRect& target, const QImage& picture, QRgb key = 0);

// Installs the preview's own table of 176 styles (the core effects library).
void installPreviewEffects();

} // namespace qm::window
