#pragma once
// The arithmetic of the video viewers, free of any window: the information
// labels, the frame count, fitting the frame track bar, and which decoder
// operation a move of the track bar needs. The viewer handlers gather the
// decoder's figures and the track bar's state, call these and show the
// result.

#include <cstdint>
#include <string>

namespace qm::video {
class Decoder;
}

namespace qm::movie {

// The rate assumed when a file's rate is unknown or a rate text is empty or
// not a positive number: 8 frames per second.
inline constexpr int kFallbackFps = 8;

// Longest range of the frame track bar.
inline constexpr int kTrackMaxCap = 32767;

struct Rate {
    int num = kFallbackFps;
    int den = 1;
};

// num / den when both are positive, else the fallback of 8 frames per second.
Rate effectiveRate(int num, int den);

// "25.00": the rate rounded to four significant digits, shown with two
// decimals (23.976 gives "23.98", 119.88 gives "119.90").
std::string rateText(int num, int den);

// File size followed by "MB": whole megabytes (1,048,576 bytes) from one
// megabyte up, hundredths of one below it ("0.06MB" for 63 KB, at least
// "0.01MB" for a file that is not empty).
std::string sizeText(std::int64_t bytes);

// Width, "×", height as GBK bytes ("320×240").
std::string pictureSizeText(int width, int height);

// Frames of a video: the stream's duration times the rate, rounded (halves to
// even), when the stream states a positive duration; else the file's when
// that is known (fileDurationUs is not the no-value mark); else 0. Durations
// in microseconds. The count is 32-bit and saturates rather than wrap.
std::int32_t frameCount(std::int64_t streamDurationUs, std::int64_t fileDurationUs, int rateNum, int rateDen);

// The track bar after fitting it to a frame count.
struct TrackFit {
    int max = 0;
    int frequency = 1;
    int pageSize = 2;
    int position = 0;
};

// Fits a track bar holding position of max to frameCount frames: the new
// maximum is the frame count capped at kTrackMaxCap (unchanged when the count
// is 0 or less), ticks every tenth, page size 2 below 10, 5 up to 99, a
// hundredth from 100, and the position keeps its relative place.
TrackFit fitTrackBar(int position, int max, std::int32_t frameCount);

// The track-bar position of a frame at timestamp positionUs of a video
// lasting durationUs: max times the share, rounded, never beyond max. 0 when
// the duration is not positive.
int trackPosition(int max, std::int64_t positionUs, std::int64_t durationUs);

// The timestamp to seek to for a track-bar position: its share of the
// duration, rounded; 0 when max is 0 or less.
std::int64_t seekTarget(int position, int max, std::int64_t durationUs);

// What a move of the track bar from lastPosition to position needs: one frame
// forward or back is decoded in sequence, anything else seeks.
enum class Step { Next, Prev, Seek };
Step stepFor(int position, int lastPosition);

// The play timer's interval in milliseconds for the rate text of the
// viewer: 1000 / rate rounded (halves to even); an empty or unusable text
// plays at the fallback rate. Never below 1.
int playIntervalMs(const std::string& rateText);

// Seeks the decoder to targetUs (the plain seek, else backward, else to any
// frame) and decodes up to the first frame at or after the target, or the
// first frame at all when the target is 0 or less. False, with nothing new to
// show, when all three seeks or the decoding fail.
bool seekFrame(video::Decoder& decoder, std::int64_t targetUs);

// Brings the decoder to the frame of a track-bar position reached from
// lastPosition (see stepFor and seekTarget). True when a frame was decoded.
bool moveToPosition(video::Decoder& decoder, int position, int lastPosition, int max, std::int64_t durationUs);

// True when a file name (GBK, Windows or native separators) ends in the
// extension ".gif" in any letter case: the viewers then show the frames of
// the GIF last split instead of a video.
bool namesGif(const std::string& fileName);

} // namespace qm::movie
