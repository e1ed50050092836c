/*
 * Finds sunrise and sunset for a Japan Standard Time date by iterating on the approximate sun
 * position from ComputeSunPosition, and formats the results for the day panel. Each iteration
 * solves for the hour angle at which the sun reaches SunEventAltitude. It then shifts the time
 * guess by the wrapped difference between that hour angle and the sun's current one. The hour
 * angle is stored in the caller's SunriseState, so an evaluation with no crossing after the first
 * reuses the last value found, even one left by the other event's search.
 */
#include "astro/sunrise_sunset.h"

#include <cmath>

#include "base/angles.h"
#include "base/constants.h"
#include "base/number_text.h"
#include "base/date_value.h"
#include "base/vector_state.h"

namespace tovenka {
namespace {

// The correction shrinks by a factor of several hundred per step at Japan's latitudes, so
// three or four evaluations suffice; 50 only stops a pathological case near the polar circles.
constexpr int maxEvaluations = 50;
// This bound is below the one-second truncation of the evaluated clock time, which sets the finest
// step the loop can resolve.
constexpr double convergedCorrection = 0.00005;  // day (4.32 s)

std::string EventLine(const char* caption, const SunEventResult& r) {
    if (r.status == SunEventStatus::neverRises || r.status == SunEventStatus::neverSets) {
        return std::string(caption) + "なし";
    }
    return std::string(caption) + FormatLongTime(r.time) + " (" + std::to_string(r.azimuthDegrees) + "度)";
}

}  // namespace

double SunEventAltitude(double sunDistance, float elevation) {
    const double semidiameter = 0.266994 / sunDistance;
    const double parallax = 0.0024428 / sunDistance;
    // Dip is 2.12' times the square root of the height: 100 m gives 21.2', which is 0.353°.
    const double dip = 2.12 / 60 * std::sqrt(elevation > 0 ? static_cast<double>(elevation) : 0.0);
    // At 1 au and 0 m this gives -0.266994 - 0.585556 + 0.0024428 = -0.8501°.
    return -semidiameter - dip - 0.585556 + parallax;
}

SunEventResult ComputeSunriseOrSunset(int year, int month, int day, SunEvent event, const GeoPoint& viewpoint,
                                      SunriseState& state) {
    SunEventResult result;
    // The starting guesses are 6:00 for sunrise and 18:00 for sunset.
    double d = event == SunEvent::sunrise ? 0.25 : 0.75;
    double correction = 1;
    while (std::fabs(correction) > convergedCorrection) {
        if (result.evaluations == maxEvaluations) {
            result.status = SunEventStatus::notConverged;
            break;
        }
        CalcTime& t = result.lastEvaluated;
        t = {year, month, day, 0, 0, 0};
        t.hour = static_cast<int>(std::trunc(24 * d));
        t.minute = static_cast<int>(std::trunc(1440 * d - 60.0 * t.hour));
        // Each field is truncated, so d = 0.25 becomes 6:00:00 and fractions of a second are
        // dropped.
        t.second = static_cast<int>(std::trunc(86400 * d - 3600.0 * t.hour - 60.0 * t.minute));
        result.lastSun = ComputeSunPosition(t, viewpoint.latitude, viewpoint.longitude);
        ++result.evaluations;

        const SunPosition& sun = result.lastSun;
        const double k = SunEventAltitude(sun.distance, viewpoint.elevation);
        const double phi = viewpoint.latitude * degToRad;
        const double delta = sun.declination * degToRad;
        const double x = (std::sin(k * degToRad) - std::sin(delta) * std::sin(phi)) / (std::cos(delta) * std::cos(phi));
        // |x| < 1 means the sun crosses the event altitude. x >= 1 means it stays below all day
        // (never rises), and x <= -1 means it stays above all day (never sets).
        if (std::fabs(x) < 1) {
            state.eventHourAngle = std::acos(x) / degToRad;
            state.known = true;
        } else if (result.evaluations == 1) {
            // The sun does not cross the event altitude on this day: no hour angle left over
            // from another date or place stands in for it.
            result.status = x > 0 ? SunEventStatus::neverRises : SunEventStatus::neverSets;
            return result;
        }
        double t0 = state.eventHourAngle;
        // Sunrise takes the negative (eastern) hour angle.
        if (event == SunEvent::sunrise) t0 = -std::fabs(t0);

        const double hourAngle = sun.siderealTime - sun.rightAscension;
        const double delta0 = WrapDegreesClosed(t0 - hourAngle);
        // The hour angle advances about 360° a day, so a 3° difference becomes 0.00833 day, which
        // is 12 minutes.
        correction = delta0 / 360;
        d += correction;
    }
    result.time = d;
    // The azimuth reported is the one computed at the last evaluated time, not at the final
    // converged d.
    result.azimuthDegrees = RoundHalfEven(result.lastSun.azimuth);
    return result;
}

SunriseSunsetReport ShowSunriseSunset(double selectedDate, const GeoPoint& viewpoint, SunriseState& state) {
    ClearUpperVectorState();  // see vector_state.h
    SunriseSunsetReport report;
    const CivilDate date = DecodeDate(selectedDate);
    report.sunrise = ComputeSunriseOrSunset(date.year, date.month, date.day, SunEvent::sunrise, viewpoint, state);
    // Sunset runs second with the same state, so it may inherit the hour angle sunrise stored.
    report.sunset = ComputeSunriseOrSunset(date.year, date.month, date.day, SunEvent::sunset, viewpoint, state);
    report.dateLine = FormatShortDate(date) + "の日出没";
    report.sunriseLine = EventLine("日の出： ", report.sunrise);
    report.sunsetLine = EventLine("日の入： ", report.sunset);
    return report;
}

}  // namespace tovenka
