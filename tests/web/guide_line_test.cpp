// The guide line: the point at a central angle and bearing, the minute scan for the sun's
// crossing of an elevation angle, and the 16 points of a date.
#include <gtest/gtest.h>

#include <cmath>

#include "base/constants.h"
#include "astro/sun_position.h"
#include "terrain/summit_geometry.h"
#include "web/guide_line.h"

namespace tovenka {
namespace {

TEST(DestinationPoint, AlongMeridianAndEquator) {
    struct Case {
        double latitude, longitude, angle, bearing;
        float expectedLatitude, expectedLongitude;
    };
    const Case cases[] = {
        {0.0, 0.0, 10.0, 90.0, 0.0f, 10.0f},      // due east along the equator
        {0.0, 0.0, 10.0, 270.0, 0.0f, -10.0f},    // due west: the longitude moves west
        {35.0, 138.0, 1.0, 0.0, 36.0f, 138.0f},   // due north along the meridian
        {35.0, 138.0, 1.0, 180.0, 34.0f, 138.0f}, // due south
    };
    for (const Case& c : cases) {
        const GuidePoint p = DestinationPoint(c.latitude, c.longitude, c.angle, c.bearing);
        EXPECT_NEAR(p.latitude, c.expectedLatitude, 1e-4) << c.bearing;
        EXPECT_NEAR(p.longitude, c.expectedLongitude, 1e-4) << c.bearing;
    }
}

TEST(DestinationPoint, DueNorthOrSouthGivesANumber) {
    // On a meridian the longitude's cosine rounds to just above 1 for about half the distances
    // (no arccos then). Near 1 the arccos also magnifies the float32 rounding of the latitude,
    // so the point may sit up to 0.01 degrees off the meridian.
    for (const double angle : {0.05, 0.0815, 0.3, 1.0, 1.3}) {
        for (const double bearing : {0.0, 180.0}) {
            const GuidePoint p = DestinationPoint(summitLatitude, summitLongitude, angle, bearing);
            ASSERT_TRUE(std::isfinite(p.longitude)) << angle << " " << bearing;
            EXPECT_NEAR(p.longitude, summitLongitude, 0.01) << angle << " " << bearing;
            EXPECT_NEAR(p.latitude, summitLatitude + (bearing == 0.0 ? angle : -angle), 1e-5) << angle;
        }
    }
}

TEST(DestinationPoint, InverseOfTheSummitGeometry) {
    // Going out from the summit and measuring back gives the central angle and the bearing.
    // The longitude's arccos is ill-conditioned for short distances: with the latitude stored
    // as float32 first, a 0.5-degree trip lands up to 1e-4 degrees off (bearing 30: 6e-5 in
    // the angle, 0.012 in the direction), which sets the tolerances.
    for (const double bearing : {30.0, 60.0, 120.0, 150.0, 210.0, 240.0, 300.0, 330.0}) {
        const GuidePoint p = DestinationPoint(summitLatitude, summitLongitude, 0.5, bearing);
        const SummitGeometry g = ComputeSummitGeometry({summitLatitude, summitLongitude, 0.0f},
                                                       {p.latitude, p.longitude, 0.0f});
        EXPECT_NEAR(g.centralAngleDegrees, 0.5, 1e-4) << bearing;
        EXPECT_NEAR(g.azimuth, bearing, 0.02) << bearing;
    }
}

// A probe 0.5 degrees east of the summit on its parallel, 2014-12-21.
constexpr float probeLatitude = summitLatitude;
constexpr float probeLongitude = summitLongitude + 0.5f;
constexpr CivilDate winterSolstice{2014, 12, 21};

TEST(FindAltitudeCrossing, SunsetMomentLiesWhereTheSunPassesTheAngle) {
    const float angle = 2.0f;
    const AltitudeCrossing c = FindAltitudeCrossing(angle, probeLatitude, probeLongitude, winterSolstice, false);
    ASSERT_EQ(c.status, CrossingStatus::Found);
    // About 16:20 in late December; the seconds part is the place of the angle within the minute.
    EXPECT_EQ(c.hour, 16);
    const CalcTime before{2014, 12, 21, c.hour, c.minute, 0};
    const CalcTime after{2014, 12, 21, c.hour, c.minute + 1, 0};
    EXPECT_GT(ComputeSunPosition(before, probeLatitude, probeLongitude).apparentAltitude, angle);
    EXPECT_LT(ComputeSunPosition(after, probeLatitude, probeLongitude).apparentAltitude, angle);
    // The azimuth is the sun's seen from the summit at that moment: south-west, setting.
    const CalcTime at{2014, 12, 21, c.hour, c.minute, c.second};
    EXPECT_EQ(c.azimuth, ComputeSunPosition(at, summitLatitude, summitLongitude).azimuth);
    EXPECT_GT(c.azimuth, 235.0f);
    EXPECT_LT(c.azimuth, 245.0f);
}

TEST(FindAltitudeCrossing, SunriseScanRunsBackwardAndAddsTheSecondsToTheLaterMinute) {
    const float angle = 2.0f;
    const AltitudeCrossing c = FindAltitudeCrossing(angle, probeLatitude, probeLongitude - 1.0f, winterSolstice, true);
    ASSERT_EQ(c.status, CrossingStatus::Found);
    EXPECT_EQ(c.hour, 7);
    // The minute handed to the sun model is the later sample's (above the angle); the one
    // before it is below.
    const CalcTime later{2014, 12, 21, c.hour, c.minute, 0};
    const CalcTime earlier{2014, 12, 21, c.hour, c.minute - 1, 0};
    EXPECT_GT(ComputeSunPosition(later, probeLatitude, probeLongitude - 1.0f).apparentAltitude, angle);
    EXPECT_LT(ComputeSunPosition(earlier, probeLatitude, probeLongitude - 1.0f).apparentAltitude, angle);
    EXPECT_GT(c.azimuth, 115.0f);
    EXPECT_LT(c.azimuth, 125.0f);
}

TEST(FindAltitudeCrossing, AnAngleTheSunNeverPassesEndsTheScanWithoutResult) {
    // 89 degrees: never reached at 35 N. -85 degrees: the sun never sinks that low (about -78
    // at midnight in December). Either way the scan stops after a day of minutes.
    for (const float angle : {89.0f, -85.0f}) {
        for (const bool sunrise : {false, true}) {
            const AltitudeCrossing c = FindAltitudeCrossing(angle, probeLatitude, probeLongitude, winterSolstice, sunrise);
            EXPECT_EQ(c.status, CrossingStatus::NotFound) << angle << " " << sunrise;
        }
    }
}

TEST(ComputeGuidePoints, SunsetPointsEastOfTheSummitSunrisePointsWest) {
    for (const CivilDate date : {CivilDate{2024, 3, 20}, CivilDate{2025, 8, 1}}) {
        const GuideLine sunset = ComputeGuidePoints(date, false);
        const GuideLine sunrise = ComputeGuidePoints(date, true);
        ASSERT_TRUE(sunset.complete);
        ASSERT_TRUE(sunrise.complete);
        for (int i = 0; i < guidePointCount; ++i) {
            EXPECT_GT(sunset.points[i].longitude, summitLongitude) << i;
            EXPECT_LT(sunrise.points[i].longitude, summitLongitude) << i;
        }
        // Each point lies at its probe's distance: 0.1 degrees of longitude more per step.
        const SummitGeometry first = ComputeSummitGeometry({summitLatitude, summitLongitude, 0.0f},
                                                           {sunset.points[0].latitude, sunset.points[0].longitude, 0.0f});
        const SummitGeometry last = ComputeSummitGeometry({summitLatitude, summitLongitude, 0.0f},
                                                          {sunset.points[15].latitude, sunset.points[15].longitude, 0.0f});
        const double degreeOfLongitude = std::cos(summitLatitude * degToRad);
        EXPECT_NEAR(first.centralAngleDegrees, 0.1 * degreeOfLongitude, 1e-4);
        EXPECT_NEAR(last.centralAngleDegrees, 1.6 * degreeOfLongitude, 1e-3);
    }
}

}  // namespace
}  // namespace tovenka
