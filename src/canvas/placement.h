#pragma once
// Placing and sizing the current area cell on the screen panel: centring,
// moving against the nearest neighbour, full, fractional and remaining width
// and height, and the snap of the position and width spin edits. Pure
// arithmetic on cell rectangles (Right = Left + Width, Bottom = Top +
// Height); the caller passes the other cells in MainPanel's control order
// (without the current one) and the panel's client size pw x ph, and hands
// the result to the geometry store, which clamps it into the panel.

#include <vector>

#include "canvas/cell_geometry.h"

namespace qm::canvas::placement {

using cell::CellBounds;

// Centred in the panel: both ways, across only, or down only (div truncates).
CellBounds centreBoth(CellBounds current, int pw, int ph);
CellBounds centreHorizontally(CellBounds current, int pw);
CellBounds centreVertically(CellBounds current, int ph);

// The four moves against the nearest neighbour.
//   Left:  neighbours sharing a horizontal band whose right edge e <= L + W
//          (one reaching into the cell from the left counts); L := e, else 0.
//   Right: neighbours sharing a horizontal band whose left edge e >= L + W;
//          L := e - W, else pw - W.
//   Up:    neighbours sharing a vertical band whose bottom edge e < T;
//          T := e, else 0.
//   Down:  neighbours sharing a vertical band whose top edge e > T + H;
//          T := e - H, else ph - H.
// The nearest is the smallest abs(e - L) (abs(e - T) up and down); among
// equals the first in the list wins.
enum class Side { Left, Right, Up, Down };
CellBounds moveAgainstNeighbour(CellBounds current, const std::vector<CellBounds>& others, Side side, int pw,
                                int ph);

// The whole panel.
CellBounds fullScreen(int pw, int ph);
// Left 0 and the panel's width; top 0 and the panel's height.
CellBounds maxWidth(CellBounds current, int pw);
CellBounds maxHeight(CellBounds current, int ph);
// Width pw div divisor, or height ph div divisor; the position stays.
CellBounds widthFraction(CellBounds current, int pw, int divisor);
CellBounds heightFraction(CellBounds current, int ph, int divisor);

// The free width between the nearest neighbour on the left (right edge at or
// before L) and the nearest other one on the right (left edge at or after
// L + W), both sharing a horizontal band; the panel's edges stand in for a
// missing neighbour. The free height likewise between the neighbours above
// and below, sharing a vertical band.
CellBounds fillFreeWidth(CellBounds current, const std::vector<CellBounds>& others, int pw);
CellBounds fillFreeHeight(CellBounds current, const std::vector<CellBounds>& others, int ph);

// A position or width typed into a spin edit: (value div 8) * 8, truncating
// toward zero.
int snapSpinValue(int value);

} // namespace qm::canvas::placement
