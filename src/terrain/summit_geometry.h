#pragma once
// Direction, distance and elevation angle from an observer to a target on a spherical earth,
// with the target lowered by the earth's curvature. No atmospheric refraction.
#include "base/geo_point.h"

namespace tovenka {

struct SummitGeometry {
    double azimuth = 0.0;             // initial great-circle bearing, degrees from north, [0, 360)
    double altitude = 0.0;            // elevation angle after the curvature drop, degrees
    double distance = 0.0;            // km, at 1.852 km per arc-minute of central angle
    double centralAngle = 0.0;        // radians
    float centralAngleDegrees = 0.0f; // |central angle|, degrees
    double curvatureDrop = 0.0;       // metres below the observer's tangent line (earth radius 6400 km)
};

// Observer and target at the same latitude and longitude give distance, central angle and drop 0,
// and an altitude of +90 (target above the observer), -90 (below) or 0 (same height).
SummitGeometry ComputeSummitGeometry(const GeoPoint& observer, const GeoPoint& target);

}  // namespace tovenka
