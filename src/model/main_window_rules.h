#pragma once
// Rules of the main window that need no control: which connection controls a
// screen shows, the status texts of a screen, the hardware description a new
// project keeps, which file New writes, and how the language commands spell
// a screen's communication word. Texts are GBK; paths are native.

#include <cstdint>
#include <string>

#include "model/records.h"

// Whether a communication word means the LAN (the vocabulary word "网口").
bool isLanWord(const std::string& commMode);

// The connection controls for a screen's communication word.
struct LinkControlsState {
    bool serialList = false;    // Combo1, the serial ports
    bool foundList = false;     // ComboBox1, the cards found on the LAN
    bool groupDock = false;     // TBXDockablePanel1, the screens of the group
    int portPanelWidth = 0;     // status panel 4
    int serialPanelWidth = 0;   // status panel 5
    bool operator==(const LinkControlsState&) const = default;
};
LinkControlsState linkControlsFor(const std::string& commMode, int multiScreenMode);

// Status panels 0 to 4 for a screen.
struct ScreenStatusTexts {
    std::string size;     // "显示屏大小:" H "╳" W
    std::string colour;   // "颜色:" and the colour-type word
    std::string board;    // "单元板:" and the unit-board name
    std::string mode;     // the communication word
    std::string port;     // the serial port, empty for a LAN screen
};
ScreenStatusTexts screenStatusTexts(const TxianshipingProp& screen);

// The hardware description of a screen that New carries into the new
// project's screen 1.
struct KeptScreenSettings {
    std::string CommMode, ColorTypeText;
    std::int32_t ModuleType = 0, ColorType = 0, HeightIndex = 0, HeightDots = 0, WidthIndex = 0, WidthDots = 0;
    std::int32_t OePolarity = 0, DataPolarity = 0, CardFamily = 0, ScanClock = 0, MinOe = 0, GrayLevel = 0;
    std::int32_t RefreshRate = 0, GammaRed = 0, GammaGreen = 0, GammaBlue = 0, MoveStep = 0, HwReserved8 = 0;

    static KeptScreenSettings of(const TxianshipingProp& screen);
    void applyTo(TxianshipingProp& screen) const;
};

// The file New writes and what it records around it.
struct NewProjectFile {
    bool groupFile = false;        // the current group's file: show the group's file controls, note it in LedGroup.ini
    bool keepGroupName = false;    // CurGroupName stays (group file); otherwise it is emptied
    std::string projectFileName;   // also GroupFileName
    std::string projectDir;        // set only when setDir
    bool setDir = false;
};
// A LAN screen in group mode with a current group saves under the group's
// name; every other case saves as "PROJECT1.VMP" in the project folder, so a
// new project never replaces the file of the project that was open.
NewProjectFile newProjectFileFor(const std::string& commMode, int multiScreenMode, bool groupTreeHasNodes,
                                 const std::string& curGroupName);

// The word a language command gives screen 1 for the remembered word of the
// current screen: the GPRS word, the LAN word for "LAN", "网口" or "網口", the
// serial word for "COM" or "串口"; any other word leaves `current`.
std::string normalisedCommWord(const std::string& remembered, const std::string& current);
