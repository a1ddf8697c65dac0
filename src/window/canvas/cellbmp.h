#pragma once
// TCellBmp: the cell that stands for one area of the current program on the
// screen panel. It shows a dotted frame, the area's thumbnail or its caption
// and, while it is the selected cell, eight grab boxes; the operator moves it
// by dragging its inside and resizes it by dragging a box. Tags name the
// screen, program, area and area kind it belongs to.
//
// A plain child widget. Its owner (normally the main window) is kept apart
// from its parent widget: RemoveAllFocus and Allchengcount act on every cell
// of the same owner wherever it sits. Qt's implicit mouse grab routes every
// move and the release after a press to the pressed cell.
//
// Texts (Caption, TType, tags) are GBK bytes; colours are 0x00BBGGRR.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QMenu>
#include <QWidget>

#include "canvas/cell_geometry.h"
#include "platform/gui/canvas.h"
#include "platform/gui/colors.h"

class QPainter;
class TCellBmp;

// Raised by GetCanvas when the picture holds a graphic other than a bitmap.
class EInvalidGraphicOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The cell's picture: empty, a bitmap, or a JPEG image (kept as its bytes
// and the decoded pixels that are drawn). Every change is reported to the
// cell that owns it.
class TCellPicture {
public:
    enum class Kind { None, Bitmap, Jpeg };

    TCellPicture() = default;
    TCellPicture(const TCellPicture&) = delete;
    TCellPicture& operator=(const TCellPicture&) = delete;
    ~TCellPicture();

    Kind kind() const { return kind_; }
    bool empty() const { return kind_ == Kind::None; }
    int width() const { return pending_.isNull() ? image_.width() : pending_.width(); }
    int height() const { return pending_.isNull() ? image_.height() : pending_.height(); }
    // The pixels drawn (Format_RGB32); null when empty.
    const QImage& image() const;
    // The pixels of the first `columns` columns at least (all of them when
    // the picture is narrower); what lies beyond may be missing.
    const QImage& imageCovering(int columns) const;
    // The JPEG bytes of a JPEG picture, empty otherwise.
    const std::string& jpegData() const;
    // The graphic's transparent flag (the cell passes its own down).
    bool transparent() const { return transparent_; }

    void clear();
    // A bitmap graphic of the image's pixels (a null image gives a 0 x 0 bitmap).
    void setBitmap(const QImage& image);
    // A JPEG graphic. A stream that cannot be decoded leaves the picture as
    // it was and returns false with the reason.
    bool setJpeg(std::string data, std::string* error = nullptr);
    // A JPEG graphic of `picture` at `quality`, for a cell that shows at
    // most its first `shownColumns` columns: a long strip is encoded and
    // decoded only that far at once (those columns are exactly what the
    // whole picture's JPEG gives), the rest when something asks for it.
    bool setJpegOf(const QImage& picture, int quality, int shownColumns, std::string* error = nullptr);
    // Takes a copy of the other picture's graphic.
    void assign(const TCellPicture& other);

private:
    friend class TCellBmp;
    void changed();
    // A JPEG graphic from here on: its pixels, its bytes (empty while a
    // picture is pending) and the picture of setJpegOf still to be made whole.
    void becomeJpeg(QImage decoded, std::string data, QImage pending, int exactColumns);
    // Makes the whole JPEG of a picture given by setJpegOf.
    void complete() const;
    // One canvas for the picture's whole life, so a reference handed out
    // stays valid; a new graphic gives it fresh drawing tools.
    qm::Canvas& bitmapCanvas();

    Kind kind_ = Kind::None;
    mutable QImage image_;
    mutable std::string jpeg_;
    // A picture of setJpegOf not yet made whole: image_ then holds its first
    // exactColumns_ columns as its JPEG decodes, jpeg_ nothing.
    mutable QImage pending_;
    mutable int pendingQuality_ = 100;
    mutable int exactColumns_ = 0;
    bool transparent_ = false;
    std::unique_ptr<qm::Canvas> canvas_;
    std::function<void()> onChange_;
};

// Buttons held and modifier keys of a mouse event.
struct TShiftState {
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

enum class TProgressStage { psStarting, psRunning, psEnding };

using TCellMouseEvent =
    std::function<void(TCellBmp* sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;
using TCellMouseMoveEvent = std::function<void(TCellBmp* sender, TShiftState shift, int x, int y)>;
// Called while the cell paints, before its frame, with the painter of the
// cell and the rectangle (0, 0, Width - 1, Height - 1).
using TOnPaintEvent = std::function<void(TCellBmp* sender, QPainter& canvas, const qm::TRect& rect)>;
using TProgressEvent = std::function<void(TCellBmp* sender, TProgressStage stage, int percentDone, bool redrawNow,
                                          const qm::TRect& rect, const std::string& message)>;

class TCellBmp : public QWidget {
    Q_OBJECT
public:
    // owner: the object whose cells RemoveAllFocus and Allchengcount walk
    // (the main window); parent: the widget the cell sits on, by default the
    // owner when it is a widget. The cell is 105 x 105.
    explicit TCellBmp(QObject* owner, QWidget* parent = nullptr);
    ~TCellBmp() override;

    QObject* owner() const { return owner_; }

    // --- properties -----------------------------------------------------
    qm::cell::TTEXTAlignment Alignment() const { return alignment_; }
    void setAlignment(qm::cell::TTEXTAlignment v) { alignment_ = v; }
    void settextlay(qm::cell::TTEXTHAlignment v) { textlay_ = v; }
    qm::cell::TTableType TableType() const { return tableType_; }
    void setTableType(qm::cell::TTableType v); // also resets the four line widths to 1
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& v); // empty is kept as " "
    const std::string& TType() const { return ttype_; }
    void setTType(const std::string& v); // an unknown kind word becomes "文本"
    std::int32_t Group() const { return group_; }
    std::int32_t Cheng() const { return cheng_; }
    void setCheng(std::int32_t v); // kept in 1..2
    std::int32_t Chengcount() const { return chengcount_; }
    void setChengcount(std::int32_t v); // kept in 1..2
    bool EditModel() const { return editModel_; }
    void setEditModel(bool v) { editModel_ = v; }
    std::int32_t CurrentPage() const { return currentPage_; }
    void setCurrentPage(std::int32_t v); // negative values are ignored

    // Frame line widths, 0..6 (other values are ignored).
    std::int32_t LeftLine() const { return leftLine_; }
    void setLeftLine(std::int32_t v);
    std::int32_t RightLine() const { return rightLine_; }
    void setRightLine(std::int32_t v);
    std::int32_t TopLine() const { return topLine_; }
    void setTopLine(std::int32_t v);
    std::int32_t BottomLine() const { return bottomLine_; }
    void setBottomLine(std::int32_t v);

    void setInfoRectColor(qm::TColor v);
    void setHidePassiveFrame(bool v);
    std::int32_t BoxSize() const { return boxSize_; }
    void setBoxSize(std::int32_t v); // 2..50, stored odd
    qm::TColor ActiveFrameColor() const { return activeFrameColor_; }
    void setActiveFrameColor(qm::TColor v);
    qm::TColor PassiveFrameColor() const { return passiveFrameColor_; }
    int SizingMode() const { return sizingMode_; }
    // Where the left button went down, in cell coordinates; (-1, -1) while released.
    QPoint PressPoint() const { return pressPoint_; }
    // The selected cell (grab boxes); not keyboard focus.
    bool Focus() const { return focus_; }
    using QWidget::setFocus;
    void setFocus(bool v);

    // The picture object itself: renderers put a thumbnail into it directly
    // and then set dataflag to 1.
    TCellPicture& Picture() { return picture_; }
    const TCellPicture& Picture() const { return picture_; }
    // Takes a copy of the graphic only while TableType is ftbmp and dataflag is 0.
    void setPicture(const TCellPicture& v);
    void setPicture(const QImage& bitmap);

    bool Stretch() const { return stretch_; }
    void setStretch(bool v);
    bool Center() const { return center_; }
    bool Transparent() const { return transparent_; }
    void setTransparent(bool v);
    bool Proportional() const { return proportional_; }
    // True while the picture is being drawn.
    bool Drawing() const { return drawing_; }

    // The cell's font (name GBK, size in points, colour).
    const qm::CanvasFont& Font() const { return font_; }
    using QWidget::setFont;
    void setFont(const qm::CanvasFont& v);

    // Shown on a right-button click when set.
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    // Area tags (GBK).
    const std::string& xianshiping() const { return xianshiping_; }
    void setxianshiping(const std::string& v) { xianshiping_ = v; }
    const std::string& jiemu() const { return jiemu_; }
    void setjiemu(const std::string& v) { jiemu_ = v; }
    const std::string& fenqu() const { return fenqu_; }
    const std::string& fenquleixing() const { return fenquleixing_; }
    void setfenquleixing(const std::string& v) { fenquleixing_ = v; }
    void setfenquindex(std::int32_t v) { fenquindex_ = v; }
    // 0: no rendered content (the caption is drawn); above 0: the picture is drawn.
    std::int32_t dataflag() const { return dataflag_; }
    void setdataflag(std::int32_t v) { dataflag_ = v; }

    // --- events (each fired after the cell's own work) ------------------
    // The mouse handlers run through the guarded dispatch: an error they
    // raise is shown in the error box and the cell's own handling stands.
    TCellMouseEvent OnMouseDown;
    TCellMouseMoveEvent OnMouseMove;
    TCellMouseEvent OnMouseUp;
    TOnPaintEvent OnPaint;
    TProgressEvent OnProgress;

    // --- operations -----------------------------------------------------
    // Clears Focus of every cell of the owner (this one included).
    void RemoveAllFocus();
    // Sets Chengcount of every cell of the owner to the largest Cheng among them.
    void Allchengcount();
    // Walks the owner's cells; changes nothing.
    void repaintall();
    // The canvas of the picture's bitmap. An empty picture first gets a white
    // bitmap of the cell's size. Throws EInvalidGraphicOperation when the
    // picture holds another graphic. Schedules a repaint of the cell.
    qm::Canvas& GetCanvas();
    // The rectangle the picture is drawn in.
    qm::TRect DestRect() const;
    // Called on every change of the picture.
    void PictureChanged();
    void Progress(TProgressStage stage, int percentDone, bool redrawNow, const qm::TRect& rect,
                  const std::string& message);
    // The cell's own move handling (hover sizing mode, drag), in cell coordinates.
    void CellMouseMove(TShiftState shift, int x, int y);

    // The lines a memo cell draws: its caption broken at its width.
    std::vector<std::string> MemoLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::vector<TCellBmp*> ownerCells();
    void Paint(QPainter& painter);
    void drawPicture(QPainter& painter);
    void drawFrameLine(QPainter& painter, int x0, int y0, int x1, int y1, int penWidth);
    void drawPositionTexts(QPainter& painter);
    void setLine(std::int32_t& field, std::int32_t v);
    void applyBounds(const qm::cell::CellBounds& b);

    QPointer<QObject> owner_;

    qm::cell::TTEXTAlignment alignment_ = qm::cell::TTEXTAlignment::agcenter;
    qm::cell::TTEXTHAlignment textlay_ = qm::cell::TTEXTHAlignment::agzhong;
    qm::cell::TTableType tableType_ = qm::cell::TTableType::ftbmp;
    bool autoSize_ = false;
    std::string caption_;
    std::string ttype_;
    std::int32_t group_ = 0;
    std::int32_t cheng_ = 1;
    std::int32_t chengcount_ = 1;
    bool editModel_ = true;
    std::int32_t leftLine_ = 1;
    std::int32_t currentPage_ = 0;
    std::int32_t rightLine_ = 1;
    std::int32_t topLine_ = 1;
    std::int32_t bottomLine_ = 1;
    qm::TColor infoRectColor_ = 0x000000;
    bool hidePassiveFrame_ = false;
    // The colour the frame is drawn in: ActiveFrameColor, taken at each
    // painting and each press.
    qm::TColor frameColorInUse_ = 0x000000;
    std::int32_t boxSize_ = 6;
    qm::TColor activeFrameColor_ = 0x000000;
    qm::TColor passiveFrameColor_ = 0x808080;
    bool drawFrame_ = true;
    bool drawBoxes_ = true;
    bool showPos_ = false;
    bool showSize_ = false;
    int sizingMode_ = qm::cell::kModeIdle;
    QPoint pressPoint_{-1, -1};
    bool focus_ = false;
    TCellPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;
    bool drawing_ = false;
    bool proportional_ = false;
    // The picture covers the cell without transparency (stretched, not proportional).
    bool opaque_ = false;
    qm::CanvasFont font_;
    QPointer<QMenu> popupMenu_;

    std::string xianshiping_;
    std::string jiemu_;
    std::string fenqu_;
    std::string fenquleixing_;
    std::int32_t fenquindex_ = 0;
    std::int32_t dataflag_ = 0;
};
