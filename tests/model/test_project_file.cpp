// The project file: round trips, refusals that keep the open project, the
// fall-back folder, the date-separator rewrite and saves that never destroy
// the previous file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/globals.h"
#include "model/project_file.h"
#include "model/reused_records.h"
#include "platform/bytes.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/sanitized_build.h"
#include "support/model_fixture.h"

namespace fs = std::filesystem;
using qm::test::readFile;
using qm::test::writeFile;

namespace {

class ProjectFile : public qm::test::ModelFixture {
protected:
    std::span<const std::uint8_t> bytesOf(const std::string& s)
    {
        return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
    }
};

TEST_F(ProjectFile, RandomProjectsSurviveSaveLoadSaveByteForByte)
{
    struct Case {
        std::uint32_t variant;
        int screens, minPrograms, maxPrograms, minAreas, maxAreas;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0, 0},      // the smallest project
        {2, 2, 0, 3, 0, 3},      // a screen may hold no program, a program no area
        {3, 3, 1, 8, 0, 32},
        {4, 1, 128, 128, 32, 32} // the largest screen the records hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant));
        qm::test::randomProject(c.variant, c.screens, c.minPrograms, c.maxPrograms, c.minAreas, c.maxAreas);
        const std::string first = serializeProject();
        const qm::ProgramTree treeBefore = ProjectTree;

        resetGlobals();
        ProjectTree = {};
        const LoadResult loaded = parseProjectInto(bytesOf(first));
        ASSERT_TRUE(loaded.ok()) << loaded.message << " " << loaded.detail;
        EXPECT_EQ(ScreenCount, c.screens);
        EXPECT_EQ(ProjectTree, treeBefore);
        EXPECT_EQ(CardSeries, ScreenProps.back().CardFamily);
        EXPECT_EQ(serializeProject(), first);
    }
}

TEST_F(ProjectFile, SavedFileLoadsBackWithItsDerivedDates)
{
    TjiemuProp& p = ScreenProps[0].Programs[1];
    p.StartDate = "2024-1-31";
    p.EndDate = "2024-12-31";
    const fs::path file = root() / "ProjectFiles" / "a.vmp";
    ASSERT_TRUE(SaveProjectfile(file.string()).ok);

    p.StartDate = "x";
    ASSERT_TRUE(LoadProjectfile(file.string()).ok());
    const TjiemuProp& q = ScreenProps[0].Programs[1];
    EXPECT_EQ(q.StartYMD[1], 2024);
    EXPECT_EQ(q.StartYMD[2], 1);
    EXPECT_EQ(q.StartYMD[3], 31);
    EXPECT_EQ(q.EndYMD[2], 12);
    EXPECT_EQ(ProjectLoaded, 1);
}

TEST_F(ProjectFile, HeaderLanguageIsAlwaysLoadedAsOneAndBaudRateAs19200)
{
    UILanguage = 3;
    ScreenProps[0].BaudRate = 9600;
    std::string bytes = serializeProject();
    EXPECT_EQ(ScreenProps[0].BaudRate, 19200) << "saving fixes the record too";
    resetGlobals();
    ASSERT_TRUE(parseProjectInto(bytesOf(bytes)).ok());
    EXPECT_EQ(UILanguage, 1);
    EXPECT_EQ(ScreenProps[0].BaudRate, 19200);
}

// Every way a file can be unreadable is refused, and the open project, its
// tree and its file name stay exactly as they were.
TEST_F(ProjectFile, RefusedFilesLeaveTheOpenProjectUntouched)
{
    // A small valid file: two screens, programs with 2, 0 and 3 areas.
    qm::test::randomProject(7, 2, 1, 2, 0, 3);
    const std::string good = serializeProject();

    // The open project the refusals must not disturb.
    qm::test::randomProject(99, 1, 2, 2, 1, 1);
    ProjectFileName = "/somewhere/open.vmp";
    const std::string open = serializeProject();
    const qm::ProgramTree openTree = ProjectTree;

    auto expectRefused = [&](const std::string& bytes, const std::string& message, const std::string& why) {
        SCOPED_TRACE(why);
        const LoadResult r = parseProjectInto(bytesOf(bytes));
        EXPECT_EQ(r.status, LoadStatus::Failed);
        if (!message.empty()) {
            EXPECT_EQ(r.message, message) << r.detail;
        }
        EXPECT_EQ(serializeProject(), open);
        EXPECT_EQ(ProjectTree, openTree);
        EXPECT_EQ(ProjectFileName, "/somewhere/open.vmp");
    };

    // Every truncation.
    for (std::size_t n = 0; n < good.size(); n += (n < 400 ? 1 : 37))
        expectRefused(good.substr(0, n), "", "truncated to " + std::to_string(n));

    // Offsets of the header numbers: after the skin block.
    qm::ByteReader skinReader(good);
    skinReader.skip(1 + 2);
    while (skinReader.u8() != 0) {
    }
    skinReader.skip(2);
    const std::size_t streamLength = skinReader.u32();
    const std::size_t skinEnd = skinReader.pos() + streamLength;
    const std::size_t screenCountAt = skinEnd + 12;

    auto withInt = [&](std::size_t at, std::int32_t value) {
        std::string b = good;
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
        return b;
    };
    expectRefused(withInt(screenCountAt, 0), "Invalid stream format", "no screen");
    expectRefused(withInt(screenCountAt, -5), "Invalid stream format", "negative screen count");
    expectRefused(withInt(screenCountAt, 1 << 30), "Stream read error", "more screens than bytes");

    // Broken component headers.
    std::string b = good;
    b[0] = '\x00';
    expectRefused(b, "Invalid stream format", "first byte not 0xFF");
    b = good;
    b[1] = '\x0B';
    expectRefused(b, "Invalid stream format", "resource type not 10");
    b = good;
    const std::size_t tpf0 = good.find("TPF0");
    ASSERT_NE(tpf0, std::string::npos);
    b[tpf0] = 'X';
    expectRefused(b, "Invalid stream format", "no TPF0 signature");
}

// Counts and lengths inside the screen blocks, built item by item so the
// test does not depend on the saver's own offsets.
TEST_F(ProjectFile, CountsTheRecordsCannotHoldAreRefused)
{
    // One screen with one program with one area; then patch single items.
    resizeScreens(1);
    ScreenProps[0].ProgramCount = 1;
    ScreenProps[0].Programs[1].AreaCount = 1;
    ScreenProps[0].ScreenName = "S";
    const std::string good = serializeProject();

    // The screen block starts with its name "S": count 1, byte 'S', then
    // ModuleType, CardAddress, the name again.
    const std::string marker = std::string("\x01\x00\x00\x00S", 5);
    const std::size_t screenStart = good.find(marker);
    ASSERT_NE(screenStart, std::string::npos);

    // Offsets of the counts, found by walking the same items the file holds.
    qm::ByteReader r(std::string_view(good).substr(screenStart));
    auto str = [&] { r.skip(static_cast<std::size_t>(r.i32())); };
    auto ints = [&](int n) { r.skip(4 * static_cast<std::size_t>(n)); };
    str();
    ints(2);
    for (int i = 0; i < 5; ++i)
        str();
    ints(11);
    const std::size_t programCountAt = screenStart + r.pos();

    auto patched = [&](std::size_t at, std::int32_t v) {
        std::string b = good;
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
        return b;
    };
    const std::string before = serializeProject();
    struct Bad {
        std::int32_t value;
        const char* message;
    };
    for (const Bad& bad : {Bad{129, "Invalid stream format"}, Bad{-1, "Invalid stream format"}}) {
        const LoadResult res = parseProjectInto(bytesOf(patched(programCountAt, bad.value)));
        EXPECT_EQ(res.status, LoadStatus::Failed) << bad.value;
        EXPECT_EQ(res.message, bad.message);
        EXPECT_EQ(serializeProject(), before);
    }

    // A text length past the end of the file, and a negative one: the
    // screen name's count.
    EXPECT_EQ(parseProjectInto(bytesOf(patched(screenStart, 0x7FFFFFF0))).message, "Stream read error");
    EXPECT_EQ(parseProjectInto(bytesOf(patched(screenStart, -2))).message, "Invalid stream format");
    EXPECT_EQ(serializeProject(), before);
}

TEST_F(ProjectFile, AreaCountOutsideTheSlotsIsRefused)
{
    resizeScreens(1);
    ScreenProps[0].ProgramCount = 1;
    ScreenProps[0].Programs[1].AreaCount = 0;
    // A recognisable background colour just before AreaCount.
    ScreenProps[0].Programs[1].BackgroundColor = "ZQZQ";
    const std::string good = serializeProject();
    const std::size_t at = good.find("ZQZQ");
    ASSERT_NE(at, std::string::npos);
    const std::size_t areaCountAt = at + 4;
    for (std::int32_t bad : {33, -1, 1000000}) {
        std::string b = good;
        for (int i = 0; i < 4; ++i)
            b[areaCountAt + static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(bad) >> (8 * i));
        const LoadResult r = parseProjectInto(bytesOf(b));
        EXPECT_EQ(r.status, LoadStatus::Failed) << bad;
    }
    EXPECT_EQ(serializeProject(), good);
}

TEST_F(ProjectFile, MissingFileReadsNothingAndKeepsTheProject)
{
    ScreenProps[0].ScreenName = "keep";
    const LoadResult r = LoadProjectfile((root() / "nowhere" / "none.vmp").string());
    EXPECT_EQ(r.status, LoadStatus::NotFound);
    EXPECT_EQ(ScreenProps[0].ScreenName, "keep");
    EXPECT_EQ(ProjectLoaded, 0);
}

TEST_F(ProjectFile, TheProjectKeepsItsFileUnlessTheSwitchIsKept)
{
    const std::string before = (root() / "工程" / "旧工程.vmp").string();
    const std::string chosen = (root() / "新建文件夹" / "新工程.vmp").string();
    ProjectFileName = before;
    ProjectDir = (root() / "工程").string();
    {
        ProjectFileSwitch failed(chosen);
        EXPECT_EQ(ProjectFileName, chosen);
        EXPECT_EQ(fs::path(ProjectDir), root() / "新建文件夹");
    }
    EXPECT_EQ(ProjectFileName, before);
    EXPECT_EQ(fs::path(ProjectDir), root() / "工程");
    {
        ProjectFileSwitch done(chosen);
        done.keep();
    }
    EXPECT_EQ(ProjectFileName, chosen);
    EXPECT_EQ(fs::path(ProjectDir), root() / "新建文件夹");
}

// A read that is only a look at a file (New asks whether the file holds
// work) puts back every global a load replaces; keepNew() keeps the read.
TEST_F(ProjectFile, ASetAsideProjectComesBackUnlessTheNewOneIsKept)
{
    qm::test::randomProject(5, 2, 1, 3, 0, 2);
    const std::string other = serializeProject();
    qm::test::randomProject(11, 1, 2, 2, 1, 1);
    LockAreas = 1;
    ToolbarShown = 0;
    CardSeries = 1;
    CurScreenNo = 1;
    CurProgramNo = 2;
    SkinItemIndex = 3;
    const std::string open = serializeProject();
    const qm::ProgramTree openTree = ProjectTree;

    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "looked at");
        {
            SetAsideProject aside;
            EXPECT_TRUE(ScreenProps.empty());
            ASSERT_TRUE(parseProjectInto(bytesOf(other)).ok());
            if (keep)
                aside.keepNew();
        }
        EXPECT_EQ(serializeProject(), keep ? other : open);
        if (keep)
            continue;
        EXPECT_EQ(ProjectTree, openTree);
        EXPECT_EQ(LockAreas, 1);
        EXPECT_EQ(ToolbarShown, 0);
        EXPECT_EQ(CardSeries, 1);
        EXPECT_EQ(CurProgramNo, 2);
        EXPECT_EQ(SkinItemIndex, 3);
    }
}

// What a loaded project's records hold, also outside what the file
// stores: the fields only the image builders and the window write, the
// areas past a program's count and which program slots exist.
std::string recordsOfTheOpenProject()
{
    std::string out;
    for (const TxianshipingProp& screen : ScreenProps) {
        out += "screen " + screen.ScreenName + "\n";
        for (int p = 1; p <= kProgramSlots; ++p) {
            if (!screen.Programs.made(p))
                continue;
            const TjiemuProp& j = screen.Programs[p];
            out += std::to_string(p) + ": " + j.ProgramName + "|" + j.SoundFile + "|" + j.BackgroundFile + "|" +
                   std::to_string(j.PnDataAddr) + "|" + std::to_string(j.FlashStartPage) + "|" +
                   std::to_string(j.PnBorderPieces[2]) + "|" + std::to_string(j.StartYMD[1]) + "|" +
                   std::to_string(j.AreaCount) + "\n";
            for (int a = 1; a <= kAreaSlots; ++a)
                out += "  " + std::to_string(a) + ": " + j.AreaType[a] + "|" + j.AreaText[a] + "|" +
                       j.AreaDayLabel[a] + "|" + std::to_string(j.AreaX[a]) + "|" +
                       std::to_string(j.AreaSecondHandColor[a]) + "|" + std::to_string(j.AreaEffectScratch[a]) +
                       "|" + std::to_string(j.GenAreaValue[a]) + "|" + std::to_string(j.GenAreaFlags[a]) + "|" +
                       std::to_string(j.AreaHandX[a]) + "|" + std::to_string(j.AreaTargetYear[a]) + "|" +
                       std::to_string(j.AreaTimeDigitW[a]) + "\n";
        }
    }
    return out;
}

// Opening one project after another: the second reads exactly as it does
// in records made fresh, whatever the replaced project held (more screens'
// programs, more areas, texts in areas past the new count, values the
// builders left behind).
TEST_F(ProjectFile, AProjectLoadedAfterAnotherHoldsNothingOfIt)
{
    // Reused records also where memory accesses are checked, so that the
    // checks watch the reuse itself.
    reuseReplacedProgramsWhenChecked(true);
    struct Reset {
        ~Reset() { reuseReplacedProgramsWhenChecked(false); }
    } reset;
    qm::test::randomProject(21, 2, 1, 3, 0, 4);
    const std::string small = serializeProject();
    qm::test::randomProject(22, 3, 100, 128, 20, 32);
    const std::string large = serializeProject();

    // Records made fresh: a thread of its own keeps no records of earlier loads.
    std::string fresh;
    std::thread([&] {
        ASSERT_TRUE(parseProjectInto(bytesOf(small)).ok());
        fresh = recordsOfTheOpenProject();
    }).join();
    ASSERT_FALSE(fresh.empty());

    ASSERT_TRUE(parseProjectInto(bytesOf(large)).ok());
    std::set<const TjiemuProp*> largeRecords;
    for (TxianshipingProp& screen : ScreenProps)
        for (int p = 1; p <= screen.ProgramCount; ++p) {
            TjiemuProp& j = screen.Programs[p];
            largeRecords.insert(&j);
            j.SoundFile = "old.wav";
            j.PnDataAddr = 77;
            j.FlashStartPage = 5;
            j.PnBorderPieces[2] = 3;
            for (int a = 1; a <= kAreaSlots; ++a) {
                if (a > j.AreaCount) {
                    j.AreaType[a] = "stale";
                    j.AreaText[a] = std::string(40, 's');
                    j.AreaX[a] = 12;
                }
                j.AreaEffectScratch[a] = 3;
                j.GenAreaValue[a] = 4;
                j.GenAreaFlags[a] = 1;
                j.AreaHandX[a] = 6;
                j.AreaTargetYear[a] = 2020;
                j.AreaTimeDigitW[a] = 9;
            }
        }

    // The first load replaces the large project; the second is given its records.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        ASSERT_TRUE(parseProjectInto(bytesOf(small)).ok());
        EXPECT_EQ(recordsOfTheOpenProject(), fresh);
        EXPECT_EQ(serializeProject(), small);
    }
    bool reused = false;
    for (TxianshipingProp& screen : ScreenProps)
        for (int p = 1; p <= screen.ProgramCount; ++p)
            reused = reused || largeRecords.count(&screen.Programs[p]) != 0;
    EXPECT_TRUE(reused) << "no record of the replaced project was filled again: nothing above was checked";
}

TEST_F(ProjectFile, FilesMovedIntoTheProjectFolderAreFoundThere)
{
    const fs::path inProjects = fs::path(ProjectFilesDir) / "moved.vmp";
    ScreenProps[0].ScreenName = "moved";
    ASSERT_TRUE(SaveProjectfile(inProjects.string()).ok);
    ScreenProps[0].ScreenName = "other";

    ASSERT_TRUE(LoadProjectfile((root() / "elsewhere" / "moved.vmp").string()).ok());
    EXPECT_EQ(ScreenProps[0].ScreenName, "moved");
    EXPECT_EQ(fs::path(ProjectFileName), inProjects);
}

TEST_F(ProjectFile, SavingToAMissingPathLandsInTheProjectFolderUnlessSaveAs)
{
    const fs::path away = root() / "away" / "p.vmp";
    SaveAsMode = 0;
    ASSERT_TRUE(SaveProjectfile(away.string()).ok);
    EXPECT_TRUE(fs::exists(fs::path(ProjectFilesDir) / "p.vmp"));
    EXPECT_FALSE(fs::exists(away));
    EXPECT_EQ(fs::path(ProjectFileName), fs::path(ProjectFilesDir) / "p.vmp");

    fs::create_directories(away.parent_path());
    SaveAsMode = 9;
    ASSERT_TRUE(SaveProjectfile(away.string()).ok);
    EXPECT_TRUE(fs::exists(away));
    SaveAsMode = 0;
}

// Saved in the background, the file is the one a plain save writes once
// finish() returns; a project the saver cannot walk fails at once, a file
// that cannot be written fails at finish(), and either way the previous
// file stays.
TEST_F(ProjectFile, ABackgroundSaveWritesTheSameFileAndReportsItsFailure)
{
    const fs::path plain = fs::path(ProjectFilesDir) / "工程.vmp";
    const fs::path later = fs::path(ProjectFilesDir) / "后台工程.vmp";
    ASSERT_TRUE(SaveProjectfile(plain.string()).ok);
    {
        BackgroundProjectSave background;
        ASSERT_TRUE(SaveProjectfile(later.string()).ok);
        EXPECT_TRUE(background.finish().ok);
    }
    EXPECT_EQ(readFile(later), readFile(plain));

    // A project the saver cannot walk: more screens claimed than exist.
    {
        BackgroundProjectSave background;
        ScreenCount = 2;
        const SaveResult r = SaveProjectfile(later.string());
        ScreenCount = 1;
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.rfind("Cannot create file", 0), 0u) << r.message;
        EXPECT_TRUE(background.finish().ok);   // nothing was started
    }
    EXPECT_EQ(readFile(later), readFile(plain));

    // A folder where the file should be: the failure comes with finish().
    const fs::path blocked = fs::path(ProjectFilesDir) / "挡住的工程.vmp";
    fs::create_directories(blocked / "里面");
    SaveAsMode = 9;
    {
        BackgroundProjectSave background;
        EXPECT_TRUE(SaveProjectfile(blocked.string()).ok);
        EXPECT_TRUE(SaveProjectfile(later.string()).ok);
        const SaveResult r = background.finish();
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(blocked.filename().string()), std::string::npos) << r.message;
    }
    SaveAsMode = 0;
    EXPECT_TRUE(fs::is_directory(blocked / "里面"));
}

TEST_F(ProjectFile, AFailedSaveLeavesThePreviousFileUntouched)
{
    const fs::path file = fs::path(ProjectFilesDir) / "keep.vmp";
    ASSERT_TRUE(SaveProjectfile(file.string()).ok);
    const std::string previous = readFile(file);

    // A project the saver cannot walk: more screens claimed than exist.
    ScreenCount = 2;
    const SaveResult r = SaveProjectfile(file.string());
    ScreenCount = 1;
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(readFile(file), previous);

    // A program claiming more areas than it has slots (the areas' fields
    // are walked without a check each, so the count is judged first).
    TjiemuProp& program = ScreenProps[0].Programs[1];
    const std::int32_t areas = program.AreaCount;
    program.AreaCount = kAreaSlots + 1;
    EXPECT_FALSE(SaveProjectfile(file.string()).ok);
    EXPECT_THROW(serializeProject(), std::out_of_range);
    program.AreaCount = areas;
    EXPECT_EQ(readFile(file), previous);

    // A folder where the file should be cannot be replaced.
    const fs::path blocked = fs::path(ProjectFilesDir) / "blocked.vmp";
    fs::create_directories(blocked / "inside");
    SaveAsMode = 9;
    EXPECT_FALSE(SaveProjectfile(blocked.string()).ok);
    SaveAsMode = 0;
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
}

TEST_F(ProjectFile, DateSeparatorsFollowTheLocaleWhenLoaded)
{
    struct Case {
        const char* pattern;
        char separator;
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {
        {"yyyy/M/d", '/', "2013-5-30", "2013/5/30"},
        {"yyyy-M-d", '-', "2013-5-30", "2013-5-30"},
        {"yyyy-M-d", '-', "2013.5.30", "2013-5-30"},
        // No separator in the locale's date: the stored date stays as it is.
        {"yyyyMMdd", '-', "2013-5-30", "2013-5-30"},
        // A text mixing separators takes the locale's everywhere at once, so
        // that loading the saved project again changes nothing.
        {"yyyy-M-d", '-', "20/6/12.12", "20-6-12-12"},
        {"yyyy/M/d", '/', "2013/5-30", "2013/5/30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        auto& formats = qm::LocaleFormats::instance();
        formats.resetToDefaults();
        // A load replaces the records: take the program afresh each time.
        TjiemuProp& p = ScreenProps[0].Programs[1];
        p.StartDate = c.stored;
        p.EndDate = c.stored;
        const std::string bytes = serializeProject();
        formats.shortDateFormat = c.pattern;
        formats.dateSeparator = c.separator;
        ASSERT_TRUE(parseProjectInto(bytesOf(bytes)).ok());
        EXPECT_EQ(ScreenProps[0].Programs[1].StartDate, c.loaded);
        EXPECT_EQ(ScreenProps[0].Programs[1].EndDate, c.loaded);
        const std::string saved = serializeProject();
        ASSERT_TRUE(parseProjectInto(bytesOf(saved)).ok());
        EXPECT_EQ(serializeProject(), saved);
    }
}

TEST_F(ProjectFile, UnknownDateTextsLoadAsTheyStand)
{
    ScreenProps[0].Programs[1].StartDate = G("明天");
    ASSERT_TRUE(parseProjectInto(bytesOf(serializeProject())).ok());
    EXPECT_EQ(ScreenProps[0].Programs[1].StartDate, G("明天"));
    EXPECT_EQ(ScreenProps[0].Programs[1].StartYMD[1], 0);
}

TEST_F(ProjectFile, MinimumScreenBlockIsALowerBound)
{
    // Fresh, zero-filled screen records.
    resizeScreens(0);
    resizeScreens(1);
    const std::string one = serializeProject();
    resizeScreens(2);
    const std::string two = serializeProject();
    EXPECT_LE(kMinScreenBlockBytes, two.size() - one.size());
}

} // namespace
