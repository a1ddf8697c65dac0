#pragma once
// Drawing of rich-text areas (subtitles and picture-text-tables) with the
// real LED fonts, and what a rendering stores and writes: the picture on
// black laid out by rich_layout.h, the page count, strip length and page
// separators, and which work bitmaps are saved.

#include <cstdint>
#include <vector>

#include <QImage>

#include "model/records.h"
#include "platform/gui/canvas.h"
#include "platform/richtext/rich_document.h"
#include "platform/richtext/rich_items.h"
#include "text/rich_layout.h"

namespace qm::richarea {

// The canvas font of a text style.
qm::CanvasFont canvasFontFor(const qm::rich::TextStyle& style);

// Metrics measured on the canvas in each style's font.
MetricsFactory canvasMetrics();

// Draws the runs of a layout on a black picture of the layout's size, each
// in its item's font and colour over a black brush, turned runs with the
// font turned 90 degrees. A layout that is empty, too long or has no pixels
// gives a null picture. A picture of more than textarea::kMaxPicturePixels
// is refused with the class library's out-of-memory error.
QImage drawRich(const qm::rich::RichItems& doc, const RichLayout& layout);

// What a subtitle or picture-text-table area can show at most, known before
// its document is read: every character, picture and paragraph takes at
// least one dot of a line, and the lines side by side are no longer than
// textarea::kMaxStripLength; a single-line area has one line, a multi-line
// one at most a line per dot of its inner height.
qm::rich::ContentLimits ledCellsLimits(const RichAreaGeometry& area);

// What one rendering reads.
struct RichAreaInput {
    qm::rich::RichItems items;
    RichAreaGeometry area;
};

// The input of area a of j with the document's snapshot: size, border,
// single-line (AreaMultiLine 0), couplet (AreaHalfWidth 1 or more) and
// effect from the record.
RichAreaInput richInputFromRecord(const TjiemuProp& j, int a, const qm::rich::RichItems& items);

struct RichAreaOutput {
    RichLayout layout;
    QImage picture;                  // the work bitmap: no separators; null when nothing is drawn
    bool tooLong = false;            // wider than a strip may be: refused, nothing drawn
    int innerWidth = 0;
    int innerHeight = 0;
    std::int64_t imageWidth = 0;     // 0 when too long or empty
    int imageHeight = 0;
    int pages = 1;                   // AreaPages
    int separators = 0;              // page separators drawn on screen
    std::int32_t stripLength = 0;    // AreaStripLength
    // The line table of the last item laid out on pages: entry k is the
    // number of bytes before line k, the last entry the text length.
    std::vector<std::int32_t> lineStarts;
};

// Lays the document out and draws it. Writes no global.
RichAreaOutput renderRichArea(const RichAreaInput& in, const MetricsFactory& metrics);
RichAreaOutput renderRichArea(const RichAreaInput& in);

// Page separators: image width div inner width; one without an inner width.
int separatorCount(int innerWidth, std::int64_t imageWidth);

// Strip length: the image width for the scroll effects (found by name),
// else whole pages times the inner height.
std::int32_t richStripLength(int effect, std::int64_t imageWidth, int innerWidth, int innerHeight);

// Which work bitmaps a rendering writes. Nothing is written unless the
// area's cell is ready (a current cell that is not the design cell, in a
// main panel whose control count is not 1). The work folder's file is
// written when NoSave is 0, and always by the newer family's copy; the
// preview folder's whenever BrowseMode is above 0.
struct RichFiles {
    bool workDir = false;
    bool browseDir = false;
    bool operator==(const RichFiles&) const = default;
};
RichFiles richFilesToWrite(bool cellReady, int noSave, int browseMode, bool newerFamilyCopy);

// The record fields a rendering stores: AreaPages and AreaStripLength.
void storeRichArea(TjiemuProp& j, int a, const RichAreaOutput& out);

} // namespace qm::richarea
