// The controls of the text panel WB_Panel and of the effect panel
// FENQU_Panel (shared by text and picture areas), and their layout.

#include "window/text/text_panel.h"
#include "window/canvas/placement_panel.h"
#include "window/menu_parts.h"
#include "window/panel_layout.h"
#include "window/text/text_panel_parts.h"
#include "window/window_host.h"

#include "platform/gbk.h"

void TextPanel::build()
{
    TextPanelParts& p = *textPanel;
    // The effects shared by text and picture areas.
    p.CB_Fanshi = new qm::TComboBox("CB_Fanshi", p.FENQU_Panel);
    p.CB_Shudu = new qm::TComboBox("CB_Shudu", p.FENQU_Panel);
    p.CB_QCFanshi = new qm::TComboBox("CB_QCFanshi", p.FENQU_Panel);
    p.CB_QCShudu = new qm::TComboBox("CB_QCShudu", p.FENQU_Panel);
    p.SP_Tingliu = new qm::TSpinEdit("SP_Tingliu", p.FENQU_Panel);
    // The text file button, then the area's position and size edits, which
    // the placement panel makes on this panel.
    p.SpeedButton1 = new qm::TButton("SpeedButton1", p.WB_Panel);
    p.SpeedButton1->setCaption(G("打开"));
    panels.placement->build(p.WB_Panel);

    p.WB_M_WB = new qm::TMemo("WB_M_WB", p.WB_Panel);
    p.WB_CB_ZT = new qm::TComboBox("WB_CB_ZT", p.WB_Panel);
    p.WB_CB_ZTDX = new qm::TComboBox("WB_CB_ZTDX", p.WB_Panel);
    // The alignment and style buttons stay down while on.
    const auto toggle = [&p](const char* name, const char* caption) {
        auto* button = new qm::TButton(name, p.WB_Panel);
        button->setCheckable(true);
        button->setCaption(G(caption));
        return button;
    };
    p.SpeedButton2 = toggle("SpeedButton2", "左");
    p.SpeedButton3 = toggle("SpeedButton3", "中");
    p.SpeedButton4 = toggle("SpeedButton4", "右");
    p.WB_JC = toggle("WB_JC", "B");
    p.WB_XT = toggle("WB_XT", "I");
    p.WB_XHX = toggle("WB_XHX", "U");
    p.WB_CK_DL = new qm::TCheckBox("WB_CK_DL", p.WB_Panel);
    p.WB_CK_DL->setCaption(G("对联效果"));
    p.WB_ZTYS = new qm::TTBXToolbar("WB_ZTYS", p.WB_Panel);
}

void TextPanel::buildColourDropDown()
{
    textPanel->TBXSubmenuItem39 = new qm::TTBXSubmenuItem("TBXSubmenuItem39", G("颜色"), host.windowWidget());
}

void TextPanel::arrange()
{
    using qm::window::layout::Rows;
    TextPanelParts& p = *textPanel;
    qm::window::layout::narrowNumbers(p.WB_Panel);
    qm::window::layout::narrowNumbers(p.FENQU_Panel);
    // The format buttons are small squares.
    for (qm::TButton* button : {p.SpeedButton2, p.SpeedButton3, p.SpeedButton4, p.WB_JC, p.WB_XT, p.WB_XHX})
        button->setFixedWidth(32);

    // The colour button, with "高级" (the palette) in its menu.
    const qm::TImageList* images = &host.treeImages();
    menus->TBXSubmenuItem70->setImageIndex(kPaletteCode);
    p.TBXSubmenuItem39->setImages(images);
    p.TBXSubmenuItem39->add(menus->TBXSubmenuItem70);
    qm::window::layout::colourButton(p.WB_ZTYS, p.TBXSubmenuItem39, images);

    // Effects shared by text and picture areas.
    Rows(p.FENQU_Panel)
        .row("显示特效", {p.CB_Fanshi})
        .row("特效速度", {p.CB_Shudu})
        .row("停留时间", {p.SP_Tingliu})
        .row("清场方式", {p.CB_QCFanshi})
        .row("清场速度", {p.CB_QCShudu});

    // Plain text.
    const PlacementPanel::PositionEdits edits = panels.placement->positionEdits();
    Rows(p.WB_Panel)
        .row("位置", {edits.x, edits.y})
        .row("大小", {edits.w, edits.h})
        .row("字体", {p.WB_CB_ZT})
        .row("字号", {p.WB_CB_ZTDX})
        .row("格式", {p.SpeedButton2, p.SpeedButton3, p.SpeedButton4, p.WB_JC, p.WB_XT, p.WB_XHX})
        .row("颜色", {p.WB_ZTYS, p.WB_CK_DL})
        .row("文本", {p.SpeedButton1})
        .span(p.WB_M_WB);
}
