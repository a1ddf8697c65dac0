// Fuzzes the pack-file reader: any bytes either give a pack whose counts
// agree with what it holds, or a refusal with its reason.

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/pack_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qm::link::PackReadResult r = qm::link::parsePack(std::span<const std::uint8_t>(data, size));
    if (r.pack) {
        const qm::link::PackContents& p = *r.pack;
        if (p.datagrams.size() != static_cast<std::size_t>(p.recordCount()) * qm::link::kClassicLanDatagramSize ||
            qm::link::packSize(p.projectPath.size(), p.programCount, p.dataPages) != size)
            __builtin_trap();
        volatile std::uint8_t last = p.datagram(p.recordCount() - 1)[277];
        (void)last;
    } else if (r.error.empty()) {
        __builtin_trap();
    }
    return 0;
}
