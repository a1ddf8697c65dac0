// Rich-text area rendering with the real LED fonts, no window:
//  - re-rendering a 64 x 32 subtitle area holding 200 characters in two
//    styles, as each change of its document does: median of many runs
//    (target below 5 ms);
//  - a one-line strip of 20,000 pixels (wider than a strip may be, so it is
//    measured and refused) and one just under the limit (drawn): time and
//    peak memory of each.
//
// Usage: bench_rich_render [runs]   (default 201)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/richtext/rich_items.h"
#include "text/rich_render.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

qm::rich::TextStyle ledStyle(qm::TColor colour, bool bold)
{
    qm::rich::TextStyle s;
    s.fontName = G("宋体");
    s.size = 12;   // 16 LEDs high
    s.color = colour;
    s.bold = bold;
    return s;
}

// n characters cut from a sample text of Chinese, digits and letters (or
// Chinese only, each one cell wide).
std::string sample(std::size_t n, bool chineseOnly)
{
    const std::string base = G("欢迎光临本店今日特价商品一律八折优惠") + (chineseOnly ? "" : "2024AB");
    const std::vector<std::size_t> starts = qm::gbk::charStarts(base);
    std::string text;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = k % starts.size();
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : base.size();
        text += base.substr(starts[i], end - starts[i]);
    }
    return text;
}

// A document of `count` characters in items of `perItem`, the two styles
// taking turns.
qm::rich::RichItems document(std::size_t count, std::size_t perItem, bool chineseOnly)
{
    qm::rich::RichItems doc;
    doc.textStyles = {ledStyle(qm::rgbColor(255, 0, 0), false), ledStyle(qm::rgbColor(0, 255, 0), true)};
    doc.paraStyles = {qm::rich::ParaStyle{}};
    const std::string text = sample(count, chineseOnly);
    const std::vector<std::size_t> starts = qm::gbk::charStarts(text);
    for (std::size_t k = 0; k < starts.size(); k += perItem) {
        const std::size_t end = k + perItem < starts.size() ? starts[k + perItem] : text.size();
        qm::rich::Item item;
        item.text = text.substr(starts[k], end - starts[k]);
        item.styleNo = static_cast<int>(doc.items.size() % 2);
        item.paraNo = 0;
        doc.items.push_back(item);
    }
    return doc;
}

struct StripFigures {
    double ms = 0;
    long peakKb = 0;
    richarea::RichAreaOutput out;
};

StripFigures strip(std::size_t characters)
{
    richarea::RichAreaInput in;
    in.items = document(characters, 50, true);
    in.area.areaWidth = 64;
    in.area.areaHeight = 16;
    in.area.multiLine = false;
    in.area.effect = 2;
    const auto start = Clock::now();
    StripFigures f;
    f.out = richarea::renderRichArea(in);
    f.ms = msSince(start);
    f.peakKb = peakKilobytes();
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setEffectNames();
    initstring();

    richarea::RichAreaInput area;
    area.items = document(200, 20, false);
    area.area.areaWidth = 64;
    area.area.areaHeight = 32;
    area.area.effect = 1;
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(runs));
    richarea::RichAreaOutput last;
    for (int k = 0; k < runs; ++k) {
        const auto start = Clock::now();
        last = richarea::renderRichArea(area);
        ms.push_back(msSince(start));
    }
    if (last.picture.isNull() || last.pages < 2) {
        std::fprintf(stderr, "the subtitle area was not rendered (%d pages)\n", last.pages);
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("subtitle area 64 x 32, 200 characters in 2 styles, %d pages: median %.3f ms per rendering "
                "(min %.3f, max %.3f, %d runs; target < 5 ms)\n",
                last.pages, ms[ms.size() / 2], ms.front(), ms.back(), runs);

    const long before = peakKilobytes();
    // 16 pixels per character: 1,000 characters make 16,000 pixels, drawn;
    // 1,250 make 20,000, more than a strip may be.
    const StripFigures drawn = strip(1000);
    const StripFigures refused = strip(1250);
    if (drawn.out.tooLong || drawn.out.picture.isNull() || !refused.out.tooLong) {
        std::fprintf(stderr, "unexpected strip results (drawn %lld, refused %d)\n",
                     static_cast<long long>(drawn.out.imageWidth), refused.out.tooLong ? 1 : 0);
        return 1;
    }
    std::printf("strip of %lld pixels: drawn in %.3f ms, peak memory %ld kB (%ld kB before)\n",
                static_cast<long long>(drawn.out.imageWidth), drawn.ms, drawn.peakKb, before);
    std::printf("strip of %lld pixels: refused as too long in %.3f ms, peak memory %ld kB\n",
                static_cast<long long>(refused.out.layout.width), refused.ms, refused.peakKb);
    return 0;
}
