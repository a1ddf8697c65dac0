// The clock renderers in a real window and the clock panels' handlers: what
// is written to the work folders (read back by an independent reader), what
// the cell's thumbnail holds (decoded by djpeg), and what each operator edit
// stores in the area record, re-rendering at once; nothing while code fills
// the panels. Then the record road against the window's road: a panel
// filled from a record reads back as the record builders give it, and the
// window's render saves the picture and stores the fields the record road
// does, on both chains.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "canvas_window.h"
#include "window/clockmedia/clock_panel.h"
#include "clockmedia/clock_inputs.h"
#include "mainform_fixture.h"
#include "window/canvas/border_menus.h"
#include "window/canvas/colour_palettes.h"
#include "window/main/editor_renderers.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "operator_steps.h"

namespace fs = std::filesystem;

namespace {

// What the reader script reports of one bitmap. The sizes start at -1, so a read that failed
// cannot pass for a bitmap of any real size.
struct Probe {
    int width = -1;
    int height = -1;
    std::vector<std::string> colours;
    std::vector<std::vector<std::string>> ranges;
};

// Reads a BMP with the Python reader beside the clock tests.
Probe probe(const fs::path& file, const QStringList& ranges = {})
{
    // The script is found through an environment variable, so a run outside the usual test setup
    // must set QINGMU_SOURCE_DIR; if it does not, the path leads nowhere and the empty answer is
    // reported below.
    const QString script = QString::fromUtf8(std::getenv("QINGMU_SOURCE_DIR")) + "/tests/clockmedia/bmp_probe.py";
    QProcess p;
    p.start("python3", QStringList{script, QString::fromStdString(file.string())} + ranges);
    p.waitForFinished(30000);
    Probe out;
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // Output that is no JSON object, such as none at all when python3 did not start, parses to an
    // empty object. The failure is recorded with ADD_FAILURE because a fatal ASSERT cannot be used
    // in a function that returns a value; the caller goes on with sizes of -1.
    if (o.isEmpty()) {
        ADD_FAILURE() << "bmp_probe failed: " << p.readAllStandardError().toStdString();
        return out;
    }
    out.width = o["width"].toInt();
    out.height = o["height"].toInt();
    auto list = [](const QJsonArray& a) {
        std::vector<std::string> v;
        for (const auto& x : a)
            v.push_back(x.toString().toStdString());
        return v;
    };
    out.colours = list(o["colours"].toArray());
    for (const auto& r : o["ranges"].toArray())
        out.ranges.push_back(list(r.toArray()));
    return out;
}

using Colours = std::vector<std::string>;

// The operator picks an item (code never fires a combo's change event).
using qm::test::pick;

// A window with one current area: screen 1, program 1, area 1, a digital clock of 64 x 32 at X 16.
// SetUp works in kProgrammode and ends in kKeymode, so a test begins in the state where a change
// to a control counts as the operator's and is stored and rendered.
class ClockPanels : public qm::test::MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        TMAINForm& f = createWindow();
        f.setRenderers(std::make_unique<EditorRenderers>(f.panels));
        // The time of day is frozen at 3:00:15 on 6 May 2024, so that whatever the renderers
        // derive from the present moment is the same in every run.
        qm::LocaleFormats::instance().now = [] { return qm::CivilDateTime{{2024, 5, 6}, 3, 0, 15}; };
        // The current numbers count from 1, while ScreenProps counts from 0: screen 1 is
        // ScreenProps[0]. Programs and areas are indexed by their own numbers, so program 1 is
        // Programs[1] and area 1 is slot 1.
        CurScreenNo = 1;
        CurProgramNo = 1;
        CurAreaNo = 1;
        ScreenProps[0].WidthDots = 128;
        ScreenProps[0].ColorTypeText = STwoColor;
        TjiemuProp& j = program();
        j.AreaCount = 1;
        j.BorderHeight = 0;
        j.AreaX[1] = 16;
        j.AreaY[1] = 0;
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 32;
        j.AreaBorderHeight[1] = 0;
        j.AreaBorderName[1] = SNoBorder;
        // The spin edits below are filled by code, not by the operator. In this mode their
        // handlers store and render nothing, which matters because no area cell has been made
        // current yet.
        EditMode = kProgrammode;
        // The digital, dial and countdown panels each have their own size edits, and the placement
        // panel has another pair. All get the area's size, so a test can switch CurClockKind
        // without setting a size first.
        for (qm::TSpinEdit* w : {f.clockPanels->SZSZ_SP_W, f.clockPanels->MNSZ_SP_W, f.clockPanels->DJS_SP_W, f.placement->SP_W})
            w->setValue(64);
        for (qm::TSpinEdit* h : {f.clockPanels->SZSZ_SP_H, f.clockPanels->MNSZ_SP_H, f.clockPanels->DJS_SP_H, f.placement->SP_H})
            h->setValue(32);
        cell_ = new TCellBmp(&f, f.screenPanel->MainPanel);
        cell_->setObjectName("CellBmp2");
        CurCell = cell_;
        // The kinds are 1 for the dial, 2 for the digital clock and 3 for the countdown, as
        // clockKindOf below maps them.
        CurClockKind = 2;
        BrowseMode = 0;
        GenMode = 0;
        // Last step of the setup: from here on a changed control is taken as an edit of area 1.
        EditMode = kKeymode;
    }

    void TearDown() override
    {
        // The global is emptied before the base teardown runs, so nothing there finds this test's
        // cell as the current one.
        CurCell = nullptr;
        MainFormFixture::TearDown();
    }

    static TjiemuProp& program() { return ScreenProps[0].Programs[1]; }
    // The page name takes the screen counted from 0, then the program and area numbers from 1, so
    // screen 1, program 1, area 1 is areaPage(0, 1, 1).
    static fs::path workBitmap() { return qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, 1)); }

    // The item of a drop-down with the given caption.
    static qm::TTBXItem* colourItem(qm::TTBXSubmenuItem* dropDown, const char* captionUtf8)
    {
        // Captions are compared in the encoding G gives, not as the UTF-8 text the caller passes.
        // When no item matches, a failure is recorded and the result is null.
        for (qm::TTBXItem* item : dropDown->items())
            if (item->Caption() == G(captionUtf8))
                return item;
        ADD_FAILURE() << "no colour item " << captionUtf8;
        return nullptr;
    }

    TCellBmp* cell_ = nullptr;
};

// Three states in which the render must return without a trace: the design cell is current, no
// cell is current, or the current cell lies outside a screen panel that holds no area cell.
// Neither a work file nor a thumbnail may result.
TEST_F(ClockPanels, NothingHappensWithoutARealAreaCell)
{
    TMAINForm& f = form();
    CurCell = f.screenPanel->CellBmp1;
    f.panels.clock->shizhonggonggongchuli();
    CurCell = nullptr;
    f.panels.clock->shizhonggonggongchuli();
    // A cell while the screen panel holds no area cell.
    delete cell_;
    // The fixture's cell had to go first, since it would still count as an area cell of the screen
    // panel. TearDown does not touch cell_, so the test may delete it itself. The new cell is a
    // child of central instead of MainPanel.
    auto* loose = new TCellBmp(&f, f.screenPanel->central);
    CurCell = loose;
    f.panels.clock->shizhonggonggongchuli();
    EXPECT_FALSE(fs::exists(workBitmap()));
    EXPECT_EQ(loose->dataflag(), 0);
    delete loose;
}

// Program 2 and area 3 are used instead of the fixture's 1 and 1, so that a file name or a record
// slot that did not follow the current numbers would show.
TEST_F(ClockPanels, DigitalClockWritesItsBitmapThumbnailAndFields)
{
    TMAINForm& f = form();
    // The count stays at 0 although area 3 is rendered: the render goes by CurAreaNo, not by the
    // number of areas.
    ScreenProps[0].Programs[2].AreaCount = 0;
    CurProgramNo = 2;
    CurAreaNo = 3;
    TjiemuProp& j = ScreenProps[0].Programs[2];
    j.AreaX[3] = 16;
    j.AreaWidth[3] = 64;
    j.AreaBorderName[3] = SNoBorder;
    // A stored format is the list's item index plus one, with 0 for a line that is not shown.
    // Format 2 therefore goes with item 1, which the time list is set to below.
    j.AreaTimeFormat[3] = 2;
    // In this mode the control changes that follow do not render by themselves, so the bitmap
    // checked below comes from the one direct call.
    EditMode = kProgrammode;
    f.clockPanels->SZSZ_GP_HXZ->setItemIndex(1);
    f.clockPanels->SZSZ_CK_SFM->setChecked(true);
    f.clockPanels->SZSZ_CB_SFM->setItemIndex(1);
    f.clockPanels->TBXSubmenuItem18->setImageIndex(81);
    f.panels.clock->shizhonggonggongchuli();

    const fs::path file = qm::workbmp::inWorkDir("0-2-3.bmp");
    ASSERT_TRUE(fs::exists(file));
    const Probe p = probe(file);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 32);
    EXPECT_EQ(p.colours, (Colours{"000000", "008000"}));   // the dark green of code 81
    EXPECT_EQ(f.screenPanel->Image1->Picture().size(), QSize(64, 32));
    EXPECT_EQ(ZoomBaseWidth, f.screenPanel->Panel7->Width() + 4);

    // Time "12:00:00" 48 wide, 12 high, alone in 32 rows: top ((16 - 6) div 2) x 2.
    EXPECT_EQ(j.AreaTimeY[3], 10);
    // The position is a single number. Row 10 on a screen 128 wide, doubled, gives 2560; then come
    // the area's left edge, 16, and the 8 that centres 48 dots in 64, (64 - 48) / 2. Together that
    // is 2584.
    EXPECT_EQ(j.AreaHourX[3], 2 * 10 * 128 + 16 + 8);
    EXPECT_EQ(j.AreaDateDigitW[3], 8);

    // The thumbnail, as an independent decoder reads it.
    EXPECT_EQ(cell_->dataflag(), 1);
    ASSERT_EQ(cell_->Picture().kind(), TCellPicture::Kind::Jpeg);
    QProcess djpeg;
    djpeg.start("djpeg", {"-pnm"});
    djpeg.write(QByteArray::fromStdString(cell_->Picture().jpegData()));
    // Closing the channel tells djpeg that its input has ended.
    djpeg.closeWriteChannel();
    djpeg.waitForFinished(30000);
    // The pixel data after the header may hold newline bytes of its own, so the number of pieces
    // means nothing and the first two alone are looked at. "P6" is the binary colour form; a grey
    // JPEG would come out as "P5".
    const QList<QByteArray> header = djpeg.readAllStandardOutput().split('\n');
    ASSERT_GE(header.size(), 2);
    EXPECT_EQ(header[0], "P6");
    EXPECT_EQ(header[1], "64 32");
}

// The work file of a dial holds the face without its hands, while the record receives what is
// needed to draw them: their centre, colour codes and widths. The test strips the face of its
// marks, so that a hand drawn into the file would be the one thing in it that is not black.
TEST_F(ClockPanels, DialWorkBitmapLeavesTheHandsOut)
{
    TMAINForm& f = form();
    CurClockKind = 1;
    EditMode = kProgrammode;
    f.clockPanels->MNSZ_SP_W->setValue(64);
    f.clockPanels->MNSZ_SP_H->setValue(64);
    // Item -1 is no choice, so the 3-6-9 marks have no shape. The hour and minute marks are
    // removed by their size of 0 instead.
    f.clockPanels->MNSZ_CB_369XZ->setItemIndex(-1);
    f.clockPanels->MNSZ_SP_ZDDX->setValue(0);
    f.clockPanels->MNSZ_SP_FDDX->setValue(0);
    for (qm::TTBXSubmenuItem* hand : {f.clockPanels->TBXSubmenuItem34, f.clockPanels->TBXSubmenuItem36, f.clockPanels->TBXSubmenuItem38})
        hand->setImageIndex(98);
    f.panels.clock->shizhonggonggongchuli();
    EXPECT_EQ(probe(workBitmap()).colours, (Colours{"000000"}));
    const TjiemuProp& j = program();
    // In a picture 64 wide the columns run from 0 to 63, and the stored centre is 31, the left one
    // of the middle pair.
    EXPECT_EQ(j.AreaHandX[1], 31);
    EXPECT_EQ(j.AreaStripLength[1], 98);   // the hour hand's colour code
    EXPECT_EQ(j.AreaClearMode[1], 3);      // the hour hand's width
}

// The failed save must reach the caller as an exception, and the cell must not be flagged as
// holding a thumbnail for a picture that was never written.
TEST_F(ClockPanels, AFileThatCannotBeWrittenIsAnErrorAndNoThumbnail)
{
    const fs::path dir = qm::paths::bmpWorkDir();
    fs::remove_all(dir);
    // A plain file takes the folder's name, so no file can be created beneath it. Unlike removed
    // write permission, this also stops a user with full rights.
    std::ofstream(dir.string()) << "in the way";
    EXPECT_THROW(form().panels.clock->shizhonggonggongchuli(), std::runtime_error);
    EXPECT_EQ(cell_->dataflag(), 0);
    // The folder is put back for whatever runs next. EXPECT_THROW is not fatal, so these lines are
    // reached even when the check fails.
    fs::remove(dir);
    fs::create_directories(dir);
}

// ---- handlers ----

struct Edit {
    // One operator edit: what to do, which record field to look at and the value it must then
    // hold. The name marks the failing row in the trace.
    const char* name;
    std::function<void(TMAINForm&)> act;
    std::function<int(const TjiemuProp&)> field;
    int expected;
};

// One table for two tests: the first expects each value to be stored, the second expects none to
// be. The date, week and time lists store the index plus one (item 6 gives 7), while sizes and
// shapes store the index itself (item 4 gives 4). Some fields serve several controls, and dial
// hand widths sit in AreaClearMode and AreaClearSpeed.
std::vector<Edit> valueEdits()
{
    // Turns a pointer to a per-area member into a function that reads the slot of area 1, the
    // current area of the fixture.
    auto J = [](auto member) { return [member](const TjiemuProp& j) { return (j.*member)[1]; }; };
    using P = TjiemuProp;
    return {
        {"SZSZ_GP_HXZ", [](TMAINForm& f) { f.clockPanels->SZSZ_GP_HXZ->setItemIndex(1); }, J(&P::AreaMultiLine), 1},
        {"DJS_GP_HXZ", [](TMAINForm& f) { f.clockPanels->DJS_GP_HXZ->setItemIndex(1); }, J(&P::AreaMultiLine), 1},
        {"SZSZ_CB_NYR", [](TMAINForm& f) { pick(f.clockPanels->SZSZ_CB_NYR, 6); }, J(&P::AreaDateFormat), 7},
        {"MNSZ_CB_XQ", [](TMAINForm& f) { pick(f.clockPanels->MNSZ_CB_XQ, 2); }, J(&P::AreaWeekFormat), 3},
        {"SZSZ_CB_SFM", [](TMAINForm& f) { pick(f.clockPanels->SZSZ_CB_SFM, 3); }, J(&P::AreaTimeFormat), 4},
        {"MNSZ_CB_SC", [](TMAINForm& f) { pick(f.clockPanels->MNSZ_CB_SC, 1); }, J(&P::AreaHalfWidth), 1},
        {"MNSZ_SP_XS", [](TMAINForm& f) { f.clockPanels->MNSZ_SP_XS->setValue(5); }, J(&P::AreaOffsetHours), 5},
        {"MNSZ_SP_FZ", [](TMAINForm& f) { f.clockPanels->MNSZ_SP_FZ->setValue(30); }, J(&P::AreaOffsetMinutes), 30},
        {"MNSZ_CB_ZTDX", [](TMAINForm& f) { pick(f.clockPanels->MNSZ_CB_ZTDX, 2); }, J(&P::AreaFontSize), 2},
        {"DJS_CB_ZTDX", [](TMAINForm& f) { pick(f.clockPanels->DJS_CB_ZTDX, 1); }, J(&P::AreaKeepSize), 1},
        {"MNSZ_RQ_ZTDX", [](TMAINForm& f) { pick(f.clockPanels->MNSZ_RQ_ZTDX, 2); }, J(&P::AreaKeepSize), 2},
        {"MNSZ_CB_369XZ", [](TMAINForm& f) { pick(f.clockPanels->MNSZ_CB_369XZ, 4); }, J(&P::AreaMark369Shape), 4},
        {"MNSZ_CB_ZDXZ", [](TMAINForm& f) { pick(f.clockPanels->MNSZ_CB_ZDXZ, 2); }, J(&P::AreaHourMarkShape), 2},
        {"MNSZ_CB_FDXZ", [](TMAINForm& f) { pick(f.clockPanels->MNSZ_CB_FDXZ, 1); }, J(&P::AreaMinuteMarkShape), 1},
        {"MNSZ_SP_369DX", [](TMAINForm& f) { f.clockPanels->MNSZ_SP_369DX->setValue(7); }, J(&P::AreaMark369Size), 7},
        {"MNSZ_SP_ZDDX", [](TMAINForm& f) { f.clockPanels->MNSZ_SP_ZDDX->setValue(6); }, J(&P::AreaHourMarkSize), 6},
        {"MNSZ_SP_FDDX", [](TMAINForm& f) { f.clockPanels->MNSZ_SP_FDDX->setValue(5); }, J(&P::AreaMinuteMarkSize), 5},
        {"MNSZ_SP_SZDX", [](TMAINForm& f) { f.clockPanels->MNSZ_SP_SZDX->setValue(8); }, J(&P::AreaClearMode), 8},
        {"MNSZ_SP_FZDX", [](TMAINForm& f) { f.clockPanels->MNSZ_SP_FZDX->setValue(7); }, J(&P::AreaClearSpeed), 7},
        {"MNSZ_SP_MZDX", [](TMAINForm& f) { f.clockPanels->MNSZ_SP_MZDX->setValue(0); }, J(&P::AreaSecondHandWidth), 0},
        {"DJS_CK_DW", [](TMAINForm& f) { f.clockPanels->DJS_CK_DW->setChecked(false); }, J(&P::AreaShowUnits), 0},
        {"DSJ_CK_F", [](TMAINForm& f) { f.clockPanels->DSJ_CK_F->setChecked(true); }, J(&P::AreaShowMinutes), 1},
        {"DJS_CK_M", [](TMAINForm& f) { f.clockPanels->DJS_CK_M->setChecked(true); }, J(&P::AreaShowSeconds), 1},
        {"SZSZ_CK_XQ", [](TMAINForm& f) { pick(f.clockPanels->SZSZ_CB_XQ, 1); f.clockPanels->SZSZ_CK_XQ->setChecked(true); },
         J(&P::AreaWeekFormat), 2},
    };
}

// Several edits write the same field, so a value left by an earlier row could make a later one
// pass. Every field the table reads is therefore set to -7, a value no row expects, before each
// edit. A row that reads a new field needs that field reset here and in the test below.
TEST_F(ClockPanels, EachEditStoresItsValueAndRendersAgain)
{
    for (const Edit& e : valueEdits()) {
        SCOPED_TRACE(e.name);
        program().AreaMultiLine[1] = program().AreaDateFormat[1] = program().AreaWeekFormat[1] = -7;
        program().AreaTimeFormat[1] = program().AreaHalfWidth[1] = program().AreaOffsetHours[1] = -7;
        program().AreaOffsetMinutes[1] = program().AreaFontSize[1] = program().AreaKeepSize[1] = -7;
        program().AreaMark369Shape[1] = program().AreaHourMarkShape[1] = program().AreaMinuteMarkShape[1] = -7;
        program().AreaMark369Size[1] = program().AreaHourMarkSize[1] = program().AreaMinuteMarkSize[1] = -7;
        program().AreaClearMode[1] = program().AreaClearSpeed[1] = program().AreaSecondHandWidth[1] = -7;
        program().AreaShowUnits[1] = program().AreaShowMinutes[1] = program().AreaShowSeconds[1] = -7;
        // With the old file gone, its presence after the edit proves that this very edit rendered.
        fs::remove(workBitmap());
        EditMode = kKeymode;
        e.act(form());
        EXPECT_EQ(e.field(program()), e.expected);
        EXPECT_TRUE(fs::exists(workBitmap()));
    }
}

// The same edits as above, made in kProgrammode: each field must keep its -7 and no work bitmap
// may appear. Without this rule, loading an area into the panels would write half-filled values
// back into its record.
TEST_F(ClockPanels, WhileCodeFillsThePanelsNothingIsStored)
{
    TMAINForm& f = form();
    // Put every control away from the value the edit will set.
    EditMode = kProgrammode;
    // A control set to the value it already has may raise no change. The handler would then not
    // run and the check would pass without testing anything.
    f.clockPanels->SZSZ_GP_HXZ->setItemIndex(0);
    f.clockPanels->DJS_GP_HXZ->setItemIndex(0);
    f.clockPanels->DJS_CK_DW->setChecked(true);
    f.clockPanels->DSJ_CK_F->setChecked(false);
    f.clockPanels->DJS_CK_M->setChecked(false);
    f.clockPanels->SZSZ_CK_XQ->setChecked(false);
    for (const Edit& e : valueEdits()) {
        SCOPED_TRACE(e.name);
        program().AreaMultiLine[1] = program().AreaDateFormat[1] = program().AreaWeekFormat[1] = -7;
        program().AreaTimeFormat[1] = program().AreaHalfWidth[1] = program().AreaOffsetHours[1] = -7;
        program().AreaOffsetMinutes[1] = program().AreaFontSize[1] = program().AreaKeepSize[1] = -7;
        program().AreaMark369Shape[1] = program().AreaHourMarkShape[1] = program().AreaMinuteMarkShape[1] = -7;
        program().AreaMark369Size[1] = program().AreaHourMarkSize[1] = program().AreaMinuteMarkSize[1] = -7;
        program().AreaClearMode[1] = program().AreaClearSpeed[1] = program().AreaSecondHandWidth[1] = -7;
        program().AreaShowUnits[1] = program().AreaShowMinutes[1] = program().AreaShowSeconds[1] = -7;
        EditMode = kProgrammode;
        e.act(f);
        EXPECT_EQ(e.field(program()), -7);
    }
    // Texts, the countdown date and colours have no row in the table, so they are tried here.
    f.clockPanels->MNSZ_E_GDWB->setText("x");
    // The handler is called directly, with the picker as its sender, so it runs even though no
    // date was picked.
    f.clockPanels->DDJS_DP_RQ->OnChange(qm::Sender::of(static_cast<qm::Component&>(*f.clockPanels->DDJS_DP_RQ)));
    f.clockPanels->E_TS->setText("d");
    colourItem(f.clockPanels->TBXSubmenuItem49, "蓝色")->click();
    EXPECT_NE(program().AreaText[1], "x");
    EXPECT_NE(program().AreaDayLabel[1], "d");
    EXPECT_NE(program().AreaDateColor[1], 104);
    // Checked once for all the edits: a render by any of them would have left the file behind.
    EXPECT_FALSE(fs::exists(workBitmap()));
}

// Follows a colour choice to two places: the drop-down that shows it and the record field that
// stores its code. The dial, the digital clock and the countdown have separate drop-downs but
// share record fields, so the test also checks which drop-downs stay as they were.
TEST_F(ClockPanels, ColourMenusStoreCodesAndShowTheChoice)
{
    TMAINForm& f = form();
    // Any value other than 0 will do; it lets the later check see that picking a fixed-text colour
    // clears it.
    program().AreaBackground[1] = 5;

    // The dial's time menu: the dial's drop-down changes, the digital one
    // only turns its caption black.
    const std::string digitalCaption = f.clockPanels->TBXSubmenuItem18->Caption();
    qm::TTBXItem* blue = nullptr;
    for (qm::TTBXItem* item : f.clockPanels->TBXSubmenuItem24->items())
        if (item->Caption() == G("蓝色"))
            blue = item;
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->Name.substr(0, 2), "MN");
    blue->click();
    EXPECT_EQ(program().AreaTimeColor[1], 104);
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem24->ImageIndex(), 104);
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem24->Caption(), G("蓝色"));
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem18->Caption(), digitalCaption);
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem18->FontColor(), 0u);

    // Palette cell row 2, column 3 of the countdown's digit menu: 107 + 19.
    f.panels.clock->TBXColorPaletteCellClick(18, 2, 3);
    // A palette row has eight cells, so row 2, column 3 is cell 2 x 8 + 3 = 19. The record stores
    // 107 + 19 = 126, while the drop-down's Tag keeps the bare cell index.
    EXPECT_EQ(program().AreaDateColor[1], 126);
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem49->Tag, 19);
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem49->FontColor(), PaletteColors[19]);
    // Red afterwards ignores the Tag.
    colourItem(f.clockPanels->TBXSubmenuItem49, "红色")->click();
    EXPECT_EQ(program().AreaDateColor[1], 79);

    // Fixed-text colours also clear the background code.
    colourItem(f.clockPanels->TBXSubmenuItem47, "绿色")->click();
    EXPECT_EQ(program().AreaColor[1], 81);
    EXPECT_EQ(program().AreaBackground[1], 0);

    // A dial palette reaches the dial's drop-down and field.
    f.panels.clock->TBXColorPaletteCellClick(14, 0, 1);   // hour hand
    // Row 0, column 1 is cell 1, code 108. The hour hand's colour is kept in AreaStripLength,
    // whose name suggests something else.
    EXPECT_EQ(program().AreaStripLength[1], 108);
    f.panels.clock->TBXColorPaletteCellClick(8, 4, 7);    // dial date
    // Row 4, column 7 is cell 4 x 8 + 7 = 39, and 107 + 39 = 146.
    EXPECT_EQ(program().AreaDateColor[1], 146);
    // The drop-down shows image 107 for this pick, not 146, so the image index does not tell which
    // palette cell was chosen; the code in the record does.
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem20->ImageIndex(), 107);
    EXPECT_NE(f.clockPanels->TBXSubmenuItem11->ImageIndex(), 107);
}

// A pick in a palette of the clock menus: the menu items keep the cell
// index, the handler stores the palette code; the countdown's fixed-text
// palette leaves its note in the hidden memo; nothing is stored while the
// panels are being filled.
TEST_F(ClockPanels, PalettePicksReachTheirMenusAndFields)
{
    TMAINForm& f = form();
    auto& palettes = f.panels.borders->paletteParts.colour;
    // Here the column comes first, the reverse of TBXColorPaletteCellClick above: column 4, row 1
    // is cell 1 x 8 + 4 = 12, stored as 107 + 12 = 119.
    palettes.at(11).palette->clickCell(4, 1);
    EXPECT_EQ(palettes.at(11).advanced->Name, "MNSZ_369_TBXSubmenuItem76");
    EXPECT_EQ(palettes.at(11).advanced->Tag, 12);
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem28->Tag, 12);
    EXPECT_EQ(program().AreaMark369Color[1], 119);

    palettes.at(17).palette->clickCell(3, 2);
    // The note has the form cell=colour. Column 3, row 2 is cell 19, the same cell the previous
    // test reached with its arguments the other way round.
    EXPECT_EQ(f.screenPanel->Memo1->Text(), "19=" + std::to_string(PaletteColors[19]));
    EXPECT_EQ(program().AreaColor[1], 126);

    palettes.at(4).palette->clickCell(0, 0);
    EXPECT_EQ(program().AreaDateColor[1], 107);
    EXPECT_EQ(program().AreaColor[1], 126);

    EditMode = kProgrammode;
    // In this mode the menu still follows the pick, so its Tag becomes 0, but the record keeps the
    // 119 stored by the first pick. The handler must also leave the mode as it found it, or the
    // rest of a panel fill would be stored as edits.
    palettes.at(11).palette->clickCell(0, 0);
    EXPECT_EQ(program().AreaMark369Color[1], 119);
    EXPECT_EQ(f.clockPanels->TBXSubmenuItem28->Tag, 0);
    EXPECT_EQ(EditMode, kProgrammode);
}

TEST_F(ClockPanels, ShowBoxesEnableTheirControls)
{
    TMAINForm& f = form();
    // Checking and then unchecking guarantees a change to unchecked, whatever state the box
    // started in.
    f.clockPanels->DJS_CK_T->setChecked(true);
    f.clockPanels->DJS_CK_T->setChecked(false);
    EXPECT_FALSE(f.clockPanels->E_TS->isEnabled());
    EXPECT_EQ(program().AreaShowDays[1], 0);

    // The box decides what the format field holds: checked, it stores the list's item plus one (3
    // gives 4); unchecked, it stores 0 and disables the list.
    pick(f.clockPanels->MNSZ_CB_NYR, 3);
    f.clockPanels->MNSZ_CK_NYR->setChecked(true);
    EXPECT_EQ(program().AreaDateFormat[1], 4);
    EXPECT_TRUE(f.clockPanels->MNSZ_CB_NYR->isEnabled());
    f.clockPanels->MNSZ_CK_NYR->setChecked(false);
    EXPECT_EQ(program().AreaDateFormat[1], 0);
    EXPECT_FALSE(f.clockPanels->MNSZ_CB_NYR->isEnabled());

    // The label edit follows its box even while code fills the panel.
    EditMode = kProgrammode;
    f.clockPanels->DJS_CK_X->setChecked(false);
    EXPECT_FALSE(f.clockPanels->E_XS->isEnabled());
}

TEST_F(ClockPanels, FontWordsTextsAndLabels)
{
    TMAINForm& f = form();
    // A marker to show which lists write the date font. The dial's clock font leaves it alone
    // because the dial has a separate list for its date lines; the digital clock has one font
    // list, which sets both fields.
    program().AreaDateFont[1] = "old";
    pick(f.clockPanels->MNSZ_CB_ZT, 1);
    EXPECT_EQ(program().AreaFontName[1], G("粗字体"));
    EXPECT_EQ(program().AreaDateFont[1], "old");
    pick(f.clockPanels->SZSZ_CB_ZT, 0);
    EXPECT_EQ(program().AreaFontName[1], G("细字体"));
    EXPECT_EQ(program().AreaDateFont[1], G("细字体"));
    pick(f.clockPanels->MNSZ_RQ_ZT, 1);
    EXPECT_EQ(program().AreaDateFont[1], G("粗字体"));

    // The same check for sizes: the digital clock's single list sets AreaKeepSize along with the
    // font size.
    program().AreaKeepSize[1] = 9;
    pick(f.clockPanels->MNSZ_CB_ZTDX, 1);
    EXPECT_EQ(program().AreaFontSize[1], 1);
    EXPECT_EQ(program().AreaKeepSize[1], 9);   // the dial's lines keep their size
    pick(f.clockPanels->SZSZ_CB_ZTDX, 2);
    EXPECT_EQ(program().AreaKeepSize[1], 2);

    f.clockPanels->DJS_E_GDWB->setText(G("距离"));
    EXPECT_EQ(program().AreaText[1], G("距离"));

    CurClockKind = 3;
    f.clockPanels->E_XS->setText("h");
    EXPECT_EQ(program().AreaHourLabel[1], "h");
    // Changing the hour label stores the day label as well, taken from its own edit, so the labels
    // are saved together and not one by one.
    EXPECT_EQ(program().AreaDayLabel[1], f.clockPanels->E_TS->Text());
}

// The countdown's target is stored twice: as numbers, spread over fields that other clock kinds
// use for formats and positions, and as a date text and a time text.
TEST_F(ClockPanels, CountdownTargetFillsItsSlots)
{
    TMAINForm& f = form();
    CurClockKind = 3;
    f.clockPanels->DDJS_DP_RQ->setDate({2031, 6, 15});
    f.clockPanels->DDJS_DP_SJ->setTime({8, 9, 10});
    // The handler is called directly, after both pickers hold their values, so the whole target is
    // stored in one go.
    f.clockPanels->DDJS_DP_SJ->OnChange(qm::Sender::of(static_cast<qm::Component&>(*f.clockPanels->DDJS_DP_SJ)));
    const TjiemuProp& j = program();
    EXPECT_EQ(j.AreaTargetYear[1], 31);
    EXPECT_EQ(j.AreaTargetMonth[1], 6);
    // From here the slots' names do not tell their content: the day is in AreaDateFormat, the hour
    // in AreaYearX, the minute in AreaDateY and the second in AreaMonthX.
    EXPECT_EQ(j.AreaDateFormat[1], 15);
    EXPECT_EQ(j.AreaYearX[1], 8);
    EXPECT_EQ(j.AreaDateY[1], 9);
    EXPECT_EQ(j.AreaMonthX[1], 10);
    EXPECT_EQ(j.AreaTargetDate[1], "2031-6-15");
    EXPECT_EQ(j.AreaTargetTime[1], "8:09:10");
    // The time picker carries a date of its own, which the handler must bring into step with the
    // date picker.
    EXPECT_EQ(f.clockPanels->DDJS_DP_SJ->Date(), (qm::CivilDate{2031, 6, 15}));
    EXPECT_TRUE(fs::exists(workBitmap()));
}

// ---- the record road against the window's road ----

// Every saved per-area field of area a, named, as text. The area border's
// length is left out: the border's own step stores it.
std::vector<std::string> areaFields(const TjiemuProp& j, int a)
{
    using P = TjiemuProp;
    // Pairs of a name and a member pointer, so that a mismatch between two records is reported by
    // field name. A field missing from these tables is not compared at all, so a new saved field
    // has to be added here.
    static const std::pair<const char*, PerArea<std::int32_t> P::*> numbers[] = {
        {"AreaX", &P::AreaX}, {"AreaY", &P::AreaY}, {"AreaWidth", &P::AreaWidth}, {"AreaHeight", &P::AreaHeight},
        {"AreaNo", &P::AreaNo}, {"AreaEffect", &P::AreaEffect}, {"AreaSpeed", &P::AreaSpeed},
        {"AreaStay", &P::AreaStay}, {"AreaClearMode", &P::AreaClearMode}, {"AreaClearSpeed", &P::AreaClearSpeed},
        {"AreaFontSize", &P::AreaFontSize}, {"AreaBackground", &P::AreaBackground}, {"AreaColor", &P::AreaColor},
        {"AreaAlign", &P::AreaAlign}, {"AreaStripLength", &P::AreaStripLength},
        {"AreaMinuteHandColor", &P::AreaMinuteHandColor}, {"AreaHandX", &P::AreaHandX}, {"AreaHandY", &P::AreaHandY},
        {"AreaSecondHandColor", &P::AreaSecondHandColor}, {"AreaSecondHandWidth", &P::AreaSecondHandWidth},
        {"AreaTargetYear", &P::AreaTargetYear}, {"AreaTargetMonth", &P::AreaTargetMonth},
        {"AreaDateFormat", &P::AreaDateFormat}, {"AreaYearX", &P::AreaYearX}, {"AreaDateY", &P::AreaDateY},
        {"AreaMonthX", &P::AreaMonthX}, {"AreaDayX", &P::AreaDayX}, {"AreaDateDigitH", &P::AreaDateDigitH},
        {"AreaDateDigitW", &P::AreaDateDigitW}, {"AreaWeekFormat", &P::AreaWeekFormat}, {"AreaWeekX", &P::AreaWeekX},
        {"AreaWeekY", &P::AreaWeekY}, {"AreaWeekDigitH", &P::AreaWeekDigitH}, {"AreaWeekDigitW", &P::AreaWeekDigitW},
        {"AreaTimeFormat", &P::AreaTimeFormat}, {"AreaHourX", &P::AreaHourX}, {"AreaTimeY", &P::AreaTimeY},
        {"AreaMinuteX", &P::AreaMinuteX}, {"AreaSecondX", &P::AreaSecondX}, {"AreaTimeDigitH", &P::AreaTimeDigitH},
        {"AreaTimeDigitW", &P::AreaTimeDigitW}, {"AreaHalfWidth", &P::AreaHalfWidth},
        {"AreaOffsetHours", &P::AreaOffsetHours}, {"AreaOffsetMinutes", &P::AreaOffsetMinutes},
        {"AreaPages", &P::AreaPages}, {"AreaBold", &P::AreaBold}, {"AreaItalic", &P::AreaItalic},
        {"AreaUnderline", &P::AreaUnderline}, {"AreaKeepSize", &P::AreaKeepSize}, {"AreaReserved1", &P::AreaReserved1},
        {"AreaDateColor", &P::AreaDateColor}, {"AreaTimeColor", &P::AreaTimeColor}, {"AreaWeekColor", &P::AreaWeekColor},
        {"AreaMultiLine", &P::AreaMultiLine}, {"AreaMark369Shape", &P::AreaMark369Shape},
        {"AreaMark369Size", &P::AreaMark369Size}, {"AreaMark369Color", &P::AreaMark369Color},
        {"AreaHourMarkShape", &P::AreaHourMarkShape}, {"AreaHourMarkSize", &P::AreaHourMarkSize},
        {"AreaHourMarkColor", &P::AreaHourMarkColor}, {"AreaMinuteMarkShape", &P::AreaMinuteMarkShape},
        {"AreaMinuteMarkSize", &P::AreaMinuteMarkSize}, {"AreaMinuteMarkColor", &P::AreaMinuteMarkColor},
        {"AreaAnimSpeed", &P::AreaAnimSpeed}, {"AreaShowUnits", &P::AreaShowUnits}, {"AreaShowDays", &P::AreaShowDays},
        {"AreaShowHours", &P::AreaShowHours}, {"AreaShowMinutes", &P::AreaShowMinutes},
        {"AreaShowSeconds", &P::AreaShowSeconds}, {"AreaBorderHeight", &P::AreaBorderHeight},
    };
    static const std::pair<const char*, PerArea<std::string> P::*> texts[] = {
        {"AreaType", &P::AreaType}, {"AreaName", &P::AreaName}, {"AreaText", &P::AreaText},
        {"AreaFontName", &P::AreaFontName}, {"AreaFile", &P::AreaFile}, {"AreaDateFont", &P::AreaDateFont},
        {"AreaTargetDate", &P::AreaTargetDate}, {"AreaTargetTime", &P::AreaTargetTime},
        {"AreaDayLabel", &P::AreaDayLabel}, {"AreaHourLabel", &P::AreaHourLabel},
        {"AreaMinuteLabel", &P::AreaMinuteLabel}, {"AreaSecondLabel", &P::AreaSecondLabel},
        {"AreaBorderName", &P::AreaBorderName}, {"AreaBorderAction", &P::AreaBorderAction},
        {"AreaBorderSpeed", &P::AreaBorderSpeed}, {"AreaBorderColor", &P::AreaBorderColor},
    };
    std::vector<std::string> out;
    for (const auto& [name, field] : numbers)
        out.push_back(std::string(name) + "=" + std::to_string((j.*field)[a]));
    // Record texts are GBK; they are converted so that a failure message can be read.
    for (const auto& [name, field] : texts)
        out.push_back(std::string(name) + "=" + qm::gbk::toUtf8((j.*field)[a]));
    return out;
}

bool samePixels(const QImage& a, const QImage& b)
{
    // One image may come from a file and the other from memory, so both are brought to one format
    // before comparing. A null first image is refused outright, since two null images would
    // otherwise count as equal and hide an unreadable file.
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// The kinds by their AreaTypeNames index.
constexpr int kDial = 9;
constexpr int kDigital = 8;
constexpr int kCountdown = 10;

// Turns an AreaTypeNames index into the clock kind the renderers use. Any index other than the
// dial's and the digital clock's gives 3, so callers must pass one of the three clock types.
int clockKindOf(int type)
{
    return type == kDial ? 1 : type == kDigital ? 2 : 3;
}

// One area to send down both roads. The set function changes the record after the area has been
// made, so an empty one tests the area with its default values. Sizes are in dots.
struct AreaCase {
    const char* name;
    int type;
    std::function<void(TjiemuProp&)> set;
    int width = 64, height = 32;
    int screenWidth = 128, screenHeight = 64;
    bool throws = false;   // the target cannot be read
};

void colours(TjiemuProp& j, int fixed, int date, int week, int time)
{
    // The fixed text has its own colour, separate from the three lines. A countdown draws its
    // digits in the date colour.
    j.AreaColor[1] = fixed;
    j.AreaDateColor[1] = date;
    j.AreaWeekColor[1] = week;
    j.AreaTimeColor[1] = time;
}

void formats(TjiemuProp& j, int date, int week, int time)
{
    // A format of 0 hides its line; a shown line has its list index plus one.
    j.AreaDateFormat[1] = date;
    j.AreaWeekFormat[1] = week;
    j.AreaTimeFormat[1] = time;
}

void border4(TjiemuProp& j)
{
    // The name and the height are set together because the height is what insets the clock
    // picture, while the name tells that there is a border at all.
    j.AreaBorderName[1] = "Y4-01";
    j.AreaBorderHeight[1] = 4;
}

void countdownUnits(TjiemuProp& j, int units, int days, int hours, int minutes, int seconds)
{
    j.AreaShowUnits[1] = units;
    j.AreaShowDays[1] = days;
    j.AreaShowHours[1] = hours;
    j.AreaShowMinutes[1] = minutes;
    j.AreaShowSeconds[1] = seconds;
}

// Each kind of clock as made, with ordinary settings, inside a border and with values no list
// offers or no parser accepts. No picture is described here: a case demands that both roads give
// the same result, even for nonsense. The values after the function are positional, so a case that
// sets throws must spell out all four sizes before it.
std::vector<AreaCase> areaCases()
{
    using J = TjiemuProp;
    return {
        {"digital clock as made", kDigital, [](J&) {}},
        {"digital clock, every line shown, two lines", kDigital, [](J& j) {
             formats(j, 1, 1, 2);
             j.AreaMultiLine[1] = 1;
             j.AreaFontName[1] = SBoldWord;
             j.AreaFontSize[1] = 1;
             colours(j, 81, 110, 98, 104);
             j.AreaText[1] = G("北京时间");
         }},
        {"digital clock, one line, lists out of range", kDigital, [](J& j) {
             formats(j, 20, 7, -3);
             j.AreaMultiLine[1] = 0;
             j.AreaFontName[1] = G("宋体");
             j.AreaFontSize[1] = 9;
             colours(j, 200, 78, -5, 146);
             // The text ends in a GBK lead byte with no second byte, so both roads have to treat a
             // broken character alike.
             j.AreaText[1] = std::string("a\x81", 2);
         }},
        {"digital clock, short date, 12 LEDs, unknown layout", kDigital, [](J& j) {
             formats(j, 16, 0, 0);
             j.AreaMultiLine[1] = 5;
             j.AreaFontName[1] = "";
             j.AreaFontSize[1] = 0;
             j.AreaText[1] = "";
         }},
        {"digital clock in a border of 4", kDigital, [](J& j) {
             border4(j);
             formats(j, 9, 3, 1);
             j.AreaText[1] = "T";
         }},
        {"digital clock on a screen 8 wide", kDigital, [](J& j) { formats(j, 0, 0, 4); }, 8, 32, 8, 32},
        {"dial clock as made", kDial, [](J&) {}},
        {"dial clock, marks, hands and offset", kDial, [](J& j) {
             j.AreaMark369Shape[1] = 3;
             j.AreaMark369Size[1] = 7;
             j.AreaHourMarkShape[1] = 2;
             j.AreaHourMarkSize[1] = 12;
             j.AreaMinuteMarkShape[1] = 1;
             j.AreaMinuteMarkSize[1] = 3;
             j.AreaClearMode[1] = 5;
             j.AreaClearSpeed[1] = 9;
             j.AreaSecondHandWidth[1] = 0;
             j.AreaStripLength[1] = 98;
             j.AreaMinuteHandColor[1] = 120;
             j.AreaSecondHandColor[1] = 160;
             j.AreaMark369Color[1] = 81;
             j.AreaHourMarkColor[1] = 111;
             j.AreaMinuteMarkColor[1] = 104;
             j.AreaHalfWidth[1] = 1;
             j.AreaOffsetHours[1] = 5;
             j.AreaOffsetMinutes[1] = 30;
             j.AreaFontName[1] = SBoldWord;
             j.AreaDateFont[1] = "";
             j.AreaFontSize[1] = 2;
             j.AreaKeepSize[1] = 0;
             formats(j, 2, 2, 4);
             colours(j, 98, 81, 80, 101);
             j.AreaText[1] = G("上海");
         }, 96, 64},
        {"dial clock, shapes and offsets out of range", kDial, [](J& j) {
             j.AreaMark369Shape[1] = 9;
             j.AreaHourMarkShape[1] = -1;
             j.AreaMinuteMarkShape[1] = 5;
             j.AreaMark369Size[1] = -3;
             j.AreaHourMarkSize[1] = 8;
             j.AreaHalfWidth[1] = 3;
             j.AreaOffsetHours[1] = 30;
             j.AreaOffsetMinutes[1] = 99;
             j.AreaKeepSize[1] = 9;
             formats(j, 0, 0, 1);
             colours(j, 147, 79, 79, 79);
         }, 96, 64},
        {"dial clock 600 high", kDial, [](J& j) { formats(j, 1, 1, 1); }, 96, 600, 128, 600},
        {"dial clock in a border of 4", kDial, [](J& j) {
             border4(j);
             formats(j, 5, 1, 3);
             j.AreaText[1] = "X";
         }, 64, 64},
        {"countdown as made", kCountdown, [](J&) {}},
        {"countdown to a date with '/', no labels, some units", kCountdown, [](J& j) {
             j.AreaTargetDate[1] = "2031/6/15";
             j.AreaTargetTime[1] = "8:09:10";
             countdownUnits(j, 0, 0, 1, 1, 0);
             j.AreaMultiLine[1] = 1;
             colours(j, 101, 115, 79, 79);
         }},
        {"countdown to a past date with '.', labels, one line", kCountdown, [](J& j) {
             // The target lies before the frozen present of 2024, so there is no time left to
             // count down.
             j.AreaTargetDate[1] = "2010.12.30";
             j.AreaTargetTime[1] = "23:59";
             countdownUnits(j, 1, 1, 1, 1, 1);
             j.AreaDayLabel[1] = G("天");
             j.AreaHourLabel[1] = "h";
             j.AreaMinuteLabel[1] = "";
             j.AreaSecondLabel[1] = G("秒钟");
             j.AreaMultiLine[1] = 0;
             j.AreaFontName[1] = SBoldWord;
             j.AreaFontSize[1] = 2;
             j.AreaText[1] = G("距离");
         }, 128, 32},
        {"countdown to a two-digit year", kCountdown, [](J& j) {
             // The record does not say which century is meant; the case checks that both roads
             // complete the year in the same way.
             j.AreaTargetDate[1] = "99-1-2";
             countdownUnits(j, 2, 1, 0, 0, 1);
         }},
        {"countdown to a day before the pickers' first", kCountdown,
         [](J& j) { j.AreaTargetDate[1] = "1700-1-1"; }},
        {"countdown in a border of 4", kCountdown, [](J& j) {
             border4(j);
             j.AreaTargetDate[1] = "2031-6-15";
             j.AreaFontSize[1] = 0;
         }},
        {"countdown to a date that is none", kCountdown, [](J& j) { j.AreaTargetDate[1] = "2010/13/45"; }, 64, 32,
         128, 64, true},
        {"countdown to a time that is none", kCountdown, [](J& j) { j.AreaTargetTime[1] = "25:00"; }, 64, 32, 128, 64,
         true},
    };
}

// The window draws the editor's chain only (the PN_ chain is the
// generation's, from the records); the flags as the renderer may find them.
struct Road {
    const char* name;
    static constexpr RenderChain chain() { return RenderChain::Editor; }
    // These values are put into the globals for the window's road and handed to the record road's
    // environment, so both roads run under the same flags.
    int cardSeries, cardFamily, browseMode, genMode, dialHandsOff;
};

constexpr Road kRoads[] = {
    {"older series", 0, 0, 0, 0, 0},
    {"older series, preview flags", 0, 0, 1, 9, 9},
};

class ClockRoads : public qm::test::CanvasWindow {
protected:
    void SetUp() override
    {
        CanvasWindow::SetUp();
        // A fatal failure in the base setup ends that function alone. Without this check the lines
        // below would use a window that may not have been built.
        if (HasFatalFailure())
            return;
        f().setRenderers(std::make_unique<EditorRenderers>(f().panels));
        qm::LocaleFormats::instance().now = [] { return qm::CivilDateTime{{2024, 5, 6}, 3, 0, 15}; };
    }

    // The one panel state a record does not decide: a format of 0 leaves its
    // list where the last area left it. The record road takes a freshly
    // opened window's lists; so does the window here.
    void freshFormatLists()
    {
        using namespace qm::clockarea;
        // The lists of the dial and the digital clock are both reset, since one window serves all
        // the cases and an earlier one may have moved either.
        f().clockPanels->SZSZ_CB_NYR->setItemIndex(kFreshDateIndex);
        f().clockPanels->MNSZ_CB_NYR->setItemIndex(kFreshDateIndex);
        f().clockPanels->SZSZ_CB_XQ->setItemIndex(kFreshWeekIndex);
        f().clockPanels->MNSZ_CB_XQ->setItemIndex(kFreshWeekIndex);
        f().clockPanels->SZSZ_CB_SFM->setItemIndex(kFreshDigitalTimeIndex);
        f().clockPanels->MNSZ_CB_SFM->setItemIndex(kFreshDialTimeIndex);
    }

    // Sends one area down both roads: the record road works on a copy, the window's road on the
    // live record. Then it compares the stored fields, the inputs read from the panel and the
    // pictures. The globals and the screen must be set first, because both roads read them.
    void run(const AreaCase& c, const Road& road)
    {
        using namespace qm::clockarea;
        CardSeries = road.cardSeries;
        BrowseMode = road.browseMode;
        GenMode = road.genMode;
        DialHandsOff = road.dialHandsOff;
        screens(1, c.screenWidth, c.screenHeight);
        const std::string name = AreaTypeNames[c.type] + "-1";
        area(1, c.type, name, 0, 0, c.width, c.height);
        show(1);
        TCellBmp* clockCell = cell(name);
        // Leaves this case alone; the loop in the test goes on with the next one.
        ASSERT_NE(clockCell, nullptr);
        TxianshipingProp& screen = ScreenProps[0];
        screen.CardFamily = road.cardFamily;
        TjiemuProp& j = screen.Programs[1];
        c.set(j);
        freshFormatLists();
        const int kind = clockKindOf(c.type);
        const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
        // Rendering writes its results into the record, and some of them land in the very fields
        // that serve as input. This copy keeps the input as it was for the comparison with the
        // panel further down.
        const auto before = std::make_unique<TjiemuProp>(j);

        // The record road, on a copy.
        const auto recorded = std::make_unique<TjiemuProp>(j);
        // The record road gets its own copy of the weekday names, so it cannot change what the
        // window's road finds in the global. At the end the two must agree.
        WeekdayNames names = PnWeekdayNames;
        std::optional<ClockAreaRender> want;
        try {
            const RenderEnv env = renderEnvFor(screen, *recorded, 1, CardSeries, BrowseMode, GenMode, DialHandsOff,
                                               locale.now(), locale);
            want = renderClockAreaFromRecord(screen, *recorded, 1, kind, road.chain(), env, names, locale);
        } catch (const qm::ConvertError&) {
        }
        // No picture must mean an unreadable target and nothing else. Exceptions other than
        // ConvertError are not caught, so they fail the test.
        EXPECT_EQ(!want.has_value(), c.throws);

        // The window's road: the geometry store fills the panel, renders and
        // stores.
        const fs::path saved = qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, 1));
        const fs::path browse = qm::workbmp::inBrowseDir(qm::workbmp::areaPage(0, 1, 1));
        // All cases share one page name, so a picture left by the case before could be taken for
        // this one's.
        fs::remove(saved);
        fs::remove(browse);
        // The geometry store works on the current area, so its name and its cell are made current
        // first.
        CurAreaName = name;
        CurCell = clockCell;
        bool windowThrew = false;
        try {
            f().fenquzuobiao(clockCell, 1);
        } catch (const qm::ConvertError&) {
            windowThrew = true;
        }
        EXPECT_EQ(windowThrew, c.throws);
        // Compared before the early return on purpose: when the target cannot be read, both roads
        // must also have stored the same fields up to that point.
        EXPECT_EQ(areaFields(j, 1), areaFields(*recorded, 1));
        if (!want)
            return;

        // The panel as filled reads back as the record builders give it.
        const PictureSize size = f().panels.clock->readPictureSize(clockInset(before->AreaBorderHeight[1], road.chain()));
        // The panel was filled from the record as it stood before rendering, so it is checked
        // against that copy and not against the live record.
        EXPECT_EQ(size, pictureSizeFromRecord(*before, 1, road.chain()));
        switch (kind) {
        case 1:
            EXPECT_TRUE(f().panels.clock->readDialPanel(size) == dialInputFromRecord(*before, 1, size));
            EXPECT_TRUE(f().panels.clock->readDialSettings() == dialSettingsFromRecord(*before, 1));
            break;
        case 2:
            EXPECT_TRUE(f().panels.clock->readDigitalPanel(size) == digitalInputFromRecord(*before, 1, size));
            break;
        default:
            // The countdown alone needs the locale here, because its target is kept as text and
            // has to be parsed.
            EXPECT_TRUE(f().panels.clock->readCountdownPanel(size) == countdownInputFromRecord(*before, 1, size, locale));
            break;
        }

        // The same pictures.
        std::string error;
        // An unreadable file gives a null image, which samePixels refuses; the reader's message is
        // then printed with the failure.
        EXPECT_TRUE(samePixels(qm::bmp::read(saved, &error), want->saved)) << error;
        // The preview's copies come from the preview generation alone.
        EXPECT_FALSE(fs::exists(browse));
        // The picture on the screen is compared with the face, not with the saved picture: the two
        // differ for a dial, whose work file leaves the hands out.
        EXPECT_TRUE(samePixels(f().screenPanel->Image1->Picture(), want->face));
        EXPECT_EQ(PnWeekdayNames, names);
    }
};

TEST_F(ClockRoads, RecordRoadGivesWhatTheWindowGives)
{
    // Every case runs under every set of flags, in the same window. The trace names both, since a
    // failure inside run would not otherwise tell which pair it came from.
    for (const AreaCase& c : areaCases())
        for (const Road& road : kRoads) {
            SCOPED_TRACE(std::string(c.name) + " / " + road.name);
            run(c, road);
        }
    // The flags are globals and outlive the fixture, so they are set back to 0 for the tests that
    // follow.
    CardSeries = BrowseMode = GenMode = DialHandsOff = 0;
}

} // namespace
