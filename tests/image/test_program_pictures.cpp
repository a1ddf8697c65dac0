// Program pictures composed from area pictures held in memory: the older
// series' bands and the PN_ chain's picture, borders, frame areas and the
// refusals.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "image/classic_build.h"
#include "image/program_pictures.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"
#include "support/model_fixture.h"

namespace {

using qm::image::AreaPictureClass;
using qm::image::BuildError;
using qm::image::BuildStatus;
using qm::image::MemoryPictures;

// The model's strings and the messages are GBK, so literals from this UTF-8 source are converted
// before they are stored or searched for.
std::string G(const char* utf8) { return qm::gbk::fromUtf8(utf8); }

// The alpha byte is 0xFF throughout because pixel() on an RGB32 image returns opaque colours, and
// the checks compare the whole value.
constexpr QRgb kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
               kYellow = 0xFFFFFF00u, kCyan = 0xFF00FFFFu, kMagenta = 0xFFFF00FFu, kWhite = 0xFFFFFFFFu,
               kGrey = 0xFF808080u;

QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Pictures side by side (horizontal) or one under the other.
QImage joined(const std::vector<QImage>& parts, bool horizontal)
{
    // The size is the sum of the parts along the joining direction and the largest part across it.
    // An 8 x 4 and a 32 x 4 part side by side give 40 x 4; where a part is smaller than the
    // canvas, black remains.
    int w = 0, h = 0;
    for (const QImage& p : parts) {
        w = horizontal ? w + p.width() : std::max(w, p.width());
        h = horizontal ? std::max(h, p.height()) : h + p.height();
    }
    QImage out = solid(w, h, kBlack);
    int at = 0;
    for (const QImage& p : parts) {
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                out.setPixel(horizontal ? at + x : x, horizontal ? y : at + y, p.pixel(x, y));
        at += horizontal ? p.width() : p.height();
    }
    return out;
}

// ---------------------------------------------------------------------------
// Program pictures, composed from pictures held in memory.

class FrameRecorder : public qm::image::FrameSink {
public:
    // Keeps frames in memory under their names and reports success each time. A second frame of
    // the same name replaces the first.
    bool saveFrame(const std::string& name, const QImage& frame, std::string*) override
    {
        saved[name] = frame;
        return true;
    }
    std::map<std::string, QImage> saved;
};

class ProgramPictures : public qm::test::ModelFixture {
protected:
    void SetUp() override
    {
        // The base class has to set up the model first; the lines below then change it to one
        // screen of 64 x 32 with one program.
        ModelFixture::SetUp();
        resizeScreens(1);
        ScreenCount = 1;
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 64;
        x.HeightDots = 32;
        x.ProgramCount = 1;
        prog().AreaCount = 0;
        // Slot 1 is cleared although there are no areas, because the classic picture takes its
        // height from that slot's page count even then.
        prog().AreaPages[1] = 0;
        prog().BorderHeight = 0;
    }

    // Programs count from 1 while screens count from 0, hence index 0 beside index 1.
    TjiemuProp& prog() { return ScreenProps[0].Programs[1]; }

    // Appends an area to the program and returns its number, counted from 1, which the tests need
    // for naming its pictures. The area gets no border of its own; tests that want one set it
    // afterwards.
    int area(const std::string& type, int x, int y, int w, int h, int pages, int effect = 0)
    {
        TjiemuProp& j = prog();
        const int a = ++j.AreaCount;
        j.AreaType[a] = type;
        j.AreaName[a] = type + "-" + std::to_string(a);
        j.AreaX[a] = x;
        j.AreaY[a] = y;
        j.AreaWidth[a] = w;
        j.AreaHeight[a] = h;
        j.AreaPages[a] = pages;
        j.AreaEffect[a] = effect;
        j.AreaBorderHeight[a] = 0;
        return a;
    }
    // Stores the picture under the name the composer looks up for screen 0, program 1 and this
    // area. An area whose page was never put counts as unreadable.
    void page(int a, const QImage& picture) { pictures.put(qm::workbmp::areaPage(0, 1, a), picture); }

    BuildStatus compose(bool pn, QImage& out)
    {
        // The job only points at the fixture's members and is built anew for each call, so a test
        // can change the program, border or pictures between two calls.
        qm::image::PictureJob job;
        job.screen = &ScreenProps[0];
        job.screenIndex = 0;
        job.program = 1;
        job.border = &border;
        job.pictures = &pictures;
        job.frames = &frames;
        return pn ? qm::image::composePnPicture(job, out) : qm::image::composeClassicPicture(job, out);
    }

    // White border pieces as the editor lays them out for thickness b.
    void whiteBorder(int b)
    {
        prog().BorderHeight = b;
        // With thickness 1 the horizontal pieces are two dots wider than the screen, 66 instead of
        // 64. The two horizontal pieces come first, then the two vertical ones, which leave out
        // the corners: for b = 4 they are 32 - 8 = 24 high.
        const int inside = b == 1 ? 64 + 2 : 64;
        border = {solid(inside, b, kWhite), solid(inside, b, kWhite), solid(b, 32 - 2 * b, kWhite),
                  solid(b, 32 - 2 * b, kWhite)};
    }

    MemoryPictures pictures;
    FrameRecorder frames;
    qm::image::BorderPieces border;
};

TEST_F(ProgramPictures, ClassicBandsHoldEveryPageAndTheBorderOnlyInTheFirst)
{
    whiteBorder(4);
    const int still = area(STypeMultiLine, 0, 0, 16, 8, 2, 17);      // static: first page shows at once
    const int scroll = area(STypeSingleLine, 16, 0, 16, 8, 1, 2);    // scrolls in: not in band 0
    const int clock = area(STypeDigitalClock, 0, 8, 16, 8, 2);
    const int other = area(STypeWeather, 32, 8, 16, 8, 3, 0);
    // The pages of a text area lie side by side in its picture, whereas those of the weather area
    // below lie one under the other.
    page(still, joined({solid(16, 8, kRed), solid(16, 8, kGreen)}, true));
    page(scroll, solid(16, 8, kMagenta));
    // One picture serves this clock although its page count is 2: bands 0 and 1 show it, and band
    // 2 stays black there.
    page(clock, solid(16, 8, kBlue));
    page(other, joined({solid(16, 8, kYellow), solid(16, 8, kCyan), solid(16, 8, kGrey)}, false));

    QImage pic;
    ASSERT_TRUE(compose(false, pic).ok());
    // One band comes before the pages, so three pages make four bands of 32 rows. Band 0 shows the
    // state at the start and band n holds page n, which is why page 1 of the still area appears in
    // bands 0 and 1.
    ASSERT_EQ(pic.size(), QSize(64, 4 * 32));   // the largest page count is 3

    // Positions are one dot inside an area: the weather area at (32, 8) moves by 4 to (36, 12), so
    // (37, 13) is probed, and in band 2 that is row 2 * 32 + 13 = 77.
    struct Probe {
        int band, x, y;
        QRgb colour;
    };
    // (x, y) inside the band; every area is shifted by the border (4).
    const Probe probes[] = {
        {0, 5, 5, kRed},     {0, 21, 5, kBlack},   {0, 5, 13, kBlue},   {0, 37, 13, kYellow},
        {0, 0, 0, kWhite},   {0, 63, 31, kWhite},  {0, 0, 16, kWhite},  {0, 63, 16, kWhite},
        {1, 5, 5, kRed},     {1, 21, 5, kMagenta}, {1, 5, 13, kBlue},   {1, 37, 13, kYellow},
        {1, 0, 0, kBlack},   {1, 63, 16, kBlack},  {2, 5, 5, kGreen},   {2, 21, 5, kBlack},
        {2, 5, 13, kBlack},  {2, 37, 13, kCyan},   {3, 37, 13, kGrey},  {3, 5, 5, kBlack},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pic.pixel(p.x, p.band * 32 + p.y), p.colour) << "band " << p.band << " at " << p.x << "," << p.y;
}

TEST_F(ProgramPictures, AreasShiftByTheBorderThicknessButThickness1OnlyDownwards)
{
    const struct {
        int thickness, left, top;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {4, 4, 4}, {8, 8, 8}};
    // Effect 17 shows the first page at once, so the area can be seen in the top band of the
    // classic picture as well as in the PN picture.
    const int a = area(STypeMultiLine, 0, 0, 8, 4, 1, 17);
    page(a, solid(8, 4, kRed));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thickness);
        prog().BorderHeight = c.thickness;
        border = {};   // pieces of no size: only the shift shows
        for (const bool pn : {false, true}) {
            QImage pic;
            ASSERT_TRUE(compose(pn, pic).ok());
            EXPECT_EQ(pic.pixel(c.left, c.top), kRed);
            // Together with the check above this takes two opposite corners of the 8 x 4 area, so
            // both its place and its size are pinned down.
            EXPECT_EQ(pic.pixel(c.left + 7, c.top + 3), kRed);
            // Left of column 0 there is no pixel to look at. For thickness 1 only the row above is
            // checked, as the area moves down by 1 and not to the right.
            if (c.left > 0) {
                EXPECT_EQ(pic.pixel(c.left - 1, c.top), kBlack);
            }
            if (c.top > 0) {
                EXPECT_EQ(pic.pixel(c.left, c.top - 1), kBlack);
            }
        }
    }
}

TEST_F(ProgramPictures, ProgramsWithoutPagesAreBlackAndTheBorderNeedsAPage)
{
    whiteBorder(4);
    QImage pic;
    // No areas: area slot 1's stored page count still sets the height.
    prog().AreaPages[1] = 2;
    ASSERT_TRUE(compose(false, pic).ok());
    EXPECT_EQ(pic.size(), QSize(64, 3 * 32));
    // The border has thickness 4 and white pieces, yet nothing white appears: without a page it is
    // not drawn.
    EXPECT_EQ(pic, solid(64, 96, kBlack));
    ASSERT_TRUE(compose(true, pic).ok());
    // The PN picture stays one screen high whatever the stored page count says.
    EXPECT_EQ(pic, solid(64, 32, kBlack));

    // An area without pages: nothing in the classic picture, but the PN
    // picture takes its content and draws the border after it.
    const int a = area(STypeDigitalClock, 0, 0, 16, 8, 0);
    prog().AreaPages[1] = 0;
    page(a, solid(16, 8, kBlue));
    ASSERT_TRUE(compose(false, pic).ok());
    EXPECT_EQ(pic, solid(64, 32, kBlack));
    ASSERT_TRUE(compose(true, pic).ok());
    // The content starts at (4, 4), moved by the border, and the white corner shows that the
    // border is drawn here even with a page count of 0.
    EXPECT_EQ(pic.pixel(4, 4), kBlue);
    EXPECT_EQ(pic.pixel(0, 0), kWhite);
}

TEST_F(ProgramPictures, PnAreaContentSitsInsideItsBorderRing)
{
    // Area at (8, 4), 32 x 16 with a border of 4: inner 24 x 8 at (12, 8).
    const int a = area(STypeMultiLine, 8, 4, 32, 16, 1, 0);
    // A text area with effect 2 does not show at the start; the probe at (50, 2) expects black in
    // its place.
    const int hidden = area(STypeMultiLine, 48, 0, 16, 8, 1, 2);
    prog().AreaBorderHeight[a] = 4;
    page(a, solid(64, 32, kMagenta));   // wider than the inside: only 24 x 8 is taken
    page(hidden, solid(16, 8, kMagenta));
    using qm::workbmp::Side;
    // Each piece is cut from the strip's far end where the table says so.
    pictures.put(qm::workbmp::areaStrip(0, 1, a, Side::Top), joined({solid(40, 4, kRed), solid(40, 4, kBlack)}, false));
    // The strip is 40 x 8 and the piece needed is 32 x 4. It comes from the lower rows and the
    // right end, so none of the black part may show up.
    pictures.put(qm::workbmp::areaStrip(0, 1, a, Side::Bottom),
                 joined({solid(40, 4, kBlack), joined({solid(8, 4, kBlack), solid(32, 4, kGreen)}, true)}, false));
    // The left piece is the lower 8 rows of a strip 16 high.
    pictures.put(qm::workbmp::areaStrip(0, 1, a, Side::Left), joined({solid(4, 8, kBlack), solid(4, 8, kBlue)}, false));
    // The right piece is the last 4 columns of a strip 8 wide.
    pictures.put(qm::workbmp::areaStrip(0, 1, a, Side::Right), joined({solid(4, 8, kBlack), solid(4, 8, kYellow)}, true));

    QImage pic;
    ASSERT_TRUE(compose(true, pic).ok());
    ASSERT_EQ(pic.size(), QSize(64, 32));
    struct Probe {
        int x, y;
        QRgb colour;
    };
    // The ring covers columns 8 to 39 and rows 4 to 19. Both ends of each side and of the inside
    // are probed, then the first dots beyond the ring at (40, 8) and (12, 20), which must stay
    // black.
    const Probe probes[] = {
        {8, 4, kRed},     {39, 7, kRed},    {8, 8, kBlue},    {11, 15, kBlue},   {12, 8, kMagenta},
        {35, 15, kMagenta}, {36, 8, kYellow}, {39, 15, kYellow}, {8, 16, kGreen},  {39, 19, kGreen},
        {40, 8, kBlack},  {12, 20, kBlack}, {50, 2, kBlack},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pic.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(ProgramPictures, FrameAreasRewriteTheirFramesAtTheAreaSize)
{
    const int a = area(STypePicture, 0, 0, 16, 8, 2);
    // The frames are stored as 4 x 4 while the area is 16 x 8, so a coloured dot at (15, 7) proves
    // that they are stretched and not just copied.
    pictures.put(qm::workbmp::areaFrame(0, 1, a, 0), solid(4, 4, kRed));
    pictures.put(qm::workbmp::areaFrame(0, 1, a, 1), solid(4, 4, kGreen));
    QImage pic;
    ASSERT_TRUE(compose(false, pic).ok());
    EXPECT_EQ(pic.pixel(15, 7), kRed);
    // Bands 0 and 1 both show frame 0; frame 1 follows in band 2. Frame numbers start at 0, unlike
    // area numbers.
    EXPECT_EQ(pic.pixel(15, 32 + 7), kRed);
    EXPECT_EQ(pic.pixel(15, 64 + 7), kGreen);
    // Asked with count first, since operator[] on the map would add an empty image under a missing
    // name.
    ASSERT_EQ(frames.saved.count(qm::workbmp::areaFrame(0, 1, a, 0)), 1u);
    EXPECT_EQ(frames.saved[qm::workbmp::areaFrame(0, 1, a, 0)].size(), QSize(16, 8));
    EXPECT_EQ(frames.saved[qm::workbmp::areaFrame(0, 1, a, 1)].size(), QSize(16, 8));

    // PN: frame 1 at the inside of the area border.
    frames.saved.clear();
    // A border of 2 on each side leaves 16 - 4 = 12 by 8 - 4 = 4 dots for the frame.
    prog().AreaBorderHeight[a] = 2;
    for (const auto side : {qm::workbmp::Side::Top, qm::workbmp::Side::Bottom, qm::workbmp::Side::Left,
                            qm::workbmp::Side::Right})
        pictures.put(qm::workbmp::areaStrip(0, 1, a, side), solid(16, 16, kBlack));
    ASSERT_TRUE(compose(true, pic).ok());
    EXPECT_EQ(frames.saved[qm::workbmp::areaFrame(0, 1, a, 1)].size(), QSize(12, 4));
    // The PN picture shows the second frame, green, at the inner corner, not the first.
    EXPECT_EQ(pic.pixel(2, 2), kGreen);
}

TEST_F(ProgramPictures, RefusesAPictureTooLargeOrAnUnreadableBitmap)
{
    QImage pic;
    const int a = area(STypeWeather, 0, 0, 16, 8, 600);   // 601 bands of 32 rows: above 16384
    BuildStatus st = compose(false, pic);
    // No picture is stored for the area either, so this error shows that the size is checked
    // before any bitmap is read.
    EXPECT_EQ(st.error, BuildError::ImageTooLarge);
    EXPECT_NE(st.message.find(G("图像太大")), std::string::npos);
    // A match at position 0 means the message begins with the program's label.
    EXPECT_EQ(st.message.rfind(qm::image::programLabel(0, 1), 0), 0u);
    EXPECT_TRUE(pic.isNull());

    // One page gives two bands, 64 rows, which passes the size check and lets the composer reach
    // the absent bitmap.
    prog().AreaPages[a] = 1;
    st = compose(false, pic);
    EXPECT_EQ(st.error, BuildError::PictureUnreadable);
    EXPECT_EQ(st.message.rfind(qm::image::areaLabel(0, 1, a), 0), 0u);
    // The message has to name the bitmap as well, so that the user can tell which one failed.
    EXPECT_NE(st.message.find(qm::workbmp::areaPage(0, 1, a)), std::string::npos);
    EXPECT_TRUE(pic.isNull());
}

TEST_F(ProgramPictures, AreaClassesFollowTheTypeWordInOrder)
{
    // Type words outside the text, frame, clock and timer classes, and an empty word, fall to
    // Other.
    const struct {
        std::string word;
        AreaPictureClass kind;
    } cases[] = {
        {STypeSubtitle, AreaPictureClass::Text},        {STypeSingleLine, AreaPictureClass::Text},
        {STypePicture, AreaPictureClass::Frames},       {STypePicTextTable, AreaPictureClass::Other},
        {STypeColorText, AreaPictureClass::Frames},     {STypeDialClock, AreaPictureClass::Clock},
        {STypeTimer, AreaPictureClass::Timer},          {STypeImageText, AreaPictureClass::Other},
        {"", AreaPictureClass::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::image::areaPictureClass(c.word), c.kind) << qm::gbk::toUtf8(c.word);
}

// ---------------------------------------------------------------------------
// Frames.

} // namespace
