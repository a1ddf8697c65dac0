#pragma once
// Layout of a digital clock face: where the fixed text and the date, weekday
// and time samples go, and the live-digit fields the controller needs.
//
// The editor's chain (older series) draws each sample whole and counts live
// fields in digit cells Q. The PN_ chain (series 1 and the newer family) lays
// the date and time out in fixed cells (s per one-byte, d per two-byte
// character) starting on a multiple of 4 dots, draws them with their digits
// blanked, and stores absolute rows.

#include <string>
#include <vector>

#include "clockmedia/clock_plan.h"
#include "clockmedia/clock_positions.h"

namespace qm::clockarea {

struct DigitalFace {
    int width = 0;           // picture size
    int height = 0;
    bool multiLine = false;  // SZSZ_GP_HXZ index 1
    std::string fixedText;   // as typed; a line only when not blank
    bool showDate = false;
    std::string dateText;    // the combo's sample
    bool showWeek = false;
    std::string weekText;
    bool showTime = false;
    std::string timeText;
    // Format numbers of the record (combo index + 1, 0 when not shown).
    int dateFormat = 0;
    int weekFormat = 0;
    int timeFormat = 0;
    int Q = 6;               // digit cell of the size
};

struct ClockPlan {
    std::vector<PlacedText> texts;
    LiveFields fields;
};

// The editor's chain (older series).
ClockPlan planDigital(const DigitalFace& face, const TextMetrics& metrics, const ScreenPlace& place);

struct PnOptions {
    int cardSeries = 0;   // CardSeries: below 2 the cells are Q and 2Q
    int cardFamily = 0;   // TxianshipingProp.CardFamily: below 2 the date keeps its century
    int browseMode = 0;   // above 0: nothing live drawn, picture-relative fields
};

struct PnCells {
    int s = 0;
    int d = 0;
};
// The cells of the PN_ chain's digital clock.
PnCells digitalCells(const PnOptions& options, int Q, const TextMetrics& metrics);

// The date sample as the PN_ chain draws it: digits blanked, and below
// card family 2 the century "20" put back (formats 1-4 in front, 5-7 in the
// last four places).
std::string blankedDate(const std::string& dateText, int dateFormat, int cardFamily);

// The PN_ chain. The fixed text is drawn as typed in both layouts: only the
// live fields are blanked.
ClockPlan planDigitalPn(const DigitalFace& face, const PnOptions& options, const TextMetrics& metrics,
                        const ScreenPlace& place);

// Appends the characters of text one by one from x: a two-byte character
// advances d, any other s; with raiseColons a ":" is placed one dot higher.
void placeInCells(std::vector<PlacedText>& out, Role role, const std::string& text, int x, int y, int s, int d,
                  bool raiseColons);

} // namespace qm::clockarea
