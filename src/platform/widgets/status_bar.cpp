/*
 * Keeps a list of panels in step with the labels laid out in a QStatusBar. Texts and colours go
 * straight to the label concerned, while a new count or width goes through layoutPanels(), which
 * rebuilds the whole layout because a panel's stretch depends on whether it is last. Indexes pass
 * valid() before the list is touched.
 */
#include "platform/widgets/status_bar.h"

#include <algorithm>

#include <QLabel>

#include "platform/gbk.h"

namespace qm {

TStatusBar::TStatusBar(std::string name, QWidget* parent, int panelCount)
    : QStatusBar(parent), Component(std::move(name))
{
    if (!Name.empty())
        setObjectName(QString::fromStdString(Name));
    setSizeGripEnabled(false);
    setPanelCount(panelCount);
}

// Works at the tail, so the panels that stay keep their text, width and colour. With 3 panels, a
// count of 1 removes the last two, and a negative count removes them all.
void TStatusBar::setPanelCount(int count)
{
    count = std::max(count, 0);
    while (panelCount() > count) {
        delete panels_.back().label;
        panels_.pop_back();
    }
    while (panelCount() < count) {
        Panel p;
        p.label = new QLabel(this);
        p.label->setFrameShape(QFrame::StyledPanel);
        p.label->setFrameShadow(QFrame::Sunken);
        addWidget(p.label);
        panels_.push_back(p);
    }
    // Needed after a removal too, since another panel may now be last and must take the stretch.
    layoutPanels();
}

void TStatusBar::layoutPanels()
{
    for (int i = 0; i < panelCount(); ++i) {
        Panel& p = panels_[static_cast<std::size_t>(i)];
        // Re-adding sets the stretch: only the last panel takes the rest.
        removeWidget(p.label);
        const bool last = i == panelCount() - 1;
        addWidget(p.label, last ? 1 : 0);
        if (last) {
            p.label->setMinimumWidth(p.width);
            // Lifts the cap that setFixedWidth() left if this panel was not last before; otherwise
            // it could not stretch.
            p.label->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            p.label->setFixedWidth(std::max(p.width, 0));
        }
        // removeWidget() hides the label, so a panel wider than 0 has to be shown again here.
        p.label->setVisible(p.width > 0);
    }
}

std::string TStatusBar::panelText(int index) const
{
    return valid(index) ? panels_[static_cast<std::size_t>(index)].text : std::string();
}

void TStatusBar::setPanelText(int index, const std::string& textGbk)
{
    if (!valid(index))
        return;
    Panel& p = panels_[static_cast<std::size_t>(index)];
    p.text = textGbk;
    p.label->setText(gbk::toQString(textGbk));
}

int TStatusBar::panelWidth(int index) const
{
    return valid(index) ? panels_[static_cast<std::size_t>(index)].width : 0;
}

void TStatusBar::setPanelWidth(int index, int width)
{
    if (!valid(index))
        return;
    // The same width keeps the layout: laying every panel out again posts a
    // relayout of the status bar and the window, which a tree click that
    // sets the widths it already has paid on every click.
    const int w = std::max(width, 0);
    if (panels_[static_cast<std::size_t>(index)].width == w)
        return;
    panels_[static_cast<std::size_t>(index)].width = w;
    layoutPanels();
}

TColor TStatusBar::panelFontColor(int index) const
{
    return valid(index) ? panels_[static_cast<std::size_t>(index)].fontColor : 0;
}

void TStatusBar::setPanelFontColor(int index, TColor color)
{
    if (!valid(index))
        return;
    Panel& p = panels_[static_cast<std::size_t>(index)];
    p.fontColor = color;
    QPalette pal = p.label->palette();
    // A label without a style sheet colour draws its text in the WindowText role.
    pal.setColor(QPalette::WindowText, toQColor(color));
    p.label->setPalette(pal);
}

bool TStatusBar::panelShown(int index) const
{
    return valid(index) && panels_[static_cast<std::size_t>(index)].width > 0;
}

QLabel* TStatusBar::panelLabel(int index) const
{
    return valid(index) ? panels_[static_cast<std::size_t>(index)].label : nullptr;
}

} // namespace qm
