#pragma once
// The data pass of the newer family: pictures encoded with the screen's
// encoder and appended to the data block one after another, with no header
// or separator, their start offsets noted for the property records. This
// file holds the pass itself and its media writers: the program background
// (a built-in pattern or the frames of a picture, GIF or video), the sound
// (the file's bytes unchanged) and the frames of an animation area.
//
// Pictures come from a PictureSource (the work bitmaps), media frames from a
// PnMediaSource (the decoders live above this library), bytes go to a
// PnDataOut (the data file, or memory in tests).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QSize>

#include "image/picture_source.h"
#include "image/pn_encoders.h"
#include "image/pn_records.h"
#include "model/records.h"

namespace qm::image {

class PnDataOut {
public:
    virtual ~PnDataOut() = default;
    // Appends bytes; false, with the reason in *why, when they cannot be written.
    virtual bool write(std::span<const std::uint8_t> bytes, std::string* why) = 0;
};

class PnMediaSource {
public:
    virtual ~PnMediaSource() = default;
    // Every frame of a picture, GIF or video file (stored name) stretched to
    // `size`, handed to `each` in order; `each` returning false stops. The
    // number of frames handed; -1 when the file cannot be opened or decoded,
    // with the reason in *why.
    virtual int frames(const std::string& storedFile, QSize size, const std::function<bool(const QImage&)>& each,
                       std::string* why) = 0;
    // The program's built-in background pattern in its colour; a null image
    // when the style names no pattern.
    virtual QImage backgroundPattern(const TjiemuProp& program) = 0;
    // The whole sound file; false, with the reason, when it cannot be read.
    virtual bool soundBytes(const std::string& storedFile, std::vector<std::uint8_t>* bytes, std::string* why) = 0;
    // The sound file's size, told without reading it; nothing when it
    // cannot be told (its read then says why).
    virtual std::optional<std::uintmax_t> soundSize(const std::string&) { return std::nullopt; }
};

// One data pass over a screen.
struct PnDataPass {
    const TxianshipingProp& screen;
    int screenIndex;                 // 0-based
    PictureSource& pictures;
    PnMediaSource& media;
    PnDataOut& out;
    std::int64_t ExportOffset = 0;
    PnEncoded encoded;
    std::string error;               // GBK: why the pass stopped
    // GBK: one note (mediaFileNote) for each file that gave no frame, in
    // the order met, naming the first area that shows it (where, when
    // given); the pass went on without its bytes.
    std::vector<std::string> mediaErrors;
    std::vector<std::string> notedFiles;
    void noteMediaFile(const std::string& storedFile, const std::string& why, const std::string& where = {});

    bool failed() const { return !error.empty(); }
    // Appends raw bytes; false (and error set) when the output refuses them.
    bool append(std::span<const std::uint8_t> bytes);
    // Rows 0 .. rows - 1 of the picture at width w, encoded and appended.
    bool appendPicture(const QImage& picture, int firstRow, int width, int rows);
    // A work bitmap by name; a null image and error set when missing.
    QImage picture(const std::string& name);
    std::int32_t offset() const { return static_cast<std::int32_t>(ExportOffset); }
};

// The program's sound file: its bytes, its address and length recorded.
bool pn_SOUND(PnDataPass& pass, const TjiemuProp& program, PnProgramAddrs& addrs);
// The program's background: a pattern (one frame at its own size) or every
// frame of the background file at the screen's size.
bool pn_jmbj_jmbj(PnDataPass& pass, const TjiemuProp& program, PnProgramAddrs& addrs);
// Every frame of animation area a, at the area's size less its border;
// `last` receives the last frame (one black frame when the file gave none).
bool pn_donghua_data(PnDataPass& pass, const TjiemuProp& program, int p, int a, QImage* last);

// The note (GBK) on a background or animation file (stored name) that
// cannot be opened or decoded: "File error 01。" and the file's name, then
// the reason (UTF-8) in brackets when one is given. An area's file is
// named with its area (`where`, GBK), as the older families' refusal of
// it names it, and said to be left out.
std::string mediaFileNote(const std::string& storedFile, const std::string& why = {}, const std::string& where = {});

// The background style a background file records: "42" GIF, "41" BMP or
// JPEG, "43" anything else.
std::string pnBackgroundFileStyle(const std::string& storedFile);

} // namespace qm::image
