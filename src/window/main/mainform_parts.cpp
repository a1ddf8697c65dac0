#include "window/mainform.h"

#include "window/canvas/placement_parts.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

MainFormParts::MainFormParts()
    : docks(std::make_unique<DockParts>()),
      menus(std::make_unique<MenuParts>()),
      programPanel(std::make_unique<ProgramPanelParts>()),
      screenPanel(std::make_unique<ScreenPanelParts>()),
      placement(std::make_unique<PlacementParts>()),
      textPanel(std::make_unique<TextPanelParts>()),
      wordPanel(std::make_unique<WordPanelParts>()),
      clockPanels(std::make_unique<ClockPanelParts>()),
      mediaPanels(std::make_unique<MediaPanelParts>()),
      groupPanel(std::make_unique<GroupPanelParts>())
{
}

MainFormParts::~MainFormParts() = default;
