// Fuzzes the serial reply assembler and the read-back that follows it. The
// first byte of the input chooses how the rest is cut into receive events.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "link/classic_replies.h"
#include "model/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A screen record is megabytes: one on the heap for the whole run.
    static const std::unique_ptr<TxianshipingProp> screen = std::make_unique<TxianshipingProp>();
    if (size == 0)
        return 0;
    const std::size_t chunk = static_cast<std::size_t>(data[0] % 31) + 1;
    std::span<const std::uint8_t> rest(data + 1, size - 1);

    qm::link::SerialReplyAssembler assembler;
    assembler.setExpectedAddress(data[0] % 130);
    while (!rest.empty()) {
        const std::size_t n = rest.size() < chunk ? rest.size() : chunk;
        if (assembler.feed(rest.first(n)) == qm::link::SerialVerdict::ReadBack) {
            if (const auto rb = qm::link::parseReadBack(assembler.lastReadBack()))
                qm::link::applyReadBack(*screen, *rb);
        }
        if (assembler.gathered() > qm::link::kSerialGatherLimit)
            __builtin_trap();
        rest = rest.subspan(n);
    }
    return 0;
}
