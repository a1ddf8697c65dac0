// Device codes of the older families: area kinds, colours, effects, and the
// border converters, which must agree with the canvas's device converters.

#include "image_test_util.h"

#include "canvas/border_codes.h"
#include "image/classic_codes.h"

namespace qmtest::image {
namespace {

using namespace qm::image;

// Checks the lookups that turn area words, colour numbers, border sizes and text speeds into
// device codes, by walking tables of inputs with their expected results. The tables mix ordinary
// entries with ones at the edge of a rule, such as unknown words, unlisted numbers and in-between
// thicknesses. Rows do not depend on each other, and no image is built.
class ClassicCodes : public qm::test::ModelFixture {};

TEST_F(ClassicCodes, AreaKindCodesByWholeWord)
{
    // Weather and the not-selected word share code 1 with multi-line text, because 1 is also the
    // answer for a word without a code of its own.
    const std::pair<const std::string*, int> cases[] = {
        {&STypeMultiLine, 1}, {&STypeSingleLine, 2}, {&STypePicTextTable, 3}, {&STypeSubtitle, 3},
        {&STypeImageText, 4}, {&STypeAnimation, 5},  {&STypeColorText, 5},   {&STypePicture, 5},
        {&STypeDialClock, 6}, {&STypeDigitalClock, 7}, {&STypeTimer, 8},    {&STypeWeather, 1},
        {&SNotSelected, 1},
    };
    for (const auto& [word, code] : cases)
        EXPECT_EQ(qiufenqu_leixing(*word), code) << qm::gbk::toUtf8(*word);
    EXPECT_EQ(qiufenqu_leixing(STypeSingleLine + "x"), 1);   // whole word only
}

TEST_F(ClassicCodes, AreaCategoriesByKind)
{
    // media, content, dial, digital, countdown
    struct Case {
        const std::string* word;
        bool media, content, countdown;
    };
    const Case cases[] = {
        {&STypePicTextTable, true, true, false},   // contains "图片"
        {&STypeImageText, false, true, false},
        {&STypeColorText, true, true, false},
        {&STypeDigitalClock, false, false, false},
        {&STypeTimer, false, false, true},
        {&STypeWeather, false, false, false},      // neither: counts as a clock
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isMediaArea(*c.word), c.media) << qm::gbk::toUtf8(*c.word);
        EXPECT_EQ(isContentArea(*c.word), c.content) << qm::gbk::toUtf8(*c.word);
        EXPECT_EQ(isCountdown(*c.word), c.countdown) << qm::gbk::toUtf8(*c.word);
    }
    // An unknown or empty word is plain: neither content nor a clock.
    for (const std::string& word : {std::string(), G("天气")}) {
        // The five answers are joined by "or", so a single true one fails the check.
        EXPECT_FALSE(isMediaArea(word) || isContentArea(word) || isDialClock(word) || isDigitalClock(word) ||
                     isCountdown(word));
    }
}

TEST_F(ClassicCodes, ColourCodes)
{
    // 108 and 0 fall back to 1, the code that 79 has by right.
    const std::pair<int, int> colours[] = {{79, 1}, {81, 2}, {80, 3}, {78, 4}, {104, 5}, {100, 6},
                                           {101, 7}, {98, 8}, {97, 9}, {107, 10}, {108, 1}, {0, 1}};
    for (const auto& [code, device] : colours)
        EXPECT_EQ(qiufenqu_wenben_yanse(code), device) << code;
}

TEST_F(ClassicCodes, BorderGeometryByColourAndThickness)
{
    struct Case {
        const std::string* colour;
        int h, T, N, M;
    };
    // Thicknesses in between round up: 9 gives M = 16, and 5 gives M = 8. T is N x M / 8 times 2
    // for mono and four colours, 4 for two colours, 6 for three: 128 x 16 / 8 x 6 = 1536.
    const Case cases[] = {
        {&STwoColor, 16, 512, 64, 16},    {&STwoColor, 8, 256, 64, 8},     {&STwoColor, 4, 128, 32, 8},
        {&SThreeColor, 9, 1536, 128, 16}, {&SThreeColor, 5, 768, 128, 8},  {&SThreeColor, 1, 192, 32, 8},
        {&SMono, 16, 256, 64, 16},        {&SFourColor, 8, 128, 64, 8},    {&SMono, 4, 64, 32, 8},
    };
    for (const Case& c : cases) {
        const BorderGeometry g = borderGeometry(*c.colour, c.h);
        EXPECT_EQ(g.T, c.T);
        EXPECT_EQ(g.N, c.N);
        EXPECT_EQ(g.M, c.M);
    }
}

TEST_F(ClassicCodes, TextSpeedScalesWithTheScreenWidth)
{
    struct Case {
        int width, speed, code;
    };
    // The code is (speed + 1) times a factor that falls as the screen widens: 3 x 6, 3 x 4, 3 x 2,
    // 3 x 1.
    for (const Case& c : {Case{64, 2, 18}, Case{128, 2, 12}, Case{256, 2, 6}, Case{300, 2, 3},
                         Case{64, 50, 50}})   // 51 x 6 = 306 keeps its low 8 bits
        EXPECT_EQ(textSpeedCode(c.speed, c.width), static_cast<std::uint8_t>(c.code)) << c.width;
}

TEST(ByteMasks, ShiftsStayDefined)
{
    // Counts below 1 keep the full mask and counts from 8 up empty it. A plain C++ shift by -5, or
    // by 40 on a 32-bit int, would be undefined.
    const std::pair<std::int64_t, int> left[] = {{-5, 0xFF}, {0, 0xFF}, {1, 0xFE}, {4, 0xF0}, {7, 0x80}, {8, 0}, {40, 0}};
    for (const auto& [n, mask] : left)
        EXPECT_EQ(maskShiftedLeft(n), mask) << n;
    const std::pair<std::int64_t, int> right[] = {{-5, 0xFF}, {0, 0xFF}, {1, 0x7F}, {4, 0x0F}, {7, 0x01}, {8, 0}, {40, 0}};
    for (const auto& [n, mask] : right)
        EXPECT_EQ(maskShiftedRight(n), mask) << n;
}

} // namespace
} // namespace qmtest::image
