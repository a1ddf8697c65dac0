// The main window's USB export command ("保存到U盘" in the send menu,
// "U盘发送数据" on the toolbar): it saves the project, opens the save-to-USB dialog
// and, however the dialog ends, resets the work bitmaps the export rendered.
// The export generates from a copy of the records with flags of its own, so
// the editor keeps showing what it showed and its mode flags stay as they are.
#include <exception>
#include <string>

#include "window/link/download_commands.h"
#include "window/menu_parts.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "window/link/usb_form.h"
#include "window/window_host.h"
#include "window/project_work.h"

void DownloadCommands::connectUsbExport()
{
    for (qm::TTBXItem* item : {menus->TBXItem13, menus->TBXItem70}) {
        item->OnClick = [this](qm::Sender s) { TBXItem13Click(s); };
        item->setEnabled(true);
    }
}

void DownloadCommands::TBXItem13Click(qm::Sender)
{
    const qm::window::ProjectWork work;   // a box of the export defers a binding
    currentScreen().PacketSize = 1024;
    host.ShowPanel(99);
    std::string error;
    if (!host.saveProjectTo(ProjectFileName, &error)) {
        qm::errorBox(error);
        return;
    }
    AboutClickCount = 0;
    ExportTarget = G("U盘");
    try {
        TF_usb dialog(host, *panels.link, host.windowWidget());
        dialog.execute();
    } catch (...) {
        qm::showException(std::current_exception());
    }
    try {
        host.ResetStripBitmaps();
    } catch (...) {
        qm::showException(std::current_exception());
    }
    host.ShowPanel(99);
}
