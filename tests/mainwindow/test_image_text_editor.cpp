// The image-text editor windows on a model without a main window: the
// document file they keep for the area, the page preview and WorkBitmap,
// the file commands with scripted dialogs, and the boxes that drive the
// editor.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>

#include "clockmedia/media_area_rules.h"
#include "editor_window_fixture.h"
#include "generate/rich_areas.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/richtext/document_file.h"
#include "platform/widgets/dialogs.h"
#include "platform/work_bitmaps.h"
#include "support/model_fixture.h"
#include "window/text/image_text_editor.h"
#include "window/text/table_size_dialog.h"

namespace fs = std::filesystem;
using qm::test::readFile;
using qm::test::writeFile;

namespace {

// Every area set up by area() starts with this path; opening the editor on it leads to a default
// document name under DocumentsDir.
constexpr char kImageTextPlaceholder[] = "C:\\321123.bmp";
// The alpha byte is part of the value, so a compared pixel must be opaque as well as blue.
constexpr QRgb kImageTextBlue = 0xFF0000FF;

// Fixture that makes area 2 the current one and gives it an image-text type. The tests build the
// editor window directly through open(), script its dialogs in advance through the inherited
// dialogs object, and then judge the area's stored file name, the bytes on disk and the window's
// state.
class ImageTextEditor : public qm::test::EditorWindowFixture {
protected:
    void SetUp() override
    {
        EditorWindowFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // set-up would carry on with a half-built model.
        if (HasFatalFailure())
            return;
        fs::create_directories(DocumentsDir);
        // Must stay the index that file(), area() and the tests use in the Area arrays, which is 2
        // throughout.
        CurAreaNo = 2;
        CurAreaName = G("图文/1");
        UILanguage = 1;
        area(64, 32, 1);
    }

    static TjiemuProp& program() { return currentProgram(); }
    // Returns a reference into the model, so assigning to file() redirects the area. filePath()
    // converts the stored form afresh on each call and therefore follows such a change at once.
    static std::string& file() { return program().AreaFile[2]; }
    static fs::path filePath() { return qm::paths::fromStored(file()); }

    // Besides the sizes this puts the placeholder back, so a second call in a test also detaches
    // the area from the document it had.
    static void area(int width, int height, int border)
    {
        TjiemuProp& j = program();
        j.AreaType[2] = STypeImageText;
        j.AreaWidth[2] = width;
        j.AreaHeight[2] = height;
        j.AreaBorderHeight[2] = border;
        j.AreaFile[2] = kImageTextPlaceholder;
    }

    // Prepares the window and calls FormShow directly, without show(); a test that needs real
    // layout sizes must show the window itself. The caller closes with done(0), which is the step
    // that writes changes and runs the hand-back.
    std::unique_ptr<TImageTextEditor> open(bool advanced = false)
    {
        std::unique_ptr<TImageTextEditor> form;
        auto back = [this] { ++handBacks; };
        if (advanced)
            form = std::make_unique<TForm5>(tableDialog, back);
        else
            form = std::make_unique<TForm3>(tableDialog, back);
        qm::window::prepareImageTextEditor(*form);
        form->FormShow();
        return form;
    }

    // Appends at the end of the document, whatever it already holds: "first" on disk plus "second"
    // typed gives "firstsecond". textCursor() returns a copy, so moving it to the end does not
    // move the editor's own caret.
    static void type(TImageTextEditor& form, const char* utf8)
    {
        QTextCursor cursor = form.RichViewEdit1->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString::fromUtf8(utf8));
    }

    // Loads the file into a separate editor, so the result shows what is on disk and not what an
    // open window still holds in memory.
    static std::string textOf(const fs::path& path)
    {
        qm::TRichViewEdit editor;
        std::string error;
        EXPECT_TRUE(editor.LoadFile(path, &error)) << error;
        return editor.toPlainText().toStdString();
    }

    // An area whose document holds a text, written by an earlier opening.
    void areaWithDocument(const char* utf8)
    {
        // Afterwards the area's file names the new document, so the next open() loads it. A failed
        // ASSERT here leaves only this helper, and the calling test goes on.
        auto form = open();
        type(*form, utf8);
        form->done(0);
        ASSERT_EQ(textOf(filePath()), utf8);
    }

    // The windows work on this one dialog and do not own it; as a fixture member it outlives the
    // windows that are local to a test.
    TF_TABLE_SIZE tableDialog;
    // Raised by the callback given to each window, so a test can check that closing handed control
    // back exactly once.
    int handBacks = 0;
};

TEST_F(ImageTextEditor, AnAreaWithoutDocumentGetsACleanedDefaultNameWrittenOnClosing)
{
    // Runs the complete cycle, closing included, so the file, the edit mode and the hand-back can
    // be checked as soon as it returns.
    qm::window::openImageTextEditor(false, tableDialog, nullptr, [this] { ++handBacks; });
    ASSERT_EQ(dialogs.forms().size(), 1u);
    EXPECT_EQ(dialogs.forms()[0].name, "Form3");
    EXPECT_EQ(EditMode, kProgrammode);
    EXPECT_EQ(handBacks, 1);
    // "/" in the area's name cannot make a folder.
    EXPECT_EQ(filePath(), fs::path(DocumentsDir) / qm::gbk::toUtf8(G("图文_1-0-1-2.vmf")));
    EXPECT_TRUE(fs::exists(filePath()));
    EXPECT_EQ(textOf(filePath()), "");
}

TEST_F(ImageTextEditor, PreviewPagesCarryBlueLinesAndTheWorkBitmapNone)
{
    auto form = open();
    // The panel names the height before the width: the area is 64 wide and 32 high.
    EXPECT_EQ(form->StatusBar1->panelText(0), G("分区大小:32*64"));
    EXPECT_EQ(form->RichViewEdit1->Width(), 80);
    // The border of 1 is taken off both sides: 64 - 2 * 1 = 62 columns for the text. By the same
    // rule a page has 32 - 2 = 30 rows.
    EXPECT_EQ(form->RichViewEdit1->formatWidth(), 62);

    // A height of 61 is one row more than two pages of 30, so the preview has to round up to three
    // pages, 90 rows in all.
    QImage picture(40, 61, QImage::Format_RGB32);
    picture.fill(Qt::white);
    form->RichViewEdit1->insertPicture(picture);
    ASSERT_EQ(form->RichViewEdit1->DocumentHeight(), 61);
    form->ToolButton2Click();   // Save, then the preview

    EXPECT_EQ(form->pageImageHeight, 90);
    EXPECT_EQ(program().AreaStripLength[2], 90);
    const QImage& shown = form->Image1->Picture();
    ASSERT_EQ(shown.height(), 90);
    // The blue line is the last row of each 30-row page: 29, 59 and 89. The columns probe the left
    // edge, the middle and the right edge of the 62 columns.
    for (const int y : {29, 59, 89})
        for (const int x : {0, 20, 61})
            EXPECT_EQ(shown.pixel(x, y), kImageTextBlue) << x << "," << y;
    // The row just above the line keeps the content's colour, so the line is one pixel thick.
    EXPECT_NE(shown.pixel(20, 28), kImageTextBlue);

    std::string error;
    // Reads the bitmap back from the work directory, so the check covers the file that was written
    // and not the preview image in memory.
    const QImage work = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, 2)), &error);
    ASSERT_FALSE(work.isNull()) << error;
    EXPECT_EQ(work.height(), 90);
    // Setting the alpha bits makes the comparison depend on the colour alone. ASSERT stops at the
    // first blue pixel instead of reporting each one.
    for (int y = 0; y < work.height(); ++y)
        for (int x = 0; x < work.width(); ++x)
            ASSERT_NE(work.pixel(x, y) | 0xFF000000, kImageTextBlue) << x << "," << y;

    form->zoomClick(3);   // "放大4倍"
    // Index 3 shows the pages at five times their size, so 90 rows become 450.
    EXPECT_EQ(form->Image1->height(), 5 * 90);
    EXPECT_EQ(form->Image1->width(), 5 * form->pageImageWidth);
}

TEST_F(ImageTextEditor, SaveAsWritesAndAdoptsTheChosenFileWithTheFiltersExtension)
{
    areaWithDocument("first");
    const fs::path old = filePath();
    const std::string oldBytes = readFile(old);
    const fs::path dir(DocumentsDir);
    // One scripted answer of the save dialog: the name typed, the filter chosen, the file that
    // must result, and the text it must begin with, or null where the beginning is not checked.
    struct Case {
        std::string answer;
        int filter;
        fs::path written;
        const char* head;
    };
    // A name with an extension is kept. A bare name takes the extension of the filter, so "bare"
    // with filter 1 becomes "bare.vmf" and "word" with filter 2 becomes "word.rtf".
    for (const Case& c : {Case{(dir / "x.vmf").string(), 1, dir / "x.vmf", nullptr},
                          Case{(dir / "bare").string(), 1, dir / "bare.vmf", nullptr},
                          Case{(dir / "word").string(), 2, dir / "word.rtf", "{\\rtf"}}) {
        auto form = open();
        type(*form, "second");
        dialogs.answerFile(c.answer, c.filter);
        ASSERT_TRUE(form->SaveAs());
        EXPECT_EQ(filePath(), c.written);
        EXPECT_EQ(form->StatusBar1->panelText(2), file());
        EXPECT_EQ(textOf(c.written), "firstsecond");
        if (c.head) {
            EXPECT_EQ(readFile(c.written).rfind(c.head, 0), 0u);
        }
        // The edit goes only into the chosen file; the document the area had before keeps its
        // bytes.
        EXPECT_EQ(readFile(old), oldBytes);
        form->done(0);
        // Must come after done(0), because closing can write to the file the area names. Pointing
        // back to the old document lets the next case start from "first" again.
        file() = qm::paths::toStored(old).value();
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(ImageTextEditor, AFailedOpenKeepsTheDocumentAndTheAreasFile)
{
    areaWithDocument("kept");
    const std::string stored = file();
    const std::string bytes = readFile(filePath());
    const fs::path bad = fs::path(DocumentsDir) / "bad.rtf";
    // The content lacks the RTF header, so the loader refuses it although the extension fits the
    // filter.
    writeFile(bad, "plain words, not rich text");
    for (const bool advanced : {false, true}) {
        // Drops the boxes of the previous pass, so the count of one below holds for each window.
        dialogs.clear();
        auto form = open(advanced);
        dialogs.answerFile(bad.string(), 2);
        form->ToolButton1Click();
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        const qm::MessageBoxRequest& box = dialogs.boxes()[0].request;
        EXPECT_EQ(box.text, SFileReadError);
        // Both windows show the same text, but the basic one uses a plain box that repeats the
        // text as its title, while the advanced one uses an error box.
        EXPECT_EQ(box.kind, advanced ? qm::BoxKind::Error : qm::BoxKind::Plain);
        if (!advanced) {
            EXPECT_EQ(box.title, SFileReadError);
        }
        // The area must not be redirected to a file that could not be read, or the close below
        // would write into it.
        EXPECT_EQ(file(), stored);
        EXPECT_EQ(form->RichViewEdit1->toPlainText().toStdString(), "kept");
        form->done(0);
        EXPECT_EQ(textOf(filePath()), "kept");
    }
}

TEST_F(ImageTextEditor, AnUnreadableAreaDocumentIsNotOverwrittenUntilTheOperatorEdits)
{
    // Set before the file is written, because filePath() on the next line derives from it.
    file() = qm::paths::toStored(fs::path(DocumentsDir) / "broken.RTF").value();
    writeFile(filePath(), "plain words");
    auto form = open();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
    form->done(0);
    // The editor holds nothing of the unreadable content, so writing on an unedited close would
    // replace the operator's file with an empty document.
    EXPECT_EQ(readFile(filePath()), "plain words");
    EXPECT_EQ(handBacks, 1);

    // An edit is the operator's decision: closing then writes.
    auto again = open();
    type(*again, "new");
    again->done(0);
    // Only "new" is expected, since none of the old words could be loaded into the editor.
    EXPECT_EQ(textOf(filePath()), "new");
}

TEST_F(ImageTextEditor, AFailedWriteIsReportedAndTheDocumentStaysModified)
{
    // A regular file standing where the path needs a folder makes the write fail without relying
    // on access rights.
    const fs::path blocker = fs::path(DocumentsDir) / "plain-file";
    writeFile(blocker, "x");
    auto form = open();
    // Changed only after open(), so the opening itself succeeds and the failure belongs to Save()
    // alone.
    file() = qm::paths::toStored(blocker / "doc.vmf").value();
    // Cleared first so that the last check can tell whether the failed save asked for new page
    // images.
    form->PageImagePending = 0;
    type(*form, "text");
    EXPECT_FALSE(form->Save());
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.text, SFileReadError);
    // Staying modified matters: the text exists only in the window, and a later save or close must
    // still see it as unsaved.
    EXPECT_TRUE(form->RichViewEdit1->Modified());
    EXPECT_EQ(form->PageImagePending, 0);
}

TEST_F(ImageTextEditor, NewThenClosingWritesAnEmptyDocumentIntoTheAreasFile)
{
    areaWithDocument("old");
    const fs::path path = filePath();
    auto form = open();
    // Emptying the document keeps the area's file name and counts as a change, so the close
    // overwrites "old" with an empty document.
    form->ToolButton11Click();
    form->done(0);
    EXPECT_EQ(filePath(), path);
    EXPECT_EQ(textOf(path), "");
}

TEST_F(ImageTextEditor, AnInsertedTableHasTheWindowsPadding)
{
    for (const bool advanced : {false, true}) {
        auto form = open(advanced);
        // Queued before the click, because the button runs the dialog modally and the script has
        // to be ready to answer it. Only OK is pressed, so the dialog's default size is used.
        dialogs.answerForm([](QDialog& d) {
            auto& dialog = dynamic_cast<TF_TABLE_SIZE&>(d);
            dialog.bok->Click();
            return dialog.modalResult();
        });
        form->ToolButton64->click();
        QTextTable* table = form->RichViewEdit1->textCursor().currentTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->format().cellPadding(), advanced ? 4 : 0);

        form->insertRow(true);
        form->insertColumn(false);
        // One row and one column were added, so the untouched dialog had produced a table of 2 by
        // 2.
        EXPECT_EQ(table->rows(), 3);
        EXPECT_EQ(table->columns(), 3);
        form->deleteTable();
        EXPECT_EQ(form->RichViewEdit1->textCursor().currentTable(), nullptr);
        // A table is a child frame of the root frame, so this proves it is gone from the document
        // and that the caret has not merely left it.
        EXPECT_TRUE(form->RichViewEdit1->document()->rootFrame()->childFrames().isEmpty());
    }
}

// Every column of a new table can be typed into and seen in the editor,
// also in an area narrower than the table (the editor grows wider than the
// area, as it does for text).
TEST_F(ImageTextEditor, EmptyTableColumnsHaveAWidthAndTabMovesBetweenCells)
{
    // Three columns of at least 16 pixels need 48, which fits into 192 but not into 32; the second
    // width forces the editor to grow.
    for (const int width : {192, 32}) {
        SCOPED_TRACE(width);
        area(width, 32, 1);
        auto form = open();
        dialogs.answerForm([](QDialog& d) {
            auto& dialog = dynamic_cast<TF_TABLE_SIZE&>(d);
            dialog.SpinEdit1->setValue(3);
            dialog.SpinEdit2->setValue(3);
            dialog.bok->Click();
            return dialog.modalResult();
        });
        form->ToolButton64->click();
        qm::TRichViewEdit& edit = *form->RichViewEdit1;
        QTextTable* table = edit.textCursor().currentTable();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->columns(), 3);
        // The viewport gets its real width only once the window is shown and its events are
        // handled; the measurements below depend on it.
        form->show();
        QApplication::processEvents();
        QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
        for (int c = 0; c < 3; ++c) {
            const QTextBlock block = table->cellAt(0, c).firstCursorPosition().block();
            const QRectF cell = layout->blockBoundingRect(block);
            // At least one LED character of 16, inside what the editor shows.
            EXPECT_GE(cell.width(), 16.0) << "column " << c;
            EXPECT_LE(cell.right(), edit.viewport()->width()) << "column " << c;
        }

        // Fetches the caret anew on each call, as textCursor() returns a copy that would not
        // follow the key presses.
        const auto cellOfCaret = [&] {
            const QTextTableCell cell = table->cellAt(edit.textCursor());
            return std::pair{cell.row(), cell.column()};
        };
        QTest::keyClick(&edit, Qt::Key_Tab);
        EXPECT_EQ(cellOfCaret(), std::pair(0, 1));
        QTest::keyClicks(&edit, "ab");
        // From (0, 1) the first Tab goes to (0, 2) and the second wraps to the start of the next
        // row, (1, 0). Shift+Tab then goes back across the row end to (0, 2).
        QTest::keyClick(&edit, Qt::Key_Tab);
        QTest::keyClick(&edit, Qt::Key_Tab);
        EXPECT_EQ(cellOfCaret(), std::pair(1, 0));
        QTest::keyClick(&edit, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(cellOfCaret(), std::pair(0, 2));
        // The keys only move the caret; none of them may leave a tab character in a cell.
        EXPECT_FALSE(edit.toPlainText().contains(QLatin1Char('\t')));
        EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("ab"));
    }
}

TEST_F(ImageTextEditor, LineSpacingStaysWhenTheTopOffsetChanges)
{
    auto form = open();
    type(*form, "abc");
    form->SpinEdit1->setValue(600);
    form->SpinEdit2->setValue(5);
    // SpinEdit1 drives the line spacing and SpinEdit2 the top margin; changing the second must not
    // reset the first, either in its box or in the paragraph.
    EXPECT_EQ(form->SpinEdit1->Value(), 600);
    EXPECT_EQ(form->RichViewEdit1->CurParaStyle().lineSpacing, 600);
    EXPECT_EQ(form->RichViewEdit1->TopMargin(), 5);
    // Showing the caret's style shows the same values.
    form->RichViewEdit1CurTextStyleChanged();
    EXPECT_EQ(form->SpinEdit1->Value(), 600);
    EXPECT_EQ(form->SpinEdit2->Value(), 5);
}

TEST_F(ImageTextEditor, TheBoxesTakeSizesOnEnterAndTheSpinBoxesNoTypedKeys)
{
    auto form = open();
    type(*form, "abc");
    form->RichViewEdit1->selectAll();
    // The order matters: "20" sets the size, then "big", which is no number, must leave the 20 in
    // force.
    for (const char* text : {"20", "big"}) {
        form->cmbFontSize->setText(text);
        QTest::keyClick(form->cmbFontSize->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(form->RichViewEdit1->CurTextStyle().size, 20) << text;
    }
    for (qm::TSpinEdit* spin : {form->SpinEdit1, form->SpinEdit2}) {
        const int before = spin->Value();
        // With the whole text selected, accepted keys would replace the value by 60, so an
        // unchanged value shows that typing is ignored. The Up key still steps it.
        spin->selectAll();
        QTest::keyClicks(spin, "60");
        EXPECT_EQ(spin->Value(), before);
        QTest::keyClick(spin, Qt::Key_Up);
        EXPECT_EQ(spin->Value(), before + spin->singleStep());
    }
}

TEST_F(ImageTextEditor, PicturesAndColoursComeThroughTheDialogs)
{
    auto form = open();
    const fs::path png = fs::path(DocumentsDir) / "p.png";
    QImage picture(10, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(png.string())));
    dialogs.answerFile(png.string());
    form->insertPictureClick();
    // The line holding the picture may be taller than the picture itself, hence at least 40 and
    // not exactly 40.
    EXPECT_GE(form->RichViewEdit1->DocumentHeight(), 40);

    // A file that is no picture is reported and inserts nothing.
    const fs::path notPicture = fs::path(DocumentsDir) / "n.png";
    writeFile(notPicture, "text");
    dialogs.answerFile(notPicture.string());
    const int height = form->RichViewEdit1->DocumentHeight();
    form->insertPictureClick();
    EXPECT_EQ(form->RichViewEdit1->DocumentHeight(), height);
    // Counts the boxes of the whole test, so it also shows that inserting the valid picture raised
    // none.
    EXPECT_EQ(dialogs.boxes().size(), 1u);

    dialogs.answerColor(0x00FF00);
    form->textColourClick();
    EXPECT_EQ(form->RichViewEdit1->CurTextStyle().color, 0x00FF00u);
}

// Text pasted with Ctrl+V right after a picture (or before one, at the
// start) takes the picture's format at the caret; it is saved as the text
// it is, as typed text is, and reaches the card so.
TEST_F(ImageTextEditor, PastedTextNextToAPictureIsSavedAsText)
{
    // The place of the caret and the kind of clipboard content for one run; the name labels
    // failures through SCOPED_TRACE.
    struct Case {
        const char* name;
        bool inCell;
        bool atStart;
        bool rich;
    };
    const Case cases[] = {
        {"after a picture", false, false, false},
        {"before a picture, at the start", false, true, false},
        {"after a picture in a table cell", true, false, false},
        {"rich text after a picture", false, false, true},
        {"rich text in a table cell", true, false, true},
    };
    QImage picture(8, 12, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The area's document as saved and reopened, and what the card gets of it.
    const auto edit = [&](const Case& c, bool paste) {
        // Gives the area the placeholder again, so each run starts without a document of its own.
        area(64, 32, 1);
        auto form = open();
        qm::TRichViewEdit& editor = *form->RichViewEdit1;
        if (c.inCell)
            editor.insertTable(1, 2, qm::rich::TableLook{});
        editor.insertPicture(picture);
        if (c.atStart)
            QTest::keyClick(&editor, Qt::Key_Home);
        if (paste) {
            // The clipboard takes ownership of the object, so it is not deleted here.
            auto* mime = new QMimeData;
            mime->setText(QStringLiteral("7 seven"));
            if (c.rich)
                mime->setHtml(QStringLiteral("<b>7 seven</b>"));
            QApplication::clipboard()->setMimeData(mime);
            QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            // Typing has no markup, so bold is switched on first to match the pasted <b> text.
            if (c.rich)
                editor.applyBold(true);
            QTest::keyClicks(&editor, "7 seven");
        }
        form->done(0);
        // Loaded from disk after the close, so a picture format wrongly kept on the text would
        // show up as it was saved.
        qm::rich::RichDocument reopened;
        std::string error;
        EXPECT_TRUE(qm::rich::loadDocument(filePath(), &reopened, &error)) << error;
        const auto card = qm::generate::renderRichAreaForCard(program(), {0, 1, 2}, qm::generate::RichRoad::Pages);
        EXPECT_TRUE(card.ok()) << card.refusal;
        // The next opening starts from an empty document.
        fs::remove(filePath());
        return std::pair{reopened.content(), card.picture};
    };
    // The runs of the document's paragraphs, cells included: "P" a picture,
    // else the text.
    const auto runsOf = [](const qm::rich::RichContent& content) {
        std::vector<std::string> out;
        // A std::function, because the walk calls itself for the blocks inside each table cell,
        // which a plain lambda cannot do by name.
        const std::function<void(const std::vector<qm::rich::Block>&)> walk = [&](const auto& blocks) {
            for (const qm::rich::Block& block : blocks) {
                if (block.table)
                    for (const qm::rich::Cell& cell : block.table->cells)
                        walk(cell.blocks);
                for (const qm::rich::Run& run : block.runs)
                    out.push_back(run.isPicture ? std::string("P") : run.text.toStdString());
            }
        };
        walk(content.blocks);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [pasted, pastedCard] = edit(c, true);
        const auto [typed, typedCard] = edit(c, false);
        const std::vector<std::string> expected =
            c.atStart ? std::vector<std::string>{"7 seven", "P"} : std::vector<std::string>{"P", "7 seven"};
        EXPECT_EQ(runsOf(pasted), expected);
        // Plain pasted text must give exactly the same document as typed text. Rich text is only
        // required to be bold here, and its look is compared through the card picture below.
        if (!c.rich)
            EXPECT_EQ(pasted, typed);
        else
            EXPECT_TRUE(pasted.textStyles.back().bold);
        // Two null images compare equal, so without this check a rendering that failed both times
        // would pass.
        ASSERT_FALSE(pastedCard.isNull());
        EXPECT_EQ(pastedCard, typedCard);
    }
}

TEST_F(ImageTextEditor, WindowsDifferInMenusSizesAndCaptions)
{
    auto basic = open(false);
    auto advanced = open(true);
    EXPECT_EQ(basic->Caption(), G("基本图文编辑"));
    EXPECT_EQ(advanced->Caption(), G("高级图文混合编辑"));
    EXPECT_EQ(basic->cmbFontSize->item(0), "9");
    EXPECT_EQ(advanced->cmbFontSize->item(0), "8");
    EXPECT_EQ(advanced->cmbFontSize->Text(), "8");
    // The basic window has no find button at all, so code shared by both windows has to test the
    // pointer before using it.
    EXPECT_EQ(basic->findButton, nullptr);
    ASSERT_NE(advanced->findButton, nullptr);
    // The basic window does own menu objects, but their actions are hidden; an existing menu is
    // therefore no sign that the operator can reach it.
    for (auto* menu : basic->menus)
        EXPECT_FALSE(menu->menu()->menuAction()->isVisible());
    for (auto* menu : advanced->menus)
        EXPECT_TRUE(menu->menu()->menuAction()->isVisible());
}

TEST_F(ImageTextEditor, FindAndReplaceInTheAdvancedWindow)
{
    auto form = open(true);
    type(*form, "ab-ab-ab");
    // Replacing asks twice and the answers are used in the order queued: first the text to find,
    // then its replacement.
    dialogs.answerForm([](QDialog& d) {
        auto& query = dynamic_cast<TextQuery&>(d);
        query.Edit1->setText("ab");
        return qm::ModalResult::Ok;
    });
    dialogs.answerForm([](QDialog& d) {
        auto& query = dynamic_cast<TextQuery&>(d);
        query.Edit1->setText("x");
        return qm::ModalResult::Ok;
    });
    form->replaceButton->click();
    // A single click replaces all three occurrences, not only the next one.
    EXPECT_EQ(form->RichViewEdit1->toPlainText().toStdString(), "x-x-x");
    // A hit is left selected in the editor, which the next line reads back; a text that no longer
    // occurs returns false.
    EXPECT_TRUE(form->findText("x"));
    EXPECT_EQ(form->RichViewEdit1->textCursor().selectedText().toStdString(), "x");
    EXPECT_FALSE(form->findText("ab"));
}

} // namespace
