// What the download road adds to making the card's data: the time from the
// download command to the first frame on the line, for a 512 x 256
// three-colour screen of 16 programs with 6 text and clock areas each (the
// window's command over a pseudo-terminal to the simulated card), against
// the least the first frame must wait for, done the same way in the same
// process: the project saved (its bytes made, then written aside, flushed
// and renamed on a thread while the rest goes on), the same 96 areas
// rendered alone from their records, the program pictures composed from
// their pictures and the flash image from the program pictures, and every
// area page and program picture written as the same work bitmap into the
// same work folder by the program's own work-bitmap writer, on its thread.
// Both sides overwrite the same files, and both draw on memory the process
// keeps (the allocator keeps what is freed; the image build is kept on both
// sides), so neither pays for fresh memory or fresh files the other does
// not. The sides take turns going first; the verdict is the median of the
// runs' ratios. Target: at most 1.3 times, after one download left out (the
// first one also shows the progress window for the first time; its time is
// printed apart).
//
// The first frame is on the line when its first bytes reach the card's end
// of the pseudo-terminal: a thread of the benchmark waits on that end for
// them. The simulated card itself answers from the window's event loop, so
// the card's answer also waits for what that loop does first (painting the
// progress window); the answer's arrival is printed for reference.
//
// Usage: bench_download_generation [runs]   (default 9)

#if __has_include("support/sim_card.h")

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

#include "generate/generation.h"
#include "generation_floor.h"
#include "image/classic_build.h"
#include "link/transport.h"
#include "window/link/window_link.h"
#include "window/main/editor_renderers.h"
#include "window_bench.h"
#include "window/link/download_commands.h"
#include "window/canvas/screen_panel_parts.h"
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
#include "sixteen_programs.h"
#include "verdict.h"

namespace {

using qm::bench::median;

using qm::bench::kAreas;
using qm::bench::kPrograms;

// The shared project, with its tree, on the pseudo-terminal `port`.
void buildProject(TMAINForm& f, const std::string& port)
{
    qm::TTreeModel& items = f.docks->RzCheckTree1->Items();
    f.ClearXianshiping();
    items.clear();
    TxianshipingProp& x = qm::bench::sixteenPrograms();
    x.ComPort = port;
    qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
    for (int p = 1; p <= kPrograms; ++p) {
        const TjiemuProp& j = x.Programs[p];
        qm::TTreeNode* programNode = items.addChild(screenNode, j.ProgramName);
        for (int a = 1; a <= kAreas; ++a)
            items.addChild(programNode, j.AreaName[a]);
    }
    CurScreenNo = 1;
    CurScreenName = x.ScreenName;
    CurProgramNo = 1;
    CurProgramName = x.Programs[1].ProgramName;
}

// Waits, on a thread of its own, for bytes at the card's end of the line and
// notes when the first ones came after it was armed.
class LineWatcher {
public:
    explicit LineWatcher(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~LineWatcher()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    LineWatcher(const LineWatcher&) = delete;
    LineWatcher& operator=(const LineWatcher&) = delete;

    void arm()
    {
        {
            std::lock_guard lock(mutex_);
            arrived_ = {};
            armed_ = true;
        }
        wake_.notify_one();
    }
    // Milliseconds from `since` to the bytes' arrival; negative when none came.
    double msSince(std::chrono::steady_clock::time_point since)
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
        if (arrived_ == std::chrono::steady_clock::time_point{})
            return -1;
        return std::chrono::duration<double, std::milli>(arrived_ - since).count();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || armed_; });
            if (stop_)
                return;
            lock.unlock();
            pollfd p{fd_, POLLIN, 0};
            const int n = ::poll(&p, 1, 20);
            const auto now = std::chrono::steady_clock::now();
            lock.lock();
            if (n > 0 && (p.revents & POLLIN) && armed_) {
                arrived_ = now;
                armed_ = false;
            }
        }
    }

    const int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool armed_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point arrived_{};
    std::thread thread_;
};


} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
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
    sim.addCard(card);
    sim.setKeepLog(false);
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
    // The card answers at once: the replies are not held back for a line's
    // time, so the rest of the download passes quickly after the first frame.
    qm::link::LinkTimings& timings = form->linkParts->session.timings();
    timings.serialEarliestReplyMs = 0;
    timings.retrySettleMs = 0;
    buildProject(*form, port.toStdString());
    dialogs.clear();

    // The pictures the image is composed from, and fonts and caches warmed.
    const qm::generate::ScreenPictures made =
        qm::generate::generateScreenPictures(ScreenProps, 0, qm::generate::RenderContext::download(0));
    if (!made.ok())
        qm::bench::floorRefused("generation", made.refusal);
    // The least the first frame waits for (see generation_floor.h): the
    // project saved, and the image built in a build kept from run to run.
    const auto build = std::make_unique<qm::image::ClassicBuild>();
    const qm::bench::FloorWork leastWork{build.get(), true};
    (void)qm::bench::generationFloor(made, leastWork);

    LineWatcher line(sim.ptyMasterFd());
    double answerMs = -1;
    std::chrono::steady_clock::time_point clicked;
    QObject::connect(&form->linkParts->serial, &qm::link::SerialTransport::received, [&](const QByteArray&) {
        if (answerMs < 0)
            answerMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count();
    });
    // The command once; the time to its first frame, the card's answer and
    // the whole download.
    struct Command {
        double firstMs, answerMs, totalMs;
    };
    const auto command = [&]() -> Command {
        answerMs = -1;
        line.arm();
        clicked = std::chrono::steady_clock::now();
        form->menus->TBXItem7->click();
        const double total =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count();
        const double onLine = line.msSince(clicked);
        if (answerMs < 0 || !form->panels.download->lastDownload.done) {
            std::printf("no frame reached the card, or the download did not complete: %s\n",
                        qm::gbk::toUtf8(form->panels.download->lastDownload.message).c_str());
            std::exit(1);
        }
        // Should the watcher miss the first bytes (the card read them first),
        // the card's answer bounds the time from above.
        return {onLine >= 0 ? std::min(onLine, answerMs) : answerMs, answerMs, total};
    };
    const double firstCommandMs = command().firstMs;

    // Both sides run after run, taking turns going first, so that each run's
    // ratio compares two measurements made on the same machine at the same
    // time, and neither side always follows the other's writing.
    std::vector<double> renders, composes, waits, floors, firstFrames, answers, totals, ratios;
    for (int run = 0; run < runs; ++run) {
        qm::bench::GenerationFloor floor;
        Command c{};
        if (run % 2 == 0) {
            floor = qm::bench::generationFloor(made, leastWork);
            c = command();
        } else {
            c = command();
            floor = qm::bench::generationFloor(made, leastWork);
        }
        renders.push_back(floor.renderMs);
        composes.push_back(floor.composeMs);
        waits.push_back(floor.waitMs);
        floors.push_back(floor.totalMs);
        firstFrames.push_back(c.firstMs);
        answers.push_back(c.answerMs);
        totals.push_back(c.totalMs);
        ratios.push_back(c.firstMs / floor.totalMs);
    }
    // For reference, where the generation's time goes, outside the command:
    // its pictures (areas rendered, work bitmaps written, program pictures
    // composed) and the whole generation, records to frames.
    std::vector<double> pictures, generating;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        (void)qm::generate::generateScreenPictures(ScreenProps, 0, qm::generate::RenderContext::download(0));
        pictures.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        t.restart();
        if (!form->panels.download->generateDownload(0))
            qm::bench::floorRefused("generation", form->panels.download->generated.refusal);
        generating.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }

    std::printf("download of a %d x %d three-colour screen, %d programs x %d text and clock areas (%zu data pages); "
                "medians of %d runs\n",
                qm::bench::kScreenWidth, qm::bench::kScreenHeight, kPrograms, kAreas,
                form->panels.download->generated.image.size() / 4096, runs);
    std::printf("  command to the first frame on the line: %.1f ms (the card's answer back: %.1f ms); the run's "
                "first download, left out: %.1f ms\n",
                median(firstFrames), median(answers), firstCommandMs);
    std::printf("  the least it waits for: %.1f ms (areas rendered alone %.1f ms, program pictures and image "
                "composed %.1f ms, then the rest of the work bitmaps' and the project's writing %.1f ms)\n",
                median(floors), median(renders), median(composes), median(waits));
    std::printf("  for reference, outside the command: the generation's pictures (areas, work bitmaps, program "
                "pictures) %.1f ms; the whole generation %.1f ms\n",
                median(pictures), median(generating));
    std::printf("  the whole download took %.0f ms\n", median(totals));
    qm::bench::Verdicts verdicts;
    verdicts.medianRatio("first frame against the least it waits for", ratios, 1.3);
    return verdicts.finish();
}

#else

#include <cstdio>

int main()
{
    std::printf("bench_download_generation needs the simulated card of the test support library\n");
    return 0;
}

#endif
