#pragma once
// The program's background and sound: the "节目背景" menu's pattern, file
// and "无背景" entries, the program panel's background group (file button,
// speed list), the screen picture's click, the sound file and the display
// name.

#include <string>

#include "platform/widgets/image_list.h"
#include "platform/widgets/sender.h"
#include "window/panel_base.h"

namespace qm {
class TToolPalette;
}

class BackgroundPanel : public PanelBase {
public:
    using PanelBase::PanelBase;

    // Creates the background and sound controls of the program panel (file
    // and sound buttons, frame track bar, video and GIF groups) and the
    // "无背景", "背景" and "背景文件" items of the "节目背景" menu; arrange()
    // lays out the program panel's background and sound groups.
    void build();
    void arrange();
    // Builds the pattern palette and wires the handlers.
    void connect();

    // Refreshes the current program's background (pattern or file) on the
    // screen picture and its work files.
    void jmbj_jmbj();
    // Renders the background file of the current program (picture, GIF or video).
    void jmbj_wenjian();
    void SpeedButton6Click(qm::Sender sender);                         // choose a background file
    void TBXItem224Click(qm::Sender sender);                           // "背景文件"
    void TBXItem223Click(qm::Sender sender);                           // "无背景"
    void TBXToolPalette7CellClick(qm::Sender sender, int column, int row);   // a built-in pattern
    void TBXColorPalette20CellClick(qm::Sender sender, int column, int row); // "高级" colour
    void ComboBox2Change(qm::Sender sender);                           // speed list
    void mainImageClick(qm::Sender sender);                            // the screen picture
    void SpeedButton7Click(qm::Sender sender);                         // sound file
    void Edit10Change(qm::Sender sender);                              // display name

    // The built-in background patterns (16 x 16, lit pixels red).
    qm::TImageList ImageList7;
    // Their palette, in the submenu "背景" in front of "背景文件".
    qm::TToolPalette* TBXToolPalette7 = nullptr;
    // The background file dialog's filter as yanse_chushihua sets it (empty:
    // the dialog's own).
    std::string OpenDialog4Filter;
};
