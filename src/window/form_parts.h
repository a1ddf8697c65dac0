#pragma once
// The main window's controls and panels. The controls are grouped in one
// parts struct per panel, each in a header of its own: a file includes the
// headers of the panels it uses, so a change to one panel's controls
// rebuilds that panel's files and its tests only. The panels (classes in
// the window folder of their subsystem) build their controls and hold their
// handlers; the main window keeps the menus, the docks and the wiring.

#include <memory>

struct DockParts;           // dock_parts.h: docks, trees, status bar
struct MenuParts;           // menu_parts.h: menus, toolbars and their items
struct ProgramPanelParts;   // canvas/program_panel_parts.h: JM_Panel, background, sound
struct ScreenPanelParts;    // canvas/screen_panel_parts.h: Ping, MainPanel, the area view, work images
struct PlacementParts;      // canvas/placement_parts.h: SP_X..SP_H, placement menus
struct TextPanelParts;      // text/text_panel_parts.h: WB_Panel, FENQU_Panel
struct WordPanelParts;      // text/word_panel_parts.h: TW_Panel, rich-text controls
struct ClockPanelParts;     // clockmedia/clock_panel_parts.h: MNSZ, SZSZ, DJS panels
struct MediaPanelParts;     // clockmedia/media_panel_parts.h: DH_Panel, TP_Panel
struct BackgroundParts;     // clockmedia/background_parts.h: background file, name and sound on JM_Panel
struct GroupPanelParts;     // groups/group_panel_parts.h: Panel37

class PlacementPanel;    // canvas/placement_panel.h: placement commands, X/Y/W/H edits
class PropertyPanel;     // canvas/property_panel.h: program and area property panels
class ScreenPanel;       // canvas/screen_panel.h: the area cells on the screen panel
class BorderMenus;       // canvas/border_menus.h: running borders, their menus and palettes
class TextPanel;         // text/text_panel.h: plain text areas
class WordPanel;         // text/word_panel.h: rich-text areas
class ClockPanel;        // clockmedia/clock_panel.h: clocks and countdowns
class MediaPanel;        // clockmedia/media_panel.h: picture, animation, colourful text, frame viewers
class BackgroundPanel;   // clockmedia/background_panel.h: program background and sound
class PreviewCommands;   // preview/preview_commands.h: static and dynamic preview
class LinkCommands;      // link/link_commands.h: ports, LAN search, hardware and device dialogs
class DownloadCommands;  // link/download_commands.h: download, USB export, group download
class GroupPanel;        // groups/group_panel.h: screen groups
class WindowHost;
struct MainFormParts;

// The panels, lowest window folder first (the order they are built in).
struct MainFormPanels {
    MainFormPanels();   // main/mainform_parts.cpp
    ~MainFormPanels();
    MainFormPanels(const MainFormPanels&) = delete;
    MainFormPanels& operator=(const MainFormPanels&) = delete;
    // Builds every panel for the window `host` from its parts (before its
    // controls exist): each panel keeps its own controls and the panels it calls.
    void create(WindowHost& host, MainFormParts& parts);

    std::unique_ptr<ScreenPanel> screen;
    std::unique_ptr<PlacementPanel> placement;
    std::unique_ptr<PropertyPanel> properties;
    std::unique_ptr<BorderMenus> borders;
    std::unique_ptr<TextPanel> text;
    std::unique_ptr<WordPanel> word;
    std::unique_ptr<ClockPanel> clock;
    std::unique_ptr<MediaPanel> media;
    std::unique_ptr<BackgroundPanel> background;
    std::unique_ptr<PreviewCommands> preview;
    std::unique_ptr<LinkCommands> link;
    std::unique_ptr<DownloadCommands> download;
    std::unique_ptr<GroupPanel> groups;
};

// The parts and panels, a base of TMAINForm rather than members: QWidget's
// destructor deletes the widgets after TMAINForm's members are gone, and a
// handler run while they go must still find its panel and its controls.
struct MainFormParts {
    MainFormParts();   // main/mainform_parts.cpp
    ~MainFormParts();
    MainFormParts(const MainFormParts&) = delete;
    MainFormParts& operator=(const MainFormParts&) = delete;

    std::unique_ptr<DockParts> docks;
    std::unique_ptr<MenuParts> menus;
    std::unique_ptr<ProgramPanelParts> programPanel;
    std::unique_ptr<ScreenPanelParts> screenPanel;
    std::unique_ptr<PlacementParts> placement;
    std::unique_ptr<TextPanelParts> textPanel;
    std::unique_ptr<WordPanelParts> wordPanel;
    std::unique_ptr<ClockPanelParts> clockPanels;
    std::unique_ptr<MediaPanelParts> mediaPanels;
    std::unique_ptr<BackgroundParts> backgroundPanel;
    std::unique_ptr<GroupPanelParts> groupPanel;

    MainFormPanels panels;
};
