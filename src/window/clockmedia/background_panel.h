#pragma once
// The program's background and sound.

#include "window/panel_base.h"

class BackgroundPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
