/*
 * Checks ComputeSummitGeometry's azimuth, altitude, distance, central angle and curvature drop
 * against fixed check values, against an independent great-circle bearing, and on the special
 * cases of meridians, parallels, targets below the horizon and coinciding points. Each test only
 * calls the function and compares fields, so no test depends on another's order.
 */
#include "terrain/summit_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/constants.h"

namespace tovenka {
namespace {

TEST(ComputeSummitGeometry, CheckValuesToTheSummit) {
    // The first two cases share an observer and differ only in target height, so azimuth, distance
    // and curvature drop match while only the altitude changes.
    const struct {
        GeoPoint observer;
        float targetElevation;
        double azimuth, altitude, distance, curvatureDrop;
    } cases[] = {
        {{35.0f, 138.5f, 50}, 3776, 27.4071, 4.4840, 45.434, 162.97},
        {{35.0f, 138.5f, 50}, 2600, 27.4071, 3.0074, 45.434, 162.97},
        {{35.66f, 139.74f, 40}, 3750, 250.4026, 1.7500, 97.076, 744.02},
        {{35.5f, 138.73f, 1000}, 3776, 179.7298, 10.2502, 15.250, 18.36},
    };
    for (const auto& c : cases) {
        const auto g = ComputeSummitGeometry(c.observer, {summitLatitude, summitLongitude, c.targetElevation});
        SCOPED_TRACE(testing::Message() << c.observer.latitude << ", " << c.observer.longitude);
        // Tolerances: half a unit of the last digit the check values give.
        EXPECT_NEAR(g.azimuth, c.azimuth, 5e-5);
        EXPECT_NEAR(g.altitude, c.altitude, 5e-5);
        EXPECT_NEAR(g.distance, c.distance, 5e-4);
        EXPECT_NEAR(g.curvatureDrop, c.curvatureDrop, 5e-3);
        // One nautical mile of 1.852 km spans one arcminute, so a distance in km gives degrees;
        // for 45.434 km that is 24.532 / 60 = 0.40887 degrees.
        EXPECT_NEAR(g.centralAngleDegrees, g.distance / 1.852 / 60, 1e-6);
    }
}

// The usual initial great-circle bearing, for comparison.
double Bearing(const GeoPoint& a, const GeoPoint& b) {
    // Both points are GeoPoints with float coordinates, so this formula sees the same rounded
    // positions the function under test sees.
    const double p1 = a.latitude * degToRad, p2 = b.latitude * degToRad, dl = (b.longitude - a.longitude) * degToRad;
    const double bearing = std::atan2(std::sin(dl) * std::cos(p2),
                                      std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    // atan2 returns (-180, 180] degrees; adding 360 and taking fmod maps this to [0, 360). For
    // example, -90 becomes 270.
    return std::fmod(bearing / degToRad + 360, 360);
}

TEST(ComputeSummitGeometry, AzimuthOnTheSpecialLines) {
    const GeoPoint summit{summitLatitude, summitLongitude, 3776};
    // An observer on the summit's meridian must give exactly 0 or 180 with no rounding residue,
    // hence EXPECT_EQ.
    EXPECT_EQ(ComputeSummitGeometry({35.0f, summitLongitude, 0}, summit).azimuth, 0.0);    // due north
    EXPECT_EQ(ComputeSummitGeometry({35.6f, summitLongitude, 0}, summit).azimuth, 180.0);  // due south
    const struct {
        float longitude;
        double azimuth;
    } sameLatitude[] = {{138.0f, 89.7885}, {139.5f, 270.2226}};
    for (const auto& c : sameLatitude) {
        const GeoPoint observer{summitLatitude, c.longitude, 0};
        const double azimuth = ComputeSummitGeometry(observer, summit).azimuth;
        EXPECT_NEAR(azimuth, c.azimuth, 5e-5);
        EXPECT_NEAR(azimuth, Bearing(observer, summit), 1e-8);
    }
}

TEST(ComputeSummitGeometry, AgreesWithTheUsualBearingAllAround) {
    const GeoPoint summit{summitLatitude, summitLongitude, 3776};
    // Steps of 7 degrees give 52 observers on a ring 0.8 degrees from the summit, which covers
    // every quadrant and both wrap points of the bearing.
    for (int degrees = 0; degrees < 360; degrees += 7) {
        const double a = degrees * degToRad;
        const GeoPoint observer{static_cast<float>(summitLatitude + 0.8 * std::cos(a)),
                                static_cast<float>(summitLongitude + 0.8 * std::sin(a)), 0};
        const double azimuth = ComputeSummitGeometry(observer, summit).azimuth;
        EXPECT_GE(azimuth, 0.0);
        EXPECT_LT(azimuth, 360.0);
        EXPECT_NEAR(azimuth, Bearing(observer, summit), 1e-8) << degrees;
    }
}

TEST(ComputeSummitGeometry, BelowTheTangentPlaneIsNegative) {
    // Lower target; and a target so far that the curvature drop exceeds the height difference.
    EXPECT_LT(ComputeSummitGeometry({35.0f, 138.5f, 3000}, {35.1f, 138.6f, 100}).altitude, 0.0);
    // From 33 N 135 E the drop exceeds the summit's 3776 m, so even the highest target falls below
    // the observer's tangent plane.
    const auto far = ComputeSummitGeometry({33.0f, 135.0f, 0}, {summitLatitude, summitLongitude, 3776});
    EXPECT_GT(far.curvatureDrop, 3776);
    EXPECT_LT(far.altitude, 0.0);
}

TEST(ComputeSummitGeometry, CoincidingPointsHaveADefinedResult) {
    const struct {
        float observerElevation, targetElevation;
        double altitude;
    } cases[] = {{50, 3776, 90.0}, {3776, 50, -90.0}, {500, 500, 0.0}};
    for (const auto& c : cases) {
        // A far call first: nothing of it may carry over into the coinciding case.
        ComputeSummitGeometry({33.0f, 135.0f, 0}, {summitLatitude, summitLongitude, 3776});
        const auto g = ComputeSummitGeometry({summitLatitude, summitLongitude, c.observerElevation},
                                             {summitLatitude, summitLongitude, c.targetElevation});
        EXPECT_EQ(g.altitude, c.altitude);
        EXPECT_EQ(g.distance, 0.0);
        EXPECT_EQ(g.centralAngle, 0.0);
        EXPECT_EQ(g.centralAngleDegrees, 0.0f);
        EXPECT_EQ(g.curvatureDrop, 0.0);
        EXPECT_EQ(g.azimuth, 0.0);
    }
}

}  // namespace
}  // namespace tovenka
