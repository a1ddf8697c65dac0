#pragma once
// What the frame viewers keep besides the window's fields: the one video
// decoder both viewers share.

#include <memory>

#include "mainwindow/mainform.h"
#include "platform/gui/video_decoder.h"

struct TMAINForm::MediaParts {
    qm::video::Decoder decoder;
};
