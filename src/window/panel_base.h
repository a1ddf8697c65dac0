#pragma once
// The base of the window's panels: the window they belong to (WindowHost)
// and the window's own controls every panel may use, the docks (trees,
// status bar) and the menus. Each panel keeps its own controls beside them
// (`placement->SP_X` in the placement panel) and the few sibling panels it
// calls, by name (`panels.screen`), picked from the window's parts in its
// constructor; another panel's controls it reaches only through that
// panel's methods.

#include <memory>

#include "platform/widgets/sender.h"

class WindowHost;
struct DockParts;
struct MenuParts;
struct MainFormParts;

class PanelBase {
public:
    // `window` is the window's parts, read only while the panel is made.
    PanelBase(WindowHost& windowHost, MainFormParts& window);
    virtual ~PanelBase() = default;
    PanelBase(const PanelBase&) = delete;
    PanelBase& operator=(const PanelBase&) = delete;

protected:
    qm::Sender self();

    WindowHost& host;
    std::unique_ptr<DockParts>& docks;
    std::unique_ptr<MenuParts>& menus;
};
