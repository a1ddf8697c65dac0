#pragma once
// The base of the window's panels: the window they belong to (WindowHost)
// and the controls of every panel under the names the window's code uses
// (`placement->SP_X`, `screenPanel->Image1`); a panel includes the parts
// headers of the controls it touches.

#include "window/form_parts.h"
#include "window/window_host.h"

class PanelBase {
public:
    explicit PanelBase(WindowHost& windowHost)
        : host(windowHost),
          docks(windowHost.parts().docks),
          menus(windowHost.parts().menus),
          programPanel(windowHost.parts().programPanel),
          screenPanel(windowHost.parts().screenPanel),
          placement(windowHost.parts().placement),
          textPanel(windowHost.parts().textPanel),
          wordPanel(windowHost.parts().wordPanel),
          clockPanels(windowHost.parts().clockPanels),
          mediaPanels(windowHost.parts().mediaPanels),
          groupPanel(windowHost.parts().groupPanel),
          panels(windowHost.parts().panels)
    {
    }
    virtual ~PanelBase() = default;
    PanelBase(const PanelBase&) = delete;
    PanelBase& operator=(const PanelBase&) = delete;

protected:
    qm::Sender self() { return host.self(); }

    WindowHost& host;
    std::unique_ptr<DockParts>& docks;
    std::unique_ptr<MenuParts>& menus;
    std::unique_ptr<ProgramPanelParts>& programPanel;
    std::unique_ptr<ScreenPanelParts>& screenPanel;
    std::unique_ptr<PlacementParts>& placement;
    std::unique_ptr<TextPanelParts>& textPanel;
    std::unique_ptr<WordPanelParts>& wordPanel;
    std::unique_ptr<ClockPanelParts>& clockPanels;
    std::unique_ptr<MediaPanelParts>& mediaPanels;
    std::unique_ptr<GroupPanelParts>& groupPanel;
    // The other panels: a panel calls those of its own or a lower window
    // folder directly, those above it through the host.
    MainFormPanels& panels;
};
