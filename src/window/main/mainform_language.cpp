// The language routine and the three language commands. The language in
// force is always Simplified Chinese; the commands differ in their tick.
#include "window/mainform.h"

#include <QDockWidget>

#include "model/globals.h"
#include "model/main_window_rules.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

void chooseLanguage(TMAINForm& f, int number, qm::TTBXItem* own, qm::Sender sender)
{
    const bool screenValid = CurScreenNo >= 1 && static_cast<std::size_t>(CurScreenNo) <= ScreenProps.size();
    const std::string remembered = screenValid ? ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)].CommMode
                                               : std::string();
    UILanguage = number;
    for (qm::TTBXItem* item : {f.TBXItem87, f.TBXItem88, f.TBXItem93})
        item->setChecked(item == own);
    f.languageset(0);
    f.applyInitstring();
    // The operator's choice starts a new project; the window's own call does not.
    if (!sender.is(static_cast<const qm::Component*>(&f)))
        f.TBXItem39Click(sender);
    f.ComboBox1->clearItems();
    f.ComboBox1->addItem(SNotConnected);
    f.ComboBox1->setItemIndex(0);
    if (!ScreenProps.empty())
        ScreenProps[0].CommMode = normalisedCommWord(remembered, ScreenProps[0].CommMode);
    f.languageset(0);
}

} // namespace

void TMAINForm::applyInitstring()
{
    initstring();
    TBXItem189->setVisible(true);
    TBXItem68->setVisible(true);
}

void TMAINForm::languageset(int)
{
    UILanguage = 1;
    SZSZ_CB_XQ->show();
    SZSZ_CK_XQ->show();
    Panel16->show();
    // The toolbars' hints (tool tips) are always on.
    setEffectNames();
    const int sizeIndex = WB_CB_ZTDX->ItemIndex();
    const int effectIndex = CB_Fanshi->ItemIndex();

    const std::pair<qm::TTBXItem*, const char*> itemCaptions[] = {
        {TBXItem56, "删除（节目/分区）"},
        {TBXItem16, "硬件设置"},
        {TBXItem22, "定时开关机"},
        {TBXItem14, "下载信息"},
        {TBXItem70, "保存到U盘"},
        {TBXItem34, "校准时间"},
        {TBXItem18, "单元板测试"},
        {TBXItem19, "结束单元板测试"},
        {TBXItem7, "串口或网口发送数据"},
        {TBXItem13, "U盘发送数据"},
        {TBXItem51, "通过网口导入数据"},
        {TBXItem142, "常规故障排除"},
        {TBXItem35, "多行文字"},
        {TBXItem36, "单行文字"},
        {TBXItem68, "炫彩字"},
        {TBXItem28, "计时器"},
        {TBXItem30, "删除节目/分区"},
        {TBXSubmenuItem8, "节目边框"},
        {TBXSubmenuItem58, "分区边框"},
    };
    for (const auto& [item, caption] : itemCaptions)
        item->setCaption(G(caption));
    // The colour buttons of the text and clock panels start on red.
    for (qm::TTBXItem* item :
         {TBXSubmenuItem39, TBXSubmenuItem26, TBXSubmenuItem20, TBXSubmenuItem22, TBXSubmenuItem24, TBXSubmenuItem28,
          TBXSubmenuItem30, TBXSubmenuItem32, TBXSubmenuItem34, TBXSubmenuItem36, TBXSubmenuItem38, TBXSubmenuItem15,
          TBXSubmenuItem11, TBXSubmenuItem16, TBXSubmenuItem18})
        item->setCaption(G("红色"));
    DockablePanel->setWindowTitle(qm::gbk::toQString(G("节目管理")));
    GroupBox2->setCaption(G("播放时间"));
    Label54->setCaption(G("分点属性"));
    BitBtn1->setCaption(G("编辑"));
    Button7->setCaption(G("高级"));
    SpeedButton2->setHint(G("居左"));
    SpeedButton3->setHint(G("居中"));
    SpeedButton4->setHint(G("居右"));
    WB_XHX->setHint(G("下划线"));
    WB_XT->setHint(G("斜体"));
    WB_JC->setHint(G("粗体"));

    // Item lists. The text font goes to "宋体" between the LED sizes and
    // the Windows sizes of the font-size list.
    WB_CB_ZTDX->clearItems();
    bool fontChosen = false;
    for (const std::string& size : WB_CB_ZTDX_items()) {
        if (!fontChosen && size.starts_with("Windows")) {
            WB_CB_ZT->setText(G("宋体"));
            fontChosen = true;
        }
        WB_CB_ZTDX->addItem(size);
    }
    CB_Fanshi->setItems(CB_Fanshi_items());
    // The speed, clear-mode and volume lists keep their choice; on their
    // first fill they start on their defaults (the volumes on none).
    const auto refill = [](qm::TComboBox* box, const std::vector<std::string>& items, int first) {
        const int kept = box->itemCount() > 0 ? box->ItemIndex() : first;
        box->setItems(items);
        box->setItemIndex(kept);
    };
    refill(CB_Shudu, CB_Shudu_items(), 2);
    refill(CB_QCFanshi, CB_QCFanshi_items(), 0);
    refill(CB_QCShudu, CB_Shudu_items(), 1);
    for (qm::TComboBox* box : {sound1, sound2, sound3, sound4, sound5})
        refill(box, sound_items(), -1);
    for (qm::TComboBox* box : {MNSZ_CB_ZT, MNSZ_RQ_ZT, SZSZ_CB_ZT})
        box->setItems(clockFontItems());
    for (qm::TComboBox* box : {MNSZ_CB_ZTDX, MNSZ_RQ_ZTDX, SZSZ_CB_ZTDX})
        box->setItems(clockFontSizeItems());
    MNSZ_CB_369XZ->setItems(MNSZ_CB_369XZ_items());
    MNSZ_CB_ZDXZ->setItems(MNSZ_CB_ZDXZ_items());
    MNSZ_CB_FDXZ->setItems(MNSZ_CB_FDXZ_items());
    SZSZ_GP_HXZ->setItems({});   // emptied first: the group loses its choice
    SZSZ_GP_HXZ->setItems(SZSZ_GP_HXZ_items());
    const std::vector<std::string>& playModes = JM_BFFS_items();
    for (int i = 0; i < static_cast<int>(playModes.size()); ++i)
        JM_BFFS->setItem(i, playModes[static_cast<std::size_t>(i)]);

    TBXItem143->setCaption(TBXItem16->Caption());
    CheckBox9->setCaption(WB_CK_DL->Caption());
    WB_CB_ZTDX->setItemIndex(sizeIndex);
    CB_Fanshi->setItemIndex(effectIndex);
    applyInitstring();
}

void TMAINForm::TBXItem87Click(qm::Sender sender)
{
    chooseLanguage(*this, 3, TBXItem87, sender);
}

void TMAINForm::TBXItem88Click(qm::Sender sender)
{
    chooseLanguage(*this, 1, TBXItem88, sender);
}

void TMAINForm::TBXItem93Click(qm::Sender sender)
{
    chooseLanguage(*this, 2, TBXItem93, sender);
}
