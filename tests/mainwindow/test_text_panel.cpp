// The text panel and the plain-text renderer in a real window: what each
// operator edit stores in the area record, what is drawn, written and put in
// the cell, and what happens while code fills the panel ("Programmode").

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "mainform_fixture.h"
#include "window/main/editor_renderers.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/memo_text.h"
#include "platform/work_bitmaps.h"
#include "support/model_fixture.h"
#include "window/text/text_panel.h"
#include "text/text_inputs.h"
#include "text/text_test_util.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/text/text_panel_parts.h"

namespace fs = std::filesystem;

namespace {

std::string hex(qm::TColor c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", qm::redOf(c), qm::greenOf(c), qm::blueOf(c));
    return buf;
}

class TextPanelWindow : public qm::test::MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        TMAINForm& f = createWindow();
        f.setRenderers(std::make_unique<EditorRenderers>(f.panels));
        CurScreenNo = 1;
        CurProgramNo = 1;
        CurAreaNo = 1;
        TjiemuProp& j = program();
        j.AreaCount = 2;
        for (int a = 1; a <= 2; ++a) {
            j.AreaType[a] = STypeMultiLine;
            j.AreaX[a] = 0;
            j.AreaY[a] = 0;
            j.AreaWidth[a] = 64;
            j.AreaHeight[a] = 32;
            j.AreaBorderHeight[a] = 0;
            j.AreaEffect[a] = 0;
            j.AreaAlign[a] = 1;
            j.AreaColor[a] = 79;
            j.AreaFontName[a] = G("宋体");
            j.AreaText[a].clear();
            j.AreaPages[a] = 7;
        }
        EditMode = kProgrammode;
        f.textPanel->WB_CB_ZT->setItems({G("宋体"), G("黑体")});
        f.textPanel->WB_CB_ZT->setItemIndex(0);
        f.textPanel->WB_CB_ZTDX->setItems(WB_CB_ZTDX_items());
        f.textPanel->WB_CB_ZTDX->setItemIndex(1); // 16 LEDs high
        f.textPanel->TBXSubmenuItem39->setImageIndex(79);
        f.textPanel->TBXSubmenuItem39->Tag = 0;
        f.textPanel->WB_M_WB->setText("");
        cell_ = new TCellBmp(&f, f.screenPanel->MainPanel);
        cell_->setObjectName("CellBmp2");
        CurCell = cell_;
        BrowseMode = 0;
        EditMode = kKeymode;
    }

    void TearDown() override
    {
        CurCell = nullptr;
        MainFormFixture::TearDown();
    }

    static TjiemuProp& program() { return ScreenProps[0].Programs[1]; }

    static fs::path workBitmap(int area) { return qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, area)); }

    // The operator types: a key press sets keymode, the change renders.
    void type(const std::string& text)
    {
        EditMode = kKeymode;
        form().textPanel->WB_M_WB->setText(text);
    }

    qm::TTBXItem* colourItem(const char* name)
    {
        for (QAction* action : form().textPanel->TBXSubmenuItem39->menu()->actions())
            if (auto* item = dynamic_cast<qm::TTBXItem*>(action); item && item->Name == name)
                return item;
        ADD_FAILURE() << "no colour item " << name;
        return nullptr;
    }

    TCellBmp* cell_ = nullptr;
};

TEST_F(TextPanelWindow, TypingRendersStoresAndMakesTheThumbnail)
{
    const std::string text = G("中文") + "12";
    type(text);

    const TjiemuProp& j = program();
    EXPECT_EQ(j.AreaText[1], text);
    EXPECT_EQ(j.AreaFontName[1], G("宋体"));
    EXPECT_EQ(j.AreaFontSize[1], 1);
    EXPECT_EQ(j.AreaColor[1], 79);
    EXPECT_EQ(j.AreaBackground[1], 0);
    EXPECT_TRUE(j.AreaFile[1].empty());
    EXPECT_EQ(j.AreaKeepSize[1], 0);
    EXPECT_EQ(j.AreaPages[1], 1);
    EXPECT_EQ(j.AreaStripLength[1], 32);
    EXPECT_EQ(EditMode, kKeymode);

    const texttest::BmpSummary s = texttest::readBmpIndependently(workBitmap(1));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 32);
    EXPECT_EQ(s.colours, (std::set<std::string>{"000000", "ff0000"}));
    EXPECT_EQ(form().screenPanel->Image1->Picture().size(), QSize(64, 32));
    EXPECT_EQ(ZoomBaseWidth, form().screenPanel->Panel7->Width() + 4);

    // The cell's thumbnail is a JPEG of the whole picture.
    EXPECT_EQ(cell_->dataflag(), 1);
    ASSERT_EQ(cell_->Picture().kind(), TCellPicture::Kind::Jpeg);
    const fs::path jpg = root() / "thumb.jpg";
    qm::test::writeFile(jpg, cell_->Picture().jpegData());
    QProcess djpeg;
    djpeg.start("djpeg", {"-pnm", QString::fromStdString(jpg.string())});
    ASSERT_TRUE(djpeg.waitForFinished(30000));
    const QList<QByteArray> header = djpeg.readAllStandardOutput().split('\n');
    ASSERT_GE(header.size(), 2);
    EXPECT_EQ(header[0], "P6");
    EXPECT_EQ(header[1], "64 32");
}

TEST_F(TextPanelWindow, PagesStripLengthAndPageLinesByEffect)
{
    setEffectNames();
    initstring();
    // A single-line area: four 16-pixel characters a page, eight make two.
    const std::string text = G("一二三四五六七八");
    struct Case {
        int effect;
        int pages;
        int stripLength;
    };
    for (const Case& c : {Case{0, 2, 64}, Case{2, 2, 128}}) {
        program().AreaType[1] = STypeSingleLine;
        program().AreaEffect[1] = c.effect;
        type("");
        type(text);
        EXPECT_EQ(program().AreaPages[1], c.pages) << c.effect;
        EXPECT_EQ(program().AreaStripLength[1], c.stripLength) << c.effect;
        // The page boundary is blue on screen only.
        const QImage& shown = form().screenPanel->Image1->Picture();
        ASSERT_EQ(shown.width(), 128);
        for (int y = 0; y < shown.height(); ++y)
            EXPECT_EQ(shown.pixel(64, y), qRgb(0, 0, 255)) << y;
        const texttest::BmpSummary s = texttest::readBmpIndependently(workBitmap(1));
        EXPECT_EQ(s.width, 128);
        EXPECT_EQ(s.colours.count("0000ff"), 0u) << c.effect;
    }
}

TEST_F(TextPanelWindow, ProgrammodeDrawsAndStoresNothing)
{
    type(G("中"));
    const std::string saved = qm::test::readFile(workBitmap(1));

    EditMode = kProgrammode;
    form().textPanel->WB_M_WB->setText(G("另一段文字"));
    EXPECT_EQ(program().AreaText[1], G("中"));
    EXPECT_EQ(qm::test::readFile(workBitmap(1)), saved);

    // The couplet box's click while the panel is filled: the last drawing is
    // saved again, no setting is stored, and the next edit draws.
    form().textPanel->WB_CK_DL->setChecked(true);
    EXPECT_EQ(program().AreaKeepSize[1], 0);
    EXPECT_EQ(program().AreaText[1], G("中"));
    EXPECT_EQ(qm::test::readFile(workBitmap(1)), saved);
    EXPECT_EQ(EditMode, kKeymode);
}

TEST_F(TextPanelWindow, NeverSavesAnotherAreasPicture)
{
    type(G("中文"));
    ASSERT_TRUE(fs::exists(workBitmap(1)));
    // Area 2 becomes current; filling its panel clicks the couplet box.
    CurAreaNo = 2;
    EditMode = kProgrammode;
    form().textPanel->WB_CK_DL->setChecked(true);
    EXPECT_FALSE(fs::exists(workBitmap(2)));
    EXPECT_EQ(program().AreaPages[2], 7);
}

TEST_F(TextPanelWindow, ButtonsStoreTheirFieldsAndRender)
{
    TMAINForm& f = form();
    const auto& j = program();
    const std::vector<std::pair<qm::TButton*, std::function<std::pair<int, bool>()>>> styles = {
        {f.textPanel->WB_JC, [&] { return std::pair{j.AreaBold[1], f.textPanel->WB_M_WB->font().bold()}; }},
        {f.textPanel->WB_XT, [&] { return std::pair{j.AreaItalic[1], f.textPanel->WB_M_WB->font().italic()}; }},
        {f.textPanel->WB_XHX, [&] { return std::pair{j.AreaUnderline[1], f.textPanel->WB_M_WB->font().underline()}; }},
    };
    type("ab");
    for (const auto& [button, state] : styles) {
        for (bool down : {true, false}) {
            fs::remove(workBitmap(1));
            EditMode = kKeymode;
            button->click();
            EXPECT_EQ(state(), std::pair(down ? 1 : 0, down)) << button->Name;
            EXPECT_TRUE(fs::exists(workBitmap(1))) << button->Name << " did not render";
        }
    }
    // The alignment buttons act as one radio group.
    for (const auto& [button, align] : std::vector<std::pair<qm::TButton*, int>>{
             {f.textPanel->SpeedButton3, 2}, {f.textPanel->SpeedButton4, 3}, {f.textPanel->SpeedButton2, 1}, {f.textPanel->SpeedButton2, 1}}) {
        EditMode = kKeymode;
        button->click();
        EXPECT_EQ(j.AreaAlign[1], align) << button->Name;
        for (qm::TButton* b : {f.textPanel->SpeedButton2, f.textPanel->SpeedButton3, f.textPanel->SpeedButton4})
            EXPECT_EQ(b->isChecked(), b == button) << b->Name;
    }
    // Right alignment of a one-line text touches the right edge.
    f.textPanel->SpeedButton4->click();
    const texttest::BmpSummary s = texttest::readBmpIndependently(workBitmap(1));
    ASSERT_TRUE(s.ok);
    int first = -1;
    for (int x = 0; x < s.width && first < 0; ++x)
        if (!s.columns[static_cast<std::size_t>(x)].empty())
            first = x;
    EXPECT_GE(first, 48); // "ab" is 16 pixels wide

}

TEST_F(TextPanelWindow, ThreeColoursBecomeRedWithBoldItalic)
{
    TMAINForm& f = form();
    type("ab");
    f.textPanel->WB_JC->setChecked(true);
    f.textPanel->WB_XT->setChecked(true);
    colourItem("WB_YZYS")->click();
    EXPECT_EQ(f.textPanel->TBXSubmenuItem39->ImageIndex(), 79);
    EXPECT_EQ(f.textPanel->TBXSubmenuItem39->Caption(), G("红色"));
    EXPECT_EQ(program().AreaColor[1], 79);

    // The rainbow goes with bold italic; three colours per character, set
    // while only bold is down, turn red when italic joins.
    colourItem("TBXItem266")->click();
    EXPECT_EQ(program().AreaColor[1], 97);
    f.textPanel->WB_XT->setChecked(false);
    colourItem("WB_YZYS")->click();
    EXPECT_EQ(program().AreaColor[1], 78);
    EditMode = kKeymode;
    f.textPanel->WB_XT->click();
    EXPECT_EQ(program().AreaColor[1], 79);
}

TEST_F(TextPanelWindow, PaletteColourIsStoredAndDrawnOnTheFirstClick)
{
    type(G("中文"));
    form().panels.text->TBXColorPalette1CellClick(3, 2);
    EXPECT_EQ(program().AreaColor[1], 126);
    EXPECT_EQ(form().textPanel->TBXSubmenuItem39->ImageIndex(), 107);
    EXPECT_EQ(form().textPanel->TBXSubmenuItem39->Tag, 19);
    texttest::BmpSummary s = texttest::readBmpIndependently(workBitmap(1));
    EXPECT_EQ(s.colours, (std::set<std::string>{"000000", hex(PaletteColors[19])}));
    form().panels.text->TBXColorPalette1Change();
    EXPECT_EQ(program().AreaColor[1], 126);

    // A palette index outside the palette counts as red.
    form().textPanel->TBXSubmenuItem39->Tag = 45;
    type(G("中"));
    EXPECT_EQ(program().AreaColor[1], 79);
    s = texttest::readBmpIndependently(workBitmap(1));
    EXPECT_EQ(s.colours, (std::set<std::string>{"000000", "ff0000"}));
}

TEST_F(TextPanelWindow, FontChangeDrawsAndTheNextEditDrawsToo)
{
    type("ab");
    form().textPanel->WB_CB_ZT->setItemIndex(1);
    form().textPanel->WB_CB_ZT->OnChange(qm::Sender::of(*form().textPanel->WB_CB_ZT));
    EXPECT_EQ(program().AreaFontName[1], G("黑体"));
    EXPECT_EQ(EditMode, kKeymode);
    // The next edit is drawn and stored: the couplet box is a setting only
    // the drawing renderer stores.
    form().textPanel->WB_CK_DL->click();
    EXPECT_EQ(program().AreaKeepSize[1], 1);
    form().textPanel->WB_M_WB->setText("abc");
    EXPECT_EQ(program().AreaText[1], "abc");
}

TEST_F(TextPanelWindow, SizeComboRenders)
{
    type(G("中"));
    form().textPanel->WB_CB_ZTDX->setItemIndex(0); // 12 LEDs
    EditMode = kProgrammode;            // the click before the change sets keymode
    form().textPanel->WB_CB_ZTDX->OnChange(qm::Sender::of(*form().textPanel->WB_CB_ZTDX));
    EXPECT_EQ(program().AreaFontSize[1], 0);
}

TEST_F(TextPanelWindow, MissingFontStaysInTheRecordAndIsDrawn)
{
    program().AreaFontName[1] = G("方正舒体");
    form().textPanel->WB_CB_ZT->setItemIndex(form().textPanel->WB_CB_ZT->indexOf(G("方正舒体")));
    ASSERT_EQ(form().textPanel->WB_CB_ZT->ItemIndex(), -1);
    type(G("中文"));
    EXPECT_EQ(program().AreaFontName[1], G("方正舒体"));
    const texttest::BmpSummary s = texttest::readBmpIndependently(workBitmap(1));
    EXPECT_EQ(s.colours, (std::set<std::string>{"000000", "ff0000"}));
}

TEST_F(TextPanelWindow, WithoutACellOnlyTheWorkImageChanges)
{
    CurCell = nullptr;
    type(G("中文"));
    EXPECT_TRUE(program().AreaText[1].empty());
    EXPECT_FALSE(fs::exists(workBitmap(1)));
    EXPECT_EQ(form().screenPanel->Image1->Picture().size(), QSize(64, 32));
    EXPECT_EQ(cell_->dataflag(), 0);
}

TEST_F(TextPanelWindow, UnwritableWorkBitmapIsReportedAfterTheRecordIsStored)
{
    fs::create_directories(workBitmap(1)); // a folder where the file should go
    EditMode = kKeymode;
    EXPECT_THROW(form().textPanel->WB_M_WB->setText(G("中文")), std::runtime_error);
    EXPECT_EQ(program().AreaText[1], G("中文"));
    EXPECT_EQ(program().AreaPages[1], 1);
}

TEST_F(TextPanelWindow, TheEditorLeavesThePreviewFolderToTheGeneration)
{
    // Only the preview's generation writes the preview folder, whatever the
    // flag says while the operator types.
    BrowseMode = 1;
    type(G("中"));
    BrowseMode = 0;
    EXPECT_TRUE(fs::exists(workBitmap(1)));
    EXPECT_FALSE(fs::exists(qm::workbmp::inBrowseDir(qm::workbmp::areaPage(0, 1, 1))));
}

TEST_F(TextPanelWindow, EmptyTextAndNoInnerWidth)
{
    type("x");
    type("");
    EXPECT_EQ(program().AreaPages[1], 0);
    EXPECT_EQ(program().AreaStripLength[1], 0);
    EXPECT_EQ(cell_->dataflag(), 0);
    // A border of 4 on an 8-wide area leaves no inner width: one page.
    program().AreaWidth[1] = 8;
    program().AreaBorderHeight[1] = 4;
    program().AreaBorderName[1] = SNoBorder;
    type(G("中文"));
    EXPECT_EQ(program().AreaPages[1], 1);
    EXPECT_TRUE(fs::exists(workBitmap(1)));
}

// A text area's settings as a record holds them, for the table below.
struct AreaSettings {
    const char* name;
    std::int32_t color;
    std::int32_t align;
    std::int32_t bold, italic, underline;
    std::int32_t couplet;   // AreaKeepSize
    std::string font;
    std::int32_t size;      // AreaFontSize
    std::string text;
    bool singleLine = false;
    std::int32_t effect = 0;
    std::int32_t width = 64, height = 32, border = 0;
    int textOffsetY = 0;
    std::string borderName = "Y4-3-06";   // a pattern 4 thick
};

std::vector<AreaSettings> areaSettingsTable()
{
    const std::string lines = G("第一行文字") + "\n" + G("第二行") + "\r\n" + G("三");
    return {
        {"red, left", 79, 1, 0, 0, 0, 0, G("宋体"), 1, G("中文") + "12"},
        {"green, centred, bold, other listed font", 81, 2, 1, 0, 0, 0, G("黑体"), 0, "ab\ncd"},
        {"three colours, right, italic, scroll strip", 78, 3, 0, 1, 0, 0, G("宋体"), 11, "a\r\nb" + G("中"), true, 2},
        {"rainbow couplet, bad alignment, underline 2", 97, 9, 0, 0, 2, 1, G("宋体"), 1, G("春联对句")},
        {"palette 5, bold italic underline 2/2/1, unknown font, size -1", 107 + 5, 1, 2, 2, 1, 0, G("方正舒体"), -1,
         "x\ry"},
        {"palette index 40 (none), empty font, size past the list, empty text", 107 + 40, 2, 0, 0, 0, 0, "", 31, ""},
        {"three colours couplet scroll strip", 78, 1, 1, 0, 0, 1, G("黑体"), 1, G("左移对联"), true, 3},
        {"blue, largest size, several lines", 104, 2, 0, 0, 0, 0, G("宋体"), 30, lines},
        {"blue, lines at 12 LEDs, text offset", 104, 3, 0, 0, 0, 0, G("宋体"), 0, lines, false, 0, 64, 32, 0, 3},
        // These codes draw in the memo's colour; after a blue area, a colour
        // kept from it would show.
        {"code outside the menu, alignment 0, trailing line break", 5, 0, 0, 0, 0, 0, G("宋体"), 1, "abc\n"},
        {"negative code, couplet 2, single line", -2, 3, 0, 0, 0, 2, G("宋体"), 0, G("上下联"), true, 0},
        {"invalid GBK bytes", 80, 1, 0, 0, 0, 0, G("宋体"), 1, "a\xFF" "b\x81\nc"},
        {"no inner width", 98, 1, 0, 0, 0, 0, G("宋体"), 1, G("中文"), false, 0, 8, 32, 4},
        // A border of 5 whose name gives 4: the couplet's fill draws inside 4.
        {"rainbow couplet, border thicker than its name gives", 97, 2, 0, 0, 0, 1, G("黑体"), 2, "AB12", true, 39, 216,
         17, 5},
        {"green inside a border its name does not give", 81, 1, 0, 0, 0, 0, G("宋体"), 1, G("中文"), false, 0, 64, 32, 5},
        {"couplet inside a border whose name is none", 79, 1, 0, 0, 0, 1, G("宋体"), 1, G("中文"), false, 0, 64, 32, 3, 0,
         "none"},
        {"too long for a strip", 79, 1, 0, 0, 0, 0, G("宋体"), 1, std::string(2049, '1'), true, 2, 64, 16},
    };
}

void putSettings(TjiemuProp& j, int a, const AreaSettings& c)
{
    j.AreaType[a] = c.singleLine ? STypeSingleLine : STypeMultiLine;
    j.AreaWidth[a] = c.width;
    j.AreaHeight[a] = c.height;
    j.AreaBorderHeight[a] = c.border;
    j.AreaBorderName[a] = c.borderName;
    j.AreaEffect[a] = c.effect;
    j.AreaAlign[a] = c.align;
    j.AreaColor[a] = c.color;
    j.AreaBold[a] = c.bold;
    j.AreaItalic[a] = c.italic;
    j.AreaUnderline[a] = c.underline;
    j.AreaKeepSize[a] = c.couplet;
    j.AreaFontName[a] = c.font;
    j.AreaFontSize[a] = c.size;
    j.AreaText[a] = c.text;
}

void expectSameStores(const TjiemuProp& got, const TjiemuProp& want, int a, const std::string& what)
{
    EXPECT_EQ(got.AreaPages[a], want.AreaPages[a]) << what;
    EXPECT_EQ(got.AreaStripLength[a], want.AreaStripLength[a]) << what;
    EXPECT_EQ(got.AreaText[a], want.AreaText[a]) << what;
    EXPECT_EQ(got.AreaFontName[a], want.AreaFontName[a]) << what;
    EXPECT_EQ(got.AreaFontSize[a], want.AreaFontSize[a]) << what;
    EXPECT_EQ(got.AreaBackground[a], want.AreaBackground[a]) << what;
    EXPECT_EQ(got.AreaColor[a], want.AreaColor[a]) << what;
    EXPECT_EQ(got.AreaFile[a], want.AreaFile[a]) << what;
    EXPECT_EQ(got.AreaBold[a], want.AreaBold[a]) << what;
    EXPECT_EQ(got.AreaItalic[a], want.AreaItalic[a]) << what;
    EXPECT_EQ(got.AreaUnderline[a], want.AreaUnderline[a]) << what;
    EXPECT_EQ(got.AreaKeepSize[a], want.AreaKeepSize[a]) << what;
}

// The text panel filled from a record and read back gives what the record
// alone gives, and the window's rendering draws, writes and stores what the
// windowless rendering does. The areas are rendered one
// after the other, as a generation does, so every setting must be filled
// over the previous area's.
TEST_F(TextPanelWindow, PanelAndRecordGiveTheSameRendering)
{
    setEffectNames();
    initstring();
    TMAINForm& f = form();
    TjiemuProp& j = program();
    for (const AreaSettings& c : areaSettingsTable()) {
        {
            // The window draws the editor's chain; the PN_ chain is the
            // generation's, from the records alone.
            const qm::textarea::RenderChain chain = qm::textarea::RenderChain::Editor;
            const std::string what = c.name;
            // What the panel keeps from the area before and the record does
            // not decide, as a fresh window has it: the memo's colour (codes
            // outside the colour menu draw in it) and the couplet box (when
            // the fill changes it, the area is drawn once more and its border
            // thickness set from the border's name).
            EditMode = kProgrammode;
            f.textPanel->WB_M_WB->setFontColor(qm::textarea::kFreshMemoColour);
            f.textPanel->WB_CK_DL->setChecked(false);
            putSettings(j, 1, c);
            TextOffsetY = c.textOffsetY;
            const TjiemuProp before = j;

            EditMode = kProgrammode;
            f.panels.text->fillTextPanel(j, 1);
            const qm::textarea::TextAreaInput fromRecord = qm::textarea::textInputFromRecord(before, 1, chain, TextOffsetY);
            const qm::textarea::TextAreaInput fromPanel =
                qm::textarea::textInputFromPanel(f.panels.text->readTextPanel(), j, 1, chain, TextOffsetY);
            EXPECT_TRUE(fromPanel == fromRecord) << what;
            EXPECT_EQ(fromPanel.text, fromRecord.text) << what;
            EXPECT_EQ(fromPanel.style.fontName, fromRecord.style.fontName) << what;
            EXPECT_EQ(fromPanel.style.colour, fromRecord.style.colour) << what;
            EXPECT_EQ(fromPanel.sizeIndex, fromRecord.sizeIndex) << what;

            // The windowless rendering, stored on a copy of the record.
            TjiemuProp expected = before;
            const qm::textarea::TextAreaOutput out = qm::textarea::renderTextArea(fromRecord);
            qm::textarea::storeTextArea(expected, 1, fromRecord, out);

            // What the window writes now, it writes again.
            j.AreaFile[1] = "stale.bmp";
            fs::remove(workBitmap(1));
            EditMode = kKeymode;
            f.panels.text->text_bmp_out(2);

            expectSameStores(j, expected, 1, what);
            EXPECT_TRUE(f.panels.text->state().last.picture == out.rendered.picture) << what;
            EXPECT_EQ(LineStarts, out.lineStarts) << what;
            EXPECT_EQ(BlockOffsetX, out.blockOffsetX) << what;
            const fs::path mine = root() / "expected.bmp";
            std::string error;
            ASSERT_TRUE(qm::saveWorkBitmap(mine, out.rendered.picture, &error)) << error;
            EXPECT_TRUE(qm::test::readFile(workBitmap(1)) == qm::test::readFile(mine)) << what;
        }
    }
    TextOffsetY = 0;
}

// The memo gives back what the generation reads without it: every byte
// value, lone lead bytes before line breaks and every kind of break.
TEST_F(TextPanelWindow, TheMemoGivesBackWhatTheGenerationReads)
{
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    const std::vector<std::string> texts = {
        everyByte,
        "\x81\r\x82\n\x83\r\n\xFE",
        G("中文") + "\n\n" + G("字") + "\r",
        std::string("\0\n\0", 3),
        "",
    };
    EditMode = kProgrammode;
    for (const std::string& text : texts) {
        form().textPanel->WB_M_WB->setText(text);
        EXPECT_EQ(form().textPanel->WB_M_WB->Text(), qm::memo::roundTrip(text));
    }
}

} // namespace
