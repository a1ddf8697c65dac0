#pragma once
// Guarded dispatch: no exception crosses Qt's event loop. Every event
// handler of a control, menu item or timer runs through guardedDispatch,
// which catches whatever the handler raises and shows the class library's
// error box (error icon, OK, the application's title) with the exception's
// message, e.g. "Stream read error". The command that raised ends there; the
// program goes on.

#include <exception>
#include <functional>
#include <string>

#include <QApplication>

#include "platform/widgets/dialogs.h"
#include "platform/widgets/sender.h"

namespace qm {

// Runs f; an exception it raises is shown in the error box through dialogs()
// and goes no further. Returns false when f raised.
bool guardedDispatch(const std::function<void()>& f);

// Runs handler(sender) through guardedDispatch; an empty handler does nothing.
bool runGuarded(const TNotifyEvent& handler, Sender sender);

// Shows the error box for an exception (what guardedDispatch does on a catch).
void showException(std::exception_ptr error);

// The text the error box shows: what() of a std::exception, taken as GBK
// bytes (the program's texts are GBK); "Unknown exception" for anything else.
std::string exceptionMessage(std::exception_ptr error);

// Title of the error box (GBK); the program body sets the application's title.
void setApplicationTitle(std::string titleGbk);
const std::string& applicationTitle();

// How a control runs the handlers of its own events.
//
// A change made by code (ItemIndex := 2, Checked := true) runs inside
// codeChange(). Handlers it fires run at once, as in the class library, and
// an exception they raise travels back to the code that made the change: it
// is held while Qt's setter is on the stack and rethrown when the setter has
// returned. An event the operator raised runs through guardedDispatch.
class EventGate {
public:
    template <class F>
    void codeChange(F&& change)
    {
        ++depth_;
        try {
            change();
        } catch (...) {
            --depth_;
            throw;
        }
        --depth_;
        if (pending_) {
            std::exception_ptr error = pending_;
            pending_ = nullptr;
            std::rethrow_exception(error);
        }
    }

    // Runs the handler of an event the control raised.
    void fire(const std::function<void()>& call);

private:
    int depth_ = 0;
    std::exception_ptr pending_;
};

// The application object of the program. A last line of defence: an
// exception that escapes a widget's own event code is caught in notify() and
// shown in the error box instead of ending the program. Qt's own frames are
// not written for exceptions (an input event unwound through them leaks what
// they hold), so handlers still run through guardedDispatch.
class Application : public QApplication {
public:
    // Qt's own buttons and dialogs speak Simplified Chinese from the start.
    Application(int& argc, char** argv) : QApplication(argc, argv) { loadQtTranslations(); }
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qm
