#pragma once
// Mount Fuji's skyline as the precise model sees it: the upper edge of the height grid's
// surface from a viewpoint, as an apparent elevation angle (terrestrial refraction included)
// for every azimuth.
#include <optional>
#include <vector>

#include "base/geodetic_point.h"
#include "terrain/height_grid.h"
#include "terrain/precise_geometry.h"

namespace tovenka {

// Azimuth step of the skyline's samples, degrees (7.2"): between two samples the skyline is
// interpolated, which in the summit region leaves a corner of the silhouette under 1" above it.
inline constexpr double skylineStep = 1.0 / 500.0;

// The skyline is kept within this of its highest point, degrees: the sun that meets it within
// 30' of the top, its disc and the search's steps stay inside, and from 15 km away the grid
// still reaches 18 degrees to either side.
inline constexpr double skylineHalfWidth = 3.0;

enum class SkylineStatus {
    ok,
    emptyGrid,        // the grid holds no cell
    viewpointOnGrid,  // the viewpoint lies within the grid's area: the grid surrounds it
};

struct Skyline {
    SkylineStatus status = SkylineStatus::emptyGrid;
    // The highest point of the silhouette: the grid node seen at the greatest apparent elevation.
    GeodeticPoint highestPoint;
    PreciseDirection highest;  // its direction from the viewpoint
    // Samples every skylineStep from firstAzimuth on, azimuths relative to highest.azimuth.
    double firstAzimuth = 0.0;
    std::vector<double> elevations;  // apparent elevation angles, degrees; NaN where no surface is seen

    bool ok() const { return status == SkylineStatus::ok; }
    // The apparent elevation angle of the skyline at an azimuth (degrees), interpolated between
    // samples; nullopt where the grid is not seen.
    std::optional<double> ElevationAt(double azimuth) const;
};

// Positions of the grid's nodes as the precise model takes them: the WGS84 degrees the grid was
// sampled at, heights as metres above the ellipsoid.
GeodeticPoint GridNodePosition(const HeightGrid& grid, int row, int column);

// The viewpoint's east-north-up frame (GeographicLib's LocalCartesian on WGS84) for the grid's
// nodes. The nodes of a row share a latitude and those of a column a longitude, so their sines,
// cosines and the prime vertical radius are worked out once per row and per column; the rest is
// LocalCartesian::Forward's own arithmetic in its own order, so a node's coordinates are the
// same bits as that call gives.
class GridFrame {
public:
    GridFrame(const HeightGrid& grid, const GeodeticPoint& viewpoint);
    // The node's position (GridNodePosition) in metres east, north and up of the viewpoint.
    void Forward(int row, int column, double& east, double& north, double& up) const;

private:
    const HeightGrid& grid_;
    double e2m_ = 0.0;                  // (1 - f)^2
    double x0_ = 0.0, y0_ = 0.0, z0_ = 0.0;  // the viewpoint, geocentric metres
    double r_[9] = {};                  // geocentric to local rotation, LocalCartesian's layout
    std::vector<double> rowSin_, rowCos_, rowRadius_;  // by row: sin, cos of latitude, prime vertical radius (m)
    std::vector<double> columnSin_, columnCos_;        // by column: sin, cos of longitude
};

// Whether edges that lie wholly below the outline already found are passed over (the same
// skyline to the bit), or every edge is spread (the reference).
enum class SkylineEdges { skipHidden, everyEdge };

// The upper envelope of the grid's triangle edges (each cell split by its diagonal from the
// north-west to the south-east node) seen from `viewpoint`, every node's elevation angle
// raised by terrestrial refraction with coefficient `k`, within `halfWidth` degrees of the top
// (at most 60).
Skyline ComputeSkyline(const HeightGrid& grid, const GeodeticPoint& viewpoint, double k = defaultRefractionCoefficient,
                       SkylineEdges edges = SkylineEdges::skipHidden, double halfWidth = skylineHalfWidth);

}  // namespace tovenka
