/*
 * Carries downloads and settings to groups of cards over the LAN. The group file is read into
 * plans, and planGroupTargets turns a plan and the cards found by the last search into targets: an
 * address, a card id and the cards that must answer. A target then receives either a recorded
 * pack, record by record, through replayPack, or a single frame through sendGroupFrame. Both give
 * up at once if the session is busy and otherwise hold its road while they send.
 * groupSettingsCommand runs the single-frame path from plans to results.
 */
#include "link/group_download.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "link/classic_replies.h"
#include "link/link_texts.h"
#include "model/globals.h"
#include "model/stored_names.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/locale_formats.h"

namespace qm::link {
namespace {

// Parsed into id bytes in the same way as a single card's id, so a broadcast needs no path of its
// own when sending.
const std::string kEveryCardOfGroup = "63-63-63-63";

// Pairs the address and the id by which a card's answer is recognised; the id comes from the same
// tail of CardId that addresses the card.
LanResponder responderOf(const Tit& card)
{
    return {QString::fromStdString(dottedIp(card.Ip)), parseCardIdText(cardIdTail(card.CardId))};
}

// Works on its own copy of the datagram, so the recorded pack stays unchanged and can be replayed
// to the next target with another id.
ClassicLanDatagram withCardId(ClassicLanDatagram d, const CardIdBytes& id)
{
    std::copy(id.begin(), id.end(), d.begin() + 9);
    return d;
}

} // namespace

// Follows names through three kinds of section: "Group<n>" gives the group's name, the section of
// that name gives its id and screen list, and the section of a screen's name gives its found index
// and check state. Numbering must have no gaps: with Group1 and Group3 but no Group2, only Group1
// is read.
std::vector<GroupPlan> readGroupPlans(const std::filesystem::path& groupFile)
{
    std::vector<GroupPlan> plans;
    const qm::IniFile ini(groupFile);
    const int count = ini.readInteger("Group", "Groupcount", 0);
    // A forged count costs nothing: a group is kept only when its section is there.
    for (int n = 1; n <= count && ini.sectionExists("Group" + std::to_string(n)); ++n) {
        const std::string section = "Group" + std::to_string(n);
        // An absent GroupCheck reads as 1, so the group counts as in use; only a value below 1
        // leaves it out.
        if (ini.readInteger(section, "GroupCheck", 1) < 1)
            continue;
        GroupPlan g;
        g.name = ini.readString(section, "GroupName", G("广告信息群"));
        // The group's own section is named as the group is kept (cleaned),
        // as the end of a search writes it.
        const std::string own = qm::cleanStoredName(g.name);
        g.groupId = ini.readInteger(own, "GroupID", 0);
        g.projectFile = ini.readString(own, "GroupFile", "aaa");
        g.checkedCount = ini.readInteger(own, "fsGroupDisplayCount", 0);
        const int screens = ini.readInteger(own, "GroupDisplayCount", 0);
        const std::string none = G("没有显示屏");
        // Stops at the first missing key, so an overstated screen count adds no empty entries.
        for (int k = 1; k <= screens && ini.valueExists(own, "GroupDisplay" + std::to_string(k)); ++k) {
            GroupScreen s;
            s.name = ini.readString(own, "GroupDisplay" + std::to_string(k), none);
            // The placeholder for "no screen" may be stored in the file as well as come from the
            // default; neither is a screen.
            if (s.name == none)
                continue;
            s.foundIndex = ini.readInteger(s.name, "GroupDisplayid", 0);
            // In the file 2 means checked; an absent key reads as 1, unchecked.
            s.checked = ini.readInteger(s.name, "checkbox", 1) == 2;
            g.screens.push_back(std::move(s));
        }
        plans.push_back(std::move(g));
    }
    return plans;
}

// Returns one entry per group at the same index, including groups that get no pack, so callers can
// match the two lists by position.
std::vector<GroupPack> groupPackFiles(const std::vector<GroupPlan>& groups)
{
    std::vector<GroupPack> packs;
    std::unordered_map<std::string, std::size_t> taken;   // file name (letters folded) to its group
    for (const GroupPlan& g : groups) {
        GroupPack p{packFilePath(g.name), {}};
        if (!groupGetsPack(g)) {
            packs.push_back(std::move(p));   // records nothing: takes no file from another
            continue;
        }
        const QString name = QString::fromStdString(p.file.filename().string()).toLower();
        // packs.size() is this group's own index, since each earlier group has added one entry.
        // emplace leaves an existing entry alone, so a clash names the first group that took the
        // file, even for a third group with the same name.
        const auto [at, isNew] = taken.emplace(name.toStdString(), packs.size());
        if (!isNew) {
            p.clash = g.name + G("----数据包“") + qm::gbk::fromUtf8(p.file.filename().string()) + G("”与群“") +
                      qm::valueOnOneLine(groups[at->second].name) + G("”的数据包同名,群名称无法区分,没有下载");
            // Cleared only after the clash line has used the file name; the empty path keeps this
            // group from using the other one's pack.
            p.file.clear();
        }
        packs.push_back(std::move(p));
    }
    return packs;
}

// The stored count and the check marks are kept separately in the file and may disagree, so both
// must hold: a count of 2 with no screen marked gives no pack.
bool groupGetsPack(const GroupPlan& group)
{
    return group.checkedCount > 0 &&
           std::any_of(group.screens.begin(), group.screens.end(), [](const GroupScreen& s) { return s.checked; });
}

std::int32_t groupSendMode(const GroupPlan& group)
{
    const bool all = std::all_of(group.screens.begin(), group.screens.end(), [](const GroupScreen& s) { return s.checked; });
    // all_of is true for an empty list, so a group without screens needs its own test to give 1.
    return all && !group.screens.empty() ? 2 : 1;
}

std::string replayFailureLine(const std::string& label)
{
    return label + G("----网络通讯故障,没有下载完毕!");
}

std::string replayDoneLine(const std::string& label)
{
    return label + G("----下载完毕!");
}

std::string replayErrorLine(const std::string& label)
{
    return label + G("----网口数据发送失败001！");
}

std::string groupSaveFailure(const std::string& group, const std::string& saveError)
{
    return G("当前工程无法保存，没有打开群“") + qm::valueOnOneLine(group) + G("”的工程(") + saveError + ")";
}

std::string groupProjectUnreadable(const std::string& group, const std::filesystem::path& file,
                                   const std::string& loadError)
{
    // Only the path is converted from UTF-8; the names and loadError are GBK already and are
    // joined as they stand.
    return G("群“") + qm::valueOnOneLine(group) + G("”的工程文件“") + qm::gbk::fromUtf8(file.string()) +
           G("”无法打开(") + loadError + ")";
}

std::string groupDownloadStopped(const std::string& why)
{
    return G("群组下载已停止：") + why;
}

std::string packWriteFailureLine(const std::string& group, const std::filesystem::path& pack, const std::string& why)
{
    return group + G("----数据包“") + qm::gbk::fromUtf8(pack.filename().string()) + G("”无法写入(") +
           qm::gbk::fromUtf8(why) + ")";
}

// Checks each checked screen against the found cards, collects the cards that pass, then forms
// either one broadcast target or one target per card. Screens that fail leave a line in `skipped`
// and do not stop the others.
GroupTargets planGroupTargets(const GroupPlan& group, std::span<const Tit> foundCards, std::int32_t foundCount,
                              const std::string& broadcastAddr, std::int32_t receiveMode)
{
    GroupTargets out;
    // The group's id goes in one byte: a larger one would be another group's.
    if (group.groupId < 0 || group.groupId > 0xFF) {
        out.skipped.push_back(group.name + G("----群编号") + std::to_string(group.groupId) +
                              G("超出数据帧群字节的范围(0到255),没有发送"));
        return out;
    }
    // Only cards the last search found: an index from the group file may
    // be stale, or name a slot another card took since.
    const std::int32_t found =
        std::clamp<std::int32_t>(foundCount, 0, static_cast<std::int32_t>(std::min<std::size_t>(foundCards.size(), 1 << 30)));
    std::vector<std::int32_t> cards;
    std::vector<bool> taken(static_cast<std::size_t>(found), false);   // a card is a target once
    // The found cards by the section their name is kept under: a screen
    // whose section two of them share could be either, and reaches neither.
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < found; ++i)
        names.push_back(qm::cleanStoredName(foundCards[static_cast<std::size_t>(i)].CardName));
    const auto byKey = qm::indicesByKeptName(names);
    int screens = 0;
    for (const GroupScreen& s : group.screens) {
        ++screens;
        if (!s.checked)
            continue;
        // Counted before the checks below, so a screen left out does not turn a broadcast into
        // single sends: with 5 screens all checked and 1 of them stale, 5 == 5 still broadcasts,
        // and 4 cards must answer.
        ++out.checked;
        // Tested before the index: when two found cards share the kept name, even a valid index
        // with a matching name can't tell which one was meant.
        if (const auto same = byKey.find(qm::keptNameKey(s.name)); same != byKey.end() && same->second.size() > 1) {
            std::string clash;
            for (const int i : same->second)
                clash += (clash.empty() ? "" : G("、")) + G("“") +
                         qm::valueOnOneLine(foundCards[static_cast<std::size_t>(i)].CardName) + G("”");
            out.skipped.push_back(group.name + "------" + s.name + G("----查找到的显示屏") + clash +
                                  G("名称无法区分,没有发送"));
            continue;
        }
        if (s.foundIndex < 0 || s.foundIndex >= found) {
            out.skipped.push_back(group.name + "------" + s.name + G("----不在查找到的显示屏内"));
            continue;
        }
        // The index may be in range and still point to a different card after a new search, so the
        // name has to agree as well.
        if (!qm::isKeptNameOf(s.name, foundCards[static_cast<std::size_t>(s.foundIndex)].CardName)) {
            out.skipped.push_back(group.name + "------" + s.name + G("----查找到的显示屏名称不符"));
            continue;
        }
        // A second screen pointing to the same card adds no second target and no skipped line.
        if (!taken[static_cast<std::size_t>(s.foundIndex)]) {
            taken[static_cast<std::size_t>(s.foundIndex)] = true;
            cards.push_back(s.foundIndex);
        }
    }
    if (out.checked < 1 || cards.empty())
        return out;   // nothing to send to (the screens left out are in `skipped`)
    // A positive receiveMode rules out the broadcast even when every screen is checked.
    out.broadcast = receiveMode <= 0 && out.checked == screens;
    if (out.broadcast) {
        GroupTarget t;
        t.cardIdText = kEveryCardOfGroup;
        t.address = QString::fromStdString(broadcastAddr);
        t.label = group.name;
        // Only cards that passed the checks must answer; waiting for a card that was not found
        // would make the exchange fail.
        for (std::int32_t i : cards)
            t.responders.push_back(responderOf(foundCards[static_cast<std::size_t>(i)]));
        out.targets.push_back(std::move(t));
        return out;
    }
    for (std::int32_t i : cards) {
        const Tit& card = foundCards[static_cast<std::size_t>(i)];
        GroupTarget t;
        t.cardIdText = cardIdTail(card.CardId);
        t.cardIndex = i;
        t.responders.push_back(responderOf(card));
        // With receiveMode at 0 or below, the datagram still goes to the broadcast address, and
        // the card id in it picks out the card. The label is then just the group name, so the log
        // lines of such targets look alike.
        if (receiveMode > 0) {
            t.address = QString::fromStdString(dottedIp(card.Ip));
            t.label = group.name + "------" + card.CardName;
        } else {
            t.address = QString::fromStdString(broadcastAddr);
            t.label = group.name;
        }
        out.targets.push_back(std::move(t));
    }
    return out;
}

// Sends the records in pack order and stops at the first one that is not acknowledged. Record 0 is
// the start, data records follow from 1 and table records come after them: with 32 data records
// the table begins at record 33.
ReplayReport replayPack(LinkSession& session, const PackContents& pack, const GroupTarget& target, quint16 port,
                        const ReplayHooks& hooks)
{
    ReplayReport report;
    const auto log = [&](std::string line) {
        // The hook gets the line first, because the push_back below moves it away.
        if (hooks.memo)
            hooks.memo(line);
        report.memo.push_back(std::move(line));
    };
    const auto failed = [&] {
        ++report.failures;
        log(replayFailureLine(target.label));
        report.redStatus = session.foundScreens().currentText() + linkTexts().lanFailureStatus;
    };
    // Being busy is reported by `refused` alone: no failure is counted and no line is logged.
    if (session.busy()) {
        report.refused = true;
        return report;
    }
    // A target without a card id cannot be reached: that is a failure, not
    // a replay nobody noticed.
    if (trimControls(target.cardIdText).empty() || pack.recordCount() * kClassicLanDatagramSize > pack.datagrams.size()) {
        failed();
        return report;
    }
    // Taken after the checks and held until return, so the records of one replay go out under a
    // single hold of the link.
    LinkSession::RoadScope road(session);
    const CardIdBytes id = parseCardIdText(target.cardIdText);
    const LinkTimings& t = session.timings();
    const auto send = [&](int record, int timeoutMs, int tries) {
        const ExchangeOutcome out =
            road.lanExchange(withCardId(pack.datagram(record), id), target.address, port, target.responders,
                             timeoutMs, tries);
        return out.status == ExchangeStatus::Acknowledged;
    };

    session.setReplyCount(0);
    if (!send(0, t.commandTimeoutMs, t.commandTries)) {
        failed();
        return report;
    }
    report.started = true;
    const int pages = pack.dataRecords();
    for (int i = 0; i < pages; ++i) {
        // Data records use the page timeout and tries; the start and table records use the
        // command's.
        const bool acked = send(1 + i, t.lanPageTimeoutMs, t.lanPageTries);
        if (hooks.progress)
            hooks.progress(i + 1, pages);
        if (!acked) {
            failed();
            break;
        }
        ++report.pagesAcked;
        downloadPause(session);
    }
    // Also true for a pack without data records (0 == 0), which goes straight to its table.
    if (report.pagesAcked == pages) {
        // Comes on top of the pause after the last data record, so the table waits for two pauses.
        downloadPause(session);
        for (int n = 0; n < pack.tableRecords(); ++n) {
            if (!send(1 + pages + n, t.commandTimeoutMs, t.commandTries)) {
                failed();
                break;
            }
            ++report.tableAcked;
        }
    } else {
        // The table is kept back: the card would show a half-written image.
        ++report.failures;
    }
    log(replayDoneLine(target.label));
    return report;
}

// The result starts as Failed and becomes Ok only on an acknowledgement, so an early return needs
// to set only its texts. A busy link gives Refused and a message instead.
LinkResult sendGroupFrame(LinkSession& session, const ClassicFrame& frame, std::int32_t groupId,
                          const GroupTarget& target, quint16 port, bool clockTexts)
{
    LinkResult r;
    r.status = LinkStatus::Failed;
    if (session.busy()) {
        r.status = LinkStatus::Refused;
        r.messages.push_back({MessageIcon::Confirmation, linkTexts().busy});
        return r;
    }
    const LinkTexts& texts = linkTexts();
    const std::string listText = session.foundScreens().currentText();
    if (trimControls(target.cardIdText).empty()) {
        r.statusText = listText + texts.lanFailureStatus;
        r.statusColour = StatusColour::Red;
        return r;
    }
    // The group id and card id go into the LAN wrapper, not the frame, so the same frame can be
    // sent to many targets.
    const ClassicLanDatagram d = wrapLanDatagram(frame, groupId, parseCardIdText(target.cardIdText));
    const LinkTimings& t = session.timings();
    LinkSession::RoadScope road(session);
    const ExchangeOutcome out = road.lanExchange(d, target.address, port, target.responders, t.commandTimeoutMs,
                                                 t.commandTries);
    r.attempts = out.attempts;
    if (out.status == ExchangeStatus::Acknowledged) {
        r.status = LinkStatus::Ok;
        return r;
    }
    // A failed clock command takes the serial road's texts, made from the frame's first byte;
    // other commands name the target in a message and turn the status red.
    if (clockTexts) {
        addSerialFailureTexts(r, frame[0]);
    } else {
        r.messages.push_back({MessageIcon::Confirmation, target.label + texts.lanFailureBox});
        r.statusText = listText + texts.lanFailureStatus;
        r.statusColour = StatusColour::Red;
    }
    return r;
}

GroupCommandReport groupSettingsCommand(LinkSession& session, const std::vector<GroupPlan>& groups, int kind,
                                        int screenIndex, std::uint8_t sub, std::int32_t receiveMode)
{
    GroupCommandReport report;
    if (session.busy()) {
        report.refused = true;
        return report;
    }
    // Any kind other than Clock takes the parameter path. For the clock, screenIndex is ignored
    // and may be out of range.
    const bool clock = kind == static_cast<int>(GroupCommandKind::Clock);
    if (!clock && (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= ScreenProps.size()))
        return report;
    const TxianshipingProp& screen = clock ? currentScreen() : ScreenProps[static_cast<std::size_t>(screenIndex)];
    // As with a bad screen index, the report comes back empty, with no targets and `refused`
    // unset.
    if (!cardAddressFits(screen.CardAddress))
        return report;
    // Built once before the loop, so all targets get the same bytes; for a clock frame that means
    // the time read here, not the time of each send.
    const ClassicFrame frame =
        clock ? buildClockFrame(screen, localClockNow()) : buildParameterFrame(screen, sub, UILanguage);
    const quint16 port = portNumber(CardUdpPort);
    for (const GroupPlan& g : groups) {
        const GroupTargets targets =
            planGroupTargets(g, std::span<const Tit>(FoundCards.data(), FoundCards.size()), FoundCardCount,
                             BroadcastAddr, receiveMode);
        // Kept even when the group ends up with no target, so the caller still learns why its
        // screens were left out.
        report.skipped.insert(report.skipped.end(), targets.skipped.begin(), targets.skipped.end());
        for (const GroupTarget& t : targets.targets) {
            // Each call takes and releases the link itself. A failed target is counted and the
            // loop goes on to the next one.
            LinkResult r = sendGroupFrame(session, frame, g.groupId, t, port, clock);
            ++report.targets;
            if (!r.ok())
                ++report.failures;
            report.results.push_back(std::move(r));
        }
    }
    return report;
}

} // namespace qm::link
