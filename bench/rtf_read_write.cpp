// Reading and writing a rich-text document of about 1 MB as RTF: mixed
// styles, Chinese and Latin text, a table. The read (the file's bytes read,
// then RTF to content tree, then the document built from it) is judged
// against unrtf converting the same file to text ("unrtf --text FILE", a
// child process, its output thrown away): both read every group, control
// word and character of the file. The two take turns going first; the
// verdict is the median of the runs' ratios, at most half of unrtf's time.
// Also printed, as figures: the read's steps and the write of the RTF from
// the document.
//
// Usage: bench_rtf_read_write [runs]   (default 7)
//        bench_rtf_read_write make FILE   writes the document's RTF to FILE

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>


#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/gbk.h"
#include "platform/richtext/rich_document.h"
#include "platform/richtext/rtf_format.h"
#include "child_process.h"
#include "verdict.h"

namespace {

using qm::bench::median;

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


double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// unrtf's whole run on the file in milliseconds, its output thrown away;
// negative when it failed or is missing.
double unrtfMs(const std::filesystem::path& file)
{
    const qm::bench::ChildRun run = qm::bench::runChild({"unrtf", "--text", file.string()}, true);
    return run.ok ? run.ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "make") {
        const std::string bytes = rtf::write(makeContent(std::size_t{1} << 20));
        std::ofstream(argv[2], std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    const std::string rtfBytes = rtf::write(makeContent(std::size_t{1} << 20));
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "bench.rtf";
    std::ofstream(file, std::ios::binary).write(rtfBytes.data(), static_cast<std::streamsize>(rtfBytes.size()));
    if (unrtfMs(file) < 0) {
        std::printf("unrtf failed or is missing: no comparison\n");
        return 1;
    }

    // The read: the file's bytes, the content, the document.
    std::vector<double> fileMs, readMs, buildMs, wholeMs, peerMs, ratios;
    RichContent content;
    RichDocument doc;
    const auto read = [&] {
        const auto start = std::chrono::steady_clock::now();
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        fileMs.push_back(msSince(start));
        auto step = std::chrono::steady_clock::now();
        std::string error;
        if (!rtf::read(bytes, &content, &error)) {
            std::fprintf(stderr, "the generated RTF did not read: %s\n", error.c_str());
            std::exit(1);
        }
        readMs.push_back(msSince(step));
        step = std::chrono::steady_clock::now();
        doc.setContent(content);
        buildMs.push_back(msSince(step));
        return msSince(start);
    };
    for (int run = 0; run < runs; ++run) {
        double ours = 0, theirs = 0;
        if (run % 2 == 0) {
            ours = read();
            theirs = unrtfMs(file);
        } else {
            theirs = unrtfMs(file);
            ours = read();
        }
        if (theirs < 0) {
            std::printf("unrtf failed\n");
            return 1;
        }
        wholeMs.push_back(ours);
        peerMs.push_back(theirs);
        ratios.push_back(ours / theirs);
    }
    std::string written;
    const double writeMs = medianMs(runs, [&] { written = rtf::write(doc.content()); });

    std::printf("RTF of %zu bytes, %zu paragraphs and tables, %d runs (medians):\n", rtfBytes.size(),
                content.blocks.size(), runs);
    std::printf("  the read: %.2f ms (the file's bytes %.2f ms, RTF to content %.2f ms, the document built %.2f ms)\n",
                median(wholeMs), median(fileMs), median(readMs), median(buildMs));
    std::printf("  unrtf --text on the same file, a whole process: %.2f ms\n", median(peerMs));
    std::printf("  write RTF from the document: %.2f ms (%zu bytes)\n", writeMs, written.size());
    qm::bench::Verdicts verdicts;
    verdicts.medianRatio("RTF read into a document against unrtf's", ratios, 0.5);
    return verdicts.finish();
}
