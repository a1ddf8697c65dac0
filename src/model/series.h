#pragma once
// Adaptation to the current screen's controller series and colour type: the
// part that needs no window. The main window shows and hides its menus and
// panels around these calls.

#include <cstdint>
#include <string>

// The bytes of one program's block in the card's image: a 96-byte program
// head and 293 bytes per area.
constexpr std::int32_t programBlockSize(std::int32_t areas)
{
    return areas * 293 + 96;
}

// What a card series allows: programs, areas the editor lets a program hold
// (MaxAreas) and areas a program of the card's image holds, which the family
// dialog sets and the older families' image refuses past.
struct SeriesLimits {
    std::int32_t maxPrograms;
    std::int32_t editorAreas;
    std::int32_t cardAreas;
};

// The limits of series 0 (or less), 1 and 2 (or more).
constexpr SeriesLimits seriesLimits(std::int32_t series)
{
    if (series >= 2)
        return {128, 32, 32};
    // The older families' image has room for six 85-byte area records.
    return {series == 1 ? 128 : 16, 8, 6};
}

// The limits of the current series: VoiceEnabled of the current screen := 0
// when CardSeries < 2; MaxPrograms and MaxAreas the series' (editorAreas);
// ProgramBlockSize := programBlockSize(MaxAreas), which is also the result.
int applySeriesLimits();

// Whether a colour-type word means three or more colours: it contains "三"
// or "Blue". Matches start on GBK character boundaries only, so the trail
// byte of a two-byte character never begins a match.
bool isFullColour(const std::string& colorTypeText);
