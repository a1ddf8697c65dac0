#pragma once
// The screen list "LedDisplay.ini": numbered sections "LedDisplay" + n,
// each a screen with its name, IP address and the link to a remote server.
// The screen-list editor changes it one screen at a time; the group page
// reads the names of the screens in use, and those of one group from
// "LedDisplayGroup.ini" beside it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace qm::groups {

// No more screens than this are read from a file.
constexpr int kMaxListedScreens = 9999;

struct ScreenEntry {
    std::string name;                          // GBK, unique in the list
    int id = 1;                                // "LedDisplayID"
    bool inUse = true;                         // "LedDisplaycheck"
    int connect = 0;                           // 0 LAN, 1 remote (1), 2 remote (2), 3 GPRS
    std::array<int, 4> ip{192, 168, 0, 102};
    std::array<int, 4> serverIp{192, 168, 1, 100};
    std::array<int, 6> mac{54, 55, 58, 10, 12, 15};
    int serverPort = 1200;
    int heartbeat = 30;                        // "LedDisplayJump", seconds
    int restartMinutes = 255;                  // "LedDisplaySystemReset"
};

enum class ListReader { Editor, GroupPage };

// The editor reads a missing count as 1 and a missing check as in use; the
// group page reads both as 0.
std::vector<ScreenEntry> readScreenList(const IniFile& ini, ListReader reader);
// The names of the screens in use, as the group page lists them.
std::vector<std::string> screensInUse(const IniFile& ini);

// "LedDisplayGroup.ini" in SystemFilesDir: a section per group (named by the
// group as cleanStoredName keeps it), "GroupLedDisplaycount" screens named
// "LedDisplayName" + n. Nothing in the program writes it.
inline constexpr const char* kGroupScreensFileName = "LedDisplayGroup.ini";
// The screens of a group as the group page lists them: count default 0
// (never more than kMaxListedScreens), a missing name "显示屏" + n.
std::vector<std::string> groupScreenNames(const IniFile& ini, const std::string& groupName);

// Writes every key of section n (1-based); the entry's name is cleaned.
bool writeScreen(IniFile& ini, int n, const ScreenEntry& entry);
bool writeScreenCount(IniFile& ini, int count);
// Removes screen n of count: every later section moves one number down
// and the count drops by one.
bool deleteScreen(IniFile& ini, int n);

// The editor's boxes, as texts, for the check before an add.
struct ScreenBoxes {
    std::string name;
    std::array<std::string, 4> ip;
    int connect = 0;
    std::array<std::string, 4> serverIp;
    std::array<std::string, 6> mac;
    std::string serverPort, heartbeat, restart;
};
// The editor's defaults for the server boxes (modes 0 and 1 refill empty ones).
ScreenBoxes editorServerDefaults();
// The first complaint (GBK) about the boxes, or none: an empty or too long
// name, a connection mode outside 0..3, an empty box, or a box that holds
// no whole number its field can keep (IP and MAC bytes and the heartbeat
// and restart times 0..255, the port 0..65535), named with the text it
// holds. For modes 0 and 1 the hidden server boxes that are empty or hold
// no usable number take the defaults instead. The window's add and modify
// and the group tool check the boxes through it.
std::optional<std::string> checkScreenBoxes(ScreenBoxes& boxes);
// The boxes as an entry (checked boxes; an empty heartbeat box gives 0).
ScreenEntry entryFromBoxes(const ScreenBoxes& boxes, int id);

// The screen-list editor's words for a name that meets `listed` in the
// list (clashingName; GBK).
std::string screenListedMessage(const std::string& listed);

// The screen-list editor's add, before anything is written: the boxes
// checked (checkScreenBoxes, on the name as typed), then the typed name
// (UTF-8) taken by the list editors' rule, then refused when `listed`
// holds a name the group file cannot tell apart from it (clashingName).
// The first complaint (GBK), or none with boxes.name the name as kept. The
// window's add and the group tool both add through it.
std::optional<std::string> screenToAdd(ScreenBoxes& boxes, std::string_view typedNameUtf8,
                                       const std::vector<std::string>& listed);

} // namespace qm::groups
