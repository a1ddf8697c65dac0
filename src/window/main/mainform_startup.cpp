// The main window's creation, first showing, resizing and closing, and the
// wiring of the window-level commands.
#include "window/main/mainform.h"
#include "platform/widgets/timers.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/property_panel.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"
#include "window/link/link_commands.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLayout>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <set>

#include "model/defaults.h"
#include "model/folders.h"
#include "model/globals.h"
#include "model/main_window_rules.h"
#include "model/project_file.h"
#include "model/settings_files.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/freed_memory.h"
#include "platform/gbk.h"
#include "platform/gui/fonts.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/file_refusal.h"
#include "platform/widgets/firewall.h"
#include "platform/widgets/skins.h"

namespace {

// Brings the main window up, keeps its size in bounds and takes it down. connectHandlers wires the
// commands and the hooks through which a project load reports back; it must run before the window
// is first shown, because FormShow uses the skin group it creates. FormCreate gives the global
// state its start values and builds a default project, then the first show event runs FormShow,
// which loads Project1.vmp and lays out the link controls. The show...State and showLanguageTicks
// methods turn globals such as LockAreas, ToolbarShown and UILanguage into ticks and captions.
// Closing asks first and then saves to ProjectFileName.
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
// Red sits in the low byte of this colour order, so 0x0000FF is red and not blue.
constexpr qm::TColor kStartupHintRed = 0x0000FF;

} // namespace

// Has to run before connectShellHandlers, which uses the radio group created here and wraps the
// skinLoaded hook set here. In the reverse order that wrapper would be overwritten.
void TMAINForm::connectHandlers()
{
    // The skin choice "程序风格"; its click belongs to the shell handlers.
    docks->bsSkinRadioGroup1 = new qm::TRadioGroup("bsSkinRadioGroup1");
    docks->bsSkinRadioGroup1->setCaption(G("程序风格"));
    docks->bsSkinRadioGroup1->setItems(qm::skinNames());
    // Adding the group to the layout also gives it its parent widget. A dock without content or
    // layout leaves the group created but placed nowhere.
    if (QWidget* tree = docks->DockablePanel->widget(); tree && tree->layout())
        tree->layout()->addWidget(docks->bsSkinRadioGroup1);

    // File commands: menu and toolbar items share their handlers.
    for (qm::TTBXItem* item : {menus->TBXItem4, menus->TBXItem39})
        item->OnClick = [this](qm::Sender s) { TBXItem39Click(s); };
    for (qm::TTBXItem* item : {menus->TBXItem1, menus->TBXItem48})
        item->OnClick = [this](qm::Sender s) { TBXItem48Click(s); };
    for (qm::TTBXItem* item : {menus->TBXItem2, menus->TBItem1})
        item->OnClick = [this](qm::Sender s) { TBItem1Click(s); };
    for (qm::TTBXItem* item : {menus->TBXItem3, menus->TBXItem50})
        item->OnClick = [this](qm::Sender s) { TBXItem50Click(s); };
    // panels.properties is looked up at the click, not now, so the panel need not exist yet while
    // the handlers are wired.
    menus->MenuExit->OnClick = [this](qm::Sender s) { panels.properties->TBXItem8Click(s); };

    menus->TBXItem87->OnClick = [this](qm::Sender s) { TBXItem87Click(s); };
    menus->TBXItem88->OnClick = [this](qm::Sender s) { TBXItem88Click(s); };
    menus->TBXItem93->OnClick = [this](qm::Sender s) { TBXItem93Click(s); };
    programPanel->SpinEdit1->OnChange = [this](qm::Sender s) { SpinEdit1Change(s); };

    // Everything starts greyed out; the bindings of the link, the download,
    // the shell, the device dialogs and the hardware settings enable what
    // they serve. Still greyed: USB import and network import.
    for (qm::TTBXItem* item : {menus->TBXItem7, menus->TBXItem14, menus->TBXItem13, menus->TBXItem70, menus->TBXItem51, menus->TBXItem16, menus->TBXItem143,
                               menus->TBXItem22, menus->TBXItem34, menus->TBXItem18, menus->TBXItem19})
        item->setEnabled(false);

    // What a load tells the window.
    ProjectFileHooks& hooks = projectFileHooks();
    // The number passed in is ignored: the ticks are read from LockAreas, so a load has to store
    // that before it calls this hook.
    hooks.lockAreasLoaded = [this](std::int32_t) { showLockState(); };
    // A saved port that is not in the list leaves the present choice alone.
    hooks.selectSavedPort = [this](const std::string& port) {
        if (docks->Combo1->indexOf(port) >= 0)
            docks->Combo1->setText(port);
    };
    // An index outside the list is dropped: with five skins 0 to 4 are taken, while -1 and 5 leave
    // the group as it is.
    hooks.skinLoaded = [this](std::int32_t index) {
        if (index >= 0 && index < static_cast<int>(docks->bsSkinRadioGroup1->Items().size()))
            docks->bsSkinRadioGroup1->setItemIndex(index);
    };
}

void TMAINForm::showLockState()
{
    menus->TBXItem81->setChecked(LockAreas > 0);
    menus->N10->setChecked(menus->TBXItem81->Checked());
}

void TMAINForm::showToolbarState()
{
    const bool shown = ToolbarShown > 0;
    screenPanel->Panel5->setVisible(shown);
    // The caption names what the next click will do, the opposite of the present state: a visible
    // toolbar offers to hide it.
    menus->N22->setCaption(shown ? SHideToolbar : SShowToolbar);
    menus->TBXItem129->setCaption(menus->N22->Caption());
}

void TMAINForm::showLanguageTicks()
{
    menus->TBXItem87->setChecked(UILanguage == 3);
    menus->TBXItem88->setChecked(UILanguage == 1);
    // Takes every value other than 3 and 1, so exactly one of the three items is ticked; 2 or 0
    // ticks this one. FormShow picks its language handler by the same rule.
    menus->TBXItem93->setChecked(UILanguage != 3 && UILanguage != 1);
}

void TMAINForm::resetTextEditorLists()
{
    textPanel->WB_M_WB->setFontColor(kStartupHintRed);
    textPanel->WB_CB_ZT->setItems(qm::screenFontNames());
    textPanel->WB_CB_ZT->setText(SDefaultFont);
    textPanel->CB_Fanshi->setText(SEffectScrollLeft);
    textPanel->CB_QCFanshi->setText(SRandom);
}

void TMAINForm::FormCreate()
{
    // An error inside leaves the remaining steps of this block undone, but the node selection and
    // the minimum size after it are still set.
    qm::guardedDispatch([this] {
        qm::keepFreedMemory();
        SaveAsMode = 0;
        WriteParamFrame = 0;
        BrowseMode = 0;
        BroadcastAddr = "255.255.255.255";
        qm::addFirewallException("LedSkyview-Velmo", QCoreApplication::applicationFilePath().toStdString());
        PnExporting = 0;
        fillConstantTables();
        GenMode = 0;
        SpacingEditArmed = 9;
        InteractiveView = 1;
        CellMouseState = "up";
        PanelMouseState = "up";
        wordPanel->cmbFont->setItems(qm::screenFontNames());
        TextOffsetY = 0;
        AboutClickCount = 0;
        ProjectLoaded = 0;
        EditMode = kProgrammode;
        LockAreas = 0;
        ToolbarShown = 1;
        UILanguage = 1;
        SettingsPassword = "735";
        UserName = SAnonymous;
        CurTreeNode = docks->RzCheckTree1->Items().firstNode();
        setupFolderGlobals();

        // The default project: one screen holding one program.
        ScreenCount = 1;
        FoundCardCount = 0;
        // Screen numbers start at 1 while ScreenProps is indexed from 0, so screen 1 is
        // ScreenProps[0].
        ScreenProps.clear();
        resizeScreens(1);
        chushihuaxianshiping(1);
        xitongchushihuaxianshiping(1);
        CurScreenNo = 1;
        CurScreenName = "1" + SScreenSuffix;
        CurProgramNo = 1;
        CurProgramName = SDefaultProgramName;
        CurAreaName = SDefaultAreaName;
        CurClockKind = 0;
        buildNewProjectTree();

        clockPanels->DDJS_DP_RQ->setDate(countdownPickerDate());
        // A click on a screen node passes the same 99; a click on a program node passes 0.
        ShowPanel(99);
        resetTextEditorLists();
        docks->RzCheckTree1->FullExpand();

        std::string failed;
        // A folder that cannot be made is only reported; start-up goes on.
        if (!qm::paths::ensureDataFolders(&failed))
            qm::showMessage(qm::gbk::fromUtf8(failed) + G("文件创建失败！"));

        currentScreen().ProgramCount = 1;
        showLockState();
        docks->StatusBar1->setPanelText(7, LockAreas > 0 ? SLockMode : SFreeDragMode);
        showToolbarState();
        showLanguageTicks();
        setWindowTitle(qm::gbk::toQString(readWindowTitle()));
    });
    // Whatever happened above, the first node is the current one.
    if (qm::TTreeNode* first = docks->RzCheckTree1->Items().firstNode()) {
        docks->RzCheckTree1->setSelected(first);
        // CurTreeNode was first taken before the project tree was built, so it is taken again from
        // the tree as it now stands.
        CurTreeNode = first;
        CurScreenName = first->Text();
    }
    setMinimumSize(kMinWidth, kMinHeight);
}

void TMAINForm::FormShow()
{
    groupPanel->Label14->hide();
    groupPanel->Edit11->setText({});
    groupPanel->Edit11->hide();
    groupPanel->Button222->hide();
    groupPanel->Button8->hide();
    languageset(0);

    CurGroupName.clear();
    GroupFileName = ProjectFilesDir + "/Project1.vmp";
    // A damaged default project is reported once, by the refresh below.
    if (LoadProjectfile(GroupFileName).ok())
        showProjectTree();
    groupPanel->Edit11->setText(qm::gbk::fromUtf8(GroupFileName));
    languageset(0);
    // Covers a failed load that left no nodes, since the steps below work on the first one.
    if (docks->RzCheckTree1->Items().count() == 0)
        showProjectTree();
    if (qm::TTreeNode* first = docks->RzCheckTree1->Items().firstNode())
        first->setText(SDefaultScreenName);

    docks->StatusBar1->setPanelWidth(4, 0);
    readSettingsFile();
    // Decides between two layouts: on a LAN ComboBox1 or the dock panel is shown and status panel
    // 4 gets 120 and panel 5 gets 0; otherwise Combo1 is shown and they get 0 and 60. The mode
    // comes from the screen record as it stands before Loadfile runs below.
    if (isLanWord(currentScreen().CommMode)) {
        readSettingsFile();
        // The link hooks may be unset; the controls are switched all the same.
        if (linkHooks.startUdpListener)
            linkHooks.startUdpListener();
        docks->ComboBox1->show();
        // With several screens the dock panel takes the place of ComboBox1, which was shown just
        // above.
        if (MultiScreenMode > 0) {
            docks->TBXDockablePanel1->show();
            docks->ComboBox1->hide();
        } else {
            docks->TBXDockablePanel1->hide();
        }
        if (linkHooks.startLanSearch)
            linkHooks.startLanSearch();
        docks->Combo1->hide();
        docks->StatusBar1->setPanelWidth(4, 120);
        docks->StatusBar1->setPanelWidth(5, 0);
    } else {
        docks->TBXDockablePanel1->hide();
        docks->ComboBox1->hide();
        docks->Combo1->show();
        docks->StatusBar1->setPanelWidth(4, 0);
        docks->StatusBar1->setPanelWidth(5, 60);
    }

    // A file that cannot be read is reported; the window still comes up.
    // Something that is no file at all (a folder, a pipe) is named as what
    // it is; the empty project stands in and still belongs to that name, so
    // a save says why it cannot write there instead of leaving the work in
    // a file start-up never opens.
    qm::guardedDispatch([this] {
        const std::string startProject = ProjectFilesDir + "/Project1.vmp";
        if (qm::refusedAsNoFile(startProject))
            ProjectFileName = startProject;
        else
            Loadfile(startProject);
    });

    // Read after the load so that it belongs to the current program of the loaded project, and set
    // before the next call, the order the tree clicks keep too.
    ProgBorderWidth = currentProgram().BorderHeight;
    tiaozhengxianshipingkongzhimianban();
    // A node pointer kept from before the load may no longer be in the tree, so it is fetched
    // afresh.
    CurTreeNode = docks->RzCheckTree1->Items().firstNode();
    // Calls the menu handlers directly, so start-up applies the language the way a click does.
    if (UILanguage == 3) {
        TBXItem87Click(self());
    } else if (UILanguage == 1) {
        TBXItem88Click(self());
    } else {
        TBXItem93Click(self());
    }
    yanse_chushihua();
    docks->bsSkinRadioGroup1->setVisible(SkinChoiceShown > 0);
    // One tick a second, enabled last, when the project is loaded and the link controls are laid
    // out.
    panels.link->Timer1->setInterval(1000);
    panels.link->Timer1->setEnabled(true);
}

void TMAINForm::FormResize()
{
    // Each side is raised on its own: 700 x 900 becomes 800 x 900. The resize brings a further
    // resize event, which finds both sides large enough and stops there.
    if (width() < kMinWidth || height() < kMinHeight)
        resize(std::max(width(), kMinWidth), std::max(height(), kMinHeight));
}

// Returns true when the window may close. Any answer but Yes to the first box keeps it open and
// saves nothing. Yes always tries to save; if that fails, a second box shows the error, and only
// Yes there quits without saving.
bool TMAINForm::FormCloseQuery()
{
    if (qm::confirmationBox(SConfirmExit, qm::BoxButtons::YesNo) != qm::ModalResult::Yes)
        return false;
    // Saved as the Save command saves.
    SaveAsMode = 0;
    AboutClickCount = 0;
    std::string error;
    if (saveProjectTo(ProjectFileName, &error))
        return true;
    // The project could not be written: quitting now loses the changes.
    return qm::warningBox(error + "\r\n" + G("是否不保存而退出?"), qm::BoxButtons::YesNo) == qm::ModalResult::Yes;
}

void TMAINForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMAINForm::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    // An error thrown by the query counts as a refusal, so a save that breaks off does not take
    // the window and the unsaved work with it.
    if (!qm::guardedDispatch([&] { mayClose = FormCloseQuery(); }))
        mayClose = false;
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void TMAINForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window is shown again, for instance after being hidden.
    // Running FormShow again would reload the start project over the user's work.
    if (shown_)
        return;
    // Set before FormShow runs, so a show event arriving while one of its message boxes is open
    // cannot start it a second time. An error in FormShow does not make it run again either.
    shown_ = true;
    qm::guardedDispatch([this] { FormShow(); });
}
