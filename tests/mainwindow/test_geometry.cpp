// The geometry store (fenquzuobiao) in the window: the clamp into the
// screen, the record's geometry given to the cell, the property panels
// filled from the record (colour items, clock fonts and formats, list
// indexes, the countdown's target), the tail, EditMode on every way out,
// and what a missing renderer leaves behind.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <QTest>

#include "canvas_window.h"
#include "model/copies.h"
#include "model/display_effects.h"
#include "platform/gui/bmp.h"
#include "platform/locale_formats.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "support/gbk_text.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

using qm::test::u8;

// The items read "0" up to count-1, so an item's text equals its index and the first index out of
// range is count itself: numbered(27) ends at 26, which makes 27 the nearest bad value.
std::vector<std::string> numbered(int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::to_string(i));
    return items;
}

// The fixture's tests work on one area at a time, area 1 of program 1 on screen 0. They write its
// record, call fenquzuobiao on its cell, and compare the cell, the record and the panels
// afterwards.
class Geometry : public CanvasWindow {
protected:
    // One area of the given kind on a screen of width x height, on the canvas.
    TCellBmp* single(int type, int x, int y, int w, int h, int width = 128, int height = 32)
    {
        // Screen and area must be in place before show(1), and the cell is then looked up by the
        // name the area was given. A second call lays everything out anew, so a test that calls it
        // twice goes on with the new pointer and drops the old one.
        screens(1, width, height);
        const std::string name = AreaTypeNames[type] + "-1";
        area(1, type, name, x, y, w, h);
        show(1);
        return cell(name);
    }
    TjiemuProp& record() { return ScreenProps[0].Programs[1]; }
    fs::path work(const std::string& name) { return paths::bmpWorkDir() / name; }
};

TEST_F(Geometry, StoreClampsTheCellIntoTheScreen)
{
    TCellBmp* c = single(1, 0, 0, 32, 16, 64, 32);
    ASSERT_NE(c, nullptr);
    // On the 64 x 32 screen a position moves before a size shrinks: x 30 with width 40 would end
    // at 70, so x becomes 64 - 40 = 24, and y 20 with height 20 becomes 32 - 20 = 12. 10 x 4 grows
    // to the minimum of 16 x 8, while 100 x 40 is cut to the screen.
    struct Case {
        QRect dragged, stored;
    } const cases[] = {
        {{-5, 3, 40, 16}, {0, 3, 40, 16}},
        {{30, 0, 40, 16}, {24, 0, 40, 16}},
        {{0, 20, 32, 20}, {0, 12, 32, 20}},
        {{3, 2, 10, 4}, {3, 2, 16, 8}},
        {{0, 0, 100, 40}, {0, 0, 64, 32}},
    };
    // Mode 0 takes the geometry from the cell. Cell and record are both compared, because the
    // corrected rectangle has to be written back to the cell too, or the canvas would disagree
    // with the record.
    for (const Case& k : cases) {
        c->setGeometry(k.dragged);
        f().fenquzuobiao(c, 0);
        EXPECT_EQ(c->geometry(), k.stored);
        EXPECT_EQ(QRect(record().AreaX[1], record().AreaY[1], record().AreaWidth[1], record().AreaHeight[1]),
                  k.stored);
    }

    // Mode 1 first gives the cell the record's geometry.
    record().AreaX[1] = 8;
    record().AreaY[1] = 0;
    record().AreaWidth[1] = 32;
    record().AreaHeight[1] = 16;
    // This rectangle fits the screen and meets the minimum, so mode 0 would have stored it as it
    // is. Ending at (8, 0, 32, 16) therefore proves that mode 1 read the record first.
    c->setGeometry(40, 10, 20, 20);
    f().fenquzuobiao(c, 1);
    EXPECT_EQ(c->geometry(), QRect(8, 0, 32, 16));

    // A screen smaller than the minimum size wins over it.
    TCellBmp* tiny = single(1, 0, 0, 10, 4, 12, 6);
    // The 10 x 4 area grows towards 16 x 8 but stops at the 12 x 6 screen, so the screen limit has
    // to be applied after the minimum.
    EXPECT_EQ(tiny->geometry(), QRect(0, 0, 12, 6));
}

TEST_F(Geometry, MissingRendererLeavesABlackWorkBitmapAndACaptionOnlyCell)
{
    TCellBmp* text = single(1, 8, 0, 40, 16);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->dataflag(), 0);
    // The preview folder is the generation's: the editor writes nothing there.
    EXPECT_FALSE(fs::exists(paths::browseDir() / "0-1-1.bmp"));
    for (const fs::path& file : {work("0-1-1.bmp")}) {
        std::string error;
        const QImage page = bmp::read(file, &error);
        ASSERT_FALSE(page.isNull()) << file << ": " << error;
        EXPECT_EQ(page.size(), QSize(40, 16));
        // The mask drops the alpha byte, so an opaque black pixel, 0xFF000000, counts as black.
        bool black = true;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                black = black && (page.pixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_TRUE(black) << file;
    }

    // A clock too: its page at the area's size.
    TCellBmp* clock = single(8, 0, 0, 64, 32);
    // The clock's page has the same file name as the text area's. Its size of 64 x 32 shows that
    // the 40 x 16 page from before was replaced.
    EXPECT_EQ(clock->dataflag(), 0);
    std::string error;
    EXPECT_EQ(bmp::read(work("0-1-1.bmp"), &error).size(), QSize(64, 32)) << error;
}

TEST_F(Geometry, ColourItemsShowTheStoredCodes)
{
    TCellBmp* c = single(1, 0, 0, 32, 16);
    // A code above the basic ones is 107 plus a palette index: 110 gives tag 3 and
    // PaletteColors[3], with 107 as the shared image. The basic codes are their own image index
    // and leave tag and font colour at 0. 147 would mean entry 40, so it is shown as plain red
    // with image 79.
    struct Case {
        int code;
        int image;
        int tag;
        TColor font;
        std::string caption;
    } const cases[] = {
        {110, 107, 3, PaletteColors[3], SAdvancedColor},
        {79, 79, 0, 0, SRed},
        {99, 99, 0, 0, SRed},
        {81, 81, 0, 0, SGreen},
        {78, 78, 0, 0, SColorPerChar},
        {147, 79, 0, 0, SRed},   // no palette entry 40: red, never a read past the palette
    };
    for (const Case& k : cases) {
        // The text panel's item and the menu's item show the same colour, so tag and font colour
        // are compared on both after a single store.
        record().AreaColor[1] = k.code;
        f().fenquzuobiao(c, 0);
        EXPECT_EQ(f().textPanel->TBXSubmenuItem39->ImageIndex(), k.image) << k.code;
        EXPECT_EQ(f().textPanel->TBXSubmenuItem39->Caption(), k.caption) << k.code << " " << u8(f().textPanel->TBXSubmenuItem39->Caption());
        EXPECT_EQ(f().textPanel->TBXSubmenuItem39->Tag, k.tag) << k.code;
        EXPECT_EQ(f().menus->TBXSubmenuItem70->Tag, k.tag) << k.code;
        EXPECT_EQ(f().textPanel->TBXSubmenuItem39->FontColor(), k.font) << k.code;
        EXPECT_EQ(f().menus->TBXSubmenuItem70->FontColor(), k.font) << k.code;
    }

    // Only the text colour item knows the per-character colour.
    TCellBmp* countdown = single(10, 0, 0, 64, 32);
    // Code 78 is valid for a text area but shows as red here. The date colour goes through the
    // same palette rule: 112 - 107 = 5.
    record().AreaColor[1] = 78;
    record().AreaDateColor[1] = 112;
    f().fenquzuobiao(countdown, 0);
    EXPECT_EQ(f().clockPanels->TBXSubmenuItem47->Caption(), SRed);
    EXPECT_EQ(f().clockPanels->TBXSubmenuItem49->Caption(), SAdvancedColor);
    EXPECT_EQ(f().clockPanels->TBXSubmenuItem49->Tag, 5);
}

TEST_F(Geometry, ListsOfThePanelsFollowTheRecordWithinTheirItems)
{
    TCellBmp* c = single(1, 0, 0, 32, 16);
    f().textPanel->CB_Fanshi->setItems(CB_Fanshi_items());
    f().textPanel->CB_Shudu->setItems(numbered(40));
    f().textPanel->CB_QCFanshi->setItems(numbered(27));
    f().textPanel->CB_QCShudu->setItems(numbered(40));
    const int scrollLeft = f().textPanel->CB_Fanshi->indexOf(SEffectScrollLeft);
    // Without this check a missing effect would give -1, and the fallback rows below would then
    // expect an empty selection.
    ASSERT_GE(scrollLeft, 0);
    // The first row stays inside the lists, with clear speed 39 as the last of 40 items. In the
    // second, 40 and 27 lie one past the end and -1 lies below the start. The fallback differs by
    // list: the scroll-left effect, then indexes 2, 0 and 1.
    struct Case {
        int effect, speed, clearMode, clearSpeed;
        int fanshi, shudu, qcFanshi, qcShudu;
    } const cases[] = {
        {qiutejixuhao(f().textPanel->CB_Fanshi->item(3)), 7, 3, 39, 3, 7, 3, 39},
        // Out of their tables: the lists fall back to their first choices.
        {59, 40, 27, -1, scrollLeft, 2, 0, 1},
        {-3, -1, 99, 400, scrollLeft, 2, 0, 1},
    };
    // The first row leaves 3, 7, 3 and 39 selected, so the next one passes only if the store
    // actively sets the fallbacks and does not merely skip a bad value.
    for (const Case& k : cases) {
        record().AreaEffect[1] = k.effect;
        record().AreaSpeed[1] = k.speed;
        record().AreaClearMode[1] = k.clearMode;
        record().AreaClearSpeed[1] = k.clearSpeed;
        f().fenquzuobiao(c, 0);
        EXPECT_EQ(f().textPanel->CB_Fanshi->ItemIndex(), k.fanshi) << k.effect;
        EXPECT_EQ(f().textPanel->CB_Shudu->ItemIndex(), k.shudu) << k.speed;
        EXPECT_EQ(f().textPanel->CB_QCFanshi->ItemIndex(), k.qcFanshi) << k.clearMode;
        EXPECT_EQ(f().textPanel->CB_QCShudu->ItemIndex(), k.qcShudu) << k.clearSpeed;
    }
}

// A row added to the effect table alone is offered in the effect list, shown
// for an area that holds it, and stored when the operator picks it.
TEST_F(Geometry, AnEffectAddedToTheTableIsOfferedShownAndPicked)
{
    TCellBmp* c = single(1, 0, 0, 32, 16);
    std::vector<DisplayEffect> rows(displayEffects().begin(), displayEffects().end());
    // The record holds an effect's row number in the table, not its position in the list. The new
    // row's number is the table's size before the push.
    const auto added = static_cast<std::int32_t>(rows.size());
    rows.push_back({"旋转进入", true, 59, 59, 130, 0, false, EffectMotion::Pages, false});
    {
        const ScopedDisplayEffects table(rows);
        // The names are rebuilt from the replaced table and the window's language is applied again
        // before the list is read; the added effect then stands last, at index 29 of 30.
        setEffectNames();
        f().languageset(0);
        TComboBox* list = f().textPanel->CB_Fanshi;
        ASSERT_EQ(list->itemCount(), 30);
        EXPECT_EQ(list->item(29), G("旋转进入"));

        record().AreaEffect[1] = added;
        f().fenquzuobiao(c, 0);
        EXPECT_EQ(list->Text(), G("旋转进入"));

        // Starting from index 0 ensures that the End key really changes the selection. No store is
        // called afterwards, so the added row's number must reach the record through the list's
        // own change handling.
        record().AreaEffect[1] = 0;
        f().fenquzuobiao(c, 0);
        ASSERT_EQ(list->ItemIndex(), 0);
        QTest::keyClick(list, Qt::Key_End);
        EXPECT_EQ(record().AreaEffect[1], added);
    }
    // Run once the scope has ended, so that names built from the longer table do not remain for
    // later tests.
    setEffectNames();
}

TEST_F(Geometry, ClockFontAndFormatRules)
{
    TCellBmp* c = single(8, 0, 0, 64, 32);   // digital clock
    f().clockPanels->SZSZ_CB_ZT->setItems(clockFontItems());
    f().clockPanels->SZSZ_CB_NYR->setItems(numbered(6));
    f().clockPanels->SZSZ_CB_SFM->setItems(numbered(6));
    // A positive format checks the box and selects index format - 1, so 4 gives 3. With 0 or -2
    // the box is unchecked and the list disabled, its index left alone. The thin font gives index
    // 0; the other names here, the empty one included, give 1.
    struct Case {
        std::string font;
        int fontIndex;
        int format;
        bool checked;
        int listIndex;   // the list's index afterwards (2 before each case)
    } const cases[] = {
        {SThinWord, 0, 0, false, 2},
        {SBoldWord, 1, 1, true, 0},
        {G("宋体"), 1, 4, true, 3},
        {"", 1, -2, false, 2},
    };
    for (const Case& k : cases) {
        record().AreaFontName[1] = k.font;
        record().AreaDateFormat[1] = k.format;
        record().AreaTimeFormat[1] = k.format;
        // Index 2 is not the result of any checked case, so finding it afterwards means the store
        // did not touch the list.
        f().clockPanels->SZSZ_CB_NYR->setItemIndex(2);
        f().clockPanels->SZSZ_CB_SFM->setItemIndex(2);
        f().fenquzuobiao(c, 0);
        EXPECT_EQ(f().clockPanels->SZSZ_CB_ZT->ItemIndex(), k.fontIndex) << u8(k.font);
        for (auto [box, list] : {std::pair{f().clockPanels->SZSZ_CK_NYR, f().clockPanels->SZSZ_CB_NYR}, std::pair{f().clockPanels->SZSZ_CK_SFM, f().clockPanels->SZSZ_CB_SFM}}) {
            EXPECT_EQ(box->Checked(), k.checked) << k.format;
            EXPECT_EQ(list->ItemIndex(), k.listIndex) << k.format;
            EXPECT_EQ(list->isEnabled(), k.checked) << k.format;
        }
    }
    EXPECT_EQ(CurClockKind, 2);
    EXPECT_EQ(record().AreaPages[1], 1);
    EXPECT_EQ(record().AreaKeepSize[1], record().AreaFontSize[1]);
}

TEST_F(Geometry, ClockStripLengths)
{
    // A digital clock of height 32 with a border of 1 keeps 30 rows inside.
    TCellBmp* digital = single(8, 0, 0, 64, 32);
    // The border takes its height from top and bottom: 32 - 2 x 1 = 30.
    record().AreaBorderName[1] = "Y1-01";
    record().AreaBorderHeight[1] = 1;
    f().fenquzuobiao(digital, 0);
    EXPECT_EQ(record().AreaStripLength[1], 30);

    // A border thicker than half the area still leaves a length of 1.
    record().AreaBorderName[1] = "Y8-01";
    // 8 - 2 x 8 would be -8, which the lower bound lifts to 1. The 16 x 8 cell is already the
    // minimum size, so the clamp does not change the height used here.
    record().AreaBorderHeight[1] = 8;
    digital->setGeometry(0, 0, 16, 8);
    f().fenquzuobiao(digital, 0);
    EXPECT_EQ(record().AreaStripLength[1], 1);

    // A dial clock's strip length is its hour-hand colour: left alone.
    TCellBmp* dial = single(9, 0, 0, 64, 32);
    // 81 is the code for green. Had the strip length been worked out from the height as for a
    // digital clock, the colour would be lost.
    record().AreaStripLength[1] = 81;
    f().fenquzuobiao(dial, 0);
    EXPECT_EQ(record().AreaStripLength[1], 81);
    EXPECT_EQ(f().clockPanels->TBXSubmenuItem34->Caption(), SGreen);
    EXPECT_EQ(CurClockKind, 1);
}

TEST_F(Geometry, CountdownTargetIsNormalisedThroughThePickers)
{
    TCellBmp* c = single(10, 0, 0, 64, 32);
    // The dots are accepted on input and come back as dashes, so the store rewrites the record's
    // text as well as filling the pickers.
    record().AreaTargetDate[1] = "2010.12.30";
    record().AreaTargetTime[1] = "12:30:59";
    f().fenquzuobiao(c, 0);
    EXPECT_EQ(record().AreaTargetDate[1], "2010-12-30");
    EXPECT_EQ(record().AreaTargetTime[1], "12:30:59");
    EXPECT_EQ(f().clockPanels->DDJS_DP_RQ->Date(), (CivilDate{2010, 12, 30}));
    // The year is kept without its century, 2010 as 10. Other parts of the target land in fields
    // named for something else: 30 in AreaDateFormat and AreaDateY, 12 in AreaYearX, the seconds
    // 59 in AreaMonthX. For a countdown these fields must not be read as formats or positions.
    EXPECT_EQ(record().AreaTargetYear[1], 10);
    EXPECT_EQ(record().AreaTargetMonth[1], 12);
    EXPECT_EQ(record().AreaDateFormat[1], 30);
    EXPECT_EQ(record().AreaYearX[1], 12);
    EXPECT_EQ(record().AreaDateY[1], 30);
    EXPECT_EQ(record().AreaMonthX[1], 59);
    EXPECT_EQ(CurClockKind, 3);
}

TEST_F(Geometry, EveryWayOutLeavesTheEditableMode)
{
    // A picture area without its media subsystem ends before the tail.
    TCellBmp* picture = single(6, 0, 0, 32, 16);
    // The x of -4 needs correcting, so the stored 0 shows that the clamp ran before the early
    // return.
    picture->setGeometry(-4, 0, 32, 16);
    f().fenquzuobiao(picture, 0);
    EXPECT_EQ(EditMode, kKeymode);
    EXPECT_EQ(record().AreaX[1], 0) << "the geometry is stored in every case";

    // A countdown whose date cannot be read ends with the conversion error.
    TCellBmp* countdown = single(10, 0, 0, 64, 32);
    record().AreaTargetDate[1] = "2010-13-45";
    countdown->setGeometry(0, 0, 64, 20);
    // The mode has to be restored while the exception passes through, not just at the end of the
    // function. The new height of 20 in the record shows that the geometry is stored before the
    // date is converted.
    EXPECT_THROW(f().fenquzuobiao(countdown, 0), ConvertError);
    EXPECT_EQ(EditMode, kKeymode);
    EXPECT_EQ(record().AreaHeight[1], 20);
    // The date is made readable again so that the second error can come from the time alone.
    record().AreaTargetDate[1] = "2010-12-30";
    record().AreaTargetTime[1] = "25:00";
    EXPECT_THROW(f().fenquzuobiao(countdown, 0), ConvertError);
    EXPECT_EQ(EditMode, kKeymode);
}

TEST_F(Geometry, TailShowsTheModesAndStoresOnlyTheGeometryOfOtherKinds)
{
    // Both are set before the area is shown, because showing it already runs the store: the checks
    // below follow without a direct call.
    LockAreas = 1;
    ToolbarShown = 0;
    TCellBmp* weather = single(11, 120, 0, 32, 16);
    // 120 + 32 passes the right edge of the 128 wide screen, so x becomes 128 - 32 = 96.
    EXPECT_EQ(record().AreaX[1], 96);
    EXPECT_FALSE(fs::exists(work("0-1-1.bmp"))) << "nothing is rendered for a weather area";
    EXPECT_EQ(CurCell.data(), weather);
    EXPECT_EQ(f().docks->StatusBar1->panelText(7), SLockMode);
    // isVisibleTo asks about the panel relative to its parent, so the answer does not depend on
    // whether the window itself is on screen.
    EXPECT_FALSE(f().screenPanel->Panel5->isVisibleTo(f().screenPanel->Panel5->parentWidget()));
    // The captions name what a click would do, not the present state: a hidden toolbar gives the
    // "show" text.
    EXPECT_EQ(f().menus->N22->Caption(), SShowToolbar);
    EXPECT_EQ(f().menus->TBXItem129->Caption(), SShowToolbar);
    EXPECT_EQ(f().screenPanel->Image1->size(), QSize(32, 16));
    EXPECT_EQ(ZoomBaseWidth, f().screenPanel->Panel7->width() + 4);

    LockAreas = 0;
    ToolbarShown = 1;
    f().fenquzuobiao(weather, 0);
    EXPECT_EQ(f().docks->StatusBar1->panelText(7), SFreeDragMode);
    EXPECT_EQ(f().menus->N22->Caption(), SHideToolbar);
}

TEST_F(Geometry, PositionEditsReachTheLargestScreen)
{
    // Four edits of one panel, with the area type whose store fills them.
    struct Edits {
        qm::TSpinEdit *x, *y, *w, *h;
        int type;
    };
    const Edits panels[] = {
        {f().placement->SP_X, f().placement->SP_Y, f().placement->SP_W, f().placement->SP_H, 1},
        {f().clockPanels->MNSZ_SP_X, f().clockPanels->MNSZ_SP_Y, f().clockPanels->MNSZ_SP_W, f().clockPanels->MNSZ_SP_H, 9},
        {f().clockPanels->SZSZ_SP_X, f().clockPanels->SZSZ_SP_Y, f().clockPanels->SZSZ_SP_W, f().clockPanels->SZSZ_SP_H, 8},
        {f().clockPanels->DJS_SP_X, f().clockPanels->DJS_SP_Y, f().clockPanels->DJS_SP_W, f().clockPanels->DJS_SP_H, 10},
    };
    for (const Edits& e : panels) {
        // The limits matter because a spin edit cuts a value to its maximum: a lower one would
        // show a wrong number for an area the screen can hold.
        EXPECT_EQ(e.y->MaxValue(), 512);
        EXPECT_EQ(e.h->MaxValue(), 512);
        EXPECT_EQ(e.x->MaxValue(), 4096);
        EXPECT_EQ(e.w->MaxValue(), 4096);
        // 1000 + 64 and 440 + 60 stay within 2048 x 512, so the clamp changes nothing and the
        // edits must show the numbers given. The second area below then tests a width as large as
        // the screen.
        single(e.type, 1000, 440, 64, 60, 2048, 512);
        EXPECT_EQ(e.x->Value(), 1000) << e.type;
        EXPECT_EQ(e.y->Value(), 440) << e.type;
        EXPECT_EQ(e.h->Value(), 60) << e.type;
        single(e.type, 0, 0, 2048, 500, 2048, 512);
        EXPECT_EQ(e.w->Value(), 2048) << e.type;
        EXPECT_EQ(e.h->Value(), 500) << e.type;
    }
}

} // namespace
} // namespace qm::test
