#include "terrain/view_directions.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "base/angles.h"
#include "base/constants.h"
#include "base/vector_state.h"
#include "terrain/summit_direction.h"
#include "terrain/summit_points.h"

namespace tovenka {
namespace {

// Relative azimuth of a computed direction, wrapped once each way into -180..180.
float WrappedRelativeAzimuth(double azimuth, float summitAzimuth) {
    return WrapDegreesClosed(static_cast<float>(azimuth - summitAzimuth));
}

}  // namespace

ReferenceDirections ComputeReferenceDirections(const GeoPoint& viewpoint) {
    const SummitDirection d = ComputeSummitDirection(viewpoint, interactiveTargetHeight);
    return {d.summitAzimuth, d.viewCentreAltitude, d.summitAltitude, static_cast<float>(d.summitDistance)};
}

std::int32_t GridCentreRow(const HeightGrid& grid) { return grid.georeference.originRow; }
std::int32_t GridCentreColumn(const HeightGrid& grid) { return grid.georeference.originColumn; }

float GridRowLatitude(const GridGeoreference& georeference, std::int32_t i) {
    return static_cast<float>(georeference.NodeLatitude(i));
}
float GridColumnLongitude(const GridGeoreference& georeference, std::int32_t j) {
    return static_cast<float>(georeference.NodeLongitude(j));
}

GridCell SummitPointCell(const HeightGrid& grid, const GeoPoint& point) {
    return {static_cast<std::int32_t>(grid.georeference.RowAt(point.latitude) + 0.5),
            static_cast<std::int32_t>(grid.georeference.ColumnAt(point.longitude) + 0.5)};
}

ViewDirections ComputeViewDirections(const HeightGrid& grid, const GeoPoint& viewpoint) {
    ViewDirections v;
    v.reference = ComputeReferenceDirections(viewpoint);
    v.rows = grid.rows;
    v.columns = grid.columns;
    if (grid.empty()) return v;
    const std::size_t size = static_cast<std::size_t>(grid.rows + 1) * static_cast<std::size_t>(grid.columns + 1);
    v.relativeAzimuth.assign(size, 0.0f);
    v.relativeAltitude.assign(size, 0.0f);

    const GridGeoreference& place = grid.georeference;
    const std::int32_t lastRow = grid.rows - 2, lastColumn = grid.columns - 2;
    const float summitAzimuth = v.reference.summitAzimuth;
    const double centreAltitude = v.reference.viewCentreAltitude;

    // What depends only on a node's row (its latitude) or only on its column (its longitude) is
    // computed once per row and once per column; each node then costs its own few functions.
    const ObserverTerms observer = MakeObserverTerms(viewpoint);
    std::vector<TargetLatitudeTerms> rowTerms(static_cast<std::size_t>(grid.rows + 1));
    std::vector<TargetLongitudeTerms> columnTerms(static_cast<std::size_t>(grid.columns + 1));
    for (std::int32_t i = 1; i <= lastRow; ++i) rowTerms[i] = MakeTargetLatitudeTerms(observer, GridRowLatitude(place, i));
    for (std::int32_t j = 1; j <= lastColumn; ++j) {
        columnTerms[j] = MakeTargetLongitudeTerms(observer, GridColumnLongitude(place, j));
    }

    // Every node is independent of the others, so two bands of rows are computed at once, each
    // writing its own nodes and keeping its own extremes; maxima and minima merge exactly.
    struct Extremes {
        double azimuthMinimum, azimuthMaximum, altitudeMinimum, altitudeMaximum, edgeAltitude;
    };
    const Extremes start{v.azimuthMinimum, v.azimuthMaximum, v.altitudeMinimum, v.altitudeMaximum, v.edgeAltitude};
    const auto fillRows = [&](std::int32_t firstRow, std::int32_t endRow, Extremes& x) {
        ClearUpperVectorState();  // this thread's registers may start dirty (see vector_state.h)
        for (std::int32_t i = firstRow; i < endRow; ++i) {
            const TargetLatitudeTerms& row = rowTerms[i];
            for (std::int32_t j = 1; j <= lastColumn; ++j) {
                const SummitGeometry g =
                    CombineSummitGeometry(observer, row, columnTerms[j], static_cast<float>(grid.height(i, j)));
                const double r = g.altitude - centreAltitude;
                const float a = WrappedRelativeAzimuth(g.azimuth, summitAzimuth);
                if (a > x.azimuthMaximum) x.azimuthMaximum = a;
                if (a < x.azimuthMinimum) x.azimuthMinimum = a;
                if (r > x.altitudeMaximum) x.altitudeMaximum = r;
                if (r < x.altitudeMinimum) x.altitudeMinimum = r;
                v.relativeAzimuth[v.Index(i, j)] = a;
                v.relativeAltitude[v.Index(i, j)] = static_cast<float>(r);
                const bool outerRing = i == 1 || i == lastRow || j == 1 || j == lastColumn;
                if (outerRing && r > x.edgeAltitude) x.edgeAltitude = r;
            }
        }
    };
    const std::int32_t middleRow = 1 + (lastRow > 0 ? lastRow : 0) / 2;
    Extremes upper = start, lower = start;
    {
        std::jthread upperBand(fillRows, 1, middleRow, std::ref(upper));
        fillRows(middleRow, lastRow + 1, lower);
    }
    v.azimuthMinimum = std::min(upper.azimuthMinimum, lower.azimuthMinimum);
    v.azimuthMaximum = std::max(upper.azimuthMaximum, lower.azimuthMaximum);
    v.altitudeMinimum = std::min(upper.altitudeMinimum, lower.altitudeMinimum);
    v.altitudeMaximum = std::max(upper.altitudeMaximum, lower.altitudeMaximum);
    v.edgeAltitude = std::max(upper.edgeAltitude, lower.edgeAltitude);

    // The surveyed points sharpen the flattened peak; they do not move the extremes. A point
    // that would fall outside the filled range (a grid other than the shipped one) is skipped.
    for (const SummitPoint& p : summitPoints) {
        const GeoPoint point = SummitPointPosition(p);
        const GridCell cell = SummitPointCell(grid, point);
        if (cell.row < 1 || cell.row > lastRow || cell.column < 1 || cell.column > lastColumn) continue;
        const SummitGeometry g = ComputeSummitGeometry(viewpoint, point);
        v.relativeAzimuth[v.Index(cell.row, cell.column)] = WrappedRelativeAzimuth(g.azimuth, summitAzimuth);
        v.relativeAltitude[v.Index(cell.row, cell.column)] = static_cast<float>(g.altitude - centreAltitude);
    }

    // Inside the area the nodes surround, no single sweep over rows or columns runs far to near.
    const float north = GridRowLatitude(place, 1), south = GridRowLatitude(place, lastRow);
    const float west = GridColumnLongitude(place, 1), east = GridColumnLongitude(place, lastColumn);
    v.viewpointInsideGrid = viewpoint.latitude >= south && viewpoint.latitude <= north &&
                            viewpoint.longitude >= west && viewpoint.longitude <= east;
    return v;
}

}  // namespace tovenka
