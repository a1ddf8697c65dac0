/*
 * Checks message boxes and file dialogs against two services: a scripted one that answers from
 * queues and records what it was asked, and the real Qt dialogs. Fixture tests queue answers, call
 * the free functions or the service itself, then read the records back. A real dialog blocks its
 * caller, so those tests arm a zero-delay timer first; its lambda runs in the dialog's own event
 * loop, looks at the active modal widget and dismisses it. The program title outlives a single
 * test, so tests that set it empty it again at their end.
 */
#include "platform/widgets/dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFile>

#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

// The order of the members matters: the scripted service is built before the scope that installs
// it and destroyed after it, so the installed service is alive for as long as the scope is.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureApp(); }
    ScriptedDialogs dialogs_;
    ScopedDialogs scoped_{dialogs_};
};

TEST_F(DialogsTest, ScriptedBoxesAnswerChoicesAndRecordEveryBox)
{
    // The answers are used up in order. No goes to the second box; the third offers a single
    // button and leaves the queue alone, so Yes is still there for the fourth.
    dialogs_.answerBox(ModalResult::No);
    dialogs_.answerBox(ModalResult::Yes);

    // A single-button box takes no answer from the queue.
    EXPECT_EQ(warningBox(G("请选择你要删除项目。")), ModalResult::Ok);
    EXPECT_EQ(confirmationBox(G("请确定是否删除节目2?")), ModalResult::No);
    EXPECT_EQ(confirmationBox(G("保存成功!"), BoxButtons::Yes), ModalResult::Yes);
    EXPECT_EQ(confirmationBox(G("请确定是否退出该系统?")), ModalResult::Yes);
    // Queue empty: the first button.
    EXPECT_EQ(confirmationBox("again", BoxButtons::YesNoCancel), ModalResult::Yes);

    // Single-button boxes and the one answered by fallback are recorded too, which makes five. The
    // ASSERT ends the test before the indexing below could run past the end.
    ASSERT_EQ(dialogs_.boxes().size(), 5u);
    EXPECT_EQ(dialogs_.boxes()[0].request.kind, BoxKind::Warning);
    EXPECT_EQ(dialogs_.boxes()[0].request.text, G("请选择你要删除项目。"));
    EXPECT_EQ(dialogs_.boxes()[1].answer, ModalResult::No);
    EXPECT_EQ(dialogs_.lastBox()->request.buttons, BoxButtons::YesNoCancel);
    EXPECT_TRUE(dialogs_.problems().empty());
    EXPECT_EQ(dialogs_.pendingAnswers(), 0u);
}

TEST_F(DialogsTest, ScriptedAnswerABoxDoesNotOfferIsReported)
{
    // A confirmation box without explicit buttons offers Yes and No. Cancel does not fit, so the
    // box falls back to its first button, and the mismatch is kept as an entry in problems()
    // instead of being thrown.
    dialogs_.answerBox(ModalResult::Cancel);
    EXPECT_EQ(confirmationBox("delete?"), ModalResult::Yes);
    ASSERT_EQ(dialogs_.problems().size(), 1u);
}

TEST_F(DialogsTest, ScriptedFileDialogsChooseOrCancel)
{
    // A queued nullopt is a cancel that uses up one entry. To the caller it looks the same as the
    // third request, which finds the queue empty.
    dialogs_.answerFile("/tmp/a.vmp");
    dialogs_.answerFile(std::nullopt);
    FileDialogRequest open;
    open.filter = "VmLedProject Format Files (*.Vmp)|*.Vmp";
    open.defaultExt = "VMF";
    open.initialDir = "/data/ProjectFiles";
    open.fileMustExist = true;
    EXPECT_EQ(dialogs().fileDialog(open), (FileChoice{"/tmp/a.vmp", 1}));
    EXPECT_EQ(dialogs().fileDialog(open), std::nullopt);
    EXPECT_EQ(dialogs().fileDialog(open), std::nullopt) << "nothing queued: cancel";
    // Cancelled requests are recorded as well as the answered one, hence three.
    ASSERT_EQ(dialogs_.fileDialogs().size(), 3u);
    EXPECT_EQ(dialogs_.fileDialogs()[0].initialDir, "/data/ProjectFiles");
}

TEST(DialogFilters, ClassLibraryFiltersBecomeCaseFreeQtFilters)
{
    struct Case {
        std::string filter;
        // One entry for each label and pattern pair of the filter string, in the same order.
        std::vector<QString> expected;
    };
    // The label is kept as written and the pattern follows in its own parentheses, each letter
    // widened to both cases: *.gif gives *.[gG][iI][fF]. Semicolons become spaces, and the
    // trailing one in "*.BMP;*.JPG;" adds no empty pattern. A last label with no pattern part is
    // dropped, while a pattern that is present but empty, as in "All|", becomes *.
    const Case cases[] = {
        {"VmLedProject Format Files (*.Vmp)|*.Vmp",
         {QStringLiteral("VmLedProject Format Files (*.Vmp) (*.[vV][mM][pP])")}},
        {"*.BMP;*.JPG;|*.BMP;*.JPG;|Gif animation(*.gif)|*.gif",
         {QStringLiteral("*.BMP;*.JPG; (*.[bB][mM][pP] *.[jJ][pP][gG])"),
          QStringLiteral("Gif animation(*.gif) (*.[gG][iI][fF])")}},
        {G("文本文件") + "|*.txt|" + G("全部"), {gbk::toQString(G("文本文件")) + QStringLiteral(" (*.[tT][xX][tT])")}},
        {"", {}},
        {"All|", {QStringLiteral("All (*)")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toQtFilterList(c.filter), c.expected) << c.filter;
    // The joined form puts ";;" between the filters, the separator QFileDialog expects in a single
    // filter string.
    EXPECT_EQ(toQtNameFilters("A|*.a|B|*.b"), QStringLiteral("A (*.[aA]);;B (*.[bB])"));

    // The pattern finds the default project whatever its letter case.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(QStringLiteral("*.[vV][mM][pP]")));
    // The regular expression has no case-insensitive option, so the bracket pairs alone make both
    // spellings match. The converted wildcard is anchored to the whole name, and "vmf" fails at
    // its last letter.
    EXPECT_TRUE(re.match(QStringLiteral("PROJECT1.VMP")).hasMatch());
    EXPECT_TRUE(re.match(QStringLiteral("Project1.vmp")).hasMatch());
    EXPECT_FALSE(re.match(QStringLiteral("Project1.vmf")).hasMatch());
}

TEST_F(DialogsTest, GuardedDispatchShowsTheErrorBoxAndGoesOn)
{
    // The title has to be set before the handlers fail, because the error box takes it over; it is
    // compared further down.
    setApplicationTitle(G("LED新晴幕"));
    bool after = false;
    // The result tells whether the handler ran to its end: false for both throwing handlers, true
    // for the empty one.
    EXPECT_FALSE(guardedDispatch([&] {
        throw std::runtime_error("Stream read error");
        after = true;
    }));
    EXPECT_FALSE(after);
    // An int carries no what() text, so the box shows the fixed words "Unknown exception".
    EXPECT_FALSE(guardedDispatch([] { throw 42; }));
    EXPECT_TRUE(guardedDispatch([] {}));

    // Three dispatches leave two boxes: the handler that succeeded shows none.
    ASSERT_EQ(dialogs_.boxes().size(), 2u);
    const MessageBoxRequest& box = dialogs_.boxes()[0].request;
    EXPECT_EQ(box.kind, BoxKind::Error);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
    EXPECT_EQ(box.text, "Stream read error");
    EXPECT_EQ(box.title, G("LED新晴幕"));
    EXPECT_EQ(dialogs_.boxes()[1].request.text, "Unknown exception");
    // Without this reset, later tests that expect the titles used when no program title is set
    // would depend on the order of the tests.
    setApplicationTitle({});
}

// A widget whose own event code fails: the application object catches it.
class FailingWidget : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        // Only the User event throws. Other events the widget receives go on to QWidget as usual.
        if (e->type() == QEvent::User)
            throw std::runtime_error("Invalid stream format");
        return QWidget::event(e);
    }
};

TEST_F(DialogsTest, ApplicationCatchesErrorsOfAnyEventHandler)
{
    FailingWidget w;
    QEvent event(QEvent::User);
    // sendEvent delivers at once and not through the queue, so the box is already recorded when it
    // returns.
    QApplication::sendEvent(&w, &event);
    EXPECT_EQ(dialogs_.boxTexts(), std::vector<std::string>{"Invalid stream format"});
}

// The real box: a button press ends it with that button; closing it without
// one gives the box's escape button (No for Yes+No, as the class library).
TEST(RealDialogs, BoxReturnsThePressedButton)
{
    qmtest::ensureApp();
    RealDialogs real;
    struct Case {
        BoxButtons buttons;
        QMessageBox::StandardButton press;   // NoButton: Escape
        ModalResult expected;
    };
    const Case cases[] = {
        {BoxButtons::YesNo, QMessageBox::No, ModalResult::No},
        {BoxButtons::YesNo, QMessageBox::Yes, ModalResult::Yes},
        {BoxButtons::YesNo, QMessageBox::NoButton, ModalResult::No},
        {BoxButtons::Ok, QMessageBox::Ok, ModalResult::Ok},
        {BoxButtons::YesNoCancel, QMessageBox::Cancel, ModalResult::Cancel},
    };
    for (const Case& c : cases) {
        // The lambda may hold the loop's row by reference: messageBox does not return until the
        // box is dismissed, so the row is still in scope when the timer fires.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // QMessageBox ignores Escape when it has no escape button, so the YesNo row also shows
            // that one is in place: the call returns, and with No.
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        MessageBoxRequest request{BoxKind::Confirmation, c.buttons, G("请确定是否删除") + "?\r\n" + "x", {}};
        EXPECT_EQ(real.messageBox(request), c.expected) << static_cast<int>(c.press);
    }
}

// The real file dialog tells a project file's type by its name (told by
// its first bytes it was listed as a JPEG picture), and names every type in
// Chinese whatever the machine's locale: Qt's own words and the MIME
// database's names.
TEST(RealDialogs, TheFileDialogTellsAProjectFileByItsName)
{
    qmtest::ensureApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the full path of the new file. The QFile is closed when the lambda ends, so the
    // bytes are written out before the dialog looks at them.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    struct Case {
        QString path;
        const char* expected;   // the whole type, or nothing where only its language is checked
    };
    // The folder has to exist before its type is asked for, since QFileInfo recognises a directory
    // by what is on the disk.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("节目")));
    // The project file's bytes contain zeros, so the length is passed explicitly: a QByteArray
    // made from the bare pointer would stop at the first one.
    const Case cases[] = {
        {write("工程一.vmp", QByteArray("\xFF\x0A\x00TBSSKINRADIOGROUP\x00", 21)), "vmp 文件"},
        {write("动画.gif", QByteArray("GIF89a", 6)), nullptr},
        {dir.filePath(QStringLiteral("节目")), "文件夹"},
    };
    RealDialogs real;
    std::vector<QString> types;
    // The dialog can be reached while fileDialog() is running, so the type names are copied out
    // here and compared after the call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->iconProvider(), nullptr);
        for (const Case& c : cases)
            types.push_back(dialog->iconProvider()->type(QFileInfo(c.path)));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    // The directory travels as a byte string, and encodeName gives the bytes the file system uses
    // for it. Escape in the timer ends the dialog, hence the empty result.
    request.initialDir = QFile::encodeName(dir.path()).toStdString();
    request.filter = "VmLedProject Format Files (*.Vmp)|*.Vmp";
    EXPECT_EQ(real.fileDialog(request), std::nullopt);
    // Equal sizes show that the lambda got through every row; below, types[i] and cases[i] belong
    // to the same file.
    ASSERT_EQ(types.size(), std::size(cases));
    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(cases[i].path.toStdString());
        const QString& type = types[i];
        if (cases[i].expected) {
            EXPECT_EQ(type, QString::fromUtf8(cases[i].expected));
        }
        // One Chinese character is enough here, so "vmp 文件" passes with its Latin extension. The
        // next check rules out the English type words in any letter case.
        EXPECT_TRUE(type.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) << type.toStdString();
        EXPECT_FALSE(type.contains(QRegularExpression(QStringLiteral("image|file|folder|JPEG"),
                                                      QRegularExpression::CaseInsensitiveOption)))
            << type.toStdString();
    }
}

// A box of each kind is titled in Chinese, as the class library's boxes
// are in a Chinese window; a title given stays.
TEST(RealDialogs, BoxTitlesAreChinese)
{
    qmtest::ensureApp();
    RealDialogs real;
    struct Case {
        BoxKind kind;
        std::string title;
        const char* expected;
    };
    const Case cases[] = {
        {BoxKind::Confirmation, {}, "确认"},
        {BoxKind::Error, {}, "错误"},
        {BoxKind::Information, {}, "信息"},
        {BoxKind::Warning, {}, "警告"},
        {BoxKind::Plain, G("注意"), "注意"},
        {BoxKind::Plain, {}, "信息"},   // not the application's internal name
    };
    // A recognisable Latin name: if an untitled plain box fell back to the application name, the
    // last row would show it instead of "信息".
    QCoreApplication::setApplicationName(QStringLiteral("qingmu"));
    for (const Case& c : cases) {
        QString title;
        // The title is read while the box is open and compared once it has closed. Escape works on
        // these boxes because QMessageBox takes a lone button as its escape button.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        real.messageBox({c.kind, BoxButtons::Ok, G("文字"), c.title});
        EXPECT_EQ(title, QString::fromUtf8(c.expected));
    }
}

// Every box reaches the service with a Chinese title, whichever road it
// took (a shorthand, a direct request, the error box of a failed handler):
// a plain box has the program's title, or "信息" before one is set.
TEST_F(DialogsTest, EveryBoxHasAChineseTitle)
{
    QCoreApplication::setApplicationName(QStringLiteral("qingmu"));
    struct Case {
        std::function<void()> show;
        std::string programTitle;
        const char* expected;
    };
    // The program title replaces the word of a plain box but not that of a warning, which stays
    // "警告" in the row where both meet. The failed handler runs with no program title, so its box
    // falls back to "错误".
    const Case cases[] = {
        {[] { showMessage(G("网络内有3台显示屏")); }, {}, "信息"},
        {[] { showMessage(G("网络内有3台显示屏")); }, G("LED新晴幕"), "LED新晴幕"},
        {[] { dialogs().messageBox({BoxKind::Plain, BoxButtons::Ok, G("文字"), {}}); }, {}, "信息"},
        {[] { warningBox(G("文字")); }, G("LED新晴幕"), "警告"},
        {[] { errorBox(G("文字")); }, {}, "错误"},
        {[] { informationBox(G("文字")); }, {}, "信息"},
        {[] { confirmationBox(G("文字")); }, {}, "确认"},
        {[] { dialogs().messageBox({BoxKind::Plain, BoxButtons::Ok, G("文字"), G("注意")}); }, {}, "注意"},
        {[] { guardedDispatch([] { throw std::runtime_error("Stream read error"); }); }, {}, "错误"},
    };
    for (const Case& c : cases) {
        // Clearing makes lastBox() null until this row shows a box, so a title left from the row
        // before cannot pass. The program title is set for each row, the empty ones included.
        dialogs_.clear();
        setApplicationTitle(c.programTitle);
        c.show();
        ASSERT_NE(dialogs_.lastBox(), nullptr);
        EXPECT_EQ(gbk::toUtf8(dialogs_.lastBox()->request.title), c.expected) << c.expected;
    }
    setApplicationTitle({});
}

// A file dialog completes a name typed without an extension with the
// request's default extension, the scripted one as the real one.
TEST_F(DialogsTest, FileDialogsCompleteANameWithoutExtension)
{
    struct Case {
        const char* typed;
        const char* defaultExt;
        const char* expected;
    };
    // The dot is added together with the extension, so "shop" with "vmp" gives "shop.vmp". An
    // extension already there stays with its letter case. The dot in "/p.d/shop" belongs to the
    // directory and does not count as one, and an empty default extension adds nothing, not even a
    // dot.
    const Case cases[] = {
        {"/p/测试工程", "vmp", "/p/测试工程.vmp"},
        {"/p/shop.Vmp", "vmp", "/p/shop.Vmp"},
        {"/p.d/shop", "vmp", "/p.d/shop.vmp"},
        {"/p/shop", "", "/p/shop"},
        {"shop", "vmp", "shop.vmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Asked directly first, then through the scripted dialog, so that the dialog is seen to
        // apply the same completion to a queued name.
        EXPECT_EQ(withDefaultExt(c.typed, c.defaultExt), c.expected);
        dialogs_.answerFile(std::string(c.typed));
        FileDialogRequest request;
        request.kind = FileDialogKind::Save;
        request.defaultExt = c.defaultExt;
        const std::optional<FileChoice> choice = dialogs_.fileDialog(request);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->path, c.expected);
    }
}

// A box opens over what the operator sees: a window its parent shows
// without waiting on it (the download's progress window), else a modal
// window in force, else the parent itself; never behind any of them.
TEST(RealDialogs, BoxOpensOverTheWindowInFront)
{
    qmtest::ensureApp();
    QWidget main;
    qmtest::shownHost(main);
    // Being a child of main with the Dialog flag makes it a window of its own that main still
    // owns. Declared after main, it is destroyed first and takes itself off main's child list, so
    // main does not delete it a second time.
    QWidget progress(&main, Qt::Dialog);
    progress.setAttribute(Qt::WA_ShowWithoutActivating);
    QDialog modal(&main);
    RealDialogs real(&main);
    struct Case {
        const char* what;
        bool progressShown;
        bool modalShown;
        QWidget* expected;
    };
    const Case cases[] = {
        {"nothing else shown", false, false, &main},
        {"progress window shown", true, false, &progress},
        {"modal dialog open", false, true, &modal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress.setVisible(c.progressShown);
        // open() shows the dialog as modal and returns at once; exec() would hold the loop here.
        if (c.modalShown)
            modal.open();
        else
            modal.hide();
        // Null fails the comparison below if the timer's lambda did not reach the box.
        QWidget* owner = nullptr;
        bool onTop = true;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            owner = box->parentWidget();
            // Becomes false when the owner is a stays-on-top window. It is read while the box is
            // open, together with the owner.
            onTop = !(owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(real.messageBox(MessageBoxRequest{BoxKind::Error, BoxButtons::Ok, "x", {}}), ModalResult::Ok);
        EXPECT_EQ(owner, c.expected);
        EXPECT_TRUE(onTop);
        // The same rule asked without a box. It has to come before modal.hide(), or the modal row
        // would get main as its owner.
        EXPECT_EQ(boxOwner(&main), c.expected);
        modal.hide();
    }
}

// The program's application object loads Qt's Chinese translation: Qt's
// own buttons and dialogs are not English.
TEST(QtTranslation, QtsOwnButtonsSpeakChinese)
{
    qmtest::ensureApp();
    // Qt's translation files can be missing from an installation, so the test is skipped and not
    // failed without this one.
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << file.toStdString() << " is not installed (qt6-translations-l10n)";
    struct Case {
        const char* english;
        QMessageBox::StandardButton button;
    };
    // Qt's own source texts of the standard buttons.
    for (const Case& c : {Case{"&Yes", QMessageBox::Yes}, Case{"&No", QMessageBox::No}, Case{"OK", QMessageBox::Ok},
                          Case{"Cancel", QMessageBox::Cancel}}) {
        SCOPED_TRACE(c.english);
        // translate() gives the source text back when it finds no translation, so a result that
        // differs from the English proves the catalogue is in use.
        const QString translated = QCoreApplication::translate("QPlatformTheme", c.english);
        EXPECT_NE(translated, QString::fromLatin1(c.english));
        EXPECT_TRUE(translated.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) << translated.toStdString();
        QMessageBox box;
        // A button of a real box is checked as well as the bare lookup. The ampersand that marks
        // the shortcut letter is removed first.
        const QString shown = box.addButton(c.button)->text().remove(u'&');
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) << shown.toStdString();
    }
    const QString open = QCoreApplication::translate("QFileDialog", "Open");
    EXPECT_NE(open, QStringLiteral("Open"));
    EXPECT_TRUE(loadQtTranslations());   // already loaded: nothing changes
}

} // namespace
