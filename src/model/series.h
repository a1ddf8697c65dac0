#pragma once
// Adaptation to the current screen's controller series and colour type: the
// part that needs no window. The main window shows and hides its menus and
// panels around these calls.

#include <string>

// The limits of the current series: VoiceEnabled of the current screen := 0
// when CardSeries < 2; MaxPrograms 16/128/128 and MaxAreas 8/8/32 for series
// 0 (or less), 1, 2 (or more); ProgramBlockSize := MaxAreas * 293 + 96, which
// is also the result.
int applySeriesLimits();

// Whether a colour-type word means three or more colours: it contains "三"
// or "Blue". Matches start on GBK character boundaries only, so the trail
// byte of a two-byte character never begins a match.
bool isFullColour(const std::string& colorTypeText);
