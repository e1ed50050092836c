#include "astro/japanese_holidays.h"

#include <algorithm>
#include <cmath>

#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "base/angles.h"

namespace tovenka {
namespace {

constexpr int sunday = 0;
constexpr int monday = 1;

// The n-th Monday of a month (n from 1).
CivilDate NthMonday(int year, int month, int n) {
    const int first = DayOfWeek({year, month, 1});
    const int day = 1 + (monday - first + 7) % 7 + 7 * (n - 1);
    return {year, month, day};
}

CivilDate DayAfter(const CivilDate& date, int days = 1) { return DecodeDate(EncodeDate(date.year, date.month, date.day) + days); }

// The day in month `month` of `year` on which the sun's apparent longitude passes `target`
// degrees: the last day whose midnight (Japan Standard Time) still lies before it (the longitude
// grows by about 0.986 degrees a day). The precise sun, because the equinox can fall minutes
// before midnight (2026-03-20 23:46).
CivilDate EquinoxDay(int year, int month, double target) {
    const auto before = [&](int day) {
        const double l = ApparentSolarLongitude(InstantFromJst({year, month, day}, 0.0).tt);
        return WrapDegreesHalfOpen(l - target) < 0;
    };
    int day = 15;  // both equinoxes fall between the 18th and the 24th
    while (day < 31 && before(day + 1)) ++day;
    return {year, month, day};
}

void Add(std::vector<PublicHoliday>& days, const CivilDate& date, const char* name) {
    days.push_back({date, name});
}

// The national holidays themselves, before substitute and citizens' holidays.
std::vector<PublicHoliday> NationalHolidays(int y) {
    std::vector<PublicHoliday> d;
    Add(d, {y, 1, 1}, "元日");
    Add(d, NthMonday(y, 1, 2), "成人の日");
    Add(d, {y, 2, 11}, "建国記念の日");
    if (y >= 2020) Add(d, {y, 2, 23}, "天皇誕生日");
    Add(d, VernalEquinoxDay(y), "春分の日");
    Add(d, {y, 4, 29}, y >= 2007 ? "昭和の日" : "みどりの日");
    if (y == 2019) Add(d, {y, 5, 1}, "即位の日");
    Add(d, {y, 5, 3}, "憲法記念日");
    if (y >= 2007) Add(d, {y, 5, 4}, "みどりの日");
    Add(d, {y, 5, 5}, "こどもの日");
    // The Olympic years moved three holidays by their own acts.
    if (y == 2020) {
        Add(d, {y, 7, 23}, "海の日");
        Add(d, {y, 7, 24}, "スポーツの日");
        Add(d, {y, 8, 10}, "山の日");
    } else if (y == 2021) {
        Add(d, {y, 7, 22}, "海の日");
        Add(d, {y, 7, 23}, "スポーツの日");
        Add(d, {y, 8, 8}, "山の日");
    } else {
        Add(d, y >= 2003 ? NthMonday(y, 7, 3) : CivilDate{y, 7, 20}, "海の日");
        if (y >= 2016) Add(d, {y, 8, 11}, "山の日");
    }
    Add(d, y >= 2003 ? NthMonday(y, 9, 3) : CivilDate{y, 9, 15}, "敬老の日");
    Add(d, AutumnalEquinoxDay(y), "秋分の日");
    if (y <= 2019) Add(d, NthMonday(y, 10, 2), "体育の日");
    else if (y >= 2022) Add(d, NthMonday(y, 10, 2), "スポーツの日");
    if (y == 2019) Add(d, {y, 10, 22}, "即位礼正殿の儀");
    Add(d, {y, 11, 3}, "文化の日");
    Add(d, {y, 11, 23}, "勤労感謝の日");
    if (y <= 2018) Add(d, {y, 12, 23}, "天皇誕生日");
    return d;
}

}  // namespace

int DayOfWeek(const CivilDate& date) {
    // Day value 0, 1899-12-30, was a Saturday.
    const long long value = static_cast<long long>(EncodeDate(date.year, date.month, date.day));
    return static_cast<int>(((value + 6) % 7 + 7) % 7);
}

CivilDate VernalEquinoxDay(int year) { return EquinoxDay(year, 3, 0.0); }
CivilDate AutumnalEquinoxDay(int year) { return EquinoxDay(year, 9, 180.0); }

std::vector<PublicHoliday> JapanesePublicHolidays(int year) {
    if (year < firstHolidayYear || year > lastHolidayYear) return {};
    const std::vector<PublicHoliday> national = NationalHolidays(year);
    const auto isNational = [&](const CivilDate& date) {
        return std::any_of(national.begin(), national.end(), [&](const PublicHoliday& h) { return h.date == date; });
    };
    std::vector<PublicHoliday> all = national;
    const auto isHoliday = [&](const CivilDate& date) {
        return std::any_of(all.begin(), all.end(), [&](const PublicHoliday& h) { return h.date == date; });
    };

    // A national holiday on a Sunday gives the next day off; from 2007 the first following day
    // that is not itself a national holiday.
    for (const PublicHoliday& h : national) {
        if (DayOfWeek(h.date) != sunday) continue;
        CivilDate substitute = DayAfter(h.date);
        if (year >= 2007) {
            while (isNational(substitute)) substitute = DayAfter(substitute);
        } else if (isNational(substitute)) {
            continue;
        }
        if (substitute.year == year && !isHoliday(substitute)) all.push_back({substitute, "振替休日"});
    }

    // A day between two national holidays is a holiday too (before 2007 not on a Sunday).
    for (const PublicHoliday& h : national) {
        const CivilDate between = DayAfter(h.date);
        if (between.year != year || isHoliday(between) || !isNational(DayAfter(h.date, 2))) continue;
        if (year < 2007 && DayOfWeek(between) == sunday) continue;
        all.push_back({between, "国民の休日"});
    }

    std::sort(all.begin(), all.end(), [](const PublicHoliday& a, const PublicHoliday& b) {
        return EncodeDate(a.date.year, a.date.month, a.date.day) < EncodeDate(b.date.year, b.date.month, b.date.day);
    });
    return all;
}

}  // namespace tovenka
