// Names typed into the group and screen list editors become ini sections
// and file names: one GBK cannot carry, or one longer than the bound, is
// refused with a message rather than kept mangled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QString>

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

} // namespace
