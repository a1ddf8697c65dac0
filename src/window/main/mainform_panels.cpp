// The property panels, the status bar and the connection controls, and the
// adaptation of the menus to the current screen's series and colour type.
#include "window/mainform.h"

#include <QDockWidget>

#include <array>
#include <set>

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
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return nullptr;
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)];
}

TjiemuProp* programOrNull()
{
    TxianshipingProp* screen = screenOrNull();
    if (!screen || CurProgramNo < 1 || CurProgramNo > kProgramSlots)
        return nullptr;
    return &screen->Programs[CurProgramNo];
}

std::string fileOrEmpty(const std::string& stored)
{
    return qm::paths::isPlaceholder(stored) ? std::string() : stored;
}

const char kVideoFilter[] =
    "*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;*.MPG;*.NSV;*.OGM;*.RM;*.RMVB;*.TP;*.TS;"
    "*.VOB;*.WMV;|*.3GP;*.ASF;*.AVI;*.AVM;*.AVS;*.DAT;*.FLV;*.MKV;*.MOV;*.MP4;*.MPEG;*.MPG;*.NSV;*.OGM;*.RM;*.RMVB;"
    "*.TP;*.TS;*.VOB;*.WMV;|Gif animation(*.gif)|*.gif";
const char kPictureFilter[] = "|*.BMP;*.JPEG;*.JPG;|*.BMP;*.JPEG;*.JPG";
const char kGifFilter[] = "Gif animation(*.gif)|*.gif";

// Shows or hides the full-colour entries of one colour menu: the items whose
// caption is in `captions` and every separator that stands before one of them.
void switchFullColourEntries(qm::TTBXSubmenuItem* menu, const std::set<std::string>& captions, bool visible)
{
    if (!menu)
        return;
    const QList<QAction*> actions = menu->menu()->actions();
    const auto isEntry = [&](QAction* action) {
        const auto* item = dynamic_cast<const qm::TTBXItem*>(action);
        return item && captions.count(item->Caption()) > 0;
    };
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->isSeparator()) {
            if (i + 1 < actions.size() && isEntry(actions[i + 1]))
                action->setVisible(visible);
        } else if (isEntry(action)) {
            action->setVisible(visible);
        }
    }
}

} // namespace

void TMAINForm::ShowPanel(int kind)
{
    Panel37->hide();
    for (qm::TPanel* panel :
         {JM_Panel, WB_Panel, TW_Panel, DH_Panel, MNSZ_Panel, SZSZ_Panel, DJS_Panel, TP_Panel, FENQU_Panel})
        panel->hide();
    Panel1->show();
    qm::TPanel* const panels[] = {JM_Panel, WB_Panel, TW_Panel, DH_Panel, MNSZ_Panel, SZSZ_Panel, DJS_Panel, TP_Panel};
    if (kind >= 0 && kind <= 7) {
        panels[kind]->show();
    } else {
        if (MultiScreenMode > 0 && RzCheckTree->Items().count() > 0)
            Panel37->show();
        Panel1->hide();
    }
    if (kind == 1 || kind == 2 || kind == 7)
        FENQU_Panel->show();

    const TjiemuProp* program = programOrNull();
    if (kind == 0 && program) {
        Edit17->setText(fileOrEmpty(program->BackgroundFile));
        Edit9->setText(fileOrEmpty(program->SoundFile));
    }
    GroupBox24->hide();
    if (CardSeries > 1 && program) {
        Edit10->setText(program->DisplayName);
        GroupBox24->show();
    }
    const TxianshipingProp* screen = screenOrNull();
    const bool voice = screen && screen->VoiceEnabled > 0;
    for (QWidget* w : {static_cast<QWidget*>(Label26), static_cast<QWidget*>(Label27), static_cast<QWidget*>(Label28),
                       static_cast<QWidget*>(Label29), static_cast<QWidget*>(Label30), static_cast<QWidget*>(sound1),
                       static_cast<QWidget*>(sound2), static_cast<QWidget*>(sound3), static_cast<QWidget*>(sound4),
                       static_cast<QWidget*>(sound5), static_cast<QWidget*>(GroupBox23)})
        w->setVisible(voice);
}

void TMAINForm::SpinEdit1Change(qm::Sender)
{
    if (!JM_CK_DSBF->Checked())
        return;
    const int count = SpinEdit1->Value();
    const std::array<std::array<QWidget*, 6>, 4> periods = {{
        {Label16, sj2ks, Label15, sj2js, Label27, sound2},
        {Label18, sj3ks, Label17, sj3js, Label28, sound3},
        {Label20, sj4ks, Label19, sj4js, Label29, sound4},
        {Label22, sj5ks, Label21, sj5js, Label30, sound5},
    }};
    int period = 2;
    for (const auto& controls : periods) {
        for (QWidget* w : controls)
            w->setEnabled(count >= period);
        ++period;
    }
    if (EditMode != kProgrammode) {
        if (TjiemuProp* program = programOrNull())
            program->PeriodCount = count;
    }
}

void TMAINForm::ShowLinkControls()
{
    const TxianshipingProp* screen = screenOrNull();
    const LinkControlsState state = linkControlsFor(screen ? screen->CommMode : std::string(), MultiScreenMode);
    Combo1->setVisible(state.serialList);
    ComboBox1->setVisible(state.foundList);
    TBXDockablePanel1->setVisible(state.groupDock);
    StatusBar1->setPanelWidth(4, state.portPanelWidth);
    StatusBar1->setPanelWidth(5, state.serialPanelWidth);
}

void TMAINForm::ShowScreenStatus()
{
    if (const TxianshipingProp* screen = screenOrNull()) {
        const ScreenStatusTexts texts = screenStatusTexts(*screen);
        StatusBar1->setPanelText(0, texts.size);
        StatusBar1->setPanelText(1, texts.colour);
        StatusBar1->setPanelText(2, texts.board);
        StatusBar1->setPanelText(3, texts.mode);
        StatusBar1->setPanelText(4, texts.port);
    }
    StatusBar1->setPanelText(6, qm::gbk::fromUtf8(ProjectFileName));   // a native path
}

int TMAINForm::yanse_chushihua()
{
    const TxianshipingProp* screen = screenOrNull();
    const bool fullColour = screen && isFullColour(screen->ColorTypeText);
    const std::string videoFilter = kVideoFilter;
    if (fullColour) {
        OpenDialogFilter = videoFilter;
        OpenDialog4Filter = videoFilter + kPictureFilter;
    }
    static const std::set<std::string> borderColours = {G("蓝色边框"), G("紫红色边框"), G("水绿色边框"),
                                                        G("白色边框"), G("彩虹色边框"), G("高级")};
    static const std::set<std::string> backgroundColours = {G("蓝色"), G("紫红色"), G("水绿色"),
                                                            G("白色"), G("彩虹色"), G("高级")};
    static const std::set<std::string> textColours = {G("蓝色"), G("紫红色"), G("水绿色"),
                                                      G("白色"), G("彩虹"),   G("高级")};
    static const std::set<std::string> clockColours = {G("蓝色"), G("紫红色"), G("水绿色"), G("白色"), G("高级")};
    switchFullColourEntries(TBXSubmenuItem9, borderColours, fullColour);
    switchFullColourEntries(TBXSubmenuItem64, borderColours, fullColour);
    switchFullColourEntries(TBXSubmenuItem69, backgroundColours, fullColour);
    switchFullColourEntries(TBXSubmenuItem39, textColours, fullColour);
    for (qm::TTBXSubmenuItem* menu :
         {TBXSubmenuItem15, TBXSubmenuItem11, TBXSubmenuItem16, TBXSubmenuItem18, TBXSubmenuItem26, TBXSubmenuItem20,
          TBXSubmenuItem22, TBXSubmenuItem24, TBXSubmenuItem28, TBXSubmenuItem30, TBXSubmenuItem32, TBXSubmenuItem34,
          TBXSubmenuItem36, TBXSubmenuItem38, TBXSubmenuItem47, TBXSubmenuItem49})
        switchFullColourEntries(menu, clockColours, fullColour);

    TBXSubmenuItem58->setVisible(true);
    TBXSubmenuItem65->setVisible(true);
    GroupBox22->show();
    GroupBox24->show();
    GroupBox23->show();
    if (CardSeries >= 2) {
        OpenDialogFilter = videoFilter;
        OpenDialog4Filter = videoFilter + kPictureFilter;
    } else {
        TBXSubmenuItem65->setVisible(false);
        if (CardSeries < 1)
            TBXSubmenuItem58->setVisible(false);
        GroupBox22->hide();
        GroupBox24->hide();
        GroupBox23->hide();
        OpenDialogFilter = kGifFilter;
    }
    // VoiceEnabled off below the newer family, the program and area limits.
    return applySeriesLimits();
}
