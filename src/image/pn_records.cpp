/*
 * Writes the property records of one program as packed fields, where the order and width of the
 * `put` calls are the layout itself. The data addresses must already be in `PnProgramAddrs` from
 * the data pass. The region and border writers add their own start offsets there, which the
 * program record carries, although it stands before them in the image. The caller therefore writes
 * the program record once to hold its place and again when both offsets are known.
 */
#include "image/pn_records.h"

#include <algorithm>
#include <charconv>

#include "canvas/border_codes.h"
#include "model/display_effects.h"
#include "model/play_times.h"

namespace qm::image {
namespace {

// Hour and minute of a period text; 0:00 for a text that is no time.
void putHourMinute(PnPropertyImage& image, const std::string& text)
{
    int h = 0, m = 0, s = 0;
    // Whatever the parser left in the numbers is dropped on failure. Seconds are parsed but not
    // written.
    if (!qm::tree::parseTimeText(text, h, m, s))
        h = m = 0;
    image.put8(h);
    image.put8(m);
}

// Keeps a saved count outside the range from running past the area arrays, which are read from 1
// to `kAreaSlots`.
int clampedAreaCount(const TjiemuProp& p) { return std::clamp(p.AreaCount, 0, kAreaSlots); }

} // namespace

// The whole text must be a number: "42" gives 42, while "42a", " 42", an empty text and a number
// too large for an int give 0.
int pnBackgroundStyleCode(const std::string& style)
{
    int v = 0;
    const char* end = style.data() + style.size();
    const auto [ptr, ec] = std::from_chars(style.data(), end, v);
    return ec == std::errc() && ptr == end ? v : 0;
}

// Three areas of which two have a border give 8 blocks.
int pnBorderBlockCount(const TjiemuProp& p)
{
    int blocks = 0;
    for (int a = 1; a <= clampedAreaCount(p); ++a)
        if (p.AreaBorderHeight[a] > 0)
            blocks += 4;
    return blocks;
}

// Each path writes the same 96 bytes, which lets the caller overwrite the record in place; a field
// written only under a condition would break that. The region and border offsets sit at bytes 83
// and 87, counted from 0.
void PN_ProgramPropertyData(PnPropertyImage& image, const TjiemuProp& p, const PnProgramAddrs& addrs)
{
    image.put32(addrs.PnFirstImageAddr);
    image.put16(0);
    image.put32(addrs.PnFirstImageAddr);
    image.put32(0);
    image.put16(p.Reserved3);
    image.put16(0);
    image.put32(addrs.PnSoundAddr);
    image.put32(addrs.PnSoundLength);
    for (int i = 1; i <= 3; ++i)
        image.put8(p.StartYMD[i]);   // the year's low byte: 2013 gives 0xDD
    for (int i = 1; i <= 3; ++i)
        image.put8(p.EndYMD[i]);
    image.put16(p.PlaySeconds);
    image.put8(p.TimedPlay);
    image.put8(p.Weekdays[7]);   // Sunday's flag (Monday..Sunday); the card reads no other day
    for (int n = 1; n <= 5; ++n)
        putHourMinute(image, p.PeriodStart[n]);
    for (int n = 1; n <= 5; ++n)
        putHourMinute(image, p.PeriodEnd[n]);
    for (int n = 1; n <= 5; ++n)
        image.put8(p.PeriodVolume[n]);
    image.put8(p.Reserved2);
    image.put32(addrs.PnBackgroundAddr);
    image.put16(0);
    image.put32(0);
    image.put8(pnBackgroundStyleCode(addrs.BackgroundStyle));
    image.put32(addrs.BackgroundFrames);
    image.put8(qm::border::Result_bj_fanshi(p.BackgroundMode));
    image.put16(qm::border::result_bj_sudu(p.BackgroundSpeed));
    image.put8(0);
    image.put8(p.AreaCount);
    // At most 128 blocks (4 for each of 32 areas), so the count fits in one byte.
    image.put8(addrs.PnBorderBlocks);
    image.put32(addrs.PnRegionBlockAddr);
    image.put32(addrs.PnBorderBlockAddr);
    image.put32(addrs.PnDataAddr);
    image.put8(0);
}

// Record a starts at `PnRegionBlockAddr + (a - 1) * 133`. The block address is taken before the
// first record is added and is left alone when there are no areas.
void PN_RegionPropertyData(PnPropertyImage& image, const TjiemuProp& p, PnProgramAddrs& addrs)
{
    const int count = clampedAreaCount(p);
    if (count > 0)
        addrs.PnRegionBlockAddr = image.ImageLen();
    for (int a = 1; a <= count; ++a) {
        // The program's area arrays count from 1, the address arrays from 0.
        const std::size_t i = static_cast<std::size_t>(a - 1);
        image.put16(p.AreaX[a]);
        image.put16(p.AreaY[a]);
        image.put16(p.AreaWidth[a]);
        image.put8(p.AreaHeight[a] / 256);   // the card takes the high byte here
        image.put8(0);                      // type byte: 0 for every area
        image.put8(displayEffect(p.AreaEffect[a]).newerCardCode);
        image.put8(0);
        image.put8(p.AreaSpeed[a]);
        image.put8(p.AreaStay[a]);
        image.put8(p.AreaClearMode[a]);
        image.put8(p.AreaClearSpeed[a]);
        image.put32(addrs.PnAreaDataAddr[i]);
        // Adds 25 zero bytes; `fillTo` takes a total length, hence the current size in the sum.
        image.fillTo(image.ImageBuf.size() + 1 + 8 + 16, 0);
        image.put32(p.AreaStripLength[a]);
        image.put32(p.AreaMinuteHandColor[a]);
        image.put8(0);
        image.put32(p.AreaHandX[a]);
        image.put16(0);
        image.put32(p.AreaHandY[a]);
        image.put32(p.AreaHandY[a]);
        image.put8(p.AreaSecondHandWidth[a]);
        image.put8(p.AreaTargetYear[a]);
        image.put8(p.AreaTargetMonth[a]);
        image.put8(p.AreaDateFormat[a]);
        image.put16(p.AreaYearX[a]);
        image.put16(p.AreaDateY[a]);
        image.put16(p.AreaMonthX[a]);
        image.put16(p.AreaDayX[a]);
        image.put32(addrs.PnDateStripAddr[i]);
        image.put16(0);
        image.put32(0);
        image.put8(p.AreaDateDigitH[a]);
        image.put8(p.AreaDateDigitW[a]);
        image.put8(p.AreaWeekFormat[a]);
        image.put16(p.AreaWeekX[a]);
        image.put16(p.AreaWeekY[a]);
        // The strip address is written twice with a 16-bit zero between. Both copies count towards
        // the 133 bytes, so dropping one would shift every later field.
        image.put32(addrs.PnWeekStripAddr[i]);
        image.put16(0);
        image.put32(addrs.PnWeekStripAddr[i]);
        image.put8(p.AreaWeekDigitH[a]);
        image.put16(p.AreaWeekDigitW[a]);
        image.put8(p.AreaTimeFormat[a]);
        image.put16(p.AreaHourX[a]);
        image.put16(p.AreaTimeY[a]);
        image.put16(p.AreaMinuteX[a]);
        image.put16(p.AreaSecondX[a]);
        image.put32(addrs.PnTimeStripAddr[i]);
        image.put16(0);
        image.put32(addrs.PnTimeStripAddr[i]);
        image.put8(p.AreaTimeDigitH[a]);
        image.put16(p.AreaTimeDigitW[a]);
        image.put8(p.AreaHalfWidth[a]);
        image.put8(p.AreaOffsetHours[a]);
        image.put8(p.AreaOffsetMinutes[a]);
    }
}

// The number of records comes from `PnBorderBlocks`, which must be set beforehand. It is clamped
// because it also indexes `PnBorderDataAddr`.
void PN_BordPropertyData(PnPropertyImage& image, PnProgramAddrs& addrs)
{
    const int blocks = std::clamp(addrs.PnBorderBlocks, 0, kPnBorderBlocksMax);
    if (blocks > 0)
        addrs.PnBorderBlockAddr = image.ImageLen();
    for (int k = 0; k < blocks; ++k) {
        // Each record is 10 zero bytes, the 4-byte data address and 26 zero bytes, 40 in all.
        image.fillTo(image.ImageBuf.size() + 10, 0);
        image.put32(addrs.PnBorderDataAddr[static_cast<std::size_t>(k)]);
        image.fillTo(image.ImageBuf.size() + 26, 0);
    }
}

} // namespace qm::image
