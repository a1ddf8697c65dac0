/*
 * Composes the area bitmaps of one program into a single 32-bit picture, either in the banded
 * classic layout or in the one-band PN layout. Both entry points set up a Composer, whose start()
 * checks the job and fills the sizes and the label that its other methods read, so it has to come
 * first. Area bitmaps then pass through load() or stretchedFrame() into RGB32 form, and
 * copyBlock() places them with clipping on a black picture, with the program border over them. A
 * refusal returns at once and leaves the caller's image null, because the result is handed over at
 * the very end.
 */
#include "image/program_pictures.h"

#include <algorithm>

#include "image/classic_codes.h"
#include "model/area_kinds.h"
#include "model/display_effects.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"

namespace qm::image {
namespace {

using Int = std::int64_t;
using workbmp::Side;

constexpr QRgb kBlack = 0xFF000000u;

// Copies a w x h block of src at (sx, sy) to dst at (dx, dy). Source pixels
// outside src count as black; destination pixels outside dst are dropped.
void copyBlock(QImage& dst, Int dx, Int dy, const QImage& src, Int sx, Int sy, Int w, Int h)
{
    if (w <= 0 || h <= 0)
        return;
    // Clips the block to dst, so x0..x1 and y0..y1 are half-open ranges of valid destination
    // pixels; an empty row range simply skips the loop.
    const Int x0 = std::max<Int>(0, dx), y0 = std::max<Int>(0, dy);
    const Int x1 = std::min<Int>(dst.width(), dx + w), y1 = std::min<Int>(dst.height(), dy + h);
    if (x0 >= x1)
        return;
    // The columns of the block that the source has: [in0, in1) of dst.
    const Int srcWidth = src.width(), srcHeight = src.height();
    // Column c of dst shows source column c - dx + sx, so source column 0 falls on dx - sx. With
    // dx 8, sx 80, w 40 and a source 100 wide, x0..x1 is 8..48 and in0..in1 is 8..28: 20 columns
    // are copied from source column 80 on, and the other 20 turn black.
    const Int in0 = std::clamp<Int>(dx - sx, x0, x1), in1 = std::clamp<Int>(dx - sx + srcWidth, in0, x1);
    for (Int y = y0; y < y1; ++y) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(static_cast<int>(y)));
        const Int srcY = sy + (y - dy);
        // Rows above or below the source are painted black instead of being read; a negative sy,
        // or a strip with fewer pages than expected, ends up here.
        if (srcY < 0 || srcY >= srcHeight) {
            std::fill(d + x0, d + x1, kBlack);
            continue;
        }
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(srcY)));
        std::fill(d + x0, d + in0, kBlack);
        std::copy(s + (in0 - dx + sx), s + (in1 - dx + sx), d + in0);
        std::fill(d + in1, d + x1, kBlack);
    }
}

// copyBlock() reads and writes scan lines as QRgb, four bytes a pixel, so each image given to it
// must have gone through this conversion first.
QImage asRgb32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// The program border over the top band: left and right below the top piece,
// then top and bottom, each at its own size; what passes the edge is cut off.
void drawProgramBorder(QImage& picture, const BorderPieces& b, Int W, Int H)
{
    // The sides are drawn first and the top and bottom pieces after them, so where they overlap
    // the horizontal pieces win.
    const QImage top = asRgb32(b.top), bottom = asRgb32(b.bottom), left = asRgb32(b.left), right = asRgb32(b.right);
    const Int T = top.height();
    copyBlock(picture, 0, T, left, 0, 0, left.width(), left.height());
    copyBlock(picture, W - right.width(), T, right, 0, 0, right.width(), right.height());
    copyBlock(picture, 0, 0, top, 0, 0, top.width(), top.height());
    // H is the screen height, not the picture height: in the classic layout the bottom piece
    // closes band 0 and the later bands lie below it.
    copyBlock(picture, 0, H - bottom.height(), bottom, 0, 0, bottom.width(), bottom.height());
}

// A new QImage has undefined pixels, and areas need not cover the whole picture, so the fill is
// needed. Callers check the size limit before the sides are narrowed to int here.
QImage blackPicture(Int w, Int h)
{
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    image.fill(kBlack);
    return image;
}

BuildStatus tooLarge(const std::string& label, Int w, Int h)
{
    return BuildStatus::refuse(BuildError::ImageTooLarge, label + G("：节目图片") + std::to_string(w) + "x" +
                                                              std::to_string(h) + G("太大(图像太大)"));
}

// The shared part of both layouts: the job, the screen size, the border thickness and the checked
// loading of bitmaps. It keeps a reference to the job, which must outlive it.
class Composer {
public:
    explicit Composer(const PictureJob& job) : job_(job) {}

    // Checks the job; `program` is the job's program record afterwards.
    BuildStatus start(const TjiemuProp*& program)
    {
        // Program numbers are 1-based and index Programs directly, so the range is checked before
        // the record is touched.
        if (!job_.screen || !job_.pictures || job_.program < 1 || job_.program > kProgramSlots)
            return BuildStatus::refuse(BuildError::BadArgument, G("节目图片：参数无效"));
        program = &job_.screen->Programs[job_.program];
        label_ = programLabel(job_.screenIndex, job_.program);
        W_ = job_.screen->WidthDots;
        H_ = job_.screen->HeightDots;
        if (W_ < 1 || H_ < 1)
            return BuildStatus::refuse(BuildError::ValueOutOfRange, label_ + G("：显示屏的宽度或高度无效"));
        B_ = program->BorderHeight;
        return BuildStatus::success();
    }

    // X' and Y' of an area: a border of thickness 1 shifts it down only.
    Int left(const TjiemuProp& j, int a) const { return Int{j.AreaX[a]} + (B_ == 1 ? 0 : B_); }
    // With a border of 1 an area at (16, 16) lands at (16, 17); with a border of 8 it lands at
    // (24, 24).
    Int top(const TjiemuProp& j, int a) const { return Int{j.AreaY[a]} + B_; }

    // Fetches one work bitmap as RGB32. A null picture from the source is the failure signal, and
    // the refusal adds the source's reason when it gave one.
    BuildStatus load(const std::string& name, int area, QImage& out)
    {
        std::string why;
        out = job_.pictures->picture(name, &why);
        if (out.isNull())
            return BuildStatus::refuse(BuildError::PictureUnreadable,
                                       areaLabel(job_.screenIndex, job_.program, area) + G("：无法读取图片 ") + name +
                                           (why.empty() ? std::string() : ": " + why));
        out = asRgb32(out);
        return BuildStatus::success();
    }

    // A frame file stretched to w x h, handed back to the sink.
    BuildStatus stretchedFrame(const std::string& name, int area, Int w, Int h, QImage& out)
    {
        BuildStatus st = load(name, area, out);
        if (!st.ok())
            return st;
        // An area without room yields a null frame and success, and nothing goes to the sink;
        // copyBlock() later ignores the empty size. The file was still loaded above, so an
        // unreadable one is refused even here.
        if (w < 1 || h < 1) {
            out = QImage();
            return BuildStatus::success();
        }
        // Checked before scaling, because the sides are narrowed to int and the scaled image is
        // allocated at this size.
        if (w > kMaxPictureSide || h > kMaxPictureSide)
            return tooLarge(areaLabel(job_.screenIndex, job_.program, area), w, h);
        // The fast transformation picks existing pixels instead of blending neighbours, so no
        // mixed colours appear in the frame; the aspect ratio gives way to the area's size.
        out = out.scaled(static_cast<int>(w), static_cast<int>(h), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        out = asRgb32(out);
        std::string why;
        // The frame goes back under the name it was loaded by. A failed save refuses the whole
        // picture.
        if (job_.frames && !job_.frames->saveFrame(name, out, &why))
            return BuildStatus::refuse(BuildError::PictureUnreadable, areaLabel(job_.screenIndex, job_.program, area) +
                                                                          G("：无法保存图片 ") + name + ": " + why);
        return BuildStatus::success();
    }

    void border(QImage& picture)
    {
        if (B_ > 0 && job_.border)
            drawProgramBorder(picture, *job_.border, W_, H_);
    }

    // W_, H_, B_ and label_ have their real values once start() has succeeded; they are 64-bit so
    // that sums and products of record values do not overflow int.
    const PictureJob& job_;
    std::string label_;
    Int W_ = 0, H_ = 0, B_ = 0;
};

} // namespace

AreaPictureClass areaPictureClass(const std::string& typeWord)
{
    const AreaKindRow* row = areaKindRowOf(typeWord);
    return row ? row->programPicture : AreaPictureClass::Other;
}

std::int32_t maxPage(const TjiemuProp& program)
{
    // Slots are 1-based; the count is clamped so that a wrong AreaCount cannot index past the last
    // slot.
    std::int32_t most = program.AreaPages[1];
    const int count = std::clamp(program.AreaCount, 0, kAreaSlots);
    for (int a = 2; a <= count; ++a)
        most = std::max(most, program.AreaPages[a]);
    return most;
}

BuildStatus composeClassicPicture(const PictureJob& job, QImage& out)
{
    out = QImage();
    Composer c(job);
    const TjiemuProp* prog = nullptr;
    BuildStatus st = c.start(prog);
    if (!st.ok())
        return st;
    const TjiemuProp& j = *prog;
    const Int W = c.W_, H = c.H_;
    // One band more than the largest page count, for band 0, and at least one band. Three pages on
    // a screen 32 high give 4 bands, a picture 128 high. The addition is done in 64 bits.
    const Int bands = std::max<Int>(1, Int{maxPage(j)} + 1);
    if (W > kMaxPictureSide || bands * H > kMaxPictureSide)
        return tooLarge(c.label_, W, bands * H);
    QImage picture = blackPicture(W, bands * H);

    const int s = job.screenIndex, p = job.program;
    const int count = std::clamp(j.AreaCount, 0, kAreaSlots);
    bool drawn = false;
    for (int a = 1; a <= count; ++a) {
        const Int pages = j.AreaPages[a];
        // An area without pages loads no bitmap and does not count as drawn, so it cannot cause a
        // refusal or bring in the border.
        if (pages < 1)
            continue;
        const Int X = c.left(j, a), Y = c.top(j, a), w = j.AreaWidth[a], h = j.AreaHeight[a];
        const AreaPictureClass kind = areaPictureClass(j.AreaType[a]);
        const bool visibleFirst = displayEffect(j.AreaEffect[a]).startsVisible;
        QImage strip;
        // The bitmap holds all pages of the area and is loaded once; frame areas have one file per
        // page and load it inside the page loop.
        if (kind != AreaPictureClass::Frames && !(st = c.load(workbmp::areaPage(s, p, a), a, strip)).ok())
            return st;
        drawn = true;
        for (Int k = 1; k <= pages; ++k) {
            const Int bandTop = k * H;
            switch (kind) {
            case AreaPictureClass::Text:
                // Text pages lie side by side in the strip, so page k starts at column w * (k -
                // 1): page 3 of an area 64 wide starts at 128. When the effect does not start
                // visible, band 0 gets nothing from this area.
                if (k == 1 && visibleFirst)
                    copyBlock(picture, X, Y, strip, w * (k - 1), 0, w, h);
                copyBlock(picture, X, bandTop + Y, strip, w * (k - 1), 0, w, h);
                break;
            case AreaPictureClass::Frames: {
                QImage frame;
                // Frame files count from 0 while pages count from 1, so band k takes frame k - 1.
                // The first frame also goes into band 0, whatever the effect.
                const std::string name = workbmp::areaFrame(s, p, a, static_cast<int>(k - 1));
                if (!(st = c.stretchedFrame(name, a, w, h, frame)).ok())
                    return st;
                if (k == 1)
                    copyBlock(picture, X, Y, frame, 0, 0, w, h);
                copyBlock(picture, X, bandTop + Y, frame, 0, 0, w, h);
                break;
            }
            case AreaPictureClass::Clock:
            case AreaPictureClass::Timer:
                // A clock or timer face is drawn into bands 0 and 1 alone, even when the area
                // reports more pages.
                if (k == 1) {
                    copyBlock(picture, X, Y, strip, 0, 0, w, h);
                    copyBlock(picture, X, H + Y, strip, 0, 0, w, h);
                }
                break;
            case AreaPictureClass::Other:
                // These pages are stacked downwards in the bitmap, so page k starts at row h * (k
                // - 1) and the column stays 0.
                if (k == 1 && visibleFirst)
                    copyBlock(picture, X, Y, strip, 0, h * (k - 1), w, h);
                copyBlock(picture, X, bandTop + Y, strip, 0, h * (k - 1), w, h);
                break;
            }
        }
    }
    // The border lies over any area pixels of the first band; a program
    // without a page of any area has none.
    if (drawn)
        c.border(picture);
    out = picture;
    return BuildStatus::success();
}

BuildStatus composePnPicture(const PictureJob& job, QImage& out)
{
    out = QImage();
    Composer c(job);
    const TjiemuProp* prog = nullptr;
    BuildStatus st = c.start(prog);
    if (!st.ok())
        return st;
    const TjiemuProp& j = *prog;
    // There is one band, so the page counts play no part here: each area up to AreaCount is
    // composed, even one with 0 pages.
    if (c.W_ > kMaxPictureSide || c.H_ > kMaxPictureSide)
        return tooLarge(c.label_, c.W_, c.H_);
    QImage picture = blackPicture(c.W_, c.H_);

    const int s = job.screenIndex, p = job.program;
    const int count = std::clamp(j.AreaCount, 0, kAreaSlots);
    for (int a = 1; a <= count; ++a) {
        const Int X = c.left(j, a), Y = c.top(j, a), J = j.AreaBorderHeight[a];
        // The content lies inside the area's border ring of thickness J: an area of 64 x 32 with J
        // 8 leaves 48 x 16.
        const Int iw = Int{j.AreaWidth[a]} - 2 * J, ih = Int{j.AreaHeight[a]} - 2 * J;
        if (J > 0) {
            QImage topStrip, bottomStrip, leftStrip, rightStrip;
            if (!(st = c.load(workbmp::areaStrip(s, p, a, Side::Top), a, topStrip)).ok() ||
                !(st = c.load(workbmp::areaStrip(s, p, a, Side::Bottom), a, bottomStrip)).ok() ||
                !(st = c.load(workbmp::areaStrip(s, p, a, Side::Left), a, leftStrip)).ok() ||
                !(st = c.load(workbmp::areaStrip(s, p, a, Side::Right), a, rightStrip)).ok())
                return st;
            // The left side takes the last ih rows of its strip and the right side the last J
            // columns of its own. A strip shorter than ih gives a negative source row, which
            // copyBlock() paints black.
            copyBlock(picture, X, Y + J, leftStrip, 0, leftStrip.height() - ih, J, ih);
            copyBlock(picture, X + J + iw, Y + J, rightStrip, rightStrip.width() - J, 0, J, ih);
            // Top and bottom run over the full area width and so supply the corners; the bottom
            // piece is cut from the lower right end of its strip.
            copyBlock(picture, X, Y, topStrip, 0, 0, iw + 2 * J, J);
            copyBlock(picture, X, Y + J + ih, bottomStrip, bottomStrip.width() - iw - 2 * J, bottomStrip.height() - J,
                      iw + 2 * J, J);
        }
        QImage content;
        switch (areaPictureClass(j.AreaType[a])) {
        case AreaPictureClass::Text:
            if (!(st = c.load(workbmp::areaPage(s, p, a), a, content)).ok())
                return st;
            // The page is loaded before this test, so a missing bitmap refuses the picture even
            // when the effect leaves the area black at the start.
            if (displayEffect(j.AreaEffect[a]).startsVisible)
                copyBlock(picture, X + J, Y + J, content, 0, 0, iw, ih);
            break;
        case AreaPictureClass::Frames:
            // The frame is stretched to the inside of the ring, and the sink receives it at that
            // size.
            if (!(st = c.stretchedFrame(workbmp::areaFrame(s, p, a, 1), a, iw, ih, content)).ok())
                return st;
            copyBlock(picture, X + J, Y + J, content, 0, 0, iw, ih);
            break;
        case AreaPictureClass::Clock:
        case AreaPictureClass::Timer:
        case AreaPictureClass::Other:
            if (!(st = c.load(workbmp::areaPage(s, p, a), a, content)).ok())
                return st;
            copyBlock(picture, X + J, Y + J, content, 0, 0, iw, ih);
            break;
        }
        // Drawn again after each area, so the border ends up above the areas that reach into it; a
        // program without areas gets none.
        c.border(picture);
    }
    out = picture;
    return BuildStatus::success();
}

} // namespace qm::image
