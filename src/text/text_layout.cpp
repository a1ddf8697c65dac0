/*
 * Breaks GBK text into lines and pages and computes where each run goes, without drawing anything.
 * layoutText derives the cell, inner size and page step, then hands over to either one long strip
 * or pages set side by side; both fill the same TextLayout. Text widths come from the TextMetrics
 * passed in, so the result holds only for the font behind it. The page, separator and strip-length
 * arithmetic is kept in small functions that the rich-text renderer calls too. The remaining
 * functions are lookups that turn size items and colour codes into points and colours.
 */
#include "text/text_layout.h"

#include <algorithm>
#include <array>
#include <map>

#include "model/display_effects.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm::textarea {
namespace {

// Record values are outside data: keep the arithmetic far from overflow.
constexpr int kMaxSide = 1 << 20;

// Takes 64 bits so that callers can subtract or double first and clamp the result afterwards.
int clampSide(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxSide, kMaxSide));
}

const std::string& cellProbe()
{
    // Built once on first use. The measured width of this character is the cell on which
    // layoutText bases rows, half cells and page width.
    static const std::string probe = G("高");
    return probe;
}

void addRun(TextLayout& out, std::size_t begin, std::size_t length, std::int64_t x, std::int64_t y, DrawKind kind)
{
    // Callers add up positions in 64 bits and get here only after fitsPicture has accepted the
    // picture.
    out.runs.push_back(TextRun{begin, length, static_cast<int>(x), static_cast<int>(y), kind});
}

// Marks a bitmap too large to draw; true when there is something to draw.
bool fitsPicture(TextLayout& out)
{
    // The width is tested alone first, so the product is formed only from a width already within
    // the limit. A picture with a zero side also returns false, but without tooLarge.
    if (out.imageWidth > kMaxPicturePixels || out.imageWidth * out.imageHeight > kMaxPicturePixels) {
        out.tooLarge = true;
        return false;
    }
    return out.imageWidth > 0 && out.imageHeight > 0;
}

// Horizontal offset of line k within its page (all but the last line are
// centred; the last one leans on the block above it).
int alignedOffset(int align, bool lastLine, int pageW, int textW, int& blockOffset)
{
    const int centred = (pageW - textW) / 2;
    // Returns before blockOffset is touched, so this alignment reports a block offset of 0.
    if (align == 2)
        return centred;
    if (lastLine)
        return align == 3 ? pageW - textW - blockOffset : blockOffset;
    blockOffset = centred;
    return centred;
}

// Puts the whole text in a single run, with no breaking. Width and line table are filled in before
// the length check, so a refused text still reports them.
void layoutStrip(const LayoutInput& in, const TextMetrics& metrics, TextLayout& out)
{
    const std::string_view text = in.text;
    std::int64_t width = 0;
    if (in.couplet) {
        const CharCounts n = countCharacters(text);
        // Each character takes one cell, whether one byte or two: three double-byte and two
        // single-byte characters with cell 16 make 5 * 16 = 80.
        width = static_cast<std::int64_t>(n.single + n.dual) * out.cellWidth;
    } else {
        width = metrics.textWidth(text);
    }
    out.imageWidth = std::max<std::int64_t>(width, 0);
    out.imageHeight = std::max(out.innerHeight, 0);
    out.lineStarts = {0, text.size()};
    out.lineCount = text.empty() ? 0 : 1;
    if (out.imageWidth > kMaxStripLength) {
        out.tooLong = true;
        return;
    }
    if (!fitsPicture(out))
        return;
    // Half the spare height, negative when the font is taller than the area. With inner height 32
    // and text height 16 it is 8: level runs start at 8, turned ones at 32 - 8 = 24, measured from
    // the bottom. Only plain runs add textOffsetY.
    const int v = (out.innerHeight - metrics.textHeight()) / 2;
    if (in.couplet)
        addRun(out, 0, text.size(), 0, static_cast<std::int64_t>(out.innerHeight) - v, DrawKind::Couplet);
    else if (in.cycled)
        addRun(out, 0, text.size(), 0, v, DrawKind::Cycled);
    else
        addRun(out, 0, text.size(), 0, static_cast<std::int64_t>(in.textOffsetY) + v, DrawKind::Plain);
}

void layoutPages(const LayoutInput& in, const TextMetrics& metrics, TextLayout& out)
{
    const std::string_view text = in.text;
    const int c = out.cellWidth;
    // At least 1, and step at least 2, as layoutText sets them; the divisions below rely on both.
    const int L = out.linesPerPage;
    // Only as many lines as fit the longest strip are walked: a longer text
    // is refused without measuring the rest of it.
    const std::size_t maxLines =
        static_cast<std::size_t>(kMaxStripLength / out.step) * static_cast<std::size_t>(L);
    // A text cut off by maxLines comes back with maxLines + 1 lines, which is what makes the
    // length check below refuse it. If the limit were 1000, step 64 and L 2, maxLines would be 15
    // * 2 = 30; 31 lines need 16 pages, and 16 * 64 = 1024 exceeds 1000.
    out.lineStarts = breakLines(text, out.pageWidth, c, in.couplet, in.chain, metrics, maxLines);
    // breakLines returns at least the leading 0, so the subtraction cannot wrap. Empty text gives
    // 0 lines, 0 pages and width 0, and fitsPicture stops it.
    out.lineCount = static_cast<int>(std::min<std::size_t>(out.lineStarts.size() - 1, 1u << 30));
    out.pageCount = (out.lineCount + L - 1) / L;
    out.imageWidth = static_cast<std::int64_t>(out.pageCount) * out.step;
    out.imageHeight = std::max(out.innerHeight, 0);
    if (out.imageWidth > kMaxStripLength) {
        out.tooLong = true;
        return;
    }
    if (!fitsPicture(out))
        return;

    // Added to plain runs only; cycled and couplet runs leave it out.
    const int s = c == 16 ? 0 : in.textOffsetY;
    const int W = out.step;
    // Spare height per line, halved to go on both sides of it: inner height 40, text height 16 and
    // L 2 give (40 - 32) / 4 = 2.
    const int v = in.couplet ? (out.innerHeight - metrics.textHeight() * L) / (2 * L) : 0;
    // The colourful text centres each page on the lines it holds: only the
    // last page may hold fewer than L.
    const std::int64_t rowHeight = in.colorText ? metrics.textWidth("AA") : c;
    // With inner height 40 and two rows of 16, a page starts at 4. If the last page of a colourful
    // text holds one such row, it starts at 12; other texts keep 4 there.
    const auto pageTop = [&](int p) {
        int n = L;
        if (in.colorText && p + 1 == out.pageCount && out.lineCount % L != 0)
            n = out.lineCount % L;
        return static_cast<int>((out.innerHeight - rowHeight * n) / 2);
    };
    int blockOffset = 0;
    // Lines must be walked in order, because alignedOffset leaves the block offset of one line for
    // the last one to use. lineStarts has one entry more than there are lines, so reading k + 1 is
    // valid.
    for (int k = 0; k < out.lineCount; ++k) {
        const int p = k / L;
        const int m = k % L;
        const int y0 = pageTop(p);
        const std::size_t begin = out.lineStarts[static_cast<std::size_t>(k)];
        const std::size_t length = out.lineStarts[static_cast<std::size_t>(k) + 1] - begin;
        const std::int64_t pageX = static_cast<std::int64_t>(p) * out.step;
        if (in.couplet) {
            const std::int64_t y = static_cast<std::int64_t>(L - 1 - m) * (c + 2 * v) + c + v;
            addRun(out, begin, length, pageX, y, DrawKind::Couplet);
            continue;
        }
        const int t = metrics.textWidth(text.substr(begin, length));
        // Colourful text centres each line by itself and ignores align, so its block offset stays
        // 0.
        const int x0 = in.colorText ? (W - t) / 2 : alignedOffset(in.align, k + 1 == out.lineCount, W, t, blockOffset);
        if (in.cycled)
            addRun(out, begin, length, pageX + x0, static_cast<std::int64_t>(m) * c + y0, DrawKind::Cycled);
        else
            addRun(out, begin, length, pageX + x0, static_cast<std::int64_t>(m) * c + y0 + s, DrawKind::Plain);
    }
    out.blockOffsetX = blockOffset;
}

} // namespace

// Returns the byte offset of each line's start, closed by the text length. It fills a line until
// the next character would pass pageWidth. With page width 32 and letters 8 wide, "ABCDE" gives
// {0, 4, 5}.
std::vector<std::size_t> breakLines(std::string_view text, int pageWidth, int cellWidth, bool couplet, RenderChain chain,
                                    const TextMetrics& metrics, std::size_t maxLines)
{
    std::vector<std::size_t> starts{0};
    std::size_t lineBegin = 0;
    std::int64_t w = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // The editor closes a line that is exactly full; the other chain waits until a character
        // has overflowed it. With characters of one fixed width both break at the same place.
        const bool full = chain == RenderChain::Editor ? w >= pageWidth : w > pageWidth;
        // The second condition gives each line at least one character. Without it a page width of
        // 0 would keep opening lines at the same byte.
        if (full && i > lineBegin) {
            starts.push_back(i);
            // The closed lines and the one starting here are more than asked
            // for: the rest of the text counts as one last line.
            if (starts.size() > maxLines) {
                starts.push_back(text.size());
                return starts;
            }
            lineBegin = i;
            w = 0;
            continue;
        }
        const std::size_t len = qm::gbk::charLength(text, i);
        // The whole line is measured again rather than adding up character widths, so w equals the
        // width layoutPages later gets for that line.
        w = couplet ? w + cellWidth : metrics.textWidth(text.substr(lineBegin, i + len - lineBegin));
        // A character that does not fit starts the next line, unless the
        // line is still empty: then it stays, whatever its width.
        if (w <= pageWidth || i == lineBegin)
            i += len;
    }
    // Holds for any text that is not empty; an empty one returns just {0}.
    if (lineBegin < text.size())
        starts.push_back(text.size());
    return starts;
}

int innerSize(int side, int border)
{
    // Can be negative: side 10 with border 6 gives -2, so callers have to test the result before
    // dividing by it.
    return clampSide(static_cast<std::int64_t>(clampSide(side)) - 2 * static_cast<std::int64_t>(clampSide(border)));
}

TextLayout layoutText(const LayoutInput& in, const TextMetrics& metrics)
{
    TextLayout out;
    out.innerWidth = innerSize(in.areaWidth, in.border);
    out.innerHeight = innerSize(in.areaHeight, in.border);
    // A cell narrower than 2 would make the half cell 0.
    out.cellWidth = std::clamp(metrics.textWidth(cellProbe()), 2, kMaxSide);
    const int c = out.cellWidth;
    out.halfCell = c / 2;
    // Makes the inner width at least one cell, so the empty case below cannot occur for colourful
    // text.
    if (in.colorText)
        out.innerWidth = std::max(out.innerWidth, c);
    // Distance from one page to the next in the picture, never less than a cell.
    out.step = c > out.innerWidth ? c : out.innerWidth;

    // An inner height smaller than a cell, or negative, still gets one line per page.
    const int rows = out.innerHeight / c;
    out.linesPerPage = (rows < 1 || in.singleLine) ? 1 : rows;

    // Tested only now so that an empty layout still carries its inner size, cell, step and lines
    // per page.
    if (out.innerWidth <= 0) {
        out.empty = true;
        out.lineStarts = {0};
        return out;
    }
    // The page width, where lines break, is a whole number of half cells. With half cell 8 and
    // inner width 60, colourful text rounds down to 56 and other text up to 64, although the step
    // may stay 60.
    const int half = out.halfCell;
    if (in.colorText)
        // Rounded down, but never below the cell: with an odd cell the
        // rounding alone would leave a page narrower than a character.
        out.pageWidth = std::max(out.innerWidth / half * half, c);
    else
        out.pageWidth = static_cast<int>((static_cast<std::int64_t>(half) + out.innerWidth - 1) / half * half);

    // A single strip needs both one row and a sideways scrolling effect; several rows, or any
    // other effect, go to pages.
    out.strip = (rows <= 1 || in.singleLine) && qm::scrollsSideways(in.effect);
    // The colourful text has no couplet mode.
    LayoutInput rules = in;
    if (in.colorText)
        rules.couplet = false;
    if (out.strip)
        layoutStrip(rules, metrics, out);
    else
        layoutPages(rules, metrics, out);
    return out;
}

CharCounts countCharacters(std::string_view gbk)
{
    CharCounts n;
    for (std::size_t i = 0; i < gbk.size();) {
        // The loop advances by this length, so it must be at least 1.
        const std::size_t len = qm::gbk::charLength(gbk, i);
        if (len == 2)
            ++n.dual;
        else
            ++n.single;
        i += len;
    }
    return n;
}

int pointsForSizeItem(std::string_view gbkItem)
{
    // Built once on first call. The std::less<> comparison lets find take the string_view without
    // building a string.
    static const std::map<std::string, int, std::less<>> table = [] {
        std::map<std::string, int, std::less<>> t;
        // LED sizes: a character N LEDs high is drawn at N * 3 / 4 points.
        for (int n : {12, 16, 24, 32, 40, 48, 56, 64, 72, 80, 96, 128}) {
            const std::string num = std::to_string(n);
            // Each listed size is a multiple of 4, so the division is exact: 16 LEDs give 12
            // points, 56 give 42.
            const int points = n * 3 / 4;
            t[G("单字") + num + G("个LED灯大小")] = points;
            t[G("單字") + num + G("個LED燈大小")] = points;
            t["Word Size " + num + " Point"] = points;
        }
        // Windows sizes are points already; the bare numbers are the English
        // items (30 is not among them).
        for (int m : {9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 30, 32, 36, 40, 42, 48, 54, 56, 60, 64, 72, 80, 84,
                      96, 128}) {
            t[G("Windows字体大小") + std::to_string(m)] = m;
            // A bare "30" therefore finds no entry and gets the default of 12 points.
            if (m != 30)
                t[std::to_string(m)] = m;
        }
        return t;
    }();
    const auto it = table.find(gbkItem);
    // The text must match an item exactly; anything else, an empty text included, is drawn at 12
    // points.
    return it == table.end() ? 12 : it->second;
}

int pagesForImage(int areaWidth, int innerWidth, std::int64_t imageWidth)
{
    if (areaWidth < 1 || innerWidth <= 0)
        return 1;
    // Rounds up: image width 200 and inner width 64 give 263 / 64 = 4 pages. Width 0 gives 0
    // pages, unlike the unusable sizes above, which give 1.
    const std::int64_t pages = (innerWidth + std::max<std::int64_t>(imageWidth, 0) - 1) / innerWidth;
    return static_cast<int>(std::min<std::int64_t>(pages, 1 << 30));
}

int pageLineCount(int innerWidth, std::int64_t imageWidth)
{
    if (innerWidth <= 0)
        return 0;
    // Rounds down, so a boundary at the very end of the picture counts: width 128 with inner width
    // 64 gives 2, width 200 gives 3.
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(imageWidth, 0) / innerWidth, 1 << 30));
}

std::int64_t stripLengthFor(bool scrollEffect, std::int64_t imageWidth, int pages, int innerHeight)
{
    if (scrollEffect)
        return std::max<std::int64_t>(imageWidth, 0);
    // Four pages of inner height 32 give 128. The result stays in 64 bits, and callers clamp it
    // before storing.
    return static_cast<std::int64_t>(pages) * std::max(innerHeight, 0);
}

TextColour resolveTextColour(int imageIndex, int tag)
{
    constexpr qm::TColor kRed = qm::rgbColor(255, 0, 0);
    TextColour out;
    out.code = imageIndex;
    // Assumed for the fixed colours; the cycling codes and unknown codes take it back below.
    out.setsColour = true;
    switch (imageIndex) {
    case 79: out.colour = kRed; break;
    case 80: out.colour = qm::rgbColor(255, 255, 0); break;
    case 81: out.colour = qm::rgbColor(0, 128, 0); break;
    case 104: out.colour = qm::rgbColor(0, 0, 255); break;
    case 100: out.colour = qm::rgbColor(255, 0, 255); break;
    case 101: out.colour = qm::rgbColor(0, 255, 255); break;
    case 98: out.colour = qm::rgbColor(255, 255, 255); break;
    case 107:
        // The tag moves into the code, so tag 5 yields code 112. A tag outside the palette falls
        // back to red together with red's own code, which keeps code and colour consistent.
        if (tag >= 0 && tag < static_cast<int>(PaletteColors.size())) {
            out.code = 107 + tag;
            out.colour = PaletteColors[static_cast<std::size_t>(tag)];
        } else {
            out.code = 79;
            out.colour = kRed;
        }
        break;
    case 78:
        out.setsColour = false;
        out.cycle = ColourCycle::Three;
        break;
    case 97:
        out.setsColour = false;
        out.cycle = ColourCycle::Seven;
        break;
    default:
        // Not a colour of the menu: the drawing colour stays as it is.
        out.setsColour = false;
        break;
    }
    return out;
}

qm::TColor cycleColour(ColourCycle cycle, int n)
{
    static constexpr std::array<qm::TColor, 7> seven = {
        qm::rgbColor(255, 255, 255), qm::rgbColor(255, 0, 0), qm::rgbColor(0, 128, 0),   qm::rgbColor(255, 255, 0),
        qm::rgbColor(0, 0, 255),     qm::rgbColor(255, 0, 255), qm::rgbColor(0, 255, 255)};
    static constexpr std::array<qm::TColor, 3> three = {qm::rgbColor(255, 255, 0), qm::rgbColor(255, 0, 0),
                                                        qm::rgbColor(0, 128, 0)};
    // A negative n counts as the first character. For n = 9 the seven-colour cycle gives entry 2,
    // rgb(0, 128, 0), and the three-colour one entry 0, rgb(255, 255, 0).
    const int k = n < 0 ? 0 : n;
    if (cycle == ColourCycle::Seven)
        return seven[static_cast<std::size_t>(k % 7)];
    // Any cycle value other than Seven ends up here, so callers have to rule out None beforehand.
    return three[static_cast<std::size_t>(k % 3)];
}

} // namespace qm::textarea
