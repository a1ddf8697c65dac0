/*
 * Gives model tests a temporary data root with a started model, and fills the global project state
 * with either reproducible random values or a plain row of animation areas. Both fillers write
 * straight into ScreenProps and ProjectTree, so whatever project was there before is overwritten.
 * They build the records and the tree side by side, since a node's text has to repeat the name
 * held in its record. Only the animation filler also saves the project; after the random one the
 * caller reads or saves the globals itself.
 */
#include "support/model_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "model/defaults.h"
#include "model/project_file.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/program_tree.h"

namespace qm::test {

// The data root has to point at the temporary folder before startModel runs, so that the model
// starts there. A failed assertion leaves SetUp at once, and GoogleTest then skips the test body.
void ModelFixture::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    root_ = std::filesystem::path(dir_.path().toStdString());
    // The final 1 overwrites a value inherited from the environment, so the variable and
    // setDataRoot name the same folder.
    setenv("QINGMU_HOME", root_.c_str(), 1);
    qm::paths::setDataRoot(root_);
    qm::LocaleFormats::instance().resetToDefaults();
    ASSERT_TRUE(startModel());
}

// The formats live in one shared instance, so a test that changed them would otherwise pass its
// formats on to later code in the same process.
void ModelFixture::TearDown()
{
    qm::LocaleFormats::instance().resetToDefaults();
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, just
// as an empty file does.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content of an existing file; the folder must exist already, since a stream
// creates none.
void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Draws every value from one engine, so a value depends on the seed and on all draws before it.
// Adding, removing or moving one call changes everything drawn later for the same variant.
class RandomFiller {
public:
    explicit RandomFiller(std::uint32_t variant) : rng_(variant) {}

    // Covers the full 32-bit range, negative numbers included: a draw of 4294967295 becomes -1.
    std::int32_t number() { return static_cast<std::int32_t>(rng_()); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // Joins zero to six pieces, so the result may be empty and may mix GBK characters with ASCII,
    // blanks and a backslash.
    std::string text()
    {
        static const std::string pieces[] = {G("显示屏"), G("节目"), G("多行文字"), "ab", "-", " ", G("红色"),
                                             "X9", G("宋体"), G("备用"), "\\C:", G("炫")};
        std::string out;
        const int n = between(0, 6);
        // The upper bound is the last index of the twelve pieces and must follow the table when
        // its length changes.
        for (int i = 0; i < n; ++i)
            out += pieces[between(0, 11)];
        return out;
    }

    std::string date()
    {
        const auto& formats = qm::LocaleFormats::instance();
        // Days stop at 28 so that the date exists in every month, February included. The braces
        // evaluate the three draws from left to right, which keeps year, month and day
        // reproducible.
        return formats.formatDate({between(2000, 2030), between(1, 12), between(1, 28)});
    }

private:
    std::mt19937 rng_;
};

} // namespace

// Needs at least one screen, because the last record is read at the end, and each minimum must not
// exceed its maximum. Most numbers are drawn without regard to what a field may sensibly hold;
// counts stay within the caller's limits because they drive the loops.
void randomProject(std::uint32_t variant, int screens, int minPrograms, int maxPrograms, int minAreas, int maxAreas)
{
    RandomFiller r(variant);
    resizeScreens(screens);
    SkinItemIndex = r.between(0, 4);
    LockAreas = r.between(0, 1);
    UILanguage = 1;
    ToolbarShown = r.between(0, 1);
    // Screens are appended below, so nodes of an earlier project must go first.
    ProjectTree = {};
    for (int si = 1; si <= screens; ++si) {
        // Records are stored from index 0 while screens are counted from 1: screen 1 is
        // ScreenProps[0].
        TxianshipingProp& s = ScreenProps[static_cast<std::size_t>(si - 1)];
        s.ScreenName = r.text();
        s.ModuleType = r.number();
        s.CardAddress = r.number();
        s.UsbImportCode = r.text();
        s.CommMode = r.text();
        s.ComPort = r.text();
        s.ColorTypeText = r.text();
        s.BaudRate = 19200;
        s.RefreshRate = r.number();
        s.LumaThreshold = r.number();
        s.DataPolarity = r.number();
        s.OePolarity = r.number();
        s.HeightDots = r.number();
        s.WidthDots = r.number();
        s.HeightIndex = r.number();
        s.WidthIndex = r.number();
        for (int i = 1; i <= 3; ++i)
            s.HwReserved16[i] = r.number();
        s.ProgramCount = r.between(minPrograms, maxPrograms);
        s.Password = r.text();
        s.UserNameText = r.text();
        for (int i = 1; i <= 3; ++i)
            s.ReadBack12[i] = r.number();
        s.HwReserved1 = r.number();
        s.PowerOnHour = r.number();
        s.PowerOnMinute = r.number();
        s.PowerOffHour = r.number();
        s.PowerOffMinute = r.number();
        s.DayStartHour = r.number();
        s.DayStartMinute = r.number();
        s.NightStartHour = r.number();
        s.NightStartMinute = r.number();
        s.DayBrightness = r.number();
        s.NightBrightness = r.number();
        for (int i = 1; i <= 4; ++i) {
            s.IpAddr[i] = r.number();
            s.Gateway[i] = r.number();
            s.SubnetMask[i] = r.number();
        }
        for (int n = 1; n <= s.ProgramCount; ++n) {
            s.PlayOrder[n] = r.number();
            s.ProgramFlags[n] = r.number();
        }
        s.CardFamily = r.between(0, 2);
        s.CommModeIndex = r.number();
        s.ScanClock = r.number();
        s.GrayLevel = r.number();
        s.HwReserved2 = r.number();
        s.MoveStep = r.number();
        s.HwReserved3 = r.number();
        s.HwReserved4 = r.number();
        s.HwReserved6 = r.number();
        s.MinOe = r.number();
        for (int i = 1; i <= 12; ++i)
            s.HwTable[i] = r.number();
        s.GammaRed = r.number();
        s.GammaGreen = r.number();
        s.GammaBlue = r.number();
        s.HwReserved8 = r.number();
        s.HwReserved9 = r.number();
        s.HwReserved11 = r.number();
        s.HwReserved12[1] = r.number();
        s.HwReserved12[2] = r.number();
        s.HwReserved13 = r.number();
        s.ReadBack11 = r.number();
        s.DataPages = r.number();
        s.ScanFile = r.text();
        s.VoiceEnabled = r.number();

        qm::TreeNode screenNode{s.ScreenName, 20, 20, 2, -1, 0, {}};
        for (int pi = 1; pi <= s.ProgramCount; ++pi) {
            TjiemuProp& p = s.Programs[pi];
            p.ScreenName = r.text();
            p.ProgramNo = r.number();
            p.Reserved1 = r.number();
            p.ProgramName = r.text();
            p.DisplayName = r.text();
            p.PlaySeconds = r.number();
            p.TimedPlay = r.number();
            p.PeriodCount = r.number();
            // The two dates are drawn independently, so the end may lie before the start.
            p.StartDate = r.date();
            p.EndDate = r.date();
            for (int d = 1; d <= 7; ++d)
                p.Weekdays[d] = r.number();
            for (int i = 1; i <= 5; ++i) {
                p.PeriodStart[i] = r.text();
                p.PeriodEnd[i] = r.text();
                p.PeriodVolume[i] = r.number();
            }
            p.Reserved2 = r.number();
            p.BorderName = r.text();
            p.BorderAction = r.text();
            p.BorderHeight = r.number();
            p.BorderLength = r.number();
            p.BorderSpeed = r.text();
            p.BorderColor = r.text();
            p.BackgroundFile = r.text();
            p.BackgroundStyle = r.text();
            p.BackgroundMode = r.text();
            p.Reserved3 = r.number();
            p.BackgroundFrames = r.number();
            p.BackgroundSpeed = r.text();
            p.BackgroundColor = r.text();
            p.AreaCount = r.between(minAreas, maxAreas);
            qm::TreeNode programNode{p.ProgramName, 21, 21, 2, -1, 0, {}};
            for (int a = 1; a <= p.AreaCount; ++a) {
                // Each listed array gets one draw for this area, in list order, so reordering the
                // list changes the project a variant yields. Area numbers start at 1.
                for (auto* f : {&p.AreaType, &p.AreaName, &p.AreaText, &p.AreaFontName, &p.AreaFile,
                                &p.AreaBorderName, &p.AreaBorderAction, &p.AreaBorderSpeed, &p.AreaBorderColor,
                                &p.AreaDateFont, &p.AreaTargetDate, &p.AreaTargetTime, &p.AreaDayLabel,
                                &p.AreaHourLabel, &p.AreaMinuteLabel, &p.AreaSecondLabel})
                    (*f)[a] = r.text();
                for (auto* f :
                     {&p.AreaNo, &p.AreaPages, &p.AreaX, &p.AreaY, &p.AreaWidth, &p.AreaHeight, &p.AreaStripLength,
                      &p.AreaEffect, &p.AreaSpeed, &p.AreaStay, &p.AreaClearMode, &p.AreaClearSpeed,
                      &p.AreaFontSize, &p.AreaBackground, &p.AreaColor, &p.AreaAlign, &p.AreaBold, &p.AreaItalic,
                      &p.AreaUnderline, &p.AreaBorderHeight, &p.AreaBorderLength, &p.AreaKeepSize,
                      &p.AreaReserved1, &p.AreaDateFormat, &p.AreaTimeFormat, &p.AreaWeekFormat, &p.AreaDateColor,
                      &p.AreaYearX, &p.AreaDateY, &p.AreaMonthX, &p.AreaDayX, &p.AreaTimeColor, &p.AreaHourX,
                      &p.AreaTimeY, &p.AreaMinuteX, &p.AreaSecondX, &p.AreaWeekColor, &p.AreaWeekX, &p.AreaWeekY,
                      &p.AreaMultiLine, &p.AreaHalfWidth, &p.AreaOffsetHours, &p.AreaOffsetMinutes,
                      &p.AreaMark369Shape, &p.AreaMark369Size, &p.AreaMark369Color, &p.AreaHourMarkShape,
                      &p.AreaHourMarkSize, &p.AreaHourMarkColor, &p.AreaMinuteMarkShape, &p.AreaMinuteMarkSize,
                      &p.AreaMinuteMarkColor, &p.AreaMinuteHandColor, &p.AreaSecondHandWidth,
                      &p.AreaSecondHandColor, &p.AreaReserved2[1], &p.AreaReserved2[2], &p.AreaAnimSpeed,
                      &p.AreaShowUnits, &p.AreaReserved3[1], &p.AreaReserved3[2], &p.AreaShowDays,
                      &p.AreaShowHours, &p.AreaShowMinutes, &p.AreaShowSeconds})
                    (*f)[a] = r.number();
                programNode.children.push_back({p.AreaName[a], r.between(0, 30), r.between(0, 30), 1, -1, 0, {}});
            }
            // The node is copied here, so its areas must already be attached; the same holds for
            // the screen node below.
            screenNode.children.push_back(programNode);
        }
        ProjectTree.roots.push_back(screenNode);
    }
    // With several screens of different families, the last one decides the global series.
    CardSeries = ScreenProps.back().CardFamily;
}

// Turns screen 1 into a single program of animation areas numbered from 1, asks fileOf for each
// area's file by that number, and returns whether the save succeeded. The first screen record must
// already exist; its other fields keep their values.
bool saveAnimationProject(const std::filesystem::path& path, int areas,
                          const std::function<std::filesystem::path(int)>& fileOf)
{
    TjiemuProp& j = ScreenProps[0].Programs[1];
    ScreenProps[0].ProgramCount = 1;
    j.ProgramName = G("节目1");
    j.AreaCount = areas;
    qm::TreeNode program{.text = j.ProgramName, .imageIndex = 21, .selectedIndex = 21};
    for (int a = 1; a <= areas; ++a) {
        // Runs before the assignments below, so the type, name, file and place set here stand
        // whatever the initialisation wrote.
        initAreaForType(1, 1, a, STypeAnimation);
        j.AreaType[a] = STypeAnimation;
        j.AreaName[a] = G("动画") + std::to_string(a);
        j.AreaFile[a] = G(fileOf(a).string());
        // Places the areas edge to edge: area 1 starts at 0, area 2 at 64, area 3 at 128.
        j.AreaX[a] = 64 * (a - 1);
        j.AreaY[a] = 0;
        j.AreaWidth[a] = 64;
        j.AreaHeight[a] = 32;
        program.children.push_back({.text = j.AreaName[a], .imageIndex = 1, .selectedIndex = 1});
    }
    ProjectTree = {};
    ProjectTree.roots.push_back({.text = G("1-显示屏"), .imageIndex = 20, .selectedIndex = 20, .children = {program}});
    // The mode is global and applies to this save only; the result is kept in a variable so that
    // the mode is back at 0 before returning, whether or not the save succeeded.
    SaveAsMode = 9;
    const bool saved = SaveProjectfile(path.string()).ok;
    SaveAsMode = 0;
    return saved;
}

} // namespace qm::test
