#pragma once
// Animated GIF reading and writing through giflib.
//
// Reading composes every frame onto the logical screen as a player shows
// it: disposal methods are honoured, transparent pixels let the picture
// below show through, and what no frame covers is black. Writing produces a
// GIF89a with a NETSCAPE2.0 loop extension (loop for ever) before the first
// frame and a graphic control extension (disposal 0, no transparency, the
// frame's delay) before every frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <QImage>

namespace qm::gif {

struct Frame {
    QImage image;    // reading: the composed logical screen, Format_RGB32
    int delayCs = 0; // delay in hundredths of a second
};

struct Animation {
    int width = 0; // logical screen
    int height = 0;
    std::vector<Frame> frames;
};

// Limits of the reader, checked before a pixel is decoded. What the reader
// holds follows what it gives, never what a file declares: a frame it gives
// is at most as large as the largest frame file the program writes (the
// widest screen, 16384, by the highest, 2047, rounded to 2048), and it holds
// that frame, the part of it a "restore previous" frame copies aside and,
// for decode(), the frames it returns. At four bytes a pixel that is 128 MB
// a frame and 384 MB in all.
struct ReadLimits {
    int maxSide = 16384; // screen and frame width and height, as declared
    std::int64_t maxFramePixels = std::int64_t{16384} * 2048; // a frame given: the screen, or its view
    std::int64_t maxTotalPixels = 3 * maxFramePixels;         // held at once
};

// What a GIF declares, read from its block structure alone (no pixel is
// decoded): the logical screen, a screen of zero size taking the extent of
// the frames, and the number of frames. The checks are decode()'s, so a file
// that passes here fails later only for damaged pixel data.
struct Outline {
    int width = 0;
    int height = 0;
    std::int64_t frames = 0;
};
bool outline(std::span<const std::uint8_t> data, Outline* out, std::string* error, const ReadLimits& limits = {});

// Decodes a GIF87a or GIF89a, every frame composed onto the whole logical
// screen. A damaged file, or one whose screen or frames together exceed the
// limits, gives false and the reason in *error; read() names the file in it.
bool decode(std::span<const std::uint8_t> data, Animation* out, std::string* error, const ReadLimits& limits = {});
bool read(const std::filesystem::path& path, Animation* out, std::string* error);

// Frame-by-frame reading, for animations too long to hold: each frame is
// composed onto the logical screen exactly as decode() composes it and handed
// to the sink before the next one is decoded, so memory stays at a few
// screens whatever the number of frames. The screen passed in is overwritten
// by the next frame; a sink that keeps it keeps a copy (QImage shares until
// written). A sink that returns false stops the reading, which then fails
// with the sink's reason. The frame count is known before the first frame.
struct FrameInfo {
    std::int32_t index = 0; // from 0
    std::int32_t count = 0; // frames in the file
    int delayCs = 0;
};
using FrameSink = std::function<bool(const QImage& screen, const FrameInfo& info, std::string* why)>;

// maxFramePixels bounds the logical screen here, and maxTotalPixels the
// screen together with the largest part of it a "restore previous" frame
// needs copied aside.
bool decodeFrames(std::span<const std::uint8_t> data, const FrameSink& sink, std::string* error,
                  const ReadLimits& limits = {});

// How the frames are looked at: output pixel (x, y) shows the screen pixel
// (columns[x], rows[y]). Both lists are non-decreasing and inside the
// screen, as a nearest-neighbour stretch of the screen gives them.
struct Sampling {
    std::vector<int> columns;
    std::vector<int> rows;
};
// Every pixel of the screen, at its own place.
Sampling wholeScreen(QSize screen);
// The screen stretched to the output size by the canvas' rule (output
// position v shows screen position v * screen side / output side).
Sampling stretchedScreen(QSize screen, QSize output);

// Frame-by-frame reading at the size an area shows: the sink gets the
// composed frames as the sampling (chosen once the screen size is known)
// looks at them, as decodeFrames' frames stretched would be. Only the
// output and the part of it a "restore previous" frame covers are held,
// and only the frame pixels the output shows are composed: time follows
// the frames' pixels and the output, whatever screen the file declares.
// maxFramePixels bounds the output, and maxTotalPixels the output with the
// part a frame restores; the declared screen is bounded by maxSide alone.
bool decodeFramesSampled(std::span<const std::uint8_t> data, const std::function<Sampling(QSize screen)>& sampling,
                         const FrameSink& sink, std::string* error, const ReadLimits& limits = {});

// Colour tables of a written GIF: one for the whole file, or one per frame.
// A table holds the exact colours when there are at most 256 of them (over
// the whole file, or in the frame); otherwise giflib's median-cut quantiser
// chooses the 256 colours and maps every pixel to one of them.
enum class PaletteMode { Global, Local };

// A picture as Format_Indexed8 with at most 256 colours, reduced as a
// frame with its own table is: exact, or quantised. A picture already in
// Format_Indexed8 with a table of 1 to 256 colours is returned as it is.
// Null for a null picture or when memory runs out.
QImage reduceToPalette(const QImage& picture);

// Encodes the frames, each placed at (0, 0) and not interlaced; the logical
// screen is the largest frame width by the largest frame height. With
// PaletteMode::Local a frame in Format_Indexed8 (see reduceToPalette) is
// written with its own table unchanged. No frames is an error.
bool encode(const std::vector<Frame>& frames, PaletteMode mode, std::string* out, std::string* error);
// encode, then written through a temporary file renamed over path.
bool write(const std::filesystem::path& path, const std::vector<Frame>& frames, PaletteMode mode,
           std::string* error);

} // namespace qm::gif
