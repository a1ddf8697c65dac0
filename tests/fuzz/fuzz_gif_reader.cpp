// Feeds arbitrary bytes to the GIF reader (frames composed through giflib).
#include "platform/gui/gif.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Smaller limits than the program's keep each run fast and small.
    qm::gif::ReadLimits limits;
    limits.maxSide = 4096;
    limits.maxTotalPixels = std::int64_t{1} << 22;
    qm::gif::Animation animation;
    std::string error;
    qm::gif::decode({data, size}, &animation, &error, limits);
    return 0;
}
