#pragma once
// The live-digit position rule: where the controller overwrites a live digit
// of a clock face, as a linear dot index into its display buffer,
//   index = k x row x WidthDots + column,
// row and column being the dot's absolute place on the screen and k the
// colour factor (2 two-colour, 3 three-colour, else 1). 32-bit arithmetic
// with wrap-around, as the controller computes it.
//
// Also the set of record fields a clock render writes: each is written only
// when the render sets it, the others keep their values.

#include <cstdint>
#include <optional>
#include <string>

struct TjiemuProp;

namespace qm::clockarea {

// 2 for STwoColor, 3 for SThreeColor, 1 for any other colour type word.
int colorFactor(const std::string& colorTypeText);

// The screen and area values the rule needs.
struct ScreenPlace {
    int widthDots = 0;      // TxianshipingProp.WidthDots
    int k = 1;              // colour factor
    int areaX = 0;          // TjiemuProp.AreaX
    int areaY = 0;          // TjiemuProp.AreaY
    int programBorder = 0;  // TjiemuProp.BorderHeight of the program
    int areaBorder = 0;     // TjiemuProp.AreaBorderHeight of the area

    // The editor's chain (older series): the picture is the whole area,
    // placed inside the program border: row = AreaY + B + y,
    // column = AreaX + B + x.
    std::int32_t older(int x, int y) const;

    // The PN_ chain (series 1 and the newer family): the area origin. A
    // program border of 1 moves Y0, not X0.
    int pnY0() const;
    int pnX0() const;
    // row = Y0 + y, column = X0 + AreaBorderHeight + x.
    std::int32_t pn(int x, int y) const;
};

// k x row x width + column in wrapping 32-bit arithmetic.
std::int32_t dotIndex(int k, int row, int width, int column);

struct LiveFields {
    std::optional<std::int32_t> DateDigitW, DateDigitH, DateY, YearX, MonthX, DayX;
    std::optional<std::int32_t> WeekDigitW, WeekDigitH, WeekY, WeekX;
    std::optional<std::int32_t> TimeY, HourX, MinuteX, SecondX;
    std::optional<std::int32_t> HandX, HandY;

    // Writes the fields that are set into area a (1-based) of the program.
    void applyTo(TjiemuProp& program, int a) const;
    bool operator==(const LiveFields&) const = default;
};

} // namespace qm::clockarea
