/*
 * Plays numbered bitmap files as an animation. The timer starts at 1 ms so that the first frame
 * comes quickly; each tick then switches to RUNRATE, picks the next index, loads that file and
 * asks for a repaint. The timer is off while a tick works, and a tick turns it on again only at
 * its end.
 */
#include "window/preview/run_image.h"

#include <algorithm>
#include <cctype>

#include <QPainter>

#include "platform/data_root.h"
#include "platform/gui/bmp.h"

namespace qm {
namespace {

bool fileExists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(paths::findCaseInsensitive(path), ec);
}

} // namespace

TRUNIMAGE::TRUNIMAGE(std::string name, QWidget* parent, TimerClock* clock)
    : TControl(std::move(name), parent), frameTimer_("FrameTimer", clock)
{
    setAutoFillBackground(false);
    frameTimer_.setInterval(1);
    frameTimer_.setOnTimer([this](Sender) { tick(); });
}

std::string TRUNIMAGE::frameBase(const std::string& fileName)
{
    std::string lower = fileName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t at = lower.find(".bmp");
    // A match at 0 has no character in front of it, and at - 1 would wrap round to a huge length.
    if (at == std::string::npos || at == 0)
        return {};
    // Exactly one character before the extension is dropped: "shot1.bmp" has its dot at 5, so
    // substr(0, 4) leaves "shot".
    return fileName.substr(0, at - 1);
}

void TRUNIMAGE::setBMPFILENAME(const std::filesystem::path& name)
{
    if (!name.empty() && fileExists(name)) {
        fileName_ = name;
        QImage image = bmp::read(name, nullptr);
        // An unreadable file leaves the earlier frame on screen, though its name is kept.
        if (!image.isNull()) {
            frame_ = image;
            update();
        }
    } else {
        fileName_.clear();
    }
}

bool TRUNIMAGE::load(int index)
{
    const std::filesystem::path path = frameBase(fileName_.string()) + std::to_string(index) + ".bmp";
    QImage image = bmp::read(path, nullptr);
    if (image.isNull())
        return false;
    frame_ = image;
    update();
    return true;
}

void TRUNIMAGE::tick()
{
    frameTimer_.setInterval(RUNRATE);
    frameTimer_.setEnabled(false);
    // Without a file name the timer still goes on, so a name set later starts playing by itself.
    if (!fileName_.empty()) {
        const std::string base = frameBase(fileName_.string());
        // With MAXCOUNT 3 the frames run 1, 2, 3, and index 4 returns to 1.
        if (MAXCOUNT != 0 && frameIndex_ > MAXCOUNT)
            frameIndex_ = 1;
        if (MAXCOUNT == 0 && !fileExists(base + std::to_string(frameIndex_) + ".bmp"))
            frameIndex_ = 1;
        if (load(frameIndex_)) {
            ++frameIndex_;
        } else {
            // A frame that cannot be read: play on from frame 1; without a
            // frame 1 the sequence stops on the frame last shown.
            frameIndex_ = 1;
            if (!load(1))
                return;
            frameIndex_ = 2;
        }
    }
    frameTimer_.setEnabled(true);
}

void TRUNIMAGE::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!frame_.isNull())
        painter.drawImage(rect(), frame_);
}

} // namespace qm
