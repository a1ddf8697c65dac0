#pragma once
// The program and area property panels: play mode, timed play, effects, filled from the records.

#include "window/panel_base.h"

class PropertyPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
