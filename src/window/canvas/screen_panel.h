#pragma once
// The screen panel: the area cells of the current program, their mouse handling and the area view.

#include "window/panel_base.h"

class ScreenPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
