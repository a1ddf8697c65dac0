// Splitting an animated GIF into BMP frame files, as an animation import
// does while device data is generated (every frame written).
//
// Usage:
//   bench_gif_split [runs]                   100 frames of 128 x 64, split
//                                            runs times (default 9), each
//                                            beside the floor (the previous
//                                            frames deleted, the frames
//                                            decoded, encoded as BMP and each
//                                            written with one plain write:
//                                            the least a split does), the two
//                                            taking turns going first; the
//                                            median of the runs' ratios at
//                                            most 1.2. Also printed: the
//                                            frames decoded and encoded in
//                                            memory only, and the former
//                                            writer (each frame written
//                                            aside, flushed and renamed)
//   bench_gif_split make OUT FRAMES W H      writes a test animation of
//                                            FRAMES frames of W x H, one
//                                            frame in memory at a time
//   bench_gif_split split IN FOLDER [last]   one split of IN into FOLDER
//                                            (for timing and peak memory of
//                                            the whole process from outside)
//   bench_gif_split area IN FOLDER W H RULE  one split of IN into FOLDER at
//                                            W x H ("qt": the older series'
//                                            scaling, "canvas": series 1's)
//
// The default run also splits 400 frames of 512 x 512 into a 64 x 32 area
// (series 0 and 1), each in a child process, beside ImageMagick's
// "convert IN -coalesce -resize 64x32! out%d.bmp" in the same run (over the
// same frames in four files, which its resource policy needs): at most
// 0.25 of ImageMagick's time and under 200 MB of peak memory, or it fails.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


#include <QImage>
#include <QTemporaryDir>

#include "child_process.h"
#include "verdict.h"

#include "clockmedia/media_frames.h"
#include "platform/gui/bmp.h"
#include "platform/gui/file_bytes.h"
#include "platform/gui/gif.h"

namespace {

using qm::bench::median;

namespace fs = std::filesystem;

// Frame f of the test animation: blocks of 256 colours that move a little
// from frame to frame, so every frame differs and compresses as real ones do.
QImage testFrame(int f, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((((x + f) >> 3) & 7) * 36, (((y + f / 2) >> 3) & 7) * 36, (f & 3) * 85);
    }
    return image;
}

// Each frame is encoded alone with its own colour table and its blocks are
// appended, so a long animation never has to be held in memory.
bool makeAnimation(const fs::path& out, int frames, int w, int h, int firstFrame = 0)
{
    // An animation of one frame with a local table: 13 bytes of header, the
    // 19-byte loop extension, the frame's blocks, the trailer.
    constexpr std::size_t kHeader = 13 + 19;
    std::ofstream file(out, std::ios::binary);
    for (int f = 0; f < frames; ++f) {
        std::string bytes;
        std::string error;
        if (!qm::gif::encode({{testFrame(firstFrame + f, w, h), 1}}, qm::gif::PaletteMode::Local, &bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        if (f == 0)
            file.write(bytes.data(), kHeader);
        file.write(bytes.data() + kHeader, static_cast<std::streamsize>(bytes.size() - kHeader - 1));
    }
    file.put('\x3B');
    return static_cast<bool>(file);
}

double splitOnce(const fs::path& gif, const fs::path& folder, qm::media::SplitMode mode, std::int32_t* frames)
{
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    *frames = qm::media::SplitPictureFrames(gif, folder, qm::media::FrameFileRule::forArea(0, 1, 1), mode, &error);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (*frames == 0)
        std::fprintf(stderr, "split failed: %s\n", error.c_str());
    return took.count();
}

// The same frames decoded and encoded as BMP; each file written by
// `write` (none for the floor).
template <class Write>
double decodeAndEncode(const fs::path& gif, const fs::path& folder, Write write)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!qm::readFileBytes(gif, &bytes, &why))
        std::fprintf(stderr, "%s\n", why.c_str());
    const auto rule = qm::media::FrameFileRule::forArea(0, 1, 1);
    qm::gif::decodeFrames(
        bytes,
        [&](const QImage& screen, const qm::gif::FrameInfo& info, std::string* reason) {
            return write(folder / rule.name(info.index), screen, reason);
        },
        &why);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// 400 frames of 512 x 512 into a 64 x 32 area, ours against ImageMagick.
bool largeFramesIntoASmallArea(const fs::path& root, qm::bench::Verdicts& verdicts)
{
    const fs::path gif = root / "large.gif";
    if (!makeAnimation(gif, 400, 512, 512))
        return false;
    std::printf("\n400 frames of 512 x 512 (%.1f MB) into a 64 x 32 area:\n",
                static_cast<double>(fs::file_size(gif)) / 1048576.0);
    // ImageMagick's resource policy caps its pixel cache (1 GiB of disk on
    // Debian), which 400 coalesced frames of 512 x 512 pass: it converts the
    // same frames as four files of 100, made beforehand, one after the
    // other. Its frames are whole and opaque, so coalescing them in parts
    // gives the same pictures.
    const fs::path im = root / "imagemagick";
    fs::create_directories(im);
    qm::bench::ChildRun theirs{true, 0, 0};
    for (int part = 0; part < 4 && theirs.ok; ++part) {
        const fs::path piece = root / ("part" + std::to_string(part) + ".gif");
        if (!makeAnimation(piece, 100, 512, 512, part * 100))
            return false;
        const qm::bench::ChildRun run =
            qm::bench::runChild({"convert", piece.string(), "-coalesce", "-resize", "64x32!", "-scene",
                                 std::to_string(part * 100), (im / "out%d.bmp").string()},
                                false);
        theirs.ok = run.ok;
        theirs.ms += run.ms;
        theirs.megabytes = std::max(theirs.megabytes, run.megabytes);
    }
    if (!theirs.ok) {
        std::printf("  ImageMagick's convert failed or is missing: no comparison\n");
        return false;
    }
    std::printf("  ImageMagick convert -coalesce -resize 64x32!, four parts of 100: %.2f s, peak %.0f MB\n",
                theirs.ms / 1000, theirs.megabytes);
    bool ok = true;
    for (const auto& [series, rule] : {std::pair{"series 0", "qt"}, std::pair{"series 1", "canvas"}}) {
        const fs::path folder = root / rule;
        fs::create_directories(folder);
        const qm::bench::ChildRun ours =
            qm::bench::runChild({"/proc/self/exe", "area", gif.string(), folder.string(), "64", "32", rule}, false);
        if (!ours.ok) {
            std::printf("  %s: the split failed\n", series);
            ok = false;
            continue;
        }
        std::printf("  ours, %s: %.2f s, peak %.0f MB\n", series, ours.ms / 1000, ours.megabytes);
        const std::string what = std::string(series) + ": time / ImageMagick's";
        verdicts.ratio(what.c_str(), ours.ms / theirs.ms, 0.25);
        const std::string memory = std::string(series) + ": peak memory";
        verdicts.bound(memory.c_str(), ours.megabytes, 200, " MB");
    }
    return ok;
}


} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && argc == 6)
        return makeAnimation(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])) ? 0 : 1;
    if (command == "split" && (argc == 4 || argc == 5)) {
        const auto mode = argc == 5 && std::string(argv[4]) == "last" ? qm::media::SplitMode::LastOnly
                                                                      : qm::media::SplitMode::AllFrames;
        fs::create_directories(argv[3]);
        std::int32_t frames = 0;
        const double ms = splitOnce(argv[2], argv[3], mode, &frames);
        std::printf("%d frames split in %.1f ms\n", frames, ms);
        return frames > 0 ? 0 : 1;
    }

    if (command == "area" && argc == 7) {
        fs::create_directories(argv[3]);
        qm::media::SplitOptions options;
        options.size = {QSize(std::atoi(argv[4]), std::atoi(argv[5])),
                        std::string(argv[6]) == "qt" ? qm::media::StretchRule::QtFast : qm::media::StretchRule::Canvas};
        std::string error;
        const std::int32_t frames =
            qm::media::SplitPictureFrames(argv[2], argv[3], qm::media::FrameFileRule::forArea(0, 1, 1), options, &error);
        if (frames == 0)
            std::fprintf(stderr, "split failed: %s\n", error.c_str());
        return frames > 0 ? 0 : 1;
    }

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path root = dir.path().toStdString();
    const fs::path gif = root / "anim.gif";
    if (!makeAnimation(gif, 100, 128, 64))
        return 1;
    fs::create_directories(root / "work");
    fs::create_directories(root / "aside");
    fs::create_directories(root / "plain");
    std::vector<double> times, floor, memory, aside, ratios;
    std::int32_t frames = 0;
    std::string sink;
    // The floor: the previous frames deleted, the frames decoded, encoded
    // and each written with one plain write.
    const auto plainSplit = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& e : fs::directory_iterator(root / "plain"))
            fs::remove(e.path());
        const std::chrono::duration<double, std::milli> removing = std::chrono::steady_clock::now() - start;
        return removing.count()
               + decodeAndEncode(gif, root / "plain", [&sink](const fs::path& path, const QImage& image,
                                                               std::string* why) {
                     if (!qm::bmp::encode24(image, &sink, why))
                         return false;
                     std::FILE* f = std::fopen(path.c_str(), "wb");
                     const bool ok = f && std::fwrite(sink.data(), 1, sink.size(), f) == sink.size();
                     return (f && std::fclose(f) == 0) && ok;
                 });
    };
    // The split and its floor take turns going first; each run's ratio
    // compares the two on the same machine at the same time.
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            times.push_back(splitOnce(gif, root / "work", qm::media::SplitMode::AllFrames, &frames));
            floor.push_back(plainSplit());
        } else {
            floor.push_back(plainSplit());
            times.push_back(splitOnce(gif, root / "work", qm::media::SplitMode::AllFrames, &frames));
        }
        ratios.push_back(times.back() / floor.back());
        memory.push_back(decodeAndEncode(gif, root, [&sink](const fs::path&, const QImage& image, std::string* why) {
            return qm::bmp::encode24(image, &sink, why);
        }));
        aside.push_back(decodeAndEncode(gif, root / "aside", [](const fs::path& path, const QImage& image,
                                                                 std::string* why) {
            return qm::bmp::write24(path, image, why);
        }));
    }
    const double m = median(times), f = median(floor), a = median(aside), mem = median(memory);
    std::printf("split of %d frames of 128 x 64: median %.2f ms (%.3f ms a frame) over %d runs\n", frames, m,
                m / std::max(1, frames), runs);
    std::printf("floor (delete, decode, BMP encode, one plain write a frame): %.2f ms\n", f);
    std::printf("decode + BMP encode in memory only: %.2f ms\n", mem);
    std::printf("former writer (aside + fsync + rename per frame): %.2f ms   former / split %.2f\n", a, a / m);
    qm::bench::Verdicts verdicts;
    verdicts.medianRatio("split of 100 frames against its floor", ratios, 1.2);
    const bool large = largeFramesIntoASmallArea(root, verdicts);
    const int verdict = verdicts.finish();
    return frames > 0 && large ? verdict : 1;
}
