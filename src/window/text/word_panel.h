#pragma once
// The word panel of rich-text areas (picture-text tables, image-text, subtitles).

#include "window/panel_base.h"

class WordPanel : public PanelBase {
public:
    using PanelBase::PanelBase;
};
