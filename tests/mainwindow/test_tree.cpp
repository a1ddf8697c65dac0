// The program tree: its rules without a window (node kinds, the number of a
// new program, the area-name test, date separators and period times), and
// the operator's press on screen, program and area nodes of a started main
// window.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/strip_reset.h"
#include "image/picture_source.h"
#include "window/main/tree_rules.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps_writes.h"
#include "platform/widgets/tree_model.h"
#include "support/model_fixture.h"
#include "operator_steps.h"
#include "tree_fixture.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"
#include "window/menu_parts.h"
#include "window/canvas/placement_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"

namespace {

namespace fs = std::filesystem;
using qm::TTreeModel;
using qm::TTreeNode;
using qm::test::ModelFixture;
using qm::test::TreeFixture;

// ---------------------------------------------------------------- rules

class TreeRules : public ModelFixture {};

// The number expected is the smallest one for which no program directly under the named screen
// reads exactly as the program word followed by it. With programs 1 and 3 that is 2; with 1, 2 and
// 4 it is 3.
TEST_F(TreeRules, NewProgramNumberIsTheFirstFreeOneUnderThatScreen)
{
    struct Case {
        const char* what;
        std::vector<std::string> programs;   // texts under "1-显示屏" (UTF-8)
        int expected;
    };
    // The fourth row has three programs and still expects 1: a leading zero, a trailing letter or
    // a space inside makes a text another one, so it occupies no number. The comparison is of
    // whole texts, not of parsed digits.
    const Case cases[] = {
        {"no program", {}, 1},
        {"gap refilled", {"节目1", "节目3"}, 2},
        {"1, 2 and 4", {"节目1", "节目2", "节目4"}, 3},
        {"not exactly the number", {"节目01", "节目1x", "节目 1"}, 1},
        {"an area text does not count", {"节目1", "多行文字-2"}, 2},
    };
    for (const Case& c : cases) {
        TTreeModel tree;
        TTreeNode* screen = tree.addChild(nullptr, G("1-显示屏"));
        // This second screen holds programs 1 and 2 in every case. A search that strayed beyond
        // the named screen would answer 3 for the "no program" row instead of 1.
        TTreeNode* other = tree.addChild(nullptr, G("2-显示屏"));
        tree.addChild(other, G("节目1"));
        tree.addChild(other, G("节目2"));
        for (const std::string& text : c.programs)
            tree.addChild(screen, G(text));
        EXPECT_EQ(qm::window::ShowJiemuXuhao(tree, G("1-显示屏")), c.expected) << c.what;
    }

    // With 1 to 255 all taken the answer must be 256, so the search neither stops at 255 nor wraps
    // round as a byte would.
    TTreeModel full;
    TTreeNode* screen = full.addChild(nullptr, G("1-显示屏"));
    for (int k = 1; k <= 255; ++k)
        full.addChild(screen, SProgram + std::to_string(k));
    EXPECT_EQ(qm::window::ShowJiemuXuhao(full, G("1-显示屏")), 256);
}

// The text is searched for the words of the area table, and the matching row gives the clock
// number, the extra controls and the panel. Program texts and the weather give an empty result,
// which a caller has to test before using it.
TEST_F(TreeRules, AreaNodeKindIsTheFirstWordOfTheTableInTheText)
{
    struct Case {
        const char* text;   // UTF-8
        int clockKind;
        qm::window::AreaExtras extras;
        int panel;
    };
    using E = qm::window::AreaExtras;
    // "图片-文字-表格-1" also begins with the word of the plain picture area, "图片", yet panel 2 is
    // expected and not 7. The order of the table decides, so a word that contains another one has
    // to be tried before it.
    const Case cases[] = {
        {"多行文字-1", 0, E::None, 1},      {"单行文字-2", 0, E::None, 1},
        {"图片-文字-表格-1", 0, E::None, 2}, {"字幕-1", 0, E::None, 2},
        {"图文-3", 0, E::None, 2},          {"动画-1", 0, E::Animation, 3},
        {"炫彩字-1", 0, E::ColorText, 3},   {"图片-1", 0, E::Picture, 7},
        {"表盘时钟-1", 1, E::None, 4},      {"数字时钟-1", 2, E::None, 5},
        {"计时器-1", 3, E::None, 6},
    };
    for (const Case& c : cases) {
        const auto kind = qm::window::areaNodeKind(G(c.text));
        // This stops the test on an empty result, because the next lines dereference it.
        ASSERT_TRUE(kind) << c.text;
        EXPECT_EQ(qm::clockKindNumber(kind->clockKind), c.clockKind) << c.text;
        EXPECT_EQ(kind->extras, c.extras) << c.text;
        EXPECT_EQ(qm::showPanelNumber(kind->panel), c.panel) << c.text;
    }
    EXPECT_FALSE(qm::window::areaNodeKind(G("节目1")));
    EXPECT_FALSE(qm::window::areaNodeKind(G("天气预报-1"))) << "no kind of its own in the tree";
    // "白帜弧" holds the bytes of "字幕" across its characters, not the word.
    EXPECT_FALSE(qm::window::areaNodeKind(G("白帜弧")));
}

// A kind added to the table (the weather's slot given a word of its own and
// the columns of another kind) is an area of the tree showing what that
// kind shows.
TEST_F(TreeRules, AKindAddedToTheTableIsKnownByItsWord)
{
    // Each changed row below stores a pointer to this string, so it has to live longer than all of
    // them. It stands outside the loop for that reason.
    const std::string word = G("新分区");
    // The loop walks a copy of the rows, because every pass puts a changed row into the table
    // itself.
    const std::vector<qm::AreaKindRow> rows(qm::areaKinds().begin(), qm::areaKinds().end());
    for (const qm::AreaKindRow& model : rows) {
        // A row without a panel has nothing to show in the tree, so there would be no expected
        // kind to compare with.
        if (model.panel == qm::AreaPanel::None)
            continue;
        SCOPED_TRACE(qm::gbk::toUtf8(*model.word));
        // Looked up by the model's own word before the table is changed; it gives the columns that
        // the added word has to lead to as well.
        const auto expected = qm::window::areaNodeKind(*model.word + "-1");
        ASSERT_TRUE(expected);
        qm::AreaKindRow added = model;
        // Only the kind and the word differ from the model row. The kind decides which slot is
        // taken over, here the weather's, while panel, clock and extras stay those of the model.
        added.kind = qm::AreaKind::Weather;
        added.word = &word;
        // The changed row holds for one pass of the loop. It goes at the closing brace, so the
        // next pass starts from the table as it was.
        const qm::ScopedAreaKindRow scoped(added);
        EXPECT_TRUE(qm::window::find_fenquleixing(word + "-1"));
        const auto kind = qm::window::areaNodeKind(word + "-1");
        ASSERT_TRUE(kind);
        // The addresses are compared, not the texts: the kind found has to point at the word of
        // the very row that was put in.
        EXPECT_EQ(kind->word, &word);
        EXPECT_EQ(kind->clockKind, expected->clockKind);
        EXPECT_EQ(kind->extras, expected->extras);
        EXPECT_EQ(kind->panel, expected->panel);
    }
    // After the last pass the word must be unknown again, which shows that the scoped row took its
    // change back.
    EXPECT_FALSE(qm::window::find_fenquleixing(word + "-1"));
    EXPECT_FALSE(qm::window::areaNodeKind(word + "-1"));
}

TEST_F(TreeRules, AreaNameTestKnowsTheThirteenTypeWordsOnly)
{
    // The type names are counted from 1, and "-1" stands for the number that area texts carry
    // after the word.
    for (int type = 1; type <= 13; ++type)
        EXPECT_TRUE(qm::window::find_fenquleixing(AreaTypeNames[type] + "-1")) << type;
    EXPECT_FALSE(qm::window::find_fenquleixing(G("节目1")));
    EXPECT_FALSE(qm::window::find_fenquleixing(G("1-显示屏")));
    EXPECT_FALSE(qm::window::find_fenquleixing(G("白帜弧")));

    // Before the vocabulary is filled every word is empty: nothing matches,
    // and no child is taken for a program.
    clearVocabulary();
    // A plain search finds an empty word at the start of any text, so empty words have to be
    // passed over, or every text would count as an area.
    EXPECT_FALSE(qm::window::find_fenquleixing(G("多行文字-1")));
    TTreeModel tree;
    // The node sits on the second level, where programs and areas are told apart by their text.
    // With an empty program word, a test for texts beginning with it would hold for "x" too; Area
    // is the answer expected instead.
    TTreeNode* child = tree.addChild(tree.addChild(nullptr, "1"), "x");
    EXPECT_EQ(qm::window::nodeKind(*child), qm::window::NodeKind::Area);
}

// Both dates are rewritten in place, but the character to be replaced is looked up in the start
// date alone. With start "2024.1.5", end "2024-2-5" and '/' as the new one, only dots are
// replaced, so the end date keeps its hyphens.
TEST_F(TreeRules, DateSeparatorsFollowTheStartDate)
{
    struct Case {
        const char* start;
        const char* end;
        char newSep;
        const char* expectedStart;
        const char* expectedEnd;
    };
    // In the last row '/' is the old separator although '-' stands further right in the start
    // date. The choice therefore goes by which character is looked for last and not by its place
    // in the text; the other separator stays, giving "2024.1-5".
    const Case cases[] = {
        {"2024-1-5", "2024-12-31", '/', "2024/1/5", "2024/12/31"},
        {"2024.1.5", "2024-2-5", '/', "2024/1/5", "2024-2-5"},   // the old one is the start date's
        {"2024-1-5", "2024.2.5", '.', "2024.1.5", "2024.2.5"},
        {"2024-1-5", "2024-2-5", '\0', "2024-1-5", "2024-2-5"}, // no new separator: unchanged
        {"20240105", "2024-2-5", '/', "20240105", "2024-2-5"},  // no old separator: unchanged
        {"2024/1-5", "2024-2/5", '.', "2024.1-5", "2024-2.5"},  // the last one found is the old one
    };
    for (const Case& c : cases) {
        // The function changes its arguments, so it gets copies of the table's texts.
        std::string start = c.start, end = c.end;
        qm::tree::rewriteDateSeparators(start, end, c.newSep);
        EXPECT_EQ(start, c.expectedStart) << c.start;
        EXPECT_EQ(end, c.expectedEnd) << c.start;
    }
    EXPECT_EQ(qm::tree::dateSeparatorOf("2024-3.1/9"), '/');
    // '\0' means that the text holds no separator. The table above uses the same value for a
    // missing new separator, and in both cases the dates stay as they are.
    EXPECT_EQ(qm::tree::dateSeparatorOf("20240301"), '\0');
}

// Accepted are two or three fields split by colons, with hours from 0 to 23 and minutes and
// seconds from 0 to 59. Seconds may be left out and count as 0, so "17:30" gives 17, 30, 0; a lone
// "12" is refused. Blanks around the text do no harm, but an empty field as in "12::00" or
// "12:00:" does.
TEST_F(TreeRules, PeriodTimesAreTimesOfDay)
{
    struct Case {
        const char* text;
        bool ok;
        int h, m, s;
    };
    const Case cases[] = {
        {"00:00:00", true, 0, 0, 0},   {"23:59:59", true, 23, 59, 59}, {"5:07:09", true, 5, 7, 9},
        {"17:30", true, 17, 30, 0},    {" 08:00:00 ", true, 8, 0, 0},  {"24:00:00", false, 0, 0, 0},
        {"12:60:00", false, 0, 0, 0},  {"12:00:60", false, 0, 0, 0},   {"123:00:00", false, 0, 0, 0},
        {"12:00:00:00", false, 0, 0, 0}, {"12", false, 0, 0, 0},       {"", false, 0, 0, 0},
        {"12::00", false, 0, 0, 0},    {"ab:cd:ef", false, 0, 0, 0},   {"12:00:", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The start value -1 is no valid field, so the zeros expected for "00:00:00" must have
        // been written by the call and cannot be left over.
        int h = -1, m = -1, s = -1;
        EXPECT_EQ(qm::tree::parseTimeText(c.text, h, m, s), c.ok) << c.text;
        // For a refused text nothing is demanded of the three values, so callers should look at
        // the result first.
        if (c.ok) {
            EXPECT_EQ(h, c.h) << c.text;
            EXPECT_EQ(m, c.m) << c.text;
            EXPECT_EQ(s, c.s) << c.text;
        }
    }
}

// ---------------------------------------------------------------- clicks

// The operator selects a spin edit's text, types a number and presses Enter.
void typeNumber(qm::TSpinEdit* spin, const char* typed)
{
    // Selecting everything first makes the digits replace the old value; otherwise 45 typed into a
    // box showing 30 would be joined to it. The keys are sent straight to the widget, so the focus
    // does not matter.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, typed);
    QTest::keyClick(spin, Qt::Key_Return);
}

// The fixture for presses on a started window. To the inherited building and pressing it adds what
// the tests of the closing reset need: telling strip files from other files in the work folder by
// their names, and a neutral picture that cannot be mistaken for drawn content.
class TreeClick : public TreeFixture {
protected:
    // Every file the reset writes: {s}-{p}-J and the S/X/Y/Z strips.
    static bool isStripName(std::string name)
    {
        // The name is lowered first so that one test covers both cases of the letters. The cast to
        // unsigned char is needed because tolower is undefined for negative values, which bytes
        // above 127 can be.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The length is tested first: for a shorter name size() - 4 would wrap round to a huge
        // position and compare would throw.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bmp") != 0)
            return false;
        std::vector<std::string> parts;
        // The stem is split at the hyphens: "0-1-2-S.bmp" gives 0, 1, 2 and s and passes. An
        // area's page such as "0-1-1.bmp" ends in a digit and is refused.
        std::stringstream stem(name.substr(0, name.size() - 4));
        for (std::string part; std::getline(stem, part, '-');)
            parts.push_back(part);
        // Three parts belong to a program and four to an area. The count is tested before back()
        // is called, which needs a part to exist. The length test is needed as well, because find
        // would also accept a run such as "xyz" within "jsxyz".
        if (parts.size() < 3 || parts.size() > 4 || std::string("jsxyz").find(parts.back()) == std::string::npos ||
            parts.back().size() != 1)
            return false;
        // All parts before the letter have to be numbers. The test for empty is separate because
        // all_of is true for an empty text.
        return std::all_of(parts.begin(), parts.end() - 1, [](const std::string& p) {
            return !p.empty() && std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); });
        });
    }

    std::vector<fs::path> stripFiles()
    {
        std::vector<fs::path> out;
        // The folder has to exist, or the iterator throws. The order of its entries is
        // unspecified, so callers may count or walk the result but not rely on places in it.
        for (const auto& e : fs::directory_iterator(qm::paths::bmpWorkDir()))
            if (isStripName(e.path().filename().string()))
                out.push_back(e.path());
        return out;
    }

    // A neutral picture no renderer would draw.
    QImage writeNeutralPicture()
    {
        // QImage compares size and format as well as pixels. The odd size of 6 by 3 therefore
        // already sets this picture apart from a drawn strip, and pictures read back must be RGB32
        // to be equal to it.
        QImage ast(6, 3, QImage::Format_RGB32);
        ast.fill(qRgb(12, 200, 34));
        fs::create_directories(qm::neutralPicturePath().parent_path());
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void and this one returns the picture.
        EXPECT_TRUE(qm::bmp::write24(qm::neutralPicturePath(), ast, &error)) << error;
        return ast;
    }
};

TEST_F(TreeClick, ScreenNodeShowsTheScreenWithoutPanelOrCells)
{
    // build takes one list per program, holding the type numbers of its areas: here program 1 has
    // none and program 2 has one text area.
    build({{}, {1}});
    // Starting from program 2 makes the 1 expected below a result of the press. It also makes the
    // empty cell list telling, since program 2 would have given one cell.
    CurProgramNo = 2;
    press(screenNode());

    EXPECT_EQ(CurTreeNode, screenNode());
    EXPECT_EQ(CurScreenName, G("1-显示屏"));
    EXPECT_EQ(CurScreenNo, 1);
    EXPECT_EQ(CurProgramName, G("节目1"));
    EXPECT_EQ(CurProgramNo, 1);
    EXPECT_TRUE(cells().empty()) << "program 1 has no areas";
    EXPECT_FALSE(f().docks->Panel1->Visible()) << "no property panel for a screen";
    EXPECT_FALSE(f().menus->TBSubmenuItem1->Enabled());
    EXPECT_FALSE(f().menus->TBXItem56->Enabled());
    EXPECT_EQ(f().groupPanel->Label14->Caption(), G("群<1-显示屏>对应的工程文件"));
    EXPECT_EQ(f().groupPanel->Label93->Caption(), G("群<1-显示屏>内显示屏属性"));
    EXPECT_FALSE(f().groupPanel->Label14->Visible()) << "not a LAN screen in group mode";
    EXPECT_EQ(f().docks->StatusBar1->panelText(0), G("显示屏大小:64╳512"));
    // A press has to end in this mode. While it fills the program panel another one is in force,
    // as the test of the timed play box shows.
    EXPECT_EQ(EditMode, kKeymode);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(TreeClick, ProgramNodeBuildsItsCellsAndFillsTheProgramPanel)
{
    build({{}, {1, 2, 1}});
    // Screens are counted from 0 and programs from 1, so this is program 2 of the screen named
    // "1-显示屏".
    TjiemuProp& p = ScreenProps[0].Programs[2];
    // The last day holds 2 instead of 1 and is still expected to show as ticked.
    p.Weekdays.v = {1, 0, 1, 0, 1, 0, 2};
    // Three periods are in use, yet the end of period 5 is checked below too: the panel takes the
    // times of periods beyond the count as well.
    p.PeriodCount = 3;
    p.PlaySeconds = 30;
    p.PeriodStart[2] = "05:30:00";
    p.PeriodEnd[5] = "23:59:58";
    p.PeriodVolume[1] = 7;
    p.PeriodVolume[2] = 11;   // no such item
    std::vector<std::string> volumes;
    for (int v = 0; v <= 10; ++v)
        volumes.push_back(std::to_string(v));
    // The boxes need their items before the press, since a volume is shown by choosing one of
    // them. Volume 7 finds its item; 11 lies past the last one, 10, and leaves the box without a
    // choice, index -1.
    for (qm::TComboBox* box : {f().programPanel->sound1, f().programPanel->sound2, f().programPanel->sound3, f().programPanel->sound4, f().programPanel->sound5})
        box->setItems(volumes);
    f().programPanel->JM_BFFS->setItems(JM_BFFS_items());

    press(programNode(2));

    EXPECT_EQ(CurProgramName, G("节目2"));
    EXPECT_EQ(CurProgramNo, 2);
    const std::vector<TCellBmp*> shown = cells();
    // Exactly three cells have to be there before the loop below indexes them; cell a - 1 belongs
    // to area a.
    ASSERT_EQ(shown.size(), 3u);
    for (int a = 1; a <= 3; ++a)
        EXPECT_EQ(shown[static_cast<std::size_t>(a - 1)]->Caption(), p.AreaName[a]);
    ASSERT_TRUE(CurCell);
    EXPECT_EQ(CurCell->Caption(), G("多行文字-2")) << "the last cell made is rendered and current";
    EXPECT_TRUE(f().programPanel->JM_Panel->Visible());
    EXPECT_TRUE(f().menus->TBSubmenuItem1->Enabled());
    EXPECT_TRUE(f().menus->TBXItem56->Enabled());

    // The numbers of the day boxes do not follow the order of the week: CheckBox5 shows the first
    // value of Weekdays, CheckBox1 the second, CheckBox3 the third. The array lists them in the
    // order of the record.
    const bool days[] = {f().programPanel->CheckBox5->Checked(), f().programPanel->CheckBox1->Checked(), f().programPanel->CheckBox3->Checked(),
                         f().programPanel->CheckBox4->Checked(), f().programPanel->CheckBox6->Checked(), f().programPanel->CheckBox7->Checked(),
                         f().programPanel->CheckBox8->Checked()};
    EXPECT_EQ(std::vector<bool>(std::begin(days), std::end(days)),
              (std::vector<bool>{true, false, true, false, true, false, true}));
    EXPECT_EQ(f().programPanel->SpinEdit1->Value(), 3);
    EXPECT_EQ(f().programPanel->JM_BFFS->ItemIndex(), 1);
    EXPECT_EQ(f().programPanel->JM_BF_DCBF->Value(), 30);
    EXPECT_TRUE(f().programPanel->JM_BF_DCBF->Enabled());
    EXPECT_EQ(f().programPanel->sj2ks->Time(), (qm::TimeOfDay{5, 30, 0}));
    EXPECT_EQ(f().programPanel->sj5js->Time(), (qm::TimeOfDay{23, 59, 58}));
    EXPECT_EQ(f().programPanel->sound1->Text(), "7");
    EXPECT_EQ(f().programPanel->sound2->ItemIndex(), -1);
    EXPECT_EQ(EditMode, kKeymode);

    // Without play seconds: sequential play, the seconds box off.
    p.PlaySeconds = 0;
    // The node is already selected. Pressing it again must still fill the panel from the record,
    // which has changed since.
    press(programNode(2));
    EXPECT_EQ(f().programPanel->JM_BFFS->ItemIndex(), 0);
    EXPECT_FALSE(f().programPanel->JM_BF_DCBF->Enabled());
}

// Setting a box during the fill runs its click handler just as the operator's click does, and
// EditMode is what a handler can tell the two apart by. The test notes the mode each handler sees:
// the day box is set in the program mode, the timed play box only once the key mode is back.
TEST_F(TreeClick, OnlyTheTimedPlayBoxIsSetWhileEditModeIsKeymode)
{
    build({{1}});
    ScreenProps[0].Programs[1].TimedPlay = 1;
    // Ticking every day makes sure the Monday box changes its state, so that its handler runs.
    ScreenProps[0].Programs[1].Weekdays.fill(1);
    std::vector<std::string> timedPlaySaw, mondaySaw;
    f().programPanel->JM_CK_DSBF->OnClick = [&](qm::Sender) { timedPlaySaw.push_back(EditMode); };
    f().programPanel->CheckBox5->OnClick = [&](qm::Sender) { mondaySaw.push_back(EditMode); };

    press(programNode(1));

    EXPECT_TRUE(f().programPanel->JM_CK_DSBF->Checked());
    // Each list must hold exactly one entry, so the handler has also run only once.
    EXPECT_EQ(timedPlaySaw, std::vector<std::string>{kKeymode});
    EXPECT_EQ(mondaySaw, std::vector<std::string>{kProgrammode});
}

TEST_F(TreeClick, ProgramDatesTakeTheSeparatorOfTheLocale)
{
    build({{}});
    qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    locale.shortDateFormat = "yyyy/M/d";
    locale.dateSeparator = '/';
    // The clock is fixed so that the result does not depend on the day the test runs.
    locale.now = [] { return qm::CivilDateTime{{2024, 3, 1}, 9, 0, 0}; };
    TjiemuProp& p = ScreenProps[0].Programs[1];
    p.StartDate = "2024-1-5";
    p.EndDate = "2024-12-31";

    press(programNode(1));

    // The record itself is rewritten, not just the text on the panel. Both dates held hyphens, the
    // start date's separator, so both change.
    EXPECT_EQ(p.StartDate, "2024/1/5");
    EXPECT_EQ(p.EndDate, "2024/12/31");
    EXPECT_EQ(f().programPanel->disp_startdate->Date(), (qm::CivilDate{2024, 1, 5}));
    EXPECT_EQ(f().programPanel->disp_enddate->Date(), (qm::CivilDate{2024, 12, 31}));
}

TEST_F(TreeClick, AreaNodeMakesItsAreaCurrentAndShowsItsPanel)
{
    // An area's number is its place in this list and not its type: type 13 is area 11.
    const std::vector<int> types = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13};
    build({types});
    TjiemuProp& p = ScreenProps[0].Programs[1];
    // Every area gets the speed 2, also those whose panel has none, so that a speed box filled for
    // the wrong kind would show.
    for (int a = 1; a <= static_cast<int>(types.size()); ++a)
        p.AreaAnimSpeed[a] = 2;
    if (f().mediaPanels->DH_CB_DHSD->itemCount() < 5)
        f().mediaPanels->DH_CB_DHSD->setItems({"1", "2", "3", "4", "5"});

    struct Expect {
        int type;
        QWidget* panel;
        int clockKind;
        int animButtons;   // 0 untouched, 1 animation, 2 colourful text
        bool speed;
    };
    // The rows stand in the order of the types above, because row a - 1 is taken for area a. Types
    // 4 and 7 share one panel and are told apart by the buttons on it.
    const Expect expected[] = {
        {1, f().textPanel->WB_Panel, 0, 0, false},  {2, f().textPanel->WB_Panel, 0, 0, false},  {3, f().wordPanel->TW_Panel, 0, 0, false},
        {4, f().mediaPanels->DH_Panel, 0, 2, true},   {5, f().wordPanel->TW_Panel, 0, 0, false},  {6, f().mediaPanels->TP_Panel, 0, 0, true},
        {7, f().mediaPanels->DH_Panel, 0, 1, true},   {8, f().clockPanels->SZSZ_Panel, 2, 0, false}, {9, f().clockPanels->MNSZ_Panel, 1, 0, false},
        {10, f().clockPanels->DJS_Panel, 3, 0, false}, {13, f().wordPanel->TW_Panel, 0, 0, false},
    };
    for (int a = 1; a <= static_cast<int>(types.size()); ++a) {
        const Expect& e = expected[a - 1];
        TTreeNode* node = areaNode(1, a);
        // Emptied before each press, because the text would otherwise stay from an earlier area:
        // the 2 shown for type 7 would still be there for the clock of type 8, which must leave
        // the box alone.
        f().mediaPanels->Edit7->setText("");
        press(node);
        SCOPED_TRACE(qm::gbk::toUtf8(node->Text()));

        EXPECT_EQ(CurTreeNode, node);
        EXPECT_EQ(CurAreaName, node->Text());
        EXPECT_EQ(CurAreaNo, a);
        if (e.clockKind != 0) {   // text and media areas leave it to the renderers
            EXPECT_EQ(CurClockKind, e.clockKind);
        }
        EXPECT_EQ(node->SelectedIndex(), node->ImageIndex()) << "a selected node keeps its picture";
        // Pressing one area shows the cells of its whole program, not just its own.
        EXPECT_EQ(cells().size(), types.size());
        ASSERT_TRUE(CurCell);
        EXPECT_EQ(CurCell->Caption(), node->Text());
        EXPECT_EQ(CurCell->jiemu(), G("节目1"));
        EXPECT_EQ(CurCell->xianshiping(), G("1-显示屏"));
        // isVisibleTo asks whether the panel would show if Panel1 did, so the answer depends on
        // the panels in between and not on the window being on screen.
        EXPECT_TRUE(e.panel->isVisibleTo(f().docks->Panel1)) << "panel of type " << e.type;
        // With 0 the two buttons are not looked at, since those areas leave them as the area
        // before did.
        if (e.animButtons != 0) {
            EXPECT_EQ(f().mediaPanels->Button6->Visible(), e.animButtons == 2);
            EXPECT_EQ(f().mediaPanels->DH_CK_BCYT->Visible(), e.animButtons == 1);
        }
        EXPECT_EQ(f().mediaPanels->Edit7->Text(), e.speed ? "2" : "");
    }
}

// An area of a kind added to the table (the weather's slot given a word of
// its own and another kind's row) shows, on a click on its node, the panel
// of that row, the area's property panel where that row has it, and its
// clock.
TEST_F(TreeClick, AnAreaOfAKindAddedToTheTableShowsThePanelOfItsRow)
{
    const std::string word = G("新分区");
    const struct {
        qm::AreaKind model;
        QWidget* panel;
        bool properties;
        int clockKind;
    } cases[] = {
        {qm::AreaKind::SingleLine, f().textPanel->WB_Panel, true, 0},
        {qm::AreaKind::Subtitle, f().wordPanel->TW_Panel, true, 0},
        {qm::AreaKind::Picture, f().mediaPanels->TP_Panel, true, 0},
        {qm::AreaKind::Animation, f().mediaPanels->DH_Panel, false, 0},
        {qm::AreaKind::DialClock, f().clockPanels->MNSZ_Panel, false, 1},
        {qm::AreaKind::Timer, f().clockPanels->DJS_Panel, false, 3},
    };
    for (const auto& c : cases) {
        qm::AreaKindRow added = qm::areaKindRow(c.model);
        SCOPED_TRACE(qm::gbk::toUtf8(*added.word));
        added.kind = qm::AreaKind::Weather;
        added.word = &word;
        // The row has to be in the table before the project is built and the node pressed, and it
        // stays there until the end of the pass.
        const qm::ScopedAreaKindRow scoped(added);
        build({{1}});
        TjiemuProp& p = ScreenProps[0].Programs[1];
        // The new word goes into the type, the name and the text of the node, so that record and
        // tree agree on the area when it is pressed.
        p.AreaType[1] = word;
        p.AreaName[1] = word + "-1";
        areaNode(1, 1)->setText(p.AreaName[1]);
        // Set back on every pass, so that a clock number expected below comes from this press and
        // not from the case before.
        CurClockKind = 0;

        press(areaNode(1, 1));

        EXPECT_EQ(CurAreaNo, 1);
        EXPECT_TRUE(c.panel->isVisibleTo(f().docks->Panel1));
        EXPECT_EQ(f().textPanel->FENQU_Panel->isVisibleTo(f().docks->Panel1), c.properties);
        EXPECT_EQ(CurClockKind, c.clockKind);
    }
}

TEST_F(TreeClick, EveryClickEndsWithEveryStripReadingAsTheNeutralPicture)
{
    // The neutral picture is written before the first press, because the reset at the end of a
    // press takes its content from it.
    const QImage ast = writeNeutralPicture();
    build({{1, 1}, {}, {9}});
    // The project has three programs. The areas counted here in a fourth record must not lead the
    // reset past that number.
    ScreenProps[0].Programs[4].AreaCount = 3;   // beyond the program count: no files
    // A strip an earlier project left is reset; the absent ones stay absent.
    qm::test::writeFile(qm::paths::bmpWorkDir() / "0-3-1-Z.bmp", "BM stale");

    press(areaNode(3, 1));

    // Strips are read the way the program reads them, through the work folder, where an absent
    // strip gives the neutral picture too.
    qm::image::WorkFolderPictures pictures;
    std::vector<std::string> all;
    for (int p = 1; p <= 3; ++p) {
        for (const char* side : {"J", "S", "X", "Y", "Z"})
            all.push_back("0-" + std::to_string(p) + "-" + side + ".bmp");
        // The area counts of the three programs, matching the lists given to build: 2, 0 and 1. In
        // the names the screen counts from 0 and the program from 1.
        const int areas = p == 1 ? 2 : p == 3 ? 1 : 0;
        for (int a = 1; a <= areas; ++a)
            for (const char* side : {"S", "X", "Y", "Z"})
                all.push_back("0-" + std::to_string(p) + "-" + std::to_string(a) + "-" + side + ".bmp");
    }
    EXPECT_EQ(all.size(), 3u * 5 + 3u * 4) << "5 per program, 4 per area";
    for (const std::string& name : all) {
        std::string why;
        EXPECT_EQ(pictures.picture(name, &why), ast) << name << " " << why;
    }
    // 27 names read as the neutral picture, but only one has a file. The reset writes over what is
    // there and creates nothing.
    EXPECT_EQ(stripFiles().size(), 1u) << "only the stale strip is there, reset";
    EXPECT_FALSE(fs::exists(qm::paths::bmpWorkDir() / "0-4-J.bmp"));
}

TEST_F(TreeClick, AClickWritesNoStripThatAlreadyHoldsTheNeutralPicture)
{
    // Areas with running borders: the click draws their strips, and its
    // closing reset puts the neutral picture back over them, so a strip
    // holding the neutral picture before the click is not written at all.
    const QImage ast = writeNeutralPicture();
    build({{1, 1}, {1}});
    TjiemuProp& j = ScreenProps[0].Programs[1];
    for (int a = 1; a <= 2; ++a) {
        j.AreaBorderName[a] = "Y8-44";
        j.AreaBorderHeight[a] = 8;
        j.AreaBorderColor[a] = SGreenBorder;
        j.AreaWidth[a] = 64;
        j.AreaHeight[a] = 40;
        // This puts the areas side by side, at 0 and 64, each 64 wide, so that neither covers the
        // other.
        j.AreaX[a] = 64 * (a - 1);
    }
    // The strips of both programs hold the neutral picture already (the
    // absent ones read as it too).
    std::string astBytes, error;
    ASSERT_TRUE(qm::bmp::encode24(ast, &astBytes, &error)) << error;
    // Fourteen strips get a file, and some are left out on purpose, such as "0-1-J.bmp". The count
    // below then also shows that absent ones are not created.
    for (const char* name : {"0-1-S.bmp", "0-1-X.bmp", "0-1-Y.bmp", "0-1-Z.bmp", "0-2-J.bmp", "0-1-1-S.bmp",
                             "0-1-1-X.bmp", "0-1-1-Y.bmp", "0-1-1-Z.bmp", "0-1-2-S.bmp", "0-1-2-X.bmp",
                             "0-1-2-Y.bmp", "0-1-2-Z.bmp", "0-2-1-S.bmp"})
        qm::test::writeFile(qm::paths::bmpWorkDir() / name, astBytes);
    for (TTreeNode* node : {programNode(1), areaNode(1, 2), programNode(2), areaNode(1, 1)}) {
        SCOPED_TRACE(node->Text());
        // Each round starts from program 1, and its drawing is over before the file times are set.
        press(programNode(1));
        // A day back is far more than any coarseness of file times, so a single write during the
        // press is sure to show.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
        const std::vector<fs::path> files = stripFiles();
        ASSERT_EQ(files.size(), 14u);
        for (const fs::path& file : files)
            fs::last_write_time(file, old);

        // Content and time are both needed: the content alone would also be right if a strip had
        // been drawn over and then reset.
        press(node);
        for (const fs::path& file : files) {
            EXPECT_EQ(qm::bmp::read(file, &error), ast) << file << " " << error;
            EXPECT_EQ(fs::last_write_time(file), old) << file << " written again";
        }
    }
}

// What a cell shows: its picture's pixels and whether it has one.
struct CellView {
    QImage picture;
    int dataflag = 0;
    // Comparison goes through QImage and so by pixels; two cells without a picture are equal.
    bool operator==(const CellView&) const = default;
};

TEST_F(TreeClick, AProgramShownAgainRendersOnlyTheAreasThatChanged)
{
    qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    // The time is shared with the function handed to the locale object. That object is a single
    // instance outliving the test, so a reference to a local variable could be left dangling.
    const auto now = std::make_shared<qm::CivilDateTime>(qm::CivilDateTime{{2024, 3, 1}, 9, 30, 15});
    locale.now = [now] { return *now; };
    // Two texts and a digital clock before the last text, which the click
    // renders in full as its current cell whatever was kept.
    build({{1, 2, 8, 1}, {1}});
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.AreaText[1] = G("欢迎光临");
    j.AreaText[2] = G("新年快乐");
    j.AreaText[4] = G("本店");
    const auto page = [](int a) { return qm::paths::bmpWorkDir() / ("0-1-" + std::to_string(a) + ".bmp"); };
    const auto views = [&] {
        std::vector<CellView> out;
        for (TCellBmp* cell : cells())
            out.push_back({cell->Picture().image(), cell->dataflag()});
        return out;
    };
    // Counts the writes to the pages of areas 1 to 3. The fourth is left out because it is the
    // current cell and is rendered at every press.
    const auto writes = [&] {
        std::vector<std::uint64_t> out;
        for (int a = 1; a <= 3; ++a)
            out.push_back(qm::workbmp::writesTo(page(a)));
        return out;
    };

    press(programNode(1));
    const std::vector<CellView> first = views();
    ASSERT_EQ(first.size(), 4u);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].dataflag, 1) << "cell " << i + 1 << " has a thumbnail";
    press(programNode(2));

    // Nothing changed: the same pictures, no page written again.
    std::vector<std::uint64_t> before = writes();
    press(programNode(1));
    EXPECT_EQ(views(), first);
    EXPECT_EQ(writes(), before);

    // A record changed, a page replaced behind the program's back, the clock
    // a second on: those areas alone are rendered again.
    j.AreaText[1] = G("暂停营业");
    // The file changes while the record stays the same, so the picture kept for area 2 can only be
    // found stale by looking at its page.
    qm::test::writeFile(page(2), "BM stale");
    now->second += 1;
    press(programNode(2));
    before = writes();
    press(programNode(1));
    const std::vector<std::uint64_t> after = writes();
    // One more write each, so an area that changed is rendered once and not twice during the
    // press.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(after[i], before[i] + 1) << "area " << i + 1 << " rendered again";
    const std::vector<CellView> changed = views();
    EXPECT_NE(changed[0], first[0]) << "the new text shows";
    // Only the page of area 2 was damaged, and its text is as before, so the new rendering has to
    // equal the first.
    EXPECT_EQ(changed[1], first[1]);
    std::string error;
    EXPECT_FALSE(qm::bmp::read(page(2), &error).isNull()) << "the page is a picture again " << error;

    // Shown again unchanged: kept, and the same as rendered.
    press(programNode(2));
    before = writes();
    press(programNode(1));
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(views(), changed);
}

TEST_F(TreeClick, AnAreaNodeShowsEveryCellAsClickingItsProgramDoes)
{
    qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    locale.now = [] { return qm::CivilDateTime{{2024, 3, 1}, 9, 30, 15}; };
    // A multi-line text, a single-line text, a digital clock and an empty
    // single-line text (its cell shows its caption), then a second program
    // to click away to.
    build({{1, 2, 8, 2}, {1}});
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.AreaText[1] = G("欢迎光临\r\n新年快乐");
    j.AreaText[2] = G("本店今日特价");
    // Keyed by caption and not by place, because pressing an area brings its cell to the front and
    // so changes the order of the cells.
    const auto views = [&] {
        std::map<std::string, CellView> out;
        for (TCellBmp* cell : cells())
            out[cell->Caption()] = {cell->Picture().image(), cell->dataflag()};
        return out;
    };

    press(programNode(1));
    const std::map<std::string, CellView> shown = views();
    ASSERT_EQ(shown.size(), 4u);
    for (int a = 1; a <= 4; ++a) {
        const CellView& view = shown.at(j.AreaName[a]);
        // Only the empty area 4 has flag 0 and no picture; the others have both.
        EXPECT_EQ(view.dataflag, a == 4 ? 0 : 1) << qm::gbk::toUtf8(j.AreaName[a]);
        EXPECT_EQ(view.picture.isNull(), a == 4) << qm::gbk::toUtf8(j.AreaName[a]);
    }

    // Reached from the program, from another program and from other areas:
    // the clicked area's cell is in front and current, and every cell shows
    // what clicking the program showed.
    const struct {
        TTreeNode* before;
        int area;
    } clicks[] = {{programNode(1), 1}, {programNode(2), 2}, {areaNode(1, 1), 3}, {areaNode(1, 3), 1}, {screenNode(), 2}};
    for (const auto& c : clicks) {
        press(c.before);
        press(areaNode(1, c.area));
        SCOPED_TRACE(qm::gbk::toUtf8(areaNode(1, c.area)->Text()));
        ASSERT_TRUE(CurCell);
        EXPECT_EQ(CurCell->Caption(), j.AreaName[c.area]);
        // The cells are listed from back to front, so the last one lies on top.
        EXPECT_EQ(cells().back(), CurCell.data()) << "the clicked area's cell is in front";
        const std::map<std::string, CellView> now = views();
        ASSERT_EQ(now.size(), shown.size());
        for (const auto& [caption, view] : shown) {
            ASSERT_EQ(now.count(caption), 1u) << qm::gbk::toUtf8(caption);
            EXPECT_EQ(now.at(caption).dataflag, view.dataflag) << qm::gbk::toUtf8(caption);
            EXPECT_TRUE(now.at(caption).picture == view.picture) << qm::gbk::toUtf8(caption) << " shows another picture";
        }
    }
}

TEST_F(TreeClick, ASubtitleIsRenderedAgainWhenTheFileItStartsFromAppears)
{
    // Without a document the subtitle starts from the template; the text
    // after it is the current cell, rendered in full at every click.
    build({{3, 1}, {1}});
    const fs::path page = qm::paths::bmpWorkDir() / "0-1-1.bmp";
    press(programNode(1));
    press(programNode(2));
    std::uint64_t before = qm::workbmp::writesTo(page);
    press(programNode(1));
    EXPECT_EQ(qm::workbmp::writesTo(page), before) << "nothing changed";

    // The content is no document on purpose: that the file has appeared is enough for a new
    // rendering.
    qm::test::writeFile(fs::path(DocumentsDir) / "VMUntitled.vmf", "not yet a document");
    press(programNode(2));
    // The count is taken again after leaving, so that the one extra write belongs to the return.
    before = qm::workbmp::writesTo(page);
    press(programNode(1));
    EXPECT_EQ(qm::workbmp::writesTo(page), before + 1) << "the template is there now";
}

TEST_F(TreeClick, AnEditInOneProgramShowsAfterClickingAwayAndBack)
{
    build({{1, 2}, {1}});
    ScreenProps[0].Programs[1].AreaText[1] = G("欢迎光临");
    press(programNode(1));
    const QImage old = cells()[0]->Picture().image();
    ASSERT_FALSE(old.isNull());
    press(programNode(2));
    // The edit box works on the current area, so area 1 has to be selected before text is put into
    // it.
    press(areaNode(1, 1));
    ASSERT_EQ(CurAreaNo, 1);
    f().textPanel->WB_M_WB->setText(G("今日特价"));
    // The edit reaches the record at once, without leaving the area. If it did not, the comparison
    // of pictures below would prove nothing.
    ASSERT_EQ(ScreenProps[0].Programs[1].AreaText[1], G("今日特价"));

    press(programNode(2));
    press(programNode(1));
    ASSERT_EQ(cells().size(), 2u);
    const QImage shown = cells()[0]->Picture().image();
    EXPECT_NE(shown, old) << "the edited text shows";

    // What a rendering from scratch shows (its page gone, nothing is kept).
    fs::remove(qm::paths::bmpWorkDir() / "0-1-1.bmp");
    // With the page gone the cell has to be drawn anew. Equal pictures then show that the one
    // displayed after the edit was complete.
    press(programNode(2));
    press(programNode(1));
    EXPECT_EQ(cells()[0]->Picture().image(), shown);
}

TEST_F(TreeClick, AnUnreadableDateStopsTheClickButNotItsLastStep)
{
    const QImage ast = writeNeutralPicture();
    build({{1}});
    ScreenProps[0].Programs[1].StartDate = "bogus";
    // A width that the background does not have, so that equal widths at the end are the work of
    // the press.
    f().screenPanel->Image1->setWidth(5);
    qm::test::writeFile(qm::paths::bmpWorkDir() / "0-1-J.bmp", "BM stale");

    pressRow(programNode(1));

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
    EXPECT_NE(dialogs.boxes()[0].request.text.find("bogus"), std::string::npos);
    EXPECT_EQ(f().docks->RzCheckTree1->Selected(), nullptr) << "nothing was selected before";
    std::string error;
    EXPECT_EQ(qm::bmp::read(qm::paths::bmpWorkDir() / "0-1-J.bmp", &error), ast) << "the reset still ran " << error;
    EXPECT_EQ(f().screenPanel->Image1->Width(), f().screenPanel->mainImage->Width()) << "the work image still took the background's size";
}

TEST_F(TreeClick, ARefusedDateLeavesThePanelOnTheProgramItShows)
{
    build({{1}, {1}});
    TjiemuProp& timed = ScreenProps[0].Programs[1];
    TjiemuProp& refused = ScreenProps[0].Programs[2];
    // The two programs differ in their play seconds so that the panel tells which one it shows: 30
    // gives play mode 1 and the value 30, while 0 would give mode 0.
    timed.PlaySeconds = 30;
    refused.PlaySeconds = 0;
    // The date would be valid without the line end. The message has to show that end as visible
    // characters, on one line.
    refused.EndDate = "2030-1-1\r\n";
    press(programNode(1));
    ASSERT_EQ(f().programPanel->JM_BFFS->ItemIndex(), 1);
    ASSERT_EQ(f().programPanel->JM_BF_DCBF->Value(), 30);
    // Clears the boxes so far, so that the single one expected below comes from the refused press.
    dialogs.clear();

    pressRow(programNode(2));

    ASSERT_EQ(dialogs.boxes().size(), 1u) << qm::test::texts(dialogs.boxTexts());
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
    // In the download's words, the value on one line.
    EXPECT_EQ(qm::gbk::toUtf8(dialogs.boxes()[0].request.text), "显示屏1 节目2：结束日期“2030-1-1\\r\\n”不是有效的日期");
    // Tree, current program, cells and panel all still show program 1.
    EXPECT_EQ(f().docks->RzCheckTree1->Selected(), programNode(1));
    EXPECT_EQ(CurTreeNode, programNode(1));
    // A refused press must leave the current program as it was. Edits go to the current program,
    // so if it moved while the panel stayed, typing would change the wrong record.
    EXPECT_EQ(CurProgramNo, 1);
    EXPECT_TRUE(f().programPanel->JM_Panel->Visible());
    EXPECT_EQ(f().programPanel->JM_BFFS->ItemIndex(), 1);
    EXPECT_EQ(f().programPanel->JM_BF_DCBF->Value(), 30);
    for (TCellBmp* cell : cells())
        EXPECT_EQ(cell->Caption(), timed.AreaName[1]);

    // What the operator types lands on the program the panel shows.
    typeNumber(f().programPanel->JM_BF_DCBF, "45");
    EXPECT_EQ(timed.PlaySeconds, 45);
    EXPECT_EQ(refused.PlaySeconds, 0);
    // The refused text stays in the record exactly as it was, neither trimmed nor given another
    // separator.
    EXPECT_EQ(refused.EndDate, "2030-1-1\r\n");
}

// After the window changes project (Open, New, a language), what it shows.
class ProjectChange : public TreeFixture {
protected:
    void clickToolbarItem(QAction* item) { qm::test::clickToolbarItem(f().menus->TBXToolbar1, item); }
};

TEST_F(ProjectChange, ThePanelsShowTheTreesSelectionAndNoEditReachesAnArea)
{
    // An animation and a text area, each with its panel's position edit.
    const std::vector<int> types = {7, 1};
    build({types});
    const fs::path other = root() / "ProjectFiles" / "南门工程.vmp";
    {
        // Another project with the same areas placed elsewhere.
        TjiemuProp& p = ScreenProps[0].Programs[1];
        // The other project places its areas at 96 and 136 while this one has them at 0 and 40, so
        // the two cannot be mistaken for each other.
        for (int a = 1; a <= 2; ++a)
            p.AreaX[a] = 96 + 40 * (a - 1);
        ProjectTree = {};
        // The project's name is held across the save and put back, so that writing the second file
        // does not turn this project into it.
        const std::string kept = ProjectFileName;
        ASSERT_TRUE(SaveProjectfile(other.string()).ok);
        ProjectFileName = kept;
        for (int a = 1; a <= 2; ++a)
            p.AreaX[a] = 40 * (a - 1);
    }
    struct Case {
        const char* what;
        std::function<void()> change;
        bool areasKept;   // the new project holds the areas
    };
    // The file answer has to be given before the click, because the dialog asks for it while the
    // click is still running. New and the change of language leave a project without areas, Open
    // one with two.
    const Case cases[] = {
        {"Open", [&] { dialogs.answerFile(other.string()); clickToolbarItem(f().menus->TBXItem48); }, true},
        {"New", [&] { clickToolbarItem(f().menus->TBXItem39); }, false},
        {"a language",
         [&] {
             qm::test::clickMenuItem(f().menus->TBXSubmenuItem40, f().menus->TBXItem93);
             EXPECT_TRUE(f().menus->TBXItem93->Checked());
         },
         false},
    };
    // In the order of the areas built above: the animation's position edit for area 1, the text's
    // for area 2.
    qm::TSpinEdit* const positionEdits[] = {f().mediaPanels->DH_SP_X, f().placement->SP_X};
    for (const Case& c : cases) {
        for (int a = 1; a <= 2; ++a) {
            SCOPED_TRACE(std::string(c.what) + " after area " + std::to_string(a));
            dialogs.clear();
            // Each round loads the project afresh, because the change made in the round before has
            // replaced it.
            ASSERT_TRUE(LoadProjectfile(other.string()).ok());
            f().docks->RzCheckTree1->Items().clear();
            f().showProjectTree();
            // All branches are opened so that the area nodes have rows to press.
            f().docks->RzCheckTree1->FullExpand();
            press(areaNode(1, a));
            qm::TSpinEdit* edit = positionEdits[a - 1];
            ASSERT_TRUE(edit->isVisible()) << "the area's panel shows its position";

            c.change();
            EXPECT_TRUE(dialogs.boxes().empty()) << qm::test::texts(dialogs.boxTexts());

            // The tree selects the screen: no property panel shows.
            EXPECT_EQ(f().docks->RzCheckTree1->Selected(), screenNode());
            EXPECT_FALSE(f().docks->Panel1->Visible());
            EXPECT_FALSE(edit->isVisible());
            // Keys reaching the edit anyway move no area.
            const TjiemuProp before = ScreenProps[0].Programs[1];
            typeNumber(edit, "8");
            const TjiemuProp& after = ScreenProps[0].Programs[1];
            // Without areas the loop below has nothing to compare, so the count alone has to show
            // that typing created none.
            EXPECT_EQ(after.AreaCount, c.areasKept ? 2 : 0);
            for (int n = 1; n <= after.AreaCount; ++n)
                EXPECT_EQ(after.AreaX[n], before.AreaX[n]) << "area " << n;
        }
    }
}

} // namespace
