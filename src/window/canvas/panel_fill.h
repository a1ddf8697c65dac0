#pragma once
// Filling the area property panels from an area record: the colour display
// rule, the font-word, format and list rules and the position boxes. The
// panels fill themselves with these rules (PropertyPanel::fillEffectControls,
// TextPanel::fillTextPanel, ClockPanel::fillDialClockPanel and the others).

#include <cstdint>
#include <string>

#include "model/records.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/menus.h"

class QWidget;

namespace qm::window::fill {

// An area colour code on a colour submenu item.
void showColor(qm::TTBXItem* item, std::int32_t code, bool textColourItem = false);
void showFontWord(qm::TComboBox* list, const std::string& word);
void showFormat(qm::TCheckBox* box, qm::TComboBox* list, std::int32_t format);
void showIndex(qm::TComboBox* list, std::int32_t value, int fallback);
void showIndex(qm::TRadioGroup* group, std::int32_t value, int fallback);
void showPosition(qm::TSpinEdit* x, qm::TSpinEdit* y, qm::TSpinEdit* h, qm::TSpinEdit* w, const QWidget* cell);


} // namespace qm::window::fill
