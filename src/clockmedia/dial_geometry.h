#pragma once
// Geometry of a dial clock: centre, radius and half radius, the mark points
// of the sixty minute positions with their shapes, the hands at a given time,
// the hand centre the controller turns the hands around, and the layout of
// the fixed text and the date, weekday and time lines.

#include <string>
#include <vector>

#include "clockmedia/clock_plan.h"
#include "clockmedia/digital_layout.h"

namespace qm::clockarea {

struct DialGeometry {
    int cx = 0;   // centre
    int cy = 0;
    int r = 0;    // radius of the mark points
    int h = 0;    // Round(r / 2)
};

// cx = width div 2, cy = height div 2, r = min(cx, cy) - mark369Size -
// borderTerm - 1 (the editor's chain passes the area border, the PN_ chain,
// whose picture is already inset, 0), h = Round(r / 2) with ties to even.
DialGeometry dialGeometry(int width, int height, int mark369Size, int borderTerm);

struct Pt {
    int x = 0;
    int y = 0;
    bool operator==(const Pt&) const = default;
};

// The mark point of minute position pos (0..60; 0 is 12 o'clock, clockwise);
// a program border of 1 moves it one dot up and left.
Pt markPoint(const DialGeometry& g, int pos, int programBorder);

enum class MarkKind { Minute, Hour, Quarter };
MarkKind markKind(int pos);

// One filled shape or numeral of a mark.
struct MarkShape {
    enum class Kind { Ellipse, Rect, Text } kind = Kind::Ellipse;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // box or bar corners; Text: top-left in x1, y1
    std::string text;                      // GBK
    bool operator==(const MarkShape&) const = default;
};

// The shapes of the mark at pos drawn at p with the kind's combo index and
// size s. Minute marks: 1 square, else circle. Hour marks: 1 square, 2 circle
// and hour numeral, else circle. 3-6-9-12 marks: 0 bar, 1 circle, 2 square,
// 3 circle and "3"/"6"/"9"/"12", 4 circle and Roman numeral, else nothing.
std::vector<MarkShape> markShapes(int pos, Pt p, int shapeIndex, int s);

// The time the hands show: now plus or minus the offset, wrapped into one
// day (02:00 minus 8 hours is 18:00).
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const ClockTime&) const = default;
};
ClockTime dialTime(ClockTime now, bool subtract, int offsetHours, int offsetMinutes);

struct HandLine {
    Pt tip;
    Pt tail;
};
// A hand drawn from `centre` at angle (radians, clockwise from 12 o'clock):
// its tip `length` along the angle, its tail `tailLength` on the other side,
// coordinates rounded to the nearest dot, halves to even. The card's dial
// pictures and the preview's dial clock both draw their hands so.
HandLine handEnds(Pt centre, double angle, double length, double tailLength);

// A hand of the card's dial at angle of length lengthFactor x r, with a tail
// of 0.1 r on the other side; a program border of 1 moves tip and tail one
// dot up and left.
HandLine handLine(const DialGeometry& g, double angle, double lengthFactor, int programBorder);

// One turn in radians as the controller's dial counts it; the preview's
// clock passes a true 2 pi.
inline constexpr double kDialTurn = 6.28318;

// Hand angles, clockwise from 12 o'clock: the hour hand moves with the
// minutes, the minute hand does not move with the seconds.
double secondAngle(const ClockTime& t, double turn = kDialTurn);   // s / 60 x turn
double minuteAngle(const ClockTime& t, double turn = kDialTurn);   // m / 60 x turn
double hourAngle(const ClockTime& t, double turn = kDialTurn);     // (h + m / 60) x turn / 12

// The hand centre stored for the controller.
Pt handCentreOlder(const DialGeometry& g, int programBorder);
// inset: the area border the PN_ chain's picture is inset by (border >= 2,
// else 0).
Pt handCentrePn(const DialGeometry& g, int programBorder, int areaBorder, int inset);

struct DialFace {
    int width = 0;
    int height = 0;
    int mark369Size = 0;      // MNSZ_SP_369DX
    std::string fixedText;    // drawn in the fixed-text font
    bool showDate = false;
    std::string dateText;     // lines font from here on
    bool showWeek = false;
    std::string weekText;
    bool showTime = false;
    std::string timeText;
    int dateFormat = 0;       // record format numbers
    int weekFormat = 0;
    int timeFormat = 0;
    int Q = 6;                // digit cell of the lines size
};

struct DialPlan {
    DialGeometry geometry;
    std::vector<PlacedText> texts;
    LiveFields fields;
};

// The editor's chain (older series): geometry with the area border term,
// the fixed text centred h above the centre, the lines centred h below it,
// and their fields.
DialPlan planDial(const DialFace& face, const TextMetrics& fixedFont, const TextMetrics& linesFont,
                  const ScreenPlace& place);

// The PN_ chain: no border term, lines in cells s ("A") and d ("年") on the
// 4-dot grid, rows absolute (picture-relative while browsing).
DialPlan planDialPn(const DialFace& face, int browseMode, const TextMetrics& fixedFont,
                    const TextMetrics& linesFont, const ScreenPlace& place);

} // namespace qm::clockarea
