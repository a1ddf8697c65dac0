// The language routine and the three language commands of a started main
// window: the tick moves, an operator's choice starts a new project, every
// text stays Simplified Chinese, and the lists keep what they should.

#include <gtest/gtest.h>

#include <QDockWidget>

#include <string>

#include "mainform_fixture.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

namespace {

using qm::test::MainFormFixture;
using qm::test::StartedMainFormFixture;

// Starts language changes by two routes, a click on a menu item and a direct call of the handler
// or the routine, then reads the result back from the project globals and the widgets. What tells
// the routes apart is the project: a click replaces it, while a handler called with the form as
// sender leaves it alone. Tests of a reset or a kept value first plant a number, word or selection
// that a fresh window would not show, so the later check cannot pass by accident.
class Language : public StartedMainFormFixture {
protected:
    TMAINForm& f() { return form(); }
};

TEST_F(Language, EachCommandTicksItselfStartsANewProjectAndKeepsChineseTexts)
{
    struct Case {
        const char* what;
        qm::TTBXItem* MenuParts::*item;
    };
    const Case cases[] = {
        {"英文", &MenuParts::TBXItem87},
        {"繁体中文", &MenuParts::TBXItem93},
        {"简体中文", &MenuParts::TBXItem88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenProps[0].ProgramCount = 4;
        // The table holds pointers to members, so the item is taken from the live menu object in
        // each turn.
        qm::TTBXItem* chosen = f().menus.get()->*c.item;
        chosen->click();

        // Compares all three ticks with the chosen item, so a tick left over from the turn before
        // fails as well as a missing one.
        for (qm::TTBXItem* item : {f().menus->TBXItem87, f().menus->TBXItem88, f().menus->TBXItem93})
            EXPECT_EQ(item->Checked(), item == chosen) << item->Name;
        // The value is 1 after each of the three commands, so it does not tell which one was
        // chosen; the ticks do.
        EXPECT_EQ(UILanguage, 1);
        EXPECT_EQ(ScreenProps[0].ProgramCount, 1);   // the new project
        EXPECT_EQ(f().menus->TBXItem16->Caption(), G("硬件设置"));
        EXPECT_EQ(f().menus->TBXItem56->Caption(), G("删除（节目/分区）"));
        EXPECT_EQ(SScreenSuffix, G("-显示屏"));
        ASSERT_EQ(f().docks->ComboBox1->itemCount(), 1);
        EXPECT_EQ(f().docks->ComboBox1->Text(), G("没有连接显示屏"));
        EXPECT_TRUE(dialogs.boxes().empty());
    }
}

TEST_F(Language, TheWindowsOwnCallStartsNoNewProject)
{
    ScreenProps[0].ProgramCount = 3;
    // The sender is the form itself, not the menu item. The tick still moves, but the planted
    // count of 3 must survive.
    f().TBXItem93Click(f().self());
    EXPECT_EQ(ScreenProps[0].ProgramCount, 3);
    EXPECT_TRUE(f().menus->TBXItem93->Checked());
    EXPECT_FALSE(f().menus->TBXItem88->Checked());
}

TEST_F(Language, TheCurrentScreensWordReachesScreen1InTheVocabularysSpelling)
{
    struct Case {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"LAN", "网口"}, {"網口", "网口"}, {"COM", "串口"}, {"GPRS", "GPRS"}, {"红外", "红外"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ScreenCount = 2;
        // The array must have two entries before ScreenProps[1] is written.
        resizeScreens(2);
        ScreenProps[1].CommMode = G(c.stored);
        // Screen numbers count from 1 and the array from 0, so 2 selects the ScreenProps[1] filled
        // above. The new project has one screen, and the word must turn up at index 0.
        CurScreenNo = 2;
        f().menus->TBXItem87->click();
        EXPECT_EQ(ScreenCount, 1);
        EXPECT_EQ(ScreenProps[0].CommMode, G(c.expected));
    }
}

TEST_F(Language, ListsAreRebuiltAndOnlyTheTextListsKeepTheirChoice)
{
    // All four selections are above 0, so a kept choice differs both from a first entry and from
    // the -1 of an empty selection.
    f().textPanel->WB_CB_ZTDX->setItemIndex(5);
    f().textPanel->CB_Fanshi->setItemIndex(3);
    f().clockPanels->MNSZ_CB_ZT->setItemIndex(1);
    f().clockPanels->SZSZ_GP_HXZ->setItemIndex(1);
    f().languageset(0);

    EXPECT_EQ(f().textPanel->WB_CB_ZTDX->itemCount(), 31);
    EXPECT_EQ(f().textPanel->WB_CB_ZTDX->ItemIndex(), 5);
    EXPECT_EQ(f().textPanel->CB_Fanshi->itemCount(), 29);
    EXPECT_EQ(f().textPanel->CB_Fanshi->ItemIndex(), 3);
    EXPECT_EQ(f().clockPanels->MNSZ_CB_ZT->ItemIndex(), -1);
    EXPECT_EQ(f().clockPanels->SZSZ_GP_HXZ->ItemIndex(), -1);
    EXPECT_EQ(f().clockPanels->SZSZ_GP_HXZ->Items(), SZSZ_GP_HXZ_items());
    EXPECT_EQ(f().textPanel->WB_CB_ZT->Text(), G("宋体"));
    EXPECT_EQ(f().programPanel->JM_BFFS->Items(), JM_BFFS_items());
}

TEST_F(Language, CaptionsAndHintsOfTheRoutine)
{
    struct Case {
        // Holds text in GBK. The dock title is a QString and is converted on the way in, so the
        // loop can turn every row into UTF-8 in the same way.
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {f().menus->TBXItem143->Caption(), "硬件设置"},
        {f().menus->TBXItem142->Caption(), "常规故障排除"},
        {f().menus->TBXItem7->Caption(), "串口或网口发送数据"},
        {f().menus->TBXItem28->Caption(), "计时器"},
        {f().menus->TBXSubmenuItem58->Caption(), "分区边框"},
        {f().clockPanels->TBXSubmenuItem38->Caption(), "红色"},
        {qm::gbk::fromQString(f().docks->DockablePanel->windowTitle()), "节目管理"},
        {f().programPanel->GroupBox2->Caption(), "播放时间"},
        {f().wordPanel->BitBtn1->Caption(), "编辑"},
        {f().wordPanel->Button7->Caption(), "高级"},
        {f().wordPanel->CheckBox9->Caption(), "对联效果"},
        {f().textPanel->SpeedButton3->Hint(), "居中"},
        {f().textPanel->WB_JC->Hint(), "粗体"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::gbk::toUtf8(c.actual), c.expected);
    EXPECT_TRUE(f().menus->TBXItem189->Visible());
    EXPECT_TRUE(f().menus->TBXItem68->Visible());
}

} // namespace
