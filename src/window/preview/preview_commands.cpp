// The preview commands of the main window: the static preview of the area
// view and the generation the dynamic preview builds on.

#include "window/preview/preview_commands.h"
#include "window/text/word_panel.h"
#include "window/form_parts.h"

#include <QMainWindow>
#include <QMenuBar>

#include <stdexcept>

#include "generate/preview_generation.h"
#include "model/globals.h"
#include "platform/widgets/image_control.h"
#include "platform/gbk.h"
#include "window/canvas/screen_panel.h"
#include "window/menu_parts.h"
#include "window/preview/browse_form.h"
#include "window/preview/static_preview_form.h"
#include "window/window_host.h"

PreviewCommands::PreviewCommands(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), panels{window.panels.screen, window.panels.word}
{
}

void PreviewCommands::connect()
{
    QWidget* window = host.windowWidget();
    menus->MenuPreview = new qm::TTBXSubmenuItem("MenuPreview", G("信息预览"), window);
    menus->TBXItem15 = new qm::TTBXItem("TBXItem15", G("节目动态预览"), window);
    menus->MenuPreview->add(menus->TBXItem15);
    menus->TBXItem15->OnClick = [this](qm::Sender s) { TBXItem15Click(s); };
    menus->TBXItem130 = new qm::TTBXItem("TBXItem130", G("分区静态预览"), window);
    menus->MenuPreview->add(menus->TBXItem130);
    menus->TBXItem130->OnClick = [this](qm::Sender s) { TBXItem130Click(s); };
    // Before the help menu, which stays last.
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window))
        mainWindow->menuBar()->insertAction(menus->MenuHelp, menus->MenuPreview);
}

void PreviewCommands::TBXItem130Click(qm::Sender)
{
    TForm9 preview(host.windowWidget());
    preview.showPicture(panels.screen->areaView()->Picture(), panels.screen->areaView()->size(), panels.screen->areaViewPanel()->size());
    preview.showModal();
}

void PreviewCommands::TBXItem15Click(qm::Sender)
{
    // The preview generation sets its own flags (BrowseMode 1, DialHandsOff 9)
    // in its render context; the editor's stay as they are.
    TF_BROWSE window(host.windowWidget());
    window.generate = [this](int n) { return Tbrowse(n); };
    window.openFor(currentScreen(), CurProgramNo);
    window.showModal();
}

qm::generate::PreviewGeneration PreviewCommands::Tbrowse(int n)
{
    // Generated from a copy of the records with flags of its own: nothing
    // of the editor changes, the view included. A subtitle being typed is
    // written first, so the preview shows its text.
    panels.word->flushWordEdits();
    qm::generate::PreviewGeneration made = qm::generate::generatePreview(ScreenProps, CurScreenNo - 1, n);
    if (!made.ok())
        throw std::runtime_error(made.refusal);
    return made;
}
