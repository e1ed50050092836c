/*
 * Checks the day-number encoding counted from 1899/12/30, its decoding, the short date and long
 * time texts, and the parsers that accept only real calendar dates and times. For example,
 * 1900/01/01 is day 2 because 1899/12/31 is day 1.
 */
#include "base/date_value.h"

#include <gtest/gtest.h>

namespace tovenka {
namespace {

TEST(DateValue, DayCountFrom18991230) {
    const struct {
        CivilDate date;
        double value;
    } cases[] = {
        {{1899, 12, 30}, 0}, {{1899, 12, 29}, -1}, {{1900, 1, 1}, 2},
        {{2000, 3, 1}, 36586}, {{2013, 4, 3}, 41367}, {{2016, 2, 29}, 42429},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.date.year, c.date.month, c.date.day), c.value);
        // The time of day does not move the date (a negative value counts its fraction forward).
        EXPECT_EQ(DecodeDate(c.value + (c.value < 0 ? -0.75 : 0.75)), c.date);
    }
}

TEST(DateValue, ShortDateAndLongTimeTexts) {
    // FormatShortDate takes either a day number or a CivilDate.
    EXPECT_EQ(FormatShortDate(41367.0), "2013/04/03");
    EXPECT_EQ(FormatShortDate(CivilDate{1999, 12, 12}), "1999/12/12");
    const struct {
        double seconds;
        const char* text;
    } times[] = {
        {0, "0:00:00"},
        {6 * 3600 + 47 * 60 + 12, "6:47:12"},
        {64688.6, "17:58:08"},      // the fraction of the second is dropped
        {20609.9996, "5:43:30"},    // taken to the millisecond first
        {86399.4, "23:59:59"},
    };
    // Each time is added to day 41367 as a fraction of a day; 20609.9996 s becomes 20610.000 s at
    // the millisecond before the fraction is cut, giving 5:43:30.
    for (const auto& t : times) EXPECT_EQ(FormatLongTime(41367 + t.seconds / 86400), t.text) << t.seconds;
}

TEST(DateValue, ParsesOnlyRealDates) {
    EXPECT_EQ(ParseShortDate("2016/03/23"), (CivilDate{2016, 3, 23}));
    EXPECT_EQ(ParseShortDate("2016/3/5"), (CivilDate{2016, 3, 5}));
    EXPECT_EQ(ParseShortDate("2016/02/29"), (CivilDate{2016, 2, 29}));
    // Refused: dates that do not exist (1900 is not a leap year), other separators, two-digit
    // years, extra fields, empty text, signs and trailing letters.
    for (const char* bad : {"2015/02/29", "1900/02/29", "2016/13/01", "2016/00/10", "2016/04/31", "2016-03-23",
                            "16/03/23", "2016/03/23/1", "", "abcd/ef/gh", "2016/-3/05", "2016/03/2x"}) {
        EXPECT_FALSE(ParseShortDate(bad)) << bad;
    }
    const auto t = ParseLongTime("5:43:30");
    ASSERT_TRUE(t);
    // 5*3600 + 43*60 + 30 = 20610.
    EXPECT_EQ(t->hour * 3600 + t->minute * 60 + t->second, 20610);
    // Each field must be in range, and minutes and seconds take two digits, as 12:5:00 shows.
    for (const char* bad : {"24:00:00", "12:60:00", "12:00:60", "-1:00:00", "12", "12:5:00", "a:bc:de"}) {
        EXPECT_FALSE(ParseLongTime(bad)) << bad;
    }
}

}  // namespace
}  // namespace tovenka
