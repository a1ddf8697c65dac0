#include "platform/gui/gif.h"

#include "platform/bytes.h"
#include "platform/data_root.h"
#include "platform/gui/file_bytes.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace qm::gif {
namespace {

bool fail(std::string* error, std::string text)
{
    if (error)
        *error = "GIF: " + std::move(text);
    return false;
}

std::string errorText(int code)
{
    const char* text = GifErrorString(code);
    return text ? std::string(text) : "error " + std::to_string(code);
}

// ---- reading ----------------------------------------------------------------

// What the block walk learns before giflib sees the data.
struct Layout {
    int screenW = 0;
    int screenH = 0;
    std::int64_t frames = 0;
    std::int64_t rawPixels = 0; // sum of the frames' own sizes
    // The largest part of the screen a "restore previous" frame covers: what
    // is copied aside before it is drawn, held beside the screen.
    std::int64_t restorePixels = 0;
};

// The part of a frame inside a screen of w x h (a screen of zero size takes
// the extent of the frames, which holds every frame).
std::int64_t pixelsInside(int left, int top, int width, int height, int w, int h)
{
    if (w == 0 || h == 0)
        return static_cast<std::int64_t>(width) * height;
    const int x1 = std::min(w, left + width);
    const int y1 = std::min(h, top + height);
    return static_cast<std::int64_t>(std::max(0, x1 - left)) * std::max(0, y1 - top);
}

// Walks the block structure before giflib sees the data, so that no frame
// size giflib would allocate for is left unchecked, and counts the frames.
bool prescan(std::span<const std::uint8_t> data, const ReadLimits& limits, Layout* layout, std::string* error)
{
    ByteReader r(data);
    const std::string signature = r.bytes(6);
    if (signature != "GIF87a" && signature != "GIF89a")
        return fail(error, "not a GIF file (no GIF87a/GIF89a signature)");
    int sw = r.u16();
    int sh = r.u16();
    const std::uint8_t packed = r.u8();
    r.skip(2);
    if (packed & 0x80)
        r.skip(std::size_t{3} << ((packed & 7) + 1));
    if (!r.ok())
        return fail(error, "the file ends inside the screen descriptor");

    auto skipSubBlocks = [&r]() {
        while (r.ok()) {
            const std::uint8_t n = r.u8();
            if (n == 0)
                break;
            r.skip(n);
        }
    };
    Layout found;
    int extentW = 0;
    int extentH = 0;
    // The disposal of the next frame, from the last graphic control block
    // before it, as the decoder reads it.
    int disposal = DISPOSAL_UNSPECIFIED;
    for (;;) {
        const std::uint8_t kind = r.u8();
        if (!r.ok())
            return fail(error, "the file ends before its trailer");
        if (kind == 0x3B)
            break;
        if (kind == 0x21) {
            const std::uint8_t label = r.u8();
            if (label == GRAPHICS_EXT_FUNC_CODE) {
                const std::uint8_t n = r.u8();
                if (n == 0)
                    continue;
                const std::uint8_t packed = r.u8();
                r.skip(n - 1u);
                if (n >= 4)
                    disposal = (packed >> 2) & 0x07;
            }
            skipSubBlocks();
        } else if (kind == 0x2C) {
            const int left = r.u16();
            const int top = r.u16();
            const int width = r.u16();
            const int height = r.u16();
            const std::uint8_t p = r.u8();
            if (p & 0x80)
                r.skip(std::size_t{3} << ((p & 7) + 1));
            r.u8(); // LZW minimum code size
            skipSubBlocks();
            const std::string which = "frame " + std::to_string(found.frames + 1);
            if (!r.ok())
                return fail(error, "the file ends inside " + which);
            if (width == 0 || height == 0)
                return fail(error, which + " has no pixels");
            if (width > limits.maxSide || height > limits.maxSide)
                return fail(error, which + " of " + std::to_string(width) + " x " + std::to_string(height)
                                       + " pixels is too large");
            found.rawPixels += static_cast<std::int64_t>(width) * height;
            if (disposal == DISPOSE_PREVIOUS)
                found.restorePixels = std::max(found.restorePixels, pixelsInside(left, top, width, height, sw, sh));
            disposal = DISPOSAL_UNSPECIFIED;
            extentW = std::max(extentW, left + width);
            extentH = std::max(extentH, top + height);
            ++found.frames;
        } else {
            return fail(error, "unknown block type " + std::to_string(kind) + " at byte " + std::to_string(r.pos() - 1));
        }
        if (!r.ok())
            return fail(error, "the file ends before its trailer");
    }
    if (found.frames == 0)
        return fail(error, "the file holds no frame");

    // A screen of zero size takes the extent of the frames.
    if (sw == 0 || sh == 0) {
        sw = extentW;
        sh = extentH;
    }
    if (sw > limits.maxSide || sh > limits.maxSide)
        return fail(error, "logical screen of " + std::to_string(sw) + " x " + std::to_string(sh)
                               + " pixels is too large");
    found.screenW = sw;
    found.screenH = sh;
    *layout = found;
    return true;
}

struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

int readFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    if (length <= 0)
        return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(length), in->size - in->pos);
    if (n > 0)
        std::memcpy(buffer, in->data + in->pos, n);
    in->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

void fillRect(QImage& canvas, int left, int top, int width, int height, QRgb color)
{
    const int x0 = std::max(0, left);
    const int y0 = std::max(0, top);
    const int x1 = std::min(canvas.width(), left + width);
    const int y1 = std::min(canvas.height(), top + height);
    for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        std::fill(line + x0, line + std::max(x0, x1), color);
    }
}

// Puts a part copied from the screen back where it came from.
void putBack(QImage& canvas, const QImage& part, QPoint at)
{
    const auto bytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(canvas.scanLine(at.y() + y)) + at.x(), part.constScanLine(y), bytes);
}

std::string damaged(const GifFileType* gif)
{
    return std::string("damaged file: ") + errorText(gif->Error);
}

// The rows of a frame in the order they are stored: top to bottom, or the
// four interlace passes (every 8th row from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1).
template <typename RowFn>
bool forEachStoredRow(int height, bool interlaced, RowFn row)
{
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            if (!row(y))
                return false;
        return true;
    }
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            if (!row(y))
                return false;
    return true;
}

// Decodes frame after frame with giflib's record interface, composing each
// onto the logical screen and handing it to the sink. Only the screen, the
// part of it a "restore previous" frame covers and one row of indexes are held.
bool streamFrames(std::span<const std::uint8_t> data, const Layout& layout, const ReadLimits& limits,
                  const FrameSink& sink, std::string* error)
{
    MemoryInput input{data.data(), data.size(), 0};
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readFromMemory, &code));
    if (!gif)
        return fail(error, std::string("cannot open: ") + errorText(code));

    const int screenW = layout.screenW;
    const int screenH = layout.screenH;
    QImage canvas(screenW, screenH, QImage::Format_RGB32);
    if (canvas.isNull())
        return fail(error, "not enough memory for the logical screen");
    canvas.fill(qRgb(0, 0, 0));

    const auto count = static_cast<std::int32_t>(layout.frames);
    std::int32_t index = 0;
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    std::vector<GifByteType> row;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            return fail(error, damaged(gif.get()));
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int label = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &label, &block) != GIF_OK)
                return fail(error, damaged(gif.get()));
            // The graphic control block holds for the next frame only.
            if (label == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &gcb);
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK)
                    return fail(error, damaged(gif.get()));
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return fail(error, "damaged file: unexpected record");

        if (DGifGetImageDesc(gif.get()) != GIF_OK)
            return fail(error, damaged(gif.get()));
        const GifImageDesc desc = gif->Image;
        const std::string which = "frame " + std::to_string(index + 1);
        if (index >= count || desc.Width <= 0 || desc.Height <= 0 || desc.Width > limits.maxSide
            || desc.Height > limits.maxSide)
            return fail(error, "damaged file: " + which + " does not match its descriptor");
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || !map->Colors || map->ColorCount <= 0)
            return fail(error, which + " has no colour table");
        std::array<QRgb, 256> colors;
        for (int c = 0; c < 256; ++c)
            colors[static_cast<std::size_t>(c)]
                = c < map->ColorCount ? qRgb(map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue)
                                      : qRgb(0, 0, 0); // index past the table

        // "Restore previous" needs only what the frame covers: that part of
        // the screen is copied aside, not the whole screen.
        const QRect covered = QRect(desc.Left, desc.Top, desc.Width, desc.Height) & canvas.rect();
        QImage previous;
        if (gcb.DisposalMode == DISPOSE_PREVIOUS && !covered.isEmpty()) {
            const std::int64_t held = static_cast<std::int64_t>(screenW) * screenH
                                      + static_cast<std::int64_t>(covered.width()) * covered.height();
            if (held > limits.maxTotalPixels)
                return fail(error, which + " and the part of the screen it restores are too large to hold");
            previous = canvas.copy(covered);
            if (previous.isNull())
                return fail(error, "not enough memory for the part of the screen " + which + " restores");
        }

        // Only the part of the frame inside the logical screen is drawn.
        row.resize(static_cast<std::size_t>(desc.Width));
        const int xEnd = std::min(desc.Width, screenW - desc.Left);
        const bool rowsOk = forEachStoredRow(desc.Height, desc.Interlace, [&](int y) {
            if (DGifGetLine(gif.get(), row.data(), desc.Width) != GIF_OK)
                return false;
            const int screenY = desc.Top + y;
            if (xEnd <= 0 || screenY >= screenH)
                return true;
            auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(screenY)) + desc.Left;
            for (int x = 0; x < xEnd; ++x) {
                const GifByteType c = row[static_cast<std::size_t>(x)];
                if (c != gcb.TransparentColor)
                    dst[x] = colors[c];
            }
            return true;
        });
        if (!rowsOk)
            return fail(error, damaged(gif.get()));
        // giflib keeps a record of every frame descriptor read; drop it so a
        // long animation does not grow with its length.
        GifFreeSavedImages(gif.get());
        gif->ImageCount = 0;

        std::string why;
        if (!sink(canvas, FrameInfo{index, count, gcb.DelayTime}, &why))
            return fail(error, why.empty() ? which + " was refused" : why);

        if (gcb.DisposalMode == DISPOSE_BACKGROUND)
            fillRect(canvas, desc.Left, desc.Top, desc.Width, desc.Height, qRgb(0, 0, 0));
        else if (gcb.DisposalMode == DISPOSE_PREVIOUS && !previous.isNull())
            putBack(canvas, previous, covered.topLeft());
        gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        ++index;
    }
    if (index != count)
        return fail(error, "damaged file: frame count does not match its blocks");
    return true;
}

// ---- writing ----------------------------------------------------------------

constexpr QRgb kRgbMask = 0x00FFFFFF;

// The distinct colours of pictures in order of first appearance, as long as
// there are at most 256: a small open-addressed table, since this runs for
// every pixel of every frame.
class ColourSet {
public:
    ColourSet() { slots_.fill(kEmpty); }

    // The picture as indexes into the colours collected so far and its own;
    // null when that would make more than 256 colours.
    QImage indexed(const QImage& image)
    {
        QImage out(image.size(), QImage::Format_Indexed8);
        if (out.isNull())
            return out;
        QRgb last = 0xFFFFFFFFu; // no colour: the alpha bits are masked off
        std::uint8_t lastIndex = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::uint8_t* to = out.scanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = line[x] & kRgbMask;
                if (c != last) {
                    const int index = indexOf(c);
                    if (index < 0)
                        return QImage();
                    last = c;
                    lastIndex = static_cast<std::uint8_t>(index);
                }
                to[x] = lastIndex;
            }
        }
        return out;
    }

    QList<QRgb> table() const
    {
        QList<QRgb> t;
        t.reserve(static_cast<qsizetype>(colours_.size()));
        for (QRgb c : colours_)
            t.push_back(c | 0xFF000000u);
        return t;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::size_t kSlots = 1024; // at least four times 256

    int indexOf(QRgb c)
    {
        std::size_t at = (c * 0x9E3779B1u) >> 22;
        while (slots_[at] != kEmpty) {
            if (slots_[at] == c)
                return indexes_[at];
            at = (at + 1) & (kSlots - 1);
        }
        if (colours_.size() == 256)
            return -1;
        slots_[at] = c;
        indexes_[at] = static_cast<std::uint8_t>(colours_.size());
        colours_.push_back(c);
        return indexes_[at];
    }

    std::array<std::uint32_t, kSlots> slots_;
    std::array<std::uint8_t, kSlots> indexes_{};
    std::vector<QRgb> colours_;
};

// More than 256 colours: giflib's median-cut quantiser chooses one table for
// all the pictures together and maps every pixel to it.
bool quantise(const std::vector<QImage>& images, std::vector<QImage>* out, std::string* error)
{
    std::size_t total = 0;
    for (const QImage& image : images)
        total += static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    if (total == 0 || total > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail(error, "too many pixels to reduce to 256 colours");
    std::vector<GifByteType> red(total), green(total), blue(total), index(total);
    std::size_t at = 0;
    for (const QImage& image : images)
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, ++at) {
                red[at] = static_cast<GifByteType>(qRed(line[x]));
                green[at] = static_cast<GifByteType>(qGreen(line[x]));
                blue[at] = static_cast<GifByteType>(qBlue(line[x]));
            }
        }
    std::array<GifColorType, 256> map{};
    int mapSize = 256;
    if (GifQuantizeBuffer(static_cast<unsigned>(total), 1, &mapSize, red.data(), green.data(), blue.data(),
                          index.data(), map.data())
        != GIF_OK)
        return fail(error, "cannot reduce the colours");
    QList<QRgb> table;
    for (int i = 0; i < std::clamp(mapSize, 1, 256); ++i)
        table.push_back(qRgb(map[static_cast<std::size_t>(i)].Red, map[static_cast<std::size_t>(i)].Green,
                             map[static_cast<std::size_t>(i)].Blue));
    // Indexes beyond a shortened table are not produced, but a table entry
    // for every byte value keeps a reader safe whatever the quantiser did.
    while (table.size() < 256)
        table.push_back(qRgb(0, 0, 0));
    at = 0;
    out->clear();
    for (const QImage& image : images) {
        QImage indexed(image.size(), QImage::Format_Indexed8);
        if (indexed.isNull())
            return fail(error, "not enough memory for the reduced frames");
        indexed.setColorTable(table);
        for (int y = 0; y < image.height(); ++y) {
            std::memcpy(indexed.scanLine(y), index.data() + at, static_cast<std::size_t>(image.width()));
            at += static_cast<std::size_t>(image.width());
        }
        out->push_back(std::move(indexed));
    }
    return true;
}

// Pictures as Format_Indexed8 sharing one colour table.
bool reduceTogether(const std::vector<QImage>& images, std::vector<QImage>* out, std::string* error)
{
    ColourSet colours;
    out->clear();
    for (const QImage& image : images) {
        QImage indexed = colours.indexed(image);
        if (indexed.isNull())
            return quantise(images, out, error);
        out->push_back(std::move(indexed));
    }
    const QList<QRgb> table = colours.table();
    for (QImage& image : *out)
        image.setColorTable(table);
    return true;
}

bool isUsableIndexed(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8 && !image.colorTable().isEmpty()
           && image.colorTable().size() <= 256;
}

// A giflib colour map of a table; its size is a power of two of at least 2.
// Every index a picture of the table may hold has an entry.
std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> makeMap(const QList<QRgb>& colours)
{
    int count = 2;
    while (count < static_cast<int>(colours.size()))
        count *= 2;
    std::vector<GifColorType> table(static_cast<std::size_t>(count), GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < colours.size(); ++i)
        table[static_cast<std::size_t>(i)] =
            GifColorType{static_cast<GifByteType>(qRed(colours[i])), static_cast<GifByteType>(qGreen(colours[i])),
                         static_cast<GifByteType>(qBlue(colours[i]))};
    return {GifMakeMapObject(count, table.data()), &GifFreeMapObject};
}

int writeToString(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::string*>(gif->UserData);
    try {
        out->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    } catch (...) {
        return 0;
    }
    return length;
}

} // namespace

bool outline(std::span<const std::uint8_t> data, Outline* out, std::string* error, const ReadLimits& limits)
{
    Layout layout;
    if (!prescan(data, limits, &layout, error))
        return false;
    *out = Outline{layout.screenW, layout.screenH, layout.frames};
    if (error)
        error->clear();
    return true;
}

bool decode(std::span<const std::uint8_t> data, Animation* out, std::string* error, const ReadLimits& limits)
{
    Layout layout;
    if (!prescan(data, limits, &layout, error))
        return false;
    const std::int64_t composed = static_cast<std::int64_t>(layout.screenW) * layout.screenH * layout.frames;
    if (composed + layout.rawPixels > limits.maxTotalPixels)
        return fail(error, std::to_string(layout.frames) + " frames of " + std::to_string(layout.screenW) + " x "
                               + std::to_string(layout.screenH) + " pixels are too many to hold");

    Animation result;
    result.width = layout.screenW;
    result.height = layout.screenH;
    result.frames.reserve(static_cast<std::size_t>(layout.frames));
    const bool ok = streamFrames(
        data, layout, limits,
        [&result](const QImage& screen, const FrameInfo& info, std::string*) {
            result.frames.push_back(Frame{screen.copy(), info.delayCs});
            return true;
        },
        error);
    if (!ok)
        return false;
    *out = std::move(result);
    if (error)
        error->clear();
    return true;
}

bool decodeFrames(std::span<const std::uint8_t> data, const FrameSink& sink, std::string* error,
                  const ReadLimits& limits)
{
    Layout layout;
    if (!prescan(data, limits, &layout, error))
        return false;
    if (static_cast<std::int64_t>(layout.screenW) * layout.screenH > limits.maxTotalPixels)
        return fail(error, "logical screen of " + std::to_string(layout.screenW) + " x "
                               + std::to_string(layout.screenH) + " pixels is too large");
    if (static_cast<std::int64_t>(layout.screenW) * layout.screenH + layout.restorePixels > limits.maxTotalPixels)
        return fail(error, "logical screen of " + std::to_string(layout.screenW) + " x "
                               + std::to_string(layout.screenH)
                               + " pixels and the part a frame restores are too large to hold");
    if (layout.frames > std::numeric_limits<std::int32_t>::max())
        return fail(error, "too many frames");
    if (!streamFrames(data, layout, limits, sink, error))
        return false;
    if (error)
        error->clear();
    return true;
}

bool read(const std::filesystem::path& path, Animation* out, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readFileBytes(path, &bytes, &why))
        return fail(error, why);
    if (!decode(bytes, out, error)) {
        if (error)
            *error += " (" + path.string() + ")";
        return false;
    }
    return true;
}

QImage reduceToPalette(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    if (isUsableIndexed(picture))
        return picture;
    std::vector<QImage> out;
    if (!reduceTogether({picture.convertToFormat(QImage::Format_RGB32)}, &out, nullptr))
        return QImage();
    return out.front();
}

bool encode(const std::vector<Frame>& frames, PaletteMode mode, std::string* out, std::string* error)
{
    if (frames.empty())
        return fail(error, "there are no frames to write");
    int screenW = 0;
    int screenH = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage& image = frames[i].image;
        if (image.isNull() || image.width() > 65535 || image.height() > 65535)
            return fail(error, "frame " + std::to_string(i + 1) + " is empty or larger than 65535 pixels");
        screenW = std::max(screenW, image.width());
        screenH = std::max(screenH, image.height());
    }

    // The frames as indexes: one table for the file, or one per frame (a
    // frame already reduced keeps its own).
    std::vector<QImage> images;
    images.reserve(frames.size());
    if (mode == PaletteMode::Global) {
        std::vector<QImage> rgb;
        rgb.reserve(frames.size());
        for (const Frame& frame : frames)
            rgb.push_back(frame.image.convertToFormat(QImage::Format_RGB32));
        if (!reduceTogether(rgb, &images, error))
            return false;
    } else {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            QImage indexed = reduceToPalette(frames[i].image);
            if (indexed.isNull())
                return fail(error, "cannot reduce frame " + std::to_string(i + 1) + " to 256 colours");
            images.push_back(std::move(indexed));
        }
    }

    std::string bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, writeToString, &code);
    if (!gif)
        return fail(error, std::string("cannot start writing: ") + errorText(code));
    auto abort = [&](const std::string& what) {
        const int err = gif->Error;
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        return fail(error, what + ": " + errorText(err));
    };

    EGifSetGifVersion(gif, true);
    {
        using MapPtr = std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>;
        MapPtr globalMap = mode == PaletteMode::Global ? makeMap(images.front().colorTable())
                                                       : MapPtr(nullptr, &GifFreeMapObject);
        if (mode == PaletteMode::Global && !globalMap)
            return abort("cannot build the colour table");
        if (EGifPutScreenDesc(gif, screenW, screenH, 8, 0, globalMap.get()) != GIF_OK)
            return abort("cannot write the screen descriptor");
    }

    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        if (i == 0) {
            // NETSCAPE2.0 application extension: loop for ever.
            static const GifByteType kAppId[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
            static const GifByteType kLoop[] = {0x01, 0x00, 0x00};
            if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK
                || EGifPutExtensionBlock(gif, sizeof kAppId, kAppId) != GIF_OK
                || EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) != GIF_OK
                || EGifPutExtensionTrailer(gif) != GIF_OK)
                return abort("cannot write the loop extension");
        }
        // Graphic control: disposal 0, no user input, no transparency, index 0.
        const int delay = std::clamp(frames[i].delayCs, 0, 65535);
        const GifByteType control[4] = {0x00, static_cast<GifByteType>(delay & 0xFF),
                                        static_cast<GifByteType>((delay >> 8) & 0xFF), 0x00};
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) != GIF_OK)
            return abort("cannot write the graphic control extension");

        using MapPtr = std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>;
        MapPtr localMap = mode == PaletteMode::Local ? makeMap(image.colorTable()) : MapPtr(nullptr, &GifFreeMapObject);
        if (mode == PaletteMode::Local && !localMap)
            return abort("cannot build the colour table");
        if (EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, localMap.get()) != GIF_OK)
            return abort("cannot write frame " + std::to_string(i + 1));
        for (int y = 0; y < image.height(); ++y) {
            // giflib takes a writable row but only reads it.
            auto* row = const_cast<GifPixelType*>(image.constScanLine(y));
            if (EGifPutLine(gif, row, image.width()) != GIF_OK)
                return abort("cannot write frame " + std::to_string(i + 1));
        }
    }
    if (EGifCloseFile(gif, &code) != GIF_OK)
        return fail(error, std::string("cannot finish the file: ") + errorText(code));
    *out = std::move(bytes);
    return true;
}

bool write(const std::filesystem::path& path, const std::vector<Frame>& frames, PaletteMode mode, std::string* error)
{
    std::string bytes;
    if (!encode(frames, mode, &bytes, error))
        return false;
    std::string why;
    if (!paths::writeFileAtomically(path, bytes, &why))
        return fail(error, "cannot write \"" + path.string() + "\": " + why);
    return true;
}

} // namespace qm::gif
