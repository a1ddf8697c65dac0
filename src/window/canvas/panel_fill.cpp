/*
 * Turns values of an area record into what the property panels show. Most functions pass the value
 * through a rule of canvas_rules.h, then set the result on the control they are given; the
 * position boxes copy a widget's geometry directly. Nothing is written back.
 */
#include "window/canvas/panel_fill.h"

#include <QWidget>

#include "canvas/canvas_rules.h"

namespace qm::window::fill {

using qm::canvas::listIndexOr;

void showColor(qm::TTBXItem* item, std::int32_t code, bool textColourItem)
{
    const auto d = qm::canvas::colorDisplay(code, textColourItem);
    item->setImageIndex(d.imageIndex);
    // For other colours the item keeps the Tag it had.
    if (d.advanced)
        item->Tag = d.tag;
    item->setFontColor(d.fontColor);
    item->setCaption(d.caption);
}

void showFontWord(qm::TComboBox* list, const std::string& word)
{
    // The fallback -1 leaves the list without a selection.
    list->setItemIndex(listIndexOr(qm::canvas::fontWordIndex(word, list->Items()), list->itemCount(), -1));
}

void showFormat(qm::TCheckBox* box, qm::TComboBox* list, std::int32_t format)
{
    const auto f = qm::canvas::formatRule(format);
    box->setChecked(f.checked);
    if (f.listIndex)
        list->setItemIndex(listIndexOr(*f.listIndex, list->itemCount(), 0));
    list->setEnabled(box->Checked());
}

void showIndex(qm::TComboBox* list, std::int32_t value, int fallback)
{
    list->setItemIndex(listIndexOr(value, list->itemCount(), fallback));
}

void showIndex(qm::TRadioGroup* group, std::int32_t value, int fallback)
{
    group->setItemIndex(listIndexOr(value, static_cast<int>(group->Items().size()), fallback));
}

// Height comes before width here, unlike in PlacementPanel::addPositionEdits.
void showPosition(qm::TSpinEdit* x, qm::TSpinEdit* y, qm::TSpinEdit* h, qm::TSpinEdit* w, const QWidget* cell)
{
    x->setValue(cell->x());
    y->setValue(cell->y());
    h->setValue(cell->height());
    w->setValue(cell->width());
}

} // namespace qm::window::fill
