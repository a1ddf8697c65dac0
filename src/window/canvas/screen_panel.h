#pragma once
// The screen panel: the area cells of the current program, their mouse handling and the area view.

#include <memory>
#include <string>
#include <vector>

#include <Qt>

#include "window/panel_base.h"

class QImage;
class QMenu;
class QWidget;
class TCellBmp;
namespace qm {
class TImage;
class TMemo;
class TPanel;
}
namespace qm::window {
class AreaPictureCache;
}
namespace qm::border {
struct BorderStrips;
struct PanelPieces;
}

struct ScreenPanelParts;
struct MainFormParts;

class ScreenPanel : public PanelBase {
public:
    ScreenPanel(WindowHost& windowHost, MainFormParts& window);

    // Creates the panel's controls on the central area and the hidden host
    // (both made by the window): the toolbar panel, the scroll box with Ping,
    // its border panels and MainPanel, the area view, the design cell
    // CellBmp1 and the working images (canvas/screen_panel_build.cpp).
    void build();
    // Lays them out in the central area, with the border toolbar on the
    // toolbar panel, and keeps the scroll box and the area view fitted.
    void arrange();
    // The press, drag and release handlers of the screen panel's parts, and
    // the border panels at no thickness.
    void connect();
    // The window the panel belongs to (for the cell builders of area_cells.h).
    WindowHost& windowHost() { return host; }

    // ---- area cells on the screen panel ----
    // The editor's cells; the card's pictures come from the generation,
    // which renders from the records (generate/).
    void tiaozhengxianshipingkongzhimianban();
    void Append_rect(int areaType, int treeImage, int top, int recordIndex, int renderFlag);
    // The cells of the current program's areas from their records, each
    // stored and (renderFlag > 0) rendered.
    void xianshifenqu(int renderFlag);
    // xianshifenqu(1) for a click on the tree, which renders the current
    // cell in full afterwards: an area shown before whose record, files and
    // clock time are still what its picture was rendered from gets that
    // picture back instead of being rendered again.
    void showCellsReusingPictures();
    // The click's closing rendering of CurCell in full (fenquzuobiao with
    // the record's geometry), its picture kept for the next showing.
    void renderCurrentCell();
    // A cell for area CurAreaNo from its record.
    void appendRecordedCell(int renderFlag, int areaNo);
    void ClearXianshiping();
    bool AutoName(TCellBmp* cell);
    int findfenquindex(const std::string& typeWord);
    void delfenquindex(const std::string& areaName);
    void selectfenquindex(const std::string& areaName);
    void chongdei();
    void MPMouseDown(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void MPMouseMove(qm::Sender sender, qm::ShiftState shift, int x, int y);
    void MPMouseUp(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void Recttab1MouseDown(TCellBmp* cell, Qt::MouseButton button, int x, int y);
    void Recttab1MouseUp(TCellBmp* cell, Qt::MouseButton button, int x, int y);
    // True when MainPanel holds area cells besides its background image.
    bool hasCells() const;
    // The area cells on MainPanel, in control order.
    std::vector<TCellBmp*> areaCells() const;
    // Places the four border panels (at their thickness) and MainPanel inside Ping.
    void layoutScreenPanel();

    int DownX = 0, DownY = 0;   // where the screen panel was pressed

    // ---- what the other panels draw into and read ----
    // The area view (Image1 on Panel7): the current area's picture.
    qm::TImage* areaView() const;
    qm::TPanel* areaViewPanel() const;
    // The screen picture on MainPanel (mainImage): the program's background.
    qm::TImage* screenPicture() const;
    // Shows the program's background on the screen picture as the current
    // screen's cards show it: black for a family whose cards show none.
    void showBackground(const QImage& picture);
    // The invisible work picture (Image2) and the thumbnails of an animation
    // beside the area view (Image3).
    qm::TImage* workPicture() const;
    qm::TImage* thumbnailView() const;
    // The background pattern tiled over the screen picture (jmbj_Image).
    qm::TImage* backgroundPattern() const;
    // The invisible memo the link commands log into (Memo1).
    qm::TMemo* workMemo() const;
    // MainPanel, where the area cells sit, and the design cell CellBmp1,
    // which is never an area.
    qm::TPanel* mainPanel() const;
    TCellBmp* designCell() const;
    // The menu an area cell shows on a right click (PopupMenu1).
    QMenu* cellMenu() const;

    // The frame round MainPanel: the program's running border.
    template <class T>
    struct Edges {
        T top = nullptr, bottom = nullptr, left = nullptr, right = nullptr;
    };
    // The border panels made `thickness` wide (0 hides them).
    void setFrameThickness(int thickness);
    // The pictures on the border panels, and the pieces they show.
    Edges<qm::TImage*> framePictures() const;
    void showFramePieces(const qm::border::PanelPieces& pieces);
    // The running border's pattern (lsbk_Image); the strips cut from it
    // (lsbk_*Image) and the pattern turned clockwise (lsbk_dd_Image).
    qm::TImage* borderPattern() const;
    void showBorderStrips(const qm::border::BorderStrips& strips, const QImage& turnedPattern);

private:
    // Renders area areaNo into its new cell, or gives the cell the picture
    // kept from an earlier rendering while showCellsReusingPictures runs.
    void renderCell(TCellBmp* cell, int areaNo);
    // fenquzuobiao(cell, mode), then the picture kept with what it was
    // rendered from.
    void renderAndKeep(TCellBmp* cell, int mode);

    std::shared_ptr<qm::window::AreaPictureCache> pictures_;
    bool reusePictures_ = false;

protected:
    std::unique_ptr<ScreenPanelParts>& screenPanel;   // its own controls
};
