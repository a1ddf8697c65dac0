/*
 * Fills the table of program records that describes a screen's programs: dates, play times, area
 * positions, edge masks and border settings. qiujiemugonggongshuxing() clears the table, works out
 * the row length in bytes and calls writeRecord() for each program in turn. The start pages are
 * read from the build, so they must be set before. The edge masks are also stored back into the
 * build and the program records. One program that cannot be described refuses the whole table,
 * which is then cleared again.
 */
#include "image/program_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "canvas/border_codes.h"
#include "image/classic_codes.h"
#include "image/record_bytes.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"

namespace qm::image {
namespace {

// Reads one part of a time, at most two characters long. The whole text must be consumed, so an
// inner space as in "8: 30" fails.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

// Bit masks for the bytes at an area's left and right edges; 0 on both sides when the borders end
// on a byte boundary.
struct EdgeMasks {
    std::uint8_t left = 0, right = 0;
};

EdgeMasks edgeMasks(std::int64_t x, std::int64_t width, std::int64_t screenWidth, std::int64_t borderHeight,
                    std::int64_t areaBorderHeight)
{
    // What counts is how far both borders together reach into a byte. Thicknesses of 8 and 8 give
    // 0 and no masks; 1 and 8 give 1.
    const std::int64_t s = (borderHeight + areaBorderHeight) % 8;
    if (s == 0)
        return {};
    // One dot over a byte boundary needs a mask only where the area touches the screen's edge. An
    // area at x 0, 128 wide on a screen of 128, gets 0x80 and 0x01; one in the middle gets 0
    // twice.
    if (s == 1)
        return {static_cast<std::uint8_t>(x == 0 ? 0x80 : 0), static_cast<std::uint8_t>(x + width == screenWidth ? 0x01 : 0)};
    return {maskShiftedLeft(8 - s), maskShiftedRight(s)};
}

// One record; false with *status set when the program cannot be described.
bool writeRecord(std::uint8_t* rec, ClassicBuild& build, TxianshipingProp& screen, int screenIndex, int p,
                 int cardSeries, std::int64_t RB, BuildStatus* status)
{
    TjiemuProp& prog = screen.Programs[p];
    const ProgramGen& gen = build.program(p);
    const std::string label = programLabel(screenIndex, p);
    const int areaCount = std::clamp(prog.AreaCount, 0, kAreaSlots);
    const std::int64_t BH = prog.BorderHeight;
    const std::int64_t W = screen.WidthDots;

    // Returns false so that a caller can set the status and leave in one statement.
    auto refuse = [&](BuildError error, std::string text) {
        *status = BuildStatus::refuse(error, std::move(text));
        return false;
    };

    putU8(rec, 0, screen.ProgramCount);
    putBe16(rec, 1, gen.startPage);
    putU8(rec, 3, qm::border::patternKind(prog.BorderName).kind);
    putU8(rec, 4, qm::border::lsbk_yanse_z(prog.BorderColor));
    putU8(rec, 5, qm::border::lsbk_fanshi_z(prog.BorderAction));
    putU8(rec, 6, qm::border::lsbk_sudu_z(prog.BorderSpeed));

    const auto& formats = qm::LocaleFormats::instance();
    // Dates are stored as three bytes with a two-digit year, 2025 as 25. When either fails to
    // parse, programDateRefusal() parses them again to name the faulty one.
    const auto startDate = formats.parseDate(prog.StartDate);
    const auto endDate = formats.parseDate(prog.EndDate);
    if (!startDate || !endDate)
        return refuse(BuildError::BadDate, programDateRefusal(prog, screenIndex, p));
    putU8(rec, 7, startDate->year % 100);
    putU8(rec, 8, startDate->month);
    putU8(rec, 9, startDate->day);
    putU8(rec, 10, endDate->year % 100);
    putU8(rec, 11, endDate->month);
    putU8(rec, 12, endDate->day);

    // The field counts 44 units a second in 16 bits: 1,489 seconds give 65,516 and still fit,
    // 1,490 give 65,560 and are refused. Zero or a negative time is stored as 0.
    const std::int64_t playLength = prog.PlaySeconds > 0 ? static_cast<std::int64_t>(prog.PlaySeconds) * 44 : 0;
    if (playLength > 0xFFFF)
        return refuse(BuildError::ValueOutOfRange,
                      label + G("：定长播放") + std::to_string(prog.PlaySeconds) +
                          G("秒太长，控制卡最多支持1489秒"));
    putBe16(rec, 13, playLength);
    putU8(rec, 15, prog.TimedPlay);
    // Day 1 is the highest bit and day 7 is 0x02; bit 0 stays clear. Days 1 and 7 together give
    // 0x82.
    static constexpr std::uint8_t kDayBits[7] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02};
    std::uint8_t days = 0;
    for (int d = 1; d <= 7; ++d) {
        if (prog.Weekdays[d] > 0)
            days = static_cast<std::uint8_t>(days | kDayBits[d - 1]);
    }
    rec[16] = days;

    for (int n = 1; n <= 5; ++n) {
        // Period 1 is always parsed, even with a PeriodCount of 0, so its times must be valid. The
        // slots of later periods not in use keep the zeros the caller filled in.
        if (n > 1 && prog.PeriodCount < n)
            continue;
        const auto from = parsePeriodTime(prog.PeriodStart[n]);
        const auto to = parsePeriodTime(prog.PeriodEnd[n]);
        if (!from || !to)
            return refuse(BuildError::BadTime, label + G("：时段") + std::to_string(n) + G("的时间“") +
                                                   qm::valueOnOneLine(from ? prog.PeriodEnd[n] : prog.PeriodStart[n]) +
                                                   G("”不是有效的时间"));
        // Start times take bytes 17..26 and end times 27..36, as pairs of hour and minute: period
        // 5 starts at 25 and ends at 35. The five volumes follow from 37, for unused periods too.
        putU8(rec, 17 + 2 * (n - 1), from->hour);
        putU8(rec, 18 + 2 * (n - 1), from->minute);
        putU8(rec, 27 + 2 * (n - 1), to->hour);
        putU8(rec, 28 + 2 * (n - 1), to->minute);
    }
    for (int n = 1; n <= 5; ++n)
        putU8(rec, 36 + n, prog.PeriodVolume[n]);
    putU8(rec, 42, prog.Reserved2);
    putU8(rec, 43, prog.AreaCount);

    // Areas 1..6: start pages, offsets in the screen page, masks, borders.
    auto checkedOffset = [&](int a, std::int64_t offset) {
        // Only areas up to areaCount are checked; a slot past it passes whatever its offset is, so
        // leftovers there do not refuse the program.
        if (a <= areaCount && (offset < 0 || offset > 0xFFFF)) {
            refuse(BuildError::ValueOutOfRange,
                   areaLabel(screenIndex, p, a) + G("：屏内字节偏移") + std::to_string(offset) +
                       G("超出两字节字段的范围(0..65535)，显示屏太大"));
            return false;
        }
        return true;
    };
    // Areas 1 to 4 have three 16-bit fields each, in groups from 44, 52 and 60. Areas 5 and 6
    // follow from 82 and 86 and have no program border offset.
    for (int a = 1; a <= 4; ++a) {
        const std::int64_t X = prog.AreaX[a], Y = prog.AreaY[a], ABH = prog.AreaBorderHeight[a];
        putBe16(rec, 44 + 2 * (a - 1), gen.areas[static_cast<std::size_t>(a)].startPage);
        const std::int64_t byProgram = programBorderOffset(a, X, Y, BH, RB);
        const std::int64_t byArea = areaBorderOffset(X, Y, BH, ABH, RB);
        if (!checkedOffset(a, byProgram) || !checkedOffset(a, byArea))
            return false;
        putBe16(rec, 52 + 2 * (a - 1), byProgram);
        putBe16(rec, 60 + 2 * (a - 1), byArea);
    }
    putU8(rec, 68, prog.BorderHeight);
    putU8(rec, 69, prog.BorderLength);
    for (int a = 1; a <= 4; ++a) {
        const EdgeMasks m = edgeMasks(prog.AreaX[a], prog.AreaWidth[a], W, BH, prog.AreaBorderHeight[a]);
        rec[69 + a] = m.left;
        rec[73 + a] = m.right;
        // The masks put into bytes 70..77 are kept in the build as well, and the left one in
        // GenAreaFlags. They stay there even when a later step refuses the table.
        AreaGen& ag = build.program(p).areas[static_cast<std::size_t>(a)];
        ag.leftMask = m.left;
        ag.rightMask = m.right;
        prog.GenAreaFlags[a] = m.left;
    }

    const TableBorderSlot slot = tableBorderSlot(screen.ColorTypeText, prog.BorderHeight);
    std::int64_t slotSize = slot.slotSize;
    // One bordered area is enough, even when the program border itself has no slot. With no border
    // at all both sizes are 0.
    bool anyBorder = slotSize != 0;
    for (int a = 1; a <= areaCount; ++a)
        anyBorder = anyBorder || prog.AreaBorderHeight[a] > 0;
    std::int64_t blockSize = slotSize;
    // From series 1 on, the slot size depends on the colour type alone and the block is
    // kSeries1Slots slots long. Series 0 keeps the size of its single slot, which is then written
    // at 78 and again at 118.
    if (anyBorder && cardSeries >= 1) {
        slotSize = series1SlotSize(screen.ColorTypeText);
        blockSize = slotSize * kSeries1Slots;
    }
    putBe16(rec, 78, slotSize);
    putU8(rec, 80, slot.rowBytes);
    putU8(rec, 81, slot.borderClass);

    for (int a = 5; a <= 6; ++a) {
        const std::int64_t byArea =
            areaBorderOffset(prog.AreaX[a], prog.AreaY[a], BH, prog.AreaBorderHeight[a], RB);
        if (!checkedOffset(a, byArea))
            return false;
        putBe16(rec, 82 + 2 * (a - 5), gen.areas[static_cast<std::size_t>(a)].startPage);
        putBe16(rec, 86 + 2 * (a - 5), byArea);
    }
    // Thicknesses 2 to 7 cover part of a byte and need the two masks; 0, 1, 8 and above store
    // zeros.
    const bool thin = BH > 1 && BH < 8;
    rec[90] = thin ? maskShiftedRight(BH) : 0;
    rec[91] = thin ? maskShiftedLeft(BH) : 0;
    rec[92] = rec[93] = 0;
    for (int a = 1; a <= 6; ++a) {
        // The area width in bytes is split over two places, with the high byte at 120..125, behind
        // the block size at 118. A width of 2,048 dots is 256 bytes, so its high byte is 1.
        const std::int64_t widthBytes = static_cast<std::int64_t>(prog.AreaWidth[a]) / 8;
        putU8(rec, 93 + a, prog.AreaBorderHeight[a]);
        putU8(rec, 99 + a, widthBytes);
        putU8(rec, 105 + a, qm::border::lsbk_fanshi_z(prog.AreaBorderAction[a]));
        putU8(rec, 111 + a, qm::border::lsbk_sudu_z(prog.AreaBorderSpeed[a]));
        putU8(rec, 119 + a, static_cast<std::int64_t>(static_cast<std::uint64_t>(widthBytes) >> 8));
    }
    putBe16(rec, 118, cardSeries >= 1 ? blockSize : slotSize);
    rec[126] = rec[127] = 0;
    return true;
}

} // namespace

std::string programDateRefusal(const TjiemuProp& prog, int screenIndex, int program)
{
    // Empty when both dates parse, otherwise the text for the first one that fails, the start date
    // before the end date. The order of the two dates is not compared.
    const auto& formats = qm::LocaleFormats::instance();
    const auto refusal = [&](const char* which, const std::string& date) {
        return programLabel(screenIndex, program) + G(which) + qm::valueOnOneLine(date) + G("”不是有效的日期");
    };
    if (!formats.parseDate(prog.StartDate))
        return refusal("：开始日期“", prog.StartDate);
    if (!formats.parseDate(prog.EndDate))
        return refusal("：结束日期“", prog.EndDate);
    return {};
}

std::optional<PeriodTime> parsePeriodTime(std::string_view text)
{
    // Outer spaces are dropped, then two or three parts are split at the colons: "8:05" gives 8
    // and 5. "8" has too few parts, and "1:2:3:4" leaves a rest after the third.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::array<int, 3> parts{};
    int count = 0;
    while (count < 3) {
        const auto colon = text.find(':');
        const auto value = number(text.substr(0, colon));
        if (!value)
            return std::nullopt;
        parts[static_cast<std::size_t>(count++)] = *value;
        if (colon == std::string_view::npos) {
            text = {};
            break;
        }
        text.remove_prefix(colon + 1);
    }
    if (!text.empty() || count < 2)
        return std::nullopt;
    // Seconds must be in range too, although the result drops them: "08:05:30" gives 8:05,
    // "08:05:75" gives nothing.
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return PeriodTime{parts[0], parts[1]};
}

std::int64_t programBorderOffset(int areaNo, std::int64_t x, std::int64_t y, std::int64_t borderHeight,
                                 std::int64_t rowLength)
{
    // Byte position of an area on a page of rows RB bytes long, moved by the program border. Area
    // 1 moves down and right by any border: at x 4, y 0 with a border of 4 and RB 32 it gives 4 *
    // 32 + 1 = 129.
    const std::int64_t BH = borderHeight, RB = rowLength;
    if (areaNo == 1)
        return BH == 0 ? y * RB + x / 8 : (y + BH) * RB + (x + BH) / 8;
    // For the other areas a border of 1 moves down just those at the screen's top: with RB 32, y 0
    // gives row 1 and y 16 stays on row 16.
    if (BH == 1)
        return y == 0 ? (y + 1) * RB + x / 8 : y * RB + x / 8;
    // Borders of 2 to 7 move these areas down but not right, so x 4 with a border of 4 stays in
    // byte 0 of its row.
    if (BH >= 2 && BH <= 7)
        return (y + BH) * RB + x / 8;
    if (BH == 8 || BH == 16)
        return (y + BH) * RB + (x + BH) / 8;
    return y * RB + x / 8;
}

std::int64_t areaBorderOffset(std::int64_t x, std::int64_t y, std::int64_t borderHeight, std::int64_t areaBorderHeight,
                              std::int64_t rowLength)
{
    // S is the thickness of both borders together, s the part of it beyond whole bytes; the cases
    // below are tested in order, so each relies on those above having failed.
    const std::int64_t S = borderHeight + areaBorderHeight;
    const std::int64_t s = S % 8;
    const std::int64_t RB = rowLength;
    if (s == 1 || (s > 0 && S > 4))
        return (y + S) * RB + (x + S) / 8;
    // Here S is 2, 3 or 4: the row moves by both borders, the column by the area's own. Borders of
    // 2 and 1 give row y + 3 and column (x + 1) / 8.
    if (s > 0)
        return (y + S) * RB + (x + areaBorderHeight) / 8;
    if (S == 8)
        return (y + 8) * RB + (x + 8) / 8;
    // Two borders of 8 move the row by 16 but the column by 8 dots, one byte. Other multiples of
    // 8, 0 included, fall through and move nothing.
    if (S == 16)
        return (y + 16) * RB + (x + areaBorderHeight) / 8;
    return y * RB + x / 8;
}

BuildStatus qiujiemugonggongshuxing(ClassicBuild& build, TxianshipingProp& screen, int screenIndex, int cardSeries)
{
    // Cleared first because writeRecord() leaves unused period slots untouched, and records past
    // ProgramCount must read as zeros. TableBuf must already have room for a record per program;
    // it is not resized here.
    std::fill(build.TableBuf.begin(), build.TableBuf.end(), std::uint8_t{0});
    if (screen.ProgramCount < 0 || screen.ProgramCount > kProgramSlots)
        return BuildStatus::refuse(BuildError::BadArgument,
                                   G("显示屏") + std::to_string(screenIndex + 1) + G("：节目数") +
                                       std::to_string(screen.ProgramCount) + G("超出1..128"));
    // Multiplied before dividing: 100 dots in two planes give 25 bytes a row, where dividing first
    // would give 24. The value is also left in GenScratch.
    const std::int64_t RB = static_cast<std::int64_t>(colourPlanes(screen.ColorTypeText)) * screen.WidthDots / 8;
    screen.GenScratch = static_cast<std::int32_t>(RB);
    for (int p = 1; p <= screen.ProgramCount; ++p) {
        std::uint8_t* rec = build.TableBuf.data() + static_cast<std::size_t>(p - 1) * kTableRecordSize;
        BuildStatus status;
        if (!writeRecord(rec, build, screen, screenIndex, p, cardSeries, RB, &status)) {
            // Records of earlier programs are wiped as well, so a refused table is all zeros, not
            // half filled.
            std::fill(build.TableBuf.begin(), build.TableBuf.end(), std::uint8_t{0});
            return status;
        }
    }
    return BuildStatus::success();
}

} // namespace qm::image
