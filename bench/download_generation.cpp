// What the download road adds to making the card's data: the time from the
// download command to the first frame on the line, for a 512 x 256
// three-colour screen of 16 programs with 6 text and clock areas each (the
// window's command over a pseudo-terminal to the simulated card), against
// the least that data needs: the same 96 areas rendered alone from their
// records (no files) plus the flash image composed from their pictures (the
// program pictures composed from the area pictures, then the image from
// the program pictures). Target: at most 1.3 times, the median of the
// ratios of several runs, each measuring both sides back to back, after
// one download left out (the first one also shows the progress window for
// the first time and touches fresh memory; its time is printed apart).
//
// The first frame is on the line when its first bytes reach the card's end
// of the pseudo-terminal: a thread of the benchmark waits on that end for
// them. The simulated card itself answers from the window's event loop, so
// the card's answer also waits for what that loop does first (painting the
// progress window); the answer's arrival is printed for reference.
//
// Usage: bench_download_generation [runs]   (default 7)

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

#include "canvas/border_records.h"
#include "clockmedia/clock_inputs.h"
#include "generate/generation.h"
#include "image/classic_build.h"
#include "image/classic_image.h"
#include "image/program_pictures.h"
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
#include "platform/locale_formats.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "support/sim_card.h"
#include "sixteen_programs.h"
#include "text/text_inputs.h"
#include "verdict.h"

namespace {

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

// Every area rendered from its record alone, as the generation renders it,
// on a copy of the records.
double renderAreasAloneMs()
{
    std::vector<TxianshipingProp> records = ScreenProps;
    TxianshipingProp& screen = records[0];
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    QElapsedTimer clock;
    clock.start();
    for (int p = 1; p <= kPrograms; ++p) {
        TjiemuProp& j = screen.Programs[p];
        for (int a = 1; a <= kAreas; ++a) {
            const std::string& kind = j.AreaType[a];
            if (kind == STypeMultiLine || kind == STypeSingleLine) {
                const textarea::TextAreaInput in =
                    textarea::textInputFromRecord(j, a, textarea::RenderChain::Editor, TextOffsetY);
                const textarea::TextAreaOutput out = textarea::renderTextArea(in);
                textarea::storeTextArea(j, a, in, out);
                continue;
            }
            const int clockKind = kind == STypeDialClock ? 1 : kind == STypeDigitalClock ? 2 : 3;
            const clockarea::RenderEnv env =
                clockarea::renderEnvFor(screen, j, a, 0, 0, 9, 9, locale.now(), locale);
            (void)clockarea::renderClockAreaFromRecord(screen, j, a, clockKind, RenderChain::Editor, env, clockarea::PnWeekdayNames);
        }
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The flash image composed from the areas' pictures, as the download
// composes it: each program's picture from its areas' pictures, then the
// image from the program pictures (the pictures made once, outside the time).
double composeImageMs(const qm::generate::ScreenPictures& made)
{
    std::vector<TxianshipingProp> records = made.records;
    TxianshipingProp& screen = records[0];
    const auto build = std::make_unique<qm::image::ClassicBuild>();
    QElapsedTimer clock;
    clock.start();
    for (int p = 1; p <= screen.ProgramCount; ++p) {
        const qm::border::ProgramBorderDrawing border =
            qm::border::programBorderFromRecord(screen.Programs[p], screen.WidthDots, screen.HeightDots);
        const qm::image::BorderPieces pieces{border.pieces.top, border.pieces.bottom, border.pieces.left,
                                             border.pieces.right};
        qm::image::PictureJob job;
        job.screen = &screen;
        job.screenIndex = 0;
        job.program = p;
        job.border = &pieces;
        job.pictures = made.pictures.get();
        QImage picture;
        if (const qm::image::BuildStatus st = qm::image::composeClassicPicture(job, picture); !st.ok()) {
            std::fprintf(stderr, "program picture refused: %s\n", st.message.c_str());
            std::exit(1);
        }
    }
    const qm::image::BuildStatus st = qm::image::buildClassicScreen(*build, records, 0, 0, *made.pictures);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!st.ok()) {
        std::fprintf(stderr, "image refused: %s\n", st.message.c_str());
        std::exit(1);
    }
    return ms;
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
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

    // The least the data needs: the areas rendered alone, and the image
    // composed from their pictures (fonts and caches warmed by a first run).
    const qm::generate::ScreenPictures made =
        qm::generate::generateScreenPictures(ScreenProps, 0, qm::generate::RenderContext::download(0));
    if (!made.ok()) {
        std::fprintf(stderr, "refused: %s\n", qm::gbk::toUtf8(made.refusal).c_str());
        return 1;
    }
    (void)renderAreasAloneMs();

    LineWatcher line(sim.ptyMasterFd());
    double answerMs = -1;
    std::chrono::steady_clock::time_point clicked;
    QObject::connect(&form->linkParts->serial, &qm::link::SerialTransport::received, [&](const QByteArray&) {
        if (answerMs < 0)
            answerMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count();
    });
    // The least the data needs, then the command, run after run, so that
    // both sides of the ratio see the same machine.
    std::vector<double> alone, composing, pictures, generating, firstFrames, answers, totals, ratios;
    double firstCommandMs = -1;
    for (int run = 0; run <= runs; ++run) {
        if (run > 0) {
            alone.push_back(renderAreasAloneMs());
            composing.push_back(composeImageMs(made));
            // For reference, where the generation's time goes: its pictures
            // (areas rendered, work bitmaps written, program pictures
            // composed) and the whole generation, records to frames, outside
            // the command.
            QElapsedTimer t;
            t.start();
            (void)qm::generate::generateScreenPictures(ScreenProps, 0, qm::generate::RenderContext::download(0));
            pictures.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            t.restart();
            if (!form->panels.download->generateDownload(0)) {
                std::fprintf(stderr, "refused: %s\n",
                             qm::gbk::toUtf8(form->panels.download->generated.refusal).c_str());
                return 1;
            }
            generating.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }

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
            return 1;
        }
        // Should the watcher miss the first bytes (the card read them first),
        // the card's answer bounds the time from above.
        const double first = onLine >= 0 ? std::min(onLine, answerMs) : answerMs;
        if (run == 0) {
            firstCommandMs = first;
            continue;
        }
        firstFrames.push_back(first);
        ratios.push_back(first / (alone.back() + composing.back()));
        answers.push_back(answerMs);
        totals.push_back(total);
    }

    const double aloneMs = median(alone), composeMs = median(composing), firstMs = median(firstFrames);
    std::printf("download of a %d x %d three-colour screen, %d programs x %d text and clock areas (%zu data pages); "
                "medians of %d runs\n",
                qm::bench::kScreenWidth, qm::bench::kScreenHeight, kPrograms, kAreas, form->panels.download->generated.image.size() / 4096, runs);
    std::printf("  command to the first frame on the line: %.1f ms (the card's answer back: %.1f ms); the run's "
                "first download, left out of the median: %.1f ms\n",
                firstMs, median(answers), firstCommandMs);
    std::printf("  the same areas rendered alone: %.1f ms; the image composed from their pictures (program pictures, "
                "then the image): %.1f ms\n",
                aloneMs, composeMs);
    std::printf("  for reference, outside the command: the generation's pictures (areas, work bitmaps, program "
                "pictures) %.1f ms; the whole generation %.1f ms\n",
                median(pictures), median(generating));
    std::printf("  the whole download took %.0f ms\n", median(totals));
    qm::bench::Verdicts verdicts;
    // The ratio of each run, its two sides measured back to back: the
    // machine's pace drifts between runs more than within one.
    verdicts.ratio("first frame against rendering + composing", median(ratios), 1.3);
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
