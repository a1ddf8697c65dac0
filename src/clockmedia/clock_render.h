#pragma once
// Drawing of the clock kinds with the real fonts: from the values of a clock
// panel and the area's place on the screen to the face picture, the picture
// saved as the work bitmap and the record fields. No window is involved; the
// main window's binding gathers the inputs and puts the results in place.

#include <array>
#include <string>

#include <QImage>

#include "clockmedia/clock_plan.h"
#include "clockmedia/clock_positions.h"
#include "clockmedia/dial_geometry.h"
#include "clockmedia/glyph_rows.h"
#include "platform/gui/canvas.h"
#include "platform/locale_formats.h"

namespace qm::clockarea {

// Measures of one canvas font.
class CanvasMetrics : public TextMetrics {
public:
    explicit CanvasMetrics(const qm::CanvasFont& font);
    int width(std::string_view gbk) const override;
    int height(std::string_view gbk) const override;

private:
    QImage scratch_;
    qm::Canvas canvas_;
};

// What every kind takes from outside its panel.
struct RenderEnv {
    ScreenPlace place;
    int areaWidth = 0;         // TjiemuProp.AreaWidth
    int cardSeries = 0;        // CardSeries
    int cardFamily = 0;        // TxianshipingProp.CardFamily
    int browseMode = 0;
    int genMode = 0;
    int dialHandsOff = 0;
    qm::CivilDateTime now;     // the moment of the render
    std::string todayShort;    // today in the short date format
};

struct RenderResult {
    QImage face;          // what Image1 shows and the thumbnail is made from
    QImage saved;         // the work bitmap
    QImage browseCopy;    // the copy for the preview folder (null: the same as saved)
    LiveFields fields;
};

struct DigitalInput {
    int width = 0;
    int height = 0;
    bool multiLine = false;
    int fontIndex = 0;        // SZSZ_CB_ZT
    int sizeIndex = 0;        // SZSZ_CB_ZTDX
    std::string fixedText;
    bool showDate = false;
    std::string dateText;
    bool showWeek = false;
    std::string weekText;
    int weekIndex = 0;        // SZSZ_CB_XQ index (the PN_ chain's weekday names)
    bool showTime = false;
    std::string timeText;
    int dateFormat = 0;       // record format numbers
    int weekFormat = 0;
    int timeFormat = 0;
    qm::TColor fixedColor = 0, dateColor = 0, weekColor = 0, timeColor = 0;
    bool operator==(const DigitalInput&) const = default;
};

struct DialInput {
    int width = 0;
    int height = 0;
    std::string fixedText;
    int fixedFontIndex = 0;   // MNSZ_CB_ZT
    int fixedSizeIndex = 0;   // MNSZ_CB_ZTDX
    int linesFontIndex = 0;   // MNSZ_RQ_ZT
    int linesSizeIndex = 0;   // MNSZ_RQ_ZTDX
    bool showDate = false;
    std::string dateText;
    bool showWeek = false;
    std::string weekText;
    int weekIndex = 0;
    bool showTime = false;
    std::string timeText;
    int dateFormat = 0;
    int weekFormat = 0;
    int timeFormat = 0;
    qm::TColor fixedColor = 0, dateColor = 0, weekColor = 0, timeColor = 0;
    int mark369Shape = 1, mark369Size = 2;
    int hourMarkShape = 1, hourMarkSize = 1;
    int minuteMarkShape = 0, minuteMarkSize = 0;
    qm::TColor mark369Color = 0, hourMarkColor = 0, minuteMarkColor = 0;
    int hourHandWidth = 3, minuteHandWidth = 2, secondHandWidth = 1;
    qm::TColor hourHandColor = 0, minuteHandColor = 0, secondHandColor = 0;
    bool subtractOffset = false;   // MNSZ_CB_SC index other than 0
    int offsetHours = 0;
    int offsetMinutes = 0;
    bool operator==(const DialInput&) const = default;
};

struct CountdownInput {
    int width = 0;
    int height = 0;
    bool twoLines = false;       // DJS_GP_HXZ index 1
    int fontIndex = 0;           // DJS_CB_ZT
    int sizeIndex = 0;           // DJS_CB_ZTDX
    std::string fixedText;
    qm::CivilDateTime target;
    std::array<bool, 4> shown{};
    bool withLabels = false;
    std::array<std::string, 4> labels;
    qm::TColor fixedColor = 0, digitColor = 0;
    bool operator==(const CountdownInput&) const = default;
};

// The fonts of the clock texts.
qm::CanvasFont clockFont(int fontIndex, int sizeIndex, qm::TColor color);

RenderResult renderDigital(const DigitalInput& in, const RenderEnv& env);
RenderResult renderDigitalPn(const DigitalInput& in, const RenderEnv& env, WeekdayNames& names);
RenderResult renderDial(const DialInput& in, const RenderEnv& env);
RenderResult renderDialPn(const DialInput& in, const RenderEnv& env, WeekdayNames& names);
RenderResult renderCountdown(const CountdownInput& in, const RenderEnv& env);
RenderResult renderCountdownPn(const CountdownInput& in, const RenderEnv& env);

} // namespace qm::clockarea
