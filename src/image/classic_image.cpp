/*
 * Builds a screen's flash image program by program, and hands out the bytes to send.
 * buildClassicScreen checks the screen, clears the context, makes the programs in ascending order,
 * then the program table, and sets DataPages last. The order matters because a program starts at
 * the end page its predecessor left. Within a program, ProgramWriter composes the records in
 * memory, plans the sizes and loads the first pictures before it writes; then come records, border
 * block, screen page and area pages. The two series share this path and differ in record fields,
 * border slots and the way pages are cut.
 */
#include "image/classic_image.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <QImage>

#include "canvas/canvas_rules.h"
#include "image/classic_codes.h"
#include "image/classic_rows.h"
#include "image/program_table.h"
#include "image/record_bytes.h"
#include "model/area_kinds.h"
#include "model/display_effects.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"

namespace qm::image {
namespace {

enum class Series { Zero, One };

// A plane row is packed 8 pixels to the byte, so this is the widest row the row buffers can take.
constexpr std::int64_t kMaxRowPixels = static_cast<std::int64_t>(kRowBufSize) * 8;

// An offset already on a boundary stays: 0 gives 0, 4096 gives 4096, 4097 gives 8192.
std::int64_t roundUpToPage(std::int64_t offset)
{
    const auto page = static_cast<std::int64_t>(kFlashPageSize);
    return (offset + page - 1) / page * page;
}

BuildStatus tooManyAreas(const std::string& label, std::int32_t areas)
{
    return BuildStatus::refuse(BuildError::TooManyAreas,
                               label + G("：有") + std::to_string(areas) + G("个分区，这类控制卡每个节目最多只能有") +
                                   std::to_string(kMaxClassicAreas) + G("个分区"));
}

BuildStatus tooLarge(const std::string& label)
{
    return BuildStatus::refuse(BuildError::ImageTooLarge,
                               label + G("：图像太大，超出控制卡的数据空间或行缓冲区"));
}

// The bytes of one record, with word fields that refuse a value they cannot hold.
class RecordWriter {
public:
    RecordWriter(std::uint8_t* bytes, std::string label) : bytes_(bytes), label_(std::move(label)) {}

    // u8 and be16 report nothing to status_; use word where a value that does not fit must stop
    // the build.
    void u8(int at, std::int64_t v) { putU8(bytes_, at, v); }
    void be16(int at, std::int64_t v) { putBe16(bytes_, at, v); }
    // A size, length or offset: 0..65535, else the record is refused.
    void word(int at, std::int64_t v, const char* fieldUtf8)
    {
        // The first refusal is kept, so the message names the earliest bad field. Writing goes on
        // after it, which does no harm: the caller drops the record when the status is not ok.
        if ((v < 0 || v > 0xFFFF) && status_.ok())
            status_ = BuildStatus::refuse(BuildError::ValueOutOfRange,
                                          label_ + G("：") + G(fieldUtf8) + " = " + std::to_string(v) +
                                              G("，超出两字节字段的范围(0..65535)"));
        be16(at, v);
    }
    const BuildStatus& status() const { return status_; }

private:
    std::uint8_t* bytes_;
    std::string label_;
    BuildStatus status_;
};

// One 85-byte area record (series 0, or series 1 with its differences), in
// the order of its fields: place and size, how the area shows, the clock
// fields, and series 1's place in the screen page.
class AreaRecord {
public:
    // Members are initialised in the order they are declared, not in the order of this list. kind
    // must stay declared before the tests made on it, and BH before v, v before vx. prog and kind
    // are references, so the program must outlive the record.
    AreaRecord(std::uint8_t* bytes, const TjiemuProp& prog, int a, Series series, const std::string& label)
        : w(bytes, label), prog(prog), a(a), s1(series == Series::One), kind(prog.AreaType[a]),
          media(isMediaArea(kind)), content(isContentArea(kind)), dial(isDialClock(kind)),
          digital(isDigitalClock(kind)), countdown(isCountdown(kind)),
          animated(isAnimatedArea(kind)),
          BH(prog.BorderHeight), ABH(s1 ? prog.AreaBorderHeight[a] : 0),
          v(BH == 1 ? 1 : 0),   // the one-LED border moves clock digits one column
          vx(s1 ? 0 : v),       // series 1 keeps the X positions as they are
          X(prog.AreaX[a]), Y(prog.AreaY[a]), Wd(prog.AreaWidth[a]), Ht(prog.AreaHeight[a]),
          pages(prog.AreaPages[a]), effect(displayEffect(prog.AreaEffect[a])), wideBorder(BH >= 4 && BH <= 7)
    {
    }

    void placeAndSize();
    void showing(const TxianshipingProp& screen);
    void clockFields();
    void screenPagePlace(std::int64_t rowLength, AreaGen& gen);
    const BuildStatus& status() const { return w.status(); }

private:
    RecordWriter w;
    const TjiemuProp& prog;
    const int a;
    const bool s1;
    const std::string& kind;
    const bool media, content, dial, digital, countdown, animated;
    const std::int64_t BH, ABH, v, vx, X, Y, Wd, Ht, pages;
    const DisplayEffect effect;
    const bool wideBorder;
};

// Bytes 0-11: kind, colour, place, size and the length of its information.
void AreaRecord::placeAndSize()
{
    w.u8(0, qiufenqu_leixing(kind));
    w.u8(1, qiufenqu_wenben_yanse(prog.AreaColor[a]));
    w.word(2, X, "分区X坐标");
    // Series 1 takes the area's own border off the top and bottom: Y 10, height 32 and a border of
    // 2 are sent as Y 12 and height 28. X is not moved.
    w.word(4, s1 ? Y + ABH : Y, "分区Y坐标");
    w.word(6, s1 ? Ht - 2 * ABH : Ht, "分区高度");
    std::int64_t width = Wd;
    // A program border of 4 to 7 makes the area one byte wider; planArea packs the same 8 extra
    // dots unless the area scrolls sideways.
    if (!s1 && wideBorder)
        width = Wd + 8;
    // With a program border of 4, the area's own border decides: a width of 64 is sent as 72 below
    // 4, as 56 at exactly 4, and as 64 above.
    if (s1 && BH == 4)
        width = ABH < 4 ? Wd + 8 : (ABH == 4 ? Wd - 8 : Wd);
    w.word(8, width, "分区宽度");

    // For areas that move up or down this becomes the total height: 3 pages of 28 rows give 84.
    // Many pages can pass 65535 (3000 pages of 32 rows make 96000), and word() then refuses the
    // record. Countdowns are not in the clock test below, so they follow their effect like text.
    std::int64_t length = pages;   // media areas and the plain case
    if (!media) {
        if (dial || digital)
            length = 0x0101;
        else if (effect.motion == EffectMotion::Sideways)
            length = static_cast<std::int64_t>(prog.AreaStripLength[a]) + (wideBorder ? 8 : 0);
        else if (effect.motion == EffectMotion::UpDown)
            length = pages * (s1 ? Ht - 2 * ABH : Ht);
        else if (effect.motion == EffectMotion::Still)
            length = 1;
    }
    w.word(10, length, "分区信息长度");
}

// Bytes 12-16: effect or clock font, speed, stay and the clock formats.
void AreaRecord::showing(const TxianshipingProp& screen)
{
    // Clocks and countdowns have no effect code here; the byte tells them whether the date font is
    // bold.
    w.u8(12, content ? effect.olderCardCode : (prog.AreaDateFont[a] == SBoldWord ? 1 : 0));
    // Media must be tested before content, since isContentArea is true for media as well and would
    // give frames the text speed.
    if (media)
        w.u8(13, static_cast<std::int64_t>(prog.AreaAnimSpeed[a]) + 1);
    else if (content)
        w.u8(13, textSpeedCode(prog.AreaSpeed[a], screen.WidthDots));
    else
        w.u8(13, prog.AreaKeepSize[a]);
    // Frames get 0 here, yet byte 15 still carries their stay; other content carries the stay in
    // both bytes.
    if (content)
        w.u8(14, animated ? 0 : prog.AreaStay[a]);
    else
        w.u8(14, prog.AreaDateFormat[a]);
    // The countdown's units are packed as bits, with each setting 0 or 1: days and minutes alone
    // give 8 + 2 = 10.
    if (content)
        w.u8(15, prog.AreaStay[a]);
    else if (countdown)
        w.u8(15, static_cast<std::int64_t>(prog.AreaShowDays[a]) * 8 + static_cast<std::int64_t>(prog.AreaShowHours[a]) * 4 +
                     static_cast<std::int64_t>(prog.AreaShowMinutes[a]) * 2 + prog.AreaShowSeconds[a]);
    else
        w.u8(15, prog.AreaTimeFormat[a]);
    w.u8(16, content ? prog.AreaClearSpeed[a] : prog.AreaWeekFormat[a]);
}

// Bytes 17-67: the positions and colours of the date, time and weekday, the
// countdown's target and units, the dial's hands; pages and clearing.
void AreaRecord::clockFields()
{
    // Horizontal positions are sent in two parts, the byte column (x / 8) and the bit within it (x
    // % 8). An X of 21 gives 2 and 5; with the one-LED border the older series subtracts 1 first
    // and gets 2 and 4. Both parts must use the same shift.
    const std::int64_t yearX = prog.AreaYearX[a], monthX = prog.AreaMonthX[a], dayX = prog.AreaDayX[a];
    const std::int64_t hourX = prog.AreaHourX[a], minuteX = prog.AreaMinuteX[a], secondX = prog.AreaSecondX[a];
    const std::int64_t dateY = prog.AreaDateY[a], timeY = prog.AreaTimeY[a];
    // Content areas have no year position to send, so the two bytes carry a zero and the keep size
    // instead.
    if (content) {
        w.u8(17, 0);
        w.u8(18, prog.AreaKeepSize[a]);
    } else {
        w.be16(17, (yearX - vx) / 8);
    }
    w.be16(19, dateY);
    // For series 1 content the month's column gives way to the full area width, without the
    // corrections made to bytes 8 and 9.
    if (s1)
        w.be16(21, content ? Wd : monthX / 8);
    else
        w.be16(21, (monthX - v) / 8);
    w.be16(23, dateY);
    w.be16(25, (dayX - vx) / 8);
    w.be16(27, dateY);
    w.u8(29, (yearX - vx) % 8);
    w.u8(30, (monthX - vx) % 8);
    w.u8(31, (dayX - vx) % 8);
    w.u8(32, clockPartColour(prog.AreaDateColor[a]));
    w.be16(33, (hourX - vx) / 8);
    w.be16(35, timeY);
    w.be16(37, (minuteX - vx) / 8);
    w.be16(39, timeY);
    w.be16(41, (secondX - vx) / 8);
    w.be16(43, timeY);
    w.u8(45, (hourX - vx) % 8);
    w.u8(46, (minuteX - vx) % 8);
    w.u8(47, (secondX - vx) % 8);
    w.u8(48, clockPartColour(prog.AreaTimeColor[a]));

    const std::int64_t weekX = prog.AreaWeekX[a];
    // A countdown sends its target year and month in the bytes that hold the weekday's position
    // for other areas.
    if (countdown) {
        w.u8(49, 0);
        w.u8(50, prog.AreaTargetYear[a]);
        w.u8(51, 0);
        w.u8(52, prog.AreaTargetMonth[a]);
    } else {
        // The weekday, like the hand X below, is shifted by v in both series, while date and time
        // use vx.
        w.be16(49, (weekX - v) / 8);
        w.be16(51, prog.AreaWeekY[a]);
    }
    w.u8(53, (weekX - v) % 8);
    w.u8(54, countdown ? prog.AreaDateFormat[a] : clockPartColour(prog.AreaWeekColor[a]));
    // Bytes 55 to 57 are shared: a countdown fills them from the year X, date Y and month X
    // fields, other areas from the half width and the time offset.
    w.u8(55, countdown ? prog.AreaYearX[a] : prog.AreaHalfWidth[a]);
    w.u8(56, countdown ? prog.AreaDateY[a] : prog.AreaOffsetHours[a]);
    w.u8(57, countdown ? prog.AreaMonthX[a] : prog.AreaOffsetMinutes[a]);
    // Bytes 58 to 61 have three layouts: page count and speed for media, the hand position for a
    // dial, and a two-byte page count for the rest.
    if (media) {
        w.u8(58, 0);
        w.u8(59, pages);
        w.u8(60, 0);
        w.u8(61, static_cast<std::int64_t>(prog.AreaAnimSpeed[a]) + 1);
    } else if (dial) {
        w.be16(58, static_cast<std::int64_t>(prog.AreaHandX[a]) - v);
        w.be16(60, prog.AreaHandY[a]);
    } else {
        w.be16(58, pages);
        w.u8(60, 0);
        w.u8(61, 0);
    }
    w.u8(62, prog.AreaClearMode[a]);
    if (countdown) {
        w.u8(63, prog.AreaShowDays[a]);
        w.u8(64, prog.AreaShowHours[a]);
        w.u8(65, prog.AreaShowMinutes[a]);
        w.u8(66, prog.AreaShowSeconds[a]);
    } else {
        // AreaStripLength serves two purposes: here it is read as a colour code, while
        // placeAndSize reads it as a length for areas that move sideways.
        w.u8(63, handColour(prog.AreaStripLength[a]));
        w.u8(64, prog.AreaClearSpeed[a]);
        w.u8(65, handColour(prog.AreaMinuteHandColor[a]));
        w.u8(66, prog.AreaSecondHandWidth[a]);
    }
    w.u8(67, handColour(prog.AreaSecondHandColor[a]));
}

// Series 1, bytes 68-79: where the area lies in the screen page, and its
// border masks; the margins and strip shift its pages are written with.
void AreaRecord::screenPagePlace(std::int64_t rowLength, AreaGen& gen)
{
    // The offsets are row * RB + byte column, where RB covers a screen row with its planes. With
    // RB 16, no borders, X 8, Y 2, width 32 and height 16, the four words are 33, 276, 273 and 36:
    // first byte, last byte, start of the last row, end of the first row.
    const std::int64_t RB = rowLength;
    // One past the area's last byte column. A program border over 1 pushes the area into a further
    // column: X 8 and width 32 give 5 without it and 6 with it.
    const std::int64_t c = BH > 1 ? (Wd + X + 8) / 8 : (Wd + X) / 8;
    w.word(68, (Y + BH) * RB + (X + BH) / 8, "分区屏内字节偏移");
    w.word(70, (Y + BH + Ht - 1) * RB + c - 1, "分区屏内字节偏移");
    w.word(72, (Y + BH + Ht - ABH - 1) * RB + (X + BH) / 8, "分区屏内字节偏移");
    w.word(74, (Y + BH + ABH) * RB + c - 1, "分区屏内字节偏移");
    if (BH == 1) {
        // An area border of 2 gives 0xC0 and 0x03, two bits at the outer side of each edge byte.
        // With no border, or one of 8 or more, a single bit is set at each side.
        const bool thin = ABH > 0 && ABH < 8;
        const std::uint8_t m1 = thin ? maskShiftedRight(ABH) : 0x7F;
        const std::uint8_t m2 = thin ? maskShiftedLeft(ABH) : 0xFE;
        w.u8(76, 0xFF - m1);
        w.u8(77, 0xFF - m2);
    } else {
        // Program border 8 and area border 2 give s = 2, so the masks are 0xC0 and 0x03. When the
        // borders end on a byte boundary, s is 0 and both masks come out 0, because a shift of 8
        // clears them.
        const std::int64_t s = (BH + ABH) % 8;
        w.u8(76, maskShiftedLeft(8 - s));
        w.u8(77, maskShiftedRight(8 - s));
    }
    if (BH == 4) {
        // With a program border of 4 the area border falls in the middle of a byte, so the mask is
        // moved by four bits. An area border of 2 gives 0xF3 and 0xCF. The & 0xFF drops the bits
        // that the left shift, done in int, carries past the byte.
        w.u8(78, 0xFF - (maskShiftedLeft(8 - ABH) >> 4));
        w.u8(79, 0xFF - ((maskShiftedRight(8 - ABH) << 4) & 0xFF));
    } else {
        w.u8(78, maskShiftedRight(ABH));
        w.u8(79, maskShiftedLeft(ABH));
    }
    if (BH == 1) {
        // The one-LED program border is left out of the margins; here the area's own border alone
        // counts.
        gen.leftMargin = gen.rightMargin = (ABH > 0 && ABH < 8) ? static_cast<std::int32_t>(ABH) : 0;
    } else {
        const std::int64_t sum = BH + ABH;
        // What the two borders leave over after whole bytes: 4 and 2 give 6 dark pixels, 4 and 6
        // give 2.
        gen.leftMargin = gen.rightMargin = sum == 8 ? 0 : static_cast<std::int32_t>(sum % 8);
    }
    // borderBlock copies this into the area's slot, so the records must be made before the slots.
    gen.stripShift = (BH > 1 && BH < 8) ? 4 : 0;
}

// Changes the program as well as the record: a countdown's time colour stays overwritten after the
// build.
BuildStatus writeAreaRecord(std::uint8_t* bytes, const TxianshipingProp& screen, TjiemuProp& prog, int a,
                            Series series, std::int64_t rowLength, AreaGen& gen, const std::string& label)
{
    // A countdown shows its numbers in the date colour.
    if (isCountdown(prog.AreaType[a]))
        prog.AreaTimeColor[a] = prog.AreaDateColor[a];
    AreaRecord record(bytes, prog, a, series, label);
    record.placeAndSize();
    record.showing(screen);
    record.clockFields();
    if (series == Series::One)
        record.screenPagePlace(rowLength, gen);
    return record.status();
}

// A running-border pattern slot: the top strip's first rows, then from
// sideOffset the side strip's rightmost columns.
struct BorderSlot {
    std::size_t offset = 0;          // from the program start
    std::size_t slotSize = 0;
    std::size_t sideOffset = 0;
    std::int64_t thickness = 0;
    int stripShift = 0;
    std::string topName, sideName;
    std::string label;
    QImage top, side;
};

// The top strip must end before the side strip starts, and the side strip within the slot. Two
// colours at thickness 8 fill a 256-byte slot exactly, 8 * 2 * 8 = 128 bytes each. At thickness 9
// the top needs 144 bytes, so series 1, whose slot stays at 256, refuses it.
BuildStatus checkSlotFits(const BorderSlot& slot, const BorderGeometry& g, int planes)
{
    const std::int64_t topBytes = slot.thickness * planes * (g.N / 8);
    const std::int64_t sideBytes = static_cast<std::int64_t>(g.N) * planes * (g.M / 8);
    if (topBytes > static_cast<std::int64_t>(slot.sideOffset) ||
        static_cast<std::int64_t>(slot.sideOffset) + sideBytes > static_cast<std::int64_t>(slot.slotSize))
        return BuildStatus::refuse(BuildError::ImageTooLarge,
                                   slot.label + G("：边框厚度") + std::to_string(slot.thickness) +
                                       G("的图案放不进它的存储槽(图像太大)"));
    return BuildStatus::success();
}

bool writeSlot(ClassicBuild& build, std::size_t programStart, const BorderSlot& slot, const std::string& colorType,
               int planes)
{
    const BorderGeometry g = borderGeometry(colorType, static_cast<std::int32_t>(slot.thickness));
    // run() passes the start of the border block, 512 bytes after the program's first byte, and
    // the slot's offset counts from there. In series 1 on a two-colour screen, area 2's slot
    // starts 512 bytes into the block.
    const std::size_t base = programStart + slot.offset;
    const std::size_t topRow = static_cast<std::size_t>(planes) * static_cast<std::size_t>(g.N / 8);
    for (std::int64_t y = 0; y < slot.thickness; ++y) {
        packRow(build, slot.top, RowRead{0, y, g.N, 0, 0}, planes);
        if (!storeRow(build, base + static_cast<std::size_t>(y) * topRow, static_cast<std::size_t>(g.N / 8), planes))
            return false;
    }
    const std::size_t sideRow = static_cast<std::size_t>(planes) * static_cast<std::size_t>(g.M / 8);
    for (int y = 0; y < g.N; ++y) {
        // The side picture is read as 16 columns wide: taking 8 columns starts at x = 8, taking 16
        // starts at 0.
        packRow(build, slot.side, RowRead{16 - g.M, y, g.M, 0, 0}, planes);
        // Program slots carry a shift of 0; in series 1 an area's strip is shifted by 4 when the
        // program border is 2 to 7.
        if (slot.stripShift > 0)
            shiftRowBytes(build, static_cast<std::size_t>(g.M / 8), planes, slot.stripShift);
        if (!storeRow(build, base + slot.sideOffset + static_cast<std::size_t>(y) * sideRow,
                      static_cast<std::size_t>(g.M / 8), planes))
            return false;
    }
    return true;
}

BuildStatus loadPicture(PictureSource& pictures, const std::string& name, const std::string& label, QImage& out)
{
    std::string why;
    out = pictures.picture(name, &why);
    if (out.isNull())
        return BuildStatus::refuse(BuildError::PictureUnreadable,
                                   label + G("：无法读取图片 ") + name + (why.empty() ? std::string() : ": " + why));
    // The pictures later given to packRow come through here, so it meets a single pixel format.
    if (out.format() != QImage::Format_RGB32)
        out = out.convertToFormat(QImage::Format_RGB32);
    return BuildStatus::success();
}

// Sizes of one area's pages.
struct AreaPlan {
    std::int64_t rowBytes = 0;   // R: bytes of one plane row
    std::int64_t pixels = 0;     // pixels packed per row
    std::int64_t rows = 0;       // rows per page
    std::int64_t pages = 0;
    std::int64_t bytes = 0;      // pages x rows x planes x R
};

// The row sizes come from the canvas rules. Nothing is written here: sizes() adds up the plans
// before the image is touched, and the page writers use the same plans, so what was checked is
// what gets written.
BuildStatus planArea(const TjiemuProp& prog, int a, Series series, int planes, const std::string& label,
                     AreaPlan& plan)
{
    const std::int64_t BH = prog.BorderHeight;
    const std::int64_t Wd = prog.AreaWidth[a];
    const std::int32_t effect = prog.AreaEffect[a];
    const int s = series == Series::Zero ? 0 : 1;
    const std::int64_t ABH = s == 0 ? 0 : prog.AreaBorderHeight[a];
    plan.pages = prog.AreaPages[a];
    plan.rowBytes = qm::canvas::olderPageRowBytes(s, Wd, BH, ABH, effect);
    plan.rows = qm::canvas::olderPageRows(s, prog.AreaHeight[a], ABH);
    // The older series packs the area's own dots (and the 8 it was widened
    // by); series 1 fills every byte.
    const bool widened = BH >= 4 && BH <= 7 && !scrollsSideways(effect);
    // In the older series a width of 64 with a program border of 5 packs 72 pixels, or 64 when the
    // area scrolls sideways.
    plan.pixels = s == 0 ? (widened ? Wd + 8 : Wd) : 8 * plan.rowBytes;
    // The record stores the page count through be16 or u8, which report no overflow, so the limit
    // is enforced here, before the record block is copied to the image.
    if (plan.pages < 0 || plan.pages > 0xFFFF)
        return BuildStatus::refuse(BuildError::ValueOutOfRange,
                                   label + G("：页数") + " = " + std::to_string(plan.pages) +
                                       G("，超出两字节字段的范围(0..65535)"));
    if (plan.rowBytes < 0 || plan.rows < 0 || plan.pixels < 0)
        return BuildStatus::refuse(BuildError::ValueOutOfRange, label + G("：分区宽度或高度无效"));
    // A wider row would run past the row buffers in packRow, so it is refused before any packing.
    if (plan.pixels > kMaxRowPixels)
        return tooLarge(label);
    plan.bytes = plan.pages * plan.rows * planes * plan.rowBytes;
    return BuildStatus::success();
}

void logLine(ClassicBuild& build, std::string line) { build.Memo1.push_back(std::move(line)); }

// The program record keeps a copy in its own field type; the build keeps the
// full value, which is what the program table reads.
template <class Field>
void storeScratch(Field& field, std::int64_t value)
{
    field = static_cast<Field>(value);
}

// One program's part of the image, in the order it is made: the program's
// start page, its area records, the border block's slots, the sizes (the
// whole program must fit the image before anything is written), the
// pictures, then the records, the border block, the screen page and every
// area's pages in turn, and the program's end page.
class ProgramWriter {
public:
    // p must be in 1..128 already: build.program throws outside that range, and Programs is
    // indexed directly. The gen reference stays good through startPage's reset or clearFrom,
    // because both overwrite the elements of `programs` in place and do not resize it.
    ProgramWriter(ClassicBuild& build, TxianshipingProp& screen, int s, int p, PictureSource& pictures, Series series)
        : build(build), screen(screen), prog(screen.Programs[p]), gen(build.program(p)), pictures(pictures), s(s),
          p(p), series(series), label(programLabel(s, p))
    {
    }

    BuildStatus run();

private:
    BuildStatus startPage();
    BuildStatus areaRecords();
    void borderBlock();
    BuildStatus sizes();
    BuildStatus loadPictures();
    BuildStatus writeScreenPage();
    BuildStatus olderSeriesPages(int a, std::int64_t pos);
    BuildStatus series1Pages(int a, std::int64_t pos);
    void finish(std::int64_t pos);

    ClassicBuild& build;
    TxianshipingProp& screen;
    TjiemuProp& prog;
    ProgramGen& gen;
    PictureSource& pictures;
    const int s, p;
    const Series series;
    const std::string label;
    int areaCount = 0;
    std::int64_t W = 0, H = 0, BH = 0, RB = 0;
    int planes = 1;
    std::size_t B = 0;                                  // the program's first byte in the image
    // Composed here and not in the image, so a refused record leaves no bytes behind. What the
    // areas do not use stays zero.
    std::array<std::uint8_t, kAreaRecordBlock> block{};  // the area records
    std::vector<BorderSlot> borderSlots;
    std::size_t borderSize = 0;
    std::int64_t screenRowBytes = 0, screenStart = 0;
    // Indexed by area number, so element 0 is unused.
    std::array<AreaPlan, kMaxClassicAreas + 1> plans{};
    QImage programPicture;
};

BuildStatus ProgramWriter::run()
{
    BuildStatus st;
    // The steps stop at the first refusal. startPage must come first, as it sets planes, BH and
    // RB; areaRecords must precede borderBlock, which reads the strip shifts the records leave in
    // gen.
    if (!(st = startPage()).ok() || !(st = areaRecords()).ok())
        return st;
    borderBlock();
    // The program picture and border strips are loaded before the first write, so a missing one
    // refuses the program early. Series 1's area pictures are loaded later, and a missing one can
    // still stop a program that is partly written.
    if (!(st = sizes()).ok() || !(st = loadPictures()).ok())
        return st;

    // Records, border block.
    if (!build.put(B, block.data(), kAreaRecordSize * static_cast<std::size_t>(areaCount)))
        return tooLarge(label);
    for (const BorderSlot& slot : borderSlots) {
        if (!writeSlot(build, B + kAreaRecordBlock, slot, screen.ColorTypeText, planes))
            return tooLarge(label);
    }
    if (!(st = writeScreenPage()).ok())
        return st;
    // Must round exactly as sizes() does, or the areas would land outside the space that was
    // checked.
    std::int64_t pos = roundUpToPage(screenStart + H * planes * screenRowBytes);

    // Area pages.
    for (int a = 1; a <= areaCount; ++a) {
        AreaGen& ag = gen.areas[static_cast<std::size_t>(a)];
        // pos counts from the start of the image, which is flash page 2, so pos 8192 is page 4.
        ag.startPage = static_cast<std::int32_t>(pos / static_cast<std::int64_t>(kFlashPageSize) + kFirstDataPage);
        storeScratch(prog.GenAreaValue[a], ag.startPage);
        logLine(build, "");
        logLine(build, G("分区") + std::to_string(a) + G("flash起始页=") + std::to_string(ag.startPage));
        st = series == Series::Zero ? olderSeriesPages(a, pos) : series1Pages(a, pos);
        if (!st.ok())
            return st;
        // An area without pages takes no space, so the next area gets the same start page.
        pos = roundUpToPage(pos + plans[static_cast<std::size_t>(a)].bytes);
    }
    finish(pos);
    return BuildStatus::success();
}

BuildStatus ProgramWriter::startPage()
{
    // Checked again here because a single program can be built through the two public generators
    // without buildClassicScreen.
    if (prog.AreaCount > kMaxClassicAreas)
        return tooManyAreas(label, prog.AreaCount);
    areaCount = std::max(0, prog.AreaCount);

    W = screen.WidthDots;
    H = screen.HeightDots;
    if (W < 0 || H < 0)
        return BuildStatus::refuse(BuildError::ValueOutOfRange, label + G("：显示屏的宽度或高度无效"));
    if (W > kMaxRowPixels)
        return tooLarge(label);
    planes = colourPlanes(screen.ColorTypeText);

    // Programs must be built in ascending order: program 2 starts at the page program 1 ended on.
    // An end page below 2 means the earlier program has no result yet, and is refused.
    const std::int64_t start = p == 1 ? kFirstDataPage : screen.Programs[p - 1].FlashEndPage;
    if (start < kFirstDataPage)
        return BuildStatus::refuse(BuildError::BadArgument, label + G("：上一个节目还没有生成"));
    if (start > kFirstDataPage + static_cast<std::int64_t>(kImagePages))
        return tooLarge(label);
    // Page 2 is image offset 0; page 5 is 3 * 4096 = 12288.
    B = static_cast<std::size_t>(start - kFirstDataPage) * kFlashPageSize;

    // Building program 1 clears the whole context, its log included. Building a later one cuts the
    // image at its start and forgets it and its followers, since their pages may no longer lie
    // where they were.
    if (p == 1)
        build.reset();
    else
        build.clearFrom(B, p);
    gen.startPage = static_cast<std::int32_t>(start);
    prog.FlashStartPage = static_cast<std::int32_t>(start);
    logLine(build, SProgram + std::to_string(p) + G("flash起始页=") + std::to_string(start));

    BH = prog.BorderHeight;
    // The length of a screen row over its planes: two planes of 64 dots give 16 bytes.
    RB = planes * W / 8;
    if (series == Series::One)
        screen.GenScratch = static_cast<std::int32_t>(RB);
    return BuildStatus::success();
}

BuildStatus ProgramWriter::areaRecords()
{
    for (int a = 1; a <= areaCount; ++a) {
        // Records follow one another without gaps: area 3 starts at byte 170. The call also fills
        // gen with the margins and strip shift that series 1 needs later.
        const BuildStatus st = writeAreaRecord(block.data() + kAreaRecordSize * static_cast<std::size_t>(a - 1),
                                               screen, prog, a, series, RB, gen.areas[static_cast<std::size_t>(a)],
                                               areaLabel(s, p, a));
        if (!st.ok())
            return st;
    }
    return BuildStatus::success();
}

// The slots of the border block: the older series' one slot of a moving
// program border, series 1's program slot and a slot per bordered area.
void ProgramWriter::borderBlock()
{
    if (series == Series::Zero) {
        // Static and flashing borders get no slot in the older series; borderSize then stays 0 and
        // the screen page follows the record block directly.
        if (BH > 0 && prog.BorderAction != SBorderStatic && prog.BorderAction != SBorderFlash) {
            const BorderGeometry g = borderGeometry(screen.ColorTypeText, static_cast<std::int32_t>(BH));
            borderSize = static_cast<std::size_t>(g.T);
            borderSlots.push_back({0, borderSize, borderSize / 2, BH, 0, workbmp::programStrip(s, p, workbmp::Side::Top),
                             workbmp::programStrip(s, p, workbmp::Side::Right), label, {}, {}});
        }
        return;
    }
    // A border on one area is enough to reserve the whole block, even if the program has none.
    bool any = BH > 0;
    for (int a = 1; a <= areaCount; ++a)
        any = any || prog.AreaBorderHeight[a] > 0;
    if (!any)
        return;
    const auto T = static_cast<std::size_t>(series1SlotSize(screen.ColorTypeText));
    const auto side = static_cast<std::size_t>(series1SideOffset(screen.ColorTypeText));
    // The seven slots are reserved together, 1792 bytes or 5376 on three-colour screens, so a
    // slot's place does not depend on which borders exist. Slots without a border stay zero.
    borderSize = T * kSeries1Slots;
    if (BH > 0)
        borderSlots.push_back({0, T, side, BH, 0, workbmp::programStrip(s, p, workbmp::Side::Top),
                         workbmp::programStrip(s, p, workbmp::Side::Right), label, {}, {}});
    for (int a = 1; a <= areaCount; ++a) {
        // Slot 0 belongs to the program and slot a to area a. At most six 85-byte records fit the
        // 512-byte block, so the area number stays within the seven slots.
        if (prog.AreaBorderHeight[a] > 0)
            borderSlots.push_back({T * static_cast<std::size_t>(a), T, side, prog.AreaBorderHeight[a],
                             gen.areas[static_cast<std::size_t>(a)].stripShift,
                             workbmp::areaStrip(s, p, a, workbmp::Side::Top),
                             workbmp::areaStrip(s, p, a, workbmp::Side::Right), areaLabel(s, p, a), {}, {}});
    }
}

// Sizes: the whole program must fit the image before anything is written.
BuildStatus ProgramWriter::sizes()
{
    for (const BorderSlot& slot : borderSlots) {
        const BuildStatus st =
            checkSlotFits(slot, borderGeometry(screen.ColorTypeText, static_cast<std::int32_t>(slot.thickness)), planes);
        if (!st.ok())
            return st;
    }
    screenRowBytes = W / 8;
    // With B = 0, no border block, and 64 by 32 dots in two colours, the screen page starts at 512
    // and ends at 512 + 32 * 2 * 8 = 1024, so the first area starts at 4096.
    screenStart = static_cast<std::int64_t>(B + kAreaRecordBlock + borderSize);
    std::int64_t end = roundUpToPage(screenStart + H * planes * screenRowBytes);
    for (int a = 1; a <= areaCount; ++a) {
        AreaPlan& plan = plans[static_cast<std::size_t>(a)];
        const BuildStatus st = planArea(prog, a, series, planes, areaLabel(s, p, a), plan);
        if (!st.ok())
            return st;
        end = roundUpToPage(end + plan.bytes);
        // Tested after each area, so the sum stops growing as soon as it passes the limit; the
        // test after the loop covers a program without areas.
        if (end > static_cast<std::int64_t>(kImageBufSize))
            return tooLarge(label);
    }
    if (end > static_cast<std::int64_t>(kImageBufSize))
        return tooLarge(label);
    // Growing to the full end at once makes the padding between the parts zero, although no later
    // step writes it.
    build.growTo(static_cast<std::size_t>(end));
    return BuildStatus::success();
}

// The program picture and the strips of the border slots.
BuildStatus ProgramWriter::loadPictures()
{
    // Both series need this picture for the screen page; the older series also cuts its area pages
    // from it.
    BuildStatus st = loadPicture(pictures, workbmp::programPicture(s, p), label, programPicture);
    if (!st.ok())
        return st;
    for (BorderSlot& slot : borderSlots) {
        if (!(st = loadPicture(pictures, slot.topName, slot.label, slot.top)).ok())
            return st;
        if (!(st = loadPicture(pictures, slot.sideName, slot.label, slot.side)).ok())
            return st;
    }
    return BuildStatus::success();
}

// Screen page: band 0 of the program picture.
BuildStatus ProgramWriter::writeScreenPage()
{
    for (std::int64_t y = 0; y < H; ++y) {
        packRow(build, programPicture, RowRead{0, y, W, 0, 0}, planes);
        // Rows are stored with their planes together, so the next row lies planes * screenRowBytes
        // further on.
        const auto at = static_cast<std::size_t>(screenStart + y * planes * screenRowBytes);
        if (!storeRow(build, at, static_cast<std::size_t>(screenRowBytes), planes))
            return tooLarge(label);
    }
    return BuildStatus::success();
}

// The older series: each page cut from the program picture's band k, its
// edges masked inside a thin program border.
BuildStatus ProgramWriter::olderSeriesPages(int a, std::int64_t pos)
{
    AreaGen& ag = gen.areas[static_cast<std::size_t>(a)];
    const AreaPlan& plan = plans[static_cast<std::size_t>(a)];
    const std::int64_t X = prog.AreaX[a], Y = prog.AreaY[a];
    const bool scroll = scrollsSideways(prog.AreaEffect[a]);
    const auto R = static_cast<std::size_t>(plan.rowBytes);
    const std::int64_t pageBytes = plan.rows * planes * plan.rowBytes;
    // Where the page starts relative to X. Borders of 8 and 16, and those of 4 or more on sideways
    // scrolling areas, move the start by the border width. Other borders start at X itself, and
    // the masks deal with the edge.
    const std::int64_t o = (BH == 8 || BH == 16 || (BH >= 4 && scroll)) ? BH : 0;
    const bool masked = BH > 0 && BH < 8 && !scroll;
    if (masked) {
        if (BH == 1) {
            // A one-LED border needs a mask only where the area touches the screen's side, hence
            // the tests against 0 and W.
            ag.leftMask = X == 0 ? 0x80 : 0;
            ag.rightMask = X + prog.AreaWidth[a] == W ? 0x01 : 0;
        } else {
            // A border of 5 gives 0xF8 and 0x07: five bits at the left and three at the right,
            // together the 8 dots the row was widened by.
            ag.leftMask = maskShiftedLeft(8 - BH);
            ag.rightMask = maskShiftedRight(BH);
        }
        storeScratch(prog.GenAreaFlags[a], ag.leftMask);
    }
    for (std::int64_t k = 1; k <= plan.pages; ++k) {
        for (std::int64_t r = 0; r < plan.rows; ++r) {
            // Band 0 is the screen page, so page k is read from k * H down. With H 32, Y 4 and
            // border 1, the first row of page 2 is row 2 * 32 + 4 + 1 = 69.
            packRow(build, programPicture, RowRead{X + o, k * H + Y + BH + r, plan.pixels, 0, 0}, planes);
            if (masked)
                maskRowEdges(build, R, planes, ag.leftMask, ag.rightMask);
            // Pages follow one another without rounding; only the area's start is on a page
            // boundary. With 16 rows of 2 planes at 8 bytes, row 3 of page 2 lies at pos + 256 +
            // 48.
            const auto at = static_cast<std::size_t>(pos + (k - 1) * pageBytes + r * planes * plan.rowBytes);
            if (!storeRow(build, at, R, planes))
                return tooLarge(areaLabel(s, p, a));
        }
    }
    return BuildStatus::success();
}

// Series 1: each page cut from the area's own picture (a frame of its own
// for animations and colourful text), dark margins inside its border.
BuildStatus ProgramWriter::series1Pages(int a, std::int64_t pos)
{
    const AreaGen& ag = gen.areas[static_cast<std::size_t>(a)];
    const AreaPlan& plan = plans[static_cast<std::size_t>(a)];
    const std::string alabel = areaLabel(s, p, a);
    const bool scroll = scrollsSideways(prog.AreaEffect[a]);
    const auto R = static_cast<std::size_t>(plan.rowBytes);
    const std::int64_t pageBytes = plan.rows * planes * plan.rowBytes;
    const std::string& kind = prog.AreaType[a];
    const AreaKindRow* row = areaKindRowOf(kind);
    // A kind word without a table row is handled as ordinary text: no frames, one page picture,
    // pages side by side.
    const MediaKind media = row ? row->media : MediaKind::None;
    const bool frames = media == MediaKind::Animation || media == MediaKind::ColorText;
    const bool imageText = row && row->rich == RichRoad::Pages;
    const std::int64_t ABH = prog.AreaBorderHeight[a];
    // Sideways scrolling areas are packed without dark margins; multiplying by 0 switches both
    // off.
    const std::int64_t dark = scroll ? 0 : 1;
    BuildStatus st;
    QImage picture;
    // One picture serves all pages of these kinds, so it is loaded once. An area without pages
    // needs no picture file.
    if (plan.pages > 0 && !frames) {
        const std::string name = media == MediaKind::Picture ? workbmp::areaFrame(s, p, a, 1) : workbmp::areaPage(s, p, a);
        if (!(st = loadPicture(pictures, name, alabel, picture)).ok())
            return st;
    }
    const std::int64_t R8 = 8 * plan.rowBytes;
    for (std::int64_t k = 1; k <= plan.pages; ++k) {
        if (frames) {
            if (!(st = loadPicture(pictures, workbmp::areaFrame(s, p, a, static_cast<int>(k)), alabel, picture)).ok())
                return st;
        }
        // x0 is where page k starts in a picture with its pages side by side. The step is less
        // than the packed width where margins take part of the row. With program border 4, area
        // border 2 and 9-byte rows, the margins are 6 on each side and the step is 64 - 4 = 60,
        // which is 72 - 12. Frames have a picture each and image-text pages lie below one another,
        // so both stay at 0.
        std::int64_t x0 = 0;
        if (frames || imageText)
            x0 = 0;
        else if (scroll)
            x0 = (k - 1) * R8;
        else if (ABH >= 4 && ABH <= 7)
            x0 = BH == 4 ? (k - 1) * R8 : (k - 1) * 8 * (plan.rowBytes - 1);
        else if (BH == 4)
            x0 = (k - 1) * (8 * (plan.rowBytes - 1) - 2 * ABH);
        else if (BH == 8)
            x0 = (k - 1) * (R8 - 2 * ABH);
        else
            x0 = (k - 1) * R8;
        for (std::int64_t r = 0; r < plan.rows; ++r) {
            // Image-text pages are stacked in one picture: with 28 rows a page, page 3 starts at
            // row 56.
            const std::int64_t y = imageText ? (k - 1) * plan.rows + r : r;
            packRow(build, picture, RowRead{x0, y, plan.pixels, dark * ag.leftMargin, dark * ag.rightMargin},
                    planes);
            const auto at = static_cast<std::size_t>(pos + (k - 1) * pageBytes + r * planes * plan.rowBytes);
            if (!storeRow(build, at, R, planes))
                return tooLarge(alabel);
        }
    }
    return BuildStatus::success();
}

// End of the program: the next page boundary.
void ProgramWriter::finish(std::int64_t pos)
{
    // pos is already on a page boundary, so the end page is the first page after this program. The
    // next program starts there, and buildClassicScreen takes its page count from it.
    gen.dataEnd = pos;
    gen.endPage = static_cast<std::int32_t>(pos / static_cast<std::int64_t>(kFlashPageSize) + kFirstDataPage);
    gen.built = true;
    prog.PnDataAddr = static_cast<std::int32_t>(pos);
    prog.FlashEndPage = gen.endPage;
    logLine(build, "");
    logLine(build, std::string(55, '/'));
    logLine(build, G("节目图片数据长度=") + std::to_string(prog.PnDataAddr));
    logLine(build, "");
    logLine(build, G("节目结束FLash=") + std::to_string(prog.FlashEndPage));
}

BuildStatus generateProgram(ClassicBuild& build, TxianshipingProp& screen, int s, int p, PictureSource& pictures,
                            Series series)
{
    // Must come before the writer is constructed, since its constructor indexes by p and would
    // throw or read outside the programs.
    if (p < 1 || p > kProgramSlots)
        return BuildStatus::refuse(BuildError::BadArgument,
                                   programLabel(s, p) + G("：节目号超出1..128"));
    return ProgramWriter(build, screen, s, p, pictures, series).run();
}

} // namespace

BuildStatus checkClassicAreaLimit(const TxianshipingProp& screen, int screenIndex)
{
    // The clamp lets this be called on a screen whose program count has not been checked yet.
    const int count = std::clamp(screen.ProgramCount, 0, kProgramSlots);
    for (int p = 1; p <= count; ++p) {
        const std::int32_t areas = screen.Programs[p].AreaCount;
        if (areas > kMaxClassicAreas)
            return tooManyAreas(programLabel(screenIndex, p), areas);
    }
    return BuildStatus::success();
}

// For a program after the first, the one before it must have been built already in this context.
BuildStatus qiuxianshipingflashshujushengcheng(ClassicBuild& build, TxianshipingProp& screen, int screenIndex,
                                               int program, PictureSource& pictures)
{
    return generateProgram(build, screen, screenIndex, program, pictures, Series::Zero);
}

BuildStatus pn1_qiuxianshipingflashshujushengcheng(ClassicBuild& build, TxianshipingProp& screen, int screenIndex,
                                                   int program, PictureSource& pictures)
{
    return generateProgram(build, screen, screenIndex, program, pictures, Series::One);
}

BuildStatus buildClassicScreen(ClassicBuild& build, std::vector<TxianshipingProp>& screens, int screenIndex,
                               int cardSeries, PictureSource& pictures)
{
    // The negative test comes first, because the cast would turn -1 into a huge index.
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= screens.size())
        return BuildStatus::refuse(BuildError::BadArgument,
                                   G("显示屏") + std::to_string(screenIndex + 1) + G("不存在"));
    TxianshipingProp& screen = screens[static_cast<std::size_t>(screenIndex)];
    // A refused build leaves no page count that would send a half-built image.
    screen.DataPages = 0;
    if (cardSeries != 0 && cardSeries != 1)
        return BuildStatus::refuse(BuildError::BadArgument,
                                   G("这个数据图像只用于8427和P系列、PN和PK系列控制卡"));
    if (screen.ProgramCount < 0 || screen.ProgramCount > kProgramSlots)
        return BuildStatus::refuse(BuildError::BadArgument,
                                   G("显示屏") + std::to_string(screenIndex + 1) + G("：节目数") +
                                       std::to_string(screen.ProgramCount) + G("超出1..128"));
    // Checks the programs together before the context is cleared, so a refusal up to this point
    // leaves the previous build's buffers as they were.
    BuildStatus st = checkClassicAreaLimit(screen, screenIndex);
    if (!st.ok())
        return st;

    // Program 1 clears the context again by itself; this call matters for a screen without
    // programs, where the loop does not run.
    build.reset();
    for (int p = 1; p <= screen.ProgramCount; ++p) {
        st = cardSeries == 0 ? qiuxianshipingflashshujushengcheng(build, screen, screenIndex, p, pictures)
                             : pn1_qiuxianshipingflashshujushengcheng(build, screen, screenIndex, p, pictures);
        if (!st.ok())
            return st;
    }
    // Comes after the loop because the table describes the finished programs, with the pages their
    // build recorded.
    st = qiujiemugonggongshuxing(build, screen, screenIndex, cardSeries);
    if (!st.ok())
        return st;
    // The end page is one past the last used page, so an end of 7 means 5 data pages, 2 to 6. It
    // is set last, so it is nonzero only after a complete build.
    screen.DataPages = screen.ProgramCount >= 1 ? screen.Programs[screen.ProgramCount].FlashEndPage - kFirstDataPage : 0;
    return BuildStatus::success();
}

// A view into the build's own buffer: it must not be used after the build is reset, grown or
// destroyed. After a refused buildClassicScreen, DataPages is 0 and the view is empty.
std::span<const std::uint8_t> classicImageBytes(const ClassicBuild& build, const TxianshipingProp& screen)
{
    const auto pages = static_cast<std::size_t>(std::clamp<std::int64_t>(screen.DataPages, 0, kImagePages));
    return {build.ImageBuf.data(), std::min(pages * kFlashPageSize, build.ImageBuf.size())};
}

// Two 128-byte records share a 256-byte frame and an odd count is rounded up: 3 programs give 2
// frames, 512 bytes. The full 128 programs give 64 frames, exactly the size of TableBuf.
std::span<const std::uint8_t> programTableBytes(const ClassicBuild& build, const TxianshipingProp& screen)
{
    const auto frames = static_cast<std::size_t>((std::clamp(screen.ProgramCount, 0, kProgramSlots) + 1) / 2);
    return {build.TableBuf.data(), frames * kFramePayload};
}

} // namespace qm::image
