// The colourful-text editor window on a model without a main window: what
// showing, the menus, the text panel and closing write into the area record
// and the files, with scripted message boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "clockmedia/media_area_rules.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/gif.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dialogs.h"
#include "editor_window_fixture.h"
#include "support/model_fixture.h"
#include "text/color_text_backgrounds.h"
#include "window/text/color_text_editor.h"
#include "text/color_text_effects.h"

namespace fs = std::filesystem;

namespace {

// The file name area() gives a fresh record. It is not a GIF the window has written, so such an
// area opens on the template, and finding this name again after closing proves that nothing was
// saved.
constexpr char kPlaceholder[] = "321123.bmp";

class ColourTextEditor : public qm::test::EditorWindowFixture {
protected:
    // The base set-up comes first. A failed ASSERT there only returns from the base method, so the
    // fatal state is checked before the editor data is installed and the record is filled.
    void SetUp() override
    {
        EditorWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::string error;
        ASSERT_TRUE(qm::colortext::installEditorData(&error)) << error;
        CurAreaNo = 1;
        area(64, 32, 0);
        // The clock is fixed because closing builds a new file name from it: 2009-03-07 08:05:09
        // gives "9-3-7_8_5_9", without leading zeros and with the year cut to 9.
        qm::LocaleFormats::instance().now = [] {
            return qm::CivilDateTime{qm::CivilDate{2009, 3, 7}, 8, 5, 9};
        };
    }

    // Returns a reference into the global record, the same one the window reads and writes, so a
    // test can change it while a window is open and the window's next action sees the change.
    static TjiemuProp& program() { return ScreenProps[0].Programs[1]; }

    // Makes area 1 a colour-text area with known values. Calling it again for another size also
    // puts the placeholder, effect 0 and background 0 back, but name, bold and italic are not
    // touched.
    static void area(int width, int height, int border)
    {
        TjiemuProp& j = program();
        j.AreaType[1] = STypeColorText;
        j.AreaWidth[1] = width;
        j.AreaHeight[1] = height;
        j.AreaBorderHeight[1] = border;
        j.AreaFile[1] = kPlaceholder;
        j.AreaText[1] = G("你好");
        j.AreaFontName[1] = G("宋体");
        j.AreaFontSize[1] = 1;   // 16 LEDs
        j.AreaColor[1] = 79;
        j.AreaBackground[1] = 0;
        j.AreaTargetTime[1] = qm::colortext::effectName(0);
    }

    // Calls FormShow by hand, since no main window shows the form. The caller owns the window, and
    // several may be open on the same record at once.
    std::unique_ptr<TForm6> open()
    {
        auto form = std::make_unique<TForm6>();
        form->FormShow();
        return form;
    }

    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value; after a
    // failed read the caller still goes on with the animation.
    static qm::gif::Animation readGif(const fs::path& path)
    {
        qm::gif::Animation gif;
        std::string error;
        EXPECT_TRUE(qm::gif::read(path, &gif, &error)) << error;
        return gif;
    }

};

TEST_F(ColourTextEditor, NewAreaShowsTheTemplateAndClosingWritesItUnderANewName)
{
    // Background 3 is stored beforehand so that two things can be seen: opening checks its menu
    // item, and closing with the template still showing sets the record back to 0.
    program().AreaBackground[1] = 3;
    auto form = open();
    EXPECT_EQ(form->gif().frameCount(), 2);   // the template
    EXPECT_EQ(form->Image9->Width(), 64);
    EXPECT_TRUE(form->backgroundItems[3]->Checked());

    form->done(0);
    EXPECT_TRUE(form->closed());
    const fs::path expected = fs::path(DocumentsDir) / qm::gbk::toUtf8(G("炫彩字9-3-7_8_5_9.gif"));
    // Stored relative to the data root, in GBK.
    EXPECT_EQ(program().AreaFile[1], "Documents/" + G("炫彩字9-3-7_8_5_9.gif"));
    EXPECT_EQ(qm::paths::fromStored(program().AreaFile[1]), expected);
    EXPECT_EQ(program().AreaBackground[1], 0);
    EXPECT_EQ(readGif(expected).frames.size(), 2u);

    // The next opening shows the area's own GIF and closing keeps its name.
    auto again = open();
    // Generating again turns the 2 template frames into 13, so the frame count read below shows
    // that the second closing really rewrote the file under its old name.
    again->effectClick(0);
    again->done(0);
    EXPECT_EQ(qm::paths::fromStored(program().AreaFile[1]), expected);
    EXPECT_EQ(readGif(expected).frames.size(), 13u);
}

TEST_F(ColourTextEditor, FramesFollowTheEffectsBudgetAndTheInnerSize)
{
    struct Case {
        int width, height, border, row;
        std::size_t frames;
        int frameWidth, frameHeight;
    };
    // The numbers fit 63 steps for each full 32 LEDs of width and one frame for every ten steps,
    // rounded up: 64 wide gives 126 steps and 13 frames, 320 wide gives 630 and 63. A border of 4
    // takes 8 off each side length, so 64 x 32 becomes 56 x 24.
    const Case cases[] = {
        {64, 32, 0, 0, 13, 64, 32},     // "左画卷": F = 2 x 63 = 126
        {64, 32, 4, 0, 13, 56, 24},     // the budget follows the full size
        {320, 32, 0, 0, 63, 320, 32},   // F = 630
    };
    for (const Case& c : cases) {
        // The trace number joins width and border, so 6404 means 64 wide with a border of 4.
        SCOPED_TRACE(c.width * 100 + c.border);
        area(c.width, c.height, c.border);
        auto form = open();
        form->effectClick(c.row);
        EXPECT_EQ(program().AreaTargetTime[1], qm::colortext::effectName(c.row));
        EXPECT_TRUE(form->effectItems[static_cast<std::size_t>(c.row)]->Checked());
        ASSERT_EQ(static_cast<std::size_t>(form->gif().frameCount()), c.frames);
        EXPECT_EQ(form->gif().screen(), QSize(c.frameWidth, c.frameHeight));
    }
}

TEST_F(ColourTextEditor, AnUnknownEffectNameBecomesTheFirstEffect)
{
    // An empty string, a known name with a trailing blank and a time string all fail to match, so
    // names are compared exactly, without trimming. Opening alone corrects the record; no click is
    // needed.
    for (const std::string& stored : {std::string(), G("左画卷 "), std::string("12:30:00")}) {
        program().AreaTargetTime[1] = stored;
        auto form = open();
        EXPECT_EQ(program().AreaTargetTime[1], qm::colortext::effectName(0));
        EXPECT_TRUE(form->effectItems[0]->Checked());
        EXPECT_TRUE(form->effectSubmenus[static_cast<std::size_t>(qm::colortext::submenuOfEffect(0))]->Checked());
    }
}

TEST_F(ColourTextEditor, BackgroundFramesRunOnFromOneGenerationToTheNext)
{
    auto form = open();
    form->backgroundClick(1);   // "森林"
    EXPECT_EQ(program().AreaBackground[1], 1);
    EXPECT_EQ(form->gif().frameCount(), 13);
    // The counter is kept between generations and wraps at 16. The picture used is the counter
    // plus 2, also wrapped: 0 gives picture 2, 13 gives 15 and 15 gives 1.
    EXPECT_EQ(form->ColorTextBackgroundFrame, 13);   // frames used the pictures 2..14
    form->Button12Click(qm::Sender{});
    EXPECT_EQ(form->ColorTextBackgroundFrame, (13 + 13) % 16);   // 15, 16, 1, 2, ...

    // A missing background picture ends the generation with a message; the
    // frames made before it stay.
    fs::remove(qm::paths::findCaseInsensitive(qm::colortext::backgroundFolder() / "ssl13.DLL"));
    // The counter now stands at 26 % 16 = 10, so the next generation starts with picture 12 and
    // stops at the removed 13. Old boxes are cleared so that only its message is counted.
    dialogs.clear();
    form->Button12Click(qm::Sender{});
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(form->gif().frameCount(), 1);   // picture 12
}

TEST_F(ColourTextEditor, AnEffectWithoutFramesForTheAreaKeepsTheAreasFile)
{
    // A width-based effect on an area narrower than 32 makes no frame; with
    // no template the window has nothing to write.
    fs::remove(qm::paths::findCaseInsensitive(qm::colortext::templateGifFolder() / qm::colortext::kTemplateGifName));
    // 24 holds no full 32 LEDs, so the effect has no steps. The template has to be gone before
    // open(), or the window would hold its frames and closing would write them.
    area(24, 32, 0);
    auto form = open();
    form->effectClick(0);
    EXPECT_TRUE(form->gif().empty());
    form->done(0);
    EXPECT_TRUE(form->closed());
    EXPECT_EQ(program().AreaFile[1], kPlaceholder);
    for (const auto& entry : fs::directory_iterator(DocumentsDir))
        EXPECT_NE(entry.path().extension(), ".gif");
}

TEST_F(ColourTextEditor, FramesTheGifCouldNotKeepAreRefusedAndTheAreaKeepsItsGif)
{
    // "左画卷" on a banner of 4096 x 256 would make 807 frames, 846 million
    // pixels: more than the editor keeps and loads back.
    area(4096, 256, 0);
    program().AreaName[1] = G("东门横幅");
    // The record starts on an effect that fits, so a refused pick has a valid choice to go back
    // to.
    program().AreaTargetTime[1] = qm::colortext::effectName(4);   // "马赛克": 6 frames fit
    program().AreaBackground[1] = 2;
    const fs::path own = fs::path(DocumentsDir) / qm::gbk::toUtf8(G("横幅/东门.gif"));
    fs::create_directories(own.parent_path());
    {
        // Three small 8 x 4 frames cannot be mistaken for the template or for a generated GIF, so
        // count and size tell whether the area's own GIF is still held.
        qm::colortext::ColorTextGif three;
        for (int k = 0; k < 3; ++k) {
            QImage frame(8, 4, QImage::Format_RGB32);
            frame.fill(qRgb(40 * k, 0, 0));
            three.append(frame, 1);
        }
        std::string error;
        ASSERT_TRUE(three.save(own, &error)) << error;
    }
    program().AreaFile[1] = qm::paths::toStored(own).value();
    const std::string stored = program().AreaFile[1];
    auto form = open();
    ASSERT_EQ(form->gif().frameCount(), 3);

    // Each refusal must show exactly one box naming the area and the rejected size, and leave the
    // held GIF alone. The boxes are cleared at the end so that the next call counts its own.
    const auto refusedWithTheReason = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        const std::string& text = dialogs.boxes()[0].request.text;
        EXPECT_NE(text.find(G("分区“东门横幅”")), std::string::npos) << qm::gbk::toUtf8(text);
        EXPECT_NE(text.find(G("807帧4096 x 256点")), std::string::npos) << qm::gbk::toUtf8(text);
        EXPECT_EQ(form->gif().frameCount(), 3);
        EXPECT_EQ(form->gif().screen(), QSize(8, 4));
        dialogs.clear();
    };
    form->effectItems[0]->click();
    refusedWithTheReason("an effect pick");
    // A refused pick must undo itself in both places, the record and the check marks, or the menu
    // would show an effect the GIF was not made with.
    EXPECT_EQ(program().AreaTargetTime[1], qm::colortext::effectName(4));
    EXPECT_TRUE(form->effectItems[4]->Checked());
    EXPECT_FALSE(form->effectItems[0]->Checked());

    // The same effect stored by an earlier editor: a background pick and
    // "生成炫彩字" are refused alike.
    program().AreaTargetTime[1] = qm::colortext::effectName(0);
    // The effect was changed in the record behind the open window, and the pick is still refused
    // with 807 frames: generation takes the effect from the record, not from the menu.
    form->backgroundItems[3]->click();
    refusedWithTheReason("a background pick");
    EXPECT_EQ(program().AreaBackground[1], 2);
    EXPECT_TRUE(form->backgroundItems[2]->Checked());
    EXPECT_FALSE(form->backgroundItems[3]->Checked());
    form->Button12->click();
    refusedWithTheReason("生成炫彩字");

    // Closing writes the GIF it holds back to the area's own file.
    form->done(0);
    EXPECT_TRUE(form->closed());
    EXPECT_EQ(program().AreaFile[1], stored);
    EXPECT_EQ(readGif(own).frames.size(), 3u);
}

TEST_F(ColourTextEditor, AnAreaFileThatCannotBeReadIsNamedAndLeftAsItIs)
{
    const fs::path own = fs::path(DocumentsDir) / qm::gbk::toUtf8(G("横幅/损坏的炫彩字.gif"));
    fs::create_directories(own.parent_path());
    qm::test::writeFile(own, "GIF89a but nothing more");
    // The template's frames are counted in a temporary window, which is destroyed at the end of
    // this statement, before the record points at the damaged file.
    const int templateFrames = open()->gif().frameCount();
    program().AreaFile[1] = qm::paths::toStored(own).value();
    auto form = open();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const std::string text = qm::gbk::toUtf8(dialogs.boxes()[0].request.text);
    EXPECT_NE(text.find(qm::gbk::toUtf8(G("损坏的炫彩字.gif"))), std::string::npos) << text;
    // The template shows; closing makes a new file and leaves the damaged one.
    EXPECT_EQ(form->gif().frameCount(), templateFrames);
    form->done(0);
    EXPECT_TRUE(form->closed());
    EXPECT_NE(qm::paths::fromStored(program().AreaFile[1]), own);
    // The unchanged length shows that closing did not write over the damaged file.
    EXPECT_EQ(fs::file_size(own), std::string("GIF89a but nothing more").size());
}

TEST_F(ColourTextEditor, AFailedSaveKeepsTheWindowOpen)
{
    auto form = open();
    form->effectClick(0);
    const fs::path blocker = root() / "not-a-folder";
    qm::test::writeFile(blocker, "x");
    // The parent "folder" is a plain file, so nothing can be created below it. The path is set
    // after opening, and the failure shows that closing takes the name from the record at that
    // moment.
    program().AreaFile[1] = qm::paths::toStored(blocker / "area.gif").value();
    form->done(0);
    EXPECT_FALSE(form->closed());
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    // The 13 frames are still held, so a failed save loses no work.
    EXPECT_EQ(form->gif().frameCount(), 13);
}

TEST_F(ColourTextEditor, ColourAndStyleChoicesReachTheRecord)
{
    auto form = open();
    // Bold and italic with one colour per character: the colour becomes red.
    form->WB_YZYS->click();
    // The area started as 79, red. This choice stores 78, and bold or italic then brings 79 back.
    EXPECT_EQ(program().AreaColor[1], 78);
    form->WB_JC->click();
    form->WB_XT->click();
    EXPECT_EQ(form->TBXSubmenuItem39->ImageIndex(), 79);
    EXPECT_EQ(form->TBXSubmenuItem39->Caption(), SRed);
    EXPECT_EQ(program().AreaColor[1], 79);
    EXPECT_EQ(program().AreaBold[1], 1);
    EXPECT_EQ(program().AreaItalic[1], 1);

    // Palette cell in row 2, column 3: index 19, code 126.
    form->TBXColorPalette1->clickCell(3, 2);
    EXPECT_EQ(form->TBXSubmenuItem39->Tag, 19);
    EXPECT_EQ(form->TBXSubmenuItem70->Tag, 19);
    EXPECT_EQ(program().AreaColor[1], 126);

    // A palette code comes back when the window is opened again.
    auto again = open();
    EXPECT_EQ(again->TBXSubmenuItem39->ImageIndex(), 107);
    EXPECT_EQ(again->TBXSubmenuItem39->Tag, 19);
    EXPECT_EQ(again->TBXSubmenuItem39->FontColor(), PaletteColors[19]);
}

TEST_F(ColourTextEditor, AFontChangeLeavesTheNextEditDrawn)
{
    auto form = open();
    const int other = form->WB_CB_ZT->indexOf(G("黑体"));
    // Without this font in the list the index would be -1 and the rest would test an empty choice.
    ASSERT_GE(other, 0);
    form->WB_CB_ZT->setItemIndex(other);
    // Setting the index in code does not stand in for the operator's pick, so the change handler
    // is called by hand.
    form->WB_CB_ZTChange();
    EXPECT_EQ(EditMode, kKeymode);
    EXPECT_EQ(program().AreaFontName[1], G("黑体"));
    form->WB_CB_ZTDX->setItemIndex(3);
    form->WB_CB_ZTDXChange();
    EXPECT_EQ(program().AreaFontSize[1], 3);
}

TEST_F(ColourTextEditor, AFontThatIsNotInstalledIsKeptAndDrawn)
{
    program().AreaFontName[1] = G("方正舒体");
    auto form = open();
    // An index of -1 means the list has no entry for the stored font. Editing the text afterwards
    // must not replace the stored name with that empty choice.
    EXPECT_EQ(form->WB_CB_ZT->ItemIndex(), -1);
    form->WB_M_WB->setText(G("你好吗"));
    EXPECT_EQ(program().AreaFontName[1], G("方正舒体"));
    EXPECT_EQ(program().AreaText[1], G("你好吗"));
    EXPECT_FALSE(form->Image1->Picture().isNull());
    EXPECT_TRUE(fs::exists(fs::path(DocumentsDir) / "1-1.bmp"));
}

} // namespace
