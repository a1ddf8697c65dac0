#pragma once
// TRUNIMAGE: the preview's frame sequence. It plays the numbered bitmap
// files <base>1.bmp, <base>2.bmp, ... one every RUNRATE ms, from its creation
// until it is destroyed; MAXCOUNT frames, or until a file is missing when
// MAXCOUNT is 0. The base is BMPFILENAME without the number in front of its
// ".bmp" (any letter case). A missing frame wraps to frame 1; when frame 1
// cannot be read either, the sequence stops quietly on the frame last shown.

#include <filesystem>
#include <string>

#include <QImage>

#include "platform/gui/colors.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/timers.h"

namespace qm {

class TRUNIMAGE : public TControl<QWidget> {
public:
    explicit TRUNIMAGE(std::string name = {}, QWidget* parent = nullptr, TimerClock* clock = nullptr);

    const std::filesystem::path& BMPFILENAME() const { return fileName_; }
    // Keeps the name and shows that file at once when it exists; else the
    // name becomes empty.
    void setBMPFILENAME(const std::filesystem::path& name);
    int RUNRATE = 1000;
    int MAXCOUNT = 0;
    TColor BgColor = 0;

    // The frame shown and the number of the next frame.
    const QImage& Frame() const { return frame_; }
    const TTimer& FrameTimer() const { return frameTimer_; }

    // The files of the sequence share this: BMPFILENAME up to the character
    // before its first ".bmp" (matched in any letter case); empty without one.
    static std::string frameBase(const std::string& fileName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    bool load(int index);

    TTimer frameTimer_;
    std::filesystem::path fileName_;
    QImage frame_;
    int frameIndex_ = 1;
};

} // namespace qm
