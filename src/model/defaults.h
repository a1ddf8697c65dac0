#pragma once
// Default values of screens, programs and areas: the only place where they
// are written. The words they store are the vocabulary strings in force at
// the moment of the call, so a call before initstring() stores empty words.
//
// Screens are 1-based numbers into ScreenProps; a number outside
// 1..ScreenProps.size() throws std::out_of_range, as do program and area
// numbers outside their slots.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/records.h"
#include "platform/locale_formats.h"

// Screen s's record (ScreenProps element s-1); throws std::out_of_range.
TxianshipingProp& screenAt(int s);

// The file name that stands for "no file": AppDrive followed by "321123.bmp".
std::string placeholderFileName();

// Year, month and day of a date text read with the locale's date conversion;
// 0, 0, 0 when the locale cannot read it.
void setYmd(OneBased<std::int32_t, 3>& ymd, std::string_view dateText);

// Screen s: every screen field, CardSeries := 1, then program 1..ProgramCount
// (each made current before it is initialised). Leaves CurProgramNo at the
// last program initialised.
void chushihuaxianshiping(int s);
// The start-up form: chushihuaxianshiping(s), then program 1 once more;
// leaves CurProgramNo = 1.
void xitongchushihuaxianshiping(int s);
// Program slot p of screen s. The area slots are left alone.
void chushihuajiemu(int s, int p);

// Area a of program p of screen s, one initialiser per family of area kinds.
void chushihuafenqu(int s, int p, int a);          // text kinds
void chushihuadonghua(int s, int p, int a);        // picture, animation, colourful text
void chushihuashuzishizhong(int s, int p, int a);  // digital clock
void chushihuamonishizhong(int s, int p, int a);   // dial clock
void chushihuadaojishi(int s, int p, int a);       // countdown

// Initialises area a with the initialiser of the area kind named by the type
// word. Returns false, touching nothing, for a word that names no kind
// (weather, temperature, "没有选用", an empty or unknown word).
bool initAreaForType(int s, int p, int a, const std::string& typeWord);

// The same day one year ahead; 29 February becomes 28 February (and any day
// past the end of its month in the next year becomes that month's last day).
qm::CivilDate oneYearAhead(qm::CivilDate today);

// The countdown picker's start text: the day one year ahead (oneYearAhead) as
// year, two-digit month and two-digit day joined by the separator.
std::string countdownTargetText(qm::CivilDate today, char separator);

// The date the countdown picker starts on. For each of '-', '.', '/' that
// today's short date text contains, the target text joined with it is read
// with the locale's date conversion; the last one read wins. When none can be
// read the result is oneYearAhead(today). Never throws.
qm::CivilDate countdownPickerDate(const qm::LocaleFormats& formats = qm::LocaleFormats::instance());
