// The area cell as a widget: its setters, focus over the owner's cells, the
// picture's canvas, mouse handling through Qt's own event routing (mouse
// events enter at the window, so the implicit grab is the real one) and
// painting, checked on a grabbed image.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QWindow>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "platform/gbk.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/dialogs.h"

namespace {

// Returns null when the process already has an application object that is not a QApplication,
// because the cast fails; the fixture's SetUp turns that into a skip. argc, name and argv are
// static because QApplication keeps using them for as long as it lives.
QApplication* testApp()
{
    static int argc = 1;
    static char name[] = "qingmu-tests-canvas";
    static char* argv[] = {name, nullptr};
    // Qt reads the platform when the application object is built, so the default has to be in the
    // environment before that. A value set from outside wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QCoreApplication::instance()
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return app;
}

// Widgets need a QApplication; make it before any test of this binary could
// make a plain QGuiApplication.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { testApp(); }
};
// The variable exists for its initialiser, which registers the environment before main runs; gtest
// takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const kAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// These are 0xAARRGGBB values, as QImage::pixel returns them. The colour setters of the cell, its
// font and its canvas take red in the low byte instead, so 0x0000FF given there is compared with
// kRed here.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;

// Counts exact matches, so blended edge pixels of smoothed text are left out. That is why captions
// are tested against a lower bound, while boxes, which have hard edges, are tested against an
// exact count.
int countColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Holds what the cell reports from inside its handlers, which cannot be read back once the event
// is over. The modes start at -1 because 0 is a real mode, so a handler that did not run shows up.
struct MouseLog {
    std::vector<std::string> events;
    bool focusedAtDown = false;
    int modeAtDown = -1;
    int modeAtUp = -1;
    QPoint pressAtUp;
    Qt::MouseButton lastButton = Qt::NoButton;
};

// Each test gets a fresh black window of 200 x 150 with cells placed on it. Tests keep plain
// pointers to the cells, which stay valid until the window is destroyed after the test body.
class CellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testApp())
            GTEST_SKIP() << "another kind of application object exists";
        owner_ = std::make_unique<QWidget>();
        owner_->resize(200, 150);
        // Filling the window with black gives every pixel the cell leaves unpainted a known value,
        // so gaps in a frame can be compared with kBlack.
        owner_->setAutoFillBackground(true);
        QPalette palette = owner_->palette();
        palette.setColor(QPalette::Window, Qt::black);
        owner_->setPalette(palette);
        owner_->show();
        // Mouse events are sent to the native window, so the test must not go on before that
        // window exists and is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner_.get()));
    }

    TCellBmp* makeCell(int left, int top, int width, int height)
    {
        auto* cell = new TCellBmp(owner_.get());
        cell->setGeometry(left, top, width, height);
        // A child added to a window that is already visible stays hidden until it is shown itself,
        // and would then get neither mouse events nor painting.
        cell->show();
        return cell;
    }

    // An area cell with the font and frame colour the canvas gives it.
    TCellBmp* makeAreaCell(int left, int top, int width, int height)
    {
        // Caption red, frame white, window black and boxes blue: with distinct colours, a single
        // pixel tells which part of the painting put it there.
        TCellBmp* cell = makeCell(left, top, width, height);
        // Centred, so that the caption keeps clear of the frame.
        cell->setCaption(G("文本-1"));
        qm::CanvasFont font;
        font.Name = G("宋体");
        font.Size = 12;
        font.Color = 0x0000FF; // red
        cell->setFont(font);
        // The painting tests find this colour in the frame of a cell without focus too, so it is
        // not tied to the focused state.
        cell->setActiveFrameColor(0xFFFFFF);
        return cell;
    }

    // The handlers keep a reference to the log, so it has to outlive the last mouse event sent to
    // the cell. Reading the cell's state inside them pins the order of work: what the cell has
    // already changed by the time it calls out.
    void logEvents(TCellBmp* cell, MouseLog& log)
    {
        cell->OnMouseDown = [&log](TCellBmp* sender, Qt::MouseButton button, TShiftState, int, int) {
            log.events.push_back("down");
            log.focusedAtDown = sender->Focus();
            log.modeAtDown = sender->SizingMode();
            log.lastButton = button;
        };
        cell->OnMouseUp = [&log](TCellBmp* sender, Qt::MouseButton button, TShiftState, int, int) {
            log.events.push_back("up");
            log.modeAtUp = sender->SizingMode();
            log.pressAtUp = sender->PressPoint();
            log.lastButton = button;
        };
    }

    // Mouse events in owner (= window) coordinates, entering through the window.
    QWindow* window() { return owner_->windowHandle(); }
    // Makes the same call as drag; whether a press came before decides if the cell sees a hover or
    // a drag.
    void hover(QPoint p) { QTest::mouseMove(window(), p); }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(window(), b, {}, p); }
    void drag(QPoint p) { QTest::mouseMove(window(), p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(window(), b, {}, p); }

    // Grabs the whole window and cuts the cell out, so that what shows through the cell is
    // included. Pixel (0, 0) of the result is the cell's top-left corner, and RGB32 makes the
    // values comparable with the constants above.
    QImage shot(const TCellBmp* cell)
    {
        return owner_->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(cell->geometry());
    }

    std::unique_ptr<QWidget> owner_;
};

} // namespace

TEST_F(CellTest, DefaultsOfANewCell)
{
    TCellBmp* cell = makeCell(0, 0, 105, 105);
    // Keeps the constructor's size, as makeCell would overwrite it. Being a local, it is destroyed
    // before the owner and takes itself off the owner's list of children.
    TCellBmp fresh(owner_.get());
    EXPECT_EQ(fresh.size(), QSize(105, 105));
    EXPECT_EQ(cell->TType(), G("文本"));
    EXPECT_EQ(cell->BoxSize(), 6);
    // Checks the sum of the four line widths, one each, not every side by itself.
    EXPECT_EQ(cell->LeftLine() + cell->RightLine() + cell->TopLine() + cell->BottomLine(), 4);
    EXPECT_TRUE(cell->EditModel());
    EXPECT_EQ(cell->PressPoint(), QPoint(-1, -1));
    EXPECT_EQ(cell->SizingMode(), 0);
    EXPECT_EQ(cell->PassiveFrameColor(), 0x808080u);
    EXPECT_EQ(cell->TableType(), qm::cell::TTableType::ftbmp);
    EXPECT_TRUE(cell->Picture().empty());
    EXPECT_FALSE(cell->Focus());
}

TEST_F(CellTest, SettersKeepTheirRanges)
{
    TCellBmp* cell = makeCell(0, 0, 40, 20);

    // BoxSize: 2..50 taken and made odd; 6 given again after 7 also gives 7.
    const std::pair<int, int> boxes[] = {{2, 3}, {50, 51}, {51, 51}, {1, 51}, {6, 7}};
    // All entries go to the same cell in turn, so the order carries meaning: 1 is refused and
    // leaves the 51 of the entries before it, and 6 becomes the next odd number, 7.
    for (const auto& [in, want] : boxes) {
        cell->setBoxSize(in);
        EXPECT_EQ(cell->BoxSize(), want) << in;
    }

    // 7 and -1 are both refused and leave the default of 1, while 0 and 6, the ends of the range,
    // are taken.
    cell->setLeftLine(7);
    cell->setLeftLine(-1);
    EXPECT_EQ(cell->LeftLine(), 1);
    cell->setLeftLine(0);
    cell->setTopLine(6);
    EXPECT_EQ(cell->LeftLine(), 0);
    EXPECT_EQ(cell->TopLine(), 6);
    cell->setTableType(qm::cell::TTableType::ftbmp); // unchanged: no reset
    EXPECT_EQ(cell->TopLine(), 6);
    // A real change of type puts the line widths back. Before it they add up to 0 + 1 + 6 + 1 = 8,
    // after it to 4.
    cell->setTableType(qm::cell::TTableType::fttext);
    EXPECT_EQ(cell->LeftLine() + cell->RightLine() + cell->TopLine() + cell->BottomLine(), 4);

    const std::pair<const char*, const char*> kinds[] = {
        {"计时器", "文本"}, {"计时", "计时"}, {"表盘时钟", "表盘时钟"}, {"", "文本"}, {"单行文本", "单行文本"}};
    // Unlike a refused box size, an unknown kind does not keep the old value: the empty string
    // comes right after a valid clock kind and still yields the default text kind.
    for (const auto& [in, want] : kinds) {
        cell->setTType(G(in));
        EXPECT_EQ(cell->TType(), G(want)) << in;
    }

    cell->setCaption(G("文本-1"));
    // An empty caption is stored as one space, so Caption() does not come back empty here.
    cell->setCaption("");
    EXPECT_EQ(cell->Caption(), " ");

    // 5 reads back as 2 and -3 as 1, whereas the negative page below is ignored and leaves the 3
    // set before it.
    cell->setCheng(5);
    cell->setChengcount(-3);
    EXPECT_EQ(cell->Cheng(), 2);
    EXPECT_EQ(cell->Chengcount(), 1);

    cell->setCurrentPage(3);
    cell->setCurrentPage(-1);
    EXPECT_EQ(cell->CurrentPage(), 3);
}

TEST_F(CellTest, PicturePropertyTakenOnlyForAnEmptyBitmapCell)
{
    TCellBmp* cell = makeCell(0, 0, 40, 20);
    // The setter has two conditions, each broken alone: first the data flag is set on a bitmap
    // cell, then the flag is clear but the type is text. The picture is taken once both hold.
    cell->setdataflag(1);
    cell->setPicture(solid(8, 8, kGreen));
    EXPECT_TRUE(cell->Picture().empty());

    cell->setdataflag(0);
    cell->setTableType(qm::cell::TTableType::fttext);
    cell->setPicture(solid(8, 8, kGreen));
    EXPECT_TRUE(cell->Picture().empty());

    cell->setTableType(qm::cell::TTableType::ftbmp);
    cell->setPicture(solid(8, 6, kGreen));
    EXPECT_EQ(cell->Picture().kind(), TCellPicture::Kind::Bitmap);
    EXPECT_EQ(cell->Picture().width(), 8);

    // Renderers write the picture object itself, whatever dataflag says.
    cell->setdataflag(1);
    cell->Picture().setBitmap(solid(4, 4, kRed));
    EXPECT_EQ(cell->Picture().width(), 4);
}

TEST_F(CellTest, AutoSizeTakesThePictureSize)
{
    TCellBmp* cell = makeCell(10, 10, 40, 20);
    // Set before the picture arrives, so taking the picture is what resizes the cell, from 40 x 20
    // to 30 x 12, with the top-left corner kept.
    cell->setAutoSize(true);
    cell->setPicture(solid(30, 12, kGreen));
    EXPECT_EQ(cell->geometry(), QRect(10, 10, 30, 12));
}

TEST_F(CellTest, FocusAndChengCountSpanTheOwnersCells)
{
    // The design cell sits on another widget of the same owner.
    auto* scrollBox = new QWidget(owner_.get());
    // The first argument is the owner and the second the widget the cell sits on. This cell and
    // foreign are opposite cases, same owner on another widget and another owner on the same
    // widget, which shows that the owner decides which cells belong together.
    auto* design = new TCellBmp(owner_.get(), scrollBox);
    TCellBmp* a = makeCell(0, 0, 40, 20);
    TCellBmp* b = makeCell(50, 0, 40, 20);
    QObject otherOwner;
    auto* foreign = new TCellBmp(&otherOwner, owner_.get());

    for (TCellBmp* c : {a, b, foreign})
        c->setFocus(true);
    // Called on a cell that was not focused itself, it still clears a and b, its fellows under the
    // same owner.
    design->RemoveAllFocus();
    EXPECT_FALSE(a->Focus());
    EXPECT_FALSE(b->Focus());
    EXPECT_TRUE(foreign->Focus());

    // One cell at 2 is enough to raise the count of a and design to 2. The foreign cell has the
    // same Cheng but keeps a count of 1, since the call is made on a cell of the other owner.
    b->setCheng(2);
    foreign->setCheng(2);
    a->Allchengcount();
    EXPECT_EQ(a->Chengcount(), 2);
    EXPECT_EQ(design->Chengcount(), 2);
    EXPECT_EQ(foreign->Chengcount(), 1);
}

TEST_F(CellTest, CanvasOfThePicture)
{
    TCellBmp* cell = makeCell(0, 0, 24, 16);
    // Asking for the canvas of an empty picture creates a bitmap of the cell's size, filled with
    // white, so there is something to draw on at once.
    qm::Canvas& canvas = cell->GetCanvas();
    EXPECT_EQ(cell->Picture().kind(), TCellPicture::Kind::Bitmap);
    EXPECT_EQ(cell->Picture().image().size(), QSize(24, 16));
    EXPECT_EQ(cell->Picture().image().pixel(3, 3), kWhite);
    canvas.Brush.Color = 0x0000FF;
    canvas.FillRect(qm::TRect{0, 0, 4, 4});
    EXPECT_EQ(cell->Picture().image().pixel(3, 3), kRed);
    EXPECT_EQ(&cell->GetCanvas(), &canvas); // the same canvas while the picture lives

    std::string jpeg;
    ASSERT_TRUE(qm::jpeg::encode(solid(8, 8, kGreen), 100, &jpeg, nullptr));
    ASSERT_TRUE(cell->Picture().setJpeg(jpeg));
    // Written out rather than left to EXPECT_THROW because the message text is checked as well.
    // FAIL leaves the test when nothing is thrown.
    try {
        cell->GetCanvas();
        FAIL() << "no error for a JPEG picture";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_STREQ(e.what(), "Can only modify an image if it contains a bitmap");
    }

    std::string why;
    // Bad data returns false with a reason, and the earlier JPEG stays in place instead of being
    // cleared.
    EXPECT_FALSE(cell->Picture().setJpeg("not a jpeg", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(cell->Picture().kind(), TCellPicture::Kind::Jpeg); // left as it was
}

TEST_F(CellTest, DragInsideMovesTheCell)
{
    TCellBmp* cell = makeCell(20, 20, 40, 40);
    MouseLog log;
    logEvents(cell, log);
    press(QPoint(30, 30)); // cell (10, 10), no hover before: idle turns into move
    EXPECT_EQ(log.events, std::vector<std::string>{"down"});
    EXPECT_TRUE(log.focusedAtDown);
    EXPECT_EQ(log.modeAtDown, 1);
    EXPECT_EQ(cell->PressPoint(), QPoint(10, 10));

    // The cell's corner is the mouse position less the press point: 40 - 10 = 30 and 35 - 10 = 25.
    // The next drag gives 10 - 10 = 0 and 15 - 10 = 5.
    drag(QPoint(40, 35));
    EXPECT_EQ(cell->geometry(), QRect(30, 25, 40, 40));
    drag(QPoint(10, 15));
    EXPECT_EQ(cell->geometry(), QRect(0, 5, 40, 40));

    release(QPoint(10, 15));
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up"}));
    // The mode and press point are already reset when OnMouseUp runs, so a handler sees a finished
    // press; the focus outlasts it.
    EXPECT_EQ(log.modeAtUp, 0);
    EXPECT_EQ(log.pressAtUp, QPoint(-1, -1));
    EXPECT_TRUE(cell->Focus());
}

TEST_F(CellTest, PressInTheLeftStripOutsideTheBoxesMoves)
{
    TCellBmp* cell = makeCell(20, 20, 40, 40); // left boxes at rows 1..5, 18..22, 35..39
    // Row 10 falls between the boxes at rows 1..5 and 18..22, so hovering selects no sizing mode,
    // and the press that follows starts a move.
    hover(QPoint(23, 30));                     // cell (3, 10)
    EXPECT_EQ(cell->SizingMode(), 0);
    EXPECT_EQ(cell->cursor().shape(), Qt::ArrowCursor);
    press(QPoint(23, 30));
    EXPECT_EQ(cell->SizingMode(), 1);
    drag(QPoint(33, 35));
    release(QPoint(33, 35));
    EXPECT_EQ(cell->geometry(), QRect(30, 25, 40, 40));
}

TEST_F(CellTest, RightBoxResizesAndCollapsesBelowTheBoxSize)
{
    TCellBmp* cell = makeCell(20, 20, 40, 20);
    hover(QPoint(57, 30)); // cell (37, 10): right box
    EXPECT_EQ(cell->SizingMode(), 6);
    EXPECT_EQ(cell->cursor().shape(), Qt::SizeHorCursor);
    press(QPoint(57, 30));
    EXPECT_EQ(cell->SizingMode(), 6);
    // The right edge goes to the mouse itself, without the offset of the grab inside the box: 47 -
    // 20 = 27, although the mouse went back by just 10 from a width of 40.
    drag(QPoint(47, 30));
    EXPECT_EQ(cell->geometry(), QRect(20, 20, 27, 20));
    drag(QPoint(22, 30)); // x = 2 with boxes of 6
    // A target width of 2 is below the box size of 6, and the cell collapses to 5, one less than
    // the box size, rather than following the mouse.
    EXPECT_EQ(cell->geometry(), QRect(20, 20, 5, 20));
    release(QPoint(22, 30));

    // The next move over the cell first restores the minimum of 16 x 8.
    hover(QPoint(23, 30));
    EXPECT_EQ(cell->width(), 16);

    // Bottom-left box: left edge and height follow the mouse.
    TCellBmp* other = makeCell(100, 60, 40, 40);
    hover(QPoint(103, 97)); // cell (3, 37)
    EXPECT_EQ(other->SizingMode(), 7);
    EXPECT_EQ(other->cursor().shape(), Qt::SizeBDiagCursor);
    press(QPoint(103, 97));
    drag(QPoint(93, 117));
    release(QPoint(93, 117));
    // The left edge lands on the mouse at 93 while the right edge stays at 140, giving a width of
    // 47. The top stays at 60, so the height is 117 - 60 = 57.
    EXPECT_EQ(other->geometry(), QRect(93, 60, 47, 57));
}

TEST_F(CellTest, LockedCellFocusesAndFiresButNeverMoves)
{
    TCellBmp* cell = makeCell(20, 20, 40, 20);
    cell->setEditModel(false);
    MouseLog log;
    logEvents(cell, log);

    // With editing off, the box is not recognised even under the mouse: no sizing mode and no
    // sizing cursor.
    hover(QPoint(57, 30)); // over the right box
    EXPECT_EQ(cell->SizingMode(), 0);
    EXPECT_EQ(cell->cursor().shape(), Qt::ArrowCursor);

    // The same press inside the cell starts a move when editing is on; here it just gives focus
    // and fires the handlers.
    press(QPoint(30, 30));
    drag(QPoint(60, 45));
    drag(QPoint(150, 120)); // far outside the cell; the cell still gets the moves
    release(QPoint(150, 120));
    EXPECT_EQ(cell->geometry(), QRect(20, 20, 40, 20));
    EXPECT_TRUE(cell->Focus());
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(log.pressAtUp, QPoint(-1, -1)); // a release outside ends the press too
    EXPECT_EQ(cell->SizingMode(), 0);
}

TEST_F(CellTest, HandlerErrorIsShownAndTheReleaseStillEndsThePress)
{
    qm::ScriptedDialogs boxes;
    // Catches message boxes for this scope so that the test does not wait on a real one. It is
    // declared after boxes and therefore destroyed before the object it refers to.
    const qm::ScopedDialogs scoped(boxes);
    TCellBmp* cell = makeCell(20, 20, 40, 20);
    cell->OnMouseUp = [](TCellBmp*, Qt::MouseButton, TShiftState, int, int) {
        // The error has to end in a message box: Qt does not support exceptions passing through
        // its event dispatch.
        throw std::runtime_error("Stream read error");
    };
    press(QPoint(30, 30));
    release(QPoint(30, 30));
    EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{"Stream read error"});
    // The press is over although the handler threw; otherwise the next move would still drag the
    // cell.
    EXPECT_EQ(cell->PressPoint(), QPoint(-1, -1));
    EXPECT_EQ(cell->SizingMode(), 0);
}

TEST_F(CellTest, PressFocusesOnlyThePressedCell)
{
    TCellBmp* a = makeCell(10, 10, 40, 20);
    TCellBmp* b = makeCell(100, 10, 40, 20);
    a->setFocus(true);
    MouseLog log;
    logEvents(b, log);

    // Done while a holds the focus, so a right button that moved the focus would show on both
    // cells.
    press(QPoint(120, 20), Qt::RightButton); // other buttons only fire the events
    release(QPoint(120, 20), Qt::RightButton);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(log.lastButton, Qt::RightButton);
    EXPECT_TRUE(a->Focus());
    EXPECT_FALSE(b->Focus());

    press(QPoint(120, 20));
    release(QPoint(120, 20));
    EXPECT_FALSE(a->Focus());
    EXPECT_TRUE(b->Focus());
}

TEST_F(CellTest, PaintsDottedFrameAndCaptionWithoutBoxesWhenNotFocused)
{
    TCellBmp* cell = makeAreaCell(20, 20, 80, 30);
    const QImage image = shot(cell);
    // Dots of three pixels from the start of each line.
    const std::pair<QPoint, QRgb> pixels[] = {
        {{0, 0}, kWhite},  {{2, 0}, kWhite},  {{3, 0}, kBlack},  {{5, 0}, kBlack},  {{6, 0}, kWhite},
        {{79, 0}, kWhite}, {{79, 2}, kWhite}, {{79, 3}, kBlack}, {{79, 29}, kWhite}, {{77, 29}, kWhite},
        {{76, 29}, kBlack}, {{0, 29}, kWhite}, {{0, 26}, kBlack}};
    // Each side starts its own pattern of three on, three off at a corner, going clockwise: the
    // right side has dots at rows 0..2, the bottom runs leftwards with 79..77, and the left side
    // runs upwards with 29..27.
    for (const auto& [p, want] : pixels)
        EXPECT_EQ(image.pixel(p), want) << p.x() << "," << p.y();
    EXPECT_EQ(countColour(image, kBlue), 0);
    EXPECT_GT(countColour(image, kRed), 10); // the caption

    cell->setFocus(true);
    const QImage focused = shot(cell);
    EXPECT_EQ(focused.pixel(1, 1), kBlue);   // top-left box
    EXPECT_EQ(focused.pixel(78, 28), kBlue); // bottom-right box
    EXPECT_EQ(focused.pixel(39, 1), kBlue);  // top-middle box
    // Eight boxes of 6 x 6 give 288 pixels. The exact count also shows that the boxes do not
    // overlap and that neither caption nor frame is painted over them.
    EXPECT_EQ(countColour(focused, kBlue), 8 * 6 * 6);
}

TEST_F(CellTest, WideFrameLinesAreSolid)
{
    TCellBmp* cell = makeAreaCell(20, 20, 80, 30);
    cell->setActiveFrameColor(0xFF0000); // blue, as the overlap marks
    cell->setTopLine(3);
    const QImage image = shot(cell);
    // A line one pixel wide would have gaps here, for example at x 3..5. The stretches near both
    // corners are left out.
    for (int x = 2; x < 70; ++x)
        EXPECT_EQ(image.pixel(x, 0), kBlue) << x;
}

TEST_F(CellTest, PaintsTheThumbnailInsteadOfTheCaption)
{
    TCellBmp* cell = makeAreaCell(20, 20, 80, 30);
    cell->Picture().setBitmap(solid(20, 10, kGreen));
    // With the flag set, the picture replaces the caption. The picture is written through
    // Picture(), since setPicture refuses while the flag is set.
    cell->setdataflag(1);
    QImage image = shot(cell);
    EXPECT_EQ(image.pixel(5, 5), kGreen);   // unscaled from the top-left corner
    // Lies outside the 20 x 10 picture, so it stays black until Stretch spreads the picture over
    // the cell.
    EXPECT_EQ(image.pixel(40, 20), kBlack);
    EXPECT_EQ(countColour(image, kRed), 0);

    cell->setStretch(true);
    image = shot(cell);
    EXPECT_EQ(image.pixel(40, 20), kGreen);
}

// A long strip's thumbnail is made as far as the cell shows it: what the
// cell draws, at its width and as it grows, and what the picture hands out
// are those of the whole strip's JPEG.
TEST_F(CellTest, ALongStripsThumbnailShowsWhatTheWholeJpegShows)
{
    QImage strip(600, 32, QImage::Format_RGB32);
    // The pattern varies in both directions, so a part that was shifted, cut short or decoded
    // differently would not match.
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            strip.setPixel(x, y, (x / 7 + y / 5) % 3 == 0 ? qRgb(255, 0, 0) : (x * y) % 11 == 0 ? qRgb(0, 255, 0) : kBlack);
    std::string whole;
    ASSERT_TRUE(qm::jpeg::encode(strip, 100, &whole, nullptr));

    // The compared cells and the later copy sit in rows of their own, 40 pixels apart and 32 high,
    // so they do not cover each other even when widened to 190 in the 200 wide window.
    TCellBmp* expected = makeAreaCell(0, 0, 40, 32);
    TCellBmp* made = makeAreaCell(0, 80, 40, 32);
    ASSERT_TRUE(expected->Picture().setJpeg(whole));
    // Asks for one column more than the cell is wide, at the same quality of 100 as the whole
    // JPEG, which the comparison of bytes at the end depends on.
    ASSERT_TRUE(made->Picture().setJpegOf(strip, 100, made->width() + 1));
    for (TCellBmp* cell : {expected, made})
        cell->setdataflag(1);
    // The picture reports the strip's full size although a width of just 41 was asked for.
    EXPECT_EQ(made->Picture().width(), 600);
    EXPECT_EQ(made->Picture().height(), 32);
    EXPECT_EQ(shot(made), shot(expected));

    // A copy taken before the cell grows is the whole strip's too.
    TCellBmp* copy = makeAreaCell(0, 40, 40, 32);
    // Taken while made may hold just the first part, so the copy has to bring along what it needs
    // to produce the rest.
    copy->Picture().assign(made->Picture());

    // Just as wide as the part made first, then wider.
    for (const int width : {63, 190}) {
        // Both cells grow together, as images of different sizes never compare equal.
        for (TCellBmp* cell : {expected, made})
            cell->resize(width, 32);
        EXPECT_EQ(shot(made), shot(expected)) << width;
    }
    EXPECT_EQ(made->Picture().image(), expected->Picture().image());
    EXPECT_EQ(made->Picture().jpegData(), whole);
    EXPECT_EQ(copy->Picture().image(), expected->Picture().image());
    EXPECT_EQ(copy->Picture().jpegData(), whole);
}

TEST_F(CellTest, HiddenPassiveFrameStillShowsTheCaption)
{
    TCellBmp* cell = makeAreaCell(20, 20, 80, 30);
    cell->setHidePassiveFrame(true);
    const QImage image = shot(cell);
    // Both corners checked here carry dots when the frame is shown, so black means that the frame
    // is gone.
    EXPECT_EQ(image.pixel(0, 0), kBlack);
    EXPECT_EQ(image.pixel(79, 0), kBlack);
    EXPECT_GT(countColour(image, kRed), 10);
}

TEST_F(CellTest, TinyFocusedCellIsCoveredByItsFirstBox)
{
    TCellBmp* cell = makeCell(20, 20, 3, 3);
    cell->setFocus(true);
    // The box of 6 x 6 is larger than the cell and is clipped to it, which leaves all 3 x 3 = 9
    // pixels blue.
    EXPECT_EQ(countColour(shot(cell), kBlue), 9);
}

TEST_F(CellTest, TextCellFillsItsBackground)
{
    TCellBmp* cell = makeAreaCell(20, 20, 80, 30);
    // The type comes first because changing it resets some of the cell's settings, the line widths
    // among them.
    cell->setTableType(qm::cell::TTableType::fttext);
    cell->setTransparent(false);
    cell->setInfoRectColor(0x00FF00);
    const QImage image = shot(cell);
    // Near the corner, clear of the centred caption and one-pixel frame, so it shows the plain
    // fill.
    EXPECT_EQ(image.pixel(75, 25), kGreen);
    EXPECT_EQ(image.pixel(0, 0), kWhite); // the frame is drawn over the fill
}

TEST_F(CellTest, PaintHandlerDrawsBeneathTheFrame)
{
    TCellBmp* cell = makeAreaCell(20, 20, 80, 30);
    int calls = 0;
    cell->OnPaint = [&calls](TCellBmp*, QPainter& canvas, const qm::TRect& r) {
        ++calls;
        // The rectangle holds the last column and row of the cell, 80 - 1 and 30 - 1, not its
        // width and height; hence the handler fills with its own 80 x 30.
        EXPECT_EQ(r.Right, 79);
        EXPECT_EQ(r.Bottom, 29);
        canvas.fillRect(QRect(0, 0, 80, 30), QColor(kGreen));
    };
    const QImage image = shot(cell);
    // A lower bound, because the window system may ask for further paints besides the one from the
    // grab.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(image.pixel(0, 0), kWhite);  // frame over the handler's drawing
    EXPECT_EQ(image.pixel(4, 0), kGreen);  // a gap between two dots
    EXPECT_EQ(image.pixel(75, 25), kGreen);
}

TEST_F(CellTest, MemoCellSizesItselfToItsLines)
{
    TCellBmp* cell = makeAreaCell(20, 20, 80, 30);
    cell->setTableType(qm::cell::TTableType::ftmemo);
    cell->setCaption(G("第一行") + "\r\n" + G("第二行"));
    cell->setAutoSize(true);
    // Stops the test here if the caption was not split at the line break, as the expected height
    // is worked out for two lines.
    ASSERT_EQ(cell->MemoLines().size(), 2u);
    const QImage image = shot(cell);
    // The cell was made 30 high, so this passes only if it has grown to fit both lines.
    EXPECT_EQ(cell->height(), qm::cell::memoAutoHeight(12, 2)); // 12 points: 35 + 17
    EXPECT_GT(countColour(image, kRed), 10);
}
