#pragma once
// Layout helpers of the property panels and the central area: rows of a
// panel (a short caption, then the row's controls side by side), narrow
// number edits, the colour buttons of the panels' toolbars and a holder that
// follows the size of the one child the code sizes. Each panel lays out its
// own controls with them in its arrange().

#include <QObject>

#include <array>
#include <initializer_list>

class QGridLayout;
class QString;
class QWidget;

namespace qm {
class TImageList;
class TTBXSubmenuItem;
class TTBXToolbar;
}

namespace qm::window::layout {

// A caption of the source's UTF-8 text.
QString u8(const char* utf8);

// Rows of a panel: a caption in the first column and the row's controls
// beside it; a row without a caption, or a spanned widget, takes both
// columns. The rows stay at the top: the last row stretches.
class Rows {
public:
    explicit Rows(QWidget* panel);
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    Rows& row(const char* caption, std::initializer_list<QWidget*> widgets);
    Rows& row(QWidget* caption, std::initializer_list<QWidget*> widgets);
    Rows& span(QWidget* w);

private:
    QGridLayout* grid_;
    int next_ = 0;
};

// The widest a number edit of a property panel gets.
constexpr int kNumberWidth = 90;
// Numbers need little room: every spin edit under `panel` is at most
// kNumberWidth wide. Called before the panel's rows, which keep a row of
// narrow controls at the left.
void narrowNumbers(QWidget* panel);

// A panel's colour toolbar: its drop-down `button` (text only, small icons
// from `images`) as the toolbar's one button.
void colourButton(TTBXToolbar* toolbar, TTBXSubmenuItem* button, const TImageList* images);

// The rows of a video's information group, from the top: its length, frame
// count, file size, frame position, current frame, frames per second and
// picture size, each in its field.
Rows& videoInfoRows(Rows& rows, const std::array<QWidget*, 7>& fields);

// A holder as large as the one child whose size the code sets (the frame
// view, sized to the frames it shows). In a layout the child would take the
// holder's hint instead, and a view without a hint shrinks to a strip. The
// follower belongs to the child.
class HolderFollowsChild : public QObject {
public:
    HolderFollowsChild(QWidget* holder, QWidget* child);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* holder_;
    QWidget* child_;
};

} // namespace qm::window::layout
