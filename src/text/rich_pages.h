#pragma once
// Image-text pages: a rich-text document formatted to the area's inner
// width and cut into pages of the inner height, one under the other. The
// arithmetic of the main window's page painter and of the editor windows'
// preview, and the painting, without a window.

#include <cstdint>
#include <string>

#include <QImage>

#include "platform/richtext/rich_document.h"

class QTextDocument;

namespace qm::richarea {

struct DocumentPages {
    int pageWidth = 0;         // the formatted document's width
    int pageCount = 0;         // N
    int imageHeight = 0;       // N x inner height
    int areaPages = 1;         // AreaPages
    std::int32_t stripLength = 0;
};

// The page painter: N = (height + top margin + H - 1) div H (1 when H < 1);
// the strip length is N x the inner width for the continuous moves (found
// by the effect's name) and the image height otherwise.
DocumentPages documentPages(int documentWidth, int documentHeight, int topMargin, int innerWidth, int innerHeight,
                            int effect);

// The editor windows' preview: N as above but 0 when H < 1; the strip
// length is the image height whatever the effect.
DocumentPages previewPages(int documentWidth, int documentHeight, int topMargin, int innerHeight);

// The pages' picture: the document formatted to the page width and painted
// from its top on black (no page lines). Null when the pages have no pixels.
QImage paintPages(const QTextDocument& doc, const DocumentPages& pages);

// The largest pages' picture an image-text area paints: no taller than a
// work bitmap may be, and no more pixels than this (a quarter of a
// gigabyte at four bytes a pixel).
inline constexpr std::int64_t kMaxPagesPixels = std::int64_t{1} << 26;

// True when the pages' picture is larger than the card's strip or the
// bound above; nothing is painted then.
bool pagesTooLarge(const DocumentPages& pages);

// What an image-text area can show at most, known before its document is
// read: every character, picture and paragraph takes at least one dot of
// the pages' picture, which is the inner width wide and no taller than a
// work bitmap; and, once read, pages no taller than that at least
// (pagesRefusal).
//
// A table cell counts kImageTextCellElements while the document is read:
// a large table is laid out by qm::rich::TableLayout, where an empty cell
// costs the time of some tens of characters. Cells Qt's document layout
// lays out (small tables, merged cells, pictures or tables in cells) take
// the time of about two hundred characters each (collapsed borders, every
// cell laid out for its least and widest width and again for its place);
// pagesRefusal counts them so once the document is read, before it is
// built or laid out.
inline constexpr std::int64_t kImageTextCellElements = 10;
inline constexpr std::int64_t kQtTableCellElements = 200;
qm::rich::ContentLimits imageTextLimits(int innerWidth);

// A height the document's paragraphs take at least when formatted to
// innerWidth, found from the fonts' advances and line heights without
// laying anything out: half the width of each paragraph's characters fills
// whole lines (one at least) no shorter than its smallest font's. Qt lays out a long
// paragraph in time that grows with its length times its lines, so pages
// that cannot fit are refused on this bound rather than after minutes of
// layout; being a lower bound, it never refuses pages that would fit.
// Tables and pictures count nothing.
std::int64_t leastDocumentHeight(const qm::rich::RichContent& content, int innerWidth);

// The number of table cells of a content tree that Qt's document layout
// would lay out when painted (see kQtTableCellElements).
std::int64_t qtLaidOutCells(const qm::rich::RichContent& content);

// The check of an image-text area's document before it is built: empty
// when the cells Qt lays out fit the area's elements at their weight and
// leastDocumentHeight allows the pages, else the reason (GBK).
std::string pagesRefusal(const qm::rich::RichContent& content, int innerWidth);

// An image-text area's pages: the document formatted to the inner width w
// (the sides may fall below 1) and painted. A table wider than w is laid
// out within it (qm::rich::cellsPerRow): its first column loses its fixed
// width, then its rows hold as many cells as fit and the others flow on
// into further rows. Tables of kOwnTableLayoutCells cells or more that
// TableLayout does not lay out (merged cells, pictures or tables in cells)
// keep their columns. Without an inner width there is one page with
// nothing painted on it. Pages too large (pagesTooLarge) are
// not painted: the picture is null and tooLarge is set.
struct PaintedPages {
    DocumentPages pages;
    QImage picture;
    bool tooLarge = false;
};
PaintedPages paintAreaPages(qm::rich::RichDocument& doc, int innerWidth, int innerHeight, int effect);

} // namespace qm::richarea
