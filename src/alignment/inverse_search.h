#pragma once
// Where to stand on a given day: the places from which the sun's or the moon's refracted centre
// meets the target while rising or setting that day, one for each distance from the summit,
// with the moment, the body's place, and either side the edges of the band from which its
// disc still touches the target.
//
// At a distance D the place lies on the geodesic circle of radius D around the summit point.
// A bearing from the summit gives a viewpoint; the body's crossing with the target seen from
// there (the precise search's own crossing) gives its azimuth against the target's, and the
// target's azimuth turns with the bearing almost one to one, so the bearing is moved by the
// offset until it vanishes (a secant iteration, three or four crossings a place).
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "alignment/precise_search.h"
#include "astro/atmospheric_refraction.h"
#include "base/choices.h"
#include "base/date_value.h"
#include "base/geodetic_point.h"
#include "terrain/height_grid.h"
#include "terrain/precise_geometry.h"

namespace tovenka {

// The ground's height at a position, metres above the ellipsoid; none where there is no land
// (the sea) or the source holds nothing.
using GroundHeight = std::function<std::optional<double>(double latitude, double longitude)>;
// Whether `target` is seen from `viewpoint` past the nearer terrain; none where the source
// cannot tell.
using TargetVisibility = std::function<std::optional<bool>(const GeodeticPoint& viewpoint, const GeodeticPoint& target)>;

// The most places one search gives (all days together).
inline constexpr int inverseLineLimit = 5000;

struct InverseSearchInput {
    CivilDate date;
    Body body = Body::sun;
    Side side = Side::setting;
    Target target = Target::point;
    GeodeticPoint targetPoint = preciseSummitPoint;  // the point met, and where distances count from
    const HeightGrid* grid = nullptr;                // the skyline's terrain: needed with Target::skyline
    double fromKm = 10.0, toKm = 150.0, stepKm = 2.0;
    double height = 0.0;   // the observer's height above the ellipsoid, or above `ground` when that is set
    GroundHeight ground;   // set: the observer stands `height` metres above this ground
    TargetVisibility visibility;  // set: every place is marked seen or hidden
    double k = defaultRefractionCoefficient;
    double temperature = defaultAirTemperature;
};

// The distances of a line, km: from fromKm every stepKm up to toKm (within a millionth of a
// step); empty when stepKm is not positive or fromKm lies beyond toKm.
std::vector<double> LineDistances(double fromKm, double toKm, double stepKm);
// How many distances LineDistances gives, without listing them (0 for an empty line).
double LineDistanceCount(double fromKm, double toKm, double stepKm);

struct InversePoint {
    double distanceKm = 0.0;  // from the summit point, along the geodesic
    double bearing = 0.0;     // of the place seen from the summit point, degrees from north
    GeodeticPoint place;      // where to stand; `height` is the observer's
    GeodeticPoint aim;        // what the centre meets: the point, or the skyline's top
    double time = 0.0;        // seconds after 0:00 JST of the date
    double azimuth = 0.0;     // the body's apparent azimuth then, degrees
    double altitude = 0.0;    // its refracted altitude, degrees
    double offset = 0.0;      // what is left of its azimuth minus the target's, arc-minutes
    double semidiameter = 0.0;  // degrees
    // The moon's lit fraction (0 to 1) and age (days); none for the sun.
    std::optional<double> illuminated, age;
    // The band's edges at this distance: the places from which the disc's limb just touches the
    // target, the smaller bearing first; none where an edge could not be solved.
    std::array<std::optional<GeodeticPoint>, 2> band;
    std::optional<bool> targetVisible;  // none without a visibility source
};

enum class MissingReason {
    noCrossing,   // the body does not reach the target's direction at its elevation that day
    atSea,        // the place found has no ground height (the sea, or beyond the terrain)
    onGrid,       // the place lies on the terrain grid, which has no skyline from inside
    notSolved,    // the iteration did not settle
};

struct MissingDistance {
    double distanceKm = 0.0;
    MissingReason reason = MissingReason::noCrossing;
};

struct InverseLine {
    PreciseSearchStatus status = PreciseSearchStatus::ok;
    std::vector<InversePoint> points;     // in order of distance
    std::vector<MissingDistance> missing;  // the distances left out and why
};

// The body's pass seen from one viewpoint on input.date (the line's side, target and air): when
// its centre meets the target, and how near the target's top comes to the centre's path. A
// viewpoint on the terrain grid aims at the summit point. None when the viewpoint lies on the
// other side, the body does not meet the target that day, or the date lies outside the precise
// model's years.
struct TargetPass {
    double time = 0.0;          // the centre on the target (the precise search's crossing), seconds after 0:00 JST
    double offset = 0.0;        // the body's azimuth minus the target's, arc-minutes
    double across = 0.0;        // the top's distance from the centre's path, degrees (sign of offset)
    double semidiameter = 0.0;  // degrees
    // Inside the band: the disc touches the top.
    bool InBand() const { return across <= semidiameter && -across <= semidiameter; }
};
std::optional<TargetPass> PassOverTarget(const InverseSearchInput& input, const GeodeticPoint& viewpoint);

// The line of places for input.date; status outsideYears (and nothing else) when the date lies
// outside the precise model's years.
InverseLine SearchInverseLine(const InverseSearchInput& input);

}  // namespace tovenka
