#include "platform/widgets/dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureApp(); }
    ScriptedDialogs dialogs_;
    ScopedDialogs scoped_{dialogs_};
};

TEST_F(DialogsTest, ScriptedBoxesAnswerChoicesAndRecordEveryBox)
{
    dialogs_.answerBox(ModalResult::No);
    dialogs_.answerBox(ModalResult::Yes);

    // A single-button box takes no answer from the queue.
    EXPECT_EQ(warningBox(G("请选择你要删除项目。")), ModalResult::Ok);
    EXPECT_EQ(confirmationBox(G("请确定是否删除节目2?")), ModalResult::No);
    EXPECT_EQ(confirmationBox(G("保存成功!"), BoxButtons::Yes), ModalResult::Yes);
    EXPECT_EQ(confirmationBox(G("请确定是否退出该系统?")), ModalResult::Yes);
    // Queue empty: the first button.
    EXPECT_EQ(confirmationBox("again", BoxButtons::YesNoCancel), ModalResult::Yes);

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
    dialogs_.answerBox(ModalResult::Cancel);
    EXPECT_EQ(confirmationBox("delete?"), ModalResult::Yes);
    ASSERT_EQ(dialogs_.problems().size(), 1u);
}

TEST_F(DialogsTest, ScriptedFileDialogsChooseOrCancel)
{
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
    ASSERT_EQ(dialogs_.fileDialogs().size(), 3u);
    EXPECT_EQ(dialogs_.fileDialogs()[0].initialDir, "/data/ProjectFiles");
}

TEST(DialogFilters, ClassLibraryFiltersBecomeCaseFreeQtFilters)
{
    struct Case {
        std::string filter;
        std::vector<QString> expected;
    };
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
    EXPECT_EQ(toQtNameFilters("A|*.a|B|*.b"), QStringLiteral("A (*.[aA]);;B (*.[bB])"));

    // The pattern finds the default project whatever its letter case.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(QStringLiteral("*.[vV][mM][pP]")));
    EXPECT_TRUE(re.match(QStringLiteral("PROJECT1.VMP")).hasMatch());
    EXPECT_TRUE(re.match(QStringLiteral("Project1.vmp")).hasMatch());
    EXPECT_FALSE(re.match(QStringLiteral("Project1.vmf")).hasMatch());
}

TEST_F(DialogsTest, GuardedDispatchShowsTheErrorBoxAndGoesOn)
{
    setApplicationTitle(G("LED新晴幕"));
    bool after = false;
    EXPECT_FALSE(guardedDispatch([&] {
        throw std::runtime_error("Stream read error");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_FALSE(guardedDispatch([] { throw 42; }));
    EXPECT_TRUE(guardedDispatch([] {}));

    ASSERT_EQ(dialogs_.boxes().size(), 2u);
    const MessageBoxRequest& box = dialogs_.boxes()[0].request;
    EXPECT_EQ(box.kind, BoxKind::Error);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
    EXPECT_EQ(box.text, "Stream read error");
    EXPECT_EQ(box.title, G("LED新晴幕"));
    EXPECT_EQ(dialogs_.boxes()[1].request.text, "Unknown exception");
    setApplicationTitle({});
}

// A widget whose own event code fails: the application object catches it.
class FailingWidget : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Invalid stream format");
        return QWidget::event(e);
    }
};

TEST_F(DialogsTest, ApplicationCatchesErrorsOfAnyEventHandler)
{
    FailingWidget w;
    QEvent event(QEvent::User);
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
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        MessageBoxRequest request{BoxKind::Confirmation, c.buttons, G("请确定是否删除") + "?\r\n" + "x", {}};
        EXPECT_EQ(real.messageBox(request), c.expected) << static_cast<int>(c.press);
    }
}

} // namespace
