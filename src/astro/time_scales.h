#pragma once
// Time scales of the precise model: Japan Standard Time is UTC + 9 h, TT = UTC + leap seconds
// + 32.184 s (ERFA's table), UT1 = UTC.
#include "base/date_value.h"

namespace tovenka {

// A Julian date split in two (whole days first, then the rest); their sum is the date.
struct JulianDate {
    double whole = 0.0;
    double fraction = 0.0;
};

struct PreciseInstant {
    JulianDate tt;   // Terrestrial Time
    JulianDate ut1;  // Universal Time, taken equal to UTC
};

// The first and last years the precise model covers: ERFA's leap-second table starts in 1960
// and its Earth ephemeris is fitted to 1900-2100.
inline constexpr int preciseFirstYear = 1960;
inline constexpr int preciseLastYear = 2100;

bool InPreciseYears(const CivilDate& date);

// The instant `secondsOfDay` seconds after 0:00 JST of `date` (any value: 90000 is the next
// day's 1:00). A leap second counts from its UTC day: past the last one in ERFA's table the
// difference TAI - UTC stays where the table ends.
PreciseInstant InstantFromJst(const CivilDate& date, double secondsOfDay);

// Days from `from` to `to` (dates in the proleptic Gregorian calendar).
int DaysBetween(const CivilDate& from, const CivilDate& to);
CivilDate AddDays(const CivilDate& date, int days);

}  // namespace tovenka
