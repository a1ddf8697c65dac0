// The program background and sound: the "节目背景" menu's pattern, file and
// "无背景" entries, the program panel's background group (file button,
// speed list), the screen picture's click, the sound file and the display
// name. A background is either a built-in pattern tiled in its colour over
// the screen picture (the colour step of the border menus, window/canvas/border_menus.cpp, draws it and
// the strip the generators read) or a file whose frames go to the work
// folder and whose last (or first video) frame the screen picture shows.

#include "window/clockmedia/background_panel.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/media_panel.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/panel_layout.h"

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
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/colour_palette.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/timers.h"
#include "platform/work_bitmaps.h"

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

// The first steps of a background file's render and of its choice.
void startFileView(MainFormParts& f)
{
    InteractiveView = 1;
    f.programPanel->TrackBar2->setVisible(false);
    f.programPanel->GroupBox20->setVisible(false);
    f.programPanel->GroupBox21->setVisible(false);
    f.mediaPanels->PImage->setAutoSize(false);
    f.mediaPanels->PImage->setStretch(false);
}

// Image1 as large as the screen picture, stretching, and the area view with it.
void fitWorkImage(MainFormParts& f)
{
    f.screenPanel->Image1->setAutoSize(false);
    f.screenPanel->Image1->setWidth(f.screenPanel->mainImage->Width());
    f.screenPanel->Image1->setHeight(f.screenPanel->mainImage->Height());
    f.screenPanel->Image1->setStretch(true);
}

// Image1 takes the frame file, stretched to the screen picture's size.
void loadFrameIntoWorkImage(MainFormParts& f, const fs::path& frame)
{
    std::string error;
    const QImage picture = qm::bmp::read(qm::paths::findCaseInsensitive(frame), &error);
    if (picture.isNull())
        throw std::runtime_error(error);
    f.screenPanel->Image1->setPicture(qm::media::stretchTo(picture, f.screenPanel->mainImage->size()));
}

// The screen picture shows a JPEG copy (quality 100) of Image1's picture.
// Without one (a file that gave no frame) it is black rather than whatever
// the work image last held for another area.
void showWorkImageOnScreen(MainFormParts& f)
{
    const QImage& picture = f.screenPanel->Image1->Picture();
    if (picture.isNull()) {
        f.screenPanel->mainImage->newBitmap(f.screenPanel->mainImage->Width(), f.screenPanel->mainImage->Height(), 0);
        return;
    }
    std::string bytes, error;
    if (!qm::jpeg::encode(picture, 100, &bytes, &error))
        throw std::runtime_error(error);
    const QImage copy = qm::jpeg::decode(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, &error);
    if (copy.isNull())
        throw std::runtime_error(error);
    f.screenPanel->mainImage->setPicture(copy);
}

void setTrackBarSteps(qm::TTrackBar* bar, int max)
{
    bar->setMax(max);
    bar->setTickInterval(1);
    bar->setPageStep(2);
    bar->setPosition(0);
    bar->setEnabled(true);
}

// The picture road: frame files of a picture or GIF. chosen: the file was
// picked in the dialog just now (the speed follows the speed list).
void renderPictureFile(WindowHost& host, TjiemuProp& program, const std::string& stored, bool chosen)
{
    MainFormParts& f = host.parts();
    f.programPanel->GroupBox21->setVisible(true);
    f.programPanel->TrackBar2->setVisible(true);
    f.mediaPanels->Panel2->setVisible(true);
    f.mediaPanels->AviView->setVisible(false);

    const std::int32_t frames = f.panels.media->splitPictureFrames(stored, frameRule(), qm::media::splitModeFor(InteractiveView));
    f.programPanel->Edit16->setText(std::to_string(frames));
    f.programPanel->Edit71->setText("8");
    if (frames < 2) {
        f.programPanel->TrackBar2->setVisible(false);
        f.programPanel->GroupBox20->setVisible(false);
        f.programPanel->GroupBox21->setVisible(false);
    }

    fitWorkImage(f);
    host.fitAreaView(f.screenPanel->Image1->Width(), f.screenPanel->Image1->Height());
    if (frames > 0) {
        const fs::path last = qm::workbmp::inWorkDir(frameRule().name(frames - 1));
        std::string error;
        const QImage picture = qm::bmp::read(qm::paths::findCaseInsensitive(last), &error);
        if (picture.isNull())
            throw std::runtime_error(error);
        f.mediaPanels->PImage->setPicture(picture);
        f.screenPanel->Image1->setPicture(qm::media::stretchTo(picture, f.screenPanel->mainImage->size()));
        f.programPanel->SpinEdit2->setMaxValue(frames);
        setTrackBarSteps(f.programPanel->TrackBar2, frames);
        f.panels.media->VideoFrameCount = frames;
        f.panels.media->UpdateMovieTrackBar(MediaPanel::Viewer::Background);
        program.BackgroundFrames = frames;
        if (chosen)
            program.BackgroundSpeed = bg::pictureSpeedText(f.programPanel->ComboBox2->ItemIndex());
    } else {
        f.screenPanel->Image1->setPicture(QImage());
    }
    program.BackgroundFile = stored;
    showWorkImageOnScreen(f);
}

// The video road: the background viewer opens the file; its first frame
// becomes the frame file numbered after the last. False when it cannot open.
bool renderVideoFile(WindowHost& host, TjiemuProp& program, const std::string& stored, bool chosen)
{
    MainFormParts& f = host.parts();
    f.programPanel->TrackBar2->setVisible(true);
    f.programPanel->GroupBox20->setVisible(true);
    if (!f.panels.media->OpenMovieInViewer(MediaPanel::Viewer::Background, stored))
        return false;
    const int max = f.programPanel->TrackBar2->Max();
    program.BackgroundFrames = max;
    if (chosen)
        if (const auto speed = bg::videoSpeedText(f.programPanel->Edit71->Text()))
            program.BackgroundSpeed = *speed;
    fitWorkImage(f);
    f.screenPanel->Image1->setPicture(QImage());
    if (max > 0) {
        // Frames of an earlier background file never stay beside this one.
        const fs::path folder = qm::paths::bmpWorkDir();
        std::string error;
        if (!qm::media::removeFrameFiles(folder, frameRule(), &error))
            throw std::runtime_error(error);
        const std::string name = frameRule().name(max - 1);
        if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), f.mediaPanels->PImage->Picture(), &error))
            throw std::runtime_error(error);
        loadFrameIntoWorkImage(f, qm::workbmp::inWorkDir(name));
    }
    program.BackgroundFile = stored;
    showWorkImageOnScreen(f);
    return true;
}

// The two roads of a background file; the play button shows with the track
// bar. False when the video road could not open the file (the record then
// keeps its file).
bool renderBackgroundFile(WindowHost& host, TjiemuProp& program, const std::string& stored, bool chosen)
{
    MainFormParts& f = host.parts();
    host.curFileName() = stored;
    f.programPanel->Edit17->setText(stored);
    const bool rendered = bg::isPictureFile(stored) ? (renderPictureFile(host, program, stored, chosen), true)
                                                    : renderVideoFile(host, program, stored, chosen);
    if (rendered)
        f.programPanel->BitBtn2->setVisible(f.programPanel->TrackBar2->Visible());
    return rendered;
}

// "无背景" and the patterns: no file and the style; false without a
// current program.
bool choosePattern(MainFormParts& f, int style)
{
    TjiemuProp* program = clockProgramOrNull();
    if (!program)
        return false;
    f.programPanel->Edit17->setText({});
    program->BackgroundFile = placeholderFileName();
    program->BackgroundStyle = std::to_string(style);
    return true;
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

void BackgroundPanel::jmbj_jmbj()
{
    TjiemuProp* program = clockProgramOrNull();
    if (!program)
        return;
    if (noFile(program->BackgroundFile)) {
        programPanel->Edit17->setText({});
        for (QWidget* w : {static_cast<QWidget*>(programPanel->GroupBox20), static_cast<QWidget*>(programPanel->GroupBox21),
                           static_cast<QWidget*>(programPanel->BitBtn2), static_cast<QWidget*>(programPanel->TrackBar2)})
            w->setVisible(false);
        // A style that names no pattern (no pattern, a file type code kept
        // with no file, a damaged text) draws nothing on black.
        if (const auto n = bg::patternNumber(program->BackgroundStyle))
            screenPanel->jmbj_Image->setPicture(ImageList7.image(*n - 1));
        else
            screenPanel->jmbj_Image->newBitmap(bg::kPatternSide, bg::kPatternSide, 0);
        // A copy: the colour step stores its word into the same field.
        const std::string colour = program->BackgroundColor;
        host.jmbj_yanse(colour);
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(programPanel->GroupBox20), static_cast<QWidget*>(programPanel->GroupBox21),
                       static_cast<QWidget*>(programPanel->BitBtn2), static_cast<QWidget*>(programPanel->TrackBar2)})
        w->setVisible(true);
    programPanel->Edit17->setText(program->BackgroundFile);
    program->BackgroundStyle = bg::fileTypeCode(program->BackgroundFile);
    jmbj_wenjian();
}

void BackgroundPanel::jmbj_wenjian()
{
    startFileView(host.parts());
    TjiemuProp* program = clockProgramOrNull();
    if (!program || program->BackgroundFile.empty())
        return;
    const std::string stored = program->BackgroundFile;
    renderBackgroundFile(host, *program, stored, false);
}

void BackgroundPanel::SpeedButton6Click(qm::Sender)
{
    startFileView(host.parts());
    TjiemuProp* program = clockProgramOrNull();
    if (!program)
        return;
    qm::FileDialogRequest open;
    open.kind = qm::FileDialogKind::Open;
    open.title = "Open GIF file";
    open.filter = OpenDialog4Filter.empty() ? std::string(kBackgroundFilter) : OpenDialog4Filter;
    open.fileMustExist = true;
    if (!programPanel->Edit17->Text().empty() && !noFile(program->BackgroundFile)) {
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
    // The type code follows the file the record keeps, so the record never
    // pairs a file with another kind's code: a video that cannot be opened
    // leaves both as they were.
    const std::string keptStyle = program->BackgroundStyle;
    program->BackgroundStyle = bg::fileTypeCode(stored);
    programPanel->TrackBar2->setVisible(true);
    if (!renderBackgroundFile(host, *program, stored, true))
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
    if (choosePattern(host.parts(), 0))
        jmbj_jmbj();
}

void BackgroundPanel::TBXToolPalette7CellClick(qm::Sender, int, int row)
{
    if (row < 0 || row >= bg::kPatternCount)
        return;
    if (choosePattern(host.parts(), row + 1))
        jmbj_jmbj();
}

void BackgroundPanel::TBXColorPalette20CellClick(qm::Sender, int column, int row)
{
    host.TBXColorPaletteCellClick(kClockBackgroundPalette, column, row);
}

void BackgroundPanel::ComboBox2Change(qm::Sender)
{
    if (EditMode != kProgrammode)
        if (TjiemuProp* program = clockProgramOrNull())
            program->BackgroundSpeed = bg::listSpeedText(programPanel->ComboBox2->ItemIndex());
    programPanel->Edit71->setText("8");
    docks->RzCheckTree1->setFocus();
}

void BackgroundPanel::mainImageClick(qm::Sender)
{
    host.ShowPanel(0);
    jmbj_jmbj();
    mediaPanels->BitBtn3->setCaption(G("播放"));
    host.viewerPlayer(false)->setEnabled(false);
    screenPanel->Image1->setWidth(screenPanel->mainImage->Width());
    screenPanel->Image1->setHeight(screenPanel->mainImage->Height());
    screenPanel->Panel7->setWidth(screenPanel->Image1->Width());
    screenPanel->Panel7->setHeight(screenPanel->Image1->Height());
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
    if (!programPanel->Edit9->Text().empty() && !noFile(program->SoundFile)) {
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
    programPanel->Edit9->setText(*stored);
    program->SoundFile = *stored;
}

void BackgroundPanel::Edit10Change(qm::Sender)
{
    if (TjiemuProp* program = clockProgramOrNull())
        program->DisplayName = programPanel->Edit10->Text();
}

void BackgroundPanel::connect()
{
    // The pattern list and its palette, in front of "背景文件".
    for (const QImage& pattern : bg::patternPictures())
        ImageList7.add(pattern);
    screenPanel->jmbj_Image->resize(bg::kPatternSide, bg::kPatternSide);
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
    host.attachColourPalette(kClockBackgroundPalette, menus->TBXSubmenuItem69, menus->TBXSubmenuItem66,
                             [this](qm::Sender s) { host.TBXItem240Click(s); });
    if (qm::TColorPalette* palette = paletteOf(menus->TBXSubmenuItem66)) {
        palette->OnCellClick = [this, palette](int column, int row) {
            TBXColorPalette20CellClick(qm::Sender::of(static_cast<qm::Component&>(*palette)), column, row);
        };
        palette->OnChange = nullptr;
    }

    // The speed list of the background group, on its third item.
    programPanel->ComboBox2->setItems(CB_Shudu_items());
    programPanel->ComboBox2->setItemIndex(2);

    menus->TBXItem223->OnClick = [this](qm::Sender s) { TBXItem223Click(s); };
    menus->TBXItem224->OnClick = [this](qm::Sender s) { TBXItem224Click(s); };
    programPanel->SpeedButton6->OnClick = [this](qm::Sender s) { SpeedButton6Click(s); };
    programPanel->SpeedButton7->OnClick = [this](qm::Sender s) { SpeedButton7Click(s); };
    programPanel->ComboBox2->OnChange = [this](qm::Sender s) { ComboBox2Change(s); };
    programPanel->Edit10->OnChange = [this](qm::Sender s) { Edit10Change(s); };

    // A click on the screen picture: a left press and release on it, seen
    // before the panel's own release handling.
    auto pressed = std::make_shared<bool>(false);
    const qm::TMouseEvent down = screenPanel->mainImage->OnMouseDown;
    const qm::TMouseEvent up = screenPanel->mainImage->OnMouseUp;
    screenPanel->mainImage->OnMouseDown = [down, pressed](qm::Sender s, qm::MouseButton b, qm::ShiftState sh, int x, int y) {
        *pressed = b == qm::MouseButton::Left;
        if (down)
            down(s, b, sh, x, y);
    };
    screenPanel->mainImage->OnMouseUp = [this, up, pressed](qm::Sender s, qm::MouseButton b, qm::ShiftState sh, int x, int y) {
        const bool click = *pressed && b == qm::MouseButton::Left && screenPanel->mainImage->rect().contains(x, y);
        *pressed = false;
        if (click)
            mainImageClick(qm::Sender::of(static_cast<qm::Component&>(*screenPanel->mainImage)));
        if (up)
            up(s, b, sh, x, y);
    };
}

// ---------------------------------------------------------------------------
// The program panel's background and sound controls and the background menu's items.

void BackgroundPanel::build()
{
    ProgramPanelParts& p = *programPanel;
    const auto readOnly = [](qm::TEdit* edit) {
        edit->setReadOnly(true);
        return edit;
    };
    readOnly(p.Edit17);
    p.SpeedButton6 = new qm::TButton("SpeedButton6", p.GroupBox22);
    p.SpeedButton6->setCaption(G("..."));
    p.TrackBar2 = new qm::TTrackBar("TrackBar2", p.GroupBox22);
    p.TrackBar2->setOrientation(Qt::Vertical);
    p.TrackBar2->setVisible(false);
    p.BitBtn2->setVisible(false);
    p.GroupBox20 = new qm::TGroupBox("GroupBox20", p.GroupBox22);
    p.GroupBox20->setCaption(G("视频信息"));
    p.GroupBox20->setVisible(false);
    p.Edit41 = readOnly(new qm::TEdit("Edit41", p.GroupBox20));
    p.Edit21 = readOnly(new qm::TEdit("Edit21", p.GroupBox20));
    p.Edit61 = readOnly(new qm::TEdit("Edit61", p.GroupBox20));
    p.Edit51 = readOnly(new qm::TEdit("Edit51", p.GroupBox20));
    p.Edit31 = readOnly(new qm::TEdit("Edit31", p.GroupBox20));
    p.Edit71 = readOnly(new qm::TEdit("Edit71", p.GroupBox20));
    p.Edit81 = readOnly(new qm::TEdit("Edit81", p.GroupBox20));
    p.GroupBox21 = new qm::TGroupBox("GroupBox21", p.GroupBox22);
    p.GroupBox21->setCaption(G("GIF动画"));
    p.GroupBox21->setVisible(false);
    p.Edit16 = readOnly(new qm::TEdit("Edit16", p.GroupBox21));
    p.SpinEdit2 = new qm::TSpinEdit("SpinEdit2", p.GroupBox21);
    p.SpinEdit2->setMinValue(1);
    p.SpinEdit2->setMaxValue(1);
    p.ComboBox2 = new qm::TComboBox("ComboBox2", p.GroupBox21);
    p.CheckBox12 = new qm::TCheckBox("CheckBox12", p.GroupBox21);
    p.CheckBox12->setCaption(G("保持原图尺寸"));
    p.SpeedButton7 = new qm::TButton("SpeedButton7", p.GroupBox23);
    p.SpeedButton7->setCaption(G("..."));
    readOnly(p.Edit9);

    // The "节目背景" menu's "无背景" and its "背景" submenu with "背景文件" (the
    // menu's palettes are added where their handlers are).
    QWidget* window = host.windowWidget();
    menus->TBXItem223 = new qm::TTBXItem("TBXItem223", G("无背景"), window);
    menus->TBXSubmenuItem67 = new qm::TTBXSubmenuItem("TBXSubmenuItem67", G("背景"), window);
    menus->TBXItem224 = new qm::TTBXItem("TBXItem224", G("背景文件"), window);
}

void BackgroundPanel::arrange()
{
    using qm::layout::Rows;
    ProgramPanelParts& p = *programPanel;
    qm::layout::narrowNumbers(p.GroupBox22);
    {
        Rows video(p.GroupBox20);
        qm::layout::videoInfoRows(video, {p.Edit41, p.Edit21, p.Edit61, p.Edit51, p.Edit31, p.Edit71, p.Edit81});
    }
    Rows(p.GroupBox21)
        .row("总帧数", {p.Edit16})
        .row("查看帧", {p.SpinEdit2})
        .row("动画速度", {p.ComboBox2})
        .row(static_cast<QWidget*>(nullptr), {p.CheckBox12});
    Rows(p.GroupBox22)
        .row(static_cast<QWidget*>(nullptr), {p.Edit17, p.SpeedButton6})
        .row(static_cast<QWidget*>(nullptr), {p.TrackBar2, p.BitBtn2})
        .span(p.GroupBox20)
        .span(p.GroupBox21);
    // The sound group: the sound file and its button.
    auto* sound = new QHBoxLayout(programPanel->GroupBox23);
    sound->addWidget(programPanel->Edit9);
    sound->addWidget(programPanel->SpeedButton7);
}
