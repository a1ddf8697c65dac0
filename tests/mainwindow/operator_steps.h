#pragma once
// Small steps of an operator shared by the window tests.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/menus.h"
#include "platform/widgets/sender.h"

namespace qm::test {

// The operator picks a row of a combo box (its change event fires).
inline void pick(qm::TComboBox* combo, int index)
{
    combo->setItemIndex(index);
    combo->OnChange(qm::Sender::of(static_cast<qm::Component&>(*combo)));
}

// The texts of message boxes, in UTF-8, one a line.
inline std::string texts(const std::vector<std::string>& boxes)
{
    std::string all;
    for (const std::string& t : boxes)
        all += qm::gbk::toUtf8(t) + "\n";
    return all;
}

// The operator opens a menu of the menu bar and clicks one of its items.
inline void clickMenuItem(qm::TTBXSubmenuItem* menu, QAction* item)
{
    QMenu* shown = menu->menu();
    shown->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(item).center());
    QCoreApplication::processEvents();
}

// The operator clicks the button a toolbar shows for an item.
inline void clickToolbarItem(QToolBar* bar, QAction* item)
{
    QWidget* button = bar->widgetForAction(item);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace qm::test
