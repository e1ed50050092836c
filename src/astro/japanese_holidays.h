#pragma once
// Public holidays of Japan: the national holidays the holiday act names, the substitute holiday
// after one that falls on a Sunday, and the citizens' holiday between two of them, under the
// rules in force from 2000 on (with the one-off days of 2019 to 2021). The equinox days come
// from the sun's ecliptic longitude in the program's own sun model.
#include <string>
#include <vector>

#include "base/date_value.h"

namespace tovenka {

struct PublicHoliday {
    CivilDate date;
    std::string name;  // "元日", "春分の日", "振替休日", "国民の休日", ...
};

// The years the rules cover.
inline constexpr int firstHolidayYear = 2000;
inline constexpr int lastHolidayYear = 2099;

// The year's holidays in date order; empty outside firstHolidayYear..lastHolidayYear.
std::vector<PublicHoliday> JapanesePublicHolidays(int year);

// The day (Japan Standard Time) on which the sun's ecliptic longitude reaches 0 degrees in
// March or 180 degrees in September.
CivilDate VernalEquinoxDay(int year);
CivilDate AutumnalEquinoxDay(int year);

// 0 for Sunday to 6 for Saturday.
int DayOfWeek(const CivilDate& date);

}  // namespace tovenka
