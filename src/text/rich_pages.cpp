#include "text/rich_pages.h"

#include <algorithm>
#include <limits>

#include "platform/richtext/rich_document.h"
#include "text/text_layout.h"

namespace richarea {
namespace {

int pageCountFor(int documentHeight, int topMargin, int innerHeight, int whenNoHeight)
{
    if (innerHeight < 1)
        return whenNoHeight;
    const std::int64_t total = std::max<std::int64_t>(std::int64_t{documentHeight} + topMargin, 0);
    return static_cast<int>(std::min<std::int64_t>((total + innerHeight - 1) / innerHeight, 1 << 20));
}

int clampedProduct(std::int64_t a, std::int64_t b)
{
    return static_cast<int>(std::clamp<std::int64_t>(a * b, 0, std::numeric_limits<int>::max()));
}

} // namespace

DocumentPages documentPages(int documentWidth, int documentHeight, int topMargin, int innerWidth, int innerHeight,
                            int effect)
{
    DocumentPages p;
    p.pageWidth = std::max(documentWidth, 0);
    p.pageCount = pageCountFor(documentHeight, topMargin, innerHeight, 1);
    p.imageHeight = clampedProduct(p.pageCount, innerHeight);
    p.stripLength = textarea::isScrollEffect(effect) ? clampedProduct(p.pageCount, innerWidth) : p.imageHeight;
    p.areaPages = innerHeight > 0 ? p.imageHeight / innerHeight : 1;
    return p;
}

DocumentPages previewPages(int documentWidth, int documentHeight, int topMargin, int innerHeight)
{
    DocumentPages p;
    p.pageWidth = std::max(documentWidth, 0);
    p.pageCount = pageCountFor(documentHeight, topMargin, innerHeight, 0);
    p.imageHeight = clampedProduct(p.pageCount, innerHeight);
    p.stripLength = p.imageHeight;
    p.areaPages = innerHeight > 0 ? p.imageHeight / innerHeight : 1;
    return p;
}

QImage paintPages(const QTextDocument& doc, const DocumentPages& pages)
{
    if (pages.pageWidth < 1 || pages.imageHeight < 1)
        return {};
    return qm::rich::paintDocument(doc, pages.pageWidth, pages.pageWidth, pages.imageHeight);
}

PaintedPages paintAreaPages(qm::rich::RichDocument& doc, int innerWidth, int innerHeight, int effect)
{
    PaintedPages out;
    if (innerWidth < 1) {
        out.pages = documentPages(0, innerHeight, 0, innerWidth, innerHeight, effect);
        out.pages.pageWidth = 0;
    } else {
        // The LED font names are measured in the fonts they are painted with.
        qm::rich::registerLedFontSubstitutions();
        doc.formatToWidth(innerWidth);
        // The formatted height holds the top offset, which the page count
        // adds on its own.
        const int top = std::max(doc.topMargin(), 0);
        out.pages = documentPages(doc.documentWidth(), doc.documentHeight() - top, top, innerWidth, innerHeight, effect);
    }
    out.picture = paintPages(*doc.textDocument(), out.pages);
    return out;
}

} // namespace richarea
