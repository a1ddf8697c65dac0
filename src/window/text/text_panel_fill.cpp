// The text panel filled from an area record (see text_panel_fill.h).

#include "window/text/text_panel_fill.h"

#include <QFont>

#include "canvas/canvas_rules.h"
#include "window/canvas/panel_fill.h"
#include "window/form_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/window_host.h"

namespace qm::window::fill {


void fillTextPanel(WindowHost& host, const TjiemuProp& j, int a)
{
    MainFormParts& f = host.parts();
    const auto colour = qm::canvas::colorDisplay(j.AreaColor[a], true);
    showColor(f.textPanel->TBXSubmenuItem39, j.AreaColor[a], true);
    f.textPanel->TBXSubmenuItem39->Tag = colour.advanced ? colour.tag : 0;
    f.menus->TBXSubmenuItem70->Tag = colour.advanced ? colour.tag : 0;
    f.textPanel->TBXSubmenuItem39->setFontColor(colour.fontColor);
    f.menus->TBXSubmenuItem70->setFontColor(colour.fontColor);
    for (qm::TButton* b : {f.textPanel->SpeedButton2, f.textPanel->SpeedButton3, f.textPanel->SpeedButton4})
        b->setChecked(false);
    (j.AreaAlign[a] == 2 ? f.textPanel->SpeedButton3 : j.AreaAlign[a] == 3 ? f.textPanel->SpeedButton4 : f.textPanel->SpeedButton2)->setChecked(true);
    f.textPanel->WB_JC->setChecked(j.AreaBold[a] >= 1);
    f.textPanel->WB_XT->setChecked(j.AreaItalic[a] >= 1);
    f.textPanel->WB_XHX->setChecked(j.AreaUnderline[a] >= 1);
    QFont memoFont = f.textPanel->WB_M_WB->font();
    memoFont.setBold(f.textPanel->WB_JC->isChecked());
    memoFont.setItalic(f.textPanel->WB_XT->isChecked());
    memoFont.setUnderline(f.textPanel->WB_XHX->isChecked());
    f.textPanel->WB_M_WB->setFont(memoFont);
    f.textPanel->WB_CK_DL->setChecked(j.AreaKeepSize[a] >= 1);
    showIndex(f.textPanel->WB_CB_ZTDX, j.AreaFontSize[a], 1);
    f.textPanel->WB_CB_ZT->setItemIndex(f.textPanel->WB_CB_ZT->indexOf(j.AreaFontName[a]));
    f.textPanel->WB_M_WB->setText(j.AreaText[a]);
    fillEffectControls(host, j, a);
}

} // namespace qm::window::fill
