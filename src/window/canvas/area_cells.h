#pragma once
// Creating an area cell on the screen panel, shared by the editor's chain
// and the PN_ generation chain (series 1 and 2), and the frame settings the
// canvas gives its cells.

#include <string>

#include "canvas/cell_geometry.h"
#include "platform/gui/colors.h"

class QImage;
class QWidget;
class TCellBmp;
class ScreenPanel;
class WindowHost;

namespace qm::window {

// The frame colour of a cell at rest (white, 0x00BBGGRR).
inline constexpr TColor kCellFrameWhite = 0xFFFFFF;

// A new cell on MainPanel, named, made CurCell, showing a picture with its
// caption at the top left until it has a thumbnail.
TCellBmp* createAreaCell(ScreenPanel& screen, bool transparent);
// The rest of a new cell's set-up: frame colours, caption font, line
// widths, focus, pop-up menu, the press and release handlers and the
// current work picture.
void dressAreaCell(ScreenPanel& screen, TCellBmp* cell);

// Gives the four sides of a cell's frame the same line width.
void setLines(TCellBmp* cell, int width);

// Places a cell at geometry that may come straight from a record: bounded
// first, so the widget never adds its sides to an extreme position.
void setRecordedBounds(QWidget* cell, const qm::cell::CellBounds& recorded);

// CurCell is an area's cell on the screen panel: set, not the design cell
// CellBmp1, and MainPanel holds more than one control. Only then do the
// renderers give the cell a thumbnail and store into the area's record.
bool areaCellIsCurrent(const ScreenPanel& screen);

// The cell's thumbnail: the picture as JPEG (quality 100), dataflag 1.
// False with the reason when the picture cannot be encoded (the cell is
// then unchanged).
bool setCellThumbnail(TCellBmp& cell, const QImage& picture, std::string* error);
// The thumbnail of a rendered text: the picture, or, when there is nothing
// to show (an empty text), no picture and dataflag 0 so that the cell shows
// its caption. The cell does not stretch it.
void showTextThumbnail(TCellBmp& cell, const QImage& picture);

// Whatever way an area's store ends, EditMode is left out of "Programmode",
// so the operator's next edit of a panel is not ignored.
struct EditModeRestore {
    EditModeRestore() = default;
    EditModeRestore(const EditModeRestore&) = delete;
    EditModeRestore& operator=(const EditModeRestore&) = delete;
    ~EditModeRestore();
};

} // namespace qm::window
