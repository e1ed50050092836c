// The skyline the precise model sees: where the grid's nodes lie, the upper envelope it forms,
// and the viewpoints it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/constants.h"
#include "terrain/skyline.h"
#include "terrain/view_directions.h"

namespace tovenka {
namespace {

// The grid was sampled at WGS84 positions: its highest node lies within one grid step (46 m by
// 57 m) of the surveyed summit, Kengamine (35.360556 N, 138.727500 E in WGS84). Read as Tokyo
// datum positions it would lie about 450 m away.
TEST(Skyline, GridNodesLieOnWgs84) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    const GeodeticPoint top = GridNodePosition(grid, 110, 81);
    EXPECT_EQ(top.height, 3752.0);
    const PreciseDirection toKengamine = ComputePreciseDirection(top, {35.360556, 138.727500, 3776});
    EXPECT_LT(toKengamine.groundDistance, 46.0);
    // The same positions as the renderer's float32 ones.
    EXPECT_NEAR(GridNodePosition(grid, 20, 30).latitude, GridRowLatitude(grid.georeference, 20), 2e-6);
    EXPECT_NEAR(GridNodePosition(grid, 20, 30).longitude, GridColumnLongitude(grid.georeference, 30), 8e-6);
}

const GeodeticPoint nearAndFar[] = {
    {35.345873, 138.558366, 669},  // 16 km west
    {35.315790, 139.465682, 4},    // 67 km east
    {35.710018, 139.810716, 456},  // 104 km north-east
    {35.30, 136.00, 1500},         // 250 km west
};

// Every node of the summit region is on or under the skyline, and the skyline reaches the top.
TEST(Skyline, UpperEnvelopeOfTheGrid) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    for (const GeodeticPoint& viewpoint : nearAndFar) {
        const Skyline sky = ComputeSkyline(grid, viewpoint);
        ASSERT_TRUE(sky.ok());
        // The top's own direction uses its geodesic distance, the samples interpolated ones.
        EXPECT_NEAR(*sky.ElevationAt(sky.highest.azimuth), sky.highest.apparentElevation, 1e-6);
        const ViewFrame frame(viewpoint);
        double highestSeen = -90, worst = 0;
        for (int i = 1; i < grid.rows; ++i) {
            for (int j = 1; j < grid.columns; ++j) {
                const PreciseDirection d = frame.Toward(GridNodePosition(grid, i, j));
                highestSeen = std::max(highestSeen, d.apparentElevation);
                const std::optional<double> skyline = sky.ElevationAt(d.azimuth);
                // The summit region, where the sun meets the skyline: within 15' of the top.
                if (!skyline || d.apparentElevation < sky.highest.apparentElevation - 0.25) continue;
                worst = std::max(worst, (d.apparentElevation - *skyline) * 3600);
            }
        }
        EXPECT_NEAR(highestSeen, sky.highest.apparentElevation, 1e-6);
        // A node between two samples stands above their chord by the skyline's bend over one
        // step: 0.9" at most (seen from 67 km).
        EXPECT_LT(worst, 1.5) << viewpoint.longitude;
    }
}

// Passing over the edges hidden below the outline found so far changes no sample: the same
// skyline to the bit as spreading every edge, from the slopes just off the grid out to 250 km,
// on all sides and high above the valleys.
TEST(Skyline, PassingOverHiddenEdgesKeepsEveryBit) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    std::vector<GeodeticPoint> viewpoints(std::begin(nearAndFar), std::end(nearAndFar));
    for (const GeodeticPoint& v : std::vector<GeodeticPoint>{{35.43, 138.73, 2400},   // just north of the grid
                                                              {35.36, 138.79, 1200},   // just east, on the slope
                                                              {35.20, 138.60, 30},     // south-west, low
                                                              {35.50, 138.90, 3000}}) {  // north-east, high
        viewpoints.push_back(v);
    }
    for (const GeodeticPoint& viewpoint : viewpoints) {
        const Skyline skipping = ComputeSkyline(grid, viewpoint);
        const Skyline every = ComputeSkyline(grid, viewpoint, defaultRefractionCoefficient, SkylineEdges::everyEdge);
        ASSERT_TRUE(every.ok()) << viewpoint.latitude << " " << viewpoint.longitude;
        ASSERT_EQ(skipping.elevations.size(), every.elevations.size());
        EXPECT_EQ(std::memcmp(skipping.elevations.data(), every.elevations.data(),
                              every.elevations.size() * sizeof(double)),
                  0)
            << viewpoint.latitude << " " << viewpoint.longitude;
        EXPECT_EQ(skipping.highest.apparentElevation, every.highest.apparentElevation);
    }
}

// The skyline's frame shares each row's and each column's trigonometry: every node's east,
// north and up are still the very bits GeographicLib's LocalCartesian gives, from near and far,
// high and low, on all sides, so the skyline is the one the per-node calls made.
TEST(Skyline, GridFrameGivesLocalCartesiansBits) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    std::vector<GeodeticPoint> viewpoints(std::begin(nearAndFar), std::end(nearAndFar));
    viewpoints.push_back({35.4225, 138.1392, 3013});  // 54 km west at 3013 m
    viewpoints.push_back({34.70, 138.74, -20});       // south, below sea level
    viewpoints.push_back({35.35, 138.75, 2000});      // on the grid
    for (const GeodeticPoint& viewpoint : viewpoints) {
        const GeographicLib::LocalCartesian library(viewpoint.latitude, viewpoint.longitude, viewpoint.height,
                                                    GeographicLib::Geocentric::WGS84());
        const GridFrame shared(grid, viewpoint);
        long differing = 0;
        for (int i = 1; i <= grid.rows; ++i) {
            for (int j = 1; j <= grid.columns; ++j) {
                const GeodeticPoint node = GridNodePosition(grid, i, j);
                double e0 = 0, n0 = 0, u0 = 0, e1 = 0, n1 = 0, u1 = 0;
                library.Forward(node.latitude, node.longitude, node.height, e0, n0, u0);
                shared.Forward(i, j, e1, n1, u1);
                differing += std::memcmp(&e0, &e1, sizeof e0) != 0 || std::memcmp(&n0, &n1, sizeof n0) != 0 ||
                             std::memcmp(&u0, &u1, sizeof u0) != 0;
            }
        }
        EXPECT_EQ(differing, 0) << viewpoint.latitude << " " << viewpoint.longitude;
    }
}

TEST(Skyline, RefusesAViewpointOnTheGridAndAnEmptyGrid) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    EXPECT_EQ(ComputeSkyline(grid, {35.35, 138.75, 2000}).status, SkylineStatus::viewpointOnGrid);
    EXPECT_EQ(ComputeSkyline(HeightGrid{}, {35.0, 138.5, 0}).status, SkylineStatus::emptyGrid);
    const Skyline none = ComputeSkyline(HeightGrid{}, {35.0, 138.5, 0});
    EXPECT_FALSE(none.ElevationAt(0.0).has_value());
}

}  // namespace
}  // namespace tovenka
