// The link commands that open the brightness and timed-power
// dialogs: the "设置" menu items and the toolbar's "调整亮度和时间及开关机"
// submenu. Each re-reads the settings file's data keys first and opens a
// new dialog, modal.
#include "window/link/link_commands.h"

#include "window/link/light_form.h"
#include "window/link/setpower_form.h"
#include "window/menu_parts.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "model/settings_files.h"

void LinkCommands::connectDeviceDialogs()
{
    for (qm::TTBXItem* item : {menus->TBXItem21, menus->TBXItem54})
        item->OnClick = [this](qm::Sender s) { TBXItem54Click(s); };
    for (qm::TTBXItem* item : {menus->TBXItem22, menus->TBXItem55})
        item->OnClick = [this](qm::Sender s) { TBXItem55Click(s); };
    for (qm::TTBXItem* item : {menus->TBXItem21, menus->TBXItem54, menus->TBXItem22, menus->TBXItem55})
        item->setEnabled(true);
}

void LinkCommands::TBXItem54Click(qm::Sender)
{
    readSettingsFile();
    AboutClickCount = 0;
    TFLight dialog(*this, host.windowWidget());
    dialog.execute();
}

void LinkCommands::TBXItem55Click(qm::Sender)
{
    readSettingsFile();
    AboutClickCount = 0;
    TFSETPOWER dialog(*this, host.windowWidget());
    dialog.execute();
}
