// The text panel filled from an area record (TextPanel::fillTextPanel).

#include "window/text/text_panel.h"

#include <QFont>

#include "canvas/canvas_rules.h"
#include "window/canvas/panel_fill.h"
#include "window/canvas/property_panel.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"

using namespace qm::window::fill;

void TextPanel::fillTextPanel(const TjiemuProp& j, int a)
{
    const auto colour = qm::canvas::colorDisplay(j.AreaColor[a], true);
    showColor(textPanel->TBXSubmenuItem39, j.AreaColor[a], true);
    // The tag is nonzero only for an advanced colour; a fixed colour resets it to 0 so that no tag
    // from the previous area stays. readTextPanel takes it from the drop-down.
    textPanel->TBXSubmenuItem39->Tag = colour.advanced ? colour.tag : 0;
    menus->TBXSubmenuItem70->Tag = colour.advanced ? colour.tag : 0;
    textPanel->TBXSubmenuItem39->setFontColor(colour.fontColor);
    menus->TBXSubmenuItem70->setFontColor(colour.fontColor);
    // All three are released first so that one stays down: 2 presses centre, 3 right, and any
    // other value left.
    for (qm::TButton* b : {textPanel->SpeedButton2, textPanel->SpeedButton3, textPanel->SpeedButton4})
        b->setChecked(false);
    (j.AreaAlign[a] == 2 ? textPanel->SpeedButton3 : j.AreaAlign[a] == 3 ? textPanel->SpeedButton4 : textPanel->SpeedButton2)->setChecked(true);
    textPanel->WB_JC->setChecked(j.AreaBold[a] >= 1);
    textPanel->WB_XT->setChecked(j.AreaItalic[a] >= 1);
    textPanel->WB_XHX->setChecked(j.AreaUnderline[a] >= 1);
    // Built from the buttons set just above, so it has to follow them; family and size stay as
    // they were.
    QFont memoFont = textPanel->WB_M_WB->font();
    memoFont.setBold(textPanel->WB_JC->isChecked());
    memoFont.setItalic(textPanel->WB_XT->isChecked());
    memoFont.setUnderline(textPanel->WB_XHX->isChecked());
    textPanel->WB_M_WB->setFont(memoFont);
    textPanel->WB_CK_DL->setChecked(j.AreaKeepSize[a] >= 1);
    showIndex(textPanel->WB_CB_ZTDX, j.AreaFontSize[a], 1);
    textPanel->WB_CB_ZT->setItemIndex(textPanel->WB_CB_ZT->indexOf(j.AreaFontName[a]));
    // Set after the style, font and size controls, so a rendering started by this change would
    // read this area's settings.
    textPanel->WB_M_WB->setText(j.AreaText[a]);
    panels.properties->fillEffectControls(j, a);
}

