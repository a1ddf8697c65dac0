#pragma once
// What one generation for a download leaves: the older families' flash image
// and program table of one screen, and every frame that carries them, or
// the reason nothing may be sent.

#include <cstdint>
#include <string>
#include <vector>

namespace qm::link {

struct GeneratedDownload {
    int screenIndex = 0;
    std::vector<std::uint8_t> image;    // DataPages x 4096 bytes, as the data-page frames carry them
    std::vector<std::uint8_t> table;    // the program-table frames' 256-byte payloads
    std::vector<std::uint8_t> frames;   // every frame of the download in sending order, 265 bytes each
    std::string refusal;                // why nothing may be sent (GBK); empty when generated
    std::vector<std::string> notes;     // what the areas left out, naming each (GBK); sent all the same
    bool ok() const { return refusal.empty(); }
};

} // namespace qm::link
