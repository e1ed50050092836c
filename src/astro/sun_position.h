#pragma once
// The sun's position for a civil time in Japan Standard Time, from a truncated analytic series.

namespace tovenka {

// Calculation time, Japan Standard Time. Hour, minute and second may lie outside their usual
// ranges: the formulas are linear in them, so 24:00 is the next day's 0:00.
struct CalcTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct SunPosition {
    float azimuth = 0.0f;           // degrees from north through east, 0..360
    float altitude = 0.0f;          // centre, after parallax, before refraction, degrees
    float refraction = 0.0f;        // degrees
    float apparentAltitude = 0.0f;  // altitude + refraction, degrees
    double rightAscension = 0.0;    // degrees, 0..360
    double declination = 0.0;       // degrees
    double siderealTime = 0.0;      // local sidereal time, degrees, 0..360
    double distance = 0.0;          // astronomical units
    double semidiameter = 0.0;      // apparent radius of the disc, degrees
};

// Refraction used at and below the horizon: 35'08", as the float32 nearest.
inline constexpr float horizonRefraction = 0.58555555f;

// Days from 2000-01-01 12:00 UTC (with the fixed Delta T left out) of a Japan Standard Time:
// the day count K plus the fraction of the day F.
double SunDayNumber(const CalcTime& time);

SunPosition ComputeSunPosition(const CalcTime& time, float latitude, float longitude);


// The sun's apparent radius (degrees) at noon of a day: the size the sun track draws it at.
double SemidiameterAtNoon(int year, int month, int day, float latitude, float longitude);

}  // namespace tovenka
