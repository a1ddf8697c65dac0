// Fuzzes the readers of the newer family's frames: the serial framer that
// cuts the byte stream into stuffed frames, the unstuffing and the frame
// parser. The first byte of the input chooses
// how the rest is cut into receive events. What is accepted must also be
// what the builders make: stuffing an unstuffed frame gives back its serial
// bytes, and a parsed frame is rebuilt byte for byte from its fields.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/pn_frames.h"

namespace {

using qm::link::PnBytes;

void checkSerialForm(std::span<const std::uint8_t> stuffed)
{
    const auto frame = qm::link::pnUnstuff(stuffed);
    if (!frame)
        return;
    const PnBytes again = qm::link::PN_Data_Tans(*frame);
    if (!std::equal(again.begin(), again.end(), stuffed.begin(), stuffed.end()))
        __builtin_trap();
    const auto fields = qm::link::pnParseFrame(*frame);
    if (!fields)
        return;
    const PnBytes rebuilt = qm::link::pnFrame(fields->cardAddress, fields->payload, fields->index, fields->count);
    if (rebuilt != *frame)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = static_cast<std::size_t>(data[0] % 31) + 1;
    const std::span<const std::uint8_t> all(data + 1, size - 1);

    // The whole input as one serial form, and as one frame.
    checkSerialForm(all);
    if (const auto fields = qm::link::pnParseFrame(all))
        if (fields->payload.size() != static_cast<std::size_t>(fields->packetSize))
            __builtin_trap();

    qm::link::PnSerialFramer framer;
    std::span<const std::uint8_t> rest = all;
    while (!rest.empty()) {
        const std::size_t n = std::min(rest.size(), chunk);
        for (const PnBytes& stuffed : framer.feed(rest.first(n))) {
            // A serial form runs from a start byte to the first end byte.
            if (stuffed.size() < 2 || stuffed.front() != qm::link::kPnStart || stuffed.back() != qm::link::kPnEnd ||
                std::count(stuffed.begin(), stuffed.end(), qm::link::kPnStart) != 1 ||
                std::count(stuffed.begin(), stuffed.end(), qm::link::kPnEnd) != 1)
                __builtin_trap();
            checkSerialForm(stuffed);
        }
        rest = rest.subspan(n);
    }
    return 0;
}
