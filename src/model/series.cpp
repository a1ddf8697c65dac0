/*
 * Copies one card series' limits into the globals and classifies colour-type words. CardSeries and
 * CurScreenNo must be current before applySeriesLimits runs.
 */
#include "model/series.h"

#include <string_view>

#include "model/globals.h"
#include "platform/gbk.h"

int applySeriesLimits()
{
    // Sound is a feature of the newer family only.
    if (CardSeries < 2 && CurScreenNo >= 1 && static_cast<std::size_t>(CurScreenNo) <= ScreenProps.size())
        ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)].VoiceEnabled = 0;
    const SeriesLimits limits = seriesLimits(CardSeries);
    MaxPrograms = limits.maxPrograms;
    MaxAreas = limits.editorAreas;
    // Series 1 has 8 editor areas: 8 * 293 + 96 = 2440 bytes.
    ProgramBlockSize = programBlockSize(MaxAreas);
    return ProgramBlockSize;
}

bool isFullColour(const std::string& colorTypeText)
{
    static const std::string three = G("三");
    const std::string_view text = colorTypeText;
    // "红绿蓝三色" matches at its fourth character.
    for (std::size_t start : qm::gbk::charStarts(text)) {
        const std::string_view rest = text.substr(start);
        if (rest.starts_with(three) || rest.starts_with("Blue"))
            return true;
    }
    return false;
}
