/*
 * Computes where on the screen the controller overwrites the live digits of a clock picture, and
 * writes a render's results into the area's record. ScreenPlace adds area, border and picture
 * offsets for either chain and passes row and column to dotIndex.
 */
#include "clockmedia/clock_positions.h"

#include "model/records.h"
#include "model/vocabulary.h"

namespace qm::clockarea {

int colorFactor(const std::string& colorTypeText)
{
    // Without the empty test, an unset colour word would match an empty colour type.
    if (!STwoColor.empty() && colorTypeText == STwoColor)
        return 2;
    if (!SThreeColor.empty() && colorTypeText == SThreeColor)
        return 3;
    return 1;
}

// With k 2, row 10, width 64 and column 5 the index is 2 x 10 x 64 + 5 = 1285.
std::int32_t dotIndex(int k, int row, int width, int column)
{
    // Unsigned arithmetic wraps like the controller's 32-bit registers
    // without undefined behaviour; the conversion back is modular.
    const std::uint32_t v = static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(row)
                                * static_cast<std::uint32_t>(width)
                          + static_cast<std::uint32_t>(column);
    return static_cast<std::int32_t>(v);
}

namespace {
int add(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

std::int32_t ScreenPlace::older(int x, int y) const
{
    return dotIndex(k, add(add(areaY, programBorder), y), widthDots, add(add(areaX, programBorder), x));
}

int ScreenPlace::pnY0() const
{
    return add(add(areaY, programBorder), areaBorder);
}

int ScreenPlace::pnX0() const
{
    return programBorder >= 2 ? add(areaX, programBorder) : areaX;
}

std::int32_t ScreenPlace::pn(int x, int y) const
{
    // pnY0 already holds the area border and pnX0 does not, so only the column adds it here;
    // adding it to the row would count it twice.
    return dotIndex(k, add(pnY0(), y), widthDots, add(add(pnX0(), areaBorder), x));
}

void LiveFields::applyTo(TjiemuProp& j, int a) const
{
    auto put = [a](PerArea<std::int32_t>& field, const std::optional<std::int32_t>& v) {
        if (v)
            field[a] = *v;
    };
    put(j.AreaDateDigitW, DateDigitW);
    put(j.AreaDateDigitH, DateDigitH);
    put(j.AreaDateY, DateY);
    put(j.AreaYearX, YearX);
    put(j.AreaMonthX, MonthX);
    put(j.AreaDayX, DayX);
    put(j.AreaWeekDigitW, WeekDigitW);
    put(j.AreaWeekDigitH, WeekDigitH);
    put(j.AreaWeekY, WeekY);
    put(j.AreaWeekX, WeekX);
    put(j.AreaTimeY, TimeY);
    put(j.AreaHourX, HourX);
    put(j.AreaMinuteX, MinuteX);
    put(j.AreaSecondX, SecondX);
    put(j.AreaHandX, HandX);
    put(j.AreaHandY, HandY);
}

} // namespace qm::clockarea
