// The dynamic preview window plays a hand-written preview file on the
// simulated clock: the program's running border moves, the area's paged
// image turns its pages, and each control sits where the file places it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <string>

#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/work_bitmaps.h"
#include "platform/widgets/skins.h"
#include "preview/preview_file.h"
#include "preview_controls/preview_fixture.h"
#include "window/preview/browse_form.h"

namespace {

namespace fs = std::filesystem;
using qm::workbmp::Side;

class BrowseWindow : public qmtest::PreviewFixture {
protected:
    // The window reads the area kinds of the file by the vocabulary, which
    // the program sets before any window shows.
    void SetUp() override
    {
        PreviewFixture::SetUp();
        initstring();
    }
    void TearDown() override { clearVocabulary(); }

    void writeBmp(const fs::path& path, const QImage& image)
    {
        std::string error;
        ASSERT_TRUE(qm::bmp::write24(path, image, &error)) << error;
    }

    // Screen 0, program 1: a 64 x 32 program with a one-pixel border
    // running clockwise every 20 ms, and one single-line area inside it
    // whose two pages come in at once and stay a second each.
    fs::path writePreview()
    {
        const fs::path browse = qm::paths::browseDir();
        fs::create_directories(browse);
        QImage pattern(8, 8, QImage::Format_RGB32);
        pattern.fill(qRgb(0, 200, 0));
        pattern.setPixel(0, 0, qRgb(255, 0, 0));
        for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right})
            writeBmp(browse / qm::workbmp::programStrip(0, 1, side), pattern);

        QImage strip(2 * 62, 30, QImage::Format_RGB32);
        for (int x = 0; x < strip.width(); ++x)
            for (int y = 0; y < strip.height(); ++y)
                strip.setPixel(x, y, pageColour(x < 62 ? 1 : 2));
        writeBmp(browse / qm::workbmp::areaPage(0, 1, 1), strip);

        const fs::path file = dir_ / "动态预览.TXT";
        qm::IniFile ini(file);
        ini.beginUpdate();
        const std::string s = qm::preview::screenSection(), p = qm::preview::programSection(),
                          a = qm::preview::areaSection(1);
        ini.writeInteger(s, G("显示屏序号"), 0);
        ini.writeInteger(s, G("显示屏宽度"), 64);
        ini.writeInteger(s, G("显示屏高度"), 32);
        ini.writeInteger(p, G("当前节目序号"), 1);
        ini.writeInteger(p, G("当前节目边框高度"), 1);
        ini.writeInteger(p, G("当前节目边框长度"), 8);
        ini.writeInteger(p, G("当前节目边框步长"), 1);
        ini.writeString(p, G("当前节目边框速度"), G("快速炫动"));
        ini.writeString(p, G("当前节目边框动作"), G("顺时针转动"));
        ini.writeInteger(p, G("当前节目有多少个分区"), 1);
        ini.writeInteger(a, G("分区坐标X"), 0);
        ini.writeInteger(a, G("分区坐标Y"), 0);
        ini.writeInteger(a, G("分区宽度"), 62);
        ini.writeInteger(a, G("分区高度"), 30);
        ini.writeInteger(a, G("分区边框高度"), 0);
        ini.writeString(a, G("分区分区类型"), G("单行文字"));
        ini.writeInteger(a, G("分区特技"), 1);
        ini.writeInteger(a, G("分区速度"), 1);
        ini.writeInteger(a, G("分区停留时间"), 1);
        EXPECT_TRUE(ini.endUpdate());
        return file;
    }

    // The window opened for a screen of `dots` LEDs holding three programs,
    // shown and made as small as it goes.
    void showSmallest(TF_BROWSE& window, QSize dots)
    {
        TxianshipingProp screen;
        screen.WidthDots = dots.width();
        screen.HeightDots = dots.height();
        screen.ProgramCount = 3;
        window.openFor(screen, 1);
        window.show();
        window.resize(1, 1);
        QApplication::processEvents();
    }

    // The first column of row 0 showing the border's red mark.
    static int redMark(const QImage& frame)
    {
        for (int x = 0; x < 8; ++x)
            if ((frame.pixel(x, 0) & 0xFFFFFF) == 0xFF0000)
                return x;
        return -1;
    }
};

TEST_F(BrowseWindow, PlaysTheBorderAndThePagesOfThePreviewFile)
{
    TxianshipingProp screen;
    screen.WidthDots = 64;
    screen.HeightDots = 32;
    screen.ProgramCount = 1;
    screen.Programs[1].ProgramName = G("节目一");
    qm::generate::PreviewGeneration made;
    made.file = writePreview();
    made.screen = screen;

    TF_BROWSE window(nullptr, &clock_);
    window.generate = [&](int n) {
        EXPECT_EQ(n, 1);
        return made;
    };
    window.openFor(screen, 1);
    window.BitBtn1->Click();
    ASSERT_NE(window.ProgramFrame, nullptr);
    EXPECT_EQ(window.ProgramFrame->geometry(), QRect(0, 0, 64, 32));
    // The command bar stays under the frame (the window is 32 + 49 high),
    // and the frame is black where nothing is lit.
    window.show();
    EXPECT_GE(window.Panel1->geometry().top(), window.ProgramFrame->geometry().bottom());
    EXPECT_EQ(window.ProgramFrame->palette().color(QPalette::Window), QColor(Qt::black));
    ASSERT_EQ(window.controls.areaFrames.size(), 1u);
    // The area sits inside the program border.
    EXPECT_EQ(window.controls.areaFrames[0]->geometry(), QRect(1, 1, 62, 30));
    auto* paged = dynamic_cast<qm::TPICSHOWNEXT*>(window.controls.areaContents[0]);
    ASSERT_NE(paged, nullptr);
    EXPECT_EQ(paged->geometry(), QRect(0, 0, 62, 30));

    QImage frame = window.ProgramFrame->grab().toImage();
    const int mark = redMark(frame);
    ASSERT_GE(mark, 0);
    EXPECT_EQ(frame.pixel(30, 15) & 0xFFFFFF, pageColour(1) & 0xFFFFFF);
    EXPECT_EQ(frame.pixel(1, 1) & 0xFFFFFF, pageColour(1) & 0xFFFFFF);

    // Three shifts of 20 ms: the mark runs three pixels to the right along
    // the top edge; the page stays.
    clock_.advance(60);
    frame = window.ProgramFrame->grab().toImage();
    EXPECT_EQ(redMark(frame), (mark + 3) % 8);
    EXPECT_EQ(frame.pixel(30, 15) & 0xFFFFFF, pageColour(1) & 0xFFFFFF);

    // The stay ends: the second page, still inside the border.
    clock_.advance(1000);
    frame = window.ProgramFrame->grab().toImage();
    EXPECT_EQ(frame.pixel(30, 15) & 0xFFFFFF, pageColour(2) & 0xFFFFFF);
    EXPECT_EQ(frame.pixel(62, 30) & 0xFFFFFF, pageColour(2) & 0xFFFFFF);
    EXPECT_NE(frame.pixel(63, 31) & 0xFFFFFF, pageColour(2) & 0xFFFFFF);

    // Closing frees the tree with its timers.
    window.BitBtn2->Click();
}

TEST_F(BrowseWindow, AnAreaWhosePicturesAreMissingStaysEmptyAndTheRestPlays)
{
    TxianshipingProp screen;
    screen.WidthDots = 64;
    screen.HeightDots = 32;
    screen.ProgramCount = 1;
    qm::generate::PreviewGeneration made;
    made.file = writePreview();
    made.screen = screen;
    fs::remove(qm::paths::browseDir() / qm::workbmp::areaPage(0, 1, 1));
    // A picture show this time (style 130), which refuses a missing file too.
    qm::IniFile(made.file).writeInteger(qm::preview::areaSection(1), G("分区特技"), 130);

    TF_BROWSE window(nullptr, &clock_);
    window.generate = [&](int) { return made; };
    window.openFor(screen, 1);
    EXPECT_NO_THROW(window.BitBtn1->Click());
    ASSERT_EQ(window.controls.areaContents.size(), 1u);
    auto* show = dynamic_cast<qm::TPicShow*>(window.controls.areaContents[0]);
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->Active());
    ASSERT_NE(window.ProgramFrame, nullptr);
    EXPECT_TRUE(window.ProgramFrame->Active());
    clock_.advance(1000);
}

// The window at its smallest, in every skin, for a small screen and for a
// one-dot-high one: before a preview every control, the group box's title
// "播放节目" included, can be seen whole, none covers another, none leaves
// the window. After 预览 (pressed with the mouse) the same holds, and the
// playing program lies whole above the command bar, on the window or, for
// a screen wider than 1,024 dots, in the scroll box.
TEST_F(BrowseWindow, ControlsAndTheProgramAreWholeAtTheSmallestSizeInEverySkin)
{
    struct NoSkinAfter {
        ~NoSkinAfter() { qApp->setStyleSheet(QString()); }
    } noSkinAfter;
    const fs::path file = writePreview();
    for (int skin = -1; skin < qm::kSkinCount; ++skin) {
        if (skin >= 0) {
            ASSERT_TRUE(qm::applySkin(skin));
        }
        for (const QSize dots : {QSize(256, 75), QSize(16, 1), QSize(64, 32), QSize(1100, 32)}) {
            SCOPED_TRACE(std::to_string(skin) + " " + std::to_string(dots.width()) + "x" + std::to_string(dots.height()));
            qm::IniFile(file).writeInteger(qm::preview::screenSection(), G("显示屏宽度"), dots.width());
            qm::IniFile(file).writeInteger(qm::preview::screenSection(), G("显示屏高度"), dots.height());
            TF_BROWSE window(nullptr, &clock_);
            showSmallest(window, dots);
            EXPECT_EQ(window.size(), window.minimumSize());
            EXPECT_EQ(qmtest::overlappingControls(window), std::vector<std::string>{});
            EXPECT_EQ(qmtest::shownControls(window).size(), 4u);   // the title, the list and the two buttons

            TxianshipingProp screen;
            screen.WidthDots = dots.width();
            screen.HeightDots = dots.height();
            screen.ProgramCount = 3;
            qm::generate::PreviewGeneration made;
            made.file = file;
            made.screen = screen;
            window.generate = [&](int) { return made; };
            QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
            ASSERT_NE(window.ProgramFrame, nullptr);
            window.resize(1, 1);
            QApplication::processEvents();
            EXPECT_EQ(window.size(), window.minimumSize());
            EXPECT_EQ(qmtest::overlappingControls(window), std::vector<std::string>{});
            EXPECT_EQ(qmtest::shownControls(window).size(), 4u);
            const QRect bar(window.Panel1->mapTo(&window, QPoint(0, 0)), window.Panel1->size());
            EXPECT_TRUE(window.rect().contains(bar));
            EXPECT_EQ(window.ProgramFrame->size(), dots);
            const QRect frame(window.ProgramFrame->mapTo(&window, QPoint(0, 0)), window.ProgramFrame->size());
            if (dots.width() < 1025) {
                EXPECT_TRUE(window.rect().contains(frame));
                EXPECT_FALSE(frame.intersects(bar));
            } else {
                ASSERT_TRUE(window.ScrollBox1->isVisible());
                const QRect box(window.ScrollBox1->mapTo(&window, QPoint(0, 0)), window.ScrollBox1->size());
                EXPECT_FALSE(box.intersects(bar));
                EXPECT_GE(window.ScrollBox1->viewport()->height(), dots.height());
            }
        }
    }
}

// The window opens at the size its screen gives, in every skin: the
// screen's width and 4 more (at least 250, at most 1,028) by its height and
// 49 more; that size shows the controls whole.
TEST_F(BrowseWindow, OpensAtTheSizeOfItsScreenInEverySkin)
{
    struct NoSkinAfter {
        ~NoSkinAfter() { qApp->setStyleSheet(QString()); }
    } noSkinAfter;
    const struct {
        QSize dots, client;
    } cases[] = {
        {{192, 64}, {250, 113}},
        {{128, 32}, {250, 81}},
        {{16, 1}, {250, 50}},
        {{1000, 32}, {1004, 81}},
        {{2000, 32}, {1028, 81}},
    };
    for (int skin = -1; skin < qm::kSkinCount; ++skin) {
        if (skin >= 0) {
            ASSERT_TRUE(qm::applySkin(skin));
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(skin) + " " + std::to_string(c.dots.width()));
            TxianshipingProp screen;
            screen.WidthDots = c.dots.width();
            screen.HeightDots = c.dots.height();
            screen.ProgramCount = 3;
            TF_BROWSE window(nullptr, &clock_);
            window.openFor(screen, 1);
            window.show();
            QApplication::processEvents();
            EXPECT_EQ(window.size(), c.client);
            EXPECT_EQ(qmtest::overlappingControls(window), std::vector<std::string>{});
        }
    }
}

} // namespace

// At its smallest the group box still shows its whole title, in every
// skin: the title lies inside the box, and its text is drawn as in a wide
// box (the last columns of the title's place are its padding).
TEST_F(BrowseWindow, TheGroupBoxTitleIsWholeAtTheSmallestSizeInEverySkin)
{
    // The skins are the application's: none is left behind for other tests.
    struct NoSkinAfter {
        ~NoSkinAfter() { qApp->setStyleSheet(QString()); }
    } noSkinAfter;
    for (int skin = -1; skin < qm::kSkinCount; ++skin) {
        SCOPED_TRACE(skin);
        if (skin >= 0) {
            ASSERT_TRUE(qm::applySkin(skin));
        }
        TF_BROWSE window(nullptr, &clock_);
        showSmallest(window, QSize(16, 1));
        const QRect title = qm::groupBoxTitleRect(*window.GroupBox1);
        EXPECT_LE(title.right(), window.GroupBox1->width() - 1);
        const QRect text = title.adjusted(0, 0, -2, 0);
        const QImage small = window.GroupBox1->grab().toImage().copy(text);
        window.GroupBox1->setMinimumWidth(title.right() + 200);
        window.resize(window.width() + 400, window.height());
        QApplication::processEvents();
        ASSERT_EQ(qm::groupBoxTitleRect(*window.GroupBox1), title);
        EXPECT_EQ(small, window.GroupBox1->grab().toImage().copy(text));
    }
}
