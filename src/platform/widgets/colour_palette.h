#pragma once
// Palettes shown inside menus (the class library's colour palette and tool
// palette): a grid of cells the operator clicks.
//
// TColorPalette: 8 columns by 5 rows of colour cells. A click on a cell first
// reports the cell (OnCellClick, column and row from 0) while Color() is still
// the colour chosen before, then takes the cell's colour and reports the
// change (OnChange), also when the cell was already the chosen one.
//
// TToolPalette: one column of picture cells; a click reports the cell
// (OnCellClick, column 0 and the row).
//
// A click by the operator closes the menu that holds the palette and runs
// the handlers through guardedDispatch; clickCell does the same from code.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QSize>
#include <QWidget>

#include "platform/gui/colors.h"
#include "platform/widgets/sender.h"

class QMenu;

namespace qm {

class TColorPalette : public QWidget, public Component {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;
    static constexpr int kCells = kColumns * kRows;

    // colors: the cells row by row (index row * 8 + column).
    TColorPalette(std::string name, const std::array<TColor, kCells>& colors, QWidget* parent = nullptr);
    SenderKind senderKind() const override { return SenderKind::Control; }

    // The chosen colour: black until a cell has been clicked.
    TColor Color() const { return color_; }
    TColor cellColor(int index) const;
    // A click on a cell; a cell outside the grid does nothing.
    void clickCell(int column, int row);

    std::function<void(int column, int row)> OnCellClick;
    std::function<void()> OnChange;

private:
    std::array<TColor, kCells> colors_;
    TColor color_ = 0;
};

class TToolPalette : public QWidget, public Component {
public:
    // One cell per picture, one under the other; each picture is drawn
    // stretched (nearest pixel) to cellSize.
    TToolPalette(std::string name, const std::vector<QImage>& pictures, QSize cellSize, QWidget* parent = nullptr);
    SenderKind senderKind() const override { return SenderKind::Control; }

    int rowCount() const { return rows_; }
    // A click on a cell; a cell outside the palette does nothing.
    void clickCell(int column, int row);

    std::function<void(int column, int row)> OnCellClick;

private:
    int rows_ = 0;
};

// Puts a palette (or any widget) into a menu as its own entry.
void addToMenu(QMenu* menu, QWidget* widget);

} // namespace qm
