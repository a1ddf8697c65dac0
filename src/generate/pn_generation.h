#pragma once
// The newer family's road of the generation: the screen's programs rendered
// by the PN_ chain as for series 1, then the newer family's image built from
// those pictures and the media files, its export files written into a
// "velmo" folder (PQnnn.vm, PQnnn.vmp), and the frames of its three blocks
// (screen, data, property) made from what the files hold.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "generate/render_context.h"
#include "image/pn_export.h"
#include "link/pn_frames.h"
#include "link/pn_senders.h"
#include "model/records.h"

namespace qm::generate {

// Media files of the records read from disk: pictures and GIFs through the
// picture readers, videos through the decoder, the background pattern as
// the editor colours it.
class FileMediaSource : public qm::image::PnMediaSource {
public:
    int frames(const std::string& storedFile, QSize size, const std::function<bool(const QImage&)>& each,
               std::string* why) override;
    QImage backgroundPattern(const TjiemuProp& program) override;
    bool soundBytes(const std::string& storedFile, std::vector<std::uint8_t>* bytes, std::string* why) override;
    std::optional<std::uintmax_t> soundSize(const std::string& storedFile) override;
};

struct PnDownload {
    int screenIndex = 0;
    std::int32_t cardAddress = 0;
    qm::image::PnExport exported;
    // The three blocks as the card receives them, in sending order.
    std::vector<std::uint8_t> screenBlock, dataBlock, propertyBlock;
    std::string refusal;   // GBK; empty when generated
    bool ok() const { return refusal.empty(); }
    // The frames of every block: screen, data, property.
    std::vector<qm::link::PnBytes> frames(std::int32_t packetSize = 1024) const;
    // The three blocks for the sender: the data block from memory when it
    // was held, else from its file, read at most dataHoldBytes at a time.
    qm::link::PnBlocks blocks(std::size_t dataHoldBytes = qm::link::kPnDataHoldBytes) const;
};

// The generation of screen `screenIndex` (0-based) for a card of the newer
// family, its files written into velmoFolder (the download writes them to
// ProjectFiles/velmo, the USB export to the disk's velmo folder). Without
// holdDataBlock the data block stays in its file (exported.dataFile) and
// dataBlock is left empty: a long animation then costs the disk, not memory.
PnDownload generatePnDownload(const std::vector<TxianshipingProp>& screens, int screenIndex,
                              const RenderContext& context, const std::filesystem::path& velmoFolder,
                              bool holdDataBlock = true);

} // namespace qm::generate
