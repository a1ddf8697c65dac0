// The program panel and the area effect panel in a started window: what
// each control stores into the current program or area, what it leaves
// while code fills the panels, and the operator's road of setting values,
// selecting something else and coming back. Also the text panel's open
// button, the tree's keys and the exit item.

#include <QDateTimeEdit>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "window/area_renderers.h"
#include "platform/locale_formats.h"
#include "tree_fixture.h"
#include "window/canvas/program_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"

namespace qm::test {
namespace {

// The text renderer as a counter; the others stay the missing ones.
class CountingRenderers : public AreaRenderers {
public:
    // Counts text_bmp_out calls since the last reset; a test sets it back to 0 just before the
    // pick it wants to measure.
    int textRenders = 0;
    void text_bmp_out(WindowHost& form, int unused) override
    {
        ++textRenders;
        // Forwarding to the base keeps the window's behaviour as it is without the counter; the
        // count is the sole difference.
        AreaRenderers::text_bmp_out(form, unused);
    }
};

// The operator's pick of an item (code never fires a combo's change event).
void pickActivated(TComboBox* combo, int index)
{
    // The index moves first, so a handler that reads the combo during the signal sees the new
    // choice. Qt emits activated just for a user's own pick, hence the emit by hand.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The operator's edit of a picker (through Qt's own setters, which fire).
void typeTime(TDateTimePicker* picker, int h, int m, int s)
{
    // The cast picks QDateTimeEdit's setter over one of the same name in the derived picker. Qt
    // signals a change only if the value differs, so a test must pass a time the picker isn't
    // already showing.
    static_cast<QDateTimeEdit*>(picker)->setTime(QTime(h, m, s));
}
void typeDate(TDateTimePicker* picker, int y, int m, int d)
{
    static_cast<QDateTimeEdit*>(picker)->setDate(QDate(y, m, d));
}

class Properties : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function. Without this check the
        // lines below would use a window that may not have been built.
        if (HasFatalFailure())
            return;
        // Fixes the clock at noon on 6 May 2024, so wherever the code fills in today's date a test
        // can expect "2024-5-6".
        LocaleFormats::instance().now = [] { return CivilDateTime{{2024, 5, 6}, 12, 0, 0}; };
        auto counting = std::make_unique<CountingRenderers>();
        // The plain pointer is taken before the move, which leaves counting empty. The window owns
        // the renderer from then on, so renders must not be deleted here nor used once the window
        // drops it.
        renders = counting.get();
        f().setRenderers(std::move(counting));
    }

    // Screens count from 0 here but programs from 1. The result is a reference into the live
    // project data, so a test that writes through it changes the data behind the controls' backs.
    TjiemuProp& program(int p = 1) { return ScreenProps[0].Programs[p]; }

    // The operator selects a node; the handlers then see what the click left.
    void select(TTreeNode* node)
    {
        press(node);
        // Gated handlers store nothing in kProgrammode, so a later expectation would fail for the
        // wrong reason. A failure here ends just this helper; the calling test runs on.
        ASSERT_NE(EditMode, std::string(kProgrammode)) << "the click left the panels closed to the operator";
    }

    CountingRenderers* renders = nullptr;
};

TEST_F(Properties, PlayModeStoresTheFixedLengthOrNothing)
{
    build({{}});
    select(programNode(1));
    ASSERT_EQ(program().PlaySeconds, 0);

    // Not gated: also while code fills the panel.
    EditMode = kProgrammode;
    // Item 1 is play for a fixed length. The handler copies the spin edit's value into the
    // program: the stored 0 is below the spin edit's least value 2, so 2 comes back.
    f().programPanel->JM_BFFS->setItemIndex(1);
    EXPECT_EQ(program().PlaySeconds, 2) << "a stored 0 shows as the spin edit's least value";
    EXPECT_TRUE(f().programPanel->JM_BF_DCBF->isEnabled());
    EXPECT_EQ(f().programPanel->JM_BF_DCBF->Value(), 2);
    f().programPanel->JM_BF_DCBF->setValue(90);
    EXPECT_EQ(program().PlaySeconds, 90);
    f().programPanel->JM_BF_DCBF->setValue(5000);
    // The spin edit cuts 5000 down to its upper limit, and the limited value is the one stored.
    EXPECT_EQ(program().PlaySeconds, 1200);

    f().programPanel->JM_BFFS->setItemIndex(0);
    EXPECT_EQ(program().PlaySeconds, 0);
    EXPECT_FALSE(f().programPanel->JM_BF_DCBF->isEnabled());
    EXPECT_EQ(EditMode, std::string(kProgrammode));
}

TEST_F(Properties, TimedPlayKeepsItsDatesUntilItIsTurnedOff)
{
    build({{}, {}});
    // Written straight into the data before the node is selected, so the panel has a timed program
    // to load and the dates have something to lose.
    program(2).TimedPlay = 1;
    program(2).StartDate = "2023-1-2";
    program(2).EndDate = "2023-12-31";
    program(2).PeriodCount = 2;
    select(programNode(1));
    EXPECT_FALSE(f().programPanel->sj1ks->isEnabled()) << "timed-play controls start disabled";

    // Selecting the program ticks the box as the operator would: dates kept.
    select(programNode(2));
    EXPECT_TRUE(f().programPanel->JM_CK_DSBF->Checked());
    EXPECT_EQ(program(2).StartDate, "2023-1-2");
    EXPECT_EQ(program(2).EndDate, "2023-12-31");
    EXPECT_TRUE(f().programPanel->sj2js->isEnabled());
    // PeriodCount is 2, so rows 1 and 2 can be edited and row 3 is the first one greyed.
    EXPECT_FALSE(f().programPanel->sj3ks->isEnabled()) << "rows beyond the period count stay disabled";

    // Turned off: both dates become today's, pickers too, everything greys.
    f().programPanel->JM_CK_DSBF->click();
    EXPECT_EQ(program(2).TimedPlay, 0);
    EXPECT_EQ(program(2).StartDate, "2024-5-6");
    EXPECT_EQ(program(2).EndDate, "2024-5-6");
    EXPECT_EQ(f().programPanel->disp_enddate->Date(), (CivilDate{2024, 5, 6}));
    EXPECT_FALSE(f().programPanel->sj1ks->isEnabled());
    EXPECT_FALSE(f().programPanel->CheckBox8->isEnabled());

    // Turned on again on a program without timed play: today, and the count's rows.
    program(2).StartDate = "2020-1-1";
    f().programPanel->JM_CK_DSBF->click();
    EXPECT_EQ(program(2).TimedPlay, 1);
    EXPECT_EQ(program(2).StartDate, "2024-5-6");
    EXPECT_TRUE(f().programPanel->sj1ks->isEnabled());

    // While code fills the panel the box stores nothing.
    EditMode = kProgrammode;
    f().programPanel->JM_CK_DSBF->setChecked(false);
    EXPECT_EQ(program(2).TimedPlay, 1);
    EXPECT_EQ(EditMode, std::string(kProgrammode));
}

TEST_F(Properties, PeriodsVolumesDatesAndWeekdaysStoreAllTheirGroup)
{
    build({{}});
    ScreenProps[0].VoiceEnabled = 1;
    select(programNode(1));
    f().programPanel->JM_CK_DSBF->click();

    // One start changed: all five starts and all five ends are written from the pickers.
    program().PeriodEnd[4] = "scrap";
    typeTime(f().programPanel->sj3ks, 9, 30, 0);
    // Stored times have no leading zero on the hour but two digits for minutes and seconds, as in
    // "9:30:00" and "22:05:09".
    EXPECT_EQ(program().PeriodStart[3], "9:30:00");
    EXPECT_EQ(program().PeriodStart[1], "0:00:00");
    EXPECT_EQ(program().PeriodEnd[4], "21:00:00") << "rewritten from its picker";
    typeTime(f().programPanel->sj5js, 22, 5, 9);
    EXPECT_EQ(program().PeriodEnd[5], "22:05:09");
    EXPECT_EQ(program().PeriodEnd[1], "5:00:00");

    // One volume changed: all five written; a list showing nothing keeps its value.
    program().PeriodVolume[2] = 7;
    program().PeriodVolume[4] = 42;
    f().programPanel->sound4->setItemIndex(-1);
    pickActivated(f().programPanel->sound1, 3);
    EXPECT_EQ(program().PeriodVolume[1], 3);
    EXPECT_EQ(program().PeriodVolume[2], 10) << "rewritten from its list";
    EXPECT_EQ(program().PeriodVolume[4], 42);

    typeDate(f().programPanel->disp_enddate, 2025, 2, 28);
    // Only the end picker moved, yet the start is stored too, from its own picker. EndYMD follows
    // the end date as numbers, with the year in element 1.
    EXPECT_EQ(program().StartDate, "2024-5-6");
    EXPECT_EQ(program().EndDate, "2025-2-28");
    EXPECT_EQ(program().EndYMD[1], 2025);

    // Box numbers don't match weekday slots: CheckBox5 writes slot 1 and CheckBox8 slot 7. The
    // handler finds the slot from the box's caption, so a changed caption changes what is stored.
    struct Day {
        TCheckBox* box;
        int slot;
    } const days[] = {{f().programPanel->CheckBox5, 1}, {f().programPanel->CheckBox4, 4}, {f().programPanel->CheckBox8, 7}};
    for (const Day& d : days) {
        // The boxes start ticked, so the first click clears the slot to 0 and the second sets it
        // back to 1.
        d.box->click();
        EXPECT_EQ(program().Weekdays[d.slot], 0) << d.slot;
        d.box->click();
        EXPECT_EQ(program().Weekdays[d.slot], 1) << d.slot;
    }
    // A box whose caption is no weekday word changes nothing.
    program().Weekdays.fill(1);
    f().programPanel->CheckBox6->setCaption("Friday?");
    f().programPanel->CheckBox6->click();
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(program().Weekdays[d], 1) << d;

    // While code fills the panel nothing is stored.
    EditMode = kProgrammode;
    // Each edit differs from what its control shows, so the change does reach the handler and it
    // is the mode that stops the storing.
    typeTime(f().programPanel->sj1ks, 1, 0, 0);
    pickActivated(f().programPanel->sound2, 0);
    typeDate(f().programPanel->disp_startdate, 2030, 1, 1);
    f().programPanel->CheckBox1->click();
    EXPECT_EQ(program().PeriodStart[1], "0:00:00");
    EXPECT_EQ(program().PeriodVolume[2], 10);
    EXPECT_EQ(program().StartDate, "2024-5-6");
    EXPECT_EQ(program().Weekdays[2], 1);
    EXPECT_EQ(EditMode, std::string(kProgrammode));
}

TEST_F(Properties, EffectRendersOnlyTextAreasAndGatedListsStillFocusTheTree)
{
    // Single-line text, subtitle, dial clock.
    build({{2, 3, 9}});
    struct Case {
        int area;
        bool renders;
    } const cases[] = {{1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        select(areaNode(1, c.area));
        CurAreaNo = c.area;   // the dial clock's panel hides the list; its handler is reached directly
        // Reset after the selection, so a render caused by the click itself isn't counted with the
        // pick.
        renders->textRenders = 0;
        // The list position is looked up by name because it need not equal the effect's number;
        // what gets stored is the number, 25.
        pickActivated(f().textPanel->CB_Fanshi, f().textPanel->CB_Fanshi->indexOf(EffectNames[25]));
        EXPECT_EQ(program().AreaEffect[c.area], 25) << c.area;
        EXPECT_EQ(renders->textRenders, c.renders ? 1 : 0) << c.area;
    }

    select(areaNode(1, 1));
    // The focus is first moved to the memo and checked, so finding it on the tree afterwards can
    // be put down to the pick.
    f().textPanel->WB_M_WB->setFocus();
    ASSERT_NE(f().focusWidget(), f().docks->RzCheckTree1);
    EditMode = kProgrammode;
    const int speed = program().AreaSpeed[1];
    pickActivated(f().textPanel->CB_Shudu, 30);
    EXPECT_EQ(program().AreaSpeed[1], speed);
    EXPECT_EQ(EditMode, std::string(kProgrammode));
    EXPECT_EQ(f().focusWidget(), f().docks->RzCheckTree1) << "the tree takes the focus also when nothing is stored";
}

TEST_F(Properties, ClearFieldsNeverReachADialClocksHandWidths)
{
    build({{1, 9}});
    select(areaNode(1, 2));
    EXPECT_FALSE(f().textPanel->FENQU_Panel->isVisibleTo(f().docks->Panel1)) << "a dial clock shows no effect panel";
    // A dial clock keeps its hand widths in the same two fields where a text area keeps its clear
    // mode and clear speed. The handlers must therefore look at the kind of area before storing,
    // even when reached with the panel hidden.
    const int hour = program().AreaClearMode[2], minute = program().AreaClearSpeed[2];
    pickActivated(f().textPanel->CB_QCFanshi, 5);
    pickActivated(f().textPanel->CB_QCShudu, 7);
    EXPECT_EQ(program().AreaClearMode[2], hour);
    EXPECT_EQ(program().AreaClearSpeed[2], minute);

    select(areaNode(1, 1));
    EXPECT_TRUE(f().textPanel->FENQU_Panel->isVisibleTo(f().docks->Panel1));
    pickActivated(f().textPanel->CB_QCFanshi, 5);
    pickActivated(f().textPanel->CB_QCShudu, 7);
    EXPECT_EQ(program().AreaClearMode[1], 5);
    EXPECT_EQ(program().AreaClearSpeed[1], 7);
}

TEST_F(Properties, StoredValuesOutsideTheListsShowNothingAndStayStored)
{
    build({{1}});
    // The speed lists have 40 entries, indexes 0 to 39, so 99 is far outside and 40 just one past
    // the end; -3 lies below the first entry of the clear mode list.
    program().AreaSpeed[1] = 99;
    program().AreaClearMode[1] = -3;
    program().AreaClearSpeed[1] = 40;
    program().AreaEffect[1] = 60;
    select(areaNode(1, 1));
    EXPECT_EQ(f().textPanel->CB_Shudu->ItemIndex(), 2) << "the list's default";
    EXPECT_EQ(f().textPanel->CB_QCFanshi->ItemIndex(), 0);
    EXPECT_EQ(f().textPanel->CB_QCShudu->ItemIndex(), 1);
    // Filling the panel must not write the list's default back: the list stands at 2 while the
    // program still holds 99.
    EXPECT_EQ(program().AreaSpeed[1], 99);
    EXPECT_EQ(program().AreaClearSpeed[1], 40);
}

TEST_F(Properties, TheOperatorsChoicesSurviveSelectingSomethingElse)
{
    build({{1, 3}, {}});
    ScreenProps[0].VoiceEnabled = 1;

    // Area effects of a text area.
    select(areaNode(1, 1));
    pickActivated(f().textPanel->CB_Fanshi, f().textPanel->CB_Fanshi->indexOf(EffectNames[7]));
    // 39 is the last entry of its list, as is 26 for the clear mode, and 0 is the first: the ends
    // of the ranges must survive too.
    pickActivated(f().textPanel->CB_Shudu, 39);
    f().textPanel->SP_Tingliu->setValue(12);
    pickActivated(f().textPanel->CB_QCFanshi, 26);
    pickActivated(f().textPanel->CB_QCShudu, 0);
    select(areaNode(1, 2));
    // Proves the panel was refilled for the other area, so the 12 seen after coming back was
    // loaded from the program and isn't left over in the control.
    EXPECT_NE(f().textPanel->SP_Tingliu->Value(), 12);
    select(areaNode(1, 1));
    EXPECT_EQ(f().textPanel->CB_Fanshi->Text(), EffectNames[7]);
    EXPECT_EQ(f().textPanel->CB_Shudu->ItemIndex(), 39);
    EXPECT_EQ(f().textPanel->SP_Tingliu->Value(), 12);
    EXPECT_EQ(f().textPanel->CB_QCFanshi->ItemIndex(), 26);
    EXPECT_EQ(f().textPanel->CB_QCShudu->ItemIndex(), 0);
    EXPECT_EQ(program().AreaEffect[1], 7);
    EXPECT_EQ(program().AreaSpeed[1], 39);
    EXPECT_EQ(program().AreaStay[1], 12);

    // The program panel of program 2.
    select(programNode(2));
    f().programPanel->JM_BFFS->setItemIndex(1);
    f().programPanel->JM_BF_DCBF->setValue(45);
    // Has to come before the date edits: turning timed play on sets both dates to today and would
    // overwrite them.
    f().programPanel->JM_CK_DSBF->click();
    f().programPanel->SpinEdit1->setValue(3);
    typeDate(f().programPanel->disp_startdate, 2024, 6, 1);
    typeDate(f().programPanel->disp_enddate, 2024, 9, 30);
    f().programPanel->CheckBox7->click();
    typeTime(f().programPanel->sj2ks, 6, 15, 0);
    typeTime(f().programPanel->sj2js, 7, 45, 30);
    pickActivated(f().programPanel->sound3, 4);

    // Goes to program 1 and back, then compares the stored values with the controls. It runs
    // twice, so the same expectations hold for the program in memory and for the one read from
    // disk.
    const auto expectKept = [&](const char* when) {
        SCOPED_TRACE(when);
        select(programNode(1));
        EXPECT_FALSE(f().programPanel->JM_CK_DSBF->Checked());
        select(programNode(2));
        // Looked up anew in each call, after the selection, so the second run reads the data that
        // Loadfile left.
        const TjiemuProp& p = program(2);
        EXPECT_EQ(p.PlaySeconds, 45);
        EXPECT_EQ(f().programPanel->JM_BFFS->ItemIndex(), 1);
        EXPECT_EQ(f().programPanel->JM_BF_DCBF->Value(), 45);
        EXPECT_EQ(p.TimedPlay, 1);
        EXPECT_TRUE(f().programPanel->JM_CK_DSBF->Checked());
        EXPECT_EQ(p.PeriodCount, 3);
        EXPECT_EQ(f().programPanel->SpinEdit1->Value(), 3);
        EXPECT_EQ(p.StartDate, "2024-6-1");
        EXPECT_EQ(p.EndDate, "2024-9-30");
        EXPECT_EQ(f().programPanel->disp_enddate->Date(), (CivilDate{2024, 9, 30}));
        EXPECT_EQ(p.Weekdays[6], 0);
        EXPECT_FALSE(f().programPanel->CheckBox7->Checked());
        EXPECT_EQ(p.PeriodStart[2], "6:15:00");
        EXPECT_EQ(p.PeriodEnd[2], "7:45:30");
        EXPECT_EQ(f().programPanel->sj2js->Time(), (TimeOfDay{7, 45, 30}));
        EXPECT_EQ(p.PeriodVolume[3], 4);
        EXPECT_EQ(f().programPanel->sound3->ItemIndex(), 4);
    };
    expectKept("after selecting program 1");

    // Saved and opened again.
    const std::string path = (root() / "ProjectFiles" / "props.vmp").string();
    std::string error;
    ASSERT_TRUE(f().saveProjectTo(path, &error)) << error;
    f().Loadfile(path);
    expectKept("after saving and opening");
    // The helper covers program 2 only, so the area values of program 1 are checked separately
    // after loading.
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaSpeed[1], 39);
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaClearMode[1], 26);
}

TEST_F(Properties, OpenLoadsATextFileIntoTheMemo)
{
    build({{1}});
    select(areaNode(1, 1));
    const std::filesystem::path file = root() / "ProjectFiles" / "words.txt";
    // Binary mode keeps the line ends as written on every platform. The file mixes "\r\n" and
    // "\n", and its closing line end must not add a fourth, empty line to the memo.
    std::ofstream(file, std::ios::binary) << G("第一行") << "\r\nline 2\nline 3\r\n";
    // The answer must be waiting before the click, because the dialog is opened and answered
    // inside it. It serves one dialog: the next click without a new answer counts as cancelled.
    dialogs.answerFile(file.string());
    // The text subsystem's memo handler stands apart here: count its calls.
    int memoChanges = 0;
    f().textPanel->WB_M_WB->OnChange = [&](Sender) { ++memoChanges; };
    f().textPanel->SpeedButton1->click();
    // An ASSERT, since the lines below index the first entry.
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, "VmLedProject Format Files (*.txt)|*.txt");
    EXPECT_EQ(dialogs.fileDialogs()[0].initialDir, ProjectDir);
    EXPECT_TRUE(dialogs.fileDialogs()[0].fileMustExist);
    EXPECT_EQ(f().textPanel->WB_M_WB->Lines(), (std::vector<std::string>{G("第一行"), "line 2", "line 3"}));
    // At least one call, as the number of change events for one load is not laid down here.
    EXPECT_GE(memoChanges, 1) << "the memo's change handler (which renders) runs";

    // Cancelled: nothing changes; a file that cannot be read says so.
    f().textPanel->SpeedButton1->click();
    EXPECT_EQ(f().textPanel->WB_M_WB->Lines().size(), 3u);
    dialogs.answerFile((root() / "missing.txt").string());
    f().textPanel->SpeedButton1->click();
    ASSERT_NE(dialogs.lastBox(), nullptr);
    EXPECT_NE(dialogs.lastBox()->request.text.find("missing.txt"), std::string::npos);
    EXPECT_EQ(f().textPanel->WB_M_WB->Lines().size(), 3u);
}

TEST_F(Properties, KeysInTheTreeSelectAsAPressAndTheMemoTakesTheOperator)
{
    build({{1, 3}});
    select(areaNode(1, 1));
    QTest::keyClick(f().docks->RzCheckTree1, Qt::Key_Down);
    EXPECT_EQ(CurAreaNo, 2) << "the key moved to the next area and selected it";
    EXPECT_EQ(f().textPanel->CB_Fanshi->isVisible(), true);

    // Puts the mode back to what code uses while filling, so the switch to kKeymode must come from
    // the key press. Shift is enough to trigger it and types nothing into the memo.
    EditMode = kProgrammode;
    QTest::keyClick(f().textPanel->WB_M_WB, Qt::Key_Shift);
    EXPECT_EQ(EditMode, std::string(kKeymode));
    EditMode = kProgrammode;
    // Qt delivers mouse events of a scrolling editor to its viewport, so the press is sent there
    // and not to the memo itself.
    QTest::mousePress(f().textPanel->WB_M_WB->viewport(), Qt::LeftButton);
    EXPECT_EQ(EditMode, std::string(kKeymode));
}

TEST_F(Properties, ListsStartOnTheirDefaultsAndTheLanguageRoutineKeepsChoices)
{
    struct Case {
        TComboBox* list;
        // A first of -1 means the start index is not checked; sound5 gets just its item count of
        // 11 tested.
        int items, first;
    } const cases[] = {{f().textPanel->CB_Shudu, 40, 2}, {f().textPanel->CB_QCFanshi, 27, 0}, {f().textPanel->CB_QCShudu, 40, 1}, {f().programPanel->sound5, 11, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.list->itemCount(), c.items) << c.list->Name;
        if (c.first >= 0) {
            EXPECT_EQ(c.list->ItemIndex(), c.first) << c.list->Name;
        }
        // Moves each list to its last entry, away from the default, so a language routine that
        // refilled a list without restoring the choice would show up below.
        c.list->setItemIndex(c.items - 1);
    }
    f().languageset(0);
    for (const Case& c : cases)
        EXPECT_EQ(c.list->ItemIndex(), c.items - 1) << c.list->Name;
}

TEST_F(Properties, ExitItemClosesTheWindow)
{
    build({{}});
    // The answer is set up before the click because closing asks the operator first; Yes lets it
    // go on.
    dialogs.answerBox(ModalResult::Yes);
    f().menus->MenuExit->click();
    // Runs events still waiting in the queue before the window's visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f().isVisible());
}

} // namespace
} // namespace qm::test
