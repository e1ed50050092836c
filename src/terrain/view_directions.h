#pragma once
// The directions of every grid node as seen from a viewpoint: the renderer's grid pass.
#include <cstdint>
#include <vector>

#include "terrain/height_grid.h"
#include "terrain/summit_geometry.h"

namespace tovenka {

// Reference directions toward the summit position.
struct ReferenceDirections {
    float summitAzimuth = 0.0f;       // degrees, toward the summit position at viewCentreHeight
    float viewCentreAltitude = 0.0f;  // degrees, the summit position at viewCentreHeight
    float summitAltitude = 0.0f;      // degrees, the summit position at interactiveTargetHeight
    float summitDistance = 0.0f;      // km
};
ReferenceDirections ComputeReferenceDirections(const GeoPoint& viewpoint);

// Per node (1-based, indexed like HeightGrid) the azimuth relative to the summit's, wrapped into
// -180..180, and the altitude relative to the view's centre, both float32. Filled for rows
// 1..rows-2 and columns 1..columns-2; twelve surveyed summit points replace the direction of
// the node they fall on. The extremes come from the grid nodes only.
struct ViewDirections {
    ReferenceDirections reference;
    std::int32_t rows = 0;     // of the grid
    std::int32_t columns = 0;
    std::vector<float> relativeAzimuth;   // degrees
    std::vector<float> relativeAltitude;  // degrees
    double azimuthMinimum = 200;   // smallest relative azimuth
    double azimuthMaximum = -200;  // largest relative azimuth
    double altitudeMinimum = 90;   // smallest relative altitude
    double altitudeMaximum = -20;  // largest relative altitude
    double edgeAltitude = -100;    // largest relative altitude on the outer ring of the filled range
    bool viewpointInsideGrid = false;  // the viewpoint lies within the filled range's area

    std::size_t Index(int i, int j) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(columns + 1) + static_cast<std::size_t>(j);
    }
    float azimuthAt(int i, int j) const { return relativeAzimuth[Index(i, j)]; }
    float altitudeAt(int i, int j) const { return relativeAltitude[Index(i, j)]; }
};

// Grid nodes' positions as the view takes them: the georeference's, as float32. The centre node
// is the georeference's origin (the summit position).
std::int32_t GridCentreRow(const HeightGrid& grid);     // 105 for the shipped grid
std::int32_t GridCentreColumn(const HeightGrid& grid);  // 87 for the shipped grid
float GridRowLatitude(const GridGeoreference& georeference, std::int32_t i);
float GridColumnLongitude(const GridGeoreference& georeference, std::int32_t j);

// The grid needs at least 4 rows and 4 columns to hold one cell; a smaller one gives tables
// of the right size with the extremes at their start values.
ViewDirections ComputeViewDirections(const HeightGrid& grid, const GeoPoint& viewpoint);

// Where a summit point falls on the grid (1-based row and column, nearest node).
struct GridCell {
    std::int32_t row = 0;
    std::int32_t column = 0;
};
GridCell SummitPointCell(const HeightGrid& grid, const GeoPoint& point);

}  // namespace tovenka
