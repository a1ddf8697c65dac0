/*
 * Appends the program picture, the area pictures and the border pieces of one program to the data
 * pass, noting where each begins. An address is the pass offset read just before the matching
 * append, so the two steps must stay in that order. A missing picture or a failed append ends the
 * part with false, and the addresses noted up to then stay in place. The kind of an area, looked
 * up by its type word, decides which rows are taken and which strips follow.
 */
#include "image/pn_areas.h"

#include <algorithm>

#include <QPainter>

#include "model/area_kinds.h"
#include "model/vocabulary.h"
#include "platform/work_bitmaps.h"

namespace qm::image {
namespace {

using qm::workbmp::Side;

// Must keep the order of kPieces in pnBorderPiece: the same index picks the strip here and the
// rectangle there.
constexpr Side kSides[4] = {Side::Top, Side::Bottom, Side::Left, Side::Right};

int areaCount(const TjiemuProp& p) { return std::clamp(p.AreaCount, 0, kAreaSlots); }

// A border of 2 or more rows is taken off both top and bottom: height 32 with border 8 leaves 16,
// while border 1 leaves 32.
int faceHeight(const TjiemuProp& p, int a)
{
    return p.AreaBorderHeight[a] < 2 ? p.AreaHeight[a] : p.AreaHeight[a] - 2 * p.AreaBorderHeight[a];
}

// A type word without a row in the kind table counts as no clock; the two tests below treat it the
// same way.
bool isClockLike(const std::string& type)
{
    const AreaKindRow* row = areaKindRowOf(type);
    return row && row->render == RenderFamily::Clock;
}

bool runsCountdown(const std::string& type)
{
    const AreaKindRow* row = areaKindRowOf(type);
    return row && row->clockKind == ClockKind::Countdown;
}

bool isAnimation(const std::string& type)
{
    const AreaKindRow* row = areaKindRowOf(type);
    return row && row->media == MediaKind::Animation;
}

} // namespace

QImage pnBorderPiece(const QImage& strip, int side)
{
    struct Piece {
        int w, h, left, top;
    };
    static constexpr Piece kPieces[4] = {{128, 8, 0, 0}, {128, 8, 0, 8}, {8, 128, 0, 0}, {8, 128, 8, 0}};
    // Clamping keeps the table index valid: a side below 0 acts as top, one above 3 as right.
    const Piece& piece = kPieces[std::clamp(side, 0, 3)];
    QImage out(piece.w, piece.h, QImage::Format_RGB32);
    out.fill(qRgb(0, 0, 0));
    QPainter painter(&out);
    painter.drawImage(QPoint(0, 0), strip, QRect(piece.left, piece.top, piece.w, piece.h));
    return out;
}

bool PN_FirstInterfaceData(PnDataPass& pass, int p, PnProgramAddrs& addrs)
{
    const QImage picture = pass.picture(qm::workbmp::programPicture(pass.screenIndex, p));
    if (picture.isNull())
        return false;
    addrs.PnFirstImageAddr = pass.offset();
    return pass.appendPicture(picture, 0, picture.width(), picture.height());
}

bool PN_RegionData(PnDataPass& pass, int p, const TjiemuProp& program, PnProgramAddrs& addrs)
{
    // The program's area fields are indexed from 1, the address arrays from 0, hence i = a - 1.
    for (int a = 1; a <= areaCount(program); ++a) {
        const std::size_t i = static_cast<std::size_t>(a - 1);
        addrs.PnAreaDataAddr[i] = pass.offset();
        const std::string& type = program.AreaType[a];
        QImage picture;
        int w = 0, h = 0;
        if (isAnimation(type)) {
            // The area's address is already noted, so it lies ahead of whatever this call appends.
            // The call also hands back the picture used for the append below.
            if (!pn_donghua_data(pass, program, p, a, &picture))
                return false;
            w = picture.width();
            h = faceHeight(program, a);
        } else {
            picture = pass.picture(qm::workbmp::areaPage(pass.screenIndex, p, a));
            if (picture.isNull())
                return false;
            w = picture.width();
            // A clock's picture continues below its face, so its full height must not be used. For
            // clocks, h is also the first row of the date strip.
            h = isClockLike(type) ? faceHeight(program, a) : picture.height();
        }
        // For an animation this is one more copy of its last frame, which
        // the card's data has always carried.
        if (!pass.appendPicture(picture, 0, w, h))
            return false;
        if (!isClockLike(type))
            continue;
        // The date strip is ten digit heights tall: a digit height of 12 gives 120 rows.
        const int dateW = program.AreaDateDigitW[a], dateRows = 10 * program.AreaDateDigitH[a];
        addrs.PnDateStripAddr[i] = pass.offset();
        if (!pass.appendPicture(picture, h, dateW, dateRows))
            return false;
        // Countdowns end here, so their week and time addresses are not set by this function.
        if (runsCountdown(type)) {
            // The timer's date strip stands three times in a row.
            if (!pass.appendPicture(picture, h, dateW, dateRows) || !pass.appendPicture(picture, h, dateW, dateRows))
                return false;
            continue;
        }
        // The strips lie one below the other. With a face of 32 rows, 120 date rows and a week
        // digit height of 16, the week strip starts at row 152, has 112 rows, and the time strip
        // starts at row 264.
        const int weekRow = h + dateRows, weekRows = 7 * program.AreaWeekDigitH[a];
        addrs.PnWeekStripAddr[i] = pass.offset();
        if (!pass.appendPicture(picture, weekRow, program.AreaWeekDigitW[a], weekRows))
            return false;
        addrs.PnTimeStripAddr[i] = pass.offset();
        if (!pass.appendPicture(picture, weekRow + weekRows, dateW, dateRows))
            return false;
    }
    return !pass.failed();
}

bool PN_BordData(PnDataPass& pass, int p, const TjiemuProp& program, PnProgramAddrs& addrs)
{
    if (program.BorderHeight > 0) {
        for (int n = 0; n < 4; ++n) {
            const QImage strip = pass.picture(qm::workbmp::programStrip(pass.screenIndex, p, kSides[n]));
            if (strip.isNull())
                return false;
            addrs.PnBorderPieces[static_cast<std::size_t>(n)] = pass.offset();
            const QImage piece = pnBorderPiece(strip, n);
            if (!pass.appendPicture(piece, 0, piece.width(), piece.height()))
                return false;
        }
    }
    int block = 0;
    // An area is taken only while four more blocks fit. The block number advances only for
    // bordered areas: if areas 1 and 3 have borders, area 3 gets blocks 4 to 7, counted from 0.
    for (int a = 1; a <= areaCount(program) && block + 4 <= kPnBorderBlocksMax; ++a) {
        if (program.AreaBorderHeight[a] <= 0)
            continue;
        for (int n = 0; n < 4; ++n, ++block) {
            const QImage strip = pass.picture(qm::workbmp::areaStrip(pass.screenIndex, p, a, kSides[n]));
            if (strip.isNull())
                return false;
            addrs.PnBorderDataAddr[static_cast<std::size_t>(block)] = pass.offset();
            const QImage piece = pnBorderPiece(strip, n);
            if (!pass.appendPicture(piece, 0, piece.width(), piece.height()))
                return false;
        }
    }
    return !pass.failed();
}

} // namespace qm::image
