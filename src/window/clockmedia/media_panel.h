#pragma once
// The picture, animation and colourful-text panels and their frame viewers.
//
// media_panel.cpp: the panels' handlers and the media steps of the geometry
// store (choosing an area's file, splitting it into frame files, the editor
// picture and the cell's thumbnail, what the area's record keeps).
// media_panel_viewers.cpp: the frame viewers of the animation panel and of
// the program background, the frame splitting both share, the cell
// thumbnail and border steps, and the AVI conversion button.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QSize>

#include "clockmedia/media_frames.h"
#include "model/records.h"
#include "window/panel_base.h"

class TCellBmp;
namespace qm {
class TButton;
class TCheckBox;
class TEdit;
class TImage;
class TTimer;
class TTrackBar;
}

struct MediaPanelParts;
class ScreenPanel;
class PlacementPanel;
class PropertyPanel;
class BorderMenus;
struct MainFormParts;

class MediaPanel : public PanelBase {
public:
    MediaPanel(WindowHost& windowHost, MainFormParts& window);
    ~MediaPanel() override;

    // What the background panel shows through the media panel: the frame
    // view's picture (PImage), the frame view in front of the video view,
    // and the animation player stopped with its button back to "播放".
    qm::TImage* framePicture() const;
    void showFramePanel();
    void stopAnimationPlayer();

    // The controls of the background viewer, which the background panel
    // makes and hands over (BackgroundPanel::build) and the viewers below
    // run: the frame track bar, the play button, the file name, the video
    // fields and the GIF group's "保持原图尺寸".
    struct BackgroundViewer {
        qm::TTrackBar* track = nullptr;
        qm::TButton* play = nullptr;
        qm::TEdit* fileName = nullptr;
        qm::TEdit* duration = nullptr;
        qm::TEdit* frames = nullptr;
        qm::TEdit* fileSize = nullptr;
        qm::TEdit* positionTime = nullptr;
        qm::TEdit* currentFrame = nullptr;
        qm::TEdit* fps = nullptr;
        qm::TEdit* pictureSize = nullptr;
        qm::TCheckBox* keepSize = nullptr;
    };
    void setBackgroundViewer(const BackgroundViewer& controls) { backgroundViewer_ = controls; }

    // Creates the controls of the animation panel DH_Panel (file, GIF and
    // video groups, frame view, AVI view and conversion buttons) and of the
    // picture panel TP_Panel (media_panel_build.cpp); arrange() lays them out.
    void build();
    void arrange();
    // Creates the animation panel's position and size edits DH_SP_X..DH_SP_H
    // with the ranges, step and tracking of the text panel's (the placement
    // panel's SP_X..SP_H, set up by its connect()), in two rows "位置" and
    // "大小" under the panel's rows. The placement panel wires them.
    void buildPositionEdits();
    // Connects the handlers of the media panels and of both viewers.
    void connect();
    // A press on an area cell: the background player stops, and the
    // animation player too when animationToo; their buttons read "播放".
    void stopPlayers(bool animationToo);
    // The panel's buttons for a picture area or an animation area.
    void showMediaButtons(bool animation);

    // ---- frame viewers (media_panel_viewers.cpp) ----
    // Two viewers share one decoder, PImage and the position fields; each
    // drives its own track bar, labels, play button and player. The decoder,
    // the GIF being viewed and the AVI conversion's GIF live in MediaParts
    // (media_parts.h).
    struct MediaParts;
    std::unique_ptr<MediaParts> mediaParts;
    QImage FrameBitmap;                 // last frame copied out of the decoder; 0 x 0 after a reset
    std::int64_t VideoDuration = 0;     // microseconds
    std::int32_t VideoFrameCount = 0;
    bool SeekBusy = false;
    std::int64_t VideoPosition = 0;     // microseconds
    std::int32_t LastTrackPos = 0;
    enum class Viewer { Animation, Background };
    // file: the stored name (GBK), shown as it is and opened at its host path.
    bool OpenMovieInViewer(Viewer viewer, const std::string& file);
    void ResetMovieView(Viewer viewer);
    // Fits the viewer's track bar to VideoFrameCount.
    void UpdateMovieTrackBar(Viewer viewer);
    void ShowMovieFrame(Viewer viewer);
    void SeekMovieFrame(Viewer viewer, std::int64_t targetUs);
    void NextMovieFrame(Viewer viewer);
    void PrevMovieFrame(Viewer viewer);
    // The frames the generation takes from the video open in the viewers
    // (its rule for the area's pages); 0 when none is open.
    std::int32_t viewerVideoPages() const;
    void TrackBar1Change(qm::Sender sender);
    void TrackBar2Change(qm::Sender sender);
    void BitBtn3Click(qm::Sender sender);
    void BitBtn2Click(qm::Sender sender);
    void Timer2Timer(qm::Sender sender);
    void Timer3Timer(qm::Sender sender);
    void PImageClick(qm::Sender sender);
    void CloseZoomForm(qm::Sender sender);
    // The JPEG thumbnail of source into CurCell (when CurCell is an area
    // cell on a panel holding more than the background); true when it ran.
    bool PutCellThumbnail(const qm::TImage* source);
    // The current area's running border redrawn when it has one.
    void mediaBorderStep();
    // Splits a picture or GIF into frame files of the work folder by the
    // rule and mode (deleting the rule's old frames first), sets and returns
    // GifFrameCount and remembers the file for gifFrame. A GIF's frames are
    // written at the size the editor shows them: the area's inner size, or
    // the screen picture's for a program background. A file that gives no
    // frame shows the file-error box once and returns 0; one of more frames
    // than the card holds of the area (all frames wanted) shows why and
    // returns 0 before any frame is written.
    std::int32_t splitPictureFrames(const std::string& file, const qm::media::FrameFileRule& rule,
                                    qm::media::SplitMode mode);
    // GIF frame `index` of the file last split (what GpImage held), composed
    // as shown at the size its frames were written at; a null image when
    // there is none.
    QImage gifFrame(std::int32_t index);
    void Button1Click(qm::Sender sender);   // "AVI2GIF"

    // ---- picture, animation and colourful-text panels (media_panel.cpp) ----
    // The media steps of the geometry store for a picture, animation or
    // colourful-text area: what the editor shows; true when the cell got its
    // thumbnail.
    bool mediaAreaSteps(TCellBmp* cell);
    // The panels' handlers: animation or video file, picture file,
    // colourful text, keep size (also CheckBox12), keep size of the video
    // box, speed, and the frame to view.
    void SpeedButton14Click(qm::Sender sender);
    void SpeedButton5Click(qm::Sender sender);
    void Button6Click(qm::Sender sender);
    void DH_CK_BCYTClick(qm::Sender sender);
    void CheckBox10Click(qm::Sender sender);
    void DH_CB_DHSDChange(qm::Sender sender);
    void SH_SP_TQZSChange(qm::Sender sender);
    // The colourful-text editor, shown modally by Button6Click with the
    // template GIF it starts from; it stores the GIF it writes in the
    // current area's AreaFile. Empty until the editor window exists: the
    // area then keeps its file.
    std::function<void(const std::filesystem::path& templateGif)> showColourTextEditor;

private:
    void connectViewers();
    void connectAreas();

    // The controls one viewer drives.
    struct ViewerUi {
        qm::TTrackBar* track;
        qm::TTimer* timer;
        qm::TButton* play;
        qm::TEdit* fileName;
        qm::TEdit* duration;
        qm::TEdit* frames;
        qm::TEdit* fileSize;
        qm::TEdit* positionTime;
        qm::TEdit* currentFrame;
        qm::TEdit* fps;
        qm::TEdit* pictureSize;
    };
    ViewerUi viewerUi(Viewer viewer);
    // The video part of a track-bar move; true when it ran.
    bool trackMoved(Viewer viewer);
    void showOnScreenPicture(const QImage& frame);
    // The play button and a tick of the player.
    void playClicked(Viewer viewer);
    void playTick(Viewer viewer);

    // The steps of the geometry store and the handlers share these.
    void fitPanel7();
    void sizeToInner(const TjiemuProp& j, int a);
    void layAreaPicture(bool keepSize, const TjiemuProp& j, int a);
    void showGifFrameCount(std::int32_t n);
    // Empties the viewer before an area shows its own frames (see media_panel_viewers.cpp).
    void clearFrameViewer();
    // The GIF of CurFileName split to its last frame in the GIF view;
    // returns its frame count.
    std::int32_t splitGif();
    // The last of the n frames split shown in the frame view and the editor
    // picture (stretched to the size when given), the frames on the track
    // bar and in the area's pages.
    void showGifFrames(TjiemuProp& j, int a, std::int32_t n, std::optional<QSize> stretch);
    // The video `name` opened in the animation viewer and its name shown;
    // false when the viewer could not open it.
    bool showVideoFile(const std::string& name);
    void showPicturePreview(const QImage& preview);
    bool programNodeSelected();
    bool animationThumbnail(TCellBmp* cell, TjiemuProp& j, int a);
    bool pictureSteps(TCellBmp* cell);
    bool gifSteps(TCellBmp* cell);
    bool videoSteps(TCellBmp* cell);
    bool animationSteps(TCellBmp* cell);

    BackgroundViewer backgroundViewer_;

protected:
    std::unique_ptr<MediaPanelParts>& mediaPanels;   // its own controls
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
        std::unique_ptr<PlacementPanel>& placement;
        std::unique_ptr<PropertyPanel>& properties;
        std::unique_ptr<BorderMenus>& borders;
    } panels;
};
