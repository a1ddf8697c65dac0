#pragma once
// The frames of a download to the older families, built from a generated
// image and program table: the download-start frame, 16 data frames per
// 4096-byte page, then the program-table frames. Pure byte work: no window,
// no port.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/classic_frames.h"
#include "link/classic_senders.h"
#include "link/generated_download.h"
#include "model/records.h"

namespace qm::link {

inline constexpr std::size_t kDownloadPageBytes = 4096;   // one flash page
inline constexpr std::size_t kDownloadPayload = 256;      // data bytes of a page or table frame
inline constexpr int kFramesPerPage = static_cast<int>(kDownloadPageBytes / kDownloadPayload);

// Data frame `block` (1..16) of page `page` (1..pages); payload bytes past
// the end of the image are 0.
std::vector<std::uint8_t> dataPageFrame(int cardAddress, int pages, int page, int block,
                                        const std::vector<std::uint8_t>& image);
// The same frame built in place (the USB writer makes thousands of them).
void fillDataPageFrame(ClassicFrame& frame, int cardAddress, int pages, int page, int block,
                       const std::vector<std::uint8_t>& image);
// Program-table frame `frame` (1..frameCount).
std::vector<std::uint8_t> programTableFrame(int cardAddress, int frameCount, int frame,
                                            const std::vector<std::uint8_t>& table);

// Every frame of the download of `screen` in sending order (265 bytes each):
// the download-start frame, screen.DataPages pages of data frames, then one
// table frame per 256 bytes of the table.
std::vector<std::uint8_t> downloadFrameSequence(const TxianshipingProp& screen, const std::vector<std::uint8_t>& image,
                                                const std::vector<std::uint8_t>& table, std::int32_t uiLanguage);
// The same frames written over `frames`, which keeps its capacity: a download
// after another one builds its 1.8 MB of frames in memory already touched.
// Every byte of the result is written here; nothing of what `frames` held
// before remains.
void writeDownloadFrameSequence(std::vector<std::uint8_t>& frames, const TxianshipingProp& screen,
                                const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& table,
                                std::int32_t uiLanguage);

// The generated download as the sending loop takes it.
ClassicDownloadFrames downloadFrames(const GeneratedDownload& g);

} // namespace qm::link
