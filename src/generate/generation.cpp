#include "generate/generation.h"
#include "generate/media_areas.h"
#include "generate/rich_areas.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include <QPainter>

#include "canvas/border_records.h"
#include "canvas/canvas_rules.h"
#include "canvas/cell_geometry.h"
#include "canvas/strip_reset.h"
#include "clockmedia/clock_inputs.h"
#include "image/classic_build.h"
#include "image/classic_codes.h"
#include "image/classic_image.h"
#include "image/picture_source.h"
#include "image/program_pictures.h"
#include "image/program_table.h"
#include "link/download_frames.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/render_chain.h"
#include "model/play_times.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps.h"
#include "text/text_inputs.h"

namespace qm::generate {
namespace {

// The frames carry the image's pages as the image builder cut them.
static_assert(qm::link::kDownloadPageBytes == qm::image::kFlashPageSize);
static_assert(qm::link::kDownloadPayload == qm::image::kFramePayload);

using qm::image::BuildStatus;

// A refusal of the generation: its message is what the operator reads.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a picture is when read back from its work bitmap: 24-bit colour, and
// one dark pixel for a bitmap that declares no pixels.
QImage asRead(const QImage& picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        QImage dark(1, 1, QImage::Format_RGB32);
        dark.fill(0xFF000000u);
        return dark;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

// Everything one screen's generation works with.
struct Job {
    const RenderContext* context = nullptr;
    ScreenPictures* made = nullptr;
    int s = 0;                               // screen index
    RenderChain chain = RenderChain::Editor;   // renderChainFor(the context's series)
    bool editorChain() const { return chain == RenderChain::Editor; }

    // The folders of the work bitmaps and their preview copies, found once.
    std::filesystem::path workDir = qm::paths::bmpWorkDir();
    std::filesystem::path browseDir = qm::paths::browseDir();

    TxianshipingProp& screen() { return made->records[static_cast<std::size_t>(s)]; }

    // Keeps a picture for the later stages and has its work bitmap (and its
    // preview copy while one is generated) written.
    void save(const std::string& name, const QImage& picture, const QImage& browseCopy = {})
    {
        if (std::string failed = made->writer->failure(); !failed.empty())
            throw Refusal(failed);
        made->writer->write(workDir / name, picture);
        if (context->browseMode > 0)
            made->writer->write(browseDir / name, browseCopy.isNull() ? picture : browseCopy);
        made->pictures->keep(name, picture);
    }
};

std::string dots(int v) { return std::to_string(v) + G("点"); }

std::string screenLabel(int s) { return G("显示屏") + std::to_string(s + 1); }

// Geometry read from a project file is checked before anything is drawn:
// the editor would only move an area that lies off its screen into it, and
// a screen larger than the card can take would be sent wrapped.
void checkRecordedGeometry(const TxianshipingProp& screen, int s)
{
    const int W = screen.WidthDots, H = screen.HeightDots;
    if (!qm::cell::screenSizeInRange(W, H))
        throw Refusal(screenLabel(s) + G("：显示屏宽") + dots(W) + G("、高") + dots(H) +
                      G("，超出控制卡的范围(宽1..") + dots(qm::cell::kMaxScreenWidth) + G("，高1..") +
                      dots(qm::cell::kMaxScreenHeight) + G(")，下载已取消。"));
    const int programs = std::clamp(screen.ProgramCount, 0, kProgramSlots);
    for (int p = 1; p <= programs; ++p) {
        const TjiemuProp& j = screen.Programs[p];
        const int areas = std::clamp(j.AreaCount, 0, kAreaSlots);
        for (int a = 1; a <= areas; ++a) {
            const qm::cell::CellBounds b{j.AreaX[a], j.AreaY[a], j.AreaWidth[a], j.AreaHeight[a]};
            if (qm::cell::areaOnScreen(b, W, H))
                continue;
            throw Refusal(qm::image::areaLabel(s, p, a) + G("：分区“") + qm::valueOnOneLine(j.AreaName[a]) + G("”的位置或大小超出显示屏(X=") +
                          std::to_string(b.Left) + G("，Y=") + std::to_string(b.Top) + G("，宽") +
                          std::to_string(b.Width) + G("，高") + std::to_string(b.Height) + G("；显示屏宽") + dots(W) +
                          G("、高") + dots(H) + G(")，下载已取消。请在编辑区重新放置这个分区。"));
        }
    }
}

// The digit cells, hand positions and countdown target numbers the clock
// renderers compute are not kept in the project file: a project opened
// afresh has them at 0, and the renderers store them again where the
// area's kind has them. Values the editor computed for what it last showed
// (the older series' countdown keeps its digit cell in the weekday fields,
// the newer family's does not) must not reach the card: the generation
// starts from the record as the project file gives it, whatever the editor
// showed before.
void forgetComputedClockCells(TjiemuProp& j)
{
    const int count = std::clamp(j.AreaCount, 0, kAreaSlots);
    for (auto* cells : {&j.AreaHandX, &j.AreaHandY, &j.AreaTargetYear, &j.AreaTargetMonth, &j.AreaDateDigitH,
                        &j.AreaDateDigitW, &j.AreaWeekDigitH, &j.AreaWeekDigitW, &j.AreaTimeDigitH, &j.AreaTimeDigitW})
        for (int a = 1; a <= count; ++a)
            (*cells)[a] = 0;
}

// The room the areas of a program are clamped into: the screen panel less
// the program border's panels, as the editor lays them out for a program of
// that border thickness.
struct PanelRoom {
    int width = 0;
    int height = 0;
};

PanelRoom panelRoom(const TxianshipingProp& screen, int borderThickness)
{
    // A widget's side is never negative.
    const int side = std::clamp(borderThickness, 0, 16777215);
    const qm::cell::ScreenSides sides = qm::cell::drawnScreenSize(screen.WidthDots, screen.HeightDots);
    const auto size = qm::canvas::screenPanelSize(sides.width, sides.height, borderThickness);
    const auto layout =
        qm::canvas::screenPanelLayout(std::max(0, size.width), std::max(0, size.height), side, side, side, side);
    return {layout.main.width(), layout.main.height()};
}

// The area's record geometry, bounded and clamped into the program's room
// as the editor's cell takes it, stored back.
void placeArea(TjiemuProp& j, int a, PanelRoom room)
{
    const qm::cell::CellBounds recorded =
        qm::cell::drawableBounds({j.AreaX[a], j.AreaY[a], j.AreaWidth[a], j.AreaHeight[a]});
    const qm::cell::CellBounds placed =
        qm::cell::drawableBounds(qm::canvas::clampIntoPanel(recorded, room.width, room.height));
    j.AreaX[a] = placed.Left;
    j.AreaY[a] = placed.Top;
    j.AreaWidth[a] = placed.Width;
    j.AreaHeight[a] = placed.Height;
}

// The older series' program panel keeps the play dates in the separator of
// today's date, and cannot show a date or a period time it cannot read.
void storeProgramPanelWords(TjiemuProp& j)
{
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    qm::tree::rewriteDateSeparators(j.StartDate, j.EndDate, qm::tree::dateSeparatorOf(locale.today()));
    (void)locale.toDate(j.StartDate);
    (void)locale.toDate(j.EndDate);
    for (int k = 1; k <= 5; ++k)
        (void)qm::tree::periodTime(j.PeriodStart[k]);
    for (int k = 1; k <= 5; ++k)
        (void)qm::tree::periodTime(j.PeriodEnd[k]);
}

void renderTextArea(Job& job, TjiemuProp& j, int p, int a)
{
    using namespace qm::textarea;
    const TextAreaInput in = textInputFromRecord(j, a, job.chain, TextOffsetY);
    const TextAreaOutput out = qm::textarea::renderTextArea(in);
    if (out.tooLong)
        throw Refusal(tooLongMessage(qm::image::areaLabel(job.s, p, a), j.AreaName[a]));
    storeTextArea(j, a, in, out);
    job.save(qm::workbmp::areaPage(job.s, p, a), out.rendered.picture);
}

void renderClockArea(Job& job, TjiemuProp& j, int p, int a, int kind)
{
    using namespace qm::clockarea;
    const RenderEnv env = renderEnvFor(job.screen(), j, a, job.context->cardSeries, job.context->browseMode,
                                       job.context->genMode, job.context->dialHandsOff, job.context->moment(),
                                       qm::LocaleFormats::instance());
    const ClockAreaRender r = renderClockAreaFromRecord(job.screen(), j, a, kind, job.chain, env, PnWeekdayNames);
    // The card counts down to the target's numbers in the area record. The
    // editor's chain stores them as it shows the area; the PN_ chain does
    // not, so they are taken from the stored target here, or the card would
    // get whatever the editor last showed (nothing after a load).
    if (kind == 3 && !job.editorChain()) {
        const CountdownTarget target = countdownTargetOf(j, a, qm::LocaleFormats::instance());
        storeCountdownTargetNumbers(j, a, target.date, target.time);
    }
    job.save(qm::workbmp::areaPage(job.s, p, a), r.saved, r.browseCopy);
}

// A subtitle, image-text or picture-text-table area's work bitmap.
void renderRich(Job& job, TjiemuProp& j, int p, int a, RichRoad road)
{
    const RichAreaOutcome out = renderRichAreaForCard(j, {job.s, p, a}, road);
    if (!out.ok())
        throw Refusal(out.refusal);
    std::vector<std::string>& notes = job.made->notes;
    if (!out.notice.empty() && std::find(notes.begin(), notes.end(), out.notice) == notes.end())
        notes.push_back(out.notice);
    job.save(qm::workbmp::areaPage(job.s, p, a), out.picture);
}

// The largest rendering of a colourful-text area the newer family takes
// from its frames: its pages are one picture in memory.
constexpr std::int64_t kMaxMediaRenderingBytes = std::int64_t{512} * 1024 * 1024;

// The newer family's data writer reads a picture's or a colourful-text
// area's pages from the area's rendering "<s>-<p>-<a>.bmp", one page under
// the other, as it reads a text area's; an animation's frames it takes from
// the file itself. A picture keeps one page, its picture stretched to the
// inner size, and counts one page (the card reads as many rows as the
// record's strip length says); colourful text has a page for every frame
// of its file, in order, read from the file as the frame files keep only
// the last one. An area without a file has its one dark page.
void saveNewerFamilyMediaRendering(Job& job, TjiemuProp& j, int p, int a)
{
    const AreaKindRow* row = areaKindRowOf(j.AreaType[a]);
    const MediaKind media = row ? row->media : MediaKind::None;
    if (media == MediaKind::Animation)
        return;
    const auto refused = [&](const std::string& what) {
        return Refusal(qm::image::areaLabel(job.s, p, a) + G("：分区“") + qm::valueOnOneLine(j.AreaName[a]) + G("”") +
                       what + G("，下载已取消。"));
    };
    std::string why;
    const QImage kept = job.made->pictures->picture(qm::workbmp::areaFrame(job.s, p, a, 1), &why);
    if (kept.isNull())
        throw refused(G("的画面读不出(") + qm::gbk::fromUtf8(why) + ")");
    const std::string page = qm::workbmp::areaPage(job.s, p, a);
    const bool picture = media == MediaKind::Picture;
    if (picture || qm::paths::isPlaceholder(j.AreaFile[a]) || j.AreaPages[a] <= 1) {
        if (picture && j.AreaPages[a] > 1) {
            j.AreaPages[a] = 1;
            j.AreaStripLength[a] = kept.height();
        }
        job.save(page, kept);
        return;
    }
    const int pages = j.AreaPages[a];
    const int w = kept.width(), h = kept.height();
    if (std::int64_t{w} * h * pages * 4 > kMaxMediaRenderingBytes)
        throw refused(G("有") + std::to_string(pages) + G("帧，控制卡放不下"));
    // The pages stand one under the other in one work bitmap, whose side
    // the bitmap format bounds.
    if (std::int64_t{h} * pages > qm::image::kMaxPictureSide)
        throw refused(G("的文件“") + qm::valueOnOneLine(j.AreaFile[a]) + G("”有") + std::to_string(pages) +
                      G("帧，每帧") + std::to_string(h) + G("点高，排成的画面共") + std::to_string(std::int64_t{h} * pages) +
                      G("点高，超过") + std::to_string(qm::image::kMaxPictureSide) + G("点，控制卡放不下"));
    QImage strip(w, h * pages, QImage::Format_RGB32);
    strip.fill(qRgb(0, 0, 0));
    QPainter painter(&strip);
    int drawn = 0;
    const int read = mediaFileFrames(
        qm::paths::findCaseInsensitive(qm::paths::fromStored(j.AreaFile[a])), kept.size(),
        [&](const QImage& frame) {
            painter.drawImage(QPoint(0, drawn * h), frame, QRect(0, 0, w, h));
            return ++drawn < pages;
        },
        &why);
    painter.end();
    if (read < 0)
        throw refused(G("的文件“") + qm::valueOnOneLine(j.AreaFile[a]) + G("”读不出画面(") + qm::gbk::fromUtf8(why) +
                      ")");
    job.save(page, strip);
}

// A picture, animation or colourful-text area's frames (and, for the
// newer family, its rendering); false when the area ends without the tail.
bool renderMedia(Job& job, TjiemuProp& j, int p, int a)
{
    MediaAreaJob media;
    media.screenIndex = job.s;
    media.program = p;
    media.area = a;
    media.chain = job.chain;
    media.browseMode = job.context->browseMode;
    media.screenHeight = job.screen().HeightDots;
    media.planes = qm::image::colourPlanes(job.screen().ColorTypeText);
    media.pictures = job.made->pictures.get();
    const MediaAreaOutcome out = qm::generate::renderMediaArea(j, media);
    if (!out.ok())
        throw Refusal(out.refusal);
    if (job.context->cardSeries >= 2)
        saveNewerFamilyMediaRendering(job, j, p, a);
    return out.runTail;
}

// An area's border strips, written and kept.
void saveAreaBorder(Job& job, const qm::border::AreaBorderDrawing& d, int p, int a)
{
    if (!d.drawn)
        return;
    using qm::workbmp::Side;
    job.save(qm::workbmp::areaStrip(job.s, p, a, Side::Top), d.strips.top);
    job.save(qm::workbmp::areaStrip(job.s, p, a, Side::Bottom), d.strips.bottom);
    job.save(qm::workbmp::areaStrip(job.s, p, a, Side::Right), d.strips.right);
    job.save(qm::workbmp::areaStrip(job.s, p, a, Side::Left), d.strips.left);
}

// Renders area a of program p as the editor's geometry store does when the
// program is shown, and draws its border.
void renderArea(Job& job, TjiemuProp& j, int p, int a)
{
    // Weather, temperature and unknown kinds only have their geometry stored.
    bool rendered = false;
    bool stripFromHeight = false;
    if (const std::optional<AreaKind> kind = areaKindOf(j.AreaType[a])) {
        rendered = true;
        switch (*kind) {
        case AreaKind::MultiLine:
        case AreaKind::SingleLine:
            renderTextArea(job, j, p, a);
            break;
        case AreaKind::DialClock:
            renderClockArea(job, j, p, a, clockKindNumber(areaKindRow(*kind).clockKind));
            break;
        case AreaKind::DigitalClock:
        case AreaKind::Timer:
            renderClockArea(job, j, p, a, clockKindNumber(areaKindRow(*kind).clockKind));
            stripFromHeight = true;
            break;
        case AreaKind::Subtitle:
        case AreaKind::ImageText:
        case AreaKind::PicTextTable:
            renderRich(job, j, p, a, richRoadFor(j.AreaType[a]));
            break;
        case AreaKind::Picture:
        case AreaKind::Animation:
        case AreaKind::ColorText:
            // The media steps draw no border of their own; the older series'
            // chain ends an area with no file before the tail.
            if (!renderMedia(job, j, p, a))
                return;
            rendered = false;
            break;
        case AreaKind::Weather:
        case AreaKind::TempHumNoise:
            rendered = false;
            break;
        }
    }
    // The renderers draw the area's border after the picture; the clock
    // kinds then keep their inner height (inside the border as drawn) as
    // the strip length.
    qm::border::AreaBorderDrawing first;
    if (rendered && j.AreaBorderHeight[a] > 0)
        first = qm::border::areaBorderFromRecord(j, a, false);
    if (stripFromHeight)
        j.AreaStripLength[a] = qm::canvas::innerSide(j.AreaHeight[a], j.AreaBorderHeight[a]);
    // The store's tail: the editor's chain applies the border's speed and
    // action as well. Its strips replace the first ones under the same
    // names, so only the last drawing is written.
    qm::border::AreaBorderDrawing last;
    if (j.AreaBorderHeight[a] > 0)
        last = qm::border::areaBorderFromRecord(j, a, job.editorChain());
    saveAreaBorder(job, last.drawn ? last : first, p, a);
}

void generateProgram(Job& job, int p)
{
    TxianshipingProp& screen = job.screen();
    TjiemuProp& j = screen.Programs[p];
    forgetComputedClockCells(j);
    const PanelRoom room = panelRoom(screen, j.BorderHeight);
    // A date no family can put on the card refuses the program on every road.
    if (std::string why = qm::image::programDateRefusal(j, job.s, p); !why.empty())
        throw Refusal(why);
    if (job.editorChain())
        storeProgramPanelWords(j);
    else
        j.PnBorderBlocks = 0;

    const int count = std::clamp(j.AreaCount, 0, kAreaSlots);
    for (int a = 1; a <= count; ++a) {
        if (!job.editorChain() && j.AreaBorderHeight[a] > 0)
            j.PnBorderBlocks += job.context->cardSeries >= 2 ? 4 : 1;
        placeArea(j, a, room);
        renderArea(job, j, p, a);
        if (j.AreaType[a].empty())
            j.AreaType[a] = SSingleLineWord;
    }

    // The program's running border: pieces for the picture, strips for the image.
    const qm::border::ProgramBorderDrawing border =
        qm::border::programBorderFromRecord(j, screen.WidthDots, screen.HeightDots);
    if (border.drawn) {
        using qm::workbmp::Side;
        job.save(qm::workbmp::programStrip(job.s, p, Side::Top), border.strips.top);
        job.save(qm::workbmp::programStrip(job.s, p, Side::Bottom), border.strips.bottom);
        job.save(qm::workbmp::programStrip(job.s, p, Side::Right), border.strips.right);
        job.save(qm::workbmp::programStrip(job.s, p, Side::Left), border.strips.left);
    }
    if (!job.editorChain())
        qm::border::normaliseBackgroundWords(j);

    // The program picture.
    WorkFolderFrames frames(job.context->browseMode);
    qm::image::PictureJob pictureJob;
    pictureJob.screen = &screen;
    pictureJob.screenIndex = job.s;
    pictureJob.program = p;
    const qm::image::BorderPieces pieces{border.pieces.top, border.pieces.bottom, border.pieces.left,
                                         border.pieces.right};
    pictureJob.border = &pieces;
    pictureJob.pictures = job.made->pictures.get();
    pictureJob.frames = &frames;
    QImage picture;
    const BuildStatus st = job.editorChain() ? qm::image::composeClassicPicture(pictureJob, picture)
                                           : qm::image::composePnPicture(pictureJob, picture);
    if (!st.ok())
        throw Refusal(st.message);
    job.save(qm::workbmp::programPicture(job.s, p), picture);
}

// Where the data of program p ends at least in the older families' image,
// from its records as rendered and the offset it starts at: the area
// records, the screen picture and every area's pages, each rounded up to a
// flash page as the image builder lays them out, border slots left out.
// -1 when the records hold sizes the builder refuses for another reason.
std::int64_t classicProgramEndAtLeast(const TxianshipingProp& screen, const TjiemuProp& j, int cardSeries,
                                      std::int64_t start)
{
    constexpr auto page = static_cast<std::int64_t>(qm::image::kFlashPageSize);
    const auto roundUp = [](std::int64_t offset) { return (offset + page - 1) / page * page; };
    const std::int64_t W = screen.WidthDots, H = screen.HeightDots;
    const int planes = qm::image::colourPlanes(screen.ColorTypeText);
    if (W < 0 || H < 0)
        return -1;
    std::int64_t end = roundUp(start + static_cast<std::int64_t>(qm::image::kAreaRecordBlock) + H * planes * (W / 8));
    const std::int64_t BH = j.BorderHeight;
    const int areas = std::clamp(j.AreaCount, 0, kAreaSlots);
    for (int a = 1; a <= areas; ++a) {
        const std::int64_t pages = j.AreaPages[a];
        const int s = cardSeries == 0 ? 0 : 1;
        const std::int64_t ABH = s == 0 ? 0 : j.AreaBorderHeight[a];
        const std::int64_t rowBytes = qm::canvas::olderPageRowBytes(s, j.AreaWidth[a], BH, ABH, j.AreaEffect[a]);
        const std::int64_t rows = qm::canvas::olderPageRows(s, j.AreaHeight[a], ABH);
        if (pages < 0 || pages > 0xFFFF || rowBytes < 0 || rows < 0)
            return -1;
        end = roundUp(end + pages * rows * planes * rowBytes);
    }
    return end;
}

} // namespace

struct BitmapWriter::State {
    struct Item {
        std::filesystem::path path;
        QImage picture;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> queue;
    bool finishing = false;
    std::string failed;
    std::atomic<bool> hasFailed{false};   // failed is set: read without the lock
    std::thread thread;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return finishing || !queue.empty(); });
            if (queue.empty())
                return;
            Item item = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            std::string error;
            bool written = false;
            try {
                written = qm::saveWorkBitmap(item.path, item.picture, &error);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!written)
                error = "Cannot create file " + qm::gbk::fromUtf8(item.path.string()) + ": " + qm::gbk::fromUtf8(error);
            item = {};
            lock.lock();
            if (!written) {
                failed = std::move(error);
                hasFailed.store(true, std::memory_order_release);
                queue.clear();
            }
        }
    }
};

BitmapWriter::BitmapWriter() : state_(std::make_unique<State>()) {}

BitmapWriter::~BitmapWriter() { (void)finish(); }

void BitmapWriter::write(std::filesystem::path path, const QImage& picture)
{
    // Waking the writer costs the generation a system call each time: a
    // sleeping writer is woken for a large picture, or once small ones
    // have gathered; one still at work takes what comes without a call.
    constexpr std::size_t kSmallPicturesAWake = 8;
    constexpr qsizetype kLargePicture = 256 * 1024;
    State& st = *state_;
    bool wake = false;
    {
        std::lock_guard lock(st.mutex);
        if (!st.failed.empty())
            return;
        st.queue.push_back({std::move(path), picture});
        if (!st.thread.joinable()) {
            st.finishing = false;
            st.thread = std::thread([&st] { st.run(); });
        }
        wake = st.queue.size() >= kSmallPicturesAWake || picture.sizeInBytes() >= kLargePicture;
    }
    if (wake)
        st.wake.notify_one();
}

std::string BitmapWriter::failure()
{
    State& st = *state_;
    if (!st.hasFailed.load(std::memory_order_acquire))
        return {};
    std::lock_guard lock(st.mutex);
    return st.failed;
}

std::string BitmapWriter::finish()
{
    State& st = *state_;
    if (st.thread.joinable()) {
        {
            std::lock_guard lock(st.mutex);
            st.finishing = true;
        }
        st.wake.notify_one();
        st.thread.join();
    }
    std::lock_guard lock(st.mutex);
    return st.failed;
}

void ScreenPictures::finishWrites()
{
    if (std::string failed = writer->finish(); !failed.empty())
        refusal = std::move(failed);
}

bool WorkFolderFrames::saveFrame(const std::string& name, const QImage& frame, std::string* why)
{
    if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), frame, why))
        return false;
    return browseMode_ <= 0 || qm::saveWorkBitmap(qm::workbmp::inBrowseDir(name), frame, why);
}

QImage GeneratedPictures::picture(const std::string& name, std::string* why)
{
    const auto it = made_.find(name);
    if (it != made_.end())
        return it->second;
    return folder_.picture(name, why);
}

void GeneratedPictures::keep(const std::string& name, const QImage& picture)
{
    made_[name] = asRead(picture);
}

void GeneratedPictures::keepInFolder(const std::string& name)
{
    made_.erase(name);
    inFolder_.push_back(name);
}

void GeneratedPictures::removeFolderFiles()
{
    std::error_code ec;
    for (const std::string& name : inFolder_) {
        std::filesystem::remove(qm::workbmp::inWorkDir(name), ec);
        std::filesystem::remove(qm::workbmp::inBrowseDir(name), ec);
    }
    inFolder_.clear();
}

namespace {

// Renders the screen's programs in order. With stopWhenImageFull (the older
// families' download), rendering stops after the first program whose data
// cannot fit the image whatever follows: the image builder refuses the
// screen at that program or before it, and never reads a later program, so
// the operator gets the same refusal without every other program rendered.
ScreenPictures renderScreen(const std::vector<TxianshipingProp>& screens, int screenIndex,
                            const RenderContext& context, bool stopWhenImageFull)
{
    ScreenPictures made;
    made.screenIndex = screenIndex;
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= screens.size()) {
        made.refusal = screenLabel(screenIndex) + G("不存在");
        return made;
    }
    const ScopedRenderFlags flags(context);
    // Only this screen is generated: the others stay empty in the copy.
    made.records.resize(screens.size());
    made.records[static_cast<std::size_t>(screenIndex)] = screens[static_cast<std::size_t>(screenIndex)];
    Job job;
    job.context = &context;
    job.made = &made;
    job.s = screenIndex;
    job.chain = renderChainFor(context.cardSeries);
    try {
        checkRecordedGeometry(job.screen(), screenIndex);
        const int programs = std::clamp(job.screen().ProgramCount, 0, kProgramSlots);
        std::int64_t imageEnd = 0;
        for (int p = 1; p <= programs; ++p) {
            generateProgram(job, p);
            if (context.stepDone)
                context.stepDone();
            if (!stopWhenImageFull || imageEnd < 0)
                continue;
            imageEnd = classicProgramEndAtLeast(job.screen(), job.screen().Programs[p], context.cardSeries, imageEnd);
            if (imageEnd > static_cast<std::int64_t>(qm::image::kImageBufSize))
                break;
        }
    } catch (const std::exception& e) {
        made.refusal = e.what();
        if (made.refusal.empty())
            made.refusal = G("下载已取消。");
    }
    return made;
}

} // namespace

ScreenPictures generateScreenPictures(const std::vector<TxianshipingProp>& screens, int screenIndex,
                                      const RenderContext& context)
{
    ScreenPictures made = renderScreen(screens, screenIndex, context, false);
    made.finishWrites();
    return made;
}

DownloadWorkspace::DownloadWorkspace() = default;
DownloadWorkspace::~DownloadWorkspace() = default;

qm::image::ClassicBuild& DownloadWorkspace::build()
{
    if (!build_)
        build_ = std::make_unique<qm::image::ClassicBuild>();
    return *build_;
}

qm::link::GeneratedDownload generateClassicDownload(const std::vector<TxianshipingProp>& screens, int screenIndex,
                                                    const RenderContext& context, std::vector<std::string>* log)
{
    qm::link::GeneratedDownload out;
    DownloadWorkspace workspace;
    generateClassicDownload(out, workspace, screens, screenIndex, context, log);
    return out;
}

void generateClassicDownload(qm::link::GeneratedDownload& out, DownloadWorkspace& workspace,
                             const std::vector<TxianshipingProp>& screens, int screenIndex,
                             const RenderContext& context, std::vector<std::string>* log)
{
    // Emptied, not freed: the vectors keep their capacity for this download.
    const auto empty = [&out, screenIndex] {
        out.screenIndex = screenIndex;
        out.image.clear();
        out.table.clear();
        out.frames.clear();
        out.refusal.clear();
        out.notes.clear();
    };
    const auto refused = [&out, &empty](std::string why) {
        empty();
        out.refusal = why.empty() ? G("下载已取消。") : std::move(why);
    };
    empty();
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= screens.size())
        return refused(screenLabel(screenIndex) + G("不存在"));
    if (context.cardSeries != 0 && context.cardSeries != 1)
        return refused(screenLabel(screenIndex) + G("：这一系列控制卡的节目下载还不能使用。"));
    const TxianshipingProp& given = screens[static_cast<std::size_t>(screenIndex)];
    if (BuildStatus st = qm::image::checkClassicAreaLimit(given, screenIndex); !st.ok())
        return refused(st.message);

    const ScopedRenderFlags flags(context);
    ScreenPictures made = renderScreen(screens, screenIndex, context, true);
    if (!made.ok()) {
        made.finishWrites();
        made.pictures->removeFolderFiles();
        return refused(made.refusal);
    }

    // The image is built from the pictures in memory while their files are
    // still being written. The build is reset here as well as by the image
    // builder, so that a build refused before it starts leaves no log lines
    // of the download before.
    qm::image::ClassicBuild& build = workspace.build();
    build.reset();
    const BuildStatus st =
        qm::image::buildClassicScreen(build, made.records, screenIndex, context.cardSeries, *made.pictures);
    if (st.ok()) {
        const TxianshipingProp& screen = made.records[static_cast<std::size_t>(screenIndex)];
        const auto image = qm::image::classicImageBytes(build, screen);
        const auto table = qm::image::programTableBytes(build, screen);
        out.image.assign(image.begin(), image.end());
        out.table.assign(table.begin(), table.end());
        qm::link::writeDownloadFrameSequence(out.frames, screen, out.image, out.table, UILanguage);
    }
    made.finishWrites();
    if (!made.ok() || !st.ok())
        made.pictures->removeFolderFiles();
    if (!made.ok())
        return refused(made.refusal);
    if (log)
        log->insert(log->end(), build.Memo1.begin(), build.Memo1.end());
    if (!st.ok())
        return refused(st.message);
    out.notes = std::move(made.notes);
}

} // namespace qm::generate
