// The rich-text document: the item snapshot the renderers read, the content
// tree the formats use, and the layout figures the editors page with.

#include "platform/richtext/rich_document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QUrl>

#include "rich_test_util.h"

using namespace qm::rich;
using qmtest::style;

namespace {

// The two styles differ in font, size, colour, weight and spacing, so a run given the wrong style
// number cannot pass for the right one.
const TextStyle kRed = style("宋体", 12, qm::rgbColor(255, 0, 0));
const TextStyle kBlue = style("黑体", 20, qm::rgbColor(0, 0, 255), true, 3);
const ParaStyle kLeft{};
const ParaStyle kCentre{150, Alignment::Center};

// Expected text goes through G because the items hold GBK bytes, not UTF-8. styleNo and paraNo
// count from 0 into the case's own two style lists.
Item text(const char* utf8, int styleNo, int paraNo, bool newParagraph)
{
    return Item{ItemKind::Text, G(utf8), styleNo, paraNo, newParagraph};
}
// Items without text carry kNoStyle. They start a new paragraph here, as a picture, an empty
// paragraph and a table do in the cases below.
Item other(ItemKind kind, int paraNo) { return Item{kind, {}, kNoStyle, paraNo, true}; }

// One document and the snapshot it must give. The document is described by a function, not held
// ready, because the case table is built before main runs, and Qt's text classes need the GUI
// application that SetUp provides.
struct ItemCase {
    const char* name;
    std::function<void(RichDocument&)> build;
    std::vector<TextStyle> textStyles;
    std::vector<ParaStyle> paraStyles;
    std::vector<Item> items;
};

class RichItemsTest : public ::testing::TestWithParam<ItemCase> {
protected:
    void SetUp() override { qmtest::ensureGuiApp(); }
};

TEST_P(RichItemsTest, DocumentGivesExactlyTheExpectedItems)
{
    const ItemCase& c = GetParam();
    RichDocument doc;
    c.build(doc);
    const RichItems items = doc.items();
    // Order, style numbers and paragraph marks all count here. Comparing the style lists as well
    // shows that styles are numbered by first use and that no unused one is listed.
    EXPECT_EQ(items.items, c.items);
    EXPECT_EQ(items.textStyles, c.textStyles);
    EXPECT_EQ(items.paraStyles, c.paraStyles);
}

// An empty document gives no item at all, although Qt keeps one empty paragraph in it. In the last
// case the emoji takes two UTF-16 units but becomes a single question mark.
const ItemCase kItemCases[] = {
    {"EmptyDocument", [](RichDocument&) {}, {}, {}, {}},
    {"TwoStylesEmptyParagraphPictureTable",
     [](RichDocument& doc) {
         doc.appendText(QStringLiteral("你好"), kRed);
         doc.appendText(QStringLiteral("AB\n"), kBlue);
         // "AB\n" has already opened a second paragraph. This newline leaves that one empty and
         // opens a third, which explains the EmptyParagraph item before the picture.
         doc.appendText(QStringLiteral("\n"), kRed);
         QTextCursor at = doc.endCursor();
         QImage picture(4, 4, QImage::Format_RGB32);
         picture.fill(Qt::white);
         doc.insertPicture(at, picture);
         // The text joins the picture's paragraph, and the paragraph style applies to the
         // paragraph as a whole. The picture inserted before it is therefore expected with
         // paragraph style 1 as well, and the text is not marked as a new paragraph.
         doc.appendText(QStringLiteral("再见"), kRed, kCentre);
         // The cursor is fetched again so that the table goes in after the text just added.
         // insertTable then leaves it in the first cell, where the next insertText writes.
         at = doc.endCursor();
         doc.insertTable(at, 2, 2, TableLook{});
         // A table gives the text of its cells; one without text an item.
         at.insertText(QStringLiteral("表中"));
         // Without a fresh end cursor the second table would be nested in the first one's cell.
         // The first table gives one text item and nothing for its three empty cells; this one has
         // no text, so it gives a Table item.
         at = doc.endCursor();
         doc.insertTable(at, 1, 2, TableLook{});
     },
     {kRed, kBlue},
     {kLeft, kCentre},
     {text("你好", 0, 0, true), text("AB", 1, 0, false), other(ItemKind::EmptyParagraph, 0),
      Item{ItemKind::Picture, {}, kNoStyle, 1, true}, text("再见", 0, 1, false), text("表中", 0, 0, true),
      other(ItemKind::Table, kNoStyle)}},
    {"EqualStylesShareOneNumber",
     [](RichDocument& doc) {
         // Red, blue, red: the third call must find number 0 again instead of adding a third
         // style. The break inside "c\nd" then makes two items of one call.
         doc.appendText(QStringLiteral("a"), kRed);
         doc.appendText(QStringLiteral("b"), kBlue);
         doc.appendText(QStringLiteral("c\nd"), kRed);
     },
     {kRed, kBlue},
     {kLeft},
     {text("a", 0, 0, true), text("b", 1, 0, false), text("c", 0, 0, false), text("d", 0, 0, true)}},
    {"LineBreakStartsTheTextAfterItOnANewLine",
     [](RichDocument& doc) {
         // Both halves stay in one paragraph, so they share paragraph style 0, yet the second is
         // marked as starting a new line.
         doc.appendText(QStringLiteral("上") + QChar(QChar::LineSeparator) + QStringLiteral("下"), kBlue, kCentre);
     },
     {kBlue},
     {kCentre},
     {text("上", 0, 0, true), text("下", 0, 0, true)}},
    {"TextGbkCannotHoldBecomesAQuestionMark",
     [](RichDocument& doc) { doc.appendText(QStringLiteral("A") + QString::fromUcs4(U"\U0001F600") + "B", kRed); },
     {kRed},
     {kLeft},
     {text("A?B", 0, 0, true)}},
};

// The case names become part of the test names, and GoogleTest accepts just letters, digits and
// underscores there. They must also differ from each other.
INSTANTIATE_TEST_SUITE_P(Cases, RichItemsTest, ::testing::ValuesIn(kItemCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RichDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureGuiApp(); }
};

// Everything the formats keep comes back out of a document built from it:
// styles, pictures with their bytes and display size, merged and nested
// table cells, margins and background.
TEST_F(RichDocumentTest, ContentSurvivesTheDocument)
{
    RichContent content;
    content.textStyles = {kRed, kBlue, style("Arial", 9, qm::rgbColor(1, 2, 3))};
    // The third style switches on the flags that kRed and kBlue leave alone.
    content.textStyles[2].italic = content.textStyles[2].underline = content.textStyles[2].strikeOut = true;
    content.paraStyles = {kLeft, kCentre, ParaStyle{90, Alignment::Justify}, ParaStyle{100, Alignment::Right}};
    // Builds one paragraph. Each pair is a text and its index in textStyles, and para is an index
    // in paraStyles.
    auto textBlock = [](int para, std::vector<std::pair<QString, int>> runs) {
        Block b;
        b.para = para;
        for (auto& [t, s] : runs) {
            qm::rich::Run r;
            r.text = t;
            r.style = s;
            b.runs.push_back(r);
        }
        return b;
    };
    qm::rich::Run picture;
    picture.isPicture = true;
    // The bytes hold a 10 x 6 image shown at 20 x 12, so a display size worked out again from the
    // bytes would be noticed.
    picture.picture = Picture{PictureFormat::Jpeg, qmtest::pictureBytes(10, 6, "JPEG"), 20, 12};

    auto inner = std::make_shared<Table>();
    inner->rows = 1;
    inner->columns = 2;
    // This look differs from the outer table's, so the two checks at the end would show a nested
    // table that took over the look of the table around it.
    inner->look = TableLook{0, 0, 0, 2, qm::rgbColor(0, 255, 0), 0};
    inner->cells = {Cell{1, 1, {textBlock(3, {{"内", 0}})}}, Cell{}};

    auto table = std::make_shared<Table>();
    table->rows = 2;
    table->columns = 3;
    table->look = TableLook{4, 3, qm::rgbColor(255, 255, 0), 1, qm::rgbColor(255, 0, 0), 45};
    Block nested;
    nested.table = inner;
    // Cells are listed row by row, each with its row span, column span and blocks. Cell 0 spans
    // two columns and covers cell 1; cell 2 spans two rows and covers cell 5, which is 2 plus the
    // three columns of a row. Covered cells are still listed, with spans of 0.
    table->cells = {Cell{1, 2, {textBlock(0, {{"合并", 1}})}},
                    Cell{0, 0, {}},
                    Cell{2, 1, {textBlock(2, {{"x", 2}}), Block{}, nested}},
                    Cell{},
                    Cell{1, 1, {textBlock(1, {{"y", 0}})}},
                    Cell{0, 0, {}}};
    Block tableBlock;
    tableBlock.table = table;

    Block withPicture = textBlock(1, {{"图", 0}});
    withPicture.runs.push_back(picture);
    content.blocks = {textBlock(0, {{QStringLiteral("甲") + QChar(QChar::LineSeparator) + "乙", 0}, {"B", 1}}),
                      Block{}, withPicture, tableBlock, textBlock(2, {{"end", 2}})};
    content.layout = Layout{80, 1, 2, 3};
    content.topMargin = 7;
    content.background = qm::rgbColor(0, 0, 0);
    // Checked first, so that a mismatch further down cannot be blamed on input that was invalid
    // from the start.
    ASSERT_TRUE(validateContent(content, nullptr));

    RichDocument doc;
    doc.setContent(content);
    EXPECT_FALSE(doc.isModified());
    const RichContent back = doc.content();
    // Unused styles are not carried; compare what the blocks mean.
    EXPECT_EQ(itemsOf(back), itemsOf(content));
    // The first trip may number the styles anew. The second starts from that numbering, so here
    // the two contents can be compared as a whole.
    RichDocument again;
    again.setContent(back);
    EXPECT_EQ(again.content(), back);
    // Qt keeps paragraphs of its own around a table. Five blocks in and five out show that none of
    // them comes back as content.
    ASSERT_EQ(back.blocks.size(), content.blocks.size());
    EXPECT_EQ(back.blocks[2].runs.back().picture, picture.picture);
    ASSERT_TRUE(back.blocks[3].table);
    const Table& t = *back.blocks[3].table;
    EXPECT_EQ(t.look, table->look);
    EXPECT_EQ(t.cells[0].columnSpan, 2);
    EXPECT_EQ(t.cells[2].rowSpan, 2);
    EXPECT_EQ(t.cells[5].rowSpan, 0);
    // The text, the empty paragraph and the nested table. The middle one is real content and must
    // not be mistaken for a paragraph Qt adds beside a table.
    ASSERT_EQ(t.cells[2].blocks.size(), 3u);
    ASSERT_TRUE(t.cells[2].blocks[2].table);
    EXPECT_EQ(t.cells[2].blocks[2].table->look, inner->look);
    EXPECT_EQ(back.layout, content.layout);
    EXPECT_EQ(back.topMargin, 7);
    EXPECT_EQ(back.background, content.background);
}

// The editors make pages from the height of the document formatted to the
// area's width; the top margin moves the text down and counts in it.
TEST_F(RichDocumentTest, HeightFollowsWidthAndTopMargin)
{
    RichDocument doc;
    // Chinese text can break between characters without spaces, so the forty characters wrap to
    // fit a narrow area.
    doc.appendText(QString(40, QChar(0x4E2D)), kRed);
    doc.formatToWidth(400);
    const int wide = doc.documentHeight();
    doc.formatToWidth(60);
    const int narrow = doc.documentHeight();
    EXPECT_GT(wide, 0);
    EXPECT_GT(narrow, 2 * wide);
    EXPECT_LE(doc.documentWidth(), 60);
    // The new height is expected without another formatToWidth, and the margin adds exactly its 9
    // to it.
    doc.setTopMargin(9);
    EXPECT_EQ(doc.documentHeight(), narrow + 9);
}

TEST_F(RichDocumentTest, ModifiedFlagFollowsEditsAndIsClearedByClearAndLoad)
{
    RichDocument doc;
    EXPECT_FALSE(doc.isModified());
    doc.appendText(QStringLiteral("x"), kRed);
    EXPECT_TRUE(doc.isModified());
    doc.setModified(false);
    EXPECT_FALSE(doc.isModified());
    // Marks the document modified again; otherwise the check after setContent would pass even if
    // loading left the flag alone.
    doc.appendText(QStringLiteral("y"), kRed);
    doc.setContent(RichContent{});
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(doc.isEmpty());
}

// A table inserted by the table dialog's values: its borders, padding and
// the first column's preferred width, every cell centred vertically.
TEST_F(RichDocumentTest, InsertedTableCarriesItsLook)
{
    RichDocument doc;
    QTextCursor at = doc.endCursor();
    const TableLook look{4, 63, qm::rgbColor(255, 0, 0), 0, qm::rgbColor(0, 0, 255), 45};
    doc.insertTable(at, 1, 1, look);
    const RichContent content = doc.content();
    ASSERT_EQ(content.blocks.size(), 1u);
    ASSERT_TRUE(content.blocks[0].table);
    EXPECT_EQ(content.blocks[0].table->look, look);
    // value(0) gives null for an empty list and qobject_cast passes null on, so a missing table
    // ends in the assertion below and not in a crash.
    const auto* table = qobject_cast<QTextTable*>(doc.textDocument()->rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
}

// An editor control works on a copy of the document; pictures keep their
// bytes there, and a picture it puts in as an image is saved as PNG.
TEST_F(RichDocumentTest, PicturesKeepTheirBytesInACopyOfTheDocument)
{
    RichDocument doc;
    QTextCursor at = doc.endCursor();
    const QByteArray jpeg = qmtest::pictureBytes(7, 5, "JPEG");
    ASSERT_TRUE(doc.insertPictureBytes(at, Picture{PictureFormat::Jpeg, jpeg, 0, 0}));
    // clone() returns a document without a parent, so the caller owns it; the unique_ptr deletes
    // it.
    std::unique_ptr<QTextDocument> copy(doc.textDocument()->clone());

    QImage bare(3, 2, QImage::Format_RGB32);
    bare.fill(Qt::green);
    // The resource is a bare QImage without file bytes. The image format below finds it by the
    // same name, "pasted", so the two strings must stay equal.
    copy->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted")), bare);
    QTextCursor inCopy(copy.get());
    // A new cursor stands at the start. Moving it to the end puts the pasted image after the JPEG,
    // the order the checks on runs[0] and runs[1] rely on.
    inCopy.movePosition(QTextCursor::End);
    QTextImageFormat pasted;
    pasted.setName(QStringLiteral("pasted"));
    inCopy.insertImage(pasted);

    const RichContent content = contentOf(*copy);
    ASSERT_EQ(content.blocks.size(), 1u);
    // Two pictures side by side stay two runs, each with its own bytes.
    ASSERT_EQ(content.blocks[0].runs.size(), 2u);
    EXPECT_EQ(content.blocks[0].runs[0].picture.format, PictureFormat::Jpeg);
    EXPECT_EQ(content.blocks[0].runs[0].picture.bytes, jpeg);
    const Picture& png = content.blocks[0].runs[1].picture;
    EXPECT_EQ(png.format, PictureFormat::Png);
    EXPECT_EQ(QImage::fromData(png.bytes, "PNG").size(), QSize(3, 2));
    EXPECT_EQ(itemsOf(*copy).itemCount(), 2);

    // Bytes that are no picture are refused.
    EXPECT_FALSE(doc.insertPictureBytes(at, Picture{PictureFormat::Png, QByteArray("not a picture"), 0, 0}));
}

TEST_F(RichDocumentTest, ValidationRefusesNumbersOutOfRange)
{
    // The smallest content that passes. Each case below changes one thing in a copy, so a refusal
    // can have no other cause.
    RichContent good;
    good.textStyles = {kRed};
    good.paraStyles = {kLeft};
    Block block;
    qm::rich::Run run;
    run.text = "a";
    block.runs = {run};
    good.blocks = {block};
    ASSERT_TRUE(validateContent(good, nullptr));

    struct Case {
        const char* name;
        std::function<void(RichContent&)> damage;
    };
    // With one style in each list the valid index is 0, so 1 lies just past the end and -1 just
    // before the start.
    const Case cases[] = {
        {"text style", [](RichContent& c) { c.blocks[0].runs[0].style = 1; }},
        {"paragraph style", [](RichContent& c) { c.blocks[0].para = -1; }},
        {"font size", [](RichContent& c) { c.textStyles[0].size = 0; }},
        {"table shape",
         [](RichContent& c) {
             // One row of two columns needs two cells, but the list holds one.
             c.blocks[0].table = std::make_shared<Table>();
             c.blocks[0].table->rows = 1;
             c.blocks[0].table->columns = 2;
             c.blocks[0].table->cells.resize(1);
         }},
        {"overlapping merge",
         [](RichContent& c) {
             auto t = std::make_shared<Table>();
             t->rows = 1;
             t->columns = 2;
             // The first cell spans both columns, so the second is covered and would need spans of
             // 0. With 1 x 1 two cells claim the same place.
             t->cells = {Cell{1, 2, {}}, Cell{1, 1, {}}};
             c.blocks[0].table = t;
         }},
    };
    for (const Case& c : cases) {
        // Copying the content copies the pointer to a table, not the table. The cases may change
        // theirs freely because good has none and they make their own.
        RichContent damaged = good;
        c.damage(damaged);
        std::string why;
        EXPECT_FALSE(validateContent(damaged, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

} // namespace
