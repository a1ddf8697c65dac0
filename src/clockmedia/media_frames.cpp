/*
 * Reads picture files into frames and writes them as numbered work bitmaps, or counts them or
 * fetches just one. The leading bytes choose the decoder: GIF, BMP, JPEG, or Qt's reader for the
 * rest. Frames are handed one at a time to a callback, which can stop the reading by returning
 * false with a reason. FrameFileRule both names the frame files and recognises them, so a split
 * can delete the old set before it writes the new one.
 */
#include "clockmedia/media_frames.h"

#include "canvas/strip_reset.h"

#include "platform/gui/bmp.h"
#include "platform/gui/canvas.h"
#include "platform/gui/file_bytes.h"
#include "platform/gui/gif.h"
#include "platform/gui/jpeg.h"
#include "platform/work_bitmaps.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <span>
#include <system_error>
#include <vector>

namespace qm::media {
namespace {

std::string lower(std::string text)
{
    // tolower is undefined for negative values, so each byte is passed as unsigned char; names may
    // hold bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The length test must come first, or the subtraction would wrap for a text shorter than the
    // tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A frame of the file being split: its image, its number from 0 and the
// number of frames of the file.
using FrameFn = std::function<bool(const QImage& image, std::int32_t index, std::int32_t count, std::string* why)>;

bool isGif(std::span<const std::uint8_t> bytes)
{
    // The four bytes are common to GIF87a and GIF89a.
    return bytes.size() >= 4 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == '8';
}

bool isBmp(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }
bool isJpeg(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8; }

// Qt's image reader over bytes already in memory (the formats with several
// pictures a file: TIFF, ICO, ...). The bytes must outlive it.
struct MemoryImageReader {
    explicit MemoryImageReader(std::span<const std::uint8_t> bytes)
    {
        // fromRawData does not copy, which is why the caller's bytes must stay alive.
        buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size())));
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    // Declared before the reader so that it is destroyed after it; the reader holds a pointer to
    // this buffer.
    QBuffer buffer;
    QImageReader reader;
};

// Every frame of a picture file that is not a GIF: one for a BMP or JPEG,
// every page for the formats Qt's readers know with several (TIFF, ICO).
bool readPictureFrames(std::span<const std::uint8_t> bytes, const FrameFn& frame, std::string* error)
{
    // error must not be null here, since it is written without a test and also passed on to the
    // frame callback.
    QImage single;
    std::string why;
    if (isBmp(bytes)) {
        single = bmp::decode(bytes, &why);
    } else if (isJpeg(bytes)) {
        single = jpeg::decode(bytes, &why);
    } else {
        MemoryImageReader memory(bytes);
        QImageReader& reader = memory.reader;
        // imageCount gives 0 for formats that can't tell their number of pictures; such a file is
        // still tried as one picture.
        const int count = std::max(1, reader.imageCount());
        for (int i = 0; i < count; ++i) {
            // The reader already stands at the first picture, so only later ones need a jump.
            if (i > 0 && !reader.jumpToImage(i)) {
                *error = "picture: cannot reach picture " + std::to_string(i + 1) + " of the file";
                return false;
            }
            const QImage image = reader.read();
            if (image.isNull()) {
                *error = "picture: not a picture file or a damaged one (" + reader.errorString().toStdString() + ")";
                return false;
            }
            // A false from the callback ends the loop with the callback's own reason in error.
            if (!frame(image.convertToFormat(QImage::Format_RGB32), i, count, error))
                return false;
        }
        return true;
    }
    if (single.isNull()) {
        *error = "picture: " + why;
        return false;
    }
    return frame(single, 0, 1, error);
}

} // namespace

FrameFileRule FrameFileRule::forArea(int screen, int program, int area)
{
    return FrameFileRule{Kind::Area, screen, program, area};
}

FrameFileRule FrameFileRule::forBackground(int screen, int program)
{
    return FrameFileRule{Kind::Background, screen, program, 0};
}

std::string FrameFileRule::name(std::int32_t n) const
{
    return kind == Kind::Area ? workbmp::areaFrame(screen, program, area, n)
                              : workbmp::backgroundFrame(screen, program, n);
}

bool FrameFileRule::owns(const std::string& fileName) const
{
    // The number is the last "-"-separated field before the fixed ending;
    // the name rebuilt from it must be the file's name but for letter case.
    const std::string low = lower(fileName);
    // A background name also ends in ".bmp", but under the area rule its last field would be
    // "jmbj", which the digit test rejects. So an area rule never claims background frames.
    const std::string ending = kind == Kind::Area ? ".bmp" : "-jmbj.bmp";
    if (!endsWith(low, ending))
        return false;
    const std::string stem = low.substr(0, low.size() - ending.size());
    const std::size_t dash = stem.rfind('-');
    if (dash == std::string::npos)
        return false;
    const std::string digits = stem.substr(dash + 1);
    // At most ten digits always fit a long long, so stoll can't throw. "3000000000" passes this
    // test and is turned away by the range check below, before the narrowing cast.
    if (digits.empty() || digits.size() > 10
        || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    const long long n = std::stoll(digits);
    if (n > std::numeric_limits<std::int32_t>::max())
        return false;
    return lower(name(static_cast<std::int32_t>(n))) == low;
}

SplitMode splitModeFor(int interactiveView)
{
    return interactiveView <= 0 ? SplitMode::AllFrames : SplitMode::LastOnly;
}

bool removeFrameFiles(const std::filesystem::path& folder, const FrameFileRule& rule, std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Paths are collected first and deleted afterwards, so the folder does not change while it is
    // being listed.
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (rule.owns(it->path().filename().string()))
            doomed.push_back(it->path());
    // A folder that does not exist holds no frames, so it counts as success. Any other listing
    // error returns before a single file is deleted.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        if (error)
            *error = "cannot list \"" + folder.string() + "\": " + ec.message();
        return false;
    }
    for (const fs::path& path : doomed) {
        // remove returns false without an error code when the file is already gone, and that
        // counts as deleted. A real error stops the loop, leaving the earlier files deleted and
        // the later ones in place.
        if (!fs::remove(path, ec) && ec) {
            if (error)
                *error = "cannot delete \"" + path.string() + "\": " + ec.message();
            return false;
        }
    }
    return true;
}

QImage fitFrame(const QImage& picture, const FrameSize& size)
{
    // With no change of size and the format already RGB32, the result shares its pixels with the
    // input; pictureFrame has to allow for this.
    if (size.ownSize() || picture.size() == size.size)
        return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (size.rule == StretchRule::Canvas)
        return stretchTo(picture, size.size);
    const QImage scaled =
        picture.scaled(size.size.width(), size.size.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.format() == QImage::Format_RGB32 ? scaled : scaled.convertToFormat(QImage::Format_RGB32);
}

gif::Sampling frameSampling(QSize screen, const FrameSize& size)
{
    if (size.ownSize())
        return gif::wholeScreen(screen);
    if (size.rule == StretchRule::Canvas)
        return gif::stretchedScreen(screen, size.size);
    // Qt's scaling is read off itself: a line of pixels holding their own
    // positions, scaled, tells which position each output pixel shows.
    const auto side = [](int from, int to, bool across) {
        // A strip one pixel thick stands for one side of the screen, and each pixel's colour is
        // its own position. An output pixel that reads back as 5 therefore shows source column or
        // row 5.
        QImage line(across ? from : 1, across ? 1 : from, QImage::Format_RGB32);
        std::vector<int> sampled;
        if (line.isNull())
            return sampled;
        // The position sits in the 24 colour bits with alpha full, and the read below masks the
        // alpha away again.
        for (int v = 0; v < from; ++v)
            line.setPixel(across ? v : 0, across ? 0 : v, 0xFF000000u | static_cast<QRgb>(v));
        // Going through fitFrame makes the table follow the same scaling as still pictures. When
        // both lengths are equal the line comes back unchanged and the table is the identity.
        const QImage out = fitFrame(line, FrameSize{across ? QSize(to, 1) : QSize(1, to), StretchRule::QtFast});
        sampled.resize(static_cast<std::size_t>(to));
        for (int v = 0; v < to && !out.isNull(); ++v)
            sampled[static_cast<std::size_t>(v)] = static_cast<int>(out.pixel(across ? v : 0, across ? 0 : v) & 0xFFFFFFu);
        return sampled;
    };
    return gif::Sampling{side(screen.width(), size.size.width(), true), side(screen.height(), size.size.height(), false)};
}

bool decodeGifFrames(std::span<const std::uint8_t> bytes, const FrameSize& size, const gif::FrameSink& sink,
                     std::string* error)
{
    // The sampling depends on the GIF's screen size, which is known only once decoding has begun,
    // so it is passed as a function.
    return gif::decodeFramesSampled(
        bytes, [&size](QSize screen) { return frameSampling(screen, size); }, sink, error);
}

std::int32_t SplitPictureFrames(const std::filesystem::path& file, const std::filesystem::path& folder,
                                const FrameFileRule& rule, SplitMode mode, std::string* error)
{
    // Frames keep their own size and are numbered from 0.
    return SplitPictureFrames(file, folder, rule, SplitOptions{mode, {}, 0}, error);
}

std::int32_t SplitPictureFrames(const std::filesystem::path& file, const std::filesystem::path& folder,
                                const FrameFileRule& rule, const SplitOptions& options, std::string* error,
                                bool* writeFailed)
{
    const SplitMode mode = options.mode;
    std::string why;
    bool cannotWrite = false;
    // Lets the caller tell a folder that can't be written or cleared from a source that can't be
    // read. It copies the flag as it stands when called, so it has to run after the last change to
    // cannotWrite on each way out.
    const auto failedWriting = [&] {
        if (writeFailed)
            *writeFailed = cannotWrite;
    };
    // The old frames go before the source is read, so file must not itself be a name in folder
    // that the rule owns.
    if (!removeFrameFiles(folder, rule, &why)) {
        if (error)
            *error = why;
        cannotWrite = true;
        failedWriting();
        return 0;
    }

    std::int32_t frames = 0;
    const FrameFn write = [&](const QImage& image, std::int32_t index, std::int32_t count, std::string* reason) {
        // Set before the skip, so LastOnly still returns the full count: a 12-frame file writes
        // only index 11 and returns 12.
        frames = count;
        if (mode == SplitMode::LastOnly && index != count - 1)
            return true;
        // Frame files are made again from their source at every split and
        // deleted before it: a plain write, no flush and rename per frame.
        if (saveWorkBitmap(folder / rule.name(options.firstNumber + index), fitFrame(image, options.size), reason))
            return true;
        cannotWrite = true;
        return false;
    };

    std::vector<std::uint8_t> bytes;
    bool ok = readFileBytes(file, &bytes, &why);
    // A GIF is sampled to the target size while it is decoded, so fitFrame inside write finds the
    // size already right. Other formats arrive at full size and are scaled there.
    if (ok && isGif(bytes)) {
        ok = decodeGifFrames(
            bytes, options.size,
            [&write](const QImage& screen, const gif::FrameInfo& info, std::string* reason) {
                return write(screen, info.index, info.count, reason);
            },
            &why);
    } else if (ok) {
        ok = readPictureFrames(bytes, write, &why);
    }
    failedWriting();
    // A decoder that succeeds without delivering a frame leaves frames at 0 and is treated as a
    // failure.
    if (ok && frames > 0) {
        if (error)
            error->clear();
        return frames;
    }
    // No half-written set of frames is left to pass for the file's content.
    removeFrameFiles(folder, rule, nullptr);
    if (error)
        *error = why.empty() ? "\"" + file.string() + "\" holds no picture" : why;
    return 0;
}

// Counts without writing files. A GIF is only outlined, and a BMP or JPEG counts as 1 from its
// first two bytes, so a positive count does not promise that the picture will decode.
std::int32_t countPictureFrames(const std::filesystem::path& file, std::string* error)
{
    std::string why;
    std::vector<std::uint8_t> bytes;
    std::int64_t count = 0;
    if (readFileBytes(file, &bytes, &why)) {
        if (isGif(bytes)) {
            gif::Outline outline;
            if (gif::outline(bytes, &outline, &why))
                count = outline.frames;
        } else if (isBmp(bytes) || isJpeg(bytes)) {
            count = 1;
        } else {
            MemoryImageReader memory(bytes);
            QImageReader& reader = memory.reader;
            if (reader.canRead())
                count = std::max(1, reader.imageCount());
            else
                why = "picture: not a picture file or a damaged one (" + reader.errorString().toStdString() + ")";
        }
    }
    if (count <= 0) {
        if (error)
            *error = why.empty() ? "\"" + file.string() + "\" holds no picture" : why;
        return 0;
    }
    if (error)
        error->clear();
    // Clamped before the cast so that a huge count can't turn negative.
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

QImage pictureFrame(std::span<const std::uint8_t> bytes, std::int32_t index, std::string* error)
{
    return pictureFrame(bytes, index, FrameSize{}, error);
}

QImage pictureFrame(std::span<const std::uint8_t> bytes, std::int32_t index, const FrameSize& size,
                    std::string* error)
{
    QImage found;
    std::string why;
    // The reading stops at the frame wanted; the sink's refusal then only
    // means it was found.
    const auto take = [&found, &size, index](const QImage& image, std::int32_t n, std::string* reason) {
        if (n != index)
            return true;
        found = fitFrame(image, size);
        // Equal pixel pointers mean fitFrame passed the decoder's image straight through. The copy
        // gives the result pixels of its own, which stay valid after the decoder moves on or ends.
        if (found.constBits() == image.constBits())
            found = image.copy();
        *reason = "found";
        return false;
    };
    // A negative index skips both branches, leaves why empty and ends in the "has no frame"
    // message.
    if (index >= 0 && isGif(bytes)) {
        const gif::FrameSink sink = [&take](const QImage& screen, const gif::FrameInfo& info, std::string* reason) {
            return take(screen, info.index, reason);
        };
        if (size.ownSize())
            gif::decodeFrames(bytes, sink, &why);
        else
            decodeGifFrames(bytes, size, sink, &why);
    } else if (index >= 0) {
        readPictureFrames(
            bytes, [&take](const QImage& image, std::int32_t n, std::int32_t, std::string* reason) {
                return take(image, n, reason);
            },
            &why);
    }
    // Success is judged by the image alone, because the decoders report failure even when the
    // frame was found. error is left untouched on success.
    if (found.isNull() && error)
        *error = why.empty() || why == "found" ? "the file has no frame " + std::to_string(index) : why;
    return found;
}

QSize areaInnerSize(int areaWidth, int areaHeight, int border)
{
    const std::int64_t b = std::max(0, border);
    // Computed in 64 bits and held at 1 or more: a border of 2 turns 64 x 32 into 60 x 28, and a
    // side of 3 into 1.
    auto inner = [b](int side) { return static_cast<int>(std::max<std::int64_t>(1, side - 2 * b)); };
    return {inner(areaWidth), inner(areaHeight)};
}

QImage stretchTo(const QImage& picture, QSize size)
{
    // Sides below 1 are raised to 1, so a valid size is always asked for. The black fill is what a
    // null picture leaves behind.
    QImage out(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    out.fill(qRgb(0, 0, 0));
    if (!picture.isNull()) {
        Canvas canvas(&out);
        canvas.StretchDraw(TRect{0, 0, out.width(), out.height()}, picture);
    }
    return out;
}

} // namespace qm::media
