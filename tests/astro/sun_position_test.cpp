#include "astro/sun_position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tovenka {
namespace {

TEST(SunDayNumber, JapanStandardTimeFoldedIn) {
    const struct {
        CalcTime time;
        double days;
    } cases[] = {
        {{2000, 1, 1, 0, 0, 0}, -0.875},     // 1999-12-31 15:00 UTC: 21 h before the epoch
        {{2000, 3, 1, 0, 0, 0}, 59.125},     // 2000-02-29 15:00 UTC; leap term 0 for Y = 0
        {{2016, 3, 23, 12, 0, 0}, 5925.625}, // K = 5925.125, F = 0.5
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(SunDayNumber(c.time), c.days);
}

TEST(ComputeSunPosition, CheckValuesAt35N139E) {
    const SunPosition s = ComputeSunPosition({2016, 3, 23, 12, 0, 0}, 35.0f, 139.0f);
    const struct {
        const char* name;
        double value, expected, tolerance;  // tolerance: half a unit of the last digit given
    } quantities[] = {
        {"declination", s.declination, 1.1573, 5e-5},
        {"distance", s.distance, 0.99674, 5e-6},
        {"semidiameter", s.semidiameter, 0.26787, 5e-6},
        {"azimuth", s.azimuth, 184.244, 5e-4},
        {"altitude", s.altitude, 56.084, 5e-4},
        {"refraction", s.refraction, 0.0112, 5e-5},
        {"apparentAltitude", s.apparentAltitude, 56.095, 5e-4},
    };
    for (const auto& q : quantities) EXPECT_NEAR(q.value, q.expected, q.tolerance) << q.name;
    EXPECT_EQ(s.apparentAltitude, s.altitude + s.refraction);  // float32 sum of the stored values
}

TEST(ComputeSunPosition, SiderealTimeAgreesWithGreenwichMeanSiderealTime) {
    // IAU 1982 GMST at 1999-12-31 15:00 UTC, Julian day 2451544.125, as an independent check.
    const double du = 2451544.125 - 2451545.0;
    const double tu = du / 36525;
    double gmst = 280.46061837 + 360.98564736629 * du + 0.000387933 * tu * tu;
    gmst = std::fmod(gmst, 360.0);
    if (gmst < 0) gmst += 360;
    for (const float longitude : {0.0f, 138.73f}) {
        const SunPosition s = ComputeSunPosition({2000, 1, 1, 0, 0, 0}, 35.0f, longitude);
        double expected = std::fmod(gmst + longitude, 360.0);
        EXPECT_NEAR(s.siderealTime, expected, 0.05) << longitude;  // "a few hundredths of a degree"
    }
}

TEST(ComputeSunPosition, ClockTimesOutsideTheirRangesRollIntoTheNeighbouringDay) {
    // The scans step minutes past midnight and back before it; the day count must be continuous.
    const struct {
        CalcTime overflowing, plain;
    } cases[] = {
        {{2016, 3, 22, 24, 0, 0}, {2016, 3, 23, 0, 0, 0}},
        {{2016, 1, 31, 25, 30, 0}, {2016, 2, 1, 1, 30, 0}},     // across a month end
        {{2016, 2, 28, 24, 0, 0}, {2016, 2, 29, 0, 0, 0}},      // into a leap day
        {{2016, 2, 29, 24, 0, 0}, {2016, 3, 1, 0, 0, 0}},       // February counted as month 14
        {{2016, 6, 21, 0, -1, 0}, {2016, 6, 20, 23, 59, 0}},
        {{2016, 12, 30, 0, 1440 + 17, 30}, {2016, 12, 31, 0, 17, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SunDayNumber(c.overflowing), SunDayNumber(c.plain));
        const SunPosition a = ComputeSunPosition(c.overflowing, 35.3f, 138.6f);
        const SunPosition b = ComputeSunPosition(c.plain, 35.3f, 138.6f);
        EXPECT_NEAR(a.azimuth, b.azimuth, 1e-4);
        EXPECT_NEAR(a.apparentAltitude, b.apparentAltitude, 1e-4);
    }
}

TEST(ComputeSunPosition, BelowTheHorizonGetsTheFixedRefraction) {
    for (const int hour : {0, 3, 21}) {
        const SunPosition s = ComputeSunPosition({2016, 3, 23, hour, 0, 0}, 35.0f, 139.0f);
        ASSERT_LE(s.altitude, 0.0f);
        EXPECT_EQ(s.refraction, 0.58555555f);
        EXPECT_EQ(s.apparentAltitude, s.altitude + 0.58555555f);
        EXPECT_LT(s.apparentAltitude, 0.0f);
    }
}

TEST(ComputeSunPosition, RefractionCappedJustAboveTheHorizon) {
    // Scan the morning by the second: the stored refraction never exceeds the cap, and it is
    // the cap exactly wherever the altitude after parallax is at or below 0.
    for (int second = 5 * 3600; second < 6 * 3600; ++second) {
        const SunPosition s = ComputeSunPosition({2016, 3, 23, 0, 0, second}, 35.0f, 139.0f);
        EXPECT_LE(s.refraction, 0.58555555f);
        if (s.altitude <= 0) {
            EXPECT_EQ(s.refraction, 0.58555555f);
        }
    }
}

}  // namespace
}  // namespace tovenka
