#include "terrain/skyline.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/constants.h"
#include "base/vector_state.h"
#include "terrain/view_directions.h"

namespace tovenka {
namespace {

// Nodes apart of the lattice whose ground distances are computed on the geodesic; between them
// they are interpolated, under 3 m off 10 km away (0.006" of terrestrial refraction).
constexpr int distanceLattice = 8;

// Relative azimuth wrapped into [-180, 180), degrees.
double Wrapped(double degrees) { return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0); }

// The data may stop short of the last nodes (the built-in grid lacks its very last one).
bool Stored(const HeightGrid& grid, int row, int column) {
    return static_cast<long>(row - 1) * grid.columns + (column - 1) < grid.storedHeights;
}

// Ground distances (metres) from the viewpoint to every node, exact on a lattice of nodes and
// bilinear between them.
std::vector<double> GroundDistances(const HeightGrid& grid, const GeodeticPoint& viewpoint) {
    const auto latticeIndex = [](int n, int last) { return std::min(((n - 1) / distanceLattice) * distanceLattice + 1, last); };
    std::vector<double> exact(grid.heights.size(), 0.0);
    const auto& geodesic = GeographicLib::Geodesic::WGS84();
    for (int i = 1; i <= grid.rows; i = i == grid.rows ? i + 1 : std::min(i + distanceLattice, grid.rows)) {
        for (int j = 1; j <= grid.columns; j = j == grid.columns ? j + 1 : std::min(j + distanceLattice, grid.columns)) {
            const GeodeticPoint node = GridNodePosition(grid, i, j);
            geodesic.Inverse(viewpoint.latitude, viewpoint.longitude, node.latitude, node.longitude,
                             exact[grid.Index(i, j)]);
        }
    }
    std::vector<double> distances(grid.heights.size(), 0.0);
    for (int i = 1; i <= grid.rows; ++i) {
        const int i0 = latticeIndex(i, grid.rows), i1 = std::min(i0 + distanceLattice, grid.rows);
        const double u = i1 == i0 ? 0.0 : static_cast<double>(i - i0) / (i1 - i0);
        for (int j = 1; j <= grid.columns; ++j) {
            const int j0 = latticeIndex(j, grid.columns), j1 = std::min(j0 + distanceLattice, grid.columns);
            const double v = j1 == j0 ? 0.0 : static_cast<double>(j - j0) / (j1 - j0);
            const auto at = [&](int r, int c) { return exact[grid.Index(r, c)]; };
            distances[grid.Index(i, j)] = (1 - u) * ((1 - v) * at(i0, j0) + v * at(i0, j1)) +
                                          u * ((1 - v) * at(i1, j0) + v * at(i1, j1));
        }
    }
    return distances;
}

}  // namespace

GridFrame::GridFrame(const HeightGrid& grid, const GeodeticPoint& viewpoint) : grid_(grid) {
    using GeographicLib::Math;
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    const double a = earth.EquatorialRadius(), f = earth.Flattening();
    const double e2 = f * (2 - f);
    e2m_ = Math::sq(1 - f);
    // The origin and the rotation as LocalCartesian::Reset sets them.
    const double lat0 = Math::LatFix(viewpoint.latitude), lon0 = Math::AngNormalize(viewpoint.longitude);
    earth.Forward(lat0, lon0, viewpoint.height, x0_, y0_, z0_);
    double sphi = 0, cphi = 0, slam = 0, clam = 0;
    Math::sincosd(lat0, sphi, cphi);
    Math::sincosd(lon0, slam, clam);
    const double r[9] = {-slam, -clam * sphi, clam * cphi, clam, -slam * sphi, slam * cphi, 0, cphi, sphi};
    std::copy(r, r + 9, r_);
    // Each row's and each column's part of Geocentric::IntForward.
    rowSin_.assign(static_cast<std::size_t>(grid.rows) + 1, 0.0);
    rowCos_ = rowRadius_ = rowSin_;
    for (int i = 1; i <= grid.rows; ++i) {
        Math::sincosd(Math::LatFix(GridNodePosition(grid, i, 1).latitude), rowSin_[i], rowCos_[i]);
        rowRadius_[i] = a / std::sqrt(1 - e2 * Math::sq(rowSin_[i]));
    }
    columnSin_.assign(static_cast<std::size_t>(grid.columns) + 1, 0.0);
    columnCos_ = columnSin_;
    for (int j = 1; j <= grid.columns; ++j) {
        Math::sincosd(GridNodePosition(grid, 1, j).longitude, columnSin_[j], columnCos_[j]);
    }
}

void GridFrame::Forward(int row, int column, double& east, double& north, double& up) const {
    const double h = grid_.height(row, column);
    const double n = rowRadius_[row];
    double z = (e2m_ * n + h) * rowSin_[row];
    double x = (n + h) * rowCos_[row];
    double y = x * columnSin_[column];
    x *= columnCos_[column];
    x -= x0_;
    y -= y0_;
    z -= z0_;
    east = r_[0] * x + r_[3] * y + r_[6] * z;
    north = r_[1] * x + r_[4] * y + r_[7] * z;
    up = r_[2] * x + r_[5] * y + r_[8] * z;
}

GeodeticPoint GridNodePosition(const HeightGrid& grid, int row, int column) {
    return {static_cast<double>(summitLatitude) + (GridCentreRow(grid) - row) / 2400.0,
            static_cast<double>(summitLongitude) + (column - GridCentreColumn(grid)) / 1600.0,
            static_cast<double>(grid.height(row, column))};
}

std::optional<double> Skyline::ElevationAt(double azimuth) const {
    const double x = (Wrapped(azimuth - highest.azimuth) - firstAzimuth) / skylineStep;
    const double base = std::floor(x);
    if (base < 0 || base + 1 >= static_cast<double>(elevations.size())) return std::nullopt;
    const auto i = static_cast<std::size_t>(base);
    const double a = elevations[i], b = elevations[i + 1];
    if (std::isnan(a) || std::isnan(b)) return std::nullopt;
    return a + (x - base) * (b - a);
}

Skyline ComputeSkyline(const HeightGrid& grid, const GeodeticPoint& viewpoint, double k, double halfWidth) {
    ClearUpperVectorState();  // see vector_state.h
    Skyline sky;
    if (grid.rows < 2 || grid.columns < 2 || grid.storedHeights < grid.columns + 2) return sky;
    const GeodeticPoint northWest = GridNodePosition(grid, 1, 1);
    const GeodeticPoint southEast = GridNodePosition(grid, grid.rows, grid.columns);
    if (viewpoint.latitude >= southEast.latitude && viewpoint.latitude <= northWest.latitude &&
        viewpoint.longitude >= northWest.longitude && viewpoint.longitude <= southEast.longitude) {
        sky.status = SkylineStatus::viewpointOnGrid;
        return sky;
    }

    // Every node's direction; the ground distances only lift the elevation angles slightly.
    const GridFrame frame(grid, viewpoint);
    const std::vector<double> distances = GroundDistances(grid, viewpoint);
    std::vector<PreciseDirection> seen(grid.heights.size());
    bool first = true;
    for (int i = 1; i <= grid.rows; ++i) {
        for (int j = 1; j <= grid.columns && Stored(grid, i, j); ++j) {
            double east = 0, north = 0, up = 0;
            frame.Forward(i, j, east, north, up);
            PreciseDirection& d = seen[grid.Index(i, j)];
            d.azimuth = std::atan2(east, north) / degToRad;
            if (d.azimuth < 0) d.azimuth += 360.0;
            d.elevation = std::atan2(up, std::hypot(east, north)) / degToRad;
            d.groundDistance = distances[grid.Index(i, j)];
            d.apparentElevation = d.elevation + TerrestrialRefraction(d.groundDistance, k);
            if (first || d.apparentElevation > sky.highest.apparentElevation) {
                sky.highest = d;
                sky.highestPoint = GridNodePosition(grid, i, j);
                first = false;
            }
        }
    }
    // The top's direction with its distance on the geodesic, as ComputePreciseDirection gives it.
    sky.highest = ViewFrame(viewpoint, k).Toward(sky.highestPoint);

    // Samples from -halfWidth to +halfWidth around the top.
    const auto count = static_cast<long>(std::lround(2 * halfWidth / skylineStep)) + 1;
    sky.firstAzimuth = -halfWidth;
    constexpr double none = -std::numeric_limits<double>::infinity();
    sky.elevations.assign(static_cast<std::size_t>(count), none);
    for (int i = 1; i <= grid.rows; ++i) {
        for (int j = 1; j <= grid.columns && Stored(grid, i, j); ++j) {
            PreciseDirection& d = seen[grid.Index(i, j)];
            d.azimuth = Wrapped(d.azimuth - sky.highest.azimuth);
        }
    }
    const auto edge = [&](const PreciseDirection& p, const PreciseDirection& q) {
        const PreciseDirection& a = p.azimuth <= q.azimuth ? p : q;
        const PreciseDirection& b = p.azimuth <= q.azimuth ? q : p;
        if (b.azimuth < -halfWidth || a.azimuth > halfWidth) return;
        const long from = std::max(0L, static_cast<long>(std::ceil((a.azimuth - sky.firstAzimuth) / skylineStep)));
        const long to = std::min(count - 1, static_cast<long>(std::floor((b.azimuth - sky.firstAzimuth) / skylineStep)));
        const double span = b.azimuth - a.azimuth;
        if (!(span > 0)) {  // seen end-on: one sample at most
            for (long n = from; n <= to; ++n) {
                double& sample = sky.elevations[static_cast<std::size_t>(n)];
                sample = std::max({sample, a.apparentElevation, b.apparentElevation});
            }
            return;
        }
        const double slope = (b.apparentElevation - a.apparentElevation) / span;
        for (long n = from; n <= to; ++n) {
            const double at = sky.firstAzimuth + static_cast<double>(n) * skylineStep;
            double& sample = sky.elevations[static_cast<std::size_t>(n)];
            sample = std::max(sample, a.apparentElevation + (at - a.azimuth) * slope);
        }
    };
    for (int i = 1; i <= grid.rows; ++i) {
        for (int j = 1; j <= grid.columns && Stored(grid, i, j); ++j) {
            const PreciseDirection& node = seen[grid.Index(i, j)];
            if (j < grid.columns && Stored(grid, i, j + 1)) edge(node, seen[grid.Index(i, j + 1)]);
            if (i < grid.rows && Stored(grid, i + 1, j)) edge(node, seen[grid.Index(i + 1, j)]);
            if (i < grid.rows && j < grid.columns && Stored(grid, i + 1, j + 1)) {
                edge(node, seen[grid.Index(i + 1, j + 1)]);
            }
        }
    }
    for (double& e : sky.elevations) {
        if (e == none) e = std::numeric_limits<double>::quiet_NaN();
    }
    sky.status = SkylineStatus::ok;
    return sky;
}

}  // namespace tovenka
