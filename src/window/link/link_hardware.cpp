// The hardware settings command of the link commands: the password prompt and
// the settings dialog when run from a menu or toolbar item, then (from any
// caller) the window refreshed from the records: tree, link controls,
// status bar, the first screen current and its canvas rebuilt.
#include "window/link/link_commands.h"

#include "window/area_renderers.h"
#include "window/canvas/cellbmp.h"
#include "window/canvas/screen_panel.h"
#include "window/current_selection.h"
#include "window/link/manager_form.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/window_host.h"
#include "model/copies.h"
#include "model/globals.h"
#include "model/settings_files.h"
#include "platform/gbk.h"

void LinkCommands::connectHardware()
{
    menus->TBXItem53 = new qm::TTBXItem("TBXItem53", G("硬件配置"), host.windowWidget());
    menus->TBXItem53->setHint(G("显示屏硬件参数设置"));
    menus->TBXToolbar1->add(menus->TBXItem53);
    for (qm::TTBXItem* item : {menus->TBXItem16, menus->TBXItem53, menus->TBXItem143}) {
        item->OnClick = [this](qm::Sender s) { TBXItem53Click(s); };
        item->setEnabled(true);
    }
}

void LinkCommands::TBXItem53Click(qm::Sender sender)
{
    readSettingsFile();
    AboutClickCount = 0;
    TreeStream = docks->RzCheckTree1->Items().toProgramTree();
    if (sender.isTBXItem()) {
        TFMANA prompt(*this, host.windowWidget());
        prompt.execute();
    }
    qm::TTreeModel& tree = docks->RzCheckTree1->Items();
    tree.assign(TreeStream);
    CurTreeNode = tree.firstNode();
    host.ShowLinkControls();
    host.ShowScreenStatus();
    host.showGroupScreenLabels();

    menus->TBSubmenuItem1->setEnabled(false);
    menus->TBXItem56->setEnabled(false);
    if (!CurTreeNode)
        return;
    CurScreenName = CurTreeNode->Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramName = currentScreen().Programs[1].ProgramName;
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    host.ShowPanel(99);
    panels.screen->designCell()->RemoveAllFocus();

    host.applyProgramBorderPanels();
    panels.screen->tiaozhengxianshipingkongzhimianban();
    panels.screen->ClearXianshiping();
    panels.screen->xianshifenqu(1);
    host.showProgramBorderAndBackground();
    host.renderers().jmbj_jmbj(host, 0);
    host.yanse_chushihua();
    host.ShowLinkControls();
    host.ShowScreenStatus();
}
