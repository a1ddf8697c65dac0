// The program background in the window: "无背景" and the patterns tiled in
// their colours over the screen picture and into the strip file, the "高级"
// palette, a style that names no pattern, picture, GIF and video files
// chosen or refreshed, the speed list, the sound file, the display name and
// the click on the screen picture.

#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>

#include "canvas/border_codes.h"
#include "canvas_window.h"
#include "clockmedia/background_rules.h"
#include "window/canvas/border_menus.h"
#include "window/canvas/colour_palettes.h"
#include "window/clockmedia/background_panel.h"
#include "platform/gui/bmp.h"
#include "platform/gui/gif.h"
#include "platform/widgets/colour_palette.h"
#include "support/media_clips.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/background_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/menu_parts.h"
#include "support/gbk_text.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
namespace bg = qm::background;

using qm::test::u8;

constexpr QRgb kBackgroundBlack = 0x000000;
constexpr QRgb kBackgroundRed = 0xFF0000;
constexpr QRgb kBackgroundGreen = 0x008000;
constexpr QRgb kBackgroundYellow = 0xFFFF00;
constexpr QRgb kBackgroundWhite = 0xFFFFFF;

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Every pixel of the picture is what `expected` says for its place.
::testing::AssertionResult pixelsAre(const QImage& image, const std::function<QRgb(int, int)>& expected)
{
    if (image.isNull())
        return ::testing::AssertionFailure() << "no picture";
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rgb(image, x, y) != expected(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << rgb(image, x, y) << ", not "
                       << expected(x, y);
    return ::testing::AssertionSuccess();
}

bool allBlack(const QImage& image)
{
    return pixelsAre(image, [](int, int) { return kBackgroundBlack; });
}

// A GIF whose frame i is filled with colours[i].
fs::path writeGif(const fs::path& path, const std::vector<QRgb>& colours)
{
    std::vector<gif::Frame> frames;
    for (QRgb c : colours) {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(c | 0xFF000000u);
        frames.push_back({image, 10});
    }
    std::string error;
    EXPECT_TRUE(gif::write(path, frames, gif::PaletteMode::Global, &error)) << error;
    return path;
}

class Background : public CanvasWindow {
protected:
    void SetUp() override
    {
        CanvasWindow::SetUp();
        if (HasFatalFailure())
            return;
        screens(1, 128, 64);
        // The newer family's cards show a program background (the others'
        // show none), so the editor draws it.
        ScreenProps[0].CardFamily = 2;
        area(1, 1, STypeMultiLine + "-1", 0, 0, 64, 40);
        show(1);
        BrowseMode = 0;
        ASSERT_EQ(f().screenPanel->mainImage->size(), QSize(128, 64));
    }
    TjiemuProp& record() { return ScreenProps[0].Programs[1]; }
    fs::path work(const std::string& name) { return paths::bmpWorkDir() / name; }
    // Where an operator keeps pictures: a Chinese folder, Chinese names.
    fs::path media(const std::string& name)
    {
        const fs::path folder = root() / "桌面" / "图片";
        fs::create_directories(folder);
        return folder / name;
    }
    // The record and the edits hold the GBK name of a host path.
    static std::string stored(const fs::path& host) { return G(host.string()); }
    QImage strip()
    {
        std::string error;
        QImage image = bmp::read(work("0-1-JMBJ.bmp"), &error);
        EXPECT_FALSE(image.isNull()) << error;
        return image;
    }
    QImage screen() { return f().screenPanel->mainImage->Picture(); }
    void choosePattern(int row) { f().panels.background->TBXToolPalette7->clickCell(0, row); }
    // The operator picks an item (code never fires a combo's change event).
    void pick(TComboBox* combo, int index)
    {
        combo->setItemIndex(index);
        combo->OnChange(Sender::of(static_cast<Component&>(*combo)));
    }
};

TEST_F(Background, NoBackgroundStoresThePlaceholderAndDrawsBlack)
{
    choosePattern(0);
    ASSERT_FALSE(allBlack(screen()));
    f().menus->TBXItem223->click();
    EXPECT_TRUE(paths::isPlaceholder(record().BackgroundFile));
    EXPECT_EQ(record().BackgroundStyle, "0");
    EXPECT_TRUE(f().backgroundPanel->Edit17->Text().empty());
    EXPECT_EQ(screen().size(), QSize(128, 64));
    EXPECT_TRUE(allBlack(screen()));
    EXPECT_EQ(strip().size(), QSize(16, 156));
    EXPECT_TRUE(allBlack(strip()));
    EXPECT_TRUE(dialogs.boxes().empty());
}

// The screen picture shows what the screen's cards show: the older
// families' image carries no background, so their screen stays black while
// the pattern is kept (record, menus, the strip the newer family reads).
TEST_F(Background, TheScreenShowsABackgroundOnlyForAFamilyWhoseCardsShowIt)
{
    for (const int family : {0, 1, 2}) {
        SCOPED_TRACE(family);
        ScreenProps[0].CardFamily = family;
        f().menus->TBXItem223->click();
        choosePattern(0);
        EXPECT_EQ(record().BackgroundStyle, "1");
        EXPECT_EQ(screen().size(), QSize(128, 64));
        EXPECT_EQ(allBlack(screen()), family != 2);
        EXPECT_FALSE(allBlack(strip()));
    }
}

TEST_F(Background, PatternTilesInGreenWithGapsOnScreenAndStrip)
{
    choosePattern(4);
    EXPECT_EQ(record().BackgroundStyle, "5");
    f().menus->TBXItem241->click();
    EXPECT_EQ(record().BackgroundColor, SGreen);
    EXPECT_EQ(f().menus->TBXSubmenuItem69->Caption(), SGreen);

    const QImage pattern = bg::patternPicture(4);
    // Tiles 16 wide start at x = 0, 24, 48, ...; rows 16 high at y = 0, 20, 40.
    const auto tiled = [&](int x, int y) {
        const bool inTile = x % 24 < 16 && y % 20 < 16;
        return inTile && rgb(pattern, x % 24, y % 20) != kBackgroundBlack ? kBackgroundGreen : kBackgroundBlack;
    };
    EXPECT_TRUE(pixelsAre(screen(), tiled));
    const QImage s = strip();
    EXPECT_EQ(s.size(), QSize(16, 156));
    EXPECT_TRUE(pixelsAre(s, tiled));
    // The last strip tile (y = 140) is there, cut off at the bottom.
    EXPECT_EQ(rgb(s, 0, 140), rgb(pattern, 0, 0) ? kBackgroundGreen : kBackgroundBlack);
}

TEST_F(Background, MultiColourTilesCountAcrossRowsAndRestartForTheStrip)
{
    choosePattern(0);   // lit at the top-left corner of every tile
    struct Case {
        qm::TTBXItem* item;
        std::vector<QRgb> screenTiles; // tiles 1, 2, 3 of the first row, then the seventh
        std::vector<QRgb> stripTiles;  // tiles 1, 2, 3 of the strip
    } const cases[] = {
        {f().menus->TBXItem260, {kBackgroundRed, kBackgroundGreen, kBackgroundYellow, kBackgroundWhite}, {kBackgroundRed, kBackgroundGreen, kBackgroundYellow}},
        {f().menus->TBXItem243, {kBackgroundRed, kBackgroundGreen, kBackgroundYellow, kBackgroundRed}, {kBackgroundRed, kBackgroundGreen, kBackgroundYellow}},
    };
    for (const Case& c : cases) {
        c.item->click();
        EXPECT_EQ(record().BackgroundColor, c.item->Caption());
        const QImage picture = screen();
        // Six tiles fit in a row of 128, so the seventh opens the second row.
        const QPoint at[] = {{0, 0}, {24, 0}, {48, 0}, {0, 20}};
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(rgb(picture, at[k].x(), at[k].y()), c.screenTiles[k]) << u8(c.item->Caption()) << " " << k;
        const QImage s = strip();
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(rgb(s, 0, static_cast<int>(k) * 20), c.stripTiles[k]) << u8(c.item->Caption()) << " " << k;
    }
}

TEST_F(Background, PaletteCellStoresAdvancedAndItsIndex)
{
    choosePattern(0);
    auto& colour = f().panels.borders->paletteParts.colour;
    ASSERT_TRUE(colour.contains(20));
    colour.at(20).palette->clickCell(1, 2);
    EXPECT_EQ(record().BackgroundColor, SAdvancedColor + "17");
    EXPECT_EQ(f().menus->TBXSubmenuItem69->Tag, 17);
    EXPECT_EQ(f().menus->TBXSubmenuItem69->Caption(), SAdvancedColor);
    EXPECT_EQ(f().menus->TBXSubmenuItem69->FontColor(), PaletteColors[17]);
    const QRgb expected = toQRgb(PaletteColors[17]) & 0xFFFFFF;
    EXPECT_EQ(rgb(screen(), 0, 0), expected);
    EXPECT_EQ(rgb(strip(), 0, 20), expected);
    // Shown again, the stored word draws the same colour.
    f().panels.background->jmbj_jmbj();
    EXPECT_EQ(record().BackgroundColor, SAdvancedColor + "17");
    EXPECT_EQ(rgb(screen(), 24, 0), expected);
}

// Without a file, a style that names no pattern draws black whatever was
// drawn before; a palette word that names no entry draws and stores red.
TEST_F(Background, StylesAndColoursThatNameNothing)
{
    for (const char* style : {"41", "42", "43", "abc", "99", "0", ""}) {
        choosePattern(0);
        ASSERT_FALSE(allBlack(screen()));
        record().BackgroundStyle = style;
        f().panels.background->jmbj_jmbj();
        EXPECT_TRUE(allBlack(screen())) << style;
        EXPECT_TRUE(allBlack(strip())) << style;
    }
    record().BackgroundStyle = "1";
    for (const std::string& word : {SAdvancedColor + "77", SAdvancedColor + "x", std::string("?")}) {
        record().BackgroundColor = word;
        f().panels.background->jmbj_jmbj();
        EXPECT_EQ(record().BackgroundColor, SRed) << u8(word);
        EXPECT_EQ(rgb(screen(), 0, 0), kBackgroundRed) << u8(word);
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Background, PictureFilesGetTheirTypeAtTheNextRefresh)
{
    const fs::path jpg = media("蓝色.jpg");
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(blue.save(QString::fromStdString(jpg.string()), "JPG"));
    record().BackgroundFile = stored(jpg);
    record().BackgroundStyle = "0";
    InteractiveView = 0;
    f().panels.background->jmbj_jmbj();
    EXPECT_EQ(record().BackgroundStyle, "41");
    EXPECT_EQ(InteractiveView, 1);
    EXPECT_EQ(record().BackgroundFrames, 1);
    EXPECT_TRUE(fs::exists(work("0-1-0-JMBJ.bmp")));
    EXPECT_EQ(f().backgroundPanel->Edit17->Text(), stored(jpg));
    const QImage picture = screen();
    ASSERT_EQ(picture.size(), QSize(128, 64));
    EXPECT_GT(qBlue(picture.pixel(100, 50)), 200);
    EXPECT_LT(qRed(picture.pixel(100, 50)), 50);

    // A GIF of one frame: no track bar, no frame group, no play button.
    const fs::path gif = writeGif(media("单帧.gif"), {qRgb(255, 255, 0)});
    record().BackgroundFile = stored(gif);
    f().panels.background->jmbj_jmbj();
    EXPECT_EQ(record().BackgroundStyle, "42");
    EXPECT_FALSE(f().backgroundPanel->TrackBar2->Visible());
    EXPECT_FALSE(f().backgroundPanel->GroupBox21->Visible());
    EXPECT_FALSE(f().backgroundPanel->GroupBox20->Visible());
    EXPECT_FALSE(f().backgroundPanel->BitBtn2->Visible());
    EXPECT_EQ(f().backgroundPanel->Edit16->Text(), "1");
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Background, SpeedListStoresItsNumberExceptInProgrammode)
{
    ASSERT_EQ(f().backgroundPanel->ComboBox2->itemCount(), 40);
    EXPECT_EQ(f().backgroundPanel->ComboBox2->ItemIndex(), 2);
    EXPECT_EQ(f().backgroundPanel->ComboBox2->Text(), "3");
    EditMode = kKeymode;
    pick(f().backgroundPanel->ComboBox2, 6);
    EXPECT_EQ(record().BackgroundSpeed, "7");
    EXPECT_EQ(f().backgroundPanel->Edit71->Text(), "8");
    EditMode = kProgrammode;
    f().backgroundPanel->Edit71->setText("25.00");
    pick(f().backgroundPanel->ComboBox2, 9);
    EXPECT_EQ(record().BackgroundSpeed, "7");
    EXPECT_EQ(f().backgroundPanel->Edit71->Text(), "8");
}

TEST_F(Background, ChosenGifStoresFramesAndTheListSpeedInHundreds)
{
    const fs::path gif = writeGif(media("渐变.gif"), {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    // A frame file of an earlier background must not survive the new one.
    std::ofstream(work("0-1-7-JMBJ.bmp")) << "old";
    // Cancelled: nothing changes.
    const TjiemuProp before = record();
    dialogs.answerFile(std::nullopt);
    f().backgroundPanel->SpeedButton6->click();
    EXPECT_EQ(record().BackgroundStyle, before.BackgroundStyle);
    EXPECT_EQ(record().BackgroundFile, before.BackgroundFile);

    dialogs.answerFile(gif.string());
    f().backgroundPanel->SpeedButton6->click();
    ASSERT_EQ(dialogs.fileDialogs().size(), 2u);
    EXPECT_EQ(dialogs.fileDialogs().back().title, "Open GIF file");
    EXPECT_EQ(record().BackgroundFile, stored(gif));
    EXPECT_EQ(f().backgroundPanel->Edit17->Text(), stored(gif));
    EXPECT_EQ(record().BackgroundStyle, "42");
    EXPECT_EQ(record().BackgroundFrames, 3);
    EXPECT_EQ(record().BackgroundSpeed, "300");
    EXPECT_TRUE(f().backgroundPanel->TrackBar2->Visible());
    EXPECT_TRUE(f().backgroundPanel->GroupBox21->Visible());
    EXPECT_TRUE(f().backgroundPanel->BitBtn2->Visible());
    EXPECT_EQ(f().backgroundPanel->TrackBar2->Max(), 3);
    EXPECT_TRUE(fs::exists(work("0-1-2-JMBJ.bmp")));
    EXPECT_FALSE(fs::exists(work("0-1-7-JMBJ.bmp")));
    // The screen shows the last frame.
    EXPECT_GT(qBlue(screen().pixel(64, 32)), 200);

    // The next choice starts on this file with the GIF filter entry.
    dialogs.answerFile(std::nullopt);
    f().backgroundPanel->SpeedButton6->click();
    EXPECT_EQ(dialogs.fileDialogs().back().fileName, gif.string());
    EXPECT_EQ(dialogs.fileDialogs().back().filterIndex, 2);
    EXPECT_EQ(record().BackgroundStyle, "42");
}

TEST_F(Background, AVideoThatCannotBeOpenedLeavesFileAndTypeCodeAsTheyWere)
{
    const fs::path gif = writeGif(media("渐变.gif"), {qRgb(255, 0, 0), qRgb(0, 255, 0)});
    dialogs.answerFile(gif.string());
    f().backgroundPanel->SpeedButton6->click();
    ASSERT_EQ(record().BackgroundStyle, "42");

    const fs::path broken = media("坏了.avi");
    std::ofstream(broken) << "not a video";
    dialogs.answerBox(ModalResult::Ok);
    dialogs.answerFile(broken.string());
    f().backgroundPanel->SpeedButton6->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(record().BackgroundFile, stored(gif));
    EXPECT_EQ(record().BackgroundStyle, "42");
}

TEST_F(Background, StoredNumericSpeedBecomesMediumWhenShownAgain)
{
    record().BackgroundSpeed = "300";
    EXPECT_EQ(border::result_bj_sudu(record().BackgroundSpeed), 2);
    f().showProgramBorderAndBackground();
    EXPECT_EQ(record().BackgroundSpeed, SSpeedMid);
    EXPECT_TRUE(f().menus->TBXItem232->Checked());
    EXPECT_FALSE(f().menus->TBXItem231->Checked());
    EXPECT_FALSE(f().menus->TBXItem233->Checked());
}

TEST_F(Background, ChosenVideoStoresFrameCountAndFrameTime)
{
    const fs::path made = qmtest::makeClip({"background25.mp4", 2, 25});
    ASSERT_FALSE(made.empty());
    const fs::path clip = media("片头.mp4");
    fs::copy_file(made, clip);
    BrowseMode = 1;
    fs::create_directories(paths::browseDir());
    std::ofstream(work("0-1-60-JMBJ.bmp")) << "old";
    dialogs.answerFile(clip.string());
    f().menus->TBXItem224->click();
    ASSERT_TRUE(dialogs.boxes().empty()) << u8(dialogs.boxTexts().front());
    EXPECT_TRUE(f().programPanel->JM_Panel->Visible());
    EXPECT_EQ(record().BackgroundFile, stored(clip));
    EXPECT_EQ(record().BackgroundStyle, "43");
    EXPECT_EQ(record().BackgroundSpeed, "40");
    const int max = f().backgroundPanel->TrackBar2->Max();
    EXPECT_EQ(max, 50);
    EXPECT_EQ(record().BackgroundFrames, max);
    const std::string last = "0-1-" + std::to_string(max - 1) + "-JMBJ.bmp";
    EXPECT_TRUE(fs::exists(work(last)));
    EXPECT_FALSE(fs::exists(paths::browseDir() / last));
    EXPECT_FALSE(fs::exists(work("0-1-60-JMBJ.bmp")));
    EXPECT_EQ(screen().size(), QSize(128, 64));
    EXPECT_EQ(f().backgroundPanel->BitBtn2->Visible(), f().backgroundPanel->TrackBar2->Visible());

    // A file the decoder cannot open: its box, and the record keeps its file.
    const fs::path broken = media("坏了.avi");
    std::ofstream(broken) << "not a video";
    const bool playButton = f().backgroundPanel->BitBtn2->Visible();
    dialogs.answerBox(ModalResult::Ok);
    dialogs.answerFile(broken.string());
    f().backgroundPanel->SpeedButton6->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes().front().request.text, G("File error 01。 ") + stored(broken));
    EXPECT_EQ(record().BackgroundFile, stored(clip));
    EXPECT_EQ(f().backgroundPanel->BitBtn2->Visible(), playButton);
}

TEST_F(Background, SoundFileAndDisplayName)
{
    const fs::path sound = media("早间音乐.mp3");
    std::ofstream(sound) << "id3";
    dialogs.answerFile(sound.string());
    f().backgroundPanel->SpeedButton7->click();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs().front().title, "Open Sound file");
    EXPECT_EQ(record().SoundFile, stored(sound));
    EXPECT_EQ(f().backgroundPanel->Edit9->Text(), stored(sound));
    // The next choice starts on it with the MP3 entry; whatever EditMode holds.
    EditMode = kProgrammode;
    dialogs.answerFile(std::nullopt);
    f().backgroundPanel->SpeedButton7->click();
    EXPECT_EQ(dialogs.fileDialogs().back().fileName, sound.string());
    EXPECT_EQ(dialogs.fileDialogs().back().filterIndex, 2);
    EXPECT_EQ(record().SoundFile, stored(sound));
    ASSERT_TRUE(dialogs.boxes().empty());

    // A name GBK cannot carry is refused at choice, naming the file; the
    // record keeps its file rather than a mangled name.
    const std::string background = record().BackgroundFile;
    for (const char* name : {"🎵.mp3", "🎬.gif"}) {
        const fs::path odd = media(name);
        std::ofstream(odd) << "x";
        dialogs.answerFile(odd.string());
        (std::string(name).ends_with(".gif") ? f().backgroundPanel->SpeedButton6 : f().backgroundPanel->SpeedButton7)->click();
        ASSERT_FALSE(dialogs.boxes().empty()) << name;
        EXPECT_NE(dialogs.boxes().back().request.text.find(G(media("").string())), std::string::npos);
        EXPECT_EQ(record().SoundFile, stored(sound));
        EXPECT_EQ(record().BackgroundFile, background);
    }

    f().backgroundPanel->Edit10->setText(G("早间节目"));
    EXPECT_EQ(record().DisplayName, G("早间节目"));
}

TEST_F(Background, ClickOnTheScreenPictureShowsTheProgramPanelAndItsBackground)
{
    choosePattern(2);
    fs::remove(work("0-1-JMBJ.bmp"));
    f().ShowPanel(3);
    f().mediaPanels->BitBtn3->setCaption(G("停止"));
    f().Timer2->setEnabled(true);
    QTest::mouseClick(f().screenPanel->mainImage, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f().programPanel->JM_Panel->Visible());
    EXPECT_FALSE(f().mediaPanels->DH_Panel->Visible());
    EXPECT_EQ(f().mediaPanels->BitBtn3->Caption(), G("播放"));
    EXPECT_FALSE(f().Timer2->Enabled());
    EXPECT_TRUE(fs::exists(work("0-1-JMBJ.bmp")));
    EXPECT_EQ(f().screenPanel->Image1->size(), f().screenPanel->mainImage->size());
    // A right button is no click.
    fs::remove(work("0-1-JMBJ.bmp"));
    QTest::mouseClick(f().screenPanel->mainImage, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(fs::exists(work("0-1-JMBJ.bmp")));
}

} // namespace
} // namespace qm::test
