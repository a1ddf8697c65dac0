#pragma once
// Picture, animation and colourful-text areas rendered without a window for
// the download: the area's file is split into the frame bitmaps of the work
// folder that the program pictures and the flash image are built from, and
// the frame count goes into the area record.
//
// A picture area's file is any picture (every page of a multi-page one); an
// animation's or a colourful-text area's file is a GIF when its extension
// says so and otherwise a video read through the video decoder.
//
// The older series' chain writes every frame at its own size as
// S-P-A-0 .. S-P-A-(N-1). The chain of series 1 writes, for a picture, its
// last frame stretched to the area's inner size as S-P-A-1, and for a GIF or
// a video every frame stretched to the inner size as S-P-A-1 .. S-P-A-N (the
// series-1 image reads all of them). For the newer family the same chain
// writes the last frame alone as S-P-A-1: its data writer takes the frames
// from the file itself.
//
// Frames are written one at a time as they are decoded and are read back
// from their files by the later stages: a long video is never held in
// memory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <QImage>
#include <QSize>

#include "model/records.h"
#include "model/render_chain.h"

namespace qm::generate {

class GeneratedPictures;

// How an area's file is read.
enum class MediaRoad { Picture, Gif, Video };

// A picture area's file is split as a picture whatever its extension; an
// animation's or a colourful-text area's file is a GIF when its extension,
// upper-cased, is ".GIF", and a video otherwise (".AVI" included).
MediaRoad mediaRoadFor(bool pictureArea, const std::filesystem::path& file);

// The frames taken from a video: its frame count as the viewer computes it
// (the stream's duration, else the file's, times the rate, rounded with
// halves to even; an unknown rate counts as 8 frames per second), capped at
// the viewer's longest track bar. 0 when the file gives no duration.
std::int32_t videoFramesToTake(std::int64_t streamDurationUs, std::int64_t fileDurationUs, int rateNum, int rateDen);

// The most frames any card takes of one file: every series counts them in
// 16 bits.
inline constexpr std::int64_t kMostFrames = 0xFFFF;

// The frames a video's first video stream really holds, counted from its
// stream to the end of the file without decoding one, so a header claiming
// hours costs what the file holds: at most atMost + 1 (counting stops
// there). -1, with the reason, when the file cannot be opened or holds no
// video stream.
std::int64_t countVideoFrames(const std::filesystem::path& file, std::int64_t atMost, std::string* why);

// Every frame of a video decoded until its stream ends (never the count its
// headers give), each scaled to `size` by nearest neighbour and handed to
// `each` with its number from 0 as it is decoded: nothing is held but the
// frame in hand. `each` returning false stops the reading. The number of
// frames handed; -1, with the reason, when the file cannot be opened, holds
// no video or a decoded frame cannot be taken.
std::int64_t eachVideoFrame(const std::filesystem::path& file, QSize size,
                            const std::function<bool(const QImage&, std::int64_t)>& each, std::string* why);

// Every frame of a background or animation file as the newer family's data
// writer takes them, stretched to `size` and handed to `each` in order
// (`each` returning false stops): a picture's one frame, a GIF's frames, a
// video's frames until its stream ends. The number of frames handed; -1,
// with the reason, when the file is missing, cannot be read, gives no frame
// or holds more frames than a card takes (checked before any is decoded).
int mediaFileFrames(const std::filesystem::path& file, QSize size, const std::function<bool(const QImage&)>& each,
                    std::string* why);

// Where one media area is rendered.
struct MediaAreaJob {
    int screenIndex = 0;        // s: screen number - 1
    int program = 0;            // p
    int area = 0;               // a
    RenderChain chain = RenderChain::Editor;   // the older series' chain, or the PN_ chain of series 1
    bool editorChain() const { return chain == RenderChain::Editor; }
    int browseMode = 0;         // > 0: frames that have a preview copy are written there too
    int screenHeight = 0;       // the screen's height in dots (the older series' program picture)
    int planes = 1;             // the screen's colour planes (the older families' flash image)
    GeneratedPictures* pictures = nullptr;
};

struct MediaAreaOutcome {
    std::string refusal;        // GBK, naming the area; empty when rendered
    // False where the older series' chain ends the area without its tail
    // (an area with no file).
    bool runTail = true;
    bool ok() const { return refusal.empty(); }
};

// Renders the media area job.area of program record j: writes its frames,
// stores TjiemuProp.AreaPages and TjiemuProp.AreaStripLength (and, for a
// video, TjiemuProp.AreaKeepSize as 0 or 1). An area with no file
// ("321123.bmp") gets 0 pages and no frame is read. A missing file, a file
// that gives no frame, a video the decoder cannot open and a file of more
// frames than the card holds refuse the generation, and leave none of the
// area's frame files behind; but on the newer family an animation whose
// file is missing or gives no frame is rendered as an area with no file
// (its data writer names the file and leaves it out).
MediaAreaOutcome renderMediaArea(TjiemuProp& j, const MediaAreaJob& job);

// An animation area whose GIF gave no frame when it was last rendered (its
// file was missing or unreadable then) and gives frames now: its frame
// count and strip length, as rendering it again stores them. The window
// counts them before it saves, so the file never keeps a count of 0 for a
// GIF that is there. Every other area is left as it is.
void countFramesOfReturnedGifs(TxianshipingProp& screen);

} // namespace qm::generate
