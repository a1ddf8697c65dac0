#pragma once
// A video file read frame by frame through FFmpeg (libavformat, libavcodec,
// libswscale): what the media viewers and the AVI conversion need to know of
// a file (size, duration, streams, the first video stream's rate and size),
// seeking, stepping one frame forward or back, and the frame last decoded
// as a QImage. Every failure is returned; nothing here exits or throws.
//
// Times are microseconds counted from the start of the file (the container's
// start time is taken off), so the first frame of a file is near 0 whatever
// the container's own clock says.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include <QImage>
#include <QSize>

namespace qm::video {

// The no-value mark of a duration or timestamp: the most negative 64-bit value.
inline constexpr std::int64_t kNoValue = static_cast<std::int64_t>(0x8000000000000000ULL);

enum class SeekFlag {
    None,     // the key frame at or before the target
    Backward, // the key frame before the target, searched from the index backward
    Any,      // any frame, not only key frames
};

struct StreamInfo {
    bool isVideo = false;
    int rateNum = 0; // frames per second as a fraction; 0/0 when unknown
    int rateDen = 0;
    int width = 0;
    int height = 0;
    std::int64_t durationUs = 0; // 0 when the stream does not say
    std::int64_t frames = 0;     // frame count the container states, 0 when it does not
};

// What a decoder refuses to take on.
struct Limits {
    int maxSide = 16384; // widest and tallest picture
    // The largest picture, as the largest frame the program shows (the
    // widest screen by the highest, 16384 x 2048): a file declaring more (a
    // GIF's logical screen of 16384 x 12288 takes 768 MB a frame, several of
    // them while the stream is probed) is refused before it is decoded.
    std::int64_t maxPixels = std::int64_t{16384} * 2048;
    // The longest one open, seek or step may take: past it FFmpeg is told to
    // give up wherever it waits or loops, so no file can hold the caller for
    // ever. Generous: a sound file never comes near it.
    std::chrono::milliseconds deadline{60000};
};

// How much work the decoder did since the file was opened; tests and the
// benchmark read it.
struct Counters {
    int seeks = 0;         // seek() calls that reached the demuxer
    int nextDecodes = 0;   // successful decodeNext()
    int prevDecodes = 0;   // successful decodePrev()
    long framesDecoded = 0; // frames the codec produced, including those skipped while searching
};

class Decoder {
public:
    explicit Decoder(const Limits& limits = {});
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Opens a file (closing any previous one). On failure the decoder is
    // closed and *error says why. Only a regular file is opened (a FIFO or a
    // device could block for ever), and only a container that holds its own
    // pictures: playlists and lists naming other files (HLS, DASH, concat
    // and their kin) are refused, and no other file is opened on a
    // container's behalf.
    bool open(const std::filesystem::path& path, std::string* error);
    // The same over bytes held in memory (copied).
    bool openBytes(std::span<const std::uint8_t> bytes, std::string* error);
    void close();
    bool isOpen() const;

    std::int64_t fileSize() const;      // bytes
    std::int64_t durationUs() const;    // kNoValue when the container does not say
    std::string formatName() const;     // the container's short name ("avi", "mov,mp4,...")
    int streamCount() const;
    StreamInfo stream(int index) const; // an empty record outside 0..streamCount()-1
    int videoStreamCount() const;
    bool hasVideo() const;
    StreamInfo firstVideo() const;      // an empty record when there is no video stream
    // Time units of the first video stream as scale / rate (seconds per
    // unit as a fraction); for an AVI stream this is one frame.
    int timeBaseNum() const;
    int timeBaseDen() const;

    // The frames the first video stream really holds: its packets counted
    // from the current position to the end of the file, none decoded, so a
    // header claiming hours of frames costs what the file holds. Counting
    // stops once `atMost` is passed (returning atMost + 1). The decoder is
    // left at the end of the file: seek, or open again, to decode. -1 when
    // there is no video stream.
    std::int64_t countFrames(std::int64_t atMost);

    bool seek(std::int64_t targetUs, SeekFlag flag);
    bool decodeNext();
    bool decodePrev();
    // Timestamp of the frame last decoded, kNoValue when there is none.
    std::int64_t lastTimestampUs() const;
    // The frame last decoded as Format_RGB32, at its own size or, when size
    // is given, scaled to it by nearest neighbour. False when no frame is held.
    bool copyFrame(QImage* out, QSize size = {}) const;

    const Counters& counters() const;
    // Why decoding stopped before the end of the stream: a frame larger
    // than the limits (as decoded, or as the codec refused it). Empty when
    // it reached the end. Kept until the file is closed.
    const std::string& stopReason() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qm::video
