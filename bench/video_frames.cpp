// Every frame of a video written as a 64 x 32 frame file of an area, as a
// video area of that size is prepared: decode, scale to the area (nearest
// neighbour), write the work bitmap. Prints the frame count and the time of
// the whole loop and of one frame; no pass or fail.
//
// Usage: bench_video_frames [CLIP [OUTPUT_FOLDER]]
// Without a clip, a 10 s 25 fps 320 x 240 test pattern is made with ffmpeg.
// The same work done by ffmpeg itself, for comparison:
//   ffmpeg -i CLIP -vf scale=64:32 -f image2 OUTPUT_FOLDER/%d.bmp

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>
#include <QTemporaryDir>

#include "canvas/strip_reset.h"
#include "platform/gui/video_decoder.h"
#include "platform/work_bitmaps.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    fs::path clip = argc > 1 ? fs::path(argv[1]) : fs::path(scratch.path().toStdString()) / "clip.avi";
    const fs::path out = argc > 2 ? fs::path(argv[2]) : fs::path(scratch.path().toStdString()) / "frames";
    if (argc <= 1) {
        const std::string make = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=duration=10:size=320x240:rate=25 "
                                 "-c:v mpeg4 '" + clip.string() + "'";
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "ffmpeg could not make the clip\n");
            return 1;
        }
    }
    std::error_code ec;
    fs::create_directories(out, ec);

    const auto start = std::chrono::steady_clock::now();
    qm::video::Decoder decoder;
    std::string error;
    if (!decoder.open(clip, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    QImage frame;
    int frames = 0;
    while (decoder.decodeNext()) {
        if (!decoder.copyFrame(&frame, QSize(64, 32))
            || !qm::saveWorkBitmap(out / qm::workbmp::areaFrame(0, 1, 1, frames), frame, &error)) {
            std::fprintf(stderr, "frame %d: %s\n", frames, error.c_str());
            return 1;
        }
        ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames %d\nloop %.1f ms\nper frame %.3f ms\n", frames, ms, frames ? ms / frames : 0.0);
    return frames > 0 ? 0 : 1;
}
