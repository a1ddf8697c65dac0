#pragma once
// The download to the current screen, the USB export and the group download of multi-screen mode.

#include "window/panel_base.h"

class DownloadCommands : public PanelBase {
public:
    using PanelBase::PanelBase;
};
