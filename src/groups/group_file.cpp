/*
 * Keeps the groups, their screens and the check states in one ini file, which is the only state
 * these functions share. Group names and screen names both serve as section names, after
 * storedName has cleaned them. writeGroupList stores the list, and endOfSearch then rebuilds each
 * used group's counts and numbered screen entries from the found cards. The check functions adjust
 * or read those counts, and checkedTargets turns them into card indices for a send. Those indices
 * refer to the card table given to endOfSearch, so a search has to come before a send, and each
 * index is checked against the card's name before use.
 */
#include "groups/group_file.h"

#include <algorithm>
#include <unordered_map>

#include <QString>

#include "model/stored_names.h"
#include "platform/file_names.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"

namespace qm::groups {
namespace {

// Keys of the section named after the group itself. The numbered "Group" sections are separate and
// hold only the list entry: name, id and use flag.
const char* const kCount = "GroupDisplayCount";
const char* const kChecked = "fsGroupDisplayCount";
const char* const kSendMode = "duojijieshou";

std::string listSection(int n) { return "Group" + std::to_string(n); }
std::string displayKey(int k) { return "GroupDisplay" + std::to_string(k); }

// Entries can have gaps in their numbers: when the name in Group2 is too long, the result holds
// numbers 1 and 3, so `number` is not the index plus 1. A section without GroupID or GroupCheck
// reads as id 1 and in use.
std::vector<GroupEntry> readList(const IniFile& ini, int defaultCount, const std::string& defaultName)
{
    // The clamp bounds both the reserve and the loop: a count of -5 reads as 0 and 20000 as 9999.
    const int count = std::clamp(ini.readInteger("Group", "Groupcount", defaultCount), 0, kMaxGroups);
    std::vector<GroupEntry> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        GroupEntry e;
        e.number = n;
        e.name = ini.readString(listSection(n), "GroupName", defaultName);
        // A name beyond the bound comes from a damaged file: the group is
        // left out rather than written again as a section of that size.
        if (!nameWithinBound(e.name))
            continue;
        e.id = ini.readInteger(listSection(n), "GroupID", 1);
        e.inUse = ini.readInteger(listSection(n), "GroupCheck", 1) >= 1;
        list.push_back(std::move(e));
    }
    return list;
}

// A count kept in the file, read as a count: never below 0 nor above the
// screens a group can hold.
int readCount(const IniFile& ini, const std::string& section, const char* key)
{
    return std::clamp(ini.readInteger(section, key, 0), 0, kMaxFoundCards);
}

// The name each usable found card is kept under, or "" for a card whose
// name cannot be kept (none, or beyond the bound).
std::vector<std::string> keptCardNames(std::span<const Tit> cards, int usable)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(usable));
    for (int i = 0; i < usable; ++i) {
        std::string name = storedName(cards[static_cast<std::size_t>(i)].CardName);
        // An unusable name leaves an empty string in its place instead of being dropped, so
        // position i still means card i. The clash lookup and the joining loop depend on that.
        names.push_back(nameWithinBound(name) ? std::move(name) : std::string());
    }
    return names;
}

// Shows the names as the card reports them, not as stored, so the operator can recognise the card.
// They go through valueOnOneLine because each message has to stay one line.
std::string cardWithGroup(const Tit& card)
{
    return G("显示屏“") + qm::valueOnOneLine(card.CardName) + G("”(群“") + qm::valueOnOneLine(card.GroupName) +
           G("”)");
}

} // namespace

std::string noScreenWord() { return G("没有显示屏"); }

// Compares keys rather than the names themselves, since two different spellings can share one
// section. An editor renaming item 2 passes 2 as `except`, so the item does not clash with itself;
// the default -1 matches no index.
int clashingName(const std::vector<std::string>& listed, std::string_view name, int except)
{
    const std::string key = qm::keptNameKey(name);
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (static_cast<int>(i) != except && qm::keptNameKey(listed[i]) == key)
            return static_cast<int>(i);
    return -1;
}

std::string groupListedMessage(const std::string& listed)
{
    return G("Has a group of name:'") + listed + G("'The group, please input again。");
}

std::string tooManyGroupsMessage()
{
    return G("群的数量已达上限") + std::to_string(kMaxGroupId) + G("个(群编号只占一个字节),不能再添加群。");
}

std::string storedName(const std::string& nameGbk) { return qm::cleanStoredName(nameGbk); }

std::optional<std::string> nameToKeep(std::string_view nameUtf8, NameKind kind, std::string* refusal)
{
    // Trimming happens on the decoded text, so a full-width space is removed too, which trimming
    // single bytes would miss.
    const QByteArray trimmed =
        QString::fromUtf8(nameUtf8.data(), static_cast<qsizetype>(nameUtf8.size())).trimmed().toUtf8();
    const std::optional<std::string> gbkName =
        nameToStore(std::string_view(trimmed.constData(), static_cast<std::size_t>(trimmed.size())), refusal);
    if (!gbkName)
        return std::nullopt;
    // Emptiness is tested after the cleaning, so a name that the cleaning reduces to nothing is
    // refused instead of becoming an empty section name.
    std::string kept = storedName(*gbkName);
    if (kept.empty()) {
        if (refusal)
            *refusal = kind == NameKind::Group ? G("'Didn't input the name of the group, please input after operation。")
                                               : G("没有录入显示屏名称,请录入后在操作。");
        return std::nullopt;
    }
    return kept;
}

int usableCardCount(std::span<const Tit> cards, std::int32_t foundCardCount)
{
    // The limit is the smaller of the real table size and kMaxFoundCards. With 10 slots a count of
    // 12 gives 10, with 3000 slots a count of 2600 gives 2501, and a count of -1 gives 0.
    const auto cardSlots = static_cast<std::int32_t>(std::min<std::size_t>(cards.size(), kMaxFoundCards));
    return std::clamp(foundCardCount, 0, cardSlots);
}

std::vector<GroupEntry> readGroups(const IniFile& ini) { return readList(ini, 0, G("广告信息群")); }

std::vector<GroupEntry> groupsInUse(const IniFile& ini)
{
    std::vector<GroupEntry> list = readGroups(ini);
    std::erase_if(list, [](const GroupEntry& e) { return !e.inUse; });
    return list;
}

// Without a Groupcount in the file the editor still gets one entry to work on, where readGroups
// returns an empty list.
std::vector<GroupEntry> readGroupsForEditor(const IniFile& ini) { return readList(ini, 1, "Display group1"); }

bool writeGroupList(IniFile& ini, const std::vector<ListItem>& items, std::string* refusal)
{
    // Cleared first, so that old text in the caller's string cannot pass for a refusal when only
    // the file write fails.
    if (refusal)
        refusal->clear();
    if (items.size() > static_cast<std::size_t>(kMaxGroupId)) {
        if (refusal)
            *refusal = tooManyGroupsMessage();
        return false;
    }
    // Every name is checked before the first write, so one bad name leaves the whole file
    // untouched.
    for (const ListItem& item : items) {
        // Refused with the words every road gives a name beyond the bound.
        if (!nameWithinBound(item.name)) {
            // nameToStore is called only for its message, and its result is dropped. It takes
            // UTF-8, hence the conversion back from GBK.
            std::string why;
            nameToStore(gbk::toUtf8(item.name), &why);
            if (refusal)
                *refusal = why;
            return false;
        }
    }
    ini.beginUpdate();
    ini.writeInteger("Group", "Groupcount", static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Ids follow the position in the list: when the second of three groups is removed, the
        // former third gets id 2.
        const int n = static_cast<int>(i) + 1;
        ini.writeString(listSection(n), "GroupName", storedName(items[i].name));
        ini.writeInteger(listSection(n), "GroupID", n);
        ini.writeInteger(listSection(n), "GroupCheck", items[i].checked ? 1 : 0);
    }
    return ini.endUpdate();
}

SearchEnd endOfSearch(IniFile& ini, std::span<const Tit> cards, std::int32_t foundCardCount)
{
    SearchEnd end;
    end.cardCount = usableCardCount(cards, foundCardCount);
    // The joining loop reads counts written within this same update: the first card of a group
    // stores 1, and the second has to read that 1 to store 2.
    ini.beginUpdate();
    // The groups a card's group name reaches, by section name: a name the
    // list holds twice gets the card twice, as its two tree nodes would.
    std::unordered_map<std::string, std::vector<std::size_t>> bySection;
    // Runs parallel to end.groups, so one index finds both the section and its tree group.
    std::vector<std::string> sections;
    for (const GroupEntry& g : groupsInUse(ini)) {
        const std::string section = storedName(g.name);
        // Resetting the counts is enough to forget the previous search. Old GroupDisplay entries
        // may stay in the file, but readers stop at the count, so they are not seen.
        ini.writeInteger(section, kCount, 0);
        ini.writeInteger(section, kChecked, 0);
        // Copies the id from the list section into the group's own section, where checkedTargets
        // reads it.
        ini.writeInteger(section, "GroupID", g.id);
        bySection[section].push_back(end.groups.size());
        sections.push_back(section);
        end.groups.push_back(TreeGroup{g.name, g.id, {}});
    }
    // A card whose name one screen section cannot tell from another found
    // card's joins no group: the section's index would name one of them
    // for both. Each is named once, with the first card of its name.
    const std::vector<std::string> kept = keptCardNames(cards, end.cardCount);
    const auto byKey = qm::indicesByKeptName(kept);
    // Tells whether a card's group is one in use. It serves only to decide which clashes are worth
    // reporting; the joining loop makes its own tests.
    const auto joins = [&](int i) {
        const std::string cardGroup = storedName(cards[static_cast<std::size_t>(i)].GroupName);
        return !cardGroup.empty() && nameWithinBound(cardGroup) && bySection.count(cardGroup) > 0;
    };
    // An empty name is ruled out before the lookup, because at() throws for a key the map does not
    // hold.
    const auto clashes = [&](int i) {
        return !kept[static_cast<std::size_t>(i)].empty() &&
               byKey.at(qm::keptNameKey(kept[static_cast<std::size_t>(i)])).size() > 1;
    };
    for (const auto& [key, at] : byKey) {
        // A clash is reported only if at least one of its cards would have joined a group. Three
        // cards sharing a name give two lines, the second and the third each paired with the
        // first.
        if (at.size() < 2 || std::none_of(at.begin(), at.end(), joins))
            continue;
        for (std::size_t n = 1; n < at.size(); ++n)
            end.clashes.push_back(cardWithGroup(cards[static_cast<std::size_t>(at[n])]) + G("与") +
                                  cardWithGroup(cards[static_cast<std::size_t>(at[0])]) +
                                  G("的名称在群信息文件中无法区分,都没有加入群,请修改其中一台的名称。"));
    }
    // Sorting makes the order of the lines independent of the order in which the map is walked.
    std::sort(end.clashes.begin(), end.clashes.end());
    for (int i = 0; i < end.cardCount; ++i) {
        const Tit& card = cards[static_cast<std::size_t>(i)];
        const std::string cardGroup = storedName(card.GroupName);
        const std::string& screen = kept[static_cast<std::size_t>(i)];
        if (cardGroup.empty() || screen.empty() || !nameWithinBound(cardGroup) || clashes(i))
            continue;   // no group reported, no name to keep the screen under, or one it shares
        const auto reached = bySection.find(cardGroup);
        if (reached == bySection.end())
            continue;
        for (const std::size_t at : reached->second) {
            const std::string& section = sections[at];
            const int k = readCount(ini, section, kCount) + 1;
            ini.writeInteger(section, kCount, k);
            ini.writeInteger(screen, "GroupDisplayid", i);
            // 9999 stands for a screen the file does not know yet, which starts out checked. A
            // stored 2 stays checked, and any other stored value keeps the screen unchecked, so
            // the operator's choice survives a new search.
            const int stored = ini.readInteger(screen, "checkbox", 9999);
            const bool checked = stored == 9999 || stored == 2;
            if (checked) {
                ini.writeInteger(screen, "checkbox", 2);
                ini.writeInteger(section, kChecked, readCount(ini, section, kChecked) + 1);
            }
            ini.writeString(section, displayKey(k), screen);
            end.groups[at].screens.push_back(TreeScreen{screen, i, checked});
            // Overwritten at each join, so the last card in table order decides, not the last
            // group in the list.
            end.lastJoined = static_cast<int>(at);
        }
    }
    ini.endUpdate();
    return end;
}

int groupState(const IniFile& ini, const std::string& groupName)
{
    const std::string section = storedName(groupName);
    const int n = readCount(ini, section, kCount);
    const int f = readCount(ini, section, kChecked);
    // Tested before the comparison, so a group without screens (0 of 0) counts as unchecked rather
    // than full. 3 of 3 gives state 2, and 2 of 3 gives state 3.
    if (f < 1)
        return 1;
    return f == n ? 2 : 3;
}

GroupCounts updateSendMode(IniFile& ini, const std::string& groupName)
{
    const std::string section = storedName(groupName);
    GroupCounts c;
    c.screens = readCount(ini, section, kCount);
    c.checked = readCount(ini, section, kChecked);
    // The test for more than 0 keeps an empty group out of mode 2: 4 of 4 gives 2, while 3 of 4
    // and 0 of 0 give 1. screenCheckChanged does not touch this key, so the stored mode is current
    // only after a call here.
    ini.writeInteger(section, kSendMode, c.screens == c.checked && c.checked > 0 ? 2 : 1);
    c.sendMode = ini.readInteger(section, kSendMode, 2);
    return c;
}

bool groupHoldsScreen(const IniFile& ini, const std::string& groupName, const std::string& screenName)
{
    const std::string section = storedName(groupName);
    const std::string screen = storedName(screenName);
    const std::vector<GroupEntry> inUse = groupsInUse(ini);
    // The section of a group taken out of use can still hold its old counts and screens, so the
    // list is consulted before the section is believed.
    const bool listed = std::any_of(inUse.begin(), inUse.end(),
                                    [&](const GroupEntry& g) { return storedName(g.name) == section; });
    if (!listed || screen.empty())
        return false;
    const int screens = readCount(ini, section, kCount);
    for (int k = 1; k <= screens; ++k)
        if (ini.readString(section, displayKey(k), noScreenWord()) == screen)
            return true;
    return false;
}

bool screenCheckChanged(IniFile& ini, const std::string& groupName, const std::string& screenName, int newState)
{
    if (!groupHoldsScreen(ini, groupName, screenName))
        return false;
    const std::string section = storedName(groupName);
    const std::string screen = storedName(screenName);
    // A missing check state reads as checked, in line with endOfSearch, which checks a screen new
    // to the file.
    const bool wasChecked = ini.readInteger(screen, "checkbox", 2) == 2;
    const bool checked = newState == 2;
    const int n = readCount(ini, section, kCount);
    const int f = readCount(ini, section, kChecked);
    ini.beginUpdate();
    // The count moves only when the state really changed, so a repeated
    // event never counts a screen twice.
    if (checked && !wasChecked)
        ini.writeInteger(section, kChecked, std::min(f + 1, n));
    else if (!checked && wasChecked && f > 0)
        ini.writeInteger(section, kChecked, f - 1);
    // The state is stored as given, but only 2 counts as checked. With 2 of 3 screens checked,
    // checking the third moves the count to 3, and repeating the event leaves it there.
    ini.writeInteger(screen, "checkbox", newState);
    return ini.endUpdate();
}

Targets checkedTargets(const IniFile& ini, std::span<const Tit> cards, std::int32_t foundCardCount)
{
    Targets t;
    const int usable = usableCardCount(cards, foundCardCount);
    const auto byKey = qm::indicesByKeptName(keptCardNames(cards, usable));
    for (const GroupEntry& g : groupsInUse(ini)) {
        const std::string section = storedName(g.name);
        GroupTarget target;
        target.name = g.name;
        target.id = ini.readInteger(section, "GroupID", 0);
        target.screens = readCount(ini, section, kCount);
        target.checked = readCount(ini, section, kChecked);
        // A group with nothing checked gives no target at all.
        if (target.checked < 1)
            continue;
        // As the recording of the group's pack sets its send mode.
        target.broadcast = target.checked == target.screens;
        for (int k = 1; k <= target.screens; ++k) {
            const std::string screen = ini.readString(section, displayKey(k), noScreenWord());
            // Here a missing check state defaults to 1, so a screen the file has no state for is
            // not sent to. The placeholder word marks an entry that is absent from the section.
            if (screen == noScreenWord() || !nameWithinBound(screen) || ini.readInteger(screen, "checkbox", 1) != 2)
                continue;
            // Found cards the screen's section cannot tell apart: none is a target.
            if (const auto same = byKey.find(qm::keptNameKey(screen)); same != byKey.end() && same->second.size() > 1) {
                ++t.skipped;
                std::string names;
                // Names every card that shares the key, so the operator can see which ones to
                // rename.
                for (const int i : same->second)
                    names += (names.empty() ? "" : G("、")) + cardWithGroup(cards[static_cast<std::size_t>(i)]);
                t.log.push_back(g.name + "------" + screen + G("----查找到的") + names + G("名称无法区分,没有发送!"));
                continue;
            }
            const int index = ini.readInteger(screen, "GroupDisplayid", -1);
            // The range test has to come before the name test, which reads the table. After a
            // search with 3 cards a stored index of 5 fails the first, and an index now held by
            // another card fails the second.
            const bool found = index >= 0 && index < usable &&
                               qm::isKeptNameOf(screen, cards[static_cast<std::size_t>(index)].CardName);
            if (found) {
                target.cards.push_back(index);
                continue;
            }
            // A broadcast reaches the group without the stored index.
            if (target.broadcast)
                continue;
            // Only a partly checked group gets here: with 2 of 3 checked, a checked screen that is
            // not among the found cards adds one log line and one to the count.
            ++t.skipped;
            t.log.push_back(g.name + "------" + screen + G("----不在查找到的显示屏内,没有发送!"));
        }
        // The target is kept even when `cards` ended up empty, so users of the list must allow for
        // that.
        t.groups.push_back(std::move(target));
    }
    return t;
}

// Walks the found cards instead of the groups and ignores stored indices, so a card in no group is
// included too if its section holds state 2. A card without a stored state is left out.
std::vector<int> checkedFoundCards(const IniFile& ini, std::span<const Tit> cards, std::int32_t foundCardCount)
{
    std::vector<int> out;
    const int usable = usableCardCount(cards, foundCardCount);
    for (int i = 0; i < usable; ++i) {
        const std::string screen = storedName(cards[static_cast<std::size_t>(i)].CardName);
        if (!screen.empty() && nameWithinBound(screen) && ini.readInteger(screen, "checkbox", 1) == 2)
            out.push_back(i);
    }
    return out;
}

} // namespace qm::groups
