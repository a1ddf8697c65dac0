/*
 * Binds docks and menus by reference, so panels see whatever those owners hold later.
 */
#include "window/panel_base.h"

#include "window/form_parts.h"
#include "window/window_host.h"

PanelBase::PanelBase(WindowHost& windowHost, MainFormParts& window)
    : host(windowHost), docks(window.docks), menus(window.menus)
{
}

qm::Sender PanelBase::self() { return host.self(); }
