#pragma once
// Conversion of an AVI file into the frame files of an animation area and an
// endlessly looping animated GIF, without a window. Every frame of the first
// video stream is reduced to the 216 web-safe colours (six levels a
// component, Floyd-Steinberg dithering), written as the area's frame file k
// (k = 0, 1, ... in decoding order) and appended to the GIF with the delay of
// one frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <QImage>

namespace qm::avi {

// The time of one frame in hundredths of a second for an AVI stream of
// `scale` time units per frame and `rate` units per second: MulDiv(scale,
// 100, rate), or scale div 100 when the rate is 0.
int gifDelay(int scale, int rate);

// The picture reduced to the web-safe colours (0, 51, 102, 153, 204, 255 in
// each component) with Floyd-Steinberg error diffusion. Format_RGB32.
QImage reduceToWebSafe(const QImage& image);

// Where the frames go. The numbers are taken when the conversion starts, so
// an area chosen meanwhile does not receive them.
struct Target {
    std::filesystem::path workDir;
    std::filesystem::path browseDir; // empty: no copy for the preview
    int screenIndex = 0;             // screen number - 1
    int program = 1;
    int area = 1;
};

struct Result {
    bool ok = false;
    std::string error;             // the step's message when !ok
    std::int64_t streamLength = 0; // frames the stream header states
    int framesWritten = 0;         // frame files written, also after a failure
    int delayCs = 0;
    std::string gif;               // the animated GIF's bytes when ok
};

// Called after frame k was written, with the colour-reduced frame.
using Progress = std::function<void(int k, const QImage& frame)>;
// Called once the stream is open, before the first frame, with the length
// its header states and the delay of one frame.
using Started = std::function<void(std::int64_t streamLength, int delayCs)>;

// Messages of the steps that can fail.
inline constexpr char kOpenFileFailed[] = "Failed to open AVI file";
inline constexpr char kOpenStreamFailed[] = "Failed to open AVI stream";
inline constexpr char kDecompressFailed[] = "Failed to decompress AVI frame";

Result convert(const std::filesystem::path& file, const Target& target, const Progress& progress = {},
               const Started& started = {});

} // namespace qm::avi
