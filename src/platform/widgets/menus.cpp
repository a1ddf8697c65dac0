/*
 * Builds menu and toolbar items on QAction, converting captions and hints between GBK and Qt
 * strings. A plain item runs OnClick when triggered, a submenu item when its menu is about to
 * show. Adding an item to a submenu or toolbar hands it the container's image list if it has none,
 * and a toolbar also shows the item's font colour on the new button.
 */
#include "platform/widgets/menus.h"

#include <QToolButton>

#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"

namespace qm {

TTBXItem::TTBXItem(std::string name, const std::string& captionGbk, QObject* parent)
    : QAction(parent), Component(std::move(name))
{
    if (!Name.empty())
        setObjectName(QString::fromStdString(Name));
    setText(gbk::toQString(captionGbk));
    connect(this, &QAction::triggered, this, [this] {
        // Tested at click time, because the submenu constructor sets the flag only after this
        // connection is made.
        if (isSubmenu_)
            return;
        // A checkable action toggles itself when triggered; the item's tick
        // only changes when code sets it.
        if (isChecked() != checked_)
            QAction::setChecked(checked_);
        runGuarded(OnClick, Sender::of(static_cast<Component&>(*this)));
    });
}

std::string TTBXItem::Caption() const
{
    return gbk::fromQString(text());
}

void TTBXItem::setCaption(const std::string& captionGbk)
{
    setText(gbk::toQString(captionGbk));
}

void TTBXItem::setImageIndex(int index)
{
    imageIndex_ = index;
    updateIcon();
}

void TTBXItem::setImages(const TImageList* images)
{
    // Just the pointer is kept and read again by setImageIndex, so the list must outlive that use.
    images_ = images;
    updateIcon();
}

void TTBXItem::updateIcon()
{
    // The starting index of -1 is out of range for the list and so gives no icon.
    setIcon(images_ ? images_->icon(imageIndex_) : QIcon());
}

void TTBXItem::setChecked(bool checked)
{
    checked_ = checked;
    // An unticked item is not checkable, so a click cannot toggle it; a ticked one is toggled by
    // the click and put back in the triggered handler.
    setCheckable(checked);
    QAction::setChecked(checked);
}

void TTBXItem::setFontColor(TColor color)
{
    fontColor_ = color;
    fontColorSet_ = true;
    applyFontColor();
}

void TTBXItem::applyFontColor()
{
    if (!fontColorSet_)
        return;
    for (QObject* o : associatedObjects()) {
        auto* bar = qobject_cast<QToolBar*>(o);
        if (!bar)
            continue;
        if (QWidget* button = bar->widgetForAction(this)) {
            QPalette p = button->palette();
            p.setColor(QPalette::ButtonText, toQColor(fontColor_));
            p.setColor(QPalette::WindowText, toQColor(fontColor_));
            button->setPalette(p);
        }
    }
}

std::string TTBXItem::Hint() const
{
    return gbk::fromQString(toolTip());
}

void TTBXItem::setHint(const std::string& hintGbk)
{
    setToolTip(gbk::toQString(hintGbk));
    setStatusTip(gbk::toQString(hintGbk));
}

TTBXSubmenuItem::TTBXSubmenuItem(std::string name, const std::string& captionGbk, QObject* parent)
    : TTBXItem(std::move(name), captionGbk, parent), menu_(new QMenu())
{
    isSubmenu_ = true;
    menu_->setTitle(text());
    setMenu(menu_);
    connect(this, &QAction::changed, menu_, [this] { menu_->setTitle(text()); });
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        runGuarded(OnClick, Sender::of(static_cast<Component&>(*this)));
    });
}

TTBXSubmenuItem::~TTBXSubmenuItem()
{
    // The menu has no parent, so it is deleted here, after the action has let go of it.
    setMenu(static_cast<QMenu*>(nullptr));
    delete menu_;
}

void TTBXSubmenuItem::add(TTBXItem* item)
{
    // The list is passed on at this moment only; a later setImages on the submenu does not reach
    // items already added.
    if (!item->Images() && Images())
        item->setImages(Images());
    menu_->addAction(item);
    items_.push_back(item);
}

void TTBXSubmenuItem::addSeparator()
{
    menu_->addSeparator();
}

TTBXToolbar::TTBXToolbar(std::string name, QWidget* parent) : QToolBar(parent), Component(std::move(name))
{
    if (!Name.empty())
        setObjectName(QString::fromStdString(Name));
}

void TTBXToolbar::add(TTBXItem* item)
{
    if (!item->Images() && images_)
        item->setImages(images_);
    addAction(item);
    if (auto* sub = dynamic_cast<TTBXSubmenuItem*>(item)) {
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(sub)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    // The button exists only after addAction, so a colour set earlier can first be shown here.
    item->applyFontColor();
}

} // namespace qm
