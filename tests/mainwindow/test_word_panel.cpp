// The word panel of rich-text areas in a real window: the document file an
// area gets, the subtitle editor's saves and renderings, its formatting
// commands and what the record and the work bitmap keep.

#include <gtest/gtest.h>
#include <QStyleOptionButton>
#include <QStyle>
#include <QRadioButton>
#include <QPushButton>
#include <QApplication>

#include <algorithm>

#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "canvas_window.h"
#include "operator_steps.h"
#include "window/canvas/screen_panel.h"
#include "clockmedia/media_area_rules.h"
#include "generate/preview_generation.h"
#include "image/classic_build.h"
#include "window/main/editor_renderers.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "platform/widgets/rich_edit.h"
#include "platform/work_bitmaps.h"
#include "window/dock_parts.h"
#include "platform/widgets/skins.h"
#include "support/fifo_watch.h"
#include "support/model_fixture.h"
#include "window/text/image_text_editor.h"
#include "window/text/word_panel.h"
#include "text/rich_render.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/text/word_panel_parts.h"
#include "window/preview/preview_commands.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSubtitleType = 3;
constexpr int kImageTextType = 5;

class WordPanelWindow : public qm::test::CanvasWindow {
protected:
    void SetUp() override
    {
        CanvasWindow::SetUp();
        if (HasFatalFailure())
            return;
        f().setRenderers(std::make_unique<EditorRenderers>(f().panels));
        BrowseMode = 0;
        fs::create_directories(DocumentsDir);
    }

    void TearDown() override
    {
        CurCell = nullptr;
        CanvasWindow::TearDown();
    }

    // One area of the kind, 64 x 32, shown and current.
    TCellBmp* makeArea(int type, const std::string& name = "area-1")
    {
        screens(1, 128, 32);
        area(1, type, name, 0, 0, 64, 32);
        show(1);
        TCellBmp* c = cell(name);
        EXPECT_NE(c, nullptr);
        CurCell = c;
        CurAreaName = name;
        CurAreaNo = 1;
        return c;
    }

    static TjiemuProp& program() { return ScreenProps[0].Programs[1]; }
    static fs::path documents() { return fs::path(DocumentsDir); }
    static QImage workBitmap()
    {
        std::string error;
        return qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, 1)), &error);
    }

    // A template document holding one red "AB".
    static void writeTemplate()
    {
        qm::rich::RichDocument doc;
        doc.appendText(QStringLiteral("AB"), qm::rich::normalTextStyle());
        std::string error;
        ASSERT_TRUE(qm::rich::saveDocument(documents() / "VMUntitled.vmf", doc, &error)) << error;
    }

    // The operator types at the end of the document and, unless told
    // otherwise, pauses long enough for the document to be written.
    void type(const char* text, bool pause = true)
    {
        f().wordPanel->RichViewEdit2->setFocus();
        f().wordPanel->RichViewEdit2->moveCursor(QTextCursor::End);
        QTest::keyClicks(f().wordPanel->RichViewEdit2, QString::fromUtf8(text));
        if (pause)
            clock.advance(kPauseMs);
    }

    static QString savedText(int a = 1)
    {
        qm::rich::RichDocument doc;
        std::string error;
        if (!qm::rich::loadDocument(qm::paths::fromStored(program().AreaFile[a]), &doc, &error))
            return QStringLiteral("(none: %1)").arg(QString::fromStdString(error));
        return doc.textDocument()->toPlainText();
    }

    // The renderer's picture of area a's saved document.
    static QImage renderedFromFile(int a = 1)
    {
        qm::rich::RichDocument doc;
        std::string error;
        EXPECT_TRUE(qm::rich::loadDocument(qm::paths::fromStored(program().AreaFile[a]), &doc, &error)) << error;
        return qm::richarea::renderRichArea(qm::richarea::richInputFromRecord(program(), a, doc.items()))
            .picture.convertToFormat(QImage::Format_RGB32);
    }

    static QImage workBitmapOf(int a)
    {
        std::string error;
        return qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, a)), &error)
            .convertToFormat(QImage::Format_RGB32);
    }

    // Comfortably longer than the editor's pause before it writes.
    static constexpr int kPauseMs = 2000;
};

TEST_F(WordPanelWindow, ASubtitleAreaGetsItsDocumentFromTheTemplate)
{
    writeTemplate();
    makeArea(kSubtitleType, "Sub/1");
    // The area's name is cleaned before it becomes a file name.
    const fs::path expected = documents() / "Sub_1-0-1-1.vmf";
    EXPECT_EQ(qm::paths::fromStored(program().AreaFile[1]), expected);
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_TRUE(f().wordPanel->Panel33->isVisibleTo(f().wordPanel->TW_Panel));
    EXPECT_EQ(f().wordPanel->RichViewEdit2->toPlainText(), QStringLiteral("AB"));
    EXPECT_GT(program().AreaPages[1], 0);
}

// The style bar's small buttons show their captions whole in every skin:
// "A+" was cut to its right half where a skin pads its buttons.
TEST_F(WordPanelWindow, TheSmallButtonsShowTheirCaptionsWholeInEverySkin)
{
    struct NoSkinAfter {
        ~NoSkinAfter() { qApp->setStyleSheet(QString()); }
    } noSkinAfter;
    makeArea(kSubtitleType);
    const auto skins = f().docks->bsSkinRadioGroup1->findChildren<QRadioButton*>();
    ASSERT_EQ(skins.size(), qm::kSkinCount);
    for (QRadioButton* skin : skins) {
        SCOPED_TRACE(skin->text().toStdString());
        QTest::mouseClick(skin, Qt::LeftButton, {}, QPoint(4, skin->height() / 2));
        ASSERT_TRUE(skin->isChecked());
        QApplication::processEvents();
        for (const char* name : {"rvGrow", "rvShrink", "rvCut"}) {
            auto* button = f().wordPanel->Panel33->findChild<QPushButton*>(name);
            ASSERT_NE(button, nullptr) << name;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            // The width the button asks its row for (and may take).
            option.rect.setWidth(std::min(button->maximumWidth(), button->sizeHint().width()));
            const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            EXPECT_GE(inside.width(), button->fontMetrics().horizontalAdvance(button->text())) << name;
        }
    }
}

TEST_F(WordPanelWindow, AnImageTextAreaIsPaintedWithoutWritingADocument)
{
    writeTemplate();
    makeArea(kImageTextType);
    EXPECT_TRUE(qm::paths::isPlaceholder(program().AreaFile[1]));
    EXPECT_FALSE(f().wordPanel->Panel33->isVisibleTo(f().wordPanel->TW_Panel));
    EXPECT_TRUE(f().wordPanel->BitBtn1->isVisibleTo(f().wordPanel->TW_Panel));
    const QImage page = workBitmap();
    EXPECT_EQ(page.width(), 64);
    EXPECT_EQ(page.height() % 32, 0);
    EXPECT_EQ(program().AreaPages[1], page.height() / 32);
}

TEST_F(WordPanelWindow, EveryEditSavesTheDocumentAndRendersTheWorkBitmap)
{
    makeArea(kSubtitleType);
    ASSERT_TRUE(qm::paths::isPlaceholder(program().AreaFile[1]));   // no template
    type("HELLO");
    const fs::path file = qm::paths::fromStored(program().AreaFile[1]);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(f().wordPanel->RichViewEdit2->Modified());

    // The work bitmap is the renderer's picture of the saved document.
    qm::rich::RichDocument saved;
    std::string error;
    ASSERT_TRUE(qm::rich::loadDocument(file, &saved, &error)) << error;
    const qm::richarea::RichAreaOutput expected =
        qm::richarea::renderRichArea(qm::richarea::richInputFromRecord(program(), 1, saved.items()));
    const QImage page = workBitmap();
    ASSERT_FALSE(expected.picture.isNull());
    EXPECT_EQ(page.convertToFormat(QImage::Format_RGB32), expected.picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(program().AreaPages[1], expected.pages);
}

TEST_F(WordPanelWindow, AKeystrokeRendersAtOnceAndWritesOnceTheTypingPauses)
{
    makeArea(kSubtitleType, G("字幕"));
    type("AB");
    ASSERT_EQ(savedText(), QStringLiteral("AB"));
    const QImage before = workBitmapOf(1);

    // The keystrokes show at once; the files wait for the pause.
    type("CD", false);
    EXPECT_TRUE(f().wordPanel->RichViewEdit2->Modified());
    EXPECT_EQ(savedText(), QStringLiteral("AB"));
    EXPECT_EQ(workBitmapOf(1), before);

    clock.advance(kPauseMs);
    EXPECT_FALSE(f().wordPanel->RichViewEdit2->Modified());
    EXPECT_EQ(savedText(), QStringLiteral("ABCD"));
    EXPECT_EQ(workBitmapOf(1), renderedFromFile(1));
    EXPECT_NE(workBitmapOf(1), before);
}

TEST_F(WordPanelWindow, WhatWasTypedIsWrittenAtOnceWhenTheOperatorMovesOn)
{
    // Each way of moving on from the area, right after a keystroke.
    struct Case {
        const char* what;
        std::function<void()> moveOn;
    };
    const Case cases[] = {
        {"another area clicked in the tree",
         [this] {
             items().select(programNode(1)->Item(1));
             f().RzCheckTree1MouseDown(f().self());
         }},
        {"another area's cell pressed", [this] { QTest::mousePress(cell(G("字幕乙")), Qt::LeftButton); }},
        {"the project saved, as the download, the export and the close do",
         [this] { EXPECT_TRUE(f().saveProjectTo((root() / "工程" / "广告.vmp").string())); }},
        {"the preview generated",
         [this] {
             try {
                 (void)f().panels.preview->Tbrowse(1);
             } catch (const std::exception&) {
                 // What the preview makes of the screen is not asked here.
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens(1, 256, 32);
        area(1, kSubtitleType, G("字幕甲"), 0, 0, 64, 32);
        area(1, kSubtitleType, G("字幕乙"), 64, 0, 64, 32);
        fs::create_directories(root() / "工程");
        show(1);
        screen().selectfenquindex(G("字幕甲"));
        CurAreaName = G("字幕甲");
        CurAreaNo = 1;
        CurTreeNode = programNode(1)->Item(0);
        f().panels.word->ShowFilename(2, 0);
        EditMode = kKeymode;
        type("XY", false);
        c.moveOn();
        EXPECT_EQ(savedText(1), QStringLiteral("XY"));
        EXPECT_EQ(workBitmapOf(1), renderedFromFile(1));
        // The pause that follows writes nothing over the other area.
        clock.advance(kPauseMs);
        EXPECT_EQ(savedText(1), QStringLiteral("XY"));
        EXPECT_NE(savedText(2), QStringLiteral("XY"));
    }
}

TEST_F(WordPanelWindow, TypingNeverWritesADocumentOverAFileThatIsNone)
{
    // A project file may name any file as a subtitle's document: a text
    // file, a folder named like a document. Typing writes the document to
    // the area's default name instead, stores that name and says so.
    const fs::path desk = root() / "桌面";
    fs::create_directories(desk / "文件夹.vmf");
    const fs::path notes = desk / "说明.txt";
    qm::test::writeFile(notes, "原来的文字");
    for (const fs::path& stray : {notes, desk / "文件夹.vmf"}) {
        SCOPED_TRACE(stray.string());
        screens(1, 128, 32);
        area(1, kSubtitleType, G("字幕"), 0, 0, 64, 32);
        program().AreaFile[1] = G(stray.string());
        show(1);
        CurCell = cell(G("字幕"));
        CurAreaName = G("字幕");
        CurAreaNo = 1;
        EditMode = kKeymode;
        f().screenPanel->Memo1->setLines({});
        type("X");
        const std::string given = "Documents/" + G("字幕-0-1-1.vmf");
        EXPECT_EQ(program().AreaFile[1], given);
        EXPECT_TRUE(fs::is_regular_file(documents() / "字幕-0-1-1.vmf"));
        EXPECT_EQ(qm::test::readFile(notes), "原来的文字");
        EXPECT_TRUE(fs::is_directory(desk / "文件夹.vmf"));
        const std::vector<std::string> log = f().screenPanel->Memo1->Lines();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find(G(stray.string())), std::string::npos);
        EXPECT_NE(log.back().find(given), std::string::npos);
        fs::remove(documents() / "字幕-0-1-1.vmf");
    }
    // A document file stays the area's document, whatever its letter case.
    const fs::path own = desk / "通知.RTF";
    program().AreaFile[1] = G(own.string());
    f().screenPanel->Memo1->setLines({});
    f().wordPanel->RichViewEdit2->setModified(true);
    EXPECT_TRUE(f().panels.word->Save());
    EXPECT_EQ(program().AreaFile[1], G(own.string()));
    EXPECT_TRUE(fs::is_regular_file(own));
    EXPECT_TRUE(f().screenPanel->Memo1->Lines().empty());
}

TEST_F(WordPanelWindow, LineSpacingAndItsDisplay)
{
    makeArea(kSubtitleType);
    type("AB");
    f().wordPanel->RichViewEdit2->selectAll();
    f().wordPanel->SpinEdit3->setValue(3);
    EXPECT_EQ(f().wordPanel->RichViewEdit2->CurParaStyle().lineSpacing, 121);
    EXPECT_EQ(f().wordPanel->RichViewEdit2->TopMargin(), 9);

    // A paragraph of 150 shows 7 and keeps its 150; 90 shows -1.
    for (const auto& [spacing, shown] : {std::pair{150, 7}, std::pair{90, -1}}) {
        QTextBlockFormat format = f().wordPanel->RichViewEdit2->textCursor().blockFormat();
        format.setLineHeight(spacing, QTextBlockFormat::ProportionalHeight);
        f().wordPanel->RichViewEdit2->textCursor().setBlockFormat(format);
        f().wordPanel->RichViewEdit2->moveCursor(QTextCursor::Start);
        f().wordPanel->RichViewEdit2->moveCursor(QTextCursor::Right);
        EXPECT_EQ(f().wordPanel->SpinEdit3->Value(), shown);
        EXPECT_EQ(f().wordPanel->RichViewEdit2->CurParaStyle().lineSpacing, spacing);
        f().wordPanel->RichViewEdit2->selectAll();
    }
}

TEST_F(WordPanelWindow, ColourCommandsAndTheirDisplay)
{
    makeArea(kSubtitleType);
    type("AB");
    f().wordPanel->RichViewEdit2->selectAll();
    f().wordPanel->TBXItem275->click();   // "蓝色"
    EXPECT_EQ(f().wordPanel->TBXSubmenuItem55->ImageIndex(), 104);
    f().wordPanel->RichViewEdit2->moveCursor(QTextCursor::Start);
    f().wordPanel->RichViewEdit2->moveCursor(QTextCursor::Right);
    EXPECT_EQ(f().wordPanel->RichViewEdit2->CurTextStyle().color, 0xFF0000u);
    EXPECT_EQ(f().wordPanel->TBXSubmenuItem55->Caption(), G("蓝色"));

    f().wordPanel->RichViewEdit2->selectAll();
    f().wordPanel->RichViewEdit2->applyFontColor(0x123456);
    f().wordPanel->RichViewEdit2->moveCursor(QTextCursor::Start);
    f().wordPanel->RichViewEdit2->moveCursor(QTextCursor::Right);
    EXPECT_EQ(f().wordPanel->TBXSubmenuItem55->ImageIndex(), 107);
    EXPECT_EQ(f().wordPanel->TBXSubmenuItem55->Caption(), G("高级"));
}

TEST_F(WordPanelWindow, AreaFlagsActOnlyOnTheOperatorsClick)
{
    makeArea(kSubtitleType);
    program().AreaMultiLine[1] = 0;
    f().panels.word->wordedit_toolbar(2);
    EXPECT_TRUE(f().wordPanel->CheckBox2->Checked());
    EXPECT_EQ(program().AreaMultiLine[1], 0);
    f().wordPanel->CheckBox2->click();
    EXPECT_EQ(program().AreaMultiLine[1], 1);
    f().wordPanel->CheckBox9->click();
    EXPECT_EQ(program().AreaHalfWidth[1], 1);
}

TEST_F(WordPanelWindow, FailedSaveAndOpenLoseNothing)
{
    makeArea(kSubtitleType);
    type("AB");
    const std::string own = program().AreaFile[1];

    // A document that cannot be written stays marked as changed.
    const fs::path blocker = root() / "not-a-folder";
    qm::test::writeFile(blocker, "x");
    program().AreaFile[1] = qm::paths::toStored(blocker / "doc.vmf").value();
    f().wordPanel->RichViewEdit2->setModified(true);
    dialogs.clear();
    EXPECT_FALSE(f().panels.word->Save());
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_TRUE(f().wordPanel->RichViewEdit2->Modified());

    // A file that cannot be read leaves the editor and the area's file.
    program().AreaFile[1] = own;
    f().wordPanel->RichViewEdit2->setModified(false);
    const fs::path bad = documents() / "bad.rtf";
    qm::test::writeFile(bad, "not a document");
    dialogs.answerFile(bad.string(), 2);
    f().panels.word->Open();
    EXPECT_EQ(program().AreaFile[1], own);
    EXPECT_EQ(f().wordPanel->RichViewEdit2->toPlainText(), QStringLiteral("AB"));
}

TEST_F(WordPanelWindow, ADocumentLargerThanTheAreaCanShowIsRefusedNamingAreaAndFile)
{
    writeTemplate();
    makeArea(kSubtitleType, G("字幕区"));
    type("AB");
    const std::string own = program().AreaFile[1];
    // One line of 16384 dots cannot show 16385 characters.
    program().AreaMultiLine[1] = 0;
    const fs::path big = root() / "长文档" / "超长字幕.vmf";
    fs::create_directories(big.parent_path());
    {
        qm::rich::RichDocument doc;
        doc.appendText(QString(16385, QLatin1Char('M')), qm::rich::normalTextStyle());
        std::string error;
        ASSERT_TRUE(qm::rich::saveDocument(big, doc, &error)) << error;
    }
    const auto saidOnce = [&](const char* file) {
        const std::vector<std::string> texts = dialogs.boxTexts();
        ASSERT_EQ(texts.size(), 1u);
        const std::string said = qm::gbk::toUtf8(texts[0]);
        EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, 1)), 0), 0u) << said;
        EXPECT_NE(said.find("字幕区"), std::string::npos) << said;
        EXPECT_NE(said.find(file), std::string::npos) << said;
        EXPECT_NE(said.find("16384"), std::string::npos) << said;
    };

    // Opened by the operator: refused, the editor and the area keep theirs.
    f().wordPanel->RichViewEdit2->setModified(false);
    dialogs.clear();
    dialogs.answerFile(big.string(), 1);
    f().panels.word->Open();
    saidOnce("超长字幕.vmf");
    EXPECT_EQ(program().AreaFile[1], own);
    EXPECT_EQ(f().wordPanel->RichViewEdit2->toPlainText(), QStringLiteral("ABAB"));

    // The area's own document when the area is shown: refused, and the
    // editor does not keep another area's text.
    program().AreaFile[1] = *qm::paths::toStored(big);
    dialogs.clear();
    f().panels.word->ShowFilename(2, 0);
    saidOnce("超长字幕.vmf");
    EXPECT_EQ(f().wordPanel->RichViewEdit2->toPlainText(), QString());
    EXPECT_EQ(program().AreaFile[1], *qm::paths::toStored(big));
}

TEST_F(WordPanelWindow, EachAreaIsDrawnFromItsOwnDocument)
{
    // Two subtitle areas with documents of different widths, rebuilt on the
    // screen panel one after the other (EditMode "Programmode" in between):
    // each work bitmap is the picture of its own document.
    screens(1, 256, 32);
    const std::string texts[] = {"A", "BBBBBBBBBBBBBBBBBBBB"};
    for (int a = 1; a <= 2; ++a) {
        area(1, kSubtitleType, "area-" + std::to_string(a), (a - 1) * 64, 0, 64, 32);
        qm::rich::RichDocument doc;
        doc.appendText(QString::fromStdString(texts[a - 1]), qm::rich::normalTextStyle());
        const fs::path file = documents() / ("doc" + std::to_string(a) + ".vmf");
        std::string error;
        ASSERT_TRUE(qm::rich::saveDocument(file, doc, &error)) << error;
        program().AreaFile[a] = qm::paths::toStored(file).value();
    }
    show(1);
    for (int a = 1; a <= 2; ++a) {
        SCOPED_TRACE(a);
        qm::rich::RichDocument own;
        std::string error;
        ASSERT_TRUE(qm::rich::loadDocument(qm::paths::fromStored(program().AreaFile[a]), &own, &error)) << error;
        const qm::richarea::RichAreaOutput expected =
            qm::richarea::renderRichArea(qm::richarea::richInputFromRecord(program(), a, own.items()));
        const QImage page = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, a)), &error);
        EXPECT_EQ(page.convertToFormat(QImage::Format_RGB32), expected.picture.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(program().AreaPages[a], expected.pages);
    }
}

TEST_F(WordPanelWindow, TheImageTextEditorsHandTheirDocumentBackToBePainted)
{
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced);
        makeArea(kImageTextType, advanced ? "advanced" : "basic");
        dialogs.answerForm([](QDialog& d) {
            auto& editor = dynamic_cast<TImageTextEditor&>(d);
            editor.RichViewEdit1->setFocus();
            QTest::keyClicks(editor.RichViewEdit1, QStringLiteral("HI"));
            editor.done(1);
            return qm::ModalResult::Ok;
        });
        if (advanced)
            f().wordPanel->Button7->click();
        else
            f().wordPanel->BitBtn1->click();
        const fs::path file = qm::paths::fromStored(program().AreaFile[1]);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(f().wordPanel->RichViewEdit1->toPlainText(), QStringLiteral("HI"));
        EXPECT_EQ(workBitmap().height(), 32);
    }
}

// A document of an image-text area that is no regular file (a pipe nothing
// writes to, a folder named like a document, a link that loops) is refused at once when 编辑
// or 高级 is clicked, in a box naming it as what it is; the window never
// waits on the pipe, and the area keeps its file, which stays as it was.
TEST_F(WordPanelWindow, AnImageTextDocumentThatIsNoFileIsRefusedAtOnceNamingIt)
{
    const fs::path folder = root() / "图文资料";
    fs::create_directories(folder / "文件夹.vmf");
    fs::create_symlink("循环链接.vmf", folder / "循环链接.vmf");
    qm::test::FifoWatch pipe(folder / "管道.vmf");
    ASSERT_TRUE(pipe.ok());
    const struct {
        const char* name;
        fs::path file;
        const char* words;
    } cases[] = {
        {"pipe", pipe.path(), "是命名管道，不是普通文件"},
        {"folder", folder / "文件夹.vmf", "是文件夹，不是文件"},
        {"link that loops", folder / "循环链接.vmf", "是绕成一圈的链接，找不到文件"},
    };
    for (const auto& c : cases) {
        for (const bool advanced : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (advanced ? " 高级" : " 编辑"));
            TCellBmp* area = makeArea(kImageTextType, G("图文"));
            const std::string stored = *qm::paths::toStored(c.file);
            program().AreaFile[1] = stored;
            // The operator picks the area, then its editor.
            QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(4, 4));
            dialogs.clear();
            int opened = 0;
            std::vector<std::string> saidWhileOpen;   // by the editor itself
            dialogs.answerForm([&](QDialog& d) {
                ++opened;
                saidWhileOpen = dialogs.boxTexts();
                d.done(0);
                return qm::ModalResult::Cancel;
            });
            qm::TButton* button = advanced ? f().wordPanel->Button7 : f().wordPanel->BitBtn1;
            ASSERT_TRUE(button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(opened, 1);
            EXPECT_FALSE(pipe.readerWaited());
            EXPECT_EQ(saidWhileOpen.size(), 1u);
            const std::vector<std::string> said = dialogs.boxTexts();
            ASSERT_FALSE(said.empty());
            for (const std::string& text : said)
                EXPECT_EQ(qm::gbk::toUtf8(text), "文件“" + c.file.string() + "”" + c.words + "，无法打开。");
            EXPECT_EQ(program().AreaFile[1], stored);
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe.path()));
    EXPECT_TRUE(fs::is_directory(folder / "文件夹.vmf"));
}

} // namespace
