// The main window's shell: the hidden about-box counter, the toolbar toggle,
// the skin choice (clicked and loaded), the repair dialog, the zoom of the
// area view, the download status list and the cleaned group names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "mainform_fixture.h"
#include "window/link/download_commands.h"
#include "window/main/small_windows.h"
#include "window/link/download_list_form.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/settings_files.h"
#include "model/vocabulary.h"
#include "platform/bytes.h"
#include "platform/component_stream.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/widgets/skins.h"
#include "support/model_fixture.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "operator_steps.h"

namespace {

namespace fs = std::filesystem;
using qm::ModalResult;

// Each test clicks a menu item, button or panel of an already started window, then checks three
// places for the result: the widgets, the globals of the model (AboutClickCount, ToolbarShown,
// SkinItemIndex, ScreenProps) and the boxes and forms recorded in `dialogs`. Dialogs are modal, so
// an answer is queued with answerForm, answerBox or answerFile before the click that opens the
// dialog, and the code given to answerForm runs while the form is up. The record in `dialogs`
// grows through a test, so counts refer to the whole test unless dialogs.clear() comes between.
// The project tests go one step further and write files under root(), which the window then loads
// or which are read back.
class Shell : public qm::test::StartedMainFormFixture {
protected:
    void TearDown() override
    {
        // The style sheet belongs to the application, not to the window, so a skin chosen in one
        // test would still be in force in the next one. It is taken off before the window goes.
        qApp->setStyleSheet({});
        MainFormFixture::TearDown();
    }

    TMAINForm& f() { return form(); }
    qm::Sender sender() { return f().self(); }

    // A point of Panel5 that lies on none of its toolbars.
    QPoint freePanelPoint()
    {
        // The great width leaves room to the right of the toolbars. The events must run before the
        // panel is measured, because its layout follows the new window size only then.
        f().resize(2400, f().height());
        QCoreApplication::processEvents();
        const int y = f().screenPanel->Panel5->height() / 2;
        // Searches from the right edge towards the left at half height. childAt gives null where
        // no visible child widget lies, so a press at the point found reaches Panel5 itself.
        for (int x = f().screenPanel->Panel5->width() - 2; x > 0; --x)
            if (!f().screenPanel->Panel5->childAt(x, y))
                return {x, y};
        // ADD_FAILURE marks the test as failed but does not end it: the caller goes on with the
        // point (0, 0).
        ADD_FAILURE() << "Panel5 has no free spot";
        return {};
    }

    // Runs the repair dialog the way its command opens it; `drive` acts on
    // the dialog as the operator would.
    void runRepairDialog(const std::function<void(TFguzhang&)>& drive)
    {
        // Queued before the click below, since the click returns after the dialog has closed. The
        // cast is to a reference, so a dialog of another class throws std::bad_cast instead of
        // being driven as the repair dialog.
        dialogs.answerForm([&](QDialog& d) {
            drive(dynamic_cast<TFguzhang&>(d));
            return ModalResult::Cancel;
        });
        f().menus->TBXItem142->click();
        // Exactly one form may be on record, so a test that calls this helper a second time has to
        // call dialogs.clear() first. A failed ASSERT leaves this helper, not the test that called
        // it.
        ASSERT_EQ(dialogs.forms().size(), 1u);
        EXPECT_EQ(dialogs.forms()[0].name, "Fguzhang");
    }

    // Writes a project file whose skin choice is `index`, -1 standing for no choice. The radio
    // group and the global SkinItemIndex are set to the same value before saving. Setting the
    // group also changes the skin in use, so a test has to set its starting skin after its last
    // call of this helper.
    void saveWithSkin(const fs::path& path, int index)
    {
        if (index < 0)
            f().docks->bsSkinRadioGroup1->setItemIndex(-1);
        else
            f().docks->bsSkinRadioGroup1->setItemIndex(index);
        SkinItemIndex = index;
        ASSERT_TRUE(f().saveProjectTo(path.string()));
    }

    void open(const fs::path& path)
    {
        // The path has to wait in `dialogs` before the click, which asks for a file at once. Any
        // message box counts as a failed opening, and its text becomes the failure message.
        dialogs.answerFile(path.string());
        f().menus->TBXItem48->click();
        ASSERT_TRUE(dialogs.boxes().empty()) << qm::gbk::toUtf8(dialogs.boxTexts().front());
    }
};

// The project file at path with its skin block holding no ItemIndex at all
// (the way the group's default is stored).
void dropSkinChoice(const fs::path& path)
{
    // The skin block stands at the start of the project file. It is parsed, stripped of the one
    // property and written again, and the bytes behind it are carried over unchanged.
    const std::string file = qm::test::readFile(path);
    qm::ByteReader in(file);
    qm::ComponentBlock skin;
    std::string error;
    ASSERT_TRUE(qm::readComponentBlock(in, skin, error)) << error;
    std::erase_if(skin.component.properties, [](const qm::StreamProperty& p) { return p.name == "ItemIndex"; });
    qm::ByteWriter out;
    qm::writeComponentBlock(out, skin);
    const auto head = out.data();
    // After the read, in.pos() is the offset of the first byte behind the old block. The new block
    // is shorter, so the rest of the file moves forward, and copying from any other offset would
    // damage the project.
    qm::test::writeFile(path, std::string(reinterpret_cast<const char*>(head.data()), head.size()) + file.substr(in.pos()));
}

// The operator picks a symptom (code never fires a combo's change event).
using qm::test::pick;

TEST_F(Shell, The51stPressOnTheToolbarPanelOpensTheAboutBox)
{
    // The point is looked up once and used for all the presses. The lookup widens the window, so
    // it has to come before the first press.
    const QPoint at = freePanelPoint();
    AboutClickCount = 0;
    // The limit is checked from both sides: fifty presses bring the counter to 50 and open
    // nothing, and the press after them opens the box and sets the counter back to 0.
    for (int i = 0; i < 50; ++i)
        QTest::mousePress(f().screenPanel->Panel5, Qt::LeftButton, {}, at);
    EXPECT_TRUE(dialogs.forms().empty());
    EXPECT_EQ(AboutClickCount, 50);

    // A press on the toolbar itself leaves the count.
    const QPoint onToolbar = f().menus->TBXToolbar5->geometry().center();
    // The handler is called directly with a point inside the toolbar's rectangle, so it is the
    // handler's own check of the position that keeps the counter at 50.
    f().Panel5MouseDown(sender(), qm::MouseButton::Left, {}, onToolbar.x(), onToolbar.y());
    EXPECT_EQ(AboutClickCount, 50);

    std::string caption;
    // The caption is copied while the box exists, because it cannot be read once the click is
    // over. Clicking Button1 sets the modal result, which is handed back as the answer and checked
    // as Ok below.
    dialogs.answerForm([&](QDialog& d) {
        auto& about = dynamic_cast<TFABOUT&>(d);
        caption = about.Label1->Caption();
        about.Button1->Click();
        return about.modalResult();
    });
    QTest::mousePress(f().screenPanel->Panel5, Qt::LeftButton, {}, at);
    ASSERT_EQ(dialogs.forms().size(), 1u);
    EXPECT_EQ(dialogs.forms()[0].name, "FABOUT");
    EXPECT_EQ(dialogs.forms()[0].result, ModalResult::Ok);
    EXPECT_EQ(caption, G("LED新晴幕播放软件 "));
    EXPECT_EQ(AboutClickCount, 0);

    // The count starts again: one more press opens nothing.
    QTest::mousePress(f().screenPanel->Panel5, Qt::LeftButton, {}, at);
    EXPECT_EQ(dialogs.forms().size(), 1u);
    EXPECT_EQ(AboutClickCount, 1);
}

TEST_F(Shell, HelpAboutOpensANewAboutBox)
{
    ASSERT_NE(f().menus->TBXItem26, nullptr);
    EXPECT_EQ(f().menus->TBXItem26->Caption(), G("简介"));
    EXPECT_EQ(f().menus->MenuHelp->Caption(), G("帮助"));
    // Two clicks must leave two forms on record, so the command works again after the first box
    // has closed.
    f().menus->TBXItem26->click();
    f().menus->TBXItem26->click();
    ASSERT_EQ(dialogs.forms().size(), 2u);
    EXPECT_EQ(dialogs.forms()[1].name, "FABOUT");
}

TEST_F(Shell, ExitAsksBeforeClosing)
{
    EXPECT_EQ(f().menus->TBXItem11->Caption(), G("退出"));
    // With No as the answer the window must stay visible. The text is compared with the constant
    // SConfirmExit, so a change of wording there needs no change here.
    dialogs.answerBox(ModalResult::No);
    f().menus->TBXItem11->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.text, SConfirmExit);
    EXPECT_TRUE(f().isVisible());
}

TEST_F(Shell, ToolbarToggleTwiceLeavesItAsBefore)
{
    // The captions below depend on the starting state, so the test stops here if the toolbar is
    // not shown at first.
    ASSERT_EQ(ToolbarShown, 1);
    ASSERT_TRUE(f().screenPanel->Panel5->Visible());
    // TBXItem129 and N22 are two ways to the same switch, and the test hides with one and shows
    // with the other. Both captions name what the next click will do: with the bar hidden both
    // read SShowToolbar, with it shown both read SHideToolbar.
    f().menus->TBXItem129->click();
    EXPECT_FALSE(f().screenPanel->Panel5->Visible());
    EXPECT_EQ(ToolbarShown, 0);
    EXPECT_EQ(f().menus->N22->Caption(), SShowToolbar);
    EXPECT_EQ(f().menus->TBXItem129->Caption(), SShowToolbar);

    f().menus->N22->click();
    EXPECT_TRUE(f().screenPanel->Panel5->Visible());
    EXPECT_EQ(ToolbarShown, 1);
    EXPECT_EQ(f().menus->N22->Caption(), SHideToolbar);
    EXPECT_EQ(f().menus->TBXItem129->Caption(), SHideToolbar);

    // Opening "分区位置" shows the toolbar item again.
    f().menus->TBXItem129->setVisible(false);
    // Emitting aboutToShow runs what is connected to the opening of the submenu without putting a
    // popup on the screen.
    emit f().placement->TBXSubmenuItem3->menu()->aboutToShow();
    EXPECT_TRUE(f().menus->TBXItem129->Visible());
}

TEST_F(Shell, ChoosingASkinAppliesIt)
{
    const auto buttons = f().docks->bsSkinRadioGroup1->findChildren<QRadioButton*>();
    // The position of a button in this list is used as the skin number, so the count and the text
    // of button 1 are checked before any of them is clicked.
    ASSERT_EQ(buttons.size(), qm::kSkinCount);
    ASSERT_EQ(buttons[1]->text(), QStringLiteral("ExOs"));
    buttons[1]->click();
    EXPECT_EQ(qApp->styleSheet(), qm::skinStyleSheet(1));
    buttons[3]->click();
    EXPECT_EQ(qApp->styleSheet(), qm::skinStyleSheet(3));
}

TEST_F(Shell, LoadingAProjectAppliesItsSkinOrKeepsTheCurrentOne)
{
    const fs::path none = root() / "ProjectFiles" / "none.vmp";
    const fs::path unset = root() / "ProjectFiles" / "unset.vmp";
    const fs::path corner = root() / "ProjectFiles" / "corner.vmp";
    saveWithSkin(none, -1);
    saveWithSkin(unset, 1);
    // The file is first saved with skin 1 and then loses the property. If the load still found a
    // choice in it, the window would change from skin 2 to skin 1 and the loop below would fail.
    dropSkinChoice(unset);
    saveWithSkin(corner, 4);
    // Open saves the open project first: it has a file of its own.
    ProjectFileName = (root() / "ProjectFiles" / "open.vmp").string();

    // Skin 2 is stored in none of the three files, so finding it after a load proves that the load
    // left the skin alone. It is set after the files are written because saveWithSkin changes the
    // skin too.
    f().docks->bsSkinRadioGroup1->setItemIndex(2);
    ASSERT_EQ(qApp->styleSheet(), qm::skinStyleSheet(2));
    for (const fs::path& noChoice : {none, unset}) {
        open(noChoice);
        EXPECT_EQ(qApp->styleSheet(), qm::skinStyleSheet(2)) << noChoice;
        EXPECT_EQ(f().docks->bsSkinRadioGroup1->ItemIndex(), 2) << noChoice;
    }

    open(corner);
    EXPECT_EQ(qApp->styleSheet(), qm::skinStyleSheet(4));
    EXPECT_EQ(f().docks->bsSkinRadioGroup1->ItemIndex(), 4);

    // The group already holds the loaded choice: the load still applies it.
    qApp->setStyleSheet({});
    open(corner);
    EXPECT_EQ(qApp->styleSheet(), qm::skinStyleSheet(4));
}

TEST_F(Shell, RepairChangesTheCurrentScreenOnly)
{
    // CurScreenNo counts from 1 and ScreenProps from 0, so current screen 2 is ScreenProps[1].
    // Both screens start with the same values, which makes a change to the wrong one visible.
    resizeScreens(2);
    for (TxianshipingProp& s : ScreenProps) {
        s.DayBrightness = s.NightBrightness = 50;
        s.OePolarity = 0;
    }
    CurScreenNo = 2;
    // A value other than 0, so that the check after the dialog can tell that opening the repair
    // dialog resets the counter.
    AboutClickCount = 7;
    runRepairDialog([](TFguzhang& d) {
        EXPECT_EQ(d.Caption(), G("常规故障排除"));
        EXPECT_EQ(d.ComboBox1->ItemIndex(), 0);
        // Entry 3 raises both brightness values from 50 to 200 and takes the polarity from 0 to 1.
        // Picking it does nothing to the screen by itself here; the values are read after Button1
        // has been clicked.
        pick(d.ComboBox1, 3);
        d.Button1->Click();
    });
    EXPECT_EQ(AboutClickCount, 0);
    EXPECT_EQ(ScreenProps[1].DayBrightness, 200);
    EXPECT_EQ(ScreenProps[1].NightBrightness, 200);
    EXPECT_EQ(ScreenProps[1].OePolarity, 1);
    EXPECT_EQ(ScreenProps[0].DayBrightness, 50);
    EXPECT_EQ(ScreenProps[0].OePolarity, 0);
}

TEST_F(Shell, TheRepairSubmenuStaysOpenAndHoldsTheRepairAndTheHardwareSettings)
{
    QMenu* menu = f().menus->RepairMenu->menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    EXPECT_TRUE(actions.contains(f().menus->TBXItem142));
    EXPECT_TRUE(actions.contains(f().menus->TBXItem143));
    // Opening the submenu must show its entries and no dialog, so the list of forms is still empty
    // after the events have run.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(dialogs.forms().empty());

    // The hardware settings in it ask for the password.
    dialogs.answerForm([](QDialog&) { return ModalResult::Cancel; });
    // The click goes to the menu at the centre of the entry's rectangle, so the menu has to be
    // open and laid out by now. Cancel, queued above, closes the form that comes up, and FMANA is
    // the one form on record.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(f().menus->TBXItem143).center());
    ASSERT_EQ(dialogs.forms().size(), 1u);
    EXPECT_EQ(dialogs.forms()[0].name, "FMANA");
}

TEST_F(Shell, RepairOfTimedPlayUnticksTheProgramPanelsBox)
{
    currentScreen().ProgramCount = 1;
    currentScreen().Programs[1].TimedPlay = 1;
    f().programPanel->JM_CK_DSBF->setChecked(true);
    // Nothing is picked, so the press acts on entry 0, with which the dialog opens. The program's
    // flag and the tick in the panel are separate state, and both have to be cleared.
    runRepairDialog([](TFguzhang& d) { d.Button1->Click(); });
    EXPECT_EQ(currentScreen().Programs[1].TimedPlay, 0);
    EXPECT_FALSE(f().programPanel->JM_CK_DSBF->Checked());
}

TEST_F(Shell, PortRepairAsksForARestartOrExplainsWhyNothingWasWritten)
{
    const fs::path settings = settingsFilePath();
    fs::create_directories(settings.parent_path());
    // 65535 is the highest port number there is. The repair moves the port up by one, as 1300
    // becomes 1301 below, so here it has no value to go to and must leave the file as it was, byte
    // for byte.
    qm::test::writeFile(settings, "[data]\r\nport=65535\r\n");
    const std::string before = qm::test::readFile(settings);

    runRepairDialog([](TFguzhang& d) {
        // Entry 7 swaps Label1 for Label2. When the port could not be changed, the press swaps
        // them back, and after a change Label2 stays.
        pick(d.ComboBox1, 7);
        EXPECT_TRUE(d.Label2->Visible());
        EXPECT_FALSE(d.Label1->Visible());
        d.Button1->Click();
        EXPECT_TRUE(d.Label1->Visible());
        EXPECT_FALSE(d.Label2->Visible());
        pick(d.ComboBox1, 2);
        EXPECT_TRUE(d.Label1->Visible());
    });
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_NE(dialogs.boxes()[0].request.text.find(G("端口未修改")), std::string::npos);
    EXPECT_EQ(qm::test::readFile(settings), before);

    // Empties the record of boxes and forms. Without it runRepairDialog would count two forms, and
    // the box of the first half would fail the check for no boxes.
    dialogs.clear();
    qm::test::writeFile(settings, "[data]\r\nport=1300\r\n");
    runRepairDialog([](TFguzhang& d) {
        pick(d.ComboBox1, 7);
        d.Button1->Click();
        EXPECT_TRUE(d.Label2->Visible());
        EXPECT_FALSE(d.Label1->Visible());
    });
    EXPECT_TRUE(dialogs.boxes().empty());
    const qm::IniFile ini(settings);
    EXPECT_EQ(ini.readString("data", "port", ""), "1301");
    EXPECT_EQ(ini.readString("data", "yuanPort", ""), "1202");
}

TEST_F(Shell, ZoomScalesTheAreaViewFromItsBase)
{
    // The sizes below follow from this base: a third of 130 x 36 is 43 x 12, five times is 650 x
    // 180, and a fifth is 26 x 7, with 43.3 and 7.2 losing their fractions.
    ZoomBaseWidth = 130;
    ZoomBaseHeight = 36;
    const struct {
        qm::TTBXItem* item;
        QSize size;
    } steps[] = {
        {f().menus->TBXItem192, {43, 12}},  {f().menus->TBXItem170, {650, 180}}, {f().menus->TBXItem185, {260, 72}},
        {f().menus->TBXItem185, {260, 72}}, {f().menus->TBXItem194, {130, 36}},  {f().menus->TBXItem190, {26, 7}},
        {f().menus->TBXItem171, {130, 36}},
    };
    // The steps run one after the other without a reset. TBXItem185 comes twice and gives 260 x 72
    // both times, which shows that a step is taken from the base and not from the size on the
    // screen.
    for (const auto& step : steps) {
        step.item->click();
        EXPECT_EQ(f().screenPanel->Image1->size(), step.size) << step.item->Name;
        EXPECT_TRUE(f().screenPanel->Image1->Stretch());
    }
    EXPECT_EQ(f().menus->ZoomInMenu->items().size(), 5u);
    EXPECT_EQ(f().menus->ZoomOutMenu->items().size(), 5u);
}

TEST_F(Shell, DownloadStatusList)
{
    TForm18& list = *f().panels.download->Form18;
    EXPECT_EQ(list.Caption(), G("信息下载状态列表"));
    EXPECT_FALSE(list.Button1->Enabled());
    EXPECT_FALSE(list.Button2->Enabled());
    int resent = 0;
    list.Button2->Click();   // no group download yet: nothing happens
    // The form calls this hook when Button2 is clicked. It refers to the local counter, so it may
    // be called only while this test body runs.
    list.resend = [&] { ++resent; };
    list.Button2->Click();
    EXPECT_EQ(resent, 1);

    list.show();
    EXPECT_EQ(list.Caption(), G("节目信息下载进度(信息正在下載请耐心等待)"));
    EXPECT_EQ(list.StatusBar1->panelText(0), "");
    // The timer's handler is called directly, so the test need not wait for a tick. A tick at
    // position 100 starts the bar again from 0.
    list.setPosition(100);
    list.Timer1Timer(qm::Sender::of(static_cast<qm::Component&>(list)));
    EXPECT_EQ(list.Position(), 0);
    list.Button1->Click();
    EXPECT_FALSE(list.isVisible());
}

TEST_F(Shell, GroupNamesAreCleanedBeforeTheyNameFilesAndSections)
{
    ScreenProps[0].CommMode = G("网口");
    MultiScreenMode = 1;
    // The name is harmful in two ways: "../" would lead out of the project folder, and "]" would
    // end an INI section heading early. The second dot, the slash and the bracket each become "_",
    // so "../x]y" turns into ".__x_y", still six characters long.
    CurGroupName = "../x]y";
    f().docks->RzCheckTree->Items().addChild(nullptr, CurGroupName);
    f().menus->TBXItem39->click();
    ASSERT_TRUE(dialogs.boxes().empty()) << qm::gbk::toUtf8(dialogs.boxTexts().front());
    const fs::path groupFile = root() / "ProjectFiles" / ".__x_y.VMP";
    EXPECT_TRUE(fs::exists(groupFile));
    // This is where ProjectFiles/../x]y.VMP would end up if the name were used as typed.
    EXPECT_FALSE(fs::exists(root() / "x]y.VMP"));
    const qm::IniFile groups(root() / "SystemFiles" / "LedGroup.ini");
    // The cleaned name has to be the section name as well as the file name, so that the entry in
    // LedGroup.ini can be found and leads to the file written above.
    EXPECT_EQ(groups.readString(".__x_y", "GroupFile", ""), qm::gbk::fromUtf8(groupFile.string()));
}

} // namespace
