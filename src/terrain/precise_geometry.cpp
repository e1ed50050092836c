/*
 * Gives the azimuth, geometric and refracted elevation, and geodesic ground distance from an
 * observer to a target on the WGS84 ellipsoid. ViewFrame sets up the observer's east-north-up
 * frame once, so Toward can be called for many targets. ComputePreciseDirection builds a throwaway
 * frame for a single target.
 */
#include "terrain/precise_geometry.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace tovenka {
namespace {

constexpr double radToDegrees = 180.0 / 3.14159265358979323846;

}  // namespace

double TerrestrialRefraction(double groundDistance, double k) {
    // Converts k d / (2R) radians to degrees. For example, k = 0.13 and d = 10 km give about
    // 0.0058 degrees.
    return k * groundDistance / (2.0 * refractionEarthRadius) * radToDegrees;
}

ViewFrame::ViewFrame(const GeodeticPoint& observer, double k)
    : observer_(observer),
      k_(k),
      frame_(observer.latitude, observer.longitude, observer.height, GeographicLib::Geocentric::WGS84()) {}

PreciseDirection ViewFrame::Toward(const GeodeticPoint& target) const {
    double east = 0, north = 0, up = 0;
    frame_.Forward(target.latitude, target.longitude, target.height, east, north, up);
    PreciseDirection d;
    d.azimuth = std::atan2(east, north) * radToDegrees;
    // atan2 returns values in (-180, 180], so adding 360 to negative values puts the azimuth in
    // [0, 360).
    if (d.azimuth < 0) d.azimuth += 360.0;
    d.elevation = std::atan2(up, std::hypot(east, north)) * radToDegrees;
    GeographicLib::Geodesic::WGS84().Inverse(observer_.latitude, observer_.longitude, target.latitude,
                                             target.longitude, d.groundDistance);
    d.apparentElevation = d.elevation + TerrestrialRefraction(d.groundDistance, k_);
    return d;
}

PreciseDirection ComputePreciseDirection(const GeodeticPoint& observer, const GeodeticPoint& target, double k) {
    return ViewFrame(observer, k).Toward(target);
}

}  // namespace tovenka
