#pragma once
// Image-text pages: a rich-text document formatted to the area's inner
// width and cut into pages of the inner height, one under the other. The
// arithmetic of the main window's page painter and of the editor windows'
// preview, and the painting, without a window.

#include <cstdint>

#include <QImage>

class QTextDocument;
namespace qm::rich {
class RichDocument;
}

namespace richarea {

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

// An image-text area's pages: the document formatted to the inner width w
// (the sides may fall below 1) and painted. Without an inner width there is
// one page with nothing painted on it.
struct PaintedPages {
    DocumentPages pages;
    QImage picture;
};
PaintedPages paintAreaPages(qm::rich::RichDocument& doc, int innerWidth, int innerHeight, int effect);

} // namespace richarea
