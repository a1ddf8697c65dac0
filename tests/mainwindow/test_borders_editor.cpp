// Running borders and the background in the editor: the converters tick the
// stored choice's item and store its caption, the colour items draw, a
// bordered program writes its strip files and sizes the screen panel, a
// bordered area is drawn into its cell and its strip files.

#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "canvas/canvas_rules.h"
#include "canvas_window.h"
#include "platform/gui/bmp.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

std::string u8(const std::string& gbkText) { return gbk::toUtf8(gbkText); }

constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kRedRgb = qRgb(255, 0, 0);

class BordersEditor : public CanvasWindow {
protected:
    void SetUp() override
    {
        CanvasWindow::SetUp();
        if (HasFatalFailure())
            return;
        screens(1, 128, 64);
        area(1, 1, STypeMultiLine + "-1", 0, 0, 64, 40);
    }
    TjiemuProp& record() { return ScreenProps[0].Programs[1]; }
    fs::path work(const std::string& name) { return paths::bmpWorkDir() / name; }
    QImage read(const std::string& name)
    {
        std::string error;
        QImage image = bmp::read(work(name), &error);
        EXPECT_FALSE(image.isNull()) << name << ": " << error;
        return image;
    }
};

TEST_F(BordersEditor, ConvertersTickTheStoredChoiceAndStoreItsCaption)
{
    show(1);
    TMAINForm& w = f();
    const std::vector<qm::TTBXItem*> programModes{w.TBXItem102, w.TBXItem101, w.TBXItem156,
                                                  w.TBXItem100, w.TBXItem95,  w.TBXItem151};
    const std::vector<qm::TTBXItem*> areaModes{w.TBXItem197, w.TBXItem198, w.TBXItem201,
                                               w.TBXItem202, w.TBXItem204, w.TBXItem209};
    const std::vector<qm::TTBXItem*> programSpeeds{w.TBXItem109, w.TBXItem108, w.TBXItem107};
    const std::vector<qm::TTBXItem*> areaSpeeds{w.TBXItem211, w.TBXItem217, w.TBXItem218};
    const std::vector<qm::TTBXItem*> bgSpeeds{w.TBXItem231, w.TBXItem232, w.TBXItem233};
    const std::vector<qm::TTBXItem*> bgModes{w.TBXItem238, w.TBXItem225, w.TBXItem226, w.TBXItem227,
                                             w.TBXItem228, w.TBXItem229, w.TBXItem230, w.TBXItem234,
                                             w.TBXItem237, w.TBXItem236, w.TBXItem235, w.TBXItem239};
    TjiemuProp& j = record();
    struct Case {
        const char* what;
        std::function<int(const std::string&)> convert;
        std::string word;
        int code;
        const std::vector<qm::TTBXItem*>* group;
        qm::TTBXItem* ticked;
        std::function<std::string()> stored;
        std::string expected;
    } const cases[] = {
        {"program mode", [&](auto& s) { return w.lsbk_fanshi(s); }, SBorderFlash, 6, &programModes, w.TBXItem151,
         [&] { return j.BorderAction; }, SBorderFlash},
        {"unknown program mode", [&](auto& s) { return w.lsbk_fanshi(s); }, "?", 3, &programModes, w.TBXItem100,
         [&] { return j.BorderAction; }, SBorderCw},
        {"area mode", [&](auto& s) { return w.fenqu_lsbk_fanshi(s); }, SBorderCcw, 5, &areaModes, w.TBXItem204,
         [&] { return j.AreaBorderAction[1]; }, SBorderCcw},
        {"program speed", [&](auto& s) { return w.lsbk_sudu(s); }, SSpeedSlow, 3, &programSpeeds, w.TBXItem107,
         [&] { return j.BorderSpeed; }, SSpeedSlow},
        {"empty program speed", [&](auto& s) { return w.lsbk_sudu(s); }, "", 2, &programSpeeds, w.TBXItem108,
         [&] { return j.BorderSpeed; }, SSpeedMid},
        {"area speed", [&](auto& s) { return w.fenqu_lsbk_sudu(s); }, SSpeedFast, 1, &areaSpeeds, w.TBXItem211,
         [&] { return j.AreaBorderSpeed[1]; }, SSpeedFast},
        {"background speed", [&](auto& s) { return w.bj_sudu(s); }, SSpeedSlow, 3, &bgSpeeds, w.TBXItem233,
         [&] { return j.BackgroundSpeed; }, SSpeedSlow},
        {"background mode", [&](auto& s) { return w.bj_fanshi(s); }, G("脉动"), 11, &bgModes, w.TBXItem235,
         [&] { return j.BackgroundMode; }, G("脉动")},
        {"unknown background mode", [&](auto& s) { return w.bj_fanshi(s); }, "?", 0, &bgModes, w.TBXItem238,
         [&] { return j.BackgroundMode; }, G("随机")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.convert(c.word), c.code) << c.what;
        for (qm::TTBXItem* item : *c.group)
            EXPECT_EQ(item->Checked(), item == c.ticked) << c.what << ": " << item->Name;
        EXPECT_EQ(c.stored(), c.expected) << c.what << ": " << u8(c.stored());
    }

    // The operator's click on an item does the same.
    w.TBXItem156->click();
    EXPECT_TRUE(w.TBXItem156->Checked());
    EXPECT_FALSE(w.TBXItem151->Checked());
    EXPECT_EQ(j.BorderAction, SBorderBlinkCcw);
}

TEST_F(BordersEditor, ProgramColourItemsShowAndStoreTheChoice)
{
    show(1);
    TjiemuProp& j = record();
    EXPECT_EQ(f().lsbk_yanse(SBlueBorder), 5);
    EXPECT_EQ(f().TBXSubmenuItem9->Caption(), SBlueBorder);
    EXPECT_EQ(f().TBXSubmenuItem9->ImageIndex(), 104);
    EXPECT_EQ(j.BorderColor, SBlueBorder);

    // A palette colour keeps its word and shows its entry on the submenu.
    j.BorderColor = SAdvancedBorder + "12";
    EXPECT_EQ(f().lsbk_yanse(j.BorderColor), 10);
    EXPECT_EQ(f().TBXSubmenuItem9->Caption(), SAdvancedBorder);
    EXPECT_EQ(f().TBXSubmenuItem9->Tag, 12);
    EXPECT_EQ(f().TBXSubmenuItem9->FontColor(), PaletteColors[12]);
    EXPECT_EQ(j.BorderColor, SAdvancedBorder + "12");

    EXPECT_EQ(f().lsbk_yanse(G("紫色")), 1);
    EXPECT_EQ(j.BorderColor, SRedBorder);
    f().TBXItem76->click();
    EXPECT_EQ(j.BorderColor, SGreenBorder);
    EXPECT_EQ(f().TBXSubmenuItem9->ImageIndex(), 81);
}

TEST_F(BordersEditor, BorderedProgramWritesItsStripsAndSizesTheScreenPanel)
{
    screens(1, 128, 32);
    TjiemuProp& j = record();
    j.BorderName = "Y8-40";
    j.BorderColor = SRedBorder;
    show(1);

    EXPECT_EQ(f().lsbk_hy(j.BorderName), 2);
    EXPECT_EQ(j.BorderHeight, 8);
    EXPECT_EQ(j.BorderLength, 16);
    EXPECT_EQ(ProgBorderWidth, 0);
    EXPECT_EQ(BorderMask1, 0xFF);
    EXPECT_EQ(BorderMask2, 0xFF);
    EXPECT_EQ(f().Ping->size(), QSize(148, 52));
    EXPECT_EQ(f().TOPPanel->height(), 8);
    EXPECT_EQ(f().MainPanel->size(), QSize(112, 16)) << "the areas live inside the border";
    // The visible strips: the pattern's first row lit red along the top.
    const QImage top = f().topImage->Picture();
    ASSERT_EQ(top.size(), QSize(128, 8));
    EXPECT_EQ(top.pixel(11, 0), kRedRgb);        // Y8-40 row 0 is 001C: pixels 11 to 13 lit
    EXPECT_EQ(top.pixel(16 + 13, 0), kRedRgb);
    EXPECT_EQ(top.pixel(15, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(f().leftImage->Picture().size(), QSize(8, 16));

    for (const char* side : {"S", "X", "Y", "Z"})
        EXPECT_TRUE(fs::exists(work(std::string("0-1-") + side + ".bmp"))) << side;
    EXPECT_EQ(read("0-1-S.bmp").size(), QSize(128, 16));
    EXPECT_EQ(read("0-1-Y.bmp").size(), QSize(16, 128));
    if (const char* source = std::getenv("QINGMU_SOURCE_DIR")) {
        QProcess py;
        py.setProcessChannelMode(QProcess::MergedChannels);
        py.start("python3", {QString::fromStdString((fs::path(source) / "tests/canvas/strip_expect.py").string()),
                             QString::fromStdString(paths::bmpWorkDir().string()), "prog-large-red"});
        ASSERT_TRUE(py.waitForFinished(60000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAll().toStdString();
    }

    // A 1-pixel border widens the panel; no border leaves the files as they are.
    j.BorderName = "Y1-01";
    EXPECT_EQ(f().lsbk_hy(j.BorderName), 4);
    EXPECT_EQ(f().Ping->size(), QSize(150, 52));
    EXPECT_EQ(f().MainPanel->size(), QSize(128, 30));
    EXPECT_EQ(BorderMask1, 0x80);
    EXPECT_EQ(BorderMask2, 0x40);
    fs::remove(work("0-1-S.bmp"));
    j.BorderName = SNoBorder;
    EXPECT_EQ(f().lsbk_hy(j.BorderName), 1);
    EXPECT_EQ(j.BorderHeight, 0);
    EXPECT_EQ(f().TOPPanel->height(), 0);
    EXPECT_EQ(f().MainPanel->size(), QSize(128, 32));
    EXPECT_FALSE(fs::exists(work("0-1-S.bmp")));
}

TEST_F(BordersEditor, AreaBorderIsDrawnIntoTheCellAndItsStripFiles)
{
    TjiemuProp& j = record();
    j.AreaBorderName[1] = "Y8-44";
    j.AreaBorderHeight[1] = 8;
    j.AreaBorderColor[1] = SGreenBorder;
    j.AreaBorderAction[1] = SBorderStatic;
    j.AreaBorderSpeed[1] = SSpeedSlow;
    show(1);
    TCellBmp* c = cells().front();

    // The store applied the area's words to the area border menu.
    EXPECT_TRUE(f().TBXItem197->Checked());
    EXPECT_TRUE(f().TBXItem218->Checked());
    EXPECT_EQ(f().TBXSubmenuItem64->Caption(), SGreenBorder);
    EXPECT_EQ(j.AreaBorderLength[1], 16);
    EXPECT_FALSE(c->Transparent());
    const QImage picture = c->Picture().image();
    ASSERT_EQ(picture.size(), QSize(64, 40));
    EXPECT_EQ(picture.pixel(0, 0), kGreen);      // Y8-44 row 0 is FFFF
    EXPECT_EQ(picture.pixel(63, 39), kGreen);    // the bottom band is the top turned
    EXPECT_EQ(read("0-1-1-S.bmp").size(), QSize(128, 16));
    EXPECT_EQ(read("0-1-1-Y.bmp").size(), QSize(16, 128));

    // The rainbow item draws the rainbow at once: tile 4 is blue.
    f().TBXItem254->click();
    EXPECT_EQ(j.AreaBorderColor[1], SRainbowBorder);
    EXPECT_EQ(c->Picture().image().pixel(48, 0), kBlue);
    EXPECT_EQ(read("0-1-1-S.bmp").pixel(48, 0), kBlue);

    // A thick border on a small area still gives whole pictures.
    c->setGeometry(0, 0, 16, 8);
    f().fenquzuobiao(c, 0);
    EXPECT_EQ(c->Picture().image().size(), QSize(16, 8));
    EXPECT_EQ(read("0-1-1-Y.bmp").size(), QSize(16, 128));
}

TEST_F(BordersEditor, ColourOfAnAreaWithoutBorderIsStoredButNotDrawn)
{
    show(1);
    TCellBmp* c = cells().front();
    ASSERT_EQ(record().AreaBorderHeight[1], 0);
    f().TBXItem220->click();
    EXPECT_EQ(record().AreaBorderColor[1], SGreenBorder);
    EXPECT_EQ(f().TBXSubmenuItem64->Caption(), SGreenBorder);
    EXPECT_FALSE(fs::exists(work("0-1-1-S.bmp")));
    EXPECT_TRUE(c->Transparent());
}

TEST_F(BordersEditor, BackgroundColourWritesTheBackgroundPicture)
{
    show(1);
    // A 2 x 2 pattern with one lit pixel.
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.fill(qRgb(0, 0, 0));
    pattern.setPixel(0, 0, qRgb(255, 0, 0));
    f().jmbj_Image->setPicture(pattern);

    EXPECT_EQ(f().jmbj_yanse(SGreen), 2);
    EXPECT_EQ(record().BackgroundColor, SGreen);
    EXPECT_EQ(f().TBXSubmenuItem69->Caption(), SGreen);
    const QImage strip = read("0-1-JMBJ.bmp");
    ASSERT_EQ(strip.size(), QSize(16, 156));
    EXPECT_EQ(strip.pixel(0, 0), kGreen);
    EXPECT_EQ(strip.pixel(2, 2), kGreen);
    EXPECT_EQ(strip.pixel(1, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(f().mainImage->Picture().size(), f().MainPanel->size());

    EXPECT_EQ(f().jmbj_yanse("?"), 1);
    EXPECT_EQ(record().BackgroundColor, SRed);
    EXPECT_EQ(read("0-1-JMBJ.bmp").pixel(0, 0), kRedRgb);
}

} // namespace
} // namespace qm::test
