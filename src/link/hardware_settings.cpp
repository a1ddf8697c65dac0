/*
 * Supplies the settings dialog with its list texts and captions, converts between list positions
 * and stored values, and edits the global screen records. The parts meet through list positions: a
 * row in the board list is the moduleType that heightDotsOf, widthDotsOf and boardPolarity look
 * up, and readBackPicks produces positions for the same lists. Reordering entries therefore
 * changes what a stored index means. Only removeScreenRecord and applyPasswordToAllScreens write
 * global state; restoreReadBackField changes just the record passed to it.
 */
#include "link/hardware_settings.h"

#include <algorithm>

#include "model/defaults.h"
#include "model/globals.h"
#include "platform/gbk.h"

namespace qm::link::hw {
namespace {

enum class Lang { Simplified, Traditional, English };

Lang langOf(std::int32_t uiLanguage)
{
    if (uiLanguage == 1)
        return Lang::Simplified;
    if (uiLanguage == 3)
        return Lang::English;
    return Lang::Traditional;
}

std::vector<std::string> gbkAll(std::initializer_list<const char*> utf8)
{
    std::vector<std::string> out;
    for (const char* s : utf8)
        out.push_back(G(s));
    return out;
}

// Entry i is (first + i) * step followed by the suffix: first 1, count 64 and step 8 give 8, 16
// and so on up to 512. The suffix is appended as it is, so it must already be GBK.
std::vector<std::string> numbered(int first, int count, int step, const std::string& suffix)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::to_string((first + i) * step) + suffix);
    return out;
}

// A row's position is the unit-board type, so rows 0 to 8 must keep the order of the tables in
// boardPolarity and of the board size arrays. The row for the extended board, where present, comes
// last at position 9, which is kExtendedBoard.
std::vector<std::string> boardList(Lang lang, std::int32_t family, ListMoment moment)
{
    const bool extended = family > 1;
    const bool atTree = moment == ListMoment::TreeSelect;
    std::vector<std::string> rows;
    switch (lang) {
    case Lang::Simplified:
        rows = gbkAll({"08接口16扫F5,F3.75(常用在户内屛)", "08接口4扫背驱P10(不常用)", "08接口4扫P10(不常用)",
                       "08接口8扫F6,F7.62(常用在车载屛)", "12接口4扫P16(常用,典型P16)", "12接口4扫P10(常用，典型P10)",
                       atTree ? "12接口8扫P10(不常用，24点阵公交车屛)" : "12接口8扫P10(不常用，公交车屛)",
                       "12接口4扫P10(不常用，无138)", "12接口8扫P10(不常用，无138)"});
        if (extended)
            rows.push_back(G("扩展扫描单元板"));
        break;
    case Lang::Traditional:
        rows = gbkAll({"08介面16掃F5、F3.75(常用在户内屛)", "08介面4掃背驅P10(不常用)", "08介面4掃P10(不常用)",
                       "08介面8掃F6、F7.62（常用車载屏）", "12介面4掃P16 (典型P16)", "12介面4掃P10(典型P10)",
                       atTree ? "12介面8掃P10(不常用，24点阵公交车屛)" : "12介面8掃P10(公交車)",
                       "12介面4掃P10(不常用，无138)", "12介面8掃P10(不常用，无138)"});
        if (extended)
            rows.push_back(G(atTree ? "扩展扫掃单元板" : "扩展扫描单元板"));
        break;
    case Lang::English:
        // This list already holds its tenth row, so nothing is appended to it as in the other
        // languages. It is written out separately because its first two rows also differ from
        // those of the lower families.
        if (atTree && extended) {
            rows = gbkAll({"1/16 Scan 75 Interface (P4,P5,P6)", "1/4 Scan 75 Interface(P10)", "1/4 Scan 08 Interface(P10)",
                           "1/8 Scan 08 Interface(F6、F7.62)", "1/4 Scan 12 Interface(P16)", "1/4 Scan 12 Interface(P10)",
                           "12 Interface 8 Sweep Uint in P10", "12 Interface 4 Sweep Uint in P10 NO 138",
                           "12 Interface 8 Sweep Uint in P10 NO 138", "Expand the Scanning Board of Uint"});
        } else if (atTree) {
            rows = gbkAll({"1/16 Scan 08 Interface (F5、F3.75)", "1/4 Scan 08 Interface(Back drivenP10)",
                           "1/4 Scan 08 Interface(P10)", "1/8 Scan 08 Interface(F6、F7.62)", "1/4 Scan 12 Interface(P16)",
                           "1/4 Scan 12 Interface(P10)", "12 Interface 8 Sweep Uint in P10",
                           "12 Interface 4 Sweep Uint in P10 NO 138", "12 Interface 8 Sweep Uint in P10 NO 138"});
        } else {
            rows = gbkAll({"1/16 Scan 08 Interface (F5、F3.75)", "1/4 Scan 08 Interface(Back drivenP10)",
                           "1/4 Scan 08 Interface(P10)", "1/8 Scan 08 Interface(F6、F7.62)", "1/4 Scan 12 Interface(P16)",
                           "1/4 Scan 12 Interface(P10)", "1/8 Scan 12 Interface(24Point P10)",
                           "1/4 Scan 12 Interface(No 138 P10)", "1/8 Scan 12 Interface(No 138 P10)"});
        }
        break;
    }
    return rows;
}

// A mode's position is what readBackPicks selects from commModeIndex, so the order is the same in
// each language. English has six entries for the tree but three for the first showing, so an index
// has to be checked against the list actually filled.
std::vector<std::string> modeList(Lang lang, ListMoment moment)
{
    const bool atTree = moment == ListMoment::TreeSelect;
    switch (lang) {
    case Lang::Simplified:
        return atTree ? gbkAll({"串口", "网口", "GPRS", "U盘", "RF串口", "Wifi网络"})
                      : gbkAll({"串口", "网口", "GPRS", "U盘", "RF 串口", "WIFI网络"});
    case Lang::Traditional:
        return gbkAll({"串口", "網口", "GPRS", "U盘", "RF串口", atTree ? "Wifi網口" : "WIFI網络"});
    case Lang::English:
        break;
    }
    return atTree ? gbkAll({"Com", "LAN", "GPRS", "U Disk", "RF Com", "Wifi Com"}) : gbkAll({"Com", "LAN", "GPRS"});
}

} // namespace

// The switch builds the lists whose wording depends on the language alone; boards and modes, which
// also depend on the moment, are left to boardList and modeList. Nothing is kept between calls, so
// a change of language, card family or moment needs a new call.
SettingsLists settingsLists(std::int32_t uiLanguage, std::int32_t cardFamily, ListMoment moment)
{
    const Lang lang = langOf(uiLanguage);
    SettingsLists l;
    switch (lang) {
    case Lang::Simplified:
        l.colours = gbkAll({"单色", "双色", "红绿蓝三色", "红绿蓝黄四色"});
        // Two runs share one list: entries 0 to 31 count unit boards and entries 32 to 95 are dot
        // sizes. heightDotsOf tells them apart by index alone, so the counts here must agree with
        // kHeightBoardEntries and kHeightEntries.
        l.heights = numbered(1, 32, 1, G("块单元板"));
        // The range-for keeps the temporary list alive for the whole loop, so its strings can be
        // moved out instead of copied.
        for (std::string& s : numbered(1, 64, 8, G("点高")))
            l.heights.push_back(std::move(s));
        // Same scheme as the heights, tied to kWidthBoardEntries and kWidthEntries: entry 64 reads
        // 16 and entry 319 reads 4096.
        l.widths = numbered(1, 64, 1, G("块单元板"));
        for (std::string& s : numbered(1, 256, 16, G("点长")))
            l.widths.push_back(std::move(s));
        break;
    case Lang::Traditional:
        l.colours = gbkAll({"單色", "雙色", "紅綠藍三色", "紅綠藍黄四色"});
        l.heights = numbered(1, 32, 1, G("块單元板"));
        for (std::string& s : numbered(1, 64, 8, G("點高")))
            l.heights.push_back(std::move(s));
        l.widths = numbered(1, 64, 1, G("块單元板"));
        for (std::string& s : numbered(1, 256, 16, G("點长")))
            l.widths.push_back(std::move(s));
        break;
    case Lang::English:
        l.colours = gbkAll({"Single Color", "Two Colors", "Red Green Blue", "Red Green Blue Yellow"});
        l.heights = numbered(1, 32, 1, "LED Unit");
        for (std::string& s : numbered(1, 64, 8, "Point"))
            l.heights.push_back(std::move(s));
        l.widths = numbered(1, 64, 1, "LED Unit");
        for (std::string& s : numbered(1, 256, 16, "Point"))
            l.widths.push_back(std::move(s));
        break;
    }
    // Each language starts with four colours. Without this cut a family of 0 or less would offer
    // colours 2 and 3; with it, colourTypeOutside reports those two as outside the list.
    if (cardFamily <= 0)
        l.colours.resize(2);
    l.boards = boardList(lang, cardFamily, moment);
    l.modes = modeList(lang, moment);
    // The position is the stored value, 0 for negative and 1 for positive, as in boardPolarity and
    // readBackPicks.
    l.polarities = gbkAll({"负逻辑", "正逻辑"});
    l.addresses = numbered(1, 128, 1, "");
    l.addresses.push_back(G("所有卡"));
    // Entry 0 is a caption and not a code. usbCodeOf and usbCodeIndex both rely on the real codes
    // starting at entry 1.
    l.usbCodes = {G("无密码导入")};
    for (const char* code : {"0K7Q", "1D8M", "2P6C", "3W2N", "4Q1X", "5H9R", "6C3P", "7M5U", "8R2F",
                             "9B6K", "A9QD", "B7XM", "C1WH", "D8PN", "E3KZ", "F5RB", "G8DQ", "H6MV",
                             "I4CW", "J9TF", "K2BN", "L8QR", "M7VK", "N5DB", "O9PX", "P6WC", "Q1MZ",
                             "R7KB", "S3FN", "T8HD", "V2QM", "U9CR", "W5BX", "X8NP", "Y4RK", "Z6MF"})
        l.usbCodes.push_back(code);
    // The index is not the shift itself: index 6 reads -1 and index 10 reads -5.
    l.rowShifts = {"0", "1", "2", "3", "4", "5", "-1", "-2", "-3", "-4", "-5"};
    l.scanFileButton = (lang == Lang::English && moment == ListMoment::TreeSelect) ? "Expand" : G("扩展");
    return l;
}

SettingsCaptions settingsCaptions(std::int32_t uiLanguage, ListMoment moment)
{
    SettingsCaptions c;
    switch (langOf(uiLanguage)) {
    case Lang::Simplified:
        // The captions are assigned by position, in the order SettingsCaptions declares its
        // members. Since all of them are strings, a member added in the middle would shift the
        // later captions without a compile error.
        c = {G("硬件配置"), G("显示屏色彩"), G("显示屏高度"), G("显示屏宽度"), G("单元板类型"), G("通讯方式"),
             G("以太网设置"), G("数据逻辑级性"), G("OE逻辑级性"), G("密码修改"), G("回读屛参"), G("保存屛参"),
             G("加载屛参到显示屏"), G("关闭"), G("恢复出厂密码"), G("取消密码"), G("保存修改密码"), G("原密码"),
             G("新密码")};
        break;
    case Lang::Traditional:
        c = {G("硬體設置"), G("顯示幕色彩"), G("顯示幕高度"), G("顯示幕寬度"), G("單元板類型"), G("通訊方式"),
             G("以太網设置"), G("資料邏輯"), G("ＯＥ邏輯 "), G("密碼修改"), G("回读屛參"), G("保存屏參"),
             G("加載屛參到顯示幕"), G("關閉"), G("恢復出厂密碼"), G("取消密碼"), G("保存修改密碼"), G("原密碼"),
             G("新密碼")};
        if (moment == ListMoment::TreeSelect) {
            c.dataPolarity = G("資料邏輯級性");
            c.oePolarity = G("ＯＥ邏輯級性 ");
        }
        break;
    case Lang::English:
        c = {"Parameters Setting", "Screen Color", "Height", "Width", "Scan Parameters", "Communication Mode",
             "LAN SETTING", "Data polarity", "OE polarity", "Password", "Read", "Save", "Send to Screen", "Close",
             "Revert Password", "Cancel Password", "Save  Password", "Old Password", "NeW Password"};
        break;
    }
    return c;
}

std::string usbCodeOf(const SettingsLists& lists, int index)
{
    if (index <= 0 || index >= static_cast<int>(lists.usbCodes.size()))
        return "0000";
    return lists.usbCodes[static_cast<std::size_t>(index)];
}

int usbCodeIndex(const SettingsLists& lists, const std::string& code)
{
    // Starting at 1 keeps the caption in entry 0 from matching a stored text. A code that is not
    // listed becomes index 0, and usbCodeOf then turns that into "0000", so the unlisted code does
    // not survive the round trip.
    for (std::size_t i = 1; i < lists.usbCodes.size(); ++i)
        if (lists.usbCodes[i] == code)
            return static_cast<int>(i);
    return 0;
}

std::optional<std::int32_t> heightDotsOf(int index, int moduleType)
{
    if (index < 0 || index >= kHeightEntries)
        return std::nullopt;
    // Size entries are answered before moduleType is looked at, so they also work for the extended
    // board. Index 32 gives (32 - 31) * 8 = 8 and index 95 gives 64 * 8 = 512.
    if (index >= kHeightBoardEntries)
        return (index - (kHeightBoardEntries - 1)) * 8;
    if (moduleType < 0 || moduleType >= static_cast<int>(BoardHeights.size()))
        return std::nullopt;
    // Entry 0 stands for one board, so index 3 gives four times the board height of the type.
    return BoardHeights[static_cast<std::size_t>(moduleType)] * (index + 1);
}

std::optional<std::int32_t> widthDotsOf(int index, int moduleType)
{
    if (index < 0 || index >= kWidthEntries)
        return std::nullopt;
    // Index 64 gives (64 - 63) * 16 = 16, and index 66 gives 48, whatever the board type.
    if (index >= kWidthBoardEntries)
        return (index - (kWidthBoardEntries - 1)) * 16;
    if (moduleType < 0 || moduleType >= static_cast<int>(BoardWidths.size()))
        return std::nullopt;
    return BoardWidths[static_cast<std::size_t>(moduleType)] * (index + 1);
}

BoardPolarity boardPolarity(int moduleType)
{
    // Rows are indexed by unit-board type, data first and OE second: type 8 gives data 0 and OE 1.
    // A type outside the table gets 0 for both from the defaults of BoardPolarity.
    static constexpr std::array<BoardPolarity, 10> kRows = {{
        {1, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 1}, {0, 0},
    }};
    if (moduleType < 0 || moduleType >= static_cast<int>(kRows.size()))
        return {};
    return kRows[static_cast<std::size_t>(moduleType)];
}

std::optional<int> screenNumberOf(const std::string& text)
{
    const std::string suffix = G("-显示屏");
    // The text must be longer than the suffix, which guarantees at least one byte for
    // digits.front() below. The suffix is compared as GBK bytes, so the text must be GBK too.
    if (text.size() <= suffix.size() || text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string digits = text.substr(0, text.size() - suffix.size());
    // The limit of three digits keeps std::stoi within range, and refusing a leading zero leaves
    // one spelling per number: 7 is accepted, 07 is not. 129 passes here and is turned down by the
    // kMaxScreens test.
    if (digits.size() > 3 || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int n = std::stoi(digits);
    if (n < 1 || n > kMaxScreens)
        return std::nullopt;
    return n;
}

std::string addedScreenName(const std::vector<std::string>& rootTexts, const std::vector<std::string>& recordNames)
{
    int n = 1;
    // Searching from the end lets the last numbered node decide, not the highest number: nodes 1,
    // 3, 2 give a start of 3.
    for (auto it = rootTexts.rbegin(); it != rootTexts.rend(); ++it) {
        if (const std::optional<int> m = screenNumberOf(*it)) {
            n = *m + 1;
            break;
        }
    }
    const std::string suffix = G("-显示屏");
    auto taken = [&](const std::string& name) {
        return std::find(rootTexts.begin(), rootTexts.end(), name) != rootTexts.end() ||
               std::find(recordNames.begin(), recordNames.end(), name) != recordNames.end();
    };
    // With nodes 1, 3, 2 the start of 3 is taken, so the new screen gets 4. The loop ends because
    // both lists are finite.
    while (taken(std::to_string(n) + suffix))
        ++n;
    return std::to_string(n) + suffix;
}

bool removeScreenRecord(int k)
{
    // Taking the smaller of the two counts means that a valid k lies inside the vector even when
    // ScreenCount is larger than it.
    const int count = std::min<int>(ScreenCount, static_cast<int>(ScreenProps.size()));
    if (count < 2 || k < 1 || k > count)
        return false;
    // Screen 1 sits at offset 0. The erase comes before resizeScreens, which receives the count
    // already reduced by one.
    ScreenProps.erase(ScreenProps.begin() + (k - 1));
    ScreenCount = count - 1;
    resizeScreens(ScreenCount);
    return true;
}

bool colourTypeOutside(std::int32_t colorType, int entries)
{
    return colorType < 0 || colorType >= entries;
}

bool passwordAccepted(const std::string& entry, const std::string& stored)
{
    return entry == stored;
}

// Screen 1 can speak for the whole project because applyPasswordToAllScreens gives each screen the
// same password.
std::string settingsPasswordOfProject()
{
    return ScreenProps.empty() ? std::string() : ScreenProps.front().Password;
}

void applyPasswordToAllScreens(const std::string& password, const std::string& anonymousUser)
{
    // The globals are set first and the loop copies from them, so a password argument that refers
    // to a screen's own field still gives the right result. With no screens only the two globals
    // change.
    SettingsPassword = password;
    UserName = anonymousUser;
    for (TxianshipingProp& screen : ScreenProps) {
        screen.UserNameText = UserName;
        screen.Password = SettingsPassword;
    }
}

std::optional<int> pickedCardIndex(int listIndex, std::int32_t foundCount)
{
    if (listIndex < 1 || listIndex > foundCount)
        return std::nullopt;
    return listIndex - 1;
}

std::optional<std::array<std::uint8_t, 4>> pickedCardIp(int listIndex, std::span<const Tit> cards,
                                                       std::int32_t foundCount)
{
    // foundCount may be negative or larger than the span; the clamp keeps the lookups below inside
    // it. With a foundCount of 5 and three cards, entry 4 gives nothing.
    const std::int32_t count = std::clamp<std::int32_t>(foundCount, 0, static_cast<std::int32_t>(cards.size()));
    if (count <= 0 || listIndex < 0)
        return std::nullopt;
    if (listIndex == 0)
        return count == 1 ? std::optional(cards[0].Ip) : std::nullopt;
    if (listIndex > count)
        return std::nullopt;
    return cards[static_cast<std::size_t>(listIndex - 1)].Ip;
}

std::vector<ReadBackPick> readBackPicks(const ReadBack& rb)
{
    // Indexes are not checked here, so one may lie outside its list; restoreReadBackField and
    // readBackOutsideLine serve that case. A heightUnits of 1 selects entry 32, which heightDotsOf
    // reads as 8 dots. The polarities are reduced to 0 or 1, so both have an entry.
    return {
        {ReadBackList::Address, rb.cardAddress},
        {ReadBackList::Mode, rb.commModeIndex},
        {ReadBackList::Colour, rb.colorIndex},
        {ReadBackList::Height, rb.heightUnits + 31},
        {ReadBackList::Width, rb.widthUnits + 64},
        {ReadBackList::DataPolarity, rb.dataPolarity > 0 ? 1 : 0},
        {ReadBackList::OePolarity, rb.oePolarity > 0 ? 1 : 0},
        {ReadBackList::Board, rb.moduleType},
    };
}

ReadBackFields ReadBackFields::of(const TxianshipingProp& s)
{
    // The values are matched by position to the members of ReadBackFields, all of one integer
    // type, so a swap would compile. The snapshot must be taken before the read-back writes to the
    // screen.
    return {s.CardAddress, s.HeightIndex, s.HeightDots, s.WidthIndex, s.WidthDots,
            s.DataPolarity, s.OePolarity, s.ModuleType};
}

void restoreReadBackField(ReadBackList list, const ReadBackFields& before, TxianshipingProp& screen)
{
    switch (list) {
    case ReadBackList::Address: screen.CardAddress = before.cardAddress; break;
    case ReadBackList::Height:
        // Index and dots describe one size and go back together; restoring one alone would leave
        // the list entry and the LED count in disagreement.
        screen.HeightIndex = before.heightIndex;
        screen.HeightDots = before.heightDots;
        break;
    case ReadBackList::Width:
        screen.WidthIndex = before.widthIndex;
        screen.WidthDots = before.widthDots;
        break;
    case ReadBackList::DataPolarity: screen.DataPolarity = before.dataPolarity; break;
    case ReadBackList::OePolarity: screen.OePolarity = before.oePolarity; break;
    case ReadBackList::Board: screen.ModuleType = before.moduleType; break;
    case ReadBackList::Mode:
    case ReadBackList::Colour: break;
    }
}

std::string readBackOutsideLine(ReadBackList list, int index)
{
    // Indexed by the value of the enumerator, so the names must keep the order of ReadBackList,
    // and a new enumerator needs a name here.
    static const char* const kNames[] = {"屛地址", "通讯方式", "显示屏色彩", "显示屏高度",
                                         "显示屏宽度", "数据逻辑级性", "OE逻辑级性", "单元板类型"};
    return G("回读参数") + G(kNames[static_cast<int>(list)]) + "=" + std::to_string(index) +
           G(" 不在列表内,保持原值.");
}

} // namespace qm::link::hw
