// The group panel's handlers: the end of a LAN search rebuilds the group
// tree from the found cards, a click on the tree binds the window to the
// group's project, the check boxes choose the screens a group send reaches,
// and the group panel's "打开" and "新建" give a group its project file. The
// group file's logic is the groups library's.
#include "window/groups/group_panel.h"
#include "window/link/link_commands.h"
#include "window/form_parts.h"

#include <QDialog>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QTreeWidget>

#include <filesystem>
#include <stdexcept>

#include "groups/group_file.h"
#include "link/group_download.h"
#include "link/lan_search.h"
#include "link/link_window_rules.h"
#include "model/copies.h"
#include "model/globals.h"
#include "model/main_window_rules.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "window/dock_parts.h"
#include "window/groups/group_chooser_form.h"
#include "window/groups/group_panel_parts.h"
#include "window/groups/group_screens_form.h"
#include "window/panel_layout.h"
#include "window/link/download_commands.h"
#include "window/link/settings_form.h"
#include "window/link/wan_form.h"
#include "window/link/wan_form1.h"
#include "window/window_host.h"
#include "window/project_work.h"

GroupPanel::GroupPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), groupPanel(window.groupPanel), panels{window.panels.link, window.panels.download}
{
}

namespace {

namespace fs = std::filesystem;

constexpr int kGroupImage = 46, kGroupSelectedImage = 51, kScreenImage = 20;

const std::string& noGroupMessage()
{
    static const std::string text = G("没有群信息建议先通过硬件设置-以太网设置-群选择-编辑和建立群信息后才操作。");
    return text;
}

fs::path editPath(const GroupPanelParts& p) { return fs::path(qm::gbk::toUtf8(p.Edit11->Text())); }

bool isFile(const fs::path& p)
{
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// The same file name in the program's project folder.
fs::path inProjectFolder(const fs::path& p) { return qm::paths::projectFilesDir() / p.filename(); }

// A label with its caption in a new row of the panel's grid.
qm::TLabel* addLabel(QWidget* panel, const char* name, const char* caption)
{
    auto* label = new qm::TLabel(name, panel);
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(qm::gbk::toQString(G(caption)), panel), row, 0);
        grid->addWidget(label, row, 1);
    } else if (panel->layout()) {
        panel->layout()->addWidget(label);
    }
    return label;
}

} // namespace

void GroupPanel::connect(qm::link::LanSearch& search, TWan_Form& wan, TWan_Form1& wan1)
{
    QWidget* window = host.windowWidget();
    wanForm_ = &wan;
    xspdx = addLabel(groupPanel->Panel37, "xspdx", "显示屏大小");
    xspys = addLabel(groupPanel->Panel37, "xspys", "显示屏颜色");
    dyblx = addLabel(groupPanel->Panel37, "dyblx", "单元板类型");
    qnxspsl = addLabel(groupPanel->Panel37, "qnxspsl", "群内显示屏");
    fsxspsl = addLabel(groupPanel->Panel37, "fsxspsl", "发送显示屏");
    groupPanel->Button8->setCaption(G("新建"));

    groupPanel->Button222->OnClick = [this](qm::Sender s) { Button222Click(s); };
    groupPanel->Button8->OnClick = [this](qm::Sender s) { Button8Click(s); };
    docks->RzCheckTree->OnStateChange = [this](qm::Sender s, qm::TTreeNode* node, int state) {
        RzCheckTreeStateChange(s, node, state);
    };
    // The release of the mouse over a node of the group tree.
    QObject::connect(docks->RzCheckTree, &QTreeWidget::itemClicked, window, [this] {
        qm::guardedDispatch([this] { RzCheckTreeMouseUp(qm::Sender::of(*docks->RzCheckTree)); });
    });

    // The end of a search: the first tick refreshes the group states, the
    // second rebuilds the tree and binds a group's project, never inside a
    // load, a save or a download (it waits for their end).
    QObject::connect(&search, &qm::link::LanSearch::endTimerFirstTick, window,
                     [this] { qm::guardedDispatch([this] { refreshGroupStates(); }); });
    QObject::connect(&search, &qm::link::LanSearch::searchEnded, window, [this, window] {
        qm::window::whenProjectIdle(window, [this] { qm::guardedDispatch([this] { Timer4Timer(self()); }); });
    });

    // The LAN dialog's "选择群" opens the chooser.
    wan.OnChooseGroup = [this, &wan] { wan.ChosenGroupNo = chooseGroup(); };
    wan1.OnChooseGroup = [this, &wan1] { wan1.ChosenGroupNo = chooseGroup(); };

    // The group download binds each group before it records its pack.
    panels.download->bindGroupForPack = [this](const std::string& name, std::string* error) {
        return takeGroupForPack(name, error);
    };

    groupScreensForm = new TForm16(qm::paths::systemFilesDir() / "LedDisplay.ini", window);
    groupScreensForm->FormCreate();
    groupScreensForm->OnPreviousStep = [this] {
        if (!wizardChooser) {
            wizardChooser = new TForm14(qm::link::groupIniPath(), host.windowWidget());
            wizardChooser->setAttribute(Qt::WA_DeleteOnClose);
        }
        wizardChooser->FormCreate();
        wizardChooser->show();
    };
}

void GroupPanel::writeGroupFile(const std::string& groupName, const fs::path& file)
{
    const std::optional<std::string> stored = qm::paths::toStored(file);
    if (!stored) {
        qm::errorBox(qm::paths::unstorableNameMessage(file));
        return;
    }
    qm::IniFile(qm::link::groupIniPath()).writeString(qm::groups::storedName(groupName), "GroupFile", *stored);
}

void GroupPanel::showGroupCaptions(const std::string& group)
{
    groupPanel->Label14->setCaption(G("群<") + group + G(">对应的工程文件"));
    groupPanel->Label93->setCaption(G("群<") + group + G(">内显示屏属性"));
}

void GroupPanel::showGroupFileControls(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(groupPanel->Label14), static_cast<QWidget*>(groupPanel->Edit11),
                       static_cast<QWidget*>(groupPanel->Button222), static_cast<QWidget*>(groupPanel->Button8)})
        w->setVisible(visible);
}

int GroupPanel::chooseGroup()
{
    TForm14 chooser(qm::link::groupIniPath(), host.windowWidget());
    chooser.execute();
    return chooser.ChosenGroupNo;
}

void GroupPanel::TBXItem149Click(qm::Sender)
{
    ChosenGroupNo = chooseGroup();
}

void GroupPanel::refreshGroupStates()
{
    const qm::IniFile ini(qm::link::groupIniPath());
    qm::TTreeModel& tree = docks->RzCheckTree->Items();
    for (int i = 0; i < tree.rootCount(); ++i) {
        qm::TTreeNode* group = tree.root(i);
        group->setStateIndex(qm::groups::groupState(ini, group->Text()));
    }
}
void GroupPanel::Timer4Timer(qm::Sender sender)
{
    if (MultiScreenMode <= 0) {
        refreshGroupStates();   // the LAN dialog's list is the link's
        return;
    }
    qm::TTreeModel& tree = docks->RzCheckTree->Items();
    tree.clear();
    qm::IniFile ini(qm::link::groupIniPath());
    const qm::groups::SearchEnd end = qm::groups::endOfSearch(ini, FoundCards, FoundCardCount);
    for (const qm::groups::TreeGroup& g : end.groups) {
        qm::TTreeNode* node = tree.addChild(nullptr, g.name);
        node->setImageIndex(kGroupImage);
        node->setSelectedIndex(kGroupSelectedImage);
        node->setStateIndex(2);
        for (const qm::groups::TreeScreen& s : g.screens) {
            qm::TTreeNode* child = tree.addChild(node, s.name);
            child->setImageIndex(kScreenImage);
            child->setSelectedIndex(kScreenImage);
            child->setStateIndex(s.checked ? 2 : 1);
        }
    }
    bool bound = !end.groups.empty();
    std::string bindError;   // shown once the tree, its states and the lists are up
    if (bound) {
        showGroupFileControls(true);
        tree.select(tree.firstNode());
        CurGroupName = tree.firstNode()->Text();
        bound = bindGroupProject(&bindError);
        // The current group is then that of the last card that joined one
        // (its node selected); the open project stays the first group's.
        if (end.lastJoined >= 0) {
            tree.select(tree.root(end.lastJoined));
            CurGroupName = end.groups[static_cast<std::size_t>(end.lastJoined)].name;
        }
    } else if (end.cardCount > 0) {
        qm::showMessage(G("网络内有") + std::to_string(end.cardCount) +
                        G("台显示屏,请在《硬件设置内-以太网设置》内添加群基本信息"));
    }
    docks->Panel8->setCaption(G("网络内查找到") + std::to_string(end.cardCount) + G("台显示屏"));
    wanForm_->fillCardList();

    host.ShowPanel(99);
    panels.link->TBXItem53Click(sender);
    docks->RzCheckTree1->FullExpand();
    refreshGroupStates();
    if (bound)
        followInSettingsDialog();
    if (!end.clashes.empty()) {
        std::string text;
        for (const std::string& line : end.clashes)
            text += (text.empty() ? "" : "\n") + line;
        qm::showMessage(text);
    }
    if (!bindError.empty())
        qm::errorBox(bindError);
}

void GroupPanel::followInSettingsDialog()
{
    // The search may run from the hardware settings dialog (its LAN dialog),
    // which shows the tree and the screen it was opened on and hands its
    // tree back to the window when it closes or saves. The binding has just
    // opened the group's project: the dialog takes the window's tree of it
    // and loads its screen, so that neither brings the old project's tree back.
    for (QObject* child : host.windowWidget()->children()) {
        if (auto* settings = dynamic_cast<TF_SET1*>(child)) {
            settings->loadTree();
            settings->RzCheckTree1MouseDown(qm::Sender::of(*settings->RzCheckTree1));
        }
    }
}

// New empties the found cards; a group getting its project keeps the
// cards the search has just found (its tree and its sends use them). It
// stays the current group too: New forgets the group when the screen is
// not on the LAN or no search has built the tree, and the binding then
// notes the new file under the group's name.
void GroupPanel::newGroupProject()
{
    const std::int32_t found = FoundCardCount;
    const std::string group = CurGroupName;
    host.TBXItem39Click(self());
    FoundCardCount = found;
    CurGroupName = group;
}

void GroupPanel::bindGroupProject()
{
    std::string error;
    if (!bindGroupProject(&error))
        throw std::runtime_error(error);
}

bool GroupPanel::bindGroupProject(std::string* error)
{
    const std::string section = qm::groups::storedName(CurGroupName);
    const std::string stored = qm::IniFile(qm::link::groupIniPath()).readString(section, "GroupFile", "aaa");
    GroupFileName = stored;
    if (stored == "aaa") {
        newGroupProject();   // New names the project after the group
        if (!isFile(editPath(*groupPanel))) {
            const fs::path moved = inProjectFolder(editPath(*groupPanel));
            groupPanel->Edit11->setText(qm::gbk::fromUtf8(moved.string()));
            ProjectFileName = moved.string();
        }
        writeGroupFile(CurGroupName, editPath(*groupPanel));
        return true;
    }
    fs::path file = qm::paths::fromStored(stored);
    if (!isFile(file))
        file = inProjectFolder(file);
    GroupFileName = file.string();
    if (!isFile(file)) {
        // A new project under the group file's name (New names its file
        // after the group, or "PROJECT1.VMP" before a search).
        newGroupProject();
        GroupFileName = file.string();
        ProjectFileName = GroupFileName;
    } else {
        // The open project is saved before another is opened; a save that
        // fails opens nothing, so that its edits stay in the window.
        std::string saveError;
        if (!host.saveProjectTo(ProjectFileName, &saveError)) {
            if (error)
                *error = qm::link::groupSaveFailure(CurGroupName, saveError);
            return false;
        }
        try {
            host.Loadfile(file.string());
        } catch (const std::exception& e) {
            if (error)
                *error = qm::link::groupProjectUnreadable(CurGroupName, file, e.what());
            return false;
        }
    }
    groupPanel->Edit11->setText(qm::gbk::fromUtf8(GroupFileName));
    if (qm::TTreeNode* first = docks->RzCheckTree1->Items().firstNode())
        first->setText(CurGroupName);
    writeGroupFile(CurGroupName, editPath(*groupPanel));
    return true;
}

bool GroupPanel::takeGroupForPack(const std::string& name, std::string* error)
{
    qm::TTreeModel& tree = docks->RzCheckTree->Items();
    showGroupFileControls(true);
    CurGroupName = name;
    for (int i = 0; i < tree.rootCount(); ++i) {
        if (tree.root(i)->Text() == name) {
            tree.select(tree.root(i));
            break;
        }
    }
    if (!bindGroupProject(error))
        return false;
    showBoundGroup(self(), name);
    return true;
}

void GroupPanel::showBoundGroup(qm::Sender sender, const std::string& group)
{
    showGroupCounts();
    groupPanel->Edit11->setText(qm::gbk::fromUtf8(GroupFileName));
    host.ShowPanel(99);
    panels.link->TBXItem53Click(sender);
    docks->RzCheckTree1->FullExpand();
    if (qm::TTreeNode* first = docks->RzCheckTree1->Items().firstNode())
        first->setText(group);
    showGroupCaptions(group);
    showGroupFileControls(false);
    if (isLanWord(currentScreen().CommMode) && MultiScreenMode > 0 && docks->RzCheckTree->Items().count() > 0)
        showGroupFileControls(true);
}

void GroupPanel::showGroupCounts()
{
    qm::IniFile ini(qm::link::groupIniPath());
    const qm::groups::GroupCounts c = qm::groups::updateSendMode(ini, CurGroupName);
    GroupSendMode = c.sendMode;
    qnxspsl->setCaption(std::to_string(c.screens) + G("台"));
    fsxspsl->setCaption(std::to_string(c.checked) + G("台"));
}

void GroupPanel::RzCheckTreeMouseUp(qm::Sender sender)
{
    qm::TTreeModel& tree = docks->RzCheckTree->Items();
    qm::TTreeNode* node = tree.selected();
    if (tree.count() < 1 || !node)
        return;
    showGroupFileControls(true);
    qm::TTreeNode* group = node->Parent() ? node->Parent() : node;
    CurGroupName = group->Text();
    bindGroupProject();
    if (node != group)
        tree.select(group);
    showBoundGroup(sender, group->Text());
}

void GroupPanel::RzCheckTreeStateChange(qm::Sender, qm::TTreeNode* node, int newState)
{
    if (!node || !node->Parent())
        return;   // a group node: its screens report their own changes
    qm::IniFile ini(qm::link::groupIniPath());
    qm::groups::screenCheckChanged(ini, node->Parent()->Text(), node->Text(), newState);
    if (!CurGroupName.empty())
        showGroupCounts();
}

void GroupPanel::Button222Click(qm::Sender sender)
{
    if (docks->RzCheckTree->Items().count() < 1) {
        qm::showMessage(noGroupMessage());
        return;
    }
    host.TBXItem48Click(sender);
    if (groupPanel->Edit11->Text().empty())
        qm::showMessage(G("没有选择群信息的对应工程文件。"));
    else
        writeGroupFile(CurGroupName, editPath(*groupPanel));
}

void GroupPanel::Button8Click(qm::Sender sender)
{
    if (qm::confirmationBox(G("确定要新建工程文件吗?"), qm::BoxButtons::YesNo) != qm::ModalResult::Yes)
        return;
    if (docks->RzCheckTree->Items().count() < 1) {
        qm::showMessage(noGroupMessage());
        return;
    }
    host.TBXItem39Click(sender);
    if (groupPanel->Edit11->Text().empty())
        qm::showMessage(G("没有选择群信息的对应工程文件。"));
    else
        writeGroupFile(CurGroupName, editPath(*groupPanel));
}

void GroupPanel::showGroupScreenLabels()
{
    if (!xspdx || CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return;
    const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)];
    xspdx->setCaption(std::to_string(screen.HeightDots) + G("╳") + std::to_string(screen.WidthDots));
    xspys->setCaption(screen.ColorTypeText);
    std::string board;
    qiudanyuanbang(screen.ModuleType, board);
    dyblx->setCaption(board);
}

// ---------------------------------------------------------------------------
// The panel's controls.

void GroupPanel::build()
{
    GroupPanelParts& p = *groupPanel;
    p.Panel37 = new qm::TPanel("Panel37", docks->TBXDockablePanel4);
    p.Label93 = new qm::TLabel("Label93", p.Panel37);
    p.Label14 = new qm::TLabel("Label14", p.Panel37);
    p.Edit11 = new qm::TEdit("Edit11", p.Panel37);
    p.Button222 = new qm::TButton("Button222", p.Panel37);
    p.Button222->setCaption(G("打开"));
    p.Button8 = new qm::TButton("Button8", p.Panel37);
    p.Button8->setCaption(G("保存"));
}

void GroupPanel::arrange()
{
    GroupPanelParts& p = *groupPanel;
    // The group's project file.
    p.Label14->setCaption(G("群指向的工程文件"));
    qm::window::layout::Rows(p.Panel37)
        .span(p.Label93)
        .row(p.Label14, {p.Edit11})
        .row(static_cast<QWidget*>(nullptr), {p.Button222, p.Button8});
}
