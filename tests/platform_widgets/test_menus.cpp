/*
 * Checks what menu items, toolbar items, submenus and buttons tell their handlers, and how state,
 * images, colours and errors travel through them. A small form binds one handler to three
 * controls, and the handler records each Sender, so a test can compare the kind and object
 * received with what was clicked. The fixture installs scripted dialogs, so a failing command
 * leaves a recorded box instead of a modal one that would block the run.
 */
#include "platform/widgets/menus.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dialogs.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

// A main window in miniature: the Open command bound to a menu item, a
// toolbar item and the group panel's button, as the window's definition does.
class MiniForm : public QMainWindow, public Component {
public:
    MiniForm() : Component("MAINForm")
    {
        fileMenu = new TTBXSubmenuItem("TBXSubmenuItem1", G("文件"), this);
        open = new TTBXItem("TBXItem1", G("打开"), this);
        fileMenu->add(open);
        menuBar()->addMenu(fileMenu->menu());

        toolbar = new TTBXToolbar("TBXToolbar1", this);
        openTool = new TTBXItem("TBXItem48", G("打开"), this);
        toolbar->add(openTool);
        addToolBar(toolbar);

        button = new TButton("Button222", this);
        button->setCaption(G("打开"));
        button->setGeometry(10, 80, 80, 24);

        // The three controls share one handler, so the Sender is what tells them apart.
        open->OnClick = openTool->OnClick = button->OnClick = [this](Sender s) { TBXItem48Click(s); };
    }
    // Sender::of() yields this kind when the form itself is passed as the sender.
    SenderKind senderKind() const override { return SenderKind::Form; }

    // Only a menu or toolbar item starts the listener.
    void TBXItem48Click(Sender sender)
    {
        // Recorded before the check, so calls that do not start the listener can be examined too.
        senders.push_back(sender);
        if (sender.isTBXItem())
            ++listenerStarts;
    }

    TTBXSubmenuItem* fileMenu;
    TTBXItem* open;
    TTBXToolbar* toolbar;
    TTBXItem* openTool;
    TButton* button;
    std::vector<Sender> senders;
    int listenerStarts = 0;
};

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureApp(); }
    ScriptedDialogs dialogs_;
    ScopedDialogs scoped_{dialogs_};
};

TEST_F(MenusTest, SenderCarriesTheKindOfWhatRanTheHandler)
{
    MiniForm form;
    form.resize(400, 300);
    form.show();
    // The mouse clicks below go to real widgets, which need to be shown and laid out before a
    // click can land on them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    struct Way {
        const char* how;
        std::function<void()> run;
        SenderKind kind;
        Component* object;
        bool startsListener;
    };
    // The last two rows call the handler from code, with no control involved. MiniForm has two
    // bases, and the cast selects the Component one; that is also the pointer &form converts to in
    // the object column.
    const std::vector<Way> ways = {
        {"menu item", [&] { form.open->click(); }, SenderKind::TBXItem, form.open, true},
        {"toolbar button",
         [&] { QTest::mouseClick(form.toolbar->widgetForAction(form.openTool), Qt::LeftButton); },
         SenderKind::TBXItem, form.openTool, true},
        {"push button", [&] { QTest::mouseClick(form.button, Qt::LeftButton); }, SenderKind::Button, form.button, false},
        {"code, the main window as Sender", [&] { form.TBXItem48Click(Sender::of(static_cast<Component&>(form))); },
         SenderKind::Form, &form, false},
        {"code, no Sender", [&] { form.TBXItem48Click(Sender{}); }, SenderKind::None, nullptr, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        form.senders.clear();
        form.listenerStarts = 0;
        way.run();
        // One run must call the handler exactly once; a second call for the same click would fail
        // here.
        ASSERT_EQ(form.senders.size(), 1u);
        EXPECT_EQ(form.senders[0].kind, way.kind);
        EXPECT_EQ(form.senders[0].object, way.object);
        EXPECT_EQ(form.listenerStarts, way.startsListener ? 1 : 0);
    }
    // The handler reads the item it was run from.
    form.open->Tag = 12;
    // Replaces the handler of the menu item alone. as<TTBXItem>() leads back to the item that was
    // clicked, so its Tag can be read.
    form.open->OnClick = [](Sender s) { EXPECT_EQ(s.as<TTBXItem>()->Tag, 12); };
    form.open->click();
}

TEST_F(MenusTest, CheckedChangesOnlyByCodeAndDisabledItemsDoNothing)
{
    TTBXItem lock("TBXItem81", G("锁定"));
    int clicks = 0;
    lock.OnClick = [&](Sender) { ++clicks; };
    // A checkable QAction flips its state when triggered, but this item must not: it is still
    // checked after the first click and still unchecked after the second, although both clicks
    // reach the handler.
    lock.setChecked(true);
    lock.click();
    EXPECT_TRUE(lock.Checked());
    EXPECT_TRUE(lock.isChecked());
    lock.setChecked(false);
    lock.click();
    EXPECT_FALSE(lock.isChecked());
    EXPECT_EQ(clicks, 2);

    // A disabled item swallows the click, so the count stays at 2.
    lock.setEnabled(false);
    lock.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(lock.Enabled());
}

TEST_F(MenusTest, SubmenuRunsItsClickWhenItOpensAndIsNoTBXItem)
{
    TTBXSubmenuItem place("TBXSubmenuItem3", G("分区位置"));
    std::vector<Sender> senders;
    place.OnClick = [&](Sender s) { senders.push_back(s); };
    TTBXItem toolbarItem("TBXItem129", G("显示工具栏"));
    place.add(&toolbarItem);
    place.addSeparator();
    // Emitting the signal by hand takes the place of opening the menu, so no window has to be
    // shown.
    emit place.menu()->aboutToShow();
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0].kind, SenderKind::Submenu);
    EXPECT_FALSE(senders[0].isTBXItem());
    // The separator is not counted among the items.
    EXPECT_EQ(place.items().size(), 1u);

    place.setCaption(G("位置"));
    EXPECT_EQ(place.menu()->title(), gbk::toQString(G("位置")));
}

TEST_F(MenusTest, ImagesAndFontColourReachTheShownItems)
{
    // Declared before the items, and so destroyed after them: they refer to this list by address,
    // as the pointer comparison below shows.
    const TImageList images = TImageList::placeholders(110);
    TTBXSubmenuItem colours("TBXSubmenuItem39", G("红色"));
    colours.setImages(&images);
    TTBXItem advanced("TBXSubmenuItem70", G("高级"));
    colours.add(&advanced);
    EXPECT_EQ(advanced.Images(), &images) << "taken from the submenu";
    advanced.setImageIndex(107);
    // QImage comparison takes the pixel format into account, so the icon's image is converted
    // before it is compared.
    EXPECT_EQ(advanced.icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32),
              images.image(107));
    advanced.setImageIndex(500);
    EXPECT_TRUE(advanced.icon().isNull()) << "an index outside the list shows nothing";

    TTBXToolbar bar("WB_ZTYS");
    bar.add(&colours);
    // The colour is set after the item was added to the bar, so it has to reach a tool button that
    // already exists.
    colours.setFontColor(rgbColor(0, 0, 255));
    QWidget* button = bar.widgetForAction(&colours);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    EXPECT_EQ(colours.FontColor(), rgbColor(0, 0, 255));
    // With InstantPopup, pressing the button opens the submenu straight away.
    EXPECT_EQ(static_cast<QToolButton*>(button)->popupMode(), QToolButton::InstantPopup);
}

TEST_F(MenusTest, ErrorInAMenuCommandBecomesTheErrorBox)
{
    TTBXItem save("TBItem1", G("保存"));
    // The exception must be caught inside click(); if it escaped, the test would end before the
    // check of the box.
    save.OnClick = [](Sender) { throw std::runtime_error("Cannot create file /x/y.vmp"); };
    save.click();
    EXPECT_EQ(dialogs_.boxTexts(), std::vector<std::string>{"Cannot create file /x/y.vmp"});
}

} // namespace
