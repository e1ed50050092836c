/*
 * Builds a bilinear height source over a 0-based latitude/longitude raster and turns the summit
 * grid into one. The constructor fixes the extent from the corner nodes and finds the highest
 * height once. HeightAt and NodesInBox then read the raster through its georeference and treat NaN
 * as a node without a height. MakeSummitGridSource shifts the 1-based grid georeference to 0-based
 * and copies only the heights the data held, leaving every other node NaN.
 */
#include "terrain/height_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tovenka {

RasterHeightSource::RasterHeightSource(GeoRaster raster) : raster_(std::move(raster)) {
    const GridGeoreference& p = raster_.place;
    // Row 0 lies north, so the last row gives the south edge and row 0 the north edge, in GeoBox's
    // south, west, north, east order.
    extent_ = {p.NodeLatitude(raster_.rows - 1), p.NodeLongitude(0), p.NodeLatitude(0),
               p.NodeLongitude(raster_.columns - 1)};
    // With no heights at all, highest_ keeps its value of minus infinity.
    for (const float h : raster_.heights) {
        if (h > highest_) highest_ = h;  // NaN never is
    }
}

std::optional<double> RasterHeightSource::HeightAt(double latitude, double longitude) const {
    // Bilinear interpolation needs a cell of two by two nodes, so a single row or column answers
    // nothing.
    if (raster_.rows < 2 || raster_.columns < 2) return std::nullopt;
    // A position on the edge may come out a rounding error beyond it.
    constexpr double edge = 1e-9;
    double r = raster_.place.RowAt(latitude), c = raster_.place.ColumnAt(longitude);
    // The test is negated so that a NaN row or column, coming from a NaN position, fails too.
    if (!(r >= -edge && r <= raster_.rows - 1 + edge && c >= -edge && c <= raster_.columns - 1 + edge)) return std::nullopt;
    // Clamping pulls positions that passed within the tolerance back onto the grid before any
    // indexing.
    r = std::clamp(r, 0.0, raster_.rows - 1.0);
    c = std::clamp(c, 0.0, raster_.columns - 1.0);
    // The cell's north-west node; the last row and column belong to the cell before them.
    const auto r0 = std::min(static_cast<std::int32_t>(r), raster_.rows - 2);
    const auto c0 = std::min(static_cast<std::int32_t>(c), raster_.columns - 2);
    // u and v are fractions within the cell. On the last row, r = rows - 1 and r0 = rows - 2, so u
    // = 1 and only the southern pair of nodes counts.
    const double u = r - r0, v = c - c0;
    const double h00 = raster_.at(r0, c0), h01 = raster_.at(r0, c0 + 1);
    const double h10 = raster_.at(r0 + 1, c0), h11 = raster_.at(r0 + 1, c0 + 1);
    const double h = (1 - u) * ((1 - v) * h00 + v * h01) + u * ((1 - v) * h10 + v * h11);
    // A NaN in any of the four nodes makes h NaN, even when that node's weight is zero, so the
    // answer becomes nullopt.
    if (std::isnan(h)) return std::nullopt;
    return h;
}

std::vector<HeightNode> RasterHeightSource::NodesInBox(const GeoBox& box) const {
    std::vector<HeightNode> nodes;
    const GridGeoreference& p = raster_.place;
    // Rows grow southward, so the north edge gives the first row, rounded up to stay inside the
    // box, and the south edge gives the last, rounded down. RowAt values of 3.2 and 7.9 give rows
    // 4 to 7.
    const auto firstRow = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(p.RowAt(box.north))));
    const auto lastRow = std::min<std::int32_t>(raster_.rows - 1, static_cast<std::int32_t>(std::floor(p.RowAt(box.south))));
    const auto firstColumn = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(p.ColumnAt(box.west))));
    const auto lastColumn =
        std::min<std::int32_t>(raster_.columns - 1, static_cast<std::int32_t>(std::floor(p.ColumnAt(box.east))));
    // A box that misses the raster leaves the first index above the last, so the result is empty.
    for (std::int32_t r = firstRow; r <= lastRow; ++r) {
        for (std::int32_t c = firstColumn; c <= lastColumn; ++c) {
            const float h = raster_.at(r, c);
            if (!std::isnan(h)) nodes.push_back({p.NodeLatitude(r), p.NodeLongitude(c), h});
        }
    }
    return nodes;
}

std::unique_ptr<RasterHeightSource> MakeSummitGridSource(const HeightGrid& grid) {
    GeoRaster raster;
    raster.place = grid.georeference;
    // The grid counts from 1, the raster from 0.
    raster.place.originRow -= 1;
    raster.place.originColumn -= 1;
    // A negative count from the grid becomes 0, so the raster stays empty rather than being sized
    // from a negative number.
    raster.rows = std::max(grid.rows, 0);
    raster.columns = std::max(grid.columns, 0);
    raster.heights.assign(static_cast<std::size_t>(raster.rows) * static_cast<std::size_t>(raster.columns),
                          std::numeric_limits<float>::quiet_NaN());
    for (std::int32_t i = 1; i <= grid.rows; ++i) {
        for (std::int32_t j = 1; j <= grid.columns; ++j) {
            // Node (i, j) was the k-th height read, with k = (i - 1) * columns + (j - 1). Nodes
            // with k at or beyond storedHeights keep NaN instead of the grid's 0.
            if (static_cast<long>(i - 1) * grid.columns + (j - 1) >= grid.storedHeights) continue;
            raster.heights[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(grid.columns) +
                           static_cast<std::size_t>(j - 1)] = static_cast<float>(grid.height(i, j));
        }
    }
    return std::make_unique<RasterHeightSource>(std::move(raster));
}

}  // namespace tovenka
