#include "astro/japanese_holidays.h"

#include <gtest/gtest.h>

#include <string>

namespace tovenka {
namespace {

// "M/D name" lines, as the Cabinet Office publishes each year's list of national holidays.
std::string Listed(int year) {
    std::string text;
    for (const PublicHoliday& h : JapanesePublicHolidays(year))
        text += std::to_string(h.date.month) + "/" + std::to_string(h.date.day) + " " + h.name + "\n";
    return text;
}

TEST(JapanesePublicHolidays, EqualThePublishedLists) {
    const struct {
        int year;
        const char* list;
    } published[] = {
        // The one-off days of the enthronement: the citizens' holidays on 4/30 and 5/2 follow
        // from the rule; no emperor's birthday that year.
        {2019, "1/1 元日\n1/14 成人の日\n2/11 建国記念の日\n3/21 春分の日\n4/29 昭和の日\n4/30 国民の休日\n"
               "5/1 即位の日\n5/2 国民の休日\n5/3 憲法記念日\n5/4 みどりの日\n5/5 こどもの日\n5/6 振替休日\n"
               "7/15 海の日\n8/11 山の日\n8/12 振替休日\n9/16 敬老の日\n9/23 秋分の日\n10/14 体育の日\n"
               "10/22 即位礼正殿の儀\n11/3 文化の日\n11/4 振替休日\n11/23 勤労感謝の日\n"},
        // The Olympic year: three holidays moved to the summer.
        {2020, "1/1 元日\n1/13 成人の日\n2/11 建国記念の日\n2/23 天皇誕生日\n2/24 振替休日\n3/20 春分の日\n"
               "4/29 昭和の日\n5/3 憲法記念日\n5/4 みどりの日\n5/5 こどもの日\n5/6 振替休日\n7/23 海の日\n"
               "7/24 スポーツの日\n8/10 山の日\n9/21 敬老の日\n9/22 秋分の日\n11/3 文化の日\n11/23 勤労感謝の日\n"},
        // Two substitute holidays in a row of four after a Sunday, and one after 9/22.
        {2024, "1/1 元日\n1/8 成人の日\n2/11 建国記念の日\n2/12 振替休日\n2/23 天皇誕生日\n3/20 春分の日\n"
               "4/29 昭和の日\n5/3 憲法記念日\n5/4 みどりの日\n5/5 こどもの日\n5/6 振替休日\n7/15 海の日\n"
               "8/11 山の日\n8/12 振替休日\n9/16 敬老の日\n9/22 秋分の日\n9/23 振替休日\n10/14 スポーツの日\n"
               "11/3 文化の日\n11/4 振替休日\n11/23 勤労感謝の日\n"},
        // 5/4 and 5/5 national holidays after a Saturday 5/3: the substitute of Sunday 5/4 goes to 5/6.
        {2025, "1/1 元日\n1/13 成人の日\n2/11 建国記念の日\n2/23 天皇誕生日\n2/24 振替休日\n3/20 春分の日\n"
               "4/29 昭和の日\n5/3 憲法記念日\n5/4 みどりの日\n5/5 こどもの日\n5/6 振替休日\n7/21 海の日\n"
               "8/11 山の日\n9/15 敬老の日\n9/23 秋分の日\n10/13 スポーツの日\n11/3 文化の日\n"
               "11/23 勤労感謝の日\n11/24 振替休日\n"},
        // A citizens' holiday between the Monday of the aged and the equinox.
        {2015, "1/1 元日\n1/12 成人の日\n2/11 建国記念の日\n3/21 春分の日\n4/29 昭和の日\n5/3 憲法記念日\n"
               "5/4 みどりの日\n5/5 こどもの日\n5/6 振替休日\n7/20 海の日\n9/21 敬老の日\n9/22 国民の休日\n"
               "9/23 秋分の日\n10/12 体育の日\n11/3 文化の日\n11/23 勤労感謝の日\n12/23 天皇誕生日\n"},
        // A Sunday equinox and its substitute.
        {2027, "1/1 元日\n1/11 成人の日\n2/11 建国記念の日\n2/23 天皇誕生日\n3/21 春分の日\n3/22 振替休日\n"
               "4/29 昭和の日\n5/3 憲法記念日\n5/4 みどりの日\n5/5 こどもの日\n7/19 海の日\n8/11 山の日\n"
               "9/20 敬老の日\n9/23 秋分の日\n10/11 スポーツの日\n11/3 文化の日\n11/23 勤労感謝の日\n"},
        // Before 2007: みどりの日 on 4/29, the citizens' holiday on 5/4, the emperor's birthday
        // in December, and the substitute only on the day after.
        {2004, "1/1 元日\n1/12 成人の日\n2/11 建国記念の日\n3/20 春分の日\n4/29 みどりの日\n5/3 憲法記念日\n"
               "5/4 国民の休日\n5/5 こどもの日\n7/19 海の日\n9/20 敬老の日\n9/23 秋分の日\n10/11 体育の日\n"
               "11/3 文化の日\n11/23 勤労感謝の日\n12/23 天皇誕生日\n"},
    };
    for (const auto& p : published) EXPECT_EQ(Listed(p.year), p.list) << p.year;
}

TEST(JapanesePublicHolidays, EquinoxDaysAsAnnounced) {
    // The days of 春分の日 and 秋分の日 as announced in the official gazette, 2000 to 2027.
    const int vernal[] = {20, 20, 21, 21, 20, 20, 21, 21, 20, 20, 21, 21, 20, 20,
                          21, 21, 20, 20, 21, 21, 20, 20, 21, 21, 20, 20, 20, 21};
    const int autumnal[] = {23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 22, 23,
                            23, 23, 22, 23, 23, 23, 22, 23, 23, 23, 22, 23, 23, 23};
    for (int i = 0; i < 28; ++i) {
        const int year = 2000 + i;
        EXPECT_EQ(VernalEquinoxDay(year), (CivilDate{year, 3, vernal[i]})) << year;
        EXPECT_EQ(AutumnalEquinoxDay(year), (CivilDate{year, 9, autumnal[i]})) << year;
    }
}

TEST(JapanesePublicHolidays, NoneOutsideTheYearsOfTheRules) {
    EXPECT_TRUE(JapanesePublicHolidays(firstHolidayYear - 1).empty());
    EXPECT_TRUE(JapanesePublicHolidays(lastHolidayYear + 1).empty());
    EXPECT_FALSE(JapanesePublicHolidays(lastHolidayYear).empty());
}

TEST(DayOfWeek, SundayIsZero) {
    EXPECT_EQ(DayOfWeek({1899, 12, 31}), 0);
    EXPECT_EQ(DayOfWeek({2027, 4, 3}), 6);  // a Saturday
    EXPECT_EQ(DayOfWeek({1800, 1, 1}), 3);  // a Wednesday, before the day count's start
}

}  // namespace
}  // namespace tovenka
