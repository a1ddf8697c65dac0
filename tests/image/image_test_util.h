#pragma once
// Helpers of the flash image tests: a screen record set up field by field,
// pictures made in memory, and reading big-endian words out of the image.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "image/classic_build.h"
#include "image/classic_image.h"
#include "image/picture_source.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"
#include "support/model_fixture.h"

namespace qmtest::image {

using qm::image::BuildError;
using qm::image::BuildStatus;
using qm::image::ClassicBuild;
using qm::image::MemoryPictures;

// Every field an area record or the table reads, set to zero / empty.
inline void blankArea(TjiemuProp& p, int a)
{
    for (auto* f : {&p.AreaX, &p.AreaY, &p.AreaWidth, &p.AreaHeight, &p.AreaPages, &p.AreaEffect, &p.AreaColor,
                    &p.AreaStripLength, &p.AreaAnimSpeed, &p.AreaSpeed, &p.AreaKeepSize, &p.AreaStay,
                    &p.AreaDateFormat, &p.AreaShowDays, &p.AreaShowHours, &p.AreaShowMinutes, &p.AreaShowSeconds,
                    &p.AreaTimeFormat, &p.AreaClearSpeed, &p.AreaWeekFormat, &p.AreaYearX, &p.AreaDateY,
                    &p.AreaMonthX, &p.AreaDayX, &p.AreaDateColor, &p.AreaHourX, &p.AreaTimeY, &p.AreaMinuteX,
                    &p.AreaSecondX, &p.AreaTimeColor, &p.AreaTargetYear, &p.AreaTargetMonth, &p.AreaWeekX,
                    &p.AreaWeekY, &p.AreaWeekColor, &p.AreaHalfWidth, &p.AreaOffsetHours, &p.AreaOffsetMinutes,
                    &p.AreaHandX, &p.AreaHandY, &p.AreaClearMode, &p.AreaMinuteHandColor, &p.AreaSecondHandWidth,
                    &p.AreaSecondHandColor, &p.AreaBorderHeight})
        (*f)[a] = 0;
    p.AreaType[a].clear();
    p.AreaDateFont[a].clear();
    p.AreaBorderAction[a].clear();
    p.AreaBorderSpeed[a].clear();
}

// A text area at (x, y) of w x h with `pages` pages and the given effect.
inline void textArea(TjiemuProp& p, int a, int x, int y, int w, int h, int pages, int effect = 0)
{
    blankArea(p, a);
    p.AreaType[a] = STypeSingleLine;
    p.AreaX[a] = x;
    p.AreaY[a] = y;
    p.AreaWidth[a] = w;
    p.AreaHeight[a] = h;
    p.AreaPages[a] = pages;
    p.AreaEffect[a] = effect;
    p.AreaColor[a] = 79;
}

// A program with valid dates and periods, no border and no areas.
inline void plainProgram(TjiemuProp& p)
{
    p.AreaCount = 0;
    p.BorderHeight = 0;
    p.BorderLength = 0;
    p.BorderName = SNoBorder;
    p.BorderAction = SBorderCw;
    p.BorderColor = SRedBorder;
    p.BorderSpeed = SSpeedMid;
    p.StartDate = "2024-1-1";
    p.EndDate = "2024-12-31";
    p.PlaySeconds = 0;
    p.TimedPlay = 0;
    p.PeriodCount = 1;
    for (int n = 1; n <= 5; ++n) {
        p.PeriodStart[n] = "00:00:00";
        p.PeriodEnd[n] = "23:59:59";
        p.PeriodVolume[n] = 10;
    }
    for (int d = 1; d <= 7; ++d)
        p.Weekdays[d] = 1;
    p.Reserved2 = 1;
    for (int a = 1; a <= kAreaSlots; ++a)
        blankArea(p, a);
}

inline QImage blackPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

inline int be16(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

inline std::vector<std::uint8_t> slice(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t n)
{
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

// Screen 1 (index 0) with one plain program; its pictures live in `pictures`.
class ImageFixture : public qm::test::ModelFixture {
public:
    void SetUp() override
    {
        ModelFixture::SetUp();
        build = std::make_unique<ClassicBuild>();
        setScreen(64, 16, SMono);
    }

    TxianshipingProp& screen() { return ScreenProps[0]; }
    TjiemuProp& program(int p) { return ScreenProps[0].Programs[p]; }

    void setScreen(int w, int h, const std::string& colour, int programs = 1)
    {
        screen().WidthDots = w;
        screen().HeightDots = h;
        screen().ColorTypeText = colour;
        screen().ProgramCount = programs;
        for (int p = 1; p <= programs; ++p)
            plainProgram(program(p));
    }

    // A black program picture of the right height for every program.
    void blackProgramPictures(int bands = 1)
    {
        for (int p = 1; p <= screen().ProgramCount; ++p)
            pictures.put(qm::workbmp::programPicture(0, p),
                         blackPicture(screen().WidthDots, screen().HeightDots * bands));
    }

    BuildStatus buildScreen(int series = 0)
    {
        return qm::image::buildClassicScreen(*build, ScreenProps, 0, series, pictures);
    }

    std::span<const std::uint8_t> image() const { return build->ImageBuf; }
    std::span<const std::uint8_t> table() const { return build->TableBuf; }

    std::unique_ptr<ClassicBuild> build;
    MemoryPictures pictures;
};

} // namespace qmtest::image
