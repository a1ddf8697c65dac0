// The window's routines that live in a panel: the main window answers for
// them by forwarding to the panel that holds them, for a panel of a lower
// window folder (WindowHost) and for the window's own code and its tests.
// One section per window folder.

#include "window/main/mainform.h"
#include "platform/widgets/timers.h"
#include "window/canvas/screen_panel.h"
#include "window/clockmedia/media_panel.h"
#include "window/groups/group_panel.h"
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

void TMAINForm::showGroupOpenControls(bool shown) { panels.groups->showGroupFileControls(shown); }
