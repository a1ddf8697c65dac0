#pragma once
// The link commands: ports and LAN search, download, USB export, hardware and device dialogs, group download.

#include "window/panel_base.h"

class LinkCommands : public PanelBase {
public:
    using PanelBase::PanelBase;
};
