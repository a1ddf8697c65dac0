// Feeds arbitrary bytes to the GIF reader (frames composed through giflib).
#include "platform/gui/gif.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The program's own limits: a smaller one would hide what only the
    // program's allows.
    const qm::gif::ReadLimits limits;
    qm::gif::Animation animation;
    std::string error;
    qm::gif::decode({data, size}, &animation, &error, limits);
    return 0;
}
