// Status bar, skins, image lists and the firewall step.
#include "platform/widgets/status_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <set>

#include "platform/gbk.h"
#include "platform/widgets/firewall.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/skins.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

class ShellTest : public ::testing::Test {
protected:
    // Widgets and style sheets need an application object first. ensureApp keeps it in a function
    // static, so running this before each test still creates just one.
    void SetUp() override { qmtest::ensureApp(); }
};

TEST_F(ShellTest, StatusBarPanelsByIndex)
{
    TStatusBar bar("StatusBar1", nullptr, 9);
    ASSERT_EQ(bar.panelCount(), 9);
    bar.setPanelText(0, G("显示屏大小:") + "32" + G("╳") + "128");
    bar.setPanelWidth(4, 120);
    bar.setPanelFontColor(8, rgbColor(255, 0, 0));
    EXPECT_EQ(bar.panelText(0), G("显示屏大小:32╳128"));
    // The stored text and the label's QString are checked separately, because the bar has to
    // convert the text on its way to the label.
    EXPECT_EQ(bar.panelLabel(0)->text(), QString::fromUtf8("显示屏大小:32╳128"));
    EXPECT_EQ(bar.panelWidth(4), 120);
    EXPECT_EQ(bar.panelLabel(4)->width(), 120);
    EXPECT_EQ(bar.panelFontColor(8), rgbColor(255, 0, 0));
    EXPECT_EQ(bar.panelLabel(8)->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // Width 0 hides a panel; a width gives it back.
    bar.setPanelWidth(5, 0);
    EXPECT_FALSE(bar.panelShown(5));
    EXPECT_FALSE(bar.panelLabel(5)->isVisibleTo(&bar));
    bar.setPanelWidth(5, 60);
    EXPECT_TRUE(bar.panelLabel(5)->isVisibleTo(&bar));
    EXPECT_TRUE(bar.panelLabel(4)->isVisibleTo(&bar));

    // Indexes outside the panels are ignored.
    bar.setPanelText(9, "x");
    bar.setPanelWidth(-1, 10);
    EXPECT_EQ(bar.panelText(9), "");
    EXPECT_EQ(bar.panelWidth(-1), 0);
    EXPECT_EQ(bar.panelLabel(9), nullptr);

    bar.setPanelCount(3);
    EXPECT_EQ(bar.panelCount(), 3);
    EXPECT_EQ(bar.panelText(0), G("显示屏大小:32╳128"));
}

TEST_F(ShellTest, SkinsByIndex)
{
    EXPECT_EQ(skinNames(), (std::vector<std::string>{G("风格1"), "ExOs", "Circuit", "Modern", "Corner"}));
    // A set drops duplicates, so its size reaches kSkinCount only if no two skins share a sheet.
    std::set<QString> sheets;
    for (int i = 0; i < kSkinCount; ++i) {
        ASSERT_TRUE(applySkin(i));
        EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(i));
        sheets.insert(skinStyleSheet(i));
    }
    EXPECT_EQ(sheets.size(), static_cast<std::size_t>(kSkinCount));
    // No selection (-1) or an unknown index keeps the skin in force.
    EXPECT_FALSE(applySkin(-1));
    // Five names give the indexes 0 to 4, so 5 is the first one past the end.
    EXPECT_FALSE(applySkin(5));
    // The loop above ended on the last skin, so both refused calls must leave that sheet in place.
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(kSkinCount - 1));
    // The sheet belongs to the application object that the tests share, so it is cleared for the
    // tests that follow.
    qApp->setStyleSheet({});
}

// Setting a sheet restyles every widget; the skin in force is not set again.
TEST_F(ShellTest, TheSkinInForceIsNotAppliedAgain)
{
    // Counts the style changes that reach the watched widget. Returning false lets the widget
    // handle each event as usual.
    struct StyleChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::StyleChange ? 1 : 0;
            return false;
        }
    } changes;
    QLabel label("x");
    label.show();
    ASSERT_TRUE(applySkin(2));
    // Events left over from showing the label and setting skin 2 are delivered before the filter
    // goes in, so the count starts clean.
    QApplication::processEvents();
    label.installEventFilter(&changes);
    ASSERT_TRUE(applySkin(2));
    EXPECT_EQ(changes.count, 0);
    ASSERT_TRUE(applySkin(3));
    EXPECT_GT(changes.count, 0);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(3));
    // A sheet set by other code is replaced by the skin asked for.
    qApp->setStyleSheet("QLabel { color: red; }");
    // Skin 3 was also the last one applied, so comparing indexes alone would skip this call and
    // leave the red label sheet in force.
    ASSERT_TRUE(applySkin(3));
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(3));
    label.removeEventFilter(&changes);
    qApp->setStyleSheet({});
}

TEST_F(ShellTest, PlaceholderImagesDifferByIndex)
{
    const TImageList list = TImageList::placeholders(110, 16);
    EXPECT_EQ(list.Count(), 110);
    // Only neighbours are compared; colours further apart may repeat.
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_NE(TImageList::placeholderColor(i), TImageList::placeholderColor(i - 1)) << i;
    EXPECT_EQ(list.image(20).size(), QSize(16, 16));
    EXPECT_EQ(list.image(20).pixelColor(8, 8), toQColor(TImageList::placeholderColor(20)));
    // With 110 images the valid indexes are 0 to 109.
    EXPECT_TRUE(list.image(110).isNull());
    EXPECT_TRUE(list.icon(-1).isNull());
    EXPECT_FALSE(list.icon(107).isNull());
}

TEST(Firewall, ReportsSuccess)
{
    EXPECT_TRUE(addFirewallException("LedSkyview-Velmo", "/opt/qingmu/bin/qingmu"));
}

} // namespace
