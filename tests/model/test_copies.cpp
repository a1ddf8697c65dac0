// Copies of screens, programs and areas, the shifting on delete built from
// them, and the lookups by name. A delete shift is checked against the same
// project with the slot really removed, compared through the project file's
// bytes, so every saved field must travel with its slot.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/copies.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "support/model_fixture.h"

namespace {

// Screen numbers start at 1 and ScreenProps at 0, so screen 3 is element 2. Number 0 wraps to a
// huge index and at() throws. The reference points into ScreenProps, so an erase or a resize can
// invalidate it; fetch it again afterwards.
TxianshipingProp& screen(int s) { return ScreenProps.at(static_cast<std::size_t>(s - 1)); }

// Where two serialized projects first differ ("" when they are equal), so a
// failure names a byte offset instead of printing both projects.
std::string firstDifference(const std::string& a, const std::string& b)
{
    // Equal strings must leave here, because the scan below would run to their end and report an
    // offset for a difference that does not exist.
    if (a == b)
        return "";
    std::size_t i = 0;
    // The scan stops at the end of the shorter string, so a project that is a prefix of the other
    // is still reported: lengths 3 and 4 with equal starts give "byte 3 of 3/4".
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size());
}

// Deletes screen k the way the settings dialog does: shift down, then shrink.
void deleteScreenByShifting(int k)
{
    const int n = ScreenCount;
    // The copies must run upwards. With k = 1 and three screens, 2 goes to 1 and then 3 to 2;
    // running downwards would put screen 3 into both slots. When k is the last screen nothing is
    // copied.
    for (int s = k; s < n; ++s)
        xianshipingfuzhi(s + 1, s);
    // Until this shrink the last two slots hold the same screen, or the last slot still holds the
    // one to be deleted.
    resizeScreens(n - 1);
}

// Deletes program k of screen s the way the delete command does.
void deleteProgramByShifting(int s, int k)
{
    TxianshipingProp& x = screen(s);
    for (int p = k; p < x.ProgramCount; ++p)
        jiemufuzhi(s, s, p + 1, p);
    // The count drops only after the loop, which uses it as its bound. The old last slot is not
    // cleared, it just ends up above the count.
    --x.ProgramCount;
}

class Copies : public qm::test::ModelFixture {};

// The expected bytes come from erasing the record, the actual ones from shifting. Both start from
// the same project because the seed and arguments of the two randomProject calls are equal; change
// one call and the other must follow.
TEST_F(Copies, DeletingAScreenByShiftingEqualsRemovingIt)
{
    for (int k : {1, 2, 3}) {
        SCOPED_TRACE("delete screen " + std::to_string(k));
        qm::test::randomProject(40 + static_cast<std::uint32_t>(k), 3, 1, 6, 0, 32);
        // Kept as a copy, since the erase and the rebuild below replace the records it is read
        // from.
        const std::string scanFileOfLast = screen(3).ScanFile;
        ScreenProps.erase(ScreenProps.begin() + (k - 1));
        // Erasing the record does not touch the global count, so it is set by hand before
        // serializing.
        ScreenCount = 2;
        const std::string removed = serializeProject();

        // Builds the identical project again, as the first one was used up to make the expected
        // bytes.
        qm::test::randomProject(40 + static_cast<std::uint32_t>(k), 3, 1, 6, 0, 32);
        deleteScreenByShifting(k);
        EXPECT_EQ(firstDifference(serializeProject(), removed), "");
        // For k = 1 or 2 the old screen 3 must now be screen 2. For k = 3 it is the deleted one,
        // so there is nothing to look for.
        if (k < 3) {
            EXPECT_EQ(screen(2).ScanFile, scanFileOfLast);
        }
    }
}

TEST_F(Copies, DeletingAProgramByShiftingEqualsRemovingIt)
{
    // First, middle and last program. For 5 neither loop copies anything and only the count
    // changes.
    for (int k : {1, 3, 5}) {
        SCOPED_TRACE("delete program " + std::to_string(k));
        qm::test::randomProject(70 + static_cast<std::uint32_t>(k), 1, 5, 5, 0, 32);
        TxianshipingProp& x = screen(1);
        // Plain assignment of the whole record is the yardstick: it carries each member along, so
        // a saved field that jiemufuzhi forgets shows up as a differing byte.
        for (int p = k; p < 5; ++p)
            x.Programs[p] = x.Programs[p + 1];
        x.ProgramCount = 4;
        const std::string removed = serializeProject();

        qm::test::randomProject(70 + static_cast<std::uint32_t>(k), 1, 5, 5, 0, 32);
        deleteProgramByShifting(1, k);
        EXPECT_EQ(firstDifference(serializeProject(), removed), "");
    }
}

// Each program gets values made from its own number, so a field left behind or taken from the
// wrong slot is visible. After deleting program 1, slot 1 must hold "/media/bg2.gif", style "2"
// and 20 frames.
TEST_F(Copies, ProgramMovedDownByADeleteKeepsItsOwnBackground)
{
    TxianshipingProp& x = screen(1);
    x.ProgramCount = 3;
    for (int p = 1; p <= 3; ++p) {
        CurProgramNo = p;
        chushihuajiemu(1, p);
        x.Programs[p].BackgroundFile = "/media/bg" + std::to_string(p) + ".gif";
        x.Programs[p].BackgroundStyle = std::to_string(p);
        x.Programs[p].BackgroundFrames = 10 * p;
        x.Programs[p].SoundFile = "/media/sound" + std::to_string(p) + ".wav";
    }
    deleteProgramByShifting(1, 1);
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const TjiemuProp& j = x.Programs[p];
        EXPECT_EQ(j.BackgroundFile, "/media/bg" + std::to_string(p + 1) + ".gif");
        EXPECT_EQ(j.BackgroundStyle, std::to_string(p + 1));
        EXPECT_EQ(j.BackgroundFrames, 10 * (p + 1));
        EXPECT_EQ(j.SoundFile, "/media/sound" + std::to_string(p + 1) + ".wav");
    }
}

TEST_F(Copies, DeletingAnAreaShiftsTheLaterAreasDown)
{
    TjiemuProp& j = screen(1).Programs[1];
    const char* const types[] = {"多行文字", "图片", "数字时钟", "计时器"};
    for (int a = 1; a <= 4; ++a) {
        // The initialiser goes first because it writes its own type, name, position and text into
        // the slot; setting them earlier would lose them. The assertion stops the test if a type
        // word is not recognised.
        ASSERT_TRUE(initAreaForType(1, 1, a, G(types[a - 1])));
        j.AreaType[a] = G(types[a - 1]);
        j.AreaName[a] = G(types[a - 1]) + "-" + std::to_string(a);
        j.AreaX[a] = 100 + a;
        j.AreaText[a] = "text " + std::to_string(a);
    }
    j.AreaCount = 4;
    // Deletes area 2 of 4: area 3 goes to slot 2, then area 4 to slot 3. The last two arguments
    // are source and destination, and the order must be ascending as for screens.
    for (int a = 2; a < 4; ++a)
        fenqufuzhi(1, 1, 1, 1, a + 1, a);
    // fenqufuzhi handles single slots, so the test lowers the count itself.
    j.AreaCount = 3;

    const std::vector<std::pair<int, int>> moved = {{1, 1}, {2, 3}, {3, 4}};   // slot, old area
    for (auto [slot, old] : moved) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(j.AreaType[slot], G(types[old - 1]));
        EXPECT_EQ(j.AreaName[slot], G(types[old - 1]) + "-" + std::to_string(old));
        EXPECT_EQ(j.AreaX[slot], 100 + old);
        EXPECT_EQ(j.AreaText[slot], "text " + std::to_string(old));
    }
    // Slot 3 held the digital clock and now holds the countdown, the one kind of these four whose
    // initialiser writes a day label.
    EXPECT_EQ(j.AreaDayLabel[3], G("天")) << "countdown labels travel with the area";
    // Slot 2 held a picture, whose format is 0, so a 2 here can only have come with the clock.
    EXPECT_EQ(j.AreaTimeFormat[2], 2) << "the digital clock's own format";
}

TEST_F(Copies, ProgramCopyRecomputesTheDateTriplesWithoutThrowing)
{
    struct Case {
        const char* start;
        const char* end;
        std::array<std::int32_t, 3> startYmd, endYmd;
    };
    // The readable texts put the year first and use "-", "/" or "." as separator. 2024 is a leap
    // year and 2023 is not, which is why 2024/2/29 gives a date and 2023-2-29 gives zeros.
    const Case cases[] = {
        {"2024-1-31", "2024-12-31", {2024, 1, 31}, {2024, 12, 31}},
        {"2024/2/29", "2025.03.01", {2024, 2, 29}, {2025, 3, 1}},
        // Texts the locale cannot read give 0, 0, 0 and the shift goes on.
        {"2023-2-29", "", {0, 0, 0}, {0, 0, 0}},
        {"31/12/2024", "2024-12-31", {0, 0, 0}, {2024, 12, 31}},
    };
    TxianshipingProp& x = screen(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        x.Programs[4].StartDate = c.start;
        x.Programs[4].EndDate = c.end;
        // Odd starting values show that the destination triples are really written, also when the
        // result is 0, 0, 0. The source triples are not set here, so the expected numbers have to
        // come from the date texts.
        x.Programs[2].StartYMD.v = {1, 2, 3};
        x.Programs[2].EndYMD.v = {4, 5, 6};
        ASSERT_NO_THROW(jiemufuzhi(1, 1, 4, 2));
        EXPECT_EQ(x.Programs[2].StartDate, c.start);
        EXPECT_EQ(x.Programs[2].StartYMD.v, c.startYmd);
        EXPECT_EQ(x.Programs[2].EndYMD.v, c.endYmd);
    }
}

TEST_F(Copies, UnsavedAndScratchFieldsStayWithTheDestination)
{
    resizeScreens(2);
    chushihuaxianshiping(2);
    TxianshipingProp& src = screen(1);
    TxianshipingProp& dst = screen(2);
    src.Description = "source";
    src.ColorType = 3;
    src.StorageMedium = 2;
    // The source gets nonzero scratch values, so the zeros expected in the destination prove they
    // were not copied.
    src.PnDataPackets = 77;
    src.Programs[1].PnDataAddr = 1234;
    src.Programs[1].FlashStartPage = 9;
    dst.Description = "destination";
    dst.ColorType = 1;
    dst.StorageMedium = 0;

    xianshipingfuzhi(1, 2);
    EXPECT_EQ(dst.Description, "destination");
    EXPECT_EQ(dst.ColorType, 1);
    EXPECT_EQ(dst.StorageMedium, 0);
    EXPECT_EQ(dst.PnDataPackets, 0);
    EXPECT_EQ(dst.Programs[1].PnDataAddr, 0);
    EXPECT_EQ(dst.Programs[1].FlashStartPage, 0);
    // Without this check a copy that did nothing at all would pass the lines above.
    EXPECT_EQ(dst.ScreenName, src.ScreenName);
}

// A copy that cleared its destination before reading the source would destroy the data here, since
// both are the same slot.
TEST_F(Copies, CopyingASlotOntoItselfChangesNothing)
{
    qm::test::randomProject(5, 2, 3, 3, 4, 4);
    const std::string before = serializeProject();
    // A program copy works the triple out again from the date texts, so it is compared directly as
    // well as through the project bytes.
    const auto ymd = screen(2).Programs[3].StartYMD;
    xianshipingfuzhi(2, 2);
    jiemufuzhi(2, 2, 3, 3);
    fenqufuzhi(1, 1, 2, 2, 4, 4);
    EXPECT_EQ(firstDifference(serializeProject(), before), "");
    EXPECT_EQ(screen(2).Programs[3].StartYMD, ymd);
}

TEST_F(Copies, CountsBeyondTheSlotsAreLimitedAndBadNumbersThrow)
{
    resizeScreens(2);
    // There are 128 program slots and 32 area slots, so both counts are far too large. The copy
    // has to bound its loops by the slots yet carry the counts over unchanged.
    screen(1).ProgramCount = 500;
    screen(1).Programs[1].AreaCount = 99;
    EXPECT_NO_THROW(xianshipingfuzhi(1, 2));
    EXPECT_EQ(screen(2).ProgramCount, 500);
    EXPECT_EQ(screen(2).Programs[1].AreaCount, 99);

    EXPECT_THROW(xianshipingfuzhi(1, 3), std::out_of_range);
    // Numbers start at 1, so 0 is refused like the first number past the end: 3 with two screens,
    // 129 for programs, 33 for areas.
    EXPECT_THROW(jiemufuzhi(1, 0, 1, 1), std::out_of_range);
    EXPECT_THROW(jiemufuzhi(1, 1, 1, 129), std::out_of_range);
    EXPECT_THROW(fenqufuzhi(1, 1, 1, 1, 33, 1), std::out_of_range);
}

TEST_F(Copies, LookupsGiveTheFirstMatchOrOne)
{
    resizeScreens(3);
    screen(1).ScreenName = G("1-显示屏");
    screen(2).ScreenName = G("2-显示屏");
    screen(3).ScreenName = G("2-显示屏");
    for (int s = 1; s <= 3; ++s)
        screen(s).ProgramCount = 0;
    screen(2).ProgramCount = 3;
    screen(2).Programs[1].ProgramName = G("节目1");
    screen(2).Programs[2].ProgramName = G("节目2");
    screen(2).Programs[3].ProgramName = G("节目2");
    screen(2).Programs[4].ProgramName = G("节目4");   // above the count
    screen(1).ProgramCount = 1;
    screen(1).Programs[1].ProgramName = G("节目9");
    TjiemuProp& j = screen(2).Programs[2];
    j.AreaCount = 3;
    j.AreaName[1] = G("图片-1");
    j.AreaName[2] = G("字幕-2");
    j.AreaName[3] = G("字幕-2");
    j.AreaName[4] = G("动画-4");   // above the count
    // The name stays in slot 1 while the count is 0, so only the count tells the lookup that this
    // program has no areas.
    screen(2).Programs[3].AreaCount = 0;
    screen(2).Programs[3].AreaName[1] = G("字幕-2");
    CurScreenNo = 2;

    struct Case {
        const char* what;
        int (*lookup)(const std::string&);
        int program;   // CurProgramNo for the area lookup
        std::string name;
        int expected;
    };
    // The answer 1 means either a match in slot 1 or no match at all. The duplicate names
    // therefore sit in slots 2 and 3, where 2 proves that the first match wins and 3 would mean
    // the last.
    const Case cases[] = {
        {"screen", qiuxianshipingxuhao, 2, G("1-显示屏"), 1},
        {"screen, duplicate name", qiuxianshipingxuhao, 2, G("2-显示屏"), 2},
        {"screen, unknown", qiuxianshipingxuhao, 2, G("7-显示屏"), 1},
        {"screen, trailing space", qiuxianshipingxuhao, 2, G("2-显示屏 "), 1},
        {"program", qiujiemuxuhao, 2, G("节目1"), 1},
        {"program, duplicate name", qiujiemuxuhao, 2, G("节目2"), 2},
        {"program above the count", qiujiemuxuhao, 2, G("节目4"), 1},
        {"program of another screen", qiujiemuxuhao, 2, G("节目9"), 1},
        {"area", qiufenquxuhao, 2, G("图片-1"), 1},
        {"area, duplicate name", qiufenquxuhao, 2, G("字幕-2"), 2},
        {"area above the count", qiufenquxuhao, 2, G("动画-4"), 1},
        {"area of a program without areas", qiufenquxuhao, 3, G("字幕-2"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The area lookup takes no program argument; it searches the program that CurScreenNo and
        // CurProgramNo point at.
        CurProgramNo = c.program;
        EXPECT_EQ(c.lookup(c.name), c.expected);
    }

    // Current numbers outside the records: the lookups still answer 1.
    CurScreenNo = 9;
    // On screen 2 this name would give 2, so the 1 shows the fallback for a screen that does not
    // exist.
    EXPECT_EQ(qiujiemuxuhao(G("节目2")), 1);
    CurScreenNo = 2;
    CurProgramNo = 0;
    EXPECT_EQ(qiufenquxuhao(G("字幕-2")), 1);
    // The count claims seven screens but three records exist. An unknown name makes the search run
    // its full length, which must end at the records.
    ScreenCount = 7;   // more than the records hold
    EXPECT_EQ(qiuxianshipingxuhao(G("9-显示屏")), 1);
}

TEST_F(Copies, EffectLookupSearchesAll61Entries)
{
    // Index 0 is both the first effect and the answer for a text that matches nothing. The
    // comparison is exact: the name with plain parentheses gives 18, the one with full-width
    // parentheses 0, and a trailing space also gives 0.
    const std::pair<std::string, int> cases[] = {
        {G("随机"), 0},
        {G("翻页"), 1},
        {G("冒泡"), 58},
        {G("由小变大") + "(" + G("中间") + ")", 18},
        {G("由小变大（中间）"), 0},   // full-width parentheses match nothing
        {G("连续左移 "), 0},
        {"", 59},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(qiutejixuhao(name), index) << qm::gbk::toUtf8(name);
}

TEST_F(Copies, UnitBoardNamesAndTheLanguageReset)
{
    // The indexes tried outside 0 to 8, on both sides, give the same name as index 5.
    const std::pair<int, const char*> cases[] = {
        {0, "F5,F3.75"},      {1, "背驱P10"},        {2, "08接口P10"},      {3, "F6,F7.62"},
        {4, "P16"},           {5, "典型P10"},        {6, "公交车屛"},       {7, "无138 4扫 P10"},
        {8, "无138 8扫 P10"}, {9, "典型P10"},        {-1, "典型P10"},       {1000, "典型P10"},
    };
    for (const auto& [index, name] : cases) {
        // Set anew for each case, so every call has to bring the language back to 1 itself.
        UILanguage = 3;
        std::string text = "old";
        qiudanyuanbang(index, text);
        EXPECT_EQ(text, G(name)) << index;
        EXPECT_EQ(UILanguage, 1);
    }
}

} // namespace
