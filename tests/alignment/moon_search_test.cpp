// The precise model's moon search: crossings against astropy, passing over far crossings
// against solving every one, the events of two years, and the moon's track.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "../astro/reference/reference_table.h"
#include "alignment/moon_search.h"
#include "astro/precise_moon.h"
#include "astro/time_scales.h"
#include "base/constants.h"
#include "terrain/height_grid.h"
#include "terrain/skyline.h"

namespace tovenka {
namespace {

const GeodeticPoint summitPoint = preciseSummitPoint;

PreciseSearchInput Input(const GeodeticPoint& viewpoint, const PreciseTarget& target, const CivilDate& first,
                         int days = moonSearchDays) {
    PreciseSearchInput input;
    input.viewpoint = viewpoint;
    input.target = target;
    input.firstDay = first;
    input.days = days;
    return input;
}

TEST(MoonSearch, CrossingsWithinTwoSecondsOfAstropy) {
    const auto rows = reference::ReadTable("moon_crossings.csv");
    ASSERT_GE(rows.size(), 20u);
    double worst = 0;
    for (const auto& row : rows) {
        const std::string what = row.Text("date") + " " + row.Text("latitude");
        const GeodeticPoint viewpoint{row.Number("latitude"), row.Number("longitude"), row.Number("height")};
        const GeodeticPoint point{row.Number("targetLatitude"), row.Number("targetLongitude"),
                                  row.Number("targetHeight")};
        PreciseSearchInput input = Input(viewpoint, PointTarget(viewpoint, point, row.Number("k")), row.Date("date"));
        input.temperature = row.Number("temperature");
        EXPECT_NEAR(input.target.apparentElevation, row.Number("targetApparentElevation"), 1e-6) << what;
        const std::optional<PreciseEvent> e = SolveMoonDay(input, row.Date("date"));
        ASSERT_TRUE(e) << what;
        EXPECT_EQ(e->date, row.Date("date"));
        EXPECT_EQ(e->side == Side::setting ? "setting" : "rising", row.Text("side")) << what;
        const double miss = std::fabs(e->time - row.Number("jstSeconds"));
        worst = std::max(worst, miss);
        EXPECT_LT(miss, 2.0) << what;
        EXPECT_NEAR(e->azimuth, row.Number("azimuth"), 2.0 / 3600) << what;
        EXPECT_NEAR(e->altitude, row.Number("apparentAltitude"), 1.0 / 3600) << what;
        EXPECT_NEAR(e->offset, (e->azimuth - row.Number("targetAzimuth")) * 60, 1e-6) << what;
        EXPECT_NEAR(e->phase->illuminated, row.Number("illuminated"), 0.005) << what;
    }
    RecordProperty("worstSeconds", std::to_string(worst));
    std::cout << "moon crossings vs astropy: worst " << worst << " s\n";
}

// Passing over far crossings loses nothing: the same events as solving every crossing, for point
// and skyline targets, near and far viewpoints on both sides, over two years each.
TEST(MoonSearch, PassingOverFarCrossingsKeepsEveryListedEvent) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    struct Case {
        GeodeticPoint viewpoint;
        CivilDate first;
    };
    const Case cases[] = {
        {{35.345873, 138.558366, 669}, {2026, 1, 1}},  // Tanuki Lake, 16 km west
        {{35.315790, 139.465682, 4}, {1995, 3, 5}},    // Kugenuma, 67 km east
        {{35.710018, 139.810716, 456}, {2049, 7, 1}},  // Skytree, 104 km
        {{35.4225, 138.1392, 3013}, {2072, 2, 1}},     // Hijiri, 54 km west at 3013 m
        {{35.7076, 140.8686, 20}, {2088, 1, 1}},       // Inubo, 190 km east
        {{35.778, 139.71, 50}, {2011, 6, 1}},          // the summit toward the moon's far south
    };
    int listed = 0;
    for (const Case& c : cases) {
        const Skyline skyline = ComputeSkyline(grid, c.viewpoint);
        ASSERT_TRUE(skyline.ok());
        for (const PreciseTarget& target : {PointTarget(c.viewpoint, summitPoint), SkylineTarget(skyline)}) {
            const PreciseSearchInput input = Input(c.viewpoint, target, c.first);
            const MoonSearchResult quick = SearchMoonAlignments(input);
            const MoonSearchResult every = SearchMoonAlignments(input, DaySelection::everyDay);
            const std::string what = std::to_string(c.viewpoint.longitude) + (target.skyline ? " skyline" : " point");
            ASSERT_EQ(quick.events.size(), every.events.size()) << what;
            for (std::size_t i = 0; i < quick.events.size(); ++i) {
                const PreciseEvent &a = quick.events[i], &b = every.events[i];
                EXPECT_EQ(a.date, b.date) << what;
                EXPECT_EQ(a.best, b.best) << what;
                EXPECT_EQ(a.time, b.time) << what;
                EXPECT_EQ(a.phase->illuminated, b.phase->illuminated) << what;
            }
            // About 705 lunar days in two years, every one of them a crossing.
            EXPECT_NEAR(every.crossingsLooked, 706, 3) << what;
            EXPECT_LT(quick.crossingsSolved * 10, every.crossingsSolved) << what;
            listed += static_cast<int>(quick.events.size());
        }
    }
    EXPECT_GT(listed, 40);
}

// Two years at Lake Tanuki (the summit 16 km to the east: the moon rises behind it).
TEST(MoonSearch, TwoYearsAtLakeTanuki) {
    const GeodeticPoint tanuki{35.345873, 138.558366, 669};
    const PreciseSearchInput input = Input(tanuki, PointTarget(tanuki, summitPoint), {2026, 1, 1});
    const MoonSearchResult r = SearchMoonAlignments(input);
    ASSERT_EQ(r.status, PreciseSearchStatus::ok);
    EXPECT_EQ(r.side, Side::rising);
    ASSERT_GE(r.events.size(), 5u);
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const PreciseEvent& e = r.events[i];
        const std::string what = FormatShortDate(e.date);
        EXPECT_LE(std::fabs(e.offset), preciseOffsetLimit) << what;
        EXPECT_GE(e.time, 0) << what;
        EXPECT_LT(e.time, 86400) << what;
        if (i > 0) { EXPECT_GT(DaysBetween(r.events[i - 1].date, e.date), 0) << what; }
        // Rising: the upper limb first, the lower limb last, a couple of minutes apart.
        ASSERT_TRUE(e.firstContact && e.lastContact) << what;
        EXPECT_LT(*e.firstContact, e.time) << what;
        EXPECT_LT(e.time, *e.lastContact) << what;
        EXPECT_NEAR(*e.lastContact - *e.firstContact, 160, 40) << what;
        EXPECT_GE(e.phase->age, 0) << what;
        EXPECT_LT(e.phase->age, 29.9) << what;
        // A crescent stands near the sun, a full moon opposite it: the lit part follows the age.
        EXPECT_NEAR(e.phase->illuminated, (1 - std::cos(e.phase->age / 29.53 * 2 * 3.14159265)) / 2, 0.1) << what;
        // The same crossing solved on its own date.
        const std::optional<PreciseEvent> day = SolveMoonDay(input, e.date);
        ASSERT_TRUE(day) << what;
        EXPECT_NEAR(day->time, e.time, 0.02) << what;
        EXPECT_NEAR(day->phase->age, e.phase->age, 1e-4) << what;
    }
    // Crossings are one lunar day apart: a month holds at most two passes of the summit's
    // azimuth (the moon's rising point swings north and back), each at most a couple of days.
    int best = 0;
    for (const PreciseEvent& e : r.events) best += e.best ? 1 : 0;
    EXPECT_GE(best, 5);
    EXPECT_LE(r.events.size(), 60u);
}

TEST(MoonSearch, DatesWithoutACrossingAndYearsOutsideTheModel) {
    const GeodeticPoint kugenuma{35.315790, 139.465682, 4};
    const PreciseSearchInput input = Input(kugenuma, PointTarget(kugenuma, summitPoint), {2027, 1, 1});
    // The moon sets about 50 minutes later each day: one date a month has no moonset behind the
    // summit's height.
    int withCrossing = 0, without = 0;
    for (int d = 0; d < 31; ++d) {
        const auto e = SolveMoonDay(input, AddDays({2027, 1, 1}, d));
        (e ? withCrossing : without) += 1;
        if (e) { EXPECT_EQ(e->side, Side::setting); }
    }
    EXPECT_EQ(without, 1);
    EXPECT_EQ(withCrossing, 30);
    EXPECT_EQ(SearchMoonAlignments(Input(kugenuma, input.target, {1959, 12, 1})).status,
              PreciseSearchStatus::outsideYears);
    EXPECT_EQ(SearchMoonAlignments(Input(kugenuma, input.target, {2099, 6, 1})).status,
              PreciseSearchStatus::outsideYears);  // two years run into 2101
    EXPECT_FALSE(SolveMoonDay(input, {2101, 1, 1}));
}

// The track: every two minutes through the day, the same moon as the full chain.
TEST(MoonSearch, TrackEveryTwoMinutes) {
    const GeodeticPoint kugenuma{35.315790, 139.465682, 4};
    const CivilDate date{2027, 5, 20};
    const std::vector<MoonTrackPoint> track = ComputeMoonTrack(kugenuma, date);
    ASSERT_EQ(track.size(), 721u);
    EXPECT_EQ(track.front().time, 0.0);
    EXPECT_EQ(track.back().time, 86400.0);
    for (std::size_t i = 0; i < track.size(); i += 60) {
        const MoonTrackPoint& p = track[i];
        EXPECT_EQ(p.time, 120.0 * i);
        const PreciseMoon full = ComputePreciseMoon(InstantFromJst(date, p.time), kugenuma);
        EXPECT_LT(reference::Separation(p.azimuth, p.altitude, full.moon.azimuth, full.moon.altitude), 0.5);
        EXPECT_NEAR(p.semidiameter, full.moon.semidiameter, 1e-7);
        EXPECT_NEAR(p.illuminated, full.phase.illuminated, 1e-4);
        EXPECT_NEAR(p.brightLimbAngle, full.phase.brightLimbAngle, 0.01);
        EXPECT_GT(p.apparentAltitude, p.altitude);  // refraction lifts it
    }
}

}  // namespace
}  // namespace tovenka
