// The insert-table dialog with scripted answers: what a confirmation stores
// and inserts, and that a cancel changes nothing and keeps the values.

#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>
#include <QTextTable>

#include "mainform_fixture.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "window/text/table_size_dialog.h"

namespace {

// Drives the table size dialog with no operator present. A test queues a scripted answer, then
// insertTableFromDialog runs it against the dialog: the answer fills the spin boxes and clicks a
// button. The outcome is read from the Table* globals and from the table at the editor's cursor.
// Answers must be queued before that call.
class TableSizeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        scoped_ = std::make_unique<qm::ScopedDialogs>(dialogs);
        // These globals outlive a test, so they are zeroed here; the cancel test relies on it when
        // it expects TableRows to be 0.
        TableRows = TableColumns = TableOuterBorderWidth = TableInnerBorderWidth = 0;
        TableOuterBorderColor = TableInnerBorderColor = 0;
    }

    // Confirms the dialog after `fill` has set its controls.
    void confirmWith(std::function<void(TF_TABLE_SIZE&)> fill)
    {
        dialogs.answerForm([fill](QDialog& d) {
            // The reference cast throws std::bad_cast if some other dialog is shown.
            auto& dialog = dynamic_cast<TF_TABLE_SIZE&>(d);
            fill(dialog);
            dialog.bok->Click();
            return dialog.modalResult();
        });
    }

    // Members are built in declaration order, so this comes before the dialog and editor: Qt
    // widgets need an application object first.
    struct AppFirst {
        AppFirst() { qm::test::widgetApp(); }
    } app_;
    qm::ScriptedDialogs dialogs;
    TF_TABLE_SIZE dialog;
    qm::TRichViewEdit editor;

private:
    // Declared after dialogs, so it is destroyed before the script object it refers to.
    std::unique_ptr<qm::ScopedDialogs> scoped_;
};

TEST_F(TableSizeDialog, TheSizeLabelsAreMnemonicsOfTheirBoxes)
{
    EXPECT_EQ(dialog.Label1->buddy(), dialog.SpinEdit2);
    EXPECT_EQ(dialog.Label2->buddy(), dialog.SpinEdit1);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Focus starts in the other box, so Alt+R has to move it.
    dialog.SpinEdit2->setFocus();
    QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(dialog.SpinEdit1->hasFocus());
    dialog.hide();
}

TEST_F(TableSizeDialog, AConfirmedChoiceIsStoredAndInsertedWithTheWindowsPadding)
{
    for (const int padding : {0, 4}) {
        dialogs.answerColor(0x00FF00);
        confirmWith([](TF_TABLE_SIZE& d) {
            d.SpinEdit1->setValue(1);
            d.SpinEdit2->setValue(1);
            d.SpinEdit3->setValue(0);
            d.SpinEdit4->setValue(99);   // beyond the range: 63
            d.Panel2Click();
        });
        editor.Clear();
        ASSERT_TRUE(qm::window::insertTableFromDialog(dialog, editor, padding));
        EXPECT_EQ(TableRows, 1);
        EXPECT_EQ(TableColumns, 1);
        EXPECT_EQ(TableOuterBorderWidth, 0);
        EXPECT_EQ(TableInnerBorderWidth, 63);
        EXPECT_EQ(TableOuterBorderColor, 0x0000FFu);
        // Only the inner colour takes the scripted answer; the outer one above was not picked
        // here.
        EXPECT_EQ(TableInnerBorderColor, 0x00FF00u);
        QTextTable* table = editor.textCursor().currentTable();
        ASSERT_NE(table, nullptr);
        // A product of 1 means one row and one column.
        EXPECT_EQ(table->rows() * table->columns(), 1);
        EXPECT_EQ(table->format().cellPadding(), padding);
    }
}

TEST_F(TableSizeDialog, ACancelChangesNothingAndTheValuesStay)
{
    dialogs.answerForm([](QDialog& d) {
        auto& dialog = dynamic_cast<TF_TABLE_SIZE&>(d);
        dialog.SpinEdit1->setValue(5);
        dialog.bcancel->Click();
        return qm::ModalResult::Cancel;
    });
    editor.Clear();
    EXPECT_FALSE(qm::window::insertTableFromDialog(dialog, editor, 0));
    EXPECT_EQ(TableRows, 0);
    EXPECT_EQ(editor.textCursor().currentTable(), nullptr);
    EXPECT_EQ(dialog.SpinEdit1->Value(), 5);
    // The script never touched this box, so 2 is its starting value.
    EXPECT_EQ(dialog.SpinEdit2->Value(), 2);
}

TEST_F(TableSizeDialog, CaptionsFollowTheLanguage)
{
    const int saved = UILanguage;
    UILanguage = 3;
    dialog.FormShow();
    EXPECT_EQ(dialog.Caption(), "Create Table");
    UILanguage = 1;
    dialog.FormShow();
    EXPECT_EQ(dialog.Caption(), G("插入表格"));
    UILanguage = saved;
}

} // namespace
