// Feeds arbitrary bytes to the JPEG decoder (libjpeg behind our error manager).
#include "platform/gui/jpeg.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The program's own limits.
    const qm::jpeg::DecodeLimits limits;
    std::string error;
    qm::jpeg::decode({data, size}, &error, limits);
    return 0;
}
