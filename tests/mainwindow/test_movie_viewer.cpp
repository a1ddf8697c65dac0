// The frame viewers in a real window: videos opened into either viewer
// (labels, track bar, first frame), track-bar moves stepping or seeking the
// decoder, playing on the simulated clock, the enlarged frame, GIF frames
// chosen on the track bar, splitting through the window, and AVI2GIF.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "window/clockmedia/media_parts.h"
#include "clockmedia/movie_view.h"
#include "mainform_fixture.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/gif.h"
#include "platform/widgets/dispatch.h"
#include "platform/work_bitmaps.h"
#include "support/media_clips.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/background_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/media_panel.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"

namespace fs = std::filesystem;

namespace {

// A GIF whose frame i is filled with colours[i].
fs::path writeGif(const fs::path& path, const std::vector<QRgb>& colours, int w = 16, int h = 8)
{
    // The frames differ only in colour, so a test can tell which one it was given by reading a
    // single pixel.
    std::vector<qm::gif::Frame> frames;
    for (QRgb c : colours) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(c);
        frames.push_back({image, 10});
    }
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a path. After a failed write the path is still returned and
    // the test goes on.
    EXPECT_TRUE(qm::gif::write(path, frames, qm::gif::PaletteMode::Global, &error)) << error;
    return path;
}

// For an RGB32 image QImage::pixel gives an opaque alpha byte, 0xFFFF0000 for red. Masking it off
// lets the tests compare with plain literals such as 0xFF0000.
QRgb pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Gives every test the same ground: a window whose program 1 holds one borderless area of 64 x 32
// dots, with a cell in place as the current one. The sizes the tests expect all derive from these
// numbers, so changing them here changes the expectations below.
class FrameViewers : public qm::test::MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        TMAINForm& f = createWindow();
        CurScreenNo = 1;
        CurProgramNo = 1;
        CurAreaNo = 1;
        TjiemuProp& j = program();
        j.AreaCount = 1;
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 32;
        j.AreaBorderHeight[1] = 0;
        j.AreaBorderName[1] = SNoBorder;
        j.AreaPages[1] = 1;
        cell_ = new TCellBmp(&f, f.screenPanel->MainPanel);
        cell_->setObjectName("CellBmp2");
        CurCell = cell_;
        InteractiveView = 1;
        PnExporting = 0;
        BrowseMode = 0;
        // Forgets what was recorded while the window was built, so the tests that compare the
        // whole list of boxes or forms start from an empty one.
        dialogs.clear();
    }

    void TearDown() override
    {
        // The global is cleared before the base class tears down, so it does not go on naming this
        // test's cell afterwards.
        CurCell = nullptr;
        MainFormFixture::TearDown();
    }

    static TjiemuProp& program() { return ScreenProps[0].Programs[1]; }
    TMAINForm& f() { return form(); }
    // Returns a reference to the decoder's running counters. A test that measures the effect of
    // one move has to copy them first, or both sides of its subtraction would be the same object.
    const qm::video::Counters& counters() { return f().panels.media->mediaParts->decoder.counters(); }

    // The failure recorded here does not end the test, and the empty path is still returned. That
    // is why each caller asserts that the path is not empty before using it.
    fs::path clip(const qmtest::ClipRecipe& recipe)
    {
        const fs::path path = qmtest::makeClip(recipe);
        if (path.empty())
            ADD_FAILURE() << "ffmpeg could not make " << recipe.name;
        return path;
    }

    TCellBmp* cell_ = nullptr;
};

// The controls of one viewer, as the tests read them.
struct Controls {
    MediaPanel::Viewer viewer;
    qm::TTrackBar* track;
    // The table in bothViewers fills this struct by position, and these eight edits share one
    // type. A swapped pair would compile and only show as wrong labels, so both lists must keep
    // the same order.
    qm::TEdit *name, *duration, *frames, *size, *position, *current, *fps, *picture;
    qm::TButton* play;
    qm::TTimer* timer;
};

// Lets one test body run over both viewers. The pointers are the window's own controls and are
// good only while that window exists.
std::vector<Controls> bothViewers(TMAINForm& f)
{
    return {{MediaPanel::Viewer::Animation, f.mediaPanels->TrackBar1, f.mediaPanels->DH_E_WJM, f.mediaPanels->Edit4, f.mediaPanels->Edit2, f.mediaPanels->Edit6, f.mediaPanels->Edit5, f.mediaPanels->Edit3,
             f.mediaPanels->Edit7, f.mediaPanels->Edit8, f.mediaPanels->BitBtn3, f.Timer2},
            {MediaPanel::Viewer::Background, f.backgroundPanel->TrackBar2, f.backgroundPanel->Edit17, f.backgroundPanel->Edit41, f.backgroundPanel->Edit21, f.backgroundPanel->Edit61, f.backgroundPanel->Edit51, f.backgroundPanel->Edit31,
             f.backgroundPanel->Edit71, f.backgroundPanel->Edit81, f.backgroundPanel->BitBtn2, f.Timer3}};
}

} // namespace

// Both viewers go through the same OpenMovieInViewer and share one decoder, one FrameBitmap and
// one pair of duration and frame count, so the second pass also shows that opening replaces what
// the first viewer left.
TEST_F(FrameViewers, OpeningAVideoFillsTheViewerAndShowsTheFirstFrame)
{
    const fs::path path = clip({"two-seconds.mp4", 2, 25, "320x240", "mpeg4"});
    ASSERT_FALSE(path.empty());
    for (const Controls& c : bothViewers(f())) {
        SCOPED_TRACE(c.viewer == MediaPanel::Viewer::Animation ? "animation" : "background");
        ASSERT_TRUE(f().panels.media->OpenMovieInViewer(c.viewer, path.string()));
        EXPECT_EQ(c.name->Text(), path.string());
        EXPECT_EQ(c.duration->Text(), "00:00:02.000");
        EXPECT_EQ(c.fps->Text(), "25.00");
        EXPECT_EQ(c.picture->Text(), G("320×240"));
        // A clip of some kilobytes reads in hundredths of a megabyte, not as empty.
        const auto kb = static_cast<double>(fs::file_size(path)) / 1048576;
        ASSERT_LT(kb, 1.0);
        char size[32];
        // The value is in megabytes with a floor of 0.01: a file of 5000 bytes is about 0.0048 and
        // is expected to read "0.01MB" instead of "0.00MB".
        std::snprintf(size, sizeof size, "%.2fMB", std::max(kb, 0.01));
        EXPECT_EQ(c.size->Text(), size);
        EXPECT_EQ(c.frames->Text(), "50");
        EXPECT_TRUE(c.track->isEnabled());
        // The maximum is the frame count, not the last frame's index: 2 s at 25 frames a second
        // make 50 frames and the positions 0 to 50.
        EXPECT_EQ(c.track->Max(), 50);
        EXPECT_EQ(c.track->Position(), 0);
        // The duration is held in microseconds, so 2 s are 2000000.
        EXPECT_EQ(f().panels.media->VideoDuration, 2000000);
        EXPECT_EQ(f().panels.media->VideoFrameCount, 50);
        EXPECT_EQ(f().panels.media->FrameBitmap.size(), QSize(320, 240));
        EXPECT_EQ(f().mediaPanels->PImage->Picture().size(), QSize(320, 240));
        // Opening decodes exactly one frame. The background pass expects 1 as well, so the count
        // has to begin afresh with each opened file.
        EXPECT_EQ(counters().nextDecodes, 1);
    }
    // A second file replaces the first; one that cannot be opened leaves the
    // viewer empty and says so once.
    ASSERT_TRUE(f().panels.media->OpenMovieInViewer(MediaPanel::Viewer::Animation, path.string()));
    const fs::path bogus = root() / "not-a-video.avi";
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the viewer tries to open the file.
    std::ofstream(bogus) << "not a video";
    EXPECT_FALSE(f().panels.media->OpenMovieInViewer(MediaPanel::Viewer::Animation, bogus.string()));
    // Comparing the whole list also proves that none of the successful openings above raised a
    // box.
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{G("File error 01。 ") + bogus.string()});
    EXPECT_EQ(dialogs.lastBox()->request.kind, qm::BoxKind::Confirmation);
    EXPECT_EQ(dialogs.lastBox()->request.buttons, qm::BoxButtons::Ok);
    EXPECT_FALSE(f().mediaPanels->TrackBar1->isEnabled());
    EXPECT_EQ(f().panels.media->VideoDuration, 0);
    EXPECT_TRUE(f().panels.media->FrameBitmap.isNull());
}

// A step of one frame forwards or backwards must use the decoder's cheap sequential path, and only
// a larger jump may seek. The counters tell the two apart, which the picture alone could not.
TEST_F(FrameViewers, NeighbouringPositionsDecodeInSequenceOthersSeek)
{
    const fs::path path = clip({"two-seconds.mp4", 2, 25, "320x240", "mpeg4"});
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(f().panels.media->OpenMovieInViewer(MediaPanel::Viewer::Animation, path.string()));
    f().mediaPanels->TrackBar1->setPosition(5);
    EXPECT_EQ(f().panels.media->LastTrackPos, 5);
    EXPECT_EQ(f().mediaPanels->Edit3->Text(), "5");
    EXPECT_EQ(f().mediaPanels->Edit5->Text(), qm::MediaTimeToStr(f().panels.media->VideoPosition));
    // At 25 frames a second one position is 1000000 / 25 = 40000 microseconds, so position 5 lies
    // at 200000.
    EXPECT_EQ(f().panels.media->VideoPosition, 200000);

    struct Move {
        int to;
        int seeks, next, prev; // what the move adds to the decoder's counters (-1: any number)
    };
    // The moves build on each other, starting from position 5: 6 is one forward, 5 is one back, 9
    // jumps four ahead and 0 jumps nine back. After a seek the number of frames decoded to reach
    // the target is left open, hence the -1. Reordering the rows changes what each one should
    // cost.
    const Move moves[] = {{6, 0, 1, 0}, {5, 0, 0, 1}, {9, 1, -1, 0}, {0, 1, -1, 0}};
    for (const Move& m : moves) {
        SCOPED_TRACE("to " + std::to_string(m.to));
        // A copy by value, since counters() refers to numbers that the next line changes.
        const qm::video::Counters before = counters();
        f().mediaPanels->TrackBar1->setPosition(m.to);
        EXPECT_EQ(counters().seeks - before.seeks, m.seeks);
        if (m.next >= 0) {
            EXPECT_EQ(counters().nextDecodes - before.nextDecodes, m.next);
        }
        EXPECT_EQ(counters().prevDecodes - before.prevDecodes, m.prev);
        EXPECT_EQ(f().panels.media->VideoPosition, m.to * 40000);
        EXPECT_EQ(f().mediaPanels->Edit3->Text(), std::to_string(m.to));
        EXPECT_EQ(f().mediaPanels->TrackBar1->Position(), m.to);
    }
    // The frame reached the area's cell at the area's size.
    EXPECT_EQ(f().screenPanel->Image2->Picture().size(), QSize(64, 32));
    // SetUp made the cell and this test never touched its flag, so the 1 comes from the frames
    // delivered by the moves above.
    EXPECT_EQ(cell_->dataflag(), 1);
    EXPECT_EQ(cell_->Picture().kind(), TCellPicture::Kind::Jpeg);
    EXPECT_FALSE(f().panels.media->SeekBusy);
}

// A missing duration is not a failure to open: the first frame is still decoded and shown, but
// there is no time scale to move along, so the bar stays disabled and the duration label blank.
TEST_F(FrameViewers, AVideoWithoutADurationKeepsTheTrackBarDisabled)
{
    const fs::path path = clip({"no-duration.h263", 1, 10, "176x144", "h263"});
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(f().panels.media->OpenMovieInViewer(MediaPanel::Viewer::Animation, path.string()));
    EXPECT_FALSE(f().mediaPanels->TrackBar1->isEnabled());
    EXPECT_EQ(f().panels.media->VideoDuration, 0);
    EXPECT_EQ(f().mediaPanels->Edit4->Text(), "");
    EXPECT_EQ(f().panels.media->FrameBitmap.size(), QSize(176, 144));
    // Moves of a disabled track bar decode nothing.
    const qm::video::Counters before = counters();
    // Disabling a widget blocks the user's input, not calls made in code, so the position can
    // still change here. What must hold is that the change reaches no decoder.
    f().mediaPanels->TrackBar1->setPosition(3);
    EXPECT_EQ(counters().seeks, before.seeks);
    EXPECT_EQ(counters().nextDecodes, before.nextDecodes);
}

// Playing is driven by the viewer's timer: each tick moves the track bar one position, and the
// tick after the last position rewinds and stops. The simulated clock makes the ticks countable.
TEST_F(FrameViewers, PlayingRunsToTheEndAndStopsAtZero)
{
    const fs::path path = clip({"one-second.avi", 1, 10, "64x48", "mpeg4"});
    ASSERT_FALSE(path.empty());
    for (const Controls& c : bothViewers(f())) {
        SCOPED_TRACE(c.viewer == MediaPanel::Viewer::Animation ? "animation" : "background");
        ASSERT_TRUE(f().panels.media->OpenMovieInViewer(c.viewer, path.string()));
        ASSERT_EQ(c.track->Max(), 10);
        c.play->setCaption(G("播放"));
        // Moved off zero first, so that the 0 expected after the click shows that playing starts
        // from the beginning.
        c.track->setPosition(4);
        c.play->Click();
        EXPECT_EQ(c.track->Position(), 0);
        EXPECT_TRUE(c.timer->Enabled());
        // 1000 ms / 10 frames a second.
        EXPECT_EQ(c.timer->Interval(), 100);
        EXPECT_EQ(c.play->Caption(), G("停止"));
        // Ten ticks bring the bar exactly to its maximum of 10. Playing has not ended yet: the
        // last position keeps its full interval on show.
        clock.advance(100 * 10);
        EXPECT_EQ(c.track->Position(), 10);
        EXPECT_TRUE(c.timer->Enabled());
        // The eleventh tick finds the bar at its maximum, puts it back to 0, turns the timer off
        // and restores the play caption.
        clock.advance(100);
        EXPECT_EQ(c.track->Position(), 0);
        EXPECT_FALSE(c.timer->Enabled());
        EXPECT_EQ(c.play->Caption(), G("播放"));
        // Stopping also goes back to the start.
        c.play->Click();
        // Three ticks of 100 ms, so the next click meets a running timer in mid-clip and has to
        // act as a stop.
        clock.advance(300);
        EXPECT_EQ(c.track->Position(), 3);
        c.play->Click();
        EXPECT_FALSE(c.timer->Enabled());
        EXPECT_EQ(c.track->Position(), 0);
        EXPECT_EQ(c.play->Caption(), G("播放"));
    }
}

TEST_F(FrameViewers, ThePlayingFramesShowAtTheirSize)
{
    const fs::path path = clip({"one-second.avi", 1, 10, "64x48", "mpeg4"});
    ASSERT_FALSE(path.empty());
    // QWidget::isVisible is true only when the window and all parents are shown, so this test,
    // unlike most of the others, shows the window and picks the panel first.
    f().resize(1200, 900);
    f().show();
    f().ShowPanel(3);   // the animation panel
    ASSERT_TRUE(f().panels.media->OpenMovieInViewer(MediaPanel::Viewer::Animation, path.string()));
    f().mediaPanels->BitBtn3->setCaption(G("播放"));
    f().mediaPanels->BitBtn3->Click();
    clock.advance(300);
    // Lets pending resize and layout events be delivered before the sizes are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f().mediaPanels->PImage->isVisible());
    EXPECT_EQ(f().mediaPanels->PImage->size(), QSize(64, 48));
    // Both panels around the picture must be at least as high as the frame, or its lower part
    // would be cut off.
    EXPECT_GE(f().mediaPanels->PPanel->height(), 48);
    EXPECT_GE(f().mediaPanels->Panel2->height(), 48);
    EXPECT_EQ(f().mediaPanels->PImage->Picture().size(), QSize(64, 48));
    // The second click stops playing, so the timer is not left running when the test ends.
    f().mediaPanels->BitBtn3->Click();
}

// The rate is read from the text of the viewer's label. Empty, zero and unreadable text all have
// to fall back to 1000 / 8 = 125 ms, as none of them gives a usable interval.
TEST_F(FrameViewers, PlayingWithoutAUsableRateRunsAtEightFramesASecond)
{
    // Only the name is set and no video is opened: a name in the edit is enough for the button to
    // start the timer.
    f().mediaPanels->DH_E_WJM->setText("clip.avi");
    for (const char* rate : {"", "0.00", "abc"}) {
        f().mediaPanels->Edit7->setText(rate);
        // Each pass must begin with a stopped timer, or the click would stop the playing that the
        // previous pass began.
        f().Timer2->setEnabled(false);
        f().mediaPanels->BitBtn3->Click();
        EXPECT_EQ(f().Timer2->Interval(), 125) << '"' << rate << '"';
    }
    // Without a file the button does nothing.
    f().Timer2->setEnabled(false);
    f().mediaPanels->DH_E_WJM->setText("");
    f().mediaPanels->BitBtn3->Click();
    EXPECT_FALSE(f().Timer2->Enabled());
}

TEST_F(FrameViewers, TheTrackBarIsCappedAndItsLabelFollows)
{
    f().mediaPanels->TrackBar1->setEnabled(true);
    // The count is planted directly, which spares making a clip of 40000 frames.
    // UpdateMovieTrackBar works from this shared field, and both the maximum and the frame label
    // must show the capped 32767.
    f().panels.media->VideoFrameCount = 40000;
    f().panels.media->UpdateMovieTrackBar(MediaPanel::Viewer::Animation);
    EXPECT_EQ(f().mediaPanels->TrackBar1->Max(), 32767);
    EXPECT_EQ(f().mediaPanels->Edit2->Text(), "32767");
    EXPECT_TRUE(f().mediaPanels->TrackBar1->isEnabled());
    // A reset leaves the track bar disabled at 0, the frame empty, and
    // divides by nothing.
    f().mediaPanels->TrackBar1->setPosition(100);
    f().panels.media->ResetMovieView(MediaPanel::Viewer::Animation);
    EXPECT_FALSE(f().mediaPanels->TrackBar1->isEnabled());
    EXPECT_EQ(f().mediaPanels->TrackBar1->Position(), 0);
    EXPECT_EQ(f().panels.media->VideoFrameCount, 0);
    EXPECT_TRUE(f().panels.media->FrameBitmap.isNull());
    // FrameBitmap is null after the reset, but the picture on the panel is not: it is painted in
    // this colour.
    EXPECT_EQ(pixel(f().mediaPanels->PImage->Picture(), 0, 0), 0xA6CAF0u);
}

TEST_F(FrameViewers, TheEnlargedFrameShowsTheFrameAndClosesOnClickEnterOrEscape)
{
    // Nothing decoded: nothing opens.
    f().panels.media->PImageClick(qm::Sender{});
    EXPECT_TRUE(dialogs.forms().empty());

    const fs::path path = clip({"two-seconds.mp4", 2, 25, "320x240", "mpeg4"});
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(f().panels.media->OpenMovieInViewer(MediaPanel::Viewer::Animation, path.string()));
    // Position 25 at 25 frames a second is the one-second mark that the caption below must show.
    f().mediaPanels->TrackBar1->setPosition(25);

    enum class Close { Click, Enter, Escape };
    for (Close how : {Close::Click, Close::Enter, Close::Escape}) {
        std::string caption;
        QImage shown;
        // The handler stands in for the operator while the form is up. It captures the locals by
        // reference, which holds because PImageClick calls it within the same pass of the loop.
        dialogs.answerForm([&](QDialog& form) {
            caption = form.windowTitle().toStdString();
            auto* image = form.findChild<qm::TImage*>();
            if (!image)
                return qm::ModalResult::None;
            shown = image->Picture();
            form.show();
            if (how == Close::Click)
                QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5));
            else
                QTest::keyClick(&form, how == Close::Enter ? Qt::Key_Return : Qt::Key_Escape);
            // Read after the click or key, so it is the result the form set when it closed itself.
            // If no image was found above, None is returned instead and the Cancel expectation
            // below fails.
            const auto result = static_cast<qm::ModalResult>(form.result());
            EXPECT_FALSE(form.isVisible());
            return result;
        });
        f().panels.media->PImageClick(qm::Sender{});
        // The recorded forms add up over the loop. Click, Enter and Escape have the values 0, 1
        // and 2, so the expected counts are 1, 2 and 3, and the enumerators must stay in the order
        // of the loop.
        ASSERT_EQ(dialogs.forms().size(), static_cast<std::size_t>(static_cast<int>(how) + 1));
        EXPECT_EQ(dialogs.forms().back().result, qm::ModalResult::Cancel) << static_cast<int>(how);
        EXPECT_EQ(caption, "320x240 -- 00:00:01.000");
        EXPECT_EQ(shown, f().panels.media->FrameBitmap);
    }
}

TEST_F(FrameViewers, AGifFrameChosenOnTheTrackBarReachesTheScratchFileViewAndCell)
{
    const std::vector<QRgb> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    const fs::path gif = writeGif(root() / "four.gif", colours);
    const auto rule = qm::media::FrameFileRule::forArea(0, 1, 1);
    // Even with LastOnly the result is the number of frames in the file, not the number written.
    ASSERT_EQ(f().panels.media->splitPictureFrames(gif.string(), rule, qm::media::SplitMode::LastOnly), 4);
    EXPECT_EQ(GifFrameCount, 4);
    // The extension is in capitals on purpose: the track bar has to treat the file as a GIF
    // whatever the case. The frames themselves come from the split above, as this name carries no
    // folder.
    f().mediaPanels->DH_E_WJM->setText("four.GIF");
    // For a GIF the positions are frame indexes, so four frames end at 3.
    f().mediaPanels->TrackBar1->setMax(3);

    // A 1-LED border takes no room; a thicker one insets on every side.
    struct Case {
        int border;
        QSize size;
    };
    // A border of 4 takes 4 dots from each side: 64 - 8 = 56 and 32 - 8 = 24. Borders of 0 and 1
    // both leave the full 64 x 32.
    for (const Case& c : {Case{1, {64, 32}}, Case{4, {56, 24}}, Case{0, {64, 32}}}) {
        SCOPED_TRACE(c.border);
        program().AreaBorderHeight[1] = c.border;
        // The positions run 2, 1, 2. Each pass needs a real change, since setting a slider to the
        // value it already has signals nothing.
        const int position = f().mediaPanels->TrackBar1->Position() == 2 ? 1 : 2;
        // Cleared so that the 1 expected below can only come from this move.
        cell_->setdataflag(0);
        f().mediaPanels->TrackBar1->setPosition(position);
        EXPECT_EQ(GifFrameIndex, position);
        EXPECT_EQ(f().screenPanel->Image1->Picture().size(), c.size);
        EXPECT_EQ(pixel(f().screenPanel->Image1->Picture(), 0, 0), colours[position]);
        EXPECT_EQ(pixel(f().mediaPanels->PImage->Picture(), 0, 0), colours[position]);
        EXPECT_EQ(cell_->dataflag(), 1);
        EXPECT_TRUE(cell_->Transparent());
        std::string error;
        // The animation viewer's scratch file carries the chosen position in its name: test2.bmp
        // for position 2.
        const QImage scratch = qm::bmp::read(qm::paths::bmpWorkDir() / ("test" + std::to_string(position) + ".bmp"),
                                             &error);
        ASSERT_FALSE(scratch.isNull()) << error;
        EXPECT_EQ(pixel(scratch, 3, 3), colours[position]);
    }

    // The background viewer writes its choice as test1.bmp onto the screen picture.
    f().backgroundPanel->Edit17->setText("four.gif");
    f().backgroundPanel->TrackBar2->setMax(3);
    f().backgroundPanel->TrackBar2->setPosition(3);
    std::string error;
    const QImage scratch = qm::bmp::read(qm::paths::bmpWorkDir() / "test1.bmp", &error);
    ASSERT_FALSE(scratch.isNull()) << error;
    EXPECT_EQ(pixel(scratch, 0, 0), colours[3]);
    EXPECT_EQ(f().screenPanel->mainImage->Picture().size(), f().screenPanel->Image2->Picture().size());
}

TEST_F(FrameViewers, SplittingThroughTheWindow)
{
    // A picture that is not a GIF gives its one frame.
    QImage red(10, 6, QImage::Format_RGB32);
    red.fill(0xFF0000);
    const fs::path png = root() / "red.png";
    ASSERT_TRUE(red.save(QString::fromStdString(png.string())));
    // The three numbers open the name of every frame file and the frame's index closes it, so
    // frame 0 is written as 0-1-1-0.bmp.
    const auto rule = qm::media::FrameFileRule::forArea(0, 1, 1);
    EXPECT_EQ(f().panels.media->splitPictureFrames(png.string(), rule, qm::media::SplitMode::AllFrames), 1);
    EXPECT_EQ(pixel(f().panels.media->gifFrame(0), 0, 0), 0xFF0000u);
    EXPECT_TRUE(f().panels.media->gifFrame(1).isNull());
    EXPECT_TRUE(fs::exists(qm::paths::bmpWorkDir() / "0-1-1-0.bmp"));
    EXPECT_TRUE(dialogs.boxes().empty());

    // A file without a frame: one box, count 0, nothing to show.
    const fs::path text = root() / "words.gif";
    std::ofstream(text) << "no picture here";
    // This runs after a successful split on purpose: the failure must also clear the earlier
    // count, the frame held for showing and the file 0-1-1-0.bmp.
    EXPECT_EQ(f().panels.media->splitPictureFrames(text.string(), rule, qm::media::SplitMode::AllFrames), 0);
    EXPECT_EQ(GifFrameCount, 0);
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{G("File error 01。 ") + text.string()});
    EXPECT_TRUE(f().panels.media->gifFrame(0).isNull());
    EXPECT_FALSE(fs::exists(qm::paths::bmpWorkDir() / "0-1-1-0.bmp"));
}

TEST_F(FrameViewers, AGifDeclaringAHugeScreenIsSplitAndViewedAtTheAreasSize)
{
    // Two frames of 4 x 4 dots on a screen the file declares 16384 x 16384:
    // the editor writes and shows them at the area's inner size, which is
    // what it stretches them to anyway, and never composes the screen.
    fs::create_directories(root() / "动画");
    const fs::path gif = writeGif(root() / "动画" / "巨幕.gif", {0xFF0000, 0x00FF00}, 4, 4);
    std::string bytes;
    {
        // The inner block closes the reader before the same file is opened for writing below.
        std::ifstream in(gif, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 10u);
    for (int k : {6, 8}) {
        // A GIF keeps its screen width at byte 6 and its height at byte 8, low byte first, so 00
        // 40 reads as 0x4000 = 16384. Composed at 4 bytes a dot, such a screen would need 1 GiB.
        bytes[static_cast<std::size_t>(k)] = 0x00;
        bytes[static_cast<std::size_t>(k) + 1] = 0x40;
    }
    std::ofstream(gif, std::ios::binary) << bytes;

    // Two dots on each side leave 60 x 28 of the 64 x 32 area, the size expected below.
    program().AreaBorderHeight[1] = 2;
    const auto rule = qm::media::FrameFileRule::forArea(0, 1, 1);
    const std::string stored = qm::paths::toStored(gif).value();
    ASSERT_EQ(f().panels.media->splitPictureFrames(stored, rule, qm::media::SplitMode::AllFrames), 2);
    EXPECT_TRUE(dialogs.boxes().empty());
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        std::string error;
        const QImage written = qm::bmp::read(qm::paths::bmpWorkDir() / rule.name(n), &error);
        ASSERT_EQ(written.size(), QSize(60, 28)) << error;
        const QImage viewed = f().panels.media->gifFrame(n);
        ASSERT_EQ(viewed.size(), QSize(60, 28));
        // The frame covers the screen's first dot alone.
        const QRgb colour = n == 0 ? 0xFF0000u : 0x00FF00u;
        for (const QImage& frame : {written, viewed}) {
            EXPECT_EQ(pixel(frame, 0, 0), colour);
            // Scaled from 16384 to 60 dots, a frame 4 dots wide covers about 0.015 of a dot, which
            // still has to show as one dot at the corner. The uncovered rest is black.
            EXPECT_EQ(pixel(frame, 1, 0), 0u);
            EXPECT_EQ(pixel(frame, 59, 27), 0u);
        }
    }
}

TEST_F(FrameViewers, AGifOfMoreFramesThanTheCardHoldsIsRefusedBeforeAnyFrameIsWritten)
{
    // The older series puts every frame in a band of the screen's height
    // under the screen: three bands of 8192 dots pass the tallest picture.
    const fs::path gif = writeGif(root() / "三帧.gif", {0xFF0000, 0x00FF00, 0x0000FF});
    const std::string stored = qm::paths::toStored(gif).value();
    const auto rule = qm::media::FrameFileRule::forArea(0, 1, 1);
    const int series = CardSeries;
    const int height = currentScreen().HeightDots;
    CardSeries = 0;
    // The screen and its three bands together come to 4 x 8192 = 32768 dots. With the 4096 set
    // further down they come to 16384, which fits.
    currentScreen().HeightDots = 8192;
    EXPECT_EQ(f().panels.media->splitPictureFrames(stored, rule, qm::media::SplitMode::AllFrames), 0);
    EXPECT_EQ(GifFrameCount, 0);
    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    // The message has to tell the operator how many frames the file holds ("有3帧", it has 3
    // frames).
    EXPECT_NE(dialogs.boxTexts()[0].find(G("有3帧")), std::string::npos) << qm::gbk::toUtf8(dialogs.boxTexts()[0]);
    EXPECT_FALSE(fs::exists(qm::paths::bmpWorkDir() / rule.name(0)));
    EXPECT_TRUE(f().panels.media->gifFrame(0).isNull());
    // A lower screen holds them.
    currentScreen().HeightDots = 4096;
    // The same file and rule succeed right after the refusal, so the refusal must leave nothing
    // behind that blocks a later split.
    EXPECT_EQ(f().panels.media->splitPictureFrames(stored, rule, qm::media::SplitMode::AllFrames), 3);
    EXPECT_TRUE(fs::exists(qm::paths::bmpWorkDir() / rule.name(2)));
    CardSeries = series;
    currentScreen().HeightDots = height;
}

TEST_F(FrameViewers, AviConversionFillsTheStartingAreasFrames)
{
    const fs::path made = clip({"five-frames.avi", 1, 5, "32x24", "mpeg4"});
    ASSERT_FALSE(made.empty());
    // The video where an operator keeps it: the folder "视频", a Chinese
    // name, and the window holds its stored (GBK) name.
    const fs::path path = root() / "视频" / "五帧.avi";
    fs::create_directories(path.parent_path());
    fs::copy_file(made, path);
    TjiemuProp& j = program();
    // A second area exists only so that the operator can switch to it during the conversion. Its
    // single page must come through unchanged.
    j.AreaCount = 2;
    j.AreaWidth[2] = 16;
    j.AreaHeight[2] = 16;
    j.AreaPages[2] = 1;
    f().CurFileName = G(path.string());
    // The window stays live while the conversion runs: another area is
    // chosen meanwhile, and the progress can be read.
    std::string progress;
    // The timer can fire only when events are processed, and Click does not return before the
    // conversion is done. So this runs in the middle of the conversion only if the conversion
    // handles events as it goes; otherwise progress would stay empty and the check below would
    // fail.
    QTimer::singleShot(0, [&] {
        CurAreaNo = 2;
        progress = f().docks->StatusBar1->panelText(0);
    });
    f().mediaPanels->Button1->Click();
    EXPECT_EQ(progress, "AVI2GIF 1/5");
    EXPECT_NE(f().docks->StatusBar1->panelText(0), progress);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(fs::exists(qm::paths::bmpWorkDir() / qm::workbmp::areaFrame(0, 1, 1, k))) << k;
    // Five frames have the indexes 0 to 4, so a file with index 5 would be one too many.
    EXPECT_FALSE(fs::exists(qm::paths::bmpWorkDir() / qm::workbmp::areaFrame(0, 1, 1, 5)));
    // CurAreaNo was already 2 while frames were being written. The conversion has to hold on to
    // the area it started with instead of reading the global again for each frame.
    EXPECT_FALSE(fs::exists(qm::paths::bmpWorkDir() / qm::workbmp::areaFrame(0, 1, 2, 0)));
    EXPECT_EQ(j.AreaPages[1], 5);
    EXPECT_EQ(j.AreaPages[2], 1);
    EXPECT_EQ(f().mediaPanels->TrackBar1->Max(), 5);
    EXPECT_EQ(f().mediaPanels->DH_E_ZZS->Text(), "5");
    EXPECT_TRUE(f().mediaPanels->ButtonSave->isEnabled());
    EXPECT_TRUE(f().mediaPanels->Button1->isEnabled());
    EXPECT_TRUE(f().panels.media->mediaParts->aviGif.startsWith("GIF89a"));
    qm::gif::Animation animation;
    std::string error;
    const QByteArray& bytes = f().panels.media->mediaParts->aviGif;
    ASSERT_TRUE(qm::gif::decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &animation,
        &error))
        << error;
    EXPECT_EQ(animation.frames.size(), 5u);
    // GIF delays count in hundredths of a second: 100 / 5 frames a second = 20.
    EXPECT_EQ(animation.frames[0].delayCs, 20);
}

TEST_F(FrameViewers, AviConversionOfAGifFailsAtOpening)
{
    const fs::path gif = writeGif(root() / "two.gif", {0xFF0000, 0x00FF00});
    f().CurFileName = gif.string();
    // An arbitrary page count that the conversion would not produce by itself, so finding it again
    // shows that the failure left the area alone.
    program().AreaPages[1] = 7;
    // The failure must come back as false from guardedDispatch, with its message in a single box.
    EXPECT_FALSE(qm::guardedDispatch([&] { f().mediaPanels->Button1->Click(); }));
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Failed to open AVI file"});
    EXPECT_EQ(program().AreaPages[1], 7);
    EXPECT_FALSE(f().mediaPanels->ButtonSave->isEnabled());
    // The window is not shown in this test, so isVisible would be false in any case. isVisibleTo
    // asks whether the image itself was left hidden inside its parent.
    EXPECT_TRUE(f().screenPanel->Image1->isVisibleTo(f().screenPanel->Image1->parentWidget()));
    EXPECT_TRUE(f().mediaPanels->Button1->isEnabled());
}

TEST_F(FrameViewers, ACutAviGivesTheAreaOnlyTheFramesWritten)
{
    const fs::path whole = clip({"ten-frames.avi", 2, 5, "160x120", "mpeg4"});
    ASSERT_FALSE(whole.empty());
    const fs::path cut = root() / "cut.avi";
    fs::copy_file(whole, cut);
    // Keeps the first 70 percent of the bytes, so the file opens as a video of 10 frames but its
    // data ends early.
    fs::resize_file(cut, fs::file_size(whole) * 7 / 10);
    f().CurFileName = cut.string();
    // The result is ignored because a cut file may end the conversion with or without a box. The
    // checks below accept both.
    qm::guardedDispatch([&] { f().mediaPanels->Button1->Click(); });
    int files = 0;
    // Frame files are numbered from 0 without gaps, so the first missing index is the number
    // written.
    while (fs::exists(qm::paths::bmpWorkDir() / qm::workbmp::areaFrame(0, 1, 1, files)))
        ++files;
    EXPECT_GT(files, 0);
    // How many frames survive the cut depends on how the encoder spread its bytes, so only the
    // bounds are fixed: at least one, and fewer than the 10 of the whole clip.
    EXPECT_LT(files, 10);
    EXPECT_EQ(program().AreaPages[1], files);
    // The area's page count must match the files in either case. The label follows it only when
    // the conversion ended without a box; after a box it still shows the 10 frames of the whole
    // clip.
    EXPECT_EQ(f().mediaPanels->DH_E_ZZS->Text(), dialogs.boxes().empty() ? std::to_string(files) : "10");
}
