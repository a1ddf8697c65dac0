#pragma once
// The screen, program and area records that hold a whole project in memory.
//
// One TxianshipingProp per screen holds 128 program slots (TjiemuProp); a
// program holds its 32 areas as parallel per-area fields. Every number is
// 1-based: program slots 1..128, area elements 1..32. OneBased and PerArea
// check every index and throw std::out_of_range instead of touching foreign
// memory. A screen's program slots are made when first used (SlotsOnDemand),
// and a program's per-area fields keep their values in pieces made when an
// area is first used (PerArea): a loaded program of up to 8 areas takes
// about 9 KB, one of 32 areas about 27 KB, and a screen costs what its
// programs hold.
//
// Texts are GBK byte strings (std::string), exactly as the project file holds
// them. Fields marked "scratch" belong to the image builders and are neither
// saved nor copied.

#include <array>
#include <cstdint>
#include <string>

#include "model/record_slots.h"

constexpr int kProgramSlots = 128;
// The most screens a project holds (the hardware dialog's limit); the
// project loader refuses a file that declares more.
constexpr int kScreenSlots = 128;

struct TjiemuProp {
    // Made in records.cpp, where the per-area fields' members are at hand.
    TjiemuProp() = default;
    TjiemuProp(const TjiemuProp&);
    TjiemuProp(TjiemuProp&&);
    TjiemuProp& operator=(const TjiemuProp&);
    TjiemuProp& operator=(TjiemuProp&&);
    ~TjiemuProp();

    AreaBlocks AreaPieceBlocks;   // first: freed after the per-area fields, whose pieces it may hold
    std::string ScreenName;
    std::int32_t ProgramNo = 0;
    std::int32_t Reserved1 = 0;
    std::string ProgramName;
    std::string DisplayName;
    std::int32_t PnReserved1 = 0, PnFirstImageAddr = 0, PnReserved2 = 0;   // scratch
    OneBased<std::int32_t, 2> PnReserved3;                                   // scratch
    std::int32_t PnSoundAddr = 0, PnSoundLength = 0;                         // scratch
    std::string StartDate, EndDate;
    OneBased<std::int32_t, 3> StartYMD, EndYMD;                              // derived
    std::int32_t PlaySeconds = 0;
    std::int32_t TimedPlay = 0;
    std::int32_t PeriodCount = 0;
    OneBased<std::int32_t, 7> Weekdays;
    OneBased<std::string, 5> PeriodStart, PeriodEnd;
    OneBased<std::int32_t, 5> PeriodVolume;
    std::int32_t Reserved2 = 0;
    std::string BackgroundFile, SoundFile;
    std::int32_t Reserved3 = 0;
    std::int32_t PnBackgroundAddr = 0;                                       // scratch
    OneBased<std::int32_t, 2> PnReserved4;                                   // scratch
    std::string BackgroundStyle;
    std::int32_t BackgroundFrames = 0;
    std::string BackgroundMode;
    std::string BackgroundSpeed;
    std::string BackgroundColor;
    std::int32_t PnReserved5 = 0;                                            // scratch
    std::int32_t AreaCount = 0;
    std::int32_t PnBorderBlocks = 0, PnRegionBlockAddr = 0, PnBorderBlockAddr = 0, PnDataAddr = 0; // scratch
    std::int32_t FlashStartPage = 0, FlashEndPage = 0;                       // scratch

    // Per-area arrays, first group.
    PerArea<std::int32_t> AreaX, AreaY, AreaWidth, AreaHeight;
    PerArea<std::string> AreaType;
    PerArea<std::string> AreaName;
    PerArea<std::int32_t> AreaNo;
    PerArea<std::int32_t> AreaEffect;
    PerArea<std::int32_t> AreaEffectScratch;                                 // scratch
    PerArea<std::int32_t> AreaSpeed, AreaStay, AreaClearMode, AreaClearSpeed;
    PerArea<std::string> AreaText, AreaFontName;
    PerArea<std::int32_t> AreaFontSize, AreaBackground, AreaColor, AreaAlign;
    PerArea<std::string> AreaFile;
    PerArea<std::int32_t> AreaStripLength, AreaMinuteHandColor, AreaHandX, AreaHandY;
    PerArea<std::int32_t> AreaSecondHandColor, AreaSecondHandWidth;
    PerArea<std::int32_t> AreaTargetYear, AreaTargetMonth;
    PerArea<std::int32_t> AreaDateFormat, AreaYearX, AreaDateY, AreaMonthX, AreaDayX;
    PerArea<std::int32_t> AreaDateDigitH, AreaDateDigitW;
    PerArea<std::int32_t> AreaWeekFormat, AreaWeekX, AreaWeekY, AreaWeekDigitH, AreaWeekDigitW;
    PerArea<std::int32_t> AreaTimeFormat, AreaHourX, AreaTimeY, AreaMinuteX, AreaSecondX;
    PerArea<std::int32_t> AreaTimeDigitH, AreaTimeDigitW;
    PerArea<std::int32_t> AreaHalfWidth, AreaOffsetHours, AreaOffsetMinutes;
    PerArea<std::int32_t> AreaPages;
    PerArea<std::int32_t> GenAreaValue;                                      // scratch: first flash page of the area
    PerArea<std::uint8_t> GenAreaFlags;                                      // scratch: edge mask of the area
    PerArea<std::int32_t> AreaBold, AreaItalic, AreaUnderline;
    PerArea<std::string> AreaDateFont;
    PerArea<std::int32_t> AreaKeepSize, AreaReserved1;
    PerArea<std::int32_t> AreaDateColor, AreaTimeColor, AreaWeekColor;
    PerArea<std::int32_t> AreaMultiLine;
    PerArea<std::int32_t> AreaMark369Shape, AreaMark369Size, AreaMark369Color;
    PerArea<std::int32_t> AreaHourMarkShape, AreaHourMarkSize, AreaHourMarkColor;
    PerArea<std::int32_t> AreaMinuteMarkShape, AreaMinuteMarkSize, AreaMinuteMarkColor;
    OneBased<PerArea<std::int32_t>, 2> AreaReserved2;
    PerArea<std::int32_t> AreaAnimSpeed;
    PerArea<std::string> AreaTargetDate, AreaTargetTime;
    PerArea<std::int32_t> AreaShowUnits;
    OneBased<PerArea<std::int32_t>, 2> AreaReserved3;
    PerArea<std::int32_t> AreaShowDays, AreaShowHours, AreaShowMinutes, AreaShowSeconds;
    PerArea<std::string> AreaDayLabel, AreaHourLabel, AreaMinuteLabel, AreaSecondLabel;

    // Program running border.
    std::string BorderName;
    std::string BorderAction;
    std::int32_t BorderHeight = 0;
    std::int32_t BorderLength = 0;
    std::string BorderSpeed, BorderColor;
    OneBased<std::int32_t, 4> PnBorderPieces;                                // scratch

    // Per-area arrays, second group: the area running border.
    PerArea<std::string> AreaBorderName;
    PerArea<std::string> AreaBorderAction;
    PerArea<std::int32_t> AreaBorderHeight, AreaBorderLength;
    PerArea<std::string> AreaBorderSpeed, AreaBorderColor;
};

struct TxianshipingProp {
    OneBased<std::int32_t, 4> IpAddr, Gateway, SubnetMask;
    std::int32_t PnDataPackets = 0, PnPropPackets = 0, PnScreenPackets = 0;  // scratch
    std::int32_t PnLastPacketLen = 0, PacketSize = 0, PnStuffedLen = 0;      // scratch
    std::int32_t HwReserved1 = 0;
    std::int32_t CardFamily = 0;
    std::int32_t CommModeIndex = 0;
    std::string ColorTypeText;
    std::int32_t ColorType = 0;                                              // not saved
    std::int32_t ScanClock = 0;
    std::int32_t GrayLevel = 0;
    std::int32_t HwReserved2 = 0;
    std::int32_t MoveStep = 0;
    std::int32_t HwReserved3 = 0, HwReserved4 = 0;
    std::int32_t HeightDots = 0;
    std::int32_t HeightIndex = 0;
    std::int32_t WidthDots = 0;
    std::int32_t WidthIndex = 0;
    std::int32_t GenScratch = 0;                                             // scratch
    OneBased<std::int32_t, 3> HwReserved5;                                   // not saved
    std::int32_t HwReserved6 = 0;
    std::int32_t DataPolarity = 0, OePolarity = 0;
    std::int32_t MinOe = 0;
    std::int32_t ModuleType = 0;
    OneBased<std::int32_t, 4> HwReserved7;                                   // not saved
    std::int32_t DayBrightness = 0, NightBrightness = 0;
    std::int32_t DayStartHour = 0, DayStartMinute = 0, NightStartHour = 0, NightStartMinute = 0;
    std::int32_t PowerOnHour = 0, PowerOnMinute = 0, PowerOffHour = 0, PowerOffMinute = 0;
    OneBased<std::int32_t, 12> HwTable;
    std::int32_t GammaRed = 0, GammaGreen = 0, GammaBlue = 0;
    std::int32_t HwReserved8 = 0, HwReserved9 = 0, HwReserved10 = 0, HwReserved11 = 0;
    std::int32_t CardAddress = 0;
    OneBased<std::int32_t, 2> HwReserved12;
    std::int32_t ProgramCount = 0;
    std::int32_t HwReserved13 = 0;
    std::string ScreenName;
    std::string Description;                                                 // not saved
    OneBased<std::int32_t, 4> HwReserved14;                                  // not saved
    std::int32_t HwReserved17 = 0, HwReserved18 = 0;                         // not saved
    OneBased<std::int32_t, 2> HwReserved15;                                  // not saved
    std::int32_t ReadBack11 = 0;
    std::string UsbImportCode;
    std::string ComPort;
    std::int32_t BaudRate = 0;
    std::int32_t RefreshRate = 0;
    std::int32_t LumaThreshold = 0;
    std::string CommMode;
    OneBased<std::int32_t, 3> HwReserved16;
    std::string Password;
    std::string UserNameText;
    OneBased<std::int32_t, 3> ReadBack12;
    std::int32_t DataPages = 0;
    OneBased<std::int32_t, kProgramSlots> PlayOrder;
    OneBased<std::int32_t, kProgramSlots> ProgramFlags;
    std::int32_t StorageMedium = 0;                                          // not saved
    std::string ScanFile;
    std::int32_t VoiceEnabled = 0;
    SlotsOnDemand<TjiemuProp, kProgramSlots> Programs;
};

// One controller card found by the LAN search.
struct Tit {
    std::int32_t Address = 0;
    std::string CardId;
    std::string CardName;
    std::string GroupName;
    std::array<std::uint8_t, 2> GroupNo{};
    std::int32_t HttpPort = 0;
    std::array<std::uint8_t, 4> Ip{};
    std::int32_t LoginNo = 0;
    std::string Model;
    std::string MyIp;
    std::int32_t TcpPort = 0;
};
