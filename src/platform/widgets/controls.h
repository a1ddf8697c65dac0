#pragma once
// Forms and controls over Qt Widgets with the class library's event rules.
//
// Each class is the Qt widget itself plus a Component (Name, Tag) and the
// class library's properties under their own names (Caption, Text, Items,
// ItemIndex, Checked, Value, Position, Left/Top/Width/Height, FontColor).
// Texts are GBK bytes; setters convert at the Qt boundary. Use these
// properties, not the Qt setters underneath, so the event rules hold:
//
//   control            event      fires when code changes it   fires on the operator's change
//   TComboBox          OnChange   no                           yes (a pick, or typing when editable)
//   TCheckBox          OnClick    yes (Checked changes)        yes
//   TRadioGroup        OnClick    yes (ItemIndex to a button)   yes
//   TSpinEdit          OnChange   yes (Value changes)          yes
//   TTrackBar          OnChange   yes (Position changes)       yes
//   TMemo, TEdit       OnChange   yes (Text changes)           yes
//   TDateTimePicker    OnChange   no                           yes
//   TButton            OnClick    Click()                      yes
//
// A handler fired by code runs at once inside the setter; an exception it
// raises comes out of the setter to the code that made the change. A
// handler fired by the operator runs through guardedDispatch (dispatch.h).
//
// Handlers are plain members: assign them (cb.OnChange = [&](Sender s) {...}).

#include <cstdint>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSize>
#include <QSlider>
#include <QSpinBox>

#include "platform/gui/colors.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/sender.h"

class QRadioButton;

namespace qm {

// Shared by every control: its own Enabled and Visible flags (what the class
// library's properties hold, whatever the parent's state), geometry in
// pixels relative to the parent, font colour and hint.
class ControlProps {
public:
    explicit ControlProps(QWidget& self) : w_(self) {}
    bool Enabled() const;
    bool Visible() const;
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int left, int top, int width, int height);
    TColor FontColor() const;
    void setFontColor(TColor color);
    std::string Hint() const;
    void setHint(const std::string& hintGbk);

private:
    QWidget& w_;
};

// Base of the controls: a Qt widget W that is also a Component.
template <class W>
class TControl : public W, public Component, public ControlProps {
public:
    explicit TControl(std::string name = {}, QWidget* parent = nullptr)
        : W(parent), Component(std::move(name)), ControlProps(static_cast<QWidget&>(*this))
    {
        if (!Name.empty())
            this->setObjectName(QString::fromStdString(Name));
    }
    SenderKind senderKind() const override { return SenderKind::Control; }

protected:
    Sender self() { return Sender::of(static_cast<Component&>(*this)); }
    EventGate gate_;
};

// A form (window or dialog). Shown modally through the dialog service.
class TForm : public TControl<QDialog> {
public:
    explicit TForm(std::string name = {}, QWidget* parent = nullptr);
    SenderKind senderKind() const override { return SenderKind::Form; }

    std::string Caption() const;
    void setCaption(const std::string& captionGbk);
    // Shows the form modally (dialogs().showModal) and returns its result.
    ModalResult showModal();
    // Setting a result other than None closes a form shown modally.
    void setModalResult(ModalResult result);
    ModalResult modalResult() const;
};

class TButton : public TControl<QPushButton> {
public:
    explicit TButton(std::string name = {}, QWidget* parent = nullptr);
    SenderKind senderKind() const override { return SenderKind::Button; }

    std::string Caption() const;
    void setCaption(const std::string& captionGbk);
    // Clicks the button from code: OnClick runs (also when the button is
    // disabled or hidden) and its exceptions reach the caller.
    void Click();

    // The smallest size the caption is drawn whole at in the style in force:
    // its text (and icon) with the style's frame and padding around it, not
    // the wider least size some styles give every push button.
    QSize minimumSizeHint() const override;
    // A compact button (a toolbar's) is as wide as its caption needs, and at
    // least `leastWidth`, in whatever style is in force.
    void setCompact(int leastWidth);
    QSize sizeHint() const override;

    TNotifyEvent OnClick;

private:
    int compactWidth_ = 0;
};

// A label; it sizes itself to its caption.
class TLabel : public TControl<QLabel> {
public:
    explicit TLabel(std::string name = {}, QWidget* parent = nullptr);
    std::string Caption() const;
    void setCaption(const std::string& captionGbk);
};

// A panel: a plain container whose caption is drawn in its centre.
class TPanel : public TControl<QFrame> {
public:
    explicit TPanel(std::string name = {}, QWidget* parent = nullptr);
    std::string Caption() const { return caption_; }
    void setCaption(const std::string& captionGbk);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    std::function<void(Sender, ShiftState, int x, int y)> OnMouseMove;
    // The second press of a double click; when set, that press is no
    // OnMouseDown.
    TNotifyEvent OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string caption_;
};

class TGroupBox : public TControl<QGroupBox> {
public:
    explicit TGroupBox(std::string name = {}, QWidget* parent = nullptr);
    std::string Caption() const;
    void setCaption(const std::string& captionGbk);
};

// Where the box's style (a skin's sheet included) draws its title, in the
// box's coordinates; its width is not bounded by the box's.
QRect groupBoxTitleRect(const QGroupBox& box);

// A one-line edit.
class TEdit : public TControl<QLineEdit> {
public:
    explicit TEdit(std::string name = {}, QWidget* parent = nullptr);
    std::string Text() const;
    void setText(const std::string& textGbk);
    bool ReadOnly() const { return isReadOnly(); }

    TNotifyEvent OnChange;
};

// A multi-line edit. Text joins the lines with "\r\n"; Lines leaves out an
// empty last line (text that ends with a line break).
class TMemo : public TControl<QPlainTextEdit> {
public:
    explicit TMemo(std::string name = {}, QWidget* parent = nullptr);
    std::string Text() const;
    // Accepts "\r\n", "\n" or "\r" between lines.
    void setText(const std::string& textGbk);
    std::vector<std::string> Lines() const;
    void setLines(const std::vector<std::string>& linesGbk);
    bool ReadOnly() const { return isReadOnly(); }

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    TMouseEvent OnMouseDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class TCheckBox : public TControl<QCheckBox> {
public:
    explicit TCheckBox(std::string name = {}, QWidget* parent = nullptr);
    std::string Caption() const;
    void setCaption(const std::string& captionGbk);
    bool Checked() const { return isChecked(); }
    // Fires OnClick when the state changes.
    void setChecked(bool checked);

    TNotifyEvent OnClick;
};

// A drop-down list. List style (the default) picks from Items only; editable
// style also takes typed text. Code never fires OnChange.
class TComboBox : public TControl<QComboBox> {
public:
    enum class Style { DropDownList, DropDown };
    explicit TComboBox(std::string name = {}, QWidget* parent = nullptr, Style style = Style::DropDownList);

    std::vector<std::string> Items() const;
    // Replaces the items; nothing is selected afterwards.
    void setItems(const std::vector<std::string>& itemsGbk);
    void addItem(const std::string& itemGbk);
    // Items.Clear: no items, nothing selected.
    void clearItems();
    int itemCount() const { return count(); }
    std::string item(int index) const;   // empty when out of range
    int indexOf(const std::string& itemGbk) const;   // -1 when absent

    // -1 when nothing is selected. An index out of range selects nothing.
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index);
    // The selected item's text (list style) or the edit's text (editable).
    std::string Text() const;
    // List style: selects the item equal to the text (letter case ignored),
    // or nothing when none is. Editable: sets the edit's text.
    void setText(const std::string& textGbk);

    TNotifyEvent OnChange;

private:
    Style style_;
};

// An integer spin edit. Value stays within MinValue..MaxValue unless the two
// are equal (then it is not limited).
class TSpinEdit : public TControl<QSpinBox> {
public:
    explicit TSpinEdit(std::string name = {}, QWidget* parent = nullptr);
    int Value() const { return value(); }
    void setValue(int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void setMinValue(int value);
    void setMaxValue(int value);
    bool ReadOnly() const { return isReadOnly(); }

    TNotifyEvent OnChange;

private:
    void applyRange();
    int min_ = 0;
    int max_ = 0;
};

// A horizontal track bar, Min 0 and Max 10 by default.
class TTrackBar : public TControl<QSlider> {
public:
    explicit TTrackBar(std::string name = {}, QWidget* parent = nullptr);
    int Position() const { return value(); }
    void setPosition(int position);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void setMin(int value);
    void setMax(int value);

    TNotifyEvent OnChange;
};

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    bool operator==(const TimeOfDay&) const = default;
};

// A date or time picker, shown in the locale's short date or long time
// format. Code never fires OnChange.
class TDateTimePicker : public TControl<QDateTimeEdit> {
public:
    enum class Kind { Date, Time };
    explicit TDateTimePicker(std::string name = {}, QWidget* parent = nullptr, Kind kind = Kind::Date);

    Kind kind() const { return kind_; }
    CivilDate Date() const;
    // An impossible date leaves the picker unchanged.
    void setDate(const CivilDate& date);
    TimeOfDay Time() const;
    void setTime(const TimeOfDay& time);
    // Takes the display format from LocaleFormats again.
    void applyLocaleFormat();

    TNotifyEvent OnChange;

private:
    Kind kind_;
    int quiet_ = 0;
};

// A group of radio buttons, one per item.
class TRadioGroup : public TControl<QGroupBox> {
public:
    explicit TRadioGroup(std::string name = {}, QWidget* parent = nullptr);

    std::string Caption() const;
    void setCaption(const std::string& captionGbk);
    std::vector<std::string> Items() const { return items_; }
    // Replaces the items; ItemIndex is kept (cut to the last item) without an event.
    void setItems(const std::vector<std::string>& itemsGbk);
    // Replaces one item's text in place (nothing when out of range).
    void setItem(int index, const std::string& itemGbk);
    int ItemIndex() const { return index_; }
    // Fires OnClick when a button becomes checked; -1 (or less) clears.
    void setItemIndex(int index);

    TNotifyEvent OnClick;

private:
    void rebuild();
    void buttonToggled(int index, bool on);
    std::vector<std::string> items_;
    std::vector<QRadioButton*> buttons_;
    int index_ = -1;
    bool updating_ = false;
};

// Converts a mouse or key event's state to the class library's shift state.
ShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

} // namespace qm
