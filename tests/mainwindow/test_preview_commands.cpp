// The preview commands of the main window: the static preview of the area
// view with its zooms, and the dynamic preview's generation, which leaves
// the editor's flags, controller series, view and records as they were.

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "mainform_fixture.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "platform/widgets/colour_palette.h"
#include "platform/work_bitmaps.h"
#include "preview/preview_file.h"
#include "window/preview/browse_form.h"
#include "window/preview/preview_commands.h"
#include "window/preview/static_preview_form.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/background_panel.h"
#include "window/menu_parts.h"
#include "support/rich_tables.h"

namespace {

namespace fs = std::filesystem;

class PreviewCommandsWindow : public qm::test::StartedMainFormFixture {
protected:
    TMAINForm& f() { return form(); }

    // The current screen, width x height LEDs of the older series, holding
    // program 1 "节目1" with one single-line area of 64 x 16 at the origin.
    TjiemuProp& oneAreaProgram(int width, int height)
    {
        TxianshipingProp& screen = currentScreen();
        screen.CardFamily = 0;
        screen.WidthDots = width;
        screen.HeightDots = height;
        screen.ProgramCount = 1;
        TjiemuProp& j = screen.Programs[1];
        j.ProgramName = G("节目1");
        j.AreaCount = 1;
        initAreaForType(CurScreenNo, 1, 1, STypeSingleLine);
        j.AreaType[1] = STypeSingleLine;
        j.AreaX[1] = 0;
        j.AreaY[1] = 0;
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 16;
        return j;
    }

    // The operator's click on "预览" in the dynamic preview of program 1 of
    // the current screen: the program frame as it shows, null when no
    // program was built.
    QImage previewedProgram(TF_BROWSE& window)
    {
        window.generate = [this](int n) { return f().panels.preview->Tbrowse(n); };
        window.openFor(currentScreen(), 1);
        window.show();
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        if (!window.ProgramFrame)
            return {};
        return window.ProgramFrame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

struct PreviewEditorState {
    std::int32_t genMode, browseMode, dialHandsOff, interactiveView, cardSeries;
    bool imageVisible;
    bool operator==(const PreviewEditorState&) const = default;
};

PreviewEditorState previewEditorState(TMAINForm& f)
{
    return {GenMode, BrowseMode, DialHandsOff, InteractiveView, CardSeries, f.screenPanel->Image1->isVisibleTo(f.screenPanel->Image1->parentWidget())};
}

} // namespace

TEST_F(PreviewCommandsWindow, StaticPreviewShowsTheAreaViewAndZoomsFromTheBase)
{
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(0xFF112233u);
    f().screenPanel->Image1->setPicture(picture);
    f().screenPanel->Image1->resize(30, 10);
    f().screenPanel->Panel7->resize(34, 14);
    ZoomBaseWidth = 100;
    ZoomBaseHeight = 40;
    bool shown = false;
    dialogs.answerForm([&](QDialog& dialog) {
        auto& form9 = dynamic_cast<TForm9&>(dialog);
        shown = true;
        EXPECT_EQ(form9.Caption(), G("分区静态预览"));
        EXPECT_EQ(form9.Panel7->size(), QSize(38, 18));   // the main window's frame + 4
        EXPECT_EQ(form9.Image1->size(), QSize(30, 10));
        EXPECT_EQ(form9.Image1->Picture().pixel(0, 0), 0xFF112233u);
        const struct {
            qm::TTBXItem* item;
            QSize size;
        } steps[] = {
            {form9.TBXItem192, {33, 13}},  {form9.TBXItem170, {500, 200}}, {form9.TBXItem184, {400, 160}},
            {form9.TBXItem172, {300, 120}}, {form9.TBXItem185, {200, 80}},  {form9.TBXItem171, {100, 40}},
            {form9.TBXItem190, {20, 8}},    {form9.TBXItem191, {25, 10}},   {form9.TBXItem193, {50, 20}},
            {form9.TBXItem194, {100, 40}},
        };
        for (const auto& step : steps) {
            step.item->click();
            EXPECT_EQ(form9.Panel7->size(), step.size) << step.item->Name;
            EXPECT_EQ(form9.Image1->size(), step.size) << step.item->Name;
            EXPECT_TRUE(form9.Image1->Stretch());
        }
        form9.BitBtn2->Click();
        return form9.modalResult();
    });
    f().menus->TBXItem130->click();
    EXPECT_TRUE(shown);
    ASSERT_EQ(dialogs.forms().size(), 1u);
    EXPECT_EQ(dialogs.forms()[0].name, "Form9");
    // The main window's view is not zoomed.
    EXPECT_EQ(f().screenPanel->Image1->size(), QSize(30, 10));
}

TEST_F(PreviewCommandsWindow, TheDynamicPreviewsGenerationLeavesTheEditorAsItWas)
{
    const struct {
        const char* name;
        int family;
        bool refused;
        bool noPrograms;
        bool imageShown;
    } cases[] = {
        {"older series, previewed", 0, false, false, true},
        {"newer family, previewed", 2, false, false, false},
        {"older series, refused", 0, true, false, false},
        {"newer family, refused", 2, true, false, true},
        {"older series, no program", 0, false, true, true},
        {"newer family, no program", 2, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TxianshipingProp& screen = currentScreen();
        screen.CardFamily = c.family;
        screen.WidthDots = 128;
        screen.HeightDots = 32;
        screen.ProgramCount = c.noPrograms ? 0 : 1;
        TjiemuProp& j = screen.Programs[1];
        j.AreaCount = 1;
        initAreaForType(CurScreenNo, 1, 1, STypeSingleLine);
        j.AreaType[1] = STypeSingleLine;
        j.AreaX[1] = c.refused ? 100 : 0;   // 100 + 64 lies off the screen
        j.AreaY[1] = 0;
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 16;
        j.AreaPages[1] = 0;
        fs::remove(qm::preview::previewFilePath(1));
        CardSeries = c.family;
        GenMode = 0;
        BrowseMode = 0;
        DialHandsOff = 0;
        InteractiveView = 1;
        f().screenPanel->Image1->setVisible(c.imageShown);
        const PreviewEditorState before = previewEditorState(f());

        if (c.refused) {
            EXPECT_THROW(f().panels.preview->Tbrowse(1), std::runtime_error);
        } else {
            const qm::generate::PreviewGeneration g = f().panels.preview->Tbrowse(1);
            EXPECT_EQ(g.file.empty(), c.noPrograms);
        }
        EXPECT_EQ(fs::exists(qm::preview::previewFilePath(1)), !c.refused && !c.noPrograms);
        EXPECT_EQ(previewEditorState(f()), before);
        // What the renderers store goes into the generation's copy only.
        EXPECT_EQ(j.AreaPages[1], 0);
        EXPECT_EQ(j.AreaX[1], c.refused ? 100 : 0);
    }
}

TEST_F(PreviewCommandsWindow, TheDynamicPreviewWindowSizesItselfAndPlacesTheProgramFrame)
{
    const struct {
        int width, height;
        int openWidth;
        bool inScrollBox;
        int builtHeight;
    } cases[] = {
        {100, 32, 250, false, 81},
        {1024, 32, 1028, false, 81},
        {1025, 32, 1028, true, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        TjiemuProp& j = oneAreaProgram(c.width, c.height);
        const TxianshipingProp& screen = currentScreen();

        TF_BROWSE window(&f());
        window.generate = [this](int n) { return f().panels.preview->Tbrowse(n); };
        window.openFor(screen, 1);
        EXPECT_EQ(window.width(), c.openWidth);
        EXPECT_EQ(window.height(), c.height + 49);
        EXPECT_EQ(window.Caption(), G("动态预览--节目1"));
        ASSERT_EQ(window.ComboBox1->Items(), (std::vector<std::string>{"1"}));

        window.BitBtn1->Click();
        EXPECT_EQ(window.PreviewAreaCount, 1);
        ASSERT_NE(window.ProgramFrame, nullptr);
        EXPECT_EQ(window.ProgramFrame->size(), QSize(c.width, c.height));
        ASSERT_EQ(window.controls.areaFrames.size(), 1u);
        EXPECT_NE(window.controls.areaContents[0], nullptr);
        EXPECT_EQ(window.ScrollBox1->widget() == window.ProgramFrame, c.inScrollBox);
        EXPECT_EQ(window.height(), c.builtHeight);
        EXPECT_TRUE(window.Panel2->isHidden());

        // A refused build leaves no frame behind and hides the notice.
        j.AreaX[1] = c.width;
        EXPECT_THROW(window.BitBtn1->Click(), std::runtime_error);
        EXPECT_EQ(window.ProgramFrame, nullptr);
        EXPECT_EQ(window.PreviewAreaCount, 0);
        EXPECT_TRUE(window.Panel2->isHidden());
    }
}

// A refusal of the generation names what was cancelled: the preview, as no
// download ran.
TEST_F(PreviewCommandsWindow, ARefusedPreviewSaysThePreviewWasCancelled)
{
    TjiemuProp& j = oneAreaProgram(96, 32);
    j.AreaX[1] = 96;   // the area lies beyond the screen's right edge
    TF_BROWSE window(&f());
    window.generate = [this](int n) { return f().panels.preview->Tbrowse(n); };
    window.openFor(currentScreen(), 1);
    window.show();
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(window.ProgramFrame, nullptr);
    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    const std::string text = dialogs.boxTexts()[0];
    EXPECT_NE(text.find(G("预览已取消")), std::string::npos) << qm::gbk::toUtf8(text);
    EXPECT_EQ(text.find(G("下载已取消")), std::string::npos) << qm::gbk::toUtf8(text);
}

TEST_F(PreviewCommandsWindow, TheDynamicPreviewCommandOpensTheWindowAndLeavesTheEditorFlags)
{
    TxianshipingProp& screen = currentScreen();
    screen.CardFamily = 0;
    screen.WidthDots = 96;
    screen.HeightDots = 32;
    screen.ProgramCount = 2;
    screen.Programs[1].ProgramName = G("节目1");
    screen.Programs[2].ProgramName = G("新闻");
    for (int p = 1; p <= 2; ++p) {
        TjiemuProp& j = screen.Programs[p];
        j.AreaCount = 1;
        initAreaForType(CurScreenNo, p, 1, STypeSingleLine);
        j.AreaType[1] = STypeSingleLine;
        j.AreaX[1] = 0;
        j.AreaY[1] = 0;
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 16;
    }
    CurProgramNo = 2;
    BrowseMode = 0;
    DialHandsOff = 0;
    const PreviewEditorState before = previewEditorState(f());
    bool shown = false;
    dialogs.answerForm([&](QDialog& dialog) -> qm::ModalResult {
        auto& window = dynamic_cast<TF_BROWSE&>(dialog);
        shown = true;
        // The preview's generation carries its own flags.
        EXPECT_TRUE(previewEditorState(f()) == before);
        EXPECT_EQ(window.Caption(), G("动态预览--新闻"));
        EXPECT_EQ(window.ComboBox1->ItemIndex(), 1);
        window.BitBtn1->Click();
        EXPECT_EQ(window.PreviewAreaCount, 1);
        EXPECT_EQ(window.controls.areaFrames.size(), 1u);
        EXPECT_FALSE(window.controls.areaContents.empty() || window.controls.areaContents[0] == nullptr);
        window.BitBtn2->Click();
        return window.modalResult();
    });
    f().menus->TBXItem15->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(previewEditorState(f()) == before);
}

// What the card shows decides. The older families' image carries no
// program background: neither the editor's screen picture nor the preview
// shows one. The newer family's carries the pattern: the preview shows it
// still, under the areas, exactly as the editor tiles it.
TEST_F(PreviewCommandsWindow, TheEditorAndThePreviewShowTheBackgroundAsTheCardsDo)
{
    for (const int family : {0, 1, 2}) {
        SCOPED_TRACE(family);
        // The area covers the screen's left part only; the background lies under it all.
        TjiemuProp& j = oneAreaProgram(96, 32);
        currentScreen().CardFamily = family;
        j.BorderHeight = 0;
        f().panels.background->TBXToolPalette7->clickCell(0, 0);
        ASSERT_EQ(j.BackgroundStyle, "1");
        const QImage editor = f().screenPanel->mainImage->Picture().convertToFormat(QImage::Format_RGB32);

        TF_BROWSE window(&f());
        const QImage preview = previewedProgram(window);
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(window.controls.background != nullptr, family == 2);
        int lit = 0, differ = 0;
        for (int y = 16; y < std::min(32, editor.height()); ++y)
            for (int x = 64; x < std::min(96, editor.width()); ++x) {
                lit += (editor.pixel(x, y) & 0xFFFFFF) != 0;
                differ += editor.pixel(x, y) != preview.pixel(x, y);
            }
        EXPECT_EQ(lit > 0, family == 2);
        EXPECT_EQ(differ, 0);
        window.BitBtn2->Click();
    }
}

// A picture-text-table area reaches the card as its table's text; the
// preview shows the very pixels the generation made for it, on every
// family: where they are dark, what lies under the area (the program
// background on the newer family) shows, as under any other area.
TEST_F(PreviewCommandsWindow, APictureTextTableAreaShowsWhatTheCardGets)
{
    const fs::path file = root() / "表格文档" / "成绩表.vmf";
    fs::create_directories(file.parent_path());
    qm::rich::RichDocument doc;
    doc.setContent(qmtest::redCellsTable(1, 2, 0, 0, false));
    doc.formatToWidth(1000);
    std::string error;
    ASSERT_TRUE(qm::rich::saveDocument(file, doc, &error)) << error;
    for (const int family : {0, 1, 2}) {
        SCOPED_TRACE(family);
        TjiemuProp& j = oneAreaProgram(96, 32);
        currentScreen().CardFamily = family;
        j.BorderHeight = 0;
        initAreaForType(CurScreenNo, 1, 1, STypePicTextTable);
        j.AreaType[1] = STypePicTextTable;
        j.AreaName[1] = G("图片-文字-表格-1");
        j.AreaFile[1] = G(file.string());
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 32;
        j.AreaBorderHeight[1] = 0;
        j.AreaEffect[1] = 1;   // 翻页: the first page stands at once
        // A background, which the newer family's card shows where the
        // area's picture is dark, as the editor tiles it.
        f().panels.background->TBXToolPalette7->clickCell(0, 0);
        const QImage editor = f().screenPanel->mainImage->Picture().convertToFormat(QImage::Format_RGB32);

        TF_BROWSE window(&f());
        const QImage preview = previewedProgram(window);
        ASSERT_FALSE(preview.isNull());
        const QImage work = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, 1)), &error);
        ASSERT_FALSE(work.isNull()) << error;
        int red = 0, differ = 0;
        for (int y = 0; y < std::min(32, editor.height()); ++y)
            for (int x = 0; x < std::min(64, editor.width()); ++x) {
                const QRgb card = x < work.width() && y < work.height() ? work.pixel(x, y) & 0xFFFFFF : 0;
                red += card == 0xFF0000;
                const QRgb expected = card != 0 ? card : editor.pixel(x, y) & 0xFFFFFF;
                differ += (preview.pixel(x, y) & 0xFFFFFF) != expected;
            }
        EXPECT_GT(red, 0);
        EXPECT_EQ(differ, 0);
        window.BitBtn2->Click();
    }
}
