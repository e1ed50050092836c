// The precise model's search: crossings against astropy, the quick rejection of far days
// against solving every day, and the events of a year.
#include <gtest/gtest.h>

#include <cmath>

#include "../astro/reference/reference_table.h"
#include "alignment/precise_search.h"
#include "alignment/viewpoint_alignment.h"
#include "base/constants.h"
#include "astro/time_scales.h"

namespace tovenka {
namespace {

const GeodeticPoint summitPoint = preciseSummitPoint;

PreciseSearchInput Input(const GeodeticPoint& viewpoint, const PreciseTarget& target, const CivilDate& first,
                         int days = 365) {
    PreciseSearchInput input;
    input.viewpoint = viewpoint;
    input.target = target;
    input.firstDay = first;
    input.days = days;
    return input;
}

TEST(PreciseSearch, PointCrossingsWithinASecondOfAstropy) {
    const auto rows = reference::ReadTable("point_crossings.csv");
    ASSERT_GE(rows.size(), 20u);
    double worst = 0;
    for (const auto& row : rows) {
        const GeodeticPoint viewpoint{row.Number("latitude"), row.Number("longitude"), row.Number("height")};
        const GeodeticPoint point{row.Number("targetLatitude"), row.Number("targetLongitude"),
                                  row.Number("targetHeight")};
        PreciseSearchInput input = Input(viewpoint, PointTarget(viewpoint, point, row.Number("k")), row.Date("date"));
        input.temperature = row.Number("temperature");
        const std::optional<PreciseEvent> e = SolvePreciseDay(input, row.Date("date"));
        ASSERT_TRUE(e) << row.Text("date");
        EXPECT_EQ(e->side == Side::setting ? "setting" : "rising", row.Text("side"));
        const double miss = std::fabs(e->time - row.Number("jstSeconds"));
        worst = std::max(worst, miss);
        EXPECT_LT(miss, 1.0) << row.Text("date") << " " << row.Text("latitude");
        EXPECT_NEAR(e->azimuth, row.Number("azimuth"), 2.0 / 3600) << row.Text("date");
        EXPECT_NEAR(e->altitude, row.Number("apparentAltitude"), 0.5 / 3600) << row.Text("date");
    }
    RecordProperty("worstSeconds", std::to_string(worst));
    std::cout << "precise crossings vs astropy: worst " << worst << " s\n";
}

// Passing over far days loses nothing: the same events as solving every day, for point and
// skyline targets, near and far viewpoints on both sides, and one whose summit direction lies
// near the sun's winter turning point (long runs of days, slow change).
TEST(PreciseSearch, QuickRejectionKeepsEveryListedEvent) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    struct Case {
        GeodeticPoint viewpoint;
        CivilDate first;
    };
    const Case cases[] = {
        {{35.345873, 138.558366, 669}, {2013, 1, 1}},   // Tanuki Lake, 16 km west
        {{35.315790, 139.465682, 4}, {2031, 3, 5}},     // Kugenuma, 67 km east
        {{35.710018, 139.810716, 456}, {2049, 7, 1}},   // Skytree, 104 km
        {{35.48628, 139.1388, 1673}, {2072, 12, 1}},    // Hirugatake
        {{35.4225, 138.1392, 3013}, {1995, 2, 1}},      // Hijiri, 54 km west at 3013 m
        {{35.7076, 140.8686, 20}, {2088, 1, 1}},        // Inubo, 190 km east
        {{35.30, 136.00, 1500}, {2001, 6, 1}},          // 250 km west
        {{35.778, 139.71, 50}, {2027, 1, 1}},           // the summit near the midwinter sunset
    };
    int listed = 0;
    for (const Case& c : cases) {
        const Skyline skyline = ComputeSkyline(grid, c.viewpoint);
        ASSERT_TRUE(skyline.ok());
        // The sun's samples computed ahead for the window, as a library's searches share them.
        const SharedSunSamples shared(c.first, 365);
        for (const PreciseTarget& target : {PointTarget(c.viewpoint, summitPoint), SkylineTarget(skyline)}) {
            PreciseSearchInput input = Input(c.viewpoint, target, c.first);
            const PreciseSearchResult quick = SearchPreciseAlignments(input);
            const PreciseSearchResult every = SearchPreciseAlignments(input, DaySelection::everyDay);
            input.sharedSun = &shared;
            const PreciseSearchResult sharing = SearchPreciseAlignments(input);
            const std::string what = std::to_string(c.viewpoint.longitude) + (target.skyline ? " skyline" : " point");
            ASSERT_EQ(quick.events.size(), every.events.size()) << what;
            ASSERT_EQ(quick.events.size(), sharing.events.size()) << what;
            for (std::size_t i = 0; i < quick.events.size(); ++i) {
                const PreciseEvent &a = quick.events[i], &b = every.events[i], &s = sharing.events[i];
                EXPECT_EQ(a.date, b.date) << what;
                EXPECT_EQ(a.best, b.best) << what;
                EXPECT_EQ(a.time, b.time) << what;  // the same day solved the same way
                EXPECT_EQ(a.offset, b.offset) << what;
                EXPECT_EQ(a.date, s.date) << what;  // the shared samples are the same samples
                EXPECT_EQ(a.time, s.time) << what;
                EXPECT_EQ(a.offset, s.offset) << what;
                EXPECT_EQ(a.firstContact, s.firstContact) << what;
                EXPECT_EQ(a.lastContact, s.lastContact) << what;
            }
            EXPECT_EQ(sharing.sunComputations, 0) << what;  // none left to compute
            EXPECT_LT(quick.daysSolved * 4, every.daysSolved) << what;
            EXPECT_LT(quick.sunComputations, 80) << what;
            listed += static_cast<int>(quick.events.size());
        }
    }
    EXPECT_GT(listed, 40);
}

// Lake Tanuki in 2013: the program's own model finds the summit on 04/21 at 6:05 and 08/22 at
// 6:09 (whole minutes). The precise model aims at the same point with its own geometry.
TEST(PreciseSearch, AYearAtLakeTanuki) {
    const GeodeticPoint tanuki{35.345873, 138.558366, 669};
    const PreciseSearchResult r = SearchPreciseAlignments(Input(tanuki, PointTarget(tanuki, summitPoint), {2013, 1, 1}));
    ASSERT_EQ(r.status, PreciseSearchStatus::ok);
    EXPECT_EQ(r.side, Side::rising);
    std::vector<PreciseEvent> best;
    for (const PreciseEvent& e : r.events) {
        EXPECT_LE(std::fabs(e.offset), preciseOffsetLimit);
        // Rising: the upper limb shows first, the lower limb leaves last, about 2.6 minutes
        // apart at this height of the sun.
        ASSERT_TRUE(e.firstContact && e.lastContact);
        EXPECT_LT(*e.firstContact, e.time);
        EXPECT_LT(e.time, *e.lastContact);
        EXPECT_NEAR(*e.lastContact - *e.firstContact, 157, 10);
        if (e.best) best.push_back(e);
    }
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].date, (CivilDate{2013, 4, 21}));
    EXPECT_NEAR(best[0].time, 6 * 3600 + 5 * 60, 60);
    EXPECT_EQ(best[1].date, (CivilDate{2013, 8, 22}));
    EXPECT_NEAR(best[1].time, 6 * 3600 + 9 * 60, 60);
    // The best of each run has the smallest offset of its neighbours.
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        if (!r.events[i].best) continue;
        for (std::size_t j = 0; j < r.events.size(); ++j) {
            if (std::abs(DaysBetween(r.events[i].date, r.events[j].date)) == 1) {
                EXPECT_LE(std::fabs(r.events[i].offset), std::fabs(r.events[j].offset));
            }
        }
    }
}

TEST(PreciseSearch, YearsOutsideTheModelAndTargetsOutOfReach) {
    const GeodeticPoint kugenuma{35.315790, 139.465682, 4};
    const PreciseTarget summit = PointTarget(kugenuma, summitPoint);
    EXPECT_EQ(SearchPreciseAlignments(Input(kugenuma, summit, {1959, 12, 1})).status,
              PreciseSearchStatus::outsideYears);
    EXPECT_EQ(SearchPreciseAlignments(Input(kugenuma, summit, {2100, 6, 1})).status,
              PreciseSearchStatus::outsideYears);  // runs into 2101
    // A point 59 degrees up in the west: the sun passes it in summer, far to its side, and in
    // midwinter (31 degrees at noon) never reaches it.
    const PreciseTarget high = PointTarget(kugenuma, {35.3, 139.3, 25000});
    const PreciseSearchResult r = SearchPreciseAlignments(Input(kugenuma, high, {2027, 1, 1}));
    EXPECT_EQ(r.status, PreciseSearchStatus::ok);
    EXPECT_TRUE(r.events.empty());
    EXPECT_FALSE(SolvePreciseDay(Input(kugenuma, high, {2027, 1, 1}), {2027, 12, 21}));
    EXPECT_TRUE(SolvePreciseDay(Input(kugenuma, high, {2027, 1, 1}), {2027, 6, 21}));
}

}  // namespace
}  // namespace tovenka
