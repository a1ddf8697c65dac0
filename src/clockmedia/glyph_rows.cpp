/*
 * Lays out the strips of digits and weekday names under a clock or countdown face, as rows that
 * start where the face ends. The total height is the face plus all row heights, so the last row
 * ends exactly at the bottom of the picture.
 */
#include "clockmedia/glyph_rows.h"

#include "platform/gbk.h"

namespace qm::clockarea {

WeekdayNames weekdayNamesFor(int comboIndex, const WeekdayNames& previous)
{
    switch (comboIndex) {
    case 0:
        return {G("星期一"), G("星期二"), G("星期三"), G("星期四"), G("星期五"), G("星期六"), G("星期日")};
    case 1:
        return {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    case 2:
        return {"Mon", "Tues", "Wed", "Thu", "Fri", "Sat", "Sun"};
    default:
        return previous;
    }
}

GlyphPlan clockGlyphs(int faceWidth, int faceHeight, int h1, int h2, int h3, const WeekdayNames& names)
{
    GlyphPlan plan;
    plan.width = faceWidth;
    plan.height = faceHeight + 10 * h1 + 7 * h2 + 10 * h3;
    // y runs on through the three loops. With a face of 32 and all rows 16 high, the weekdays
    // start at 192, the second digits at 304, and the last row ends at 464, the plan's height.
    int y = faceHeight;
    for (int i = 0; i < 10; ++i, y += h1)
        plan.rows.push_back(PlacedText{Role::Date, std::to_string(i), 0, y});
    for (int i = 0; i < 7; ++i, y += h2)
        plan.rows.push_back(PlacedText{Role::Week, names[static_cast<std::size_t>(i)], 0, y});
    for (int i = 0; i < 10; ++i, y += h3)
        plan.rows.push_back(PlacedText{Role::Time, std::to_string(i), 0, y});
    return plan;
}

GlyphPlan countdownGlyphs(int faceWidth, int faceHeight, int h9)
{
    GlyphPlan plan;
    plan.width = faceWidth;
    plan.height = faceHeight + 10 * h9;
    for (int i = 0; i < 10; ++i)
        plan.rows.push_back(PlacedText{Role::Digits, std::to_string(i), 0, faceHeight + i * h9});
    return plan;
}

} // namespace qm::clockarea
