// Names typed into the group and screen list editors become ini sections
// and file names: one GBK cannot carry, or one longer than the bound, is
// refused with a message rather than kept mangled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include "groups/group_file.h"
#include "mainform_fixture.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "window/groups/group_list_form.h"
#include "window/groups/screen_list_form.h"

namespace {

class GroupNames : public qm::test::StartedMainFormFixture {
protected:
    std::filesystem::path groupIni() const { return root() / "SystemFiles" / "LedGroup.ini"; }
    std::filesystem::path listIni() const { return root() / "SystemFiles" / "LedDisplay.ini"; }
};

TEST_F(GroupNames, EditorsRefuseNamesGbkCannotCarryOrTooLong)
{
    const QString names[] = {QStringLiteral("广告群😀"), QString(33, QChar(0x7FA4))};   // 33 x "群"
    TForm12 groups(groupIni(), &form());
    groups.FormCreate();
    TForm13 screens(listIni(), &form());
    qm::IniFile(listIni()).writeInteger("LedDisplay", "LedDisplaycount", 0);
    screens.FormCreate();
    for (qm::TEdit* e : {screens.e_ip1, screens.e_ip2, screens.e_ip3, screens.e_ip4})
        e->setText("10");
    screens.RadioGroup1->setItemIndex(0);
    dialogs.clear();
    for (const QString& name : names) {
        groups.Edit1->QLineEdit::setText(name);
        groups.Button1->Click();
        screens.Edit1->QLineEdit::setText(name);
        screens.Button3->Click();
    }
    EXPECT_EQ(groups.CheckListBox1->itemCount(), 1);   // only "Display group1"
    EXPECT_EQ(screens.CheckListBox1->itemCount(), 0);
    const std::vector<std::string> boxes = dialogs.boxTexts();
    ASSERT_EQ(boxes.size(), 4u);
    for (const std::string& box : boxes)
        EXPECT_TRUE(box.find(G("无法保存的字符")) != std::string::npos || box.find(G("太长")) != std::string::npos)
            << qm::gbk::toUtf8(box);
}

// The operator types `name` over what the editor's box holds and presses `button`.
void typeAndPress(qm::TEdit* box, const QString& name, QWidget* button)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Key by key, each carrying its character (QTest's own keyClicks takes ASCII only).
    for (const QChar c : name)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::mouseClick(button, Qt::LeftButton);
}

// A name whose section in the group file would be another group's ("A区" and
// "a区", "1/F大厅" and "1:f大厅") is refused on add and on modify, naming
// the group already listed; an item may take its own name in other letters.
TEST_F(GroupNames, TheListEditorRefusesANameTheGroupFileCannotTellApart)
{
    TForm12 editor(groupIni(), &form());
    editor.FormCreate();
    editor.show();
    QCoreApplication::processEvents();
    dialogs.clear();
    for (const QString& name : {QStringLiteral("A区"), QStringLiteral("a区"), QStringLiteral("1/F大厅"),
                                QStringLiteral("1:f大厅"), QStringLiteral("Display group1")})
        typeAndPress(editor.Edit1, name, editor.Button1);
    // "Display group1" clicked, then renamed.
    qm::window::CheckListBox& list = *editor.CheckListBox1;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.QListWidget::item(0)).center());
    ASSERT_EQ(editor.SelectedIndex, 0);
    typeAndPress(editor.Edit1, QStringLiteral("a区"), editor.Button3);
    typeAndPress(editor.Edit1, QStringLiteral("DISPLAY GROUP1"), editor.Button3);

    std::vector<std::string> shown;
    for (int i = 0; i < list.itemCount(); ++i)
        shown.push_back(list.item(i));
    EXPECT_EQ(shown, (std::vector<std::string>{"DISPLAY GROUP1", G("A区"), G("1_F大厅")}));
    const auto taken = [](const char* listed) {
        return G("Has a group of name:'") + G(listed) + G("'The group, please input again。");
    };
    EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{taken("A区"), taken("1_F大厅"), taken("Display group1"),
                                                            taken("A区")}));
    EXPECT_TRUE(editor.FormCloseQuery());
    EXPECT_EQ(qm::IniFile(groupIni()).readInteger("Group", "Groupcount", 0), 3);
}

// Group n goes out with id n in one byte: the list takes 255 groups and no more.
TEST_F(GroupNames, TheListEditorTakesNoMoreGroupsThanTheGroupByteCarries)
{
    std::vector<qm::groups::ListItem> groups;
    for (int n = 1; n <= 255; ++n)
        groups.push_back({G("群") + std::to_string(n), n % 2 == 0});
    qm::IniFile ini(groupIni());
    ASSERT_TRUE(qm::groups::writeGroupList(ini, groups));
    TForm12 editor(groupIni(), &form());
    editor.FormCreate();
    editor.show();
    dialogs.clear();
    typeAndPress(editor.Edit1, QStringLiteral("东门"), editor.Button1);
    EXPECT_EQ(editor.CheckListBox1->itemCount(), 255);
    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    EXPECT_NE(dialogs.boxTexts()[0].find("255"), std::string::npos) << qm::gbk::toUtf8(dialogs.boxTexts()[0]);
}

} // namespace
