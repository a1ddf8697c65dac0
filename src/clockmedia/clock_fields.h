#pragma once
// The X fields of a date, weekday or time line by the format tables and the
// live-digit position rule, shared by the digital clock and the dial.

#include "clockmedia/clock_positions.h"

namespace qm::clockarea {

enum class LiveLine { Date, Week, Time };

// The editor's chain (older series), line drawn from x0 with its top at y:
// each field is the rule at x0 + offset x Q; a field the format lacks is 0.
// A format number outside the table leaves the fields alone; the weekday of
// "Mon" too.
void storeOlderXs(LiveFields& f, LiveLine line, int formatNo, int x0, int y, int Q, const ScreenPlace& place);

// The PN_ chain, line starting at startX with its top at y: each field is
// the PN_ chain's rule at startX + the cells in front of it; a field the
// format lacks gets the rule at x = 0 on that row. Same exceptions as above.
void storePnXs(LiveFields& f, LiveLine line, int formatNo, int startX, int y, int s, int d,
               const ScreenPlace& place);

} // namespace qm::clockarea
