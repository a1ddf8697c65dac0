/*
 * Drives the two palette widgets through real mouse clicks on their cell buttons and through
 * clickCell(), and records what their handlers receive. A colour palette click runs OnCellClick
 * first and OnChange second, and the new colour is set between the two. The tests also grab cells
 * to compare their pixels, let a handler throw, and place a tool palette in a menu that has to
 * close on a click. Positions outside the grid must cause no event.
 */
#include "platform/widgets/colour_palette.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/widgets/dialogs.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

// Gives each cell its own grey: cell 0 gets 0x010101 and cell 19 gets 0x141414. No cell gets 0, so
// a reported 0 cannot be mistaken for a cell's colour.
std::array<TColor, TColorPalette::kCells> colours()
{
    std::array<TColor, TColorPalette::kCells> c{};
    for (int i = 0; i < TColorPalette::kCells; ++i)
        c[static_cast<std::size_t>(i)] = static_cast<TColor>(0x010101 * (i + 1));
    return c;
}

// The cell buttons in grid order.
std::vector<QToolButton*> cellsOf(QWidget& palette)
{
    // Children come back in the order they were added to the palette, so an index here is a grid
    // index only as long as the palette creates its buttons row by row.
    const QList<QToolButton*> found = palette.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

TEST(ColourPalette, ACellClickReportsTheCellThenTheChange)
{
    qmtest::ensureApp();
    TColorPalette palette("TBXColorPalette1", colours());
    std::vector<std::string> events;
    // Color() is read inside the handler, which puts the colour in force at that moment into the
    // event list.
    palette.OnCellClick = [&](int column, int row) {
        events.push_back("cell " + std::to_string(column) + "," + std::to_string(row) + " colour " +
                         std::to_string(palette.Color()));
    };
    palette.OnChange = [&] { events.push_back("change " + std::to_string(palette.Color())); };

    // The operator's click on cell row 2, column 3 (index 19), twice.
    const std::vector<QToolButton*> cells = cellsOf(palette);
    // Eight columns by five rows: index 19 is 2 * 8 + 3, and columns from 8 or rows from 5 are
    // outside.
    ASSERT_EQ(cells.size(), 40u);
    QTest::mouseClick(cells[19], Qt::LeftButton);
    QTest::mouseClick(cells[19], Qt::LeftButton);
    palette.clickCell(8, 0);    // outside the grid
    palette.clickCell(0, 5);
    const std::string c19 = std::to_string(0x010101 * 20);
    // The first click still sees colour 0 in OnCellClick. The second click finds the colour
    // already set and must report a change all the same.
    EXPECT_EQ(events, (std::vector<std::string>{"cell 3,2 colour 0", "change " + c19, "cell 3,2 colour " + c19,
                                                "change " + c19}));
    EXPECT_EQ(palette.cellColor(40), 0u);
}

TEST(ColourPalette, EachCellShowsItsColourInAGreyFrame)
{
    qmtest::ensureApp();
    std::array<TColor, TColorPalette::kCells> c = colours();
    c[11] = 0x0000FF;   // red, stored as 0x00BBGGRR
    c[12] = 0xFF0000;   // blue
    TColorPalette palette("TBXColorPalette1", c);
    const std::vector<QToolButton*> cells = cellsOf(palette);
    ASSERT_EQ(cells.size(), 40u);
    for (const auto& [index, inside] : {std::pair{11, QColor(255, 0, 0)}, std::pair{12, QColor(0, 0, 255)}}) {
        const QImage shown = cells[static_cast<std::size_t>(index)]->grab().toImage();
        // The grabbed image grows with the device pixel ratio, so 14 x 14 and the pixel positions
        // below hold at a ratio of 1.
        ASSERT_EQ(shown.size(), QSize(14, 14));
        EXPECT_EQ(shown.pixelColor(7, 7), inside) << index;
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::gray)) << index;
        EXPECT_EQ(shown.pixelColor(13, 13), QColor(Qt::gray)) << index;
    }
}

TEST(ColourPalette, AFailingHandlerIsReportedAndTheChangeStillComes)
{
    qmtest::ensureApp();
    ScriptedDialogs boxes;
    // Declared after boxes and therefore destroyed before it.
    ScopedDialogs scoped(boxes);
    TColorPalette palette("P", colours());
    int changes = 0;
    palette.OnCellClick = [](int, int) { throw std::runtime_error("Stream read error"); };
    palette.OnChange = [&] { ++changes; };
    palette.clickCell(0, 0);
    // The exception must neither leave clickCell() nor keep OnChange from running.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST(ToolPalette, RowsReportTheirIndexAndTheMenuCloses)
{
    qmtest::ensureApp();
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QMenu menu;
    // The third picture is a null image; it must still take up a row, or the later rows would
    // report the wrong index.
    auto* palette = new TToolPalette("TBXToolPalette3", {picture, picture, QImage(), picture}, QSize(32, 16));
    addToMenu(&menu, palette);
    std::vector<int> rows;
    palette->OnCellClick = [&](int column, int row) {
        EXPECT_EQ(column, 0);
        rows.push_back(row);
    };
    // popup() returns at once, where exec() would block, so the test can click while the menu is
    // open.
    menu.popup(QPoint(0, 0));
    const std::vector<QToolButton*> cells = cellsOf(*palette);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->iconSize(), QSize(32, 16));
    QTest::mouseClick(cells[2], Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
    // Four pictures make one column with rows 0 to 3, so (0, 4) and (1, 0) are outside and (0, 3)
    // is the last cell.
    palette->clickCell(0, 4);
    palette->clickCell(1, 0);
    palette->clickCell(0, 3);
    EXPECT_EQ(rows, (std::vector<int>{2, 3}));
}

} // namespace
