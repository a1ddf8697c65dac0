// Glyph rows of the PN_ chain below the clock face.

#include <gtest/gtest.h>

#include "clockmedia/glyph_rows.h"
#include "platform/gbk.h"

namespace {

using namespace qm::clockarea;

// Checks the rows of glyphs stacked below a clock or countdown face. weekdayNamesFor() turns a
// list index into seven names, clockGlyphs() sets date digits, those names and time digits one
// under another, and countdownGlyphs() sets a single run of digits. The height of a plan is the
// face plus its rows.
TEST(GlyphRows, WeekdayNamesByComboIndex)
{
    const WeekdayNames before = {"a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(weekdayNamesFor(0, before)[2], G("星期三"));
    EXPECT_EQ(weekdayNamesFor(0, before)[6], G("星期日"));
    const WeekdayNames full = weekdayNamesFor(1, before);
    EXPECT_EQ(full, (WeekdayNames{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
    const WeekdayNames shortNames = weekdayNamesFor(2, before);
    EXPECT_EQ(shortNames, (WeekdayNames{"Mon", "Tues", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    // An index outside 0 to 2 hands back the names passed in, so -1 and 3 change nothing.
    EXPECT_EQ(weekdayNamesFor(-1, before), before);
    EXPECT_EQ(weekdayNamesFor(3, full), full);
}

TEST(GlyphRows, ClockRowsUnderTheFace)
{
    const WeekdayNames names = weekdayNamesFor(1, {});
    const GlyphPlan p = clockGlyphs(64, 32, 12, 14, 16, names);
    EXPECT_EQ(p.width, 64);
    // The three blocks have their own row heights: 32 + 120 + 98 + 160 = 410. The weekdays
    // therefore start at row 10, y = 152, and the time digits at row 17, y = 250.
    EXPECT_EQ(p.height, 32 + 10 * 12 + 7 * 14 + 10 * 16);
    ASSERT_EQ(p.rows.size(), 27u);
    EXPECT_EQ(p.rows[0], (qm::clockarea::PlacedText{Role::Date, "0", 0, 32}));
    EXPECT_EQ(p.rows[9].y, 32 + 9 * 12);
    EXPECT_EQ(p.rows[10], (qm::clockarea::PlacedText{Role::Week, "Monday", 0, 32 + 120}));
    EXPECT_EQ(p.rows[12].text, "Wednesday");
    EXPECT_EQ(p.rows[17], (qm::clockarea::PlacedText{Role::Time, "0", 0, 32 + 120 + 98}));
    EXPECT_EQ(p.rows[26].y, 32 + 120 + 98 + 9 * 16);
}

TEST(GlyphRows, CountdownDigitsUnderTheFace)
{
    const GlyphPlan p = countdownGlyphs(40, 16, 12);
    EXPECT_EQ(p.height, 16 + 120);
    ASSERT_EQ(p.rows.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.rows[static_cast<std::size_t>(i)].text, std::to_string(i));
        EXPECT_EQ(p.rows[static_cast<std::size_t>(i)].y, 16 + 12 * i);
        EXPECT_EQ(p.rows[static_cast<std::size_t>(i)].x, 0);
    }
}

} // namespace
