#pragma once
// The horizon and the hidden summit: the terrain's highest apparent elevation angle along a
// line of sight, with the precise model's geometry (WGS84, terrestrial refraction k d / (2R)).
#include <optional>

#include "base/geodetic_point.h"
#include "terrain/height_source.h"
#include "terrain/precise_geometry.h"

namespace tovenka {

// The terrain is looked at from this far out (metres): nearer ground is the observer's own.
inline constexpr double horizonNearDistance = 100.0;
// ... and at most this far.
inline constexpr double horizonFarDistance = 200000.0;
// The summit is checked against the terrain up to this short of it (metres).
inline constexpr double summitForegroundMargin = 1000.0;

// A point of the ground as seen from the viewpoint.
struct TerrainSight {
    double azimuth = 0.0;    // of the line of sight, degrees
    double altitude = 0.0;   // apparent elevation angle, degrees
    double distance = 0.0;   // along the geodesic, metres
    GeodeticPoint point;     // latitude, longitude, the ground's height above sea level
};

// The ground seen highest along the geodesic leaving the viewpoint at `azimuth`, between `from`
// and `to` metres out, where the terrain holds heights. The ground is sampled every 2 % of the
// distance (2 m at 100 m out) up to half the node spacing of the source that answers, heights
// bilinear between nodes. nullopt when the terrain holds no height along that stretch.
// `heldEverywhere`, when given, says whether the terrain held a height at every sample.
std::optional<TerrainSight> HighestGroundAlong(const HeightSource& terrain, const GeodeticPoint& viewpoint,
                                               double azimuth, double from, double to,
                                               double k = defaultRefractionCoefficient, bool* heldEverywhere = nullptr);

// The horizon at an azimuth: the highest ground from 100 m out to where the terrain ends, at
// most 200 km out.
std::optional<TerrainSight> ComputeHorizon(const HeightSource& terrain, const GeodeticPoint& viewpoint, double azimuth,
                                           double k = defaultRefractionCoefficient);

struct SummitVisibility {
    PreciseDirection summit;                 // toward the summit point
    std::optional<TerrainSight> foreground;  // the highest ground in front of it, if the terrain holds any
    bool visible = true;                     // the summit stands above that ground
    // The summit's apparent elevation angle minus the foreground's, arc-minutes; nullopt with no
    // foreground.
    std::optional<double> clearance;
    bool pathCovered = false;  // the terrain held the ground all along the line to the summit
};

// The summit point (preciseSummitPoint) against the ground between 100 m from the viewpoint and
// 1 km short of the summit along the geodesic to it.
SummitVisibility ComputeSummitVisibility(const HeightSource& terrain, const GeodeticPoint& viewpoint,
                                         double k = defaultRefractionCoefficient);

}  // namespace tovenka
