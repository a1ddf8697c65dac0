/*
 * Turns one screen's records into the three blocks a card of the newer family receives, and serves
 * the media files that step needs. generatePnDownload renders the pictures, hands them with a
 * FileMediaSource to the exporter, then cuts the exported image into blocks. The render flags stay
 * set through both stages. A failure in either removes the pictures' folder files and returns the
 * refusal. The resulting PnDownload yields either finished frames or a block set whose data part
 * can stay on disk.
 */
#include "generate/pn_generation.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "canvas/border_strips.h"
#include "clockmedia/background_rules.h"
#include "clockmedia/media_frames.h"
#include "generate/generation.h"
#include "generate/media_areas.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/file_bytes.h"
#include "platform/gui/gif.h"
#include "platform/gui/video_decoder.h"

namespace qm::generate {
namespace {

namespace fs = std::filesystem;

// Pictures, videos and sounds are all looked up here, so a stored name that differs from the disk
// file only in letter case still resolves.
fs::path hostFile(const std::string& stored) { return qm::paths::findCaseInsensitive(qm::paths::fromStored(stored)); }

} // namespace

int FileMediaSource::frames(const std::string& storedFile, QSize size, const std::function<bool(const QImage&)>& each,
                            std::string* why)
{
    return mediaFileFrames(hostFile(storedFile), size, each, why);
}

QImage FileMediaSource::backgroundPattern(const TjiemuProp& program)
{
    return qm::background::tiledPattern(program.BackgroundStyle, program.BackgroundColor, qm::background::kStripSize);
}

bool FileMediaSource::soundBytes(const std::string& storedFile, std::vector<std::uint8_t>* bytes, std::string* why)
{
    return qm::readFileBytes(hostFile(storedFile), bytes, why);
}

// No value means there is no regular file or its size can't be read, which keeps that case apart
// from an existing file of 0 bytes. The error_code overloads report failure without throwing.
std::optional<std::uintmax_t> FileMediaSource::soundSize(const std::string& storedFile)
{
    std::error_code ec;
    const fs::path file = hostFile(storedFile);
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return std::nullopt;
    return size;
}

// Data comes from dataBlock in memory only. A download generated without holdDataBlock has to be
// sent through blocks(), which can point at the file instead.
std::vector<qm::link::PnBytes> PnDownload::frames(std::int32_t packetSize) const
{
    std::vector<qm::link::PnBytes> all;
    for (const auto* block : {&screenBlock, &dataBlock, &propertyBlock}) {
        auto frames = qm::link::pnBlockFrames(cardAddress, *block, packetSize);
        all.insert(all.end(), std::make_move_iterator(frames.begin()), std::make_move_iterator(frames.end()));
    }
    return all;
}

qm::link::PnBlocks PnDownload::blocks(std::size_t dataHoldBytes) const
{
    qm::link::PnBlocks b;
    b.cardAddress = cardAddress;
    b.screen = screenBlock;
    b.property = propertyBlock;
    // Memory wins when it holds data. With no bytes held and no file named, the data block is
    // simply empty.
    if (!dataBlock.empty() || exported.dataFile.empty()) {
        b.data = dataBlock;
    } else {
        b.dataFile = exported.dataFile;
        b.dataFileSize = static_cast<std::uint64_t>(exported.image.dataLength);
        b.dataFileDigest = exported.dataDigest;
        b.dataHoldBytes = dataHoldBytes;
    }
    return b;
}

PnDownload generatePnDownload(const std::vector<TxianshipingProp>& screens, int screenIndex,
                              const RenderContext& context, const fs::path& velmoFolder, bool holdDataBlock)
{
    PnDownload out;
    out.screenIndex = screenIndex;
    RenderContext pn = context;
    // The caller's cardSeries is overridden on a copy, and flags lives until the function returns,
    // so rendering and export both see series 2.
    pn.cardSeries = 2;
    const ScopedRenderFlags flags(pn);
    ScreenPictures made = generateScreenPictures(screens, screenIndex, pn);
    if (!made.ok()) {
        made.pictures->removeFolderFiles();
        out.refusal = made.refusal;
        return out;
    }
    const TxianshipingProp& screen = made.records[static_cast<std::size_t>(screenIndex)];
    out.cardAddress = screen.CardAddress;
    FileMediaSource media;
    // The byte count is reported before stepDone, so a window redrawing in stepDone already has
    // the new figure.
    const auto step = [&context](int program, std::int64_t written) {
        if (context.dataWritten)
            context.dataWritten(program, written);
        if (context.stepDone)
            context.stepDone();
    };
    out.exported = qm::image::PN_transdata_usb(screen, screenIndex, velmoFolder, *made.pictures, media, step);
    if (!out.exported.ok()) {
        made.pictures->removeFolderFiles();
        out.refusal = out.exported.error;
        return out;
    }
    // Pictures the areas left out are named where the media files that gave
    // no frame are: every road that reads those names them too.
    std::vector<std::string>& notes = out.exported.image.mediaErrors;
    notes.insert(notes.begin(), made.notes.begin(), made.notes.end());
    const qm::image::PnImage& image = out.exported.image;
    const auto& prop = image.property.ImageBuf;
    // ImageBuf holds the screen block directly followed by the property block. With 300 bytes and
    // a screenBlockLength of 100, bytes 0 to 99 become the screen block and 100 to 299 the
    // property block.
    const auto split = prop.begin() + image.screenBlockLength;
    out.screenBlock.assign(prop.begin(), split);
    out.propertyBlock.assign(split, prop.end());
    if (holdDataBlock && !out.exported.dataFile.empty()) {
        std::string why;
        if (!qm::readFileBytes(out.exported.dataFile, &out.dataBlock, &why))
            out.refusal = qm::gbk::fromUtf8(why);
    }
    return out;
}

} // namespace qm::generate
