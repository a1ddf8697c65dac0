#pragma once
// The program's background and sound: the "节目背景" menu's pattern, file
// and "无背景" entries, the program panel's background group (file button,
// speed list), the screen picture's click, the sound file and the display
// name.

#include <filesystem>
#include <string>

#include "platform/widgets/image_list.h"
#include "platform/widgets/sender.h"
#include "window/panel_base.h"

namespace qm {
class TToolPalette;
}
struct TjiemuProp;

struct BackgroundParts;
class ScreenPanel;
class PropertyPanel;
class BorderMenus;
class MediaPanel;
struct MainFormParts;

class BackgroundPanel : public PanelBase {
public:
    BackgroundPanel(WindowHost& windowHost, MainFormParts& window);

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

private:
    // The first steps of a background file's render and of its choice.
    void startFileView();
    // The area view as large as the screen picture, stretching.
    void fitWorkImage();
    // The area view takes the frame file, stretched to the screen picture's size.
    void loadFrameIntoWorkImage(const std::filesystem::path& frame);
    // The screen picture shows a JPEG copy (quality 100) of the area view's
    // picture; without one (a file that gave no frame) it is black rather
    // than whatever the view last held for another area.
    void showWorkImageOnScreen();
    // The picture road: frame files of a picture or GIF. chosen: the file
    // was picked in the dialog just now (the speed follows the speed list).
    void renderPictureFile(TjiemuProp& program, const std::string& stored, bool chosen);
    // The video road: the background viewer opens the file; its first frame
    // becomes the frame file numbered after the last. False when it cannot open.
    bool renderVideoFile(TjiemuProp& program, const std::string& stored, bool chosen);
    // The two roads of a background file; the play button shows with the
    // track bar. False when the video road could not open the file (the
    // record then keeps its file).
    bool renderBackgroundFile(TjiemuProp& program, const std::string& stored, bool chosen);
    // "无背景" and the patterns: no file and the style; false without a
    // current program.
    bool choosePattern(int style);

protected:
    std::unique_ptr<BackgroundParts>& backgroundPanel;   // its own controls
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
        std::unique_ptr<PropertyPanel>& properties;
        std::unique_ptr<BorderMenus>& borders;
        std::unique_ptr<MediaPanel>& media;
    } panels;
};
