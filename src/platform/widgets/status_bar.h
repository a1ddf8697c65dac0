#pragma once
// A status bar with indexed panels (the class library's TStatusBar): each
// panel has a text, a width in pixels and a font colour. A panel of width 0
// is hidden; the last panel stretches over the rest of the bar. An index
// outside the panels is ignored by setters and reads as empty.

#include <string>
#include <vector>

#include <QStatusBar>

#include "platform/gui/colors.h"
#include "platform/widgets/sender.h"

class QLabel;

namespace qm {

class TStatusBar : public QStatusBar, public Component {
public:
    explicit TStatusBar(std::string name = {}, QWidget* parent = nullptr, int panelCount = 0);
    SenderKind senderKind() const override { return SenderKind::Control; }

    int panelCount() const { return static_cast<int>(panels_.size()); }
    // Adds or removes panels at the end; new panels are 50 pixels wide.
    void setPanelCount(int count);

    std::string panelText(int index) const;
    void setPanelText(int index, const std::string& textGbk);
    int panelWidth(int index) const;
    void setPanelWidth(int index, int width);
    TColor panelFontColor(int index) const;
    void setPanelFontColor(int index, TColor color);
    // Whether the panel is shown (its width is above 0).
    bool panelShown(int index) const;
    // The label that shows a panel (nullptr out of range): a control such as
    // the serial-port list can be placed over it.
    QLabel* panelLabel(int index) const;

private:
    struct Panel {
        QLabel* label = nullptr;
        std::string text;
        int width = 50;
        TColor fontColor = 0;
    };
    bool valid(int index) const { return index >= 0 && index < panelCount(); }
    void layoutPanels();
    std::vector<Panel> panels_;
};

} // namespace qm
