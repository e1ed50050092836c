#pragma once
// Where the ground's heights come from: the interface every terrain model answers through, and
// the regular latitude/longitude raster that the summit grid, the region grid and a user's
// elevation files all become.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "terrain/height_grid.h"

namespace tovenka {

// A rectangle in WGS84 degrees, edges included.
struct GeoBox {
    double south = 0.0, west = 0.0, north = 0.0, east = 0.0;

    bool Contains(double latitude, double longitude) const {
        return latitude >= south && latitude <= north && longitude >= west && longitude <= east;
    }
    bool Intersects(const GeoBox& o) const {
        return o.south <= north && o.north >= south && o.west <= east && o.east >= west;
    }
};

struct HeightNode {
    double latitude = 0.0;   // degrees, WGS84
    double longitude = 0.0;
    double height = 0.0;     // metres above sea level
};

class HeightSource {
public:
    virtual ~HeightSource() = default;
    // The area the source holds nodes in.
    virtual GeoBox Extent() const = 0;
    // Distance between neighbouring nodes north to south, metres: the smaller, the finer.
    virtual double NodeSpacing() const = 0;
    // The ground's height at a position, bilinear between the four nodes around it; nullopt
    // outside the source or where one of those nodes holds no height.
    virtual std::optional<double> HeightAt(double latitude, double longitude) const = 0;
    // The nodes with a height inside a box, north to south, each row west to east.
    virtual std::vector<HeightNode> NodesInBox(const GeoBox& box) const = 0;
    // No node stands higher than this (metres); infinity when the source cannot tell.
    virtual double HighestHeight() const { return std::numeric_limits<double>::infinity(); }
    // The spacing of the nodes that answer at a position; 0 where the source holds none.
    virtual double NodeSpacingAt(double latitude, double longitude) const {
        return Extent().Contains(latitude, longitude) ? NodeSpacing() : 0.0;
    }
};

// Metres along a meridian per degree of latitude (sphere of 6 371 km): spacings for comparing
// sources, not for measuring.
inline constexpr double metresPerDegree = 111195.0;

// Heights on a regular latitude/longitude grid: node (r, c), 0-based, row 0 north and column 0
// west, at the georeference's position; NaN marks a node without a height.
struct GeoRaster {
    GridGeoreference place;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::vector<float> heights;  // rows x columns, row by row

    float at(std::int32_t r, std::int32_t c) const {
        return heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
    }
};

class RasterHeightSource : public HeightSource {
public:
    explicit RasterHeightSource(GeoRaster raster);
    GeoBox Extent() const override { return extent_; }
    double NodeSpacing() const override { return metresPerDegree / raster_.place.rowsPerDegree; }
    std::optional<double> HeightAt(double latitude, double longitude) const override;
    std::vector<HeightNode> NodesInBox(const GeoBox& box) const override;
    double HighestHeight() const override { return highest_; }
    const GeoRaster& raster() const { return raster_; }

private:
    GeoRaster raster_;
    GeoBox extent_;
    double highest_ = -std::numeric_limits<double>::infinity();
};

// The summit grid as a height source: its stored nodes where its georeference puts them (the
// one node the data lacks has no height).
std::unique_ptr<RasterHeightSource> MakeSummitGridSource(const HeightGrid& grid);

}  // namespace tovenka
