// Benchmark of the group road, run inside a private network namespace
// (scripts/netns-run): a two-program download recorded once into a pack,
// read once, and replayed over UDP to a group of 10 and of 100 simulated
// cards with one card unchecked, so that each checked card gets a replay of
// its own. Prints the wall time against (replays x the time of the same
// download sent to one card, the median of that download timed before the
// group and between its replays; target <= 1.1x), the peak memory with the
// pack's size, and the CPU time spent in waits no reply ends (target < 5%).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "link/classic_senders.h"
#include "link/download_frames.h"
#include "link/fake_transport.h"
#include "link/group_download.h"
#include "link/link_session.h"
#include "link/pack_file.h"
#include "link/udp_socket_transport.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "support/sim_card.h"
#include "verdict.h"

namespace {

using namespace qm::link;

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::string hexPair(int v)
{
    static const char* digits = "0123456789ABCDEF";
    return {digits[(v >> 4) & 15], digits[v & 15]};
}

// A two-program download of four data pages for the current screen.
GeneratedDownload twoProgramDownload()
{
    TxianshipingProp& s = currentScreen();
    s.ProgramCount = 2;
    s.DataPages = 4;
    GeneratedDownload g;
    g.image.resize(4 * 4096);
    for (std::size_t i = 0; i < g.image.size(); ++i)
        g.image[i] = static_cast<std::uint8_t>(i * 13 + 5);
    g.table.assign(256, 0x3C);
    g.frames = downloadFrameSequence(s, g.image, g.table, UILanguage);
    return g;
}

struct Figures {
    double single = 0, group = 0;   // single: the median of the singles timed
    int replays = 0, failures = 0, singles = 0;
};

// One group of `cards` cards, the second unchecked.
bool run(int cards, const std::filesystem::path& packPath, Figures& out)
{
    qm::test::SimCard sim;
    if (!sim.startUdp(0))
        return false;
    FakeSerialTransport serial;
    UdpSocketTransport udp;
    LinkSession session(serial, udp);
    LocalUdpPort = "0";
    if (!session.startListener())
        return false;
    LocalUdpPort = std::to_string(udp.listeningPort());
    CardUdpPort = std::to_string(sim.udpPort());
    sim.setReplyPort(udp.listeningPort());
    session.timings().retrySettleMs = 0;

    GroupPlan plan;
    plan.name = G("东门");
    plan.groupId = 1;
    FoundCardCount = 0;
    session.foundScreens().reset();
    for (int i = 0; i < cards; ++i) {
        qm::test::VirtualCard c;
        c.id = {0x0A, 0x1B, 0x2C, 0x3D, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i & 0xFF)};
        c.name = "card" + std::to_string(i);
        sim.addCard(c);
        Tit& t = FoundCards[static_cast<std::size_t>(i)];
        t.CardName = c.name;
        t.CardId = "0A-1B-2C-3D-" + hexPair(i >> 8) + "-" + hexPair(i & 0xFF);
        t.Ip = {127, 0, 0, 1};
        ++FoundCardCount;
        session.foundScreens().addCard(c.name);
        plan.screens.push_back({c.name, i, i != 1});
    }
    const GeneratedDownload g = twoProgramDownload();
    const ClassicDownloadFrames frames = downloadFrames(g);

    // The same download to one card, as a download in receive mode sends it:
    // timed once before the group and again between its replays (ten times,
    // taking turns before and after a replay), so that the group's time is
    // set against one card's measured over the same period.
    std::vector<double> singles;
    const auto single = [&] {
        MultiScreenMode = 0;
        ReceiveMode = 1;
        session.addressing().targetCardIndex = 0;
        QElapsedTimer clock;
        clock.start();
        const DownloadReport one = sendClassicDownload(session, currentScreen(), frames);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        MultiScreenMode = 1;
        ReceiveMode = 0;
        singles.push_back(seconds);
        return one.done(frames);
    };
    if (!single())
        return false;

    // Recorded once, read once, replayed per checked card.
    if (!recordPack(session, packPath, "bench.vmp", currentScreen(), g).empty())
        return false;
    QElapsedTimer clock;
    clock.start();
    const PackReadResult pack = readPackFile(packPath);
    if (!pack.pack)
        return false;
    const GroupTargets targets = planGroupTargets(plan, std::span<const Tit>(FoundCards.data(), FoundCards.size()),
                                                  FoundCardCount, BroadcastAddr, 0);
    double pausedForSingles = 0;
    const std::size_t step = std::max<std::size_t>(1, targets.targets.size() / 10);
    std::size_t k = 0;
    for (const GroupTarget& t : targets.targets) {
        const bool sample = k % step == 0, before = k / step % 2 == 0;
        if (sample && before) {
            const double at = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            if (!single())
                return false;
            pausedForSingles += static_cast<double>(clock.nsecsElapsed()) / 1e9 - at;
        }
        const ReplayReport r = replayPack(session, *pack.pack, t, sim.udpPort());
        out.failures += r.done(*pack.pack) ? 0 : 1;
        ++out.replays;
        if (sample && !before) {
            const double at = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            if (!single())
                return false;
            pausedForSingles += static_cast<double>(clock.nsecsElapsed()) / 1e9 - at;
        }
        ++k;
    }
    std::sort(singles.begin(), singles.end());
    out.single = singles[singles.size() / 2];
    out.singles = static_cast<int>(singles.size());
    out.group = static_cast<double>(clock.nsecsElapsed()) / 1e9 - pausedForSingles;
    return true;
}

// CPU spent by a replay whose card never answers: three waits of 500 ms.
double silentCpuShare(const std::filesystem::path& packPath)
{
    qm::test::SimCard sim;
    sim.startUdp(0);
    qm::test::VirtualCard c;
    c.id = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    c.knobs.silent = true;
    sim.addCard(c);
    FakeSerialTransport serial;
    UdpSocketTransport udp;
    LinkSession session(serial, udp);
    LocalUdpPort = "0";
    session.startListener();
    session.timings().commandTimeoutMs = 500;
    const PackReadResult pack = readPackFile(packPath);
    if (!pack.pack)
        return -1;
    GroupTarget t;
    t.cardIdText = "2C-3D-4E-5F";
    t.address = QString::fromStdString(BroadcastAddr);
    t.responders.push_back({QStringLiteral("127.0.0.1"), {0x2C, 0x3D, 0x4E, 0x5F}});
    const double cpu0 = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    replayPack(session, *pack.pack, t, sim.udpPort());
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    return (cpuSeconds() - cpu0) / wall;
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QINGMU_IN_NETNS") != "1") {
        std::fprintf(stderr, "run inside scripts/netns-run: this benchmark broadcasts datagrams\n");
        return 3;
    }
    QCoreApplication app(argc, argv);
    resetGlobals();
    currentScreen().CommMode = G("网口");
    QTemporaryDir dir;
    const std::filesystem::path packPath = std::filesystem::path(dir.path().toStdString()) / "bench.VMDATA";

    qm::bench::Verdicts verdicts;
    bool ok = true;
    const long rss0 = peakRssKb();
    for (int cards : {10, 100}) {
        Figures f;
        if (!run(cards, packPath, f)) {
            std::fprintf(stderr, "group of %d cards: the set-up or the single download failed\n", cards);
            return 2;
        }
        const double ratio = f.group / (f.replays * f.single);
        std::printf("group of %d cards, %d replays (%d failed): %.3f s; one card's download %.3f s (median of %d "
                    "timed beside the replays); %.3f x replays x single\n",
                    cards, f.replays, f.failures, f.group, f.single, f.singles, ratio);
        const std::string what = "group of " + std::to_string(cards) + " against replays x one card";
        verdicts.ratio(what.c_str(), ratio, 1.1);
        ok = ok && f.failures == 0 && f.replays == cards - 1;
    }
    std::error_code ec;
    std::printf("pack %ju bytes, read once per group; peak memory %ld kB (%ld kB over the start)\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(packPath, ec)), peakRssKb(),
                peakRssKb() - rss0);
    const double share = silentCpuShare(packPath);
    std::printf("replay to a silent card: CPU %.2f%% of the wait\n", 100.0 * share);
    verdicts.bound("CPU share of a wait no reply ends", 100.0 * share, 5.0, " %");
    const int verdict = verdicts.finish();
    return ok ? verdict : 1;
}
