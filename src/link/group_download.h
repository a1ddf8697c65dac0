#pragma once
// The group road of the older families: a pack replayed to each target of a
// group (file_xiazai), the choice of targets from the screens the operator
// checked, and the group settings command (gongneng_xiazai) that sends a
// parameter or clock frame to the same targets.
//
// A group whose every screen is checked gets one broadcast carrying the id
// 63-63-63-63, which every checked card must acknowledge; otherwise each
// checked card gets its own replay carrying its id, acknowledged by it
// alone. The groups themselves (their file, tree and check boxes) are kept
// elsewhere: this road takes them as plain values.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "link/classic_frames.h"
#include "link/classic_senders.h"
#include "link/link_session.h"
#include "link/pack_file.h"
#include "model/records.h"

namespace qm::link {

// One screen of a group as the group file keeps it: its name (the card's
// Tit.CardName, GBK), the index in FoundCards the last search gave it, and
// whether the operator checked it.
struct GroupScreen {
    std::string name;
    std::int32_t foundIndex = -1;
    bool checked = false;
};

struct GroupPlan {
    std::string name;           // GBK; names the pack and the log lines
    std::int32_t groupId = 0;   // byte 1 of every datagram to the group
    std::string projectFile;    // GBK, as stored ("aaa": none)
    std::vector<GroupScreen> screens;
    std::int32_t checkedCount = 0;   // "fsGroupDisplayCount": screens the editor counted checked
};

// Whether the group download records a pack for the group: only when its
// entry counts checked screens and at least one of its screens is checked.
// The window's group download and the generation tool both ask this.
bool groupGetsPack(const GroupPlan& group);
// GroupSendMode of a group: 2 (one broadcast) when every screen of it is
// checked, else 1 (one send per checked screen).
std::int32_t groupSendMode(const GroupPlan& group);

// The groups in use of the group file "LedGroup.ini", in its order, with
// their screens and check states (absent keys take the file's defaults).
// A missing file gives none.
std::vector<GroupPlan> readGroupPlans(const std::filesystem::path& groupFile);

// The pack of each group of a group download, in their order: its file,
// or, when the file is that of an earlier group that gets a pack (its name
// compared without regard to letter case, as some file systems compare
// it), no file and the line (GBK) naming the clash: the later group is
// refused rather than sent the earlier one's pack.
struct GroupPack {
    std::filesystem::path file;
    std::string clash;
};
std::vector<GroupPack> groupPackFiles(const std::vector<GroupPlan>& groups);

// Where one replay or group send goes and whose answers count.
struct GroupTarget {
    std::string cardIdText;                // "63-63-63-63" or a card's last four pairs
    QString address;                       // dotted IPv4
    std::vector<LanResponder> responders;  // every one must acknowledge (ReplyTarget)
    std::string label;                     // GBK: the group name [+ "------" + card name]
    std::int32_t cardIndex = -1;           // TargetCardIndex (-1 for the group broadcast)
};

struct GroupTargets {
    std::vector<GroupTarget> targets;
    bool broadcast = false;     // GroupSendMode 2: every screen checked
    int checked = 0;            // screens checked
    // Checked screens left out: their found-card index is outside the
    // cards found, or names a card of another name (one line each, GBK).
    std::vector<std::string> skipped;
};

// The targets of a group. With receiveMode <= 0 a group whose every screen
// is checked gets one broadcast (ReplyTarget = its checked cards), else one
// target per checked card on the broadcast address; with receiveMode > 0
// every checked card is a target of its own at its IP, labelled with its
// name. A screen's index counts only when 0 <= i < foundCount and the card
// there bears the screen's name. A group whose id one byte cannot carry
// (a file written with more than 255 groups) reaches no card: one line says why.
GroupTargets planGroupTargets(const GroupPlan& group, std::span<const Tit> foundCards, std::int32_t foundCount,
                              const std::string& broadcastAddr, std::int32_t receiveMode);

struct ReplayHooks {
    // After each data-page record (done, of total), acknowledged or not.
    std::function<void(int done, int total)> progress;
    // Each log line as it is made (GBK).
    std::function<void(const std::string& line)> memo;
};

struct ReplayReport {
    bool refused = false;        // another exchange held the link: nothing sent
    bool started = false;        // the download-start record was acknowledged
    int pagesAcked = 0;          // PagesAcked
    int tableAcked = 0;
    int failures = 0;            // added to ReplayFailures
    std::vector<std::string> memo;   // log lines of the list (GBK)
    std::string redStatus;       // status panel 8, red ("" leaves it)

    bool done(const PackContents& p) const
    {
        return !refused && failures == 0 && started && pagesAcked == p.dataRecords() &&
               tableAcked == p.tableRecords();
    }
};

// Replays a pack to one target over UDP to `port`: the download start (the
// command's tries), every data-page record (the page tries, with the short
// pause after each), and, only when every one was acknowledged, the program
// table. Each record carries the target's id in bytes 9..12; every other
// byte goes as recorded. The link is held for the whole replay. A target
// without a card id, a record left unanswered, or a start that is not
// acknowledged counts as a failure with its log line.
ReplayReport replayPack(LinkSession& session, const PackContents& pack, const GroupTarget& target, quint16 port,
                        const ReplayHooks& hooks = {});

// The log lines and status text of the group road (GBK).
std::string replayFailureLine(const std::string& label);    // "----网络通讯故障,没有下载完毕!"
std::string replayDoneLine(const std::string& label);       // "----下载完毕!"
std::string replayErrorLine(const std::string& label);      // "----网口数据发送失败001！"

// What stopped a step of the group road, saying what failed (GBK); the
// message of the step that failed (the class library's, GBK) is kept in
// brackets.
// "当前工程无法保存，没有打开群“<group>”的工程(<saveError>)"
std::string groupSaveFailure(const std::string& group, const std::string& saveError);
// "群“<group>”的工程文件“<file>”无法打开(<loadError>)"; file is a host path.
std::string groupProjectUnreadable(const std::string& group, const std::filesystem::path& file,
                                   const std::string& loadError);
// "群组下载已停止：<why>"
std::string groupDownloadStopped(const std::string& why);
// "<group>----数据包“<pack>”无法写入(<why>)"; why in UTF-8, pack a host path.
std::string packWriteFailureLine(const std::string& group, const std::filesystem::path& pack, const std::string& why);

// The group settings command's frame to one target: a parameter frame or a
// clock frame already built (for the screen it is meant for), sent with the
// target's id and the group's id, acknowledged by the target's cards.
LinkResult sendGroupFrame(LinkSession& session, const ClassicFrame& frame, std::int32_t groupId,
                          const GroupTarget& target, quint16 port, bool clockTexts);

// Kinds of the group settings command.
enum class GroupCommandKind { Clock = 1, Brightness = 2, Parameters = 3, Power = 4 };

struct GroupCommandReport {
    int targets = 0;
    int failures = 0;
    std::vector<LinkResult> results;      // one per target, in order
    std::vector<std::string> skipped;     // from the target choice
    bool refused = false;
};

// gongneng_xiazai: for every group with checked screens, its id into the
// frames, then the frame to each of its targets: kind 1 the clock frame of
// the current screen, kinds 2 to 4 the parameter frame of screen
// `screenIndex` with sub-command `sub`. Nothing is recorded. LAN only.
GroupCommandReport groupSettingsCommand(LinkSession& session, const std::vector<GroupPlan>& groups, int kind,
                                        int screenIndex, std::uint8_t sub, std::int32_t receiveMode);

} // namespace qm::link
