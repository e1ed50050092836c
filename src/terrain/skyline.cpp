#include "terrain/skyline.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/constants.h"
#include "base/vector_state.h"

namespace tovenka {
namespace {

// Nodes apart of the lattice whose ground distances are computed on the geodesic; between them
// they are interpolated, under 3 m off 10 km away (0.006" of terrestrial refraction).
constexpr int distanceLattice = 8;

// The outline's samples are watched in blocks of this many (the least of each).
constexpr long outlineBlock = 8;
// The edges are taken by tiles of this many nodes square (the distances' lattice cells); the
// blocks' least samples are taken again every this many tiles.
constexpr int tileSize = distanceLattice;
constexpr std::size_t tilesPerLowestUpdate = 4;
// An edge is passed over when its higher end lies this far (degrees) below the outline, and
// it spans more than this (degrees) of azimuth or none: a sample's azimuth may fall 1e-14
// degrees outside an edge, which lifts its value by that times the slope (under 2e-7).
constexpr double hiddenMargin = 1e-6;
constexpr double shortestSpan = 1e-5;
// A tile's bounds (its highest elevation, its azimuths) are widened by this, degrees: the arc
// tangents of ratios and the nodes' own differ by rounding only.
constexpr double boundMargin = 1e-9;
// Tiles reaching further than this from the top's azimuth (degrees) are not bounded.
constexpr double boundedAzimuth = 60.0;

// std::ceil and std::floor, to a whole number (for the samples' places, far within its range).
long Ceiling(double x) {
    const auto t = static_cast<long>(x);
    return static_cast<double>(t) < x ? t + 1 : t;
}
long Floor(double x) {
    const auto t = static_cast<long>(x);
    return static_cast<double>(t) > x ? t - 1 : t;
}

// Relative azimuth wrapped into [-180, 180), degrees.
double Wrapped(double degrees) { return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0); }

// The data may stop short of the last nodes (the built-in grid lacks its very last one).
bool Stored(const HeightGrid& grid, int row, int column) {
    return static_cast<long>(row - 1) * grid.columns + (column - 1) < grid.storedHeights;
}

// Ground distances (metres) from the viewpoint to the grid's nodes: exact on a lattice of nodes
// and bilinear between them, worked out for the nodes that need them.
class GroundDistances {
public:
    GroundDistances(const HeightGrid& grid, const GeodeticPoint& viewpoint, std::vector<double>& exact)
        : grid_(grid), exact_(exact), rows_(Axis(grid.rows)), columns_(Axis(grid.columns)) {
        exact.assign(grid.heights.size(), 0.0);
        const auto& geodesic = GeographicLib::Geodesic::WGS84();
        for (int i = 1; i <= grid.rows; i = i == grid.rows ? i + 1 : std::min(i + distanceLattice, grid.rows)) {
            for (int j = 1; j <= grid.columns; j = j == grid.columns ? j + 1 : std::min(j + distanceLattice, grid.columns)) {
                const GeodeticPoint node = GridNodePosition(grid, i, j);
                geodesic.Inverse(viewpoint.latitude, viewpoint.longitude, node.latitude, node.longitude,
                                 exact[grid.Index(i, j)]);
            }
        }
    }

    double At(int i, int j) const {
        const Step& r = rows_[static_cast<std::size_t>(i)];
        const Step& c = columns_[static_cast<std::size_t>(j)];
        const double u = r.fraction, v = c.fraction;
        return (1 - u) * ((1 - v) * Exact(r.low, c.low) + v * Exact(r.low, c.high)) +
               u * ((1 - v) * Exact(r.high, c.low) + v * Exact(r.high, c.high));
    }
    // The least and the greatest distance of the lattice cell whose first row and column are
    // those of node (i, j): its corners', as the bilinear values lie between them.
    std::pair<double, double> CellRange(int i, int j) const {
        const Step& r = rows_[static_cast<std::size_t>(i)];
        const Step& c = columns_[static_cast<std::size_t>(j)];
        const double corners[4] = {Exact(r.low, c.low), Exact(r.low, c.high), Exact(r.high, c.low), Exact(r.high, c.high)};
        return {*std::min_element(corners, corners + 4), *std::max_element(corners, corners + 4)};
    }

private:
    // A row's (or column's) lattice rows on either side and its place between them.
    struct Step {
        int low = 0, high = 0;
        double fraction = 0;
    };
    static std::vector<Step> Axis(int last) {
        std::vector<Step> steps(static_cast<std::size_t>(last) + 1);
        for (int n = 1; n <= last; ++n) {
            Step& s = steps[static_cast<std::size_t>(n)];
            s.low = std::min(((n - 1) / distanceLattice) * distanceLattice + 1, last);
            s.high = std::min(s.low + distanceLattice, last);
            s.fraction = s.high == s.low ? 0.0 : static_cast<double>(n - s.low) / (s.high - s.low);
        }
        return steps;
    }
    double Exact(int i, int j) const { return exact_[grid_.Index(i, j)]; }

    const HeightGrid& grid_;
    const std::vector<double>& exact_;
    std::vector<Step> rows_, columns_;
};

// A node's place in the viewpoint's east-north-up frame, metres.
struct Place {
    double east = 0, north = 0, up = 0;
};

// What the outline needs of a node: its azimuth from the top's, its apparent elevation, and its
// place among the samples (in steps from the first).
struct OutlineNode {
    double azimuth = 0, elevation = 0, position = 0;
};

// The working arrays of one skyline, kept by each thread from one skyline to the next: a
// library's calendar builds thousands, and fresh arrays this large cost more in page faults
// than in use.
struct SkylineScratch {
    std::vector<double> exactDistances;
    std::vector<Place> places;
    std::vector<double> tangents;  // of the nodes' azimuths from the top's
    std::vector<PreciseDirection> seen;
    std::vector<OutlineNode> nodes;
    std::vector<char> known, placed;  // whether seen and nodes hold the node's values
};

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
    return {grid.georeference.NodeLatitude(row), grid.georeference.NodeLongitude(column),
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

Skyline ComputeSkyline(const HeightGrid& grid, const GeodeticPoint& viewpoint, double k, SkylineEdges edges,
                       double halfWidth) {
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

    // Every stored node's place in the viewpoint's frame. Its direction (two arc tangents) is
    // worked out only where it can matter: in the tiles of nodes that may hold the top, and in
    // those whose edges may show above the outline. A tile's bounds come from ratios of the
    // coordinates, whose arc tangents rise with them.
    thread_local SkylineScratch scratch;
    const GridFrame frame(grid, viewpoint);
    const GroundDistances distances(grid, viewpoint, scratch.exactDistances);
    std::vector<Place>& places = scratch.places;
    places.resize(grid.heights.size());
    for (int i = 1; i <= grid.rows; ++i) {
        for (int j = 1; j <= grid.columns && Stored(grid, i, j); ++j) {
            Place& p = places[grid.Index(i, j)];
            frame.Forward(i, j, p.east, p.north, p.up);
        }
    }
    std::vector<PreciseDirection>& seen = scratch.seen;
    seen.resize(grid.heights.size());
    std::vector<char>& known = scratch.known;
    known.assign(grid.heights.size(), 0);
    const auto direction = [&](int i, int j) -> const PreciseDirection& {
        const std::size_t index = grid.Index(i, j);
        PreciseDirection& d = seen[index];
        if (known[index]) return d;
        known[index] = 1;
        const Place& p = places[index];
        d.azimuth = std::atan2(p.east, p.north) / degToRad;
        if (d.azimuth < 0) d.azimuth += 360.0;
        d.elevation = std::atan2(p.up, std::hypot(p.east, p.north)) / degToRad;
        d.groundDistance = distances.At(i, j);
        d.apparentElevation = d.elevation + TerrestrialRefraction(d.groundDistance, k);
        return d;
    };

    // Tiles of nodes. A tile holds the edges leaving its nodes toward east, south and
    // south-east; its bounds cover those nodes and the edges' other ends.
    struct Tile {
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        double highest = 0;  // no apparent elevation of its nodes lies above this
        // Where its nodes lie among the samples (in steps from the first); bounded only when
        // every node lies within 60 degrees of the top's azimuth.
        bool bounded = false;
        double fromPosition = 0, toPosition = 0;
        bool nearlyEndOn = true;  // an edge may be seen so nearly end-on that rounding lifts it anywhere
    };
    const auto forTileNodes = [&](const Tile& tile, bool withEdgeEnds, auto visit) {
        const int lastRow = withEdgeEnds ? std::min(grid.rows, tile.lastRow + 1) : tile.lastRow;
        const int lastColumn = withEdgeEnds ? std::min(grid.columns, tile.lastColumn + 1) : tile.lastColumn;
        for (int i = tile.firstRow; i <= lastRow; ++i) {
            for (int j = tile.firstColumn; j <= lastColumn && Stored(grid, i, j); ++j) visit(i, j);
        }
    };
    std::vector<Tile> tiles;
    for (int i0 = 1; i0 <= grid.rows; i0 += tileSize) {
        for (int j0 = 1; j0 <= grid.columns && Stored(grid, i0, j0); j0 += tileSize) {
            Tile tile{i0, std::min(grid.rows, i0 + tileSize - 1), j0, std::min(grid.columns, j0 + tileSize - 1)};
            double steepest = -std::numeric_limits<double>::infinity();
            forTileNodes(tile, true, [&](int i, int j) {
                const Place& p = places[grid.Index(i, j)];
                steepest = std::max(steepest, p.up / std::sqrt(p.east * p.east + p.north * p.north));
            });
            // A tile is a cell of the distances' lattice; the refraction grows or shrinks with the
            // distance, as k's sign says.
            const auto [nearest, farthest] = distances.CellRange(i0, j0);
            const double refraction = std::max(TerrestrialRefraction(nearest, k), TerrestrialRefraction(farthest, k));
            tile.highest = std::atan(steepest) / degToRad + refraction + boundMargin;
            tiles.push_back(tile);
        }
    }
    // The top: the node seen highest, the first in the grid's order of those as high. Tiles are
    // looked into from the highest bound down, until no node left can reach the one found.
    std::sort(tiles.begin(), tiles.end(), [](const Tile& x, const Tile& y) { return x.highest > y.highest; });
    std::size_t topIndex = 0;
    int topRow = 0, topColumn = 0;
    double topElevation = -std::numeric_limits<double>::infinity();
    for (const Tile& tile : tiles) {
        if (topRow > 0 && tile.highest < topElevation) break;
        forTileNodes(tile, false, [&](int i, int j) {
            const std::size_t index = grid.Index(i, j);
            const double e = direction(i, j).apparentElevation;
            if (topRow == 0 || e > topElevation || (e == topElevation && index < topIndex)) {
                topIndex = index;
                topRow = i;
                topColumn = j;
                topElevation = e;
            }
        });
    }
    sky.highestPoint = GridNodePosition(grid, topRow, topColumn);
    // The top's direction with its distance on the geodesic, as ComputePreciseDirection gives it.
    sky.highest = ViewFrame(viewpoint, k).Toward(sky.highestPoint);

    // Samples from -halfWidth to +halfWidth around the top.
    const auto count = static_cast<long>(std::lround(2 * halfWidth / skylineStep)) + 1;
    sky.firstAzimuth = -halfWidth;
    constexpr double none = -std::numeric_limits<double>::infinity();
    sky.elevations.assign(static_cast<std::size_t>(count), none);

    // The tiles' azimuths from the top's: the tangent of a node's is the ratio of its
    // coordinates across and along the top's direction, wherever it lies ahead.
    // (Behind the viewpoint's side square to the top: +infinity.)
    const double topSin = std::sin(sky.highest.azimuth * degToRad), topCos = std::cos(sky.highest.azimuth * degToRad);
    std::vector<double>& tangents = scratch.tangents;
    tangents.resize(grid.heights.size());
    for (int i = 1; i <= grid.rows; ++i) {
        for (int j = 1; j <= grid.columns && Stored(grid, i, j); ++j) {
            const std::size_t index = grid.Index(i, j);
            const Place& p = places[index];
            const double along = p.east * topSin + p.north * topCos;
            tangents[index] = along > 0 ? (p.east * topCos - p.north * topSin) / along
                                        : std::numeric_limits<double>::infinity();
        }
    }
    const double widest = std::tan(boundedAzimuth * degToRad);
    for (Tile& tile : tiles) {
        double low = std::numeric_limits<double>::infinity(), high = -low;
        forTileNodes(tile, true, [&](int i, int j) {
            const double t = tangents[grid.Index(i, j)];
            low = std::min(low, t);
            high = std::max(high, t);
        });
        if (!(low > -widest && high < widest)) continue;
        tile.bounded = true;
        tile.fromPosition = (std::atan(low) / degToRad - boundMargin - sky.firstAzimuth) / skylineStep;
        tile.toPosition = (std::atan(high) / degToRad + boundMargin - sky.firstAzimuth) / skylineStep;
        // Within 60 degrees an edge's azimuths differ by a quarter of its tangents' difference
        // or more (radians).
        bool endOn = false;
        forTileNodes(tile, false, [&](int i, int j) {
            const double t = tangents[grid.Index(i, j)];
            const auto close = [&](int r, int c) {
                return 0.25 * std::fabs(tangents[grid.Index(r, c)] - t) / degToRad <= 2 * shortestSpan;
            };
            if (j < grid.columns && Stored(grid, i, j + 1)) endOn = endOn || close(i, j + 1);
            if (i < grid.rows && Stored(grid, i + 1, j)) endOn = endOn || close(i + 1, j);
            if (i < grid.rows && j < grid.columns && Stored(grid, i + 1, j + 1)) endOn = endOn || close(i + 1, j + 1);
        });
        tile.nearlyEndOn = endOn;
    }

    std::vector<OutlineNode>& nodes = scratch.nodes;
    nodes.resize(grid.heights.size());
    std::vector<char>& placed = scratch.placed;
    placed.assign(grid.heights.size(), 0);
    const auto node = [&](int i, int j) -> const OutlineNode& {
        const std::size_t index = grid.Index(i, j);
        OutlineNode& n = nodes[index];
        if (placed[index]) return n;
        placed[index] = 1;
        const PreciseDirection& d = direction(i, j);
        n.azimuth = Wrapped(d.azimuth - sky.highest.azimuth);
        n.elevation = d.apparentElevation;
        n.position = (n.azimuth - sky.firstAzimuth) / skylineStep;
        return n;
    };

    // The outline is the upper envelope of every edge, whatever the order they are spread in;
    // an edge wholly below the outline already found changes no sample and is passed over. The
    // least sample of every block of samples that changed is taken again now and then: a lower
    // bound of the block for good, as samples only rise.
    const bool skipHidden = edges == SkylineEdges::skipHidden;
    const auto blocks = static_cast<std::size_t>((count + outlineBlock - 1) / outlineBlock);
    std::vector<double> blockLowest(blocks, none);
    std::vector<char> blockChanged(blocks, 0);
    const auto takeLowest = [&] {
        for (std::size_t block = 0; block < blocks; ++block) {
            if (!blockChanged[block]) continue;
            blockChanged[block] = 0;
            const long start = static_cast<long>(block) * outlineBlock;
            const auto first = sky.elevations.begin() + start;
            blockLowest[block] = *std::min_element(first, first + std::min(outlineBlock, count - start));
        }
    };
    const auto edge = [&](const OutlineNode& p, const OutlineNode& q) {
        const OutlineNode& a = p.azimuth <= q.azimuth ? p : q;
        const OutlineNode& b = p.azimuth <= q.azimuth ? q : p;
        if (b.azimuth < -halfWidth || a.azimuth > halfWidth) return;
        const long from = std::max(0L, Ceiling(a.position));
        const long to = std::min(count - 1, Floor(b.position));
        if (from > to) return;
        const double span = b.azimuth - a.azimuth;
        if (skipHidden && span > shortestSpan) {
            const double highest = std::max(a.elevation, b.elevation) + hiddenMargin;
            bool hidden = true;
            for (long block = from / outlineBlock; hidden && block <= to / outlineBlock; ++block) {
                hidden = highest < blockLowest[static_cast<std::size_t>(block)];
            }
            if (hidden) return;
        }
        for (long block = from / outlineBlock; block <= to / outlineBlock; ++block) {
            blockChanged[static_cast<std::size_t>(block)] = 1;
        }
        if (!(span > 0)) {  // seen end-on: one sample at most
            for (long n = from; n <= to; ++n) {
                double& sample = sky.elevations[static_cast<std::size_t>(n)];
                sample = std::max({sample, a.elevation, b.elevation});
            }
            return;
        }
        const double slope = (b.elevation - a.elevation) / span;
        for (long n = from; n <= to; ++n) {
            const double at = sky.firstAzimuth + static_cast<double>(n) * skylineStep;
            double& sample = sky.elevations[static_cast<std::size_t>(n)];
            sample = std::max(sample, a.elevation + (at - a.azimuth) * slope);
        }
    };
    // A tile is passed over whole when none of its nodes lies among the samples, or when all lie
    // below the outline found so far (its highest bound against the least samples there).
    const auto tileHidden = [&](const Tile& tile) {
        if (!skipHidden || !tile.bounded) return false;
        const long from = std::max(0L, Ceiling(tile.fromPosition));
        const long to = std::min(count - 1, Floor(tile.toPosition));
        if (from > to) return true;
        if (tile.nearlyEndOn) return false;
        const double highest = tile.highest + hiddenMargin;
        for (long block = from / outlineBlock; block <= to / outlineBlock; ++block) {
            if (!(highest < blockLowest[static_cast<std::size_t>(block)])) return false;
        }
        return true;
    };
    // From the highest tile down: those at the top leave an outline that hides most others.
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        if (t % tilesPerLowestUpdate == 0) takeLowest();
        const Tile& tile = tiles[t];
        if (tileHidden(tile)) continue;
        forTileNodes(tile, false, [&](int i, int j) {
            const OutlineNode& from = node(i, j);
            if (j < grid.columns && Stored(grid, i, j + 1)) edge(from, node(i, j + 1));
            if (i < grid.rows && Stored(grid, i + 1, j)) edge(from, node(i + 1, j));
            if (i < grid.rows && j < grid.columns && Stored(grid, i + 1, j + 1)) edge(from, node(i + 1, j + 1));
        });
    }
    for (double& e : sky.elevations) {
        if (e == none) e = std::numeric_limits<double>::quiet_NaN();
    }
    sky.status = SkylineStatus::ok;
    return sky;
}

}  // namespace tovenka
