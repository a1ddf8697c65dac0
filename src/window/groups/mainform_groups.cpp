// The main window's side of the screen groups: the end of a LAN search
// rebuilds the group tree from the found cards, a click on the tree binds
// the window to the group's project, the check boxes choose the screens a
// group send reaches, and the group panel's "打开" and "新建" give a group
// its project file. The group file's logic is the groups library's.
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QTreeWidget>

#include <filesystem>
#include <stdexcept>

#include "groups/group_file.h"
#include "link/link_window_rules.h"
#include "window/link/wan_form.h"
#include "window/link/wan_form1.h"
#include "window/link/window_link.h"
#include "model/copies.h"
#include "model/globals.h"
#include "model/main_window_rules.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "window/groups/group_chooser_form.h"
#include "window/groups/group_screens_form.h"
#include "window/groups/window_groups.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"

namespace {

namespace fs = std::filesystem;

// Image indexes for the group tree: a group has a second picture while it is selected, a screen
// shows the same one in both states.
constexpr int kGroupImage = 46, kGroupSelectedImage = 51, kScreenImage = 20;

// Built on the first call and kept after that. Both file buttons show it when the group tree is
// empty.
const std::string& noGroupMessage()
{
    static const std::string text = G("没有群信息建议先通过硬件设置-以太网设置-群选择-编辑和建立群信息后才操作。");
    return text;
}

// Switches the label, path box and two buttons of the group's file together, so the panel never
// shows a part of them.
void showGroupFileControls(TMAINForm& f, bool visible)
{
    // The casts give the braced list one element type; the pointers belong to different widget
    // classes and the list would not compile without them.
    for (QWidget* w : {static_cast<QWidget*>(f.groupPanel->Label14), static_cast<QWidget*>(f.groupPanel->Edit11),
                       static_cast<QWidget*>(f.groupPanel->Button222), static_cast<QWidget*>(f.groupPanel->Button8)})
        w->setVisible(visible);
}

// Writes a project path as the group's "GroupFile" (GBK, as the file keeps paths).
void writeGroupFile(const std::string& groupName, const fs::path& file)
{
    // A path that has no stored form gives an empty result. The user is told and the group keeps
    // the entry it had.
    const std::optional<std::string> stored = qm::paths::toStored(file);
    if (!stored) {
        qm::errorBox(qm::paths::unstorableNameMessage(file));
        return;
    }
    qm::IniFile(qm::link::groupIniPath()).writeString(qm::groups::storedName(groupName), "GroupFile", *stored);
}

// The edit box holds GBK text, so it is converted to UTF-8 before it becomes a path. An empty box
// gives an empty path, which isFile answers with false.
fs::path editPath(const TMAINForm& f) { return fs::path(qm::gbk::toUtf8(f.groupPanel->Edit11->Text())); }

bool isFile(const fs::path& p)
{
    // With an error code the query does not throw, so a path that cannot be examined simply counts
    // as no file.
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// The same file name in the program's project folder.
fs::path inProjectFolder(const fs::path& p) { return qm::paths::projectFilesDir() / p.filename(); }

// A label with its caption in a new row of the panel's grid.
qm::TLabel* addLabel(QWidget* panel, const char* name, const char* caption)
{
    auto* label = new qm::TLabel(name, panel);
    // rowCount is one past the last row, so repeated calls stack the labels downwards in call
    // order, with the caption in column 0 and the value in column 1.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(qm::gbk::toQString(G(caption)), panel), row, 0);
        grid->addWidget(label, row, 1);
    } else if (panel->layout()) {
        // Without a grid there is no place for the caption, and the value label is added alone.
        panel->layout()->addWidget(label);
    }
    return label;
}

} // namespace

// Has to run after the docks, the group panel and the link parts exist, since it hooks into all of
// them, and only once, because another call would connect the signals a second time.
void TMAINForm::connectGroupHandlers()
{
    // Created before anything else here: the labels, the dialogs and the handlers below reach
    // their state through groupParts.
    groupParts = new GroupParts(this);
    GroupParts& parts = *groupParts;
    parts.xspdx = addLabel(groupPanel->Panel37, "xspdx", "显示屏大小");
    parts.xspys = addLabel(groupPanel->Panel37, "xspys", "显示屏颜色");
    parts.dyblx = addLabel(groupPanel->Panel37, "dyblx", "单元板类型");
    parts.qnxspsl = addLabel(groupPanel->Panel37, "qnxspsl", "群内显示屏");
    parts.fsxspsl = addLabel(groupPanel->Panel37, "fsxspsl", "发送显示屏");
    groupPanel->Button8->setCaption(G("新建"));

    groupPanel->Button222->OnClick = [this](qm::Sender s) { Button222Click(s); };
    groupPanel->Button8->OnClick = [this](qm::Sender s) { Button8Click(s); };
    docks->RzCheckTree->OnStateChange = [this](qm::Sender s, qm::TTreeNode* node, int state) {
        RzCheckTreeStateChange(s, node, state);
    };
    // The release of the mouse over a node of the group tree.
    QObject::connect(docks->RzCheckTree, &QTreeWidget::itemClicked, this, [this] {
        qm::guardedDispatch([this] { RzCheckTreeMouseUp(qm::Sender::of(*docks->RzCheckTree)); });
    });

    // The end of a search: the first tick refreshes the group states, the
    // second rebuilds the tree.
    qm::link::LanSearch& search = linkParts->search;
    QObject::connect(&search, &qm::link::LanSearch::endTimerFirstTick, this,
                     [this] { qm::guardedDispatch([this] { refreshGroupStates(); }); });
    QObject::connect(&search, &qm::link::LanSearch::searchEnded, this,
                     [this] { qm::guardedDispatch([this] { Timer4Timer(self()); }); });

    // The LAN dialog's "选择群" opens the chooser.
    TWan_Form* wan = linkParts->wanForm;
    // The lambda copies the local pointer, which is gone when the button is pressed. The answer is
    // kept in the dialog that asked and leaves groupParts->ChosenGroupNo alone.
    wan->OnChooseGroup = [this, wan] { wan->ChosenGroupNo = chooseGroup(); };
    TWan_Form1* wan1 = linkParts->wanForm1;
    wan1->OnChooseGroup = [this, wan1] { wan1->ChosenGroupNo = chooseGroup(); };

    parts.groupScreensForm = new TForm16(qm::paths::systemFilesDir() / "LedDisplay.ini", this);
    parts.groupScreensForm->FormCreate();
    parts.groupScreensForm->OnPreviousStep = [this] {
        GroupParts& p = *groupParts;
        // The chooser deletes itself on closing and the QPointer then turns null, so the next
        // "上一步" builds a new one. While it is still open, the same window is refilled and shown
        // again.
        if (!p.wizardChooser) {
            p.wizardChooser = new TForm14(qm::link::groupIniPath(), this);
            p.wizardChooser->setAttribute(Qt::WA_DeleteOnClose);
        }
        p.wizardChooser->FormCreate();
        p.wizardChooser->show();
    };
}

// Runs the chooser modally and hands back its number however it was closed; callers store the
// result without a further check.
int TMAINForm::chooseGroup()
{
    TForm14 chooser(qm::link::groupIniPath(), this);
    chooser.execute();
    return chooser.ChosenGroupNo;
}

void TMAINForm::TBXItem149Click(qm::Sender)
{
    groupParts->ChosenGroupNo = chooseGroup();
}

// Recomputes the check state of the group nodes from the group file. Only root nodes are visited;
// the screens below them keep their own state.
void TMAINForm::refreshGroupStates()
{
    const qm::IniFile ini(qm::link::groupIniPath());
    qm::TTreeModel& tree = docks->RzCheckTree->Items();
    for (int i = 0; i < tree.rootCount(); ++i) {
        qm::TTreeNode* group = tree.root(i);
        group->setStateIndex(qm::groups::groupState(ini, group->Text()));
    }
}

// Rebuilds the tree from the cards of the finished search, then makes the first group current and
// opens its project. With MultiScreenMode at 0 or below the tree stays and only the group states
// are read again.
void TMAINForm::Timer4Timer(qm::Sender sender)
{
    if (MultiScreenMode <= 0) {
        refreshGroupStates();   // the LAN dialog's list is the link's
        return;
    }
    qm::TTreeModel& tree = docks->RzCheckTree->Items();
    // Clearing frees the way for a full rebuild, so no node pointer taken before this line may be
    // used after it.
    tree.clear();
    qm::IniFile ini(qm::link::groupIniPath());
    const qm::groups::SearchEnd end = qm::groups::endOfSearch(ini, FoundCards, FoundCardCount);
    for (const qm::groups::TreeGroup& g : end.groups) {
        qm::TTreeNode* node = tree.addChild(nullptr, g.name);
        node->setImageIndex(kGroupImage);
        node->setSelectedIndex(kGroupSelectedImage);
        // A provisional state: refreshGroupStates at the end of this method replaces it with the
        // one worked out from the file.
        node->setStateIndex(2);
        for (const qm::groups::TreeScreen& s : g.screens) {
            qm::TTreeNode* child = tree.addChild(node, s.name);
            child->setImageIndex(kScreenImage);
            child->setSelectedIndex(kScreenImage);
            // State 2 is a checked box and 1 an unchecked one.
            child->setStateIndex(s.checked ? 2 : 1);
        }
    }
    // Three outcomes: groups exist and the first is bound; cards answered but no group exists, so
    // 3 cards give a message naming 3; or nothing was found, and only the caption below reports 0.
    if (!end.groups.empty()) {
        showGroupFileControls(*this, true);
        tree.select(tree.firstNode());
        // Set before bindGroupProject, which takes the group to bind from CurGroupName.
        CurGroupName = tree.firstNode()->Text();
        bindGroupProject();
    } else if (end.cardCount > 0) {
        qm::showMessage(G("网络内有") + std::to_string(end.cardCount) +
                        G("台显示屏,请在《硬件设置内-以太网设置》内添加群基本信息"));
    }
    docks->Panel8->setCaption(G("网络内查找到") + std::to_string(end.cardCount) + G("台显示屏"));
    linkParts->wanForm->fillCardList();

    ShowPanel(99);
    TBXItem53Click(sender);
    docks->RzCheckTree1->FullExpand();
    refreshGroupStates();
}

// New empties the found cards; a group getting its project keeps the
// cards the search has just found (its tree and its sends use them).
void TMAINForm::newGroupProject()
{
    // New resets the count, so it is saved across the call and put back. Code that needs the
    // search result must come through here and not call New directly.
    const std::int32_t found = FoundCardCount;
    TBXItem39Click(self());
    FoundCardCount = found;
}

// Makes the project of CurGroupName the open one. A group without an entry gets a new project
// whose path is recorded; an entry whose file is missing gets a new project under that path; an
// existing file is loaded after the open project has been saved.
void TMAINForm::bindGroupProject()
{
    const std::string section = qm::groups::storedName(CurGroupName);
    // "aaa" is the default for a missing key, so reading it back means that the group has no
    // project file yet.
    const std::string stored = qm::IniFile(qm::link::groupIniPath()).readString(section, "GroupFile", "aaa");
    GroupFileName = stored;
    if (stored == "aaa") {
        newGroupProject();   // New names the project after the group
        // If New left a path that is no existing file, the same file name is taken into the
        // project folder. The edit box and ProjectFileName change together, because the box is
        // what gets written to the group file.
        if (!isFile(editPath(*this))) {
            const fs::path moved = inProjectFolder(editPath(*this));
            groupPanel->Edit11->setText(qm::gbk::fromUtf8(moved.string()));
            ProjectFileName = moved.string();
        }
        writeGroupFile(CurGroupName, editPath(*this));
        return;
    }
    fs::path file = qm::paths::fromStored(stored);
    // A stored path that no longer exists is tried again by file name in the project folder, which
    // finds projects after their old folder has gone.
    if (!isFile(file))
        file = inProjectFolder(file);
    GroupFileName = file.string();
    if (!isFile(file)) {
        // New comes first because it gives the project a name of its own, which the group's path
        // then replaces.
        newGroupProject();
        ProjectFileName = GroupFileName;
    } else {
        // The open project is saved before another takes its place. A failed save throws ahead of
        // Loadfile, so the project in the window is not replaced.
        std::string error;
        if (!saveProjectTo(ProjectFileName, &error))
            throw std::runtime_error(error);
        Loadfile(file.string());
    }
    groupPanel->Edit11->setText(qm::gbk::fromUtf8(GroupFileName));
    if (qm::TTreeNode* first = docks->RzCheckTree1->Items().firstNode())
        first->setText(CurGroupName);
    // Written back because the fallback may have changed the path; the next bind then finds the
    // file directly.
    writeGroupFile(CurGroupName, editPath(*this));
}

// Recounts the current group from the group file, so a changed check has to be in the file before
// this is called.
void TMAINForm::showGroupCounts()
{
    qm::IniFile ini(qm::link::groupIniPath());
    const qm::groups::GroupCounts c = qm::groups::updateSendMode(ini, CurGroupName);
    groupParts->GroupSendMode = c.sendMode;
    groupParts->qnxspsl->setCaption(std::to_string(c.screens) + G("台"));
    groupParts->fsxspsl->setCaption(std::to_string(c.checked) + G("台"));
}

void TMAINForm::RzCheckTreeMouseUp(qm::Sender sender)
{
    qm::TTreeModel& tree = docks->RzCheckTree->Items();
    qm::TTreeNode* node = tree.selected();
    if (tree.count() < 1 || !node)
        return;
    showGroupFileControls(*this, true);
    // The tree has two levels, so a click on a screen acts on its parent. The pointer is used
    // again after bindGroupProject, and therefore nothing called from there may rebuild this tree.
    qm::TTreeNode* group = node->Parent() ? node->Parent() : node;
    CurGroupName = group->Text();
    bindGroupProject();
    showGroupCounts();

    groupPanel->Edit11->setText(qm::gbk::fromUtf8(GroupFileName));
    ShowPanel(99);
    TBXItem53Click(sender);
    docks->RzCheckTree1->FullExpand();

    if (qm::TTreeNode* first = docks->RzCheckTree1->Items().firstNode())
        first->setText(group->Text());
    if (node != group)
        tree.select(group);
    groupPanel->Label14->setCaption(G("群<") + group->Text() + G(">对应的工程文件"));
    groupPanel->Label93->setCaption(G("群<") + group->Text() + G(">内显示屏属性"));
    // Hidden first, then shown again only for a LAN screen in multi-screen mode. The test reads
    // the current screen of the project just bound, so it has to follow bindGroupProject.
    showGroupFileControls(*this, false);
    if (isLanWord(currentScreen().CommMode) && MultiScreenMode > 0 && tree.count() > 0)
        showGroupFileControls(*this, true);
}

void TMAINForm::RzCheckTreeStateChange(qm::Sender, qm::TTreeNode* node, int newState)
{
    if (!node || !node->Parent())
        return;   // a group node: its screens report their own changes
    qm::IniFile ini(qm::link::groupIniPath());
    qm::groups::screenCheckChanged(ini, node->Parent()->Text(), node->Text(), newState);
    // The panel describes the current group, so CurGroupName is recounted even when the changed
    // box belongs to another group.
    if (!CurGroupName.empty())
        showGroupCounts();
}

void TMAINForm::Button222Click(qm::Sender sender)
{
    if (docks->RzCheckTree->Items().count() < 1) {
        qm::showMessage(noGroupMessage());
        return;
    }
    // The path is read from the edit box after this command returns; if the box is unchanged, the
    // same path is written again.
    TBXItem48Click(sender);
    if (groupPanel->Edit11->Text().empty())
        qm::showMessage(G("没有选择群信息的对应工程文件。"));
    else
        writeGroupFile(CurGroupName, editPath(*this));
}

void TMAINForm::Button8Click(qm::Sender sender)
{
    if (qm::confirmationBox(G("确定要新建工程文件吗?"), qm::BoxButtons::YesNo) != qm::ModalResult::Yes)
        return;
    if (docks->RzCheckTree->Items().count() < 1) {
        qm::showMessage(noGroupMessage());
        return;
    }
    // Runs before the edit box is read, since the path it leaves there becomes the group's file.
    TBXItem39Click(sender);
    if (groupPanel->Edit11->Text().empty())
        qm::showMessage(G("没有选择群信息的对应工程文件。"));
    else
        writeGroupFile(CurGroupName, editPath(*this));
}

void TMAINForm::showGroupScreenLabels()
{
    // CurScreenNo counts from 1, so screen 2 is ScreenProps[1]. The check also covers an empty
    // project and a call made before connectGroupHandlers has created the labels.
    if (!groupParts || CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return;
    const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)];
    // Height comes before width: a screen 32 dots high and 128 wide reads 32╳128.
    groupParts->xspdx->setCaption(std::to_string(screen.HeightDots) + G("╳") + std::to_string(screen.WidthDots));
    groupParts->xspys->setCaption(screen.ColorTypeText);
    std::string board;
    // The board's name comes back through the second argument.
    qiudanyuanbang(screen.ModuleType, board);
    groupParts->dyblx->setCaption(board);
}
