/*
 * Appends a program's background, sound and animation frames to the data block and notes where
 * they start. All bytes go through `PnDataPass::append`, which alone moves `ExportOffset`, so a
 * writer must take `offset()` before it appends. Two kinds of trouble are kept apart: a set
 * `error` ends the pass and makes later appends fail, while a picture or video that cannot be
 * decoded is only noted in `mediaErrors` and the pass goes on. A sound that cannot be read belongs
 * to the first kind.
 */
#include "image/pn_media.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "image/classic_build.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps.h"

namespace qm::image {
namespace {

// An empty name counts as blank too, since `all_of` holds for an empty range.
bool noFile(const std::string& stored)
{
    const bool blank = std::all_of(stored.begin(), stored.end(), [](char c) { return c == ' '; });
    return blank || qm::paths::isPlaceholder(stored);
}

// The result keeps its dot: "a.b.gif" gives ".GIF", and a name without a dot gives an empty text.
std::string upperExtension(const std::string& stored)
{
    const std::size_t dot = stored.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = stored.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext;
}

} // namespace

// The stored name and `where` are already GBK, while `why` comes as UTF-8 and is converted. With
// `where` the note says the file was left out of that area; without it, the short form is used.
std::string mediaFileNote(const std::string& storedFile, const std::string& why, const std::string& where)
{
    if (!where.empty())
        return where + G("的文件“") + qm::valueOnOneLine(storedFile) + G("”无法打开(File error 01。") +
               (why.empty() ? std::string() : " " + qm::valueOnOneLine(qm::gbk::fromUtf8(why))) + G(")，已略去。");
    return G("File error 01。") + " " + qm::valueOnOneLine(storedFile) +
           (why.empty() ? std::string() : " (" + qm::valueOnOneLine(qm::gbk::fromUtf8(why)) + ")");
}

// Files are compared by their stored name exactly, so one used by several areas is noted once,
// with the place that met it first.
void PnDataPass::noteMediaFile(const std::string& storedFile, const std::string& why, const std::string& where)
{
    if (std::find(notedFiles.begin(), notedFiles.end(), storedFile) != notedFiles.end())
        return;
    notedFiles.push_back(storedFile);
    mediaErrors.push_back(mediaFileNote(storedFile, why, where));
}

// The offset moves only after the output has taken the bytes, so it equals the number of bytes
// written successfully. A failed pass takes nothing more and keeps its first error.
bool PnDataPass::append(std::span<const std::uint8_t> bytes)
{
    if (failed())
        return false;
    // Every data address of the records is a 32-bit signed offset: data
    // past it could not be found by the card.
    if (ExportOffset + static_cast<std::int64_t>(bytes.size()) > std::numeric_limits<std::int32_t>::max()) {
        error = qm::gbk::fromUtf8("节目数据超过2GB，控制卡无法寻址，下载已取消。");
        return false;
    }
    std::string why;
    if (!out.write(bytes, &why)) {
        error = why.empty() ? qm::gbk::fromUtf8("数据文件写入失败") : why;
        return false;
    }
    ExportOffset += static_cast<std::int64_t>(bytes.size());
    return true;
}

// `encoded` is shared by all pictures of the pass, so its content lasts only until the next call;
// just the first `EncodeCount` bytes of its buffer belong to this picture.
bool PnDataPass::appendPicture(const QImage& picture, int firstRow, int width, int rows)
{
    pnEncodePicture(screen, picture, firstRow, width, rows, encoded);
    return append(std::span<const std::uint8_t>(encoded.EncodeBuf.data(), static_cast<std::size_t>(encoded.EncodeCount)));
}

QImage PnDataPass::picture(const std::string& name)
{
    std::string why;
    QImage image = pictures.picture(name, &why);
    // An earlier error is kept, as it is the one that stopped the pass.
    if (image.isNull() && !failed())
        error = qm::gbk::fromUtf8("找不到图片 ") + name + (why.empty() ? std::string() : ": " + why);
    return image;
}

// Only the extension is looked at, not the content: "x.jpeg" gives "41", and a name without an
// extension gives "43".
std::string pnBackgroundFileStyle(const std::string& storedFile)
{
    const std::string ext = upperExtension(storedFile);
    if (ext == ".GIF")
        return "42";
    if (ext == ".BMP" || ext == ".JPG" || ext == ".JPEG")
        return "41";
    return "43";
}

bool pn_SOUND(PnDataPass& pass, const TjiemuProp& program, PnProgramAddrs& addrs)
{
    // Cleared first, so a program without a sound records address 0 and length 0.
    addrs.PnSoundAddr = 0;
    addrs.PnSoundLength = 0;
    if (noFile(program.SoundFile))
        return !pass.failed();
    const std::string named = qm::gbk::fromUtf8("声音文件“") + qm::valueOnOneLine(program.SoundFile) + qm::gbk::fromUtf8("”");
    // The card finds the data by 32-bit offsets: a sound that would take it
    // past them is refused by its size, before a byte of it is read.
    const std::int64_t room = std::numeric_limits<std::int32_t>::max() - pass.ExportOffset;
    // When the size cannot be told this check is skipped, and `append` still applies the same
    // limit once the bytes are read.
    if (const std::optional<std::uintmax_t> size = pass.media.soundSize(program.SoundFile);
        size && *size > static_cast<std::uintmax_t>(std::max<std::int64_t>(room, 0))) {
        pass.error = named + qm::gbk::fromUtf8("有") + std::to_string(*size) +
                     qm::gbk::fromUtf8("字节，节目数据将超过2GB，控制卡放不下，下载已取消。");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!pass.media.soundBytes(program.SoundFile, &bytes, &why)) {
        // The reason is UTF-8 (it may quote the host path).
        pass.error = named + qm::gbk::fromUtf8("无法读取") +
                     (why.empty() ? std::string() : ": " + qm::valueOnOneLine(qm::gbk::fromUtf8(why)));
        return false;
    }
    addrs.PnSoundAddr = pass.offset();
    if (!pass.append(bytes))
        return false;
    addrs.PnSoundLength = static_cast<std::int32_t>(bytes.size());
    return true;
}

// Without a file, the program's own style code decides: 0 means no background, anything else asks
// the media source for a pattern. With a file, the style comes from its extension. A file that
// gives no frames does not fail the pass.
bool pn_jmbj_jmbj(PnDataPass& pass, const TjiemuProp& program, PnProgramAddrs& addrs)
{
    addrs.PnBackgroundAddr = 0;
    addrs.BackgroundFrames = 0;
    if (qm::paths::isPlaceholder(program.BackgroundFile) || noFile(program.BackgroundFile)) {
        addrs.BackgroundStyle = program.BackgroundStyle;
        if (pnBackgroundStyleCode(program.BackgroundStyle) == 0)
            return !pass.failed();
        const QImage pattern = pass.media.backgroundPattern(program);
        if (pattern.isNull())
            return !pass.failed();
        // The pattern's start and its one frame go to the record; the saved
        // frame count of the program stays as it is.
        addrs.PnBackgroundAddr = pass.offset();
        if (!pass.appendPicture(pattern, 0, pattern.width(), pattern.height()))
            return false;
        addrs.BackgroundFrames = 1;
        return true;
    }
    addrs.BackgroundStyle = pnBackgroundFileStyle(program.BackgroundFile);
    addrs.PnBackgroundAddr = pass.offset();
    const QSize size(std::max(1, pass.screen.WidthDots), std::max(1, pass.screen.HeightDots));
    std::string why;
    const int frames = pass.media.frames(program.BackgroundFile, size,
                                         [&](const QImage& frame) {
                                             return pass.appendPicture(frame, 0, frame.width(), frame.height());
                                         },
                                         &why);
    // Tested before the frame count: a refused append also ends the frame run, and that must stop
    // the pass rather than be noted as a bad media file.
    if (pass.failed())
        return false;
    if (frames < 0) {
        pass.noteMediaFile(program.BackgroundFile, why);
        // Takes back the address set before decoding; the frame count is still 0 from the start.
        addrs.PnBackgroundAddr = 0;
        return true;
    }
    addrs.BackgroundFrames = frames;
    return true;
}

// Does not record the start of the frames, so a caller that needs it must take `offset()` before
// the call. A file without frames still returns true.
bool pn_donghua_data(PnDataPass& pass, const TjiemuProp& program, int p, int a, QImage* last)
{
    // A border of one LED takes no room from the frames.
    const int border = program.AreaBorderHeight[a] == 1 ? 0 : std::max(0, program.AreaBorderHeight[a]);
    // The border is taken off both sides: a 64 x 32 area with a border of 2 gets 60 x 28 frames.
    // The lower bound of 1 keeps a wide border from giving an empty size.
    const QSize size(std::max(1, program.AreaWidth[a] - 2 * border), std::max(1, program.AreaHeight[a] - 2 * border));
    QImage black(size, QImage::Format_RGB32);
    // Set before any return, so `last` holds a usable picture even when there is no file or it
    // cannot be decoded.
    black.fill(qRgb(0, 0, 0));
    *last = black;
    const std::string& file = program.AreaFile[a];
    if (qm::paths::isPlaceholder(file))
        return !pass.failed();
    std::string why;
    const int frames = pass.media.frames(file, size,
                                         [&](const QImage& frame) {
                                             *last = frame;
                                             return pass.appendPicture(frame, 0, frame.width(), frame.height());
                                         },
                                         &why);
    if (pass.failed())
        return false;
    if (frames < 0)
        pass.noteMediaFile(file, why,
                           areaLabel(pass.screenIndex, p, a) + G("：分区“") + qm::valueOnOneLine(program.AreaName[a]) + G("”"));
    return true;
}

} // namespace qm::image
