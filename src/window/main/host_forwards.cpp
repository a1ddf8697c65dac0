// The window's routines that now live in a panel: the main window answers
// for them (WindowHost, and callers that still name them on the window) by
// forwarding to the panel that holds them. One section per window folder.

#include "window/main/mainform.h"
#include "platform/widgets/timers.h"
#include "window/canvas/border_menus.h"
#include "window/canvas/screen_panel.h"
#include "window/clockmedia/background_panel.h"
#include "window/clockmedia/media_panel.h"
#include "window/groups/group_panel.h"
#include "window/groups/group_panel_parts.h"
#include "window/link/link_commands.h"
#include "window/text/text_panel.h"
#include "window/text/word_panel.h"

// ---- window/canvas ----
void TMAINForm::tiaozhengxianshipingkongzhimianban() { panels.screen->tiaozhengxianshipingkongzhimianban(); }
void TMAINForm::xianshifenqu(int renderFlag) { panels.screen->xianshifenqu(renderFlag); }
void TMAINForm::ClearXianshiping() { panels.screen->ClearXianshiping(); }
void TMAINForm::chongdei() { panels.screen->chongdei(); }
bool TMAINForm::hasCells() const { return panels.screen->hasCells(); }
std::vector<TCellBmp*> TMAINForm::areaCells() const { return panels.screen->areaCells(); }
int TMAINForm::jmbj_yanse(const std::string& word) { return panels.borders->jmbj_yanse(word); }
int TMAINForm::fenqu_lsbk_hy(const std::string& name) { return panels.borders->fenqu_lsbk_hy(name); }
void TMAINForm::TBXItem240Click(qm::Sender sender) { panels.borders->TBXItem240Click(sender); }
void TMAINForm::attachColourPalette(int number, qm::TTBXSubmenuItem* button, qm::TTBXSubmenuItem* advanced,
                                    qm::TNotifyEvent handler)
{
    panels.borders->attachColourPalette(number, button, advanced, std::move(handler));
}
void TMAINForm::TBXColorPaletteCellClick(int number, int column, int row)
{
    panels.borders->TBXColorPaletteCellClick(number, column, row);
}
void TMAINForm::TBXColorPaletteChange(int number) { panels.borders->TBXColorPaletteChange(number); }


// ---- window/text ----

void TMAINForm::clearTextEditor() { panels.text->clearTextEditor(); }

void TMAINForm::flushWordEdits()
{
    panels.word->flushWordEdits();
}

// ---- window/clockmedia ----
void TMAINForm::stopPlayers(bool animationToo) { panels.media->stopPlayers(animationToo); }
void TMAINForm::showMediaButtons(bool animation) { panels.media->showMediaButtons(animation); }

std::string& TMAINForm::curFileName() { return CurFileName; }
qm::TTimer* TMAINForm::viewerPlayer(bool background) { return background ? Timer3 : Timer2; }
const std::string& TMAINForm::animationDialogFilter() const { return OpenDialogFilter; }

// ---- window/link ----
void TMAINForm::TBXItem53Click(qm::Sender sender) { panels.link->TBXItem53Click(sender); }
void TMAINForm::ComboBox1Change(qm::Sender sender) { panels.link->ComboBox1Change(sender); }
void TMAINForm::fillPortList() { panels.link->fillPortList(); }

// ---- window/groups ----

void TMAINForm::showGroupScreenLabels() { panels.groups->showGroupScreenLabels(); }

void TMAINForm::showGroupOpenControls(bool shown)
{
    const std::initializer_list<QWidget*> controls{groupPanel->Label14, groupPanel->Edit11, groupPanel->Button222,
                                                   groupPanel->Button8};
    for (QWidget* w : controls)
        w->setVisible(shown);
}
