#include "window/panel_base.h"

#include "window/form_parts.h"

PanelBase::PanelBase(WindowHost& windowHost, MainFormParts& window)
    : host(windowHost), docks(window.docks), menus(window.menus)
{
}
