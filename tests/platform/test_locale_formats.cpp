/*
 * Checks how a LocaleFormats object turns dates and times into text and dates back from it,
 * steered by patterns, a separator and a clock that tests set as plain fields. The fixture fixes
 * the clock before each test, because it decides both today's text and the century of a two-digit
 * year. parseDate answers a bad date with an empty optional, while toDate throws a ConvertError
 * whose message quotes the value.
 */
#include "platform/locale_formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using qm::CivilDate;
using qm::CivilDateTime;
using qm::LocaleFormats;

namespace {

class LocaleFormatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The single-digit hour, minute and second show which parts are padded: the default time
        // pattern gives "9:05:07".
        formats.now = [] { return CivilDateTime{{2020, 6, 15}, 9, 5, 7}; };
    }
    LocaleFormats formats;
};

} // namespace

// Each row is checked in both directions. Parsing starts from the table's text and not from the
// formatted result, so a fault in one direction cannot hide one in the other.
TEST_F(LocaleFormatsTest, FormatAndParseByPattern)
{
    // The "d/M/yy" row loses the century when written: "5/11/13" comes back as 2013 only because
    // the fixed clock is in 2020.
    struct Case {
        const char* pattern;
        char separator;
        CivilDate date;
        const char* text;
    } cases[] = {
        {"yyyy-M-d", '-', {2013, 2, 3}, "2013-2-3"},
        {"yyyy-MM-dd", '-', {2013, 2, 3}, "2013-02-03"},
        {"yyyy/M/d", '/', {2013, 12, 31}, "2013/12/31"},
        {"yyyy.MM.dd", '.', {2024, 2, 29}, "2024.02.29"},
        {"dd.MM.yyyy", '.', {2013, 2, 3}, "03.02.2013"},
        {"M/d/yyyy", '/', {2013, 11, 5}, "11/5/2013"},
        {"d/M/yy", '/', {2013, 11, 5}, "5/11/13"},
        {"yyyy/M/d", '-', {2013, 2, 3}, "2013-2-3"},    // the separator wins over the pattern's
        {"yyyy-m-d", '-', {2013, 2, 3}, "2013-2-3"},    // lower-case m is the month in a date
    };
    for (const Case& c : cases) {
        formats.shortDateFormat = c.pattern;
        formats.dateSeparator = c.separator;
        EXPECT_EQ(formats.formatDate(c.date), c.text) << c.pattern;
        const std::optional<CivilDate> parsed = formats.parseDate(c.text);
        // Stops the test before the next line dereferences an empty optional.
        ASSERT_TRUE(parsed.has_value()) << c.pattern << " " << c.text;
        EXPECT_EQ(*parsed, c.date) << c.pattern << " " << c.text;
    }
}

TEST_F(LocaleFormatsTest, ParsingAcceptsEverySeparatorInPatternOrder)
{
    // With the day first in the pattern, "5/11/2013" is 5 November and not 11 May. The separator
    // found in the text does not change that order.
    formats.shortDateFormat = "d/M/yyyy";
    formats.dateSeparator = '/';
    for (const char* text : {"5/11/2013", "5-11-2013", "5.11.2013", " 5/11/2013 "})
        EXPECT_EQ(formats.parseDate(text), (CivilDate{2013, 11, 5})) << text;
}

TEST_F(LocaleFormatsTest, TwoDigitYearsFollowTheCenturyWindow)
{
    // "Now" is 2020: two-digit years fall in 1970..2069.
    struct Case {
        const char* text;
        // The number of digits decides, not the value: "99" becomes 1999, but "0099" is taken
        // literally as the year 99. A single "0" counts as a short year and gives 2000.
        int year;
    } cases[] = {{"13-1-1", 2013}, {"69-1-1", 2069}, {"70-1-1", 1970}, {"99-1-1", 1999}, {"0-1-1", 2000},
                 {"0099-1-1", 99}};
    for (const Case& c : cases) {
        const auto d = formats.parseDate(c.text);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->year, c.year) << c.text;
    }
}

TEST_F(LocaleFormatsTest, InvalidDatesAreRefused)
{
    // Spaces are accepted around a date but not as separators, so "2013 2 3" fails. The year 2100
    // has no 29 February, since it divides by 100 but not by 400; 2000 divides by both and is
    // accepted below.
    for (const char* text : {"2013-2-30", "2013-13-1", "2013-0-1", "2013-1-0", "2013-4-31", "2100-2-29",
                             "", "2013-2", "2013-2-3-4", "2013--2-3", "2013-2-3x", "x2013-2-3", "2013-2-",
                             "-2013-2-3", "2013 2 3", "20130-1-1", "2013-2-3 4"})
        EXPECT_FALSE(formats.parseDate(text).has_value()) << '"' << text << '"';
    EXPECT_TRUE(formats.parseDate("2000-2-29").has_value());
    EXPECT_TRUE(formats.parseDate("2024-2-29").has_value());
}

TEST_F(LocaleFormatsTest, ToDateRaisesTheConvertMessage)
{
    EXPECT_EQ(formats.toDate("2013-2-3"), (CivilDate{2013, 2, 3}));
    try {
        formats.toDate("2013-2-30");
        FAIL() << "no ConvertError";
    } catch (const qm::ConvertError& e) {
        EXPECT_STREQ(e.what(), "'2013-2-30' is not a valid date");
    }
}

TEST_F(LocaleFormatsTest, TimeAndInjectedNow)
{
    EXPECT_EQ(formats.today(), "2020-6-15");
    EXPECT_EQ(formats.timeNow(), "9:05:07");
    formats.longTimeFormat = "HH:mm:ss";
    EXPECT_EQ(formats.formatTime(23, 0, 9), "23:00:09");
    // The reset replaces the clock as well as the patterns, so after it today's text is not known
    // in advance and can only be checked for parsing back.
    formats.resetToDefaults();
    EXPECT_EQ(formats.shortDateFormat, "yyyy-M-d");
    EXPECT_EQ(formats.longTimeFormat, "H:mm:ss");
    EXPECT_TRUE(formats.parseDate(formats.today()).has_value());   // the real clock again
}

TEST(LocaleFormats, ValidDates)
{
    EXPECT_TRUE(qm::isValidDate(1, 1, 1));
    EXPECT_TRUE(qm::isValidDate(9999, 12, 31));
    EXPECT_FALSE(qm::isValidDate(0, 1, 1));
    EXPECT_FALSE(qm::isValidDate(10000, 1, 1));
    EXPECT_FALSE(qm::isValidDate(1900, 2, 29));
}

// A value holding a line break or another control character is refused
// with a message on one line: the value shows the character as an escape.
TEST_F(LocaleFormatsTest, ARefusedValueStaysOnTheMessagesLine)
{
    // The first row would be a valid date if the line end were trimmed like a space. Carriage
    // return, line feed and tab get their short escapes, other control characters two upper-case
    // hexadecimal digits.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"2030-1-1\r\n", "'2030-1-1\\r\\n' is not a valid date"},
        {"2030-1-\n1", "'2030-1-\\n1' is not a valid date"},
        {std::string("2030\t1\x1b", 7), "'2030\\t1\\x1B' is not a valid date"},
        {"2013-2-30", "'2013-2-30' is not a valid date"},
    };
    for (const auto& c : cases) {
        try {
            formats.toDate(c.text);
            // Unlike FAIL, this does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << "no ConvertError for " << c.message;
        } catch (const qm::ConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
