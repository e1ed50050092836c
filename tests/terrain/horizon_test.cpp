#include "terrain/horizon.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <gtest/gtest.h>

#include <cmath>

#include "region_terrain.h"

namespace tovenka {
namespace {

// The brute-force reference: along the geodesic in steps of 25 cm, longer far out (a
// `stepShare` of the distance), each position exact on the geodesic, each direction exact in
// the viewpoint's east-north-up frame on WGS84.
std::optional<TerrainSight> BruteForceHighest(const HeightSource& terrain, const GeodeticPoint& viewpoint,
                                              double azimuth, double from, double to, double k,
                                              double stepShare = 1.0 / 4000) {
    const auto& geodesic = GeographicLib::Geodesic::WGS84();
    const GeographicLib::GeodesicLine line = geodesic.Line(viewpoint.latitude, viewpoint.longitude, azimuth);
    const ViewFrame frame(viewpoint, k);
    std::optional<TerrainSight> best;
    for (double s = from; s <= to; s += std::max(0.25, s * stepShare)) {
        double latitude = 0, longitude = 0;
        line.Position(s, latitude, longitude);
        const auto h = terrain.HeightAt(latitude, longitude);
        if (!h) continue;
        const PreciseDirection d = frame.Toward({latitude, longitude, *h});
        if (!best || d.apparentElevation > best->altitude) {
            best = TerrainSight{d.azimuth, d.apparentElevation, d.groundDistance, {latitude, longitude, *h}};
        }
    }
    return best;
}

GeodeticPoint OnTheGround(double latitude, double longitude, double aboveGround) {
    return {latitude, longitude, *RegionTerrain().HeightAt(latitude, longitude) + aboveGround};
}

// The horizon agrees with the reference within 10" around the compass, near the mountain and
// far from it, on the ground and above it.
TEST(Horizon, AgreesWithTheBruteForceReference) {
    const GeodeticPoint viewpoints[] = {
        OnTheGround(35.4850, 138.6090, 1.5),   // 精進湖's shore, in a basin
        OnTheGround(35.3550, 138.5671, 1.5),   // 田貫湖's shore
        OnTheGround(35.2990, 138.9300, 20.0),  // Gotemba, at the east edge
        {35.3628, 138.7308, 3790.0},           // above the summit
    };
    for (const GeodeticPoint& viewpoint : viewpoints) {
        for (double azimuth = 0.0; azimuth < 360.0; azimuth += 45.0) {
            SCOPED_TRACE(testing::Message() << viewpoint.latitude << ", " << viewpoint.longitude << " at " << azimuth);
            const auto horizon = ComputeHorizon(RegionTerrain(), viewpoint, azimuth);
            const auto reference = BruteForceHighest(RegionTerrain(), viewpoint, azimuth, 100, 80000, 0.13);
            ASSERT_EQ(horizon.has_value(), reference.has_value());
            if (!horizon) continue;
            EXPECT_NEAR(horizon->altitude, reference->altitude, 10.0 / 3600);
            EXPECT_NEAR(std::remainder(horizon->azimuth - azimuth, 360.0), 0.0, 0.01);
        }
    }
}

// Places on both sides of the answer; each agrees with the reference along the line to the summit.
TEST(SummitVisibility, HandPickedPlaces) {
    struct Case {
        const char* name;
        double latitude, longitude;
        bool visible;
    };
    const Case cases[] = {
        {"精進湖's shore (899 m), over 大室山: clear by 41.6'", 35.4850, 138.6090, true},
        {"田貫湖's shore (659 m)", 35.3550, 138.5671, true},
        {"Gotemba", 35.2990, 138.9300, true},
        // Valleys west of the ridges of the 天子山地, the summit 73' and 4.5 degrees below them.
        {"a valley at 391 m behind a 1748 m top 6.1 km east", 35.4600, 138.4990, false},
        {"a valley at 745 m behind a 1718 m ridge 3.5 km east", 35.4400, 138.4950, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeodeticPoint viewpoint = OnTheGround(c.latitude, c.longitude, 1.5);
        const SummitVisibility v = ComputeSummitVisibility(RegionTerrain(), viewpoint);
        ASSERT_TRUE(v.foreground && v.clearance);
        EXPECT_EQ(v.visible, c.visible) << "clearance " << *v.clearance << "'";
        double distance = 0, azimuth = 0, back = 0;
        GeographicLib::Geodesic::WGS84().Inverse(viewpoint.latitude, viewpoint.longitude, preciseSummitPoint.latitude,
                                                 preciseSummitPoint.longitude, distance, azimuth, back);
        // One metre apart 20 km out: the summit's cone in front of it is steep.
        const auto reference = BruteForceHighest(RegionTerrain(), viewpoint, azimuth, 100, distance - 1000, 0.13, 1.0 / 20000);
        ASSERT_TRUE(reference);
        EXPECT_NEAR(*v.clearance, (v.summit.apparentElevation - reference->altitude) * 60, 0.1);
    }
}

}  // namespace
}  // namespace tovenka
