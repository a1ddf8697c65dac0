// Rich-text area rendering with the real LED fonts, no window:
//  - a keystroke in a 64 x 32 subtitle area holding 200 characters in two
//    styles, as the operator waits for it: the character inserted into the
//    document, the area rendered and its work bitmap written; median of
//    many runs (target below 5 ms), with the share of each step. The
//    document's save (written aside, flushed, renamed) is deferred: it
//    happens after the keystroke, outside its time, and is printed apart;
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
#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCursor>

#include "model/vocabulary.h"
#include "canvas/strip_reset.h"
#include "platform/gbk.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "platform/richtext/rich_items.h"
#include "text/rich_render.h"
#include "led_text_style.h"
#include "verdict.h"

namespace {

using qm::bench::ledStyle;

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
    qm::richarea::RichAreaOutput out;
};

StripFigures strip(std::size_t characters)
{
    qm::richarea::RichAreaInput in;
    in.items = document(characters, 50, true);
    in.area.areaWidth = 64;
    in.area.areaHeight = 16;
    in.area.multiLine = false;
    in.area.effect = 2;
    const auto start = Clock::now();
    StripFigures f;
    f.out = qm::richarea::renderRichArea(in);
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

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path docFile = folder / (qm::gbk::toUtf8(G("字幕")) + ".vmf");
    const std::filesystem::path workFile = folder / "0-1-1.bmp";

    // The document as the editor holds it: the 200 characters in items of 20.
    const qm::rich::RichItems start = document(200, 20, false);
    qm::rich::RichDocument doc;
    for (const qm::rich::Item& item : start.items)
        doc.appendText(QString::fromStdString(qm::gbk::toUtf8(item.text)),
                       start.textStyles[static_cast<std::size_t>(item.styleNo)]);

    qm::richarea::RichAreaInput area;
    area.area.areaWidth = 64;
    area.area.areaHeight = 32;
    area.area.effect = 1;
    std::vector<double> ms, insertMs, saveMs, renderMs, bitmapMs;
    ms.reserve(static_cast<std::size_t>(runs));
    qm::richarea::RichAreaOutput last;
    for (int k = 0; k < runs; ++k) {
        const auto t0 = Clock::now();
        QTextCursor at = doc.endCursor();
        at.insertText(QString::fromUtf8(k % 2 ? "字" : "A"));
        const auto t1 = Clock::now();
        area.items = doc.items();
        last = qm::richarea::renderRichArea(area);
        const auto t2 = Clock::now();
        std::string error;
        if (!qm::saveWorkBitmap(workFile, last.picture, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const auto t3 = Clock::now();
        // The deferred save, after the keystroke.
        if (!qm::rich::saveDocument(docFile, doc, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const auto t4 = Clock::now();
        const auto span = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        ms.push_back(span(t0, t3));
        insertMs.push_back(span(t0, t1));
        renderMs.push_back(span(t1, t2));
        bitmapMs.push_back(span(t2, t3));
        saveMs.push_back(span(t3, t4));
    }
    if (last.picture.isNull() || last.pages < 2) {
        std::fprintf(stderr, "the subtitle area was not rendered (%d pages)\n", last.pages);
        return 1;
    }
    const auto med = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::sort(ms.begin(), ms.end());
    std::printf("keystroke in a subtitle area 64 x 32, about 200 characters in 2 styles, %d pages: median %.3f ms "
                "(min %.3f, max %.3f, %d runs)\n",
                last.pages, ms[ms.size() / 2], ms.front(), ms.back(), runs);
    std::printf("  insert %.3f ms, render %.3f ms, work bitmap %.3f ms; the deferred save of the document after "
                "it %.3f ms\n",
                med(insertMs), med(renderMs), med(bitmapMs), med(saveMs));
    qm::bench::Verdicts verdicts;
    verdicts.latencyMs("keystroke in a subtitle area (64 x 32, 200 characters)", ms[ms.size() / 2], 5.0);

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
    return verdicts.finish();
}
