#pragma once
// Display words and the language tables built from them.
//
// Area types, border and background words, colour types, communication modes
// and clock fonts are stored in the records as the very words the lists show,
// and code recognises them by exact byte comparison with these strings. Every
// string holds GBK bytes. All of them are empty until initstring() first runs
// (the main window's first showing); code that runs earlier sees empty words.
// The one language in force is Simplified Chinese.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/record_slots.h"

// Area-type words; type n is AreaTypeNames[n].
extern std::string STypeMultiLine, STypeSingleLine, STypeSubtitle, STypeColorText, STypeImageText, STypePicture,
    STypeAnimation, STypeDigitalClock, STypeDialClock, STypeTimer, STypeWeather, STypeTempHumNoise,
    STypePicTextTable;
// Type given to an area with an empty type word; same text as STypeSingleLine.
extern std::string SSingleLineWord;
// AreaType of an area slot that holds no area.
extern std::string SNotSelected;

// Tree texts and default names.
extern std::string SScreen, SScreenSuffix, SProgram, SDefaultScreenName, SDefaultProgramName, SDefaultAreaName,
    SAreaNamePrefix;

// Colour captions.
extern std::string SRed, SGreen, SYellow, SBlue, SFuchsia, SAqua, SWhite, SRainbow, SAdvancedColor, SColorPerChar,
    SRedYellowGreen;

// Running borders: colours, modes and the no-border pattern name.
extern std::string SRedBorder, SGreenBorder, SYellowBorder, STriColorBorder, SBlueBorder, SFuchsiaBorder, SAquaBorder,
    SWhiteBorder, SRainbowBorder, SAdvancedBorder;
extern std::string SBorderStatic, SBorderBlinkCw, SBorderCw, SBorderBlinkCcw, SBorderCcw, SBorderFlash, SNoBorder;

// Border and background speeds.
extern std::string SSpeedFast, SSpeedMid, SSpeedSlow;

// Colour types of a screen.
extern std::string SMono, STwoColor, SThreeColor, SFourColor, SMonoGray, STwoColorGray, SPseudoColor, SFullColor;

// Communication modes; SComDefault has the text of SCom but is a string of its own.
extern std::string SCom, SComDefault, SLan, SGprs;

// Fonts, clock font choices and countdown unit labels.
extern std::string SDefaultFont, SThinWord, SBoldWord, SDays, SHours, SMinutes, SSeconds;

// Effect words (same texts as entries of EffectNames).
extern std::string SEffectScrollLeft, SEffectScrollRight, SRandom;

// Status and list captions.
extern std::string SLockMode, SFreeDragMode, SHideToolbar, SShowToolbar, SAreaSize, SAnonymous, SNotConnected,
    SBroadcast, SConnected;

// Messages (shown, never stored).
extern std::string SSelectProgram, SAreaLimitPrefix, SAreaLimitSuffix, SProgramLimitPrefix, SProgramLimitSuffix,
    SSelectItemToDelete, SConfirmDelete, SConfirmDeleteSuffix, SConfirmExit, SSaveOk, SSaveDocChanges, SFileReadError,
    SWrongPassword, SNoScreenFound, SScreenFoundAt, SNoComPort, SNotFound, SScreenNoSuffix, SScreenAddrPrefix,
    SNotConnectedSuffix, SComSendFailed, SImportStart, SImportDone, SDownloadingInfo, SDownloading, SDataPack;

// Area-type words by type number 1..13.
extern OneBased<std::string, 13> AreaTypeNames;
// Effect names by AreaEffect index: the names of the effect table's rows,
// then kEmptyEffectNames empty entries (an empty name is found at the first of
// them); set by setEffectNames(), empty before.
inline constexpr std::size_t kEmptyEffectNames = 2;
extern std::vector<std::string> EffectNames;
// Program background modes 1..12 in menu order.
extern OneBased<std::string, 12> BgModeCaptions;
// Weekday captions 1..6: Sunday, then Tuesday..Saturday (Monday has no entry).
extern OneBased<std::string, 6> WeekdayCaptions;
// Effects of the colourful-text editor, 0..39.
extern std::array<std::string, 40> ColorTextEffectNames;

// Values of EditMode (GBK; the last one is "键盘修改").
inline constexpr char kProgrammode[] = "Programmode";
inline constexpr char kKeymode[] = "keymode";
inline constexpr char kKeyEdit[] = "\xBC\xFC\xC5\xCC\xD0\xDE\xB8\xC4";

// Sets every word, BgModeCaptions, WeekdayCaptions, ColorTextEffectNames and
// AreaTypeNames. Each call assigns the same texts. The window's own part of
// this step (showing the add-area items TBXItem189 and TBXItem68) is done by
// the main window around this call.
void initstring();

// Fills EffectNames from the effect table (model/display_effects.h) (the
// language routine does this before initstring).
void setEffectNames();

// Empties every word and table again: the state before the first showing.
void clearVocabulary();

// Item lists of the main window's property lists, in order, GBK.
const std::vector<std::string>& WB_CB_ZTDX_items();    // font sizes of text areas (31)
const std::vector<std::string>& CB_Fanshi_items();     // the offered rows of the effect table, in its order
const std::vector<std::string>& clockFontItems();      // MNSZ_CB_ZT, MNSZ_RQ_ZT, SZSZ_CB_ZT
const std::vector<std::string>& clockFontSizeItems();  // MNSZ_CB_ZTDX, MNSZ_RQ_ZTDX, SZSZ_CB_ZTDX
const std::vector<std::string>& MNSZ_CB_369XZ_items(); // dial marks at 3, 6, 9, 12
const std::vector<std::string>& MNSZ_CB_ZDXZ_items();  // hour marks
const std::vector<std::string>& MNSZ_CB_FDXZ_items();  // minute marks
const std::vector<std::string>& SZSZ_GP_HXZ_items();   // digital clock layout
const std::vector<std::string>& JM_BFFS_items();       // program play mode
const std::vector<std::string>& CB_Shudu_items();      // effect and clear speeds (40, index 0 fastest)
const std::vector<std::string>& CB_QCFanshi_items();   // clear modes (27), index = AreaClearMode
const std::vector<std::string>& sound_items();         // period volumes "0" .. "10"
