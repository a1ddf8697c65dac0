/*
 * Sorts a controller card's 265-byte download frames into an image and a table, using the numbers
 * each frame carries. A byte buffer and a list of arrival flags grow side by side for each of the
 * two, and the missing counts and the completeness test read only the flags. A log can be replayed
 * through the same path to get one card's view of a download.
 */
#include "support/card_rebuild.h"

#include <algorithm>

#include "support/sim_card.h"

namespace qm::test {
namespace {

constexpr int kFrame = 265;
constexpr std::size_t kBlock = 256;
constexpr std::size_t kBlocksPerPage = 16;

// Reads through an unsigned byte, so a page number byte above 127 does not turn negative.
std::uint8_t at(const QByteArray& a, int i)
{
    return i >= 0 && i < a.size() ? static_cast<std::uint8_t>(a[i]) : 0;
}

} // namespace

void CardRebuild::reset()
{
    image_.clear();
    table_.clear();
    imageBlocks_.clear();
    tableBlocks_.clear();
}

// Flags and bytes grow together, so bytes holds 256 for each flag. The block index counts from 0,
// and the caller must pass a full frame: 9 header bytes plus 256 data bytes use up its 265.
void CardRebuild::put(std::vector<std::uint8_t>& bytes, std::vector<bool>& have, std::size_t blocks,
                      std::size_t block, const QByteArray& frame)
{
    // The announced size grows the buffer; a larger announcement than an
    // earlier frame's keeps what arrived.
    if (have.size() < blocks) {
        have.resize(blocks, false);
        bytes.resize(blocks * kBlock, 0);
    }
    if (block >= have.size())
        return;
    std::copy(frame.begin() + 9, frame.begin() + 9 + static_cast<qsizetype>(kBlock),
              bytes.begin() + static_cast<std::ptrdiff_t>(block * kBlock));
    have[block] = true;
}

void CardRebuild::apply(const QByteArray& frame)
{
    if (frame.size() != kFrame)
        return;
    switch (at(frame, 2)) {
    case 79:
        reset();
        break;
    case 10: {
        // For page 2 of 3, block 5, this announces 48 blocks and fills index 16 + 4 = 20, byte
        // offset 5120.
        const std::size_t pages = static_cast<std::size_t>(at(frame, 4)) * 256 + at(frame, 5);
        const std::size_t page = static_cast<std::size_t>(at(frame, 6)) * 256 + at(frame, 7);
        const std::size_t block = at(frame, 8);
        // Page and block count from 1; a zero would wrap round in the unsigned subtraction below.
        if (page < 1 || block < 1 || block > kBlocksPerPage)
            return;
        put(image_, imageBlocks_, pages * kBlocksPerPage, (page - 1) * kBlocksPerPage + (block - 1), frame);
        break;
    }
    case 8: {
        const std::size_t count = at(frame, 4);
        const std::size_t n = at(frame, 5);
        if (n < 1)
            return;
        put(table_, tableBlocks_, count, n - 1, frame);
        break;
    }
    default:
        break;
    }
}

int CardRebuild::missingImageBlocks() const
{
    return static_cast<int>(std::count(imageBlocks_.begin(), imageBlocks_.end(), false));
}

int CardRebuild::firstMissingImageBlock() const
{
    const auto it = std::find(imageBlocks_.begin(), imageBlocks_.end(), false);
    return it == imageBlocks_.end() ? -1 : static_cast<int>(it - imageBlocks_.begin());
}

int CardRebuild::missingTableFrames() const
{
    return static_cast<int>(std::count(tableBlocks_.begin(), tableBlocks_.end(), false));
}

// With no frames received both missing counts are 0, so the empty checks keep a fresh rebuild from
// passing as complete.
bool CardRebuild::complete() const
{
    return !imageBlocks_.empty() && !tableBlocks_.empty() && missingImageBlocks() == 0 && missingTableFrames() == 0;
}

ReceivedDownload receivedDownload(const SimCard& sim, int card)
{
    ReceivedDownload r;
    QByteArray last;
    for (const LoggedFrame& f : sim.log()) {
        if (f.kind != LoggedFrame::Kind::Classic)
            continue;
        ++r.copies;
        if (std::find(f.seenBy.begin(), f.seenBy.end(), card) == f.seenBy.end())
            continue;
        // A UDP log entry has 13 bytes in front of the classic frame.
        const QByteArray frame = f.via == LoggedFrame::Via::Udp ? f.raw.mid(13) : f.raw;
        // Only neighbours are compared, so equal frames with a different one between them are both
        // kept.
        if (frame == last)
            continue;   // another copy of the frame it has
        last = frame;
        r.frames.push_back(frame);
        r.rebuild.apply(frame);
    }
    return r;
}

} // namespace qm::test
