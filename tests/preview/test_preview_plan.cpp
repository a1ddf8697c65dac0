// The preview file written from records and the plan read back from it,
// through memory and through the file; the window's size and placement.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "preview/preview_file.h"
#include "preview/preview_plan.h"
#include "support/model_fixture.h"

namespace fs = std::filesystem;
using namespace qm::preview;

namespace {

// Holds one screen with one program, a palette and the preview directory, which the tests alter
// before asking for a plan. planOfRecords takes the records through the writer and then the
// reader, so it checks that both agree on keys and values. planOfText feeds the reader alone,
// which is how missing, garbled and extreme values are reached.
class PreviewPlanTest : public qm::test::ModelFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the directory is asked for in the environment
        // it prepares.
        ModelFixture::SetUp();
        dir = qm::paths::browseDir();
        screen.WidthDots = 320;
        screen.HeightDots = 96;
        // Programs count from 1, so this single program is the one program() returns.
        screen.ProgramCount = 1;
        // Every custom colour starts out the same; a test that needs to recognise one sets that
        // entry itself.
        palette.fill(0x123456);
    }

    TjiemuProp& program() { return screen.Programs[1]; }

    // Appends an area and returns its number, which the caller uses to fill the remaining per-area
    // fields. The count is raised first, so areas are numbered from 1, while the plan's vector
    // starts at 0: area a is plan.areas[a - 1].
    int addArea(const std::string& type, int x, int y, int w, int h)
    {
        TjiemuProp& j = program();
        const int a = ++j.AreaCount;
        j.AreaType[a] = type;
        j.AreaX[a] = x;
        j.AreaY[a] = y;
        j.AreaWidth[a] = w;
        j.AreaHeight[a] = h;
        return a;
    }

    // The plan of the records, the file written in memory and read back.
    PreviewPlan planOfRecords(int screenIndex = 2)
    {
        qm::IniFile ini = qm::IniFile::fresh(dir / "dongtai1.txt");
        // The screen index and program number become the start of the picture names: the default 2
        // and program 1 give files such as 2-1-Z.bmp.
        writePreviewIni(ini, screen, screenIndex, 1, palette);
        // The reader is also handed the screen's records here; planOfText leaves them out, so its
        // plans rest on the text alone.
        return readPreviewPlan(ini, dir, &screen);
    }

    // The plan of a file holding the given text (GBK).
    PreviewPlan planOfText(const std::string& text)
    {
        // Each call replaces this file. Its number differs from the one planOfRecords uses.
        const fs::path path = dir / "dongtai9.txt";
        qm::test::writeFile(path, text);
        return readPreviewPlan(qm::IniFile(path), dir);
    }

    TxianshipingProp screen;
    std::array<std::uint32_t, 40> palette{};
    fs::path dir;
};

} // namespace

TEST_F(PreviewPlanTest, ProgramFrameFromTheRecords)
{
    TjiemuProp& j = program();
    // A thickness of 0 expects no length, no run and no picture files, but its speed is still
    // read. Speed or action texts that are not recognised give 80 ms and a run of 4, the same
    // values an empty file gives.
    const struct {
        int thickness;
        std::string colour, action, speed;
        int step, length, runFrom, shift;
    } cases[] = {
        {0, STriColorBorder, SBorderCw, SSpeedSlow, 8, 0, 0, 200},   // no step written: the default
        {1, SRedBorder, SBorderFlash, SSpeedFast, 1, 8, 6, 20},
        {4, STriColorBorder, SBorderBlinkCcw, SSpeedMid, 3, 8, 3, 100},
        {8, SRainbowBorder, SBorderStatic, G("别的"), 7, 16, 1, 80},
        {8, SRainbowBorder, G("别的"), SSpeedSlow, 7, 16, 4, 200},
    };
    // Each case sets all four border fields, so nothing carries over from the case before.
    for (const auto& c : cases) {
        j.BorderHeight = c.thickness;
        j.BorderColor = c.colour;
        j.BorderAction = c.action;
        j.BorderSpeed = c.speed;
        const PreviewPlan plan = planOfRecords();
        const FramePlan& f = plan.programFrame;
        EXPECT_EQ(f.rect, (Rect{0, 0, 320, 96})) << c.thickness;
        EXPECT_EQ(f.thickness, c.thickness);
        EXPECT_EQ(f.step, c.step) << c.thickness;
        EXPECT_EQ(f.length, c.length) << c.thickness;
        EXPECT_EQ(f.runFrom, c.runFrom) << c.thickness;
        EXPECT_EQ(f.shiftMs, c.shift) << c.thickness;
        EXPECT_EQ(f.top.empty(), c.thickness == 0);
        if (c.thickness > 0) {
            EXPECT_EQ(f.left, dir / "2-1-Z.bmp");
        }
    }
}

TEST_F(PreviewPlanTest, AreasByKindWithTheirFilesAndParameters)
{
    TjiemuProp& j = program();
    j.BorderHeight = 4;
    // The order of the areas matters: the area number is part of the file names checked below, so
    // the dial, third, reads 2-1-3-S.bmp and the animation, fifth, 2-1-5-1.bmp.
    const int text = addArea(STypeSingleLine, 0, 0, 64, 32);
    j.AreaEffect[text] = 17;   // 静止
    j.AreaSpeed[text] = 5;
    j.AreaStay[text] = 70;
    const int imageText = addArea(STypeImageText, 64, 0, 64, 32);
    j.AreaEffect[imageText] = 8;   // 下雨: a paged image
    j.AreaSpeed[imageText] = 3;
    j.AreaStay[imageText] = 4;
    const int dial = addArea(STypeDialClock, 128, 0, 64, 48);
    j.AreaBorderHeight[dial] = 4;
    j.AreaBorderColor[dial] = STriColorBorder;
    // For a dial this field holds the colour code of the hour hand, not a length.
    j.AreaStripLength[dial] = 98;   // white hour hand
    // Code 108 is the second custom colour (108 - 107 = 1), which is why palette[1] is set before
    // the plan is made.
    j.AreaMinuteHandColor[dial] = 108;
    j.AreaDateFormat[dial] = 2;
    j.AreaTimeFormat[dial] = 4;
    j.AreaWeekFormat[dial] = 1;
    // A size of 0 and this font name are both replaced on the way: the plan is expected to hold
    // size 8 and the default font.
    j.AreaFontSize[dial] = 0;
    j.AreaFontName[dial] = SThinWord;
    const int countdown = addArea(STypeTimer, 0, 32, 96, 16);
    j.AreaTargetDate[countdown] = "2030-1-1";
    j.AreaTargetTime[countdown] = "8:00:00";
    j.AreaShowDays[countdown] = 1;
    j.AreaShowSeconds[countdown] = 0;
    j.AreaDayX[countdown] = 5;
    // A position is given although the seconds are switched off, to show that it is then dropped.
    j.AreaSecondX[countdown] = 77;
    j.AreaTimeY[countdown] = 3;
    const int animation = addArea(STypeAnimation, 96, 32, 32, 16);
    j.AreaPages[animation] = 12;
    const int weather = addArea(STypeWeather, 128, 48, 32, 16);
    palette[1] = 0xABCDEF;

    const PreviewPlan plan = planOfRecords();
    // The checks below index the vector, so a wrong count has to stop the test here.
    ASSERT_EQ(plan.areas.size(), 6u);

    const AreaPlan& t = plan.areas[0];
    EXPECT_EQ(t.frame.rect, (Rect{4, 4, 64, 32}));   // inside the program border
    EXPECT_EQ(t.kind, ContentKind::PictureShow);
    EXPECT_EQ(t.file, dir / "2-1-1.bmp");
    EXPECT_EQ(t.pictureShow.style, 17);
    EXPECT_EQ(t.pictureShow.delay, 0);          // 静止 waits no step
    // 70 s is 70000 ms, and 70000 - 65536 = 4464.
    EXPECT_EQ(t.pictureShow.stopTime, 4464);    // 70 s kept in 16 bits
    EXPECT_EQ(t.pictureShow.fromCount, 1);
    EXPECT_EQ(t.pictureShow.pageDirection, 0);
    EXPECT_EQ(t.frame.runFrom, 0);              // no border
    EXPECT_EQ(t.frame.shiftMs, 100);

    const AreaPlan& it = plan.areas[1];
    EXPECT_EQ(it.kind, ContentKind::PagedImage);
    // Effect 8 maps to style 5, so the run type is the converted code and not the recorded effect.
    EXPECT_EQ(it.pagedImage.runType, 5);
    // The recorded speed of 3 becomes 30 here, and the stay of 4 s becomes 4000 ms.
    EXPECT_EQ(it.pagedImage.delay, 30);
    EXPECT_EQ(it.pagedImage.stopTime, 4000);
    EXPECT_EQ(it.pagedImage.pageDirection, 1);   // pages one under another

    const AreaPlan& d = plan.areas[2];
    EXPECT_EQ(d.kind, ContentKind::DialClock);
    // The inner rectangle is measured from the area's own corner: the area lies at x 128, yet left
    // is 4. Its border of 4 is taken off both sides, 64 - 8 = 56 and 48 - 8 = 40.
    EXPECT_EQ(d.inner, (Rect{4, 4, 56, 40}));
    EXPECT_EQ(d.frame.step, 3);
    EXPECT_EQ(d.frame.top, dir / "2-1-3-S.bmp");
    // The hand lengths follow the smaller inner side, 40 of 56 by 40.
    EXPECT_EQ(d.clock.hourLength, 10);   // m = 40
    EXPECT_EQ(d.clock.minuteLength, 14);
    EXPECT_EQ(d.clock.secondLength, 18);
    EXPECT_EQ(d.clock.hourColor, 0xFFFFFFu);
    EXPECT_EQ(d.clock.minuteColor, 0xABCDEFu);
    EXPECT_EQ(d.clock.dateMask, "YYYY-MM-DD");
    EXPECT_EQ(d.clock.timeMask, "HH:MM");
    EXPECT_EQ(d.clock.weekMask, "dddd");
    EXPECT_EQ(d.clock.dateFont.name, SDefaultFont);
    EXPECT_EQ(d.clock.dateFont.size, 8);

    const AreaPlan& c = plan.areas[3];
    EXPECT_EQ(c.kind, ContentKind::Countdown);
    EXPECT_EQ(c.countdown.target, "2030-1-1 8:00:00");
    EXPECT_TRUE(c.countdown.showDays);
    EXPECT_EQ(c.countdown.dayX, 5);
    EXPECT_FALSE(c.countdown.showSeconds);
    EXPECT_EQ(c.countdown.secondX, 0);   // not shown: not set
    EXPECT_EQ(c.countdown.y, 3);
    EXPECT_EQ(c.countdown.font.name, G("黑体"));

    const AreaPlan& a = plan.areas[4];
    EXPECT_EQ(a.kind, ContentKind::FrameSequence);
    EXPECT_EQ(a.file, dir / "2-1-5-1.bmp");
    EXPECT_EQ(a.frames.maxCount, 12);
    EXPECT_EQ(a.frames.runRate, 100);

    EXPECT_EQ(plan.areas[5].kind, ContentKind::None);
    // An area without preview content still keeps its place and its type, so the numbering of the
    // others does not shift.
    EXPECT_EQ(plan.areas[5].type, STypeWeather);
    (void)weather;
}

TEST_F(PreviewPlanTest, TheFileOnDiskIsGbkAndReadsLikeTheOneInMemory)
{
    const int a = addArea(STypeMultiLine, 8, 8, 64, 16);
    // Format 14 has Chinese text in its mask, so a value as well as the section name shows the
    // encoding.
    program().AreaDateFormat[a] = 14;
    const fs::path path = previewFilePath(1);
    std::string why;
    ASSERT_TRUE(writePreviewFile(path, screen, 0, 1, palette, &why)) << why;
    // The raw bytes are searched, because reading through IniFile would not show which encoding is
    // on disk.
    const std::string bytes = qm::test::readFile(path);
    EXPECT_NE(bytes.find(G("[分区参数1]")), std::string::npos);
    EXPECT_NE(bytes.find(G("日期格式=MM\"月\"DD\"日\"")), std::string::npos);
    EXPECT_EQ(bytes.find("\xe5\x88\x86"), std::string::npos);   // no UTF-8 "分"
    // The file is written under a temporary name first; after a successful write that one must be
    // gone.
    EXPECT_FALSE(fs::exists(qm::paths::savingFileFor(path)));
    const qm::IniFile ini(path);
    EXPECT_EQ(ini.readString(areaSection(1), G("分区坐标Y"), ""), "8");   // keys in any case
}

TEST_F(PreviewPlanTest, ValuesHoldingLineBreaksStayOnTheirKeysLine)
{
    // The same program with and without line breaks in its text values:
    // every key is written in both, on as many lines, the breaks as spaces.
    const int a = addArea(STypeTimer, 0, 0, 64, 16);
    // Both borders are given a thickness so that the border texts compared below belong to borders
    // that exist.
    program().BorderHeight = 2;
    program().AreaBorderHeight[a] = 1;
    const fs::path path = previewFilePath(1);
    // Writes the file, hands back its bytes and returns its number of line ends. A break that got
    // through inside a value would raise that number.
    const auto lines = [&](std::string* bytes) {
        std::string why;
        EXPECT_TRUE(writePreviewFile(path, screen, 0, 1, palette, &why)) << why;
        *bytes = qm::test::readFile(path);
        return std::count(bytes->begin(), bytes->end(), '\n');
    };
    std::string plain;
    // Counted before the values are overwritten, since both runs use the same records and the same
    // path.
    const auto expected = lines(&plain);

    // The cases point straight at the record fields, so the area must already have been added, and
    // writing through the pointer changes what the next run writes.
    const struct {
        std::string* value;
        std::string section;
        const char* key;
    } cases[] = {
        {&program().BackgroundStyle, programSection(), "当前节目背景样式"},
        {&program().BorderAction, programSection(), "当前节目边框动作"},
        {&program().AreaBorderSpeed[a], areaSection(a), "分区边框速度"},
        {&program().AreaBorderAction[a], areaSection(a), "分区边框动作"},
        {&program().AreaTargetDate[a], areaSection(a), "分区倒计时目标日期"},
        {&program().AreaTargetTime[a], areaSection(a), "分区倒计时目标时间"},
    };
    // Each break character becomes one space, so "\r\n" leaves two and "\n" leaves one, as the
    // text expected below shows.
    for (const auto& c : cases)
        *c.value = G("第一行") + "\r\n" + G("第二") + "\n" + G("行");
    std::string broken;
    EXPECT_EQ(lines(&broken), expected);
    const qm::IniFile ini(path);
    for (const auto& c : cases)
        EXPECT_EQ(ini.readString(c.section, G(c.key), ""), G("第一行  第二 行")) << c.key;
}

TEST_F(PreviewPlanTest, MissingAndNonNumericValuesTakeTheReadersDefaults)
{
    const PreviewPlan empty = planOfText("");
    EXPECT_EQ(empty.widthDots, 256);
    EXPECT_EQ(empty.heightDots, 64);
    EXPECT_EQ(empty.programFrame.thickness, 4);
    EXPECT_EQ(empty.programFrame.step, 8);
    EXPECT_EQ(empty.programFrame.runFrom, 4);
    EXPECT_EQ(empty.programFrame.shiftMs, 80);
    EXPECT_TRUE(empty.programFrame.top.empty());   // no screen or program number: no files
    ASSERT_EQ(empty.areas.size(), 5u);
    // The left edge is a default position of 400 moved in by the default program border of 4.
    EXPECT_EQ(empty.areas[0].frame.rect, (Rect{404, 404, 400, 400}));
    EXPECT_EQ(empty.areas[0].kind, ContentKind::None);
    EXPECT_FALSE(empty.background);

    const PreviewPlan garbled = planOfText(G("[显示屏参数]\r\n显示屏宽度=宽\r\n显示屏高度=0x40\r\n"
                                             "[节目参数]\r\n当前节目有多少个分区=两个\r\n当前节目边框高度=厚\r\n"
                                             "[分区参数1]\r\n分区分区类型=字幕\r\n分区特技=快\r\n分区速度=\r\n"
                                             "分区停留时间=久\r\n分区清屏=是\r\n分区宽度=-5\r\n"));
    EXPECT_EQ(garbled.widthDots, 256);
    EXPECT_EQ(garbled.heightDots, 64);
    EXPECT_EQ(garbled.programFrame.thickness, 4);
    // A count that is not a number is treated like a missing one and gives the default of five
    // areas, not zero.
    ASSERT_EQ(garbled.areas.size(), 5u);
    const AreaPlan& a = garbled.areas[0];
    EXPECT_EQ(a.kind, ContentKind::PictureShow);
    EXPECT_EQ(a.pictureShow.style, 130);
    EXPECT_EQ(a.pictureShow.delay, 3);
    EXPECT_EQ(a.pictureShow.stopTime, 2000);
    EXPECT_TRUE(a.pictureShow.clearScreen);
    // The width of -5 is a readable number, so no default applies; it is raised to 0 instead.
    EXPECT_EQ(a.frame.rect.width, 0);
}

TEST_F(PreviewPlanTest, ValuesThatWouldIndexOrSizeAreKeptInRange)
{
    // The area count is held between 0 and 32: 33 gives 32, and -1 gives none.
    const struct {
        const char* count;
        std::size_t areas;
    } counts[] = {{"-1", 0}, {"0", 0}, {"3", 3}, {"32", 32}, {"33", 32}, {"2147483647", 32}, {"-2147483648", 0}};
    for (const auto& c : counts) {
        const PreviewPlan plan = planOfText(G("[节目参数]\r\n当前节目有多少个分区=") + c.count + "\r\n");
        EXPECT_EQ(plan.areas.size(), c.areas) << c.count;
    }
    // A style outside the effect table takes the default; positions near the
    // int range do not overflow.
    const PreviewPlan plan =
        planOfText(G("[节目参数]\r\n当前节目有多少个分区=2\r\n当前节目边框高度=2147483647\r\n"
                     "当前节目背景样式=999\r\n"
                     "[分区参数1]\r\n分区分区类型=单行文字\r\n分区特技=177\r\n分区坐标X=2147483647\r\n"
                     "分区停留时间=2147483647\r\n分区速度=-2147483648\r\n分区边框高度=2147483647\r\n"
                     "[分区参数2]\r\n分区分区类型=表盘时钟\r\n分区边框高度=-2147483648\r\n"));
    ASSERT_EQ(plan.areas.size(), 2u);
    // 177 is one past the last row of the effect table.
    EXPECT_EQ(plan.areas[0].pictureShow.style, 130);
    // Adding the program border to this position would pass the largest int, so it stays at that
    // limit.
    EXPECT_EQ(plan.areas[0].frame.rect.left, 2147483647);
    // A border wider than the area leaves an inner width of 0, never a negative one.
    EXPECT_EQ(plan.areas[0].inner.width, 0);
    EXPECT_GE(plan.areas[1].inner.width, 0);
    EXPECT_FALSE(plan.background);
}

// A program with a background style (a pattern or a file's type code)
// shows the picture the generation wrote, still, inside the program's
// border; its speed plays no part.
TEST_F(PreviewPlanTest, BackgroundPictureInsideTheProgramBorder)
{
    // Style 0 means no background, while a style that is not a number still shows one. The type 图片
    // suppresses the picture for the same style 5 that shows it with 文字 or with no type.
    const struct {
        const char* style;
        const char* type;   // empty: not written
        int border;
        bool shown;
    } cases[] = {
        {"0", "", 0, false},  {"5", "", 0, true},      {"5", "文字", 4, true}, {"41", "", 1, true},
        {"5", "图片", 0, false}, {"样式", "", 8, true},
    };
    for (const auto& c : cases) {
        const std::string text = G("[显示屏参数]\r\n显示屏序号=0\r\n显示屏宽度=96\r\n显示屏高度=32\r\n[节目参数]\r\n"
                                   "当前节目序号=3\r\n当前节目背景速度=快速炫动\r\n当前节目边框高度=") +
                                 std::to_string(c.border) + G("\r\n当前节目背景样式=") + G(c.style) + "\r\n" +
                                 (*c.type ? G("当前节目背景类型=") + G(c.type) + "\r\n" : std::string());
        const PreviewPlan plan = planOfText(text);
        // Stops before the optional is dereferenced below.
        ASSERT_EQ(plan.background.has_value(), c.shown) << c.style << " " << c.type;
        if (!c.shown)
            continue;
        // A screen number of 0 is valid and appears in the name; only a missing number leaves the
        // picture without one.
        EXPECT_EQ(plan.background->file, dir / "0-3-JMBJ.bmp");
        // The border comes off both sides: with 4, the 96 by 32 screen leaves 88 by 24 at (4, 4).
        EXPECT_EQ(plan.background->rect, (Rect{c.border, c.border, 96 - 2 * c.border, 32 - 2 * c.border}));
    }
    // Without the screen's number no file can be named.
    EXPECT_FALSE(planOfText(G("[节目参数]\r\n当前节目序号=3\r\n当前节目背景样式=5\r\n")).background);
}

TEST(PreviewWindow, SizeAndPlacement)
{
    // The window is 4 wider and 49 higher than the screen, with the width held between 250 and
    // 1028: 100 gives 104 and so 250, 247 gives 251, and 2000 gives 1028. The height has no such
    // cap but stops at the largest int instead of overflowing.
    const struct {
        int width, height;
        WindowSize size;
    } sizes[] = {{100, 32, {250, 81}}, {246, 16, {250, 65}}, {247, 16, {251, 65}}, {1000, 64, {1004, 113}},
                 {1024, 64, {1028, 113}}, {2000, 128, {1028, 177}}, {2147483647, 2147483647, {1028, 2147483647}}};
    for (const auto& s : sizes)
        EXPECT_EQ(previewWindowSize(s.width, s.height), s.size) << s.width;
    // The flag changes just past 1024, the width at which the window reaches its limit of 1028,
    // and the height then grows by 20, from 113 to 133.
    EXPECT_EQ(previewPlacement(1024, 64), (Placement{false, 113}));
    EXPECT_EQ(previewPlacement(1025, 64), (Placement{true, 133}));
}
