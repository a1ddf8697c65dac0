/*
 * Builds two grids of clickable cells, one of colours and one of pictures in a single column, and
 * reports picks through callbacks. A button's click first closes the menu around the palette, if
 * there is one, and then goes to clickCell, which checks the position itself and can thus be
 * called without a button. The callbacks run inside guardedDispatch. addToMenu puts such a widget
 * into a menu as an entry.
 */
#include "platform/widgets/colour_palette.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

#include "platform/widgets/dispatch.h"

namespace qm {
namespace {

// Closes the menu a palette sits in, as a pick in a menu does.
void closeMenuOf(QWidget* widget)
{
    // Stops at the nearest menu above the widget; a palette placed outside a menu finds none and
    // nothing happens.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->close();
            return;
        }
}

// One cell of a colour palette: its colour inside a grey frame. It paints
// itself rather than carrying a style sheet of its own, since a widget with
// its own sheet gets a style object of its own, and a window holds several
// palettes of forty cells each.
class ColourCell : public QToolButton {
public:
    ColourCell(const QColor& colour, QWidget* parent) : QToolButton(parent), colour_(colour)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour_);
        painter.setPen(Qt::gray);
        // A one-pixel pen draws the right and bottom edges at x + width and y + height. Taking one
        // off puts them at pixel 13 of the 14, inside the cell.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor colour_;
};

QGridLayout* tightGrid(QWidget* owner)
{
    // Constructing the layout with its owner installs it there, and the owner deletes it.
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(1);
    grid->setContentsMargins(2, 2, 2, 2);
    return grid;
}

} // namespace

TColorPalette::TColorPalette(std::string name, const std::array<TColor, kCells>& colors, QWidget* parent)
    : QWidget(parent), Component(std::move(name)), colors_(colors)
{
    setObjectName(QString::fromStdString(Name));
    QGridLayout* grid = tightGrid(this);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            auto* cell =
                new ColourCell(toQColor(colors_[static_cast<std::size_t>(row * kColumns + column)]), this);
            // Row and column are captured by value, since the loop has moved on by the time of a
            // click. `this` as context ends the connection with the palette.
            connect(cell, &QToolButton::clicked, this, [this, row, column] {
                closeMenuOf(this);
                clickCell(column, row);
            });
            grid->addWidget(cell, row, column);
        }
}

TColor TColorPalette::cellColor(int index) const
{
    // An index outside the palette gives 0 instead of reading past the array.
    return index >= 0 && index < kCells ? colors_[static_cast<std::size_t>(index)] : 0;
}

void TColorPalette::clickCell(int column, int row)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return;
    // Runs before color_ changes, so a handler here still finds the previous colour, while
    // OnChange below finds the new one.
    if (OnCellClick)
        guardedDispatch([&] { OnCellClick(column, row); });
    color_ = colors_[static_cast<std::size_t>(row * kColumns + column)];
    if (OnChange)
        guardedDispatch([&] { OnChange(); });
}

TToolPalette::TToolPalette(std::string name, const std::vector<QImage>& pictures, QSize cellSize, QWidget* parent)
    : QWidget(parent), Component(std::move(name)), rows_(static_cast<int>(pictures.size()))
{
    setObjectName(QString::fromStdString(Name));
    QGridLayout* grid = tightGrid(this);
    for (int row = 0; row < rows_; ++row) {
        auto* cell = new QToolButton(this);
        const QImage& picture = pictures[static_cast<std::size_t>(row)];
        // A null picture leaves its button without an icon but keeps its row, so row numbers still
        // match the indexes in `pictures`.
        if (!picture.isNull())
            cell->setIcon(QPixmap::fromImage(picture.scaled(cellSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        cell->setIconSize(cellSize);
        cell->setAutoRaise(true);
        connect(cell, &QToolButton::clicked, this, [this, row] {
            closeMenuOf(this);
            clickCell(0, row);
        });
        grid->addWidget(cell, row, 0);
    }
}

void TToolPalette::clickCell(int column, int row)
{
    // There is a single column, so any other than 0 is refused.
    if (column != 0 || row < 0 || row >= rows_)
        return;
    if (OnCellClick)
        guardedDispatch([&] { OnCellClick(column, row); });
}

void addToMenu(QMenu* menu, QWidget* widget)
{
    // The menu owns the action, and setDefaultWidget hands the widget to the action, so the caller
    // must not delete it.
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(widget);
    menu->addAction(holder);
}

} // namespace qm
