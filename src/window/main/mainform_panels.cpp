// The property panels, the status bar and the connection controls, and the
// adaptation of the menus to the current screen's series and colour type.
#include "window/main/mainform.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/background_parts.h"
#include "window/clockmedia/background_panel.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

#include <QDockWidget>

#include <array>
#include <set>

#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/main_window_rules.h"
#include "model/series.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"

namespace {

// The current screen and program, or nullptr while the current numbers lie
// outside the project.
TxianshipingProp* screenOrNull()
{
    // The test for numbers below 1 comes first, so the cast never sees a negative value. With two
    // screens, number 2 gives index 1 and number 3 gives nullptr. The pointer leads into the
    // vector, so it must not be kept across a change of the screen list.
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return nullptr;
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)];
}

TjiemuProp* programOrNull()
{
    TxianshipingProp* screen = screenOrNull();
    // Programs is indexed by the program number itself, without the minus one used for screens, so
    // slot 0 is never returned. The upper limit is the number of slots, not the screen's
    // ProgramCount.
    if (!screen || CurProgramNo < 1 || CurProgramNo > kProgramSlots)
        return nullptr;
    return &screen->Programs[CurProgramNo];
}

std::string fileOrEmpty(const std::string& stored)
{
    // A placeholder stands for no file, so the edit fields show nothing instead of the stored
    // word.
    return qm::paths::isPlaceholder(stored) ? std::string() : stored;
}

const char kVideoFilter[] =
    "*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;*.MPG;*.NSV;*.OGM;*.RM;*.RMVB;*.TP;*.TS;"
    "*.VOB;*.WMV;|*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;*.MPG;*.NSV;*.OGM;*.RM;*.RMVB;"
    "*.TP;*.TS;*.VOB;*.WMV;|Gif animation(*.gif)|*.gif";
// Begins with the bar that separates filter entries, because it is appended to kVideoFilter, which
// ends without one. It is not meant to be used alone.
const char kPictureFilter[] = "|*.BMP;*.JPEG;*.JPG;|*.BMP;*.JPEG;*.JPG";
const char kGifFilter[] = "Gif animation(*.gif)|*.gif";

// Shows or hides the full-colour entries of one colour menu: the items whose
// caption is in `captions` and every separator that stands before one of them.
void switchFullColourEntries(qm::TTBXSubmenuItem* menu, const std::set<std::string>& captions, bool visible)
{
    if (!menu)
        return;
    const QList<QAction*> actions = menu->menu()->actions();
    // Captions must match exactly, so a changed menu text has to be changed in the caption sets
    // too. An action that is not a TTBXItem gives null in the cast and is left alone.
    const auto isEntry = [&](QAction* action) {
        const auto* item = dynamic_cast<const qm::TTBXItem*>(action);
        return item && captions.count(item->Caption()) > 0;
    };
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->isSeparator()) {
            // The bounds test covers a separator at the end of the menu. For red, separator, blue
            // with only blue in the set, the separator and blue switch together while red stays as
            // it is.
            if (i + 1 < actions.size() && isEntry(actions[i + 1]))
                action->setVisible(visible);
        } else if (isEntry(action)) {
            action->setVisible(visible);
        }
    }
}

} // namespace

// Hides the panels first and then shows the one for kind, so no earlier panel stays open. Kinds 0
// to 7 pick a property panel; another value, such as the 99 passed by Loadfile, closes the
// property area. The fields and voice controls are then refreshed from the current project.
void TMAINForm::ShowPanel(int kind)
{
    groupPanel->Panel37->hide();
    for (qm::TPanel* panel :
         {programPanel->JM_Panel, textPanel->WB_Panel, wordPanel->TW_Panel, mediaPanels->DH_Panel, clockPanels->MNSZ_Panel, clockPanels->SZSZ_Panel, clockPanels->DJS_Panel, mediaPanels->TP_Panel, textPanel->FENQU_Panel})
        panel->hide();
    docks->Panel1->show();
    // The position in this array is the kind number, and the same number is cast to qm::AreaPanel
    // below, so the order must not change. FENQU_Panel is left out because it appears beside one
    // of these, not in place of it.
    qm::TPanel* const panels[] = {programPanel->JM_Panel, textPanel->WB_Panel, wordPanel->TW_Panel, mediaPanels->DH_Panel, clockPanels->MNSZ_Panel, clockPanels->SZSZ_Panel, clockPanels->DJS_Panel, mediaPanels->TP_Panel};
    if (kind >= 0 && kind <= 7) {
        panels[kind]->show();
    } else {
        // With no property panel to show, the group panel appears instead, but only in
        // multi-screen mode and with at least one entry in the group tree.
        if (MultiScreenMode > 0 && docks->RzCheckTree->Items().count() > 0)
            groupPanel->Panel37->show();
        docks->Panel1->hide();
    }
    // The range is tested again before the cast, so a value such as 99 never reaches
    // showsAreaProperties.
    if (kind >= 0 && kind <= 7 && qm::showsAreaProperties(static_cast<qm::AreaPanel>(kind)))
        textPanel->FENQU_Panel->show();

    const TjiemuProp* program = programOrNull();
    // Only the program panel shows these two files. Without a current program the fields keep
    // their old text.
    if (kind == 0 && program) {
        backgroundPanel->Edit17->setText(fileOrEmpty(program->BackgroundFile));
        backgroundPanel->Edit9->setText(fileOrEmpty(program->SoundFile));
    }
    programPanel->GroupBox24->hide();
    if (CardSeries > 1 && program) {
        backgroundPanel->Edit10->setText(program->DisplayName);
        programPanel->GroupBox24->show();
    }
    const TxianshipingProp* screen = screenOrNull();
    // No current screen counts as voice off, so the labels and sound lists below are hidden. The
    // casts give the list one common pointer type, which the loop needs because the widgets differ
    // in class.
    const bool voice = screen && screen->VoiceEnabled > 0;
    for (QWidget* w : {static_cast<QWidget*>(programPanel->Label26), static_cast<QWidget*>(programPanel->Label27), static_cast<QWidget*>(programPanel->Label28),
                       static_cast<QWidget*>(programPanel->Label29), static_cast<QWidget*>(programPanel->Label30), static_cast<QWidget*>(programPanel->sound1),
                       static_cast<QWidget*>(programPanel->sound2), static_cast<QWidget*>(programPanel->sound3), static_cast<QWidget*>(programPanel->sound4),
                       static_cast<QWidget*>(programPanel->sound5), static_cast<QWidget*>(programPanel->GroupBox23)})
        w->setVisible(voice);
}

// Enables the controls of as many play periods as the spin box asks for, and does nothing while
// the JM_CK_DSBF box is unchecked.
void TMAINForm::SpinEdit1Change(qm::Sender)
{
    if (!programPanel->JM_CK_DSBF->Checked())
        return;
    const int count = programPanel->SpinEdit1->Value();
    const std::array<std::array<QWidget*, 6>, 4> periods = {{
        {programPanel->Label16, programPanel->sj2ks, programPanel->Label15, programPanel->sj2js, programPanel->Label27, programPanel->sound2},
        {programPanel->Label18, programPanel->sj3ks, programPanel->Label17, programPanel->sj3js, programPanel->Label28, programPanel->sound3},
        {programPanel->Label20, programPanel->sj4ks, programPanel->Label19, programPanel->sj4js, programPanel->Label29, programPanel->sound4},
        {programPanel->Label22, programPanel->sj5ks, programPanel->Label21, programPanel->sj5js, programPanel->Label30, programPanel->sound5},
    }};
    // The rows start at period 2, since the first period's controls are not switched here. A count
    // of 3 enables the rows for periods 2 and 3 and disables those for 4 and 5.
    int period = 2;
    for (const auto& controls : periods) {
        for (QWidget* w : controls)
            w->setEnabled(count >= period);
        ++period;
    }
    // In kProgrammode, the mode Loadfile leaves set, the count changes the controls but is not
    // written to the program.
    if (EditMode != kProgrammode) {
        if (TjiemuProp* program = programOrNull())
            program->PeriodCount = count;
    }
}

void TMAINForm::ShowLinkControls()
{
    const TxianshipingProp* screen = screenOrNull();
    // The decision is made in linkControlsFor from the communication word and the multi-screen
    // mode; this method only applies the result. Without a screen the word is empty.
    const LinkControlsState state = linkControlsFor(screen ? screen->CommMode : std::string(), MultiScreenMode);
    docks->Combo1->setVisible(state.serialList);
    docks->ComboBox1->setVisible(state.foundList);
    docks->TBXDockablePanel1->setVisible(state.groupDock);
    docks->StatusBar1->setPanelWidth(4, state.portPanelWidth);
    docks->StatusBar1->setPanelWidth(5, state.serialPanelWidth);
}

void TMAINForm::ShowScreenStatus()
{
    // Without a current screen, panels 0 to 4 keep their previous texts, while panel 6 is written
    // in either case. Panel 4 gets its width from ShowLinkControls.
    if (const TxianshipingProp* screen = screenOrNull()) {
        const ScreenStatusTexts texts = screenStatusTexts(*screen);
        docks->StatusBar1->setPanelText(0, texts.size);
        docks->StatusBar1->setPanelText(1, texts.colour);
        docks->StatusBar1->setPanelText(2, texts.board);
        docks->StatusBar1->setPanelText(3, texts.mode);
        docks->StatusBar1->setPanelText(4, texts.port);
    }
    docks->StatusBar1->setPanelText(6, qm::gbk::fromUtf8(ProjectFileName));   // a native path
}

// Adapts the file filters, colour menus and group boxes to the current screen, and returns the
// result of applySeriesLimits. It uses panels.background, so MainFormPanels::create must have run
// before. It can be called again after each change of screen or series.
int TMAINForm::yanse_chushihua()
{
    const TxianshipingProp* screen = screenOrNull();
    const bool fullColour = screen && isFullColour(screen->ColorTypeText);
    const std::string videoFilter = kVideoFilter;
    if (fullColour) {
        OpenDialogFilter = videoFilter;
        panels.background->OpenDialog4Filter = videoFilter + kPictureFilter;
    }
    // These sets are built on the first call and reused. They differ on purpose of matching:
    // borders carry their own wording, the text menu has a shorter word for rainbow than the
    // background menu, and the clock set has no rainbow entry.
    static const std::set<std::string> borderColours = {G("蓝色边框"), G("紫红色边框"), G("水绿色边框"),
                                                        G("白色边框"), G("彩虹色边框"), G("高级")};
    static const std::set<std::string> backgroundColours = {G("蓝色"), G("紫红色"), G("水绿色"),
                                                            G("白色"), G("彩虹色"), G("高级")};
    static const std::set<std::string> textColours = {G("蓝色"), G("紫红色"), G("水绿色"),
                                                      G("白色"), G("彩虹"),   G("高级")};
    static const std::set<std::string> clockColours = {G("蓝色"), G("紫红色"), G("水绿色"), G("白色"), G("高级")};
    switchFullColourEntries(menus->TBXSubmenuItem9, borderColours, fullColour);
    switchFullColourEntries(menus->TBXSubmenuItem64, borderColours, fullColour);
    switchFullColourEntries(menus->TBXSubmenuItem69, backgroundColours, fullColour);
    switchFullColourEntries(textPanel->TBXSubmenuItem39, textColours, fullColour);
    for (qm::TTBXSubmenuItem* menu :
         {clockPanels->TBXSubmenuItem15, clockPanels->TBXSubmenuItem11, clockPanels->TBXSubmenuItem16, clockPanels->TBXSubmenuItem18, clockPanels->TBXSubmenuItem26, clockPanels->TBXSubmenuItem20,
          clockPanels->TBXSubmenuItem22, clockPanels->TBXSubmenuItem24, clockPanels->TBXSubmenuItem28, clockPanels->TBXSubmenuItem30, clockPanels->TBXSubmenuItem32, clockPanels->TBXSubmenuItem34,
          clockPanels->TBXSubmenuItem36, clockPanels->TBXSubmenuItem38, clockPanels->TBXSubmenuItem47, clockPanels->TBXSubmenuItem49})
        switchFullColourEntries(menu, clockColours, fullColour);

    // Everything is shown first and hidden again below where the series lacks it, so a change from
    // a lower to a higher series brings the entries back.
    menus->TBXSubmenuItem58->setVisible(true);
    menus->TBXSubmenuItem65->setVisible(true);
    programPanel->GroupBox22->show();
    programPanel->GroupBox24->show();
    programPanel->GroupBox23->show();
    if (CardSeries >= 2) {
        OpenDialogFilter = videoFilter;
        panels.background->OpenDialog4Filter = videoFilter + kPictureFilter;
    } else {
        menus->TBXSubmenuItem65->setVisible(false);
        // Series 0 hides both border submenus, series 1 hides only TBXSubmenuItem65, and series 2
        // or above keeps both.
        if (CardSeries < 1)
            menus->TBXSubmenuItem58->setVisible(false);
        programPanel->GroupBox22->hide();
        programPanel->GroupBox24->hide();
        programPanel->GroupBox23->hide();
        // Overrides the video filter set above for full colour: a full-colour screen of series 1
        // ends with GIF files only here, while the background dialog keeps videos and pictures.
        OpenDialogFilter = kGifFilter;
    }
    // VoiceEnabled off below the newer family, the program and area limits.
    return applySeriesLimits();
}
