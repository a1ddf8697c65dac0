/*
 * Holds the shared working state and brings it back to its start-up values. One macro list is
 * expanded twice, into the definitions and into the assignments of resetGlobals(), so the two
 * cannot drift apart. Until resetGlobals() first runs, ScreenCount is already 1 while ScreenProps
 * is empty, so currentScreen() throws unless a screen has been made some other way. The selection
 * numbers count from 1, and currentProgram() goes through currentScreen() to reach its record.
 */
#include "model/globals.h"

#include "model/series.h"
#include "platform/gbk.h"

#include <stdexcept>

// Every global that start-up sets back, with its start-up value: the one
// list both the definitions and resetGlobals() read.
#define QM_RESET_GLOBALS(X) \
    X(std::int32_t, ScreenCount, 1) \
    X(std::int32_t, CurScreenNo, 1) \
    X(std::int32_t, CurProgramNo, 1) \
    X(std::int32_t, CurAreaNo, 0) \
    X(std::string, CurScreenName, std::string()) \
    X(std::string, CurProgramName, std::string()) \
    X(std::string, CurAreaName, std::string()) \
    X(std::int32_t, CurClockKind, 0) \
    X(std::int32_t, ProgBorderWidth, 0) \
    X(std::string, EditMode, "Programmode") \
    X(std::int32_t, LockAreas, 0) \
    X(std::int32_t, ToolbarShown, 1) \
    X(std::string, CellMouseState, "up") \
    X(std::string, PanelMouseState, "up") \
    X(std::int32_t, InteractiveView, 1) \
    X(std::int32_t, GifFrameCount, 0) \
    X(std::int32_t, GifFrameIndex, 0) \
    X(std::int32_t, SpacingEditArmed, 9) \
    X(std::int32_t, AboutClickCount, 0) \
    X(std::int32_t, CurAreaKind, 0) \
    X(std::int32_t, TableRows, 0) \
    X(std::int32_t, TableColumns, 0) \
    X(std::int32_t, TableOuterBorderWidth, 0) \
    X(std::int32_t, TableInnerBorderWidth, 0) \
    X(std::uint32_t, TableOuterBorderColor, 0) \
    X(std::uint32_t, TableInnerBorderColor, 0) \
    X(std::int32_t, ZoomBaseWidth, 0) \
    X(std::int32_t, ZoomBaseHeight, 0) \
    X(std::string, ChosenBorderName, std::string()) \
    X(std::int32_t, SaveAsMode, 0) \
    X(std::vector<std::int32_t>, LineStarts, std::vector<std::int32_t>{1}) \
    X(std::int32_t, BlockOffsetX, 0) \
    X(std::int32_t, GenMode, 0) \
    X(std::int32_t, BrowseMode, 0) \
    X(std::int32_t, PnExporting, 0) \
    X(std::int32_t, DialHandsOff, 0) \
    X(std::string, ExportTarget, std::string()) \
    X(std::int32_t, WriteParamFrame, 0) \
    X(std::int32_t, CardSeries, kStartSeries) \
    X(std::int32_t, UILanguage, 1) \
    X(std::int32_t, MaxPrograms, seriesLimits(kStartSeries).maxPrograms) \
    X(std::int32_t, MaxAreas, seriesLimits(kStartSeries).editorAreas) \
    X(std::int32_t, ProgramBlockSize, programBlockSize(seriesLimits(kStartSeries).editorAreas)) \
    X(std::int32_t, ProjectLoaded, 0) \
    X(std::string, CurGroupName, std::string()) \
    X(std::string, LocalUdpPort, "1200") \
    X(std::string, CardUdpPort, "1201") \
    X(std::int32_t, CompatSeries, 1) \
    X(std::int32_t, MultiScreenMode, 0) \
    X(std::int32_t, SkinChoiceShown, 1) \
    X(std::int32_t, ReceiveMode, 0) \
    X(std::int32_t, TextOffsetY, 0) \
    X(std::string, BroadcastAddr, "255.255.255.255") \
    X(std::string, SettingsPassword, "735") \
    X(std::string, UserName, std::string()) \
    X(std::int32_t, FoundCardCount, 0)

namespace {
// The list above can name this constant before its definition, because a macro body is looked up
// only where it is expanded, further down.
constexpr std::int32_t kStartSeries = 1;
}

#define QM_DEFINE_GLOBAL(type, name, value) type name = value;
QM_RESET_GLOBALS(QM_DEFINE_GLOBAL)
#undef QM_DEFINE_GLOBAL

// Set by start-up (folders), by a load or save (files) and by a search.
std::vector<TxianshipingProp> ScreenProps;
std::string SystemFilesDir, TemplateFilesDir, DocumentsDir, ProjectFilesDir;
std::string AppDrive, BmpWorkDir, BrowseDir;
std::string ProjectFileName, ProjectDir;
std::string GroupFileName;
std::array<Tit, kFoundCardSlots> FoundCards;

std::uint8_t BorderMask1 = 0xFF;
std::uint8_t BorderMask2 = 0xFF;

std::array<std::uint8_t, 8> BitMasks8{};
std::array<std::uint8_t, 4> RedMasks4{}, GreenMasks4{};
std::array<std::uint8_t, 2> RedMasks2{}, GreenMasks2{}, BlueMasks2{}, SpareMasks2{};
std::array<std::uint8_t, 8> PlaneMasks8{};
std::array<std::int32_t, 9> BoardHeights{}, BoardWidths{};
std::array<std::uint32_t, 40> PaletteColors{};

void fillConstantTables()
{
    BitMasks8 = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    // Red and green alternate through the byte: these masks add up to 0xAA and the green ones to
    // 0x55, so together they cover each bit once.
    RedMasks4 = {0x80, 0x20, 0x08, 0x02};
    GreenMasks4 = {0x40, 0x10, 0x04, 0x01};
    RedMasks2 = {0x80, 0x08};
    GreenMasks2 = {0x40, 0x04};
    BlueMasks2 = {0x20, 0x02};
    SpareMasks2 = {0x10, 0x01};
    // Lowest bit first, the reverse of BitMasks8: entry 3 is 0x08 here and 0x10 there.
    PlaneMasks8 = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    BoardHeights = {32, 16, 16, 16, 8, 16, 24, 16, 16};
    BoardWidths = {64, 32, 32, 64, 16, 32, 48, 32, 32};
    PaletteColors = {
        0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
        0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
        0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x969696,
        0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
        0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
    };
}

// Folders, project file names, FoundCards and the border masks are not in the list and keep their
// values. FoundCardCount does return to 0, so old entries may remain beyond the count.
void resetGlobals()
{
    // Without this, resize(1) would keep the old screen 1 with its contents.
    ScreenProps.clear();
    ScreenProps.resize(1);   // built in place: a screen record is megabytes, never a stack value
#define QM_RESET_GLOBAL(type, name, value) name = value;
    QM_RESET_GLOBALS(QM_RESET_GLOBAL)
#undef QM_RESET_GLOBAL
    fillConstantTables();
}

TxianshipingProp& currentScreen()
{
    // A screen number of 0 becomes -1, which as a size_t lies beyond any vector, so at() throws
    // std::out_of_range.
    return ScreenProps.at(static_cast<std::size_t>(CurScreenNo - 1));
}

TjiemuProp& currentProgram()
{
    return currentScreen().Programs[CurProgramNo];
}

// CurScreenNo is left alone: with screen 3 selected, resizeScreens(2) makes currentScreen() throw
// until the selection moves. Growing may reallocate, so references to screens taken earlier must
// not be used afterwards.
void resizeScreens(int n)
{
    // Cast to size_t, a negative count would ask for an enormous vector.
    if (n < 0)
        n = 0;
    ScreenProps.resize(static_cast<std::size_t>(n));
    // Assigned after the resize, so the count keeps its old value if that throws.
    ScreenCount = n;
}

// Does not return. Project loading and saving catch the exception and report a failed result;
// index 33 with n 32 reads "record index 33 outside 1..32".
void recordIndexOutOfRange(int index, int n)
{
    throw std::out_of_range("record index " + std::to_string(index) + " outside 1.." + std::to_string(n));
}
