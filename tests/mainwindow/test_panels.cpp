// The property panels, the period controls, the connection controls, the
// status texts and the adaptation of the menus to the current screen, on a
// started main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>

#include <string>
#include <vector>

#include "mainform_fixture.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform_widgets/widgets_test_util.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/background_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

namespace {

using qm::test::MainFormFixture;
using qm::test::StartedMainFormFixture;

// Puts values into the model's globals and into ScreenProps[0], calls one of the form's refresh
// methods, and then reads back which controls are visible or enabled and what they show. ShowPanel
// handles the panels, ShowLinkControls and ShowScreenStatus the connection side, and
// yanse_chushihua the menus and limits. The period test runs the other way, from a spin edit to
// the record, with EditMode deciding whether the change is stored. Most tests loop over a table of
// cases in the same window, so each case sets the globals it depends on before it refreshes.
class Panels : public StartedMainFormFixture {
protected:
    TMAINForm& f() { return form(); }
    // Screen number 1 is ScreenProps[0], but program number 1 is Programs[1]. The reference is
    // therefore the current program when CurScreenNo and CurProgramNo are both 1, and writing
    // through it changes the model itself.
    TjiemuProp& program() { return ScreenProps[0].Programs[1]; }
};

TEST_F(Panels, OnePanelAtATimeWithTheSharedEffectsForTextAndPictures)
{
    // The order is the numbering ShowPanel takes: entry k must be the panel that ShowPanel(k)
    // brings up, so ShowPanel(3) shows DH_Panel. Reordering the entries breaks the comparison with
    // kind below.
    qm::TPanel* const panels[] = {f().programPanel->JM_Panel,  f().textPanel->WB_Panel,       f().wordPanel->TW_Panel,
                                  f().mediaPanels->DH_Panel,  f().clockPanels->MNSZ_Panel, f().clockPanels->SZSZ_Panel,
                                  f().clockPanels->DJS_Panel, f().mediaPanels->TP_Panel};
    // 98 and 99 match no entry of the array, so after them all eight panels have to be hidden.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 98, 99}) {
        SCOPED_TRACE(kind);
        f().ShowPanel(kind);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(panels[k]->Visible(), k == kind) << panels[k]->Name;
        // The effects panel is shared: it accompanies kinds 1, 2 and 7 and has to go away again
        // for the clocks, the animation and the program panel.
        EXPECT_EQ(f().textPanel->FENQU_Panel->Visible(), kind == 1 || kind == 2 || kind == 7);
        EXPECT_EQ(f().docks->Panel1->Visible(), kind <= 7);
        EXPECT_FALSE(f().groupPanel->Panel37->Visible());
    }
}

// Each panel lays out every control it shows (one left out of its rows
// would sit at the panel's corner): in the property dock of the window at
// its starting size, whichever panel is shown, no control covers another
// and none lies outside the panels' column. Narrow controls squeezed below
// their style's size are not this test's concern.
TEST_F(Panels, EachPanelLaysOutEveryControlItShows)
{
    // Qt gives the controls their final places only once the window is shown, and the test
    // measures those places.
    f().show();
    // The parent of Panel1 is measured, not Panel1 itself, so controls beside it in the column are
    // included.
    QWidget* column = f().docks->Panel1->parentWidget();
    ASSERT_NE(column, nullptr);
    for (int kind = 0; kind <= 7; ++kind) {
        SCOPED_TRACE(kind);
        f().ShowPanel(kind);
        // Switching panels leaves layout events waiting. Without this call the geometry could
        // still be the one from before the switch.
        QApplication::processEvents();
        std::vector<std::string> found = qmtest::overlappingControls(*column);
        std::erase_if(found, [](const std::string& pair) { return pair.ends_with(" / squeezed"); });
        // Comparing with an empty list, instead of asking whether found is empty, prints the
        // offending pairs when the test fails.
        EXPECT_EQ(found, std::vector<std::string>{});
    }
}

TEST_F(Panels, NoPanelShowsTheGroupInformationOnlyInGroupModeWithGroups)
{
    MultiScreenMode = 1;
    f().ShowPanel(99);
    EXPECT_FALSE(f().groupPanel->Panel37->Visible());
    // A node without a parent is a top-level entry, here the first group. The two ShowPanel(99)
    // calls are otherwise alike, so the new node alone makes Panel37 appear.
    f().docks->RzCheckTree->Items().addChild(nullptr, G("一楼"));
    f().ShowPanel(99);
    EXPECT_TRUE(f().groupPanel->Panel37->Visible());
    EXPECT_FALSE(f().docks->Panel1->Visible());
}

TEST_F(Panels, ProgramPanelShowsFilesButNotThePlaceholder)
{
    CurScreenNo = 1;
    CurProgramNo = 1;
    // This path stands for no background: the edit has to stay empty although the record holds a
    // file name. The sound file set next to it is an ordinary path and is shown unchanged.
    program().BackgroundFile = AppDrive + "\\321123.bmp";
    program().SoundFile = "/music/bell.wav";
    f().ShowPanel(0);
    EXPECT_EQ(f().backgroundPanel->Edit17->Text(), "");
    EXPECT_EQ(f().backgroundPanel->Edit9->Text(), "/music/bell.wav");
}

TEST_F(Panels, ProgramNameAndVolumesFollowTheSeriesAndTheVoiceFunction)
{
    CurScreenNo = 1;
    CurProgramNo = 1;
    program().DisplayName = G("早间");
    struct Case {
        int series, voice;
    };
    // The first case shows everything, so the later ones must hide what an earlier call showed.
    // The last one, series 2 without voice, separates the two conditions: the name box stays while
    // the volume controls go.
    for (const Case c : {Case{2, 1}, Case{1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(std::to_string(c.series) + "/" + std::to_string(c.voice));
        CardSeries = c.series;
        ScreenProps[0].VoiceEnabled = c.voice;
        f().ShowPanel(0);
        EXPECT_EQ(f().programPanel->GroupBox24->Visible(), c.series > 1);
        if (c.series > 1) {
            EXPECT_EQ(f().backgroundPanel->Edit10->Text(), G("早间"));
        }
        // The controls have different classes, so they are cast to QWidget to fit one list.
        // isHidden reads a widget's own flag, so a hidden parent does not change the answer.
        for (QWidget* w : {static_cast<QWidget*>(f().programPanel->Label26), static_cast<QWidget*>(f().programPanel->sound1),
                           static_cast<QWidget*>(f().programPanel->sound5), static_cast<QWidget*>(f().programPanel->Label30),
                           static_cast<QWidget*>(f().programPanel->GroupBox23)})
            EXPECT_EQ(!w->isHidden(), c.voice > 0) << w->objectName().toStdString();
    }
}

TEST_F(Panels, PeriodCountEnablesPeriodsOnlyWithTimedPlay)
{
    CurScreenNo = 1;
    CurProgramNo = 1;
    program().PeriodCount = 1;
    // This mode marks the change as the operator's, so storing is allowed. That the count still
    // stays 1 below is due to the unchecked JM_CK_DSBF alone.
    EditMode = kKeymode;
    f().programPanel->JM_CK_DSBF->setChecked(false);
    // Both are enabled by hand first. If the handler ran its enabling with timed play off, a count
    // of 3 would disable sj4ks and the check below would notice.
    for (QWidget* w : {static_cast<QWidget*>(f().programPanel->sj4ks), static_cast<QWidget*>(f().programPanel->sound5)})
        w->setEnabled(true);
    f().programPanel->SpinEdit1->setValue(3);
    EXPECT_TRUE(f().programPanel->sj4ks->isEnabled());
    EXPECT_EQ(program().PeriodCount, 1);

    f().programPanel->JM_CK_DSBF->setChecked(true);
    // The spin edit already holds 3, and setting an equal value signals no change in Qt. Going
    // through 2 makes the second call a real change to 3.
    f().programPanel->SpinEdit1->setValue(2);
    f().programPanel->SpinEdit1->setValue(3);
    struct Row {
        QWidget* control;
        bool enabled;
    };
    // With a count of 3, the controls of periods 2 and 3 are open and those of 4 and 5 closed.
    // sound5 was enabled by hand above, so its false can only come from the handler.
    const Row rows[] = {
        {f().programPanel->sj2ks, true}, {f().programPanel->Label15, true}, {f().programPanel->sound3, true}, {f().programPanel->sj3js, true},
        {f().programPanel->Label20, false}, {f().programPanel->sj4js, false}, {f().programPanel->sj5ks, false}, {f().programPanel->sound5, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.control->isEnabled(), r.enabled) << r.control->objectName().toStdString();
    EXPECT_TRUE(f().programPanel->sj1ks->isEnabled());
    EXPECT_EQ(program().PeriodCount, 3);

    // While code fills the panel the record is left alone.
    EditMode = kProgrammode;
    // Enabling still follows the spin edit in this mode, so period 5 opens; only the storing is
    // skipped, and the count remains 3.
    f().programPanel->SpinEdit1->setValue(5);
    EXPECT_TRUE(f().programPanel->sj5ks->isEnabled());
    EXPECT_EQ(program().PeriodCount, 3);
}

TEST_F(Panels, ConnectionControlsAndStatusTextsFollowTheScreen)
{
    struct Case {
        const char* what;
        const char* mode;
        int groupMode;
        bool serial, found, dock;
        const char* port;
    };
    // At most one of the three connection controls is expected at a time. The serial case runs in
    // group mode and still expects no dock, so the serial line takes precedence over the group
    // mode.
    const Case cases[] = {
        {"serial", "串口", 1, true, false, false, "COM3"},
        {"LAN", "网口", 0, false, true, false, ""},
        {"LAN in group mode", "网口", 1, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurScreenNo = 1;
        TxianshipingProp& s = ScreenProps[0];
        s.CommMode = G(c.mode);
        // The port is set for the LAN cases too, so the empty text expected there shows that a
        // stored port is not displayed without a serial line.
        s.ComPort = "COM3";
        s.HeightDots = 32;
        s.WidthDots = 128;
        s.ColorTypeText = G("红绿蓝三色");
        MultiScreenMode = c.groupMode;
        f().ShowLinkControls();
        f().ShowScreenStatus();

        EXPECT_EQ(f().docks->Combo1->Visible(), c.serial);
        EXPECT_EQ(f().docks->ComboBox1->Visible(), c.found);
        EXPECT_EQ(!f().docks->TBXDockablePanel1->isHidden(), c.dock);
        // Panels 4 and 5 swap places by width: 0 and 60 on the serial line, 120 and 0 on the
        // network.
        EXPECT_EQ(f().docks->StatusBar1->panelWidth(4), c.serial ? 0 : 120);
        EXPECT_EQ(f().docks->StatusBar1->panelWidth(5), c.serial ? 60 : 0);
        // The panel texts are GBK and the literals here UTF-8, hence the conversion. The height
        // comes before the width, 32 and then 128.
        EXPECT_EQ(qm::gbk::toUtf8(f().docks->StatusBar1->panelText(0)), "显示屏大小:32╳128");
        EXPECT_EQ(qm::gbk::toUtf8(f().docks->StatusBar1->panelText(1)), "颜色:红绿蓝三色");
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the text open.
        EXPECT_EQ(f().docks->StatusBar1->panelText(2).rfind(G("单元板:"), 0), 0u);
        EXPECT_EQ(qm::gbk::toUtf8(f().docks->StatusBar1->panelText(3)), c.mode);
        EXPECT_EQ(f().docks->StatusBar1->panelText(4), c.port);
        EXPECT_EQ(f().docks->StatusBar1->panelText(6), ProjectFileName);
    }
}

TEST_F(Panels, FullColourEntriesOnlyForThreeColourScreens)
{
    struct Case {
        const char* colourType;
        bool full;
    };
    // Only the exact three-colour text opens the entries. The four-colour text begins with the
    // same characters and still counts as not full, as do the other types.
    const Case cases[] = {
        {"红绿蓝三色", true}, {"单色", false}, {"双色", false}, {"红绿蓝黄四色", false}, {"全彩", false}, {"伪彩", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourType);
        CurScreenNo = 1;
        ScreenProps[0].ColorTypeText = G(c.colourType);
        f().yanse_chushihua();
        for (qm::TTBXItem* item : {f().menus->TBXItem246, f().menus->TBXItem247, static_cast<qm::TTBXItem*>(f().menus->TBXSubmenuItem71),
                                   f().menus->TBXItem250, f().menus->TBXItem256, f().menus->TBXItem260,
                                   static_cast<qm::TTBXItem*>(f().menus->TBXSubmenuItem66)})
            EXPECT_EQ(item->Visible(), c.full) << item->Name;
        // These entries must survive each colour type, which shows that the hiding is limited to
        // the list above.
        for (qm::TTBXItem* item : {f().menus->TBXItem75, f().menus->TBXItem76, f().menus->TBXItem77, f().menus->TBXItem78, f().menus->TBXItem240,
                                   f().menus->TBXItem243})
            EXPECT_TRUE(item->Visible()) << item->Name;
        // The separators around the full-colour entries go with them.
        int shownSeparators = 0;
        // Each separator that is visible adds 1. An action keeps its own visible flag, so the menu
        // need not be open for this.
        for (QAction* a : f().menus->TBXSubmenuItem9->menu()->actions())
            shownSeparators += a->isSeparator() && a->isVisible();
        EXPECT_EQ(shownSeparators, c.full ? 2 : 0);
    }
}

TEST_F(Panels, SeriesSetLimitsMenusAndTheVoiceFunction)
{
    struct Case {
        int series, programs, areas;
        bool areaBorder, background;
        const char* gifOnlyFilter;
    };
    const Case cases[] = {
        {0, 16, 8, false, false, "Gif animation(*.gif)|*.gif"},
        {1, 128, 8, true, false, "Gif animation(*.gif)|*.gif"},
        {2, 128, 32, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        CurScreenNo = 1;
        ScreenProps[0].ColorTypeText = G("单色");
        // Set again for each case because series 0 and 1 clear it to 0. Otherwise the series 2
        // case would start from the cleared value and could not show that the function is kept.
        ScreenProps[0].VoiceEnabled = 1;
        CardSeries = c.series;
        // The call returns the block size that it also leaves in ProgramBlockSize: 8 areas give 8
        // * 293 + 96 = 2440, and 32 areas give 9472.
        EXPECT_EQ(f().yanse_chushihua(), c.areas * 293 + 96);
        EXPECT_EQ(MaxPrograms, c.programs);
        EXPECT_EQ(MaxAreas, c.areas);
        EXPECT_EQ(ProgramBlockSize, c.areas * 293 + 96);
        EXPECT_EQ(f().menus->TBXSubmenuItem58->Visible(), c.areaBorder);
        EXPECT_EQ(f().menus->TBXSubmenuItem65->Visible(), c.background);
        EXPECT_EQ(!f().programPanel->GroupBox22->isHidden(), c.series >= 2);
        EXPECT_EQ(!f().programPanel->GroupBox23->isHidden(), c.series >= 2);
        EXPECT_EQ(ScreenProps[0].VoiceEnabled, c.series >= 2 ? 1 : 0);
        // Series 0 and 1 must have exactly the GIF filter. A null entry means the wider filter, of
        // which only the MP4 pattern is checked.
        if (c.gifOnlyFilter) {
            EXPECT_EQ(f().OpenDialogFilter, c.gifOnlyFilter);
        } else {
            EXPECT_NE(f().OpenDialogFilter.find("*.MP4;"), std::string::npos);
        }
    }
}

} // namespace
