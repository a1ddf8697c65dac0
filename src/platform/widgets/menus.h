#pragma once
// Menu and toolbar items (the class library's TTBXItem and TTBXSubmenuItem)
// bound to QAction, and toolbars that hold them.
//
// An item is a QAction with the class library's properties: Caption,
// ImageIndex (an icon from its image list), Tag, Checked, Enabled, Visible,
// FontColor, Hint and OnClick. The same command placed in a menu and on a
// toolbar is two items sharing one handler, as in the window's definition.
// The operator's click runs OnClick through guardedDispatch with the item as
// Sender (kind TBXItem); a submenu item runs its OnClick when it opens
// (Sender kind Submenu). Code runs a handler itself with any Sender:
// item.OnClick(Sender::of(mainForm)).
//
// Checked only shows the check mark: clicking an item does not change it.
// Items are QObjects: give them a parent (the form) to own them, or keep them
// as members; a submenu does not own the items added to it.

#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "platform/gui/colors.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/sender.h"

namespace qm {

class TTBXItem : public QAction, public Component {
public:
    explicit TTBXItem(std::string name = {}, const std::string& captionGbk = {}, QObject* parent = nullptr);
    SenderKind senderKind() const override { return SenderKind::TBXItem; }

    std::string Caption() const;
    void setCaption(const std::string& captionGbk);
    int ImageIndex() const { return imageIndex_; }
    void setImageIndex(int index);
    // The list ImageIndex refers to; an item added to a submenu or toolbar
    // without one takes the container's.
    const TImageList* Images() const { return images_; }
    void setImages(const TImageList* images);
    bool Checked() const { return checked_; }
    void setChecked(bool checked);
    bool Enabled() const { return isEnabled(); }
    bool Visible() const { return isVisible(); }
    TColor FontColor() const { return fontColor_; }
    // Kept with the item and shown on the toolbar buttons that show it.
    void setFontColor(TColor color);
    std::string Hint() const;
    void setHint(const std::string& hintGbk);

    // Clicks the item as the operator would (nothing when it is disabled).
    void click() { trigger(); }
    // Shows FontColor (once set) on the toolbar buttons that show this item.
    void applyFontColor();

    TNotifyEvent OnClick;

protected:
    void updateIcon();
    bool isSubmenu_ = false;

private:
    int imageIndex_ = -1;
    const TImageList* images_ = nullptr;
    bool checked_ = false;
    TColor fontColor_ = 0;   // black
    bool fontColorSet_ = false;
};

class TTBXSubmenuItem : public TTBXItem {
public:
    explicit TTBXSubmenuItem(std::string name = {}, const std::string& captionGbk = {}, QObject* parent = nullptr);
    ~TTBXSubmenuItem() override;
    SenderKind senderKind() const override { return SenderKind::Submenu; }

    // Appends an item (or a submenu) to this submenu.
    void add(TTBXItem* item);
    void addSeparator();
    QMenu* menu() const { return menu_; }
    // The items added, in order.
    const std::vector<TTBXItem*>& items() const { return items_; }

private:
    QMenu* menu_;
    std::vector<TTBXItem*> items_;
};

class TTBXToolbar : public QToolBar, public Component {
public:
    explicit TTBXToolbar(std::string name = {}, QWidget* parent = nullptr);
    SenderKind senderKind() const override { return SenderKind::Control; }

    // Appends an item; a submenu item becomes a button that opens its menu.
    void add(TTBXItem* item);
    const TImageList* Images() const { return images_; }
    void setImages(const TImageList* images) { images_ = images; }

private:
    const TImageList* images_ = nullptr;
};

} // namespace qm
