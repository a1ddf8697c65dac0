// The dynamic preview's generation: the pictures copied into the preview
// folder, the preview file describing the program as the renderers left
// it, the plan read back from it, and the flags and controller series the
// editor had, unchanged however the preview ends.

#include <filesystem>
#include <fstream>
#include <string>

#include "clockmedia/background_rules.h"
#include "generate/pn_generation.h"
#include "generate/preview_generation.h"
#include "model/defaults.h"
#include "model/vocabulary.h"
#include "platform/gui/bmp.h"
#include "generate/screen_fixture.h"
#include "model/globals.h"
#include "platform/data_root.h"
#include "platform/ini_file.h"
#include "platform/work_bitmaps.h"
#include "preview/preview_file.h"
#include "preview/preview_plan.h"
#include "environment/test_paths.h"

namespace fs = std::filesystem;
using qm::preview::ContentKind;

namespace {

class PreviewGeneration : public qmtest::OneScreenGeneration {
protected:
    // The media of the programs: a picture and a three-frame animation,
    // under the data root where "C:\素材\晴天\..." points.
    void copyMedia()
    {
        const fs::path from = fs::path(qingmu_test::sourceDir()) / "tests/generate/golden-pn/素材";
        fs::create_directories(root() / "素材");
        fs::copy(from, root() / "素材", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Program 1 of a 192 x 64 screen with one area of each kind the preview
    // plays, a three-colour program border of 4 and area borders.
    void everyKind()
    {
        copyMedia();
        ScreenProps[0].WidthDots = 192;
        TjiemuProp& j = prog();
        j.BorderName = "Y4-3-01";
        j.BorderColor = STriColorBorder;
        j.BorderAction = SBorderCw;
        j.BorderSpeed = SSpeedSlow;
        text = area(STypeMultiLine, "", 0, 0, 64, 24, 1);
        j.AreaText[text] = G("欢迎光临");
        j.AreaEffect[text] = 1;   // 翻页
        j.AreaBorderColor[text] = STriColorBorder;
        j.AreaBorderAction[text] = SBorderBlinkCw;
        j.AreaBorderSpeed[text] = SSpeedFast;
        digital = area(STypeDigitalClock, "", 64, 0, 64, 24);
        countdown = area(STypeTimer, "", 128, 0, 56, 24);
        j.AreaTargetDate[countdown] = "2030-1-1";
        j.AreaTargetTime[countdown] = "8:00:00";
        picture = area(STypePicture, G("C:\\素材\\晴天\\背景.bmp"), 0, 24, 64, 32, 1);
        j.AreaEffect[picture] = 2;   // 连续左移: a picture show
        animation = area(STypeAnimation, G("C:\\素材\\晴天\\动画.gif"), 64, 24, 32, 16);
        dial = area(STypeDialClock, "", 120, 24, 40, 32);
    }

    int text = 0, digital = 0, countdown = 0, picture = 0, animation = 0, dial = 0;
};

struct Flags {
    std::int32_t genMode, browseMode, dialHandsOff, interactiveView, cardSeries;
    bool operator==(const Flags&) const = default;
};

Flags flagsNow()
{
    return {GenMode, BrowseMode, DialHandsOff, InteractiveView, CardSeries};
}

} // namespace

TEST_F(PreviewGeneration, WritesThePreviewFileAndThePreviewCopiesOfEveryPicture)
{
    everyKind();
    const qm::generate::PreviewGeneration g = qm::generate::generatePreview(ScreenProps, 0, 1);
    ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
    ASSERT_EQ(g.file, qm::paths::browseDir() / "dongtai1.txt");
    ASSERT_TRUE(fs::exists(g.file));

    const qm::IniFile ini(g.file);
    const qm::preview::PreviewPlan plan = qm::preview::readPreviewPlan(ini, qm::paths::browseDir(), &g.screen);
    EXPECT_EQ(plan.screenIndex, 0);
    EXPECT_EQ(plan.program, 1);
    EXPECT_EQ(plan.widthDots, 192);
    EXPECT_EQ(plan.heightDots, 64);
    EXPECT_EQ(plan.programFrame.thickness, 4);
    EXPECT_EQ(plan.programFrame.step, 3);
    EXPECT_EQ(plan.programFrame.length, 8);
    EXPECT_EQ(plan.programFrame.shiftMs, 200);
    EXPECT_EQ(plan.programFrame.runFrom, 4);
    ASSERT_EQ(plan.areas.size(), 6u);

    const struct {
        int area;
        ContentKind kind;
        std::string file;
    } expected[] = {
        {text, ContentKind::PagedImage, qm::workbmp::areaPage(0, 1, text)},
        {digital, ContentKind::DigitalClock, qm::workbmp::areaPage(0, 1, digital)},
        {countdown, ContentKind::Countdown, qm::workbmp::areaPage(0, 1, countdown)},
        {picture, ContentKind::PictureShow, qm::workbmp::areaFrame(0, 1, picture, 1)},
        {animation, ContentKind::FrameSequence, qm::workbmp::areaFrame(0, 1, animation, 1)},
        {dial, ContentKind::DialClock, qm::workbmp::areaPage(0, 1, dial)},
    };
    for (const auto& e : expected) {
        const qm::preview::AreaPlan& a = plan.areas[static_cast<std::size_t>(e.area - 1)];
        EXPECT_EQ(a.kind, e.kind) << e.area;
        EXPECT_EQ(a.file, qm::paths::browseDir() / e.file) << e.area;
        EXPECT_TRUE(fs::exists(a.file)) << a.file;
        // Inside the program border.
        EXPECT_EQ(a.frame.rect.left, g.screen.Programs[1].AreaX[e.area] + 4) << e.area;
    }
    // Every edge of the program's and the bordered areas' frames is a
    // preview copy.
    for (const qm::preview::FramePlan* f :
         {&plan.programFrame, &plan.areas[static_cast<std::size_t>(text - 1)].frame,
          &plan.areas[static_cast<std::size_t>(picture - 1)].frame})
        for (const fs::path& edge : {f->top, f->bottom, f->left, f->right})
            EXPECT_TRUE(fs::exists(edge)) << edge;
    const qm::preview::AreaPlan& t = plan.areas[static_cast<std::size_t>(text - 1)];
    EXPECT_EQ(t.frame.step, 3);
    EXPECT_EQ(t.frame.length, 8);
    EXPECT_EQ(t.frame.shiftMs, 20);
    EXPECT_EQ(t.frame.runFrom, 2);
    EXPECT_EQ(t.inner, (qm::preview::Rect{1, 1, 62, 22}));
    // The frame count comes from the record the generation left.
    EXPECT_EQ(plan.areas[static_cast<std::size_t>(animation - 1)].frames.maxCount,
              g.screen.Programs[1].AreaPages[animation]);
    EXPECT_GT(plan.areas[static_cast<std::size_t>(animation - 1)].frames.maxCount, 0);
    // The editor's records are not touched.
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaPages[animation], 0);
}

TEST_F(PreviewGeneration, EachPreviewRewritesTheFileAsAWhole)
{
    everyKind();
    // An earlier preview of a program with more areas left sections 7 and 8.
    const fs::path file = qm::preview::previewFilePath(1);
    fs::create_directories(file.parent_path());
    {
        qm::IniFile old(file);
        old.writeString(qm::preview::areaSection(8), G("分区分区类型"), STypeMultiLine);
        old.writeInteger(qm::preview::programSection(), G("当前节目边框步长"), 7);
    }
    prog().BorderName = SNoBorder;
    const qm::generate::PreviewGeneration g = qm::generate::generatePreview(ScreenProps, 0, 1);
    ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
    const qm::IniFile ini(file);
    EXPECT_FALSE(ini.sectionExists(qm::preview::areaSection(8)));
    EXPECT_FALSE(ini.valueExists(qm::preview::programSection(), G("当前节目边框步长")));
    EXPECT_EQ(ini.readString(qm::preview::programSection(), G("当前节目边框动作"), ""), G("无边框"));
}

TEST_F(PreviewGeneration, FlagsAndSeriesStayAsTheEditorHadThemHoweverThePreviewEnds)
{
    const struct {
        const char* name;
        int family;
        bool fails;
        bool noPrograms;
    } cases[] = {
        {"older series, generated", 0, false, false}, {"newer family, generated", 2, false, false},
        {"older series, refused", 0, true, false},    {"newer family, refused", 2, true, false},
        {"older series, nothing to preview", 0, false, true},
        {"newer family, nothing to preview", 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen(c.family);
        area(STypeSingleLine, "", 0, 0, 64, 16);
        if (c.fails)
            area(STypeSingleLine, "", 100, 0, 64, 16);   // off the 128-dot screen
        if (c.noPrograms)
            ScreenProps[0].ProgramCount = 0;
        fs::remove(qm::preview::previewFilePath(1));
        // What the editor has between commands: no generation under way.
        GenMode = 0;
        BrowseMode = 0;
        DialHandsOff = 0;
        InteractiveView = 1;
        CardSeries = c.family;
        const Flags before = flagsNow();

        const qm::generate::PreviewGeneration g = qm::generate::generatePreview(ScreenProps, 0, 1);
        EXPECT_EQ(g.ok(), !c.fails);
        EXPECT_EQ(fs::exists(qm::preview::previewFilePath(1)), !c.fails && !c.noPrograms);
        EXPECT_EQ(flagsNow(), before);
    }
}

TEST_F(PreviewGeneration, AProgramTheScreenDoesNotHaveIsRefused)
{
    area(STypeSingleLine, "", 0, 0, 64, 16);
    for (int program : {0, 2, -1, 129})
        EXPECT_FALSE(qm::generate::generatePreview(ScreenProps, 0, program).ok()) << program;
    EXPECT_FALSE(qm::generate::generatePreview(ScreenProps, 1, 1).ok());
}

// The program background the preview plays lies where the preview file
// sends it, for the newer family, whose cards show one: the pattern tiled
// inside the program border as the editor tiles it, the last frame of a GIF
// background; a program without one, or a screen of the older families
// (their cards show none), leaves no picture there.
TEST_F(PreviewGeneration, WritesTheProgramBackgroundThePreviewReads)
{
    copyMedia();
    area(STypeSingleLine, "", 0, 0, 64, 16);
    ScreenProps[0].CardFamily = 2;
    const int border = std::max(0, prog().BorderHeight);
    const QSize inside(128 - 2 * border, 64 - 2 * border);
    const fs::path file = qm::paths::browseDir() / qm::workbmp::background(0, 1);
    const struct {
        const char* name;
        std::string style, colour, background;
        QImage expected;   // null: no picture
    } cases[] = {
        {"red pattern 1", "1", SRed, placeholderFileName(),
         qm::background::tiledPicture(qm::background::patternPicture(0), {.color = 0x0000FF}, inside)},
        {"pattern 5 in three colours", "5", STriColorBorder, placeholderFileName(), QImage()},
        {"GIF file", "42", SRed, G("C:\\素材\\晴天\\动画.gif"), QImage()},
        {"no background", "0", SRed, placeholderFileName(), QImage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prog().BackgroundStyle = c.style;
        prog().BackgroundColor = c.colour;
        prog().BackgroundFile = c.background;
        const qm::generate::PreviewGeneration g = qm::generate::generatePreview(ScreenProps, 0, 1);
        ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
        const qm::preview::PreviewPlan plan =
            qm::preview::readPreviewPlan(qm::IniFile(g.file), qm::paths::browseDir(), &g.screen);
        if (c.style == "0") {
            EXPECT_FALSE(fs::exists(file));
            EXPECT_FALSE(plan.background);
            continue;
        }
        for (const int older : {0, 1}) {
            ScreenProps[0].CardFamily = older;
            ASSERT_TRUE(qm::generate::generatePreview(ScreenProps, 0, 1).ok());
            EXPECT_FALSE(fs::exists(file)) << older;
            ScreenProps[0].CardFamily = 2;
        }
        ASSERT_TRUE(qm::generate::generatePreview(ScreenProps, 0, 1).ok());
        ASSERT_TRUE(plan.background);
        EXPECT_EQ(plan.background->file, file);
        std::string error;
        const QImage written = qm::bmp::read(file, &error);
        ASSERT_FALSE(written.isNull()) << error;
        if (!c.expected.isNull()) {
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), c.expected.convertToFormat(QImage::Format_RGB32));
        } else if (c.style == "5") {
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
                      qm::background::tiledPattern(c.style, c.colour, inside).convertToFormat(QImage::Format_RGB32));
        } else {
            // The GIF's last frame, stretched over the inside of the border.
            EXPECT_EQ(written.size(), inside);
        }
    }
}
