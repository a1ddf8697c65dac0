// RTF: what we write is read by an independent reader (unrtf) with the
// same text, hand-written RTF reads into the expected items, our own RTF
// reads back into the same items, and hostile input stays bounded.

#include "platform/richtext/rtf_format.h"
#include "platform/richtext/vmf_format.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "rich_test_util.h"

using namespace qm::rich;
using qmtest::style;

namespace {

class RtfTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureGuiApp(); }
};

QString hexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

// Reads RTF that is meant to be valid. The ASSERT macros need a function returning void, so this
// uses EXPECT: after a failed read the test is marked as failed but goes on with whatever content
// was filled in.
RichContent readOk(const std::string& bytes)
{
    RichContent content;
    std::string why;
    EXPECT_TRUE(rtf::read(bytes, &content, &why)) << why;
    return content;
}

// The text unrtf finds in an RTF file. Its plain-text output drops
// characters outside ASCII unless told how to print them: a configuration
// folder with its own files plus that one rule prints them as &#N;, which
// is decoded here.
QString unrtfText(const QTemporaryDir& dir, const std::string& rtfBytes)
{
    const QString conf = dir.filePath(QStringLiteral("unrtf-conf"));
    // QFile::copy does not overwrite and the rule below is appended, so use a fresh folder for
    // each call.
    QDir().mkpath(conf);
    for (const QString& name : QDir(QStringLiteral("/usr/share/unrtf")).entryList(QDir::Files))
        QFile::copy(QStringLiteral("/usr/share/unrtf/") + name, conf + "/" + name);
    // Append keeps the rules just copied and adds one after them; opening for plain writing would
    // empty the file.
    QFile text(conf + QStringLiteral("/text.conf"));
    if (!text.open(QIODevice::Append))
        return QStringLiteral("<no unrtf configuration>");
    text.write("unisymbol_print\n\t&#%;\n");
    text.close();

    const QString file = dir.filePath(QStringLiteral("ours.rtf"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(rtfBytes.data(), static_cast<qint64>(rtfBytes.size()));
    // Closing flushes the bytes to disk before unrtf opens the file.
    out.close();

    QProcess unrtf;
    unrtf.setWorkingDirectory(dir.path());
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--nopict"), QStringLiteral("-P"), conf,
                                          QStringLiteral("--text"), file});
    // A program that does not start, runs longer than a minute or returns an error ends here. The
    // reason is returned as the text, so it shows up in the caller's comparison.
    if (!unrtf.waitForFinished(60000) || unrtf.exitCode() != 0)
        return QStringLiteral("<unrtf failed: ") + unrtf.readAllStandardError() + ">";
    QString body = QString::fromUtf8(unrtf.readAllStandardOutput());
    // unrtf prints a header closed by a line of dashes. The 18 skips the 17 dashes and the
    // newline, leaving the document's own text.
    body = body.mid(body.indexOf(QStringLiteral("-----------------\n")) + 18);
    static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
    QString decoded;
    qsizetype last = 0;
    // Copies the text between two matches unchanged and puts the decoded character in place of
    // each match: "a&#20320;b" becomes "a你b".
    for (auto it = entity.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        decoded += body.mid(last, m.capturedStart() - last);
        // One number makes one UTF-16 unit, which is enough for the characters of the test's
        // paragraphs.
        decoded += QChar(static_cast<char16_t>(m.captured(1).toInt()));
        last = m.capturedEnd();
    }
    // The rest after the last match, or the whole body if nothing matched.
    decoded += body.mid(last);
    return decoded;
}

TEST_F(RtfTest, UnrtfReadsOurTextIncludingChinese)
{
    // A missing unrtf fails the test instead of skipping it, so the check by an independent reader
    // cannot drop out unnoticed.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        << "unrtf is needed (scripts/install-deps installs it)";
    // Braces and backslashes are RTF's own syntax and must be escaped to arrive as text. The empty
    // string stands for a paragraph without any text.
    const QStringList paragraphs = {QStringLiteral("晴幕 LED 显示屏"), QString(),
                                    QStringLiteral("Braces {a} and \\back\\slash; 第三段。"),
                                    QStringLiteral("混合 mixed 文字")};
    RichDocument doc;
    const TextStyle song = style("宋体", 12, qm::rgbColor(255, 0, 0));
    const TextStyle arial = style("Arial", 10, qm::rgbColor(0, 0, 0), true, 1);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            doc.appendText(QStringLiteral("\n"), song);
        // Each paragraph in two styles, split in the middle.
        const QString& p = paragraphs[i];
        // The last paragraph has 11 characters and is split into "混合 mi" and "xed 文字", so the
        // style changes inside a word. The text must still come out unbroken.
        doc.appendText(p.left(p.size() / 2), song);
        doc.appendText(p.mid(p.size() / 2), arial, ParaStyle{150, Alignment::Center});
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The loop puts breaks only between paragraphs, but in RTF each paragraph ends with its own
    // mark. Hence the one extra newline at the end.
    EXPECT_EQ(unrtfText(dir, rtf::write(doc.content())), paragraphs.join('\n') + '\n');
}

TEST_F(RtfTest, HandWrittenRtfReadsIntoTheExpectedItems)
{
    const QByteArray png = qmtest::pictureBytes(6, 3);
    const std::string rtfText =
        "{\\rtf1\\ansi\\ansicpg936\\deff0\n"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss\\fcharset0 Arial;}}\n"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\n"
        "{\\*\\generator Hand 1.0;}{\\info{\\title skipped}}\n"
        "\\pard\\qc\\sl360\\slmult1{\\f0\\fs24\\cf1 \\'c4\\'e3}{\\f0\\fs24\\cf1\\uc1\\u22909?}"
        "{\\f1\\fs20\\cf2\\b\\expndtw30 AB}\\par\n"
        "\\pard\\par\n"
        "\\trowd\\trgaph60\\cellx1500\\cellx3000\n"
        "\\pard\\intbl{\\f1\\fs20 x}\\cell\\pard\\intbl\\cell\\row\n"
        "\\pard{\\pict\\pngblip\\picwgoal300\\pichgoal150\n"
        + hexOf(png).toStdString() + "}\\par\n}";
    const RichContent content = readOk(rtfText);

    // \fs counts half points, so \fs24 is size 12. \cf1 is the first colour after the empty entry
    // that opens the colour table.
    TextStyle song = style("宋体", 12, qm::rgbColor(255, 0, 0));
    // \expndtw30 is 30 twips, or 1.5 points, which is 2 pixels at 96 dpi.
    TextStyle arial = style("Arial", 10, qm::rgbColor(0, 128, 0), true, 2);
    // The bold, the green and the spacing ended with the group around "AB", so the cell's text has
    // none of them, and no \cf means colour 0.
    TextStyle cellText = style("Arial", 10, 0);
    const RichItems items = itemsOf(content);
    EXPECT_EQ(items.textStyles, (std::vector<TextStyle>{song, arial, cellText}));
    // \sl360 with \slmult1 is 360/240 of a line, or 150 percent. \pard resets the paragraph, so
    // what follows has the plain style, number 1.
    EXPECT_EQ(items.paraStyles, (std::vector<ParaStyle>{ParaStyle{150, Alignment::Center}, ParaStyle{}}));
    // The table gives the text of its cells, the empty one nothing.
    const std::vector<Item> expected = {
        Item{ItemKind::Text, G("你好"), 0, 0, true},
        Item{ItemKind::Text, "AB", 1, 0, false},
        Item{ItemKind::EmptyParagraph, {}, kNoStyle, 1, true},
        Item{ItemKind::Text, "x", 2, 1, true},
        Item{ItemKind::Picture, {}, kNoStyle, 1, true},
    };
    EXPECT_EQ(items.items, expected);

    // Block 0 is the text, 1 the empty paragraph, 2 the table and 3 the picture, so the end of the
    // row adds no paragraph of its own.
    ASSERT_TRUE(content.blocks[2].table);
    const Table& table = *content.blocks[2].table;
    EXPECT_EQ(table.rows, 1);
    EXPECT_EQ(table.columns, 2);
    // \trgaph60 is 60 twips; at 15 twips to a pixel that makes 4.
    EXPECT_EQ(table.look.cellPadding, 4);
    ASSERT_EQ(table.cells[0].blocks.size(), 1u);
    EXPECT_EQ(table.cells[0].blocks[0].runs[0].text, QStringLiteral("x"));
    // An empty cell has no blocks, not one empty block.
    EXPECT_TRUE(table.cells[1].blocks.empty());
    const Picture& picture = content.blocks[3].runs[0].picture;
    EXPECT_EQ(picture.bytes, png);
    // The goal sizes are in twips: 300/15 is 20 and 150/15 is 10. The image itself is 6 x 3, so
    // these figures must come from the RTF.
    EXPECT_EQ(picture.width, 20);
    EXPECT_EQ(picture.height, 10);

    // The document made from it gives the same items.
    RichDocument doc;
    doc.setContent(content);
    EXPECT_EQ(doc.items(), items);
}

// \'hh goes through the code page of the font in force, two bytes making
// one GBK character; \uN skips the number of fallback characters \uc says.
TEST_F(RtfTest, BytesAreDecodedThroughTheFontsCodePage)
{
    struct Case {
        const char* name;
        std::string body;
        QString text;
    };
    // Font 2 names no character set, so its bytes fall back to the document's code page, 936. The
    // others select GBK (134), western (0) and Big5 (136).
    const std::string fonts =
        "{\\fonttbl{\\f0\\fcharset134 A;}{\\f1\\fcharset0 B;}{\\f2 C;}{\\f3\\fcharset136 D;}}";
    const Case cases[] = {
        {"GBK font", "\\f0 \\'c4\\'e3\\'ba\\'c3", QStringLiteral("你好")},
        {"western font", "\\f1 caf\\'e9", QStringLiteral("café")},
        {"document code page", "\\f2 \\'c4\\'e3", QStringLiteral("你")},
        {"Big5 font", "\\f3 \\'a7\\'41", QStringLiteral("你")},
        {"one fallback", "\\f0\\uc1\\u20320?x", QStringLiteral("你x")},
        {"two fallback bytes", "\\f0\\uc2\\u20320\\'c4\\'e3x", QStringLiteral("你x")},
        {"no fallback", "\\f0\\uc0\\u-28672 x", QString(QChar(0x9000)) + "x"},
        {"surrogate pair", "\\uc1\\u-10179?\\u-8704?", QString::fromUcs4(U"\U0001F600")},
        {"field result kept, instruction skipped",
         "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}", QStringLiteral("link")},
        {"line break", "a\\line b", QStringLiteral("a") + QChar(QChar::LineSeparator) + "b"},
    };
    for (const Case& c : cases) {
        const RichContent content =
            readOk("{\\rtf1\\ansi\\ansicpg936\\deff0" + fonts + "\\pard " + c.body + "\\par}");
        // The runs are joined because these cases are about characters; how the reader divides
        // them into runs does not matter here.
        QString got;
        for (const Block& b : content.blocks)
            for (const qm::rich::Run& r : b.runs)
                got += r.text;
        EXPECT_EQ(got, c.text) << c.name;
    }
}

TEST_F(RtfTest, OurWriteThenReadKeepsTheItems)
{
    RichDocument doc;
    qmtest::fillMixedDocument(doc);
    // Flags, an uncommon size and a negative spacing together, to reach what the mixed document
    // may not use.
    const TextStyle odd = [] {
        TextStyle s = style("楷体", 27, qm::rgbColor(18, 52, 86));
        s.italic = s.underline = s.strikeOut = true;
        s.charSpacing = -2;
        return s;
    }();
    // The items hold GBK, where the emoji becomes a question mark, so comparing items cannot show
    // that it was read back. The byte comparison at the end would show a reader that lost it.
    doc.appendText(QStringLiteral("\n右对齐 {tab}\there \\ 😀"), odd, ParaStyle{600, Alignment::Right});
    doc.appendText(QStringLiteral("\n两端"), odd, ParaStyle{50, Alignment::Justify});
    QTextCursor at = doc.endCursor();
    doc.insertPictureBytes(at, Picture{PictureFormat::Jpeg, qmtest::pictureBytes(5, 5, "JPEG"), 0, 0});

    const std::string written = rtf::write(doc.content());
    // Reading may number styles or divide runs its own way. Equal items mean the same content, and
    // equal bytes on the second write mean that repeated saving does not drift.
    const RichContent read = readOk(written);
    EXPECT_EQ(itemsOf(read), doc.items());
    // Written again, the same bytes.
    EXPECT_EQ(rtf::write(read), written);
}

// Merged cells are written as RTF merge marks and read back as spans;
// every cell keeps its paragraphs.
TEST_F(RtfTest, MergedCellsKeepTheirSpans)
{
    RichContent content;
    content.textStyles = {style("宋体", 12, qm::rgbColor(255, 0, 0))};
    content.paraStyles = {ParaStyle{}};
    // Without text the cell has no blocks, which is what a covered cell or an empty one needs.
    auto cellWith = [](int rows, int columns, const char* text) {
        Cell cell{rows, columns, {}};
        if (text) {
            Block b;
            qm::rich::Run r;
            r.text = QString::fromUtf8(text);
            b.runs = {r};
            cell.blocks = {b};
        }
        return cell;
    };
    auto table = std::make_shared<Table>();
    table->rows = 3;
    table->columns = 3;
    // Cell 0 spans two rows and two columns and covers cells 1, 3 and 4. Cell 6 spans the bottom
    // row and covers 7 and 8. Cells 2 and 5 stand alone.
    table->cells = {cellWith(2, 2, "左上"), cellWith(0, 0, nullptr), cellWith(1, 1, "c"),
                    cellWith(0, 0, nullptr), cellWith(0, 0, nullptr), cellWith(1, 1, nullptr),
                    cellWith(1, 3, "底行"),  cellWith(0, 0, nullptr), cellWith(0, 0, nullptr)};
    table->cells[2].blocks.push_back(Block{});   // a cell ending in an empty paragraph
    Block block;
    block.table = table;
    content.blocks = {block};
    ASSERT_TRUE(validateContent(content, nullptr));

    const RichContent read = readOk(rtf::write(content));
    ASSERT_EQ(read.blocks.size(), 1u);
    ASSERT_TRUE(read.blocks[0].table);
    const Table& back = *read.blocks[0].table;
    // The loop indexes both lists together, so their sizes must agree before it starts.
    ASSERT_EQ(back.cells.size(), table->cells.size());
    for (std::size_t i = 0; i < back.cells.size(); ++i) {
        EXPECT_EQ(back.cells[i].rowSpan, table->cells[i].rowSpan) << i;
        EXPECT_EQ(back.cells[i].columnSpan, table->cells[i].columnSpan) << i;
        // Cell 2 must come back with two blocks and cell 5 with none. This shows whether the end
        // of a cell is told apart from an empty paragraph inside it.
        EXPECT_EQ(back.cells[i].blocks.size(), table->cells[i].blocks.size()) << i;
    }
    EXPECT_EQ(back.cells[6].blocks[0].runs[0].text, QStringLiteral("底行"));
}

// A table inside a cell (as word processors write it) keeps its text in
// the outer cell, one paragraph per inner cell; the outer row keeps its
// own cells.
TEST_F(RtfTest, TableInsideACellStaysInThatCell)
{
    // \nestcell ends an inner cell and \cell an outer one. The \nonesttables group is meant for
    // readers that do not know nested tables; reading its \par as well would add a paragraph.
    const RichContent content = readOk(
        "{\\rtf1\\ansi \\trowd\\cellx1000\\cellx2000 "
        "\\pard\\intbl\\itap2 a\\nestcell b\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx500\\cellx1000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap1\\cell c\\cell\\row}");
    ASSERT_EQ(content.blocks.size(), 1u);
    ASSERT_TRUE(content.blocks[0].table);
    const Table& t = *content.blocks[0].table;
    // Two columns, not four: the \cellx marks inside \nesttableprops belong to the inner row and
    // must not widen the outer one.
    EXPECT_EQ(t.columns, 2);
    // Just "a" and "b". The \cell that closes the outer cell follows directly and must not leave a
    // third, empty paragraph.
    ASSERT_EQ(t.cells[0].blocks.size(), 2u);
    EXPECT_EQ(t.cells[0].blocks[0].runs[0].text, QStringLiteral("a"));
    EXPECT_EQ(t.cells[0].blocks[1].runs[0].text, QStringLiteral("b"));
    ASSERT_EQ(t.cells[1].blocks.size(), 1u);
    EXPECT_EQ(t.cells[1].blocks[0].runs[0].text, QStringLiteral("c"));
}

TEST_F(RtfTest, HostileInputIsRefusedOrReadWithinBounds)
{
    // Leaves its group open, so the cases close it themselves, except the one that is cut short.
    const std::string head = "{\\rtf1\\ansi ";
    struct Case {
        const char* name;
        std::string bytes;
        bool reads;
    };
    // The flag tells whether the reader must accept the input. Damage such as a missing end, a
    // \bin length far beyond the data or numbers too large for 32 bits is tolerated; input that is
    // not RTF, or nests 100,000 groups, is refused.
    const Case cases[] = {
        {"not RTF", "hello", false},
        {"groups nested too deeply", head + std::string(100000, '{') + "x" + std::string(100000, '}') + "}", false},
        {"cut short", head + "{\\b bold text \\'c", true},
        {"binary longer than the file", head + "{\\pict\\pngblip\\bin999999999 abc}}", true},
        {"picture that does not decode", head + "{\\pict\\pngblip 0badc0de}}", true},
        {"huge numbers", head + "\\fs99999999999999\\expndtw-99999999999 \\sl-5\\slmult1 x\\par}", true},
        {"cells without rows", head + std::string(2000, 'c') + "\\intbl a\\cell b\\cell\\cell}", true},
        {"many columns",
         [&] {
             // Declares 1000 columns, the first with its right edge at 0, and fills each of them
             // with its own number.
             std::string s = head + "\\trowd";
             for (int i = 0; i < 1000; ++i)
                 s += "\\cellx" + std::to_string(i * 10);
             for (int i = 0; i < 1000; ++i)
                 s += "\\intbl " + std::to_string(i) + "\\cell";
             return s + "\\row}";
         }(),
         true},
        {"unicode skip across a group", head + "\\uc5\\u20320{x}y}", true},
    };
    for (const Case& c : cases) {
        RichContent content;
        std::string why;
        const bool read = rtf::read(c.bytes, &content, &why);
        EXPECT_EQ(read, c.reads) << c.name << ": " << why;
        if (read) {
            // Accepting odd input is not enough: the result must meet the same rules as other
            // content and load into a document. What text was recovered is left open.
            EXPECT_TRUE(validateContent(content, &why)) << c.name << ": " << why;
            RichDocument doc;
            doc.setContent(content);
        } else {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
}

// Whatever the reader takes is saved, in RTF and in the native format, as
// a file it takes again within the same limits; what it cannot take so it
// refuses at once as too large. A row fills up to the cells it declares,
// which cost its file nothing, and a table costs a paragraph of its own.
TEST_F(RtfTest, WhatIsReadIsSavedAsAFileThatReadsAgain)
{
    // rows x declared columns, the first `filled` cells of a row holding "a".
    const auto table = [](int rows, int columns, int filled) {
        // table(1, 3, 1) gives one row with \cellx100, \cellx200 and \cellx300 but a single
        // "a\cell", so two of the three cells are declared and never written.
        std::string s = "{\\rtf1\\ansi ";
        for (int r = 0; r < rows; ++r) {
            s += "\\trowd";
            for (int c = 0; c < columns; ++c)
                s += "\\cellx" + std::to_string((c + 1) * 100);
            for (int c = 0; c < filled; ++c)
                s += "\\intbl a\\cell ";
            s += "\\row\n";
        }
        return s + "}";
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool reads;
    };
    // What counts is the declared cells, not the size of the file. 40,000 and 100,000 cells are
    // read; 131,072 (128 x 1024), 131,769 (363 x 363) and 200,000 are refused. Changing the
    // reader's limits may mean choosing these sizes anew.
    const Case cases[] = {
        {"200 x 200 one-letter cells", table(200, 200, 200), true},
        {"363 x 363 one-letter cells", table(363, 363, 363), false},
        {"100 rows of 1000 declared cells, one filled", table(100, 1000, 1), true},
        {"200 rows of 1000 declared cells, one filled", table(200, 1000, 1), false},
        {"128 rows of 1024 declared cells, one filled", table(128, 1024, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichContent content;
        std::string why;
        // A wrong answer ends the whole test here, since the content could not be used for the
        // steps below.
        ASSERT_EQ(rtf::read(c.bytes, &content, &why), c.reads) << why;
        if (!c.reads) {
            // The refusal must be of the too-large kind; another error would mean the generated
            // RTF itself was not understood.
            EXPECT_TRUE(isTooLargeError(why)) << why;
            continue;
        }
        RichContent again;
        // Both trips read into the same variable, so the comparison after them sees the native
        // format's result. For RTF it is enough here that the file is accepted again.
        EXPECT_TRUE(rtf::read(rtf::write(content), &again, &why)) << why;
        EXPECT_TRUE(vmf::read(vmf::write(content), &again, &why)) << why;
        EXPECT_EQ(again, content);
    }
}

} // namespace
