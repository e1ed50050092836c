#include "astro/sun_position.h"

#include <cmath>

#include "base/angles.h"
#include "base/constants.h"

namespace tovenka {
namespace {

double SinDeg(double degrees) { return std::sin(degrees * degToRad); }
double CosDeg(double degrees) { return std::cos(degrees * degToRad); }
double TanDeg(double degrees) { return std::tan(degrees * degToRad); }

// Periodic terms of the sun's ecliptic longitude: amplitude c (degrees), phase p (degrees) and
// rate f (degrees per Julian year), each adding c * sin(p + f * T), in this order.
struct LongitudeTerm {
    double c, p, f;
};
constexpr LongitudeTerm longitudeTerms[] = {
    {0.0200, 355.05, 719.981}, {0.0048, 234.95, 19.341}, {0.0200, 247.1, 329.64},  {0.0018, 297.8, 4452.67},
    {0.0018, 251.3, 0.20},     {0.0015, 343.2, 450.37},  {0.0013, 81.4, 225.18},   {0.0008, 132.5, 659.29},
    {0.0007, 153.3, 90.38},    {0.0007, 206.8, 30.35},   {0.0006, 29.8, 337.18},   {0.0005, 207.4, 1.50},
    {0.0005, 291.2, 22.81},    {0.0004, 234.9, 315.56},  {0.0004, 157.3, 299.30},  {0.0004, 21.1, 720.02},
    {0.0003, 352.5, 1079.97},  {0.0003, 329.7, 44.43},
};

}  // namespace

namespace {

// Day count K and the fraction of the day F.
struct DayCount {
    double k, f;
};

DayCount CountDays(const CalcTime& time) {
    // Days from 2000-01-01 12:00 UTC; January and February count as months 13 and 14 of the
    // year before. 33.875 folds in the +9 h of Japan Standard Time.
    double y = time.year - 2000;
    double m = time.month;
    const double d = time.day;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const double k = 365 * y + 30 * m + d - 33.875 + std::trunc(3 * (m + 1) / 5) + std::floor(y / 4);
    const double f = time.hour / 24.0 + time.minute / 1440.0 + time.second / 86400.0;
    return {k, f};
}

// Julian years from the epoch in Terrestrial Time: the day count with the year's Delta T.
double JulianYears(const CalcTime& time, const DayCount& c) {
    const double deltaT = 65 + 0.722 * (time.year - 2000);  // seconds, TT - UT
    return (c.k + c.f + deltaT / 86400) / 365.25;
}

// The sun's apparent ecliptic longitude, degrees in [0, 360), at `t` Julian years.
double EclipticLongitude(double t) {
    double lambda = 280.4603 + 360.00769 * t + (1.9146 - 0.00005 * t) * SinDeg(357.538 + 359.991 * t);
    for (const auto& term : longitudeTerms) lambda += term.c * SinDeg(term.p + term.f * t);
    while (lambda >= 360) lambda -= 360;
    while (lambda < 0) lambda += 360;
    return lambda;
}

}  // namespace

double SunDayNumber(const CalcTime& time) {
    const DayCount c = CountDays(time);
    return c.k + c.f;
}

SunPosition ComputeSunPosition(const CalcTime& time, float latitude, float longitude) {
    SunPosition sun;
    const DayCount days = CountDays(time);
    const double f = days.f;
    const double t = JulianYears(time, days);

    double theta = 325.4606 + 360.007700536 * t + (3879 / 1e11) * t * t + 360 * f + longitude;
    while (theta > 360) theta -= 360;
    while (theta < 0) theta += 360;

    const double lambda = EclipticLongitude(t);

    const double q = (0.007256 - 0.0000002 * t) * SinDeg(267.54 + 359.991 * t) +
                     0.000091 * SinDeg(265.1 + 719.98 * t) + 0.000030 * SinDeg(90) +
                     0.000013 * SinDeg(27.8 + 4452.67 * t) + 0.000007 * SinDeg(254 + 450.4 * t) +
                     0.000007 * SinDeg(156 + 329.6 * t);
    sun.distance = std::pow(10.0, q);
    sun.semidiameter = 0.266994 / sun.distance;
    const double parallax = 0.0024428 / sun.distance;

    const double epsilon = 23.439291 - 0.000130042 * t;

    double alpha = std::atan(TanDeg(lambda) * CosDeg(epsilon)) / degToRad;
    const double delta = std::asin(SinDeg(lambda) * SinDeg(epsilon)) / degToRad;
    // Right ascension in the same half circle as the ecliptic longitude.
    const double low = lambda < 180 ? 0.0 : 180.0;
    while (alpha < low) alpha += 180;
    while (alpha >= low + 180) alpha -= 180;
    sun.rightAscension = alpha;
    sun.declination = delta;
    sun.siderealTime = theta;

    const double hourAngle = WrapDegreesClosed(theta - alpha);

    const double phi = latitude;
    const double denominator = CosDeg(phi) * SinDeg(delta) - SinDeg(phi) * CosDeg(delta) * CosDeg(hourAngle);
    double azimuth;
    if (denominator == 0.0) {
        azimuth = SinDeg(hourAngle) < 0 ? 90.0 : 270.0;
    } else {
        azimuth = std::atan(-CosDeg(delta) * SinDeg(hourAngle) / denominator) / degToRad;
        if (denominator < 0) azimuth += 180;
        if (azimuth < 0) azimuth += 360;
    }
    sun.azimuth = static_cast<float>(azimuth);

    const double h = std::asin(SinDeg(delta) * SinDeg(phi) + CosDeg(delta) * CosDeg(phi) * CosDeg(hourAngle)) / degToRad;
    sun.altitude = static_cast<float>(h - parallax * CosDeg(h));

    float refraction = static_cast<float>(0.0167 / TanDeg(sun.altitude + 8.6 / (sun.altitude + 4.4)));
    if (refraction > 0.5855555 || sun.altitude <= 0) refraction = horizonRefraction;
    sun.refraction = refraction;
    sun.apparentAltitude = sun.altitude + sun.refraction;
    return sun;
}

double SemidiameterAtNoon(int year, int month, int day, float latitude, float longitude) {
    return ComputeSunPosition({year, month, day, 12, 0, 0}, latitude, longitude).semidiameter;
}

}  // namespace tovenka
