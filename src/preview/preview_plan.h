#pragma once
// The preview plan: what the dynamic preview window builds, read from the
// preview file. A plan is the program's frame (size and running border),
// an optional background picture show and, per area, a frame rectangle
// with its running border and the control that plays the area with that
// control's parameters. The window only creates the controls the plan
// names and copies the parameters into them.
//
// Every value comes from the file with the reader's default for a key that
// is missing or not a number; nothing read is used as an index or size
// unchecked: the area count is kept to 0..32 and a transition style to
// the effect table.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"
#include "preview/effects_count.h"
#include "platform/ini_file.h"

namespace qm::preview {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// A running-border frame (the program's or an area's).
struct FramePlan {
    Rect rect;
    int thickness = 0;          // Imagepix_h
    int length = 0;             // Imagepix
    int step = 0;               // Imagestep
    int shiftMs = 0;            // Tag: the border shifts every shiftMs
    int runFrom = 0;            // Runfrom: 0 no border .. 6 flashing
    // The edge patterns (top, bottom, left, right); empty without border.
    std::filesystem::path top, bottom, left, right;
};

enum class ContentKind {
    None,           // the frame only
    PictureShow,    // TPicShow: a transition style per page
    PagedImage,     // TPICSHOWNEXT: run types 1, 5, 6, 9
    FrameSequence,  // TRUNIMAGE: the frames of an animation
    DigitalClock,   // TTEXTTIME
    DialClock,      // TBmpClock
    Countdown,      // TENDTOTIME
};

struct PictureShowPlan {
    int style = 130;             // Style 0..EffectCount
    bool reversePages = false;
    int pageDirection = 0;       // 1: pages one under another
    std::uint16_t stopTime = 1;  // Stoptime in ms (16 bits, never 0)
    int fromCount = 0;           // FROMCOUNT
    bool clearScreen = true;
    std::uint16_t delay = 0;     // Delay in ms
};

struct PagedImagePlan {
    int runType = 1;             // RUNTYPE: 1, 5, 6 or 9
    std::int64_t delay = 0;      // DELAY: speed x 10 ms
    std::int64_t stopTime = 0;   // STOPTIME: stay x 1000 ms
    int pageDirection = 0;
    int firstPage = 0;
    bool clearPage = true;
    int revealStep = 1, zoomStep = 1;
};

struct ClockFont {
    std::string name;            // GBK
    int size = 12;
    std::uint32_t color = 255;   // 0x00BBGGRR
};

struct ClockPlan {
    std::string dateMask, weekMask, timeMask;   // GBK
    int dateX = 0, dateY = 0, weekX = 0, weekY = 0, timeX = 0, timeY = 0;
    ClockFont dateFont, weekFont, timeFont;
    // Dial clocks: the hands.
    std::uint32_t hourColor = 255, minuteColor = 255, secondColor = 255;
    int hourWidth = 1, minuteWidth = 1, secondWidth = 1;
    int hourLength = 0, minuteLength = 0, secondLength = 0;
};

struct CountdownPlan {
    std::string target;          // "date time", GBK
    ClockFont font;
    bool showDays = false, showHours = false, showMinutes = false, showSeconds = false;
    int dayX = 0, hourX = 0, minuteX = 0, secondX = 0;   // set only for the units shown
    int y = 0;
};

struct FrameSequencePlan {
    int runRate = 100;
    int maxCount = 0;            // the area's frame count in the record
};

struct AreaPlan {
    int number = 0;              // 1-based
    std::string type;            // the area-type word, GBK
    FramePlan frame;
    ContentKind kind = ContentKind::None;
    Rect inner;                  // the content inside the frame's border
    std::filesystem::path file;  // page strip, first frame or clock face
    PictureShowPlan pictureShow;
    PagedImagePlan pagedImage;
    ClockPlan clock;
    CountdownPlan countdown;
    FrameSequencePlan frames;
};

// The program's background: a still picture inside the program's running
// border, under the areas, as the editor shows it on its screen picture.
struct BackgroundPlan {
    std::filesystem::path file;
    Rect rect;
};

struct PreviewPlan {
    int screenIndex = -1;        // as written, -1 when not a number
    int program = -1;
    int widthDots = 256, heightDots = 64;   // as written
    FramePlan programFrame;
    std::optional<BackgroundPlan> background;
    std::vector<AreaPlan> areas;
};

inline constexpr int kMaxPreviewAreas = kAreaSlots;

// The plan of a preview file. screen: the record of the previewed screen,
// for what the file does not carry (frame counts of program `program`);
// nullptr leaves them 0.
PreviewPlan readPreviewPlan(const IniFile& file, const std::filesystem::path& browseDir,
                            const TxianshipingProp* screen = nullptr);

// The preview window's client size when it opens: the screen's width + 4
// kept to 250..1028, its height + 49.
struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};
WindowSize previewWindowSize(int widthDots, int heightDots);

// Where a build puts the program frame: on the window for screens up to
// 1024 dots wide (client height + 49), in the scroll box from 1025 dots on
// (+ 69).
struct Placement {
    bool inScrollBox = false;
    int clientHeight = 0;
    bool operator==(const Placement&) const = default;
};
Placement previewPlacement(int fileWidth, int heightDots);

// The running-border shift (Tag) of a speed caption, with the default for
// any other caption; and the border's run mode (Runfrom) of an action
// caption, with its default.
int borderShiftMs(const std::string& speedCaption, int otherwise);
int borderRunFrom(const std::string& actionCaption, int otherwise);

} // namespace qm::preview
