#pragma once
// The one service through which the program shows message boxes, file
// dialogs and modal forms. The program uses the real service (QMessageBox,
// QFileDialog, QDialog::exec); a test installs a ScriptedDialogs that answers
// from a queue and records every box, so it can assert what a box said.
//
// Texts (box texts, titles, filters) are GBK bytes; paths are native.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/gui/colors.h"

class QDialog;
class QString;
class QWidget;

namespace qm {

// Results of boxes and modal forms, with the class library's numbers.
enum class ModalResult : int { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Icon and default title of a box.
enum class BoxKind {
    Plain,          // no icon; the application's title
    Warning,        // "警告"
    Error,          // "错误"
    Information,    // "信息"
    Confirmation,   // question icon, "确认"
};

enum class BoxButtons { Ok, Yes, YesNo, YesNoCancel };

struct MessageBoxRequest {
    BoxKind kind = BoxKind::Plain;
    BoxButtons buttons = BoxButtons::Ok;
    std::string text;    // GBK; lines separated by "\r\n"
    std::string title;   // GBK; empty: the kind's title
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    // GBK, the class library's form: "description|patterns|description|patterns",
    // patterns separated by ";" (e.g. "VmLedProject Format Files (*.Vmp)|*.Vmp").
    std::string filter;
    int filterIndex = 1;          // 1-based, the filter shown first
    std::string defaultExt;       // appended (with a dot) to a typed name without extension
    std::string initialDir;       // native path
    std::string fileName;         // native path or name proposed in the dialog
    std::string title;            // GBK; empty: the platform's title
    bool fileMustExist = false;   // Open: only existing files
    bool overwritePrompt = false; // Save: ask before replacing a file
};

struct FileChoice {
    std::string path;     // native
    int filterIndex = 1;  // the filter in force when the operator confirmed (1-based)
    bool operator==(const FileChoice&) const = default;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a box and returns the button pressed; Cancel when it was closed
    // without a button.
    virtual ModalResult messageBox(const MessageBoxRequest& request) = 0;
    // Shows an open or save dialog; nothing when the operator cancels.
    virtual std::optional<FileChoice> fileDialog(const FileDialogRequest& request) = 0;
    // Shows a form modally; returns its modal result (Cancel when it was closed).
    virtual ModalResult showModal(QDialog& form) = 0;
    // Shows the colour dialog starting on `initial`; nothing when cancelled.
    virtual std::optional<TColor> colorDialog(TColor initial) = 0;
};

// The service in force: the real one unless a test installed another.
DialogService& dialogs();
// Installs a service for the life of this object and restores the previous one.
class ScopedDialogs {
public:
    explicit ScopedDialogs(DialogService& service);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    DialogService* previous_;
};

// The title a box shows (GBK): the request's own, else the word of its kind,
// else (a plain box) the application's title; a program without a title
// set shows "信息", never the application's internal name. Every service
// shows this title and the scripted one records it in the request.
std::string boxTitle(const MessageBoxRequest& request);

// Shorthands over dialogs().messageBox.
ModalResult warningBox(const std::string& text, BoxButtons buttons = BoxButtons::Ok);
ModalResult errorBox(const std::string& text, BoxButtons buttons = BoxButtons::Ok);
ModalResult informationBox(const std::string& text, BoxButtons buttons = BoxButtons::Ok);
ModalResult confirmationBox(const std::string& text, BoxButtons buttons = BoxButtons::YesNo);
// The class library's ShowMessage: a plain box with OK.
void showMessage(const std::string& text);

// The buttons a box offers, in the order they appear.
std::vector<ModalResult> buttonsOf(BoxButtons buttons);

// The window a box (or file dialog) opens over: the modal window in force,
// else a visible window owned by `parent` (the download's progress window),
// else `parent`. The box is then stacked above whatever the operator sees.
QWidget* boxOwner(QWidget* parent);

// Loads Qt's own translation for Simplified Chinese (qtbase_zh_CN from Qt's
// translations folder) into the running application and makes Simplified
// Chinese the default locale, so Qt's buttons and dialogs speak the
// program's language. False when the file is missing or no application
// exists; loading twice installs it once.
bool loadQtTranslations();

// The class library's filter ("Text|*.a;*.B|...") as a Qt name filter list.
// Every pattern matches whatever the letter case of the file name ("*.Vmp"
// finds "PROJECT1.VMP"); empty patterns are dropped.
QString toQtNameFilters(const std::string& filterGbk);
// The same, one entry per filter (the entries of the dialog's filter box).
std::vector<QString> toQtFilterList(const std::string& filterGbk);

// The real service.
class RealDialogs : public DialogService {
public:
    // Parent window of boxes and dialogs (may be null).
    explicit RealDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    ModalResult messageBox(const MessageBoxRequest& request) override;
    std::optional<FileChoice> fileDialog(const FileDialogRequest& request) override;
    ModalResult showModal(QDialog& form) override;
    std::optional<TColor> colorDialog(TColor initial) override;

private:
    QWidget* parent_;
};

// The service of tests: answers from queues and records what was asked.
//
// Boxes: a box with a single button returns that button and takes no answer
// from the queue; a box with a choice takes the next queued answer (with an
// empty queue: its first button). An answer the box does not offer is
// reported in problems() and the box returns its first button.
// File dialogs: the next queued choice, completed with the request's default
// extension as the real dialog completes a typed name; an empty queue (or a
// queued nullopt) is a cancel. Modal forms: the next queued action runs with the form and
// returns its result; an empty queue returns Cancel without touching the form.
class ScriptedDialogs : public DialogService {
public:
    struct ShownBox {
        MessageBoxRequest request;
        ModalResult answer = ModalResult::None;
    };
    struct ShownForm {
        std::string name;        // the form's Name (or its Qt object name)
        ModalResult result = ModalResult::None;
    };
    using FormAction = std::function<ModalResult(QDialog&)>;

    void answerBox(ModalResult answer) { boxAnswers_.push_back(answer); }
    void answerFile(std::optional<FileChoice> choice) { fileAnswers_.push_back(std::move(choice)); }
    void answerFile(const std::string& path, int filterIndex = 1) { answerFile(FileChoice{path, filterIndex}); }
    void answerForm(FormAction action) { formAnswers_.push_back(std::move(action)); }
    void answerForm(ModalResult result);
    // Colour dialogs: the next queued colour; an empty queue (or a queued
    // nullopt) is a cancel.
    void answerColor(std::optional<TColor> color) { colorAnswers_.push_back(color); }

    ModalResult messageBox(const MessageBoxRequest& request) override;
    std::optional<FileChoice> fileDialog(const FileDialogRequest& request) override;
    ModalResult showModal(QDialog& form) override;
    std::optional<TColor> colorDialog(TColor initial) override;

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<FileDialogRequest>& fileDialogs() const { return files_; }
    const std::vector<ShownForm>& forms() const { return forms_; }
    // Texts (GBK) of every box shown, in order.
    std::vector<std::string> boxTexts() const;
    // The last box, or nullptr.
    const ShownBox* lastBox() const { return boxes_.empty() ? nullptr : &boxes_.back(); }
    // Misuse of the script (answers a box did not offer).
    const std::vector<std::string>& problems() const { return problems_; }
    // Answers queued but not used.
    std::size_t pendingAnswers() const
    {
        return boxAnswers_.size() + fileAnswers_.size() + formAnswers_.size() + colorAnswers_.size();
    }
    void clear();

private:
    std::deque<ModalResult> boxAnswers_;
    std::deque<std::optional<FileChoice>> fileAnswers_;
    std::deque<FormAction> formAnswers_;
    std::deque<std::optional<TColor>> colorAnswers_;
    std::vector<ShownBox> boxes_;
    std::vector<FileDialogRequest> files_;
    std::vector<ShownForm> forms_;
    std::vector<std::string> problems_;
};

} // namespace qm
