// Hostile rich-text documents: files whose size, shape or pictures once
// made a load take minutes or gigabytes. Each is made by this program in a
// temporary folder, then loaded in a child process of its own (so that the
// peaks do not mix), either as the editor loads any document or as the
// generation shows it in an area. Prints each input's time and peak memory
// (VmHWM) against its bound and what became of it, then the verdicts
// (verdict.h): the time of a load is machine-dependent and fails beyond
// three times its bound, the peak memory fails beyond its bound, and an
// input that ends otherwise than expected fails.
//
// Usage: bench_hostile_documents [name-substring]

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>

#include "generate/rich_areas.h"
#include "verdict.h"
#include "model/records.h"
#include "platform/gbk.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "platform/richtext/vmf_format.h"

namespace {

namespace fs = std::filesystem;
using namespace qm::rich;

constexpr long kMaxPeakKb = 500 * 1024;
// Loading a document of 1 MB, read, checked and built: under a second on an
// idle machine; the bound leaves room for two busy cores.
constexpr double kOneMegabyte = 2.0;

// What an input is expected to end as.
enum class Expect { Loaded, Refused, Notice };

struct Input {
    const char* name;
    const char* file;                       // in the temporary folder
    std::function<void(const fs::path&)> make;
    // Empty road: loaded as the editor loads any document; else shown in
    // an area of this size (inner: no border).
    std::optional<qm::generate::RichRoad> road;
    int width = 0, height = 0;
    bool multiLine = true;
    double seconds;                         // time bound
    Expect expect;
};

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An RTF of a header and `body` repeated until the file has `bytes`.
void repeatedRtf(const fs::path& path, const std::string& head, const std::string& body, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << "{\\rtf1\\ansi\\ansicpg936" << head;
    std::string chunk;
    while (chunk.size() < (std::size_t{1} << 20))
        chunk += body;
    std::size_t written = 0;
    while (written + chunk.size() <= bytes) {
        out << chunk;
        written += chunk.size();
    }
    for (; written + body.size() <= bytes; written += body.size())
        out << body;
    out << "}";
}

// An RTF of `colours` colours, each used by one run.
void colouredRtf(const fs::path& path, int colours)
{
    std::string s = "{\\rtf1\\ansi{\\colortbl;";
    for (int i = 1; i <= colours; ++i)
        s += "\\red" + std::to_string(i & 255) + "\\green" + std::to_string((i >> 8) & 255) + "\\blue" +
             std::to_string(i >> 16) + ";";
    s += "}";
    for (int i = 1; i <= colours; ++i)
        s += "{\\cf" + std::to_string(i) + " ab}";
    s += "}";
    writeFile(path, s);
}

// An RTF table of `rows` rows of `columns` empty cells, as a table editor
// writes it: every row defines its cells' right edges. With `merged`, the
// first row's first two cells are merged into one.
void tableRtf(const fs::path& path, int rows, int columns, bool merged = false)
{
    std::ofstream out(path, std::ios::binary);
    out << "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 SimSun;}}\\f0\\fs18 ";
    for (int r = 0; r < rows; ++r) {
        out << "\\trowd\\trgaph30";
        for (int c = 1; c <= columns; ++c)
            out << (merged && r == 0 && c <= 2 ? (c == 1 ? "\\clmgf" : "\\clmrg") : "") << "\\cellx" << c * 300;
        for (int c = 0; c < columns; ++c)
            out << "\\cell ";
        out << "\\row ";
    }
    out << "\\pard\\par}";
}

// Four bytes, least significant first, as the native format keeps counts.
void appendU32(std::string& to, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        to += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// `head`, then `unit` written n times, without holding them all.
void writeRepeated(const fs::path& path, const std::string& head, const std::string& unit, std::uint32_t n)
{
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string many;
    for (int i = 0; i < 65536; ++i)
        many += unit;
    std::uint32_t left = n;
    for (; left >= 65536; left -= 65536)
        out << many;
    for (; left > 0; --left)
        out << unit;
}

// A native document of one paragraph of `runs` runs without text.
void emptyRunsVmf(const fs::path& path, std::uint32_t runs)
{
    RichContent c;
    c.paraStyles.push_back({});
    c.textStyles.push_back({});
    Block b;
    b.runs.push_back(Run{});
    c.blocks.push_back(b);
    std::string bytes = vmf::write(c);
    // The body chunk: block count, kind, style, run count, then the runs;
    // one empty text run is kind 0, style 0, length 0 (9 bytes), the
    // body's last bytes.
    const std::string run = bytes.substr(bytes.size() - 9);
    const std::size_t body = bytes.rfind("BODY");
    const std::string head = bytes.substr(body + 8, bytes.size() - 9 - (body + 8) - 4);
    bytes.resize(body);
    bytes += "BODY";
    appendU32(bytes, static_cast<std::uint32_t>(head.size() + 4 + std::size_t{runs} * 9));
    bytes += head;
    appendU32(bytes, runs);
    writeRepeated(path, bytes, run, runs);
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A native document of `styles` text styles and `runs` runs in paragraphs
// of 100 runs.
void styledVmf(const fs::path& path, int styles, int runs)
{
    RichContent c;
    for (int i = 0; i < styles; ++i) {
        TextStyle s;
        s.fontName = G("宋体");
        s.size = 8 + i % 32;
        s.color = static_cast<qm::TColor>(i);
        c.textStyles.push_back(s);
    }
    c.paraStyles.push_back({});
    for (int i = 0; i < runs; ++i) {
        if (i % 100 == 0)
            c.blocks.push_back({});
        Run run;
        run.text = QStringLiteral("晴幕");
        run.style = i % styles;
        c.blocks.back().runs.push_back(run);
    }
    writeFile(path, vmf::write(c));
}

// A native document of `n` empty paragraphs, written without building them.
void emptyParagraphsVmf(const fs::path& path, std::uint32_t n)
{
    RichContent c;
    c.paraStyles.push_back({});
    c.blocks.push_back({});
    std::string bytes = vmf::write(c);
    // The body chunk of one empty block: kind 0, style 0, no runs; the
    // body is the file's last chunk.
    const std::string block = bytes.substr(bytes.size() - 9);
    const std::size_t body = bytes.rfind("BODY");
    bytes.resize(body);
    bytes += "BODY";
    appendU32(bytes, 4 + n * 9);
    appendU32(bytes, n);
    writeRepeated(path, bytes, block, n);
}

// One paragraph holding one picture, shown at a size of its own.
void pictureVmf(const fs::path& path, const QImage& image, int width, int height)
{
    RichContent c;
    c.paraStyles.push_back({});
    Block b;
    Run run;
    run.isPicture = true;
    run.picture.bytes = png(image);
    run.picture.width = width;
    run.picture.height = height;
    b.runs.push_back(run);
    c.blocks.push_back(b);
    writeFile(path, vmf::write(c));
}

long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

struct Result {
    double seconds = 0;
    long peakKb = 0;
    int outcome = -1;   // an Expect
    char what[200] = {};
};

// Runs in the child: the load and what became of it.
Result measure(const Input& in, const fs::path& file)
{
    int argc = 1;
    char arg0[] = "bench";
    char* argv[] = {arg0, nullptr};
    QGuiApplication app(argc, argv);
    Result r;
    const auto start = std::chrono::steady_clock::now();
    std::string said;
    if (!in.road) {
        RichDocument doc;
        std::string error;
        LoadReport report;
        const bool ok = loadDocument(file, &doc, &error, {}, &report);
        r.outcome = static_cast<int>(!ok ? Expect::Refused : report.droppedPictures.empty() ? Expect::Loaded : Expect::Notice);
        said = ok ? std::to_string(doc.textDocument()->characterCount()) + " characters" : error;
    } else {
        auto j = std::make_unique<TjiemuProp>();
        const int a = 1;
        j->AreaWidth[a] = in.width;
        j->AreaHeight[a] = in.height;
        j->AreaMultiLine[a] = in.multiLine ? 1 : 0;
        j->AreaFile[a] = file.string();
        j->AreaName[a] = G("分区");
        const auto out = qm::generate::renderRichAreaForCard(*j, {0, 1, a}, *in.road);
        r.outcome = static_cast<int>(!out.ok() ? Expect::Refused : out.notice.empty() ? Expect::Loaded : Expect::Notice);
        said = qm::gbk::toUtf8(!out.ok() ? out.refusal : !out.notice.empty() ? out.notice
                                                      : "picture " + std::to_string(out.picture.width()) + "x" +
                                                            std::to_string(out.picture.height()));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peakKb = peakKb();
    std::snprintf(r.what, sizeof r.what, "%s", said.c_str());
    return r;
}

// Forks, runs f in the child and returns what it wrote to the pipe.
template <class F>
bool inChild(F f, Result* result)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Result r = f();
        const ssize_t n = write(fds[1], &r, sizeof r);
        _exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    Result r;
    std::size_t got = 0;
    while (got < sizeof r) {
        const ssize_t n = read(fds[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (result)
        *result = r;
    return got == sizeof r && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char* expectName(int e)
{
    switch (e) {
    case static_cast<int>(Expect::Loaded): return "loaded";
    case static_cast<int>(Expect::Refused): return "refused";
    case static_cast<int>(Expect::Notice): return "notice";
    }
    return "crashed";
}

} // namespace

int main(int argc, char** argv)
{
    using qm::generate::RichRoad;
    const std::string only = argc > 1 ? argv[1] : "";
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const fs::path root = dir.path().toStdString();
    const std::size_t MB = std::size_t{1} << 20;

    const std::vector<Input> inputs = {
        {"RTF {\\b x}y, 1 MB, one paragraph", "bold.rtf",
         [&](const fs::path& p) { repeatedRtf(p, "", "{\\b x}y", MB); }, std::nullopt, 0, 0, true, kOneMegabyte, Expect::Loaded},
        {"RTF {\\b x}y, 140 KB, single-line subtitle 256x16", "bold-subtitle.rtf",
         [&](const fs::path& p) { repeatedRtf(p, "", "{\\b x}y", 140 * 1024); }, RichRoad::LedCells, 256, 16, false,
         1.0, Expect::Refused},
        {"RTF 40,000 colours, 1.2 MB", "colours.rtf", [&](const fs::path& p) { colouredRtf(p, 40000); }, std::nullopt,
         0, 0, true, kOneMegabyte, Expect::Loaded},
        {"native 65,536 styles, 300,000 runs", "styles.vmf", [&](const fs::path& p) { styledVmf(p, 65536, 300000); },
         std::nullopt, 0, 0, true, 5 * kOneMegabyte, Expect::Loaded},
        {"native 20,000 styles, 1 MB", "styles-1mb.vmf", [&](const fs::path& p) { styledVmf(p, 20000, 50000); },
         std::nullopt, 0, 0, true, kOneMegabyte, Expect::Loaded},
        {"RTF xyz\\par, 50 MB, multi-line subtitle 128x32", "par50.rtf",
         [&](const fs::path& p) { repeatedRtf(p, "", "xyz\\par ", 50 * MB); }, RichRoad::LedCells, 128, 32, true, 2.0,
         Expect::Refused},
        {"RTF xyz\\par, 186 MB, editor load", "par186.rtf",
         [&](const fs::path& p) { repeatedRtf(p, "", "xyz\\par ", 186 * MB); }, std::nullopt, 0, 0, true, 2.0,
         Expect::Refused},
        {"native 5,000,000 empty paragraphs (45 MB), image-text 128x64", "empty.vmf",
         [&](const fs::path& p) { emptyParagraphsVmf(p, 5000000); }, RichRoad::Pages, 128, 64, true, 2.0,
         Expect::Refused},
        {"1x1 PNG shown 16384x16384, image-text 128x32", "dot.vmf",
         [&](const fs::path& p) {
             QImage dot(1, 1, QImage::Format_RGB32);
             dot.fill(Qt::red);
             pictureVmf(p, dot, 16384, 16384);
         },
         RichRoad::Pages, 128, 32, true, 1.0, Expect::Refused},
        {"RTF one paragraph of 1,000,000 characters, image-text 64x32", "para1m.rtf",
         [&](const fs::path& p) { repeatedRtf(p, "", "abcdefghij", 1000000); }, RichRoad::Pages, 64, 32, true, 1.0,
         Expect::Refused},
        {"RTF one paragraph of 100,000,000 characters, image-text 64x32", "para100m.rtf",
         [&](const fs::path& p) { repeatedRtf(p, "", "abcdefghij", 100 * MB); }, RichRoad::Pages, 64, 32, true, 2.0,
         Expect::Refused},
        // Laid out in about the time of text of its size (1.4 MB), its
        // rows flowing on within the area's width: in 1024 dots two lines a
        // row; in 128 dots more than 16384 dots high, refused once laid out.
        {"RTF table of 300 rows x 299 cells, image-text 1024x64", "table-wide.rtf",
         [&](const fs::path& p) { tableRtf(p, 300, 299); }, RichRoad::Pages, 1024, 64, true, 3.0, Expect::Loaded},
        {"RTF table of 300 rows x 299 cells, image-text 128x64", "table.rtf",
         [&](const fs::path& p) { tableRtf(p, 300, 299); }, RichRoad::Pages, 128, 64, true, 3.0, Expect::Refused},
        // One merged cell: Qt's document layout would lay each cell out;
        // refused once read, before it is built.
        {"RTF table of 300 rows x 299 cells, one merged, image-text 128x64", "table-merged.rtf",
         [&](const fs::path& p) { tableRtf(p, 300, 299, true); }, RichRoad::Pages, 128, 64, true, 2.0,
         Expect::Refused},
        {"RTF table of 400 rows x 400 cells, image-text 128x64", "table400.rtf",
         [&](const fs::path& p) { tableRtf(p, 400, 400); }, RichRoad::Pages, 128, 64, true, 2.0, Expect::Refused},
        {"RTF table of 60 rows x 60 cells, image-text 128x64", "table60.rtf",
         [&](const fs::path& p) { tableRtf(p, 60, 60); }, RichRoad::Pages, 128, 64, true, 2.0, Expect::Loaded},
        {"RTF table of 72 rows x 72 cells, image-text 128x64", "table72.rtf",
         [&](const fs::path& p) { tableRtf(p, 72, 72); }, RichRoad::Pages, 128, 64, true, 3.0, Expect::Loaded},
        {"RTF table of 300 rows x 299 cells, picture-text-table 128x64", "table-cells.rtf",
         [&](const fs::path& p) { tableRtf(p, 300, 299); }, RichRoad::LedCells, 128, 64, true, 2.0, Expect::Loaded},
        {"RTF table of 300 rows x 299 cells, editor load", "table-editor.rtf",
         [&](const fs::path& p) { tableRtf(p, 300, 299); }, std::nullopt, 0, 0, true, 2.0, Expect::Loaded},
        {"native 5,800,000 empty runs (50 MB), editor load", "empty-runs.vmf",
         [&](const fs::path& p) { emptyRunsVmf(p, 5800000); }, std::nullopt, 0, 0, true, 2.0, Expect::Refused},
        {"native 5,800,000 empty runs (50 MB), image-text 128x64", "empty-runs-area.vmf",
         [&](const fs::path& p) { emptyRunsVmf(p, 5800000); }, RichRoad::Pages, 128, 64, true, 2.0, Expect::Refused},
        {"PNG of 9000x9000 (over Qt's limit), image-text 128x64", "huge-picture.vmf",
         [&](const fs::path& p) {
             QImage big(9000, 9000, QImage::Format_Mono);
             big.fill(0);
             pictureVmf(p, big, 0, 0);
         },
         RichRoad::Pages, 128, 64, true, 2.0, Expect::Notice},
    };

    qm::bench::Verdicts verdicts;
    bool allKept = true;
    std::printf("%-66s %9s %9s %10s %9s  %s\n", "input", "seconds", "bound", "peak MB", "bound", "outcome");
    for (const Input& in : inputs) {
        if (!only.empty() && std::string(in.name).find(only) == std::string::npos)
            continue;
        const fs::path file = root / in.file;
        // The input is made in a child too, so that the measuring child
        // starts as small as this process.
        const bool made = inChild(
            [&] {
                int c = 1;
                char a0[] = "bench";
                char* av[] = {a0, nullptr};
                QGuiApplication app(c, av);
                in.make(file);
                return Result{};
            },
            nullptr);
        Result r;
        const bool ran = made && inChild([&] { return measure(in, file); }, &r);
        std::error_code ec;
        const auto bytes = fs::file_size(file, ec);
        fs::remove(file, ec);
        const bool kept = ran && r.seconds <= in.seconds && r.peakKb <= kMaxPeakKb && r.peakKb > 0 &&
                          r.outcome == static_cast<int>(in.expect);
        allKept = allKept && kept;
        std::printf("%-66s %9.3f %9.1f %10.1f %9ld  %s%s (%s, %.1f MB file): %s\n", in.name, r.seconds,
                    in.seconds, r.peakKb / 1024.0, kMaxPeakKb / 1024, kept ? "" : "MISSED ",
                    ran ? expectName(r.outcome) : "crashed", expectName(static_cast<int>(in.expect)),
                    static_cast<double>(bytes) / MB, r.what);
        const std::string label = in.name;
        verdicts.latencyMs((label + ": time").c_str(), r.seconds * 1000, in.seconds * 1000);
        verdicts.bound((label + ": peak memory").c_str(), r.peakKb / 1024.0, kMaxPeakKb / 1024.0, " MB");
        if (!ran || r.peakKb <= 0 || r.outcome != static_cast<int>(in.expect))
            verdicts.bound((label + ": ended otherwise than expected").c_str(), 1, 0, "");
        std::fflush(stdout);
    }
    std::printf("%s\n", allKept ? "every input within its bounds" : "an input missed a bound (see the verdicts)");
    return verdicts.finish();
}
