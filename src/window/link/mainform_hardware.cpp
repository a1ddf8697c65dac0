// The hardware settings command of the main window: the password prompt and
// the settings dialog when run from a menu or toolbar item, then (from any
// caller) the window refreshed from the records: tree, link controls,
// status bar, the first screen current and its canvas rebuilt.
#include <stdexcept>

#include "window/canvas/cellbmp.h"
#include "window/link/manager_form.h"
#include "window/area_renderers.h"
#include "window/mainform.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "model/copies.h"
#include "model/globals.h"
#include "model/settings_files.h"
#include "platform/gbk.h"

void TMAINForm::connectHardwareHandlers()
{
    menus->TBXItem53 = new qm::TTBXItem("TBXItem53", G("硬件配置"), this);
    menus->TBXItem53->setHint(G("显示屏硬件参数设置"));
    menus->TBXToolbar1->add(menus->TBXItem53);
    for (qm::TTBXItem* item : {menus->TBXItem16, menus->TBXItem53, menus->TBXItem143}) {
        item->OnClick = [this](qm::Sender s) { TBXItem53Click(s); };
        item->setEnabled(true);
    }
}

void TMAINForm::TBXItem53Click(qm::Sender sender)
{
    readSettingsFile();
    AboutClickCount = 0;
    TreeStream = docks->RzCheckTree1->Items().toProgramTree();
    if (sender.isTBXItem()) {
        TFMANA prompt(*this, this);
        prompt.execute();
    }
    qm::TTreeModel& tree = docks->RzCheckTree1->Items();
    tree.assign(TreeStream);
    CurTreeNode = tree.firstNode();
    ShowLinkControls();
    ShowScreenStatus();
    showGroupScreenLabels();

    menus->TBSubmenuItem1->setEnabled(false);
    menus->TBXItem56->setEnabled(false);
    if (!CurTreeNode)
        return;
    CurScreenName = CurTreeNode->Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramName = currentScreen().Programs[1].ProgramName;
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    ShowPanel(99);
    screenPanel->CellBmp1->RemoveAllFocus();

    applyProgramBorderPanels();
    tiaozhengxianshipingkongzhimianban();
    ClearXianshiping();
    xianshifenqu(1);
    showProgramBorderAndBackground();
    renderers().jmbj_jmbj(*this, 0);
    yanse_chushihua();
    ShowLinkControls();
    ShowScreenStatus();
}
