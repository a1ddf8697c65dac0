// Feeds arbitrary bytes to the video decoder: open from memory, report the
// streams, decode a few frames, copy them out, step back and seek.
#include "platform/gui/video_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The program's own limits.
    qm::video::Decoder decoder;
    std::string error;
    if (!decoder.openBytes({data, size}, &error))
        return 0;
    for (int i = 0; i < decoder.streamCount(); ++i)
        (void)decoder.stream(i);
    (void)decoder.durationUs();
    (void)decoder.firstVideo();
    QImage frame;
    for (int i = 0; i < 6 && decoder.decodeNext(); ++i) {
        (void)decoder.lastTimestampUs();
        decoder.copyFrame(&frame);
        decoder.copyFrame(&frame, QSize(16, 8));
    }
    decoder.decodePrev();
    if (decoder.seek(0, qm::video::SeekFlag::None))
        decoder.decodeNext();
    return 0;
}
