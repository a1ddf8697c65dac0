// Reading and writing a rich-text document of about 1 MB as RTF: mixed
// styles, Chinese and Latin text, a table. Prints the median time of a
// read (bytes to content tree), of building the document from it, of a
// write, and of merely reading the same bytes from a file in one bulk read,
// with the ratios. For reference it also prints the byte-by-byte read
// through a buffered stream, the baseline this benchmark used to compare
// with.
//
// Usage: bench_rtf_read_write [runs]   (default 5)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/gbk.h"
#include "platform/richtext/rich_document.h"
#include "platform/richtext/rtf_format.h"

namespace {

using namespace qm::rich;

// Paragraphs of Chinese and Latin text in six styles until the RTF is at
// least the wanted size.
RichContent makeContent(std::size_t wantedBytes)
{
    RichContent content;
    const char* const fonts[] = {"宋体", "黑体", "Arial"};
    for (int i = 0; i < 6; ++i) {
        TextStyle s;
        s.fontName = G(fonts[i % 3]);
        s.size = 10 + 2 * i;
        s.color = qm::rgbColor(255 * (i & 1), 128 * ((i >> 1) & 1), 255 * (i >> 2));
        s.bold = i % 2 == 0;
        s.italic = i == 3;
        s.charSpacing = i % 3;
        content.textStyles.push_back(s);
    }
    content.paraStyles = {ParaStyle{}, ParaStyle{121, Alignment::Center}, ParaStyle{150, Alignment::Right}};
    const QString chinese = QStringLiteral("晴幕显示屏欢迎您光临本店今日特价商品一律八折优惠");
    const QString latin = QStringLiteral("LED sign 2014 {special} offer \\ ");
    std::size_t estimate = 0;
    int n = 0;
    while (estimate < wantedBytes) {
        Block block;
        block.para = n % 3;
        for (int r = 0; r < 4; ++r) {
            Run run;
            run.style = (n + r) % 6;
            run.text = r % 2 == 0 ? chinese.left(8 + (n + r) % 16) : latin;
            // A Chinese character takes about 20 bytes of RTF, a Latin one 1.
            estimate += r % 2 == 0 ? static_cast<std::size_t>(run.text.size()) * 20 : run.text.size();
            block.runs.push_back(run);
        }
        content.blocks.push_back(block);
        if (++n % 500 == 0) {
            auto table = std::make_shared<Table>();
            table->rows = 3;
            table->columns = 3;
            table->cells.resize(9);
            for (Cell& cell : table->cells)
                cell.blocks = {content.blocks.back()};
            Block t;
            t.table = table;
            content.blocks.push_back(t);
        }
    }
    return content;
}

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const std::string rtfBytes = rtf::write(makeContent(std::size_t{1} << 20));
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "bench.rtf";
    std::ofstream(file, std::ios::binary).write(rtfBytes.data(), static_cast<std::streamsize>(rtfBytes.size()));

    std::string fileBytes;
    const double streamMs = medianMs(runs, [&] {
        std::ifstream in(file, std::ios::binary);
        fileBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const double fileMs = medianMs(runs, [&] {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        fileBytes = std::move(bytes);
    });
    RichContent content;
    bool ok = true;
    const double readMs = medianMs(runs, [&] {
        std::string error;
        ok = rtf::read(fileBytes, &content, &error) && ok;
    });
    if (!ok) {
        std::fprintf(stderr, "the generated RTF did not read\n");
        return 1;
    }
    RichDocument doc;
    const double buildMs = medianMs(runs, [&] { doc.setContent(content); });
    std::string written;
    const double writeMs = medianMs(runs, [&] { written = rtf::write(doc.content()); });

    std::printf("RTF of %zu bytes, %zu paragraphs and tables, %d runs (medians):\n", rtfBytes.size(),
                content.blocks.size(), runs);
    std::printf("  read the file's bytes      %8.2f ms (one bulk read; byte by byte %.2f ms, the former baseline)\n",
                fileMs, streamMs);
    std::printf("  read RTF to content        %8.2f ms (%.1f x the file read)\n", readMs,
                readMs / std::max(fileMs, 1e-3));
    std::printf("  build the document         %8.2f ms\n", buildMs);
    std::printf("  write RTF from the document%8.2f ms (%.1f x the file read)\n", writeMs,
                writeMs / std::max(fileMs, 1e-3));
    std::printf("  against the former baseline: read %.1f x, write %.1f x\n", readMs / std::max(streamMs, 1e-3),
                writeMs / std::max(streamMs, 1e-3));
    return 0;
}
