/*
 * Pins down when the controls fire their events and what state they keep. A table of rules runs
 * each control family through one change by code and one by simulated keys, counting the events;
 * the later tests take single controls for errors in handlers, ranges, selection, text and modal
 * forms. ScriptedDialogs, held by the fixture, records error boxes and answers forms, so no test
 * waits for a person. An error in a handler comes out of the setter if code made the change, but
 * becomes one box if the operator did.
 */
#include "platform/widgets/controls.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

// The handler captures this, so a Fired must stay at its address while a control can still call
// it. Assigning a fresh Fired{} resets the count in place and leaves the handler valid.
struct Fired {
    int count = 0;
    Sender last;
    TNotifyEvent handler()
    {
        return [this](Sender s) {
            ++count;
            last = s;
        };
    }
};

// One control family: how to make it, change it by code, and change it as the operator.
struct Rule {
    const char* family;
    // Creates the control as a child of host, fills it, and sets the handler last, so that filling
    // it is not counted.
    std::function<QWidget*(QWidget& host, Fired& fired)> make;
    // Leaves the control in a state from which byOperator can still make exactly one change.
    std::function<void(QWidget*)> byCode;
    std::function<void(QWidget*)> byOperator;
    // Whether the setter used by byCode fires the event. A change by the operator has to fire it
    // in every family.
    bool codeFires;
};

template <class T>
T* as(QWidget* w)
{
    // Unchecked cast: T must be the type that the same rule's make created.
    return static_cast<T*>(w);
}

std::vector<Rule> rules()
{
    // Each key is chosen to fit the value set by code. The first combo box goes from item 1 down
    // to 2, the second from item 2 up to 1, and the spin edit from 3 up to 4, below its maximum of
    // 5. A key pressed at the end of a range would change nothing and fire nothing.
    return {
        {"combo box, ItemIndex",
         [](QWidget& host, Fired& f) -> QWidget* {
             auto* c = new TComboBox("CB_Fanshi", &host);
             c->setItems({"a", "b", "c"});
             c->OnChange = f.handler();
             return c;
         },
         [](QWidget* w) { as<TComboBox>(w)->setItemIndex(1); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Down); }, false},
        {"combo box, Text",
         [](QWidget& host, Fired& f) -> QWidget* {
             auto* c = new TComboBox("sound1", &host);
             c->setItems({"0", "1", "2"});
             c->OnChange = f.handler();
             return c;
         },
         [](QWidget* w) { as<TComboBox>(w)->setText("2"); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, false},
        {"check box",
         [](QWidget& host, Fired& f) -> QWidget* {
             auto* c = new TCheckBox("JM_CK_DSBF", &host);
             c->OnClick = f.handler();
             return c;
         },
         [](QWidget* w) { as<TCheckBox>(w)->setChecked(true); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, true},
        {"radio group",
         [](QWidget& host, Fired& f) -> QWidget* {
             // Code selects item 1, so the Space key is sent to button 0; on the button already
             // selected it would change nothing.
             auto* c = new TRadioGroup("JM_BFFS", &host);
             c->setItems({G("顺序播放"), G("定长播放")});
             c->OnClick = f.handler();
             return c;
         },
         [](QWidget* w) { as<TRadioGroup>(w)->setItemIndex(1); },
         [](QWidget* w) { QTest::keyClick(w->findChildren<QRadioButton*>().at(0), Qt::Key_Space); }, true},
        {"spin edit",
         [](QWidget& host, Fired& f) -> QWidget* {
             // The limits are set before the handler, because raising the minimum to 1 may already
             // move the value.
             auto* c = new TSpinEdit("SpinEdit1", &host);
             c->setMinValue(1);
             c->setMaxValue(5);
             c->OnChange = f.handler();
             return c;
         },
         [](QWidget* w) { as<TSpinEdit>(w)->setValue(3); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, true},
        {"track bar",
         [](QWidget& host, Fired& f) -> QWidget* {
             auto* c = new TTrackBar("TrackBar1", &host);
             c->OnChange = f.handler();
             return c;
         },
         [](QWidget* w) { as<TTrackBar>(w)->setPosition(4); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Right); }, true},
        {"memo",
         [](QWidget& host, Fired& f) -> QWidget* {
             // One typed letter is one change, so the memo and the edit must count 1 and not one
             // event per key press and release.
             auto* c = new TMemo("WB_M_WB", &host);
             c->OnChange = f.handler();
             return c;
         },
         [](QWidget* w) { as<TMemo>(w)->setText(G("欢迎")); },
         [](QWidget* w) { QTest::keyClicks(w, "x"); }, true},
        {"edit",
         [](QWidget& host, Fired& f) -> QWidget* {
             auto* c = new TEdit("Edit11", &host);
             c->OnChange = f.handler();
             return c;
         },
         [](QWidget* w) { as<TEdit>(w)->setText("abc"); },
         [](QWidget* w) { QTest::keyClicks(w, "x"); }, true},
        {"date picker",
         [](QWidget& host, Fired& f) -> QWidget* {
             auto* c = new TDateTimePicker("disp_startdate", &host);
             c->OnChange = f.handler();
             return c;
         },
         [](QWidget* w) { as<TDateTimePicker>(w)->setDate(CivilDate{2015, 3, 9}); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, false},
        {"time picker",
         [](QWidget& host, Fired& f) -> QWidget* {
             auto* c = new TDateTimePicker("sj1ks", &host, TDateTimePicker::Kind::Time);
             c->OnChange = f.handler();
             return c;
         },
         [](QWidget* w) { as<TDateTimePicker>(w)->setTime(TimeOfDay{8, 30, 0}); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, false},
    };
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureApp(); }
    // Fixture members are built before SetUp() runs, so in the first test these two exist before
    // ensureApp() is called. scoped_ takes dialogs_ and has to be declared after it.
    ScriptedDialogs dialogs_;
    ScopedDialogs scoped_{dialogs_};
};

TEST_F(ControlsTest, EventRulesForCodeAndOperatorChanges)
{
    for (const Rule& rule : rules()) {
        SCOPED_TRACE(rule.family);
        QWidget host;
        Fired fired;
        QWidget* control = rule.make(host, fired);
        qmtest::shownHost(host);
        // Neither filling the control nor showing its host may fire an event.
        ASSERT_EQ(fired.count, 0);

        rule.byCode(control);
        EXPECT_EQ(fired.count, rule.codeFires ? 1 : 0) << "change by code";

        fired = Fired{};
        rule.byOperator(control);
        EXPECT_EQ(fired.count, 1) << "change by the operator";
        EXPECT_EQ(fired.last.kind, SenderKind::Control);
        // The cast goes from the QWidget side to the Component side of the same object, so the
        // sender is compared with the very control that was changed.
        EXPECT_EQ(fired.last.object, dynamic_cast<Component*>(control));
    }
    EXPECT_TRUE(dialogs_.boxes().empty());
}

TEST_F(ControlsTest, HandlerErrorReachesTheCodeThatMadeTheChange)
{
    TCheckBox box("CheckBox5");
    box.OnClick = [](Sender) { throw std::runtime_error("'2014-2-30' is not a valid date"); };

    // Fired by code: the error comes out of the setter, no box.
    EXPECT_THROW(box.setChecked(true), std::runtime_error);
    // The new state is in place before the handler runs, and the exception does not roll it back.
    EXPECT_TRUE(box.Checked());
    EXPECT_TRUE(dialogs_.boxes().empty());

    // Fired by the operator: the error box, and nothing unwinds into Qt.
    QTest::keyClick(&box, Qt::Key_Space);
    // The operator's change is kept as well, although its handler failed.
    EXPECT_FALSE(box.Checked());
    ASSERT_EQ(dialogs_.boxes().size(), 1u);
    EXPECT_EQ(dialogs_.boxes()[0].request.kind, BoxKind::Error);
    EXPECT_EQ(dialogs_.boxes()[0].request.text, "'2014-2-30' is not a valid date");
}

TEST_F(ControlsTest, ErrorOfANestedCodeChangeEndsTheOperatorsCommandWithOneBox)
{
    TCheckBox timedPlay("JM_CK_DSBF");
    timedPlay.OnClick = [](Sender) { throw std::runtime_error("Stream read error"); };
    TButton button("Button1");
    bool ranPastTheError = false;
    // The error leaves the inner setChecked(), as for any change by code, and ends this handler
    // before the flag is set. It turns into a box only at the key press that started it all; a box
    // at the inner level too would make two.
    button.OnClick = [&](Sender) {
        timedPlay.setChecked(true);
        ranPastTheError = true;
    };
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_FALSE(ranPastTheError);
    EXPECT_EQ(dialogs_.boxTexts(), std::vector<std::string>{"Stream read error"});
}

TEST_F(ControlsTest, ComboBoxSelectionFollowsTheClassLibrary)
{
    TComboBox cb("sound1");
    cb.addItem("0");
    cb.addItem("10");
    EXPECT_EQ(cb.ItemIndex(), -1) << "adding items selects nothing";
    EXPECT_EQ(cb.Text(), "");

    // The list holds only "0" and "10" at this point; the same text is found once setItems() has
    // added it.
    cb.setText(G("向左移"));
    EXPECT_EQ(cb.ItemIndex(), -1) << "no item matches";
    cb.setItems({G("随机"), G("向左移"), "Left"});
    cb.setText(G("向左移"));
    EXPECT_EQ(cb.ItemIndex(), 1);
    EXPECT_EQ(cb.Text(), G("向左移"));
    cb.setText("LEFT");
    EXPECT_EQ(cb.ItemIndex(), 2) << "letter case is ignored";

    // Valid indexes are 0 to 2 here. The value is not cut to the last item, unlike the radio
    // group's index after its list shrinks.
    cb.setItemIndex(7);
    EXPECT_EQ(cb.ItemIndex(), -1) << "an index out of range selects nothing";
    cb.setItemIndex(0);
    cb.clearItems();
    EXPECT_EQ(cb.ItemIndex(), -1);
    EXPECT_EQ(cb.itemCount(), 0);
    // Reading an item that does not exist gives an empty string and does not throw.
    EXPECT_EQ(cb.item(0), "");

    // With the DropDown style a text that matches no item is kept as typed, while the index stays
    // -1.
    TComboBox editable("WB_CB_ZTDX", nullptr, TComboBox::Style::DropDown);
    editable.setItems({"12", "16"});
    editable.setText("33");
    EXPECT_EQ(editable.Text(), "33");
    EXPECT_EQ(editable.ItemIndex(), -1);
}

TEST_F(ControlsTest, SpinEditKeepsItsRangeUnlessMinEqualsMax)
{
    struct Case {
        int min, max, set, expected;
    };
    const Case cases[] = {
        {2, 1200, 0, 2},       // a stored 0 shows as 2
        {2, 1200, 5000, 1200},
        {2, 1200, 60, 60},
        {0, 0, -70000, -70000}, // both 0: not limited
        {5, 5, 99, 99},
    };
    for (const Case& c : cases) {
        // A new control for each case, because limits and value would carry over from the one
        // before.
        TSpinEdit spin("JM_BF_DCBF");
        spin.setMinValue(c.min);
        // Both limits are in place before the value: 5000 becomes 1200 under 2..1200, while 99
        // under 5..5 passes unchanged because equal limits switch the range off.
        spin.setMaxValue(c.max);
        spin.setValue(c.set);
        EXPECT_EQ(spin.Value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }

    TSpinEdit spin("JM_BF_DCBF");
    spin.setMinValue(2);
    spin.setMaxValue(1200);
    spin.setValue(2);
    int fired = 0;
    // Attached after the value is already 2, so the count covers only the call below.
    spin.OnChange = [&](Sender) { ++fired; };
    spin.setValue(1);   // clamps to the value it already has
    EXPECT_EQ(fired, 0);
}

TEST_F(ControlsTest, RadioGroupItemsKeepTheIndexWithoutAnEvent)
{
    TRadioGroup group("JM_BFFS");
    group.setItems({"a", "b", "c"});
    int fired = 0;
    group.OnClick = [&](Sender) { ++fired; };
    group.setItemIndex(2);
    EXPECT_EQ(fired, 1);

    group.setItem(2, G("定长播放                 秒"));
    // Two items remain where index 2 was selected, so the selection moves to index 1, and no event
    // reports it.
    group.setItems({"x", "y"});
    EXPECT_EQ(group.ItemIndex(), 1) << "cut to the last item";
    EXPECT_TRUE(group.findChildren<QRadioButton*>().at(1)->isChecked());
    group.setItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    // The buttons are checked as well as the index, since a group that reports -1 could still show
    // one of them selected.
    for (QRadioButton* b : group.findChildren<QRadioButton*>())
        EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(fired, 1) << "item changes and clearing fire nothing";
}

TEST_F(ControlsTest, VisibleAndEnabledAreTheControlsOwnFlags)
{
    QWidget host;   // never shown
    TLabel label("Label14", &host);
    // QWidget::isVisible() is false for a child whose window was never shown, so Visible() has to
    // report the control's own flag.
    EXPECT_TRUE(label.Visible());
    label.setVisible(false);
    EXPECT_FALSE(label.Visible());
    label.setVisible(true);
    EXPECT_TRUE(label.Visible());

    host.setEnabled(false);
    // The same holds for enabling: isEnabled() would be false under a disabled host.
    EXPECT_TRUE(label.Enabled());
    label.setEnabled(false);
    host.setEnabled(true);
    // Enabling the host again must not undo what was set on the label itself.
    EXPECT_FALSE(label.Enabled());

    label.setBounds(10, 20, 120, 17);
    EXPECT_EQ(label.Left(), 10);
    EXPECT_EQ(label.Top(), 20);
    EXPECT_EQ(label.Width(), 120);
    label.setFontColor(rgbColor(255, 0, 0));
    EXPECT_EQ(label.FontColor(), rgbColor(255, 0, 0));
}

TEST_F(ControlsTest, MemoTextAndLines)
{
    TMemo memo("WB_M_WB");
    // "\r\n" is one line break, but "\n\r" counts as two, which gives the empty line between "two"
    // and "three". The break at the end closes the last line and adds no further one. Text()
    // writes each line with "\r\n" behind it, the last one included.
    memo.setText(G("第一行") + "\r\n" + "two\n\rthree\r\n");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{G("第一行"), "two", "", "three"}));
    EXPECT_EQ(memo.Text(), G("第一行") + "\r\ntwo\r\n\r\nthree\r\n");
    memo.setLines({});
    EXPECT_TRUE(memo.Lines().empty());
    EXPECT_EQ(memo.Text(), "");
}

TEST_F(ControlsTest, MemoKeyDownRunsBeforeTheKeyAndCanSwallowIt)
{
    TMemo memo("WB_M_WB");
    int downs = 0;
    // The key is passed by reference: 0 swallows it, any other value lets the memo handle it. Both
    // letters reach the handler, but only the "a" reaches the text.
    memo.OnKeyDown = [&](Sender, int& key, ShiftState) {
        ++downs;
        if (key == Qt::Key_B)
            key = 0;
    };
    QTest::keyClicks(&memo, "ab");
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(memo.Text(), "a");
}

TEST_F(ControlsTest, FormShowsModallyThroughTheDialogService)
{
    TForm form("TFMANA");
    // Destroyed before the form, which removes it from the form's children, so the form does not
    // delete it a second time.
    TEdit password("Edit1", &form);
    // Queues a single answer, which runs while showModal() is active. The first call uses it up,
    // and the second finds none and is cancelled, yet both are recorded in forms().
    dialogs_.answerForm([&](QDialog&) {
        password.setText("735");
        return ModalResult::Ok;
    });
    EXPECT_EQ(form.showModal(), ModalResult::Ok);
    EXPECT_EQ(password.Text(), "735");
    EXPECT_EQ(form.showModal(), ModalResult::Cancel) << "no answer left: closed";
    ASSERT_EQ(dialogs_.forms().size(), 2u);
    EXPECT_EQ(dialogs_.forms()[0].name, "TFMANA");
}

TEST_F(ControlsTest, PickerIgnoresAnImpossibleDate)
{
    TDateTimePicker picker("DDJS_DP_RQ");
    picker.setDate(CivilDate{2016, 2, 29});
    // 2016 is a leap year and 2017 is not. The invalid date is dropped as a whole: it is not moved
    // to a nearby day, and the year does not change either.
    picker.setDate(CivilDate{2017, 2, 29});
    EXPECT_EQ(picker.Date(), (CivilDate{2016, 2, 29}));
}

} // namespace
