// The controls of the dial-clock, digital-clock and countdown panels
// (MNSZ_Panel, SZSZ_Panel, DJS_Panel), the drop-downs of their colour
// toolbars, and their layout.

#include "window/clockmedia/clock_panel.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/panel_layout.h"
#include "window/window_host.h"

#include <QHBoxLayout>

#include <utility>

#include "platform/gbk.h"

// Makes the controls of three clock panels, the items of their colour drop-downs, and the rows
// that place both on screen. build() and buildColourDropDowns() only create objects and keep the
// pointers in the shared clockPanels parts; neither uses what the other made, but arrange() needs
// both sets and so has to run after them. The parts object and its three panels must exist before
// build(), because the panels are passed to the constructors. The fill methods write through the
// same pointers, which is what ties a row on screen to a field of the area record.
void ClockPanel::build()
{
    // The fill methods leave the position and size edits alone, here and on the other two panels;
    // they set only what describes the look and content of a clock.
    clockPanels->MNSZ_SP_X = new qm::TSpinEdit("MNSZ_SP_X", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_Y = new qm::TSpinEdit("MNSZ_SP_Y", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_W = new qm::TSpinEdit("MNSZ_SP_W", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_H = new qm::TSpinEdit("MNSZ_SP_H", clockPanels->MNSZ_Panel);
    // Sizes in the order minute marks, hour marks, 3-6-9-12 marks, second hand, minute hand, hour
    // hand. The record's field names are no guide for the last two: MNSZ_SP_FZDX is filled from
    // AreaClearSpeed and MNSZ_SP_SZDX from AreaClearMode.
    clockPanels->MNSZ_SP_FDDX = new qm::TSpinEdit("MNSZ_SP_FDDX", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_ZDDX = new qm::TSpinEdit("MNSZ_SP_ZDDX", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_369DX = new qm::TSpinEdit("MNSZ_SP_369DX", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_MZDX = new qm::TSpinEdit("MNSZ_SP_MZDX", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_FZDX = new qm::TSpinEdit("MNSZ_SP_FZDX", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_SZDX = new qm::TSpinEdit("MNSZ_SP_SZDX", clockPanels->MNSZ_Panel);
    // Hours and minutes of the time offset, placed behind MNSZ_CB_SC in one row. MNSZ_SP_FZ is
    // easily mixed up with MNSZ_SP_FZDX, which is the minute-hand width.
    clockPanels->MNSZ_SP_XS = new qm::TSpinEdit("MNSZ_SP_XS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SP_FZ = new qm::TSpinEdit("MNSZ_SP_FZ", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_369XZ = new qm::TComboBox("MNSZ_CB_369XZ", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_ZDXZ = new qm::TComboBox("MNSZ_CB_ZDXZ", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_FDXZ = new qm::TComboBox("MNSZ_CB_FDXZ", clockPanels->MNSZ_Panel);
    // The dial keeps two fonts: MNSZ_RQ_ZT and MNSZ_RQ_ZTDX show AreaDateFont and AreaKeepSize,
    // MNSZ_CB_ZT and MNSZ_CB_ZTDX show AreaFontName and AreaFontSize. The other two panels have
    // one such pair each.
    clockPanels->MNSZ_RQ_ZT = new qm::TComboBox("MNSZ_RQ_ZT", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_ZT = new qm::TComboBox("MNSZ_CB_ZT", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_ZTDX = new qm::TComboBox("MNSZ_CB_ZTDX", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_RQ_ZTDX = new qm::TComboBox("MNSZ_RQ_ZTDX", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_SC = new qm::TComboBox("MNSZ_CB_SC", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_NYR = new qm::TComboBox("MNSZ_CB_NYR", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_XQ = new qm::TComboBox("MNSZ_CB_XQ", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CB_SFM = new qm::TComboBox("MNSZ_CB_SFM", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_E_GDWB = new qm::TEdit("MNSZ_E_GDWB", clockPanels->MNSZ_Panel);
    // Each of these boxes shares one stored format with the list of the same ending: MNSZ_CK_NYR
    // and MNSZ_CB_NYR are both set from AreaDateFormat. The caption also stands in for the row
    // label, since arrange() gives these rows none.
    clockPanels->MNSZ_CK_NYR = new qm::TCheckBox("MNSZ_CK_NYR", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CK_NYR->setCaption(G("年月日"));
    clockPanels->MNSZ_CK_XQ = new qm::TCheckBox("MNSZ_CK_XQ", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CK_XQ->setCaption(G("星期"));
    clockPanels->MNSZ_CK_SFM = new qm::TCheckBox("MNSZ_CK_SFM", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_CK_SFM->setCaption(G("时分秒"));
    // Kept in the parts because arrange() passes this widget itself as the label of the
    // minute-mark row; the other labelled rows get theirs as text.
    clockPanels->Label54 = new qm::TLabel("Label54", clockPanels->MNSZ_Panel);
    clockPanels->Label54->setCaption(G("分点属性"));
    // Ten toolbars, one for each colour of the dial. The drop-down item of each comes from
    // buildColourDropDowns() and is joined to it in arrange().
    clockPanels->MNSZ_GDWB_YS = new qm::TTBXToolbar("MNSZ_GDWB_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_NYR_YS = new qm::TTBXToolbar("MNSZ_NYR_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_XQ_YS = new qm::TTBXToolbar("MNSZ_XQ_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SFM_YS = new qm::TTBXToolbar("MNSZ_SFM_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_369_YS = new qm::TTBXToolbar("MNSZ_369_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_ZD_YS = new qm::TTBXToolbar("MNSZ_ZD_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_FD_YS = new qm::TTBXToolbar("MNSZ_FD_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_SZ_YS = new qm::TTBXToolbar("MNSZ_SZ_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_FZ_YS = new qm::TTBXToolbar("MNSZ_FZ_YS", clockPanels->MNSZ_Panel);
    clockPanels->MNSZ_MZ_YS = new qm::TTBXToolbar("MNSZ_MZ_YS", clockPanels->MNSZ_Panel);
    clockPanels->SZSZ_SP_X = new qm::TSpinEdit("SZSZ_SP_X", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_SP_Y = new qm::TSpinEdit("SZSZ_SP_Y", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_SP_W = new qm::TSpinEdit("SZSZ_SP_W", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_SP_H = new qm::TSpinEdit("SZSZ_SP_H", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_SP_XS = new qm::TSpinEdit("SZSZ_SP_XS", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_GP_HXZ = new qm::TRadioGroup("SZSZ_GP_HXZ", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_GP_HXZ->setCaption(G("显示方式"));
    clockPanels->SZSZ_CB_ZT = new qm::TComboBox("SZSZ_CB_ZT", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_CB_ZTDX = new qm::TComboBox("SZSZ_CB_ZTDX", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_CB_SC = new qm::TComboBox("SZSZ_CB_SC", clockPanels->SZSZ_Panel);
    // The offset's minutes are a list here and a spin edit on the dial, so the fill method sets
    // them with showIndex() and not with setValue().
    clockPanels->SZSZ_CB_FZ = new qm::TComboBox("SZSZ_CB_FZ", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_CB_NYR = new qm::TComboBox("SZSZ_CB_NYR", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_CB_SFM = new qm::TComboBox("SZSZ_CB_SFM", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_E_GDWB = new qm::TEdit("SZSZ_E_GDWB", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_CK_NYR = new qm::TCheckBox("SZSZ_CK_NYR", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_CK_NYR->setCaption(G("年月日"));
    clockPanels->SZSZ_CK_SFM = new qm::TCheckBox("SZSZ_CK_SFM", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_CK_SFM->setCaption(G("时分秒"));
    // Has to be created before the weekday check box and list, which are handed Panel16 where
    // their neighbours get SZSZ_Panel. The weekday's colour toolbar stays on SZSZ_Panel, so that
    // row is later made of two widgets: Panel16 and the toolbar.
    clockPanels->Panel16 = new qm::TPanel("Panel16", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_CK_XQ = new qm::TCheckBox("SZSZ_CK_XQ", clockPanels->Panel16);
    clockPanels->SZSZ_CK_XQ->setCaption(G("星期"));
    clockPanels->SZSZ_CB_XQ = new qm::TComboBox("SZSZ_CB_XQ", clockPanels->Panel16);
    clockPanels->SZSZ_GDWB_YS = new qm::TTBXToolbar("SZSZ_GDWB_YS", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_NYR_YS = new qm::TTBXToolbar("SZSZ_NYR_YS", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_XQ_YS = new qm::TTBXToolbar("SZSZ_XQ_YS", clockPanels->SZSZ_Panel);
    clockPanels->SZSZ_SFM_YS = new qm::TTBXToolbar("SZSZ_SFM_YS", clockPanels->SZSZ_Panel);
    clockPanels->DJS_SP_X = new qm::TSpinEdit("DJS_SP_X", clockPanels->DJS_Panel);
    clockPanels->DJS_SP_Y = new qm::TSpinEdit("DJS_SP_Y", clockPanels->DJS_Panel);
    clockPanels->DJS_SP_W = new qm::TSpinEdit("DJS_SP_W", clockPanels->DJS_Panel);
    clockPanels->DJS_SP_H = new qm::TSpinEdit("DJS_SP_H", clockPanels->DJS_Panel);
    clockPanels->DJS_CB_ZT = new qm::TComboBox("DJS_CB_ZT", clockPanels->DJS_Panel);
    clockPanels->DJS_CB_ZTDX = new qm::TComboBox("DJS_CB_ZTDX", clockPanels->DJS_Panel);
    clockPanels->DJS_GP_HXZ = new qm::TRadioGroup("DJS_GP_HXZ", clockPanels->DJS_Panel);
    clockPanels->DJS_GP_HXZ->setCaption(G("显示方式"));
    clockPanels->DJS_E_GDWB = new qm::TEdit("DJS_E_GDWB", clockPanels->DJS_Panel);
    // Unit labels in the order days, hours, minutes, seconds. arrange() puts each behind the check
    // box that shows its unit, for example E_FZ behind DSJ_CK_F.
    clockPanels->E_TS = new qm::TEdit("E_TS", clockPanels->DJS_Panel);
    clockPanels->E_XS = new qm::TEdit("E_XS", clockPanels->DJS_Panel);
    clockPanels->E_FZ = new qm::TEdit("E_FZ", clockPanels->DJS_Panel);
    clockPanels->E_MZ = new qm::TEdit("E_MZ", clockPanels->DJS_Panel);
    // One target moment is split over two pickers, and Kind decides which half each is for. Code
    // that needs the whole target must read the day from DDJS_DP_RQ and the time of day from
    // DDJS_DP_SJ, as fillCountdownPanel() does when it stores it back.
    clockPanels->DDJS_DP_RQ = new qm::TDateTimePicker("DDJS_DP_RQ", clockPanels->DJS_Panel, qm::TDateTimePicker::Kind::Date);
    clockPanels->DDJS_DP_SJ = new qm::TDateTimePicker("DDJS_DP_SJ", clockPanels->DJS_Panel, qm::TDateTimePicker::Kind::Time);
    clockPanels->DJS_CK_DW = new qm::TCheckBox("DJS_CK_DW", clockPanels->DJS_Panel);
    clockPanels->DJS_CK_DW->setCaption(G("显示计时单位"));
    clockPanels->DJS_CK_T = new qm::TCheckBox("DJS_CK_T", clockPanels->DJS_Panel);
    clockPanels->DJS_CK_T->setCaption(G("天"));
    clockPanels->DJS_CK_X = new qm::TCheckBox("DJS_CK_X", clockPanels->DJS_Panel);
    clockPanels->DJS_CK_X->setCaption(G("时"));
    // The minutes box. Its name begins with DSJ where the other unit boxes begin with DJS, so a
    // search by prefix misses it.
    clockPanels->DSJ_CK_F = new qm::TCheckBox("DSJ_CK_F", clockPanels->DJS_Panel);
    clockPanels->DSJ_CK_F->setCaption(G("分"));
    clockPanels->DJS_CK_M = new qm::TCheckBox("DJS_CK_M", clockPanels->DJS_Panel);
    clockPanels->DJS_CK_M->setCaption(G("秒"));
    // The first toolbar is for the fixed text (AreaColor), the second for the digits
    // (AreaDateColor).
    clockPanels->DJS_M_GD_YS = new qm::TTBXToolbar("DJS_M_GD_YS", clockPanels->DJS_Panel);
    clockPanels->DJS_M_JS_YS = new qm::TTBXToolbar("DJS_M_JS_YS", clockPanels->DJS_Panel);
}

// All items carry the same caption, so only the pointer and the object name tell them apart. There
// are sixteen, one for each of the palettes 3 to 18: four for the digital clock, ten for the dial
// and two for the countdown. They are created on the window's widget, not on a panel; arrange()
// brings each to its toolbar.
void ClockPanel::buildColourDropDowns()
{
    // Digital clock: 15 is the fixed text, 11 the date, 16 the weekday and 18 the time. The
    // numbers do not follow the order of the rows.
    clockPanels->TBXSubmenuItem15 = new qm::TTBXSubmenuItem("TBXSubmenuItem15", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem11 = new qm::TTBXSubmenuItem("TBXSubmenuItem11", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem16 = new qm::TTBXSubmenuItem("TBXSubmenuItem16", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem18 = new qm::TTBXSubmenuItem("TBXSubmenuItem18", G("颜色"), host.windowWidget());
    // Dial clock: 26, 20, 22 and 24 are fixed text, date, weekday and time; 28 to 38 are the three
    // kinds of marks, then the hour, minute and second hands.
    clockPanels->TBXSubmenuItem26 = new qm::TTBXSubmenuItem("TBXSubmenuItem26", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem20 = new qm::TTBXSubmenuItem("TBXSubmenuItem20", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem22 = new qm::TTBXSubmenuItem("TBXSubmenuItem22", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem24 = new qm::TTBXSubmenuItem("TBXSubmenuItem24", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem28 = new qm::TTBXSubmenuItem("TBXSubmenuItem28", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem30 = new qm::TTBXSubmenuItem("TBXSubmenuItem30", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem32 = new qm::TTBXSubmenuItem("TBXSubmenuItem32", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem34 = new qm::TTBXSubmenuItem("TBXSubmenuItem34", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem36 = new qm::TTBXSubmenuItem("TBXSubmenuItem36", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem38 = new qm::TTBXSubmenuItem("TBXSubmenuItem38", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem47 = new qm::TTBXSubmenuItem("TBXSubmenuItem47", G("颜色"), host.windowWidget());
    clockPanels->TBXSubmenuItem49 = new qm::TTBXSubmenuItem("TBXSubmenuItem49", G("颜色"), host.windowWidget());
}

// Builds each panel from top to bottom as rows of a label and its controls. Rows led by a check
// box pass a null label, cast to QWidget* to name the form of row() that takes a widget. A control
// added in build() gets no place on screen until it is named here as well. Meant to run once,
// since it installs a layout on Panel16 and a Qt widget holds only one.
void ClockPanel::arrange()
{
    using qm::window::layout::Rows;
    ClockPanelParts& p = *clockPanels;
    for (qm::TPanel* panel : {p.MNSZ_Panel, p.SZSZ_Panel, p.DJS_Panel})
        qm::window::layout::narrowNumbers(panel);

    // The colour buttons of the three panels.
    const qm::TImageList* images = &host.treeImages();
    // This table alone decides which item opens from which toolbar, and it must agree with the
    // fill methods. SZSZ_NYR_YS goes with TBXSubmenuItem11, which fillDigitalClockPanel() colours
    // from AreaDateColor; paired with TBXSubmenuItem16 instead, the date row would show the
    // weekday's colour.
    const std::pair<qm::TTBXToolbar*, qm::TTBXSubmenuItem*> colourButtons[] = {
        {p.SZSZ_GDWB_YS, p.TBXSubmenuItem15}, {p.SZSZ_NYR_YS, p.TBXSubmenuItem11}, {p.SZSZ_XQ_YS, p.TBXSubmenuItem16},
        {p.SZSZ_SFM_YS, p.TBXSubmenuItem18},  {p.MNSZ_GDWB_YS, p.TBXSubmenuItem26}, {p.MNSZ_NYR_YS, p.TBXSubmenuItem20},
        {p.MNSZ_XQ_YS, p.TBXSubmenuItem22},   {p.MNSZ_SFM_YS, p.TBXSubmenuItem24},  {p.MNSZ_369_YS, p.TBXSubmenuItem28},
        {p.MNSZ_ZD_YS, p.TBXSubmenuItem30},   {p.MNSZ_FD_YS, p.TBXSubmenuItem32},   {p.MNSZ_SZ_YS, p.TBXSubmenuItem34},
        {p.MNSZ_FZ_YS, p.TBXSubmenuItem36},   {p.MNSZ_MZ_YS, p.TBXSubmenuItem38},   {p.DJS_M_GD_YS, p.TBXSubmenuItem47},
        {p.DJS_M_JS_YS, p.TBXSubmenuItem49},
    };
    // Reads the pointers of both build steps, so an item or toolbar not yet created would arrive
    // here unset.
    for (const auto& [toolbar, button] : colourButtons)
        qm::window::layout::colourButton(toolbar, button, images);

    // Dial clock.
    Rows(p.MNSZ_Panel)
        .row("位置", {p.MNSZ_SP_X, p.MNSZ_SP_Y})
        .row("大小", {p.MNSZ_SP_W, p.MNSZ_SP_H})
        .row("固定文字", {p.MNSZ_E_GDWB, p.MNSZ_GDWB_YS})
        .row("字体", {p.MNSZ_CB_ZT, p.MNSZ_CB_ZTDX})
        .row("日期字体", {p.MNSZ_RQ_ZT, p.MNSZ_RQ_ZTDX})
        .row(static_cast<QWidget*>(nullptr), {p.MNSZ_CK_NYR, p.MNSZ_CB_NYR, p.MNSZ_NYR_YS})
        .row(static_cast<QWidget*>(nullptr), {p.MNSZ_CK_XQ, p.MNSZ_CB_XQ, p.MNSZ_XQ_YS})
        .row(static_cast<QWidget*>(nullptr), {p.MNSZ_CK_SFM, p.MNSZ_CB_SFM, p.MNSZ_SFM_YS})
        .row("时差", {p.MNSZ_CB_SC, p.MNSZ_SP_XS, p.MNSZ_SP_FZ})
        .row("3/6/9/12点", {p.MNSZ_CB_369XZ, p.MNSZ_SP_369DX, p.MNSZ_369_YS})
        .row("时点属性", {p.MNSZ_CB_ZDXZ, p.MNSZ_SP_ZDDX, p.MNSZ_ZD_YS})
        .row(p.Label54, {p.MNSZ_CB_FDXZ, p.MNSZ_SP_FDDX, p.MNSZ_FD_YS})
        .row("时针", {p.MNSZ_SP_SZDX, p.MNSZ_SZ_YS})
        .row("分针", {p.MNSZ_SP_FZDX, p.MNSZ_FZ_YS})
        .row("秒针", {p.MNSZ_SP_MZDX, p.MNSZ_MZ_YS});

    // Digital clock.
    p.Panel16->setFrameShape(QFrame::NoFrame);
    // Passing Panel16 to the constructor installs the layout on it, and Panel16 then owns the
    // layout; nothing here has to delete it.
    auto* weekday = new QHBoxLayout(p.Panel16);
    // A Qt layout has margins of its own by default. Without this the weekday's box and list would
    // sit further in than the controls of the date and time rows.
    weekday->setContentsMargins(0, 0, 0, 0);
    // Order of adding is order on screen: box first, then list, as in the date and time rows.
    weekday->addWidget(p.SZSZ_CK_XQ);
    weekday->addWidget(p.SZSZ_CB_XQ);
    // The weekday enters its row as the single widget Panel16, which brings the box and list laid
    // out above.
    Rows(p.SZSZ_Panel)
        .row("位置", {p.SZSZ_SP_X, p.SZSZ_SP_Y})
        .row("大小", {p.SZSZ_SP_W, p.SZSZ_SP_H})
        .row("固定文字", {p.SZSZ_E_GDWB, p.SZSZ_GDWB_YS})
        .row("字体", {p.SZSZ_CB_ZT, p.SZSZ_CB_ZTDX})
        .span(p.SZSZ_GP_HXZ)
        .row(static_cast<QWidget*>(nullptr), {p.SZSZ_CK_NYR, p.SZSZ_CB_NYR, p.SZSZ_NYR_YS})
        .row(static_cast<QWidget*>(nullptr), {p.Panel16, p.SZSZ_XQ_YS})
        .row(static_cast<QWidget*>(nullptr), {p.SZSZ_CK_SFM, p.SZSZ_CB_SFM, p.SZSZ_SFM_YS})
        .row("时差", {p.SZSZ_CB_SC, p.SZSZ_SP_XS, p.SZSZ_CB_FZ});

    // Countdown.
    Rows(p.DJS_Panel)
        .row("位置", {p.DJS_SP_X, p.DJS_SP_Y})
        .row("大小", {p.DJS_SP_W, p.DJS_SP_H})
        .row("固定文字", {p.DJS_E_GDWB, p.DJS_M_GD_YS})
        .row("字体", {p.DJS_CB_ZT, p.DJS_CB_ZTDX})
        .row("目标日期", {p.DDJS_DP_RQ})
        .row("目标时间", {p.DDJS_DP_SJ})
        .span(p.DJS_GP_HXZ)
        .row(static_cast<QWidget*>(nullptr), {p.DJS_CK_DW, p.DJS_M_JS_YS})
        .row(static_cast<QWidget*>(nullptr), {p.DJS_CK_T, p.E_TS})
        .row(static_cast<QWidget*>(nullptr), {p.DJS_CK_X, p.E_XS})
        .row(static_cast<QWidget*>(nullptr), {p.DSJ_CK_F, p.E_FZ})
        .row(static_cast<QWidget*>(nullptr), {p.DJS_CK_M, p.E_MZ});
}
