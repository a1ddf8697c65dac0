#pragma once
// What the text renderer and the text panel keep per main window: the last
// drawing (without page lines) and the area it belongs to, and the controls
// of the panel created here.

#include <cstdint>
#include <set>
#include <tuple>

#include <QImage>

namespace qm {
class TTBXItem;
} // namespace qm

namespace qm::window {

struct LastDrawing {
    bool valid = false;
    int screen = 0;
    int program = 0;
    int area = 0;
    QImage picture;               // as saved: no page lines
    std::int64_t imageWidth = 0;  // also for a picture without pixels
};

// Held by the text panel (TextPanel::state()).
struct TextPanelState {
    LastDrawing last;
    // Areas (screen, program, area) whose text was refused as too long and
    // the operator has been told so; told again only after the area's text
    // fitted once.
    std::set<std::tuple<int, int, int>> toldTooLong;
    bool attached = false;
    // Colour items of TBXSubmenuItem39, in menu order.
    qm::TTBXItem* WB_HS = nullptr;
    qm::TTBXItem* WB_LS = nullptr;
    qm::TTBXItem* WB_FS = nullptr;
    qm::TTBXItem* WB_YZYS = nullptr;
    qm::TTBXItem* TBXItem262 = nullptr;
    qm::TTBXItem* TBXItem263 = nullptr;
    qm::TTBXItem* TBXItem264 = nullptr;
    qm::TTBXItem* TBXItem265 = nullptr;
    qm::TTBXItem* TBXItem266 = nullptr;
};

} // namespace qm::window
