// Feeds arbitrary bytes to the JPEG decoder (libjpeg behind our error manager).
#include "platform/gui/jpeg.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::jpeg::DecodeLimits limits;
    limits.maxSide = 4096;
    limits.maxPixels = std::int64_t{1} << 22;
    std::string error;
    qm::jpeg::decode({data, size}, &error, limits);
    return 0;
}
