#pragma once
// Filling the area property panels from an area record: the colour display
// rule, the font-word, format and list rules, the position boxes, and the
// dial-clock and digital-clock panels. Shared by the editor's geometry store
// and the PN_ generation chain (series 1 and 2).

#include <cstdint>
#include <string>

#include "model/records.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/menus.h"

class QWidget;
class TMAINForm;
class WindowHost;

namespace qm::canvas::fill {

// An area colour code on a colour submenu item.
void showColor(qm::TTBXItem* item, std::int32_t code, bool textColourItem = false);
void showFontWord(qm::TComboBox* list, const std::string& word);
void showFormat(qm::TCheckBox* box, qm::TComboBox* list, std::int32_t format);
void showIndex(qm::TComboBox* list, std::int32_t value, int fallback);
void showIndex(qm::TRadioGroup* group, std::int32_t value, int fallback);
void showPosition(qm::TSpinEdit* x, qm::TSpinEdit* y, qm::TSpinEdit* h, qm::TSpinEdit* w, const QWidget* cell);

// The effect, speed, stay and clear-mode controls from area a of j.
void fillEffectControls(WindowHost& host, const TjiemuProp& j, int a);
// The text panel from area a of j (colour items, alignment and style
// buttons with the memo's font, couplet box, font and size lists, text)
// and the effect controls.
void fillTextPanel(TMAINForm& f, const TjiemuProp& j, int a);

// The dial-clock panel from area a of j (colours, mark and hand sizes,
// shapes, fonts, fixed text, time offset, formats).
void fillDialClockPanel(TMAINForm& f, const TjiemuProp& j, int a);
// The digital-clock panel from area a of j; the font size is also kept in
// AreaKeepSize, as the store does.
void fillDigitalClockPanel(TMAINForm& f, TjiemuProp& j, int a);
// The countdown panel from area a of j (font, layout, fixed text, target,
// colours, units and their labels). The stored target date first takes the
// separator of today's date; the pickers then show the target, and with
// storeTarget (the older series' chain) the target is stored back as the
// pickers hold it. A date or time that cannot be read throws
// qm::ConvertError after the separator was stored.
void fillCountdownPanel(TMAINForm& f, TjiemuProp& j, int a, bool storeTarget);

} // namespace qm::canvas::fill
