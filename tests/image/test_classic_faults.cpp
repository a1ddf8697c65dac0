// What the builds refuse instead of writing a broken image: too many areas,
// images and rows larger than the buffers, values that would wrap in their
// fields; and that every build starts from zeroed buffers.

#include "image_test_util.h"

#include <climits>
#include <functional>
#include <random>

#include "image/program_table.h"

namespace qmtest::image {
namespace {

using qm::workbmp::Side;

// Drives the screen build and the two program generators to their limits and checks how they
// answer. The tests set up records and pictures through the fixture, build, then read the status,
// the page numbers written back into the records, and the buffers. A refused screen build has to
// report its error and leave the screen with zero data pages, while a good one has to stay within
// 1152 pages of 4096 bytes. Tests that call a generator directly depend on the end page of the
// program before it, so that page must be set first. The last test repeats these checks on random
// records.
class ClassicFaults : public ImageFixture {
protected:
    bool mentions(const BuildStatus& st, const std::string& text) const
    {
        // Messages are turned into UTF-8 just for printing, so the text searched for must be in
        // the same GBK bytes as the message, as the label functions and G() supply it.
        return st.message.find(text) != std::string::npos;
    }
};

TEST_F(ClassicFaults, MoreThanSixAreasIsRefusedBeforeAnythingIsBuilt)
{
    setScreen(64, 16, SMono, 2);
    blackProgramPictures();
    // A good build comes first, so that the log and the image hold something a refused build could
    // disturb.
    ASSERT_TRUE(buildScreen(0).ok());
    const std::vector<std::string> log = build->Memo1;
    const std::vector<std::uint8_t> image = build->ImageBuf;

    // The bad count sits in the second program. A check made only on reaching that program would
    // come too late, with program 1 already built again.
    program(2).AreaCount = 7;
    for (int a = 1; a <= 7; ++a)
        textArea(program(2), a, 0, 0, 16, 8, 1);
    // A marker that a build of program 1 would overwrite, since its pages start at 2.
    program(1).FlashStartPage = 77;
    for (int series : {0, 1}) {
        const BuildStatus st = buildScreen(series);
        EXPECT_EQ(st.error, BuildError::TooManyAreas);
        EXPECT_TRUE(mentions(st, qm::image::programLabel(0, 2))) << qm::gbk::toUtf8(st.message);
        EXPECT_EQ(screen().DataPages, 0);               // nothing left to send
        EXPECT_EQ(program(1).FlashStartPage, 77);       // program 1 was not built again
        EXPECT_EQ(build->Memo1, log);
        EXPECT_TRUE(build->ImageBuf == image);
    }
    // The program generator refuses on its own too.
    EXPECT_EQ(qm::image::qiuxianshipingflashshujushengcheng(*build, screen(), 0, 2, pictures).error,
              BuildError::TooManyAreas);
}

TEST_F(ClassicFaults, ImagesAndRowsLargerThanTheBuffersAreRefused)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing and get the fixture as an argument, which lets them sit in a
        // const table and run later, after the reset in the loop.
        std::function<void(ClassicFaults&)> setup;
        int series;
        BuildError error;
    };
    // The row cases lie on both sides of 16384 pixels, and 8 pixels more is one more byte per
    // colour plane. For the page cases, a 64 x 64 mono page takes 64 / 8 x 64 = 512 bytes, so 8
    // fit in a flash page and 9208 fill 1151 flash pages exactly. Together with the screen page
    // that makes 1152, and page 9209 would need one more.
    const Case cases[] = {
        {"screen row of 16392 pixels", [](ClassicFaults& f) { f.setScreen(16392, 1, SMono); }, 0,
         BuildError::ImageTooLarge},
        {"screen row of 16384 pixels", [](ClassicFaults& f) { f.setScreen(16384, 1, SThreeColor); }, 0,
         BuildError::None},
        {"area row of 16392 pixels",
         [](ClassicFaults& f) {
             f.program(1).AreaCount = 1;
             textArea(f.program(1), 1, 0, 0, 16392, 1, 1);
         },
         0, BuildError::ImageTooLarge},
        {"area row of 16384 + 8 with a 4-LED border",
         [](ClassicFaults& f) {
             f.program(1).BorderHeight = 4;
             f.program(1).BorderAction = SBorderStatic;
             f.program(1).AreaCount = 1;
             textArea(f.program(1), 1, 0, 0, 16384, 1, 1);
         },
         0, BuildError::ImageTooLarge},
        {"exactly 1152 pages",   // the screen page in page 2, then 1151 pages of area data
         [](ClassicFaults& f) {
             f.program(1).AreaCount = 1;
             textArea(f.program(1), 1, 0, 0, 64, 64, 9208);
         },
         0, BuildError::None},
        {"one page more",
         [](ClassicFaults& f) {
             f.program(1).AreaCount = 1;
             textArea(f.program(1), 1, 0, 0, 64, 64, 9209);
         },
         1, BuildError::ImageTooLarge},
        {"border thicker than its slot",
         [](ClassicFaults& f) {
             f.setScreen(64, 16, SThreeColor);
             f.program(1).BorderHeight = 16;
         },
         1, BuildError::ImageTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the size, border and areas left by the case before. The setup has to follow it,
        // and the pictures have to follow the setup because they take their size from the screen.
        setScreen(64, 16, SMono);
        c.setup(*this);
        blackProgramPictures();
        pictures.put(qm::workbmp::programStrip(0, 1, Side::Top), blackPicture(128, 16));
        pictures.put(qm::workbmp::programStrip(0, 1, Side::Right), blackPicture(16, 128));
        pictures.put(qm::workbmp::areaPage(0, 1, 1), blackPicture(8, 8));
        const BuildStatus st = buildScreen(c.series);
        EXPECT_EQ(st.error, c.error) << qm::gbk::toUtf8(st.message);
        if (c.error == BuildError::ImageTooLarge) {
            EXPECT_TRUE(mentions(st, G("图像太大")));
        }
        // Holds for refused builds as well, so it stands outside the check for success.
        EXPECT_LE(build->used(), qm::image::kImageBufSize);
        if (st.ok()) {
            EXPECT_LE(screen().DataPages, 1152);
        }
    }
    EXPECT_EQ(screen().DataPages, 0);

    // A start page that lies outside the image, or before it.
    setScreen(64, 16, SMono, 2);
    blackProgramPictures();
    // Program 2 starts where program 1 ends, so setting that end page by hand moves the start.
    // 5000 lies beyond the last possible page, and 1 lies before page 2, where the image begins.
    // The two mistakes give different errors.
    program(1).FlashEndPage = 5000;
    EXPECT_EQ(qm::image::qiuxianshipingflashshujushengcheng(*build, screen(), 0, 2, pictures).error,
              BuildError::ImageTooLarge);
    program(1).FlashEndPage = 1;
    EXPECT_EQ(qm::image::pn1_qiuxianshipingflashshujushengcheng(*build, screen(), 0, 2, pictures).error,
              BuildError::BadArgument);
}

TEST_F(ClassicFaults, FullImageEndsOnTheLastPage)
{
    program(1).AreaCount = 1;
    textArea(program(1), 1, 0, 0, 64, 64, 9208);
    blackProgramPictures();
    ASSERT_TRUE(buildScreen(0).ok());
    EXPECT_EQ(screen().DataPages, 1152);
    // The end page is the first one after the program: pages 2 to 1153 are 1152 pages, and 2 +
    // 1152 = 1154.
    EXPECT_EQ(program(1).FlashEndPage, 1154);
    EXPECT_EQ(qm::image::classicImageBytes(*build, screen()).size(), qm::image::kImageBufSize);
}

// The image holds the pages the programs take and no more, on both older
// families; what the frames carry is all of it.
TEST_F(ClassicFaults, TheImageHoldsOnlyThePagesOfTheProject)
{
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        setScreen(64, 16, SMono, 2);
        blackProgramPictures();
        ASSERT_TRUE(buildScreen(series).ok());
        const std::size_t pages = static_cast<std::size_t>(screen().DataPages);
        // Without this, an empty project would pass the size checks below as 0 = 0.
        ASSERT_GT(pages, 0u);
        EXPECT_EQ(build->ImageBuf.size(), pages * 4096);
        EXPECT_EQ(qm::image::classicImageBytes(*build, screen()).size(), pages * 4096);
    }
}

TEST_F(ClassicFaults, EveryBuildStartsFromZeroedBuffers)
{
    // A series-1 build with borders everywhere, then a plain series-0 build in
    // the same context must equal the same build in a fresh context.
    setScreen(64, 16, SMono, 2);
    for (int p = 1; p <= 2; ++p) {
        TjiemuProp& prog = program(p);
        prog.BorderHeight = 4;
        prog.AreaCount = 2;
        textArea(prog, 1, 0, 0, 32, 16, 3);
        textArea(prog, 2, 32, 0, 32, 16, 3);
        prog.AreaBorderHeight[1] = prog.AreaBorderHeight[2] = 4;
        // One picture of 128 x 128 serves as program picture, strip and area page alike, as it is
        // at least as large as the screen and the areas set up here.
        QImage white(128, 128, QImage::Format_RGB32);
        white.fill(qRgb(255, 255, 255));
        pictures.put(qm::workbmp::programPicture(0, p), white);
        pictures.put(qm::workbmp::programStrip(0, p, Side::Top), white);
        pictures.put(qm::workbmp::programStrip(0, p, Side::Right), white);
        for (int a = 1; a <= 2; ++a) {
            pictures.put(qm::workbmp::areaPage(0, p, a), white);
            pictures.put(qm::workbmp::areaStrip(0, p, a, Side::Top), white);
            pictures.put(qm::workbmp::areaStrip(0, p, a, Side::Right), white);
        }
    }
    ASSERT_TRUE(buildScreen(1).ok());
    // The first build must reach beyond 16384 bytes, or there would be little left over for the
    // comparison below to find.
    ASSERT_GT(build->used(), 4u * 4096);

    setScreen(64, 16, SMono, 1);
    program(1).AreaCount = 1;
    textArea(program(1), 1, 0, 0, 16, 8, 1);
    ASSERT_TRUE(buildScreen(0).ok());
    // Both builds read the same records and the same stored pictures, so a difference between them
    // points to bytes kept in the reused buffers.
    ClassicBuild fresh;
    ASSERT_TRUE(qm::image::buildClassicScreen(fresh, ScreenProps, 0, 0, pictures).ok());
    EXPECT_TRUE(build->ImageBuf == fresh.ImageBuf);
    EXPECT_TRUE(build->TableBuf == fresh.TableBuf);
    EXPECT_EQ(build->used(), fresh.used());
    // Areas that were not built in this build start on page 0 in the table.
    EXPECT_EQ(be16(table(), 46), 0);

    // Building program 2 again after it shrank leaves nothing of its old pages.
    setScreen(64, 16, SMono, 2);
    program(2).AreaCount = 1;
    // Forty mono pages of 64 x 16 take 40 x 128 = 5120 bytes, more than one flash page. After the
    // cut to a single page the area needs just 128, so the end of the image has to move back.
    textArea(program(2), 1, 0, 0, 64, 16, 40);
    ASSERT_TRUE(buildScreen(0).ok());
    const std::size_t oldEnd = build->used();
    program(2).AreaPages[1] = 1;
    // Only program 2 is built again. Its start comes from the end page that the full build stored
    // in program 1.
    ASSERT_TRUE(qm::image::qiuxianshipingflashshujushengcheng(*build, screen(), 0, 2, pictures).ok());
    EXPECT_LT(build->used(), oldEnd);
    EXPECT_LT(build->ImageBuf.size(), oldEnd);
    // Between the last byte in use and the end of the buffer there may be padding, which must not
    // show remains of the longer version.
    EXPECT_TRUE(std::all_of(build->ImageBuf.begin() + static_cast<std::ptrdiff_t>(build->used()),
                            build->ImageBuf.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(ClassicFaults, ValuesThatWouldWrapInTheirFieldsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(ClassicFaults&)> setup;
        int series;
        int area;   // 0: the message names the program
    };
    // Each value goes past 65535 or below zero. 1490 x 44 is 65560. A three-colour row of 1024
    // pixels takes 1024 / 8 x 3 = 384 bytes, so row 170 would still fit at 65280 while row 171
    // does not.
    const Case cases[] = {
        {"play length 1490 s x 44", [](ClassicFaults& f) { f.program(1).PlaySeconds = 1490; }, 0, 0},
        {"offset in a 1024-wide three-colour screen page",
         [](ClassicFaults& f) {
             f.setScreen(1024, 192, SThreeColor);
             f.program(1).AreaCount = 1;
             textArea(f.program(1), 1, 0, 171, 64, 16, 0);   // 171 x 384 = 65664
         },
         0, 1},
        {"the same offset in a series-1 record",
         [](ClassicFaults& f) {
             f.setScreen(1024, 192, SThreeColor);
             f.program(1).AreaCount = 1;
             textArea(f.program(1), 1, 0, 171, 64, 16, 0);
         },
         1, 1},
        {"pages x height of an effect-4 area",
         [](ClassicFaults& f) {
             f.setScreen(64, 256, SMono);
             // The faulty area is the second one, so the message has to name the area that failed
             // and not simply the first.
             f.program(1).AreaCount = 2;
             textArea(f.program(1), 1, 0, 0, 16, 16, 0);
             textArea(f.program(1), 2, 16, 0, 16, 256, 300, 4);   // 76800
         },
         0, 2},
        {"negative area height", [](ClassicFaults& f) {
             f.program(1).AreaCount = 1;
             textArea(f.program(1), 1, 0, 0, 16, -16, 1);
         }, 0, 1},
        {"more pages than the page word holds", [](ClassicFaults& f) {
             f.program(1).AreaCount = 1;
             // A mono page of 8 x 1 holds one byte of pixels, so 65536 of them are far from
             // filling the image. It is the count that does not fit, which is why the error
             // differs from the one for large images.
             textArea(f.program(1), 1, 0, 0, 8, 1, 65536);
         }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setScreen(64, 16, SMono);
        c.setup(*this);
        blackProgramPictures();
        pictures.put(qm::workbmp::areaPage(0, 1, 1), blackPicture(8, 8));
        pictures.put(qm::workbmp::areaPage(0, 1, 2), blackPicture(8, 8));
        const BuildStatus st = buildScreen(c.series);
        EXPECT_EQ(st.error, BuildError::ValueOutOfRange);
        // Area 0 stands for a fault of the program itself, whose message carries the program
        // label.
        const std::string place = c.area ? qm::image::areaLabel(0, 1, c.area) : qm::image::programLabel(0, 1);
        EXPECT_TRUE(mentions(st, place)) << qm::gbk::toUtf8(st.message);
        EXPECT_EQ(screen().DataPages, 0);
    }
    // 1489 s still fits: 65516.
    setScreen(64, 16, SMono);
    program(1).PlaySeconds = 1489;
    blackProgramPictures();
    EXPECT_TRUE(buildScreen(0).ok());
}

// Random record values, pictures of random sizes or none: every build either
// succeeds within the image or is refused with a message. Run under the
// sanitizers in CI, this catches any write or read past a buffer.
TEST_F(ClassicFaults, RandomRecordsNeverReachPastTheBuffers)
{
    // The fixed seed makes the generator repeat its numbers on each run. The standard leaves the
    // distributions to the library, so another standard library may draw other cases from the same
    // seed.
    std::mt19937 rng(20240305);
    auto pick = [&](std::initializer_list<std::int32_t> values) {
        // Both bounds are inclusive, hence the -1. A value listed twice in a call is drawn twice
        // as often.
        std::uniform_int_distribution<std::size_t> d(0, values.size() - 1);
        return *(values.begin() + static_cast<std::ptrdiff_t>(d(rng)));
    };
    // Covers the whole 32-bit range, with about half the values negative.
    auto any = [&] { return static_cast<std::int32_t>(rng()); };
    auto coin = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    const std::vector<const std::string*> words = {
        &STypeMultiLine, &STypeSingleLine, &STypeSubtitle, &STypeColorText, &STypeImageText, &STypePicture,
        &STypeAnimation, &STypeDigitalClock, &STypeDialClock, &STypeTimer, &STypePicTextTable, &STypeWeather,
        &SNotSelected, &SBoldWord, &SBorderStatic, &SBorderFlash, &SBorderCw, &SSpeedFast, &SSpeedSlow,
        &SGreenBorder, &SNoBorder};
    const std::vector<const std::string*> colours = {&SMono, &STwoColor, &SThreeColor, &SFourColor, &SFullColor};
    auto word = [&]() -> std::string {
        if (coin(10))
            return "Y8-0" + std::to_string(rng() % 10);
        return *words[rng() % words.size()];
    };
    auto picture = [&](QImage& out) {
        // On false, the output still holds the picture drawn before, so callers store it only on
        // true.
        if (coin(5))
            return false;
        const int w = pick({0, 1, 8, 17, 64, 130}), h = pick({0, 1, 8, 16, 33, 130});
        out = QImage(w, h, QImage::Format_RGB32);
        // A width or height of 0 gives a null QImage, and these loops then set no pixel. The top
        // byte is forced to 0xFF, as Format_RGB32 expects.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.setPixel(x, y, rng() | 0xFF000000u);
        return true;
    };

    int built = 0, refused = 0;
    for (int iteration = 0; iteration < 250; ++iteration) {
        SCOPED_TRACE(iteration);
        const int programs = pick({0, 1, 1, 2, 3, -1, 129});
        setScreen(pick({0, 8, 16, 64, 64, 100, 128, 16384, 16392, -8}), pick({0, 1, 8, 16, 16, 32, 100, -1}),
                  *colours[rng() % colours.size()], std::clamp(programs, 0, 3));
        // The raw count goes in only after setScreen has run with the clamped one. Otherwise -1 or
        // 129 would steer the loop in setScreen, and 129 would send it far past the three programs
        // used here.
        screen().ProgramCount = programs;
        if (screen().WidthDots > 1000)
            screen().HeightDots = std::min(screen().HeightDots, 8);
        // Since a failed draw stores nothing, pictures of the previous round would otherwise fill
        // the gaps.
        pictures.clear();
        for (int p = 1; p <= std::clamp(programs, 0, 3); ++p) {
            TjiemuProp& prog = program(p);
            prog.AreaCount = pick({0, 1, 2, 3, 6, 6, 7, 32, -1});
            // INT_MIN and INT_MAX are there to expose sums and products done in int before the
            // range check, because signed overflow is undefined and the sanitizers report it.
            prog.BorderHeight = pick({0, 0, 1, 4, 8, 16, 5, 7, 2, 100, -1, INT_MIN, INT_MAX});
            prog.BorderAction = word();
            prog.BorderName = word();
            prog.PlaySeconds = pick({0, 10, 1489, 1490, -1, INT_MAX});
            prog.PeriodCount = pick({1, 5, 0, 9});
            // Bad dates and times stay rare, as a build refused for them tells little about the
            // other fields.
            if (coin(5))
                prog.StartDate = "2024-13-1";
            if (coin(5))
                prog.PeriodEnd[1] = "25:00";
            // Eight areas are filled although six are the limit, so a count of 7 also meets real
            // values. For a count of 32 the rest are blank from setScreen.
            for (int a = 1; a <= 8; ++a) {
                blankArea(prog, a);
                prog.AreaType[a] = word();
                prog.AreaDateFont[a] = word();
                prog.AreaBorderAction[a] = word();
                for (auto* f : {&prog.AreaX, &prog.AreaY})
                    (*f)[a] = pick({0, 0, 8, 16, 63, 171, 4095, 65535, 65536, -1, -8, INT_MIN, INT_MAX});
                for (auto* f : {&prog.AreaWidth, &prog.AreaHeight})
                    (*f)[a] = pick({0, 7, 8, 16, 16, 24, 64, 1000, 16384, 65535, -16, INT_MAX});
                prog.AreaPages[a] = pick({0, 1, 1, 2, 3, 300, 65535, 65536, -1});
                prog.AreaEffect[a] = pick({0, 1, 2, 3, 4, 5, 12, 17, 58, 60, 61, -1, INT_MAX});
                prog.AreaBorderHeight[a] = pick({0, 0, 1, 4, 8, 3, 16, -4, INT_MAX});
                // Half of these values come from the full range and half from a short list of
                // small numbers and extremes, which a purely random draw would hardly ever hit.
                for (auto* f : {&prog.AreaStripLength, &prog.AreaSpeed, &prog.AreaAnimSpeed, &prog.AreaYearX,
                                &prog.AreaMonthX, &prog.AreaDayX, &prog.AreaHourX, &prog.AreaMinuteX,
                                &prog.AreaSecondX, &prog.AreaWeekX, &prog.AreaHandX, &prog.AreaDateColor,
                                &prog.AreaShowDays, &prog.AreaStay})
                    (*f)[a] = coin(50) ? any() : pick({0, 1, 7, 8, 79, 81, INT_MIN, INT_MAX});
            }
            QImage image;
            if (picture(image))
                pictures.put(qm::workbmp::programPicture(0, p), image);
            for (Side side : {Side::Top, Side::Right}) {
                if (picture(image))
                    pictures.put(qm::workbmp::programStrip(0, p, side), image);
                for (int a = 1; a <= 6; ++a)
                    if (picture(image))
                        pictures.put(qm::workbmp::areaStrip(0, p, a, side), image);
            }
            for (int a = 1; a <= 6; ++a) {
                if (picture(image))
                    pictures.put(qm::workbmp::areaPage(0, p, a), image);
                for (int k = 1; k <= 3; ++k)
                    if (picture(image))
                        pictures.put(qm::workbmp::areaFrame(0, p, a, k), image);
            }
        }
        const int series = pick({0, 1, 1, 2});
        const BuildStatus st = buildScreen(series);
        EXPECT_LE(build->used(), qm::image::kImageBufSize);
        if (st.ok()) {
            ++built;
            EXPECT_GE(screen().DataPages, 0);
            EXPECT_LE(screen().DataPages, 1152);
            EXPECT_LE(build->used(), static_cast<std::size_t>(screen().DataPages) * 4096);
            // The programs must follow each other without gap or overlap, each starting on the
            // page where the one before ended.
            for (int p = 2; p <= screen().ProgramCount; ++p)
                EXPECT_EQ(program(p).FlashStartPage, program(p - 1).FlashEndPage);
        } else {
            ++refused;
            EXPECT_FALSE(st.message.empty());
            EXPECT_EQ(screen().DataPages, 0);
        }
    }
    // The values are wild enough to refuse often, tame enough to build often.
    EXPECT_GT(built, 10);
    // Both counters need a minimum, or one branch above could go unchecked without the test
    // failing.
    EXPECT_GT(refused, 10);
}

} // namespace
} // namespace qmtest::image
