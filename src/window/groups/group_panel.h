#pragma once
// The screen groups of multi-screen mode: the group tree and its panel.

#include "window/panel_base.h"

class GroupPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
