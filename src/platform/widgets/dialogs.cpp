/*
 * Shows message boxes, file and colour dialogs and modal forms through the DialogService in force.
 * The box shorthands build a request and hand it to dialogs(), which picks the service a
 * ScopedDialogs installed or else one shared RealDialogs. RealDialogs turns requests into Qt
 * dialogs and their outcome back into ModalResult, FileChoice or TColor, while ScriptedDialogs
 * answers the same requests from queues. Both take a box's title from boxTitle and its buttons
 * from buttonsOf, so a scripted box records what the real one would show.
 */
#include "platform/widgets/dialogs.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTranslator>

#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/sender.h"

namespace qm {
namespace {

// Not owned; null means the real service. Only ScopedDialogs changes it.
DialogService* installed = nullptr;

RealDialogs& realDialogs()
{
    static RealDialogs real;
    return real;
}

// Keeps empty parts and returns at least one: "a||b" gives "a", "", "b", and an empty string gives
// one empty part. Callers drop the empties they don't want.
std::vector<std::string> splitBar(const std::string& s, char bar)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : s) {
        if (c == bar) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// "*.Vmp" -> "*.[vV][mM][pP]": the file dialog then matches any letter case.
QString caseFreePattern(const QString& pattern)
{
    // A pattern that already has a character set stays as written, since putting brackets inside
    // brackets would change what it matches.
    if (pattern.contains(u'['))
        return pattern;
    QString out;
    for (QChar c : pattern) {
        // The second test leaves out letters without case, such as Chinese characters, which need
        // no set.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
        else
            out += c;
    }
    return out;
}

// Covers the four results buttonsOf can offer; the others fall to Ok.
QMessageBox::StandardButton standardButton(ModalResult r)
{
    switch (r) {
    case ModalResult::Yes: return QMessageBox::Yes;
    case ModalResult::No: return QMessageBox::No;
    case ModalResult::Cancel: return QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

ModalResult fromStandardButton(int b)
{
    switch (b) {
    case QMessageBox::Ok: return ModalResult::Ok;
    case QMessageBox::Yes: return ModalResult::Yes;
    case QMessageBox::No: return ModalResult::No;
    default: return ModalResult::Cancel;
    }
}

// The cross-cast finds forms that are also a Component; the Qt object name serves when there is no
// Component or its Name is empty.
std::string nameOf(QDialog& form)
{
    if (auto* c = dynamic_cast<Component*>(&form); c && !c->Name.empty())
        return c->Name;
    return form.objectName().toStdString();
}

// The title stays empty so that boxTitle chooses it from the kind.
ModalResult boxOf(BoxKind kind, const std::string& text, BoxButtons buttons)
{
    return dialogs().messageBox(MessageBoxRequest{kind, buttons, text, {}});
}

} // namespace

std::string boxTitle(const MessageBoxRequest& request)
{
    if (!request.title.empty())
        return request.title;
    // The class library's boxes take their titles from the system's
    // language: a Chinese system's words, whatever the program's language.
    const char* word = "信息";
    switch (request.kind) {
    case BoxKind::Warning: word = "警告"; break;
    case BoxKind::Error: word = "错误"; break;
    case BoxKind::Information: break;
    case BoxKind::Confirmation: word = "确认"; break;
    case BoxKind::Plain:
        if (!applicationTitle().empty())
            return applicationTitle();
        break;
    }
    // The words above are UTF-8 literals, while titles travel as GBK like the other request texts.
    return gbk::fromUtf8(word);
}

DialogService& dialogs()
{
    return installed ? *installed : realDialogs();
}

// Keeps only a pointer, so the service must outlive this object. Nested scopes must end in reverse
// order of creation, because each one puts back the pointer it found.
ScopedDialogs::ScopedDialogs(DialogService& service) : previous_(installed)
{
    installed = &service;
}

ScopedDialogs::~ScopedDialogs()
{
    installed = previous_;
}

ModalResult warningBox(const std::string& text, BoxButtons buttons)
{
    return boxOf(BoxKind::Warning, text, buttons);
}

ModalResult errorBox(const std::string& text, BoxButtons buttons)
{
    return boxOf(BoxKind::Error, text, buttons);
}

ModalResult informationBox(const std::string& text, BoxButtons buttons)
{
    return boxOf(BoxKind::Information, text, buttons);
}

ModalResult confirmationBox(const std::string& text, BoxButtons buttons)
{
    return boxOf(BoxKind::Confirmation, text, buttons);
}

void showMessage(const std::string& text)
{
    boxOf(BoxKind::Plain, text, BoxButtons::Ok);
}

// The order matters beyond layout: the first entry is the real box's default button and the
// scripted box's fallback answer. The list is never empty, so callers may use front() unchecked.
std::vector<ModalResult> buttonsOf(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok: return {ModalResult::Ok};
    case BoxButtons::Yes: return {ModalResult::Yes};
    case BoxButtons::YesNo: return {ModalResult::Yes, ModalResult::No};
    case BoxButtons::YesNoCancel: return {ModalResult::Yes, ModalResult::No, ModalResult::Cancel};
    }
    return {ModalResult::Ok};
}

QWidget* boxOwner(QWidget* parent)
{
    // The active modal window comes first: it blocks the windows beneath it, so a box owned by one
    // of those could end up behind it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (!parent)
        return nullptr;
    // A window the parent owns and shows without waiting on it (the
    // download's progress window, the finder): the box goes over it.
    QWidget* top = parent->window();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Takes the first visible top-level window whose parent sits in the same window as ours.
        // Menus are passed over because they are only open for a moment and are no lasting owner
        // for a box.
        if (w != top && w->isVisible() && !qobject_cast<QMenu*>(w) && w->parentWidget()
            && w->parentWidget()->window() == top)
            return w;
    }
    return parent;
}

bool loadQtTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Texts Qt takes from the system follow the locale, not the
    // translation: the file types' names of the MIME database.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The translator is a child of the application and dies with it. The QPointer then turns null,
    // so a later application object loads its own copy instead of being told that one is already
    // installed.
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Nothing is remembered on failure, so the next call tries again; the default locale set
        // above stays in force.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

// Example: "Text|*.a;*.B|Odd" splits into three parts. The pair at 0 gives "Text (*.[aA] *.[bB])";
// at 2 there is no partner, so "Odd" is left out.
std::vector<QString> toQtFilterList(const std::string& filterGbk)
{
    std::vector<QString> list;
    if (filterGbk.empty())
        return list;
    const std::vector<std::string> parts = splitBar(filterGbk, '|');
    // Pairs of description and patterns; a description without patterns is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const std::string& p : splitBar(parts[i + 1], ';')) {
            const QString pattern = gbk::toQString(p).trimmed();
            if (!pattern.isEmpty())
                patterns << caseFreePattern(pattern);
        }
        // A pair whose patterns are all blank shows every file: "All|" becomes "All (*)".
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // The dialog reads the patterns from the last parenthesised part.
        list.push_back(gbk::toQString(parts[i]) + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return list;
}

QString toQtNameFilters(const std::string& filterGbk)
{
    QStringList all;
    for (const QString& f : toQtFilterList(filterGbk))
        all << f;
    return all.join(QStringLiteral(";;"));
}

// Runs the box modally and maps the pressed button back through Qt's standard button codes.
ModalResult RealDialogs::messageBox(const MessageBoxRequest& request)
{
    QMessageBox box(boxOwner(parent_));
    switch (request.kind) {
    case BoxKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case BoxKind::Error: box.setIcon(QMessageBox::Critical); break;
    case BoxKind::Information: box.setIcon(QMessageBox::Information); break;
    case BoxKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case BoxKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(gbk::toQString(boxTitle(request)));
    // Without this Qt guesses the format, and a message containing tags could be rendered as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setText(gbk::toQString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const std::vector<ModalResult> offered = buttonsOf(request.buttons);
    for (ModalResult r : offered)
        box.addButton(standardButton(r));
    box.setDefaultButton(standardButton(offered.front()));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Qt names no button when the box ended without one; that counts as Cancel even if Cancel was
    // not offered.
    if (!clicked)
        return ModalResult::Cancel;
    return fromStandardButton(box.standardButton(clicked));
}

namespace {

// The file dialog's types and icons of files that have an extension, told
// by the extension alone. Told by their contents, the project files (.vmp,
// whose first two bytes are those of a JPEG XL picture) were listed as
// pictures of a JPEG type; a file of an extension no type claims is a
// "vmp 文件". The type words are Qt's file dialog's, which its Chinese
// translation carries (the icon provider's own are not translated).
class FileTypesByName : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
    QIcon icon(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

private:
    static bool byName(const QFileInfo& info);
    QMimeDatabase mimeTypes_;
};

QString FileTypesByName::type(const QFileInfo& info) const
{
    const auto word = [](const char* english) { return QCoreApplication::translate("QFileDialog", english); };
    // Tested first because a root is also a directory and would otherwise be called a folder.
    if (info.isRoot())
        return word("Drive");
    if (info.isFile()) {
        // With an extension the contents are not consulted. A file without one has only its
        // contents to go by, so it gets the default matching.
        const QMimeType mime = mimeTypes_.mimeTypeForFile(
            info, byName(info) ? QMimeDatabase::MatchExtension : QMimeDatabase::MatchDefault);
        if (byName(info) && mime.isDefault())
            return word("%1 File").arg(info.suffix());
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
    if (info.isDir())
        return word("Folder");
    // QFileInfo follows links in the tests above, so what arrives here is a link whose target is
    // neither a file nor a folder, for instance a missing one.
    if (info.isSymLink())
        return word("Shortcut");
    return word("Unknown");
}

// A file whose extension maps to no known type gets the plain file icon, in step with the "%1
// File" wording of type(); the rest is left to the base class.
QIcon FileTypesByName::icon(const QFileInfo& info) const
{
    if (info.isFile() && byName(info) && mimeTypes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension).isDefault())
        return QFileIconProvider::icon(QAbstractFileIconProvider::File);
    return QFileIconProvider::icon(info);
}

bool FileTypesByName::byName(const QFileInfo& info)
{
    return !info.suffix().isEmpty();
}

} // namespace

std::optional<FileChoice> RealDialogs::fileDialog(const FileDialogRequest& request)
{
    FileTypesByName types;   // outlives the dialog that reads it
    QFileDialog dialog(boxOwner(parent_), gbk::toQString(request.title), QFile::decodeName(request.initialDir.c_str()));
    // The icon provider, and with it the type names, works only in Qt's own dialog, not in the
    // platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setIconProvider(&types);
    // Hides the bracketed patterns from the operator, who sees the description alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const std::vector<QString> filters = toQtFilterList(request.filter);
    if (!filters.empty()) {
        dialog.setNameFilters(QStringList(filters.begin(), filters.end()));
        // The request counts from 1 and the vector from 0. With two filters, index 2 selects
        // filters[1], while 0 or 3 is out of range and selects filters[0].
        const int index = request.filterIndex >= 1 && request.filterIndex <= static_cast<int>(filters.size())
                              ? request.filterIndex : 1;
        dialog.selectNameFilter(filters[static_cast<std::size_t>(index - 1)]);
    }
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(gbk::toQString(request.defaultExt));
    if (request.kind == FileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    }
    if (!request.fileName.empty())
        dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    // The extension rule is applied to the result as well, by the same function the scripted
    // service uses.
    choice.path = withDefaultExt(QFile::encodeName(dialog.selectedFiles().front()).toStdString(), request.defaultExt);
    // Turns the chosen entry back into its 1-based number; without filters the default of 1 stays.
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (filters[i] == dialog.selectedNameFilter())
            choice.filterIndex = static_cast<int>(i) + 1;
    }
    return choice;
}

// A form must finish with a ModalResult number: done(6) comes back as Yes, and accept() gives 1,
// which is Ok. Rejected is 0, which would read as None, so it is turned into Cancel.
ModalResult RealDialogs::showModal(QDialog& form)
{
    const int result = form.exec();
    return result == QDialog::Rejected ? ModalResult::Cancel : static_cast<ModalResult>(result);
}

std::optional<TColor> RealDialogs::colorDialog(TColor initial)
{
    const QColor chosen = QColorDialog::getColor(toQColor(initial), boxOwner(parent_));
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

std::optional<TColor> ScriptedDialogs::colorDialog(TColor)
{
    if (colorAnswers_.empty())
        return std::nullopt;
    const std::optional<TColor> answer = colorAnswers_.front();
    colorAnswers_.pop_front();
    return answer;
}

void ScriptedDialogs::answerForm(ModalResult result)
{
    // The lambda selects the FormAction overload, so fixed results and actions share one queue and
    // keep their order.
    answerForm([result](QDialog&) { return result; });
}

ModalResult ScriptedDialogs::messageBox(const MessageBoxRequest& request)
{
    const std::vector<ModalResult> offered = buttonsOf(request.buttons);
    ModalResult answer = offered.front();
    // An unsuitable answer is still used up. With Cancel queued, a Yes/No box takes it, notes a
    // problem ending in 2 and returns Yes, and the next box gets the next answer.
    if (offered.size() > 1 && !boxAnswers_.empty()) {
        const ModalResult wanted = boxAnswers_.front();
        boxAnswers_.pop_front();
        if (std::find(offered.begin(), offered.end(), wanted) != offered.end())
            answer = wanted;
        else
            problems_.push_back("box \"" + gbk::toUtf8(request.text) + "\" does not offer the scripted answer "
                                + std::to_string(static_cast<int>(wanted)));
    }
    MessageBoxRequest shown = request;
    // Resolved now, so the record keeps the title as it was even if the application title changes
    // later.
    shown.title = boxTitle(request);
    boxes_.push_back(ShownBox{std::move(shown), answer});
    return answer;
}

std::optional<FileChoice> ScriptedDialogs::fileDialog(const FileDialogRequest& request)
{
    // Recorded before the answer is looked up, so cancelled dialogs appear in the list too.
    files_.push_back(request);
    if (fileAnswers_.empty())
        return std::nullopt;
    std::optional<FileChoice> choice = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    if (choice)
        choice->path = withDefaultExt(choice->path, request.defaultExt);
    return choice;
}

ModalResult ScriptedDialogs::showModal(QDialog& form)
{
    ModalResult result = ModalResult::Cancel;
    if (!formAnswers_.empty()) {
        FormAction action = std::move(formAnswers_.front());
        // Removed before it runs, because the action may show another form, which must take the
        // following answer.
        formAnswers_.pop_front();
        result = action(form);
    }
    // Recorded once the action has returned: a form shown from within it is listed before this
    // one, and an action that throws leaves no entry.
    forms_.push_back(ShownForm{nameOf(form), result});
    return result;
}

std::vector<std::string> ScriptedDialogs::boxTexts() const
{
    std::vector<std::string> texts;
    for (const ShownBox& b : boxes_)
        texts.push_back(b.request.text);
    return texts;
}

// Drops unused answers as well as the records, so pointers from lastBox() are invalid afterwards.
// The service stays installed.
void ScriptedDialogs::clear()
{
    boxAnswers_.clear();
    fileAnswers_.clear();
    formAnswers_.clear();
    colorAnswers_.clear();
    boxes_.clear();
    files_.clear();
    forms_.clear();
    problems_.clear();
}

} // namespace qm
