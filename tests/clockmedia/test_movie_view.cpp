// The video viewer's arithmetic and its moves over a real decoder.

#include <gtest/gtest.h>

#include <climits>

#include "canvas/strip_reset.h"
#include "clockmedia/movie_view.h"
#include "platform/gui/video_decoder.h"
#include "support/media_clips.h"

using namespace qm::movie;
using qm::video::kNoValue;

TEST(MovieLabels, RateSizeAndPictureTexts)
{
    // The rate is num / den with two decimals: 24000 / 1001 = 23.976 becomes "23.98", and 2997 /
    // 1000 = 2.997 becomes "3.00".
    struct Case {
        int num, den;
        const char* text;
    };
    const Case rates[] = {
        {25, 1, "25.00"},     {30000, 1001, "29.97"}, {24000, 1001, "23.98"}, {120, 1, "120.00"},
        {60000, 1001, "59.94"}, {1, 2, "0.50"},        {2997, 1000, "3.00"},
        // unknown rates show the fallback
        {0, 1, "8.00"},       {25, 0, "8.00"},        {0, 0, "8.00"},         {-25, 1, "8.00"},
    };
    for (const Case& c : rates)
        EXPECT_EQ(rateText(c.num, c.den), c.text) << c.num << "/" << c.den;

    EXPECT_EQ(sizeText(0), "0MB");
    // One byte would round to 0.00, so any such tiny file is shown as 0.01 and only an empty one
    // as zero.
    EXPECT_EQ(sizeText(1), "0.01MB");
    EXPECT_EQ(sizeText(63 * 1024), "0.06MB");
    // Below 1048576 bytes the text has two decimals, even when rounding brings it to 1.00; from
    // there on it shows whole megabytes.
    EXPECT_EQ(sizeText(1048575), "1.00MB");
    EXPECT_EQ(sizeText(1048576), "1MB");
    EXPECT_EQ(sizeText(5 * 1048576 + 3), "5MB");
    EXPECT_EQ(sizeText(std::int64_t{3} << 40), "3145728MB");
    // The literal is split because a hex escape takes in every hex digit after it: "\xC1240" would
    // be read as one oversized character.
    EXPECT_EQ(pictureSizeText(320, 240), "320\xA1\xC1" "240"); // GBK multiplication sign
}

TEST(MovieFrameCount, FromTheStreamElseTheFileWithA32BitCount)
{
    // Frames are duration times rate: 2000000 us at 25 / 1 is 2 s * 25 = 50. A stream duration of
    // zero or less gives way to the file's, and with neither usable the count is 0.
    struct Case {
        std::int64_t streamUs, fileUs;
        int num, den;
        std::int32_t frames;
    };
    const Case cases[] = {
        {2000000, 2100000, 25, 1, 50},            // the stream's duration wins
        {0, 2000000, 25, 1, 50},                  // else the file's
        {0, kNoValue, 25, 1, 0},                  // neither known
        {2800000000, kNoValue, 25, 1, 70000},     // beyond 16 bits
        {10010000, 0, 30000, 1001, 300},          // 299.99... rounds up
        {100000, 0, 25, 1, 2},                    // 2.5 frames: half to even
        {300000, 0, 25, 1, 8},                    // 7.5 frames: half to even
        {2000000, 0, 0, 1, 16},                   // unknown rate: 8 per second
        {2000000, 0, 25, 0, 16},
        {INT64_MAX, 0, 1000, 1, INT32_MAX},       // saturates instead of wrapping
        {-5, -7, 25, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameCount(c.streamUs, c.fileUs, c.num, c.den), c.frames) << c.streamUs << " " << c.fileUs;
}

TEST(MovieTrackBar, FitsTheMaximumTicksPagesAndRelativePosition)
{
    // The frame count becomes the maximum, capped at 32767, so 32768, 40000 and 70000 all fit
    // alike.
    struct Case {
        int position, max;
        std::int32_t frames;
        TrackFit fit;
    };
    // The second number is a tenth of the maximum, at least 1. The third is a hundredth from 100
    // upwards, 5 from 10 to 99, and 2 below 10. The position scales with the maximum: 5 of 10
    // becomes 25 of 50. An old maximum of 0 gives position 0.
    const Case cases[] = {
        {0, 10, 40000, {32767, 3276, 327, 0}},
        {0, 0, 32768, {32767, 3276, 327, 0}},
        {0, 0, 32767, {32767, 3276, 327, 0}},
        {0, 0, 70000, {32767, 3276, 327, 0}},
        {0, 0, 10, {10, 1, 5, 0}},
        {0, 0, 9, {9, 1, 2, 0}},
        {0, 0, 100, {100, 10, 1, 0}},
        {0, 0, 250, {250, 25, 2, 0}},
        {0, 0, 99, {99, 9, 5, 0}},
        {5, 10, 50, {50, 5, 5, 25}},    // keeps its relative place
        {1, 4, 10, {10, 1, 5, 2}},      // 2.5 rounds to even
        {3, 4, 10, {10, 1, 5, 8}},      // 7.5 rounds to even
        {7, 20, 0, {20, 2, 5, 7}},      // no frames: the maximum stays
        {3, 0, 0, {0, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        const TrackFit f = fitTrackBar(c.position, c.max, c.frames);
        EXPECT_EQ(f.max, c.fit.max) << c.frames;
        EXPECT_EQ(f.frequency, c.fit.frequency) << c.frames;
        EXPECT_EQ(f.pageSize, c.fit.pageSize) << c.frames;
        EXPECT_EQ(f.position, c.fit.position) << c.position << "/" << c.max << " -> " << c.frames;
    }
}

TEST(MovieTrackBar, PositionsTargetsAndSteps)
{
    EXPECT_EQ(trackPosition(50, 1000000, 2000000), 25);
    // 50 * 2040000 / 2000000 is 51, which is cut back to the maximum.
    EXPECT_EQ(trackPosition(50, 2040000, 2000000), 50); // never beyond the maximum
    EXPECT_EQ(trackPosition(50, 1000000, 0), 0);
    EXPECT_EQ(trackPosition(50, -40000, 2000000), 0);
    // The reverse of trackPosition: 9 * 2000000 / 50 = 360000 us. A maximum of 0 gives 0 instead
    // of a division by zero.
    EXPECT_EQ(seekTarget(9, 50, 2000000), 360000);
    EXPECT_EQ(seekTarget(9, 0, 2000000), 0);
    EXPECT_EQ(seekTarget(0, 50, 2000000), 0);

    // Only a move of exactly one position is a step; standing still or a longer jump is a seek.
    struct Case {
        int position, last;
        Step step;
    };
    // The extreme pairs guard the comparison against overflow: INT_MIN - INT_MAX wraps to 1 in 32
    // bits and would pass for a single step forward.
    const Case steps[] = {{6, 5, Step::Next}, {5, 6, Step::Prev}, {9, 5, Step::Seek}, {5, 5, Step::Seek},
                          {0, 2, Step::Seek}, {INT_MIN, INT_MAX, Step::Seek}, {INT_MAX, INT_MAX - 1, Step::Next}};
    for (const Case& c : steps)
        EXPECT_EQ(stepFor(c.position, c.last), c.step) << c.last << " -> " << c.position;
}

TEST(MoviePlay, IntervalFromTheRateTextWithAFallback)
{
    // The interval is 1000 / rate in milliseconds: 29.97 gives 33.4, hence 33. Rates of 2000 and
    // 3000 would come to less than one millisecond and are held at 1. Text that isn't wholly a
    // positive, finite number falls back to 1000 / 8 = 125.
    struct Case {
        const char* text;
        int ms;
    };
    const Case cases[] = {{"25.00", 40}, {"29.97", 33}, {"8", 125}, {" 10.00 ", 100}, {"2000", 1}, {"3000", 1},
                          // unusable texts play at 8 frames per second
                          {"", 125}, {"  ", 125}, {"0.00", 125}, {"-5", 125}, {"abc", 125}, {"25,00", 125},
                          {"inf", 125}, {"nan", 125}, {"1e400", 125}};
    for (const Case& c : cases)
        EXPECT_EQ(playIntervalMs(c.text), c.ms) << '"' << c.text << '"';
}

TEST(MovieViewer, LabelsAndStepsOverAClip)
{
    const auto path = qmtest::makeClip({"viewer.avi"});
    ASSERT_FALSE(path.empty());
    qm::video::Decoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(path, &error)) << error;
    const auto info = decoder.firstVideo();
    const std::int64_t duration = decoder.durationUs();
    EXPECT_EQ(qm::MediaTimeToStr(duration), "00:00:02.000");
    EXPECT_EQ(rateText(info.rateNum, info.rateDen), "25.00");
    EXPECT_EQ(pictureSizeText(info.width, info.height), "320\xA1\xC1" "240");
    // Checked against a separate probe of the same clip, so the arithmetic isn't tested against
    // itself.
    const std::int32_t frames = frameCount(info.durationUs, duration, info.rateNum, info.rateDen);
    EXPECT_EQ(frames, qmtest::probeFrameCount(path));
    // With 50 frames the track bar runs from 0 to 50, while the last frame is number 49; the final
    // check of this test uses that extra position.
    const int max = fitTrackBar(0, 0, frames).max;

    // The viewer shows the first frame, then follows the track bar.
    ASSERT_TRUE(decoder.decodeNext());
    struct Move {
        int from, to;
        int seeks, next, prev; // what the move costs
    };
    const Move moves[] = {
        {0, 5, 1, 0, 0}, {5, 6, 0, 1, 0}, {6, 5, 0, 0, 1}, {5, 9, 1, 0, 0}, {9, 0, 1, 0, 0}, {0, 49, 1, 0, 0},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.from) + " -> " + std::to_string(m.to));
        // Copied on purpose: a reference would show the counters after the move too, and every
        // difference would be 0.
        const qm::video::Counters before = decoder.counters();
        ASSERT_TRUE(moveToPosition(decoder, m.to, m.from, max, duration));
        const qm::video::Counters& after = decoder.counters();
        EXPECT_EQ(after.seeks - before.seeks, m.seeks);
        EXPECT_EQ(after.prevDecodes - before.prevDecodes, m.prev);
        // A seek may decode several frames on its way to the target, so the number of forward
        // decodes is fixed only for moves without one.
        if (m.seeks == 0) {
            EXPECT_EQ(after.nextDecodes - before.nextDecodes, m.next);
        }
        EXPECT_EQ(decoder.lastTimestampUs(), m.to * 40000);
        EXPECT_EQ(trackPosition(max, decoder.lastTimestampUs(), duration), m.to);
    }
    // Past the last frame nothing more is decoded.
    EXPECT_FALSE(moveToPosition(decoder, 50, 49, max, duration));
}

TEST(MovieViewerKind, GifNamesWhateverTheCaseAndSeparators)
{
    // Only the ending of the last path component counts, in any letter case: a folder called
    // "x.gif" doesn't make its contents GIFs, and "gif" without a dot is no extension.
    struct Case {
        const char* name;
        bool gif;
    };
    const Case cases[] = {{"C:\\films\\a.gif", true}, {"/tmp/A.GIF", true}, {"b.Gif", true},
                          {"clip.avi", false},        {"C:\\x.gif\\clip", false}, {"gif", false},
                          {"", false},                {"a.gifs", false}};
    for (const Case& c : cases)
        EXPECT_EQ(namesGif(c.name), c.gif) << c.name;
}
