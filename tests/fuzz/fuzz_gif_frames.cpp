// Feeds arbitrary bytes to the frame-by-frame GIF reader, at the limits the
// program reads with: at the size an area shows the frames (how generation
// reads them, whatever screen the file declares), and whole when the
// declared screen is small enough to hold cheaply. Its only memory bound is
// the output, so inputs with many frames get through here that the
// whole-animation reader refuses. Large inputs (many frames, the largest
// screen) are timed and measured by bench_hostile_media.
#include "platform/gui/gif.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void readAll(std::span<const std::uint8_t> data, const std::function<qm::gif::Sampling(QSize)>& sampling, QSize want)
{
    std::int32_t expected = 0;
    std::string error;
    qm::gif::decodeFramesSampled(
        data, sampling,
        [&](const QImage& frame, const qm::gif::FrameInfo& info, std::string*) {
            // Frames arrive in order, each one the size asked for.
            if (info.index != expected++ || info.index >= info.count || frame.isNull()
                || (want.isValid() && frame.size() != want))
                __builtin_trap();
            return true;
        },
        &error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes{data, size};
    const QSize area(64, 32);
    readAll(bytes, [area](QSize screen) { return qm::gif::stretchedScreen(screen, area); }, area);

    qm::gif::Outline outline;
    std::string error;
    if (qm::gif::outline(bytes, &outline, &error) && std::int64_t{outline.width} * outline.height <= (1 << 20))
        readAll(bytes, [](QSize screen) { return qm::gif::wholeScreen(screen); }, QSize(outline.width, outline.height));
    return 0;
}
