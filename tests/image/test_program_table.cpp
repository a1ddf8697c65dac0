// The program table: play settings, running borders, area places and masks.

#include "image_test_util.h"

#include "image/program_table.h"

namespace qmtest::image {
namespace {

using qm::workbmp::Side;

class ProgramTable : public ImageFixture {
protected:
    // Records are 128 bytes each and programs count from 1, so program 3 begins at byte 256. The
    // result is a view and not a copy; take a copy before building again if the old bytes are
    // still needed.
    std::span<const std::uint8_t> record(int p) const { return table().subspan(static_cast<std::size_t>(p - 1) * 128, 128); }
    // Call it after setScreen, since it loops over the screen's program count. It covers six area
    // slots whatever the area count is, because the table describes that many.
    void strips()
    {
        for (int p = 1; p <= screen().ProgramCount; ++p) {
            pictures.put(qm::workbmp::programStrip(0, p, Side::Top), blackPicture(128, 16));
            pictures.put(qm::workbmp::programStrip(0, p, Side::Right), blackPicture(16, 128));
            for (int a = 1; a <= 6; ++a) {
                pictures.put(qm::workbmp::areaStrip(0, p, a, Side::Top), blackPicture(128, 16));
                pictures.put(qm::workbmp::areaStrip(0, p, a, Side::Right), blackPicture(16, 128));
            }
        }
    }
};

TEST_F(ProgramTable, OneRecordPerProgramAndTwoPerFrame)
{
    setScreen(64, 16, SMono, 3);
    blackProgramPictures();
    ASSERT_TRUE(buildScreen(0).ok());
    for (int p = 1; p <= 3; ++p) {
        // Byte 0 of each record repeats the number of programs.
        EXPECT_EQ(record(p)[0], 3);
        EXPECT_EQ(be16(record(p), 1), p + 1);   // each program takes one page
    }
    // The count equals the whole remainder, so everything behind the third record must be 0.
    EXPECT_EQ(std::count(table().begin() + 3 * 128, table().end(), 0), 16384 - 3 * 128);
    // A frame takes 256 bytes. Three programs need two frames, and the second one carries the
    // empty fourth record along.
    EXPECT_EQ(qm::image::programTableBytes(*build, screen()).size(), 512u);   // records 1-2 and 3-4
    EXPECT_EQ(screen().DataPages, 3);
}

TEST_F(ProgramTable, PlayLengthWeekdaysAndDates)
{
    struct Case {
        int seconds;
        std::vector<int> days;   // Monday .. Sunday
        std::string start;
        int playWord;
        std::uint8_t dayBits;
        std::vector<std::uint8_t> startBytes;
    };
    // The play word is seconds * 44: 10 gives 440, and 1489 gives 65516, the last product that
    // fits 16 bits. A negative length gives 0. Monday is bit 7 and Sunday bit 1, so Monday to
    // Friday is 0xF8, and a day value of 2 counts as on. Years keep their last two digits, and
    // dots separate a date as well as dashes.
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 0, 0}, "2024-2-29", 0, 0xF8, {24, 2, 29}},
        {10, {0, 0, 0, 0, 0, 0, 1}, "2000-1-1", 440, 0x02, {0, 1, 1}},
        {1489, {1, 1, 1, 1, 1, 1, 1}, "1999-12-31", 65516, 0xFE, {99, 12, 31}},
        {-5, {2, 0, 0, 0, 0, 0, 0}, "2030.6.7", 0, 0x80, {30, 6, 7}},
    };
    for (const Case& c : cases) {
        setScreen(64, 16, SMono);
        TjiemuProp& p = program(1);
        p.PlaySeconds = c.seconds;
        for (int d = 1; d <= 7; ++d)
            p.Weekdays[d] = c.days[static_cast<std::size_t>(d - 1)];
        p.StartDate = c.start;
        blackProgramPictures();
        ASSERT_TRUE(buildScreen(0).ok()) << c.start;
        EXPECT_EQ(be16(record(1), 13), c.playWord);
        EXPECT_EQ(record(1)[16], c.dayBits);
        EXPECT_EQ(slice(record(1), 7, 3), c.startBytes);
    }
}

TEST_F(ProgramTable, OnlyPeriodsInUseAreWrittenButEveryVolume)
{
    // The same five periods are filled in each time; only the count changes, so what is left out
    // depends on the count alone.
    for (int count : {1, 3, 5}) {
        setScreen(64, 16, SMono);
        TjiemuProp& p = program(1);
        p.PeriodCount = count;
        for (int n = 1; n <= 5; ++n) {
            p.PeriodStart[n] = std::to_string(n) + ":1" + std::to_string(n) + ":00";
            // For n = 3 the period runs from "3:13:00" to "13:23"; the end has no seconds and must
            // be read all the same.
            p.PeriodEnd[n] = std::to_string(n + 10) + ":2" + std::to_string(n);
            p.PeriodVolume[n] = 20 + n;
        }
        blackProgramPictures();
        ASSERT_TRUE(buildScreen(0).ok());
        for (int n = 1; n <= 5; ++n) {
            const bool used = n <= count;
            // Starts fill bytes 17 to 26, ends 27 to 36 and volumes 37 to 41. Period 3 has its
            // start at 21, its end at 31 and its volume at 39.
            const std::size_t s = 17 + 2 * static_cast<std::size_t>(n - 1), e = s + 10;
            using Bytes = std::vector<std::uint8_t>;
            const Bytes from = used ? Bytes{std::uint8_t(n), std::uint8_t(10 + n)} : Bytes{0, 0};
            const Bytes to = used ? Bytes{std::uint8_t(n + 10), std::uint8_t(20 + n)} : Bytes{0, 0};
            EXPECT_EQ(slice(record(1), s, 2), from) << count << " " << n;
            EXPECT_EQ(slice(record(1), e, 2), to) << count << " " << n;
            // The volume is expected also for periods beyond the count, whose times are 0.
            EXPECT_EQ(record(1)[36 + static_cast<std::size_t>(n)], 20 + n);
        }
    }
}

TEST_F(ProgramTable, UnreadableDatesAndTimesRefuseTheTable)
{
    struct Case {
        std::string start, periodEnd;
        BuildError error;
    };
    // A day missing from the calendar, a text, hour 24 and an hour without minutes are refused; a
    // time without seconds passes.
    const Case cases[] = {
        {"2024-2-30", "23:59:59", BuildError::BadDate},
        {"soon", "23:59:59", BuildError::BadDate},
        {"2024-1-1", "24:00:00", BuildError::BadTime},
        {"2024-1-1", "12", BuildError::BadTime},
        {"2024-1-1", "12:30", BuildError::None},
    };
    for (const Case& c : cases) {
        setScreen(64, 16, SMono, 2);
        // Only program 2 is spoilt. Program 1 could be written, yet the table must come out all 0.
        program(2).StartDate = c.start;
        program(2).PeriodEnd[1] = c.periodEnd;
        blackProgramPictures();
        const BuildStatus st = buildScreen(0);
        EXPECT_EQ(st.error, c.error) << c.start << " " << c.periodEnd;
        if (!st.ok()) {
            EXPECT_NE(st.message.find(qm::image::programLabel(0, 2)), std::string::npos);
            EXPECT_EQ(std::count(table().begin(), table().end(), 0), 16384);   // nothing half-written
        }
    }
}

TEST_F(ProgramTable, BorderSlotAnnouncedByColourThicknessAndSeries)
{
    struct Case {
        const std::string* colour;
        int bh, abh, series;
        int slot, rowBytes, borderClass, mask90, mask91, block;
    };
    // In series 0 the slot is 16 * thickness * 1, 2 or 3 for the colour: 8 with three colours
    // gives 384. Series 1 reckons with 16 whatever the thickness, so a border of 4 gives 768. The
    // block equals the slot in series 0 and seven slots in series 1, 7 * 256 = 1792. An area
    // border alone opens a slot only in series 1.
    const Case cases[] = {
        {&SMono, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {&SMono, 0, 4, 0, 0, 0, 0, 0, 0, 0},
        {&SMono, 0, 4, 1, 256, 0, 0, 0, 0, 1792},
        {&SMono, 4, 0, 0, 64, 4, 1, 0x0F, 0xF0, 64},
        {&STwoColor, 8, 0, 0, 256, 8, 2, 0, 0, 256},
        {&SThreeColor, 8, 0, 0, 384, 8, 2, 0, 0, 384},
        {&SThreeColor, 16, 0, 0, 768, 8, 1, 0, 0, 768},
        {&SThreeColor, 4, 0, 1, 768, 4, 1, 0x0F, 0xF0, 5376},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << qm::gbk::toUtf8(*c.colour) << " border " << c.bh << " area border "
                                        << c.abh << " series " << c.series);
        setScreen(64, 16, *c.colour);
        TjiemuProp& p = program(1);
        p.BorderHeight = c.bh;
        p.BorderName = c.bh > 0 ? "Y4-3-01" : SNoBorder;
        p.AreaCount = 1;
        textArea(p, 1, 16, 0, 16, 8, 0);
        p.AreaBorderHeight[1] = c.abh;
        blackProgramPictures();
        strips();
        ASSERT_TRUE(buildScreen(c.series).ok());
        EXPECT_EQ(record(1)[3], c.bh > 0 ? 3 : 1);
        EXPECT_EQ(record(1)[68], c.bh);
        EXPECT_EQ(be16(record(1), 78), c.slot);
        // The byte stops at 8: a border of 16 also gives 8. The two masks below are set only for
        // thickness 4, which fills half a byte.
        EXPECT_EQ(record(1)[80], c.rowBytes);
        EXPECT_EQ(record(1)[81], c.borderClass);
        EXPECT_EQ(record(1)[90], c.mask90);
        EXPECT_EQ(record(1)[91], c.mask91);
        EXPECT_EQ(be16(record(1), 118), c.block);
    }
}

TEST_F(ProgramTable, EdgeMasksFollowTheBorders)
{
    struct Case {
        int bh;
        std::vector<std::uint8_t> left, right;   // areas 1..4
    };
    // A border of 4 covers half of a byte, so each area gets both masks; one of 8 ends on a byte
    // edge and needs none. With thickness 1 only area 1 at column 0 and area 2, which ends at 48 +
    // 16 = 64, touch the screen's edges.
    const Case cases[] = {
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {1, {0x80, 0, 0, 0}, {0, 0x01, 0, 0}},   // only at the screen's edges
        {4, {0xF0, 0xF0, 0xF0, 0xF0}, {0x0F, 0x0F, 0x0F, 0x0F}},
        {8, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        setScreen(64, 16, SMono);
        TjiemuProp& p = program(1);
        p.BorderHeight = c.bh;
        p.BorderAction = SBorderStatic;
        p.AreaCount = 4;
        textArea(p, 1, 0, 0, 16, 8, 0);
        textArea(p, 2, 48, 0, 16, 8, 0);
        textArea(p, 3, 16, 0, 16, 8, 0);
        textArea(p, 4, 32, 8, 16, 8, 0);
        blackProgramPictures();
        ASSERT_TRUE(buildScreen(0).ok());
        EXPECT_EQ(slice(record(1), 70, 4), c.left) << c.bh;
        EXPECT_EQ(slice(record(1), 74, 4), c.right) << c.bh;
        // The same mask is also kept in the build's own area data, not just in the record.
        EXPECT_EQ(build->program(1).areas[1].leftMask, c.left[0]);
    }
}

TEST_F(ProgramTable, SlotsBeyondTheAreaCountAreDescribedUpToSix)
{
    setScreen(64, 16, SMono);
    TjiemuProp& p = program(1);
    p.AreaCount = 2;
    // Eight slots are filled although the area count is 2. Odd areas have no border and even ones
    // a border of 1, so that both offset rules come into play.
    for (int a = 1; a <= 8; ++a) {
        textArea(p, a, 8 * a, a, 8 * (a + 1), 8, 0);
        p.AreaBorderHeight[a] = a % 2 ? 0 : 1;
    }
    blackProgramPictures();
    strips();
    ASSERT_TRUE(buildScreen(1).ok());
    // A copy, because the record is written again further down.
    const std::vector<std::uint8_t> before(record(1).begin(), record(1).end());
    EXPECT_EQ(slice(record(1), 94, 6), (std::vector<std::uint8_t>{0, 1, 0, 1, 0, 1}));
    // These bytes are the widths in bytes: area 1 is 16 dots wide and gives 2, area 6 is 56 wide
    // and gives 7.
    EXPECT_EQ(slice(record(1), 100, 6), (std::vector<std::uint8_t>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(be16(record(1), 56), 3 * 8 + 24 / 8);   // area 3 by the program-border rule

    // Areas 7 and 8 appear nowhere.
    p.AreaWidth[7] = 800;
    p.AreaX[8] = 40;
    p.AreaBorderHeight[7] = 8;
    // Writes only this program's record again; it must come out as before, as the changed areas
    // lie beyond the sixth slot.
    ASSERT_TRUE(qm::image::qiujiemugonggongshuxing(*build, screen(), 0, 1).ok());
    EXPECT_EQ(std::vector<std::uint8_t>(record(1).begin(), record(1).end()), before);
}

TEST(ScreenPageOffsets, ProgramAndAreaBorderRules)
{
    using qm::image::areaBorderOffset;
    using qm::image::programBorderOffset;
    struct Case {
        int area, x, y, bh;
        std::int64_t expected;
    };
    // Bytes per row, which is 64 dots at one bit a dot. Offsets are y * 8 + x / 8 after any shift.
    const std::int64_t RB = 8;
    for (const Case& c : {Case{1, 16, 2, 0, 2 * 8 + 2}, Case{1, 16, 2, 4, 6 * 8 + 2}, Case{2, 16, 0, 1, 8 + 2},
                          Case{2, 16, 3, 1, 3 * 8 + 2}, Case{3, 16, 3, 4, 7 * 8 + 2}, Case{4, 16, 3, 8, 11 * 8 + 3},
                          Case{2, 16, 3, 0, 3 * 8 + 2}, Case{2, 16, 3, 12, 3 * 8 + 2}})
        EXPECT_EQ(programBorderOffset(c.area, c.x, c.y, c.bh, RB), c.expected) << c.area << " " << c.bh;

    struct AreaCase {
        int bh, abh;
        std::int64_t expected;   // x 16, y 2
    };
    // Here a border of 1 moves x and y both, and the two borders add up: 4 and 1 turn (16, 2) into
    // (21, 7). In the row 8, 8 the y takes both, 2 + 16 = 18, while x takes a single 8.
    for (const AreaCase& c : {AreaCase{1, 0, 3 * 8 + 17 / 8}, AreaCase{4, 1, 7 * 8 + 21 / 8},
                              AreaCase{0, 4, 6 * 8 + 20 / 8}, AreaCase{4, 4, 10 * 8 + 24 / 8},
                              AreaCase{8, 8, 18 * 8 + 24 / 8}, AreaCase{0, 0, 2 * 8 + 2}})
        EXPECT_EQ(areaBorderOffset(16, 2, c.bh, c.abh, RB), c.expected) << c.bh << " " << c.abh;
}

TEST(PeriodTimes, ReadHoursAndMinutes)
{
    using qm::image::parsePeriodTime;
    // The result is optional; reading through the arrow is allowed only because these inputs are
    // expected to parse.
    EXPECT_EQ(parsePeriodTime("08:30:00")->hour, 8);
    EXPECT_EQ(parsePeriodTime("8:05")->minute, 5);
    // Blanks around the time are ignored.
    EXPECT_EQ(parsePeriodTime(" 23:59:59 ")->hour, 23);
    // Seconds may be missing, but when given they must be below 60. Empty parts, a fourth part and
    // an hour of three digits are refused too.
    for (const char* bad : {"", "8", "24:00", "12:60", "12:30:60", "1:2:3:4", "a:b", "12::00", "123:00"})
        EXPECT_FALSE(parsePeriodTime(bad).has_value()) << bad;
}

} // namespace
} // namespace qmtest::image
