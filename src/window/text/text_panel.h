#pragma once
// The text panel of plain text areas.

#include "window/panel_base.h"

class TextPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
