#pragma once
// The link commands: serial ports and LAN search, the card commands, hardware settings and the device dialogs.

#include "window/panel_base.h"

class LinkCommands : public PanelBase {
public:
    using PanelBase::PanelBase;
};
