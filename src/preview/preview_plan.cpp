/*
 * Builds the preview's plan from the ini that preview_file.cpp writes, and works out the window's
 * size and placement. The screen and program numbers are read first because the names of all
 * picture files depend on them. The program's frame comes next, since its thickness shifts every
 * area, and then the areas in order. Within an area the frame gives the inner rectangle, and the
 * area's type then decides which content is read. Numbers from the file are not trusted: sides,
 * sums and counts are limited before use.
 */
#include "preview/preview_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/area_kinds.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"
#include "preview/preview_file.h"

namespace qm::preview {
namespace {

using qm::workbmp::Side;

// Reads one section with the reader's defaults.
class Reader {
public:
    // Keeps a reference to the ini, which must outlive the reader.
    Reader(const IniFile& ini, std::string section) : ini_(ini), section_(std::move(section)) {}
    int number(const char* key, int def) const { return ini_.readInteger(section_, G(key), def); }
    // Key and default both pass through G, so a default compares equal to the same caption read
    // from the file.
    std::string text(const char* key, const char* def) const { return ini_.readString(section_, G(key), G(def)); }
    // Any number but 0 counts as set.
    bool flag(const char* key, bool def) const { return number(key, def ? 1 : 0) != 0; }

private:
    const IniFile& ini_;
    std::string section_;
};

// A widget's side is never negative.
int side(int value)
{
    return std::max(0, value);
}

// a + b kept to the int range: positions and sizes come from a file.
int plus(int a, int b)
{
    // The sum is formed in 64 bits and then limited: 2147483647 + 4 stays 2147483647 instead of
    // overflowing.
    return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

// The result is relative to the frame's own corner. A 64 x 32 frame with thickness 4 gives 56 x 24
// at (4, 4); a border too thick for the frame leaves size 0, and a negative one never enlarges it.
// The sizes must not be negative, or the limits of clamp would be reversed; side() sees to that.
Rect innerOf(const Rect& frame, int thickness)
{
    const std::int64_t h = thickness;
    const auto inset = [&](int size) { return static_cast<int>(std::clamp<std::int64_t>(size - 2 * h, 0, size)); };
    return {thickness, thickness, inset(frame.width), inset(frame.height)};
}

// The low 16 bits, as a Word property keeps a value.
std::uint16_t word(std::int64_t value)
{
    // Higher bits are dropped, not limited: 70000 becomes 4464.
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu);
}

// These codes lead readPages() to the paged image; all others go to the picture show.
bool isPagedImageCode(int code)
{
    return code == 1 || code == 5 || code == 6 || code == 9;
}

// Nearest integer, a half to the even neighbour, then halved (cut towards 0).
int handLength(int m, double share)
{
    // For m = 64 and a share of 0.7, 44.8 rounds to 45 and is halved to 22. A half goes to the
    // even neighbour only in the default rounding mode, which nearbyint follows.
    return static_cast<int>(std::nearbyint(m * share)) / 2;
}

// Family and size come from keys common to date, weekday and time, so the caller names only the
// colour's key. The default 255 is red, as colours are 0x00BBGGRR.
ClockFont clockFont(const Reader& r, const char* colourKey)
{
    return {r.text("日期字体", "黑体"), r.number("日期字体大小", 12),
            static_cast<std::uint32_t>(r.number(colourKey, 255))};
}

// area.kind and area.inner must be set before the call: the kind decides whether hands are read,
// and the inner size gives their lengths.
void readClock(const Reader& r, AreaPlan& area)
{
    ClockPlan& c = area.clock;
    c.dateMask = r.text("日期格式", "YYYY\"年\"MM\"月\"DD\"日\"");
    c.weekMask = r.text("星期格式", "DDDD");
    c.timeMask = r.text("时间格式", "HH:MM:SS");
    c.dateX = r.number("分区年X坐标", 160);
    c.dateY = r.number("分区年月日Y坐标", 45);
    c.weekX = r.number("分区星期X坐标", 148);
    c.weekY = r.number("分区星期Y坐标", 70);
    c.timeX = r.number("分区时X坐标", 150);
    c.timeY = r.number("分区时分秒Y坐标", 95);
    c.dateFont = clockFont(r, "日期字体颜色");
    c.weekFont = clockFont(r, "星期字体颜色");
    c.timeFont = clockFont(r, "时间字体颜色");
    if (area.kind != ContentKind::DialClock)
        return;
    c.hourColor = static_cast<std::uint32_t>(r.number("时针的颜色", 255));
    c.minuteColor = static_cast<std::uint32_t>(r.number("分针的颜色", 255));
    c.secondColor = static_cast<std::uint32_t>(r.number("秒针的颜色", 255));
    c.hourWidth = r.number("时针的宽度", 1);
    c.minuteWidth = r.number("分针的宽度", 1);
    c.secondWidth = r.number("秒针的宽度", 1);
    // The shorter side limits the hands so that they fit both ways. With 64 the lengths are 16, 22
    // and 29.
    const int m = std::min(area.inner.width, area.inner.height);
    c.hourLength = handLength(m, 0.5);
    c.minuteLength = handLength(m, 0.7);
    c.secondLength = handLength(m, 0.9);
}

void readCountdown(const Reader& r, CountdownPlan& c)
{
    // The two values are joined by one blank, the form parseCountdownTarget() splits again.
    c.target = r.text("分区倒计时目标日期", "2013-12-12") + " " + r.text("分区倒计时目标时间", "12:12:12");
    c.font = {r.text("天字体", "黑体"), r.number("天字体大小", 12),
              static_cast<std::uint32_t>(r.number("分区倒计时字体颜色", 255))};
    // The position of a hidden unit is not read, and x keeps the value the plan started with.
    const auto unit = [&](const char* showKey, bool& shown, const char* xKey, int xDefault, int& x) {
        shown = r.number(showKey, 0) >= 1;
        if (shown)
            x = r.number(xKey, xDefault);
    };
    unit("分区倒计时显示天", c.showDays, "分区倒计时天X位置", 0, c.dayX);
    unit("分区倒计时显示小时", c.showHours, "分区倒计时小时X位置", 64, c.hourX);
    unit("分区倒计时显示分钟", c.showMinutes, "分区倒计时分钟X位置", 128, c.minuteX);
    unit("分区倒计时显示秒", c.showSeconds, "分区倒计时秒钟X位置", 164, c.secondX);
    c.y = r.number("分区倒计时Y位置", 0);
}

// The page strip or the picture show's and paged image's parameters.
void readPages(const Reader& r, AreaPlan& area, int pageDirection)
{
    int code = r.number("分区特技", 130);
    const int speed = r.number("分区速度", 2);
    const int stay = r.number("分区停留时间", 2);
    const int firstPage = r.number("分区首页", 0);
    const bool clear = r.flag("分区清屏", true);
    // Paged image codes leave early, so the limits and 16-bit values below apply to the picture
    // show alone.
    if (isPagedImageCode(code)) {
        area.kind = ContentKind::PagedImage;
        PagedImagePlan& p = area.pagedImage;
        p.runType = code;
        // Widened before multiplying, so a large number from the file cannot overflow. Speed 2
        // gives a delay of 20, and stay 2 a stop time of 2000.
        p.delay = static_cast<std::int64_t>(speed) * 10;
        p.stopTime = static_cast<std::int64_t>(stay) * 1000;
        p.pageDirection = pageDirection;
        p.firstPage = firstPage;
        p.clearPage = clear;
        return;
    }
    // A style outside the effect table would index past it.
    if (code < 0 || code > EffectCount)
        code = 130;
    area.kind = ContentKind::PictureShow;
    PictureShowPlan& s = area.pictureShow;
    s.style = code;
    // Styles 129 and 4 are the two that run through the pages backwards.
    s.reversePages = code == 129 || code == 4;
    s.pageDirection = pageDirection;
    // Only 16 bits are kept, so a stay of 66 gives 464. A result of 0, as for a stay of 0, is
    // raised to 1 below.
    s.stopTime = word(static_cast<std::int64_t>(stay) * 1000);
    if (s.stopTime == 0)
        s.stopTime = 1;
    s.fromCount = firstPage;
    s.clearScreen = clear;
    // Style 17 has no delay; the others get speed + 1, so speed 2 gives 3.
    s.delay = code == 17 ? 0 : word(static_cast<std::int64_t>(speed) + 1);
}

// The numbers that picture file names are built from. Both are -1 when the file does not give
// them, and known() must hold before a name is made. dir points to the caller's path and is valid
// only while that path lives.
struct Names {
    int s = -1, p = -1;
    const std::filesystem::path* dir = nullptr;
    bool known() const { return s >= 0 && p >= 0; }
    std::filesystem::path at(const std::string& name) const { return *dir / name; }
};

// Area 0 stands for the program's own border. Without a border, or without known numbers, the four
// paths stay empty.
void setEdges(FramePlan& f, const Names& n, int area)
{
    if (f.thickness <= 0 || !n.known())
        return;
    const auto strip = [&](Side side) {
        return n.at(area > 0 ? qm::workbmp::areaStrip(n.s, n.p, area, side) : qm::workbmp::programStrip(n.s, n.p, side));
    };
    f.top = strip(Side::Top);
    f.bottom = strip(Side::Bottom);
    f.left = strip(Side::Left);
    f.right = strip(Side::Right);
}

// Steps depend on each other here: the inner rectangle needs the frame, and the content readers
// need the inner rectangle and the kind.
AreaPlan readArea(const IniFile& ini, int a, int programThickness, const Names& names, const TxianshipingProp* screen)
{
    const Reader r(ini, areaSection(a));
    AreaPlan area;
    area.number = a;
    FramePlan& f = area.frame;
    // Area positions count from inside the program's border, so its thickness is added: X 10 with
    // thickness 4 lands at 14.
    f.rect = {plus(r.number("分区坐标X", 400), programThickness), plus(r.number("分区坐标Y", 400), programThickness),
              side(r.number("分区宽度", 400)), side(r.number("分区高度", 400))};
    f.thickness = r.number("分区边框高度", 4);
    f.length = r.number("分区边框长度", 8);
    f.step = r.number("分区边框步长", 3);
    f.runFrom = borderRunFrom(r.text("分区边框动作", ""), 0);
    f.shiftMs = borderShiftMs(r.text("分区边框速度", ""), 100);
    setEdges(f, names, a);
    area.inner = innerOf(f.rect, f.thickness);

    area.type = r.text("分区分区类型", "");
    // An unknown type has no row and plays as None; the area then gets its frame but no file and
    // no content values.
    const AreaKindRow* row = areaKindRowOf(area.type);
    const PreviewPlay play = row ? row->preview : PreviewPlay::None;
    const auto page = [&] { return names.known() ? names.at(qm::workbmp::areaPage(names.s, names.p, a)) : std::filesystem::path{}; };
    const auto firstFrame = [&] {
        return names.known() ? names.at(qm::workbmp::areaFrame(names.s, names.p, a, 1)) : std::filesystem::path{};
    };
    // A picture-text-table area reaches the card as its table's text, laid
    // out in pages side by side as a subtitle's.
    if (play == PreviewPlay::Pages) {
        area.file = page();
        readPages(r, area, 0);
    } else if (play == PreviewPlay::ImagePages) {
        area.file = page();
        // Image pages differ from the other paged kinds in their page direction, 1 instead of 0.
        readPages(r, area, 1);
    } else if (play == PreviewPlay::FirstFrame) {
        area.file = firstFrame();
        readPages(r, area, 0);
    } else if (play == PreviewPlay::DigitalClock || play == PreviewPlay::DialClock) {
        // The kind is set before readClock(), which tests it to decide on the hands.
        area.kind = play == PreviewPlay::DigitalClock ? ContentKind::DigitalClock : ContentKind::DialClock;
        area.file = page();
        readClock(r, area);
    } else if (play == PreviewPlay::Countdown) {
        area.kind = ContentKind::Countdown;
        area.file = page();
        readCountdown(r, area.countdown);
    } else if (play == PreviewPlay::Frames) {
        area.kind = ContentKind::FrameSequence;
        area.file = firstFrame();
        // The page count is not in the file, so it comes from the screen's records when they are
        // given and hold this program. Otherwise maxCount keeps its initial value.
        if (screen && names.p >= 1 && names.p <= kProgramSlots)
            area.frames.maxCount = screen->Programs[names.p].AreaPages[a];
    }
    return area;
}

} // namespace

// Captions must match exactly. The fallback is the caller's: 100 for an area's border, 80 for the
// program's.
int borderShiftMs(const std::string& speedCaption, int otherwise)
{
    if (speedCaption == G("快速炫动"))
        return 20;
    if (speedCaption == G("中速炫动"))
        return 100;
    if (speedCaption == G("慢速炫动"))
        return 200;
    return otherwise;
}

// The result is the caption's place in the table, so the order of the entries carries meaning:
// "无边框" is 0 and "顺时针转动" is 4. Inserting an entry would renumber those after it.
int borderRunFrom(const std::string& actionCaption, int otherwise)
{
    static const char* const kActions[] = {"无边框", "固定显示", "闪烁+顺时针转动", "闪烁+逆时针转动",
                                           "顺时针转动", "逆时针转动", "正反亮闪"};
    for (int i = 0; i < static_cast<int>(std::size(kActions)); ++i)
        if (actionCaption == G(kActions[i]))
            return i;
    return otherwise;
}

// screen may be null; it serves only the page counts of frame sequences. The ini and browseDir are
// needed just during the call, as the plan stores complete paths.
PreviewPlan readPreviewPlan(const IniFile& file, const std::filesystem::path& browseDir,
                            const TxianshipingProp* screen)
{
    PreviewPlan plan;
    const Reader s(file, screenSection());
    plan.screenIndex = s.number("显示屏序号", -1);
    plan.widthDots = s.number("显示屏宽度", 256);
    plan.heightDots = s.number("显示屏高度", 64);

    const Reader p(file, programSection());
    plan.program = p.number("当前节目序号", -1);
    const Names names{plan.screenIndex, plan.program, &browseDir};

    FramePlan& f = plan.programFrame;
    f.rect = {0, 0, side(plan.widthDots), side(plan.heightDots)};
    f.thickness = p.number("当前节目边框高度", 4);
    f.length = p.number("当前节目边框长度", 8);
    f.step = p.number("当前节目边框步长", 8);
    f.shiftMs = borderShiftMs(p.text("当前节目边框速度", ""), 80);
    // Thickness 0 settles on 0 here, because an absent or unknown caption would otherwise give 4.
    f.runFrom = f.thickness == 0 ? 0 : borderRunFrom(p.text("当前节目边框动作", ""), 4);
    setEdges(f, names, 0);

    // A background file is there only for a screen whose cards show one
    // (the generation writes none for the others); its picture lies inside
    // the program's border.
    const std::string style = p.text("当前节目背景样式", "0");
    // The type's default is the caption it is compared with, so a file without that key still gets
    // its background.
    if (style != "0" && p.text("当前节目背景类型", "文字") == G("文字") && names.known()) {
        const int inset = std::max(f.thickness, 0);
        plan.background = BackgroundPlan{browseDir / qm::workbmp::background(names.s, names.p),
                                         {inset, inset, f.rect.width - 2 * inset, f.rect.height - 2 * inset}};
    }

    // Limited before reserve and the loop, so a count from the file cannot ask for too many areas
    // or a negative number.
    const int count = std::clamp(p.number("当前节目有多少个分区", 5), 0, kMaxPreviewAreas);
    plan.areas.reserve(static_cast<std::size_t>(count));
    for (int a = 1; a <= count; ++a)
        plan.areas.push_back(readArea(file, a, f.thickness, names, screen));
    return plan;
}

// Only the width has limits: 256 dots give 260, while 100 give 250 and 2000 give 1028. The height
// grows with the screen, 64 dots giving 113.
WindowSize previewWindowSize(int widthDots, int heightDots)
{
    const std::int64_t width = std::clamp<std::int64_t>(static_cast<std::int64_t>(widthDots) + 4, 250, 1028);
    return {static_cast<int>(width), plus(heightDots, 49)};
}

// The change comes exactly at 1025. With 64 dots of height, a file width of 1024 gives false and
// 113, and 1025 gives true and 133.
Placement previewPlacement(int fileWidth, int heightDots)
{
    if (fileWidth < 1025)
        return {false, plus(heightDots, 49)};
    return {true, plus(heightDots, 69)};
}

} // namespace qm::preview
