#pragma once
// The program panel filled from a program record, as a program selection
// fills it: weekdays, dates (stored back with the locale's separator), the
// timed-play box (set as the operator would, so its handler runs), play
// mode, period times and volumes. The generation chain leaves the period
// count alone.

#include "model/records.h"

class TMAINForm;

void fillProgramPanel(TMAINForm& f, TjiemuProp& p, bool withPeriodCount);
