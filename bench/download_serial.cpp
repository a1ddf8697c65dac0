// A whole download over a pseudo-terminal to the simulated card, which
// answers each frame when it would have crossed a 19,200-baud line: the
// 265-byte frame out and the 5-byte acknowledgement back, 10 bits a byte.
// The pseudo-terminal does not pace its bytes, so the card's reply delay
// stands for that line time; the delay is a whole number of milliseconds,
// and what it holds beyond the line time is the card's own reply time.
//
// Reports the download's total time (generation, sending, the reload after
// it) against its floor: the line time of the bytes exchanged, computed from
// the baud rate, plus the card's reply time for every frame, plus the
// pauses the download makes between its steps (three waits of 2 ms on the
// serial road), plus, for every frame, what this machine adds to a timed
// wait of the card's delay (the card answers when its timer fires, and a
// timer on a loaded or virtual machine fires late): a plain timed wait of
// that length measured ten times just before the download and ten times
// just after it. Each part is printed apart. Target: under 1.05 times the
// floor.
//
// Also shown: where the time went (before the first acknowledgement, between
// acknowledgements, after the last).
//
// Usage: bench_download_serial [programs]   (default 2; each adds about
// three data pages)
//
// The simulated card lives in the test support library; this benchmark
// needs it linked (qm_test_support), and says so when it is not.

#if __has_include("support/sim_card.h")

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <poll.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "window/link/window_link.h"
#include "window/main/editor_renderers.h"
#include "window_bench.h"
#include "window/link/download_commands.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "support/sim_card.h"
#include "verdict.h"

namespace {

constexpr double kBaud = 19200.0, kBitsPerByte = 10.0;
constexpr int kFrameBytes = 265, kReplyBytes = 5;
constexpr double kPausesMs = 3 * 2.0;

double lineMs(double bytes)
{
    return bytes * kBitsPerByte * 1000.0 / kBaud;
}

// Mean time a plain poll() sleep of `ms` takes on this machine.
double measuredSleepMs(int ms, int times)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < times; ++i)
        ::poll(nullptr, 0, ms);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6 / times;
}

// One screen of 128 x 48 LEDs with `programs` programs, each with a text
// area, a digital clock and a countdown inside a running border.
void buildProject(TMAINForm& f, int programs, const std::string& port)
{
    qm::TTreeModel& items = f.docks->RzCheckTree1->Items();
    f.ClearXianshiping();
    items.clear();
    resizeScreens(0);
    resizeScreens(1);
    ScreenCount = 1;
    xitongchushihuaxianshiping(1);
    TxianshipingProp& x = ScreenProps[0];
    x.WidthDots = 128;
    x.HeightDots = 48;
    x.CardFamily = 0;
    CardSeries = 0;
    x.ComPort = port;
    x.ProgramCount = programs;
    qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
    for (int p = 1; p <= programs; ++p) {
        chushihuajiemu(1, p);
        TjiemuProp& j = x.Programs[p];
        j.ProgramName = G("节目") + std::to_string(p);
        j.BorderName = "Y4-3-01";
        j.BorderHeight = 4;
        j.AreaCount = 0;
        qm::TTreeNode* programNode = items.addChild(screenNode, j.ProgramName);
        const auto area = [&](int type, int ax, int ay, int w, int h) {
            const int a = ++j.AreaCount;
            initAreaForType(1, p, a, AreaTypeNames[type]);
            j.AreaType[a] = AreaTypeNames[type];
            j.AreaName[a] = AreaTypeNames[type] + "-" + std::to_string(a);
            j.AreaX[a] = ax;
            j.AreaY[a] = ay;
            j.AreaWidth[a] = w;
            j.AreaHeight[a] = h;
            items.addChild(programNode, j.AreaName[a]);
            return a;
        };
        j.AreaText[area(1, 0, 0, 64, 16)] = G("节目") + std::to_string(p);
        area(8, 64, 0, 56, 16);
        const int countdown = area(10, 0, 16, 120, 24);
        j.AreaTargetDate[countdown] = "2099-1-1";
        j.AreaTargetTime[countdown] = "12:00:00";
    }
    CurScreenNo = 1;
    CurScreenName = x.ScreenName;
    CurProgramNo = 1;
    CurProgramName = x.Programs[1].ProgramName;
}

} // namespace

int main(int argc, char** argv)
{
    const int programs = argc > 1 ? std::max(1, std::min(64, std::atoi(argv[1]))) : 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    setenv("QINGMU_HOME", dir.path().toLocal8Bit().constData(), 1);
    qm::paths::setDataRoot(std::filesystem::path(dir.path().toStdString()));
    qm::Application app(argc, argv);
    qm::ScriptedDialogs dialogs;
    const qm::ScopedDialogs scoped(dialogs);
    if (!startModel())
        return 1;

    qm::test::SimCard sim;
    qm::test::VirtualCard card;
    card.cardAddress = 0;
    // The reply leaves the card when the frame has crossed the line and
    // reaches the program when its own bytes have; the delay rounds that up
    // to whole milliseconds, and the rest is the card's reply time.
    card.knobs.replyDelayMs = static_cast<int>(std::ceil(lineMs(kFrameBytes + kReplyBytes)));
    const double cardReplyMs = card.knobs.replyDelayMs - lineMs(kFrameBytes + kReplyBytes);
    sim.addCard(card);
    const QString port = sim.openPty();
    if (port.isEmpty()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }

    auto form = std::make_unique<TMAINForm>();
    form->FormCreate();
    form->show();
    QCoreApplication::processEvents();
    form->setRenderers(std::make_unique<EditorRenderers>(form->panels));
    form->linkParts->serial.setSystemPortsListed(false);
    form->linkParts->serial.addExtraPort(port);
    form->fillPortList();
    buildProject(*form, programs, port.toStdString());
    dialogs.clear();

    // When each acknowledgement reached the program.
    QElapsedTimer clock;
    std::vector<double> acks;
    QObject::connect(&form->linkParts->serial, &qm::link::SerialTransport::received, [&](const QByteArray&) {
        acks.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    });
    // What this machine adds to a wait of the card's delay, measured around
    // the download.
    const int sleepMs = card.knobs.replyDelayMs;
    const double sleptBefore = measuredSleepMs(sleepMs, 10);
    clock.start();
    form->menus->TBXItem7->click();
    const double totalMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double slept = (sleptBefore + measuredSleepMs(sleepMs, 10)) / 2;
    const double oversleepMs = std::max(0.0, slept - sleepMs);

    int frames = 0;
    for (const qm::test::LoggedFrame& f : sim.log())
        frames += f.kind == qm::test::LoggedFrame::Kind::Classic ? 1 : 0;
    const double bytesOut = static_cast<double>(frames) * kFrameBytes;
    const double bytesIn = static_cast<double>(frames) * kReplyBytes;
    const double frameLineMs = lineMs(kFrameBytes + kReplyBytes);
    const double cardMs = frames * cardReplyMs;
    const double idealMs = lineMs(bytesOut + bytesIn) + cardMs + kPausesMs + frames * oversleepMs;
    const double ratio = totalMs / idealMs;

    std::printf("download over a pseudo-terminal at 19200 baud: %d program(s), %zu data pages, %d frames\n", programs,
                form->panels.download->generated.image.size() / 4096, frames);
    std::printf("  bytes: %.0f out, %.0f back\n", bytesOut, bytesIn);
    std::printf("  floor %.1f ms = line time %.1f ms (the bytes at %.0f baud, %.0f bits a byte)\n"
                "                 + the card's reply time %.1f ms (%.3f ms a frame: its %d ms delay less the\n"
                "                   %.3f ms line time of a frame and its reply)\n"
                "                 + the download's pauses %.1f ms\n"
                "                 + this machine's lateness %.1f ms (a wait of %d ms takes %.3f ms here, %d frames)\n",
                idealMs, lineMs(bytesOut + bytesIn), kBaud, kBitsPerByte, cardMs, cardReplyMs,
                card.knobs.replyDelayMs, frameLineMs, kPausesMs, frames * oversleepMs, sleepMs, slept, frames);
    std::printf("  total %.1f ms: %.3f x the floor%s\n", totalMs, ratio,
                form->panels.download->lastDownload.done ? "" : " [the download did not complete]");
    std::printf("  the port was opened %d time(s) for %d frames\n", form->linkParts->serial.portOpenings(), frames);
    if (acks.size() >= 2) {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < acks.size(); ++i)
            gaps.push_back(acks[i] - acks[i - 1]);
        std::sort(gaps.begin(), gaps.end());
        double sum = 0;
        for (double g : gaps)
            sum += g;
        std::printf("  before the first acknowledgement %.1f ms (line %.1f), after the last %.1f ms\n", acks.front(),
                    frameLineMs, totalMs - acks.back());
        std::printf("  between acknowledgements: median %.2f ms, mean %.2f ms, longest %.1f ms (line %.2f ms)\n",
                    gaps[gaps.size() / 2], sum / static_cast<double>(gaps.size()), gaps.back(), frameLineMs);
    }
    for (const auto& box : dialogs.boxes())
        std::printf("  box: %s\n", qm::gbk::toUtf8(box.request.text).c_str());
    qm::bench::Verdicts verdicts;
    verdicts.ratio("whole download against its floor", ratio, 1.05);
    const int verdict = verdicts.finish();
    return form->panels.download->lastDownload.done ? verdict : 1;
}

#else

#include <cstdio>

int main()
{
    std::puts("bench_download_serial: needs the simulated card; link it with qm_test_support");
    return 0;
}

#endif
