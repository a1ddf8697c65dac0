#pragma once
// The whole image of the newer family for one screen: the data block
// (every program's picture, background, sound, areas and border pieces,
// filled with 0x14 to a multiple of 2,048) goes to a PnDataOut as it is
// made; the property image (screen block, then per program its program,
// region and border records, filled with 0x14 to a multiple of 4,096) is
// kept in memory. The packet counts are the block lengths divided by the
// packet size.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/pn_media.h"
#include "image/pn_records.h"
#include "image/pn_screen_block.h"

namespace qm::image {

struct PnImage {
    PnPropertyImage property;           // screen block + property block
    std::int32_t screenBlockLength = 0;
    std::int64_t dataLength = 0;
    std::int32_t PacketSize = 1024;
    std::int32_t PnScreenPackets = 0, PnPropPackets = 0, PnDataPackets = 0;
    std::vector<PnProgramAddrs> programs;  // programs 1 .. ProgramCount
    std::vector<std::string> mediaErrors;  // GBK: media files that gave no frame (and pictures left out)
    std::string error;                     // GBK: why the build stopped; empty when built
    bool ok() const { return error.empty(); }
};

// The data pass's steps as they are done: after each of a program's five
// writers (program picture, background, sound, areas, borders), the
// program's number (from 1) and the bytes of the data block written so far.
using PnDataProgress = std::function<void(int program, std::int64_t written)>;

// Builds the image of `screen` (index screenIndex, 0-based) from the work
// bitmaps in `pictures` and the media files. The data block is written to
// `data`; `progress`, when set, hears of every step. A screen without
// programs builds nothing.
PnImage buildPnImage(const TxianshipingProp& screen, int screenIndex, PictureSource& pictures, PnMediaSource& media,
                     PnDataOut& data, std::int32_t packetSize = 1024, const PnDataProgress& progress = {});

} // namespace qm::image
