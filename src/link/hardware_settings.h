#pragma once
// Rules of the hardware settings dialog that need no control: its lists and
// captions by language, the screen size a list entry stands for, the
// polarities each unit-board type sets, the name of an added screen, the
// removal of a screen's record, the colour type check, the password rules,
// the found card whose address a send takes and the read-back values the
// dialog's lists can show. Texts are GBK.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/classic_replies.h"
#include "model/records.h"

namespace qm::link::hw {

// The height list: 32 board counts, then 64 sizes of 8 LEDs (8..512).
constexpr int kHeightBoardEntries = 32;
constexpr int kHeightEntries = 96;
// The width list: 64 board counts, then 256 sizes of 16 LEDs (16..4096).
constexpr int kWidthBoardEntries = 64;
constexpr int kWidthEntries = 320;
// The unit-board type that takes a scan file and has no board size.
constexpr int kExtendedBoard = 9;
constexpr int kMaxScreens = 128;
// Factory password of the settings.
inline constexpr char kFactoryPassword[] = "735";

// When the lists are filled: the first showing, or a screen picked in the
// dialog's tree (a few texts differ).
enum class ListMoment { Show, TreeSelect };

struct SettingsLists {
    std::vector<std::string> colours;     // 2 entries, 4 when the family is above 0
    std::vector<std::string> heights;     // 96
    std::vector<std::string> widths;      // 320
    std::vector<std::string> boards;      // 9, 10 with the extended board
    std::vector<std::string> modes;       // communication modes
    std::vector<std::string> polarities;  // negative, positive
    std::vector<std::string> addresses;   // "1".."128", then all cards
    std::vector<std::string> usbCodes;    // no code, then 36 codes
    std::vector<std::string> rowShifts;   // "0".."5", "-1".."-5"
    std::string scanFileButton;           // caption of the scan file button
};

// uiLanguage: 1 Simplified, 3 English, any other value Traditional.
SettingsLists settingsLists(std::int32_t uiLanguage, std::int32_t cardFamily, ListMoment moment);

struct SettingsCaptions {
    std::string window, colourBox, heightBox, widthBox, boardBox, modeBox, lanButton, dataPolarity, oePolarity;
    std::string passwordButton, readButton, saveButton, sendButton, closeButton;
    std::string factoryPassword, cancelPassword, savePassword, oldPassword, newPassword;
};
SettingsCaptions settingsCaptions(std::int32_t uiLanguage, ListMoment moment);

// The stored USB code for a list entry (entry 0 is "no code": "0000"), and
// the entry for a stored code (0 for "0000" or a code not listed).
std::string usbCodeOf(const SettingsLists& lists, int index);
int usbCodeIndex(const SettingsLists& lists, const std::string& code);

// LEDs a height or width entry stands for with unit-board type moduleType.
// The size entries mean the same for every type; the board-count entries
// use the type's board size. The extended board has no board size: its
// board-count entries give nothing (the caller keeps what it has), as does
// an index outside the list.
std::optional<std::int32_t> heightDotsOf(int index, int moduleType);
std::optional<std::int32_t> widthDotsOf(int index, int moduleType);

// The data and OE polarity (0 negative, 1 positive) a unit-board type sets.
struct BoardPolarity {
    std::int32_t data = 0, oe = 0;
};
BoardPolarity boardPolarity(int moduleType);

// The number in a screen node's text "n-显示屏" (n = 1..128); nothing for
// any other text.
std::optional<int> screenNumberOf(const std::string& text);
// The name of a screen added after the screen nodes `rootTexts`: one more
// than the number of the last numbered screen node; 1 when there is none.
// A name already taken (by a node or by a name in `recordNames`, the
// screen records) moves on to the next number.
std::string addedScreenName(const std::vector<std::string>& rootTexts,
                            const std::vector<std::string>& recordNames = {});

// Removes screen k (1-based) from ScreenProps: the later screens move down
// one slot, whole; ScreenCount follows. False (nothing changed) when k is
// not a screen or it is the only one.
bool removeScreenRecord(int k);

// Whether a screen's colour type lies outside a colour list of `entries`.
bool colourTypeOutside(std::int32_t colorType, int entries);

// The password prompt: the entry must equal the stored password exactly
// (an empty stored password accepts only an empty entry).
bool passwordAccepted(const std::string& entry, const std::string& stored);
// The stored password of the settings: screen 1's (empty when no screen exists).
std::string settingsPasswordOfProject();
// Gives every screen the password and the anonymous user, as the password
// buttons do; SettingsPassword and UserName follow.
void applyPasswordToAllScreens(const std::string& password, const std::string& anonymousUser);

// The IP address a send takes from the found cards for the entry picked in
// the found-screen list (entry 0 sends to every card, entry k to card k).
// Entry 0 names a card only when exactly one card is found; nothing when no
// card is found or the entry names no found card.
// The found card (0-based) an entry k >= 1 of the found-screen list names;
// nothing for entry 0 (every card) or an entry past the cards found.
std::optional<int> pickedCardIndex(int listIndex, std::int32_t foundCount);
std::optional<std::array<std::uint8_t, 4>> pickedCardIp(int listIndex, std::span<const Tit> cards,
                                                       std::int32_t foundCount);

// The list entries a read-back selects in the dialog, with the value the
// record would take, in the order the dialog applies them.
enum class ReadBackList { Address, Mode, Colour, Height, Width, DataPolarity, OePolarity, Board };
struct ReadBackPick {
    ReadBackList list;
    int index = 0;
};
std::vector<ReadBackPick> readBackPicks(const ReadBack& rb);
// The record fields a read-back writes, kept to put one back when its
// value is not in its list. Mode and colour reach the record only through
// their lists, so nothing is kept for them.
struct ReadBackFields {
    std::int32_t cardAddress = 0, heightIndex = 0, heightDots = 0, widthIndex = 0, widthDots = 0;
    std::int32_t dataPolarity = 0, oePolarity = 0, moduleType = 0;
    static ReadBackFields of(const TxianshipingProp& screen);
};
void restoreReadBackField(ReadBackList list, const ReadBackFields& before, TxianshipingProp& screen);
// The log line of a read-back value that no entry of its list shows.
std::string readBackOutsideLine(ReadBackList list, int index);

} // namespace qm::link::hw
