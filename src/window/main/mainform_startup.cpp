// The main window's creation, first showing, resizing and closing, and the
// wiring of the window-level commands.
#include "window/mainform.h"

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
#include "platform/gbk.h"
#include "platform/gui/fonts.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/firewall.h"
#include "platform/widgets/skins.h"

namespace {

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
constexpr qm::TColor kRed = 0x0000FF;

} // namespace

void TMAINForm::connectHandlers()
{
    // The skin choice "程序风格"; its click belongs to the shell handlers.
    bsSkinRadioGroup1 = new qm::TRadioGroup("bsSkinRadioGroup1");
    bsSkinRadioGroup1->setCaption(G("程序风格"));
    bsSkinRadioGroup1->setItems(qm::skinNames());
    if (QWidget* tree = DockablePanel->widget(); tree && tree->layout())
        tree->layout()->addWidget(bsSkinRadioGroup1);

    // File commands: menu and toolbar items share their handlers.
    for (qm::TTBXItem* item : {TBXItem4, TBXItem39})
        item->OnClick = [this](qm::Sender s) { TBXItem39Click(s); };
    for (qm::TTBXItem* item : {TBXItem1, TBXItem48})
        item->OnClick = [this](qm::Sender s) { TBXItem48Click(s); };
    for (qm::TTBXItem* item : {TBXItem2, TBItem1})
        item->OnClick = [this](qm::Sender s) { TBItem1Click(s); };
    for (qm::TTBXItem* item : {TBXItem3, TBXItem50})
        item->OnClick = [this](qm::Sender s) { TBXItem50Click(s); };
    MenuExit->OnClick = [this](qm::Sender s) { TBXItem8Click(s); };

    TBXItem87->OnClick = [this](qm::Sender s) { TBXItem87Click(s); };
    TBXItem88->OnClick = [this](qm::Sender s) { TBXItem88Click(s); };
    TBXItem93->OnClick = [this](qm::Sender s) { TBXItem93Click(s); };
    SpinEdit1->OnChange = [this](qm::Sender s) { SpinEdit1Change(s); };

    // Everything starts greyed out; the bindings of the link, the download,
    // the shell, the device dialogs and the hardware settings enable what
    // they serve. Still greyed: USB import and network import.
    for (qm::TTBXItem* item : {TBXItem7, TBXItem14, TBXItem13, TBXItem70, TBXItem51, TBXItem16, TBXItem143,
                               TBXItem22, TBXItem34, TBXItem18, TBXItem19})
        item->setEnabled(false);

    // What a load tells the window.
    ProjectFileHooks& hooks = projectFileHooks();
    hooks.lockAreasLoaded = [this](std::int32_t) { showLockState(); };
    hooks.selectSavedPort = [this](const std::string& port) {
        if (Combo1->indexOf(port) >= 0)
            Combo1->setText(port);
    };
    hooks.skinLoaded = [this](std::int32_t index) {
        if (index >= 0 && index < static_cast<int>(bsSkinRadioGroup1->Items().size()))
            bsSkinRadioGroup1->setItemIndex(index);
    };
}

void TMAINForm::showLockState()
{
    TBXItem81->setChecked(LockAreas > 0);
    N10->setChecked(TBXItem81->Checked());
}

void TMAINForm::showToolbarState()
{
    const bool shown = ToolbarShown > 0;
    Panel5->setVisible(shown);
    N22->setCaption(shown ? SHideToolbar : SShowToolbar);
    TBXItem129->setCaption(N22->Caption());
}

void TMAINForm::showLanguageTicks()
{
    TBXItem87->setChecked(UILanguage == 3);
    TBXItem88->setChecked(UILanguage == 1);
    TBXItem93->setChecked(UILanguage != 3 && UILanguage != 1);
}

void TMAINForm::resetTextEditorLists()
{
    WB_M_WB->setFontColor(kRed);
    WB_CB_ZT->setItems(qm::screenFontNames());
    WB_CB_ZT->setText(SDefaultFont);
    CB_Fanshi->setText(SEffectScrollLeft);
    CB_QCFanshi->setText(SRandom);
}

void TMAINForm::FormCreate()
{
    qm::guardedDispatch([this] {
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
        cmbFont->setItems(qm::screenFontNames());
        TextOffsetY = 0;
        AboutClickCount = 0;
        ProjectLoaded = 0;
        EditMode = kProgrammode;
        LockAreas = 0;
        ToolbarShown = 1;
        UILanguage = 1;
        SettingsPassword = "735";
        UserName = SAnonymous;
        CurTreeNode = RzCheckTree1->Items().firstNode();
        setupFolderGlobals();

        // The default project: one screen holding one program.
        ScreenCount = 1;
        FoundCardCount = 0;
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

        DDJS_DP_RQ->setDate(countdownPickerDate());
        ShowPanel(99);
        resetTextEditorLists();
        RzCheckTree1->FullExpand();

        std::string failed;
        if (!qm::paths::ensureDataFolders(&failed))
            qm::showMessage(qm::gbk::fromUtf8(failed) + G("文件创建失败！"));

        currentScreen().ProgramCount = 1;
        showLockState();
        StatusBar1->setPanelText(7, LockAreas > 0 ? SLockMode : SFreeDragMode);
        showToolbarState();
        showLanguageTicks();
        setWindowTitle(qm::gbk::toQString(readWindowTitle()));
    });
    // Whatever happened above, the first node is the current one.
    if (qm::TTreeNode* first = RzCheckTree1->Items().firstNode()) {
        RzCheckTree1->setSelected(first);
        CurTreeNode = first;
        CurScreenName = first->Text();
    }
    setMinimumSize(kMinWidth, kMinHeight);
}

void TMAINForm::FormShow()
{
    Label14->hide();
    Edit11->setText({});
    Edit11->hide();
    Button222->hide();
    Button8->hide();
    languageset(0);

    CurGroupName.clear();
    GroupFileName = ProjectFilesDir + "/Project1.vmp";
    // A damaged default project is reported once, by the refresh below.
    if (LoadProjectfile(GroupFileName).ok())
        showProjectTree();
    Edit11->setText(qm::gbk::fromUtf8(GroupFileName));
    languageset(0);
    if (RzCheckTree1->Items().count() == 0)
        showProjectTree();
    if (qm::TTreeNode* first = RzCheckTree1->Items().firstNode())
        first->setText(SDefaultScreenName);

    StatusBar1->setPanelWidth(4, 0);
    readSettingsFile();
    if (isLanWord(currentScreen().CommMode)) {
        readSettingsFile();
        if (linkHooks.startUdpListener)
            linkHooks.startUdpListener();
        ComboBox1->show();
        if (MultiScreenMode > 0) {
            TBXDockablePanel1->show();
            ComboBox1->hide();
        } else {
            TBXDockablePanel1->hide();
        }
        if (linkHooks.startLanSearch)
            linkHooks.startLanSearch();
        Combo1->hide();
        StatusBar1->setPanelWidth(4, 120);
        StatusBar1->setPanelWidth(5, 0);
    } else {
        TBXDockablePanel1->hide();
        ComboBox1->hide();
        Combo1->show();
        StatusBar1->setPanelWidth(4, 0);
        StatusBar1->setPanelWidth(5, 60);
    }

    // A file that cannot be read is reported; the window still comes up.
    qm::guardedDispatch([this] { Loadfile(ProjectFilesDir + "/Project1.vmp"); });

    ProgBorderWidth = currentProgram().BorderHeight;
    tiaozhengxianshipingkongzhimianban();
    CurTreeNode = RzCheckTree1->Items().firstNode();
    if (UILanguage == 3) {
        TBXItem87Click(self());
    } else if (UILanguage == 1) {
        TBXItem88Click(self());
    } else {
        TBXItem93Click(self());
    }
    yanse_chushihua();
    bsSkinRadioGroup1->setVisible(SkinChoiceShown > 0);
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);
}

void TMAINForm::FormResize()
{
    if (width() < kMinWidth || height() < kMinHeight)
        resize(std::max(width(), kMinWidth), std::max(height(), kMinHeight));
}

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
    if (shown_)
        return;
    shown_ = true;
    qm::guardedDispatch([this] { FormShow(); });
}
