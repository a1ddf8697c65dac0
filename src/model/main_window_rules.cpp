/*
 * Works out what the main window should show or write and returns it as plain values; the caller
 * applies them. Whether the communication word means the LAN decides the connection controls, the
 * port text and the file of a new project. Of the global state only ProjectFilesDir is read, and
 * none is changed.
 */
#include "model/main_window_rules.h"

#include "model/copies.h"
#include "model/globals.h"
#include "model/stored_names.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

// An exact comparison of GBK bytes: "LAN" or the traditional spelling gives false here, though
// normalisedCommWord() recognises both.
bool isLanWord(const std::string& commMode)
{
    static const std::string lan = G("网口");
    return commMode == lan;
}

// Exactly one of the serial list, the found-card list and the group dock is on. Any word other
// than the LAN one, even an empty one, gives the serial list.
LinkControlsState linkControlsFor(const std::string& commMode, int multiScreenMode)
{
    LinkControlsState s;
    if (!isLanWord(commMode)) {
        s.serialList = true;
        s.serialPanelWidth = 60;
        return s;
    }
    s.groupDock = multiScreenMode > 0;
    s.foundList = !s.groupDock;
    s.portPanelWidth = 120;
    return s;
}

ScreenStatusTexts screenStatusTexts(const TxianshipingProp& screen)
{
    ScreenStatusTexts t;
    // Height comes before width: a screen 16 dots high and 64 wide reads 16╳64.
    t.size = G("显示屏大小:") + std::to_string(screen.HeightDots) + G("╳") + std::to_string(screen.WidthDots);
    t.colour = G("颜色:") + screen.ColorTypeText;
    std::string board;
    qiudanyuanbang(screen.ModuleType, board);
    t.board = G("单元板:") + board;
    t.mode = screen.CommMode;
    if (!isLanWord(screen.CommMode))
        t.port = screen.ComPort;
    return t;
}

// Copies by value, so the result outlives the record it came from. A field added here must be
// added to applyTo() too; one set only there would overwrite the screen's value with the default.
KeptScreenSettings KeptScreenSettings::of(const TxianshipingProp& s)
{
    KeptScreenSettings k;
    k.CommMode = s.CommMode;
    k.ModuleType = s.ModuleType;
    k.ColorType = s.ColorType;
    k.ColorTypeText = s.ColorTypeText;
    k.HeightIndex = s.HeightIndex;
    k.HeightDots = s.HeightDots;
    k.WidthIndex = s.WidthIndex;
    k.WidthDots = s.WidthDots;
    k.OePolarity = s.OePolarity;
    k.DataPolarity = s.DataPolarity;
    k.CardFamily = s.CardFamily;
    k.ScanClock = s.ScanClock;
    k.MinOe = s.MinOe;
    k.GrayLevel = s.GrayLevel;
    k.RefreshRate = s.RefreshRate;
    k.GammaRed = s.GammaRed;
    k.GammaGreen = s.GammaGreen;
    k.GammaBlue = s.GammaBlue;
    k.MoveStep = s.MoveStep;
    k.HwReserved8 = s.HwReserved8;
    return k;
}

void KeptScreenSettings::applyTo(TxianshipingProp& s) const
{
    s.CommMode = CommMode;
    s.ModuleType = ModuleType;
    s.ColorType = ColorType;
    s.ColorTypeText = ColorTypeText;
    s.HeightIndex = HeightIndex;
    s.HeightDots = HeightDots;
    s.WidthIndex = WidthIndex;
    s.WidthDots = WidthDots;
    s.OePolarity = OePolarity;
    s.DataPolarity = DataPolarity;
    s.CardFamily = CardFamily;
    s.ScanClock = ScanClock;
    s.MinOe = MinOe;
    s.GrayLevel = GrayLevel;
    s.RefreshRate = RefreshRate;
    s.GammaRed = GammaRed;
    s.GammaGreen = GammaGreen;
    s.GammaBlue = GammaBlue;
    s.MoveStep = MoveStep;
    s.HwReserved8 = HwReserved8;
}

NewProjectFile newProjectFileFor(const std::string& commMode, int multiScreenMode, bool groupTreeHasNodes,
                                 const std::string& curGroupName)
{
    NewProjectFile f;
    // An empty folder stays empty: adding the slash would turn the relative name "PROJECT1.VMP"
    // into a file in the root directory.
    const std::string folder = ProjectFilesDir.empty() || ProjectFilesDir.back() == '/' ? ProjectFilesDir
                                                                                         : ProjectFilesDir + "/";
    // On this path projectDir stays empty and setDir false, so the caller must test setDir before
    // using the directory.
    if (isLanWord(commMode) && multiScreenMode > 0 && groupTreeHasNodes && !curGroupName.empty()) {
        f.groupFile = true;
        f.keepGroupName = true;
        // The group name is GBK, cleaned so it stays a name in the folder;
        // a path in memory is native.
        f.projectFileName = folder + qm::gbk::toUtf8(qm::cleanStoredName(curGroupName)) + ".VMP";
        return f;
    }
    f.projectFileName = folder + "PROJECT1.VMP";
    f.projectDir = folder;
    f.setDir = true;
    return f;
}

// Both language spellings of a word lead to one result. An empty or unknown remembered word falls
// through to the current one.
std::string normalisedCommWord(const std::string& remembered, const std::string& current)
{
    if (remembered == SGprs)
        return SGprs;
    if (remembered == "LAN" || remembered == G("网口") || remembered == G("網口"))
        return SLan;
    if (remembered == "COM" || remembered == G("串口"))
        return SCom;
    return current;
}
