// Running borders and the background in the editor: the converters tick the
// stored choice's item and store its caption, the colour items draw, a
// bordered program writes its strip files and sizes the screen panel, a
// bordered area is drawn into its cell and its strip files.

#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "canvas/border_records.h"
#include "canvas/canvas_rules.h"
#include "canvas_window.h"
#include "window/canvas/border_menus.h"
#include "model/project_file.h"
#include "platform/gui/bmp.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/menu_parts.h"
#include "support/gbk_text.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

using qm::test::u8;

// qRgb sets alpha to 255, so comparing a pixel directly with one of these constants checks the
// alpha as well. The checks for black mask it off with 0xFFFFFF instead.
constexpr QRgb kBorderGreen = qRgb(0, 128, 0);
constexpr QRgb kBorderBlue = qRgb(0, 0, 255);
constexpr QRgb kRedRgb = qRgb(255, 0, 0);

// Each test starts with one 128 x 64 screen whose program 1 holds a single multi-line area of 64 x
// 40. The helpers reach that program's stored record, the strip files in the work folder and the
// saved form of the project, so a test can compare what a converter shows with what it stores and
// writes.
class BordersEditor : public CanvasWindow {
protected:
    void SetUp() override
    {
        CanvasWindow::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this test the
        // lines below would go on building a screen in a fixture that failed to start.
        if (HasFatalFailure())
            return;
        screens(1, 128, 64);
        area(1, 1, STypeMultiLine + "-1", 0, 0, 64, 40);
    }
    // Returns a reference into the global ScreenProps, so a write through it changes the project
    // itself. Screen index 0 and program 1 are also the "0-1-" that starts the strip file names.
    TjiemuProp& record() { return ScreenProps[0].Programs[1]; }
    fs::path work(const std::string& name) { return paths::bmpWorkDir() / name; }
    // A file that cannot be read is reported here as a non-fatal failure with the reader's
    // message; the caller still gets the null image and carries on.
    QImage read(const std::string& name)
    {
        std::string error;
        QImage image = bmp::read(work(name), &error);
        EXPECT_FALSE(image.isNull()) << name << ": " << error;
        return image;
    }
    // Run before a case is applied, so that strips written by an earlier case cannot pass for this
    // one's. A file that does not exist is no error for fs::remove.
    void removeStrips(const std::string& prefix)
    {
        for (const char* side : {"S", "X", "Y", "Z"})
            fs::remove(work(prefix + side + ".bmp"));
    }
    // The strip files under prefix hold the strips, or none exists when nothing was drawn.
    void expectStrips(const std::string& prefix, const qm::border::BorderStrips* strips, const std::string& what)
    {
        // The letter is the side: S top, X bottom, Y right, Z left. With no strips given all four
        // pointers are null, and the same loop then checks for absence instead of content.
        const std::pair<const char*, const QImage*> sides[] = {{"S", strips ? &strips->top : nullptr},
                                                               {"X", strips ? &strips->bottom : nullptr},
                                                               {"Y", strips ? &strips->right : nullptr},
                                                               {"Z", strips ? &strips->left : nullptr}};
        for (const auto& [side, strip] : sides) {
            const std::string name = prefix + side + ".bmp";
            if (!strip) {
                EXPECT_FALSE(fs::exists(work(name))) << what << ": " << name;
                continue;
            }
            EXPECT_TRUE(samePixels(read(name), *strip)) << what << ": " << name;
        }
    }
    // Both sides are brought to RGB32 first, so a picture read from a file and one still in memory
    // can match although their pixel formats differ. The sizes must still agree, because QImage's
    // comparison includes them.
    static bool samePixels(const QImage& a, const QImage& b)
    {
        return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
    }
    // The saved form of the whole project with the record of screen 1's
    // program 1 replaced by another: equal bytes mean equal saved fields.
    std::string projectWith(const TjiemuProp& program)
    {
        // serializeProject takes no argument and reads the global project, so the other record has
        // to be swapped in for the call. The kept copy goes back before returning, which leaves
        // the project as the caller had it.
        const TjiemuProp kept = record();
        record() = program;
        std::string bytes = serializeProject();
        record() = kept;
        return bytes;
    }
};

TEST_F(BordersEditor, ConvertersTickTheStoredChoiceAndStoreItsCaption)
{
    show(1);
    TMAINForm& w = f();
    // Each list is one whole group of choices in which a single item may be ticked. The position
    // in a list is not the converter's code: TBXItem100 stands fourth and has code 3, and
    // TBXItem238 stands first and has code 0.
    const std::vector<qm::TTBXItem*> programModes{w.menus->TBXItem102, w.menus->TBXItem101, w.menus->TBXItem156,
                                                  w.menus->TBXItem100, w.menus->TBXItem95,  w.menus->TBXItem151};
    const std::vector<qm::TTBXItem*> areaModes{w.menus->TBXItem197, w.menus->TBXItem198, w.menus->TBXItem201,
                                               w.menus->TBXItem202, w.menus->TBXItem204, w.menus->TBXItem209};
    const std::vector<qm::TTBXItem*> programSpeeds{w.menus->TBXItem109, w.menus->TBXItem108, w.menus->TBXItem107};
    const std::vector<qm::TTBXItem*> areaSpeeds{w.menus->TBXItem211, w.menus->TBXItem217, w.menus->TBXItem218};
    const std::vector<qm::TTBXItem*> bgSpeeds{w.menus->TBXItem231, w.menus->TBXItem232, w.menus->TBXItem233};
    const std::vector<qm::TTBXItem*> bgModes{w.menus->TBXItem238, w.menus->TBXItem225, w.menus->TBXItem226, w.menus->TBXItem227,
                                             w.menus->TBXItem228, w.menus->TBXItem229, w.menus->TBXItem230, w.menus->TBXItem234,
                                             w.menus->TBXItem237, w.menus->TBXItem236, w.menus->TBXItem235, w.menus->TBXItem239};
    TjiemuProp& j = record();
    // One row is one converter call. The lambdas capture by reference, so stored reads the record
    // when it is called, after convert has run, and not when the table is built.
    struct Case {
        const char* what;
        std::function<int(const std::string&)> convert;
        std::string word;
        int code;
        const std::vector<qm::TTBXItem*>* group;
        qm::TTBXItem* ticked;
        std::function<std::string()> stored;
        // This can differ from word, because a word the converter does not know is replaced in the
        // record by its fallback: "?" as program mode becomes SBorderCw with code 3, an empty
        // speed becomes SSpeedMid with code 2.
        std::string expected;
    } const cases[] = {
        {"program mode", [&](auto& s) { return borders().lsbk_fanshi(s); }, SBorderFlash, 6, &programModes, w.menus->TBXItem151,
         [&] { return j.BorderAction; }, SBorderFlash},
        {"unknown program mode", [&](auto& s) { return borders().lsbk_fanshi(s); }, "?", 3, &programModes, w.menus->TBXItem100,
         [&] { return j.BorderAction; }, SBorderCw},
        {"area mode", [&](auto& s) { return borders().fenqu_lsbk_fanshi(s); }, SBorderCcw, 5, &areaModes, w.menus->TBXItem204,
         [&] { return j.AreaBorderAction[1]; }, SBorderCcw},
        {"program speed", [&](auto& s) { return borders().lsbk_sudu(s); }, SSpeedSlow, 3, &programSpeeds, w.menus->TBXItem107,
         [&] { return j.BorderSpeed; }, SSpeedSlow},
        {"empty program speed", [&](auto& s) { return borders().lsbk_sudu(s); }, "", 2, &programSpeeds, w.menus->TBXItem108,
         [&] { return j.BorderSpeed; }, SSpeedMid},
        {"area speed", [&](auto& s) { return borders().fenqu_lsbk_sudu(s); }, SSpeedFast, 1, &areaSpeeds, w.menus->TBXItem211,
         [&] { return j.AreaBorderSpeed[1]; }, SSpeedFast},
        {"background speed", [&](auto& s) { return borders().bj_sudu(s); }, SSpeedSlow, 3, &bgSpeeds, w.menus->TBXItem233,
         [&] { return j.BackgroundSpeed; }, SSpeedSlow},
        {"background mode", [&](auto& s) { return borders().bj_fanshi(s); }, G("脉动"), 11, &bgModes, w.menus->TBXItem235,
         [&] { return j.BackgroundMode; }, G("脉动")},
        {"unknown background mode", [&](auto& s) { return borders().bj_fanshi(s); }, "?", 0, &bgModes, w.menus->TBXItem238,
         [&] { return j.BackgroundMode; }, G("随机")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.convert(c.word), c.code) << c.what;
        // The whole group is checked, not just the expected item, so a tick left over from the
        // case before shows up. The "?" mode, for example, has to clear TBXItem151, which the
        // flash case ticked, and tick TBXItem100.
        for (qm::TTBXItem* item : *c.group)
            EXPECT_EQ(item->Checked(), item == c.ticked) << c.what << ": " << item->Name;
        // The comparison is made on the stored bytes; u8 serves the failure message alone.
        EXPECT_EQ(c.stored(), c.expected) << c.what << ": " << u8(c.stored());
    }

    // The operator's click on an item does the same.
    w.menus->TBXItem156->click();
    // Until the click the tick stood on TBXItem100, left there by the "?" case, the last program
    // mode applied.
    EXPECT_TRUE(w.menus->TBXItem156->Checked());
    EXPECT_FALSE(w.menus->TBXItem151->Checked());
    EXPECT_EQ(j.BorderAction, SBorderBlinkCcw);
}

TEST_F(BordersEditor, ProgramColourItemsShowAndStoreTheChoice)
{
    show(1);
    TjiemuProp& j = record();
    // One call has four results to check: the returned code, the submenu's caption, its image and
    // the word in the record.
    EXPECT_EQ(borders().lsbk_yanse(SBlueBorder), 5);
    EXPECT_EQ(f().menus->TBXSubmenuItem9->Caption(), SBlueBorder);
    EXPECT_EQ(f().menus->TBXSubmenuItem9->ImageIndex(), 104);
    EXPECT_EQ(j.BorderColor, SBlueBorder);

    // A palette colour keeps its word and shows its entry on the submenu.
    j.BorderColor = SAdvancedBorder + "12";
    // The word carries its palette entry as a number at the end. For entry 12 the caption drops
    // the number, the Tag takes it, the font gets PaletteColors[12], and the record keeps word and
    // number together.
    EXPECT_EQ(borders().lsbk_yanse(j.BorderColor), 10);
    EXPECT_EQ(f().menus->TBXSubmenuItem9->Caption(), SAdvancedBorder);
    EXPECT_EQ(f().menus->TBXSubmenuItem9->Tag, 12);
    EXPECT_EQ(f().menus->TBXSubmenuItem9->FontColor(), PaletteColors[12]);
    EXPECT_EQ(j.BorderColor, SAdvancedBorder + "12");

    // This word is none of the border colours, so it falls back to red with code 1, and the stored
    // word is overwritten with the fallback too.
    EXPECT_EQ(borders().lsbk_yanse(G("紫色")), 1);
    EXPECT_EQ(j.BorderColor, SRedBorder);
    f().menus->TBXItem76->click();
    EXPECT_EQ(j.BorderColor, SGreenBorder);
    EXPECT_EQ(f().menus->TBXSubmenuItem9->ImageIndex(), 81);
}

TEST_F(BordersEditor, BorderedProgramWritesItsStripsAndSizesTheScreenPanel)
{
    // Replaces the fixture's 128 x 64 screen; the panel sizes below all follow from 128 x 32.
    screens(1, 128, 32);
    TjiemuProp& j = record();
    j.BorderName = "Y8-40";
    j.BorderColor = SRedBorder;
    show(1);

    // The return value tells the kind of pattern: 2 for this Y8 name, 4 for the Y1 name further
    // down, 1 for no border. The same call stores height and length, sets the globals, lays out
    // the panels and writes the strip files.
    EXPECT_EQ(borders().lsbk_hy(j.BorderName), 2);
    EXPECT_EQ(j.BorderHeight, 8);
    EXPECT_EQ(j.BorderLength, 16);
    EXPECT_EQ(ProgBorderWidth, 0);
    EXPECT_EQ(BorderMask1, 0xFF);
    EXPECT_EQ(BorderMask2, 0xFF);
    // The panel is 20 larger than the screen each way: 128 + 20 by 32 + 20.
    EXPECT_EQ(f().screenPanel->Ping->size(), QSize(148, 52));
    EXPECT_EQ(f().screenPanel->TOPPanel->height(), 8);
    // A band of 8 is taken off on each side: 128 - 16 = 112 and 32 - 16 = 16.
    EXPECT_EQ(f().screenPanel->MainPanel->size(), QSize(112, 16)) << "the areas live inside the border";
    // The visible strips: the pattern's first row lit red along the top.
    const QImage top = f().screenPanel->topImage->Picture();
    // Fatal, because the pixel reads that follow need a picture of this size.
    ASSERT_EQ(top.size(), QSize(128, 8));
    EXPECT_EQ(top.pixel(11, 0), kRedRgb);        // Y8-40 row 0 is 001C: pixels 11 to 13 lit
    // The pattern repeats every 16 pixels, the stored BorderLength, so pixel 29 is pixel 13 of the
    // second tile and lit as well.
    EXPECT_EQ(top.pixel(16 + 13, 0), kRedRgb);
    EXPECT_EQ(top.pixel(15, 0) & 0xFFFFFF, 0u);
    // The side pieces run between the top and bottom bands, which leaves 32 - 8 - 8 = 16 rows.
    EXPECT_EQ(f().screenPanel->leftImage->Picture().size(), QSize(8, 16));

    for (const char* side : {"S", "X", "Y", "Z"})
        EXPECT_TRUE(fs::exists(work(std::string("0-1-") + side + ".bmp"))) << side;
    // The saved strips do not have the size of the visible pieces: the top file is 16 high
    // although the band on screen is 8, and the side file has the same two numbers exchanged.
    EXPECT_EQ(read("0-1-S.bmp").size(), QSize(128, 16));
    EXPECT_EQ(read("0-1-Y.bmp").size(), QSize(16, 128));
    // This check runs only where the variable names the source tree, and it needs python3. The
    // script gets the work folder, so it has to run before Y1-01 is applied below.
    if (const char* source = std::getenv("QINGMU_SOURCE_DIR")) {
        QProcess py;
        // Python writes its tracebacks to the error channel; merged, they appear in the failure
        // message through readAll.
        py.setProcessChannelMode(QProcess::MergedChannels);
        py.start("python3", {QString::fromStdString((fs::path(source) / "tests/canvas/strip_expect.py").string()),
                             QString::fromStdString(paths::bmpWorkDir().string()), "prog-large-red"});
        // Fatal, because the exit code means nothing until the process has finished.
        ASSERT_TRUE(py.waitForFinished(60000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAll().toStdString();
    }

    // A 1-pixel border widens the panel; no border leaves the files as they are.
    j.BorderName = "Y1-01";
    EXPECT_EQ(borders().lsbk_hy(j.BorderName), 4);
    // The extra 2 over the earlier 148 is one pixel on each side. The inner panel therefore keeps
    // the full 128 across, while its height shrinks to 32 - 2 = 30.
    EXPECT_EQ(f().screenPanel->Ping->size(), QSize(150, 52));
    EXPECT_EQ(f().screenPanel->MainPanel->size(), QSize(128, 30));
    EXPECT_EQ(BorderMask1, 0x80);
    EXPECT_EQ(BorderMask2, 0x40);
    // The Y1-01 strip is taken away first, so that a file found after the next call could only
    // have been written by that call.
    fs::remove(work("0-1-S.bmp"));
    j.BorderName = SNoBorder;
    EXPECT_EQ(borders().lsbk_hy(j.BorderName), 1);
    // Without a border the height goes back to 0, the top band closes and the inner panel covers
    // the whole 128 x 32 again.
    EXPECT_EQ(j.BorderHeight, 0);
    EXPECT_EQ(f().screenPanel->TOPPanel->height(), 0);
    EXPECT_EQ(f().screenPanel->MainPanel->size(), QSize(128, 32));
    EXPECT_FALSE(fs::exists(work("0-1-S.bmp")));
}

TEST_F(BordersEditor, AreaBorderIsDrawnIntoTheCellAndItsStripFiles)
{
    // The area's words are set before show(1), because showing the program is what applies them.
    // AreaBorderLength is left out on purpose of the list: the 16 read back below is derived from
    // the pattern.
    TjiemuProp& j = record();
    j.AreaBorderName[1] = "Y8-44";
    j.AreaBorderHeight[1] = 8;
    j.AreaBorderColor[1] = SGreenBorder;
    j.AreaBorderAction[1] = SBorderStatic;
    j.AreaBorderSpeed[1] = SSpeedSlow;
    show(1);
    TCellBmp* c = cells().front();

    // The store applied the area's words to the area border menu.
    EXPECT_TRUE(f().menus->TBXItem197->Checked());
    EXPECT_TRUE(f().menus->TBXItem218->Checked());
    EXPECT_EQ(f().menus->TBXSubmenuItem64->Caption(), SGreenBorder);
    EXPECT_EQ(j.AreaBorderLength[1], 16);
    // A drawn border makes the cell opaque; an area without one stays transparent, as the next
    // test checks.
    EXPECT_FALSE(c->Transparent());
    const QImage picture = c->Picture().image();
    ASSERT_EQ(picture.size(), QSize(64, 40));
    // FFFF lights all 16 pixels of the tile, so the corner must already have the border colour.
    EXPECT_EQ(picture.pixel(0, 0), kBorderGreen);      // Y8-44 row 0 is FFFF
    EXPECT_EQ(picture.pixel(63, 39), kBorderGreen);    // the bottom band is the top turned
    // The area number follows the program's in the name: screen 0, program 1, area 1. The sizes
    // are those of the program's large strips and not of the 64 x 40 area.
    EXPECT_EQ(read("0-1-1-S.bmp").size(), QSize(128, 16));
    EXPECT_EQ(read("0-1-1-Y.bmp").size(), QSize(16, 128));

    // The rainbow item draws the rainbow at once: tile 4 is blue.
    f().menus->TBXItem254->click();
    // Tiles are 16 wide, so x = 48 is the first pixel of the fourth. The cell and the strip file
    // must agree there, since the click redraws both.
    EXPECT_EQ(j.AreaBorderColor[1], SRainbowBorder);
    EXPECT_EQ(c->Picture().image().pixel(48, 0), kBorderBlue);
    EXPECT_EQ(read("0-1-1-S.bmp").pixel(48, 0), kBorderBlue);

    // A thick border on a small area still gives whole pictures.
    c->setGeometry(0, 0, 16, 8);
    // Applies the new geometry to the area. Two bands of 8 need 16 rows and the cell has 8, yet
    // its picture must keep the size of the cell, and the strip file its usual 16 x 128.
    f().fenquzuobiao(c, 0);
    EXPECT_EQ(c->Picture().image().size(), QSize(16, 8));
    EXPECT_EQ(read("0-1-1-Y.bmp").size(), QSize(16, 128));
}

TEST_F(BordersEditor, ColourOfAnAreaWithoutBorderIsStoredButNotDrawn)
{
    show(1);
    TCellBmp* c = cells().front();
    // The rest of the test depends on this: with a border height above 0 the click would draw the
    // cell and write strips.
    ASSERT_EQ(record().AreaBorderHeight[1], 0);
    f().menus->TBXItem220->click();
    EXPECT_EQ(record().AreaBorderColor[1], SGreenBorder);
    EXPECT_EQ(f().menus->TBXSubmenuItem64->Caption(), SGreenBorder);
    EXPECT_FALSE(fs::exists(work("0-1-1-S.bmp")));
    EXPECT_TRUE(c->Transparent());
}

TEST_F(BordersEditor, BackgroundColourWritesTheBackgroundPicture)
{
    show(1);
    // A 2 x 2 pattern with one lit pixel.
    QImage pattern(2, 2, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill has to come before the single lit
    // pixel.
    pattern.fill(qRgb(0, 0, 0));
    pattern.setPixel(0, 0, qRgb(255, 0, 0));
    // The pattern must be in place before the colour is applied. It decides which pixels are lit
    // and the colour word decides how: the red pixel set here comes out green below.
    f().screenPanel->jmbj_Image->setPicture(pattern);

    EXPECT_EQ(borders().jmbj_yanse(SGreen), 2);
    EXPECT_EQ(record().BackgroundColor, SGreen);
    EXPECT_EQ(f().menus->TBXSubmenuItem69->Caption(), SGreen);
    const QImage strip = read("0-1-JMBJ.bmp");
    ASSERT_EQ(strip.size(), QSize(16, 156));
    // Tiles 2 + 8 apart across and 2 + 4 apart down.
    EXPECT_EQ(strip.pixel(0, 0), kBorderGreen);
    // The next tile starts at 2 + 8 = 10 across and the next row of tiles at 2 + 4 = 6 down. Pixel
    // (2, 2) lies in the gap, and (1, 0) is an unlit pixel of the tile itself.
    EXPECT_EQ(strip.pixel(10, 0), kBorderGreen);
    EXPECT_EQ(strip.pixel(0, 6), kBorderGreen);
    EXPECT_EQ(strip.pixel(2, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(strip.pixel(1, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(f().screenPanel->mainImage->Picture().size(), f().screenPanel->MainPanel->size());

    // An unknown word falls back to red with code 1, is stored as red, and the picture file is
    // written again in that colour.
    EXPECT_EQ(borders().jmbj_yanse("?"), 1);
    EXPECT_EQ(record().BackgroundColor, SRed);
    EXPECT_EQ(read("0-1-JMBJ.bmp").pixel(0, 0), kRedRgb);

    // The preview folder's copy is the generation's to write, whatever the
    // preview flag says while the editor draws.
    fs::create_directories(paths::browseDir());
    // The folder exists by now, so its absence cannot be the reason that no copy is found in it.
    // The flag is a global and is put back to 0 straight after the call.
    BrowseMode = 1;
    borders().jmbj_yanse(SGreen);
    BrowseMode = 0;
    // The file was red before this call, so green shows that the work folder's picture was written
    // again.
    EXPECT_EQ(read("0-1-JMBJ.bmp").pixel(0, 0), kBorderGreen);
    EXPECT_FALSE(fs::exists(paths::browseDir() / "0-1-JMBJ.bmp"));
}

// The generation applies a program's border through the window's converters
// (lsbk_sudu, lsbk_fanshi, lsbk_hy on copies of the stored words); the record
// function must store the same words, report the same globals and draw the
// same panel pieces and strip files. The cases run one after another in one
// window, so whatever the window keeps from one case to the next is in play.
TEST_F(BordersEditor, ProgramConvertersMatchTheRecordFunction)
{
    show(1);
    TMAINForm& w = f();
    TjiemuProp& j = record();
    const std::string none = SNoBorder;
    // A row gives the words as stored before conversion and the screen size in dots. The rows
    // include an empty name, "?" words, a 0 x 0 screen and screens too small for two bands, such
    // as 64 x 8 with a Y8 pattern.
    struct Case {
        std::string name, colour, speed, action;
        int width, height;
    } const cases[] = {
        {"Y8-40", SRedBorder, SSpeedFast, SBorderStatic, 128, 32},
        {"Y8-44", SAdvancedBorder + "12", SSpeedSlow, SBorderBlinkCw, 128, 32},
        {"Y4-3-05", STriColorBorder, SSpeedMid, SBorderBlinkCcw, 96, 48},
        {"Y4-4-37", SRainbowBorder, "?", SBorderCcw, 128, 32},
        {"Y1-03", SRainbowBorder, "", "?", 64, 16},
        {"Y1-04", SBlueBorder, SSpeedFast, SBorderFlash, 200, 9},
        {none, G("紫色"), SSpeedSlow, SBorderCw, 128, 32},   // after a drawn border
        {"Y8-99", SAdvancedBorder + "40", SSpeedFast, SBorderStatic, 128, 32},
        {"Y4-3-xx", G("紫色"), "?", "?", 128, 32},
        {"Y1", SWhiteBorder, SSpeedFast, SBorderStatic, 128, 32},
        {"Z8-01", SGreenBorder, SSpeedFast, SBorderStatic, 128, 32},
        {"", SGreenBorder, SSpeedFast, SBorderStatic, 128, 32},
        {"Y8-05", SAdvancedBorder, SSpeedFast, SBorderStatic, 64, 8},
        {"Y4-4-01", SFuchsiaBorder, SSpeedMid, SBorderCw, 40, 20},
        {"Y8-02", SAquaBorder, SSpeedMid, SBorderCw, 20000, 16},
        {"Y1-01", SYellowBorder, SSpeedMid, SBorderCw, 0, 0},
        {"Y4-3-31", SGreenBorder, SSpeedSlow, SBorderFlash, 7, 5},
        {"Y4-4-10", STriColorBorder, SSpeedSlow, SBorderFlash, 128, 32},
    };
    for (const Case& c : cases) {
        const std::string what = u8(c.name) + " " + u8(c.colour);
        // lsbk_hy is given the name alone, so the size must already be in the screen's record; the
        // record function gets the same two numbers as arguments.
        ScreenProps[0].WidthDots = c.width;
        ScreenProps[0].HeightDots = c.height;
        j.BorderName = c.name;
        j.BorderColor = c.colour;
        j.BorderSpeed = c.speed;
        j.BorderAction = c.action;
        // 99 and 77 stand for stale values from earlier use. If a case without a border left the
        // 99 in place, BorderHeight > 0 would claim a border that was not drawn.
        j.BorderHeight = 99;
        j.BorderLength = 77;
        removeStrips("0-1-");
        // Taken before the converters change j, so both ways start from the same words and the
        // same stale numbers.
        TjiemuProp copy = j;

        // The converters store into j, so they are handed separate strings that do not change
        // while the record does.
        const std::string speed = j.BorderSpeed, action = j.BorderAction, name = j.BorderName;
        // The pattern comes last. No colour converter is called, so a colour that falls back, as
        // the unknown one in some rows does, must have been replaced within these three calls.
        borders().lsbk_sudu(speed);
        borders().lsbk_fanshi(action);
        borders().lsbk_hy(name);
        const qm::border::ProgramBorderDrawing d = qm::border::programBorderFromRecord(copy, c.width, c.height);

        EXPECT_EQ(copy.BorderHeight, j.BorderHeight) << what;
        EXPECT_EQ(copy.BorderLength, j.BorderLength) << what;
        EXPECT_EQ(copy.BorderColor, j.BorderColor) << what << ": " << u8(j.BorderColor);
        EXPECT_EQ(copy.BorderSpeed, j.BorderSpeed) << what;
        EXPECT_EQ(copy.BorderAction, j.BorderAction) << what;
        // Compares the saved project as a whole, which also covers the program's saved fields that
        // are not compared one by one above.
        EXPECT_EQ(projectWith(copy), serializeProject()) << what;
        EXPECT_EQ(d.drawn, j.BorderHeight > 0) << what;
        EXPECT_EQ(d.progBorderWidth, ProgBorderWidth) << what;
        EXPECT_EQ(d.masks.mask1, BorderMask1) << what;
        EXPECT_EQ(d.masks.mask2, BorderMask2) << what;
        // The panels are laid out as the record function sizes its pieces.
        const auto sizes = qm::border::programPanelSizes(j.BorderHeight, c.width, c.height);
        // Top and bottom share one size, left and right the other. The sizes are checked for each
        // case, the pictures further down just for those with a drawn border.
        EXPECT_EQ(w.screenPanel->topImage->size(), sizes.top) << what;
        EXPECT_EQ(w.screenPanel->bottomImage->size(), sizes.top) << what;
        EXPECT_EQ(w.screenPanel->rightImage->size(), sizes.right) << what;
        EXPECT_EQ(w.screenPanel->leftImage->size(), sizes.right) << what;
        if (d.drawn) {
            EXPECT_TRUE(samePixels(w.screenPanel->topImage->Picture(), d.pieces.top)) << what;
            EXPECT_TRUE(samePixels(w.screenPanel->bottomImage->Picture(), d.pieces.bottom)) << what;
            EXPECT_TRUE(samePixels(w.screenPanel->leftImage->Picture(), d.pieces.left)) << what;
            EXPECT_TRUE(samePixels(w.screenPanel->rightImage->Picture(), d.pieces.right)) << what;
        }
        expectStrips("0-1-", d.drawn ? &d.strips : nullptr, what);
    }
}

// The same for an area border, as the older series' chain (speed, action and
// pattern) and the PN_ chain (pattern only) apply it to the current area.
TEST_F(BordersEditor, AreaConvertersMatchTheRecordFunction)
{
    show(1);
    TMAINForm& w = f();
    TjiemuProp& j = record();
    TCellBmp* c1 = cells().front();
    const std::string none = SNoBorder;
    // speedAndAction picks the chain: true runs the speed and action converters before the
    // pattern, false runs the pattern alone. The record function is given the same flag.
    struct Case {
        std::string name, colour, speed, action, type;
        bool speedAndAction;
        int width, height;
    } const cases[] = {
        {"Y8-44", SGreenBorder, SSpeedFast, SBorderStatic, STypeMultiLine, true, 64, 40},
        {"Y4-3-05", SAdvancedBorder + "3", "?", "?", STypeMultiLine, true, 64, 40},
        {"Y1-04", STriColorBorder, "?", "?", STypeSingleLine, false, 200, 300},
        {"Y8-10", SRainbowBorder, SSpeedSlow, SBorderCcw, STypeDigitalClock, true, 64, 40},
        {"Y4-4-37", SAdvancedBorder + "41", SSpeedMid, SBorderFlash, STypeDialClock, false, 48, 48},
        {"Y8-00", G("紫色"), "", "", STypeMultiLine, true, 64, 40},
        {"Y4-4-", SWhiteBorder, SSpeedFast, SBorderBlinkCcw, STypeTimer, true, 16, 8},
        {none, G("紫色"), "?", "?", STypeMultiLine, true, 64, 40},
        {"X", SBlueBorder, SSpeedFast, SBorderCw, STypeMultiLine, false, 64, 40},
        {"Y1-01", SAdvancedBorder, SSpeedFast, SBorderCw, STypePicture, true, 130, 20},
        {"Y8-01", SYellowBorder, SSpeedFast, SBorderCw, STypeMultiLine, true, 64, 40},
    };
    for (const Case& c : cases) {
        const std::string what = u8(c.name) + " " + u8(c.colour) + (c.speedAndAction ? " older" : " PN_");
        // The area converters take nothing but a word and work on the current area, so both
        // globals are set again for each case.
        CurCell = c1;
        CurAreaNo = 1;
        j.AreaBorderName[1] = c.name;
        j.AreaBorderColor[1] = c.colour;
        j.AreaBorderSpeed[1] = c.speed;
        j.AreaBorderAction[1] = c.action;
        j.AreaType[1] = c.type;
        j.AreaWidth[1] = c.width;
        j.AreaHeight[1] = c.height;
        j.AreaBorderHeight[1] = 99;
        j.AreaBorderLength[1] = 77;
        removeStrips("0-1-1-");
        TjiemuProp copy = j;
        // When no border is drawn, the cell must still show this picture, whatever an earlier case
        // left in it.
        const QImage cellBefore = c1->Picture().image();

        const std::string speed = j.AreaBorderSpeed[1], action = j.AreaBorderAction[1], name = j.AreaBorderName[1];
        // With the flag off the two words bypass their converters; in the Y1-04 row both are "?",
        // and the record function has to treat them the same way.
        if (c.speedAndAction) {
            borders().fenqu_lsbk_sudu(speed);
            borders().fenqu_lsbk_fanshi(action);
        }
        borders().fenqu_lsbk_hy(name);
        const qm::border::AreaBorderDrawing d = qm::border::areaBorderFromRecord(copy, 1, c.speedAndAction);

        EXPECT_EQ(copy.AreaBorderHeight[1], j.AreaBorderHeight[1]) << what;
        EXPECT_EQ(copy.AreaBorderLength[1], j.AreaBorderLength[1]) << what;
        EXPECT_EQ(copy.AreaBorderColor[1], j.AreaBorderColor[1]) << what << ": " << u8(j.AreaBorderColor[1]);
        EXPECT_EQ(copy.AreaBorderSpeed[1], j.AreaBorderSpeed[1]) << what;
        EXPECT_EQ(copy.AreaBorderAction[1], j.AreaBorderAction[1]) << what;
        EXPECT_EQ(projectWith(copy), serializeProject()) << what;
        EXPECT_EQ(d.drawn, j.AreaBorderHeight[1] > 0) << what;
        // The expected cell is put together from the returned drawing and the picture of Image1,
        // then compared with what the converter put into the cell.
        if (d.drawn)
            EXPECT_TRUE(samePixels(c1->Picture().image(), qm::border::borderedAreaCell(d, w.screenPanel->Image1->Picture())))
                << what;
        else
            EXPECT_TRUE(samePixels(c1->Picture().image(), cellBefore)) << what;
        expectStrips("0-1-1-", d.drawn ? &d.strips : nullptr, what);
    }
}

} // namespace
} // namespace qm::test
