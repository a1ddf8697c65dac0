/*
 * Pins integer rounding, division, scaling, luminance and colour conversion to tables of literal
 * inputs and results. Most tests walk such a table, and their failure messages name the inputs.
 * The tests stand alone; the only process state touched is the floating-point rounding mode, which
 * one test changes and puts back.
 */
#include "platform/gui/colors.h"
#include "platform/gui/delphi_math.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

TEST(DelphiMath, RoundTiesToEven)
{
    struct Case {
        double in;
        std::int64_t out;
    };
    // Only exact ties go to the even neighbour: 2.5 gives 2, but 2.5001 gives 3. A double still
    // holds 1e15 + 0.5 exactly, so that row is a real tie.
    const Case cases[] = {
        {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},   {1.5, 2},     {-0.5, 0},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7}, {0.0, 0}, {1e15 + 0.5, 1000000000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::delphiRound(c.in), c.out) << c.in;
}

TEST(DelphiMath, RoundIgnoresTheRoundingModeAndSaturates)
{
    const int saved = std::fegetround();
    // Under upward rounding, code that followed the current mode would turn 2.5 into 3 and -3.5
    // into -3.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(qm::delphiRound(2.5), 2);
    EXPECT_EQ(qm::delphiRound(-3.5), -4);
    // EXPECT checks carry on after a failure, so this line is still reached; an ASSERT above could
    // leave upward rounding to later tests.
    std::fesetround(saved);
    EXPECT_EQ(qm::delphiRound(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(qm::delphiRound(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(qm::delphiRound(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(DelphiMath, DivAndModTruncateTowardZero)
{
    struct Case {
        int a, b, div, mod;
    };
    // The remainder takes the dividend's sign: -7 = -3 * 2 - 1, while 7 = -3 * -2 + 1.
    const Case cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}, {5, 1, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm::delphiDiv(c.a, c.b), c.div) << c.a << " div " << c.b;
        EXPECT_EQ(qm::delphiMod(c.a, c.b), c.mod) << c.a << " mod " << c.b;
    }
    const int min = std::numeric_limits<int>::min();
    // The true quotient, 2147483648, does not fit an int, and the plain C++ division is undefined;
    // the result must wrap to the minimum.
    EXPECT_EQ(qm::delphiDiv(min, -1), min);
    EXPECT_EQ(qm::delphiMod(min, -1), 0);
    EXPECT_THROW(qm::delphiDiv(1, 0), std::domain_error);
    EXPECT_THROW(qm::delphiMod(1, 0), std::domain_error);
}

TEST(DelphiMath, MulDiv)
{
    struct Case {
        std::int32_t a, b, c, out;
    };
    // A zero divisor or an overflow gives -1, which is also the proper result of -1 * 1 / 2, so -1
    // alone does not prove failure.
    const Case cases[] = {
        {9, 96, 72, 12},          {12, 96, 72, 16},   {30, 96, 72, 40},  {96, 96, 72, 128},
        {1, 1, 2, 1},             {-1, 1, 2, -1},     {1, -1, 2, -1},    {-1, -1, 2, 1},   // halves away from zero
        {1, 3, 2, 2},             {5, 1, 4, 1},       {3, 1, 4, 1},      {-3, 1, 4, -1},  {1, 1, -2, -1},
        {1, 1, 3, 0},             {2, 1, 3, 1},       {7, 0, 3, 0},
        {2000000000, 2, 2, 2000000000},          // 64-bit product
        {2000000000, 3, 2, -1},                  // result past 32 bits
        {5, 5, 0, -1},                           // zero divisor
        {std::numeric_limits<std::int32_t>::min(), 1, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::MulDiv(c.a, c.b, c.c), c.out) << c.a << " * " << c.b << " / " << c.c;
}

TEST(DelphiMath, LuminanceTiesToEven)
{
    struct Case {
        int r, g, b, out;
    };
    // White gives 254 because the weights sum to 0.996: 76.245 + 149.685 + 28.05 = 253.98.
    const Case cases[] = {
        {0, 0, 0, 0},
        {255, 255, 255, 254}, // 253.98
        {255, 0, 0, 76},      // 76.245
        {0, 255, 0, 150},     // 149.685
        {0, 0, 255, 28},      // 28.05
        {0, 0, 5, 1},         // 0.55
        {0, 0, 50, 6},        // 5.5: halves go to the even neighbour
        {0, 0, 150, 16},      // 16.5
        {0, 0, 250, 28},      // 27.5
        {100, 100, 100, 100}, // 99.6
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::luminance(c.r, c.g, c.b), c.out) << c.r << "," << c.g << "," << c.b;
}

TEST(Colors, RecordColourAndQRgbConvertBothWays)
{
    struct Case {
        qm::TColor record;
        QRgb qt;
    };
    // The record colour keeps red in its low byte, QRgb keeps blue there, so the outer bytes swap
    // and alpha becomes FF.
    const Case cases[] = {
        {0x000000FF, 0xFFFF0000}, // red
        {0x0000FF00, 0xFF00FF00}, // green
        {0x00FF0000, 0xFF0000FF}, // blue
        {0x00F0CAA6, 0xFFA6CAF0}, // sky blue: red A6, green CA, blue F0
        {0x00000000, 0xFF000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm::toQRgb(c.record), c.qt) << std::hex << c.record;
        EXPECT_EQ(qm::fromQRgb(c.qt), c.record) << std::hex << c.qt;
        EXPECT_EQ(qm::fromQColor(qm::toQColor(c.record)), c.record);
    }
    EXPECT_EQ(qm::rgbColor(0xA6, 0xCA, 0xF0), 0x00F0CAA6u);
    EXPECT_EQ(qm::fromQRgb(0x80123456), 0x00563412u); // alpha dropped
    EXPECT_EQ(qm::toQRgb(0xFF0000FF), 0xFFFF0000u);   // top byte ignored
}

} // namespace
