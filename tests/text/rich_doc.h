/*
 * Supplies the inputs of a rich layout: a document, a metrics factory and an area geometry.
 * Chained DocBuilder calls append items in order, and each text item refers to its text and
 * paragraph style by index into the document's tables.
 */
#pragma once
// Rich-text documents built by hand for the rich layout tests, and metrics
// with round numbers: a style of size n measures a one-byte character n / 2
// wide, a two-byte character n wide and every text n high (unless a test
// gives another height).

#include <memory>
#include <string>

#include "fake_metrics.h"
#include "platform/richtext/rich_items.h"
#include "text/rich_layout.h"

namespace texttest {

// The factory holds its own copy of extraHeight, so it may outlive this call. With extraHeight 4,
// size 16 gives widths 8 and 16 and height 20; an odd size loses its half, 15 giving 7.
inline qm::richarea::MetricsFactory roundMetrics(int extraHeight = 0)
{
    return [extraHeight](const qm::rich::TextStyle& style) -> std::unique_ptr<qm::textarea::TextMetrics> {
        return std::make_unique<FakeMetrics>(style.size / 2, style.size, style.size + extraHeight);
    };
}

inline qm::rich::TextStyle styleOf(int size, bool bold = false, int spacing = 0, qm::TColor color = 0x0000FF)
{
    qm::rich::TextStyle s;
    s.fontName = "Arial";
    s.size = size;
    s.bold = bold;
    s.charSpacing = spacing;
    s.color = color;
    return s;
}

inline qm::rich::ParaStyle paraOf(qm::rich::Alignment align = qm::rich::Alignment::Left, int lineSpacing = 100)
{
    qm::rich::ParaStyle p;
    p.alignment = align;
    p.lineSpacing = lineSpacing;
    return p;
}

class DocBuilder {
public:
    DocBuilder& text(const std::string& gbk, const qm::rich::TextStyle& style = styleOf(16),
                     const qm::rich::ParaStyle& para = paraOf())
    {
        qm::rich::Item item;
        item.text = gbk;
        item.styleNo = indexOf(doc_.textStyles, style);
        item.paraNo = indexOf(doc_.paraStyles, para);
        doc_.items.push_back(item);
        return *this;
    }
    DocBuilder& other(qm::rich::ItemKind kind)
    {
        qm::rich::Item item;
        item.kind = kind;
        doc_.items.push_back(item);
        return *this;
    }
    // The reference points into the builder, so keep the builder alive while using it.
    const qm::rich::RichItems& doc() const { return doc_; }

private:
    // Equal styles share one entry: two text() calls with default styles both get index 0, and a
    // differing third gets 1. T needs operator==.
    template <typename T>
    static int indexOf(std::vector<T>& table, const T& value)
    {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] == value)
                return static_cast<int>(i);
        table.push_back(value);
        return static_cast<int>(table.size() - 1);
    }
    qm::rich::RichItems doc_;
};

// Fields not assigned here keep the initial values of RichAreaGeometry.
inline qm::richarea::RichAreaGeometry areaOf(int width, int height, bool multiLine = true, int effect = 1,
                                         bool couplet = false, int border = 0)
{
    qm::richarea::RichAreaGeometry a;
    a.areaWidth = width;
    a.areaHeight = height;
    a.multiLine = multiLine;
    a.effect = effect;
    a.couplet = couplet;
    a.border = border;
    return a;
}

} // namespace texttest
