/*
 * Creates the objects the main window is assembled from and ties their lifetime to two owners.
 * MainFormParts builds its parts in its constructor, so they exist before the panel objects that
 * receive them. MainFormPanels is filled later by create, which hands the same host and parts to
 * each object, so they work on shared widgets. Code that reaches through a panel pointer must
 * therefore run after create.
 */
#include "window/main/mainform.h"

#include "window/canvas/placement_parts.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/background_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

#include "window/canvas/border_menus.h"
#include "window/canvas/placement_panel.h"
#include "window/canvas/property_panel.h"
#include "window/canvas/screen_panel.h"
#include "window/clockmedia/background_panel.h"
#include "window/clockmedia/clock_panel.h"
#include "window/clockmedia/media_panel.h"
#include "window/groups/group_panel.h"
#include "window/link/download_commands.h"
#include "window/link/link_commands.h"
#include "window/preview/preview_commands.h"
#include "window/text/text_panel.h"
#include "window/text/word_panel.h"

// The members are initialised in the order the class declares them, whatever the order of this
// list. If one construction throws, the parts already made are freed.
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
      backgroundPanel(std::make_unique<BackgroundParts>()),
      groupPanel(std::make_unique<GroupPanelParts>())
{
}

// Deleting through unique_ptr needs the complete type, which the includes above supply here.
MainFormParts::~MainFormParts() = default;

MainFormPanels::MainFormPanels() = default;
MainFormPanels::~MainFormPanels() = default;

// A second call would replace the objects one by one and destroy the earlier ones, so pointers to
// them must not be kept across it.
void MainFormPanels::create(WindowHost& host, MainFormParts& parts)
{
    screen = std::make_unique<ScreenPanel>(host, parts);
    placement = std::make_unique<PlacementPanel>(host, parts);
    properties = std::make_unique<PropertyPanel>(host, parts);
    borders = std::make_unique<BorderMenus>(host, parts);
    text = std::make_unique<TextPanel>(host, parts);
    word = std::make_unique<WordPanel>(host, parts);
    clock = std::make_unique<ClockPanel>(host, parts);
    media = std::make_unique<MediaPanel>(host, parts);
    background = std::make_unique<BackgroundPanel>(host, parts);
    preview = std::make_unique<PreviewCommands>(host, parts);
    link = std::make_unique<LinkCommands>(host, parts);
    download = std::make_unique<DownloadCommands>(host, parts);
    groups = std::make_unique<GroupPanel>(host, parts);
}
