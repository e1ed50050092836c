/*
 * Traces a guide line of points around the summit for a date's sunrise or sunset.
 * ComputeGuidePoints sets probes at the summit's latitude, stepping east for sunset and west for
 * sunrise, and takes the summit's altitude angle from each. FindAltitudeCrossing then scans minute
 * by minute for the time the sun at that probe falls through that angle. The sun's azimuth at the
 * summit at that time gives a bearing, and DestinationPoint places the line's point along it at
 * the probe's central angle.
 */
#include "web/guide_line.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "astro/sun_position.h"
#include "terrain/summit_geometry.h"
#include "base/vector_state.h"

namespace tovenka {

namespace {

// Longitude step between probe points, degrees, kept in extended precision until the probe's
// longitude is stored as float32.
constexpr long double probeStep = 0.1L;

struct Sample {
    float altitude = 0.0f;
    int minute = 0;
};

CalcTime AtMinute(const CivilDate& date, int minute, int second) {
    CalcTime t;
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    // For example minute 1500 gives hour 25, minute 0, and minute -30 gives hour 0, minute -30;
    // CalcTime receives these as they are.
    t.hour = minute / 60;  // truncates toward zero, also for the minutes before midnight
    t.minute = minute - 60 * t.hour;
    t.second = second;
    return t;
}

}  // namespace

AltitudeCrossing FindAltitudeCrossing(float angle, float probeLatitude, float probeLongitude,
                                      const CivilDate& date, bool sunrise) {
    const int step = sunrise ? -1 : 1;
    int m = sunrise ? sunriseScanStartMinute : sunsetScanStartMinute;
    Sample previous;
    Sample current;
    // At most crossingScanLimit minutes are tried; with no crossing a default AltitudeCrossing is
    // returned.
    for (int scanned = 0; scanned < crossingScanLimit; ++scanned) {
        previous = current;
        m += step;
        current = {ComputeSunPosition(AtMinute(date, m, 0), probeLatitude, probeLongitude).apparentAltitude, m};
        // The first sample has no predecessor and never ends the scan.
        if (scanned == 0 || !(current.altitude < angle && previous.altitude > angle)) continue;

        // The fraction of the minute at which the altitude reaches the angle, e.g. previous 1.0,
        // current 0.5, angle 0.8 gives f 0.4, which becomes 24 seconds added to previous.minute.
        const double f = (static_cast<double>(angle) - previous.altitude) /
                         (static_cast<double>(current.altitude) - previous.altitude);
        const CalcTime at = AtMinute(date, previous.minute, static_cast<int>(std::trunc(60.0 * f)));
        AltitudeCrossing crossing;
        crossing.status = CrossingStatus::Found;
        // The azimuth is taken at the summit, not at the probe.
        crossing.azimuth = ComputeSunPosition(at, summitLatitude, summitLongitude).azimuth;
        crossing.hour = at.hour;
        crossing.minute = at.minute;
        crossing.second = at.second;
        return crossing;
    }
    return {};
}

GuidePoint DestinationPoint(double latitude, double longitude, double centralAngle, double bearing) {
    // The cosines are kept within [-1, 1]: on a meridian (bearing 0 or 180) rounding can push
    // them a hair outside, where arccos has no value.
    const auto arccos = [](double x) { return std::acos(std::clamp(x, -1.0, 1.0)); };
    // Spherical law of cosines: c1 is the start's colatitude, r the cosine of the destination's
    // colatitude.
    const double c1 = (90.0 - latitude) * degToRad;
    const double d = centralAngle * degToRad;
    const double r = std::cos(c1) * std::cos(d) + std::sin(c1) * std::sin(d) * std::cos(bearing * degToRad);
    GuidePoint p;
    p.latitude = static_cast<float>(90.0 - arccos(r) / degToRad);
    const double colatitude2 = (90.0 - static_cast<double>(p.latitude)) * degToRad;
    const double dLambda = arccos((std::cos(d) - r * std::cos(c1)) / (std::sin(c1) * std::sin(colatitude2))) / degToRad;
    // Bearings from 180 upward go west, the rest east.
    p.longitude = static_cast<float>(bearing >= 180.0 ? longitude - dLambda : longitude + dLambda);
    return p;
}

GuideLine ComputeGuidePoints(const CivilDate& date, bool sunrise) {
    ClearUpperVectorState();  // see vector_state.h
    const int side = sunrise ? -1 : 1;
    const GeoPoint summit{summitLatitude, summitLongitude, interactiveTargetHeight};
    GuideLine line;
    // Stays true only if every probe finds a crossing; a skipped point keeps its default value.
    line.complete = true;
    for (int i = 0; i < guidePointCount; ++i) {
        GeoPoint probe;
        probe.latitude = summitLatitude;
        // Offset is probeStep times i+1, so probe 0 is 0.1 and probe 2 is 0.3 degrees from the
        // summit.
        probe.longitude = static_cast<float>(summitLongitude + side * (probeStep * i + probeStep));
        probe.elevation = guideViewerElevation;
        const SummitGeometry geometry = ComputeSummitGeometry(probe, summit);
        const float angle = static_cast<float>(geometry.altitude);

        const AltitudeCrossing crossing = FindAltitudeCrossing(angle, probe.latitude, probe.longitude, date, sunrise);
        if (crossing.status != CrossingStatus::Found) {
            line.complete = false;
            continue;
        }
        // Points away from the sun: sunset subtracts 180, sunrise adds it, so a sunrise azimuth of
        // 100 gives 280.
        const float bearing = crossing.azimuth - 180.0f * static_cast<float>(side);
        line.points[static_cast<std::size_t>(i)] =
            DestinationPoint(summitLatitude, summitLongitude, geometry.centralAngleDegrees, bearing);
    }
    return line;
}

}  // namespace tovenka
