#include "model/records.h"

#include <atomic>

namespace {

// What the last filled program's pieces took of each block: the size the
// next program's blocks are made with.
std::array<std::atomic<std::size_t>, AreaBlocks::kBlocks> lastTaken{};

} // namespace

FillingAreas::FillingAreas(TjiemuProp& program)
    : blocks_(program.AreaPieceBlocks.blocks_), begin_(reinterpret_cast<std::uintptr_t>(&program)),
      size_(sizeof program), beyondFirst_(program.AreaCount > 8), outer_(current_)
{
    current_ = this;
}

FillingAreas::~FillingAreas()
{
    current_ = outer_;
    for (std::size_t c = 0; c < kBlocks; ++c)
        if (asked_[c] != 0)
            lastTaken[c].store(asked_[c], std::memory_order_relaxed);
}

void FillingAreas::makeBlock(std::size_t piece)
{
    tried_[piece] = true;
    // A block made by an earlier fill stays as it is; its pieces are taken.
    const std::size_t size = lastTaken[piece].load(std::memory_order_relaxed);
    if (!blocks_[piece] && size != 0) {
        blocks_[piece] = std::make_unique_for_overwrite<std::byte[]>(size);
        room_[piece] = size;
    }
}
