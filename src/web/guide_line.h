#pragma once
// The picker's guide line: for a chosen date, 16 points from which the sun sets (or rises)
// roughly on the summit, for a viewer 50 m above sea level.
//
// Probe points lie on the summit's parallel, 0.1 to 1.6 degrees of longitude east of the summit
// (sunset) or west of it (sunrise). For each probe, the sun's minute scan finds the moment the
// sun stands at the summit's elevation angle seen from the probe; the guide point lies at the
// probe's central angle from the summit, in the direction away from the sun as seen from the
// summit at that moment.
#include <array>

#include "base/date_value.h"

namespace tovenka {

inline constexpr int guidePointCount = 16;
inline constexpr float guideViewerElevation = 50.0f;   // metres, the viewer assumed for every probe
inline constexpr int sunsetScanStartMinute = 840;       // 14:00; the first sample is 14:01
inline constexpr int sunriseScanStartMinute = 660;      // 11:00; the first sample is 10:59
// A full day of minutes: a crossing that exists is met long before this.
inline constexpr int crossingScanLimit = 1440;

enum class CrossingStatus {
    Found,
    NotFound,  // the sun did not pass the angle within crossingScanLimit minutes
};

struct AltitudeCrossing {
    CrossingStatus status = CrossingStatus::NotFound;
    float azimuth = 0.0f;  // degrees: the sun's azimuth seen from the summit at the crossing
    int hour = 0;          // the moment of that evaluation, as handed to the sun model
    int minute = 0;
    int second = 0;
};

// Scans minute by minute from 14:01 forward (sunset, `sunrise` false) or from 10:59 backward
// (sunrise) for the first sample whose apparent altitude at the probe is below `angle` while
// the previous sample's was above it. The moment is the previous sample's minute plus
// trunc(60 f) seconds, f the place of `angle` between the two samples' altitudes; the azimuth is
// taken there, seen from the summit.
AltitudeCrossing FindAltitudeCrossing(float angle, float probeLatitude, float probeLongitude,
                                      const CivilDate& date, bool sunrise);

struct GuidePoint {
    float latitude = 0.0f;   // degrees
    float longitude = 0.0f;  // degrees
};

// The point reached from (latitude, longitude) over the central angle `centralAngle` on the
// bearing `bearing` (degrees from north through east), by the spherical law of cosines. The
// longitude moves west when the bearing is 180 or more, east otherwise.
GuidePoint DestinationPoint(double latitude, double longitude, double centralAngle, double bearing);

using GuidePoints = std::array<GuidePoint, guidePointCount>;

struct GuideLine {
    bool complete = false;  // false when some probe found no crossing; `points` is then unusable
    GuidePoints points{};
};

// The 16 guide points for the date, east of the summit for sunset, west for sunrise.
GuideLine ComputeGuidePoints(const CivilDate& date, bool sunrise);

}  // namespace tovenka
