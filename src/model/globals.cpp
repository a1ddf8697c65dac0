#include "model/globals.h"

#include "platform/gbk.h"

#include <stdexcept>

std::vector<TxianshipingProp> ScreenProps;
std::int32_t ScreenCount = 1;
std::int32_t CurScreenNo = 1, CurProgramNo = 1, CurAreaNo = 0;
std::string CurScreenName, CurProgramName, CurAreaName;
std::int32_t CurClockKind = 0;
std::int32_t ProgBorderWidth = 0;

std::string EditMode;
std::int32_t LockAreas = 0;
std::int32_t ToolbarShown = 1;
std::string CellMouseState, PanelMouseState;
std::int32_t InteractiveView = 1;
std::int32_t GifFrameCount = 0;
std::int32_t GifFrameIndex = 0;
std::int32_t SpacingEditArmed = 9;
std::int32_t AboutClickCount = 0;
std::int32_t CurAreaKind = 0;
std::int32_t TableRows = 0, TableColumns = 0, TableOuterBorderWidth = 0, TableInnerBorderWidth = 0;
std::uint32_t TableOuterBorderColor = 0, TableInnerBorderColor = 0;
std::int32_t ZoomBaseWidth = 0, ZoomBaseHeight = 0;
std::string ChosenBorderName;
std::int32_t SaveAsMode = 0;

std::int32_t GenMode = 0;
std::int32_t BrowseMode = 0;
std::int32_t PnExporting = 0;
std::int32_t DialHandsOff = 0;
std::string ExportTarget;
std::int32_t WriteParamFrame = 0;

std::int32_t CardSeries = 1;
std::int32_t UILanguage = 1;
std::int32_t MaxPrograms = 128;
std::int32_t MaxAreas = 8;
std::int32_t ProgramBlockSize = 8 * 293 + 96;

std::string SystemFilesDir, TemplateFilesDir, DocumentsDir, ProjectFilesDir;
std::string AppDrive, BmpWorkDir, BrowseDir;
std::string ProjectFileName, ProjectDir;
std::int32_t ProjectLoaded = 0;
std::string GroupFileName, CurGroupName;

std::string LocalUdpPort = "1200", CardUdpPort = "1201";
std::int32_t CompatSeries = 1, MultiScreenMode = 0, SkinChoiceShown = 1, ReceiveMode = 0, TextOffsetY = 0;
std::string BroadcastAddr = "255.255.255.255";
std::string SettingsPassword = "735";
std::string UserName;
std::array<Tit, kFoundCardSlots> FoundCards;
std::int32_t FoundCardCount = 0;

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
    RedMasks4 = {0x80, 0x20, 0x08, 0x02};
    GreenMasks4 = {0x40, 0x10, 0x04, 0x01};
    RedMasks2 = {0x80, 0x08};
    GreenMasks2 = {0x40, 0x04};
    BlueMasks2 = {0x20, 0x02};
    SpareMasks2 = {0x10, 0x01};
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

void resetGlobals()
{
    ScreenProps.clear();
    ScreenProps.resize(1);   // built in place: a screen record is megabytes, never a stack value
    ScreenCount = 1;
    CurScreenNo = 1;
    CurProgramNo = 1;
    CurAreaNo = 0;
    CurScreenName.clear();
    CurProgramName.clear();
    CurAreaName.clear();
    CurClockKind = 0;
    ProgBorderWidth = 0;
    EditMode = "Programmode";
    LockAreas = 0;
    ToolbarShown = 1;
    CellMouseState = "up";
    PanelMouseState = "up";
    InteractiveView = 1;
    GifFrameCount = 0;
    GifFrameIndex = 0;
    SpacingEditArmed = 9;
    AboutClickCount = 0;
    CurAreaKind = 0;
    TableRows = TableColumns = TableOuterBorderWidth = TableInnerBorderWidth = 0;
    TableOuterBorderColor = TableInnerBorderColor = 0;
    ZoomBaseWidth = ZoomBaseHeight = 0;
    ChosenBorderName.clear();
    SaveAsMode = 0;
    GenMode = 0;
    BrowseMode = 0;
    PnExporting = 0;
    DialHandsOff = 0;
    ExportTarget.clear();
    WriteParamFrame = 0;
    CardSeries = 1;
    UILanguage = 1;
    MaxPrograms = 128;
    MaxAreas = 8;
    ProgramBlockSize = MaxAreas * 293 + 96;
    ProjectLoaded = 0;
    CurGroupName.clear();
    LocalUdpPort = "1200";
    CardUdpPort = "1201";
    CompatSeries = 1;
    MultiScreenMode = 0;
    SkinChoiceShown = 1;
    ReceiveMode = 0;
    TextOffsetY = 0;
    BroadcastAddr = "255.255.255.255";
    SettingsPassword = "735";
    UserName.clear();
    FoundCardCount = 0;
    fillConstantTables();
}

TxianshipingProp& currentScreen()
{
    return ScreenProps.at(static_cast<std::size_t>(CurScreenNo - 1));
}

TjiemuProp& currentProgram()
{
    return currentScreen().Programs[CurProgramNo];
}

void resizeScreens(int n)
{
    if (n < 0)
        n = 0;
    ScreenProps.resize(static_cast<std::size_t>(n));
    ScreenCount = n;
}

void recordIndexOutOfRange(int index, int n)
{
    throw std::out_of_range("record index " + std::to_string(index) + " outside 1.." + std::to_string(n));
}
