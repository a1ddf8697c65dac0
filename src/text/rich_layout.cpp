#include "text/rich_layout.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "model/display_effects.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm::richarea {
namespace {

using qm::rich::RichItems;
using qm::rich::TextStyle;
using textarea::TextMetrics;

// The measurements of one font that the layouts use.
struct FontInfo {
    const TextMetrics* metrics = nullptr;
    int cellAA = 0;     // TextWidth("AA")
    int cellGao = 0;    // TextWidth("高")
    int height = 0;     // TextHeight
};

// Metrics per font, made once per rendering. Colour and spacing do not
// change a measurement, so styles differing only there share one entry.
class FontCache {
public:
    explicit FontCache(const MetricsFactory& factory) : factory_(factory) {}

    const FontInfo& get(const TextStyle& style)
    {
        TextStyle key = style;
        key.color = 0;
        key.charSpacing = 0;
        for (auto& entry : entries_)
            if (entry.key == key)
                return entry.info;
        Entry entry;
        entry.key = key;
        entry.metrics = factory_(key);
        entry.info.metrics = entry.metrics.get();
        entry.info.cellAA = entry.metrics->textWidth("AA");
        static const std::string gao = G("高");
        entry.info.cellGao = entry.metrics->textWidth(gao);
        entry.info.height = entry.metrics->textHeight();
        entries_.push_back(std::move(entry));
        return entries_.back().info;
    }

private:
    struct Entry {
        TextStyle key;
        std::unique_ptr<TextMetrics> metrics;
        FontInfo info;
    };
    const MetricsFactory& factory_;
    std::deque<Entry> entries_;   // a deque: references handed out stay valid
};

// A run's row as the canvas takes it; rows this far out draw nothing anyway.
int runRow(std::int64_t y)
{
    return static_cast<int>(std::clamp<std::int64_t>(y, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
}

std::int64_t roundUpTo(std::int64_t v, std::int64_t unit)
{
    return (v + unit - 1) / unit * unit;
}

std::size_t countChars(std::string_view text)
{
    const textarea::CharCounts n = textarea::countCharacters(text);
    return n.single + n.dual;
}

// Spacing that keeps every line pitch at least one pixel: a pitch of zero
// or less would divide by zero or stack the lines upward.
std::int64_t keptLineSpacing(int percent, const FontInfo& f)
{
    const std::int64_t smallest = std::min({f.cellAA, f.cellGao, f.height});
    return std::max<std::int64_t>(lineSpacingPixels(percent), 1 - smallest);
}

enum class Pass { Measure, Draw };

// One pass of the paged layout. The measuring pass finds the rightmost point
// reached; the drawing pass places the runs. The two differ in a few
// measurements, as noted where they are used.
class PagedPass {
public:
    PagedPass(const RichItems& doc, const RichAreaGeometry& area, bool mixed, FontCache& fonts, Pass pass,
              RichLayout& out)
        : doc_(doc), area_(area), mixed_(mixed), fonts_(fonts), pass_(pass), out_(out),
          iw_(out.innerWidth), ih_(out.innerHeight)
    {
    }

    void run()
    {
        for (int i = 0; i < doc_.itemCount(); ++i) {
            if (doc_.items[static_cast<std::size_t>(i)].text.empty())
                break;
            layItem(i);
        }
    }

    std::int64_t rightmost() const { return mx_; }
    std::int64_t lastCell() const { return lastCell_; }

private:
    bool measuring() const { return pass_ == Pass::Measure; }
    bool single() const { return !area_.multiLine; }
    bool couplet() const { return area_.couplet; }

    static std::int64_t nonNegative(std::int64_t v) { return v < 0 ? 0 : v; }

    // Free lines of a free height; never negative.
    std::int64_t freeLines(std::int64_t height, std::int64_t pitch) const { return nonNegative(height / pitch); }

    void placeRun(int item, std::string_view text, std::size_t at, std::size_t len, std::int64_t x, std::int64_t y,
              bool turned)
    {
        if (measuring())
            return;
        // Characters wholly right of the picture are clipped away.
        if (x >= out_.width)
            return;
        const int w = turned ? 0 : font_->metrics->textWidth(text.substr(at, len));
        if (!turned && joinable_ && !out_.runs.empty()) {
            RichRun& last = out_.runs.back();
            // A character that follows the previous one on its line exactly
            // joins its run: drawn together or apart, the pixels are the same.
            if (!last.turned && last.item == item && last.y == runRow(y) && last.begin + last.length == at &&
                last.x + last.width == x) {
                last.length += len;
                last.width += w;
                return;
            }
        }
        out_.runs.push_back(RichRun{item, at, len, x, runRow(y), turned, w});
        joinable_ = true;
    }

    // Horizontal start of a line that does not continue a carried line.
    std::int64_t alignedStart(qm::rich::Alignment align, std::string_view line, std::int64_t s, std::int64_t cellAlt,
                              std::int64_t lpp) const
    {
        if (mixed_)
            return 0;
        const auto n = static_cast<std::int64_t>(countChars(line));
        using qm::rich::Alignment;
        if (couplet()) {
            const std::int64_t used = (s + cellAlt) * n;
            if (align == Alignment::Center)
                return (iw_ - used) / 2;
            if (align == Alignment::Right && lpp > 1)
                return iw_ - used;
            return 0;
        }
        const std::int64_t used = font_->metrics->textWidth(line) + n * s;
        if (align == Alignment::Center)
            return (iw_ - used) / 2;
        if (align == Alignment::Right)
            return iw_ - used;
        return 0;
    }

    // What one item is laid out with.
    struct ItemPlan {
        int item = 0;
        std::string_view text;
        qm::rich::Alignment align = qm::rich::Alignment::Left;
        std::int64_t s = 0;        // character spacing
        std::int64_t ls = 0;       // line spacing
        std::int64_t aa = 0;       // TextWidth("AA"): the advances
        std::int64_t c = 0;        // the cell of the pass
        std::int64_t cellAlt = 0;  // the other cell, for couplet alignment
        std::int64_t th = 0;       // line height
        std::int64_t lpp = 1;      // lines per page
        std::vector<std::int32_t> starts;
        std::int64_t lc = 0;       // lines
        std::int64_t np = 0;       // new pages
        std::int64_t col = 0;      // page offset being drawn

        std::string_view line(std::int64_t k) const
        {
            const auto b = static_cast<std::size_t>(starts[static_cast<std::size_t>(k)]);
            const auto e = static_cast<std::size_t>(starts[static_cast<std::size_t>(k) + 1]);
            return text.substr(b, e - b);
        }
        std::size_t lineBegin(std::int64_t k) const
        {
            return static_cast<std::size_t>(starts[static_cast<std::size_t>(k)]);
        }
    };

    void layItem(int i)
    {
        const TextStyle& style = doc_.itemTextStyle(i);
        const qm::rich::ParaStyle& para = doc_.itemParaStyle(i);
        font_ = &fonts_.get(style);
        const FontInfo& f = *font_;

        ItemPlan it;
        it.item = i;
        it.text = doc_.items[static_cast<std::size_t>(i)].text;
        it.align = para.alignment;
        it.s = style.charSpacing;
        it.ls = keptLineSpacing(para.lineSpacing, f);
        it.aa = f.cellAA;
        it.c = measuring() ? f.cellGao : f.cellAA;
        it.cellAlt = measuring() ? f.cellAA : f.cellGao;
        it.th = f.height;
        it.lpp = ih_ / (it.c + it.ls);
        if (it.lpp < 2 || single())
            it.lpp = 1;

        startItem(it);
        breakLines(it);
        it.np = std::max<std::int64_t>((it.lc + it.lpp - 1 - fl_) / it.lpp, 0);
        if (fl_ > 0)
            placeOnPageInUse(it);
        placeOnNewPages(it);
        endItem(it);
        if (!measuring())
            out_.lines.push_back(ItemLines{i, std::move(it.starts)});
    }

    // Where the item starts: a fresh line, or the line the previous item
    // ended on.
    void startItem(const ItemPlan& it)
    {
        const std::int64_t c = it.c;
        const std::int64_t pitch = c + it.ls;
        if (c + it.s + cx_ >= iw_) {
            // A cell that fills the inner width by itself goes to the next
            // page still empty: stepping a whole cell on from the end of the
            // previous item would leave a blank page (before the first item,
            // too).
            const bool fillsLine = c + it.s >= iw_;
            cx_ = 0;
            fl_ = freeLines(fh_, pitch);
            if (single()) {
                fl_ = 1;
                fh_ = ih_;
                px_ = fillsLine ? roundUpTo(px_, iw_) : px_ + c + it.s;
            }
            xc_ = 0;
            if (fl_ > 0) {
                px_ = px_ / iw_ * iw_;
            } else {
                px_ = fillsLine ? roundUpTo(px_, iw_) : (px_ + c + it.s) / iw_ * iw_;
                ys_ = 0;
            }
            return;
        }
        if (cx_ <= 0)
            return;
        // The shared line's height is given back to the page.
        if (c >= pc_) {
            fh_ += pc_ + it.ls;
            fl_ = freeLines(fh_, pitch);
            if (single()) {
                fl_ = 1;
                fh_ = ih_;
            }
            if (fl_ != 0) {
                ys_ = ih_ - fh_;
            } else {
                ys_ = 0;
                xc_ = 0;
                px_ = (px_ + iw_) / iw_ * iw_;
                cx_ = 0;
            }
        } else {
            fh_ += c + it.ls;
            fl_ = freeLines(fh_, pitch);
            if (single()) {
                fl_ = 1;
                fh_ = ih_;
            }
            ys_ = ih_ - fh_ + 1;
        }
    }

    // Breaks the item into lines of the inner width, the first one going on
    // from the carried line width. starts[k] is the byte count before line
    // k; the entry after the last line is the end of the text.
    void breakLines(ItemPlan& it) const
    {
        const std::string_view text = it.text;
        it.starts = {0, 0};
        it.lc = 1;
        std::size_t p = 0;
        std::int64_t w = cx_;
        while (p < text.size()) {
            if (w >= iw_) {
                w = 0;
                ++it.lc;
                it.starts.push_back(static_cast<std::int32_t>(p));
                continue;
            }
            const std::size_t len = qm::gbk::charLength(text, p);
            const std::int64_t before = w;
            w += (len == 2 || couplet() ? it.aa : it.aa / 2) + it.s;
            // A line that holds nothing yet takes its first character
            // whatever its width (it is clipped when drawn), so every line
            // holds at least one character and the walk ends.
            const bool emptyLine = it.starts.back() == static_cast<std::int32_t>(p) && before <= 0;
            if (it.c > iw_ || w <= iw_ || emptyLine) {
                p += len;
                it.starts.back() = static_cast<std::int32_t>(p);
            }
        }
    }

    // The first lines go on the lines still free on the page in use.
    void placeOnPageInUse(ItemPlan& it)
    {
        it.col = px_ / iw_ * iw_;
        // The measuring pass pitches these lines by the cell.
        const std::int64_t pitch = measuring() ? it.c : it.th;
        const std::int64_t turnedHeight = measuring() ? it.aa : it.th;
        const std::int64_t lift = measuring() ? (it.aa / 2) / 2 : it.th / 2;
        for (std::int64_t j = 0; j < fl_ && j < it.lc; ++j) {
            if (j > 0)
                xc_ = 0;
            const std::string_view line = it.line(j);
            const std::size_t first = it.lineBegin(j);
            joinable_ = false;
            x_ = xc_ != 0 ? xc_ : alignedStart(it.align, line, it.s, it.cellAlt, it.lpp);
            if (!couplet()) {
                const std::int64_t gap = (fh_ - fl_ * (pitch + it.ls - 1)) / (fl_ + 1);
                y_ = (j + 1) * gap + ys_ + j * (pitch + it.ls);
                for (std::size_t q = 0; q < line.size();) {
                    const std::size_t len = qm::gbk::charLength(line, q);
                    placeRun(it.item, it.text, first + q, len, it.col + x_, y_, false);
                    x_ += (len == 2 ? it.aa : it.aa / 2) + it.s;
                    q += len;
                }
            } else {
                const std::int64_t gap = (fh_ - (turnedHeight + it.ls) * fl_) / (fl_ + 1);
                const std::int64_t base = (j + 1) * (gap + turnedHeight) + ys_ + j * it.ls;
                for (std::size_t q = 0; q < line.size();) {
                    const std::size_t len = qm::gbk::charLength(line, q);
                    placeTurned(it.item, it.text, first + q, len, it.col + x_, base, it.th, lift);
                    x_ += it.aa + it.s;
                    q += len;
                }
            }
        }
        if (fl_ < it.lc) {
            px_ += iw_;
            it.lc -= fl_;
        }
        if (single() || it.np == 0)
            it.col = 0;
        if (fl_ > it.lc && !single() && it.np == 0 && x_ >= iw_)
            x_ = 0;
    }

    // The remaining lines fill new pages from the page in use on.
    void placeOnNewPages(ItemPlan& it)
    {
        px_ = px_ / iw_ * iw_;
        const std::int64_t taken = fl_;
        const std::int64_t gap = (ih_ - (it.th + it.ls) * it.lpp) / (it.lpp + 1);
        for (std::int64_t k = 0; k < it.np; ++k) {
            it.col = it.c > iw_ ? k * it.c : k * iw_;
            for (std::int64_t j = 0; j < it.lpp; ++j) {
                const std::int64_t l = k * it.lpp + j + taken;
                if (l >= it.lc + taken || l + 1 >= static_cast<std::int64_t>(it.starts.size()))
                    break;
                const std::string_view line = it.line(l);
                const std::size_t first = it.lineBegin(l);
                joinable_ = false;
                x_ = alignedStart(it.align, line, it.s, it.cellAlt, it.lpp);
                if (!couplet()) {
                    y_ = (j + 1) * gap + j * (it.th + it.ls);
                    for (std::size_t q = 0; q < line.size();) {
                        const std::size_t len = qm::gbk::charLength(line, q);
                        placeRun(it.item, it.text, first + q, len, px_ + it.col + x_, y_, false);
                        x_ += font_->metrics->textWidth(line.substr(q, len)) + it.s;
                        q += len;
                    }
                } else {
                    const std::int64_t base = (j + 1) * (gap + it.th) + j * it.ls;
                    for (std::size_t q = 0; q < line.size();) {
                        const std::size_t len = qm::gbk::charLength(line, q);
                        placeTurned(it.item, it.text, first + q, len, px_ + it.col + x_, base, it.th, it.th / 2);
                        x_ += it.aa + it.s;
                        q += len;
                    }
                }
            }
        }
    }

    // Where the item ended, and what the next item continues from.
    void endItem(const ItemPlan& it)
    {
        if (it.lc % it.lpp > 0 && x_ >= iw_) {
            px_ += it.col;
            if (couplet())
                x_ = iw_ - 1;
            if (fl_ == it.lc)
                px_ += x_;
            if (!couplet())
                x_ = iw_ - 1;
        } else {
            px_ += it.col + x_;
            if (x_ >= iw_)
                x_ = iw_ - 1;
        }
        mx_ = std::max(mx_, px_);

        cx_ = x_ % iw_ == 0 ? iw_ - 1 : x_ % iw_ - 1;
        xc_ = x_;
        if (couplet() && lastSingle_)
            y_ += it.th / 2;
        // The measuring pass takes the cell for the line height here.
        const std::int64_t height = measuring() ? it.aa : it.th;
        if (!couplet())
            ys_ = y_ + it.aa + it.ls - (ih_ - it.lpp * (height + it.ls - 1)) / (it.lpp + 1);
        else
            ys_ = y_ + it.ls - (ih_ - (height + it.ls) * it.lpp) / (it.lpp + 1);
        if (single())
            ys_ = 0;
        fh_ = ih_ - ys_;
        pc_ = it.aa;
        lastCell_ = it.aa;
    }

    // A turned character standing on `base`; one-byte characters sit higher,
    // and y is left at the height the next item's start is taken from.
    void placeTurned(int item, std::string_view text, std::size_t at, std::size_t len, std::int64_t x,
                     std::int64_t base, std::int64_t th, std::int64_t lift)
    {
        if (len == 2) {
            placeRun(item, text, at, len, x, base, true);
            y_ = base;
            lastSingle_ = false;
        } else {
            const std::int64_t aa = font_->cellAA;
            placeRun(item, text, at, len, x, base - th / 2 + (aa / 2) / 2, true);
            y_ = base - lift;
            lastSingle_ = true;
        }
    }

    const RichItems& doc_;
    const RichAreaGeometry& area_;
    const bool mixed_;
    FontCache& fonts_;
    const Pass pass_;
    RichLayout& out_;
    const std::int64_t iw_;
    const std::int64_t ih_;
    const FontInfo* font_ = nullptr;

    // The layout state carried from item to item.
    std::int64_t px_ = 0, cx_ = 0, xc_ = 0, ys_ = 0, fh_ = 0, fl_ = 0, pc_ = 0, mx_ = 0;
    std::int64_t x_ = 0, y_ = 0;
    bool lastSingle_ = false;
    bool joinable_ = false;   // the last run is on the line being placed
    std::int64_t lastCell_ = 0;
};

std::int64_t stripWidthWith(const RichItems& doc, bool couplet, FontCache& fonts)
{
    std::int64_t width = 0;
    for (int i = 0; i < doc.itemCount(); ++i) {
        const std::string& text = doc.items[static_cast<std::size_t>(i)].text;
        if (text.empty())
            continue;
        const TextStyle& style = doc.itemTextStyle(i);
        const FontInfo& f = fonts.get(style);
        const auto n = static_cast<std::int64_t>(countChars(text));
        width += (couplet ? n * f.cellAA : f.metrics->textWidth(text)) + n * style.charSpacing;
    }
    return width;
}

bool tooWide(RichLayout& out)
{
    if (out.width > textarea::kMaxStripLength) {
        out.tooLong = true;
        out.runs.clear();
        out.lines.clear();
        return true;
    }
    return false;
}

void layoutStrip(const RichItems& doc, const RichAreaGeometry& area, FontCache& fonts, RichLayout& out)
{
    out.width = out.stripEstimate;
    if (tooWide(out))
        return;
    const std::int64_t ih = out.innerHeight;
    std::int64_t column = 0;
    for (int i = 0; i < doc.itemCount(); ++i) {
        const std::string& text = doc.items[static_cast<std::size_t>(i)].text;
        const TextStyle& style = doc.itemTextStyle(i);
        const FontInfo& f = fonts.get(style);
        const std::int64_t s = style.charSpacing;
        const std::int64_t ls = lineSpacingPixels(doc.itemParaStyle(i).lineSpacing);
        std::int64_t x = 0;
        const auto add = [&](std::size_t at, std::size_t len, std::int64_t atX, std::int64_t y, bool turned, int w) {
            if (column + atX < out.width)
                out.runs.push_back(RichRun{i, at, len, column + atX, runRow(y), turned, w});
        };
        if (!area.couplet) {
            const std::int64_t y = (ih - f.height - ls) / 2;
            if (out.mixed && s > 0) {
                for (std::size_t q = 0; q < text.size();) {
                    const std::size_t len = qm::gbk::charLength(text, q);
                    const int w = f.metrics->textWidth(std::string_view(text).substr(q, len));
                    add(q, len, x, y, false, w);
                    x += w + s;
                    q += len;
                }
            } else if (!text.empty()) {
                // Drawn as one string: the spacing widens the strip but is
                // not drawn.
                const int w = f.metrics->textWidth(text);
                add(0, text.size(), 0, y, false, w);
                x = w;
            }
        } else {
            const std::int64_t y = ih - (ih - f.height) / 2 + ls;
            for (std::size_t q = 0; q < text.size();) {
                const std::size_t len = qm::gbk::charLength(text, q);
                add(q, len, x, y, true, 0);
                x += f.cellAA + s;
                q += len;
            }
        }
        column += x;
    }
}

} // namespace

int lineSpacingPixels(int percent)
{
    return static_cast<int>((static_cast<std::int64_t>(percent) - 100) / 7);
}

bool stylesDiffer(const RichItems& doc)
{
    if (doc.items.empty() || doc.items.front().text.empty())
        return false;
    const TextStyle& first = doc.itemTextStyle(0);
    for (int i = 1; i < doc.itemCount(); ++i) {
        if (doc.items[static_cast<std::size_t>(i)].text.empty())
            break;
        if (!(doc.itemTextStyle(i) == first))
            return true;
    }
    return false;
}

bool usesStrip(const RichAreaGeometry& area)
{
    return !area.multiLine && qm::scrollsSideways(area.effect);
}

std::int64_t stripWidth(const RichItems& doc, bool couplet, const MetricsFactory& metrics)
{
    FontCache fonts(metrics);
    return stripWidthWith(doc, couplet, fonts);
}

RichLayout layoutRich(const RichItems& doc, const RichAreaGeometry& area, const MetricsFactory& metrics)
{
    RichLayout out;
    out.innerWidth = textarea::innerSize(area.areaWidth, area.border);
    out.innerHeight = textarea::innerSize(area.areaHeight, area.border);
    out.height = std::max(out.innerHeight, 0);
    out.mixed = stylesDiffer(doc);
    out.strip = usesStrip(area);
    if (out.innerWidth < 1) {
        out.empty = true;
        return out;
    }
    FontCache fonts(metrics);
    out.stripEstimate = stripWidthWith(doc, area.couplet, fonts);
    if (out.strip) {
        layoutStrip(doc, area, fonts, out);
        return out;
    }

    PagedPass measure(doc, area, out.mixed, fonts, Pass::Measure, out);
    measure.run();
    out.rightmost = measure.rightmost();
    const std::int64_t iw = out.innerWidth;
    if (measure.lastCell() <= iw && out.rightmost >= 1)
        out.width = roundUpTo(out.rightmost, iw);
    else
        out.width = roundUpTo(std::max<std::int64_t>(out.stripEstimate, 0), iw);
    if (tooWide(out))
        return out;

    PagedPass draw(doc, area, out.mixed, fonts, Pass::Draw, out);
    draw.run();
    return out;
}

} // namespace qm::richarea
