// The group file of multi-screen mode and the screen list: the end of a
// search, check states, send targets, the list editors' reading and writing,
// and names reported by cards that must not break the file.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "groups/group_file.h"
#include "groups/screen_list_file.h"
#include "model/globals.h"
#include "model/stored_names.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace qm::groups;

class GroupFileTest : public qm::test::ModelFixture {
protected:
    fs::path groupIni() const { return root() / "SystemFiles" / "LedGroup.ini"; }

    // Groups 1..n of the list; `inUse` per group.
    void writeGroups(const std::vector<std::pair<std::string, bool>>& groups)
    {
        qm::IniFile ini(groupIni());
        std::vector<ListItem> items;
        for (const auto& [name, use] : groups)
            items.push_back({name, use});
        ASSERT_TRUE(writeGroupList(ini, items));
    }

    static Tit card(const std::string& group, const std::string& name)
    {
        Tit t;
        t.GroupName = group;
        t.CardName = name;
        return t;
    }
};

TEST_F(GroupFileTest, EndOfSearchSortsCardsIntoTheGroupsInUse)
{
    writeGroups({{G("一楼大厅"), true}, {G("停用的群"), false}, {G("二楼走廊"), true}});
    {
        qm::IniFile ini(groupIni());
        ini.writeInteger(G("大厅东屏"), "checkbox", 1);
        ini.writeInteger(G("大厅西屏"), "checkbox", 1);
        // Left from an earlier search: counts start again from zero.
        ini.writeInteger(G("一楼大厅"), "GroupDisplayCount", 7);
    }
    const std::vector<Tit> cards = {card(G("一楼大厅"), G("大厅东屏")), card(G("停用的群"), G("仓库屏")),
                                    card(G("一楼大厅"), G("大厅南屏")), card(G("一楼大厅"), G("大厅西屏")),
                                    card(G("没有这个群"), G("孤屏"))};
    qm::IniFile ini(groupIni());
    const SearchEnd end = endOfSearch(ini, cards, static_cast<int>(cards.size()));

    EXPECT_EQ(end.cardCount, 5);
    ASSERT_EQ(end.groups.size(), 2u);   // the group not in use has no node
    const TreeGroup& hall = end.groups[0];
    EXPECT_EQ(hall.name, G("一楼大厅"));
    EXPECT_EQ(hall.id, 1);
    ASSERT_EQ(hall.screens.size(), 3u);
    EXPECT_EQ(hall.screens[0].foundIndex, 0);
    EXPECT_FALSE(hall.screens[0].checked);
    EXPECT_TRUE(hall.screens[1].checked);   // new to the file: checked
    EXPECT_EQ(hall.screens[2].foundIndex, 3);
    EXPECT_TRUE(end.groups[1].screens.empty());
    EXPECT_EQ(end.groups[1].id, 3);

    const qm::IniFile check(groupIni());
    EXPECT_EQ(check.readInteger(G("一楼大厅"), "GroupDisplayCount", -1), 3);
    EXPECT_EQ(check.readInteger(G("一楼大厅"), "fsGroupDisplayCount", -1), 1);
    EXPECT_EQ(check.readInteger(G("一楼大厅"), "GroupID", -1), 1);
    EXPECT_EQ(check.readString(G("一楼大厅"), "GroupDisplay2", ""), G("大厅南屏"));
    EXPECT_EQ(check.readInteger(G("大厅南屏"), "checkbox", 0), 2);
    EXPECT_EQ(check.readInteger(G("大厅西屏"), "GroupDisplayid", -1), 3);
    EXPECT_EQ(groupState(check, G("一楼大厅")), 3);
    EXPECT_EQ(groupState(check, G("二楼走廊")), 1);   // no screens
    EXPECT_FALSE(check.sectionExists(G("孤屏")));
}

TEST_F(GroupFileTest, CheckStatesKeepTheCountsWithinTheScreens)
{
    writeGroups({{G("一楼大厅"), true}});
    std::vector<Tit> cards = {card(G("一楼大厅"), G("东屏")), card(G("一楼大厅"), G("西屏"))};
    qm::IniFile ini(groupIni());
    endOfSearch(ini, cards, 2);
    EXPECT_EQ(groupState(ini, G("一楼大厅")), 2);
    EXPECT_EQ(updateSendMode(ini, G("一楼大厅")).sendMode, 2);

    screenCheckChanged(ini, G("一楼大厅"), G("东屏"), 1);
    GroupCounts c = updateSendMode(ini, G("一楼大厅"));
    EXPECT_EQ(c.checked, 1);
    EXPECT_EQ(c.sendMode, 1);
    screenCheckChanged(ini, G("一楼大厅"), G("西屏"), 1);
    screenCheckChanged(ini, G("一楼大厅"), G("西屏"), 1);   // again: no lower than 0
    c = updateSendMode(ini, G("一楼大厅"));
    EXPECT_EQ(c.checked, 0);
    EXPECT_EQ(c.sendMode, 1);
    EXPECT_EQ(groupState(ini, G("一楼大厅")), 1);
    for (int i = 0; i < 3; ++i)   // repeated checks count once each screen
        screenCheckChanged(ini, G("一楼大厅"), G("东屏"), 2);
    screenCheckChanged(ini, G("一楼大厅"), G("西屏"), 2);
    c = updateSendMode(ini, G("一楼大厅"));
    EXPECT_EQ(c.checked, 2);
    EXPECT_EQ(c.sendMode, 2);
    EXPECT_EQ(qm::IniFile(groupIni()).readInteger(G("西屏"), "checkbox", 0), 2);
}

TEST_F(GroupFileTest, NamesFromCardsCannotBreakTheFileOrAPath)
{
    const std::string group = G("一楼]大厅");
    writeGroups({{group, true}, {G("二楼"), true}});
    const std::vector<Tit> cards = {card(group, "evil]\r\n[Group]\r\nGroupcount=99"),
                                    card(group, "../../etc/passwd"), card(G("二楼"), "a/b\\c:d")};
    qm::IniFile ini(groupIni());
    const SearchEnd end = endOfSearch(ini, cards, 3);

    const qm::IniFile check(groupIni());
    EXPECT_EQ(check.readInteger("Group", "Groupcount", 0), 2);
    EXPECT_EQ(readGroups(check)[0].name, G("一楼_大厅"));
    ASSERT_EQ(end.groups.size(), 2u);
    ASSERT_EQ(end.groups[0].screens.size(), 2u);
    for (const TreeGroup& g : end.groups)
        for (const TreeScreen& s : g.screens) {
            EXPECT_EQ(s.name.find_first_of("]/\\:\r\n"), std::string::npos) << s.name;
            EXPECT_EQ(s.name.find(".."), std::string::npos) << s.name;
            EXPECT_EQ(check.readInteger(s.name, "checkbox", 0), 2) << s.name;
        }
    EXPECT_EQ(check.readInteger(G("一楼_大厅"), "GroupDisplayCount", 0), 2);
    EXPECT_EQ(check.readInteger(G("二楼"), "GroupDisplayCount", 0), 1);

    // The send finds the same screens again under their cleaned names.
    const Targets t = checkedTargets(check, cards, 3);
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0].cards, (std::vector<int>{0, 1}));
    EXPECT_EQ(t.skipped, 0);
    EXPECT_EQ(checkedFoundCards(check, cards, 3), (std::vector<int>{0, 1, 2}));
}

TEST_F(GroupFileTest, StoredScreenIndicesAreUsedOnlyForTheCardOfThatName)
{
    writeGroups({{G("一楼大厅"), true}, {G("二楼走廊"), true}});
    std::vector<Tit> cards = {card(G("一楼大厅"), G("东屏")), card(G("一楼大厅"), G("西屏")),
                              card(G("一楼大厅"), G("南屏")), card(G("一楼大厅"), G("北屏")),
                              card(G("二楼走廊"), G("走廊屏"))};
    {
        qm::IniFile ini(groupIni());
        endOfSearch(ini, cards, 5);
        screenCheckChanged(ini, G("一楼大厅"), G("北屏"), 1);   // some screens only: one send each
        // Indices that no longer name the screen: out of range, negative, another card.
        ini.writeInteger(G("西屏"), "GroupDisplayid", 99);
        ini.writeInteger(G("南屏"), "GroupDisplayid", -3);
        ini.writeInteger(G("东屏"), "GroupDisplayid", 4);
    }
    const qm::IniFile ini(groupIni());
    const Targets t = checkedTargets(ini, cards, 5);
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_FALSE(t.groups[0].broadcast);
    EXPECT_TRUE(t.groups[0].cards.empty());
    EXPECT_EQ(t.skipped, 3);
    ASSERT_EQ(t.log.size(), 3u);
    EXPECT_NE(t.log[0].find(G("东屏")), std::string::npos);
    // The group whose screens are all checked goes by broadcast.
    EXPECT_TRUE(t.groups[1].broadcast);
    EXPECT_EQ(t.groups[1].id, 2);
    EXPECT_EQ(t.groups[1].cards, std::vector<int>{4});

    // The same file after a search that found fewer cards.
    const Targets fewer = checkedTargets(ini, cards, 4);
    EXPECT_TRUE(fewer.groups[1].cards.empty());
}

TEST_F(GroupFileTest, CountsFromTheFileAndTheFoundCardsAreBounded)
{
    // FoundCards never holds more than its 2,501 slots, whatever the count says.
    std::vector<Tit> cards(static_cast<std::size_t>(kFoundCardSlots), card(G("其他群"), G("屏")));
    cards.back() = card(G("一楼大厅"), G("最后的屏"));
    EXPECT_EQ(usableCardCount(cards, 5000), kFoundCardSlots);
    EXPECT_EQ(usableCardCount(cards, -4), 0);
    EXPECT_EQ(usableCardCount(std::span<const Tit>(cards).first(3), 5000), 3);

    writeGroups({{G("一楼大厅"), true}});
    qm::IniFile ini(groupIni());
    const SearchEnd end = endOfSearch(ini, cards, 5000);
    EXPECT_EQ(end.cardCount, kFoundCardSlots);
    ASSERT_EQ(end.groups.size(), 1u);
    ASSERT_EQ(end.groups[0].screens.size(), 1u);
    EXPECT_EQ(end.groups[0].screens[0].foundIndex, kFoundCardSlots - 1);

    // Counts written by hand: loops stay within what a group can hold.
    ini.writeInteger(G("一楼大厅"), "GroupDisplayCount", 2147483647);
    ini.writeInteger(G("一楼大厅"), "fsGroupDisplayCount", 2147483647);
    const Targets t = checkedTargets(ini, cards, 5000);
    ASSERT_EQ(t.groups.size(), 1u);
    EXPECT_EQ(t.groups[0].screens, kMaxFoundCards);
    EXPECT_EQ(t.groups[0].cards, std::vector<int>{kFoundCardSlots - 1});
    ini.writeInteger("Group", "Groupcount", 2147483647);
    EXPECT_EQ(static_cast<int>(readGroups(ini).size()), kMaxGroups);
}

TEST_F(GroupFileTest, AFullTableOfCardsInOneGroupKeepsEveryScreenInOrder)
{
    // Every slot of FoundCards in one group, every third screen stored unchecked.
    writeGroups({{G("一楼大厅"), true}, {G("二楼"), true}});
    std::vector<Tit> cards;
    for (int i = 0; i < kFoundCardSlots; ++i)
        cards.push_back(card(G("一楼大厅"), G("大厅屏") + std::to_string(i)));
    {
        qm::IniFile ini(groupIni());
        ini.beginUpdate();
        for (int i = 0; i < kFoundCardSlots; i += 3)
            ini.writeInteger(G("大厅屏") + std::to_string(i), "checkbox", 1);
        ASSERT_TRUE(ini.endUpdate());
    }
    qm::IniFile ini(groupIni());
    const SearchEnd end = endOfSearch(ini, cards, kFoundCardSlots);
    ASSERT_EQ(end.groups.size(), 2u);
    EXPECT_TRUE(end.groups[1].screens.empty());
    ASSERT_EQ(end.groups[0].screens.size(), static_cast<std::size_t>(kFoundCardSlots));
    for (int i = 0; i < kFoundCardSlots; ++i) {
        const TreeScreen& s = end.groups[0].screens[static_cast<std::size_t>(i)];
        ASSERT_EQ(s.foundIndex, i);
        ASSERT_EQ(s.name, G("大厅屏") + std::to_string(i));
        ASSERT_EQ(s.checked, i % 3 != 0) << i;
    }
    const qm::IniFile check(groupIni());
    const std::string hall = G("一楼大厅");
    const int unchecked = (kFoundCardSlots + 2) / 3;
    EXPECT_EQ(check.readInteger(hall, "GroupDisplayCount", 0), kFoundCardSlots);
    EXPECT_EQ(check.readInteger(hall, "fsGroupDisplayCount", 0), kFoundCardSlots - unchecked);
    for (int k = 1; k <= kFoundCardSlots; ++k)
        ASSERT_EQ(check.readString(hall, "GroupDisplay" + std::to_string(k), ""),
                  G("大厅屏") + std::to_string(k - 1)) << k;
    EXPECT_EQ(check.readInteger(G("大厅屏2500"), "GroupDisplayid", -1), 2500);
    EXPECT_EQ(check.readInteger(G("大厅屏2"), "checkbox", 0), 2);
    EXPECT_EQ(check.readInteger(G("大厅屏3"), "checkbox", 0), 1);
    EXPECT_EQ(check.readInteger(G("二楼"), "GroupDisplayCount", -1), 0);
    EXPECT_EQ(groupState(check, hall), 3);
}

TEST_F(GroupFileTest, AGroupListedTwiceGetsEachCardOnBothNodes)
{
    // The list editor refuses a second group of the same name, but a file
    // written elsewhere may hold one: each node gets the card, and the one
    // section counts it twice.
    writeGroups({{G("一楼大厅"), true}, {G("二楼"), true}, {G("一楼大厅"), true}});
    const std::vector<Tit> cards = {card(G("一楼大厅"), G("东屏")), card(G("二楼"), G("楼梯屏")),
                                    card(G("一楼大厅"), G("西屏"))};
    qm::IniFile ini(groupIni());
    const SearchEnd end = endOfSearch(ini, cards, 3);
    ASSERT_EQ(end.groups.size(), 3u);
    for (const std::size_t g : {0u, 2u}) {
        ASSERT_EQ(end.groups[g].screens.size(), 2u) << g;
        EXPECT_EQ(end.groups[g].screens[1].foundIndex, 2) << g;
    }
    EXPECT_EQ(end.groups[1].screens.size(), 1u);
    const qm::IniFile check(groupIni());
    EXPECT_EQ(check.readInteger(G("一楼大厅"), "GroupDisplayCount", 0), 4);
    EXPECT_EQ(check.readInteger(G("一楼大厅"), "fsGroupDisplayCount", 0), 4);
    EXPECT_EQ(check.readString(G("一楼大厅"), "GroupDisplay2", ""), G("东屏"));
    EXPECT_EQ(check.readString(G("一楼大厅"), "GroupDisplay3", ""), G("西屏"));
}

// Cards whose names one screen section keeps ("1/F大厅" and "1_F大厅", "A1"
// and "a1", the same name twice), in one group or in two: the section's
// index would name one card for both, so neither joins a group, and both
// are named. The other cards join as before.
TEST_F(GroupFileTest, CardsOneSectionCannotTellApartJoinNoGroup)
{
    struct Case {
        const char* first;
        const char* second;
        const char* secondGroup;
    } cases[] = {{"1/F大厅", "1_F大厅", "南门"}, {"A1屏", "a1屏", "南门"}, {"东屏", "东屏", "东门"},
                 {"1/F大厅", "1:F大厅", "东门"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        fs::remove(groupIni());
        writeGroups({{G("东门"), true}, {G("南门"), true}});
        const std::vector<Tit> cards = {card(G("东门"), G(c.first)), card(G("南门"), G("南屏")),
                                        card(G(c.secondGroup), G(c.second)), card(G("东门"), G("北屏"))};
        qm::IniFile ini(groupIni());
        const SearchEnd end = endOfSearch(ini, cards, 4);
        ASSERT_EQ(end.groups.size(), 2u);
        ASSERT_EQ(end.groups[0].screens.size(), 1u);
        EXPECT_EQ(end.groups[0].screens[0].name, G("北屏"));
        ASSERT_EQ(end.groups[1].screens.size(), 1u);
        EXPECT_EQ(end.groups[1].screens[0].name, G("南屏"));
        ASSERT_EQ(end.clashes.size(), 1u);
        for (const char* named : {c.first, c.second, "东门", c.secondGroup})
            EXPECT_NE(end.clashes[0].find(G(named)), std::string::npos) << qm::gbk::toUtf8(end.clashes[0]);
        const qm::IniFile check(groupIni());
        EXPECT_FALSE(check.valueExists(qm::cleanStoredName(G(c.first)), "GroupDisplayid"));
        EXPECT_EQ(check.readInteger(G("东门"), "GroupDisplayCount", -1), 1);

        // A file an earlier search wrote with the screen in both groups:
        // the send reaches neither card and names both.
        for (const char* group : {"东门", "南门"}) {
            ini.writeInteger(G(group), "GroupDisplayCount", 2);
            ini.writeInteger(G(group), "fsGroupDisplayCount", 2);
            ini.writeString(G(group), "GroupDisplay2", qm::cleanStoredName(G(c.first)));
        }
        ini.writeInteger(qm::cleanStoredName(G(c.first)), "GroupDisplayid", 2);
        ini.writeInteger(qm::cleanStoredName(G(c.first)), "checkbox", 2);
        const Targets t = checkedTargets(ini, cards, 4);
        ASSERT_EQ(t.groups.size(), 2u);
        EXPECT_EQ(t.groups[0].cards, std::vector<int>{3});
        EXPECT_EQ(t.groups[1].cards, std::vector<int>{1});
        EXPECT_EQ(t.skipped, 2);
        ASSERT_EQ(t.log.size(), 2u);
        EXPECT_NE(t.log[0].find(G(c.second)), std::string::npos) << qm::gbk::toUtf8(t.log[0]);
    }
}

// A name the group file keeps in another's section is the other's: the
// list refuses it. Letters of two-byte characters are not folded.
TEST(NameRule, NamesOneSectionKeepsClash)
{
    const std::vector<std::string> listed = {G("东门"), G("A区"), G("1/F大厅"), "\x81\x41"};
    const struct {
        const char* name;
        int clash;
    } cases[] = {{"东门", 0}, {"a区", 1}, {"A区", 1}, {"1_F大厅", 2}, {"1:f大厅", 2}, {"南门", -1},
                 {"\x81\x61", -1}, {"东门 ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name[0] == '\x81' ? std::string(c.name) : G(c.name);
        EXPECT_EQ(clashingName(listed, name), c.clash);
        if (c.clash >= 0) {
            EXPECT_EQ(clashingName(listed, name, c.clash), -1);   // an item may keep its own name
        }
    }
}

// Group n goes out with id n in one byte: 255 groups and no more.
TEST_F(GroupFileTest, AListHoldsNoMoreGroupsThanTheGroupByteCarries)
{
    std::vector<ListItem> items;
    for (int n = 1; n <= kMaxGroupId + 1; ++n)
        items.push_back({G("群") + std::to_string(n), true});
    qm::IniFile ini(groupIni());
    std::string refusal;
    EXPECT_FALSE(writeGroupList(ini, items, &refusal));
    EXPECT_EQ(refusal, tooManyGroupsMessage());
    EXPECT_NE(refusal.find("255"), std::string::npos);
    EXPECT_FALSE(fs::exists(groupIni()));
    items.pop_back();
    EXPECT_TRUE(writeGroupList(ini, items, &refusal));
    EXPECT_TRUE(refusal.empty());
    EXPECT_EQ(readGroups(qm::IniFile(groupIni())).back().id, 255);
}

TEST_F(GroupFileTest, ListEditorDefaultsAndChooserNumbers)
{
    const qm::IniFile none(groupIni());
    const std::vector<GroupEntry> editor = readGroupsForEditor(none);
    ASSERT_EQ(editor.size(), 1u);
    EXPECT_EQ(editor[0].name, "Display group1");
    EXPECT_TRUE(editor[0].inUse);
    EXPECT_TRUE(readGroups(none).empty());

    writeGroups({{G("一楼"), true}, {G("二楼"), false}, {G("三楼"), true}});
    const std::vector<GroupEntry> used = groupsInUse(qm::IniFile(groupIni()));
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[1].number, 3);   // the chooser's second entry is group 3
    EXPECT_EQ(used[1].name, G("三楼"));
}

// One rule for a typed or given group or screen name: trimmed, carried by
// GBK, within the bound, cleaned as it is kept, and not empty then.
TEST(NameRule, NamesAreKeptOrRefusedWithTheEditorsWords)
{
    const std::string huge(130 * 1024, 'x');
    const struct {
        std::string utf8;
        NameKind kind;
        const char* kept;      // nullptr: refused
        const char* refusal;   // a piece of the refusal
    } cases[] = {
        {"  一楼大厅\t", NameKind::Group, "一楼大厅", nullptr},
        {"三楼/会议室", NameKind::Group, "三楼_会议室", nullptr},
        {"", NameKind::Group, nullptr, "'Didn't input the name of the group, please input after operation。"},
        {" \u3000 ", NameKind::Group, nullptr, "'Didn't input the name of the group, please input after operation。"},
        {"", NameKind::Screen, nullptr, "没有录入显示屏名称,请录入后在操作。"},
        {"广告群😀", NameKind::Group, nullptr, "无法保存的字符"},
        {huge, NameKind::Group, nullptr, "太长"},
        {huge, NameKind::Screen, nullptr, "太长"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8.substr(0, 40));
        std::string refusal;
        const std::optional<std::string> kept = nameToKeep(c.utf8, c.kind, &refusal);
        if (c.kept) {
            EXPECT_EQ(kept.value_or("?"), G(c.kept));
            continue;
        }
        EXPECT_FALSE(kept);
        EXPECT_NE(refusal.find(G(c.refusal)), std::string::npos) << qm::gbk::toUtf8(refusal);
        EXPECT_LT(refusal.size(), 200u);   // a long name is quoted only as far as the bound
    }
}

TEST_F(GroupFileTest, NamesBeyondTheBoundAreNeitherReadNorWritten)
{
    // 32 two-byte characters fill the bound exactly; one byte more is refused.
    std::string full;
    for (int i = 0; i < 8; ++i)
        full += G("一楼大厅");
    ASSERT_EQ(full.size(), 64u);
    const std::string over = full + "x";

    qm::IniFile ini(groupIni());
    std::string refusal;
    EXPECT_FALSE(writeGroupList(ini, {{G("仓库"), true}, {over, true}}, &refusal));
    // The words every road gives a name beyond the bound.
    std::string typed;
    EXPECT_FALSE(nameToKeep(qm::gbk::toUtf8(over), NameKind::Group, &typed));
    EXPECT_EQ(refusal, typed);
    EXPECT_NE(refusal.find(G("太长")), std::string::npos) << qm::gbk::toUtf8(refusal);
    EXPECT_FALSE(fs::exists(groupIni()));   // nothing of the list was written
    ASSERT_TRUE(writeGroupList(ini, {{full, true}, {G("仓库"), true}}));

    // A damaged file holding a long name: that group is left out, and the
    // end of a search writes no section of that name, nor a screen of a
    // long name a card reported.
    const std::string huge(1 << 20, 'A');
    ini.writeString("Group2", "GroupName", huge);
    const std::vector<GroupEntry> groups = readGroups(qm::IniFile(groupIni()));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, full);
    const std::vector<Tit> cards = {card(full, G("东屏")), card(huge, G("西屏")), card(full, over)};
    const SearchEnd end = endOfSearch(ini, cards, 3);
    ASSERT_EQ(end.groups.size(), 1u);
    ASSERT_EQ(end.groups[0].screens.size(), 1u);
    EXPECT_EQ(end.groups[0].screens[0].name, G("东屏"));
    const qm::IniFile check(groupIni());
    EXPECT_TRUE(check.sectionExists(full));
    EXPECT_FALSE(check.sectionExists(huge));
    EXPECT_FALSE(check.sectionExists(over));
    EXPECT_LT(fs::file_size(groupIni()), 2u * huge.size());
}

class ScreenListTest : public qm::test::ModelFixture {
protected:
    fs::path listIni() const { return root() / "SystemFiles" / "LedDisplay.ini"; }
};

TEST_F(ScreenListTest, DeletingMovesTheLaterScreensDown)
{
    qm::IniFile ini(listIni());
    const std::array<std::string, 4> names = {G("东门屏"), G("西门屏"), G("南门屏"), G("北门屏")};
    for (int n = 1; n <= 4; ++n) {
        ScreenEntry e;
        e.name = names[static_cast<std::size_t>(n - 1)];
        e.ip = {192, 168, 0, 100 + n};
        e.id = n;
        ASSERT_TRUE(writeScreen(ini, n, e));
    }
    ASSERT_TRUE(writeScreenCount(ini, 4));
    ASSERT_TRUE(deleteScreen(ini, 2));
    EXPECT_FALSE(deleteScreen(ini, 9));

    const std::vector<ScreenEntry> list = readScreenList(qm::IniFile(listIni()), ListReader::Editor);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, names[0]);
    EXPECT_EQ(list[1].name, names[2]);
    EXPECT_EQ(list[1].ip[3], 103);
    EXPECT_EQ(list[2].name, names[3]);
}

TEST_F(ScreenListTest, BoxesCheckedBeforeAnAdd)
{
    ScreenBoxes b;
    b.name = G("东门屏");
    b.ip = {"192", "168", "0", "9"};
    b.connect = 0;
    EXPECT_FALSE(checkScreenBoxes(b));   // mode 0: empty server boxes take the defaults
    const ScreenEntry e = entryFromBoxes(b, 1);
    EXPECT_EQ(e.serverIp, (std::array<int, 4>{192, 168, 1, 200}));
    EXPECT_EQ(e.mac, (std::array<int, 6>{56, 55, 58, 11, 12, 18}));
    EXPECT_EQ(e.serverPort, 1200);
    EXPECT_EQ(e.restartMinutes, 255);

    const struct {
        int connect;
        void (*change)(ScreenBoxes&);
        const char* complaint;
    } cases[] = {
        {0, [](ScreenBoxes& x) { x.name = "  "; }, "显示屏名称不能为空。。。"},
        {1, [](ScreenBoxes& x) { x.ip[2].clear(); }, "IP地址不能为空。。。"},
        {2, [](ScreenBoxes& x) { x.serverIp[0].clear(); }, "服务器IP地址不能为空。。。"},
        {3, [](ScreenBoxes& x) { x.mac[5].clear(); }, "服务器MAC地址不能为空。。。"},
        {2, [](ScreenBoxes& x) { x.serverPort.clear(); }, "服务器端口不能为空。。。"},
        {3, [](ScreenBoxes& x) { x.restart.clear(); }, "没有响应,终端重新启动(分)不能为空。。。"},
        {0, [](ScreenBoxes& x) { x.name = std::string(33, 'x') + G("大门东侧屏幕一号二号三号四号五号六号"); },
         "名称“xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx大门东侧屏幕一号二号三号四号五”太长，名称最多64个字节（32个汉字），请改短。"},
        // Every box holds a whole number its field keeps, named with its text.
        {-1, [](ScreenBoxes&) {}, "显示屏网络连接方式“-1”不是0到3之间的整数。"},
        {4, [](ScreenBoxes&) {}, "显示屏网络连接方式“4”不是0到3之间的整数。"},
        {0, [](ScreenBoxes& x) { x.ip[3] = "1000000000000000000000000000000"; },
         "显示屏IP地址第4段“1000000000000000000000000000000”不是0到255之间的整数。"},
        {1, [](ScreenBoxes& x) { x.ip[0] = "2147483648"; }, "显示屏IP地址第1段“2147483648”不是0到255之间的整数。"},
        {0, [](ScreenBoxes& x) { x.ip[1] = "abc"; }, "显示屏IP地址第2段“abc”不是0到255之间的整数。"},
        {0, [](ScreenBoxes& x) { x.ip[1] = "1e3"; }, "显示屏IP地址第2段“1e3”不是0到255之间的整数。"},
        {0, [](ScreenBoxes& x) { x.ip[2] = G("９"); }, "显示屏IP地址第3段“９”不是0到255之间的整数。"},
        {0, [](ScreenBoxes& x) { x.ip[2] = "-1"; }, "显示屏IP地址第3段“-1”不是0到255之间的整数。"},
        {0, [](ScreenBoxes& x) { x.ip[2] = "256"; }, "显示屏IP地址第3段“256”不是0到255之间的整数。"},
        {2, [](ScreenBoxes& x) { x.serverIp[3] = "300"; }, "远程服务器IP第4段“300”不是0到255之间的整数。"},
        {3, [](ScreenBoxes& x) { x.mac[5] = "0x1F"; }, "服务器MAC第6段“0x1F”不是0到255之间的整数。"},
        {2, [](ScreenBoxes& x) { x.serverPort = "65536"; }, "服务器端口“65536”不是0到65535之间的整数。"},
        {3, [](ScreenBoxes& x) { x.heartbeat = "2147483647"; }, "显示屏心跳时间(秒)“2147483647”不是0到255之间的整数。"},
        {2, [](ScreenBoxes& x) { x.restart = "1.5"; }, "没有响应,终端重新启动(分)“1.5”不是0到255之间的整数。"},
    };
    for (const auto& c : cases) {
        ScreenBoxes x = editorServerDefaults();
        x.name = G("西门屏");
        x.ip = {"10", "0", "0", "1"};
        x.connect = c.connect;
        c.change(x);
        EXPECT_EQ(checkScreenBoxes(x).value_or(""), G(c.complaint));
    }

    // Whole numbers at the ends of their ranges pass, spaces around them too.
    ScreenBoxes edge = editorServerDefaults();
    edge.name = G("北门屏");
    edge.ip = {"0", " 255 ", "7", "008"};
    edge.connect = 2;
    edge.serverPort = "65535";
    edge.restart = "0";
    ASSERT_FALSE(checkScreenBoxes(edge));
    EXPECT_EQ(entryFromBoxes(edge, 1).ip, (std::array<int, 4>{0, 255, 7, 8}));
    EXPECT_EQ(entryFromBoxes(edge, 1).serverPort, 65535);
    // Modes 0 and 1 hide the server boxes: what they cannot keep takes the defaults.
    ScreenBoxes hidden = edge;
    hidden.connect = 1;
    hidden.serverIp[0] = "abc";
    hidden.serverPort = "99999";
    ASSERT_FALSE(checkScreenBoxes(hidden));
    EXPECT_EQ(entryFromBoxes(hidden, 1).serverIp[0], 192);
    EXPECT_EQ(entryFromBoxes(hidden, 1).serverPort, 1200);

    // A name whose section in the group file is a listed one's, named as listed.
    for (const char* typed : {"a1屏", "A1屏", " A1屏 ", "1:F大厅"}) {
        ScreenBoxes again = edge;
        const auto complaint = screenToAdd(again, typed, {G("A1屏"), G("1_F大厅")});
        ASSERT_TRUE(complaint) << typed;
        EXPECT_NE(complaint->find(G("已经有显示屏名称为:'")), std::string::npos) << typed;
    }
    ScreenBoxes other = edge;
    EXPECT_FALSE(screenToAdd(other, "A2屏", {G("A1屏")}));
}

TEST_F(ScreenListTest, ReadersDifferInTheirDefaults)
{
    qm::IniFile ini(listIni());
    EXPECT_EQ(readScreenList(ini, ListReader::Editor).size(), 1u);   // "显示屏1"
    EXPECT_TRUE(readScreenList(ini, ListReader::GroupPage).empty());
    ini.writeInteger("LedDisplay", "LedDisplaycount", 2);
    ini.writeString("LedDisplay1", "LedDisplayName", G("东门屏"));
    ini.writeInteger("LedDisplay1", "LedDisplaycheck", 1);
    ini.writeString("LedDisplay2", "LedDisplayName", G("西门屏"));   // no check: not in use for the page
    EXPECT_EQ(screensInUse(ini), std::vector<std::string>{G("东门屏")});
}

TEST_F(ScreenListTest, GroupScreensAreReadUnderTheGroupsStoredName)
{
    // A file written by hand, as nothing in the program writes it.
    const fs::path file = root() / "SystemFiles" / kGroupScreensFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out << "[" << G("一楼_大厅") << "]\r\n"
            << "groupleddisplaycount=3\r\n"
            << "LedDisplayName1=" << G("东门屏") << "\r\n"
            << "LEDDISPLAYNAME3=" << G("西门屏") << "\r\n"
            << "[" << G("二楼") << "]\r\n"
            << "GroupLedDisplaycount=2147483647\r\n"
            << "[" << G("三楼") << "]\r\n"
            << "GroupLedDisplaycount=-5\r\n";
    }
    const qm::IniFile ini(file);
    // The group's name reaches its section through the one cleaning of names.
    EXPECT_EQ(groupScreenNames(ini, G("一楼]大厅")),
              (std::vector<std::string>{G("东门屏"), G("显示屏2"), G("西门屏")}));
    EXPECT_EQ(groupScreenNames(ini, G("二楼")).size(), static_cast<std::size_t>(kMaxListedScreens));
    EXPECT_TRUE(groupScreenNames(ini, G("三楼")).empty());
    EXPECT_TRUE(groupScreenNames(ini, G("没有这个群")).empty());
    EXPECT_TRUE(groupScreenNames(ini, "").empty());
    EXPECT_TRUE(groupScreenNames(qm::IniFile(root() / "SystemFiles" / "missing.ini"), G("二楼")).empty());
}

} // namespace
