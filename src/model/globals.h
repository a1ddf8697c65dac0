#pragma once
// The working state shared by every subsystem: the project container, the
// current selection, editing and generation modes, the controller series and
// its limits, folders and file names, network settings and constant tables.
// GUI thread only. Texts are GBK byte strings.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"

// Project and selection.
extern std::vector<TxianshipingProp> ScreenProps;   // element s-1 is screen s
extern std::int32_t ScreenCount;
extern std::int32_t CurScreenNo, CurProgramNo, CurAreaNo;
extern std::string CurScreenName, CurProgramName, CurAreaName;
extern std::int32_t CurClockKind;
extern std::int32_t ProgBorderWidth;

// Editing state.
extern std::string EditMode;            // "Programmode", "keymode" or "键盘修改" (GBK)
extern std::int32_t LockAreas;
extern std::int32_t ToolbarShown;
extern std::string CellMouseState, PanelMouseState;
extern std::int32_t InteractiveView;
// Frames of the picture or GIF split last, and the frame a viewer chose.
extern std::int32_t GifFrameCount;
extern std::int32_t GifFrameIndex;
extern std::int32_t SpacingEditArmed;
extern std::int32_t AboutClickCount;
// The last confirmed choice of the insert-table dialog.
extern std::int32_t TableRows, TableColumns, TableOuterBorderWidth, TableInnerBorderWidth;
extern std::uint32_t TableOuterBorderColor, TableInnerBorderColor;   // 0x00BBGGRR
// The kind of area an editor window works on (8: the colourful-text editor).
extern std::int32_t CurAreaKind;
extern std::int32_t ZoomBaseWidth, ZoomBaseHeight;
extern std::string ChosenBorderName;
extern std::int32_t SaveAsMode;         // 9 while Save As writes
// What the editor's last text rendering laid out, overwritten by every one.
// LineStarts[0] is 1; entry k is the 1-based byte index at which line k
// starts (one past the last line's end for the final entry). It grows with
// the text instead of stopping at 1,024 lines.
extern std::vector<std::int32_t> LineStarts;
// Left offset of the most recent centred full line of a plain text.
extern std::int32_t BlockOffsetX;

// Generation modes.
extern std::int32_t GenMode;
extern std::int32_t BrowseMode;
extern std::int32_t PnExporting;
extern std::int32_t DialHandsOff;
extern std::string ExportTarget;
extern std::int32_t WriteParamFrame;

// Controller series, language and limits.
extern std::int32_t CardSeries;
extern std::int32_t UILanguage;
extern std::int32_t MaxPrograms;
extern std::int32_t MaxAreas;
extern std::int32_t ProgramBlockSize;

// Folders and files. Native host paths (see platform/data_root.h).
extern std::string SystemFilesDir, TemplateFilesDir, DocumentsDir, ProjectFilesDir;
extern std::string AppDrive, BmpWorkDir, BrowseDir;
extern std::string ProjectFileName, ProjectDir;
extern std::int32_t ProjectLoaded;
extern std::string GroupFileName, CurGroupName;

// Settings and network.
extern std::string LocalUdpPort, CardUdpPort;
extern std::int32_t CompatSeries, MultiScreenMode, SkinChoiceShown, ReceiveMode, TextOffsetY;
extern std::string BroadcastAddr;
extern std::string SettingsPassword;
extern std::string UserName;
constexpr int kFoundCardSlots = 2501;
extern std::array<Tit, kFoundCardSlots> FoundCards;
extern std::int32_t FoundCardCount;

// Bit masks of the program border thickness, read by the classic generator
// (set whenever a program border thickness is applied).
extern std::uint8_t BorderMask1, BorderMask2;

// Constant tables.
extern std::array<std::uint8_t, 8> BitMasks8;
extern std::array<std::uint8_t, 4> RedMasks4, GreenMasks4;
extern std::array<std::uint8_t, 2> RedMasks2, GreenMasks2, BlueMasks2, SpareMasks2;
extern std::array<std::uint8_t, 8> PlaneMasks8;
extern std::array<std::int32_t, 9> BoardHeights, BoardWidths;   // by ModuleType 0..8
extern std::array<std::uint32_t, 40> PaletteColors;            // 0x00BBGGRR

// Fills the constant tables (the main window's creation does this once).
void fillConstantTables();

// Resets every global to its start-up value (used by start-up and by tests).
void resetGlobals();

// The current screen and program records (CurScreenNo/CurProgramNo).
TxianshipingProp& currentScreen();
TjiemuProp& currentProgram();

// Resizes ScreenProps to n screens: keeps 1..n, new ones zero-filled.
void resizeScreens(int n);
