// The picture, animation and colourful-text panels in a real window: the
// files chosen through the (scripted) dialogs, the frame files written to
// the work folder, what the editor picture and the cell show, and what the
// area's record keeps; then the media steps of both geometry chains.

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QScrollArea>
#include <QStringList>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "canvas_window.h"
#include "clockmedia/media_area_rules.h"
#include "clockmedia/media_frames.h"
#include "window/main/editor_renderers.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "support/fifo_watch.h"
#include "support/gif_fixture.h"
#include "support/media_clips.h"
#include "text/color_text_backgrounds.h"
#include "window/text/color_text_editor.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/media_panel.h"
#include "window/clockmedia/background_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/menu_parts.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictureType = 6;
constexpr int kAnimationType = 7;
constexpr int kColourTextType = 4;

// Frame k of a test GIF is filled with this colour.
QRgb frameColour(int k) { return qRgb((k * 40 + 20) % 256, (k * 90 + 60) % 256, (k * 150 + 100) % 256); }

// An animated GIF of n frames of one colour each, a tenth of a second each.
fs::path makeGif(const fs::path& folder, int frames, int width = 16, int height = 8)
{
    const fs::path path = folder / ("动画" + std::to_string(frames) + ".gif");
    std::vector<QImage> pictures;
    for (int k = 0; k < frames; ++k) {
        QImage frame(width, height, QImage::Format_RGB32);
        frame.fill(frameColour(k));
        pictures.push_back(frame);
    }
    EXPECT_TRUE(qmtest::writeGif(path, pictures, 10)) << path.string();
    return path;
}

QRgb colourAt(const QImage& image) { return image.isNull() ? 0 : image.pixel(0, 0) | 0xFF000000u; }

class MediaPanels : public qm::test::CanvasWindow {
protected:
    void SetUp() override
    {
        CanvasWindow::SetUp();
        if (HasFatalFailure())
            return;
        f().setRenderers(std::make_unique<EditorRenderers>(f().panels));
        InteractiveView = 1;
        BrowseMode = 0;
        CardSeries = 0;
    }

    void TearDown() override
    {
        CurCell = nullptr;
        CanvasWindow::TearDown();
    }

    // One area of the given kind, 64 x 32 at (8, 0), shown on the screen
    // panel with the placeholder file and made current.
    TCellBmp* makeArea(int type, int border = 0)
    {
        screens(1, 128, 32);
        area(1, type, "area-1", 8, 0, 64, 32);
        // A border's thickness comes with its pattern's name.
        program().AreaBorderHeight[1] = border;
        program().AreaBorderName[1] = border == 0 ? SNoBorder : border == 1 ? "Y1-01" : "Y4-01";
        show(1);
        TCellBmp* c = cell("area-1");
        EXPECT_NE(c, nullptr);
        CurCell = c;
        CurAreaName = "area-1";
        CurAreaNo = 1;
        EditMode = kKeymode;
        return c;
    }

    static TjiemuProp& program() { return ScreenProps[0].Programs[1]; }
    static fs::path work() { return qm::paths::bmpWorkDir(); }
    // Where an operator keeps pictures: Chinese folders and names.
    fs::path media() const { return root() / "桌面" / "图片"; }
    fs::path mediaDir()
    {
        fs::create_directories(media());
        return media();
    }

    // The frame numbers of area 1's frame files in a folder.
    static std::set<int> frames(const fs::path& folder = work())
    {
        const auto rule = qm::media::FrameFileRule::forArea(0, 1, 1);
        std::set<int> found;
        for (int n = 0; n < 64; ++n)
            if (fs::exists(folder / rule.name(n)))
                found.insert(n);
        return found;
    }
    static std::set<int> range(int from, int to)
    {
        std::set<int> s;
        for (int n = from; n <= to; ++n)
            s.insert(n);
        return s;
    }
    static QImage frame(int n, const fs::path& folder = work())
    {
        std::string error;
        return qm::bmp::read(folder / qm::media::FrameFileRule::forArea(0, 1, 1).name(n), &error);
    }

    // The geometry store of the area, as selecting it in the editor runs it.
    void store(TCellBmp* c)
    {
        CurCell = c;
        CurAreaName = "area-1";
        f().fenquzuobiao(c, 1);
    }

    void chooseFile(const fs::path& path) { dialogs.answerFile(path.string()); }
};

TEST_F(MediaPanels, GifImportWritesTheLastFrame)
{
    const fs::path gif = makeGif(mediaDir(), 12);
    // However the editor's view flag stands: the card's frames come from the
    // generation, not from the panel.
    for (const int view : {1, 9}) {
        SCOPED_TRACE(view);
        TCellBmp* c = makeArea(kAnimationType);
        InteractiveView = view;
        chooseFile(gif);
        f().panels.media->SpeedButton14Click(qm::Sender{});
        EXPECT_EQ(frames(), std::set<int>{11});
        EXPECT_EQ(program().AreaPages[1], 12);
        EXPECT_EQ(program().AreaFile[1], qm::paths::toStored(gif).value());
        EXPECT_EQ(f().mediaPanels->DH_E_ZZS->Text(), "12");
        EXPECT_EQ(f().mediaPanels->TrackBar1->Max(), 12);
        EXPECT_EQ(colourAt(f().screenPanel->Image1->Picture()), frameColour(11));
        EXPECT_EQ(f().screenPanel->Image1->Picture().size(), QSize(64, 32));
        EXPECT_FALSE(c->Picture().empty());
        EXPECT_TRUE(f().mediaPanels->GroupBox16->isVisibleTo(f().mediaPanels->DH_Panel));
    }
}

// Every road by which the window opens a picture, animation, video,
// background, sound or project file refuses a pipe nothing writes to and a
// folder at once, in a box naming the file as what it is: the window never
// waits on the pipe, and the record or the open project keeps what it had.
TEST_F(MediaPanels, AChosenFileThatIsNoFileIsRefusedAtOnceNamingIt)
{
    const fs::path folder = mediaDir();
    fs::create_directories(folder / "文件夹.gif");
    qm::test::FifoWatch gifPipe(folder / "管道.gif");
    qm::test::FifoWatch videoPipe(folder / "管道.avi");
    qm::test::FifoWatch projectPipe(folder / "管道工程.vmp");
    ASSERT_TRUE(gifPipe.ok() && videoPipe.ok() && projectPipe.ok());
    const struct {
        const char* road;
        int type;                                 // the area the road is taken in
        std::function<void(TMAINForm&)> click;
        std::function<std::string()> kept;        // what must not change
    } roads[] = {
        {"picture", kPictureType, [](TMAINForm& w) { w.mediaPanels->SpeedButton5->click(); },
         [] { return program().AreaFile[1]; }},
        {"animation", kAnimationType, [](TMAINForm& w) { w.mediaPanels->SpeedButton14->click(); },
         [] { return program().AreaFile[1]; }},
        {"background", kPictureType, [](TMAINForm& w) { w.backgroundPanel->SpeedButton6->click(); },
         [] { return program().BackgroundFile + "|" + program().BackgroundStyle; }},
        {"sound", kPictureType, [](TMAINForm& w) { w.backgroundPanel->SpeedButton7->click(); },
         [] { return program().SoundFile; }},
        {"project", kPictureType, [](TMAINForm& w) { w.menus->TBXItem48->click(); },
         [] { return ProjectFileName; }},
    };
    const struct {
        fs::path file;
        const char* words;
    } files[] = {
        {gifPipe.path(), "是命名管道，不是普通文件"},
        {videoPipe.path(), "是命名管道，不是普通文件"},
        {projectPipe.path(), "是命名管道，不是普通文件"},
        {folder / "文件夹.gif", "是文件夹，不是文件"},
    };
    for (const auto& road : roads) {
        for (const auto& c : files) {
            SCOPED_TRACE(std::string(road.road) + ": " + c.file.filename().string());
            makeArea(road.type);
            const std::string before = road.kept();
            dialogs.clear();
            chooseFile(c.file);
            road.click(f());
            const std::vector<std::string> said = dialogs.boxTexts();
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(qm::gbk::toUtf8(said[0]).rfind("文件“" + c.file.string() + "”" + c.words + "，无法打开。", 0), 0u)
                << qm::gbk::toUtf8(said[0]);
            EXPECT_EQ(road.kept(), before);
        }
    }
    for (const qm::test::FifoWatch* pipe : {&gifPipe, &videoPipe, &projectPipe})
        EXPECT_FALSE(pipe->readerWaited()) << pipe->path();

    // A picture area whose stored file is a pipe refuses it when shown.
    makeArea(kPictureType);
    program().AreaFile[1] = *qm::paths::toStored(gifPipe.path());
    dialogs.clear();
    show(1);
    ASSERT_FALSE(dialogs.boxTexts().empty());
    EXPECT_EQ(qm::gbk::toUtf8(dialogs.boxTexts()[0]), "文件“" + gifPipe.path().string() + "”是命名管道，不是普通文件，无法打开。");
    EXPECT_FALSE(gifPipe.readerWaited());
}

TEST_F(MediaPanels, ViewFrameOneShowsTheFirstGifFrame)
{
    makeArea(kAnimationType);
    chooseFile(makeGif(mediaDir(), 4));
    f().panels.media->SpeedButton14Click(qm::Sender{});
    f().mediaPanels->SH_SP_TQZS->setValue(3);
    EXPECT_EQ(colourAt(f().screenPanel->Image1->Picture()), frameColour(2));
    f().mediaPanels->SH_SP_TQZS->setValue(1);
    EXPECT_EQ(GifFrameIndex, 0);
    EXPECT_EQ(colourAt(f().screenPanel->Image1->Picture()), frameColour(0));
    EXPECT_EQ(colourAt(f().mediaPanels->PImage->Picture()), frameColour(0));
}

TEST_F(MediaPanels, PictureImportShowsTheSecondOfSeveralFrames)
{
    struct Case {
        int frames;
        int shown;
    };
    for (const Case c : {Case{1, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.frames);
        makeArea(kPictureType);
        program().AreaKeepSize[1] = 1;
        chooseFile(makeGif(mediaDir(), c.frames));
        f().panels.media->SpeedButton5Click(qm::Sender{});
        EXPECT_EQ(frames(), range(0, c.frames - 1));
        EXPECT_EQ(program().AreaPages[1], c.frames);
        EXPECT_EQ(program().AreaKeepSize[1], 0);
        EXPECT_EQ(colourAt(f().screenPanel->Image1->Picture()), frameColour(c.shown));
        EXPECT_EQ(colourAt(f().mediaPanels->Image5->Picture()), frameColour(0));
        // A GIF's frames are written at the area's inner size, its preview
        // among them.
        EXPECT_EQ(f().mediaPanels->Panel35->width(), 64);
        EXPECT_EQ(f().screenPanel->Image1->size(), QSize(64, 32));
        EXPECT_TRUE(f().screenPanel->Image1->Stretch());
    }
}

TEST_F(MediaPanels, CancelledPictureDialogStillLaysThePictureOverTheArea)
{
    makeArea(kPictureType);
    program().AreaKeepSize[1] = 1;
    const std::string before = program().AreaFile[1];
    f().screenPanel->Image1->setAutoSize(true);
    f().screenPanel->Image1->setStretch(false);
    f().screenPanel->Image1->resize(8, 8);
    dialogs.answerFile(std::nullopt);
    f().panels.media->SpeedButton5Click(qm::Sender{});
    EXPECT_EQ(program().AreaKeepSize[1], 0);
    EXPECT_EQ(f().screenPanel->Image1->size(), QSize(64, 32));
    EXPECT_TRUE(f().screenPanel->Image1->Stretch());
    EXPECT_FALSE(f().screenPanel->Image1->AutoSize());
    EXPECT_EQ(program().AreaFile[1], before);
    EXPECT_TRUE(frames().empty());
}

TEST_F(MediaPanels, ThePictureDialogOffersEveryFormatTheAreaReads)
{
    makeArea(kPictureType);
    dialogs.answerFile(std::nullopt);
    f().panels.media->SpeedButton5Click(qm::Sender{});
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    const std::string filter = dialogs.fileDialogs()[0].filter;
    // The patterns of the first entry, "All".
    const std::size_t from = filter.find('|') + 1;
    const std::string all = filter.substr(from, filter.find('|', from) - from) + ";";
    std::vector<std::string> formats{"jpg", "jpeg", "bmp", "gif", "png"};
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        formats.push_back(format.toLower().toStdString());
    for (const std::string& format : formats)
        EXPECT_NE(all.find("*." + format + ";"), std::string::npos) << format << " in " << all;
    EXPECT_NE(filter.find("|*.png|"), std::string::npos);

    // A PNG chosen through it is the area's picture.
    QImage png(16, 8, QImage::Format_RGB32);
    png.fill(qRgb(0, 200, 0));
    const fs::path file = mediaDir() / "绿色图片.png";
    ASSERT_TRUE(png.save(QString::fromStdString(file.string()), "PNG"));
    chooseFile(file);
    f().panels.media->SpeedButton5Click(qm::Sender{});
    EXPECT_EQ(program().AreaPages[1], 1);
    EXPECT_EQ(colourAt(f().screenPanel->Image1->Picture()), qRgb(0, 200, 0));
}

TEST_F(MediaPanels, CancelledAnimationDialogLeavesTheArea)
{
    makeArea(kAnimationType);
    const std::string before = program().AreaFile[1];
    program().AreaPages[1] = 7;
    dialogs.answerFile(std::nullopt);
    f().panels.media->SpeedButton14Click(qm::Sender{});
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs()[0].title, "Open GIF file");
    EXPECT_EQ(program().AreaFile[1], before);
    EXPECT_EQ(program().AreaPages[1], 7);
    EXPECT_TRUE(frames().empty());
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(MediaPanels, AFileWhoseNameGbkCannotCarryIsRefusedAtChoice)
{
    // Copies of a good GIF under names with characters GBK lacks.
    const fs::path gif = makeGif(mediaDir(), 3);
    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "picture" : "animation");
        makeArea(picture ? kPictureType : kAnimationType);
        const std::string before = program().AreaFile[1];
        const fs::path odd = mediaDir() / (picture ? "🌄.gif" : "🎞.gif");
        fs::copy_file(gif, odd, fs::copy_options::overwrite_existing);
        dialogs.clear();
        chooseFile(odd);
        if (picture)
            f().panels.media->SpeedButton5Click(qm::Sender{});
        else
            f().panels.media->SpeedButton14Click(qm::Sender{});
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_NE(dialogs.boxes()[0].request.text.find(G(mediaDir().string())), std::string::npos);
        EXPECT_EQ(program().AreaFile[1], before);
        EXPECT_TRUE(frames().empty());
    }
}

TEST_F(MediaPanels, UnreadableGifGivesNoFrameAndNoStaleContent)
{
    makeArea(kAnimationType);
    // A frame left by an earlier file must not pass for content.
    std::string error;
    QImage old(4, 4, QImage::Format_RGB32);
    old.fill(Qt::red);
    ASSERT_TRUE(qm::bmp::write24(work() / qm::media::FrameFileRule::forArea(0, 1, 1).name(0), old, &error));
    const fs::path bad = mediaDir() / "坏图.gif";
    std::ofstream(bad, std::ios::binary) << "GIF89a not really";
    f().screenPanel->Image1->newBitmap(5, 5, 0);
    chooseFile(bad);
    f().panels.media->SpeedButton14Click(qm::Sender{});
    EXPECT_EQ(program().AreaPages[1], 0);
    EXPECT_EQ(program().AreaFile[1], qm::paths::toStored(bad).value());
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(f().screenPanel->Image1->Picture().size(), QSize(5, 5));
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

TEST_F(MediaPanels, SpeedChoiceIsStoredOnlyOutsideProgramFilling)
{
    makeArea(kAnimationType);
    ASSERT_EQ(f().mediaPanels->DH_CB_DHSD->itemCount(), 40);
    EXPECT_EQ(f().mediaPanels->DH_CB_DHSD->Text(), "3");
    const auto pick = [&](int index) {
        f().mediaPanels->DH_CB_DHSD->setItemIndex(index);
        f().mediaPanels->DH_CB_DHSD->OnChange(qm::Sender::of(static_cast<qm::Component&>(*f().mediaPanels->DH_CB_DHSD)));
    };
    program().AreaAnimSpeed[1] = 3;
    f().mediaPanels->Edit7->setText("25.00");
    pick(4);
    EXPECT_EQ(program().AreaAnimSpeed[1], 5);
    EXPECT_EQ(f().mediaPanels->Edit7->Text(), "8");

    EditMode = kProgrammode;
    f().mediaPanels->Edit7->setText("25.00");
    pick(9);
    EXPECT_EQ(program().AreaAnimSpeed[1], 5);
    EXPECT_EQ(f().mediaPanels->Edit7->Text(), "8");
}

TEST_F(MediaPanels, KeepSizeToggleWritesItsScratchFilesToTheWorkFolder)
{
    TCellBmp* c = makeArea(kAnimationType);
    chooseFile(makeGif(mediaDir(), 2));
    f().panels.media->SpeedButton14Click(qm::Sender{});
    ASSERT_TRUE(f().mediaPanels->DH_CK_BCYT->Checked());

    // While code fills the panel, nothing changes.
    EditMode = kProgrammode;
    program().AreaKeepSize[1] = 1;
    const QSize shown = f().screenPanel->Image1->size();
    f().mediaPanels->DH_CK_BCYT->setChecked(false);
    EXPECT_EQ(program().AreaKeepSize[1], 1);
    EXPECT_EQ(f().screenPanel->Image1->size(), shown);
    EXPECT_FALSE(fs::exists(work() / "22.BMP"));

    // The operator's toggle: keep size off, the scratch files beside the
    // work bitmaps (never at the data root).
    EditMode = kKeymode;
    f().mediaPanels->DH_CK_BCYT->setChecked(true);
    f().mediaPanels->DH_CK_BCYT->setChecked(false);
    EXPECT_EQ(program().AreaKeepSize[1], 0);
    EXPECT_EQ(f().screenPanel->Image1->size(), QSize(64, 32));
    EXPECT_TRUE(f().screenPanel->Image1->Stretch());
    EXPECT_TRUE(fs::exists(work() / "11.BMP"));
    EXPECT_TRUE(fs::exists(work() / "22.BMP"));
    EXPECT_FALSE(fs::exists(root() / "11.BMP"));
    EXPECT_EQ(c->dataflag(), 1);
    EXPECT_TRUE(c->Stretch());

    // The video box's copy runs the same toggle.
    f().mediaPanels->CheckBox10->setChecked(false);
    f().mediaPanels->CheckBox10->setChecked(true);
    EXPECT_TRUE(f().mediaPanels->DH_CK_BCYT->Checked());
    EXPECT_EQ(program().AreaKeepSize[1], 1);
}

TEST_F(MediaPanels, HandlersWithoutACurrentAreaDoNothing)
{
    makeArea(kAnimationType);
    CurAreaNo = 0;
    dialogs.answerFile(std::nullopt);
    EXPECT_NO_THROW({
        f().panels.media->SpeedButton14Click(qm::Sender{});
        f().panels.media->SpeedButton5Click(qm::Sender{});
        f().panels.media->Button6Click(qm::Sender{});
        f().panels.media->DH_CK_BCYTClick(qm::Sender{});
        f().panels.media->DH_CB_DHSDChange(qm::Sender{});
        f().panels.media->SH_SP_TQZSChange(qm::Sender{});
    });
    EXPECT_TRUE(dialogs.fileDialogs().empty());
}

TEST_F(MediaPanels, ColourTextWithoutAnEditorKeepsThePlaceholder)
{
    makeArea(kColourTextType);
    const std::string before = program().AreaFile[1];
    ASSERT_TRUE(qm::paths::isPlaceholder(before));
    f().mediaPanels->PImage->newBitmap(3, 3, 0);
    EXPECT_NO_THROW(f().panels.media->Button6Click(qm::Sender{}));
    EXPECT_EQ(program().AreaFile[1], before);
    EXPECT_TRUE(f().mediaPanels->PImage->Picture().isNull());   // no "nofile.bmp": nothing shown
    EXPECT_TRUE(frames().empty());
}

TEST_F(MediaPanels, ColourTextEditorsGifBecomesTheAreasFrames)
{
    TCellBmp* c = makeArea(kColourTextType);
    const fs::path gif = makeGif(mediaDir(), 5);
    fs::path offered;
    f().panels.media->showColourTextEditor = [&](const fs::path& templateGif) {
        offered = templateGif;
        program().AreaFile[1] = qm::paths::toStored(gif).value();
    };
    f().panels.media->Button6Click(qm::Sender{});
    EXPECT_EQ(offered.filename(), "WORDEDIT.GIF");
    EXPECT_EQ(program().AreaPages[1], 5);
    EXPECT_EQ(frames(), std::set<int>{4});
    EXPECT_EQ(colourAt(f().screenPanel->Image1->Picture()), frameColour(4));
    EXPECT_FALSE(c->Picture().empty());
}

TEST_F(MediaPanels, ColourTextEditorOpensOnTheAreaAndItsGifBecomesTheFrames)
{
    std::string error;
    ASSERT_TRUE(qm::colortext::installEditorData(&error)) << error;
    makeArea(kColourTextType);
    int made = 0;
    dialogs.answerForm([&](QDialog& dialog) {
        auto& editor = dynamic_cast<TForm6&>(dialog);
        editor.effectClick(0);   // "左画卷" on 64 x 32: 13 frames
        made = editor.gif().frameCount();
        editor.done(1);
        return qm::ModalResult::Ok;
    });
    f().panels.media->Button6Click(qm::Sender{});
    EXPECT_EQ(made, 13);
    EXPECT_FALSE(qm::paths::isPlaceholder(program().AreaFile[1]));
    EXPECT_TRUE(fs::exists(qm::paths::fromStored(program().AreaFile[1])));
    EXPECT_EQ(program().AreaPages[1], 13);
    EXPECT_EQ(frames(), std::set<int>{12});
}

// The operator presses "动画编辑": after the editor has made the GIF, the
// panel's file box names it, and the documents folder holds the GIF and the
// editor's own picture of the area's text (named by the area's number)
// alone.
TEST_F(MediaPanels, ColourTextEditorsGifIsNamedInTheFileBox)
{
    std::string error;
    ASSERT_TRUE(qm::colortext::installEditorData(&error)) << error;
    makeArea(kColourTextType);
    f().ShowPanel(3);
    const auto documents = [] {
        std::set<std::string> names;
        if (!fs::is_directory(DocumentsDir))
            return names;
        for (const auto& entry : fs::directory_iterator(DocumentsDir))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = documents();
    dialogs.answerForm([&](QDialog& dialog) {
        auto& editor = dynamic_cast<TForm6&>(dialog);
        QTest::keyClicks(editor.WB_M_WB, QStringLiteral("LED 2026"));
        editor.effectClick(0);
        editor.done(1);
        return qm::ModalResult::Ok;
    });
    QTest::mouseClick(f().mediaPanels->Button6, Qt::LeftButton);
    ASSERT_EQ(dialogs.forms().size(), 1u);
    ASSERT_FALSE(qm::paths::isPlaceholder(program().AreaFile[1]));
    EXPECT_EQ(f().mediaPanels->DH_E_WJM->Text(), program().AreaFile[1]);
    std::set<std::string> made;
    for (const std::string& name : documents())
        if (!before.count(name))
            made.insert(name);
    const std::string gif = qm::paths::fromStored(program().AreaFile[1]).filename().string();
    EXPECT_EQ(made, (std::set<std::string>{gif, "1-1.bmp"}));
}

// ---- the media steps of the geometry store ----

TEST_F(MediaPanels, PlaceholderAreasGetNoFrameAndNoThumbnail)
{
    for (const int type : {kPictureType, kAnimationType, kColourTextType})
    {
        SCOPED_TRACE(type);
        TCellBmp* c = makeArea(type);
        store(c);
        EXPECT_TRUE(frames().empty());
        EXPECT_TRUE(c->Picture().empty());
        EXPECT_EQ(c->dataflag(), 0);
    }
}

TEST_F(MediaPanels, StoredPictureCountsItsFramesAndStripLength)
{
    for (const int border : {0, 1}) {
        SCOPED_TRACE(border);
        TCellBmp* c = makeArea(kPictureType, border);
        program().AreaFile[1] = qm::paths::toStored(makeGif(mediaDir(), 3)).value();
        store(c);
        EXPECT_EQ(frames(), range(0, 2));
        EXPECT_EQ(program().AreaPages[1], 3);
        EXPECT_EQ(program().AreaStripLength[1], 3 * (32 - 2 * border));
        EXPECT_EQ(colourAt(f().screenPanel->Image1->Picture()), frameColour(1));
        EXPECT_EQ(f().screenPanel->Image1->Picture().size(), QSize(64 - 2 * border, 32 - 2 * border));
        EXPECT_FALSE(c->Picture().empty());
    }
}

// Each area's frame viewer shows its own frames: after an animation with
// frames, an area of each media kind without a file shows none of them,
// names no file, and viewing a frame brings none of them back.
TEST_F(MediaPanels, EachAreasViewerShowsOnlyItsOwnFrames)
{
    const fs::path gif = makeGif(mediaDir(), 4);
    for (const int type : {kPictureType, kAnimationType, kColourTextType}) {
        SCOPED_TRACE(type);
        screens(1, 128, 32);
        area(1, kAnimationType, "动画-1", 0, 0, 64, 32);
        area(1, type, "分区-2", 64, 0, 64, 32);
        program().AreaFile[1] = qm::paths::toStored(gif).value();
        show(1);
        const auto storeArea = [&](const std::string& name, int a) {
            CurCell = cell(name);
            ASSERT_TRUE(CurCell);
            CurAreaName = name;
            CurAreaNo = a;
            f().fenquzuobiao(CurCell.data(), 1);
        };
        storeArea("动画-1", 1);
        ASSERT_EQ(colourAt(f().mediaPanels->PImage->Picture()), frameColour(3));
        storeArea("分区-2", 2);
        const auto shows = [](const QImage& image) {
            for (int k = 0; k < 4; ++k)
                if (colourAt(image) == frameColour(k))
                    return k;
            return -1;
        };
        EXPECT_EQ(shows(f().mediaPanels->PImage->Picture()), -1);
        EXPECT_EQ(f().mediaPanels->DH_E_WJM->Text(), "");
        EXPECT_EQ(f().mediaPanels->Edit1->Text(), "");
        const QImage thumbnail = CurCell->Picture().image();
        f().mediaPanels->TrackBar1->setPosition(1);
        EXPECT_EQ(shows(f().mediaPanels->PImage->Picture()), -1);
        EXPECT_EQ(shows(f().screenPanel->Image1->Picture()), -1);
        EXPECT_EQ(CurCell->Picture().image(), thumbnail);
    }
}

// A stored animation shows its last frame over the area's inner size and
// writes that frame alone, whatever the card series: the card's frames
// (every frame, at the size the series reads) are the generation's.
TEST_F(MediaPanels, StoredAnimationShowsItsLastFrame)
{
    const fs::path gif = makeGif(mediaDir(), 5);
    for (const int series : {0, 1, 2}) {
        SCOPED_TRACE(series);
        CardSeries = series;
        TCellBmp* c = makeArea(kAnimationType, 1);
        program().AreaFile[1] = qm::paths::toStored(gif).value();
        store(c);
        EXPECT_EQ(frames(), std::set<int>{4});
        EXPECT_EQ(program().AreaPages[1], 5);
        EXPECT_EQ(program().AreaStripLength[1], 5 * 30);
        EXPECT_EQ(f().mediaPanels->DH_E_ZZS->Text(), "5");
        EXPECT_EQ(f().screenPanel->Image1->Picture().size(), QSize(62, 30));
        EXPECT_EQ(colourAt(f().screenPanel->Image1->Picture()), frameColour(4));
        EXPECT_FALSE(c->Picture().empty());
    }
    CardSeries = 0;
}

// A colourful-text area's frame is shown on the canvas and in the static
// view only: after the project is reopened and after another screen is
// picked, no picture is left drawn beside the panels of the screen.
TEST_F(MediaPanels, NoFramePictureIsDrawnOutsideTheScreenPanels)
{
    const auto strays = [this] {
        std::vector<std::string> found;
        for (QWidget* w : f().screenPanel->central->findChildren<QWidget*>()) {
            auto* image = dynamic_cast<qm::TImage*>(w);
            if (!image)
                continue;
            const bool inPanel = f().screenPanel->ScrollBox3->isAncestorOf(image)
                || f().screenPanel->Panel3->isAncestorOf(image);
            if (image->isVisibleTo(&f()) && !inPanel)
                found.push_back(image->objectName().toStdString());
        }
        return found;
    };
    const fs::path gif = makeGif(mediaDir(), 3);
    screens(2, 128, 32);
    area(1, kColourTextType, G("七彩ABC"), 8, 0, 64, 32);
    program().AreaFile[1] = qm::paths::toStored(gif).value();
    show(1);
    TCellBmp* c = cell(G("七彩ABC"));
    ASSERT_NE(c, nullptr);
    CurAreaName = G("七彩ABC");
    f().fenquzuobiao(c, 1);
    ASSERT_EQ(colourAt(f().screenPanel->Image1->Picture()), frameColour(2));
    EXPECT_EQ(strays(), std::vector<std::string>{});

    const fs::path project = root() / "ProjectFiles" / "七彩节目.VMP";
    std::string error;
    ASSERT_TRUE(f().saveProjectTo(project.string(), &error)) << error;
    f().Loadfile(project.string());
    ASSERT_EQ(cells().size(), 1u);
    EXPECT_EQ(strays(), std::vector<std::string>{});

    f().docks->RzCheckTree1->setSelected(items().root(1));
    f().RzCheckTree1MouseDown(f().self());
    EXPECT_EQ(CurScreenNo, 2);
    EXPECT_EQ(strays(), std::vector<std::string>{});
}

// ---- videos ----

class MediaVideo : public MediaPanels {
protected:
    // The clip in the folder "视频" under a Chinese name.
    fs::path clip()
    {
        const fs::path made = qmtest::makeClip({"panel_clip.avi", 1, 10, "32x16", "mpeg4"});
        if (made.empty()) {
            ADD_FAILURE() << "ffmpeg could not make the clip";
            return made;
        }
        const fs::path path = root() / "视频" / "片头.avi";
        fs::create_directories(path.parent_path());
        fs::copy_file(made, path, fs::copy_options::overwrite_existing);
        return path;
    }
};

TEST_F(MediaVideo, AviChosenForAnAnimationGoesToTheVideoDecoder)
{
    const fs::path avi = clip();
    ASSERT_FALSE(avi.empty());
    TCellBmp* c = makeArea(kAnimationType);
    chooseFile(avi);
    f().panels.media->SpeedButton14Click(qm::Sender{});
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(program().AreaPages[1], f().panels.media->VideoFrameCount);
    EXPECT_EQ(program().AreaPages[1], qmtest::probeFrameCount(avi));
    EXPECT_EQ(program().AreaFile[1], qm::paths::toStored(avi).value());
    EXPECT_EQ(frames(), std::set<int>{program().AreaPages[1] - 1});
    // The preview's folder is the preview generation's own.
    EXPECT_EQ(frames(qm::paths::browseDir()), std::set<int>{});
    EXPECT_TRUE(f().mediaPanels->GroupBox19->isVisibleTo(f().mediaPanels->DH_Panel));
    EXPECT_FALSE(f().mediaPanels->AviView->isVisibleTo(f().mediaPanels->DH_Panel));
    EXPECT_EQ(f().screenPanel->Image1->Picture().size(), QSize(64, 32));
    EXPECT_FALSE(c->Picture().empty());
}

TEST_F(MediaVideo, UnopenableVideoKeepsTheRecord)
{
    makeArea(kAnimationType);
    const std::string before = program().AreaFile[1];
    program().AreaPages[1] = 4;
    const fs::path bad = mediaDir() / "坏视频.avi";
    std::ofstream(bad, std::ios::binary) << "RIFF but nothing else";
    chooseFile(bad);
    f().panels.media->SpeedButton14Click(qm::Sender{});
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    // The box names the file, as the download's note does.
    EXPECT_EQ(dialogs.boxes()[0].request.text, G("File error 01。 ") + qm::paths::toStored(bad).value());
    EXPECT_EQ(f().mediaPanels->DH_E_WJM->Text(), qm::paths::toStored(bad).value());
    EXPECT_EQ(program().AreaFile[1], before);
    EXPECT_EQ(program().AreaPages[1], 4);
}

// A stored video shows a frame from the viewer and counts the clip's
// frames; it writes no frame file (the generation decodes the clip).
TEST_F(MediaVideo, StoredVideoShowsAFrameAndWritesNone)
{
    const fs::path avi = clip();
    ASSERT_FALSE(avi.empty());
    const long count = qmtest::probeFrameCount(avi);
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        CardSeries = series;
        TCellBmp* c = makeArea(kAnimationType, series);
        f().blankAreaView();   // what an area's selection shows
        program().AreaFile[1] = qm::paths::toStored(avi).value();
        store(c);
        EXPECT_EQ(program().AreaPages[1], count);
        EXPECT_TRUE(frames().empty());
        EXPECT_EQ(f().screenPanel->Image1->Picture().size(), QSize(64 - 2 * series, 32 - 2 * series));
        EXPECT_FALSE(c->Picture().empty());
    }
    CardSeries = 0;
}

// The pages of a video are the frames the generation takes from it: a clip
// that states no duration gives none, also after a clip that gave some,
// whether chosen with the file button or stored in the record.
TEST_F(MediaVideo, AClipWithoutADurationGivesNoPagesAfterOneWithSome)
{
    const fs::path avi = clip();
    ASSERT_FALSE(avi.empty());
    const fs::path made = qmtest::makeClip({"no-duration.h263", 1, 10, "176x144", "h263"});
    ASSERT_FALSE(made.empty());
    const fs::path raw = mediaDir() / "无时长.h263";
    fs::copy_file(made, raw, fs::copy_options::overwrite_existing);
    TCellBmp* c = makeArea(kAnimationType);

    chooseFile(avi);
    f().panels.media->SpeedButton14Click(qm::Sender{});
    ASSERT_GT(program().AreaPages[1], 0);
    chooseFile(raw);
    f().panels.media->SpeedButton14Click(qm::Sender{});
    EXPECT_EQ(program().AreaPages[1], 0);

    program().AreaFile[1] = qm::paths::toStored(avi).value();
    store(c);
    ASSERT_GT(program().AreaPages[1], 0);
    program().AreaFile[1] = qm::paths::toStored(raw).value();
    store(c);
    EXPECT_EQ(program().AreaPages[1], 0);
}

} // namespace
