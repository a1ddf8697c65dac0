// The border menus in the window: the pattern palettes, the no-border items,
// the border picker and the "高级" colour palettes of the program and area
// border menus store their choice and draw it into the border panels, the
// area's cell and the strip files (read back by the independent strip
// reader).

#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "canvas/border_codes.h"
#include "canvas_window.h"
#include "window/canvas/border_menus.h"
#include "window/canvas/border_picker.h"
#include "window/canvas/colour_palettes.h"
#include "platform/gui/bmp.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/menu_parts.h"
#include "support/gbk_text.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

using qm::test::u8;

// Starts each test with one 128 x 64 screen and a 64 x 40 area at its corner. Tests click a
// palette or menu item, then check the record, the panels or cell and the strip files, so a choice
// that reaches only some of them fails.
class BorderMenusWindow : public CanvasWindow {
protected:
    void SetUp() override
    {
        CanvasWindow::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on with a window that may not be complete.
        if (HasFatalFailure())
            return;
        screens(1, 128, 64);
        area(1, 1, STypeMultiLine + "-1", 0, 0, 64, 40);
    }
    TjiemuProp& record() { return ScreenProps[0].Programs[1]; }
    PaletteParts& palettes() { return borders().paletteParts; }
    fs::path work(const std::string& name) { return paths::bmpWorkDir() / name; }
    QImage read(const std::string& name)
    {
        std::string error;
        QImage image = bmp::read(work(name), &error);
        EXPECT_FALSE(image.isNull()) << name << ": " << error;
        return image;
    }
    // Raw content for comparing a strip before and after an action. A missing file gives an empty
    // string, so two missing files would compare equal.
    std::string bytes(const std::string& name)
    {
        std::ifstream in(work(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Deletes the four side strips, so that whatever is found afterwards was written by the action
    // under test. A strip that is already missing is no error.
    void removeStrips(const std::string& prefix)
    {
        for (const char* side : {"S", "X", "Y", "Z"})
            fs::remove(work(prefix + side + ".bmp"));
    }
    // The strip files of the work folder against the independent reader's case.
    void expectStripCase(const char* name)
    {
        const char* source = std::getenv("QINGMU_SOURCE_DIR");
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_NE(source, nullptr);
        QProcess py;
        py.setProcessChannelMode(QProcess::MergedChannels);
        py.start("python3", {QString::fromStdString((fs::path(source) / "tests/canvas/strip_expect.py").string()),
                             QString::fromStdString(paths::bmpWorkDir().string()), name});
        // Also false when python3 cannot be started, not only after 60 seconds. The merged
        // channels put the script's error output into the message below.
        ASSERT_TRUE(py.waitForFinished(60000));
        EXPECT_EQ(py.exitCode(), 0) << name << ": " << py.readAll().toStdString();
    }
    // Makes area 1 current with its cell.
    TCellBmp* currentArea()
    {
        // Needs a shown program with at least one cell, so tests call show(1) first. The cell and
        // the area number are set together to name the same area.
        TCellBmp* c = cells().front();
        CurCell = c;
        CurAreaNo = 1;
        return c;
    }
};

TEST_F(BorderMenusWindow, MenusHoldTheirEntriesInOrder)
{
    TMAINForm& w = f();
    // Separators are left out, so the indices below count only the entries an operator can choose.
    const auto captions = [](qm::TTBXSubmenuItem* menu) {
        std::vector<std::string> out;
        for (QAction* a : menu->menu()->actions())
            if (!a->isSeparator())
                out.push_back(a->text().toStdString());
        return out;
    };
    const std::vector<std::string> program = captions(w.menus->TBXSubmenuItem8);
    ASSERT_GE(program.size(), 6u);
    EXPECT_EQ(program[0], "无边框-0");
    EXPECT_EQ(program[1], "小边框");
    EXPECT_EQ(program[2], "中边框");
    EXPECT_EQ(program[3], "大边框");
    EXPECT_EQ(program[4], "选择其他边框...");
    EXPECT_EQ(captions(w.menus->TBXSubmenuItem58)[0], "无边框-0");
    EXPECT_EQ(w.menus->TBXItem45->ImageIndex(), 83);
    EXPECT_FALSE(palettes().areaLarge->isVisible());
    EXPECT_FALSE(w.menus->TBXItem196->isVisible());
    EXPECT_TRUE(palettes().programLarge->isVisible());
    // Rows count from 0, so the last valid ones are 19, 19 and 3. The tests for a row outside the
    // palette use 20 and 4, the first ones past the end.
    EXPECT_EQ(palettes().TBXToolPalette1->rowCount(), 20);
    EXPECT_EQ(palettes().TBXToolPalette2->rowCount(), 20);
    EXPECT_EQ(palettes().TBXToolPalette3->rowCount(), 4);
}

TEST_F(BorderMenusWindow, LargeProgramPaletteRowZeroDrawsY844)
{
    show(1);
    // The colour goes into the record before the click, because choosing a pattern draws the
    // strips in the colour stored there.
    record().BorderColor = SRedBorder;
    removeStrips("0-1-");
    palettes().TBXToolPalette1->clickCell(0, 0);
    // A reference, not a copy: the check after the out-of-range clicks reads the live record
    // again.
    const TjiemuProp& j = record();
    EXPECT_EQ(j.BorderName, "Y8-44");
    EXPECT_EQ(j.BorderHeight, 8);
    EXPECT_EQ(f().screenPanel->TOPPanel->height(), 8);
    EXPECT_EQ(f().screenPanel->LEFTPanel->width(), 8);
    EXPECT_EQ(BorderMask1, 0xFF);
    // Pattern images are indexed from 0 while the names count from 1, so "Y8-44" is image 43.
    EXPECT_EQ(f().screenPanel->lsbk_Image->Picture(), qm::border::patternImage(qm::border::Family::Large, 43));
    expectStripCase("prog-y844-red");

    // A row outside the palette chooses nothing.
    palettes().TBXToolPalette1->clickCell(0, 20);
    // Calls the handler directly, so the row check has to hold in the handler itself and not just
    // in the palette widget.
    borders().TBXToolPalette3CellClick(qm::Sender{}, 0, 4);
    EXPECT_EQ(j.BorderName, "Y8-44");
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(BorderMenusWindow, PatternAndColourChoicesRewriteTheStripFiles)
{
    show(1);
    f().menus->TBXItem78->click();                         // tri-colour first: no pattern yet
    palettes().TBXToolPalette2->clickCell(0, 7);       // "Y4-3-14"
    EXPECT_EQ(record().BorderName, "Y4-3-14");
    EXPECT_EQ(record().BorderHeight, 4);
    EXPECT_EQ(record().BorderColor, STriColorBorder);
    expectStripCase("prog-y4314-tri");

    // Palette 2, row 1, column 4: "高级12", the strips redrawn in entry 12.
    palettes().TBXToolPalette1->clickCell(0, 0);
    // clickCell takes the column first, and the palette has eight columns: row 1, column 4 is 1 *
    // 8 + 4 = 12.
    palettes().colour.at(2).palette->clickCell(4, 1);
    EXPECT_EQ(record().BorderColor, SAdvancedBorder + "12");
    EXPECT_EQ(f().menus->TBXSubmenuItem9->Tag, 12);
    EXPECT_EQ(f().menus->TBXSubmenuItem71->Tag, 12);
    EXPECT_EQ(f().menus->TBXSubmenuItem9->ImageIndex(), 107);
    EXPECT_EQ(f().menus->TBXSubmenuItem9->FontColor(), PaletteColors[12]);
    expectStripCase("prog-y844-palette12");
    EXPECT_EQ(qm::border::lsbk_yanse_z(record().BorderColor), 1);
}

TEST_F(BorderMenusWindow, ModeWordIsStoredForTheDevice)
{
    show(1);
    f().menus->TBXItem151->click();
    EXPECT_EQ(record().BorderAction, SBorderFlash);
    // The record keeps the word; the number is worked out from it when asked for, here 6.
    EXPECT_EQ(qm::border::lsbk_fanshi_z(record().BorderAction), 6);
}

TEST_F(BorderMenusWindow, NoBorderClearsThePanelsAndLeavesTheStripFiles)
{
    show(1);
    palettes().TBXToolPalette1->clickCell(0, 3);
    const std::string top = bytes("0-1-S.bmp"), right = bytes("0-1-Y.bmp");
    // Guards the comparison at the end: with no strip written, empty would equal empty and the
    // test would prove nothing.
    ASSERT_FALSE(top.empty());
    f().menus->TBXItem45->click();
    EXPECT_EQ(record().BorderName, SNoBorder);
    EXPECT_EQ(record().BorderHeight, 0);
    EXPECT_EQ(f().screenPanel->TOPPanel->height(), 0);
    EXPECT_EQ(f().screenPanel->BOTTOMPanel->height(), 0);
    EXPECT_EQ(f().screenPanel->LEFTPanel->width(), 0);
    EXPECT_EQ(f().screenPanel->RIGHTPanel->width(), 0);
    EXPECT_EQ(bytes("0-1-S.bmp"), top);
    EXPECT_EQ(bytes("0-1-Y.bmp"), right);
}

TEST_F(BorderMenusWindow, PickerStoresOnlyWhatItConfirms)
{
    show(1);
    palettes().TBXToolPalette2->clickCell(0, 3);       // "Y4-3-05"
    // With the strips gone, the check after Cancel can tell that nothing was drawn, not merely
    // that the record kept its name.
    removeStrips("0-1-");
    // Builds the answer that runs while the picker is open. It captures by value because it is
    // called after pickAndClose has returned, when the parameters no longer exist. List 1 selects
    // lsst1; any other value selects lsst8.
    const auto pickAndClose = [](int list, int row, qm::ModalResult result) {
        return [=](QDialog& d) {
            auto& picker = dynamic_cast<TFLSBK&>(d);
            // The medium list shows first; the name the caller set is kept until a click.
            EXPECT_FALSE(picker.lsst4->isHidden());
            EXPECT_TRUE(picker.lsst8->isHidden());
            EXPECT_EQ(ChosenBorderName, "Y4-3-05");
            picker.RadioGroup1->setItemIndex(list == 1 ? 0 : 2);
            EXPECT_FALSE((list == 1 ? picker.lsst1 : picker.lsst8)->isHidden());
            list == 1 ? picker.lsst1Click(row) : picker.lsst8Click(row);
            return result;
        };
    };
    // Row 43 is clicked before cancelling, so the picker does hold another choice that must not
    // reach the record.
    dialogs.answerForm(pickAndClose(8, 43, qm::ModalResult::Cancel));
    f().menus->TBXItem135->click();
    EXPECT_EQ(record().BorderName, "Y4-3-05");
    EXPECT_EQ(record().BorderHeight, 4);
    EXPECT_FALSE(fs::exists(work("0-1-S.bmp")));

    dialogs.answerForm(pickAndClose(1, 1, qm::ModalResult::Ok));
    f().menus->TBXItem135->click();
    // List rows count from 0, so row 1 is the second pattern, "Y1-02".
    EXPECT_EQ(record().BorderName, "Y1-02");
    EXPECT_EQ(record().BorderHeight, 1);
    EXPECT_EQ(record().BorderLength, 8);
    EXPECT_EQ(read("0-1-Y.bmp").size(), QSize(16, 128));
    // The expectations inside the answers run only if the picker opens; two recorded forms show
    // that both did.
    ASSERT_EQ(dialogs.forms().size(), 2u);
}

TEST_F(BorderMenusWindow, AreaPaletteAndPatternDrawTheAreaBorder)
{
    show(1);
    // The palette clicks below name no area, so the current one has to be set first.
    TCellBmp* c = currentArea();
    palettes().TBXToolPalette6->clickCell(0, 0);       // the hidden large palette: "Y8-44"
    EXPECT_EQ(record().AreaBorderName[1], "Y8-44");
    EXPECT_EQ(record().AreaBorderHeight[1], 8);

    // Row 2, column 3 is entry 2 * 8 + 3 = 19.
    palettes().colour.at(21).palette->clickCell(3, 2);
    EXPECT_EQ(record().AreaBorderColor[1], SAdvancedBorder + "19");
    EXPECT_EQ(f().menus->TBXSubmenuItem64->Tag, 19);
    EXPECT_EQ(f().menus->TBXSubmenuItem68->Tag, 19);
    EXPECT_EQ(f().menus->TBXSubmenuItem64->ImageIndex(), 107);
    // The border is drawn into the cell's own picture, so its corner pixel shows the new colour.
    EXPECT_EQ(c->Picture().image().pixel(0, 0), toQRgb(PaletteColors[19]));
    expectStripCase("area1-y844-palette19");

    // No border: the area's fields are cleared; its strip files stay.
    const std::string top = bytes("0-1-1-S.bmp");
    f().menus->TBXItem157->click();
    EXPECT_EQ(record().AreaBorderName[1], SNoBorder);
    EXPECT_EQ(record().AreaBorderHeight[1], 0);
    EXPECT_EQ(bytes("0-1-1-S.bmp"), top);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(BorderMenusWindow, UnreadablePaletteWordsDrawAndStoreRed)
{
    show(1);
    TCellBmp* c = currentArea();
    // Three ways to be unreadable: a number beyond the palette, a suffix that is no number, and no
    // suffix at all.
    const std::string words[] = {SAdvancedBorder + "40", SAdvancedBorder + "x", SAdvancedBorder};
    for (const std::string& word : words) {
        // Set anew on each pass, since lsbk_hy replaces an unreadable word with red and the next
        // pass would otherwise start from a valid one.
        record().BorderColor = word;
        record().BorderName = "Y8-44";
        borders().lsbk_hy(record().BorderName);
        EXPECT_EQ(record().BorderColor, SRedBorder) << u8(word);
        EXPECT_EQ(f().menus->TBXSubmenuItem9->Caption(), SRedBorder) << u8(word);
        EXPECT_EQ(read("0-1-S.bmp").pixel(0, 0), qRgb(255, 0, 0)) << u8(word);
    }
    record().BackgroundColor = SAdvancedColor + "77";
    // The call does two things: it returns 10 and rewrites the stored word to red, which the next
    // line checks.
    EXPECT_EQ(borders().jmbj_yanse(record().BackgroundColor), 10);
    EXPECT_EQ(record().BackgroundColor, SRed);
    EXPECT_EQ(f().menus->TBXSubmenuItem69->Caption(), SRed);
    // A palette change whose kept index lies outside the palette.
    record().AreaBorderName[1] = "Y8-44";
    borders().fenqu_lsbk_hy("Y8-44");
    // The change handler gets an empty sender and takes its index from this Tag, so a bad value is
    // planted here.
    f().menus->TBXSubmenuItem68->Tag = 77;
    borders().TBXColorPalette21Change(qm::Sender{});
    EXPECT_EQ(record().AreaBorderColor[1], SRedBorder);
    EXPECT_EQ(c->Picture().image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace
} // namespace qm::test
