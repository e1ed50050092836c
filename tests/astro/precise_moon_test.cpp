// The precise model's moon: ERFA's chain against astropy (direction, distance, phase, age),
// the search's sampled chain against the full one, the phase's conventions, and moonrise and
// moonset against astropy.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>

#include "astro/precise_moon.h"
#include "astro/time_scales.h"
#include "reference/reference_table.h"

namespace tovenka {
namespace {

using reference::Separation;

GeodeticPoint Viewpoint(const reference::Row& row) {
    return {row.Number("latitude"), row.Number("longitude"), row.Number("height")};
}

TEST(PreciseMoon, DirectionPhaseAndAgeAsAstropy) {
    const auto rows = reference::ReadTable("moon_directions.csv");
    ASSERT_GE(rows.size(), 40u);
    double worstDirection = 0, worstIlluminated = 0, worstAge = 0;
    for (const auto& row : rows) {
        const std::string what = row.Text("date") + " " + row.Text("jstSeconds");
        const PreciseMoon m = ComputePreciseMoon(InstantFromJst(row.Date("date"), row.Number("jstSeconds")), Viewpoint(row));
        const double miss = Separation(m.moon.azimuth, m.moon.altitude, row.Number("azimuth"), row.Number("altitude"));
        worstDirection = std::max(worstDirection, miss);
        EXPECT_LT(miss, 20.0) << what;
        EXPECT_NEAR(m.moon.distance, row.Number("distanceKm"), 0.01) << what;
        const double illuminatedMiss = std::fabs(m.phase.illuminated - row.Number("illuminated"));
        worstIlluminated = std::max(worstIlluminated, illuminatedMiss);
        EXPECT_LT(illuminatedMiss, 0.005) << what;
        // The bright limb's direction is the sun's from the moon: settled unless the two stand
        // (almost) together or opposite.
        if (m.phase.elongation > 1 && m.phase.elongation < 179) {
            EXPECT_NEAR(std::remainder(m.phase.brightLimbAngle - row.Number("brightLimbAngle"), 360.0), 0.0, 0.01)
                << what;
        }
        EXPECT_NEAR(m.sun.altitude, row.Number("sunAltitude"), 1.0 / 3600) << what;
        worstAge = std::max(worstAge, std::fabs(m.age - row.Number("age")) * 86400.0);
        EXPECT_NEAR(m.age, row.Number("age"), 10.0 / 86400) << what;
    }
    RecordProperty("worstArcSeconds", std::to_string(worstDirection));
    std::cout << "precise moon vs astropy: direction worst " << worstDirection << "\", illuminated worst "
              << worstIlluminated << ", age worst " << worstAge << " s\n";
}

// The searches' sky (the moon every two days, the sun's states every 16 days with the short
// nutation series) against every state computed in full, at random instants of 1990-2090.
TEST(PreciseMoon, SampledChainFollowsTheFullChain) {
    MoonSky sampled = MoonSky::ForSearch();
    const GeodeticPoint observer{35.36, 138.73, 2000};
    std::mt19937 random(7);
    double worst = 0, worstIlluminated = 0;
    for (int n = 0; n < 2000; ++n) {
        const CivilDate date{1990 + static_cast<int>(random() % 101), 1 + static_cast<int>(random() % 12),
                             1 + static_cast<int>(random() % 28)};
        const PreciseInstant instant = InstantFromJst(date, static_cast<double>(random() % 86400));
        const TopocentricMoon full =
            ObserveMoon(ComputeMoonState(instant.tt), ComputeSunState(instant.tt), instant, observer);
        const SunState sun = sampled.Sun(instant.tt);
        const TopocentricMoon fromSamples = ObserveMoon(sampled.Moon(instant.tt), sun, instant, observer);
        worst = std::max(worst, Separation(full.azimuth, full.altitude, fromSamples.azimuth, fromSamples.altitude));
        const double fullPhase = PhaseOf(full, ComputePreciseSun(instant, observer)).illuminated;
        const double sampledPhase = PhaseOf(fromSamples, ObserveSun(sun, instant, observer)).illuminated;
        worstIlluminated = std::max(worstIlluminated, std::fabs(fullPhase - sampledPhase));
    }
    EXPECT_LT(worst, 0.5);
    EXPECT_LT(worstIlluminated, 1e-4);  // the sun from 16-day samples: within 12"
    RecordProperty("worstArcSeconds", std::to_string(worst));
    std::cout << "moon from samples vs full chain: worst " << worst << "\", illuminated " << worstIlluminated << "\n";
}

// The phase's conventions on made-up places: opposite the sun the disc is full, beside it new,
// at a right angle half lit; the bright limb points at the sun, measured from straight up
// toward increasing azimuth.
TEST(PreciseMoon, PhaseConventions) {
    struct Case {
        double moonAzimuth, moonAltitude, sunAzimuth, sunAltitude;
        double illuminated, brightLimbAngle;
    };
    const Case cases[] = {
        {90, 10, 270, -10, 1.0, -1},     // full: no limb to speak of
        {90, 10, 90, 10, 0.0, -1},       // new
        {180, 0, 270, 0, 0.5, 90},       // the sun at greater azimuth: the lit side to the right
        {180, 0, 90, 0, 0.5, 270},       // to the left
        {120, 40, 120, -50, 0.5, 180},   // the sun straight below
        {120, 10, 300, 80, 0.5, 0},      // beyond the zenith: straight up
    };
    for (const Case& c : cases) {
        const TopocentricMoon moon{c.moonAzimuth, c.moonAltitude, 384400.0, 0.26};
        const TopocentricSun sun{c.sunAzimuth, c.sunAltitude, 1.0, 0.27};
        const MoonPhase p = PhaseOf(moon, sun);
        // The sun's distance is finite: 0.15 degrees off the geometric phase.
        EXPECT_NEAR(p.illuminated, c.illuminated, 0.002) << c.moonAzimuth << " " << c.sunAzimuth;
        if (c.brightLimbAngle >= 0) {
            EXPECT_NEAR(std::remainder(p.brightLimbAngle - c.brightLimbAngle, 360.0), 0.0, 0.3)
                << c.moonAzimuth << " " << c.sunAzimuth;
        }
    }
}

TEST(PreciseMoon, MoonriseAndMoonsetAsAstropy) {
    const auto rows = reference::ReadTable("moon_horizon.csv");
    ASSERT_GE(rows.size(), 20u);
    double worst = 0;
    int none = 0;
    for (const auto& row : rows) {
        const MoonriseMoonset m = ComputeMoonriseMoonset(row.Date("date"), Viewpoint(row), row.Number("temperature"));
        const auto check = [&](const std::optional<MoonHorizonEvent>& event, const char* time, const char* azimuth) {
            const std::string what = row.Text("date") + " " + time;
            if (row.Text(time).empty()) {
                EXPECT_FALSE(event) << what;
                ++none;
                return;
            }
            ASSERT_TRUE(event) << what;
            const double miss = std::fabs(event->time - row.Number(time));
            worst = std::max(worst, miss);
            EXPECT_LT(miss, 5.0) << what;
            EXPECT_NEAR(event->azimuth, row.Number(azimuth), 2.0 / 3600) << what;
        };
        check(m.moonrise, "moonrise", "moonriseAzimuth");
        check(m.moonset, "moonset", "moonsetAzimuth");
    }
    EXPECT_GE(none, 2);  // a date without moonrise and one without moonset
    RecordProperty("worstSeconds", std::to_string(worst));
    std::cout << "moonrise and moonset vs astropy: worst " << worst << " s\n";
}

TEST(PreciseMoon, HorizonDipGrowsWithTheRootOfHeight) {
    EXPECT_EQ(HorizonDip(0), 0.0);
    EXPECT_EQ(HorizonDip(-20), 0.0);  // below sea level: no dip
    EXPECT_NEAR(HorizonDip(100), -2.12 * 10 / 60, 1e-12);
    // From higher up the moon rises earlier and sets later.
    const GeodeticPoint low{35.0, 139.0, 0}, high{35.0, 139.0, 2500};
    const MoonriseMoonset a = ComputeMoonriseMoonset({2027, 5, 20}, low), b = ComputeMoonriseMoonset({2027, 5, 20}, high);
    ASSERT_TRUE(a.moonrise && b.moonrise && a.moonset && b.moonset);
    EXPECT_LT(b.moonrise->time, a.moonrise->time - 60);
    EXPECT_GT(b.moonset->time, a.moonset->time + 60);
}

}  // namespace
}  // namespace tovenka
