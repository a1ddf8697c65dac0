#include "model/records.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/per_area_storage.h"

template class PerArea<std::int32_t>;
template class PerArea<std::uint8_t>;
template class PerArea<std::string>;

// Here the per-area fields' members inline into the program's own.
TjiemuProp::TjiemuProp(const TjiemuProp&) = default;
TjiemuProp::TjiemuProp(TjiemuProp&&) = default;
TjiemuProp& TjiemuProp::operator=(const TjiemuProp&) = default;
TjiemuProp& TjiemuProp::operator=(TjiemuProp&&) = default;
TjiemuProp::~TjiemuProp() = default;

namespace {

// What the last filled program's pieces took of each kind (areas 1-8, areas
// 9-32): the room the next program's block is made with.
std::array<std::atomic<std::size_t>, FillingAreas::kPieces> lastTaken{};

} // namespace

FillingAreas::FillingAreas(TjiemuProp& program)
    : block_(program.AreaPieceBlocks.block_), begin_(reinterpret_cast<std::uintptr_t>(&program)),
      size_(sizeof program), beyondFirst_(program.AreaCount > 8), outer_(current_)
{
    current_ = this;
}

FillingAreas::~FillingAreas()
{
    current_ = outer_;
    for (std::size_t c = 0; c < kPieces; ++c)
        if (asked_[c] != 0)
            lastTaken[c].store(asked_[c], std::memory_order_relaxed);
}

void FillingAreas::makeBlock()
{
    tried_ = true;
    // A block made by an earlier fill stays as it is; the pieces are made
    // one by one.
    if (block_)
        return;
    const std::size_t first = lastTaken[0].load(std::memory_order_relaxed);
    const std::size_t beyond = beyondFirst_ ? lastTaken[1].load(std::memory_order_relaxed) : 0;
    constexpr std::size_t kAlign = alignof(std::max_align_t);
    start_ = {0, (first + kAlign - 1) / kAlign * kAlign};
    room_ = {first, beyond};
    if (start_[1] + beyond != 0)
        block_ = std::make_unique_for_overwrite<std::byte[]>(start_[1] + beyond);
    else
        room_ = {};
}
