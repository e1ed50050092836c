#include "terrain/view_fields.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/constants.h"
#include "terrain/summit_points.h"
#include "terrain/view_directions.h"

namespace tovenka {
namespace {

const HeightGrid& Grid() {
    static const HeightGrid grid = LoadEmbeddedHeightGrid();
    return grid;
}

ViewFields Fields(const GeoPoint& viewpoint, int width = 1000, int height = 350) {
    return ComputeViewFields(ComputeViewDirections(Grid(), viewpoint), width, height);
}

TEST(ViewFields, WorkedExamples) {
    // The azimuth extremes, the scale and the focal length are those of the reference views.
    // The altitude extremes and the rows derived from them depend on the heights: this grid
    // (SRTM, highest node 3752 m) gives a lower summit than the surveyed terrain, so its
    // values are recorded here as this grid gives them.
    const struct {
        GeoPoint viewpoint;
        double azimuthMinimum, azimuthMaximum;
        float pixelsPerDegree;
        int focal, sector, scaleFirst, scaleLast;
        double altitudeMinimum, altitudeMaximum, edgeAltitude;
        int summitTopY, edgeY, baseY;
    } cases[] = {
        {{35.0f, 138.5f, 50}, -7.85191, 8.81428, 54.00156f, 120, 1, 19, 37, -1.71442, 1.48542, -0.85207, 94, 221, 267},
        {{35.5f, 138.73f, 1000}, -25.32448, 24.96275, 17.89719f, 35, 3, 154, 205, -5.62285, 4.47451, -1.52323, 94, 202,
         275},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewpoint.latitude << ", " << c.viewpoint.longitude);
        const ViewFields f = Fields(c.viewpoint);
        EXPECT_NEAR(f.azimuthMinimum, c.azimuthMinimum, 5e-6);
        EXPECT_NEAR(f.azimuthMaximum, c.azimuthMaximum, 5e-6);
        EXPECT_NEAR(f.pixelsPerDegree, c.pixelsPerDegree, 5e-6);
        EXPECT_EQ(f.referenceFocalLength, c.focal);
        EXPECT_EQ(f.sector, c.sector);
        EXPECT_EQ(f.scaleFirst, c.scaleFirst);
        EXPECT_EQ(f.scaleLast, c.scaleLast);
        EXPECT_NEAR(f.altitudeMinimum, c.altitudeMinimum, 5e-6);
        EXPECT_NEAR(f.altitudeMaximum, c.altitudeMaximum, 5e-6);
        EXPECT_NEAR(f.edgeAltitude, c.edgeAltitude, 5e-6);
        EXPECT_EQ(f.summitTopY, c.summitTopY);
        EXPECT_EQ(f.edgeY, c.edgeY);
        EXPECT_EQ(f.baseY, c.baseY);
    }
    const ViewFields f = Fields({35.0f, 138.5f, 50});
    EXPECT_NEAR(f.summitAzimuth, 27.40714, 5e-6);
    EXPECT_NEAR(f.viewCentreAltitude, 3.00744, 5e-6);
    EXPECT_NEAR(f.summitAltitude, 4.45145, 5e-6);
    EXPECT_NEAR(f.summitDistance, 45.43447, 5e-5);
}

TEST(ViewFields, AzimuthScaleTicks) {
    // 19 to 38 all labelled (n = 19); 154 to 206 with only multiples of 5 labelled (n = 52).
    const ViewFields near = Fields({35.0f, 138.5f, 50});
    const auto ticks = AzimuthScaleTicks(near);
    ASSERT_EQ(ticks.size(), 20u);
    EXPECT_EQ(ticks.front().degree, 19);
    EXPECT_EQ(ticks.back().degree, 38);
    for (const ScaleTick& t : ticks) {
        EXPECT_TRUE(t.labelled) << t.degree;
        EXPECT_EQ(t.length, t.degree % 5 == 0 ? 20 : 10) << t.degree;
    }
    EXPECT_EQ(ticks[8].x, 478);  // 27 degrees: Trunc((27 - 27.40714) * 54.00156 + 500)

    const auto north = AzimuthScaleTicks(Fields({35.5f, 138.73f, 1000}));
    ASSERT_EQ(north.size(), 53u);
    EXPECT_EQ(north.front().degree, 154);
    EXPECT_EQ(north.back().degree, 206);
    for (const ScaleTick& t : north) EXPECT_EQ(t.labelled, t.degree % 5 == 0) << t.degree;
}

TEST(ViewFields, SectorBoundaries) {
    const struct {
        float azimuth;
        int sector;
    } cases[] = {{0, 1}, {44.99f, 1}, {45, 2}, {134.99f, 2}, {135, 3}, {224.99f, 3}, {225, 4}, {314.99f, 4}, {315, 1},
                 {359.99f, 1}};
    for (const auto& c : cases) EXPECT_EQ(ViewSector(c.azimuth), c.sector) << c.azimuth;
}

TEST(ViewFields, FocalLengthNeverZeroDivisionOrNegative) {
    const struct {
        float span;
        int focal;
    } cases[] = {{16.66619f, 120}, {54.0f, 35}, {150.0f, 0}, {179.99f, 0}, {180.0f, 0}, {359.9f, 0}, {0.0f, 0},
                 {1e-9f, 1000000}};
    for (const auto& c : cases) EXPECT_EQ(ReferenceFocalLength(c.span), c.focal) << c.span;
}

TEST(ViewDirections, TablesHoldEachNodesDirection) {
    const GeoPoint viewpoint{35.0f, 138.5f, 50};
    const ViewDirections d = ComputeViewDirections(Grid(), viewpoint);
    ASSERT_EQ(d.rows, 216);
    // Corners and the highest node, computed here from the node's place on the earth.
    const struct {
        int i, j;
    } nodes[] = {{1, 1}, {1, 174}, {214, 1}, {214, 174}, {110, 81}};
    for (const auto& n : nodes) {
        const GeoPoint target{static_cast<float>((105 - n.i) / 2400.0 + summitLatitude),
                              static_cast<float>((n.j - 87) / 1600.0 + summitLongitude),
                              static_cast<float>(Grid().height(n.i, n.j))};
        const SummitGeometry g = ComputeSummitGeometry(viewpoint, target);
        EXPECT_EQ(d.azimuthAt(n.i, n.j), static_cast<float>(g.azimuth - d.reference.summitAzimuth)) << n.i << "," << n.j;
        EXPECT_EQ(d.altitudeAt(n.i, n.j), static_cast<float>(g.altitude - d.reference.viewCentreAltitude));
    }
    // The surveyed summit points replace the direction of the node they fall on.
    for (const SummitPoint& p : summitPoints) {
        const GeoPoint point = SummitPointPosition(p);
        const GridCell cell = SummitPointCell(Grid(), point);
        ASSERT_GE(cell.row, 1);
        ASSERT_LE(cell.row, 214);
        ASSERT_GE(cell.column, 1);
        ASSERT_LE(cell.column, 174);
        const SummitGeometry g = ComputeSummitGeometry(viewpoint, point);
        EXPECT_EQ(d.altitudeAt(cell.row, cell.column), static_cast<float>(g.altitude - d.reference.viewCentreAltitude))
            << p.height;
    }
    EXPECT_FALSE(d.viewpointInsideGrid);
}

TEST(ViewProjection, SummitAtTheCentre) {
    const ViewFields f = Fields({35.0f, 138.5f, 50}, 1017, 354);
    const ViewProjection p = f.Projection();
    // The stored (float32) direction of the summit position at 2600 m is the centre pixel.
    EXPECT_EQ(p.Project(f.summitAzimuth, f.viewCentreAltitude), (PixelPoint{508, 177}));
    // Altitude grows upward; azimuths are not wrapped (360 degrees on is far to the right).
    EXPECT_LT(p.Project(f.summitAzimuth, f.summitAltitude).y, 177);
    EXPECT_GT(p.Project(f.summitAzimuth + 360.0, f.viewCentreAltitude).x, 1017);
    // Directions near the zenith or nadir saturate instead of overflowing.
    EXPECT_EQ(TruncToPixel(1e300), 16777216);
    EXPECT_EQ(TruncToPixel(-1e300), -16777216);
    EXPECT_EQ(TruncToPixel(std::nan("")), -16777216);
    EXPECT_EQ(TruncToPixel(-2.7), -2);
}

TEST(ViewFields, ViewpointInsideTheGrid) {
    // Beside the summit crater and right on the summit node: the terrain surrounds the viewer,
    // the span is nearly a full circle and no lens covers it.
    const GeoPoint viewpoints[] = {{35.37f, 138.74f, 3000}, {summitLatitude, summitLongitude, 3776}};
    for (const GeoPoint& v : viewpoints) {
        const ViewDirections d = ComputeViewDirections(Grid(), v);
        const ViewFields f = ComputeViewFields(d, 1017, 354);
        EXPECT_TRUE(d.viewpointInsideGrid);
        EXPECT_GT(f.AzimuthSpan(), 300.0f);
        EXPECT_EQ(f.referenceFocalLength, 0);
        EXPECT_TRUE(std::isfinite(f.pixelsPerDegree));
        EXPECT_GT(f.pixelsPerDegree, 0.0f);
        for (const float a : d.relativeAltitude) ASSERT_TRUE(std::isfinite(a));
        // Labels at least 30 pixels apart so that they never overlap.
        int last = -1000;
        for (const ScaleTick& t : AzimuthScaleTicks(f)) {
            if (!t.labelled) continue;
            EXPECT_GE(t.x - last, 30) << t.degree;
            last = t.x;
        }
    }
}

}  // namespace
}  // namespace tovenka
