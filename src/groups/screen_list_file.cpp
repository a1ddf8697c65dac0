/*
 * Reads and writes the numbered screen sections of the list file, and turns the editor's typed
 * boxes into an entry fit to store. Reading goes from a clamped count to one section per number,
 * with a default for each missing key. An add runs screenToAdd first, then entryFromBoxes, then
 * writeScreen; the caller raises the count itself with writeScreenCount, because writeScreen does
 * not touch it. Deleting reads the whole list, rewrites the later sections one number down and
 * lowers the count, within one update of the file.
 */
#include "groups/screen_list_file.h"

#include <algorithm>
#include <tuple>

#include "groups/group_file.h"
#include "platform/file_names.h"
#include "platform/gbk.h"

namespace qm::groups {
namespace {

// Numbers start at 1, so n = 3 gives "LedDisplay3"; the bare "LedDisplay" section holds the count.
std::string section(int n) { return "LedDisplay" + std::to_string(n); }

// Element i comes from the key with suffix i + 1, so the first byte of "LedDisplayIp" is
// "LedDisplayIp1". What `out` already holds is the default for a missing key, so the caller must
// pass an initialised array.
template <std::size_t N>
void readNumbers(const IniFile& ini, const std::string& s, const std::string& key, std::array<int, N>& out)
{
    for (std::size_t i = 0; i < N; ++i)
        out[i] = ini.readInteger(s, key + std::to_string(i + 1), out[i]);
}

// Uses the same suffixes from 1 as readNumbers; change the two together or saved rows will not be
// read back.
template <std::size_t N>
void writeNumbers(IniFile& ini, const std::string& s, const std::string& key, const std::array<int, N>& values)
{
    for (std::size_t i = 0; i < N; ++i)
        ini.writeInteger(s, key + std::to_string(i + 1), values[i]);
}

// Text that does not parse becomes 0 without a word, so range and syntax must have been checked
// before this is called.
int numberOf(const std::string& text) { return parseIniInteger(text).value_or(0); }

// The clamp turns a stored -5 into 0 and a stored 20000 into 9999, so a damaged count can neither
// go negative nor make the reader loop for long. With no count in the file, the editor gets one
// entry made of defaults.
int listCount(const IniFile& ini, ListReader reader)
{
    return std::clamp(ini.readInteger("LedDisplay", "LedDisplaycount", reader == ListReader::Editor ? 1 : 0), 0,
                      kMaxListedScreens);
}

ScreenEntry readEntry(const IniFile& ini, int n, ListReader reader)
{
    const std::string s = section(n);
    ScreenEntry e;
    e.name = ini.readString(s, "LedDisplayName", G("显示屏1"));
    e.id = ini.readInteger(s, "LedDisplayID", 1);
    // A stored value of 1 or more means in use; writeScreen puts it back as plain 1 or 0.
    e.inUse = ini.readInteger(s, "LedDisplaycheck", reader == ListReader::Editor ? 1 : 0) >= 1;
    e.connect = ini.readInteger(s, "LedDisplayConnect", 0);
    // The three rows take their defaults from ScreenEntry's initialisers, so a missing
    // "LedDisplayIp4" reads as 102.
    readNumbers(ini, s, "LedDisplayIp", e.ip);
    readNumbers(ini, s, "LedDisplayServerIp", e.serverIp);
    readNumbers(ini, s, "LedDisplayMac", e.mac);
    e.serverPort = ini.readInteger(s, "LedDisplayServerPort", 1200);
    e.heartbeat = ini.readInteger(s, "LedDisplayJump", 30);
    e.restartMinutes = ini.readInteger(s, "LedDisplaySystemReset", 255);
    return e;
}

} // namespace

// Section n lands at index n - 1; deleteScreen depends on that offset.
std::vector<ScreenEntry> readScreenList(const IniFile& ini, ListReader reader)
{
    std::vector<ScreenEntry> list;
    const int count = listCount(ini, reader);
    for (int n = 1; n <= count; ++n)
        list.push_back(readEntry(ini, n, reader));
    return list;
}

// Unused screens are skipped, so a position in the result is not a section number.
std::vector<std::string> screensInUse(const IniFile& ini)
{
    std::vector<std::string> names;
    for (const ScreenEntry& e : readScreenList(ini, ListReader::GroupPage))
        if (e.inUse)
            names.push_back(e.name);
    return names;
}

std::vector<std::string> groupScreenNames(const IniFile& ini, const std::string& groupName)
{
    // The group's section carries the cleaned name, so the name asked for must go through the same
    // cleaning before the lookup.
    const std::string group = storedName(groupName);
    std::vector<std::string> names;
    // A name with nothing left after cleaning has no section to look in, so the group has no
    // screens.
    if (group.empty())
        return names;
    // The clamp must come before reserve: a negative count cast to size_t would ask for an
    // enormous block.
    const int count = std::clamp(ini.readInteger(group, "GroupLedDisplaycount", 0), 0, kMaxListedScreens);
    names.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n)
        names.push_back(ini.readString(group, "LedDisplayName" + std::to_string(n), G("显示屏") + std::to_string(n)));
    return names;
}

// Neither checks n nor changes the count: a section written past the count stays unread until
// writeScreenCount raises it. When deleteScreen calls this, the update pair here runs nested
// inside its own.
bool writeScreen(IniFile& ini, int n, const ScreenEntry& e)
{
    const std::string s = section(n);
    ini.beginUpdate();
    ini.writeString(s, "LedDisplayName", storedName(e.name));
    ini.writeInteger(s, "LedDisplayID", e.id);
    ini.writeInteger(s, "LedDisplaycheck", e.inUse ? 1 : 0);
    ini.writeInteger(s, "LedDisplayConnect", e.connect);
    writeNumbers(ini, s, "LedDisplayIp", e.ip);
    writeNumbers(ini, s, "LedDisplayServerIp", e.serverIp);
    writeNumbers(ini, s, "LedDisplayMac", e.mac);
    ini.writeInteger(s, "LedDisplayServerPort", e.serverPort);
    ini.writeInteger(s, "LedDisplayJump", e.heartbeat);
    ini.writeInteger(s, "LedDisplaySystemReset", e.restartMinutes);
    return ini.endUpdate();
}

// The count is stored as given; the limits are applied on reading, in listCount.
bool writeScreenCount(IniFile& ini, int count) { return ini.writeInteger("LedDisplay", "LedDisplaycount", count); }

// With four screens and n = 2, section 2 takes list[2] (screen 3), section 3 takes list[3] (screen
// 4), and the count becomes 3. The old section 4 stays in the file but lies beyond the count.
bool deleteScreen(IniFile& ini, int n)
{
    // The list is read in full before the first write, so the moves copy from memory and not from
    // sections already overwritten.
    const std::vector<ScreenEntry> list = readScreenList(ini, ListReader::Editor);
    const int count = static_cast<int>(list.size());
    // Also covers an empty list, where no n passes; the file is left untouched.
    if (n < 1 || n > count)
        return false;
    ini.beginUpdate();
    for (int k = n; k < count; ++k)
        writeScreen(ini, k, list[static_cast<std::size_t>(k)]);
    writeScreenCount(ini, count - 1);
    return ini.endUpdate();
}

// Not the same values as ScreenEntry's initialisers: the server address ends in 200 here and in
// 100 there. These fill the editor's boxes, those stand in for keys missing from the file.
ScreenBoxes editorServerDefaults()
{
    ScreenBoxes b;
    b.serverIp = {"192", "168", "1", "200"};
    b.mac = {"56", "55", "58", "11", "12", "18"};
    b.serverPort = "1200";
    b.heartbeat = "30";
    b.restart = "255";
    return b;
}

namespace {

// True for an empty text as well as for spaces; a tab does not count as blank and fails later as a
// non-number.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A box's text as the whole number it stands for: decimal digits, spaces
// around them allowed, within lo..hi; nothing for any other text.
std::optional<int> boxNumber(const std::string& text, int lo, int hi)
{
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::nullopt;
    const std::size_t e = text.find_last_not_of(' ') + 1;
    long long value = 0;
    for (std::size_t i = b; i < e; ++i) {
        const char c = text[i];
        // Signs, points and spaces between digits fail here, so "-1" and "1 2" are refused, while
        // "007" passes as 7.
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > hi)
            return std::nullopt;   // stops before a long text could overflow
    }
    if (value < lo)
        return std::nullopt;
    return static_cast<int>(value);
}

// "<box>“<text>”不是<lo>到<hi>之间的整数。", the text cut short when long.
std::string notANumber(const std::string& box, const std::string& text, int lo, int hi)
{
    return box + G("“") + std::string(gbk::cutBytes(text, 32)) + G("”不是") + std::to_string(lo) + G("到") +
           std::to_string(hi) + G("之间的整数。");
}

// One row of boxes: the first that holds no number within lo..hi, named by
// the row's caption and its place in the row ("第k段"); a single box is
// named by its caption alone.
template <std::size_t N>
std::optional<std::string> badBox(const std::array<std::string, N>& row, const char* caption, int lo, int hi)
{
    // The leftmost bad box is the one reported: 192, 300, 1, 1 with a limit of 255 names the
    // second part.
    for (std::size_t i = 0; i < N; ++i) {
        if (!boxNumber(row[i], lo, hi)) {
            const std::string box = N == 1 ? G(caption) : G(caption) + G("第") + std::to_string(i + 1) + G("段");
            return notANumber(box, row[i], lo, hi);
        }
    }
    return std::nullopt;
}

constexpr int kByteMax = 255;
constexpr int kPortMax = 65535;
constexpr int kLastConnectMode = 3;

} // namespace

// Changes the boxes as well as checking them, in modes 0 and 1. The order of the tests decides
// which complaint the user sees when several boxes are wrong.
std::optional<std::string> checkScreenBoxes(ScreenBoxes& b)
{
    if (blank(b.name))
        return G("显示屏名称不能为空。。。");
    if (!nameWithinBound(b.name)) {
        std::string why;   // the words every road gives a name beyond the bound
        // Called just for its message. The box holds GBK and nameToStore takes UTF-8, hence the
        // conversion.
        nameToStore(gbk::toUtf8(b.name), &why);
        return why;
    }
    if (b.connect < 0 || b.connect > kLastConnectMode)
        return notANumber(G("显示屏网络连接方式"), std::to_string(b.connect), 0, kLastConnectMode);
    // Emptiness is tested over the whole row before the numbers, so 300 followed by an empty box
    // is reported as empty.
    if (std::any_of(b.ip.begin(), b.ip.end(), blank))
        return G("IP地址不能为空。。。");
    if (auto bad = badBox(b.ip, "显示屏IP地址", 0, kByteMax))
        return bad;
    // One-element rows let badBox check single boxes too, and make it leave out the part number.
    std::array<std::string, 1> port{b.serverPort}, heartbeat{b.heartbeat}, restart{b.restart};
    if (b.connect < 2) {
        // The server boxes are hidden: those empty or holding no usable
        // number take the defaults.
        const ScreenBoxes d = editorServerDefaults();
        // Filled box by box: "10", "", "x", "7" becomes 10, 168, 1, 7.
        for (std::size_t i = 0; i < b.serverIp.size(); ++i)
            if (!boxNumber(b.serverIp[i], 0, kByteMax))
                b.serverIp[i] = d.serverIp[i];
        for (std::size_t i = 0; i < b.mac.size(); ++i)
            if (!boxNumber(b.mac[i], 0, kByteMax))
                b.mac[i] = d.mac[i];
        // The tuples carry pointers, so the assignment below reaches the boxes themselves and not
        // copies.
        for (auto [box, def, hi] : {std::tuple{&b.serverPort, d.serverPort, kPortMax},
                                    std::tuple{&b.heartbeat, d.heartbeat, kByteMax},
                                    std::tuple{&b.restart, d.restart, kByteMax}})
            if (!boxNumber(*box, 0, hi))
                *box = def;
        // Modes 0 and 1 end here; the checks below are for the remote modes 2 and 3.
        return std::nullopt;
    }
    if (std::any_of(b.serverIp.begin(), b.serverIp.end(), blank))
        return G("服务器IP地址不能为空。。。");
    if (std::any_of(b.mac.begin(), b.mac.end(), blank))
        return G("服务器MAC地址不能为空。。。");
    if (blank(b.serverPort))
        return G("服务器端口不能为空。。。");
    if (blank(b.restart))
        return G("没有响应,终端重新启动(分)不能为空。。。");
    if (auto bad = badBox(b.serverIp, "远程服务器IP", 0, kByteMax))
        return bad;
    if (auto bad = badBox(b.mac, "服务器MAC", 0, kByteMax))
        return bad;
    if (auto bad = badBox(port, "服务器端口", 0, kPortMax))
        return bad;
    // An empty heartbeat box is kept as 0, as before any server is set.
    if (!blank(b.heartbeat))
        if (auto bad = badBox(heartbeat, "显示屏心跳时间(秒)", 0, kByteMax))
            return bad;
    if (auto bad = badBox(restart, "没有响应,终端重新启动(分)", 0, kByteMax))
        return bad;
    return std::nullopt;
}

// Run checkScreenBoxes first: nothing here refuses a value, and numberOf would turn bad text into
// 0. The entry is marked in use.
ScreenEntry entryFromBoxes(const ScreenBoxes& b, int id)
{
    ScreenEntry e;
    e.name = b.name;
    e.id = id;
    e.inUse = true;
    e.connect = b.connect;
    for (std::size_t i = 0; i < 4; ++i) {
        e.ip[i] = numberOf(b.ip[i]);
        e.serverIp[i] = numberOf(b.serverIp[i]);
    }
    for (std::size_t i = 0; i < 6; ++i)
        e.mac[i] = numberOf(b.mac[i]);
    e.serverPort = numberOf(b.serverPort);
    e.heartbeat = numberOf(b.heartbeat);
    e.restartMinutes = numberOf(b.restart);
    return e;
}

std::string screenListedMessage(const std::string& listed)
{
    return G("已经有显示屏名称为:'") + listed + G("'的显示屏,请重新录入。");
}

std::optional<std::string> screenToAdd(ScreenBoxes& boxes, std::string_view typedNameUtf8,
                                       const std::vector<std::string>& listed)
{
    // This may already have put defaults into hidden server boxes, even if the name is refused
    // afterwards.
    if (auto complaint = checkScreenBoxes(boxes))
        return complaint;
    std::string refusal;
    const std::optional<std::string> kept = nameToKeep(typedNameUtf8, NameKind::Screen, &refusal);
    if (!kept)
        return refusal;
    // A name whose section in the group file would be another's ("A1" and "a1").
    if (const int other = clashingName(listed, *kept); other >= 0)
        return screenListedMessage(listed[static_cast<std::size_t>(other)]);
    // Set last, so a refused add leaves the name as it was in the boxes.
    boxes.name = *kept;
    return std::nullopt;
}

} // namespace qm::groups
