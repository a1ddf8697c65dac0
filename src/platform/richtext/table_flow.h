#pragma once
// A table wider than the page it is painted on, or that fits only by
// breaking the words of its cells, is laid out within the page's width as
// a line of text is: the fixed width of its first column is given up
// first, then each row holds as many cells as fit with their words whole
// (one at least) and its other cells flow on into further rows, in reading
// order; merged cells become single ones. Qt's document layout and TableLayout
// both lay tables out so; the rule and the order live here.

#include <functional>

namespace qm::rich {

// The cells a row holds: `columns` when fits(columns), else the most
// cells for which fits(k) holds, one at least. fits(k) says whether the
// table, its first column free, fits with k cells a row. A column is as
// wide as its widest cell, so fewer cells a row make a table no wider
// (but where a wide cell happens to meet another in one column): the range
// is halved rather than tried whole, as a trial may cost a layout.
inline int cellsPerRow(int columns, const std::function<bool(int)>& fits)
{
    if (columns <= 1 || fits(columns))
        return columns < 1 ? 1 : columns;
    int fit = 1;
    int wide = columns;
    while (wide - fit > 1) {
        const int k = fit + (wide - fit) / 2;
        if (fits(k))
            fit = k;
        else
            wide = k;
    }
    return fit;
}

// The cells of a grid of rows x columns flowed on in rows of k cells:
// add(r, c) appends cell (r, c) to the flowed cells and says whether it is
// a cell of its own (false: it lies under a merged cell and nothing was
// appended); pad() appends an empty cell, filling a row's last line. A row
// without a cell of its own adds none. Answers the flowed rows.
template <class Add, class Pad>
int flowCells(int rows, int columns, int k, Add add, Pad pad)
{
    int flowedRows = 0;
    for (int r = 0; r < rows; ++r) {
        int n = 0;
        for (int c = 0; c < columns; ++c)
            n += add(r, c) ? 1 : 0;
        const int lines = (n + k - 1) / k;
        for (int i = n; i < lines * k; ++i)
            pad();
        flowedRows += lines;
    }
    return flowedRows;
}

} // namespace qm::rich
