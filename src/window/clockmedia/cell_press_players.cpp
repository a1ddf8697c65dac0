// What the screen panel asks of the players and the media panel when an
// area cell is pressed or released.

#include "window/mainform.h"
#include "platform/gbk.h"
#include "platform/widgets/timers.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"

void TMAINForm::stopPlayers(bool animationToo)
{
    Timer3->setEnabled(false);
    programPanel->BitBtn2->setCaption(G("播放"));
    if (animationToo) {
        Timer2->setEnabled(false);
        mediaPanels->BitBtn3->setCaption(G("播放"));
    }
}

void TMAINForm::showMediaButtons(bool animation)
{
    mediaPanels->Button6->setVisible(!animation);
    mediaPanels->DH_CK_BCYT->setVisible(animation);
}
