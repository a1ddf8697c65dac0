// Fuzzes the UDP receive logic: classification, search replies into the
// found cards, read-back data. Each input is one datagram, fed to a receiver
// whose found-card table is nearly full so the last-slot path is reached too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "link/classic_replies.h"
#include "model/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::unique_ptr<std::array<Tit, 4>> cards = std::make_unique<std::array<Tit, 4>>();
    static const std::unique_ptr<TxianshipingProp> screen = std::make_unique<TxianshipingProp>();
    static qm::link::FoundScreenList list;
    static std::int32_t count = 0;
    if (count >= static_cast<std::int32_t>(cards->size())) {
        count = 0;
        list.reset();
    }
    qm::link::LanReceiver receiver(std::span<Tit>(cards->data(), cards->size()), count, list);
    const std::span<const std::uint8_t> datagram(data, size);
    const auto effect = receiver.receive(datagram);
    if (count > static_cast<std::int32_t>(cards->size()) || list.items().size() > cards->size() + 1)
        __builtin_trap();
    if (!effect.readBack.empty()) {
        if (const auto rb = qm::link::parseReadBack(effect.readBack))
            qm::link::applyReadBack(*screen, *rb);
    }
    (void)qm::link::parseSearchReply(datagram);
    return 0;
}
