#pragma once
// What the frame viewers keep besides the panel's fields: the one video
// decoder both viewers share, the picture or GIF last split (the frames a
// GIF viewer shows come from it), and the GIF the AVI conversion built.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <QByteArray>

#include "clockmedia/media_frames.h"
#include "window/clockmedia/media_panel.h"
#include "platform/gui/video_decoder.h"

class QBuffer;
class QMovie;

struct MediaPanel::MediaParts {
    qm::video::Decoder decoder;

    // The file last split into frame files and its bytes, read once when it
    // was split; empty when that splitting gave no frame.
    std::filesystem::path splitFile;
    std::vector<std::uint8_t> splitBytes;
    // The size its frames were written at, which the viewers read them at.
    qm::media::FrameSize splitSize;

    // The animated GIF of the last AVI conversion and the player that shows
    // it in ImageGIF.
    QByteArray aviGif;
    std::unique_ptr<QBuffer> aviGifBuffer;
    std::unique_ptr<QMovie> aviGifMovie;
    bool aviConverting = false;

    MediaParts();
    ~MediaParts();
};
