#pragma once
// Sunrise and sunset: the moment the sun's upper limb touches the sea horizon seen from the
// viewpoint's height, with standard horizon refraction and the dip of the horizon.
#include <cstdint>
#include <string>

#include "astro/sun_position.h"
#include "base/geo_point.h"

namespace tovenka {

enum class SunEvent { sunrise, sunset };

// The event's hour angle, carried from one iteration to the next and from call to call: an
// evaluation at which the sun cannot reach the event altitude keeps the last one found.
struct SunriseState {
    double eventHourAngle = 0.0;  // degrees
    bool known = false;           // an hour angle has been found in some call
};

enum class SunEventStatus {
    found,         // converged: |correction| <= 0.00005 day
    neverRises,    // the sun stays below the event altitude all day at the first evaluation
    neverSets,     // the sun stays above it all day at the first evaluation
    notConverged,  // the iteration bound was reached; time holds the last estimate
};

struct SunEventResult {
    SunEventStatus status = SunEventStatus::found;
    double time = 0.0;                   // fraction of a day, Japan Standard Time
    std::int32_t azimuthDegrees = 0;     // azimuth at the last evaluated time, rounded half to even
    CalcTime lastEvaluated;              // the clock time of the last sun position computed
    SunPosition lastSun;                 // the last sun position computed
    int evaluations = 0;
    bool ok() const { return status == SunEventStatus::found; }
};

// The sun's altitude (degrees) at which its upper limb touches the sea horizon seen from
// `elevation` metres: semidiameter, dip (2.12' per square-root metre) and horizon refraction
// below the horizon, parallax above. A height below sea level has no dip.
double SunEventAltitude(double sunDistance, float elevation);

// Iterates from 6:00 (sunrise) or 18:00 (sunset) on the date, correcting by the difference of
// hour angles, until the correction is at most 0.00005 day (4.32 s).
SunEventResult ComputeSunriseOrSunset(int year, int month, int day, SunEvent event, const GeoPoint& viewpoint,
                                      SunriseState& state);

// The three lines of the day information panel for a date.
struct SunriseSunsetReport {
    SunEventResult sunrise;
    SunEventResult sunset;
    std::string dateLine;     // "2016/03/23の日出没"
    std::string sunriseLine;  // "日の出： 5:43:30 (88度)"
    std::string sunsetLine;   // "日の入： 17:58:08 (272度)"
};

// Sunrise first, then sunset, sharing `state` as the program does.
SunriseSunsetReport ShowSunriseSunset(double selectedDate, const GeoPoint& viewpoint, SunriseState& state);

}  // namespace tovenka
