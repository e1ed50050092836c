// The precise model's sun: ERFA's chain against astropy, the sampled states against the chain,
// the time scales and the atmospheric refraction.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "astro/atmospheric_refraction.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "reference/reference_table.h"

namespace tovenka {
namespace {

using reference::Separation;

TEST(PreciseSun, WithinAnArcSecondOfAstropy) {
    const auto rows = reference::ReadTable("sun_directions.csv");
    ASSERT_GE(rows.size(), 40u);
    double worst = 0;
    for (const auto& row : rows) {
        const GeodeticPoint observer{row.Number("latitude"), row.Number("longitude"), row.Number("height")};
        const TopocentricSun sun =
            ComputePreciseSun(InstantFromJst(row.Date("date"), row.Number("jstSeconds")), observer);
        const double miss = Separation(sun.azimuth, sun.altitude, row.Number("azimuth"), row.Number("altitude"));
        worst = std::max(worst, miss);
        EXPECT_LT(miss, 1.0) << row.Text("date") << " " << row.Text("jstSeconds");
        EXPECT_NEAR(sun.distance, row.Number("distanceAu"), 1e-9) << row.Text("date");
    }
    RecordProperty("worstArcSeconds", std::to_string(worst));
    std::cout << "precise sun vs astropy: worst " << worst << "\"\n";
}

// The sampled states against the full chain at random instants of 1990-2090: the daily
// search's samples (two days apart) and the rejection pass's (16 days, short nutation).
TEST(PreciseSun, SampledStatesFollowTheFullChain) {
    struct Case {
        double stepDays;
        NutationSeries series;
        double limit;  // arc-seconds
    };
    const Case cases[] = {{2.0, NutationSeries::full2000A, 0.02}, {16.0, NutationSeries::short2000B, 15.0}};
    const GeodeticPoint observer{35.36, 138.73, 2000};
    for (const Case& c : cases) {
        SunSamples samples(c.stepDays, c.series);
        std::mt19937 random(1);
        double worst = 0;
        for (int n = 0; n < 600; ++n) {
            const CivilDate date{1990 + static_cast<int>(random() % 101), 1 + static_cast<int>(random() % 12),
                                 1 + static_cast<int>(random() % 28)};
            const PreciseInstant instant = InstantFromJst(date, static_cast<double>(random() % 86400));
            const TopocentricSun full = ComputePreciseSun(instant, observer);
            const TopocentricSun sampled = ObserveSun(samples.At(instant.tt), instant, observer);
            worst = std::max(worst, Separation(full.azimuth, full.altitude, sampled.azimuth, sampled.altitude));
        }
        EXPECT_LT(worst, c.limit) << c.stepDays;
        RecordProperty("worstArcSeconds" + std::to_string(static_cast<int>(c.stepDays)), std::to_string(worst));
        std::cout << "samples every " << c.stepDays << " days: worst " << worst << "\"\n";
    }
}

TEST(PreciseSun, ApparentLongitudePassesTheEquinoxesOnTheMinute) {
    // March equinoxes as published (UTC): 2024-03-20 03:06, 2025-03-20 09:01, 2026-03-20 14:46;
    // September 2025-09-22 18:19. Two minutes either side the longitude is 4.9" short or past.
    struct Case {
        CivilDate jstDate;
        double jstSeconds;
        double longitude;  // 0 or 180
    };
    const Case cases[] = {
        {{2024, 3, 20}, 12 * 3600 + 6 * 60, 0.0},
        {{2025, 3, 20}, 18 * 3600 + 1 * 60, 0.0},
        {{2026, 3, 20}, 23 * 3600 + 46 * 60, 0.0},
        {{2025, 9, 23}, 3 * 3600 + 19 * 60, 180.0},
    };
    for (const Case& c : cases) {
        const auto miss = [&](double seconds) {
            const double l = ApparentSolarLongitude(InstantFromJst(c.jstDate, c.jstSeconds + seconds).tt);
            return std::remainder(l - c.longitude, 360.0);
        };
        EXPECT_LT(miss(-120), 0.0) << c.jstDate.year << "/" << c.jstDate.month;
        EXPECT_GT(miss(+120), 0.0) << c.jstDate.year << "/" << c.jstDate.month;
        EXPECT_NEAR(miss(0), 0.0, 3.0 / 3600) << c.jstDate.year << "/" << c.jstDate.month;
    }
}

TEST(TimeScales, JapanStandardTimeToTerrestrialTime) {
    const auto ttMinusUt1 = [](const CivilDate& date, double seconds) {
        const PreciseInstant i = InstantFromJst(date, seconds);
        return ((i.tt.whole - i.ut1.whole) + (i.tt.fraction - i.ut1.fraction)) * 86400.0;
    };
    EXPECT_NEAR(ttMinusUt1({1990, 6, 1}, 43200), 25 + 32.184, 1e-6);
    EXPECT_NEAR(ttMinusUt1({2050, 6, 1}, 43200), 37 + 32.184, 1e-6);  // past the table: its last value
    // The leap second at the end of 2016 (UTC) falls at 9:00 on New Year's Day in Japan: the
    // second before 9:00 is still counted with 36 s, the one after with 37.
    EXPECT_NEAR(ttMinusUt1({2017, 1, 1}, 9 * 3600.0 - 1), 36 + 32.184, 1e-6);
    EXPECT_NEAR(ttMinusUt1({2017, 1, 1}, 9 * 3600.0), 37 + 32.184, 1e-6);
    // 9:00 JST is 0:00 UTC: UT1 (= UTC) at the start of its day; 8:00 is the previous day's 23:00.
    const PreciseInstant nine = InstantFromJst({2027, 1, 1}, 9 * 3600.0);
    EXPECT_DOUBLE_EQ(nine.ut1.whole + nine.ut1.fraction, 2461406.5);
    const PreciseInstant eight = InstantFromJst({2027, 1, 1}, 8 * 3600.0);
    EXPECT_DOUBLE_EQ(eight.ut1.whole + eight.ut1.fraction, 2461406.5 - 1.0 / 24);
}

TEST(AtmosphericRefraction, HorizonLowSunAndHeight) {
    // At sea level the sun whose centre is 34.4' below the horizon is seen on it: the usual
    // horizontal refraction.
    EXPECT_NEAR(ApparentAltitude(-34.4 / 60, 0, 10), 0.0, 0.3 / 60);
    // Below -1.5 degrees true altitude the refraction stays as it is there.
    const double p = StandardPressure(0);
    EXPECT_EQ(AtmosphericRefraction(-5, p, 10), AtmosphericRefraction(-1.5, p, 10));
    EXPECT_LT(AtmosphericRefraction(-1.4, p, 10), AtmosphericRefraction(-1.5, p, 10));
    // On the summit (3776 m) the air is thinner: 635 hPa, and refraction shrinks with it.
    EXPECT_NEAR(StandardPressure(3776), 634.6, 0.1);
    EXPECT_NEAR(AtmosphericRefraction(5, StandardPressure(3776), 10) / AtmosphericRefraction(5, p, 10),
                634.6 / 1013.25, 1e-4);
}

}  // namespace
}  // namespace tovenka
