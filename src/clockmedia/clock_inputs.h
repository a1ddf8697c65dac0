#pragma once
// A clock area's render from its record alone: the picture size, the inputs
// of the dial clock, the digital clock and the countdown exactly as filling
// their panel from the record and reading it back gives them, and the record
// steps around a render (the countdown's date separator and target, the
// digital clock's kept size, the page count, the line fields, the dial's hand
// settings, the strip length) in the order the window does them. No window
// is involved: the generation renders every clock area with these, and the
// window's own render goes through the same record steps.

#include <cstdint>
#include <string>

#include <QImage>

#include "clockmedia/clock_render.h"
#include "clockmedia/dial_geometry.h"
#include "clockmedia/glyph_rows.h"
#include "model/records.h"
#include "model/render_chain.h"
#include "platform/locale_formats.h"

namespace qm::clockarea {

// ---- ranges of the panel controls ------------------------------------------

// The size spin edits of the clock panels (connectGeometryHandlers in
// src/window/main/mainform_geometry.cpp gives them these ranges): a stored size
// outside them is what the spin edit clamps it to.
inline constexpr int kSizeSpinMinWidth = 16;
inline constexpr int kSizeSpinMaxWidth = 4096;
inline constexpr int kSizeSpinMinHeight = 8;
inline constexpr int kSizeSpinMaxHeight = 512;

// The dial's mark sizes and hand widths, and its time offset.
inline constexpr int kDialSizeMin = 0;
inline constexpr int kDialSizeMax = 8;
inline constexpr int kOffsetHoursMax = 23;
inline constexpr int kOffsetMinutesMax = 59;

// A freshly opened window's choice in the date, weekday and time lists. A
// format of 0 (nothing shown) leaves its list where it was, so the record
// does not decide it; the PN_ chain still measures the weekday sample and
// draws the weekday names of the weekday list's choice, so the record road
// takes these.
inline constexpr int kFreshDateIndex = 0;          // SZSZ_CB_NYR, MNSZ_CB_NYR
inline constexpr int kFreshWeekIndex = 0;          // SZSZ_CB_XQ, MNSZ_CB_XQ
inline constexpr int kFreshDigitalTimeIndex = 1;   // SZSZ_CB_SFM
inline constexpr int kFreshDialTimeIndex = 0;      // MNSZ_CB_SFM

// The text an edit control gives back after its text was set: the GBK text
// through the control's characters, cut at the edit's 32767 characters.
inline constexpr int kEditMaxLength = 32767;
std::string editText(const std::string& gbk);

// The date a date picker shows for a date: its range is 14 September 1752
// to 31 December 9999, a date outside it shows the nearest end.
qm::CivilDate pickerDate(qm::CivilDate date);

// The colour a clock colour drop-down draws in once it shows an area colour
// code (the colour display rule, then the clock colour of its image index).
qm::TColor clockColorOfCode(std::int32_t code);

// ---- picture size ---------------------------------------------------------

struct PictureSize {
    int width = 1;
    int height = 1;
    bool operator==(const PictureSize&) const = default;
};

// What a clock picture keeps off each side: the PN_ chain an area border of
// 2 and more, the older series' chain nothing.
int clockInset(int areaBorder, RenderChain chain);
// The size spin edits' values (width, height) less twice the inset; never
// below one dot.
PictureSize pictureSizeOf(int spinWidth, int spinHeight, int inset);
// From the area's stored geometry: the spin edits' clamp of it, less twice
// the inset.
PictureSize pictureSizeFromRecord(const TjiemuProp& j, int a, RenderChain chain);

// ---- inputs from the record -----------------------------------------------

DigitalInput digitalInputFromRecord(const TjiemuProp& j, int a, PictureSize size);
DialInput dialInputFromRecord(const TjiemuProp& j, int a, PictureSize size);
// The target is read as the panel fill does (the date in the local
// separator, then through the pickers); a stored date or time that cannot be
// read throws qm::ConvertError as the fill does.
CountdownInput countdownInputFromRecord(const TjiemuProp& j, int a, PictureSize size,
                                        const qm::LocaleFormats& locale);

// ---- record steps ---------------------------------------------------------

// The stored target date written with the separator of today's date (the
// last of '-', '.', '/' it holds becomes that one); unchanged when today's
// date has none of them.
std::string dateInLocalSeparator(const std::string& stored, const qm::LocaleFormats& locale);
void localiseCountdownDate(TjiemuProp& j, int a, const qm::LocaleFormats& locale);

struct CountdownTarget {
    qm::CivilDate date;   // as the date picker shows it
    ClockTime time;
    bool operator==(const CountdownTarget&) const = default;
};
// The target as the pickers hold it after the fill: the stored date (in the
// local separator) read by the locale and put into the date picker's range,
// the stored time read as "H:mm:ss" or "H:mm". Throws qm::ConvertError.
CountdownTarget countdownTargetOf(const TjiemuProp& j, int a, const qm::LocaleFormats& locale);

// Stores a countdown target: AreaTargetDate and AreaTargetTime in the
// locale's formats, AreaTargetYear (two digits) and AreaTargetMonth, and the
// day, hour, minute and second in the fields the countdown reuses
// (AreaDateFormat, AreaYearX, AreaDateY, AreaMonthX).
void storeCountdownTarget(TjiemuProp& j, int a, qm::CivilDate date, ClockTime time,
                          const qm::LocaleFormats& locale);
// The numbers alone (year, month, day, hour, minute, second): what the card
// counts down to.
void storeCountdownTargetNumbers(TjiemuProp& j, int a, qm::CivilDate date, ClockTime time);
// The older series' chain: the target stored back as the pickers normalise it.
void normaliseCountdownTarget(TjiemuProp& j, int a, const qm::LocaleFormats& locale);

// The digital clock's lines are measured in the fixed text's size.
void storeDigitalKeepSize(TjiemuProp& j, int a);

// The settings the controller turns the dial's hands with, as the dial panel
// holds them.
struct DialSettings {
    int hourHandWidth = 0, minuteHandWidth = 0, secondHandWidth = 0;
    // Image indexes of the hand colour drop-downs (107: a custom colour,
    // whose stored code stays).
    int hourHandCode = 0, minuteHandCode = 0, secondHandCode = 0;
    int offsetSign = 0;   // MNSZ_CB_SC index
    int offsetHours = 0, offsetMinutes = 0;
    bool operator==(const DialSettings&) const = default;
};
DialSettings dialSettingsFromRecord(const TjiemuProp& j, int a);
void storeDialSettings(TjiemuProp& j, int a, const DialSettings& s);

// A render's line fields without the dial's hand centre, and the hand centre
// (stored after the picture is saved).
void storeLineFields(TjiemuProp& j, int a, const LiveFields& fields);
void storeHandCentre(TjiemuProp& j, int a, const LiveFields& fields);

// The digital clock's and the countdown's strip length: the area's height
// inside its border.
void storeStripLength(TjiemuProp& j, int a);

// ---- the render -----------------------------------------------------------

// What a clock render takes from outside its panel, for area a of a program
// of the screen.
RenderEnv renderEnvFor(const TxianshipingProp& screen, const TjiemuProp& j, int a, int cardSeries, int browseMode,
                       int genMode, int dialHandsOff, qm::CivilDateTime now, const qm::LocaleFormats& locale);

struct ClockAreaRender {
    bool rendered = false;   // false for a kind other than 1, 2, 3
    QImage face;             // what the editor shows and the thumbnail is made from
    QImage saved;            // the work bitmap
    QImage browseCopy;       // the preview folder's copy (the saved picture unless the dial's hands differ)
    LiveFields fields;
};

// Renders clock area a of kind 1 (dial), 2 (digital) or 3 (countdown) from
// its record by the older series' chain or the PN_ chain, and stores into
// the record what the window stores around the same render, in the same
// order: the countdown's local date separator and (older series) its target,
// the digital clock's kept size, AreaPages = 1, the line fields, the dial's
// hand centre and hand settings, the strip length of the digital clock and
// the countdown. The PN_ chain also leaves the weekday names it drew in
// names. A countdown target that cannot be read throws qm::ConvertError
// after the separator was stored, as the window does. The screen's values
// the render needs travel in env (renderEnvFor).
ClockAreaRender renderClockAreaFromRecord(const TxianshipingProp& screen, TjiemuProp& j, int a, int kind, RenderChain chain,
                                          const RenderEnv& env, WeekdayNames& names,
                                          const qm::LocaleFormats& locale = qm::LocaleFormats::instance());

// The weekday names of the PN_ chain's last clock render (Monday first),
// which the next render starts from.
extern WeekdayNames PnWeekdayNames;

} // namespace qm::clockarea
