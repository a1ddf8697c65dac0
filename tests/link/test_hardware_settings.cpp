// The hardware settings rules without a window: list sizes by language and
// family, the LEDs a list entry stands for, board polarities, the name of an
// added screen, removing a screen record, passwords and the found card a
// send takes its address from.

#include <gtest/gtest.h>

#include "link/hardware_settings.h"
#include "link_fixture.h"
#include "model/globals.h"
#include "platform/gbk.h"

namespace {

namespace hw = qm::link::hw;

// Fixture for every case below. googletest builds a new fixture object for each test, so the
// set-up runs again before each body.
class HardwareRules : public qm::link::testing::LinkTest {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the base set-up has to be called by hand;
        // the constant tables are filled after it and before any rule is asked.
        LinkTest::SetUp();
        fillConstantTables();
    }
};

// The moment matters as much as the language: language 3 with family 2 gives 9 boards and 3 modes
// for Show, but 10 boards and 6 modes for TreeSelect.
TEST_F(HardwareRules, ListsFollowLanguageFamilyAndMoment)
{
    struct Row {
        int language, family;
        hw::ListMoment moment;
        std::size_t colours, boards, modes;
        const char* board6;
        const char* lastMode;
    };
    const Row rows[] = {
        {1, 0, hw::ListMoment::Show, 2, 9, 6, "12接口8扫P10(不常用，公交车屛)", "WIFI网络"},
        {1, 2, hw::ListMoment::TreeSelect, 4, 10, 6, "12接口8扫P10(不常用，24点阵公交车屛)", "Wifi网络"},
        {2, 1, hw::ListMoment::Show, 4, 9, 6, "12介面8掃P10(公交車)", "WIFI網络"},
        {3, 2, hw::ListMoment::Show, 4, 9, 3, "1/8 Scan 12 Interface(24Point P10)", "GPRS"},
        {3, 2, hw::ListMoment::TreeSelect, 4, 10, 6, "12 Interface 8 Sweep Uint in P10", "Wifi Com"},
    };
    for (const Row& r : rows) {
        // The trace packs two digits, so 32 means language 3, family 2. The moment is not in it.
        SCOPED_TRACE(r.language * 10 + r.family);
        const hw::SettingsLists l = hw::settingsLists(r.language, r.family, r.moment);
        EXPECT_EQ(l.colours.size(), r.colours);
        EXPECT_EQ(l.boards.size(), r.boards);
        EXPECT_EQ(l.boards[6], G(r.board6));
        EXPECT_EQ(l.modes.size(), r.modes);
        EXPECT_EQ(l.modes.back(), G(r.lastMode));
        // A wrong length ends the test here, before the fixed indexes up to 95 and 319 are read
        // further down.
        ASSERT_EQ(l.heights.size(), 96u);
        ASSERT_EQ(l.widths.size(), 320u);
        EXPECT_EQ(l.addresses.size(), 129u);
        EXPECT_EQ(l.usbCodes.size(), 37u);
    }
    // Each size list has two parts. Heights 0 to 31 count boards and 32 to 95 give dots, from 8 to
    // 512 in steps of 8: (95 - 31) * 8 = 512. Widths 0 to 63 count boards and 64 to 319 give dots
    // in steps of 16: (319 - 63) * 16 = 4096. The last address entry, 128, stands for all cards.
    const hw::SettingsLists l = hw::settingsLists(1, 1, hw::ListMoment::Show);
    EXPECT_EQ(l.heights[0], G("1块单元板"));
    EXPECT_EQ(l.heights[32], G("8点高"));
    EXPECT_EQ(l.heights[95], G("512点高"));
    EXPECT_EQ(l.widths[63], G("64块单元板"));
    EXPECT_EQ(l.widths[319], G("4096点长"));
    EXPECT_EQ(l.addresses[128], G("所有卡"));
    // Code and index must map both ways; 36 is the last of the 37 entries.
    EXPECT_EQ(hw::usbCodeOf(l, 0), "0000");
    EXPECT_EQ(hw::usbCodeOf(l, 36), "Z6MF");
    EXPECT_EQ(hw::usbCodeIndex(l, "0000"), 0);
    EXPECT_EQ(hw::usbCodeIndex(l, "A9QD"), 11);
}

TEST_F(HardwareRules, SizeOfAnEntryByBoardType)
{
    struct Row {
        bool height;
        int index, board;
        // Empty means the entry has no size, which is kept apart from any number of dots.
        std::optional<int> dots;
    };
    // A board entry stands for (index + 1) boards times the board's own size, so height entry 31
    // on board 6 is 32 * 24 = 768. A dot entry ignores the board, which is why board 9 has a
    // height at 32 but none at 0. Indexes 96 and -1 lie just outside the height list.
    const Row rows[] = {
        {false, 3, 3, 256},          // four boards of 64
        {true, 1, 0, 64},            // two boards of 32
        {true, 32, 4, 8},            // the first size entry, whatever the board
        {true, 32, 9, 8},
        {true, 95, 0, 512},
        {false, 64, 6, 16},
        {false, 319, 2, 4096},
        {true, 31, 6, 24 * 32},
        {true, 0, 9, std::nullopt},  // the extended board has no board size
        {false, 63, 9, std::nullopt},
        {true, 96, 0, std::nullopt},
        {false, -1, 0, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.index) + "/" + std::to_string(r.board));
        EXPECT_EQ(r.height ? hw::heightDotsOf(r.index, r.board) : hw::widthDotsOf(r.index, r.board), r.dots);
    }
}

TEST_F(HardwareRules, BoardPolarities)
{
    // Indexed by board type, each pair being data, then oe. Types 1 to 4 hold 1 and 0 while type 8
    // holds 0 and 1, so swapped fields would show.
    const int expected[10][2] = {{1, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 1}, {0, 0}};
    for (int t = 0; t < 10; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(hw::boardPolarity(t).data, expected[t][0]);
        EXPECT_EQ(hw::boardPolarity(t).oe, expected[t][1]);
    }
}

TEST_F(HardwareRules, AddedScreenName)
{
    struct Row {
        std::vector<const char*> roots;
        const char* name;
    };
    // The results follow the last root that carries a number, not the highest: 3 then 1 gives 2.
    // Roots without a number are passed over, and with none at all the name starts at 1. A taken
    // name is stepped past, so 128 leads to 129 and then 130.
    const Row rows[] = {
        {{"1-显示屏", "3-显示屏"}, "4-显示屏"},
        {{"3-显示屏", "1-显示屏"}, "2-显示屏"},
        {{"1-显示屏", "2-显示屏", "2-显示屏x"}, "3-显示屏"},
        {{"1-Screen"}, "1-显示屏"},
        {{"2-显示屏", "1-Screen"}, "3-显示屏"},
        {{"1-显示屏", "128-显示屏", "129-显示屏"}, "130-显示屏"},   // 129 is no number; its name is taken
        {{"1-显示屏", "2-显示屏", "1-显示屏"}, "3-显示屏"},           // a taken name moves on
    };
    for (const Row& r : rows) {
        std::vector<std::string> roots;
        for (const char* t : r.roots)
            roots.push_back(G(t));
        SCOPED_TRACE(roots.size());
        EXPECT_EQ(hw::addedScreenName(roots), G(r.name));
    }
    // A name a screen record holds is taken too.
    EXPECT_EQ(hw::addedScreenName({G("1-显示屏")}, {G("东门屏"), G("2-显示屏")}), G("3-显示屏"));
    // The digits must be present and have no leading zero, so 12 is read but 012 is not.
    EXPECT_EQ(hw::screenNumberOf(G("12-显示屏")), 12);
    EXPECT_EQ(hw::screenNumberOf(G("012-显示屏")), std::nullopt);
    EXPECT_EQ(hw::screenNumberOf(G("-显示屏")), std::nullopt);
}

TEST_F(HardwareRules, RemovingAScreenMovesTheLaterOnesDown)
{
    // Every record gets its own width and colour type, so the checks after the removal can tell
    // which record landed in which slot.
    resizeScreens(3);
    for (int s = 1; s <= 3; ++s) {
        ScreenProps[static_cast<std::size_t>(s - 1)].ScreenName = std::to_string(s) + G("-显示屏");
        ScreenProps[static_cast<std::size_t>(s - 1)].WidthDots = 100 * s;
        ScreenProps[static_cast<std::size_t>(s - 1)].ColorType = s;   // a field the copy routine leaves out
    }
    // Screen numbers start at 1 and vector indexes at 0: removing screen 2 brings the third record
    // to index 1. It keeps its name, as nothing is renumbered.
    ASSERT_TRUE(hw::removeScreenRecord(2));
    ASSERT_EQ(ScreenCount, 2);
    ASSERT_EQ(ScreenProps.size(), 2u);
    EXPECT_EQ(ScreenProps[1].ScreenName, G("3-显示屏"));
    EXPECT_EQ(ScreenProps[1].WidthDots, 300);
    EXPECT_EQ(ScreenProps[1].ColorType, 3);
    // With two screens left, 0 and 3 are the nearest numbers outside the range; a refusal must
    // leave the count alone.
    for (const int k : {0, 3}) {
        EXPECT_FALSE(hw::removeScreenRecord(k));
        EXPECT_EQ(ScreenCount, 2);
    }
    ASSERT_TRUE(hw::removeScreenRecord(1));
    EXPECT_FALSE(hw::removeScreenRecord(1));   // the last screen stays
    EXPECT_EQ(ScreenCount, 1);
}

TEST_F(HardwareRules, PasswordsCompareExactly)
{
    struct Row {
        const char* entry;
        const char* stored;
        bool accepted;
    };
    // Case, a trailing space and a missing last character each cause a refusal. An empty stored
    // password accepts only an empty entry; it does not let everything through.
    const Row rows[] = {
        {"735", "735", true}, {"", "", true},     {"735", "", false}, {"", "735", false},
        {"Abc", "abc", false}, {"735 ", "735", false}, {"73", "735", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.entry) + "|" + r.stored);
        EXPECT_EQ(hw::passwordAccepted(r.entry, r.stored), r.accepted);
    }
    // Two different passwords show that the project's password is read from the first screen.
    resizeScreens(2);
    ScreenProps[0].Password = "a";
    ScreenProps[1].Password = "b";
    EXPECT_EQ(hw::settingsPasswordOfProject(), "a");
    // One call must change the global settings password and, in every screen record, both the
    // password and the user name.
    hw::applyPasswordToAllScreens("x", G("匿名"));
    EXPECT_EQ(SettingsPassword, "x");
    for (const TxianshipingProp& s : ScreenProps) {
        EXPECT_EQ(s.Password, "x");
        EXPECT_EQ(s.UserNameText, G("匿名"));
    }
}

TEST_F(HardwareRules, PickedFoundCard)
{
    // The last address byte is the array index plus 1, so it equals the list entry that picks the
    // card.
    std::array<Tit, 3> cards{};
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i].Ip = {10, 0, 0, static_cast<std::uint8_t>(i + 1)};
    using Ip = std::array<std::uint8_t, 4>;
    struct Row {
        int index, found;
        std::optional<Ip> ip;
    };
    // The found count sets the limit, not the array: entry 3 with 2 found gives nothing although
    // the third slot is filled.
    const Row rows[] = {
        {1, 3, Ip{10, 0, 0, 1}},   // entry k is card k
        {3, 3, Ip{10, 0, 0, 3}},
        {0, 1, Ip{10, 0, 0, 1}},   // every card, and there is one
        {0, 3, std::nullopt},      // every card: no single address
        {1, 0, std::nullopt},      // nothing found
        {0, 0, std::nullopt},
        {3, 2, std::nullopt},      // no such card
        {-1, 2, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.index) + "/" + std::to_string(r.found));
        EXPECT_EQ(hw::pickedCardIp(r.index, cards, r.found), r.ip);
    }
}

} // namespace
