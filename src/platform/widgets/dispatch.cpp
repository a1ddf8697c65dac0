/*
 * Runs code that may throw so that its exception ends in an error box and not in Qt's event loop.
 * guardedDispatch catches the exception and passes it to showException, which asks the dialog
 * service in force for the box. EventGate::fire does this only outside codeChange; inside, it
 * holds the exception for codeChange to rethrow.
 */
#include "platform/widgets/dispatch.h"

#include <stdexcept>

#include "platform/widgets/dialogs.h"

namespace qm {
namespace {

std::string& titleStore()
{
    static std::string title;
    return title;
}

} // namespace

void setApplicationTitle(std::string titleGbk)
{
    titleStore() = std::move(titleGbk);
}

const std::string& applicationTitle()
{
    return titleStore();
}

std::string exceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void showException(std::exception_ptr error)
{
    MessageBoxRequest box;
    box.kind = BoxKind::Error;
    box.buttons = BoxButtons::Ok;
    box.text = exceptionMessage(error);
    // While no application title is set this is empty, and boxTitle falls back to "错误".
    box.title = applicationTitle();
    try {
        dialogs().messageBox(box);
    } catch (...) {
        // A box that cannot be shown must not unwind through the event loop either.
    }
}

bool guardedDispatch(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (...) {
        showException(std::current_exception());
        return false;
    }
}

bool runGuarded(const TNotifyEvent& handler, Sender sender)
{
    if (!handler)
        return true;
    return guardedDispatch([&] { handler(sender); });
}

void EventGate::fire(const std::function<void()>& call)
{
    if (depth_ == 0) {
        guardedDispatch(call);
        return;
    }
    try {
        call();
    } catch (...) {
        // The first exception wins; later ones raised during the same change are dropped.
        if (!pending_)
            pending_ = std::current_exception();
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Stays false when the event's code threw.
    bool result = false;
    guardedDispatch([&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace qm
