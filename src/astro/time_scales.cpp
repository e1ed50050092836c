/*
 * Converts a JST civil date plus a number of seconds into the precise model's TT and UT1 Julian
 * dates, and counts or steps whole days, using ERFA's calendar and leap-second routines. Each
 * function starts from the modified Julian date of the date's 0:00, so day arithmetic is plain
 * addition on that count.
 */
#include "astro/time_scales.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace tovenka {
namespace {

constexpr double secondsPerDay = 86400.0;
constexpr double jstOffsetSeconds = 9 * 3600.0;  // JST - UTC
constexpr double ttMinusTaiSeconds = 32.184;

// Modified Julian Date of a civil date's 0:00.
double ModifiedJulianDate(const CivilDate& date) {
    double zeroPoint = 0, mjd = 0;
    eraCal2jd(date.year, date.month, date.day, &zeroPoint, &mjd);
    return mjd;
}

}  // namespace

bool InPreciseYears(const CivilDate& date) {
    return date.year >= preciseFirstYear && date.year <= preciseLastYear;
}

PreciseInstant InstantFromJst(const CivilDate& date, double secondsOfDay) {
    const double utcSeconds = secondsOfDay - jstOffsetSeconds;
    // floor, not truncation, so that negative UTC seconds move back a whole day: secondsOfDay 0
    // gives utcSeconds -32400, wholeDays -1 and dayFraction 54000/86400 = 0.625, which is 15:00
    // UTC of the day before.
    const double wholeDays = std::floor(utcSeconds / secondsPerDay);
    const double utcMjd = ModifiedJulianDate(date) + wholeDays;
    const double dayFraction = (utcSeconds - wholeDays * secondsPerDay) / secondsPerDay;

    int year = 0, month = 0, day = 0;
    double unusedFraction = 0;
    // The UTC calendar date is needed because eraDat looks up the leap seconds of the UTC day,
    // which can differ from the JST date.
    eraJd2cal(ERFA_DJM0, utcMjd, &year, &month, &day, &unusedFraction);
    // Status 1 (a year past the table's end) still gives the table's last value; the years the
    // model accepts never fail.
    double taiMinusUtc = 0;
    eraDat(year, month, day, dayFraction, &taiMinusUtc);

    PreciseInstant instant;
    instant.ut1 = {ERFA_DJM0 + utcMjd, dayFraction};
    // TT keeps the same whole part and takes its offset into the fraction, which may then pass 1;
    // the pair's sum is still the right date.
    instant.tt = {ERFA_DJM0 + utcMjd, dayFraction + (taiMinusUtc + ttMinusTaiSeconds) / secondsPerDay};
    return instant;
}

int DaysBetween(const CivilDate& from, const CivilDate& to) {
    return static_cast<int>(std::lround(ModifiedJulianDate(to) - ModifiedJulianDate(from)));
}

CivilDate AddDays(const CivilDate& date, int days) {
    int year = 0, month = 0, day = 0;
    double unusedFraction = 0;
    eraJd2cal(ERFA_DJM0, ModifiedJulianDate(date) + days, &year, &month, &day, &unusedFraction);
    return {year, month, day};
}

}  // namespace tovenka
