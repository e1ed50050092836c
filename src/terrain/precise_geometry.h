#pragma once
// Direction, elevation angle and ground distance from an observer to a point on the WGS84
// ellipsoid (GeographicLib), with terrestrial refraction.
#include <GeographicLib/LocalCartesian.hpp>

#include "base/constants.h"
#include "base/geodetic_point.h"

namespace tovenka {

// The precise model's summit point: the summit position the program's own model uses, taken as
// WGS84, at the height the interactive search aims at.
inline constexpr GeodeticPoint preciseSummitPoint{summitLatitude, summitLongitude, interactiveTargetHeight};

// Refraction coefficient of the air between observer and target unless told otherwise.
inline constexpr double defaultRefractionCoefficient = 0.13;
// Earth radius of the terrestrial refraction term, metres.
inline constexpr double refractionEarthRadius = 6371000.0;

struct PreciseDirection {
    double azimuth = 0.0;             // of the line of sight in the observer's horizon, degrees, [0, 360)
    double elevation = 0.0;           // geometric elevation angle, degrees
    double apparentElevation = 0.0;   // with terrestrial refraction, degrees
    double groundDistance = 0.0;      // geodesic on the ellipsoid, metres
};

// Terrestrial refraction (degrees) over `groundDistance` metres: k d / (2 R) radians.
double TerrestrialRefraction(double groundDistance, double k);

// One observer's horizon, for many targets.
class ViewFrame {
public:
    explicit ViewFrame(const GeodeticPoint& observer, double k = defaultRefractionCoefficient);
    // The target as seen from the observer: azimuth and elevation from the local east-north-up
    // frame, distance along the geodesic.
    PreciseDirection Toward(const GeodeticPoint& target) const;

private:
    GeodeticPoint observer_;
    double k_;
    GeographicLib::LocalCartesian frame_;
};

// ViewFrame(observer, k).Toward(target).
PreciseDirection ComputePreciseDirection(const GeodeticPoint& observer, const GeodeticPoint& target,
                                         double k = defaultRefractionCoefficient);

}  // namespace tovenka
