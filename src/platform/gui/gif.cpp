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
#include <numeric>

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
    // The largest part of the screen a "restore previous" frame covers: what
    // is copied aside before it is drawn, held beside the screen.
    std::int64_t restorePixels = 0;
    int maxSide = 0; // of a frame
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
    found.maxSide = limits.maxSide;
    *layout = found;
    return true;
}

// Whether frames of w x h pixels can be given: no larger than the largest
// frame the program shows. Held at four bytes a pixel, a larger one would
// only be composed to be thrown away or cut down by the caller.
bool frameFits(std::int64_t w, std::int64_t h, const ReadLimits& limits, std::string* error)
{
    if (w * h <= limits.maxFramePixels)
        return true;
    return fail(error, "frames of " + std::to_string(w) + " x " + std::to_string(h)
                           + " pixels are larger than any the program shows (at most "
                           + std::to_string(limits.maxFramePixels) + " pixels a frame)");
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

// The LZW decoder of a frame's data (variable code width from the minimum
// code size + 1 up to 12 bits, clear and end codes, a full table kept
// until the next clear). Every code stands for a string of pixels whose
// length the table holds, so pixels nobody looks at are counted past
// without being spelt out: the work is one step a code, plus one a pixel
// that is looked at.
class FrameCodes {
public:
    // False for a minimum code size GIF does not have.
    bool start(int minCodeSize)
    {
        if (minCodeSize < 2 || minCodeSize > 8)
            return false;
        minCodeSize_ = minCodeSize;
        clear_ = 1 << minCodeSize;
        for (int c = 0; c < clear_; ++c)
            entries_[static_cast<std::size_t>(c)] = Entry{kNone, static_cast<std::uint8_t>(c),
                                                          static_cast<std::uint8_t>(c), 1};
        reset();
        accumulator_ = 0;
        bits_ = 0;
        ended_ = false;
        return true;
    }

    // Decodes the bytes of a data block: each code goes to onCode(code)
    // (spell() gives its pixels). False for a code the table does not hold.
    template <typename OnCode>
    bool feed(const std::uint8_t* bytes, int count, OnCode onCode)
    {
        for (int i = 0; i < count && !ended_; ++i) {
            accumulator_ |= static_cast<std::uint32_t>(bytes[i]) << bits_;
            bits_ += 8;
            while (bits_ >= width_ && !ended_) {
                const int code = static_cast<int>(accumulator_ & ((1u << width_) - 1));
                accumulator_ >>= width_;
                bits_ -= width_;
                if (code == clear_) {
                    reset();
                    continue;
                }
                if (code == clear_ + 1) {
                    ended_ = true;
                    break;
                }
                if (previous_ == kNone) {
                    if (code >= clear_)
                        return false;
                } else {
                    if (code > next_ || (code == next_ && next_ >= kTableSize))
                        return false;
                    if (next_ < kTableSize) {
                        const Entry& before = entries_[previous_];
                        const std::uint8_t first = code == next_ ? before.first : entries_[static_cast<std::size_t>(code)].first;
                        entries_[static_cast<std::size_t>(next_)] =
                            Entry{static_cast<std::uint16_t>(previous_), first, before.first,
                                  static_cast<std::uint16_t>(before.length + 1)};
                        ++next_;
                        if (next_ == (1 << width_) && width_ < 12)
                            ++width_;
                    }
                }
                previous_ = static_cast<std::uint16_t>(code);
                onCode(code);
            }
        }
        return true;
    }

    int length(int code) const { return entries_[static_cast<std::size_t>(code)].length; }
    // The pixels of a code from the last to the first: put(i, index) for
    // i from length - 1 down to 0.
    template <typename Put>
    void spell(int code, Put put) const
    {
        int i = length(code) - 1;
        for (std::uint16_t at = static_cast<std::uint16_t>(code); at != kNone; at = entries_[at].prefix, --i)
            put(i, entries_[at].suffix);
    }

private:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr int kTableSize = 4096;
    struct Entry {
        std::uint16_t prefix;
        std::uint8_t suffix;
        std::uint8_t first;
        std::uint16_t length;
    };

    void reset()
    {
        next_ = clear_ + 2;
        width_ = minCodeSize_ + 1;
        previous_ = kNone;
    }

    std::array<Entry, kTableSize> entries_{};
    int minCodeSize_ = 2;
    int clear_ = 4;
    int next_ = 6;
    int width_ = 3;
    std::uint16_t previous_ = kNone;
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
    bool ended_ = false;
};

// Where each screen row and column shows in the output: firstOut[v] is the
// first output position whose screen position is v or more, for v from 0
// to the screen's side (the sampling's lists are non-decreasing), so the
// output positions showing screen positions a .. b-1 are
// firstOut[a] .. firstOut[b]-1.
std::vector<int> firstOutputs(const std::vector<int>& sampled, int side)
{
    std::vector<int> first(static_cast<std::size_t>(side) + 1, static_cast<int>(sampled.size()));
    for (std::size_t i = sampled.size(); i-- > 0;)
        first[static_cast<std::size_t>(sampled[i])] = static_cast<int>(i);
    for (std::size_t v = static_cast<std::size_t>(side); v-- > 0;)
        first[v] = std::min(first[v], first[v + 1]);
    return first;
}

bool validSampling(const std::vector<int>& sampled, int side, int maxSide)
{
    if (sampled.empty() || sampled.size() > static_cast<std::size_t>(maxSide))
        return false;
    for (std::size_t i = 0; i < sampled.size(); ++i)
        if (sampled[i] < 0 || sampled[i] >= side || (i > 0 && sampled[i] < sampled[i - 1]))
            return false;
    return true;
}

// Skips a frame's compressed data without decoding it.
bool skipFrameData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK)
        return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) != GIF_OK)
            return false;
    return true;
}

// Decodes a frame's pixels and draws those the output shows onto it:
// `covered` is the part of the output the frame covers. Only the stored
// rows the output shows are spelt out, a few at a time as the codes cross
// them; the others are counted past.
bool composeFrame(GifFileType* gif, const GifImageDesc& desc, int transparent, const std::array<QRgb, 256>& colors,
                  const QRect& covered, const Layout& layout, const Sampling& sampling,
                  const std::vector<int>& firstRow, QImage& canvas)
{
    const int w = desc.Width;
    const int h = desc.Height;
    // The frame row of each stored row, and the output rows it shows in.
    std::vector<int> frameRow(static_cast<std::size_t>(h));
    {
        std::size_t s = 0;
        forEachStoredRow(h, desc.Interlace, [&](int y) {
            frameRow[s++] = y;
            return true;
        });
    }
    const auto shows = [&](int stored) {
        const int screenY = desc.Top + frameRow[static_cast<std::size_t>(stored)];
        return screenY < layout.screenH
               && firstRow[static_cast<std::size_t>(screenY)] < firstRow[static_cast<std::size_t>(screenY) + 1];
    };
    // shownBefore[r]: the stored rows before r that show.
    std::vector<int> shownBefore(static_cast<std::size_t>(h) + 1, 0);
    for (int r = 0; r < h; ++r)
        shownBefore[static_cast<std::size_t>(r) + 1] = shownBefore[static_cast<std::size_t>(r)] + (shows(r) ? 1 : 0);

    // Rows being spelt: a code covers at most 4096 pixels, so this many rows
    // are ever open at once; stored row r is held at r % openRows.
    const int openRows = 4096 / w + 2;
    std::vector<std::uint8_t> window(static_cast<std::size_t>(w) * static_cast<std::size_t>(openRows));
    const std::int64_t total = static_cast<std::int64_t>(w) * h;
    std::int64_t pos = 0;
    int doneRows = 0; // stored rows drawn or passed
    const auto drawRow = [&](int stored) {
        const int screenY = desc.Top + frameRow[static_cast<std::size_t>(stored)];
        const int outY0 = firstRow[static_cast<std::size_t>(screenY)];
        const int outY1 = firstRow[static_cast<std::size_t>(screenY) + 1];
        const std::uint8_t* row = window.data() + static_cast<std::size_t>(stored % openRows) * static_cast<std::size_t>(w);
        auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(outY0));
        for (int x = covered.left(); x <= covered.right(); ++x) {
            const std::uint8_t c = row[static_cast<std::size_t>(sampling.columns[static_cast<std::size_t>(x)] - desc.Left)];
            if (c != transparent)
                dst[x] = colors[c];
        }
        // Further output rows showing the same screen row.
        const auto bytes = static_cast<std::size_t>(covered.width()) * sizeof(QRgb);
        for (int oy = outY0 + 1; oy < outY1; ++oy)
            std::memcpy(reinterpret_cast<QRgb*>(canvas.scanLine(oy)) + covered.left(), dst + covered.left(), bytes);
    };

    FrameCodes codes;
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK || !codes.start(codeSize))
        return false;
    const auto onCode = [&](int code) {
        if (pos >= total)
            return; // pixels past the frame's end are dropped
        const std::int64_t length = std::min<std::int64_t>(codes.length(code), total - pos);
        const int r0 = static_cast<int>(pos / w);
        const int r1 = static_cast<int>((pos + length - 1) / w);
        if (shownBefore[static_cast<std::size_t>(r1) + 1] > shownBefore[static_cast<std::size_t>(r0)]) {
            codes.spell(code, [&](int i, std::uint8_t index) {
                if (i >= length)
                    return;
                const std::int64_t p = pos + i;
                const auto stored = static_cast<int>(p / w);
                window[static_cast<std::size_t>(stored % openRows) * static_cast<std::size_t>(w)
                       + static_cast<std::size_t>(p % w)] = index;
            });
        }
        pos += length;
        for (; doneRows < h && static_cast<std::int64_t>(doneRows + 1) * w <= pos; ++doneRows)
            if (shows(doneRows))
                drawRow(doneRows);
    };
    while (block) {
        if (!codes.feed(block + 1, block[0], onCode))
            return false;
        if (DGifGetCodeNext(gif, &block) != GIF_OK)
            return false;
    }
    return pos >= total;
}

// Decodes frame after frame with giflib's record interface, composing each
// as the player shows it and handing the output to the sink. The output is
// the logical screen as the sampling looks at it: every frame is decoded,
// but only its pixels that the output shows are composed, so the work
// follows the frames' pixels and the output, never the declared screen.
// Held: the output, the part of it a "restore previous" frame covers, one
// row of indexes.
bool streamFrames(std::span<const std::uint8_t> data, const Layout& layout, const Sampling& sampling,
                  const FrameSink& sink, std::string* error)
{
    MemoryInput input{data.data(), data.size(), 0};
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readFromMemory, &code));
    if (!gif)
        return fail(error, std::string("cannot open: ") + errorText(code));

    const std::vector<int>& columns = sampling.columns;
    const std::vector<int>& rows = sampling.rows;
    const std::vector<int> firstColumn = firstOutputs(columns, layout.screenW);
    const std::vector<int> firstRow = firstOutputs(rows, layout.screenH);
    QImage canvas(static_cast<int>(columns.size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    if (canvas.isNull())
        return fail(error, "not enough memory for the frames");
    canvas.fill(qRgb(0, 0, 0));

    const auto count = static_cast<std::int32_t>(layout.frames);
    std::int32_t index = 0;
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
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
        if (index >= count || desc.Width <= 0 || desc.Height <= 0 || desc.Width > layout.maxSide
            || desc.Height > layout.maxSide)
            return fail(error, "damaged file: " + which + " does not match its descriptor");
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || !map->Colors || map->ColorCount <= 0)
            return fail(error, which + " has no colour table");
        std::array<QRgb, 256> colors;
        for (int c = 0; c < 256; ++c)
            colors[static_cast<std::size_t>(c)]
                = c < map->ColorCount ? qRgb(map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue)
                                      : qRgb(0, 0, 0); // index past the table

        // The part of the output the frame covers: the output columns and
        // rows showing the frame's part of the screen.
        const auto clampTo = [](int v, int side) { return std::clamp(v, 0, side); };
        const int sx0 = clampTo(desc.Left, layout.screenW);
        const int sx1 = clampTo(desc.Left + desc.Width, layout.screenW);
        const int sy0 = clampTo(desc.Top, layout.screenH);
        const int sy1 = clampTo(desc.Top + desc.Height, layout.screenH);
        const QRect covered(QPoint(firstColumn[static_cast<std::size_t>(sx0)],
                                   firstRow[static_cast<std::size_t>(sy0)]),
                            QPoint(firstColumn[static_cast<std::size_t>(sx1)] - 1,
                                   firstRow[static_cast<std::size_t>(sy1)] - 1));

        // "Restore previous" needs only what the frame covers: that part of
        // the output is copied aside.
        QImage previous;
        if (gcb.DisposalMode == DISPOSE_PREVIOUS && !covered.isEmpty()) {
            previous = canvas.copy(covered);
            if (previous.isNull())
                return fail(error, "not enough memory for the part of the screen " + which + " restores");
        }

        if (covered.isEmpty()) {
            // Nothing of the frame shows: its data is passed over undecoded.
            if (!skipFrameData(gif.get()))
                return fail(error, damaged(gif.get()));
        } else if (!composeFrame(gif.get(), desc, gcb.TransparentColor, colors, covered, layout, sampling, firstRow,
                                 canvas)) {
            return fail(error, "damaged file: the pixels of " + which + " do not decode");
        }
        // giflib keeps a record of every frame descriptor read; drop it so a
        // long animation does not grow with its length.
        GifFreeSavedImages(gif.get());
        gif->ImageCount = 0;

        std::string why;
        if (!sink(canvas, FrameInfo{index, count, gcb.DelayTime}, &why))
            return fail(error, why.empty() ? which + " was refused" : why);

        if (gcb.DisposalMode == DISPOSE_BACKGROUND)
            fillRect(canvas, covered.left(), covered.top(), covered.width(), covered.height(), qRgb(0, 0, 0));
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

Sampling wholeScreen(QSize screen)
{
    Sampling all;
    all.columns.resize(static_cast<std::size_t>(std::max(0, screen.width())));
    all.rows.resize(static_cast<std::size_t>(std::max(0, screen.height())));
    std::iota(all.columns.begin(), all.columns.end(), 0);
    std::iota(all.rows.begin(), all.rows.end(), 0);
    return all;
}

Sampling stretchedScreen(QSize screen, QSize output)
{
    // The rule of the canvas' stretch: output position v shows screen
    // position v * screen / output.
    const auto side = [](int from, int to) {
        std::vector<int> sampled(static_cast<std::size_t>(std::max(0, to)));
        for (std::size_t v = 0; v < sampled.size(); ++v)
            sampled[v] = static_cast<int>(static_cast<std::int64_t>(v) * from / to);
        return sampled;
    };
    return Sampling{side(screen.width(), output.width()), side(screen.height(), output.height())};
}

bool decode(std::span<const std::uint8_t> data, Animation* out, std::string* error, const ReadLimits& limits)
{
    Layout layout;
    if (!prescan(data, limits, &layout, error))
        return false;
    // Held: the screen being composed, the part of it a frame restores and
    // a copy of the screen for every frame.
    const std::int64_t screen = static_cast<std::int64_t>(layout.screenW) * layout.screenH;
    if (!frameFits(layout.screenW, layout.screenH, limits, error))
        return false;
    if (screen * (layout.frames + 1) + std::min(screen, layout.restorePixels) > limits.maxTotalPixels)
        return fail(error, std::to_string(layout.frames) + " frames of " + std::to_string(layout.screenW) + " x "
                               + std::to_string(layout.screenH) + " pixels are too many to hold");

    Animation result;
    result.width = layout.screenW;
    result.height = layout.screenH;
    result.frames.reserve(static_cast<std::size_t>(layout.frames));
    const bool ok = streamFrames(
        data, layout, wholeScreen({layout.screenW, layout.screenH}),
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
    return decodeFramesSampled(
        data, [](QSize screen) { return wholeScreen(screen); }, sink, error, limits);
}

bool decodeFramesSampled(std::span<const std::uint8_t> data, const std::function<Sampling(QSize screen)>& sampling,
                         const FrameSink& sink, std::string* error, const ReadLimits& limits)
{
    Layout layout;
    if (!prescan(data, limits, &layout, error))
        return false;
    if (layout.frames > std::numeric_limits<std::int32_t>::max())
        return fail(error, "too many frames");
    const Sampling looked = sampling(QSize(layout.screenW, layout.screenH));
    if (!validSampling(looked.columns, layout.screenW, limits.maxSide)
        || !validSampling(looked.rows, layout.screenH, limits.maxSide))
        return fail(error, "the frames of a screen of " + std::to_string(layout.screenW) + " x "
                               + std::to_string(layout.screenH) + " pixels cannot be looked at that way");
    // The output, and the part of it a "restore previous" frame copies aside.
    const auto outW = static_cast<std::int64_t>(looked.columns.size());
    const auto outH = static_cast<std::int64_t>(looked.rows.size());
    if (!frameFits(outW, outH, limits, error))
        return false;
    const std::int64_t output = outW * outH;
    const std::int64_t restored = std::min(output, layout.restorePixels);
    if (output + restored > limits.maxTotalPixels)
        return fail(error, "frames of " + std::to_string(looked.columns.size()) + " x "
                               + std::to_string(looked.rows.size())
                               + " pixels and the part a frame restores are too large to hold");
    if (!streamFrames(data, layout, looked, sink, error))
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
