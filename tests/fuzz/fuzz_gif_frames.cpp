// Feeds arbitrary bytes to the frame-by-frame GIF reader, at the limits the
// program reads with. Its only memory bound is the size of one screen, so
// inputs with many frames get through here that the whole-animation reader
// refuses. Large inputs (many frames, the largest screen) are timed and
// measured by bench_hostile_media.
#include "platform/gui/gif.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qm::gif::ReadLimits limits;
    std::int32_t expected = 0;
    std::string error;
    qm::gif::decodeFrames(
        {data, size},
        [&expected](const QImage& screen, const qm::gif::FrameInfo& info, std::string*) {
            // Frames arrive in order, each one the whole screen.
            if (info.index != expected++ || info.index >= info.count || screen.isNull())
                __builtin_trap();
            return true;
        },
        &error, limits);
    return 0;
}
