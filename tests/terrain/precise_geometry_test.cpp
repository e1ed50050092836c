// The precise model's geometry on WGS84 against astropy's earth-fixed vectors and Python
// geographiclib's geodesics (the target columns of the crossing table).
#include <gtest/gtest.h>

#include "../astro/reference/reference_table.h"
#include "terrain/precise_geometry.h"

namespace tovenka {
namespace {

TEST(PreciseGeometry, DirectionElevationAndDistanceMatchTheReference) {
    const auto rows = reference::ReadTable("point_crossings.csv");
    ASSERT_GE(rows.size(), 20u);
    for (const auto& row : rows) {
        const GeodeticPoint observer{row.Number("latitude"), row.Number("longitude"), row.Number("height")};
        const GeodeticPoint target{row.Number("targetLatitude"), row.Number("targetLongitude"),
                                   row.Number("targetHeight")};
        const PreciseDirection d = ComputePreciseDirection(observer, target, row.Number("k"));
        const double milliArcSecond = 1.0 / 3600000.0;  // degrees; the table keeps nine decimals
        EXPECT_NEAR(d.azimuth, row.Number("targetAzimuth"), milliArcSecond) << row.Text("date");
        EXPECT_NEAR(d.elevation, row.Number("targetElevation"), milliArcSecond) << row.Text("date");
        EXPECT_NEAR(d.apparentElevation, row.Number("targetApparentElevation"), milliArcSecond) << row.Text("date");
        EXPECT_NEAR(d.groundDistance, row.Number("groundDistance"), 1e-3) << row.Text("date");  // metres
    }
}

}  // namespace
}  // namespace tovenka
