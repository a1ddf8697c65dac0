#pragma once
// Layout of rich-text areas (subtitles and picture-text-tables): where every
// character of a rich-text document goes in the area's page bitmap. Two
// layouts exist: one strip holding all items side by side (single-line areas
// with a continuous move), and pages of the inner width holding lines of the
// inner width, items flowing into each other's lines and pages.
//
// Measurements go through textarea::TextMetrics, one per text style, made by
// a factory the caller gives: tests pass fake metrics with round numbers,
// the drawing passes the canvas. Nothing here draws; the result is data
// (runs of characters with their positions) that rich_render.h draws.
//
// Texts are GBK bytes walked with qm::gbk::charLength. "div" and "mod" are
// C++'s integer division and remainder (truncated toward zero).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/richtext/rich_items.h"
#include "text/text_layout.h"

namespace qm::richarea {

// Metrics of one text style (its font name, size and style).
using MetricsFactory = std::function<std::unique_ptr<textarea::TextMetrics>(const qm::rich::TextStyle&)>;

// The geometry and settings of the area the document is laid out in.
struct RichAreaGeometry {
    int areaWidth = 0;
    int areaHeight = 0;
    int border = 0;           // inset on every side
    bool multiLine = true;    // false: a single-line area, one line per page
    bool couplet = false;     // characters turned on their side, one cell each
    int effect = 0;           // display-effect index; 2 and 3 are the continuous moves
    bool operator==(const RichAreaGeometry&) const = default;
};

// A run of text drawn with one TextOut: the bytes begin..begin+length of
// item `item`, the top-left of its cell at (x, y). Turned runs are one
// character each, drawn with the font turned 90 degrees anticlockwise: the
// cell then lies right of x and above y.
struct RichRun {
    int item = 0;
    std::size_t begin = 0;
    std::size_t length = 0;
    std::int64_t x = 0;
    int y = 0;
    bool turned = false;
    int width = 0;            // TextWidth of the bytes (unturned runs)
    bool operator==(const RichRun&) const = default;
};

// The lines one item was broken into: starts[k] is the number of text bytes
// before line k; the last entry is the text length.
struct ItemLines {
    int item = 0;
    std::vector<std::int32_t> starts;
};

struct RichLayout {
    int innerWidth = 0;
    int innerHeight = 0;
    bool strip = false;        // the one-line strip of the continuous moves
    bool mixed = false;        // the items' styles differ (colour, font, size, style, spacing)
    bool empty = false;        // no inner width: nothing is laid out
    bool tooLong = false;      // wider than textarea::kMaxStripLength: nothing is laid out
    std::int64_t width = 0;    // picture width (0 when empty; when too long, the width refused)
    int height = 0;            // picture height (the inner height, at least 0)
    std::int64_t stripEstimate = 0;  // sum of the items' widths with spacing
    std::int64_t rightmost = 0;      // rightmost point the measuring pass reached
    std::vector<RichRun> runs;       // in drawing order
    std::vector<ItemLines> lines;    // per item laid out on pages, in item order
};

// Line spacing in pixels from the paragraph's percentage: (percent - 100)
// div 7, so 90 % gives -1.
int lineSpacingPixels(int percent);

// True when a text item before the first empty one differs from item 0 in
// colour, font name, size, bold/italic/underline/strike-out or character
// spacing.
bool stylesDiffer(const qm::rich::RichItems& doc);

// The strip layout is taken for single-line areas with effect 2 or 3.
bool usesStrip(const RichAreaGeometry& area);

// Width of the strip: every item's text width plus the spacing after each
// of its characters; in couplet mode every character is one cell
// (TextWidth("AA")). Items with empty texts add nothing.
std::int64_t stripWidth(const qm::rich::RichItems& doc, bool couplet, const MetricsFactory& metrics);

// The whole layout of one rendering: strip or pages, measured, then placed.
RichLayout layoutRich(const qm::rich::RichItems& doc, const RichAreaGeometry& area, const MetricsFactory& metrics);

} // namespace qm::richarea
