#pragma once
// The picture, animation and colourful-text panels and their frame viewers.

#include "window/panel_base.h"

class MediaPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
