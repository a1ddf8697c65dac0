#pragma once
// Components and the Sender of their events.
//
// Every control, menu item, timer and form of the program is a Component: it
// has a Name (as the window's definition calls it, e.g. "TBXItem7") and a Tag.
// An event handler receives a Sender that names the kind of object that
// raised the event and points at it, so a handler can ask "was I run from a
// menu or toolbar item?" (the class library's test "Sender is TTBXItem") or
// read the Sender's caption, tag or image index. Code runs a handler with a
// Sender of its choice: handler(Sender::of(mainForm)).

#include <cstdint>
#include <functional>
#include <string>

namespace qm {

enum class SenderKind {
    None,       // no Sender (nil)
    Form,       // a form, e.g. the main window
    TBXItem,    // a menu item or toolbar item (both are the class TTBXItem)
    Submenu,    // a submenu item (TTBXSubmenuItem): not a TTBXItem
    Button,     // a push button
    Control,    // any other control (lists, boxes, edits, trees, ...)
    Timer,      // a timer
    Other,
};

class Component {
public:
    Component() = default;
    explicit Component(std::string name) : Name(std::move(name)) {}
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The kind a Sender built from this component carries.
    virtual SenderKind senderKind() const { return SenderKind::Other; }

    std::string Name;       // ASCII
    std::int32_t Tag = 0;
};

struct Sender {
    SenderKind kind = SenderKind::None;
    Component* object = nullptr;

    // A Sender for the component (None for a null pointer).
    static Sender of(Component* c) { return c ? Sender{c->senderKind(), c} : Sender{}; }
    static Sender of(Component& c) { return Sender{c.senderKind(), &c}; }

    // The class library's "Sender's class is exactly TTBXItem".
    bool isTBXItem() const { return kind == SenderKind::TBXItem; }
    bool is(const Component* c) const { return object != nullptr && object == c; }
    // The Sender as a concrete class, or nullptr.
    template <class T> T* as() const { return dynamic_cast<T*>(object); }
};

// The plain event: a handler that gets only its Sender (OnClick, OnChange, OnTimer).
using TNotifyEvent = std::function<void(Sender)>;

enum class MouseButton { Left, Right, Middle };

// Shift state of a mouse or key event (the class library's TShiftState).
enum ShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
};
using ShiftState = unsigned;

// Mouse press or release: Sender, button, shift state, position in the control.
using TMouseEvent = std::function<void(Sender, MouseButton, ShiftState, int x, int y)>;
// Key press or release: Sender, the key (a Qt::Key value; a handler may set
// it to 0), shift state.
using TKeyEvent = std::function<void(Sender, int& key, ShiftState)>;

} // namespace qm
