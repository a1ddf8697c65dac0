/*
 * Drives the rich text editor with key events and direct calls, and checks change reporting,
 * styles, paragraph conversion, height, painting and tables. The fixture builds a fresh editor for
 * each test and counts OnChange calls in a shared counter. Each test starts by clearing the
 * document, and those that measure changes reset the counter just before the step in question,
 * since typing counts too.
 */
#include "platform/widgets/rich_edit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextTable>

#include <set>

#include "platform/gbk.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

class RichEdit : public ::testing::Test {
protected:
    // The editor is made here and not as a member initialiser, because a widget needs the
    // application object to exist first. The change handler is attached last, so the setup itself
    // is not counted.
    void SetUp() override
    {
        qmtest::ensureApp();
        edit = std::make_unique<TRichViewEdit>("RichViewEdit2");
        edit->resize(200, 120);
        edit->setFormatWidth(64);
        edit->OnChange = [this](Sender) { ++changes; };
    }

    void type(const char* utf8)
    {
        // The editor takes the focus first, then gets one key event per character, as from a
        // keyboard.
        edit->setFocus();
        QTest::keyClicks(edit.get(), QString::fromUtf8(utf8));
    }

    std::unique_ptr<TRichViewEdit> edit;
    int changes = 0;
};

TEST_F(RichEdit, EditsFireChangeAndSetModifiedButLoadingDoesNot)
{
    edit->Clear();
    edit->setModified(false);
    EXPECT_EQ(changes, 0);
    type("ab");
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(edit->Modified());

    // Saving, loading and clearing are checked together: none of them may count as an edit or set
    // the modified flag.
    changes = 0;
    edit->setModified(false);
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "doc.vmf";
    std::string error;
    ASSERT_TRUE(edit->SaveFile(file, &error)) << error;
    ASSERT_TRUE(edit->LoadFile(file, &error)) << error;
    edit->Clear();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(edit->Modified());
    // A failed load leaves the document.
    type("x");
    EXPECT_GT(changes, 0);
    // The "x" typed before must survive, so a load that fails may not empty the document first.
    EXPECT_FALSE(edit->LoadFile(file.parent_path() / "missing.vmf", &error));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("x"));
}

TEST_F(RichEdit, NewTextHasTheDefaultStyleAndCommandsChangeTheSelection)
{
    edit->Clear();
    EXPECT_EQ(edit->CurTextStyle(), TRichViewEdit::defaultTextStyle());
    type("abc");
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(0);
    // Selects "ab" and leaves "c" outside, so the commands can be seen to stop at the end of the
    // selection.
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    changes = 0;
    edit->applyFontColor(0xFF0000);
    edit->applyCharSpacing(3);
    edit->applyBold(true);
    edit->applyFontSize(20);
    edit->applyFontName(G("黑体"));
    EXPECT_GT(changes, 0);

    // With no selection, the style is that of the character before the cursor: position 1 reads
    // "a", which was changed, and position 3 reads "c", which still has the default.
    cursor.setPosition(1);
    edit->setTextCursor(cursor);
    const rich::TextStyle inside = edit->CurTextStyle();
    EXPECT_EQ(inside.color, 0xFF0000u);
    EXPECT_EQ(inside.charSpacing, 3);
    EXPECT_TRUE(inside.bold);
    EXPECT_EQ(inside.size, 20);
    EXPECT_EQ(inside.fontName, G("黑体"));
    cursor.setPosition(3);
    edit->setTextCursor(cursor);
    EXPECT_EQ(edit->CurTextStyle(), TRichViewEdit::defaultTextStyle());
}

TEST_F(RichEdit, ParagraphConversionTakesTheHandlersStyle)
{
    edit->Clear();
    // The carriage return starts a second paragraph, so the conversion below calls the handler
    // twice, once for each.
    type("one\rtwo");
    edit->selectAll();
    int calls = 0;
    edit->OnParaStyleConversion = [&](Sender, rich::ParaStyle& style, int userValue) {
        ++calls;
        EXPECT_EQ(userValue, 1);
        // The style comes by reference, and what the handler leaves in it is applied: 100 + 7 * 3
        // = 121. The later change of alignment must keep that value.
        style.lineSpacing = 100 + 7 * 3;
    };
    edit->ApplyParaStyleConversion(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(edit->CurParaStyle().lineSpacing, 121);
    edit->applyAlignment(rich::Alignment::Center);
    EXPECT_EQ(edit->CurParaStyle().alignment, rich::Alignment::Center);
    EXPECT_EQ(edit->CurParaStyle().lineSpacing, 121);
}

TEST_F(RichEdit, TopMarginIsNotPartOfTheDocumentHeight)
{
    edit->Clear();
    type("abc");
    // Measured before the margin is set, so any part of the 9 that leaked into the height would
    // show.
    const int height = edit->DocumentHeight();
    EXPECT_GT(height, 0);
    edit->setTopMargin(9);
    EXPECT_EQ(edit->TopMargin(), 9);
    EXPECT_EQ(edit->DocumentHeight(), height);
    edit->Clear();
    EXPECT_EQ(edit->TopMargin(), 9);   // a cleared document keeps the editor's margin
}

TEST_F(RichEdit, PaintingGivesLedColoursOnBlack)
{
    edit->Clear();
    type("HI");
    const QImage page = edit->paintDocument(64, 32);
    ASSERT_EQ(page.size(), QSize(64, 32));
    std::set<QRgb> colours;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            colours.insert(page.pixel(x, y) & 0xFFFFFFu);
    // No antialiasing: only the text colour and black.
    EXPECT_EQ(colours, (std::set<QRgb>{0x000000u, 0xFF0000u}));
    // An empty size gives a null image, not a failure.
    EXPECT_TRUE(edit->paintDocument(0, 0).isNull());
}

TEST_F(RichEdit, InsertedTableHasTheAskedShape)
{
    edit->Clear();
    for (const int padding : {0, 4}) {
        rich::TableLook look;
        look.cellPadding = padding;
        look.borderWidth = 0;
        edit->insertTable(3, 2, look);
        // A table found here means that insertion leaves the cursor inside the new table.
        QTextTable* table = edit->textCursor().currentTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows(), 3);
        EXPECT_EQ(table->columns(), 2);
        EXPECT_EQ(table->format().cellPadding(), padding);
        EXPECT_EQ(table->format().border(), 0);
        // Leaves the table, so the second one is not nested in a cell of the first.
        edit->moveCursor(QTextCursor::End);
    }
}

} // namespace
