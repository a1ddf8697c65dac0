/*
 * Implements a canvas cell that the user can focus, move, resize and see painted, together with
 * the picture it holds. Mouse events feed a small state, the sizing mode and the press point, from
 * which CellMouseMove() computes new bounds. A change of the picture comes back through onChange_
 * to PictureChanged(), which adjusts size and flags and asks for a repaint; Paint() then draws the
 * layers from background to caption. Live cells sit in one shared list, through which focus and
 * counts reach the other cells of an owner. A wide JPEG may be encoded only in its left part until
 * more is needed.
 */
#include "window/canvas/cellbmp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include "platform/gbk.h"
#include "platform/gui/delphi_math.h"
#include "platform/gui/fonts.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/dispatch.h"

namespace {

using qm::cell::CellBounds;

constexpr qm::TColor kBlue = 0xFF0000;
constexpr qm::TColor kWhite = 0xFFFFFF;

// Every live cell, in creation order, so that the cells of one owner are
// found wherever they sit in the widget tree. GUI thread only.
std::vector<TCellBmp*>& liveCells()
{
    static std::vector<TCellBmp*> cells;
    return cells;
}

// The eight kind words TType accepts.
const std::array<std::string, 8>& acceptedKindWords()
{
    static const std::array<std::string, 8> words = {G("文本"),   G("单行文本"), G("图文"),     G("表格"),
                                                     G("动画"),   G("表盘时钟"), G("数字时钟"), G("计时")};
    return words;
}

Qt::CursorShape cursorShape(qm::cell::SizingCursor c)
{
    switch (c) {
    case qm::cell::SizingCursor::DiagonalNWSE: return Qt::SizeFDiagCursor;
    case qm::cell::SizingCursor::DiagonalNESW: return Qt::SizeBDiagCursor;
    case qm::cell::SizingCursor::Horizontal: return Qt::SizeHorCursor;
    case qm::cell::SizingCursor::Vertical: return Qt::SizeVerCursor;
    case qm::cell::SizingCursor::Default: break;
    }
    return Qt::ArrowCursor;
}

// Qt reports the buttons as they are after the event: a press includes the button just pressed, a
// release no longer has the one let go.
TShiftState shiftOf(const QMouseEvent* e)
{
    return TShiftState{e->buttons(), e->modifiers()};
}

// Fills a rectangle (right and bottom excluded), clipped to the cell.
void fillRect(QPainter& painter, const qm::TRect& r, int cellW, int cellH, qm::TColor color)
{
    const int l = std::max(r.Left, 0);
    const int t = std::max(r.Top, 0);
    const int rt = std::min(r.Right, cellW);
    const int b = std::min(r.Bottom, cellH);
    // A rectangle that is empty or lies wholly outside the cell has nothing left after clipping.
    if (rt <= l || b <= t)
        return;
    painter.fillRect(QRect(l, t, rt - l, b - t), qm::toQColor(color));
}

// Draws a text with its top-left corner at (x, y), clear background.
void textOut(QPainter& painter, const QFont& font, int x, int y, const QString& text)
{
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // drawText() takes the baseline, so the ascent is added to turn the top edge into it.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

// Restores a flag when leaving a scope, also on an exception.
class FlagScope {
public:
    // The former value is kept rather than assumed false, so a nested scope leaves the flag set
    // until the outer one ends.
    explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace

// ---------------------------------------------------------------------------
// TCellPicture

TCellPicture::~TCellPicture() = default;

// The methods that replace the picture call this last, when the fields agree with each other,
// because the listener reads them at once.
void TCellPicture::changed()
{
    if (onChange_)
        onChange_();
}

void TCellPicture::clear()
{
    kind_ = Kind::None;
    image_ = QImage();
    jpeg_.clear();
    pending_ = QImage();
    changed();
}

void TCellPicture::setBitmap(const QImage& image)
{
    // Pixels are kept as RGB32 whatever comes in; a null image passes through unconverted.
    image_ = image.isNull() || image.format() == QImage::Format_RGB32 ? image
                                                                       : image.convertToFormat(QImage::Format_RGB32);
    kind_ = Kind::Bitmap;
    jpeg_.clear();
    pending_ = QImage();
    // The canvas object is assigned in place, not replaced, so a reference handed out by
    // bitmapCanvas() stays valid and works on the new pixels.
    if (canvas_)
        *canvas_ = qm::Canvas(&image_);
    changed();
}

namespace {

// Returns a null image on failure. The error text is written only when the caller passed a string,
// and it is never left empty then.
QImage decodedJpeg(const std::string& data, std::string* error)
{
    std::string why;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    QImage decoded = qm::jpeg::decode(std::span<const std::uint8_t>(bytes, data.size()), &why);
    if (decoded.isNull() && error)
        *error = why.empty() ? std::string("JPEG error") : why;
    return decoded;
}

// The columns of a JPEG's first blocks decode the same whatever follows
// them, save perhaps the colour of the last two, which the decoder may
// smooth with the next block's: a part of a picture is encoded one block
// (16 pixels, the widest a block of our encoder gets) beyond the columns
// wanted.
constexpr int kJpegBlockWidth = 16;

} // namespace

bool TCellPicture::setJpeg(std::string data, std::string* error)
{
    // Decoding comes before any field is touched, so bad data leaves the former picture in place
    // and sends no change.
    QImage decoded = decodedJpeg(data, error);
    if (decoded.isNull())
        return false;
    becomeJpeg(std::move(decoded), std::move(data), QImage(), 0);
    return true;
}

// Common end of both JPEG setters. With a non-null pending image, image_ holds just the left part
// and jpeg_ is empty until complete() has run; without one, exactColumns has no effect.
void TCellPicture::becomeJpeg(QImage decoded, std::string data, QImage pending, int exactColumns)
{
    image_ = std::move(decoded);
    kind_ = Kind::Jpeg;
    jpeg_ = std::move(data);
    pending_ = std::move(pending);
    exactColumns_ = exactColumns;
    changed();
}

bool TCellPicture::setJpegOf(const QImage& picture, int quality, int shownColumns, std::string* error)
{
    // Rounds the shown columns up to whole blocks and adds one block as margin. For 105 shown
    // columns, wanted is 120 / 16 * 16 = 112 and part is 128: 128 columns get encoded, of which
    // 112 count as exact. Zero or negative input still gives one block, so 16 and 32.
    const int wanted = (std::max(shownColumns, 1) + kJpegBlockWidth - 1) / kJpegBlockWidth * kJpegBlockWidth;
    const int part = wanted + kJpegBlockWidth;
    // When the part would cover the whole picture, nothing is saved, and it is encoded in full at
    // once.
    if (picture.isNull() || picture.width() <= part) {
        std::string bytes;
        return qm::jpeg::encode(picture, quality, &bytes, error) && setJpeg(std::move(bytes), error);
    }
    // The partial image below borrows these pixels without copying them, so source must outlive
    // it; the same image is later kept as the pending whole.
    const QImage source = picture.format() == QImage::Format_RGB32 ? picture
                                                                   : picture.convertToFormat(QImage::Format_RGB32);
    // The first columns, read in place.
    const QImage left(source.constBits(), part, source.height(), source.bytesPerLine(), source.format());
    std::string bytes;
    if (!qm::jpeg::encode(left, quality, &bytes, error))
        return false;
    QImage decoded = decodedJpeg(bytes, error);
    if (decoded.isNull())
        return false;
    // Set before becomeJpeg(), which ends by notifying the listener: from then on anyone may ask
    // for the whole picture, and complete() needs the quality.
    pendingQuality_ = quality;
    becomeJpeg(std::move(decoded), {}, source, wanted);
    return true;
}

// Encodes and decodes the whole picture that setJpegOf() put off. It runs from const readers,
// painting among them, and sends no change notice, so a read does not set off another repaint.
void TCellPicture::complete() const
{
    if (pending_.isNull())
        return;
    // The pending image is taken out first, so a failed encoding is not tried again at each read;
    // jpegData() then returns an empty string.
    const QImage source = std::move(pending_);
    pending_ = QImage();
    std::string bytes;
    QImage decoded;
    if (qm::jpeg::encode(source, pendingQuality_, &bytes, nullptr))
        decoded = decodedJpeg(bytes, nullptr);
    // A picture whose first part was made is made whole the same way; should
    // that ever fail, the part made stays what is shown.
    if (decoded.isNull())
        return;
    image_ = std::move(decoded);
    jpeg_ = std::move(bytes);
}

const QImage& TCellPicture::image() const
{
    complete();
    return image_;
}

// Gives an image whose first `columns` columns are right, at the least cost. With 112 exact
// columns, a request for 105 returns the part as it is, while 113 forces the whole encoding. The
// result can be narrower than the full picture, so callers must go by its own width.
const QImage& TCellPicture::imageCovering(int columns) const
{
    if (!pending_.isNull() && columns > exactColumns_)
        complete();
    return image_;
}

// The bytes of a partial encoding are not kept, so asking for the data always needs the whole
// picture.
const std::string& TCellPicture::jpegData() const
{
    complete();
    return jpeg_;
}

// Copies the pending image along with the part, so copying forces no encoding. The listener is not
// copied: the target's own is told. Assigning a picture to itself does nothing and sends no
// notice.
void TCellPicture::assign(const TCellPicture& other)
{
    if (&other == this)
        return;
    kind_ = other.kind_;
    image_ = other.image_;
    jpeg_ = other.jpeg_;
    pending_ = other.pending_;
    pendingQuality_ = other.pendingQuality_;
    exactColumns_ = other.exactColumns_;
    transparent_ = other.transparent_;
    if (canvas_)
        *canvas_ = qm::Canvas(&image_);
    changed();
}

// The canvas is made on first use and draws straight into image_. Drawing sends no change notice,
// which is why GetCanvas() asks for the repaint itself.
qm::Canvas& TCellPicture::bitmapCanvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<qm::Canvas>(&image_);
    return *canvas_;
}

// ---------------------------------------------------------------------------
// TCellBmp

TCellBmp::TCellBmp(QObject* owner, QWidget* parent)
    : QWidget(parent ? parent : qobject_cast<QWidget*>(owner)), owner_(owner)
{
    // Registered here and removed in the destructor, so the shared list holds no pointer to a dead
    // cell.
    liveCells().push_back(this);
    ttype_ = acceptedKindWords()[0];
    font_.Name = "MS Sans Serif";
    font_.Size = 8;
    font_.Color = 0x000000;
    picture_.onChange_ = [this] { PictureChanged(); };
    resize(105, 105);
    // Hovering picks the sizing mode, so moves are wanted without a button.
    setMouseTracking(true);
}

TCellBmp::~TCellBmp()
{
    // The callback captures this cell, so it is cut before anything else is taken down.
    picture_.onChange_ = nullptr;
    auto& cells = liveCells();
    cells.erase(std::remove(cells.begin(), cells.end(), this), cells.end());
}

// Returns a copy in creation order that includes this cell. The pointers do not own the cells.
std::vector<TCellBmp*> TCellBmp::ownerCells()
{
    std::vector<TCellBmp*> result;
    QObject* const owner = owner_.data();
    for (TCellBmp* cell : liveCells()) {
        // Without an owner, the cells that share this cell's parent stand in.
        const bool same = owner ? cell->owner_.data() == owner
                                : cell->owner_.isNull() && cell->parent() == parent();
        if (same)
            result.push_back(cell);
    }
    if (std::find(result.begin(), result.end(), this) == result.end())
        result.push_back(this);
    return result;
}

// --- setters ----------------------------------------------------------------

void TCellBmp::setTableType(qm::cell::TTableType v)
{
    if (v == tableType_)
        return;
    tableType_ = v;
    // A change of type resets all four line widths to 1, so callers that want other widths must
    // set them after the type.
    leftLine_ = rightLine_ = topLine_ = bottomLine_ = 1;
    update();
}

void TCellBmp::setAutoSize(bool v)
{
    if (v == autoSize_)
        return;
    autoSize_ = v;
    update();
}

void TCellBmp::setCaption(const std::string& v)
{
    if (v == caption_)
        return;
    // Clearing a text stores one space instead of an empty string. A caption that is still empty
    // stays so, because setting it to empty returns above.
    caption_ = v.empty() ? std::string(" ") : v;
    update();
}

void TCellBmp::setTType(const std::string& v)
{
    if (v == ttype_)
        return;
    const auto& words = acceptedKindWords();
    // An unknown word is not refused but turned into the first kind. Words are compared byte for
    // byte, so v must be in the encoding that G() yields.
    ttype_ = std::find(words.begin(), words.end(), v) != words.end() ? v : words[0];
    update();
}

void TCellBmp::setCheng(std::int32_t v)
{
    if (v == cheng_)
        return;
    // No update() here, because the cell's own painting does not read this value.
    cheng_ = qm::cell::clampCheng(v);
}

void TCellBmp::setChengcount(std::int32_t v)
{
    if (v == chengcount_)
        return;
    chengcount_ = qm::cell::clampCheng(v);
}

void TCellBmp::setCurrentPage(std::int32_t v)
{
    if (v == currentPage_ || v < 0)
        return;
    currentPage_ = v;
    update();
}

// Shared by the four line setters, which pass the field to change. A width that is not accepted is
// dropped, not clamped, so the old one stays.
void TCellBmp::setLine(std::int32_t& field, std::int32_t v)
{
    if (v == field || !qm::cell::acceptedLineWidth(v))
        return;
    field = v;
    update();
}

void TCellBmp::setLeftLine(std::int32_t v) { setLine(leftLine_, v); }
void TCellBmp::setRightLine(std::int32_t v) { setLine(rightLine_, v); }
void TCellBmp::setTopLine(std::int32_t v) { setLine(topLine_, v); }
void TCellBmp::setBottomLine(std::int32_t v) { setLine(bottomLine_, v); }

void TCellBmp::setInfoRectColor(qm::TColor v)
{
    if (v == infoRectColor_)
        return;
    infoRectColor_ = v;
    update();
}

void TCellBmp::setHidePassiveFrame(bool v)
{
    if (v == hidePassiveFrame_)
        return;
    hidePassiveFrame_ = v;
    update();
}

void TCellBmp::setBoxSize(std::int32_t v)
{
    if (v == boxSize_)
        return;
    const auto accepted = qm::cell::acceptedBoxSize(v);
    if (!accepted)
        return;
    boxSize_ = *accepted;
    update();
}

void TCellBmp::setActiveFrameColor(qm::TColor v)
{
    if (v == activeFrameColor_)
        return;
    activeFrameColor_ = v;
    update();
}

void TCellBmp::setFocus(bool v)
{
    if (v == focus_)
        return;
    focus_ = v;
    update();
}

void TCellBmp::setPicture(const TCellPicture& v)
{
    // Only a bitmap cell whose dataflag_ is 0 takes a picture from outside; otherwise the call is
    // silently ignored.
    if (tableType_ != qm::cell::TTableType::ftbmp || dataflag_ != 0)
        return;
    picture_.assign(v);
}

void TCellBmp::setPicture(const QImage& bitmap)
{
    if (tableType_ != qm::cell::TTableType::ftbmp || dataflag_ != 0)
        return;
    // A null image clears the picture, since setBitmap() would record the Bitmap kind for it too.
    if (bitmap.isNull())
        picture_.clear();
    else
        picture_.setBitmap(bitmap);
}

void TCellBmp::setStretch(bool v)
{
    if (v == stretch_)
        return;
    stretch_ = v;
    // PictureChanged() instead of a plain update(), because opaque_ depends on this flag and has
    // to be worked out again.
    PictureChanged();
}

void TCellBmp::setTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    PictureChanged();
}

void TCellBmp::setFont(const qm::CanvasFont& v)
{
    font_ = v;
    update();
}

// --- operations -------------------------------------------------------------

void TCellBmp::RemoveAllFocus()
{
    for (TCellBmp* cell : ownerCells()) {
        if (cell->focus_) {
            cell->focus_ = false;
            cell->update();
        }
    }
}

// Gives each cell of the owner the largest cheng_ among them, passed through the clamp of
// setChengcount(). The first cell's value starts the search, so the result does not depend on the
// initial 0.
void TCellBmp::Allchengcount()
{
    const std::vector<TCellBmp*> cells = ownerCells();
    std::int32_t most = 0;
    bool any = false;
    for (const TCellBmp* cell : cells) {
        most = any ? std::max(most, cell->cheng_) : cell->cheng_;
        any = true;
    }
    for (TCellBmp* cell : cells)
        cell->setChengcount(most);
}

void TCellBmp::repaintall()
{
    (void)ownerCells();
}

qm::Canvas& TCellBmp::GetCanvas()
{
    // A cell without a picture gets a bitmap of its own size on demand, so the caller can draw
    // right away. A JPEG is not converted: it ends in the exception below.
    if (picture_.empty()) {
        QImage bitmap(std::max(width(), 0), std::max(height(), 0), QImage::Format_RGB32);
        if (!bitmap.isNull())
            bitmap.fill(qm::toQRgb(kWhite)); // a new bitmap starts white
        // The Bitmap kind is recorded even when the cell has no area and the image is null, so the
        // kind check that follows passes.
        picture_.setBitmap(bitmap);
    }
    if (picture_.kind() != TCellPicture::Kind::Bitmap)
        throw EInvalidGraphicOperation("Can only modify an image if it contains a bitmap");
    // What the caller draws shows at the next painting.
    update();
    return picture_.bitmapCanvas();
}

qm::TRect TCellBmp::DestRect() const
{
    qm::cell::PictureLayout in;
    in.pictureWidth = picture_.width();
    in.pictureHeight = picture_.height();
    in.clientWidth = width();
    in.clientHeight = height();
    in.stretch = stretch_;
    in.proportional = proportional_;
    in.center = center_;
    in.leftLine = leftLine_;
    in.topLine = topLine_;
    in.rightLine = rightLine_;
    in.bottomLine = bottomLine_;
    return qm::cell::destRect(in);
}

void TCellBmp::PictureChanged()
{
    // Needs both dimensions above zero, so removing the picture does not shrink an auto-sized cell
    // to nothing.
    if (autoSize_ && picture_.width() > 0 && picture_.height() > 0)
        resize(picture_.width(), picture_.height());
    // assign() brings in the transparency of the source picture; the cell's own setting overrides
    // it here, before opaque_ is derived from it.
    if (!picture_.empty())
        picture_.transparent_ = transparent_;
    opaque_ = !picture_.empty() && !picture_.transparent_ && stretch_ && !proportional_;
    // While the picture is being drawn the painting in progress shows it.
    if (!drawing_)
        update();
}

void TCellBmp::Progress(TProgressStage stage, int percentDone, bool redrawNow, const qm::TRect& rect,
                        const std::string& message)
{
    if (OnProgress) {
        // The handler is copied before the call, so it keeps existing while it runs even if it
        // replaces OnProgress or deletes the cell. The mouse and paint handlers are copied for the
        // same reason.
        const TProgressEvent handler = OnProgress;
        handler(this, stage, percentDone, redrawNow, rect, message);
    }
}

std::vector<std::string> TCellBmp::MemoLines() const
{
    // The canvas has no pixels behind it: it serves only to measure text in the cell's font.
    QImage none;
    qm::Canvas measure(&none);
    measure.Font = font_;
    return qm::cell::wrapLines(caption_, width(),
                               [&measure](std::string_view s) { return measure.TextWidth(s); });
}

// --- mouse --------------------------------------------------------------------

void TCellBmp::applyBounds(const CellBounds& b)
{
    setGeometry(b.Left, b.Top, b.Width, b.Height);
}

void TCellBmp::CellMouseMove(TShiftState shift, int x, int y)
{
    // Outside edit mode the cell neither moves nor resizes, yet mouseMoveEvent() still calls
    // OnMouseMove.
    if (!editModel_)
        return;
    const QRect g = geometry();
    const CellBounds current{g.x(), g.y(), g.width(), g.height()};
    const CellBounds raised = qm::cell::raiseToMinimum(current);
    if (raised != current)
        applyBounds(raised);

    // Without the left button, the position picks the mode that the next press will use. During a
    // drag this branch is skipped, so the mode holds even when the pointer leaves the edge it
    // started on. If no choice comes back, mode and cursor stay as they were.
    if (!(shift.buttons & Qt::LeftButton)) {
        if (const auto choice = qm::cell::hoverSizing(x, y, raised.Width, raised.Height, boxSize_)) {
            sizingMode_ = choice->mode;
            setCursor(cursorShape(choice->cursor));
        }
        return;
    }
    // The point (-1, -1), set on release, means that no press is recorded, so there is nothing to
    // measure a drag from.
    if (pressPoint_.x() < 0 || pressPoint_.y() < 0)
        return;
    // Positions are not clamped here; the canvas clamps on release.
    if (const auto bounds = qm::cell::dragBounds(sizingMode_, raised, x, y, pressPoint_.x(), pressPoint_.y(),
                                                 boxSize_))
        applyBounds(*bounds);
}

void TCellBmp::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    const TShiftState shift = shiftOf(event);
    event->accept(); // the accepted press gives this cell Qt's mouse grab
    if (button == Qt::LeftButton) {
        pressPoint_ = pos;
        // This cell is among those cleared, so its own focus must be set afterwards.
        RemoveAllFocus();
        setFocus(true);
        frameColorInUse_ = activeFrameColor_;
        // A press becomes a move only when hovering left the mode idle; a sizing mode already
        // picked is kept for the drag.
        if (qm::cell::strictlyInside(pos.x(), pos.y(), width(), height()) && sizingMode_ == qm::cell::kModeIdle) {
            setCursor(Qt::ArrowCursor);
            sizingMode_ = qm::cell::kModeMove;
        }
    }
    // The handler may delete this cell. The guarded pointer then turns null, and update() is not
    // called on a dead object.
    const QPointer<TCellBmp> self(this);
    if (OnMouseDown) {
        const TCellMouseEvent handler = OnMouseDown;
        qm::guardedDispatch([&] { handler(this, button, shift, pos.x(), pos.y()); });
    }
    if (self && button == Qt::LeftButton)
        update();
}

void TCellBmp::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const TShiftState shift = shiftOf(event);
    // The cell is moved or sized first, so the handler sees the new geometry.
    CellMouseMove(shift, pos.x(), pos.y());
    if (OnMouseMove) {
        const TCellMouseMoveEvent handler = OnMouseMove;
        qm::guardedDispatch([&] { handler(this, shift, pos.x(), pos.y()); });
    }
}

void TCellBmp::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    const TShiftState shift = shiftOf(event);
    // The drag is closed before OnMouseUp is called, so the handler finds the cell idle and can
    // correct its final position.
    if (button == Qt::LeftButton) {
        // Qt ends the grab once no button is held.
        pressPoint_ = QPoint(-1, -1);
        sizingMode_ = qm::cell::kModeIdle;
    }
    const QPointer<TCellBmp> self(this);
    if (OnMouseUp) {
        const TCellMouseEvent handler = OnMouseUp;
        qm::guardedDispatch([&] { handler(this, button, shift, pos.x(), pos.y()); });
    }
    if (self && button == Qt::LeftButton)
        update();
}

void TCellBmp::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a menu the event is ignored, which lets Qt offer it to the parent widget.
    if (popupMenu_)
        popupMenu_->popup(event->globalPos());
    else
        event->ignore();
}

// --- painting -------------------------------------------------------------------

void TCellBmp::paintEvent(QPaintEvent*)
{
    // Smoothing is switched off throughout, so lines, text and scaled pictures keep hard pixel
    // edges.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Paint(painter);
}

void TCellBmp::drawPicture(QPainter& painter)
{
    if (picture_.empty())
        return;
    const qm::TRect dest = DestRect();
    if (!stretch_) {
        // Drawn from its corner: only the columns inside the cell show.
        const int shown = width() - (dest.Left - 1);
        // Asks only for the columns that fit, which can spare encoding the rest of a wide JPEG. In
        // a cell 105 wide with dest.Left at 1, shown is 105, and a part with 112 exact columns is
        // enough. The clamp below then leaves out the margin block, whose last columns may be off
        // in colour.
        const QImage& picture = picture_.imageCovering(shown);
        if (picture.isNull())
            return;
        const int columns = std::clamp(shown, 0, picture.width());
        painter.drawImage(QPoint(dest.Left - 1, dest.Top - 1), picture, QRect(0, 0, columns, picture.height()));
        return;
    }
    const QImage& picture = picture_.image();
    if (picture.isNull())
        return;
    // The differences are taken in 64 bits, so extreme coordinates cannot overflow. A target that
    // is empty or larger than the cell is not drawn.
    const std::int64_t w = static_cast<std::int64_t>(dest.Right) - dest.Left;
    const std::int64_t h = static_cast<std::int64_t>(dest.Bottom) - dest.Top;
    if (w <= 0 || h <= 0 || w > width() || h > height())
        return;
    // Nearest-neighbour scaling with the canvas's own rule.
    QImage scaled(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    qm::Canvas canvas(&scaled);
    canvas.StretchDraw(qm::TRect{0, 0, static_cast<int>(w), static_cast<int>(h)}, picture);
    painter.drawImage(QPoint(dest.Left, dest.Top), scaled);
}

void TCellBmp::drawFrameLine(QPainter& painter, int x0, int y0, int x1, int y1, int penWidth)
{
    const QColor color = qm::toQColor(frameColorInUse_);
    // Widths of 1 and below take the dotted path further down; Paint() passes 0 for a right or
    // bottom line of width 1.
    if (penWidth > 1) {
        // A dotted pen wider than one pixel draws solid, as the platform's pens do.
        painter.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPoint(x0, y0), QPoint(x1, y1));
        return;
    }
    // The frame lines are horizontal or vertical; the end point is not drawn.
    const int dx = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0);
    const int dy = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
    // The length leaves out the end point: from (0, 0) to (104, 0) it is 104, so x runs from 0 to
    // 103. Paint() goes round the cell clockwise, and the next side starts on the corner left out
    // here.
    const std::int64_t len = std::max(std::abs(static_cast<std::int64_t>(x1) - x0),
                                      std::abs(static_cast<std::int64_t>(y1) - y0));
    for (std::int64_t i = 0; i < len; ++i) {
        // The dot pattern counts from the start of each line, so it does not carry on round a
        // corner.
        if (!qm::cell::dotLit(static_cast<int>(i % (qm::cell::kDotOn + qm::cell::kDotOff))))
            continue;
        const int px = static_cast<int>(x0 + dx * i);
        const int py = static_cast<int>(y0 + dy * i);
        if (px >= 0 && py >= 0 && px < width() && py < height())
            painter.fillRect(QRect(px, py, 1, 1), color);
    }
}

void TCellBmp::drawPositionTexts(QPainter& painter)
{
    const int b = boxSize_;
    const QString pos = QStringLiteral("L:%1 T:%2").arg(x()).arg(y());
    const QString size = QStringLiteral("W:%1 H:%2").arg(width()).arg(height());
    const std::string face = "MS Sans Serif";

    // Saved because of the clip set next, which would otherwise also cut the caption painted
    // later.
    painter.save();
    painter.setClipRect(QRect(0, 0, std::max(width() - 1, 0), std::max(height() - 1, 0)));
    painter.setPen(qm::toQColor(kBlue));
    painter.setBrush(Qt::NoBrush);

    // First pass: 12 points; the font height is then the negative pixel size.
    const int pixels12 = qm::MulDiv(12, 96, 72);
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels. With a box size of 5, the size
    // text of this pass starts at -16 + 5 + 3 = -8, and that of the second pass at 10 + 5 + 3 =
    // 18.
    const QFont first = qm::ledFont(face, pixels12, false, false, false);
    if (showPos_)
        textOut(painter, first, b - 2, b, pos);
    if (showSize_)
        textOut(painter, first, b + 2, -pixels12 + b + 3, size);

    // Second pass: a font 10 pixels high.
    const QFont second = qm::ledFont(face, 10, false, false, false);
    if (showPos_)
        textOut(painter, second, b + 2, b, pos);
    if (showSize_)
        textOut(painter, second, b + 2, 10 + b + 3, size);
    painter.restore();
}

void TCellBmp::Paint(QPainter& painter)
{
    const int w = width();
    const int h = height();
    const qm::TRect whole{0, 0, w - 1, h - 1};

    frameColorInUse_ = activeFrameColor_;
    // Each painting of a bitmap cell turns transparency back on, so the background fill below is
    // skipped for this type whatever setTransparent() was given.
    if (tableType_ == qm::cell::TTableType::ftbmp)
        transparent_ = true;
    // The fill leaves out the left and top lines but runs to the right and bottom edges: in a 105
    // by 105 cell with widths of 1, the rectangle {1, 1, 106, 106} is clipped to 104 by 104
    // pixels.
    if (!transparent_)
        fillRect(painter, qm::TRect{leftLine_, topLine_, w + rightLine_, h + bottomLine_}, w, h, infoRectColor_);

    // The handler paints over the background but under the picture, frame and caption. Saving the
    // painter keeps its pen, font or clip changes out of the later steps.
    if (OnPaint) {
        const TOnPaintEvent handler = OnPaint;
        painter.save();
        handler(this, painter, whole);
        painter.restore();
    }

    if (drawFrame_ && (focus_ || !hidePassiveFrame_)) {
        if (tableType_ == qm::cell::TTableType::ftbmp && dataflag_ > 0) {
            // While the flag is set, PictureChanged() requests no further repaint.
            const FlagScope drawing(drawing_);
            drawPicture(painter);
        }
        // The frame comes after the picture so that it stays visible on top. Top and left lines
        // pass their full width, right and bottom ones a width less: at 2, the first pair draws
        // solid and the second dotted.
        if (topLine_ > 0)
            drawFrameLine(painter, 0, 0, w - 1, 0, topLine_);
        if (rightLine_ > 0)
            drawFrameLine(painter, w - 1, 0, w - 1, h - 1, rightLine_ - 1);
        if (bottomLine_ > 0)
            drawFrameLine(painter, w - 1, h - 1, 0, h - 1, bottomLine_ - 1);
        if (leftLine_ > 0)
            drawFrameLine(painter, 0, h - 1, 0, 0, leftLine_);
    }

    if (drawBoxes_ && focus_) {
        for (const qm::TRect& box : qm::cell::grabBoxes(w, h, boxSize_))
            fillRect(painter, box, w, h, kBlue);
    }

    if (focus_ && (showPos_ || showSize_))
        drawPositionTexts(painter);

    // The caption is drawn in the cell's font, with a clear background.
    QImage none;
    qm::Canvas measure(&none);
    measure.Font = font_;
    const QFont font = measure.qfont();
    painter.setPen(qm::toQColor(font_.Color));

    if (tableType_ == qm::cell::TTableType::ftmemo) {
        const std::vector<std::string> lines = MemoLines();
        // Resizing from within painting leads to another painting; that one finds the height
        // already right, provided the text still wraps into as many lines, and stops there.
        if (autoSize_ && !caption_.empty()) {
            const int memoHeight = qm::cell::memoAutoHeight(font_.Size, static_cast<int>(lines.size()));
            if (memoHeight != h)
                resize(w, memoHeight);
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
            textOut(painter, font, 0, qm::cell::memoLineTop(font_.Size, static_cast<int>(i)),
                    qm::gbk::toQString(lines[i]));
    }

    // Memo text was drawn above. A bitmap cell shows its caption only while dataflag_ is 0; above
    // 0 it draws the picture instead.
    if (tableType_ == qm::cell::TTableType::fttext || tableType_ == qm::cell::TTableType::ftlable
        || (tableType_ == qm::cell::TTableType::ftbmp && dataflag_ == 0)) {
        const qm::cell::TextPoint at = qm::cell::captionPosition(w, h, measure.TextWidth(caption_),
                                                                 measure.TextHeight(caption_), alignment_, textlay_);
        textOut(painter, font, at.x, at.y, qm::gbk::toQString(caption_));
    }
}
