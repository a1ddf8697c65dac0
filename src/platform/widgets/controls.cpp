/*
 * Carries the class library's event rules and GBK texts over to Qt widgets. Setters turn GBK bytes
 * into QString and getters turn them back, so callers never handle Qt strings. Constructors
 * connect a Qt signal to a lambda that passes through gate_, which then calls the handler if one
 * is assigned. Setters whose change counts as an event make it inside gate_.codeChange; the combo
 * box listens only to signals Qt sends for the operator, and the date picker drops its own changes
 * by a counter. The radio group also keeps its item texts, buttons and chosen index in step by
 * itself.
 */
#include "platform/widgets/controls.h"

#include <algorithm>
#include <climits>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QVBoxLayout>

#include "platform/gbk.h"
#include "platform/memo_text.h"

namespace qm {
namespace {

QString q(const std::string& gbkText)
{
    return gbk::toQString(gbkText);
}

std::string g(const QString& text)
{
    return gbk::fromQString(text);
}

// Any button other than right and middle counts as left, the extra side buttons of a mouse
// included.
MouseButton buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

// The locale's date or time pattern in Qt's notation: the month is "M" in a
// date pattern, the 24-hour hour is "H".
QString qtPattern(const std::string& pattern, bool date)
{
    // For example the date pattern "yyyy-mm-dd" becomes "yyyy-MM-dd", since "m" means minutes to
    // Qt, and the time pattern "hh:mm:ss" becomes "HH:mm:ss" with its minutes left alone.
    QString out;
    for (char c : pattern) {
        if (date && c == 'm')
            out += u'M';
        else if (!date && c == 'h')
            out += u'H';
        else
            out += QLatin1Char(c);
    }
    return out;
}

} // namespace

ShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    ShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// ---- ControlProps ----

bool ControlProps::Enabled() const
{
    // WA_ForceDisabled marks only a widget that was disabled itself; isEnabled() would also be
    // false under a disabled parent.
    return !w_.testAttribute(Qt::WA_ForceDisabled);
}

bool ControlProps::Visible() const
{
    // A window reports whether it is shown now. For a child that was never shown or hidden by a
    // call, Qt's isHidden() is already true, so the explicit attribute has to be tested as well.
    if (w_.isWindow())
        return w_.isVisible();
    // A child not explicitly hidden shows with its parent.
    return !w_.testAttribute(Qt::WA_WState_ExplicitShowHide) || !w_.isHidden();
}

int ControlProps::Left() const { return w_.x(); }
int ControlProps::Top() const { return w_.y(); }
int ControlProps::Width() const { return w_.width(); }
int ControlProps::Height() const { return w_.height(); }
void ControlProps::setLeft(int left) { w_.move(left, w_.y()); }
void ControlProps::setTop(int top) { w_.move(w_.x(), top); }
// A negative size counts as 0, here and in setHeight and setBounds.
void ControlProps::setWidth(int width) { w_.resize(std::max(width, 0), w_.height()); }
void ControlProps::setHeight(int height) { w_.resize(w_.width(), std::max(height, 0)); }

void ControlProps::setBounds(int left, int top, int width, int height)
{
    w_.setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

TColor ControlProps::FontColor() const
{
    return fromQColor(w_.palette().color(QPalette::WindowText));
}

// Widgets draw their text with different palette roles: a label with WindowText, an edit with
// Text, a button with ButtonText. Setting all three makes one method do for every control, and
// FontColor can read back just the first.
void ControlProps::setFontColor(TColor color)
{
    QPalette p = w_.palette();
    const QColor c = toQColor(color);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, c);
    w_.setPalette(p);
}

std::string ControlProps::Hint() const
{
    return g(w_.toolTip());
}

void ControlProps::setHint(const std::string& hintGbk)
{
    w_.setToolTip(q(hintGbk));
}

// ---- TForm ----

TForm::TForm(std::string name, QWidget* parent) : TControl(std::move(name), parent) {}

std::string TForm::Caption() const { return g(windowTitle()); }
void TForm::setCaption(const std::string& captionGbk) { setWindowTitle(q(captionGbk)); }

ModalResult TForm::showModal()
{
    // Clears the answer left by an earlier showing, so that a form used again does not start with
    // it.
    setResult(static_cast<int>(ModalResult::None));
    return dialogs().showModal(*this);
}

void TForm::setModalResult(ModalResult result)
{
    // done() stores the result and also hides the form, which ends the modal showing. A form not
    // on screen, or a result of None, only has the value stored.
    if (result != ModalResult::None && isVisible())
        done(static_cast<int>(result));
    else
        setResult(static_cast<int>(result));
}

ModalResult TForm::modalResult() const
{
    return static_cast<ModalResult>(result());
}

// ---- TButton ----

TButton::TButton(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    // The lambda looks at OnClick when the click comes, so a handler may be assigned or replaced
    // at any time after construction.
    connect(this, &QPushButton::clicked, this, [this] {
        gate_.fire([this] {
            if (OnClick)
                OnClick(self());
        });
    });
}

std::string TButton::Caption() const { return g(text()); }
void TButton::setCaption(const std::string& captionGbk) { QPushButton::setText(q(captionGbk)); }

// Calls the handler directly, past both the clicked signal and gate_; Qt's own click() does
// nothing on a disabled button.
void TButton::Click()
{
    // As the class library: runs OnClick also for a disabled or hidden button.
    if (OnClick)
        OnClick(self());
}

// Measures what the style adds around the contents and puts that around the caption. With 1000
// pixels outside and 980 inside, a caption 50 wide needs 50 + 20 + 2 = 72; a 16-pixel icon adds 20
// more. The result never exceeds Qt's natural width. The base class's sizeHint is named explicitly
// because the override below calls this method, and a plain sizeHint() would recurse without end
// on a compact button.
QSize TButton::minimumSizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // What the style keeps around the caption, measured on a wide button.
    option.rect = QRect(0, 0, 1000, QPushButton::sizeHint().height());
    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // With TextShowMnemonic the "&" that marks the shortcut letter takes no width.
    int need = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    if (!icon().isNull())
        need += iconSize().width() + 4;
    need += option.rect.width() - inside.width() + 2;
    const QSize natural = QPushButton::sizeHint();
    return {std::min(need, natural.width()), natural.height()};
}

void TButton::setCompact(int leastWidth)
{
    // At least 1, because 0 in compactWidth_ means that the button is not compact.
    compactWidth_ = std::max(leastWidth, 1);
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
    // Needed for a second call that changes only the width: the size policy is then the same as
    // before and would not make the layout ask for the size again.
    updateGeometry();
}

QSize TButton::sizeHint() const
{
    if (compactWidth_ == 0)
        return QPushButton::sizeHint();
    // With a least width of 60, a caption that needs 72 gives 72 and one that needs 40 gives 60.
    // It is measured on each call, so a new caption or style is taken into account.
    return {std::max(compactWidth_, minimumSizeHint().width()), QPushButton::sizeHint().height()};
}

// ---- TLabel ----

TLabel::TLabel(std::string name, QWidget* parent) : TControl(std::move(name), parent) {}

std::string TLabel::Caption() const { return g(text()); }

void TLabel::setCaption(const std::string& captionGbk)
{
    QLabel::setText(q(captionGbk));
    // Outside a layout a label keeps its old size when its text changes, and a longer caption
    // would be cut off.
    adjustSize();
}

// ---- TPanel ----

TPanel::TPanel(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    setFrameShape(QFrame::StyledPanel);
}

void TPanel::setCaption(const std::string& captionGbk)
{
    caption_ = captionGbk;
    // QFrame knows nothing of the caption, so the repaint has to be asked for here.
    update();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The frame goes first and the caption on top of it, centred in the area inside the frame.
    QFrame::paintEvent(event);
    if (caption_.empty())
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter, q(caption_));
}

void TPanel::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    if (!OnMouseDown)
        return;
    const MouseButton button = buttonOf(event->button());
    const ShiftState shift = shiftStateOf(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    // The lambda refers to locals of this method, so gate_.fire has to run it before it returns.
    // The same holds for the other mouse and key handlers here.
    gate_.fire([&] { OnMouseDown(self(), button, shift, at.x(), at.y()); });
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's default handling of a double click calls mousePressEvent, which is virtual, so without
    // OnDblClick the second press arrives as another OnMouseDown.
    if (!OnDblClick) {
        QFrame::mouseDoubleClickEvent(event);   // a second press
        return;
    }
    // Keeps the press from being offered to the parent widget, as happens to an event that is
    // ignored.
    event->accept();
    gate_.fire([&] { OnDblClick(self()); });
}

// Unless mouse tracking is switched on for the panel, Qt sends moves only while a button is held
// down.
void TPanel::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    if (!OnMouseMove)
        return;
    const ShiftState shift = shiftStateOf(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    gate_.fire([&] { OnMouseMove(self(), shift, at.x(), at.y()); });
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (!OnMouseUp)
        return;
    const MouseButton button = buttonOf(event->button());
    // On a release, buttons() no longer contains the button that was let go: releasing the left
    // one alone gives a state without ssLeft, and only the button argument tells which it was.
    const ShiftState shift = shiftStateOf(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    gate_.fire([&] { OnMouseUp(self(), button, shift, at.x(), at.y()); });
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(std::string name, QWidget* parent) : TControl(std::move(name), parent) {}

std::string TGroupBox::Caption() const { return g(title()); }
void TGroupBox::setCaption(const std::string& captionGbk) { setTitle(q(captionGbk)); }

// QGroupBox keeps its own initStyleOption protected, so the option is filled in by hand, for a box
// without a check box. The box itself is passed along so that a style sheet can find the rules
// that apply to it.
QRect groupBoxTitleRect(const QGroupBox& box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
}

// ---- TEdit ----

TEdit::TEdit(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    // textChanged comes for typing and for setText alike, which OnChange needs; textEdited would
    // leave out changes made by code.
    connect(this, &QLineEdit::textChanged, this, [this] {
        gate_.fire([this] {
            if (OnChange)
                OnChange(self());
        });
    });
}

std::string TEdit::Text() const { return g(text()); }

void TEdit::setText(const std::string& textGbk)
{
    const QString text = q(textGbk);
    // Setting the text the edit already holds makes Qt send no signal, so no OnChange follows.
    gate_.codeChange([&] { QLineEdit::setText(text); });
}

// ---- TMemo ----

TMemo::TMemo(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        gate_.fire([this] {
            if (OnChange)
                OnChange(self());
        });
    });
}

// Text and setText go through platform/memo_text, which the generation uses
// to read a text as this memo gives it back.
std::string TMemo::Text() const
{
    // Each block of the document is one line. An empty last block is handed on too, unlike in
    // Lines, so a line break at the end is not lost here.
    QStringList blocks;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return memo::textOfBlocks(blocks);
}

void TMemo::setText(const std::string& textGbk)
{
    setLines(memo::splitLines(textGbk));
}

// Blocks "a", "b" and "" give two lines. Only one empty line is dropped: "a", "" and "" give "a"
// and "". An empty document still has one empty block and so gives no lines.
std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines.push_back(g(b.text()));
    // An empty last line (text ending in a line break, or no text) is not a line.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void TMemo::setLines(const std::vector<std::string>& linesGbk)
{
    const QString text = memo::documentText(linesGbk);
    // The whole text is replaced in one change, not line by line.
    gate_.codeChange([&] { setPlainText(text); });
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    // A copy that the handler is given and that is looked at again afterwards. The handler runs
    // before the memo edits its text, so it still sees the text without this key.
    int key = event->key();
    if (OnKeyDown) {
        const ShiftState shift = shiftStateOf(event->modifiers(), Qt::NoButton);
        gate_.fire([&] { OnKeyDown(self(), key, shift); });
    }
    // A key of 0 stops here: the event is accepted, so it neither edits the text nor goes on to
    // the parent. Any other value lets the original event through, even if the handler changed the
    // number.
    if (key == 0)
        event->accept();
    else
        QPlainTextEdit::keyPressEvent(event);
}

void TMemo::mousePressEvent(QMouseEvent* event)
{
    // The memo handles the press first, so the text cursor has already moved when the handler
    // runs. The position is relative to the viewport, the area that shows the text.
    QPlainTextEdit::mousePressEvent(event);
    if (!OnMouseDown)
        return;
    const MouseButton button = buttonOf(event->button());
    const ShiftState shift = shiftStateOf(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    gate_.fire([&] { OnMouseDown(self(), button, shift, at.x(), at.y()); });
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    // toggled comes only when the state really changes, whoever changes it; clicked would miss
    // changes made by code.
    connect(this, &QCheckBox::toggled, this, [this] {
        gate_.fire([this] {
            if (OnClick)
                OnClick(self());
        });
    });
}

std::string TCheckBox::Caption() const { return g(text()); }
void TCheckBox::setCaption(const std::string& captionGbk) { QCheckBox::setText(q(captionGbk)); }

void TCheckBox::setChecked(bool checked)
{
    // The base class has to be named, since a plain setChecked would call this method again.
    gate_.codeChange([&] { QCheckBox::setChecked(checked); });
}

// ---- TComboBox ----

TComboBox::TComboBox(std::string name, QWidget* parent, Style style)
    : TControl(std::move(name), parent), style_(style)
{
    // Must come before lineEdit() is asked for below, which is null while the box is not editable.
    setEditable(style == Style::DropDown);
    // Pressing Enter on typed text does not add it to the items.
    setInsertPolicy(QComboBox::NoInsert);
    // activated and textEdited are sent only for what the operator does, so the setters need no
    // gate. activated also comes when the item already selected is picked again.
    connect(this, &QComboBox::activated, this, [this] {
        gate_.fire([this] {
            if (OnChange)
                OnChange(self());
        });
    });
    if (QLineEdit* edit = lineEdit()) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            gate_.fire([this] {
                if (OnChange)
                    OnChange(self());
            });
        });
    }
}

std::vector<std::string> TComboBox::Items() const
{
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i)
        items.push_back(g(itemText(i)));
    return items;
}

void TComboBox::setItems(const std::vector<std::string>& itemsGbk)
{
    clearItems();
    for (const std::string& item : itemsGbk)
        addItem(item);
}

void TComboBox::addItem(const std::string& itemGbk)
{
    // On an empty list this is -1; Qt then selects item 0 on adding, and the index is put back to
    // -1 below.
    const int selected = currentIndex();
    // Selecting an item, or none, overwrites the edit's text, so what was typed is saved first and
    // restored last. clearItems does the same.
    const QString editText = style_ == Style::DropDown ? currentText() : QString();
    QComboBox::addItem(q(itemGbk));
    // Qt selects the first item added to an empty list; the class library does not.
    if (currentIndex() != selected)
        setCurrentIndex(selected);
    if (style_ == Style::DropDown)
        setEditText(editText);
}

void TComboBox::clearItems()
{
    const QString editText = style_ == Style::DropDown ? currentText() : QString();
    clear();
    setCurrentIndex(-1);
    if (style_ == Style::DropDown)
        setEditText(editText);
}

std::string TComboBox::item(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return g(itemText(index));
}

// Letter case counts here, unlike in setText, and among equal items the first one is found.
int TComboBox::indexOf(const std::string& itemGbk) const
{
    const QString text = q(itemGbk);
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text)
            return i;
    }
    return -1;
}

void TComboBox::setItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

std::string TComboBox::Text() const
{
    if (style_ == Style::DropDown)
        return g(currentText());
    return currentIndex() >= 0 ? g(itemText(currentIndex())) : std::string();
}

void TComboBox::setText(const std::string& textGbk)
{
    const QString text = q(textGbk);
    if (style_ == Style::DropDown) {
        // Only the edit changes; ItemIndex stays as it was, even if an item has this text.
        setEditText(text);
        return;
    }
    int found = -1;
    // Stops at the first match, so among equal items the first is selected.
    for (int i = 0; i < count() && found < 0; ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            found = i;
    }
    setCurrentIndex(found);
}

// ---- TSpinEdit ----

TSpinEdit::TSpinEdit(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    // Both limits are 0 here, which lifts the range of 0 to 99 that a new QSpinBox has.
    applyRange();
    connect(this, &QSpinBox::valueChanged, this, [this] {
        gate_.fire([this] {
            if (OnChange)
                OnChange(self());
        });
    });
}

// Limits 5 and 5 mean no limit, and 10 and 3 are taken as 3 to 10. Limits set one after the other
// pass through a range in between: with value 20 and both limits 0, setMinValue(10) gives 0 to 10
// and cuts the value to 10 before setMaxValue(50) makes it 10 to 50. Set the limits before the
// value.
void TSpinEdit::applyRange()
{
    if (min_ == max_)
        setRange(INT_MIN, INT_MAX);
    else
        setRange(std::min(min_, max_), std::max(min_, max_));
}

void TSpinEdit::setValue(int value)
{
    gate_.codeChange([&] { QSpinBox::setValue(value); });
}

void TSpinEdit::setMinValue(int value)
{
    min_ = value;
    // A narrower range can change the value, and that change counts as one made by code.
    gate_.codeChange([this] { applyRange(); });
}

void TSpinEdit::setMaxValue(int value)
{
    max_ = value;
    gate_.codeChange([this] { applyRange(); });
}

// ---- TTrackBar ----

TTrackBar::TTrackBar(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    setOrientation(Qt::Horizontal);
    // Replaces Qt's default range of 0 to 99; done before connecting, so it raises no event.
    setRange(0, 10);
    connect(this, &QSlider::valueChanged, this, [this] {
        gate_.fire([this] {
            if (OnChange)
                OnChange(self());
        });
    });
}

void TTrackBar::setPosition(int position)
{
    gate_.codeChange([&] { QSlider::setValue(position); });
}

void TTrackBar::setMin(int value)
{
    // A new limit can move the position: at 0, setMin(3) moves it to 3 and OnChange follows.
    gate_.codeChange([&] { setMinimum(value); });
}

void TTrackBar::setMax(int value)
{
    gate_.codeChange([&] { setMaximum(value); });
}

// ---- TDateTimePicker ----

TDateTimePicker::TDateTimePicker(std::string name, QWidget* parent, Kind kind)
    : TControl(std::move(name), parent), kind_(kind)
{
    applyLocaleFormat();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // Above 0 while one of this class's own setters is at work. Qt sends the signal inside the
        // setter, so the count is still raised when a change by code arrives here.
        if (quiet_ > 0)
            return;
        gate_.fire([this] {
            if (OnChange)
                OnChange(self());
        });
    });
}

void TDateTimePicker::applyLocaleFormat()
{
    const LocaleFormats& locale = LocaleFormats::instance();
    // A change of value that a new format brings is not the operator's, so it must not raise
    // OnChange.
    ++quiet_;
    if (kind_ == Kind::Date)
        setDisplayFormat(qtPattern(locale.shortDateFormat, true));
    else
        setDisplayFormat(qtPattern(locale.longTimeFormat, false));
    --quiet_;
}

CivilDate TDateTimePicker::Date() const
{
    const QDate d = date();
    return CivilDate{d.year(), d.month(), d.day()};
}

void TDateTimePicker::setDate(const CivilDate& date)
{
    const QDate d(date.year, date.month, date.day);
    // For example 30 February; returning before the count is raised leaves nothing to undo.
    if (!d.isValid())
        return;
    ++quiet_;
    QDateTimeEdit::setDate(d);
    --quiet_;
}

TimeOfDay TDateTimePicker::Time() const
{
    const QTime t = time();
    return TimeOfDay{t.hour(), t.minute(), t.second()};
}

void TDateTimePicker::setTime(const TimeOfDay& time)
{
    const QTime t(time.hour, time.minute, time.second);
    if (!t.isValid())
        return;
    ++quiet_;
    QDateTimeEdit::setTime(t);
    --quiet_;
}

// ---- TRadioGroup ----

TRadioGroup::TRadioGroup(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    // A layout built with the group as its parent installs itself there and is deleted with it;
    // rebuild reaches it through layout().
    new QVBoxLayout(this);
}

std::string TRadioGroup::Caption() const { return g(title()); }
void TRadioGroup::setCaption(const std::string& captionGbk) { setTitle(q(captionGbk)); }

void TRadioGroup::setItems(const std::vector<std::string>& itemsGbk)
{
    items_ = itemsGbk;
    // The cast matters: compared with the unsigned size, an index of -1 would turn into a huge
    // number. Index 4 with two new items becomes 1, and with none it becomes -1.
    if (index_ >= static_cast<int>(items_.size()))
        index_ = static_cast<int>(items_.size()) - 1;
    rebuild();
}

void TRadioGroup::setItem(int index, const std::string& itemGbk)
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return;
    items_[static_cast<std::size_t>(index)] = itemGbk;
    // items_ and buttons_ have the same length after rebuild, so the one range check covers both.
    buttons_[static_cast<std::size_t>(index)]->setText(q(itemGbk));
}

void TRadioGroup::rebuild()
{
    // Checking a button below sends toggled; while this is set buttonToggled ignores it, so new
    // items raise no OnClick.
    updating_ = true;
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(q(items_[i]), this);
        layout()->addWidget(b);
        // Each button's lambda keeps its own copy of its position, which stays right because the
        // buttons are only ever replaced all together.
        const int index = static_cast<int>(i);
        connect(b, &QRadioButton::toggled, this, [this, index](bool on) { buttonToggled(index, on); });
        buttons_.push_back(b);
    }
    if (index_ >= 0)
        buttons_[static_cast<std::size_t>(index_)]->setChecked(true);
    updating_ = false;
}

void TRadioGroup::buttonToggled(int index, bool on)
{
    // One pick toggles two buttons, the old one off and the new one on. Only the second counts, so
    // OnClick runs once.
    if (!on || updating_)
        return;
    // Stored before the event, so the handler already reads the new ItemIndex.
    index_ = index;
    gate_.fire([this] {
        if (OnClick)
            OnClick(self());
    });
}

void TRadioGroup::setItemIndex(int index)
{
    if (index < -1)
        index = -1;
    // With three items 7 becomes 2; with no items the result is -1, which the checks below handle
    // without touching a button.
    if (index >= static_cast<int>(items_.size()))
        index = static_cast<int>(items_.size()) - 1;
    if (index == index_)
        return;
    // index_ is at least 0 here, because the two differ and index is -1, so there is a checked
    // button to clear.
    if (index < 0) {
        // Unchecking an exclusive radio button needs its exclusivity off for a moment.
        QRadioButton* b = buttons_[static_cast<std::size_t>(index_)];
        updating_ = true;
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
        updating_ = false;
        // Set by hand, since buttonToggled ignores a button going off; clearing therefore raises
        // no OnClick.
        index_ = -1;
        return;
    }
    QRadioButton* b = buttons_[static_cast<std::size_t>(index)];
    // index_ is not set here: checking the button sends toggled at once, and buttonToggled stores
    // the index and fires OnClick.
    gate_.codeChange([b] { b->setChecked(true); });
}

} // namespace qm
