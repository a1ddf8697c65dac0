// The language routine and the three language commands. The language in
// force is always Simplified Chinese; the commands differ in their tick.
#include "window/main/mainform.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

#include <QDockWidget>

#include "model/globals.h"
#include "model/main_window_rules.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

// Common body of the three language commands. The number is held in UILanguage only until
// languageset puts 1 there, so what lasts of the choice is the tick on own. The order matters: the
// communication word is saved first, then the project may be replaced, then the word is put back
// and the texts are filled in again.
void chooseLanguage(TMAINForm& f, int number, qm::TTBXItem* own, qm::Sender sender)
{
    // Screen numbers start at 1 and the vector at 0, so screen 1 is ScreenProps[0]. The word is
    // copied as a string because TBXItem39Click clears ScreenProps, which would leave a reference
    // dangling. Without a valid screen an empty word is carried on.
    const bool screenValid = CurScreenNo >= 1 && static_cast<std::size_t>(CurScreenNo) <= ScreenProps.size();
    const std::string remembered = screenValid ? ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)].CommMode
                                               : std::string();
    UILanguage = number;
    // Comparing each item with own ticks the chosen one and clears the other two in the same pass.
    for (qm::TTBXItem* item : {f.menus->TBXItem87, f.menus->TBXItem88, f.menus->TBXItem93})
        item->setChecked(item == own);
    f.languageset(0);
    f.applyInitstring();
    // The operator's choice starts a new project; the window's own call does not.
    if (!sender.is(static_cast<const qm::Component*>(&f)))
        f.TBXItem39Click(sender);
    // Whatever the list held before, it ends with the single entry SNotConnected, selected.
    f.docks->ComboBox1->clearItems();
    f.docks->ComboBox1->addItem(SNotConnected);
    f.docks->ComboBox1->setItemIndex(0);
    // After TBXItem39Click the project has one screen, so index 0 is the current one. The check
    // covers the window's own call, which skips that command and may find no screens.
    if (!ScreenProps.empty())
        ScreenProps[0].CommMode = normalisedCommWord(remembered, ScreenProps[0].CommMode);
    f.languageset(0);
}

} // namespace

// Runs initstring first and shows the two items afterwards, so they end up visible whatever
// initstring did to them. TBXItem39Click also calls this for its fresh screen.
void TMAINForm::applyInitstring()
{
    initstring();
    menus->TBXItem189->setVisible(true);
    menus->TBXItem68->setVisible(true);
}

// Fills in the captions, hints and item lists again; the argument is ignored. It may run
// repeatedly, as chooseLanguage does, so choices that must survive are read before their list is
// refilled and set again afterwards.
void TMAINForm::languageset(int)
{
    UILanguage = 1;
    clockPanels->SZSZ_CB_XQ->show();
    clockPanels->SZSZ_CK_XQ->show();
    clockPanels->Panel16->show();
    // The toolbars' hints (tool tips) are always on.
    setEffectNames();
    // Read before the two lists are rebuilt below, and put back near the end of the method.
    const int sizeIndex = textPanel->WB_CB_ZTDX->ItemIndex();
    const int effectIndex = textPanel->CB_Fanshi->ItemIndex();

    const std::pair<qm::TTBXItem*, const char*> itemCaptions[] = {
        {menus->TBXItem56, "删除（节目/分区）"},
        {menus->TBXItem16, "硬件设置"},
        {menus->TBXItem22, "定时开关机"},
        {menus->TBXItem14, "下载信息"},
        {menus->TBXItem70, "保存到U盘"},
        {menus->TBXItem34, "校准时间"},
        {menus->TBXItem18, "单元板测试"},
        {menus->TBXItem19, "结束单元板测试"},
        {menus->TBXItem7, "串口或网口发送数据"},
        {menus->TBXItem13, "U盘发送数据"},
        {menus->TBXItem51, "通过网口导入数据"},
        {menus->TBXItem142, "常规故障排除"},
        {menus->TBXItem35, "多行文字"},
        {menus->TBXItem36, "单行文字"},
        {menus->TBXItem68, "炫彩字"},
        {menus->TBXItem28, "计时器"},
        {menus->TBXItem30, "删除节目/分区"},
        {menus->TBXSubmenuItem8, "节目边框"},
        {menus->TBXSubmenuItem58, "分区边框"},
    };
    for (const auto& [item, caption] : itemCaptions)
        item->setCaption(G(caption));
    // The colour buttons of the text and clock panels start on red.
    for (qm::TTBXItem* item :
         {textPanel->TBXSubmenuItem39, clockPanels->TBXSubmenuItem26, clockPanels->TBXSubmenuItem20, clockPanels->TBXSubmenuItem22, clockPanels->TBXSubmenuItem24, clockPanels->TBXSubmenuItem28,
          clockPanels->TBXSubmenuItem30, clockPanels->TBXSubmenuItem32, clockPanels->TBXSubmenuItem34, clockPanels->TBXSubmenuItem36, clockPanels->TBXSubmenuItem38, clockPanels->TBXSubmenuItem15,
          clockPanels->TBXSubmenuItem11, clockPanels->TBXSubmenuItem16, clockPanels->TBXSubmenuItem18})
        item->setCaption(G("红色"));
    // The window title takes a QString, so the text from G is converted; the setCaption and
    // setHint calls take it directly.
    docks->DockablePanel->setWindowTitle(qm::gbk::toQString(G("节目管理")));
    programPanel->GroupBox2->setCaption(G("播放时间"));
    clockPanels->Label54->setCaption(G("分点属性"));
    wordPanel->BitBtn1->setCaption(G("编辑"));
    wordPanel->Button7->setCaption(G("高级"));
    textPanel->SpeedButton2->setHint(G("居左"));
    textPanel->SpeedButton3->setHint(G("居中"));
    textPanel->SpeedButton4->setHint(G("居右"));
    textPanel->WB_XHX->setHint(G("下划线"));
    textPanel->WB_XT->setHint(G("斜体"));
    textPanel->WB_JC->setHint(G("粗体"));

    // Item lists. The text font goes to "宋体" between the LED sizes and
    // the Windows sizes of the font-size list.
    textPanel->WB_CB_ZTDX->clearItems();
    // Makes the font change happen once. With the entries A, Windows x, Windows y, it comes after
    // A is added and just before Windows x; without a Windows entry the font is not touched.
    bool fontChosen = false;
    for (const std::string& size : WB_CB_ZTDX_items()) {
        if (!fontChosen && size.starts_with("Windows")) {
            textPanel->WB_CB_ZT->setText(G("宋体"));
            fontChosen = true;
        }
        textPanel->WB_CB_ZTDX->addItem(size);
    }
    textPanel->CB_Fanshi->setItems(CB_Fanshi_items());
    // The speed, clear-mode and volume lists keep their choice; on their
    // first fill they start on their defaults (the volumes on none).
    const auto refill = [](qm::TComboBox* box, const std::vector<std::string>& items, int first) {
        // Must be read before setItems replaces the entries. An empty speed box starts on index 2,
        // its third entry; if the operator later picks index 4, the next run keeps 4. A first
        // value of -1 means nothing is selected.
        const int kept = box->itemCount() > 0 ? box->ItemIndex() : first;
        box->setItems(items);
        box->setItemIndex(kept);
    };
    refill(textPanel->CB_Shudu, CB_Shudu_items(), 2);
    refill(textPanel->CB_QCFanshi, CB_QCFanshi_items(), 0);
    refill(textPanel->CB_QCShudu, CB_Shudu_items(), 1);
    for (qm::TComboBox* box : {programPanel->sound1, programPanel->sound2, programPanel->sound3, programPanel->sound4, programPanel->sound5})
        refill(box, sound_items(), -1);
    for (qm::TComboBox* box : {clockPanels->MNSZ_CB_ZT, clockPanels->MNSZ_RQ_ZT, clockPanels->SZSZ_CB_ZT})
        box->setItems(clockFontItems());
    for (qm::TComboBox* box : {clockPanels->MNSZ_CB_ZTDX, clockPanels->MNSZ_RQ_ZTDX, clockPanels->SZSZ_CB_ZTDX})
        box->setItems(clockFontSizeItems());
    clockPanels->MNSZ_CB_369XZ->setItems(MNSZ_CB_369XZ_items());
    clockPanels->MNSZ_CB_ZDXZ->setItems(MNSZ_CB_ZDXZ_items());
    clockPanels->MNSZ_CB_FDXZ->setItems(MNSZ_CB_FDXZ_items());
    clockPanels->SZSZ_GP_HXZ->setItems({});   // emptied first: the group loses its choice
    clockPanels->SZSZ_GP_HXZ->setItems(SZSZ_GP_HXZ_items());
    const std::vector<std::string>& playModes = JM_BFFS_items();
    // Replaces the texts entry by entry without clearing the list, so this loop does not touch
    // entries beyond the end of playModes.
    for (int i = 0; i < static_cast<int>(playModes.size()); ++i)
        programPanel->JM_BFFS->setItem(i, playModes[static_cast<std::size_t>(i)]);

    // Copies a caption the table above has just set, so it has to stay after that loop.
    menus->TBXItem143->setCaption(menus->TBXItem16->Caption());
    wordPanel->CheckBox9->setCaption(textPanel->WB_CK_DL->Caption());
    textPanel->WB_CB_ZTDX->setItemIndex(sizeIndex);
    textPanel->CB_Fanshi->setItemIndex(effectIndex);
    applyInitstring();
}

// The sender is handed on because chooseLanguage uses it to tell an operator's click from the
// window's own call, which must not start a new project.
void TMAINForm::TBXItem87Click(qm::Sender sender)
{
    chooseLanguage(*this, 3, menus->TBXItem87, sender);
}

void TMAINForm::TBXItem88Click(qm::Sender sender)
{
    chooseLanguage(*this, 1, menus->TBXItem88, sender);
}

void TMAINForm::TBXItem93Click(qm::Sender sender)
{
    chooseLanguage(*this, 2, menus->TBXItem93, sender);
}
