#pragma once
// Layout of plain text areas (multi-line and single-line): where every line
// of the text goes in the area's page bitmap, measured through an injected
// text-metrics interface so the arithmetic can be checked without fonts.
//
// Texts are GBK bytes; characters are walked with qm::gbk::charLength, so a
// two-byte character is never split. Carriage return and line feed are
// ordinary one-byte characters. All halvings truncate toward zero.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/render_chain.h"
#include "platform/gui/bmp.h"
#include "platform/gui/colors.h"

namespace qm::textarea {

// Widths and heights of texts in the drawing font.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Sum of the advances of the characters of a GBK text.
    virtual int textWidth(std::string_view gbk) const = 0;
    // Height of the text cell, the same for every text.
    virtual int textHeight() const = 0;
};

// The editor's chain (series 0) closes a line when it is full; the PN_
// chain (series 1 and 2) only when it is overfull.
using ::RenderChain;

// Colour per character: none, red-green-yellow (code 78) or the seven
// colours of code 97.
enum class ColourCycle { None, Three, Seven };

struct LayoutInput {
    std::string_view text;
    int areaWidth = 0;
    int areaHeight = 0;
    int border = 0;           // area border thickness, inset on every side
    bool singleLine = false;  // a single-line area: one line per page
    int effect = 0;           // display-effect index; 2 and 3 scroll left/right
    bool couplet = false;     // characters turned on their side, one cell each
    int align = 1;            // 1 left, 2 centre, 3 right
    bool cycled = false;      // colour per character (codes 78 and 97)
    int textOffsetY = 0;      // row shift of plain text
    RenderChain chain = RenderChain::Editor;
    // The colourful-text editor's page rules: the inner width is never less
    // than the cell; the page width is the inner width rounded down to whole
    // half cells, never less than the cell; pages lie one inner width apart;
    // every line is centred whatever align says; there is no couplet; and
    // the lines of a page are centred vertically on the lines it holds (the
    // line height taken as the width of "AA").
    bool colorText = false;
};

// How a run of text is drawn.
enum class DrawKind {
    Plain,    // TextOut at (x, y)
    Cycled,   // one character per half cell from (x, y), colours cycling
    Couplet,  // turned 90 degrees, one character per cell from x, standing on y
};

struct TextRun {
    std::size_t begin = 0;    // byte offset in the text
    std::size_t length = 0;   // bytes
    int x = 0;
    int y = 0;
    DrawKind kind = DrawKind::Plain;
};

struct TextLayout {
    int innerWidth = 0;
    int innerHeight = 0;
    int cellWidth = 0;        // width of "高", at least 2
    int halfCell = 0;
    int pageWidth = 0;        // inner width rounded up to whole half cells
    int linesPerPage = 1;
    int step = 0;             // distance between pages in the bitmap
    bool strip = false;       // one strip for the continuous moves
    bool empty = false;       // no inner width: nothing is laid out
    bool tooLarge = false;    // the bitmap would exceed kMaxPicturePixels
    bool tooLong = false;     // wider than kMaxStripLength: nothing is laid out
    // Byte offsets (0-based) where lines start, plus the end of the last
    // line: lineStarts.size() - 1 lines. Pages only.
    std::vector<std::size_t> lineStarts;
    int lineCount = 0;
    int pageCount = 0;
    std::int64_t imageWidth = 0;
    int imageHeight = 0;
    int blockOffsetX = 0;
    std::vector<TextRun> runs;
};

// Largest bitmap the renderer draws (width x height); larger is refused.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;

// Longest strip (or row of pages) of one text area: the longest image row
// the older families' cards hold, which is also the widest work bitmap that
// may be written and read back. A text that needs more is refused before it
// is drawn; the width is known from the layout alone.
inline constexpr std::int64_t kMaxStripLength = qm::bmp::kMaxSide;

// Breaks the text into lines no wider than pageWidth. Every line holds at
// least one character (an overwide one is clipped when drawn), so the walk
// always ends. Returns the 0-based line starts plus the end of the text.
// When the text needs more than maxLines lines the walk stops after line
// maxLines + 1 has started, and the rest of the text counts as that line:
// the caller learns that there are too many without the text being walked
// to its end.
std::vector<std::size_t> breakLines(std::string_view text, int pageWidth, int cellWidth, bool couplet, RenderChain chain,
                                    const TextMetrics& metrics,
                                    std::size_t maxLines = static_cast<std::size_t>(-1));

// An inner width or height: the side less the border on both ends, with
// record values kept in a range where no arithmetic overflows.
int innerSize(int side, int border);

// The whole layout of one rendering.
TextLayout layoutText(const LayoutInput& in, const TextMetrics& metrics);

// One-byte and two-byte characters of a text, walked as the layout walks.
struct CharCounts {
    std::size_t single = 0;
    std::size_t dual = 0;
};
CharCounts countCharacters(std::string_view gbk);

// Points of a text-size item ("单字16个LED灯大小" 12, "Windows字体大小30" 30,
// "Word Size 40 Point" 30, "24" 24, ...); 12 for a text that is no item.
int pointsForSizeItem(std::string_view gbkItem);

// Page count stored for an area: 1 without an inner width, else the image
// width divided by the inner width, rounded up.
int pagesForImage(int areaWidth, int innerWidth, std::int64_t imageWidth);
// Page boundaries marked on screen: image width div inner width.
int pageLineCount(int innerWidth, std::int64_t imageWidth);
// Strip length stored for an area: the image width for the scroll effects,
// else the page count times the inner height.
std::int64_t stripLengthFor(bool scrollEffect, std::int64_t imageWidth, int pages, int innerHeight);

// What a colour code of the text panel means for the renderer.
struct TextColour {
    int code = 79;                // stored in the area record
    bool setsColour = false;      // the drawing colour follows the code
    qm::TColor colour = 0x0000FF; // when setsColour
    ColourCycle cycle = ColourCycle::None;
};
// imageIndex: the colour submenu's image index; tag: its palette index (107).
// A palette index outside 0..39 counts as red.
TextColour resolveTextColour(int imageIndex, int tag);

// Colour of the n-th character (n from 1) of a cycled run.
qm::TColor cycleColour(ColourCycle cycle, int n);

} // namespace qm::textarea
