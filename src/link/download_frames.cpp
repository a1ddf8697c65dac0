/*
 * Builds the 265-byte frames that carry a flash image and a program table to a card. A page or
 * table frame is a 9-byte header and 256 payload bytes that putPayload cuts from the source,
 * sealed once both are in place. writeDownloadFrameSequence joins them in sending order, reusing
 * one frame buffer; the functions that return vectors wrap the in-place ones. Pages, blocks and
 * table frames count from 1, so offsets use the number less one.
 */
#include "link/download_frames.h"

#include <algorithm>

namespace qm::link {
namespace {

// The cast to unsigned gives a negative value a defined low byte too: -1 becomes 0xFF, and 256
// becomes 0.
std::uint8_t low8(std::int64_t v)
{
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFFu);
}

std::vector<std::uint8_t> bytesOf(const ClassicFrame& f)
{
    return {f.begin(), f.end()};
}

// The 256 payload bytes from `from` on; bytes outside the source are 0.
void putPayload(ClassicFrame& f, const std::vector<std::uint8_t>& source, std::int64_t from)
{
    std::fill(f.begin() + 9, f.begin() + 9 + static_cast<std::ptrdiff_t>(kDownloadPayload), std::uint8_t{0});
    const std::int64_t size = static_cast<std::int64_t>(source.size());
    // Both ends are clamped to the source, so a range wholly outside it copies nothing. With 5000
    // source bytes and from = 4864, bytes 4864 to 4999 are copied (136) and the last 120 payload
    // bytes stay 0.
    const std::int64_t begin = std::clamp<std::int64_t>(from, 0, size);
    const std::int64_t end = std::clamp<std::int64_t>(from + static_cast<std::int64_t>(kDownloadPayload), 0, size);
    if (begin < end)
        std::copy(source.begin() + begin, source.begin() + end, f.begin() + 9 + (begin - from));
}

} // namespace

std::vector<std::uint8_t> dataPageFrame(int cardAddress, int pages, int page, int block,
                                        const std::vector<std::uint8_t>& image)
{
    ClassicFrame f{};
    fillDataPageFrame(f, cardAddress, pages, page, block, image);
    return bytesOf(f);
}

void fillDataPageFrame(ClassicFrame& f, int cardAddress, int pages, int page, int block,
                       const std::vector<std::uint8_t>& image)
{
    // Clears what a reused frame held before; byte 3 gets no value of its own below and relies on
    // this.
    f.fill(0);
    f[0] = low8(std::int64_t{cardAddress} + 1);
    f[1] = 0xFC;
    f[2] = kSubDataPage;
    // Page count and page number go high byte first: 300 is sent as 1, 44.
    f[4] = low8(std::int64_t{pages} >> 8);
    f[5] = low8(pages);
    f[6] = low8(std::int64_t{page} >> 8);
    f[7] = low8(page);
    f[8] = low8(block);
    // Page 2, block 3 starts at 4096 + 2 * 256 = 4608. The sum is done in 64 bits so that a large
    // page number can't overflow int.
    const std::int64_t from = (std::int64_t{page} - 1) * static_cast<std::int64_t>(kDownloadPageBytes) +
                              (std::int64_t{block} - 1) * static_cast<std::int64_t>(kDownloadPayload);
    putPayload(f, image, from);
    sealClassicFrame(f);
}

namespace {

void fillProgramTableFrame(ClassicFrame& f, int cardAddress, int frameCount, int frame,
                           const std::vector<std::uint8_t>& table)
{
    f.fill(0);
    f[0] = low8(std::int64_t{cardAddress} + 1);
    f[1] = 0xFC;
    f[2] = kSubProgramTable;
    f[4] = low8(frameCount);
    f[5] = low8(frame);
    // Place within a run of 16 (1 to 16), followed by the run's number from 0: frame 16 gives 16
    // and 0, frame 17 gives 1 and 1.
    f[6] = low8(frame % 16 == 0 ? 16 : frame % 16);
    f[7] = low8((std::int64_t{frame} - 1) / 16);
    f[8] = 0xFE;
    putPayload(f, table, (std::int64_t{frame} - 1) * static_cast<std::int64_t>(kDownloadPayload));
    sealClassicFrame(f);
}

} // namespace

std::vector<std::uint8_t> programTableFrame(int cardAddress, int frameCount, int frame,
                                            const std::vector<std::uint8_t>& table)
{
    ClassicFrame f{};
    fillProgramTableFrame(f, cardAddress, frameCount, frame, table);
    return bytesOf(f);
}

std::vector<std::uint8_t> downloadFrameSequence(const TxianshipingProp& screen, const std::vector<std::uint8_t>& image,
                                                const std::vector<std::uint8_t>& table, std::int32_t uiLanguage)
{
    std::vector<std::uint8_t> frames;
    writeDownloadFrameSequence(frames, screen, image, table, uiLanguage);
    return frames;
}

// `frames` must not be the vector passed as `image` or `table`: it is cleared before their bytes
// are read.
void writeDownloadFrameSequence(std::vector<std::uint8_t>& frames, const TxianshipingProp& screen,
                                const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& table,
                                std::int32_t uiLanguage)
{
    // A negative page count is taken as none; the start frame and the table frames are still
    // written.
    const int pages = std::max(0, screen.DataPages);
    const int tableFrames = static_cast<int>(table.size() / kDownloadPayload);
    frames.clear();
    // The exact final size, so the appends below never reallocate: 100 pages and 3 table frames
    // make 1604 frames, 425060 bytes.
    frames.reserve(kClassicFrameSize *
                   (1 + static_cast<std::size_t>(pages) * kFramesPerPage + static_cast<std::size_t>(tableFrames)));
    const auto add = [&frames](const ClassicFrame& f) { frames.insert(frames.end(), f.begin(), f.end()); };
    add(buildParameterFrame(screen, kSubDownloadStart, uiLanguage));
    ClassicFrame f{};
    for (int p = 1; p <= pages; ++p)
        for (int b = 1; b <= kFramesPerPage; ++b) {
            fillDataPageFrame(f, screen.CardAddress, pages, p, b, image);
            add(f);
        }
    for (int n = 1; n <= tableFrames; ++n) {
        fillProgramTableFrame(f, screen.CardAddress, tableFrames, n, table);
        add(f);
    }
}

ClassicDownloadFrames downloadFrames(const GeneratedDownload& g)
{
    ClassicDownloadFrames d;
    d.frames = g.frames;
    // The image holds exactly the data pages the generation counted.
    d.dataFrames = static_cast<int>(g.image.size() / kDownloadPageBytes) * kFramesPerPage;
    d.tableFrames = static_cast<int>(g.table.size() / kDownloadPayload);
    return d;
}

} // namespace qm::link
