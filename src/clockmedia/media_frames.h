#pragma once
// Splitting a picture or an animated GIF into numbered frame bitmaps of the
// work folder, the frame files the picture, animation and colourful-text
// areas and the program background are shown and generated from. No window.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <QImage>
#include <QSize>

#include "platform/gui/gif.h"

namespace qm::media {

// The frame files one splitting owns: frame N of an area's file
// ("S-P-A-N.bmp") or of a program's background ("S-P-N-JMBJ.bmp"). Names
// come from the work-bitmap name builder.
struct FrameFileRule {
    enum class Kind { Area, Background };
    Kind kind = Kind::Area;
    int screen = 0; // screen index: screen number - 1
    int program = 0;
    int area = 0; // areas only

    static FrameFileRule forArea(int screen, int program, int area);
    static FrameFileRule forBackground(int screen, int program);

    std::string name(std::int32_t n) const;
    // True when fileName is this rule's frame file of some number, whatever
    // the letter case of the name.
    bool owns(const std::string& fileName) const;
};

// Every frame, or only the last one (interactive editing writes the last
// frame alone; device data generation writes them all).
enum class SplitMode { AllFrames, LastOnly };

// The mode of the GIF, colourful-text and background imports: every frame
// while device data is generated (InteractiveView 0 or less), else the last.
SplitMode splitModeFor(int interactiveView);

// The size frames are split at and the nearest-neighbour rule that takes a
// picture there: the canvas' stretch (stretchTo, the chain of series 1 and
// the newer family) or Qt's fast scaling (QImage::scaled, which the older
// series' program picture uses). An empty size keeps every frame at its own.
enum class StretchRule { Canvas, QtFast };
struct FrameSize {
    QSize size;
    StretchRule rule = StretchRule::Canvas;
    bool ownSize() const { return size.isEmpty(); }
};

// A decoded picture taken to the frame size (itself, for its own size).
QImage fitFrame(const QImage& picture, const FrameSize& size);

// How a GIF's screen is looked at to give its frames at the frame size
// exactly as fitFrame would give the composed screen.
gif::Sampling frameSampling(QSize screen, const FrameSize& size);

// Every frame of a GIF held in bytes, composed and taken to the frame size
// as it is decoded (see gif::decodeFramesSampled): a GIF declaring a huge
// screen costs what its frames and the output cost.
bool decodeGifFrames(std::span<const std::uint8_t> bytes, const FrameSize& size, const gif::FrameSink& sink,
                     std::string* error);

// Deletes every frame file of the rule in folder. False, with the reason,
// when one of them cannot be deleted.
bool removeFrameFiles(const std::filesystem::path& folder, const FrameFileRule& rule, std::string* error);

// Splits a picture (BMP, JPEG, PNG and whatever else the image readers know,
// every page of a multi-page file) or an animated GIF (frames composed as a
// player shows them) into BMP frame files in folder, named by the rule and
// numbered from 0. The rule's old frame files are deleted first, so none of
// them can pass for a frame of this file. Returns the frame count of the
// file, also in mode LastOnly. A file that gives no frame, or a failure
// part way, returns 0 with the reason in *error and leaves no frame file.
std::int32_t SplitPictureFrames(const std::filesystem::path& file, const std::filesystem::path& folder,
                                const FrameFileRule& rule, SplitMode mode, std::string* error);

// The same at a frame size (frames taken there as they are decoded, never
// written larger) and with the files numbered from firstNumber.
struct SplitOptions {
    SplitMode mode = SplitMode::AllFrames;
    FrameSize size;
    std::int32_t firstNumber = 0;
};
// *writeFailed, when given, tells whether the split failed because a frame
// file could not be written (a full disk) rather than because the file gave
// no frame.
std::int32_t SplitPictureFrames(const std::filesystem::path& file, const std::filesystem::path& folder,
                                const FrameFileRule& rule, const SplitOptions& options, std::string* error,
                                bool* writeFailed = nullptr);

// The number of frames SplitPictureFrames gives the file, learnt before any
// pixel is decoded: a GIF's frames are counted from its block structure, a
// BMP or a JPEG has one, another picture format gives its page count. Lets
// a caller refuse a file before gigabytes of frames are written for
// nothing. 0, with the reason, when the file is no picture it can count.
std::int32_t countPictureFrames(const std::filesystem::path& file, std::string* error);

// Frame `index` (from 0) of a picture or GIF held in bytes, read as
// SplitPictureFrames reads it; only frames up to that one are decoded. A null
// image, with the reason in *error, when the file has no such frame.
QImage pictureFrame(std::span<const std::uint8_t> bytes, std::int32_t index, std::string* error);
// The same taken to a frame size as SplitPictureFrames takes it: a GIF's
// frames are decoded at that size (see decodeGifFrames), so a GIF declaring
// a huge screen costs what the frame size shows.
QImage pictureFrame(std::span<const std::uint8_t> bytes, std::int32_t index, const FrameSize& size,
                    std::string* error);

// An area's size less its border on every side: the size its frames are
// stretched to. Never smaller than 1 x 1.
QSize areaInnerSize(int areaWidth, int areaHeight, int border);

// The picture stretched (nearest neighbour) to the size, as Format_RGB32.
QImage stretchTo(const QImage& picture, QSize size);

} // namespace qm::media
