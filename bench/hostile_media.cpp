// Hostile media files against their bounds: each input is made here, run in
// a child process of its own (this program again, in a child mode), and its
// processor time and peak memory are printed against the bound it must stay
// under (processor time, so that a loaded machine does not miss a bound; the
// wall time is printed beside it, and a child that takes four times its
// bound in wall time, as a hang does, is killed and fails). Small files that declare huge content are where time and memory
// run away; fuzzing with small inputs never reaches them.
//
//   gif-1000x1024-series0   a GIF of 1,000 frames of 1024 x 1024 in an
//                           animation area of the older series: refused
//                           before a frame is written (split, it would be
//                           3 GB of frame files)
//   hls-fifo / concat-fifo  an animation area whose file is a playlist or a
//                           list naming a FIFO: refused without waiting for
//                           a writer that never comes
//   gif-16384-square        one frame of 16384 x 16384, the largest side
//                           the GIF reader takes, read whole frame by frame:
//                           refused up front (1 GB a screen, larger than any
//                           frame the program shows)
//   gif-16384-square-area   that file read as a 64 x 32 area reads it
//   gif-restore-rect        a screen of 16384 x 12288, then 4 frames of
//                           8192 x 8192 that restore the picture before
//                           them, read whole: refused up front
//   gif-restore-whole       that screen, then a frame over all of it that
//                           restores the picture before it: refused up front
//   gif-restore-rect-area   the file of gif-restore-rect read as a 64 x 32
//                           area reads it: only the area is held
//   gif-largest-shown       a screen of 16384 x 2048, the largest frame the
//                           program shows, then a frame over all of it that
//                           restores the picture before it, read whole: the
//                           most the reader holds (screen and copy, 256 MB)
//   gif-1px-16384-s1/s2     100 frames of one pixel on a declared screen of
//                           16384 x 16384, in an area of series 1 and of the
//                           newer family: frames written at the area's size
//   gif-1000x1024-s1        1,000 frames of 1024 x 1024 in a 64 x 32 area of
//                           series 1: it fits the card once the frames are
//                           the area's size (3 GB of frames at their own)
//   gif-400x512-s0/s1       400 frames of 512 x 512 in a 64 x 32 area
//   video-1000fps-s1/s2     a video of 60 s at 1,000 frames a second: more
//                           frames than series 1 holds, refused from its
//                           duration and rate before a frame is decoded; the
//                           newer family decodes all 60,000 real frames and
//                           writes only the last into the work folder
//   gif-65535x1px-s2        65,535 frames of one pixel in a 128 x 64 area of
//                           the newer family, its download generated as the
//                           window does (256 MB of data, left in the export
//                           file); "-sent": then sent packet by packet to a
//                           fake card, the sender holding a chunk of the file
//   video-5000-claims-36M-s2  5,000 real frames whose headers claim
//                           36,000,000, in a 256 x 128 area: the real frames
//                           only (78 MB of data); "-sent" as above
//   video-100-claims-36M-s2   100 real frames claiming 36,000,000
//   video-70000-claims-100-s2 70,000 real frames claiming 100: more than the
//                           newer family counts, refused from the stream,
//                           leaving nothing on the disk
//   slow input ...          GIFs on which the frame reader was once slow
//                           (kept with the fuzz inputs), read as an area
//                           reads them
//   scan-zero/-urandom/-fifo  a newer-family screen whose scan file is
//                           /dev/zero, /dev/urandom or a FIFO: refused at once
//   sound-2560M-sparse-s2   a newer-family program whose sound file is a
//                           sparse file of 2.5 GB: refused by its size, unread
//   project-text-claims-150M  a sparse project file of 200 MB whose one area
//                           text claims 150,000,000 bytes, loaded: refused
//                           at that text, before it is kept
//   project-name-claims-2G  a sparse project file of 3 GB whose screen name
//                           claims 2 GB: refused the same way
//
// Each input has a bound of processor time, of peak memory and of the disk
// its data folder takes afterwards.
//
// Exits non-zero when an input ends otherwise than expected or misses a bound.
//
// Usage: bench_hostile_media
//   (child modes: bench_hostile_media area SERIES FILE ROOT [W H] | gif FILE |
//    gif-area FILE | scan FILE ROOT | sound FILE ROOT | project FILE ROOT |
//    pn FILE ROOT W H generate|send)

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "clockmedia/media_frames.h"
#include "generate/generation.h"
#include "generate/pn_generation.h"
#include "link/fake_transport.h"
#include "link/link_session.h"
#include "link/pn_frames.h"
#include "link/pn_senders.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/file_bytes.h"
#include "platform/gui/gif.h"

#include "verdict.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Child exit codes.
constexpr int kGenerated = 0;
constexpr int kRefused = 3;
constexpr int kBroken = 4;

// ---- inputs -------------------------------------------------------------------

// A flat picture of one colour as a GIF frame with its own table.
QImage flatFrame(int w, int h)
{
    QImage image(w, h, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    image.setColorTable({qRgb(200, 90, 0)});
    image.fill(0);
    return image;
}

// Header (13 bytes, no global table) and loop extension (19 bytes) of a
// file written by the encoder; its frame's blocks follow, then the trailer.
constexpr std::size_t kGifHeader = 13 + 19;

// A file of one flat frame of w x h as the encoder writes it.
bool encodeFlat(int w, int h, std::string* bytes)
{
    std::string error;
    if (!qm::gif::encode({{flatFrame(w, h), 4}}, qm::gif::PaletteMode::Local, bytes, &error)) {
        std::fprintf(stderr, "cannot encode the frame: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The frame's blocks of an encoded file (control block first), with the
// disposal "restore previous" when asked.
std::string frameBlocks(const std::string& encoded, bool restorePrevious)
{
    std::string blocks = encoded.substr(kGifHeader, encoded.size() - kGifHeader - 1);
    if (restorePrevious)
        blocks[3] = static_cast<char>((blocks[3] & ~0x1C) | (3 << 2));
    return blocks;
}

// The header of `encoded`, then the blocks of each frame, then the trailer.
bool writeGif(const fs::path& path, const std::string& encoded, const std::vector<const std::string*>& frames)
{
    std::ofstream file(path, std::ios::binary);
    file.write(encoded.data(), static_cast<std::streamsize>(kGifHeader));
    for (const std::string* blocks : frames)
        file.write(blocks->data(), static_cast<std::streamsize>(blocks->size()));
    file.put('\x3B');
    return static_cast<bool>(file);
}

// `frames` copies of one flat frame: the frame is encoded once and its
// blocks repeated, so the file is made without holding the animation.
bool writeFlatGif(const fs::path& path, int frames, int w, int h)
{
    std::string encoded;
    if (!encodeFlat(w, h, &encoded))
        return false;
    const std::string blocks = frameBlocks(encoded, false);
    return writeGif(path, encoded, std::vector<const std::string*>(static_cast<std::size_t>(frames), &blocks));
}

// Files whose frames restore the picture before them. Two on a screen of
// 16384 x 12288 (768 MB): one whose restoring frames cover 8192 x 8192, one
// whose restoring frame covers the whole screen. And one on a screen of
// 16384 x 2048, the largest frame the program shows, whose restoring frame
// covers all of it: the screen and its copy are the most the reader holds.
bool writeRestoringGifs(const fs::path& part, const fs::path& whole, const fs::path& largestShown)
{
    std::string screen, small, shown;
    if (!encodeFlat(16384, 12288, &screen) || !encodeFlat(8192, 8192, &small) || !encodeFlat(16384, 2048, &shown))
        return false;
    const std::string plain = frameBlocks(screen, false);
    const std::string restoring = frameBlocks(screen, true);
    const std::string restoringPart = frameBlocks(small, true);
    const std::string plainShown = frameBlocks(shown, false);
    const std::string restoringShown = frameBlocks(shown, true);
    std::vector<const std::string*> frames{&plain};
    frames.insert(frames.end(), 4, &restoringPart);
    return writeGif(part, screen, frames) && writeGif(whole, screen, {&plain, &restoring})
           && writeGif(largestShown, shown, {&plainShown, &restoringShown});
}

bool writeText(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

// A video of `seconds` at `fps` frames a second, 16 x 16, made by ffmpeg;
// false when ffmpeg is missing or fails.
bool writeVideo(const fs::path& path, int seconds, int fps)
{
    const std::string command = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=duration=" +
                                std::to_string(seconds) + ":size=16x16:rate=" + std::to_string(fps) +
                                " -c:v mpeg4 -g 1000 -pix_fmt yuv420p '" + path.string() + "'";
    return std::system(command.c_str()) == 0;
}

// An AVI of `frames` real frames of 16 x 16 at 10 a second (the test
// pattern, or one flat colour, quicker to make in large numbers) whose
// headers claim `claimed` frames: the main header's frame count and the
// stream header's length are written over. False when ffmpeg is missing or
// fails.
bool writeVideoClaiming(const fs::path& path, int frames, std::uint32_t claimed, bool flat)
{
    const std::string command = std::string("ffmpeg -v error -nostdin -y -f lavfi -i ") +
                                (flat ? "color=c=red:size=16x16:rate=10" : "testsrc=size=16x16:rate=10") +
                                " -frames:v " + std::to_string(frames) +
                                " -c:v mpeg4 -g 1000 -pix_fmt yuv420p '" + path.string() + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!qm::readFileBytes(path, &bytes, &error))
        return false;
    const auto put = [&bytes, claimed](std::string_view chunk, std::size_t field) {
        const auto at = std::search(bytes.begin(), bytes.end(), chunk.begin(), chunk.end());
        if (bytes.end() - at < static_cast<std::ptrdiff_t>(8 + field + 4))
            return false;
        for (std::size_t i = 0; i < 4; ++i)
            at[static_cast<std::ptrdiff_t>(8 + field + i)] = static_cast<std::uint8_t>(claimed >> (8 * i));
        return true;
    };
    if (!put("avih", 16) || !put("strh", 32))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// ---- child modes -----------------------------------------------------------------

// The child's application and model over the data root ROOT; null when the
// model does not start.
std::unique_ptr<QGuiApplication> startChild(int& argc, char** argv, const std::string& root)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QINGMU_HOME", QByteArray::fromStdString(root));
    qm::paths::setDataRoot(root);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    if (!startModel(nullptr))
        return nullptr;
    return app;
}

// Screen 1 of the family `series`, W x H, with one program whose one
// animation area of areaW x areaH at its top left shows FILE.
void oneAnimationArea(int series, const std::string& file, int width, int height, int areaWidth, int areaHeight)
{
    TxianshipingProp& screen = ScreenProps[0];
    screen.WidthDots = width;
    screen.HeightDots = height;
    screen.CardFamily = series;
    screen.ProgramCount = 1;
    TjiemuProp& j = screen.Programs[1];
    j.AreaCount = 1;
    j.BorderHeight = 0;
    initAreaForType(1, 1, 1, STypeAnimation);
    j.AreaType[1] = STypeAnimation;
    j.AreaName[1] = G("动画");
    j.AreaFile[1] = file;
    j.AreaX[1] = j.AreaY[1] = 0;
    j.AreaWidth[1] = areaWidth;
    j.AreaHeight[1] = areaHeight;
    j.AreaBorderHeight[1] = 0;
}

// One animation area of 64 x 32 on a screen of W x H (128 x 64 unless
// given) whose file is FILE, generated as the download generates it.
int runArea(int argc, char** argv, int series, const std::string& file, const std::string& root, int width = 128,
            int height = 64)
{
    const auto app = startChild(argc, argv, root);
    if (!app)
        return kBroken;
    oneAnimationArea(series, file, width, height, 64, 32);
    const qm::generate::ScreenPictures made =
        qm::generate::generateScreenPictures(ScreenProps, 0, qm::generate::RenderContext::download(series));
    if (made.ok())
        return kGenerated;
    std::printf("   refused: %s\n", qm::gbk::toUtf8(made.refusal).c_str());
    return kRefused;
}

// A newer-family screen of 64 x 32 with one program without areas, `set`
// to what the input needs, its download generated.
int runEmptyPnScreen(int argc, char** argv, const std::string& root,
                     const std::function<void(TxianshipingProp&)>& set)
{
    const auto app = startChild(argc, argv, root);
    if (!app)
        return kBroken;
    TxianshipingProp& screen = ScreenProps[0];
    screen.WidthDots = 64;
    screen.HeightDots = 32;
    screen.CardFamily = 2;
    screen.ProgramCount = 1;
    screen.Programs[1].AreaCount = 0;
    set(screen);
    const qm::generate::PnDownload made = qm::generate::generatePnDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(2), fs::path(root) / "velmo");
    if (made.ok())
        return kGenerated;
    std::printf("   refused: %s\n", qm::gbk::toUtf8(made.refusal).c_str());
    return kRefused;
}

// Such a screen whose scan file is FILE.
int runScan(int argc, char** argv, const std::string& file, const std::string& root)
{
    return runEmptyPnScreen(argc, argv, root, [&file](TxianshipingProp& screen) {
        screen.ModuleType = 49;
        screen.ScanFile = file;
    });
}

// Such a screen whose program's sound file is FILE.
int runSound(int argc, char** argv, const std::string& file, const std::string& root)
{
    return runEmptyPnScreen(argc, argv, root,
                            [&file](TxianshipingProp& screen) { screen.Programs[1].SoundFile = file; });
}

// The project FILE loaded as the window and the generation tool load one.
int runProject(int argc, char** argv, const std::string& file, const std::string& root)
{
    const auto app = startChild(argc, argv, root);
    if (!app)
        return kBroken;
    const LoadResult loaded = LoadProjectfile(file);
    if (loaded.ok())
        return kGenerated;
    std::printf("   refused: %s (%s)\n", qm::gbk::toUtf8(loaded.message).c_str(), loaded.detail.c_str());
    return kRefused;
}

// A sparse project file of `size` bytes: a saved project of one text area
// up to the length of the text `set` puts a marker in, which claims `length`
// bytes; zeros after it.
bool writeClaimingProject(const fs::path& path, const std::function<void(const std::string&)>& set,
                          std::uint32_t length, std::uintmax_t size)
{
    resizeScreens(1);
    ScreenProps[0].ProgramCount = 1;
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.AreaCount = 1;
    j.AreaType[1] = STypeSingleLine;
    j.AreaName[1] = G("欢迎词");
    const std::string plain = serializeProject();
    set("Z");
    const std::string marked = serializeProject();
    const auto at = static_cast<std::size_t>(
        std::mismatch(plain.begin(), plain.end(), marked.begin(), marked.end()).first - plain.begin());
    if (at + 4 > plain.size())
        return false;
    std::string head = plain.substr(0, at + 4);
    std::memcpy(head.data() + at, &length, 4);
    std::error_code ec;
    return writeText(path, head) && (fs::resize_file(path, size, ec), !ec);
}

// The three blocks of a download sent as the window sends them over UDP, to
// a card made of the fake transport that checks every frame and keeps of
// the data block only its length and a running hash, compared with the
// export file's (read again a chunk at a time). The sender holds a chunk of
// the data file, never the whole block.
bool sendToFakeCard(const qm::generate::PnDownload& d)
{
    qm::link::FakeSerialTransport serial;
    qm::link::FakeDatagramTransport udp;
    qm::link::LinkSession session(serial, udp);
    session.timings().retrySettleMs = 0;
    const qm::link::PnBlocks blocks = d.blocks();
    const std::uint64_t screenPackets = (blocks.screen.size() + 1023) / 1024;
    const std::uint64_t dataPackets = (blocks.dataSize() + 1023) / 1024;
    const qm::link::LanResponder card{QStringLiteral("127.0.0.1"), {0x2C, 0x3D, 0x4E, 0x61}};
    QByteArray acknowledgement("\xAB<;VELMO", 8);
    for (const std::uint8_t b : card.id)
        acknowledgement.append(static_cast<char>(b));
    acknowledgement.resize(22, '\0');

    const auto hash = [](std::uint64_t h, const std::uint8_t* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ bytes[i]) * 0x100000001B3ULL;
        return h;
    };
    std::uint64_t frames = 0, dataBytes = 0, received = 0xCBF29CE484222325ULL;
    bool bad = false;
    udp.onSend = [&](const qm::link::FakeDatagramTransport::Sent& sent, int) {
        const auto frame = qm::link::pnParseFrame(
            std::span(reinterpret_cast<const std::uint8_t*>(sent.datagram.data()), sent.datagram.size()));
        bad = bad || !frame;
        if (frame && frames >= screenPackets && frames < screenPackets + dataPackets) {
            received = hash(received, frame->payload.data(), frame->payload.size());
            dataBytes += frame->payload.size();
        }
        ++frames;
        udp.sent.clear();   // the fake keeps what it sends: not here
        udp.deliverLater(acknowledgement);
    };
    qm::link::PnSender sender(session);
    const qm::link::PnSendOutcome out =
        sender.sendLan(blocks, QStringLiteral("127.0.0.1"), 9001, QStringLiteral("显示屏1"), {card});
    if (!out.ok()) {
        std::printf("   not sent: %s\n", out.error.toStdString().c_str());
        return false;
    }
    // The export file, filled up to whole packets, as the card must hold it.
    std::uint64_t expected = 0xCBF29CE484222325ULL;
    std::ifstream file(d.exported.dataFile, std::ios::binary);
    std::vector<std::uint8_t> chunk(1 << 16);
    std::uint64_t read = 0;
    while (file.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size())) ||
           file.gcount() > 0) {
        expected = hash(expected, chunk.data(), static_cast<std::size_t>(file.gcount()));
        read += static_cast<std::uint64_t>(file.gcount());
    }
    const std::uint8_t fill = 0x14;
    for (; read < dataPackets * 1024; ++read)
        expected = hash(expected, &fill, 1);
    std::printf("   sent %llu packets, %llu data bytes\n", static_cast<unsigned long long>(frames),
                static_cast<unsigned long long>(dataBytes));
    return !bad && dataBytes == dataPackets * 1024 && received == expected;
}

// A newer-family screen of W x H whose one animation area over all of it
// shows FILE, its download generated as the window generates it (the data
// block left in its export file) and, with SEND 1, sent to a fake card.
int runPnDownload(int argc, char** argv, const std::string& file, const std::string& root, int width, int height,
                  bool send)
{
    const auto app = startChild(argc, argv, root);
    if (!app)
        return kBroken;
    oneAnimationArea(2, file, width, height, width, height);
    const qm::generate::PnDownload d =
        qm::generate::generatePnDownload(ScreenProps, 0, qm::generate::RenderContext::download(2),
                                         qm::paths::projectFilesDir() / "velmo", /*holdDataBlock=*/false);
    if (!d.ok()) {
        std::printf("   refused: %s\n", qm::gbk::toUtf8(d.refusal).c_str());
        return kRefused;
    }
    if (!d.dataBlock.empty() || d.exported.dataFile.empty())
        return kBroken;
    return !send || sendToFakeCard(d) ? kGenerated : kBroken;
}

// Every frame of FILE read as a 64 x 32 area reads it.
int runGifArea(const std::string& file)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!qm::readFileBytes(file, &bytes, &error))
        return kBroken;
    std::int32_t frames = 0;
    const bool ok = qm::media::decodeGifFrames(
        bytes, qm::media::FrameSize{QSize(64, 32), qm::media::StretchRule::Canvas},
        [&frames](const QImage& frame, const qm::gif::FrameInfo&, std::string*) {
            frames += frame.size() == QSize(64, 32) ? 1 : 0;
            return true;
        },
        &error);
    if (!ok) {
        std::printf("   refused: %s\n", error.c_str());
        return kRefused;
    }
    return frames > 0 ? kGenerated : kBroken;
}

// Every frame of FILE through the frame-by-frame reader, at the program's limits.
int runGif(const std::string& file)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!qm::readFileBytes(file, &bytes, &error))
        return kBroken;
    std::int32_t frames = 0;
    const bool ok = qm::gif::decodeFrames(
        bytes,
        [&frames](const QImage& screen, const qm::gif::FrameInfo&, std::string*) {
            frames += screen.isNull() ? 0 : 1;
            return true;
        },
        &error);
    if (!ok) {
        std::printf("   refused: %s\n", error.c_str());
        return kRefused;
    }
    return frames > 0 ? kGenerated : kBroken;
}

// ---- the parent ------------------------------------------------------------------

struct Input {
    std::string name;
    std::vector<std::string> args; // the child mode and its arguments
    int expected;                  // kGenerated or kRefused
    double maxSeconds;
    double maxMegabytes;
    double maxDiskMegabytes = 1; // what the child's data folder holds afterwards
};

struct Outcome {
    int status = -1; // the child's exit code; -1 when it was killed
    double seconds = 0;    // wall time
    double cpuSeconds = 0; // user and system time
    double megabytes = 0;
};

// Runs the input in a child; a child past four times its time bound is
// killed (a hang must not hold the run).
Outcome runChild(const Input& input)
{
    std::vector<std::string> args{"/proc/self/exe"};
    args.insert(args.end(), input.args.begin(), input.args.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Outcome out;
    const auto start = Clock::now();
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return out;
    if (child == 0) {
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (std::chrono::duration<double>(Clock::now() - start).count() > 4 * input.maxSeconds) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    out.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    out.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

const char* said(int status)
{
    switch (status) {
    case kGenerated: return "generated";
    case kRefused: return "refused";
    case -1: return "killed (hung or crashed)";
    default: return "failed";
    }
}

int runAll()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path root = dir.path().toStdString();
    const fs::path media = root / "media";
    fs::create_directories(media);
    const fs::path manyFrames = media / "frames1000.gif";
    const fs::path largest = media / "side16384.gif";
    const fs::path restorePart = media / "restore8192.gif";
    const fs::path restoreWhole = media / "restore-whole.gif";
    const fs::path largestShown = media / "restore-16384x2048.gif";
    const fs::path fifo = media / "pipe.ts";
    const fs::path playlist = media / "playlist.m3u8";
    const fs::path list = media / "list.ffconcat";
    const fs::path onePixel = media / "pixels-on-16384.gif";
    const fs::path large = media / "frames400.gif";
    const fs::path fast = media / "fast.avi";
    if (!writeFlatGif(manyFrames, 1000, 1024, 1024) || !writeFlatGif(largest, 1, 16384, 16384) ||
        !writeFlatGif(onePixel, 100, 1, 1) || !writeFlatGif(large, 400, 512, 512) ||
        !writeRestoringGifs(restorePart, restoreWhole, largestShown) ||
        mkfifo(fifo.c_str(), 0600) != 0 ||
        !writeText(playlist, "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\npipe.ts\n#EXT-X-ENDLIST\n") ||
        !writeText(list, "ffconcat version 1.0\nfile 'pipe.ts'\n")) {
        std::fprintf(stderr, "cannot make the inputs in %s\n", media.c_str());
        return 1;
    }
    {
        // The one-pixel frames declare a screen of 16384 x 16384.
        std::fstream file(onePixel, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(6);
        file.write("\x00\x40\x00\x40", 4);
    }
    const fs::path gif65535 = media / "frames65535-1px.gif";
    if (!writeFlatGif(gif65535, 65535, 1, 1)) {
        std::fprintf(stderr, "cannot make the inputs in %s\n", media.c_str());
        return 1;
    }
    const fs::path claims5000 = media / "5000-claim-36M.avi";
    const fs::path claims100 = media / "100-claim-36M.avi";
    const fs::path real70000 = media / "70000-claim-100.avi";
    const bool video = writeVideo(fast, 60, 1000) && writeVideoClaiming(claims5000, 5000, 36'000'000, false) &&
                       writeVideoClaiming(claims100, 100, 36'000'000, false) &&
                       writeVideoClaiming(real70000, 70'000, 100, true);
    if (!video)
        std::printf("-- ffmpeg could not make the videos: their inputs are skipped\n");

    const auto area = [&root](int series, const fs::path& file, const char* home) {
        const fs::path data = root / home;
        fs::create_directories(data);
        return std::vector<std::string>{"area", std::to_string(series), file.string(), data.string()};
    };
    const auto scan = [&root](const std::string& file, const char* home) {
        const fs::path data = root / home;
        fs::create_directories(data);
        return std::vector<std::string>{"scan", file, data.string()};
    };
    const auto pn = [&root](const fs::path& file, const char* home, int width, int height, bool send) {
        const fs::path data = root / home;
        fs::create_directories(data);
        return std::vector<std::string>{"pn", file.string(), data.string(), std::to_string(width),
                                        std::to_string(height), send ? "send" : "generate"};
    };
    const fs::path scanFifo = media / "scan.Vms";
    if (mkfifo(scanFifo.c_str(), 0600) != 0) {
        std::fprintf(stderr, "cannot make the FIFO %s\n", scanFifo.c_str());
        return 1;
    }
    // A program's sound file of 2.5 GB, sparse; projects whose one text
    // claims more than any area uses, in sparse files.
    const fs::path sound = media / "sound-2560M.wav";
    const fs::path textClaim = media / "text-150M.vmp";
    const fs::path nameClaim = media / "name-2G.vmp";
    {
        std::error_code ec;
        if (!writeText(sound, "RIFF") || (fs::resize_file(sound, std::uintmax_t{2560} << 20, ec), ec) ||
            !writeClaimingProject(
                textClaim, [](const std::string& t) { ScreenProps[0].Programs[1].AreaText[1] = t; }, 150'000'000u,
                std::uintmax_t{200} << 20) ||
            !writeClaimingProject(
                nameClaim, [](const std::string& t) { ScreenProps[0].ScreenName = t; }, 0x7FFFFFF0u,
                std::uintmax_t{3} << 30)) {
            std::fprintf(stderr, "cannot make the inputs in %s\n", media.c_str());
            return 1;
        }
    }
    const auto inHome = [&root](const std::string& mode, const fs::path& file, const char* home) {
        const fs::path data = root / home;
        fs::create_directories(data);
        return std::vector<std::string>{mode, file.string(), data.string()};
    };
    std::vector<Input> inputs = {
        {"gif-1000x1024-series0", area(0, manyFrames, "a"), kRefused, 5, 256},
        {"hls-fifo", area(1, playlist, "b"), kRefused, 5, 256},
        {"concat-fifo", area(0, list, "c"), kRefused, 5, 256},
        {"gif-16384-square", {"gif", largest.string()}, kRefused, 2, 256},
        {"gif-16384-square-area", {"gif-area", largest.string()}, kGenerated, 10, 64},
        {"gif-restore-rect", {"gif", restorePart.string()}, kRefused, 2, 256},
        {"gif-restore-whole", {"gif", restoreWhole.string()}, kRefused, 2, 256},
        {"gif-restore-rect-area", {"gif-area", restorePart.string()}, kGenerated, 10, 64},
        {"gif-largest-shown", {"gif", largestShown.string()}, kGenerated, 10, 400},
        {"gif-1px-16384-s1", area(1, onePixel, "d"), kGenerated, 2, 128, 4},
        {"gif-1px-16384-s2", area(2, onePixel, "e"), kGenerated, 2, 128, 4},
        {"gif-1000x1024-s1", area(1, manyFrames, "f"), kGenerated, 30, 128, 16},
        {"gif-400x512-s0", [&] { auto a = area(0, large, "g"); a.insert(a.end(), {"64", "32"}); return a; }(),
         kGenerated, 10, 200, 16},
        {"gif-400x512-s1", area(1, large, "h"), kGenerated, 10, 200, 8},
        {"scan-zero", scan("/dev/zero", "i"), kRefused, 2, 128},
        {"scan-urandom", scan("/dev/urandom", "j"), kRefused, 2, 128},
        {"scan-fifo", scan(scanFifo.string(), "k"), kRefused, 2, 128},
        {"gif-65535x1px-s2", pn(gif65535, "n", 128, 64, false), kGenerated, 10, 128, 300},
        {"gif-65535x1px-s2-sent", pn(gif65535, "o", 128, 64, true), kGenerated, 20, 128, 300},
        {"sound-2560M-sparse-s2", inHome("sound", sound, "t"), kRefused, 2, 128},
        {"project-text-claims-150M", inHome("project", textClaim, "u"), kRefused, 2, 128},
        {"project-name-claims-2G", inHome("project", nameClaim, "v"), kRefused, 2, 128},
    };
    // Inputs the frame reader's fuzz target once found slow, read as an area
    // reads them: under a second each.
    // The two small ones hold damaged pixel data and are refused.
    for (const auto& [file, expected] : {std::pair{"restores-its-rectangle-16384x12288.gif", kGenerated},
                                         std::pair{"tiny-frames-wide-extent-1.gif", kRefused},
                                         std::pair{"tiny-frames-wide-extent-2.gif", kRefused}}) {
        const fs::path path = fs::path(QINGMU_GIF_SEEDS) / file;
        if (fs::exists(path))
            inputs.push_back({std::string("slow input ") + file, {"gif-area", path.string()}, expected, 1, 64});
    }
    if (video) {
        inputs.push_back({"video-1000fps-s1", area(1, fast, "l"), kRefused, 5, 128});
        inputs.push_back({"video-1000fps-s2", area(2, fast, "m"), kGenerated, 10, 128, 1});
        inputs.push_back({"video-5000-claims-36M-s2", pn(claims5000, "p", 256, 128, false), kGenerated, 10, 128, 100});
        inputs.push_back(
            {"video-5000-claims-36M-s2-sent", pn(claims5000, "q", 256, 128, true), kGenerated, 10, 128, 100});
        inputs.push_back({"video-100-claims-36M-s2", pn(claims100, "r", 256, 128, false), kGenerated, 2, 128, 4});
        inputs.push_back({"video-70000-claims-100-s2", pn(real70000, "s", 64, 32, false), kRefused, 2, 128, 0.1});
    }

    std::printf("%-24s %8s  %-16s %8s  %9s  %-8s %9s  %-8s %s\n", "input", "file KB", "cpu s/bound", "wall s",
                "peak MB", "MB bound", "disk MB", "bound", "outcome");
    qm::bench::Verdicts verdicts;
    bool allKept = true;
    for (const Input& input : inputs) {
        const std::string& file = input.args[input.args[0] == "area" ? 2 : 1];
        std::error_code ec;
        const auto size = fs::is_regular_file(file, ec) ? fs::file_size(file, ec) : 0;
        std::printf("-- %s\n", input.name.c_str());
        const Outcome o = runChild(input);
        // What the child's data folder holds afterwards (a refused area
        // leaves none of its frames).
        std::uintmax_t left = 0;
        if (input.args[0] == "area" || input.args[0] == "scan" || input.args[0] == "pn" || input.args[0] == "sound" ||
            input.args[0] == "project") {
            const fs::path data = input.args[0] == "area" ? input.args[3] : input.args[2];
            for (fs::recursive_directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec))
                    left += it->file_size(ec);
            fs::remove_all(data, ec);
        }
        const double disk = static_cast<double>(left) / 1048576.0;
        const bool kept = o.status == input.expected && o.cpuSeconds <= input.maxSeconds &&
                          o.megabytes <= input.maxMegabytes && disk <= input.maxDiskMegabytes;
        allKept = allKept && kept;
        std::printf("%-24s %8.1f  %7.2f/%-8.0f %8.2f  %9.1f  %-8.0f %9.2f  %-8g %s%s\n", input.name.c_str(),
                    static_cast<double>(size) / 1024.0, o.cpuSeconds, input.maxSeconds, o.seconds, o.megabytes,
                    input.maxMegabytes, disk, input.maxDiskMegabytes, said(o.status), kept ? "" : "  <- BOUND MISSED");
    }
    // Each bound is a ceiling that must hold: one verdict for the whole run.
    verdicts.bound("inputs past a bound or ending otherwise", allKept ? 0 : 1, 0, "");
    std::printf(allKept ? "every input within its bounds\n" : "an input missed its bounds\n");
    return verdicts.finish();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "area")
        return runArea(1, argv, std::atoi(argv[2]), argv[3], argv[4]);
    if (argc == 7 && std::string(argv[1]) == "area")
        return runArea(1, argv, std::atoi(argv[2]), argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
    if (argc == 3 && std::string(argv[1]) == "gif")
        return runGif(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "gif-area")
        return runGifArea(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "scan")
        return runScan(1, argv, argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "sound")
        return runSound(1, argv, argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "project")
        return runProject(1, argv, argv[2], argv[3]);
    if (argc == 7 && std::string(argv[1]) == "pn")
        return runPnDownload(1, argv, argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                             std::string(argv[6]) == "send");
    if (argc != 1) {
        std::fprintf(stderr, "usage: bench_hostile_media\n");
        return 2;
    }
    return runAll();
}
