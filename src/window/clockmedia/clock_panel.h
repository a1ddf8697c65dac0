#pragma once
// The panels of dial clocks, digital clocks and countdowns.

#include "window/panel_base.h"

class ClockPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
