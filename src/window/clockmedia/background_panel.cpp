// The program background and sound: the "节目背景" menu's pattern, file and
// "无背景" entries, the program panel's background group (file button,
// speed list), the screen picture's click, the sound file and the display
// name. A background is either a built-in pattern tiled in its colour over
// the screen picture (the colour step of the border menus, window/canvas/border_menus.cpp, draws it and
// the strip the generators read) or a file whose frames go to the work
// folder and whose last (or first video) frame the screen picture shows.

#include "window/clockmedia/background_panel.h"
#include "window/canvas/border_menus.h"
#include "window/form_parts.h"
#include "window/canvas/property_panel.h"
#include "window/canvas/screen_panel.h"
#include "window/clockmedia/background_parts.h"
#include "window/clockmedia/media_panel.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/panel_layout.h"
#include "window/window_host.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include <QHBoxLayout>
#include <QMenu>
#include <QSlider>
#include <QWidgetAction>

#include "canvas/strip_reset.h"
#include "clockmedia/background_rules.h"
#include "clockmedia/media_frames.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/widgets/file_refusal.h"
#include "platform/widgets/image_control.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/colour_palette.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/timers.h"
#include "platform/work_bitmaps.h"

BackgroundPanel::BackgroundPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), backgroundPanel(window.backgroundPanel),
      panels{window.panels.screen, window.panels.properties, window.panels.borders, window.panels.media}
{
}

namespace {

namespace bg = qm::background;
namespace fs = std::filesystem;

constexpr int kClockBackgroundPalette = 20;
// The background file dialog: its filter before the colour routine sets one,
// and the sound dialog's.
const char kBackgroundFilter[] = "GIF (*.gif)|*.gif|AVI (*.avi)|*.avi|FLV video (*.flv)|*.flv|All files (*.*)|*.*|"
                                 "RMVB (*.rmvb)|*.rmvb";
const char kSoundFilter[] = "ini (*.ini)|*.ini|MP3 (*.mp3)|*.mp3|wav (*.wav)|*.wav";

TjiemuProp* clockProgramOrNull()
{
    if (CurScreenNo < 1 || CurScreenNo > static_cast<int>(ScreenProps.size()) || CurProgramNo < 1 ||
        CurProgramNo > kProgramSlots)
        return nullptr;
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)].Programs[CurProgramNo];
}

// A stored background file that names no file.
bool noFile(const std::string& stored)
{
    return stored.empty() || qm::paths::isPlaceholder(stored);
}

qm::media::FrameFileRule frameRule()
{
    return qm::media::FrameFileRule::forBackground(CurScreenNo - 1, CurProgramNo);
}

void setTrackBarSteps(qm::TTrackBar* bar, int max)
{
    bar->setMax(max);
    bar->setTickInterval(1);
    bar->setPageStep(2);
    bar->setPosition(0);
    bar->setEnabled(true);
}

// The colour palette the "高级" submenu holds.
qm::TColorPalette* paletteOf(qm::TTBXSubmenuItem* advanced)
{
    for (QAction* action : advanced->menu()->actions())
        if (auto* holder = qobject_cast<QWidgetAction*>(action))
            if (auto* palette = dynamic_cast<qm::TColorPalette*>(holder->defaultWidget()))
                return palette;
    return nullptr;
}

} // namespace

// The first steps of a background file's render and of its choice.
void BackgroundPanel::startFileView()
{
    InteractiveView = 1;
    backgroundPanel->TrackBar2->setVisible(false);
    backgroundPanel->GroupBox20->setVisible(false);
    backgroundPanel->GroupBox21->setVisible(false);
    panels.media->framePicture()->setAutoSize(false);
    panels.media->framePicture()->setStretch(false);
}

// Image1 as large as the screen picture, stretching, and the area view with it.
void BackgroundPanel::fitWorkImage()
{
    panels.screen->areaView()->setAutoSize(false);
    panels.screen->areaView()->setWidth(panels.screen->screenPicture()->Width());
    panels.screen->areaView()->setHeight(panels.screen->screenPicture()->Height());
    panels.screen->areaView()->setStretch(true);
}

// Image1 takes the frame file, stretched to the screen picture's size.
void BackgroundPanel::loadFrameIntoWorkImage(const std::filesystem::path& frame)
{
    std::string error;
    const QImage picture = qm::bmp::read(qm::paths::findCaseInsensitive(frame), &error);
    if (picture.isNull())
        throw std::runtime_error(error);
    panels.screen->areaView()->setPicture(qm::media::stretchTo(picture, panels.screen->screenPicture()->size()));
}

// The screen picture shows a JPEG copy (quality 100) of Image1's picture.
// Without one (a file that gave no frame) it is black rather than whatever
// the work image last held for another area.
void BackgroundPanel::showWorkImageOnScreen()
{
    const QImage& picture = panels.screen->areaView()->Picture();
    if (picture.isNull()) {
        panels.screen->screenPicture()->newBitmap(panels.screen->screenPicture()->Width(), panels.screen->screenPicture()->Height(), 0);
        return;
    }
    std::string bytes, error;
    if (!qm::jpeg::encode(picture, 100, &bytes, &error))
        throw std::runtime_error(error);
    const QImage copy = qm::jpeg::decode(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, &error);
    if (copy.isNull())
        throw std::runtime_error(error);
    panels.screen->showBackground(copy);
}


// The picture road: frame files of a picture or GIF. chosen: the file was
// picked in the dialog just now (the speed follows the speed list).
void BackgroundPanel::renderPictureFile(TjiemuProp& program, const std::string& stored, bool chosen)
{
    backgroundPanel->GroupBox21->setVisible(true);
    backgroundPanel->TrackBar2->setVisible(true);
    panels.media->showFramePanel();

    const std::int32_t frames = panels.media->splitPictureFrames(stored, frameRule(), qm::media::splitModeFor(InteractiveView));
    backgroundPanel->Edit16->setText(std::to_string(frames));
    backgroundPanel->Edit71->setText("8");
    if (frames < 2) {
        backgroundPanel->TrackBar2->setVisible(false);
        backgroundPanel->GroupBox20->setVisible(false);
        backgroundPanel->GroupBox21->setVisible(false);
    }

    fitWorkImage();
    host.fitAreaView(panels.screen->areaView()->Width(), panels.screen->areaView()->Height());
    if (frames > 0) {
        const fs::path last = qm::workbmp::inWorkDir(frameRule().name(frames - 1));
        std::string error;
        const QImage picture = qm::bmp::read(qm::paths::findCaseInsensitive(last), &error);
        if (picture.isNull())
            throw std::runtime_error(error);
        panels.media->framePicture()->setPicture(picture);
        panels.screen->areaView()->setPicture(qm::media::stretchTo(picture, panels.screen->screenPicture()->size()));
        backgroundPanel->SpinEdit2->setMaxValue(frames);
        setTrackBarSteps(backgroundPanel->TrackBar2, frames);
        panels.media->VideoFrameCount = frames;
        panels.media->UpdateMovieTrackBar(MediaPanel::Viewer::Background);
        program.BackgroundFrames = frames;
        if (chosen)
            program.BackgroundSpeed = bg::pictureSpeedText(backgroundPanel->ComboBox2->ItemIndex());
    } else {
        panels.screen->areaView()->setPicture(QImage());
    }
    program.BackgroundFile = stored;
    showWorkImageOnScreen();
}

// The video road: the background viewer opens the file; its first frame
// becomes the frame file numbered after the last. False when it cannot open.
bool BackgroundPanel::renderVideoFile(TjiemuProp& program, const std::string& stored, bool chosen)
{
    backgroundPanel->TrackBar2->setVisible(true);
    backgroundPanel->GroupBox20->setVisible(true);
    if (!panels.media->OpenMovieInViewer(MediaPanel::Viewer::Background, stored))
        return false;
    const int max = backgroundPanel->TrackBar2->Max();
    program.BackgroundFrames = max;
    if (chosen)
        if (const auto speed = bg::videoSpeedText(backgroundPanel->Edit71->Text()))
            program.BackgroundSpeed = *speed;
    fitWorkImage();
    panels.screen->areaView()->setPicture(QImage());
    if (max > 0) {
        // Frames of an earlier background file never stay beside this one.
        const fs::path folder = qm::paths::bmpWorkDir();
        std::string error;
        if (!qm::media::removeFrameFiles(folder, frameRule(), &error))
            throw std::runtime_error(error);
        const std::string name = frameRule().name(max - 1);
        if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), panels.media->framePicture()->Picture(), &error))
            throw std::runtime_error(error);
        loadFrameIntoWorkImage(qm::workbmp::inWorkDir(name));
    }
    program.BackgroundFile = stored;
    showWorkImageOnScreen();
    return true;
}

// The two roads of a background file; the play button shows with the track
// bar. False when the video road could not open the file (the record then
// keeps its file).
bool BackgroundPanel::renderBackgroundFile(TjiemuProp& program, const std::string& stored, bool chosen)
{
    host.curFileName() = stored;
    backgroundPanel->Edit17->setText(stored);
    const bool rendered = bg::isPictureFile(stored) ? (renderPictureFile(program, stored, chosen), true)
                                                    : renderVideoFile(program, stored, chosen);
    if (rendered)
        backgroundPanel->BitBtn2->setVisible(backgroundPanel->TrackBar2->Visible());
    return rendered;
}

// "无背景" and the patterns: no file and the style; false without a
// current program.
bool BackgroundPanel::choosePattern(int style)
{
    TjiemuProp* program = clockProgramOrNull();
    if (!program)
        return false;
    backgroundPanel->Edit17->setText({});
    program->BackgroundFile = placeholderFileName();
    program->BackgroundStyle = std::to_string(style);
    return true;
}

void BackgroundPanel::jmbj_jmbj()
{
    TjiemuProp* program = clockProgramOrNull();
    if (!program)
        return;
    if (noFile(program->BackgroundFile)) {
        backgroundPanel->Edit17->setText({});
        for (QWidget* w : {static_cast<QWidget*>(backgroundPanel->GroupBox20), static_cast<QWidget*>(backgroundPanel->GroupBox21),
                           static_cast<QWidget*>(backgroundPanel->BitBtn2), static_cast<QWidget*>(backgroundPanel->TrackBar2)})
            w->setVisible(false);
        // A style that names no pattern (no pattern, a file type code kept
        // with no file, a damaged text) draws nothing on black.
        if (const auto n = bg::patternNumber(program->BackgroundStyle))
            panels.screen->backgroundPattern()->setPicture(ImageList7.image(*n - 1));
        else
            panels.screen->backgroundPattern()->newBitmap(bg::kPatternSide, bg::kPatternSide, 0);
        // A copy: the colour step stores its word into the same field.
        const std::string colour = program->BackgroundColor;
        panels.borders->jmbj_yanse(colour);
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(backgroundPanel->GroupBox20), static_cast<QWidget*>(backgroundPanel->GroupBox21),
                       static_cast<QWidget*>(backgroundPanel->BitBtn2), static_cast<QWidget*>(backgroundPanel->TrackBar2)})
        w->setVisible(true);
    backgroundPanel->Edit17->setText(program->BackgroundFile);
    program->BackgroundStyle = bg::fileTypeCode(program->BackgroundFile);
    jmbj_wenjian();
}

void BackgroundPanel::jmbj_wenjian()
{
    startFileView();
    TjiemuProp* program = clockProgramOrNull();
    if (!program || program->BackgroundFile.empty())
        return;
    const std::string stored = program->BackgroundFile;
    renderBackgroundFile(*program, stored, false);
}

void BackgroundPanel::SpeedButton6Click(qm::Sender)
{
    startFileView();
    TjiemuProp* program = clockProgramOrNull();
    if (!program)
        return;
    qm::FileDialogRequest open;
    open.kind = qm::FileDialogKind::Open;
    open.title = "Open GIF file";
    open.filter = OpenDialog4Filter.empty() ? std::string(kBackgroundFilter) : OpenDialog4Filter;
    open.fileMustExist = true;
    if (!backgroundPanel->Edit17->Text().empty() && !noFile(program->BackgroundFile)) {
        host.curFileName() = program->BackgroundFile;
        open.fileName = qm::paths::fromStored(program->BackgroundFile).string();
        open.filterIndex = bg::backgroundFilterIndex(program->BackgroundFile);
    }
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    if (!chosen)
        return;
    const std::optional<std::string> name = qm::paths::toStored(chosen->path);
    if (!name) {
        qm::errorBox(qm::paths::unstorableNameMessage(chosen->path));
        return;
    }
    const std::string& stored = *name;
    if (qm::refusedAsNoFile(chosen->path, stored))
        return;
    // The type code follows the file the record keeps, so the record never
    // pairs a file with another kind's code: a video that cannot be opened
    // leaves both as they were.
    const std::string keptStyle = program->BackgroundStyle;
    program->BackgroundStyle = bg::fileTypeCode(stored);
    backgroundPanel->TrackBar2->setVisible(true);
    if (!renderBackgroundFile(*program, stored, true))
        program->BackgroundStyle = keptStyle;
}

void BackgroundPanel::TBXItem224Click(qm::Sender sender)
{
    host.viewerPlayer(false)->setEnabled(false);
    host.viewerPlayer(true)->setEnabled(false);
    host.ShowPanel(0);
    SpeedButton6Click(sender);
}

void BackgroundPanel::TBXItem223Click(qm::Sender)
{
    if (choosePattern(0))
        jmbj_jmbj();
}

void BackgroundPanel::TBXToolPalette7CellClick(qm::Sender, int, int row)
{
    if (row < 0 || row >= bg::kPatternCount)
        return;
    if (choosePattern(row + 1))
        jmbj_jmbj();
}

void BackgroundPanel::TBXColorPalette20CellClick(qm::Sender, int column, int row)
{
    panels.borders->TBXColorPaletteCellClick(kClockBackgroundPalette, column, row);
}

void BackgroundPanel::ComboBox2Change(qm::Sender)
{
    if (EditMode != kProgrammode)
        if (TjiemuProp* program = clockProgramOrNull())
            program->BackgroundSpeed = bg::listSpeedText(backgroundPanel->ComboBox2->ItemIndex());
    backgroundPanel->Edit71->setText("8");
    docks->RzCheckTree1->setFocus();
}

void BackgroundPanel::mainImageClick(qm::Sender)
{
    host.ShowPanel(0);
    jmbj_jmbj();
    panels.media->stopAnimationPlayer();
    panels.screen->areaView()->setWidth(panels.screen->screenPicture()->Width());
    panels.screen->areaView()->setHeight(panels.screen->screenPicture()->Height());
    panels.screen->areaViewPanel()->setWidth(panels.screen->areaView()->Width());
    panels.screen->areaViewPanel()->setHeight(panels.screen->areaView()->Height());
}

void BackgroundPanel::SpeedButton7Click(qm::Sender)
{
    TjiemuProp* program = clockProgramOrNull();
    if (!program)
        return;
    qm::FileDialogRequest open;
    open.kind = qm::FileDialogKind::Open;
    open.title = "Open Sound file";
    open.filter = kSoundFilter;
    open.fileMustExist = true;
    if (!backgroundPanel->Edit9->Text().empty() && !noFile(program->SoundFile)) {
        open.fileName = qm::paths::fromStored(program->SoundFile).string();
        open.filterIndex = bg::soundFilterIndex(program->SoundFile);
    }
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    if (!chosen)
        return;
    const std::optional<std::string> stored = qm::paths::toStored(chosen->path);
    if (!stored) {
        qm::errorBox(qm::paths::unstorableNameMessage(chosen->path));
        return;
    }
    if (qm::refusedAsNoFile(chosen->path, *stored))
        return;
    backgroundPanel->Edit9->setText(*stored);
    program->SoundFile = *stored;
}

void BackgroundPanel::Edit10Change(qm::Sender)
{
    if (TjiemuProp* program = clockProgramOrNull())
        program->DisplayName = backgroundPanel->Edit10->Text();
}

void BackgroundPanel::connect()
{
    // The pattern list and its palette, in front of "背景文件".
    for (const QImage& pattern : bg::patternPictures())
        ImageList7.add(pattern);
    panels.screen->backgroundPattern()->resize(bg::kPatternSide, bg::kPatternSide);
    std::vector<QImage> cells;
    for (int i = 0; i < ImageList7.Count(); ++i)
        cells.push_back(ImageList7.image(i));
    TBXToolPalette7 = new qm::TToolPalette("TBXToolPalette7", cells, QSize(16, 16));
    QMenu* menu = menus->TBXSubmenuItem67->menu();
    QAction* fileItem = menu->actions().isEmpty() ? nullptr : menu->actions().front();
    qm::addToMenu(menu, TBXToolPalette7);
    if (fileItem) {
        QAction* holder = menu->actions().back();
        menu->removeAction(holder);
        menu->insertAction(fileItem, holder);
    }
    qm::TToolPalette* patterns = TBXToolPalette7;
    patterns->OnCellClick = [this, patterns](int column, int row) {
        TBXToolPalette7CellClick(qm::Sender::of(static_cast<qm::Component&>(*patterns)), column, row);
    };

    // The "高级" palette of the colour submenu: a cell click runs the colour
    // step once through TBXSubmenuItem66.
    panels.borders->attachColourPalette(kClockBackgroundPalette, menus->TBXSubmenuItem69, menus->TBXSubmenuItem66,
                             [this](qm::Sender s) { panels.borders->TBXItem240Click(s); });
    if (qm::TColorPalette* palette = paletteOf(menus->TBXSubmenuItem66)) {
        palette->OnCellClick = [this, palette](int column, int row) {
            TBXColorPalette20CellClick(qm::Sender::of(static_cast<qm::Component&>(*palette)), column, row);
        };
        palette->OnChange = nullptr;
    }

    // The speed list of the background group, on its third item.
    backgroundPanel->ComboBox2->setItems(CB_Shudu_items());
    backgroundPanel->ComboBox2->setItemIndex(2);

    menus->TBXItem223->OnClick = [this](qm::Sender s) { TBXItem223Click(s); };
    menus->TBXItem224->OnClick = [this](qm::Sender s) { TBXItem224Click(s); };
    backgroundPanel->SpeedButton6->OnClick = [this](qm::Sender s) { SpeedButton6Click(s); };
    backgroundPanel->SpeedButton7->OnClick = [this](qm::Sender s) { SpeedButton7Click(s); };
    backgroundPanel->ComboBox2->OnChange = [this](qm::Sender s) { ComboBox2Change(s); };
    backgroundPanel->Edit10->OnChange = [this](qm::Sender s) { Edit10Change(s); };

    // A click on the screen picture: a left press and release on it, seen
    // before the panel's own release handling.
    auto pressed = std::make_shared<bool>(false);
    const qm::TMouseEvent down = panels.screen->screenPicture()->OnMouseDown;
    const qm::TMouseEvent up = panels.screen->screenPicture()->OnMouseUp;
    panels.screen->screenPicture()->OnMouseDown = [down, pressed](qm::Sender s, qm::MouseButton b, qm::ShiftState sh, int x, int y) {
        *pressed = b == qm::MouseButton::Left;
        if (down)
            down(s, b, sh, x, y);
    };
    panels.screen->screenPicture()->OnMouseUp = [this, up, pressed](qm::Sender s, qm::MouseButton b, qm::ShiftState sh, int x, int y) {
        const bool click = *pressed && b == qm::MouseButton::Left && panels.screen->screenPicture()->rect().contains(x, y);
        *pressed = false;
        if (click)
            mainImageClick(qm::Sender::of(static_cast<qm::Component&>(*panels.screen->screenPicture())));
        if (up)
            up(s, b, sh, x, y);
    };
}

// ---------------------------------------------------------------------------
// The program panel's background and sound controls and the background menu's items.

void BackgroundPanel::build()
{
    BackgroundParts& p = *backgroundPanel;
    qm::TGroupBox* background = panels.properties->backgroundGroup();
    qm::TGroupBox* sound = panels.properties->soundGroup();
    p.Edit17 = new qm::TEdit("Edit17", background);
    p.BitBtn2 = new qm::TButton("BitBtn2", background);
    p.BitBtn2->setCaption(G("播放"));
    p.Edit10 = new qm::TEdit("Edit10", panels.properties->nameGroup());
    p.Edit9 = new qm::TEdit("Edit9", sound);
    const auto readOnly = [](qm::TEdit* edit) {
        edit->setReadOnly(true);
        return edit;
    };
    readOnly(p.Edit17);
    p.SpeedButton6 = new qm::TButton("SpeedButton6", background);
    p.SpeedButton6->setCaption(G("..."));
    p.TrackBar2 = new qm::TTrackBar("TrackBar2", background);
    p.TrackBar2->setOrientation(Qt::Vertical);
    p.TrackBar2->setVisible(false);
    p.BitBtn2->setVisible(false);
    p.GroupBox20 = new qm::TGroupBox("GroupBox20", background);
    p.GroupBox20->setCaption(G("视频信息"));
    p.GroupBox20->setVisible(false);
    p.Edit41 = readOnly(new qm::TEdit("Edit41", p.GroupBox20));
    p.Edit21 = readOnly(new qm::TEdit("Edit21", p.GroupBox20));
    p.Edit61 = readOnly(new qm::TEdit("Edit61", p.GroupBox20));
    p.Edit51 = readOnly(new qm::TEdit("Edit51", p.GroupBox20));
    p.Edit31 = readOnly(new qm::TEdit("Edit31", p.GroupBox20));
    p.Edit71 = readOnly(new qm::TEdit("Edit71", p.GroupBox20));
    p.Edit81 = readOnly(new qm::TEdit("Edit81", p.GroupBox20));
    p.GroupBox21 = new qm::TGroupBox("GroupBox21", background);
    p.GroupBox21->setCaption(G("GIF动画"));
    p.GroupBox21->setVisible(false);
    p.Edit16 = readOnly(new qm::TEdit("Edit16", p.GroupBox21));
    p.SpinEdit2 = new qm::TSpinEdit("SpinEdit2", p.GroupBox21);
    p.SpinEdit2->setMinValue(1);
    p.SpinEdit2->setMaxValue(1);
    p.ComboBox2 = new qm::TComboBox("ComboBox2", p.GroupBox21);
    p.CheckBox12 = new qm::TCheckBox("CheckBox12", p.GroupBox21);
    p.CheckBox12->setCaption(G("保持原图尺寸"));
    p.SpeedButton7 = new qm::TButton("SpeedButton7", sound);
    p.SpeedButton7->setCaption(G("..."));
    readOnly(p.Edit9);

    // The media panel's viewers run the background viewer on these.
    panels.media->setBackgroundViewer({p.TrackBar2, p.BitBtn2, p.Edit17, p.Edit41, p.Edit21, p.Edit61, p.Edit51, p.Edit31,
                                       p.Edit71, p.Edit81, p.CheckBox12});

    // The "节目背景" menu's "无背景" and its "背景" submenu with "背景文件" (the
    // menu's palettes are added where their handlers are).
    QWidget* window = host.windowWidget();
    menus->TBXItem223 = new qm::TTBXItem("TBXItem223", G("无背景"), window);
    menus->TBXSubmenuItem67 = new qm::TTBXSubmenuItem("TBXSubmenuItem67", G("背景"), window);
    menus->TBXItem224 = new qm::TTBXItem("TBXItem224", G("背景文件"), window);
}

void BackgroundPanel::arrange()
{
    using qm::window::layout::Rows;
    BackgroundParts& p = *backgroundPanel;
    qm::TGroupBox* background = panels.properties->backgroundGroup();
    qm::window::layout::narrowNumbers(background);
    {
        Rows video(p.GroupBox20);
        qm::window::layout::videoInfoRows(video, {p.Edit41, p.Edit21, p.Edit61, p.Edit51, p.Edit31, p.Edit71, p.Edit81});
    }
    Rows(p.GroupBox21)
        .row("总帧数", {p.Edit16})
        .row("查看帧", {p.SpinEdit2})
        .row("动画速度", {p.ComboBox2})
        .row(static_cast<QWidget*>(nullptr), {p.CheckBox12});
    Rows(background)
        .row(static_cast<QWidget*>(nullptr), {p.Edit17, p.SpeedButton6})
        .row(static_cast<QWidget*>(nullptr), {p.TrackBar2, p.BitBtn2})
        .span(p.GroupBox20)
        .span(p.GroupBox21);
    // The name group: the display name; the sound group: the sound file and its button.
    (new QHBoxLayout(panels.properties->nameGroup()))->addWidget(p.Edit10);
    auto* sound = new QHBoxLayout(panels.properties->soundGroup());
    sound->addWidget(p.Edit9);
    sound->addWidget(p.SpeedButton7);
}
