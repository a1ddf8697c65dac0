#include "generate/media_areas.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <QImage>
#include <QSize>

#include "canvas/strip_reset.h"
#include "clockmedia/background_rules.h"
#include "clockmedia/media_area_rules.h"
#include "clockmedia/media_frames.h"
#include "clockmedia/movie_view.h"
#include "generate/generation.h"
#include "image/classic_build.h"
#include "image/program_pictures.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/file_kind.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/gui/bmp.h"
#include "platform/gui/file_bytes.h"
#include "platform/gui/gif.h"
#include "platform/gui/video_decoder.h"
#include "platform/work_bitmaps.h"

namespace qm::generate {
namespace {

namespace fs = std::filesystem;
using qm::media::FrameFileRule;

std::string upperAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// One area's rendering: where its frames go and how a refusal names it.
class MediaArea {
public:
    MediaArea(TjiemuProp& j, const MediaAreaJob& job)
        : j_(j), job_(job), a_(job.area), rule_(FrameFileRule::forArea(job.screenIndex, job.program, job.area)),
          work_(qm::paths::bmpWorkDir()),
          inner_(qm::media::areaInnerSize(j.AreaWidth[job.area], j.AreaHeight[job.area], j.AreaBorderHeight[job.area]))
    {
    }

    MediaAreaOutcome render()
    {
        const std::string& stored = j_.AreaFile[a_];
        if (qm::paths::isPlaceholder(stored))
            return noFile();
        const fs::path file = qm::paths::findCaseInsensitive(qm::paths::fromStored(stored));
        std::error_code ec;
        if (stored.empty() || !fs::is_regular_file(file, ec)) {
            // No earlier rendering's frames may pass for this file.
            removeWrittenFrames();
            if (stored.empty())
                return {areaName() + G("没有指定文件，下载已取消。"), true};
            // A pipe, device or folder in its place is named as what it is.
            const std::string words = qm::paths::fileKindWords(qm::paths::fileKindOf(file));
            return unreadable(refused(words.empty() ? G("不存在") : words));
        }
        const MediaRoad road = mediaRoadFor(media() == MediaKind::Picture, file);
        std::int32_t pages = 0;
        bool unreadableFile = false;
        std::string refusal = road == MediaRoad::Video ? splitVideo(file, pages, unreadableFile)
                                                       : splitPicture(file, road, pages, unreadableFile);
        if (!refusal.empty()) {
            removeWrittenFrames();
            return unreadableFile ? unreadable(refusal) : MediaAreaOutcome{refusal, true};
        }
        j_.AreaPages[a_] = pages;
        j_.AreaStripLength[a_] = qm::media::stripLength(j_.AreaHeight[a_], j_.AreaBorderHeight[a_], pages);
        if (road == MediaRoad::Video)
            j_.AreaKeepSize[a_] = j_.AreaKeepSize[a_] != 0 ? 1 : 0;
        return {};
    }

private:
    // An area with no file has no frames. The program picture of series 1
    // reads the area's first frame whatever its page count: it gets a dark
    // one, held in memory, so no frame left on disk by an earlier rendering
    // reaches the card.
    MediaAreaOutcome noFile()
    {
        j_.AreaPages[a_] = 0;
        if (job_.editorChain())
            return {{}, false};
        QImage dark(inner_, QImage::Format_RGB32);
        dark.fill(qRgb(0, 0, 0));
        job_.pictures->keep(frameName(0), dark);
        return {};
    }

    // The newer family's card takes an animation's frames from its file as
    // the data is written, where a file that gives none is named once and
    // left out (the area stays dark), as a background file is: the area
    // goes on as an area with no file. Every other area, and every area of
    // the older families, is refused with the reason.
    MediaAreaOutcome unreadable(const std::string& refusal)
    {
        if (!newerFamily() || media() != MediaKind::Animation)
            return {refusal, true};
        removeWrittenFrames();
        j_.AreaStripLength[a_] = 0;
        return noFile();
    }

    // The newer family reads an animation's frames from its file while the
    // data is written; the work folder gets its last frame alone.
    bool newerFamily() const { return !job_.editorChain() && CardSeries >= 2; }

    MediaKind media() const
    {
        const AreaKindRow* row = areaKindRowOf(j_.AreaType[a_]);
        return row ? row->media : MediaKind::None;
    }

    // The name of the frame numbered k from 0: the older series counts its
    // frame files from 0, series 1 from 1.
    std::string frameName(std::int32_t k) const { return rule_.name(job_.editorChain() ? k : k + 1); }

    // "显示屏1 节目1 分区2：分区“name”"
    std::string areaName() const
    {
        return qm::image::areaLabel(job_.screenIndex, job_.program, a_) + G("：分区“") + qm::valueOnOneLine(j_.AreaName[a_]) + G("”");
    }

    std::string refused(const std::string& what, const std::string& why = {}) const
    {
        return areaName() + G("的文件“") + qm::valueOnOneLine(j_.AreaFile[a_]) + G("”") + what +
               (why.empty() ? std::string() : "(" + qm::gbk::fromUtf8(why) + ")") + G("，下载已取消。");
    }

    // A refused area leaves none of its frames behind: neither in the work
    // folder nor, when this rendering made them, their preview copies.
    void removeWrittenFrames() const
    {
        qm::media::removeFrameFiles(work_, rule_, nullptr);
        if (job_.browseMode > 0)
            qm::media::removeFrameFiles(qm::paths::browseDir(), rule_, nullptr);
    }

    // The refusal of a file of `count` frames that the card cannot hold,
    // empty when they fit. It is learnt from the file's structure (a GIF's
    // blocks, a video's duration and rate) and checked before any frame is
    // decoded or written, on every series: gigabytes of frames are never
    // made for an area that is refused afterwards.
    std::string tooManyFrames(std::int64_t count, bool atLeast = false) const
    {
        if (!qm::media::framesFit(capacity(), count))
            return refused(G("有") + std::to_string(count) + (atLeast ? G("帧以上") : G("帧")) +
                           (job_.editorChain() ? G("，节目图片放不下") : G("，控制卡放不下")));
        return {};
    }

    // What the card holds of this area (see framesFit).
    qm::media::FrameCapacity capacity() const
    {
        qm::media::FrameCapacity c;
        c.series = job_.editorChain() ? 0 : std::max(1, CardSeries);
        c.screenHeight = job_.screenHeight;
        c.areaWidth = j_.AreaWidth[a_];
        c.areaHeight = j_.AreaHeight[a_];
        c.border = j_.AreaBorderHeight[a_];
        c.maxPictureSide = qm::image::kMaxPictureSide;
        c.imageBytes = static_cast<std::int64_t>(qm::image::kImageBufSize);
        c.programBorder = j_.BorderHeight;
        c.effect = j_.AreaEffect[a_];
        c.planes = job_.planes;
        return c;
    }

    // The size frames are written at: the older series' program picture
    // scales each frame to the area by Qt's rule, the other chains stretch
    // it to the inner size by the canvas' rule. Taken there as they are
    // decoded, the frames come out as the later stages would make them.
    qm::media::FrameSize frameSize() const
    {
        if (job_.editorChain())
            return {QSize(std::max(1, j_.AreaWidth[a_]), std::max(1, j_.AreaHeight[a_])), qm::media::StretchRule::QtFast};
        return {inner_, qm::media::StretchRule::Canvas};
    }

    // Writes a frame under its name, with its preview copy while one is
    // generated, and leaves it on disk for the later stages.
    bool write(const std::string& name, const QImage& frame, std::string* why)
    {
        if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), frame, why))
            return false;
        if (job_.browseMode > 0 && !qm::saveWorkBitmap(qm::workbmp::inBrowseDir(name), frame, why))
            return false;
        job_.pictures->keepInFolder(name);
        return true;
    }

    // Pictures and GIFs, split by the frame splitter into the work folder at
    // the size the area shows them, numbered as the chain counts them.
    std::string splitPicture(const fs::path& file, MediaRoad road, std::int32_t& pages, bool& unreadableFile)
    {
        // Series 1 keeps only the last frame of a picture, the newer family
        // of a picture and a GIF.
        const bool lastOnly = !job_.editorChain() && (road == MediaRoad::Picture || newerFamily());
        std::string why;
        // A GIF declares its frames in its block structure: one with more
        // frames than the card holds is refused before it is split.
        if (road == MediaRoad::Gif || !lastOnly) {
            const std::int32_t declared = qm::media::countPictureFrames(file, nullptr);
            if (std::string refusal = tooManyFrames(declared); declared > 0 && !refusal.empty())
                return refusal;
        }
        qm::media::SplitOptions options;
        options.mode = lastOnly ? qm::media::SplitMode::LastOnly : qm::media::SplitMode::AllFrames;
        options.size = frameSize();
        options.firstNumber = lastOnly || job_.editorChain() ? 0 : 1;
        bool writeFailed = false;
        const std::int32_t count = qm::media::SplitPictureFrames(file, work_, rule_, options, &why, &writeFailed);
        if (count <= 0 && writeFailed)
            return refused(G("的画面无法写出"), why);   // the file is fine: the disk is not
        if (count <= 0) {
            unreadableFile = true;
            return refused(G("读不出画面"), why);
        }
        pages = count;
        if (lastOnly) {
            // The last frame, written under its own number, becomes frame 1.
            QImage last = qm::bmp::read(work_ / rule_.name(count - 1), &why);
            if (last.isNull() || !qm::media::removeFrameFiles(work_, rule_, &why) || !write(frameName(0), last, &why))
                return refused(G("的画面无法写出"), why);
            return {};
        }
        for (std::int32_t k = 0; k < count; ++k) {
            const std::string name = frameName(k);
            job_.pictures->keepInFolder(name);
            if (job_.editorChain() || job_.browseMode <= 0)
                continue;
            std::error_code ec;
            fs::copy_file(work_ / name, qm::workbmp::inBrowseDir(name), fs::copy_options::overwrite_existing, ec);
            if (ec)
                return refused(G("的画面无法写出"), ec.message());
        }
        return {};
    }

    // A video through the decoder, one frame after the other until its
    // stream ends: the frames it really holds, whatever its headers claim.
    // They are counted from the stream first (no frame decoded), so a file
    // the card cannot hold is refused before any frame is written; each
    // frame is then scaled to the area's size as it is decoded and written
    // at once (the newer family keeps only the last).
    std::string splitVideo(const fs::path& file, std::int32_t& pages, bool& unreadableFile)
    {
        std::string why;
        unreadableFile = true;
        const std::int64_t counted = countVideoFrames(file, kMostFrames, &why);
        if (counted < 0)
            return refused(G("无法打开"), "File error 01。 " + why);
        if (counted == 0)
            return refused(G("没有视频画面"));
        unreadableFile = false;
        if (std::string refusal = tooManyFrames(counted, counted > kMostFrames); !refusal.empty())
            return refusal;
        if (!qm::media::removeFrameFiles(work_, rule_, &why))
            return refused(G("的画面无法写出"), why);
        const qm::media::FrameSize size = frameSize();
        QImage last;
        std::string refusal;
        const std::int64_t decoded = eachVideoFrame(
            file, size.size,
            [&](const QImage& frame, std::int64_t k) {
                // A stream that decodes to more frames than it counted is
                // still held to what the card takes.
                if (std::string over = tooManyFrames(k + 1, true); !over.empty()) {
                    refusal = over;
                    return false;
                }
                if (newerFamily()) {
                    last = frame;
                    return true;
                }
                if (!write(frameName(static_cast<std::int32_t>(k)), frame, &why)) {
                    refusal = refused(G("的画面无法写出"), why);
                    return false;
                }
                return true;
            },
            &why);
        if (!refusal.empty())
            return refusal;
        if (decoded <= 0) {
            // Frames written before the one that failed are no part of a file it refuses.
            removeWrittenFrames();
            unreadableFile = true;
            return refused(G("读不出画面"), why);
        }
        if (newerFamily() && !write(frameName(0), last, &why))
            return refused(G("的画面无法写出"), why);
        pages = static_cast<std::int32_t>(decoded);
        return {};
    }

    TjiemuProp& j_;
    const MediaAreaJob& job_;
    const int a_;
    const FrameFileRule rule_;
    const fs::path work_;
    const QSize inner_;
};

} // namespace

MediaRoad mediaRoadFor(bool pictureArea, const fs::path& file)
{
    if (pictureArea)
        return MediaRoad::Picture;
    return upperAscii(file.extension().string()) == ".GIF" ? MediaRoad::Gif : MediaRoad::Video;
}

std::int32_t videoFramesToTake(std::int64_t streamDurationUs, std::int64_t fileDurationUs, int rateNum, int rateDen)
{
    const std::int32_t count = qm::movie::frameCount(streamDurationUs, fileDurationUs, rateNum, rateDen);
    return count > 0 ? qm::movie::fitTrackBar(0, 0, count).max : 0;
}

std::int64_t countVideoFrames(const fs::path& file, std::int64_t atMost, std::string* why)
{
    qm::video::Decoder decoder;
    if (!decoder.open(file, why))
        return -1;
    if (!decoder.hasVideo()) {
        *why = "no video stream";
        return -1;
    }
    return decoder.countFrames(atMost);
}

std::int64_t eachVideoFrame(const fs::path& file, QSize size,
                            const std::function<bool(const QImage&, std::int64_t)>& each, std::string* why)
{
    qm::video::Decoder decoder;
    if (!decoder.open(file, why))
        return -1;
    if (!decoder.hasVideo()) {
        *why = "no video stream";
        return -1;
    }
    std::int64_t k = 0;
    for (; decoder.decodeNext(); ++k) {
        QImage frame;
        if (!decoder.copyFrame(&frame, size)) {
            *why = "cannot take frame " + std::to_string(k + 1) + " of the video";
            return -1;
        }
        if (!each(frame, k))
            return k + 1;
    }
    // A frame the decoder cannot give is no end of the video: the video is
    // refused saying why, never taken with the frames before it.
    if (!decoder.stopReason().empty()) {
        *why = decoder.stopReason();
        return -1;
    }
    if (k == 0)
        *why = "the video gives no frame";
    return k > 0 ? k : -1;
}

int mediaFileFrames(const fs::path& file, QSize size, const std::function<bool(const QImage&)>& each,
                    std::string* why)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        *why = "no such file";
        return -1;
    }
    if (qm::background::isPictureFile(file.filename().string())) {
        std::vector<std::uint8_t> bytes;
        if (!qm::readFileBytes(file, &bytes, why))
            return -1;
        if (upperAscii(file.extension().string()) == ".GIF") {
            int count = 0;
            bool stopped = false;
            const bool read = qm::media::decodeGifFrames(
                bytes, qm::media::FrameSize{size, qm::media::StretchRule::Canvas},
                [&](const QImage& frame, const qm::gif::FrameInfo&, std::string*) {
                    ++count;
                    stopped = !each(frame);
                    return !stopped;
                },
                why);
            if (!read && !stopped)
                return count > 0 ? count : -1;
            return count;
        }
        const QImage picture = qm::media::pictureFrame(bytes, 0, why);
        if (picture.isNull())
            return -1;
        each(qm::media::stretchTo(picture, size));
        return 1;
    }
    // A video: the frames its stream holds, counted before one is decoded.
    const std::int64_t counted = countVideoFrames(file, kMostFrames, why);
    if (counted < 0)
        return -1;
    if (counted > kMostFrames) {
        *why = "more than " + std::to_string(kMostFrames) + " frames";
        return -1;
    }
    const std::int64_t decoded = eachVideoFrame(
        file, size,
        [&](const QImage& frame, std::int64_t k) { return k < kMostFrames && each(frame); }, why);
    return static_cast<int>(std::min(decoded, kMostFrames));
}

MediaAreaOutcome renderMediaArea(TjiemuProp& j, const MediaAreaJob& job)
{
    return MediaArea(j, job).render();
}

void countFramesOfReturnedGifs(TxianshipingProp& screen)
{
    const int programs = std::clamp(screen.ProgramCount, 0, kProgramSlots);
    for (int p = 1; p <= programs; ++p) {
        TjiemuProp& j = screen.Programs[p];
        const int areas = std::clamp(j.AreaCount, 0, kAreaSlots);
        for (int a = 1; a <= areas; ++a) {
            const AreaKindRow* row = areaKindRowOf(j.AreaType[a]);
            if (j.AreaPages[a] != 0 || !row || row->media != MediaKind::Animation ||
                qm::paths::isPlaceholder(j.AreaFile[a]) || j.AreaFile[a].empty())
                continue;
            const fs::path file = qm::paths::findCaseInsensitive(qm::paths::fromStored(j.AreaFile[a]));
            if (mediaRoadFor(false, file) != MediaRoad::Gif)
                continue;
            const std::int32_t frames = qm::media::countPictureFrames(file, nullptr);
            if (frames <= 0)
                continue;
            j.AreaPages[a] = frames;
            j.AreaStripLength[a] = qm::media::stripLength(j.AreaHeight[a], j.AreaBorderHeight[a], frames);
        }
    }
}

} // namespace qm::generate
