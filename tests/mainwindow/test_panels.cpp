// The property panels, the period controls, the connection controls, the
// status texts and the adaptation of the menus to the current screen, on a
// started main window.

#include <gtest/gtest.h>

#include <QDockWidget>

#include <string>

#include "mainform_fixture.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using qm::test::MainFormFixture;
using qm::test::StartedMainFormFixture;

class Panels : public StartedMainFormFixture {
protected:
    TMAINForm& f() { return form(); }
    TjiemuProp& program() { return ScreenProps[0].Programs[1]; }
};

TEST_F(Panels, OnePanelAtATimeWithTheSharedEffectsForTextAndPictures)
{
    qm::TPanel* TMAINForm::*const panels[] = {&TMAINForm::JM_Panel,   &TMAINForm::WB_Panel,   &TMAINForm::TW_Panel,
                                              &TMAINForm::DH_Panel,   &TMAINForm::MNSZ_Panel, &TMAINForm::SZSZ_Panel,
                                              &TMAINForm::DJS_Panel,  &TMAINForm::TP_Panel};
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 98, 99}) {
        SCOPED_TRACE(kind);
        f().ShowPanel(kind);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ((f().*panels[k])->Visible(), k == kind) << (f().*panels[k])->Name;
        EXPECT_EQ(f().FENQU_Panel->Visible(), kind == 1 || kind == 2 || kind == 7);
        EXPECT_EQ(f().Panel1->Visible(), kind <= 7);
        EXPECT_FALSE(f().Panel37->Visible());
    }
}

TEST_F(Panels, NoPanelShowsTheGroupInformationOnlyInGroupModeWithGroups)
{
    MultiScreenMode = 1;
    f().ShowPanel(99);
    EXPECT_FALSE(f().Panel37->Visible());
    f().RzCheckTree->Items().addChild(nullptr, G("一楼"));
    f().ShowPanel(99);
    EXPECT_TRUE(f().Panel37->Visible());
    EXPECT_FALSE(f().Panel1->Visible());
}

TEST_F(Panels, ProgramPanelShowsFilesButNotThePlaceholder)
{
    CurScreenNo = 1;
    CurProgramNo = 1;
    program().BackgroundFile = AppDrive + "\\321123.bmp";
    program().SoundFile = "/music/bell.wav";
    f().ShowPanel(0);
    EXPECT_EQ(f().Edit17->Text(), "");
    EXPECT_EQ(f().Edit9->Text(), "/music/bell.wav");
}

TEST_F(Panels, ProgramNameAndVolumesFollowTheSeriesAndTheVoiceFunction)
{
    CurScreenNo = 1;
    CurProgramNo = 1;
    program().DisplayName = G("早间");
    struct Case {
        int series, voice;
    };
    for (const Case c : {Case{2, 1}, Case{1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(std::to_string(c.series) + "/" + std::to_string(c.voice));
        CardSeries = c.series;
        ScreenProps[0].VoiceEnabled = c.voice;
        f().ShowPanel(0);
        EXPECT_EQ(f().GroupBox24->Visible(), c.series > 1);
        if (c.series > 1) {
            EXPECT_EQ(f().Edit10->Text(), G("早间"));
        }
        for (QWidget* w : {static_cast<QWidget*>(f().Label26), static_cast<QWidget*>(f().sound1),
                           static_cast<QWidget*>(f().sound5), static_cast<QWidget*>(f().Label30),
                           static_cast<QWidget*>(f().GroupBox23)})
            EXPECT_EQ(!w->isHidden(), c.voice > 0) << w->objectName().toStdString();
    }
}

TEST_F(Panels, PeriodCountEnablesPeriodsOnlyWithTimedPlay)
{
    CurScreenNo = 1;
    CurProgramNo = 1;
    program().PeriodCount = 1;
    EditMode = kKeymode;
    f().JM_CK_DSBF->setChecked(false);
    for (QWidget* w : {static_cast<QWidget*>(f().sj4ks), static_cast<QWidget*>(f().sound5)})
        w->setEnabled(true);
    f().SpinEdit1->setValue(3);
    EXPECT_TRUE(f().sj4ks->isEnabled());
    EXPECT_EQ(program().PeriodCount, 1);

    f().JM_CK_DSBF->setChecked(true);
    f().SpinEdit1->setValue(2);
    f().SpinEdit1->setValue(3);
    struct Row {
        QWidget* control;
        bool enabled;
    };
    const Row rows[] = {
        {f().sj2ks, true}, {f().Label15, true}, {f().sound3, true}, {f().sj3js, true},
        {f().Label20, false}, {f().sj4js, false}, {f().sj5ks, false}, {f().sound5, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.control->isEnabled(), r.enabled) << r.control->objectName().toStdString();
    EXPECT_TRUE(f().sj1ks->isEnabled());
    EXPECT_EQ(program().PeriodCount, 3);

    // While code fills the panel the record is left alone.
    EditMode = kProgrammode;
    f().SpinEdit1->setValue(5);
    EXPECT_TRUE(f().sj5ks->isEnabled());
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
        s.ComPort = "COM3";
        s.HeightDots = 32;
        s.WidthDots = 128;
        s.ColorTypeText = G("红绿蓝三色");
        MultiScreenMode = c.groupMode;
        f().ShowLinkControls();
        f().ShowScreenStatus();

        EXPECT_EQ(f().Combo1->Visible(), c.serial);
        EXPECT_EQ(f().ComboBox1->Visible(), c.found);
        EXPECT_EQ(!f().TBXDockablePanel1->isHidden(), c.dock);
        EXPECT_EQ(f().StatusBar1->panelWidth(4), c.serial ? 0 : 120);
        EXPECT_EQ(f().StatusBar1->panelWidth(5), c.serial ? 60 : 0);
        EXPECT_EQ(qm::gbk::toUtf8(f().StatusBar1->panelText(0)), "显示屏大小:32╳128");
        EXPECT_EQ(qm::gbk::toUtf8(f().StatusBar1->panelText(1)), "颜色:红绿蓝三色");
        EXPECT_EQ(f().StatusBar1->panelText(2).rfind(G("单元板:"), 0), 0u);
        EXPECT_EQ(qm::gbk::toUtf8(f().StatusBar1->panelText(3)), c.mode);
        EXPECT_EQ(f().StatusBar1->panelText(4), c.port);
        EXPECT_EQ(f().StatusBar1->panelText(6), ProjectFileName);
    }
}

TEST_F(Panels, FullColourEntriesOnlyForThreeColourScreens)
{
    struct Case {
        const char* colourType;
        bool full;
    };
    const Case cases[] = {
        {"红绿蓝三色", true}, {"单色", false}, {"双色", false}, {"红绿蓝黄四色", false}, {"全彩", false}, {"伪彩", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourType);
        CurScreenNo = 1;
        ScreenProps[0].ColorTypeText = G(c.colourType);
        f().yanse_chushihua();
        for (qm::TTBXItem* item : {f().TBXItem246, f().TBXItem247, static_cast<qm::TTBXItem*>(f().TBXSubmenuItem71),
                                   f().TBXItem250, f().TBXItem256, f().TBXItem260,
                                   static_cast<qm::TTBXItem*>(f().TBXSubmenuItem66)})
            EXPECT_EQ(item->Visible(), c.full) << item->Name;
        for (qm::TTBXItem* item : {f().TBXItem75, f().TBXItem76, f().TBXItem77, f().TBXItem78, f().TBXItem240,
                                   f().TBXItem243})
            EXPECT_TRUE(item->Visible()) << item->Name;
        // The separators around the full-colour entries go with them.
        int shownSeparators = 0;
        for (QAction* a : f().TBXSubmenuItem9->menu()->actions())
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
        ScreenProps[0].VoiceEnabled = 1;
        CardSeries = c.series;
        EXPECT_EQ(f().yanse_chushihua(), c.areas * 293 + 96);
        EXPECT_EQ(MaxPrograms, c.programs);
        EXPECT_EQ(MaxAreas, c.areas);
        EXPECT_EQ(ProgramBlockSize, c.areas * 293 + 96);
        EXPECT_EQ(f().TBXSubmenuItem58->Visible(), c.areaBorder);
        EXPECT_EQ(f().TBXSubmenuItem65->Visible(), c.background);
        EXPECT_EQ(!f().GroupBox22->isHidden(), c.series >= 2);
        EXPECT_EQ(!f().GroupBox23->isHidden(), c.series >= 2);
        EXPECT_EQ(ScreenProps[0].VoiceEnabled, c.series >= 2 ? 1 : 0);
        if (c.gifOnlyFilter) {
            EXPECT_EQ(f().OpenDialogFilter, c.gifOnlyFilter);
        } else {
            EXPECT_NE(f().OpenDialogFilter.find("*.MP4;"), std::string::npos);
        }
    }
}

} // namespace
