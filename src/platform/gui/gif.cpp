#include "platform/gui/gif.h"

#include "platform/bytes.h"
#include "platform/data_root.h"
#include "platform/gui/file_bytes.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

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

struct FrameRect {
    int left, top, width, height;
};

// Walks the block structure before giflib sees the data, so that no frame
// size giflib would allocate for is left unchecked.
bool prescan(std::span<const std::uint8_t> data, const ReadLimits& limits, int* screenW, int* screenH,
             std::vector<FrameRect>* rects, std::string* error)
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
    std::int64_t rawPixels = 0;
    for (;;) {
        const std::uint8_t kind = r.u8();
        if (!r.ok())
            return fail(error, "the file ends before its trailer");
        if (kind == 0x3B)
            break;
        if (kind == 0x21) {
            r.u8(); // label
            skipSubBlocks();
        } else if (kind == 0x2C) {
            FrameRect f{};
            f.left = r.u16();
            f.top = r.u16();
            f.width = r.u16();
            f.height = r.u16();
            const std::uint8_t p = r.u8();
            if (p & 0x80)
                r.skip(std::size_t{3} << ((p & 7) + 1));
            r.u8(); // LZW minimum code size
            skipSubBlocks();
            if (!r.ok())
                return fail(error, "the file ends inside frame " + std::to_string(rects->size() + 1));
            if (f.width == 0 || f.height == 0)
                return fail(error, "frame " + std::to_string(rects->size() + 1) + " has no pixels");
            if (f.width > limits.maxSide || f.height > limits.maxSide)
                return fail(error, "frame " + std::to_string(rects->size() + 1) + " of " + std::to_string(f.width)
                                       + " x " + std::to_string(f.height) + " pixels is too large");
            rawPixels += static_cast<std::int64_t>(f.width) * f.height;
            rects->push_back(f);
        } else {
            return fail(error, "unknown block type " + std::to_string(kind) + " at byte " + std::to_string(r.pos() - 1));
        }
        if (!r.ok())
            return fail(error, "the file ends before its trailer");
    }
    if (rects->empty())
        return fail(error, "the file holds no frame");

    // A screen of zero size takes the extent of the frames.
    if (sw == 0 || sh == 0) {
        sw = 0;
        sh = 0;
        for (const FrameRect& f : *rects) {
            sw = std::max(sw, f.left + f.width);
            sh = std::max(sh, f.top + f.height);
        }
    }
    if (sw > limits.maxSide || sh > limits.maxSide)
        return fail(error, "logical screen of " + std::to_string(sw) + " x " + std::to_string(sh)
                               + " pixels is too large");
    const std::int64_t composed = static_cast<std::int64_t>(sw) * sh * static_cast<std::int64_t>(rects->size());
    if (composed + rawPixels > limits.maxTotalPixels)
        return fail(error, std::to_string(rects->size()) + " frames of " + std::to_string(sw) + " x "
                               + std::to_string(sh) + " pixels are too many to hold");
    *screenW = sw;
    *screenH = sh;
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

// ---- writing ----------------------------------------------------------------

constexpr QRgb kRgbMask = 0x00FFFFFF;

// Maps colours to indexes of one colour table.
class Palette {
public:
    // Collects the colours of the images; exact when they are at most 256.
    explicit Palette(const std::vector<const QImage*>& images)
    {
        for (const QImage* image : images) {
            for (int y = 0; y < image->height() && exact_; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image->constScanLine(y));
                for (int x = 0; x < image->width(); ++x) {
                    const QRgb c = line[x] & kRgbMask;
                    if (index_.contains(c))
                        continue;
                    if (colors_.size() == 256) {
                        exact_ = false;
                        break;
                    }
                    index_.emplace(c, static_cast<std::uint8_t>(colors_.size()));
                    colors_.push_back(c);
                }
            }
        }
        if (!exact_) {
            index_.clear();
            colors_.clear();
            for (int i = 0; i < 256; ++i)
                colors_.push_back(qRgb(level(i >> 5, 7), level((i >> 2) & 7, 7), level(i & 3, 3)) & kRgbMask);
        }
    }

    std::uint8_t indexOf(QRgb c) const
    {
        c &= kRgbMask;
        if (exact_)
            return index_.at(c);
        return static_cast<std::uint8_t>((nearest(qRed(c), 7) << 5) | (nearest(qGreen(c), 7) << 2)
                                         | nearest(qBlue(c), 3));
    }

    // A giflib colour map; its size is a power of two of at least 2.
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> makeMap() const
    {
        int count = 2;
        while (count < static_cast<int>(colors_.size()))
            count *= 2;
        std::vector<GifColorType> table(static_cast<std::size_t>(count), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < colors_.size(); ++i)
            table[i] = GifColorType{static_cast<GifByteType>(qRed(colors_[i])),
                                    static_cast<GifByteType>(qGreen(colors_[i])),
                                    static_cast<GifByteType>(qBlue(colors_[i]))};
        return {GifMakeMapObject(count, table.data()), &GifFreeMapObject};
    }

private:
    static int level(int i, int steps) { return (i * 255 + steps / 2) / steps; }
    static unsigned nearest(int v, int steps) { return static_cast<unsigned>((v * steps + 127) / 255); }

    bool exact_ = true;
    std::vector<QRgb> colors_;
    std::unordered_map<QRgb, std::uint8_t> index_;
};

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

bool decode(std::span<const std::uint8_t> data, Animation* out, std::string* error, const ReadLimits& limits)
{
    int screenW = 0;
    int screenH = 0;
    std::vector<FrameRect> rects;
    if (!prescan(data, limits, &screenW, &screenH, &rects, error))
        return false;

    MemoryInput input{data.data(), data.size(), 0};
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readFromMemory, &code));
    if (!gif)
        return fail(error, std::string("cannot open: ") + errorText(code));
    if (DGifSlurp(gif.get()) != GIF_OK)
        return fail(error, std::string("damaged file: ") + errorText(gif->Error));
    if (gif->ImageCount != static_cast<int>(rects.size()))
        return fail(error, "damaged file: frame count does not match its blocks");

    Animation result;
    result.width = screenW;
    result.height = screenH;
    QImage canvas(screenW, screenH, QImage::Format_RGB32);
    if (canvas.isNull())
        return fail(error, "not enough memory for the logical screen");
    canvas.fill(qRgb(0, 0, 0));
    result.frames.reserve(rects.size());

    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        const GifImageDesc& desc = frame.ImageDesc;
        const FrameRect& r = rects[static_cast<std::size_t>(i)];
        if (desc.Left != r.left || desc.Top != r.top || desc.Width != r.width || desc.Height != r.height
            || !frame.RasterBits)
            return fail(error, "damaged file: frame " + std::to_string(i + 1) + " does not match its descriptor");
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || !map->Colors || map->ColorCount <= 0)
            return fail(error, "frame " + std::to_string(i + 1) + " has no colour table");

        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        if (DGifSavedExtensionToGCB(gif.get(), i, &gcb) != GIF_OK)
            gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

        std::array<QRgb, 256> colors;
        for (int c = 0; c < 256; ++c) {
            if (c < map->ColorCount)
                colors[static_cast<std::size_t>(c)]
                    = qRgb(map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue);
            else
                colors[static_cast<std::size_t>(c)] = qRgb(0, 0, 0); // index past the table
        }

        QImage previous;
        if (gcb.DisposalMode == DISPOSE_PREVIOUS)
            previous = canvas.copy();

        // Only the part of the frame inside the logical screen is drawn.
        const int xEnd = std::min(desc.Width, screenW - desc.Left);
        const int yEnd = xEnd > 0 ? std::min(desc.Height, screenH - desc.Top) : 0;
        for (int y = 0; y < yEnd; ++y) {
            const GifByteType* src = frame.RasterBits + static_cast<std::size_t>(y) * static_cast<std::size_t>(desc.Width);
            auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(desc.Top + y)) + desc.Left;
            for (int x = 0; x < xEnd; ++x) {
                if (src[x] == gcb.TransparentColor)
                    continue;
                dst[x] = colors[src[x]];
            }
        }
        result.frames.push_back(Frame{canvas.copy(), gcb.DelayTime});

        if (gcb.DisposalMode == DISPOSE_BACKGROUND)
            fillRect(canvas, desc.Left, desc.Top, desc.Width, desc.Height, qRgb(0, 0, 0));
        else if (gcb.DisposalMode == DISPOSE_PREVIOUS)
            canvas = previous;
    }
    *out = std::move(result);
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

bool encode(const std::vector<Frame>& frames, PaletteMode mode, std::string* out, std::string* error)
{
    if (frames.empty())
        return fail(error, "there are no frames to write");
    std::vector<QImage> images;
    images.reserve(frames.size());
    int screenW = 0;
    int screenH = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage& image = frames[i].image;
        if (image.isNull() || image.width() > 65535 || image.height() > 65535)
            return fail(error, "frame " + std::to_string(i + 1) + " is empty or larger than 65535 pixels");
        images.push_back(image.convertToFormat(QImage::Format_RGB32));
        screenW = std::max(screenW, image.width());
        screenH = std::max(screenH, image.height());
    }

    std::unique_ptr<Palette> global;
    if (mode == PaletteMode::Global) {
        std::vector<const QImage*> all;
        for (const QImage& image : images)
            all.push_back(&image);
        global = std::make_unique<Palette>(all);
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
        auto globalMap = global ? global->makeMap() : std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>(nullptr, &GifFreeMapObject);
        if (global && !globalMap)
            return abort("cannot build the colour table");
        if (EGifPutScreenDesc(gif, screenW, screenH, 8, 0, globalMap.get()) != GIF_OK)
            return abort("cannot write the screen descriptor");
    }

    std::vector<GifPixelType> row;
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

        std::unique_ptr<Palette> local;
        if (!global)
            local = std::make_unique<Palette>(std::vector<const QImage*>{&image});
        const Palette& palette = global ? *global : *local;
        auto localMap = local ? local->makeMap() : std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>(nullptr, &GifFreeMapObject);
        if (local && !localMap)
            return abort("cannot build the colour table");
        if (EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, localMap.get()) != GIF_OK)
            return abort("cannot write frame " + std::to_string(i + 1));

        row.resize(static_cast<std::size_t>(image.width()));
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[static_cast<std::size_t>(x)] = palette.indexOf(line[x]);
            if (EGifPutLine(gif, row.data(), image.width()) != GIF_OK)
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
