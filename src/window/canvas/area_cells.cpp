/*
 * Creates area cells on the screen panel and gives them their look, geometry and thumbnail.
 * createAreaCell makes the cell and sets CurCell to it; dressAreaCell then adds frame, font, focus
 * and mouse handlers. Rendered pictures reach the cell through setCellThumbnail or
 * showTextThumbnail, which set dataflag to 1 once a picture is in place. CurCell and EditMode are
 * globals, so what is set here is seen by the rest of the editor.
 */
#include "window/canvas/area_cells.h"

#include "window/canvas/cellbmp.h"
#include "window/canvas/screen_panel.h"
#include "window/current_selection.h"
#include "window/window_host.h"
#include "platform/widgets/image_control.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gui/jpeg.h"

namespace qm::window {

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kCellFontRed = 0x0000FF;

} // namespace

bool areaCellIsCurrent(const ScreenPanel& screen)
{
    TCellBmp* cell = CurCell.data();
    QWidget* mainPanel = screen.mainPanel();
    if (!cell || !mainPanel)
        return false;
    if (cell == screen.designCell() || cell->objectName().compare(QStringLiteral("CellBmp1"), Qt::CaseInsensitive) == 0)
        return false;
    // Only direct children count, so controls nested inside a cell do not make the panel look
    // populated.
    return mainPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() > 1;
}

bool setCellThumbnail(TCellBmp& cell, const QImage& picture, std::string* error)
{
    std::string bytes;
    // The JPEG is built in a local buffer first, so a failed encoding returns before the cell is
    // touched.
    if (!qm::jpeg::encode(picture, 100, &bytes, error) || !cell.Picture().setJpeg(std::move(bytes), error))
        return false;
    cell.setdataflag(1);
    return true;
}

void showTextThumbnail(TCellBmp& cell, const QImage& picture)
{
    // A text's strip is drawn from the cell's corner, unstretched: the cell
    // shows no more of it than its own width, so a long strip's JPEG is made
    // that far at once (the rest when a wider cell asks for it).
    std::string error;
    if (picture.isNull() || !cell.Picture().setJpegOf(picture, 100, cell.width() + 1, &error)) {
        cell.Picture().clear();
        cell.setdataflag(0);
    } else {
        cell.setdataflag(1);
    }
    cell.setStretch(false);
}

void setRecordedBounds(QWidget* cell, const qm::cell::CellBounds& recorded)
{
    const qm::cell::CellBounds b = qm::cell::drawableBounds(recorded);
    cell->setGeometry(b.Left, b.Top, b.Width, b.Height);
}

EditModeRestore::~EditModeRestore()
{
    // Other modes are left alone: only "Programmode" is turned back.
    if (EditMode == kProgrammode)
        EditMode = kKeymode;
}

void setLines(TCellBmp* cell, int width)
{
    cell->setLeftLine(width);
    cell->setRightLine(width);
    cell->setTopLine(width);
    cell->setBottomLine(width);
}

TCellBmp* createAreaCell(ScreenPanel& screen, bool transparent)
{
    auto* cell = new TCellBmp(screen.windowHost().windowWidget(), screen.mainPanel());
    screen.AutoName(cell);
    CurCell = cell;
    cell->setTransparent(transparent);
    cell->setTableType(qm::cell::TTableType::ftbmp);
    cell->settextlay(qm::cell::TTEXTHAlignment::agTOP);
    cell->setAlignment(qm::cell::TTEXTAlignment::agleft);
    cell->setdataflag(0);
    return cell;
}

void dressAreaCell(ScreenPanel& screen, TCellBmp* cell)
{
    cell->setActiveFrameColor(kBlack);
    cell->setCurrentPage(1);
    qm::CanvasFont font;
    font.Name = SDefaultFont;
    font.Size = 12;
    font.Color = kCellFontRed;
    cell->setFont(font);
    setLines(cell, 1);
    cell->show();
    // Focus is cleared before this cell takes it; the other way round the new cell could lose it
    // again.
    screen.designCell()->RemoveAllFocus();
    cell->setFocus(true);
    cell->setPopupMenu(screen.cellMenu());
    // The handlers hold the screen by reference, so it has to outlive any press or release on the
    // cell.
    cell->OnMouseDown = [&screen](TCellBmp* sender, Qt::MouseButton button, TShiftState, int x, int y) {
        screen.Recttab1MouseDown(sender, button, x, y);
    };
    cell->OnMouseUp = [&screen](TCellBmp* sender, Qt::MouseButton button, TShiftState, int x, int y) {
        screen.Recttab1MouseUp(sender, button, x, y);
    };
    cell->setPicture(screen.areaView()->Picture());
    cell->setActiveFrameColor(kCellFrameWhite);
}

} // namespace qm::window
