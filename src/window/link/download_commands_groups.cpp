// The group road of multi-screen mode: the group download (Button10Click),
// which records one pack per group with checked screens and replays it to
// each of the group's targets, the download status list Form18 around it
// ("重新发送" runs the whole group download again), and the group settings
// command the brightness, power and clock dialogs send through.
//
// The groups come from the group file as plain values; the recording,
// target choice and replay are the link library's (group_download.h,
// pack_file.h). The handlers here gather, call and show.

#include <string>
#include <vector>

#include "generate/generation.h"
#include "link/group_download.h"
#include "link/lan_search.h"
#include "link/link_session.h"
#include "link/link_window_rules.h"
#include "link/pack_file.h"
#include "window/link/download_commands.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "window/canvas/screen_panel.h"
#include "window/link/download_list_form.h"
#include "window/window_host.h"
#include "window/project_work.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/widgets/image_control.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"

namespace {

using qm::link::GroupPlan;
using qm::link::GroupTarget;
using qm::link::PackContents;

void appendMemo(TForm18& list, const std::string& line)
{
    std::vector<std::string> lines = list.Memo1->Lines();
    lines.push_back(line);
    list.Memo1->setLines(lines);
}

void showList(TForm18& list)
{
    if (!list.isVisible())
        list.show();
}

void closeList(TForm18& list)
{
    if (list.isVisible())
        list.close();
}

void redStatus(DockParts& docks)
{
    qm::window::setLinkStatus(docks, SNotFound + std::to_string(currentScreen().CardAddress + 1) + SScreenNoSuffix,
                       qm::link::StatusColour::Red);
}

} // namespace

DownloadCommands::PackRecording DownloadCommands::dabao(const GroupPlan& group, const qm::link::GroupPack& pack)
{
    if (!qm::link::groupGetsPack(group))
        return PackRecording::NoPack;   // a group without checked screens gets no pack
    if (!pack.clash.empty()) {
        // The replay then reports the group as failed; this line says why.
        showList(*Form18);
        appendMemo(*Form18, pack.clash);
        return PackRecording::NoPack;
    }
    // The group's own project becomes the open one, as a click on the group
    // binds it: never another group's nor the project open before.
    if (!bindGroupForPack)
        return PackRecording::NoPack;   // no group panel to bind the group's project
    std::string bindError;
    if (!bindGroupForPack(group.name, &bindError)) {
        refuse(qm::link::groupDownloadStopped(bindError));
        return PackRecording::Stopped;
    }
    if (ScreenProps.empty())
        return PackRecording::NoPack;
    // The family of the project this group sends: the newer family has no
    // pack (the replay reports the group as failed).
    const int series = ScreenProps[0].CardFamily;
    if (series >= 2)
        return PackRecording::NoPack;
    qm::link::LinkSession& session = link().session;
    session.addressing().udpGroupId = group.groupId;
    session.addressing().groupSendMode = qm::link::groupSendMode(group);
    qm::link::GeneratedDownload g;
    qm::generate::generateClassicDownload(g, downloadWorkspace, ScreenProps, 0,
                                          qm::generate::RenderContext::download(series));
    if (!g.ok()) {
        appendMemo(*Form18, group.name + "----" + g.refusal);
        return PackRecording::NoPack;
    }
    for (const std::string& note : g.notes)
        appendMemo(*Form18, group.name + "----" + note);
    // The project's path is kept as stored names are (GBK).
    const std::string stored = qm::paths::toStored(ProjectFileName).value_or(ProjectFileName);
    const std::string failure = qm::link::recordPack(session, pack.file, stored, ScreenProps[0], g);
    if (failure.empty())
        return PackRecording::Recorded;
    showList(*Form18);
    appendMemo(*Form18, qm::link::packWriteFailureLine(group.name, pack.file, failure));
    return PackRecording::NoPack;
}

void DownloadCommands::file_xiazai(const GroupPlan& group, const PackContents& pack, const GroupTarget& target)
{
    TForm18& list = *Form18;
    PagesAcked = 0;
    list.StatusBar1->setPanelText(0, SDownloadingInfo);
    list.StatusBar1->setPanelText(1, "");
    list.setPosition(0);
    link().search.SearchActive = 0;
    panels.screen->areaView()->hide();
    showList(list);
    list.StatusBar1->setPanelText(0, group.name + G("信息正在下载"));
    list.setMax(pack.dataRecords());

    qm::link::ReplayHooks hooks;
    hooks.progress = [&list](int done, int total) {
        list.setPosition(done);
        list.StatusBar1->setPanelText(1, std::to_string(total > 0 ? done * 100 / total : 100) + "%");
    };
    hooks.memo = [&list](const std::string& line) { appendMemo(list, line); };
    const qm::link::ReplayReport r =
        qm::link::replayPack(link().session, pack, target, qm::link::portNumber(CardUdpPort), hooks);
    PagesAcked = r.pagesAcked;
    ReplayFailures += r.failures;
    if (r.refused) {
        ++ReplayFailures;
        appendMemo(list, qm::link::replayErrorLine(target.label));
    }
    if (!r.redStatus.empty())
        qm::window::setLinkStatus(*docks, r.redStatus, qm::link::StatusColour::Red);
    list.setPosition(list.Max());
    panels.screen->areaView()->show();
}

void DownloadCommands::Button10Click(qm::Sender)
{
    qm::link::LinkSession& session = link().session;
    if (session.busy()) {
        qm::window::showBusy();
        return;
    }
    const qm::window::ProjectWork work;   // the recording binds the groups itself
    TForm18& list = *Form18;
    // A project that cannot be saved stops the command: the group bindings
    // would open other projects over its edits.
    if (std::string error; !host.saveProjectTo(ProjectFileName, &error)) {
        refuse(qm::link::groupDownloadStopped(G("当前工程无法保存(") + error + ")"));
        return;
    }

    const std::vector<GroupPlan> groups = qm::link::readGroupPlans(qm::link::groupIniPath());
    ReplayFailures = 0;
    list.Memo1->setLines({});
    list.Button2->setEnabled(false);
    list.Button1->setEnabled(false);

    // Each group's pack from its own project, which the recording leaves open.
    std::vector<bool> recorded;
    const std::vector<qm::link::GroupPack> packs = qm::link::groupPackFiles(groups);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const PackRecording r = dabao(groups[i], packs[i]);
        if (r == PackRecording::Stopped)
            return;
        recorded.push_back(r == PackRecording::Recorded);
    }

    const GroupPlan* replayedGroup = nullptr;   // the group of the last pack replayed
    if (MultiScreenMode > 0) {
        link().ensureListening();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const GroupPlan& g = groups[i];
            const qm::link::GroupTargets targets = qm::link::planGroupTargets(
                g, std::span<const Tit>(FoundCards.data(), FoundCards.size()), FoundCardCount, BroadcastAddr,
                ReceiveMode);
            // Screens whose card the last search did not find are named and counted.
            for (const std::string& line : targets.skipped) {
                showList(list);
                appendMemo(list, line);
                ++ReplayFailures;
            }
            if (targets.targets.empty())
                continue;
            // The pack is read once and replayed to every target.
            const qm::link::PackReadResult pack =
                recorded[i] ? qm::link::readPackFile(packs[i].file) : qm::link::PackReadResult{};
            if (!pack.pack) {
                showList(list);
                ++ReplayFailures;
                appendMemo(list, qm::link::replayErrorLine(g.name));
                redStatus(*docks);
                continue;
            }
            replayedGroup = &g;
            for (const GroupTarget& t : targets.targets) {
                try {
                    file_xiazai(g, *pack.pack, t);
                } catch (...) {
                    showList(list);
                    ++ReplayFailures;
                    appendMemo(list, qm::link::replayErrorLine(t.label));
                    redStatus(*docks);
                }
            }
        }
    }
    try {
        // The group of the last pack replayed is bound again afterwards: its
        // project is the open one and the panel names that group, not the
        // group recorded last (which may have got no pack).
        std::string saveError;
        if (replayedGroup && replayedGroup->name != CurGroupName && bindGroupForPack &&
            !bindGroupForPack(replayedGroup->name, &saveError))
            refuse(saveError);
        host.ResetStripBitmaps();
    } catch (...) {
        qm::showException(std::current_exception());
    }
    if (ReplayFailures < 1) {
        closeList(list);
    } else {
        showList(list);
        list.Button2->setEnabled(true);
        list.Button1->setEnabled(true);
    }
    host.ShowPanel(99);
}

void DownloadCommands::gongneng_xiazai(int kind, int screenIndex, int sub)
{
    if (MultiScreenMode <= 0)
        return;
    link().ensureListening();
    const std::vector<GroupPlan> groups = qm::link::readGroupPlans(qm::link::groupIniPath());
    const qm::link::GroupCommandReport report = qm::link::groupSettingsCommand(
        link().session, groups, kind, screenIndex, static_cast<std::uint8_t>(sub), ReceiveMode);
    if (report.refused) {
        qm::window::showBusy();
        return;
    }
    for (const qm::link::LinkResult& r : report.results)
        panels.link->showResult(r);
}

void DownloadCommands::connectGroupDownload()
{
    Form18 = new TForm18(host.windowWidget());
    Form18->resend = [this] { Button10Click(qm::Sender{}); };
    // The settings dialogs send to the groups while multi-screen mode is on.
    link().groupParameterSend = [this](qm::window::GroupSendKind kind, int screenIndex, int sub) {
        gongneng_xiazai(static_cast<int>(kind), screenIndex, sub);
    };
    link().groupClockSend = [this] { gongneng_xiazai(static_cast<int>(qm::window::GroupSendKind::Clock), 0, 0); };
}

void DownloadCommands::connect()
{
    connectDownload();
    connectUsbExport();
    connectGroupDownload();
}
