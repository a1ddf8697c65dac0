// The converters from record values to the preview controls' values.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/gbk.h"
#include "preview/preview_converters.h"

using namespace qm::preview;

TEST(PreviewConverters, DateMasksShowTheDateAsTheirListItem)
{
    // The rows past 16 and below 0 pin the rule for codes outside the table: an empty mask, up to
    // both ends of the int range.
    const struct {
        std::int32_t code;
        const char* mask;   // UTF-8
    } cases[] = {
        {0, ""},
        {1, "YYYY\"年\"MM\"月\"DD\"日\""},
        {2, "YYYY-MM-DD"},
        {3, "YYYY\"年\"MM\"月\""},
        {4, "YYYY-MM"},
        {5, "MM/DD/YYYY"},
        {6, "MM/YYYY"},
        {7, "YYYY"},                          // "2009"
        {8, "YY\"年\"MM\"月\"DD\"日\""},      // "09年08月28日"
        {9, "YY-MM-DD"},                      // "09-08-28"
        {10, "MM/DD/YY"},                     // "08/28/09"
        {11, "YY\"年\"MM\"月\""},             // "09年08月"
        {12, "YY-MM"},                        // "09-08"
        {13, "MM/YY"},                        // "08/09"
        {14, "MM\"月\"DD\"日\""},             // "08月28日"
        {15, "MM-DD"},                        // "08-28"
        {16, "MM/DD"},                        // "08/28"
        {17, ""},
        {-1, ""},
        {std::numeric_limits<std::int32_t>::max(), ""},
        {std::numeric_limits<std::int32_t>::min(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowseDateMask(c.code), G(c.mask)) << c.code;
}

TEST(PreviewConverters, AMaskDependsOnItsOwnCodeOnly)
{
    // Whatever came before, an out-of-table code gives an empty mask.
    (void)BrowseDateMask(2);
    // The call before this one has just produced "YYYY-MM-DD" for code 2. A converter that kept
    // its last mask in shared state and left it alone for an unknown code would return that here.
    EXPECT_EQ(BrowseDateMask(40), "");
    (void)BrowseTimeMask(2);
    EXPECT_EQ(BrowseTimeMask(5), "");
    (void)BrowseWeekMask(1);
    EXPECT_EQ(BrowseWeekMask(4), "");
}

TEST(PreviewConverters, TimeAndWeekMasks)
{
    // One code column serves both converters, but their ranges differ: time masks run from 1 to 4
    // and week masks from 1 to 3, so code 4 gives "HH:MM" and no week. Week codes 2 and 3 share
    // one mask.
    const struct {
        std::int32_t code;
        const char* time;
        const char* week;
    } cases[] = {
        {0, "", ""},
        {1, "HH\"时\"MM\"分\"SS\"秒\"", "dddd"},
        {2, "HH:MM:SS", "ddd"},
        {3, "HH\"时\"MM\"分\"", "ddd"},
        {4, "HH:MM", ""},
        {5, "", ""},
        {-3, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BrowseTimeMask(c.code), G(c.time)) << c.code;
        // The week masks are plain ASCII, so they are compared without the conversion the time
        // masks need.
        EXPECT_EQ(BrowseWeekMask(c.code), c.week) << c.code;
    }
}

TEST(PreviewConverters, EffectCodeFirstPageAndClearFlag)
{
    // The three results are listed separately because none follows from another. Effects 0 and 2
    // both give code 130 and first page 0, yet only effect 0 clears; effect 14 clears with first
    // page 0, effect 8 with first page 1. Numbers without an entry of their own, such as 59 or -1,
    // fall back to 130, 0 and false.
    const struct {
        std::int32_t effect;
        std::int32_t code;
        std::int32_t firstPage;
        bool clear;
    } cases[] = {
        {0, 130, 0, true},    // 随机
        {1, 1, 1, true},      // 翻页
        {2, 130, 0, false},   // 连续左移
        {3, 129, 0, false},   {4, 134, 0, false},  {5, 133, 0, false},  {6, 138, 1, true},
        {7, 137, 1, true},    {8, 5, 1, true},     {9, 5, 1, true},     {10, 130, 0, false},
        {11, 130, 0, false},  {12, 6, 1, true},    {13, 5, 1, true},    {14, 55, 0, true},
        {15, 130, 0, false},  {16, 9, 1, true},    {17, 17, 1, true},   {18, 130, 0, false},
        {22, 130, 0, false},  {23, 3, 0, true},    {24, 4, 0, true},    {25, 20, 0, true},
        {26, 21, 0, true},    {27, 21, 0, true},   {28, 20, 0, true},   {29, 4, 0, true},
        {30, 3, 0, true},     {31, 130, 0, false}, {51, 130, 0, false}, {52, 11, 1, true},
        {53, 12, 1, true},    {54, 28, 1, true},   {55, 29, 1, true},   {56, 12, 1, true},
        {57, 11, 1, true},    {58, 130, 0, false}, // 冒泡
        {59, 130, 0, false},  {-1, 130, 0, false},
        {std::numeric_limits<std::int32_t>::max(), 130, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BrowseEffectCode(c.effect), c.code) << c.effect;
        EXPECT_EQ(BrowseFirstPage(c.effect), c.firstPage) << c.effect;
        EXPECT_EQ(BrowseClearFlag(c.effect), c.clear) << c.effect;
    }
}

TEST(PreviewConverters, ColourCodes)
{
    // Each entry is different, from 0x010042 for the first to 0x280042 for the last, and none
    // equals a fixed colour below. A lookup that is off by one, or that falls back to red,
    // therefore shows up as a wrong value.
    std::array<std::uint32_t, 40> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0x010000u * static_cast<std::uint32_t>(i + 1) + 0x42u;
    // Colours keep red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
    const struct {
        std::int32_t code;
        std::uint32_t colour;
    } cases[] = {
        {79, 0x0000FF},  {80, 0x00FFFF},  {81, 0x008000}, {98, 0xFFFFFF}, {100, 0xFF00FF}, {101, 0xFFFF00},
        {104, 0xFF0000},
        {107, palette[0]}, {108, palette[1]}, {146, palette[39]},   // custom colours: the palette
        {147, 0x0000FF},   {106, 0x0000FF},                         // just outside it: red
        {78, 0x0000FF},    {97, 0x0000FF},                          // several colours: red
        {0, 0x0000FF},     {-1, 0x0000FF},
        {std::numeric_limits<std::int32_t>::min(), 0x0000FF},
        {std::numeric_limits<std::int32_t>::max(), 0x0000FF},
    };
    // Custom codes index the palette by code - 107: 108 reads entry 1 and 146 reads entry 39, the
    // last one. The range has to be checked before that subtraction, since it would overflow for
    // the smallest int.
    for (const auto& c : cases)
        EXPECT_EQ(BrowseColor(c.code, palette), c.colour) << c.code;
}
