// A whole image worked out by hand: a one-colour 64 x 16 screen, one program
// without border, one single-line text area of two pages at x 16, 32 x 16.
// The expected bytes below come from the record, page and table layouts, not
// from the code under test.

#include "image_test_util.h"

namespace qmtest::image {
namespace {

// Lit bit of pixel column x (0..7) in its byte.
constexpr std::uint8_t bit(int x) { return static_cast<std::uint8_t>(0x80 >> x); }

class GoldenImage : public ImageFixture {
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        TjiemuProp& p = program(1);
        p.StartDate = "2024-3-5";
        p.EndDate = "2025-12-31";
        p.PlaySeconds = 10;
        p.TimedPlay = 1;
        p.Weekdays[6] = 0;   // Saturday
        p.Weekdays[7] = 0;   // Sunday
        p.PeriodCount = 2;
        p.PeriodStart[1] = "00:00:00";
        p.PeriodEnd[1] = "05:00:00";
        p.PeriodStart[2] = "08:30:00";
        p.PeriodEnd[2] = "17:45:00";
        p.PeriodStart[3] = "not a time";   // period 3 is not in use: never read
        for (int n = 1; n <= 5; ++n)
            p.PeriodVolume[n] = 9 + n;

        p.AreaCount = 1;
        textArea(p, 1, 16, 0, 32, 16, 2, 1);   // effect 1 "翻页"
        p.AreaColor[1] = 81;                   // green -> colour code 2
        p.AreaSpeed[1] = 2;
        p.AreaStay[1] = 3;
        p.AreaClearSpeed[1] = 4;
        p.AreaClearMode[1] = 2;
        p.AreaMonthX[1] = 19;
        p.AreaTimeY[1] = 5;
        p.AreaDateColor[1] = 80;
        p.AreaTimeColor[1] = 79;
        p.AreaWeekX[1] = 9;
        p.AreaWeekY[1] = 2;
        p.AreaWeekColor[1] = 81;
        p.AreaStripLength[1] = 79;
        p.AreaMinuteHandColor[1] = 81;
        p.AreaSecondHandWidth[1] = 1;
        p.AreaBorderAction[1] = SBorderCw;
        p.AreaBorderSpeed[1] = SSpeedFast;
        // Slot 2 is not in use, but the table still describes it.
        p.AreaX[2] = 8;
        p.AreaY[2] = 4;
        p.AreaWidth[2] = 40;
        p.AreaBorderAction[2] = SBorderStatic;

        // Program picture: 3 bands of 16 rows (band 0 static, band k page k).
        QImage pic = blackPicture(64, 48);
        for (int r = 0; r < 16; ++r)
            for (int x = 0; x < 32; ++x) {
                if ((x + r) % 8 == 0) {
                    pic.setPixel(16 + x, r, qRgb(200, 0, 0));        // band 0: page 1 at its place
                    pic.setPixel(16 + x, 16 + r, qRgb(200, 0, 0));   // band 1: page 1
                }
                if (x == 2 * r)
                    pic.setPixel(16 + x, 32 + r, qRgb(16, 15, 15));  // band 2: page 2 (red 16 lights)
            }
        pic.setPixel(0, 0, qRgb(255, 0, 0));       // lit corner of the screen page
        pic.setPixel(1, 0, qRgb(0, 255, 255));     // no red: dark on a one-colour screen
        pic.setPixel(63, 15, qRgb(16, 0, 0));      // lit
        pic.setPixel(62, 15, qRgb(15, 0, 0));      // 15 is not above 15: dark
        pic.setPixel(17, 16, qRgb(15, 255, 255));  // inside the area, dark
        pic.setPixel(15, 16, qRgb(255, 255, 255)); // left of the area: not in its page
        pic.setPixel(48, 16, qRgb(255, 255, 255)); // right of the area: not in its page
        pic.setPixel(15, 32, qRgb(255, 255, 255));
        pictures.put(qm::workbmp::programPicture(0, 1), pic);
    }
};

TEST_F(GoldenImage, FlashImageAndProgramTableMatchTheHandWorkedBytes)
{
    ASSERT_TRUE(buildScreen(0).ok());

    // Page 2: the area record block, then (no border block) the screen page.
    const std::vector<std::uint8_t> record = {
        2,          // 0: type code of "单行文字"
        2,          // 1: colour 81 (green)
        0x00, 16,   // 2-3: AreaX
        0x00, 0,    // 4-5: AreaY
        0x00, 16,   // 6-7: AreaHeight
        0x00, 32,   // 8-9: AreaWidth (no 4..7 border)
        0x00, 2,    // 10-11: AreaPages (effect 1 is neither a scroll, 4, 5 nor 17)
        1,          // 12: effect code of effect 1
        18,         // 13: speed (2 + 1) x 6 on a 64-wide screen
        3,          // 14: AreaStay (not an animation)
        3,          // 15: AreaStay
        4,          // 16: AreaClearSpeed
        0, 0,       // 17-18: 0, AreaKeepSize
        0x00, 0,    // 19-20: AreaDateY
        0x00, 2,    // 21-22: AreaMonthX 19 div 8
        0x00, 0,    // 23-24: AreaDateY
        0x00, 0,    // 25-26: AreaDayX div 8
        0x00, 0,    // 27-28: AreaDateY
        0, 3, 0,    // 29-31: year, month (19 mod 8), day columns
        3,          // 32: date colour 80 -> 3
        0x00, 0,    // 33-34: hour column
        0x00, 5,    // 35-36: AreaTimeY
        0x00, 0,    // 37-38: minute column
        0x00, 5,    // 39-40: AreaTimeY
        0x00, 0,    // 41-42: second column
        0x00, 5,    // 43-44: AreaTimeY
        0, 0, 0,    // 45-47: time bit columns
        1,          // 48: time colour 79 -> 1
        0x00, 1,    // 49-50: AreaWeekX 9 div 8
        0x00, 2,    // 51-52: AreaWeekY
        1,          // 53: 9 mod 8
        2,          // 54: weekday colour 81 -> 2
        0, 0, 0,    // 55-57: half width, offset hours, offset minutes
        0x00, 2,    // 58-59: AreaPages
        0, 0,       // 60-61
        2,          // 62: AreaClearMode
        1,          // 63: hand colour of AreaStripLength 79
        4,          // 64: AreaClearSpeed
        2,          // 65: hand colour of 81
        1,          // 66: AreaSecondHandWidth
        3,          // 67: hand colour of 0
    };
    std::vector<std::uint8_t> page2(4096, 0);
    std::copy(record.begin(), record.end(), page2.begin());

    // Screen page at 512: 16 rows of 8 bytes. The diagonal of page 1 lies in
    // bytes 2..5 (x 16..47); in row r its pixel is column (8 - r mod 8) mod 8.
    const std::uint8_t d[8] = {bit(0), bit(7), bit(6), bit(5), bit(4), bit(3), bit(2), bit(1)};
    const std::uint8_t screenPage[16][8] = {
        {bit(0), 0, d[0], d[0], d[0], d[0], 0, 0},   // (0,0) lit, (1,0) dark
        {0, 0, d[1], d[1], d[1], d[1], 0, 0},
        {0, 0, d[2], d[2], d[2], d[2], 0, 0},
        {0, 0, d[3], d[3], d[3], d[3], 0, 0},
        {0, 0, d[4], d[4], d[4], d[4], 0, 0},
        {0, 0, d[5], d[5], d[5], d[5], 0, 0},
        {0, 0, d[6], d[6], d[6], d[6], 0, 0},
        {0, 0, d[7], d[7], d[7], d[7], 0, 0},
        {0, 0, d[0], d[0], d[0], d[0], 0, 0},
        {0, 0, d[1], d[1], d[1], d[1], 0, 0},
        {0, 0, d[2], d[2], d[2], d[2], 0, 0},
        {0, 0, d[3], d[3], d[3], d[3], 0, 0},
        {0, 0, d[4], d[4], d[4], d[4], 0, 0},
        {0, 0, d[5], d[5], d[5], d[5], 0, 0},
        {0, 0, d[6], d[6], d[6], d[6], 0, 0},
        {0, 0, d[7], d[7], d[7], d[7], 0, bit(7)},   // (63,15) lit, (62,15) dark
    };
    for (int r = 0; r < 16; ++r)
        std::copy(screenPage[r], screenPage[r] + 8, page2.begin() + 512 + r * 8);

    // Page 3: the area's two pages, 16 rows of 4 bytes each.
    std::vector<std::uint8_t> page3(4096, 0);
    for (int r = 0; r < 16; ++r) {
        for (int j = 0; j < 4; ++j)
            page3[static_cast<std::size_t>(r * 4 + j)] = d[r % 8];   // page 1: the diagonal
        // page 2: pixel 2r, byte r div 4, bits 0x80, 0x20, 0x08, 0x02
        page3[static_cast<std::size_t>(64 + r * 4 + r / 4)] = bit((2 * r) % 8);
    }

    std::vector<std::uint8_t> expected = page2;
    expected.insert(expected.end(), page3.begin(), page3.end());
    const auto bytes = qm::image::classicImageBytes(*build, screen());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(screen().DataPages, 2);
    EXPECT_EQ(program(1).FlashStartPage, 2);
    EXPECT_EQ(program(1).FlashEndPage, 4);
    EXPECT_EQ(program(1).PnDataAddr, 8192);
    EXPECT_EQ(build->program(1).areas[1].startPage, 3);

    // The program table: record 1, the rest zero.
    std::vector<std::uint8_t> rec(128, 0);
    const std::vector<std::pair<int, std::vector<std::uint8_t>>> fields = {
        {0, {1}},                           // ProgramCount
        {1, {0x00, 2}},                     // FlashStartPage
        {3, {1, 1, 3, 4}},                  // no border, red, clockwise, middle speed
        {7, {24, 3, 5}},                    // 2024-3-5
        {10, {25, 12, 31}},                 // 2025-12-31
        {13, {0x01, 0xB8}},                 // 10 s x 44 = 440
        {15, {1}},                          // TimedPlay
        {16, {0xF8}},                       // Monday .. Friday
        {17, {0, 0, 8, 30}},                // starts of periods 1, 2 (3..5 unused: 0)
        {27, {5, 0, 17, 45}},               // ends of periods 1, 2
        {37, {10, 11, 12, 13, 14}},         // volumes
        {42, {1, 1}},                       // Reserved2, AreaCount
        {44, {0x00, 3}},                    // area 1 starts on page 3; areas 2..4 were not built
        {52, {0x00, 2, 0x00, 33}},          // program-border offsets: 0 x 8 + 16 div 8; slot 2: 4 x 8 + 1
        {60, {0x00, 2, 0x00, 33}},          // area-border offsets (no borders: the same)
        {100, {4, 5}},                      // AreaWidth div 8 of slots 1, 2
        {106, {3, 1, 3, 3, 3, 3}},          // area border modes
        {112, {2, 4, 4, 4, 4, 4}},          // area border speeds
    };
    for (const auto& [at, values] : fields)
        std::copy(values.begin(), values.end(), rec.begin() + at);
    std::vector<std::uint8_t> expectedTable(16384, 0);
    std::copy(rec.begin(), rec.end(), expectedTable.begin());
    EXPECT_EQ(std::vector<std::uint8_t>(table().begin(), table().end()), expectedTable);
    EXPECT_EQ(qm::image::programTableBytes(*build, screen()).size(), 256u);
    EXPECT_EQ(screen().GenScratch, 8);
}

} // namespace
} // namespace qmtest::image
