#pragma once
// The static preview of the area view and the dynamic preview of a program.

#include "window/panel_base.h"

class PreviewCommands : public PanelBase {
public:
    using PanelBase::PanelBase;
};
