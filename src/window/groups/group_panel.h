#pragma once
// The screen groups of multi-screen mode: the end of a LAN search rebuilds
// the group tree from the found cards, a click on the tree binds the window
// to the group's project, the check boxes choose the screens a group send
// reaches, and the group panel Panel37 ("打开", "新建") gives a group its
// project file. The group file's logic is the groups library's.

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <string>

#include "window/panel_base.h"

class TForm14;
class TForm16;
class TWan_Form;
class TWan_Form1;
namespace qm {
class TLabel;
class TTreeNode;
}
namespace qm::link {
class LanSearch;
}

struct GroupPanelParts;
class DownloadCommands;
class LinkCommands;
struct MainFormParts;

class GroupPanel : public PanelBase {
public:
    GroupPanel(WindowHost& windowHost, MainFormParts& window);

    // Creates Panel37 on the property dock: its labels, the project file's
    // field and the buttons "打开" and "保存"; arrange() lays them out.
    void build();
    void arrange();

    // The labels of Panel37 and the group dialogs; the tree's and the
    // buttons' handlers; the end of `search` and the "选择群" of the two
    // Ethernet dialogs.
    void connect(qm::link::LanSearch& search, TWan_Form& wan, TWan_Form1& wan1);

    void Timer4Timer(qm::Sender sender);      // the search is over: the group tree rebuilt
    void refreshGroupStates();                // group nodes checked, unchecked or partly
    void bindGroupProject();                  // CurGroupName's project becomes the open one
    // The same binding; false with the save's message (GBK) in *error when
    // the open project could not be saved: nothing else opened then.
    bool bindGroupProject(std::string* error);
    // Before the group download records the pack of group `name`: the group
    // becomes the current one (its node selected), its project the open
    // one, and the panel shows it (send mode, counts, project file, labels,
    // the program tree's first node). False with the save's message when
    // the open project could not be saved.
    bool takeGroupForPack(const std::string& name, std::string* error);
    void newGroupProject();                   // New, keeping the cards just found
    void showGroupCounts();                   // screens of the current group and those checked
    void RzCheckTreeMouseUp(qm::Sender sender);
    void RzCheckTreeStateChange(qm::Sender sender, qm::TTreeNode* node, int newState);
    void Button222Click(qm::Sender sender);   // "打开"
    void Button8Click(qm::Sender sender);     // "新建"
    void TBXItem149Click(qm::Sender sender);  // the group chooser
    int chooseGroup();                        // the chooser, modal; the chosen group's number or 0
    void showGroupScreenLabels();             // xspdx, xspys, dyblx
    // Label14, Edit11, "打开" and "新建": the group's project file.
    void showGroupFileControls(bool visible);
    // Label14 and Label93 name the group.
    void showGroupCaptions(const std::string& group);
    // The project `file` as the group's "GroupFile" in the group file (a
    // path the file cannot keep is refused with a box).
    static void writeGroupFile(const std::string& groupName, const std::filesystem::path& file);

    // On Panel37: the screen's size, colour and unit board; the screens of
    // the group and those checked.
    qm::TLabel* xspdx = nullptr, *xspys = nullptr, *dyblx = nullptr;
    qm::TLabel* qnxspsl = nullptr, *fsxspsl = nullptr;

    std::int32_t GroupSendMode = 2;   // "duojijieshou" of the current group
    std::int32_t ChosenGroupNo = 0;   // the chooser's last answer

    TForm16* groupScreensForm = nullptr;   // "群内显示屏", created at start, never shown by a command
    QPointer<TForm14> wizardChooser;       // the chooser "上一步" opened, not modal

private:
    // After a binding: the group's send mode and counts, its project file,
    // the panel and the program tree, the labels and the project controls.
    void showBoundGroup(qm::Sender sender, const std::string& group);
    // An open hardware settings dialog takes the project the binding opened.
    void followInSettingsDialog();
    TWan_Form* wanForm_ = nullptr;   // the Ethernet dialog whose card list a search end fills

protected:
    std::unique_ptr<GroupPanelParts>& groupPanel;   // its own controls
    // The panels it calls.
    struct Panels {
        std::unique_ptr<LinkCommands>& link;
        std::unique_ptr<DownloadCommands>& download;
    } panels;
};
