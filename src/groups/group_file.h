#pragma once
// The screen groups of multi-screen mode and their file "LedGroup.ini":
// the group list, the end of a LAN search that sorts the found cards into
// the groups in use, the check states of their screens and the screens a
// group send reaches. Every group and card name becomes a section of the
// file only through cleanStoredName, so a name a card reports cannot break
// the file or name a path elsewhere. No window here: the group tree and the
// dialogs show what these functions return.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "model/records.h"
#include "platform/ini_file.h"

namespace qm::groups {

// More groups than this are not read from a file (a count from the file
// is never trusted to size a loop).
constexpr int kMaxGroups = 9999;
// The found-card table holds no more cards than this; a group cannot hold more screens.
constexpr int kMaxFoundCards = 2501;

// Group n of the list has id n, which every datagram to the group carries
// in one byte: a list holds no more groups than that byte can tell apart.
constexpr int kMaxGroupId = 255;

// The group a screen section names when it has none ("没有显示屏").
std::string noScreenWord();

// The name a group or a card is kept under: section names, "GroupDisplay"
// values, a group's project file name.
std::string storedName(const std::string& nameGbk);

// The one rule for a group or screen name that is typed or given (UTF-8):
// trimmed of white space, every character one GBK carries, no longer than
// kMaxNameBytes, kept cleaned as storedName keeps it, and not empty then.
// The list editors, the group tool and the pack tool all take names
// through it. The name as kept (GBK), or nothing with *refusal (GBK): the
// message the list editor shows for that name.
enum class NameKind { Group, Screen };
std::optional<std::string> nameToKeep(std::string_view nameUtf8, NameKind kind, std::string* refusal = nullptr);

// The index in `listed` of the first name the group file cannot tell apart
// from `name` (one section: keptNameKey), leaving out index `except`; -1
// when there is none. The list editors, the group tool and the group list
// writer refuse a name that meets one.
int clashingName(const std::vector<std::string>& listed, std::string_view name, int except = -1);
// The group list editor's words for a name that meets `listed` there (GBK).
std::string groupListedMessage(const std::string& listed);
// The words (GBK) for a group beyond kMaxGroupId.
std::string tooManyGroupsMessage();

// The number of found cards that may be read: FoundCardCount within 0 and
// the size of the table (never more than kMaxFoundCards).
int usableCardCount(std::span<const Tit> cards, std::int32_t foundCardCount);

// ---------------------------------------------------------------- the list

struct GroupEntry {
    int number = 0;        // n of section "Group" + n
    std::string name;      // "GroupName"
    int id = 0;            // "GroupID"
    bool inUse = true;     // "GroupCheck" >= 1
};

// The list as the tree, the chooser and the sends read it: "Groupcount"
// default 0, names default "广告信息群". A group whose name is longer than
// kMaxNameBytes (only a damaged file holds one) is left out; so is a found
// card or a stored screen name beyond it wherever the file is rebuilt or read.
std::vector<GroupEntry> readGroups(const IniFile& ini);
// The groups in use only ("GroupCheck" >= 1), in file order.
std::vector<GroupEntry> groupsInUse(const IniFile& ini);
// The list as the list editor reads it: count default 1, names default
// "Display group1".
std::vector<GroupEntry> readGroupsForEditor(const IniFile& ini);

struct ListItem {
    std::string name;
    bool checked = true;
};
// The list editor's close: "Groupcount" and, for each item n, its name
// (cleaned), "GroupID" n and "GroupCheck". Sections beyond the new count stay.
// A name longer than kMaxNameBytes (platform/file_names.h), or more than
// kMaxGroupId items, refuses the whole list: nothing is written and
// *refusal (GBK) says why. False with *refusal empty: the file could not
// be written.
bool writeGroupList(IniFile& ini, const std::vector<ListItem>& items, std::string* refusal = nullptr);

// ---------------------------------------------------------------- end of a search

struct TreeScreen {
    std::string name;      // the card's name as stored
    int foundIndex = 0;    // index in FoundCards
    bool checked = true;
};
struct TreeGroup {
    std::string name;
    int id = 0;
    std::vector<TreeScreen> screens;
};
struct SearchEnd {
    std::vector<TreeGroup> groups;   // the groups in use, in file order
    int cardCount = 0;               // usable found cards
    // The group (index in `groups`) of the last card that joined one: the
    // current group once the tree is built; -1 when no card joined a group.
    int lastJoined = -1;
    // Cards of groups in use whose names one screen section cannot tell
    // apart (keptNameKey): none of them joins a group, so none is sent
    // another's programs or settings. One line (GBK) per card after the
    // first of its name, naming both cards and their groups.
    std::vector<std::string> clashes;
};

// Rebuilds the group counts of every group in use from the found cards: a
// card joins the group its reported group name names (unless its name
// clashes with another such card's); a screen new to the file or stored
// checked is checked. Writes the file once.
SearchEnd endOfSearch(IniFile& ini, std::span<const Tit> cards, std::int32_t foundCardCount);

// The check state of a group node: 1 none of its screens checked, 2 all, 3 some.
int groupState(const IniFile& ini, const std::string& groupName);

struct GroupCounts {
    int screens = 0;       // "GroupDisplayCount"
    int checked = 0;       // "fsGroupDisplayCount"
    int sendMode = 2;      // "duojijieshou": 2 every screen checked, 1 some
};
// Writes "duojijieshou" from the two counts and reads them back.
GroupCounts updateSendMode(IniFile& ini, const std::string& groupName);

// Whether the file pairs the screen with the group: the group is in use
// and the screen is one of those the last search counted in it (its tree
// node is a child of the group's node).
bool groupHoldsScreen(const IniFile& ini, const std::string& groupName, const std::string& screenName);

// The operator checked (state 2) or unchecked a screen of a group: the
// group's checked count follows (never below 0, never above the screens),
// and the screen keeps its new state. A screen the file does not pair with
// the group changes nothing (false): no count of another group moves.
bool screenCheckChanged(IniFile& ini, const std::string& groupName, const std::string& screenName, int newState);

// ---------------------------------------------------------------- send targets

struct GroupTarget {
    std::string name;
    int id = 0;                 // the group's "GroupID", byte 1 of its UDP headers
    int screens = 0;            // "GroupDisplayCount"
    int checked = 0;            // "fsGroupDisplayCount"
    bool broadcast = false;     // every screen checked: one broadcast reaches them
    std::vector<int> cards;     // found-card indices of the checked screens
};
struct Targets {
    std::vector<GroupTarget> groups;   // groups in use with checked screens
    std::vector<std::string> log;      // one line (GBK) per skipped screen
    int skipped = 0;
};

// What a group send reaches (ReceiveMode <= 0). A screen's stored index is
// used only when it names a found card of the same name, and no other
// found card has a name the screen's section cannot tell apart from it;
// otherwise the screen is skipped, logged and counted.
Targets checkedTargets(const IniFile& ini, std::span<const Tit> cards, std::int32_t foundCardCount);

// ReceiveMode > 0: the found cards whose screen is stored checked, in order.
std::vector<int> checkedFoundCards(const IniFile& ini, std::span<const Tit> cards, std::int32_t foundCardCount);

} // namespace qm::groups
