// Feeds arbitrary bytes to the BMP reader.
#include "platform/gui/bmp.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const QImage image = qm::bmp::decode({data, size}, &error);
    if (!image.isNull()) {
        // What was read must encode again.
        std::string bytes;
        qm::bmp::encode24(image, &bytes, &error);
    }
    return 0;
}
