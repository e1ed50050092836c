#include "terrain/tokyo_datum.h"

#include <gtest/gtest.h>

#include "base/constants.h"
#include "terrain/summit_geometry.h"
#include "terrain/summit_points.h"

namespace tovenka {
namespace {

TEST(ConvertTokyoDatum, CheckValues) {
    const struct {
        float latitudeMinutes, longitudeMinutes;
        double latitude, longitude;
    } cases[] = {
        {921.575f, 1124.025f, 35.362820, 138.730621},  // the grid header's reference point
        {921.433f, 1123.833f, 35.360455, 138.727417},  // summit point 1, before the latitude correction
    };
    for (const auto& c : cases) {
        const LatLon p = ConvertTokyoDatum(c.latitudeMinutes, c.longitudeMinutes);
        EXPECT_NEAR(p.latitude, c.latitude, 5e-6);   // float32 near 35 degrees: steps of 4e-6
        EXPECT_NEAR(p.longitude, c.longitude, 8e-6); // steps of 1.5e-5 near 139 degrees
    }
}

TEST(SummitPoints, CorrectedPositionsLieAroundTheTop) {
    const GeoPoint first = SummitPointPosition(summitPoints[0]);
    EXPECT_FLOAT_EQ(first.latitude, ConvertTokyoDatum(921.433f, 1123.833f).latitude - 0.000899928f);
    EXPECT_EQ(first.elevation, 3776.0f);
    // Every point falls on a node inside the grid's drawn range (rows 1..214, columns 1..174).
    for (const auto& point : summitPoints) {
        const GeoPoint p = SummitPointPosition(point);
        const int row = static_cast<int>(105 - (p.latitude - summitLatitude) * 2400 + 0.5);
        const int column = static_cast<int>((p.longitude - summitLongitude) * 1600 + 87 + 0.5);
        EXPECT_GE(row, 31);
        EXPECT_LE(row, 153);
        EXPECT_GE(column, 82);
        EXPECT_LE(column, 164);
    }
}

}  // namespace
}  // namespace tovenka
