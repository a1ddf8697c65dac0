#include "platform/gui/video_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/gui/ffmpeg_library.h"

namespace qm::video {

namespace {

constexpr int kIoBufferSize = 1 << 15;
// FFmpeg's own time unit, the microsecond (its macro is a C compound literal).
constexpr AVRational kMicroseconds{1, AV_TIME_BASE};
// How often a backward step doubles its look-back before giving up.
constexpr int kPrevAttempts = 12;

std::int64_t satAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min() + 1;
    return r;
}

std::string avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff().av_strerror(code, text, sizeof text);
    return text;
}

bool isVideoStream(const AVStream* st)
{
    return st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

// Every byte comes through the decoder's own reader; a container that
// names another file (a playlist's segments, a reference) is not followed.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// Why a probed container is not read, empty when it is. Pictures and
// picture sequences belong to the picture road; some of their decoders wrap
// outside libraries that abort on damaged input. Playlists and lists open
// the files they name by themselves (concat and IMF through contexts of
// their own that our reader does not cover), which could be FIFOs that
// block for ever, devices or the network. A container that opens its files
// by name (no byte stream) is refused for the same reason.
std::string refusedContainer(const AVInputFormat* format)
{
    const std::string_view name = format && format->name ? format->name : "";
    if (name == "image2" || name == "image2pipe" || (name.size() > 5 && name.substr(name.size() - 5) == "_pipe"))
        return "not a video file";
    static constexpr std::string_view kListsOfFiles[] = {
        "hls", "applehttp", "dash", "concat", "imf", "sdp", "rtsp", "rtp", "sap", "avisynth", "vapoursynth", "lavfi",
    };
    for (const std::string_view list : kListsOfFiles)
        if (name == list)
            return "a playlist or a list of other files (" + std::string(name) + "), not a video";
    if (!format || (format->flags & AVFMT_NOFILE))
        return "a container read by name (" + std::string(name) + "), not a video file";
    return {};
}

} // namespace

struct Decoder::Impl {
    Limits limits;
    AVFormatContext* fmt = nullptr;
    AVIOContext* io = nullptr; // our own reader, over `fd` or `bytes`
    int fd = -1;               // the file, when opened from one
    std::vector<std::uint8_t> bytes;
    std::chrono::steady_clock::time_point deadline{};
    std::int64_t readPos = 0;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* current = nullptr;  // the frame last decoded
    AVFrame* pending = nullptr;  // decoded ahead by a backward step; next in line
    AVFrame* scratch = nullptr;
    AVFrame* candidate = nullptr;
    mutable SwsContext* sws = nullptr;
    bool haveCurrent = false;
    bool havePending = false;
    bool drained = false; // the end of the file was handed to the codec
    int videoIndex = -1;
    std::int64_t startUs = 0;
    std::int64_t size = 0;
    Counters counters;
    std::string stopReason; // why decoding ended before the end of the stream

    ~Impl() { close(); }

    bool tooLarge(int width, int height) const
    {
        return width > limits.maxSide || height > limits.maxSide || std::int64_t{width} * height > limits.maxPixels;
    }

    std::string mostAFrameHas() const
    {
        return "a frame may have (" + std::to_string(limits.maxPixels) + " pixels, " + std::to_string(limits.maxSide) +
               " on a side)";
    }

    std::string tooLargeText(int width, int height) const
    {
        return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " + mostAFrameHas();
    }

    // The pictures of every video stream as the container declares them,
    // refused before any is decoded: probing a stream decodes frames.
    bool declaredSizesFit(std::string* error) const
    {
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            const AVCodecParameters* par = fmt->streams[i]->codecpar;
            if (par->codec_type == AVMEDIA_TYPE_VIDEO && tooLarge(par->width, par->height)) {
                *error = "the picture is too large: " + tooLargeText(par->width, par->height);
                return false;
            }
        }
        return true;
    }

    void releaseFfmpegObjects()
    {
        ff().avcodec_free_context(&codec);
        ff().avformat_close_input(&fmt);
        if (io) {
            ff().av_freep(&io->buffer);
            ff().avio_context_free(&io);
        }
        ff().av_packet_free(&packet);
        ff().av_frame_free(&current);
        ff().av_frame_free(&pending);
        ff().av_frame_free(&scratch);
        ff().av_frame_free(&candidate);
        ff().sws_freeContext(sws);
        sws = nullptr;
    }

    void close()
    {
        // Nothing of FFmpeg's is held before its libraries were loaded.
        if (ffmpegLoaded())
            releaseFfmpegObjects();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        bytes.clear();
        readPos = 0;
        haveCurrent = havePending = drained = false;
        videoIndex = -1;
        startUs = 0;
        size = 0;
        counters = {};
        stopReason.clear();
    }

    // Starts the time one open, seek or step may take.
    void startClock() { deadline = std::chrono::steady_clock::now() + limits.deadline; }

    // FFmpeg's interrupt callback: non-zero once the deadline has passed.
    static int pastDeadline(void* opaque)
    {
        return std::chrono::steady_clock::now() >= static_cast<const Impl*>(opaque)->deadline ? 1 : 0;
    }

    static int readBytes(void* opaque, std::uint8_t* buf, int bufSize)
    {
        auto* self = static_cast<Impl*>(opaque);
        if (pastDeadline(self))
            return AVERROR_EXIT;
        if (self->fd >= 0) {
            if (bufSize <= 0)
                return AVERROR_EOF;
            ssize_t n = 0;
            do
                n = ::read(self->fd, buf, static_cast<std::size_t>(bufSize));
            while (n < 0 && errno == EINTR);
            if (n < 0)
                return AVERROR(errno);
            return n == 0 ? AVERROR_EOF : static_cast<int>(n);
        }
        const auto total = static_cast<std::int64_t>(self->bytes.size());
        const std::int64_t left = total - self->readPos;
        if (left <= 0 || bufSize <= 0)
            return AVERROR_EOF;
        const int n = static_cast<int>(std::min<std::int64_t>(left, bufSize));
        std::memcpy(buf, self->bytes.data() + self->readPos, static_cast<std::size_t>(n));
        self->readPos += n;
        return n;
    }

    static std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence)
    {
        auto* self = static_cast<Impl*>(opaque);
        const std::int64_t total = self->fd >= 0 ? self->size : static_cast<std::int64_t>(self->bytes.size());
        if (whence & AVSEEK_SIZE)
            return total;
        if (self->fd >= 0) {
            const off_t to = ::lseek(self->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
            return to < 0 ? AVERROR(errno) : static_cast<std::int64_t>(to);
        }
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = self->readPos; break;
        case SEEK_END: base = total; break;
        default: return AVERROR(EINVAL);
        }
        const std::int64_t to = satAdd(base, offset);
        if (to < 0 || to > total)
            return AVERROR(EINVAL);
        self->readPos = to;
        return to;
    }

    // Opens the container over our own reader (the file descriptor or the
    // bytes): the container is probed first and refused before its header
    // is read when it would read anything but these bytes.
    bool openContainer(const char* url, std::string* error)
    {
        if (!loadFfmpeg(error))
            return false;
        auto* buffer = static_cast<std::uint8_t*>(ff().av_malloc(kIoBufferSize));
        if (buffer)
            io = ff().avio_alloc_context(buffer, kIoBufferSize, 0, this, &Impl::readBytes, nullptr, &Impl::seekBytes);
        if (!io) {
            ff().av_free(buffer);
            *error = "out of memory";
            return false;
        }
        fmt = ff().avformat_alloc_context();
        if (!fmt) {
            *error = "out of memory";
            return false;
        }
        fmt->pb = io;
        fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        fmt->io_open = &refuseNestedOpen;
        fmt->interrupt_callback = AVIOInterruptCB{&Impl::pastDeadline, this};
        const AVInputFormat* format = nullptr;
        if (int r = ff().av_probe_input_buffer2(io, &format, url, nullptr, 0, 0); r < 0 || !format) {
            *error = "cannot read the video: " + (r < 0 ? avError(r) : std::string("unknown format"));
            return false;
        }
        if (std::string why = refusedContainer(format); !why.empty()) {
            *error = why;
            return false;
        }
        // Only local files, should a container still reach for one.
        AVDictionary* options = nullptr;
        ff().av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int opened = ff().avformat_open_input(&fmt, url, format, &options);
        ff().av_dict_free(&options);
        if (opened < 0) {
            *error = "cannot read the video: " + avError(opened);
            return false;
        }
        return finishOpen(error);
    }

    // Everything after the container is open: streams, codec, buffers.
    bool finishOpen(std::string* error)
    {
        if (!declaredSizesFit(error))
            return false;
        // The probing decodes a few frames: hold its pictures to our limit too.
        const std::string maxPixels = std::to_string(limits.maxPixels);
        std::vector<AVDictionary*> options(fmt->nb_streams, nullptr);
        for (AVDictionary*& o : options)
            ff().av_dict_set(&o, "max_pixels", maxPixels.c_str(), 0);
        const int found = ff().avformat_find_stream_info(fmt, options.empty() ? nullptr : options.data());
        for (AVDictionary*& o : options)
            ff().av_dict_free(&o);
        if (found < 0) {
            *error = "cannot read the stream information: " + avError(found);
            return false;
        }
        if (fmt->start_time != AV_NOPTS_VALUE)
            startUs = fmt->start_time;
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            if (isVideoStream(fmt->streams[i])) {
                videoIndex = static_cast<int>(i);
                break;
            }
        }
        packet = ff().av_packet_alloc();
        current = ff().av_frame_alloc();
        pending = ff().av_frame_alloc();
        scratch = ff().av_frame_alloc();
        candidate = ff().av_frame_alloc();
        if (!packet || !current || !pending || !scratch || !candidate) {
            *error = "out of memory";
            return false;
        }
        if (videoIndex < 0)
            return true; // a file without pictures opens; it just has no frames
        const AVCodecParameters* par = fmt->streams[videoIndex]->codecpar;
        if (tooLarge(par->width, par->height)) {
            *error = "the picture is too large: " + tooLargeText(par->width, par->height);
            return false;
        }
        const AVCodec* decoder = ff().avcodec_find_decoder(par->codec_id);
        if (!decoder) {
            *error = "no decoder for the video stream";
            return false;
        }
        codec = ff().avcodec_alloc_context3(decoder);
        if (!codec || ff().avcodec_parameters_to_context(codec, par) < 0) {
            *error = "cannot set up the video decoder";
            return false;
        }
        codec->max_pixels = limits.maxPixels;
        codec->thread_count = 0;
        codec->thread_type = FF_THREAD_SLICE;
        if (int r = ff().avcodec_open2(codec, decoder, nullptr); r < 0) {
            *error = "cannot open the video decoder: " + avError(r);
            return false;
        }
        return true;
    }

    const AVStream* video() const { return videoIndex >= 0 ? fmt->streams[videoIndex] : nullptr; }

    std::int64_t toUs(std::int64_t ts) const
    {
        if (ts == AV_NOPTS_VALUE || !video())
            return kNoValue;
        const std::int64_t us = ff().av_rescale_q(ts, video()->time_base, kMicroseconds);
        if (us == AV_NOPTS_VALUE)
            return kNoValue;
        return satAdd(us, startUs == std::numeric_limits<std::int64_t>::min() ? 0 : -startUs);
    }

    // The time of one frame in stream units, at least 1.
    std::int64_t frameStep() const
    {
        const AVStream* st = video();
        AVRational rate = st->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0)
            rate = st->r_frame_rate;
        std::int64_t step = 0;
        if (rate.num > 0 && rate.den > 0)
            step = ff().av_rescale_q(1, av_inv_q(rate), st->time_base);
        else
            step = ff().av_rescale_q(40000, kMicroseconds, st->time_base);
        return std::max<std::int64_t>(1, step);
    }

    // Whether the codec's error `r` refuses a picture larger than max_pixels:
    // such a size is refused as invalid and the codec's size set to nothing.
    // The reason is kept in stopReason.
    bool pictureRefused(int r)
    {
        if (r != AVERROR(EINVAL) || codec->width != 0 || codec->height != 0)
            return false;
        if (stopReason.empty())
            stopReason = "frame " + std::to_string(counters.nextDecodes + 1) + " is larger than " + mostAFrameHas();
        return true;
    }

    // Decodes the next frame of the video stream into f.
    bool receive(AVFrame* f)
    {
        if (!codec)
            return false;
        for (;;) {
            const int r = ff().avcodec_receive_frame(codec, f);
            if (r == 0) {
                ++counters.framesDecoded;
                if (f->width <= 0 || f->height <= 0 || tooLarge(f->width, f->height)) {
                    stopReason = "frame " + std::to_string(counters.nextDecodes + 1) + " is " +
                                 tooLargeText(f->width, f->height);
                    ff().av_frame_unref(f);
                    return false;
                }
                return true;
            }
            if (r != AVERROR(EAGAIN) && pictureRefused(r))
                return false;
            if (r != AVERROR(EAGAIN) || drained)
                return false;
            const int read = ff().av_read_frame(fmt, packet);
            if (read < 0) {
                ff().avcodec_send_packet(codec, nullptr);
                drained = true;
                continue;
            }
            if (packet->stream_index == videoIndex) {
                // A damaged packet is skipped; one whose picture the codec
                // refuses as too large ends the decoding, saying so.
                const int sent = ff().avcodec_send_packet(codec, packet);
                if (sent < 0 && pictureRefused(sent)) {
                    ff().av_packet_unref(packet);
                    return false;
                }
            }
            ff().av_packet_unref(packet);
        }
    }

    void afterSeek()
    {
        if (codec)
            ff().avcodec_flush_buffers(codec);
        drained = false;
        havePending = false;
        ff().av_frame_unref(pending);
    }

    bool stepBack()
    {
        const std::int64_t now = current->best_effort_timestamp;
        if (!haveCurrent || now == AV_NOPTS_VALUE)
            return false;
        const AVStream* st = video();
        const std::int64_t first = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        std::int64_t back = frameStep();
        for (int attempt = 0; attempt < kPrevAttempts; ++attempt) {
            const std::int64_t target = satAdd(now, -back);
            if (ff().av_seek_frame(fmt, videoIndex, target, AVSEEK_FLAG_BACKWARD) < 0)
                return false;
            afterSeek();
            bool found = false;
            while (receive(scratch)) {
                const std::int64_t t = scratch->best_effort_timestamp;
                if (t == AV_NOPTS_VALUE) {
                    ff().av_frame_unref(scratch);
                    continue;
                }
                if (t < now) {
                    std::swap(candidate, scratch);
                    ff().av_frame_unref(scratch);
                    found = true;
                    continue;
                }
                // Reached the frame shown before: it comes next after the one found.
                std::swap(pending, scratch);
                havePending = true;
                break;
            }
            if (found) {
                std::swap(current, candidate);
                ff().av_frame_unref(candidate);
                return true;
            }
            if (target <= first || back > std::numeric_limits<std::int64_t>::max() / 4)
                return false;
            back *= 2;
        }
        return false;
    }
};

Decoder::Decoder(const Limits& limits) : d(std::make_unique<Impl>())
{
    d->limits = limits;
}

Decoder::~Decoder() = default;

bool Decoder::open(const std::filesystem::path& path, std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    d->close();
    d->startClock();
    // Only a regular file is opened: opening a FIFO waits for a writer, and
    // opening a device can act on it. It is checked before the open and
    // again on what was opened (without waiting), should the name have
    // been swapped in between.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        *error = "cannot open " + path.string() + ": not a regular file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    d->fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "cannot open " + path.string() + ": not a regular file";
        d->close();
        return false;
    }
    d->size = static_cast<std::int64_t>(st.st_size);
    if (!d->openContainer(path.c_str(), error)) {
        *error = "cannot open " + path.string() + ": " + *error;
        d->close();
        return false;
    }
    return true;
}

bool Decoder::openBytes(std::span<const std::uint8_t> bytes, std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    d->close();
    d->startClock();
    d->bytes.assign(bytes.begin(), bytes.end());
    d->size = static_cast<std::int64_t>(d->bytes.size());
    if (!d->openContainer(nullptr, error)) {
        d->close();
        return false;
    }
    return true;
}

void Decoder::close() { d->close(); }

bool Decoder::isOpen() const { return d->fmt != nullptr; }

std::int64_t Decoder::fileSize() const { return d->size; }

std::int64_t Decoder::durationUs() const
{
    if (!d->fmt || d->fmt->duration == AV_NOPTS_VALUE)
        return kNoValue;
    return d->fmt->duration;
}

std::string Decoder::formatName() const
{
    return d->fmt && d->fmt->iformat && d->fmt->iformat->name ? d->fmt->iformat->name : "";
}

int Decoder::streamCount() const { return d->fmt ? static_cast<int>(d->fmt->nb_streams) : 0; }

StreamInfo Decoder::stream(int index) const
{
    StreamInfo info;
    if (index < 0 || index >= streamCount())
        return info;
    const AVStream* st = d->fmt->streams[index];
    info.isVideo = isVideoStream(st);
    if (!info.isVideo)
        return info;
    AVRational rate = st->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = st->r_frame_rate;
    info.rateNum = rate.num;
    info.rateDen = rate.den;
    info.width = st->codecpar->width;
    info.height = st->codecpar->height;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        const std::int64_t us = ff().av_rescale_q(st->duration, st->time_base, kMicroseconds);
        info.durationUs = us > 0 && us != AV_NOPTS_VALUE ? us : 0;
    }
    info.frames = std::max<std::int64_t>(0, st->nb_frames);
    return info;
}

int Decoder::videoStreamCount() const
{
    int n = 0;
    for (int i = 0; i < streamCount(); ++i)
        n += isVideoStream(d->fmt->streams[i]) ? 1 : 0;
    return n;
}

bool Decoder::hasVideo() const { return d->fmt && d->videoIndex >= 0; }

StreamInfo Decoder::firstVideo() const { return hasVideo() ? stream(d->videoIndex) : StreamInfo{}; }

int Decoder::timeBaseNum() const { return hasVideo() ? d->video()->time_base.num : 0; }

int Decoder::timeBaseDen() const { return hasVideo() ? d->video()->time_base.den : 0; }

std::int64_t Decoder::countFrames(std::int64_t atMost)
{
    if (!hasVideo())
        return -1;
    d->startClock();
    std::int64_t count = 0;
    while (count <= atMost && ff().av_read_frame(d->fmt, d->packet) >= 0) {
        if (d->packet->stream_index == d->videoIndex && d->packet->size > 0)
            ++count;
        ff().av_packet_unref(d->packet);
    }
    d->afterSeek();
    d->drained = true;
    return count;
}

bool Decoder::seek(std::int64_t targetUs, SeekFlag flag)
{
    if (!d->fmt)
        return false;
    d->startClock();
    ++d->counters.seeks;
    const std::int64_t ts = satAdd(targetUs, d->startUs);
    int r = 0;
    switch (flag) {
    case SeekFlag::None:
        r = ff().avformat_seek_file(d->fmt, -1, std::numeric_limits<std::int64_t>::min(), ts, ts, 0);
        break;
    case SeekFlag::Backward: r = ff().av_seek_frame(d->fmt, -1, ts, AVSEEK_FLAG_BACKWARD); break;
    case SeekFlag::Any: r = ff().av_seek_frame(d->fmt, -1, ts, AVSEEK_FLAG_ANY); break;
    }
    if (r < 0)
        return false;
    d->afterSeek();
    return true;
}

bool Decoder::decodeNext()
{
    if (!d->fmt)
        return false;
    d->startClock();
    if (d->havePending) {
        std::swap(d->current, d->pending);
        ff().av_frame_unref(d->pending);
        d->havePending = false;
    } else {
        if (!d->receive(d->scratch))
            return false;
        std::swap(d->current, d->scratch);
        ff().av_frame_unref(d->scratch);
    }
    d->haveCurrent = true;
    ++d->counters.nextDecodes;
    return true;
}

bool Decoder::decodePrev()
{
    if (!d->fmt || !d->codec)
        return false;
    d->startClock();
    if (!d->stepBack())
        return false;
    d->haveCurrent = true;
    ++d->counters.prevDecodes;
    return true;
}

std::int64_t Decoder::lastTimestampUs() const
{
    if (!d->haveCurrent)
        return kNoValue;
    return d->toUs(d->current->best_effort_timestamp);
}

bool Decoder::copyFrame(QImage* out, QSize size) const
{
    if (!d->haveCurrent || !out)
        return false;
    const AVFrame* f = d->current;
    const int w = size.isValid() && !size.isEmpty() ? size.width() : f->width;
    const int h = size.isValid() && !size.isEmpty() ? size.height() : f->height;
    if (d->tooLarge(w, h))
        return false;
    const int flags = (w == f->width && h == f->height) ? SWS_BILINEAR : SWS_POINT;
    d->sws = ff().sws_getCachedContext(d->sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                  AV_PIX_FMT_RGB32, flags, nullptr, nullptr, nullptr);
    if (!d->sws)
        return false;
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    std::uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    if (ff().sws_scale(d->sws, f->data, f->linesize, 0, f->height, dst, dstStride) <= 0)
        return false;
    for (int y = 0; y < h; ++y) { // a source with alpha must not leak it into RGB32
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] |= 0xFF000000u;
    }
    *out = std::move(image);
    return true;
}

const Counters& Decoder::counters() const { return d->counters; }

const std::string& Decoder::stopReason() const { return d->stopReason; }

} // namespace qm::video
