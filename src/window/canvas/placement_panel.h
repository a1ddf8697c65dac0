#pragma once
// The placement commands of the area menus and the position and size edits of the area panels.

#include "window/panel_base.h"

class PlacementPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
