#pragma once
// Running borders of programs and areas, their menus and the colour palettes.

#include "window/panel_base.h"

class BorderMenus : public PanelBase {
public:
    using PanelBase::PanelBase;
};
