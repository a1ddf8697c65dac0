// Every frame of a video written as a 64 x 32 frame file of an area, as a
// video area of that size is prepared: decode, scale to the area (nearest
// neighbour), write the work bitmap. Beside it, ffmpeg doing the same work
// on the same clip: "ffmpeg -i CLIP -vf scale=64:32:flags=neighbor -f image2
// OUT/%d.bmp" (24-bit BMP files, one a frame). Both run as child processes
// (each pays for starting a process), taking turns going first; the verdict
// is the median of the runs' ratios, at most half of ffmpeg's time.
//
// Usage: bench_video_frames [runs [CLIP]]   (default 7 runs; without a clip,
//                                            a 10 s 25 fps 320 x 240 test
//                                            pattern is made with ffmpeg)
//        bench_video_frames frames CLIP OUTPUT_FOLDER   one pass, in this
//                                            process (for the child, and for
//                                            timing from outside)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>


#include <QImage>
#include <QTemporaryDir>

#include "canvas/strip_reset.h"
#include "platform/gui/video_decoder.h"
#include "platform/work_bitmaps.h"
#include "child_process.h"
#include "verdict.h"

namespace fs = std::filesystem;

namespace {

using qm::bench::median;

// Every frame of the clip into the folder; the frame count, 0 on failure.
int framesOf(const fs::path& clip, const fs::path& out)
{
    std::error_code ec;
    fs::create_directories(out, ec);
    qm::video::Decoder decoder;
    std::string error;
    if (!decoder.open(clip, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 0;
    }
    QImage frame;
    int frames = 0;
    while (decoder.decodeNext()) {
        if (!decoder.copyFrame(&frame, QSize(64, 32))
            || !qm::saveWorkBitmap(out / qm::workbmp::areaFrame(0, 1, 1, frames), frame, &error)) {
            std::fprintf(stderr, "frame %d: %s\n", frames, error.c_str());
            return 0;
        }
        ++frames;
    }
    return frames;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "frames") {
        const int frames = framesOf(argv[2], argv[3]);
        std::printf("frames %d\n", frames);
        return frames > 0 ? 0 : 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path root = scratch.path().toStdString();
    const fs::path clip = argc > 2 ? fs::path(argv[2]) : root / "clip.avi";
    if (argc <= 2) {
        const std::string make = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=duration=10:size=320x240:rate=25 "
                                 "-c:v mpeg4 '" + clip.string() + "'";
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "ffmpeg could not make the clip\n");
            return 1;
        }
    }
    const fs::path ours = root / "ours", theirs = root / "ffmpeg";
    fs::create_directories(theirs);
    const int frames = framesOf(clip, ours);   // also warms the files and the decoder's libraries
    if (frames == 0)
        return 1;
    // A pass's wall time; negative when it failed.
    const auto timed = [](const qm::bench::ChildRun& run) { return run.ok ? run.ms : -1.0; };
    const auto oursOnce = [&] {
        return timed(qm::bench::runChild({"/proc/self/exe", "frames", clip.string(), ours.string()}, true));
    };
    const auto ffmpegOnce = [&] {
        return timed(qm::bench::runChild({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", clip.string(), "-vf",
                                          "scale=64:32:flags=neighbor", "-f", "image2",
                                          (theirs / "%d.bmp").string()},
                                         true));
    };
    if (ffmpegOnce() < 0) {
        std::printf("ffmpeg failed or is missing: no comparison\n");
        return 1;
    }
    std::vector<double> ourMs, theirMs, ratios;
    for (int run = 0; run < runs; ++run) {
        double a = 0, b = 0;
        if (run % 2 == 0) {
            a = oursOnce();
            b = ffmpegOnce();
        } else {
            b = ffmpegOnce();
            a = oursOnce();
        }
        if (a < 0 || b < 0) {
            std::printf("a pass failed\n");
            return 1;
        }
        ourMs.push_back(a);
        theirMs.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("%d frames of a 320 x 240 clip into 64 x 32 frame files, medians of %d runs:\n", frames, runs);
    std::printf("  ours, a whole process: %.1f ms (%.3f ms a frame)\n", median(ourMs), median(ourMs) / frames);
    std::printf("  ffmpeg -vf scale=64:32:flags=neighbor -f image2, a whole process: %.1f ms\n", median(theirMs));
    qm::bench::Verdicts verdicts;
    verdicts.medianRatio("a video's frames as frame files against ffmpeg", ratios, 0.5);
    return verdicts.finish();
}
