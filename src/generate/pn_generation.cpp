#include "generate/pn_generation.h"

#include <algorithm>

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

fs::path hostFile(const std::string& stored) { return qm::paths::findCaseInsensitive(qm::paths::fromStored(stored)); }

} // namespace

int FileMediaSource::frames(const std::string& storedFile, QSize size, const std::function<bool(const QImage&)>& each,
                            std::string* why)
{
    const fs::path file = hostFile(storedFile);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        *why = "no such file";
        return -1;
    }
    if (qm::background::isPictureFile(file.filename().string())) {
        std::vector<std::uint8_t> bytes;
        if (!qm::readFileBytes(file, &bytes, why))
            return -1;
        std::string ext = file.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (ext == ".GIF") {
            int count = 0;
            bool stopped = false;
            const bool read = qm::media::decodeGifFrames(
                bytes, qm::media::FrameSize{size, qm::media::StretchRule::Canvas},
                [&](const QImage& frame, const qm::gif::FrameInfo&, std::string*) {
                    ++count;
                    if (!each(frame)) {
                        stopped = true;
                        return false;
                    }
                    return true;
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
    // A video: as many frames as its duration and rate give; where the
    // decoder runs out early the last frame is repeated, as a viewer shows it.
    qm::video::Decoder decoder;
    if (!decoder.open(file, why) || !decoder.hasVideo())
        return -1;
    const qm::video::StreamInfo v = decoder.firstVideo();
    const std::int32_t count = videoFramesToTake(v.durationUs, decoder.durationUs(), v.rateNum, v.rateDen);
    if (count <= 0 || !decoder.decodeNext())
        return 0;
    for (std::int32_t k = 0; k < count; ++k) {
        if (k > 0)
            (void)decoder.decodeNext();
        QImage frame;
        if (!decoder.copyFrame(&frame, size))
            return -1;
        if (!each(frame))
            return k + 1;
    }
    return count;
}

QImage FileMediaSource::backgroundPattern(const TjiemuProp& program)
{
    const auto n = qm::background::patternNumber(program.BackgroundStyle);
    if (!n)
        return {};
    const qm::border::StripColor colour = qm::border::stripColorFor(program.BackgroundColor, program.BackgroundColor);
    return qm::background::tiledPicture(qm::background::patternPicture(*n - 1), colour, qm::background::kStripSize);
}

bool FileMediaSource::soundBytes(const std::string& storedFile, std::vector<std::uint8_t>* bytes, std::string* why)
{
    return qm::readFileBytes(hostFile(storedFile), bytes, why);
}

std::vector<qm::link::PnBytes> PnDownload::frames(std::int32_t packetSize) const
{
    std::vector<qm::link::PnBytes> all;
    for (const auto* block : {&screenBlock, &dataBlock, &propertyBlock}) {
        auto frames = qm::link::pnBlockFrames(cardAddress, *block, packetSize);
        all.insert(all.end(), std::make_move_iterator(frames.begin()), std::make_move_iterator(frames.end()));
    }
    return all;
}

PnDownload generatePnDownload(const std::vector<TxianshipingProp>& screens, int screenIndex,
                              const RenderContext& context, const fs::path& velmoFolder)
{
    PnDownload out;
    out.screenIndex = screenIndex;
    RenderContext pn = context;
    pn.cardSeries = 2;
    const ScopedRenderFlags flags(pn);
    ScreenPictures made = generateScreenPictures(screens, screenIndex, pn);
    if (!made.ok()) {
        out.refusal = made.refusal;
        return out;
    }
    const TxianshipingProp& screen = made.records[static_cast<std::size_t>(screenIndex)];
    out.cardAddress = screen.CardAddress;
    FileMediaSource media;
    const auto step = [&context](int program, std::int64_t written) {
        if (context.dataWritten)
            context.dataWritten(program, written);
        if (context.stepDone)
            context.stepDone();
    };
    out.exported = qm::image::PN_transdata_usb(screen, screenIndex, velmoFolder, *made.pictures, media, step);
    if (!out.exported.ok()) {
        out.refusal = out.exported.error;
        return out;
    }
    const qm::image::PnImage& image = out.exported.image;
    const auto& prop = image.property.ImageBuf;
    const auto split = prop.begin() + image.screenBlockLength;
    out.screenBlock.assign(prop.begin(), split);
    out.propertyBlock.assign(split, prop.end());
    if (!out.exported.dataFile.empty()) {
        std::string why;
        if (!qm::readFileBytes(out.exported.dataFile, &out.dataBlock, &why))
            out.refusal = qm::gbk::fromUtf8(why);
    }
    return out;
}

} // namespace qm::generate
