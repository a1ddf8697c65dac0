// Reading a document within limits: both readers count characters,
// pictures, paragraphs and table cells as elementCount does and refuse a
// file holding one more than allowed, before a document is built; pictures
// Qt would refuse to decode are left out of the built document and named.

#include <gtest/gtest.h>

#include <QImageReader>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/gbk.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rtf_format.h"
#include "platform/richtext/table_limits.h"
#include "platform/richtext/vmf_format.h"
#include "rich_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace qm::rich;

class DocumentLimits : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureGuiApp(); }
};

// Text in two styles, an empty paragraph, a line break, a picture.
RichContent mixedContent()
{
    RichContent c;
    c.textStyles = {qmtest::style("宋体", 12, 0x0000FF), qmtest::style("Arial", 16, 0x00FF00, true)};
    c.paraStyles = {ParaStyle{}, ParaStyle{121, Alignment::Center}};
    Block first;
    first.runs = {Run{false, QStringLiteral("晴幕欢迎"), 0, {}}, Run{false, QStringLiteral("LED"), 1, {}}};
    Block picture;
    picture.para = 1;
    Run pic;
    pic.isPicture = true;
    pic.picture = Picture{PictureFormat::Png, qmtest::pictureBytes(8, 4), 16, 8};
    picture.runs = {Run{false, QStringLiteral("图"), 0, {}}, pic};
    Block broken;
    broken.runs = {Run{false, QStringLiteral("第一行") + QChar(QChar::LineSeparator) + QStringLiteral("二"), 1, {}}};
    c.blocks = {first, Block{}, picture, broken};
    return c;
}

// The same with a 2 x 2 table holding text in two cells.
RichContent contentWithTable()
{
    RichContent c = mixedContent();
    auto t = std::make_shared<Table>();
    t->rows = t->columns = 2;
    t->cells.resize(4);
    Block inCell;
    inCell.runs = {Run{false, QStringLiteral("格子"), 0, {}}};
    t->cells[0].blocks = {inCell};
    t->cells[3].blocks = {inCell, Block{}};
    Block table;
    table.table = t;
    c.blocks.insert(c.blocks.begin() + 1, table);
    return c;
}

TEST_F(DocumentLimits, ReadersRefuseOneElementMoreThanAllowed)
{
    const struct {
        const char* name;
        RichContent content;
        bool rtf;
    } cases[] = {
        {"native", mixedContent(), false},
        {"native with a table", contentWithTable(), false},
        {"RTF", mixedContent(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.rtf ? rtf::write(c.content) : vmf::write(c.content);
        const DocumentFormat format = c.rtf ? DocumentFormat::Rtf : DocumentFormat::Vmf;
        // What the file holds, counted on what a reader without limits reads.
        RichContent whole;
        std::string error;
        ASSERT_TRUE(readContent(bytes, format, &whole, &error)) << error;
        const std::int64_t n = elementCount(whole);
        ASSERT_GT(n, 10);

        RichContent atLimit;
        ASSERT_TRUE(readContent(bytes, format, &atLimit, &error, ContentLimits{n})) << error;
        EXPECT_EQ(atLimit, whole);

        RichContent over = mixedContent();
        error.clear();
        EXPECT_FALSE(readContent(bytes, format, &over, &error, ContentLimits{n - 1}));
        EXPECT_TRUE(isTooLargeError(error)) << error;
        EXPECT_EQ(over, mixedContent());   // untouched
        // Any other failure is not taken for a document too large.
        if (!c.rtf) {
            EXPECT_FALSE(readContent(bytes.substr(0, bytes.size() / 2), format, &over, &error));
            EXPECT_FALSE(isTooLargeError(error)) << error;
        }
    }
}

TEST_F(DocumentLimits, ALongParagraphIsRefusedWithoutBeingReadToItsEnd)
{
    // One run of 200,000 characters with a limit of 1,000: the readers stop
    // on the size of the text itself, whatever follows it.
    const std::string plain(200000, 'x');
    RichContent c;
    c.textStyles = {qmtest::style("宋体", 12, 0x0000FF)};
    c.paraStyles = {ParaStyle{}};
    Block b;
    b.runs = {qm::rich::Run{false, QString::fromLatin1(plain), 0, {}}};
    c.blocks = {b};
    for (const bool useRtf : {false, true}) {
        SCOPED_TRACE(useRtf ? "RTF" : "native");
        // A broken tail after the text: a reader that went on would fail
        // for another reason.
        const std::string bytes = (useRtf ? "{\\rtf1\\ansi " + plain + "\\par " : vmf::write(c)) + "\\bin999999999 {{{";
        RichContent out;
        std::string error;
        EXPECT_FALSE(readContent(bytes, useRtf ? DocumentFormat::Rtf : DocumentFormat::Vmf, &out, &error,
                                 ContentLimits{1000}));
        EXPECT_TRUE(isTooLargeError(error)) << error;
    }
}

TEST_F(DocumentLimits, EmptyRunsCountAgainstTheLimit)
{
    // A paragraph of runs without text costs a run each all the same: a
    // file of nothing but empty runs is refused while it is read, not
    // built into millions of runs first.
    RichContent c;
    c.textStyles = {qmtest::style("宋体", 12, 0x0000FF)};
    c.paraStyles = {ParaStyle{}};
    Block b;
    b.runs.assign(5000, qm::rich::Run{false, QString(), 0, {}});
    c.blocks = {b};
    EXPECT_EQ(elementCount(c), 5001);
    const std::string bytes = vmf::write(c);
    RichContent out;
    std::string error;
    EXPECT_FALSE(readContent(bytes, DocumentFormat::Vmf, &out, &error, ContentLimits{1000}));
    EXPECT_TRUE(isTooLargeError(error)) << error;
    EXPECT_TRUE(readContent(bytes, DocumentFormat::Vmf, &out, &error, ContentLimits{5001})) << error;
}

TEST_F(DocumentLimits, PicturesQtWouldRefuseAreLeftOutAndNamed)
{
    // A one-bit picture whose side needs more than Qt's allocation limit at
    // four bytes a pixel (small as a file), and bytes that are no picture.
    const int limitMb = QImageReader::allocationLimit();
    ASSERT_GT(limitMb, 0);
    const int side = static_cast<int>(std::sqrt(double(limitMb) * 1024 * 1024 / 4)) + 64;
    QImage big(side, side, QImage::Format_Mono);
    big.fill(0);
    QByteArray bigPng;
    {
        QBuffer buffer(&bigPng);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(big.save(&buffer, "PNG"));
    }
    RichContent c = mixedContent();
    qm::rich::Run huge;
    huge.isPicture = true;
    huge.picture.bytes = bigPng;
    qm::rich::Run junk;
    junk.isPicture = true;
    junk.picture.bytes = QByteArray("\x89PNG but nothing else", 21);
    c.blocks[0].runs.push_back(huge);
    c.blocks[3].runs.push_back(junk);

    RichDocument doc;
    const std::vector<DroppedPicture> dropped = doc.setContent(c);
    EXPECT_EQ(dropped, (std::vector<DroppedPicture>{{side, side, true}, {0, 0, false}}));
    // Everything else is there: the content without the two pictures.
    EXPECT_EQ(doc.content().blocks, mixedContent().blocks);

    // Read from an RTF file, the too-large picture reaches the document,
    // which names it; the one that is no picture is dropped by the reader.
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "图文" / "大图片.rtf";
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        out << rtf::write(c);
    }
    RichDocument loaded;
    std::string error;
    LoadReport report;
    ASSERT_TRUE(loadDocument(file, &loaded, &error, {}, &report)) << error;
    EXPECT_FALSE(report.tooLarge);
    EXPECT_EQ(report.droppedPictures, (std::vector<DroppedPicture>{{side, side, true}}));

    // The same file in an area that shows fewer elements is refused whole.
    RichDocument small;
    small.appendText(QStringLiteral("原有"), qmtest::style("宋体", 12, 0x0000FF));
    EXPECT_FALSE(loadDocument(file, &small, &error, ContentLimits{5}, &report));
    EXPECT_TRUE(report.tooLarge);
    EXPECT_EQ(small.textDocument()->toPlainText(), QStringLiteral("原有"));
}

} // namespace

// A table past a limit of the readers is refused whole, in RTF as in the
// native format, as a document too large naming that limit; one at the
// limit reads whole. The limits on elements are raised here so that only
// the table's own limits are met.
TEST_F(DocumentLimits, TablesPastALimitAreRefusedNamingIt)
{
    // rows of `cells` cells holding "a"; in RTF each row declares `declared` cells.
    const auto rtfTable = [](int rows, int cells, int declared) {
        std::string s = "{\\rtf1\\ansi ";
        for (int r = 0; r < rows; ++r) {
            s += "\\trowd";
            for (int c = 0; c < declared; ++c)
                s += "\\cellx" + std::to_string((c + 1) * 10);
            for (int c = 0; c < cells; ++c)
                s += "\\intbl a\\cell ";
            s += "\\row\n";
        }
        return s + "}";
    };
    const auto nativeTable = [](int rows, int cells) {
        RichContent c;
        c.textStyles = {qmtest::style("宋体", 12, 0x0000FF)};
        c.paraStyles = {ParaStyle{}};
        auto t = std::make_shared<Table>();
        t->rows = rows;
        t->columns = cells;
        Block inCell;
        inCell.runs = {qm::rich::Run{false, QStringLiteral("a"), 0, {}}};
        Cell cell;
        cell.blocks = {inCell};
        t->cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cells), cell);
        Block table;
        table.table = t;
        c.blocks = {table};
        return vmf::write(c);
    };
    const struct {
        const char* name;
        int rows, cells, declared;
        const char* words;   // the limit named; none when the table reads
    } cases[] = {
        {"4096 rows", 4096, 1, 1, nullptr},
        {"4097 rows", 4097, 1, 1, "表格超过了4096行"},
        {"a row of 1024 cells", 2, 1024, 1024, nullptr},
        {"a row of 1025 cells", 2, 1025, 1025, "表格的一行超过了1024个单元格"},
        {"1025 cells declared, one filled", 1, 1, 1025, "表格的一行超过了1024个单元格"},
        {"131072 cells", 4096, 32, 32, nullptr},
        {"131073 cells and more", 4097, 32, 32, "表格超过了4096行"},
        {"131104 cells in 4096 rows", 4096, 33, 33, "表格超过了131072个单元格"},
    };
    const ContentLimits roomy{std::int64_t{1} << 24, std::int64_t{1} << 24};
    QTemporaryDir dir;
    const fs::path folder = fs::path(dir.path().toStdString()) / "图文表格";
    fs::create_directories(folder);
    for (const auto& c : cases) {
        for (const bool rtf : {true, false}) {
            if (!rtf && c.declared != c.cells)
                continue;   // the native format holds no declared cells
            SCOPED_TRACE(std::string(c.name) + (rtf ? " (RTF)" : " (native)"));
            const std::string bytes = rtf ? rtfTable(c.rows, c.cells, c.declared) : nativeTable(c.rows, c.cells);
            const DocumentFormat format = rtf ? DocumentFormat::Rtf : DocumentFormat::Vmf;
            RichContent content;
            std::string error;
            const bool read = readContent(bytes, format, &content, &error, roomy);
            if (!c.words) {
                ASSERT_TRUE(read) << error;
                ASSERT_EQ(content.blocks.size(), 1u);
                ASSERT_TRUE(content.blocks[0].table);
                EXPECT_EQ(content.blocks[0].table->rows, c.rows);
                EXPECT_EQ(content.blocks[0].table->columns, c.cells);
                continue;
            }
            EXPECT_FALSE(read);
            EXPECT_TRUE(isTooLargeError(error)) << error;
            EXPECT_EQ(qm::gbk::toUtf8(tableLimitWords(error)), c.words) << error;

            // Loaded from a file, the operator is told the limit.
            const fs::path file = folder / (rtf ? "大表格.rtf" : "大表格.vmf");
            {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out << bytes;
            }
            RichDocument doc;
            LoadReport report;
            EXPECT_FALSE(loadDocument(file, &doc, &error, roomy, &report));
            EXPECT_TRUE(report.tooLarge);
            EXPECT_EQ(qm::gbk::toUtf8(report.refusal), c.words);
        }
    }
}
