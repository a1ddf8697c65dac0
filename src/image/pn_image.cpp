/*
 * Builds one screen's image in two passes that must run in this order. The data pass sends each
 * program's bytes to the output and notes in `PnProgramAddrs` where they landed; the property pass
 * then writes the records in memory from those notes. A failure in either pass sets `image.error`
 * and returns early, with the packet counts still zero.
 */
#include "image/pn_image.h"

#include <algorithm>

#include "image/pn_areas.h"

namespace qm::image {
namespace {

constexpr int kDataBlockUnit = 2048;
constexpr int kPropertyBlockUnit = 4096;

bool buildProperty(PnImage& image, const TxianshipingProp& screen, int screenIndex, int count)
{
    PnPropertyImage& out = image.property;
    std::string why;
    if (!PN_DispScreenData(out, screen, 2, &why)) {
        // The scan file is read again here, after the data pass, so it can still fail; handing
        // over `why` words the refusal without a third read.
        image.error = PN_ScanFileRefusal(screen, screenIndex, 2, &why);
        return false;
    }
    image.screenBlockLength = out.ImageLen();
    for (int p = 1; p <= count; ++p) {
        PnProgramAddrs& addrs = image.programs[static_cast<std::size_t>(p - 1)];
        const TjiemuProp& program = screen.Programs[p];
        const std::size_t start = out.ImageBuf.size();
        PN_ProgramPropertyData(out, program, addrs);
        PN_RegionPropertyData(out, program, addrs);
        PN_BordPropertyData(out, addrs);
        // The record written first held the region and border addresses
        // only now known: write it again in place.
        PnPropertyImage record;
        // Rewriting in place works because the program record has the same length whatever the
        // addresses hold.
        PN_ProgramPropertyData(record, program, addrs);
        std::copy(record.ImageBuf.begin(), record.ImageBuf.end(), out.ImageBuf.begin() + static_cast<std::ptrdiff_t>(start));
        // In this mode every program takes the same room, so program p starts `(p - 1) *
        // ProgramBlockSize` bytes after the screen block.
        if (screen.CommModeIndex == 2)
            out.fillTo(start + ProgramBlockSize, kPnFill);
    }
    const std::size_t len = out.ImageBuf.size();
    // Rounds up: 5,000 bytes become 8,192, while 4,096 stay as they are.
    out.fillTo((len + kPropertyBlockUnit - 1) / kPropertyBlockUnit * kPropertyBlockUnit, kPnFill);
    return true;
}

} // namespace

PnImage buildPnImage(const TxianshipingProp& screen, int screenIndex, PictureSource& pictures, PnMediaSource& media,
                     PnDataOut& data, std::int32_t packetSize, const PnDataProgress& progress)
{
    PnImage image;
    // The packet size divides the block lengths below, so it must be at least 1.
    image.PacketSize = std::max(1, packetSize);
    const int count = std::clamp(screen.ProgramCount, 0, kProgramSlots);
    if (count < 1)
        return image;
    image.programs.resize(static_cast<std::size_t>(count));
    // A scan file that cannot be read refuses the screen before its data is made.
    if (std::string refusal = PN_ScanFileRefusal(screen, screenIndex, 2); !refusal.empty()) {
        image.error = refusal;
        return image;
    }

    PnDataPass pass{screen, screenIndex, pictures, media, data};
    for (int p = 1; p <= count && !pass.failed(); ++p) {
        const TjiemuProp& program = screen.Programs[p];
        PnProgramAddrs& addrs = image.programs[static_cast<std::size_t>(p - 1)];
        // The property pass takes its number of border records from this count.
        addrs.PnBorderBlocks = pnBorderBlockCount(program);
        const std::int64_t start = pass.ExportOffset;
        // Each writer's step is reported once it is done.
        const auto step = [&](bool written) {
            if (written && progress)
                progress(p, pass.ExportOffset);
            return written;
        };
        // The order of the writers is the order of the bytes in the data block; the first one that
        // fails keeps the rest from running.
        step(PN_FirstInterfaceData(pass, p, addrs)) && step(pn_jmbj_jmbj(pass, program, addrs)) &&
            step(pn_SOUND(pass, program, addrs)) && step(PN_RegionData(pass, p, program, addrs)) &&
            step(PN_BordData(pass, p, program, addrs));
        addrs.PnDataAddr = static_cast<std::int32_t>(pass.ExportOffset - start);
    }
    // With 5,000 bytes written, 904 lie past the last full unit, so 1,144 are added to reach
    // 6,144. An aligned block gets no tail.
    if (!pass.failed() && pass.ExportOffset % kDataBlockUnit != 0) {
        const std::vector<std::uint8_t> tail(static_cast<std::size_t>(kDataBlockUnit - pass.ExportOffset % kDataBlockUnit),
                                             kPnFill);
        pass.append(tail);
    }
    // Copied before the failure check, so a stopped build still reports the media files it had
    // noted.
    image.mediaErrors = pass.mediaErrors;
    if (pass.failed()) {
        image.error = pass.error;
        return image;
    }
    image.dataLength = pass.ExportOffset;
    if (!buildProperty(image, screen, screenIndex, count))
        return image;
    image.PnScreenPackets = image.screenBlockLength / image.PacketSize;
    image.PnPropPackets = (image.property.ImageLen() - image.screenBlockLength) / image.PacketSize;
    image.PnDataPackets = static_cast<std::int32_t>(image.dataLength / image.PacketSize);
    return image;
}

} // namespace qm::image
