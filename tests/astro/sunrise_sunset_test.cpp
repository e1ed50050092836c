/*
 * Checks the sunrise and sunset solver at 35 N 139 E against tabulated times and azimuths. It then
 * checks how the solver behaves as the viewpoint is raised or set below sea level, on days when
 * the sun never crosses the horizon, and near the polar circle, where its iteration is bounded.
 * The last test covers the day report built on the solver. Each call takes a SunriseState owned by
 * the caller, and several tests reuse one state across calls so they can see what a failed day
 * leaves in it.
 */
#include "astro/sunrise_sunset.h"

#include <gtest/gtest.h>

#include "base/date_value.h"

namespace tovenka {
namespace {

const GeoPoint seaLevel{35.0f, 139.0f, 0.0f};

TEST(ComputeSunriseOrSunset, CheckTimesAt35N139E) {
    const struct {
        CivilDate date;
        SunEvent event;
        double seconds;  // Japan Standard Time, to the tenth given
        int azimuth;
    } cases[] = {
        {{2016, 3, 23}, SunEvent::sunrise, 5 * 3600 + 43 * 60 + 30.0, 88},
        {{2016, 3, 23}, SunEvent::sunset, 17 * 3600 + 58 * 60 + 8.6, 272},
        {{2016, 6, 21}, SunEvent::sunrise, 4 * 3600 + 30 * 60 + 13.0, 60},
        {{2016, 6, 21}, SunEvent::sunset, 19 * 3600 + 1 * 60 + 11.6, 300},
        {{2016, 12, 21}, SunEvent::sunrise, 6 * 3600 + 47 * 60 + 59.1, 118},
        {{2016, 12, 21}, SunEvent::sunset, 16 * 3600 + 36 * 60 + 20.6, 242},
    };
    for (const auto& c : cases) {
        SunriseState state;
        const SunEventResult r =
            ComputeSunriseOrSunset(c.date.year, c.date.month, c.date.day, c.event, seaLevel, state);
        ASSERT_TRUE(r.ok());
        // r.time is a fraction of a day, so multiplying by 86400 gives seconds; the 0.05 s
        // tolerance matches the tenth of a second given in the table.
        EXPECT_NEAR(r.time * 86400, c.seconds, 0.05) << FormatShortDate(c.date);
        EXPECT_EQ(r.azimuthDegrees, c.azimuth) << FormatShortDate(c.date);
        // The result counts how often the solver evaluated; on these ordinary days it must settle
        // within six.
        EXPECT_LE(r.evaluations, 6);
    }
}

TEST(ComputeSunriseOrSunset, HigherViewpointSeesALongerDay) {
    // Raising the viewpoint from 0 m to 100 m lowers the target altitude by about 0.353 degrees,
    // which moves the rise earlier and the set later.
    EXPECT_NEAR(SunEventAltitude(1.0, 100.0f) - SunEventAltitude(1.0, 0.0f), -0.35333, 5e-6);
    SunriseState state;
    // These start values are beaten by any rise below one day and any set above zero, so the first
    // elevation's comparisons pass.
    double previousRise = 1, previousSet = 0;
    for (const float elevation : {0.0f, 100.0f, 1000.0f, 3000.0f}) {
        const GeoPoint p{35.0f, 139.0f, elevation};
        const double rise = ComputeSunriseOrSunset(2016, 3, 23, SunEvent::sunrise, p, state).time;
        const double set = ComputeSunriseOrSunset(2016, 3, 23, SunEvent::sunset, p, state).time;
        EXPECT_LT(rise, previousRise);
        EXPECT_GT(set, previousSet);
        previousRise = rise;
        previousSet = set;
    }
}

TEST(ComputeSunriseOrSunset, BelowSeaLevelHasNoDipAndNoNaN) {
    // Below sea level the target altitude equals the sea-level one, so the -5 m sunrise must match
    // the sea-level table time.
    EXPECT_EQ(SunEventAltitude(1.0, -5.0f), SunEventAltitude(1.0, 0.0f));
    SunriseState state;
    const auto r = ComputeSunriseOrSunset(2016, 3, 23, SunEvent::sunrise, {35.0f, 139.0f, -5.0f}, state);
    ASSERT_TRUE(r.ok());
    EXPECT_NEAR(r.time * 86400, 5 * 3600 + 43 * 60 + 30.0, 0.05);
}

TEST(ComputeSunriseOrSunset, NoCrossingIsReportedNotGuessed) {
    SunriseState state;
    // A successful day first leaves an hour angle in state, so the checks below can tell whether a
    // failed day overwrote it.
    ASSERT_TRUE(ComputeSunriseOrSunset(2016, 3, 23, SunEvent::sunrise, seaLevel, state).ok());
    const SunriseState before = state;
    const struct {
        CivilDate date;
        SunEventStatus status;
    } cases[] = {
        {{2016, 12, 21}, SunEventStatus::neverRises},  // polar night at 80 N
        {{2016, 6, 21}, SunEventStatus::neverSets},    // midnight sun
    };
    for (const auto& c : cases) {
        for (const SunEvent event : {SunEvent::sunrise, SunEvent::sunset}) {
            // At 80 N both events fail on the same date with the same status, whichever event is
            // asked for.
            const auto r = ComputeSunriseOrSunset(c.date.year, c.date.month, c.date.day, event, {80.0f, 139.0f, 0.0f},
                                                  state);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(state.eventHourAngle, before.eventHourAngle);  // the earlier day's angle is not taken over
        }
    }
}

TEST(ComputeSunriseOrSunset, IterationIsBoundedNearThePolarCircle) {
    // Around the day the sun first fails to set, the hour angle is found on some evaluations
    // and not on others; every date must still end within the bound.
    SunriseState state;
    // Every June day at four latitudes around the polar circle, with one state carried through all
    // 120 calls.
    for (int day = 1; day <= 30; ++day) {
        for (const float latitude : {65.5f, 66.0f, 66.5f, 67.0f}) {
            const auto r = ComputeSunriseOrSunset(2016, 6, day, SunEvent::sunset, {latitude, 139.0f, 0.0f}, state);
            EXPECT_LE(r.evaluations, 50);
        }
    }
}

TEST(ShowSunriseSunset, DayInformationTexts) {
    SunriseState state;
    // ShowSunriseSunset takes the day number from EncodeDate; its texts cut the seconds, so
    // 17:58:08.6 shows as 17:58:08.
    const auto report = ShowSunriseSunset(EncodeDate(2016, 3, 23), seaLevel, state);
    EXPECT_EQ(report.dateLine, "2016/03/23の日出没");
    EXPECT_EQ(report.sunriseLine, "日の出： 5:43:30 (88度)");
    EXPECT_EQ(report.sunsetLine, "日の入： 17:58:08 (272度)");
    // At 80 N in December the sunrise line carries a fixed text instead of a time.
    const auto polar = ShowSunriseSunset(EncodeDate(2016, 12, 21), {80.0f, 139.0f, 0.0f}, state);
    EXPECT_EQ(polar.sunriseLine, "日の出： なし");
}

}  // namespace
}  // namespace tovenka
