#include "alignment/alignment_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "alignment/day_crossing.h"
#include "alignment/fast_day_crossing.h"
#include "alignment/viewpoint_alignment.h"
#include "base/date_value.h"
#include "random_viewpoints.h"

namespace tovenka {
namespace {

using alignment_detail::DayMiss;
using alignment_detail::MinimaCollector;

double Date(int y, int m, int d) { return EncodeDate(y, m, d); }

std::vector<std::string> DayTexts(const AlignmentResults& r) {
    std::vector<std::string> out;
    for (int i = 0; i < r.alignmentCount; ++i) out.push_back(FormatShortDate(r.alignmentDates[i]));
    return out;
}

// The built-in library rows and the 2013 days they hold, searched as the window does (the
// renderer's summit altitude at 3750 m) with today 2013/01/01.
struct BuiltIn {
    const char* name;
    float latitude, longitude, elevation;
    std::vector<std::string> days2013;
};

TEST(AlignmentSearch, BuiltInViewpointsFindTheirDays) {
    const std::vector<BuiltIn> rows = {
        {"鵠沼海岸", 35.315790f, 139.465682f, 4, {"2013/04/03", "2013/09/09"}},
        {"田貫湖キャンプ場", 35.345873f, 138.558366f, 669, {"2013/04/21", "2013/08/22"}},
        {"スカイツリー第1展望台", 35.710018f, 139.810716f, 356, {"2013/02/03"}},
    };
    for (const BuiltIn& row : rows) {
        const GeoPoint viewpoint{row.latitude, row.longitude, row.elevation};
        const float summitAltitude = ComputeSummitDirection(viewpoint, interactiveTargetHeight).summitAltitude;
        const ViewpointAlignment a = PrepareAlignmentSearch(viewpoint, summitAltitude, Date(2013, 1, 1));
        ASSERT_EQ(a.status, AlignmentStatus::found) << row.name;
        const std::vector<std::string> found = DayTexts(a.results);
        for (const std::string& day : row.days2013) {
            EXPECT_NE(std::find(found.begin(), found.end(), day), found.end()) << row.name << " " << day;
        }
        EXPECT_EQ(a.results, SearchAlignmentDatesMinuteScan(
                                 {viewpoint, a.direction.summitAzimuth, a.direction.summitAltitude}, Date(2013, 1, 1)))
            << row.name;
    }
}

}  // namespace
}  // namespace tovenka

namespace tovenka {
namespace {

// The minimum detection on its own, fed with made-up misses one day apart from 2013/01/01.
struct MinimaCase {
    const char* what;
    std::vector<float> misses;      // one per day; 99 stands for "no crossing"
    int startOffset;                // searchStartDate, days after the first fed day
    std::vector<int> acceptedDays;  // offsets of the reported days
};

TEST(AlignmentMinima, StrictLocalMinimaBelowFiveDegrees) {
    const std::vector<MinimaCase> cases = {
        {"a clear minimum", {4, 3, 2, 3, 4}, 0, {2}},
        {"a flat minimum reports neither day", {4, 3, 2, 2, 3, 4}, 0, {}},
        {"a neighbour at 5 or more blocks it", {5, 2, 3}, 0, {}},
        {"the first two days cannot be taken", {1, 3, 4}, 0, {}},
        {"no crossing counts as no miss", {3, 2, 99, 2, 3}, 0, {}},
        {"a minimum on the start date is reported", {4, 2, 4}, 1, {1}},
        {"a minimum the day before the start is not", {4, 2, 4}, 2, {}},
        {"two minima in date order", {4, 3, 4, 4.5f, 1, 4.5f}, 0, {1, 4}},
    };
    const double first = Date(2013, 1, 1);
    for (const MinimaCase& c : cases) {
        MinimaCollector collector(first + c.startOffset, {Date(2000, 1, 1), Date(2000, 1, 2)});
        for (size_t i = 0; i < c.misses.size(); ++i) {
            const float miss = c.misses[i] == 99 ? std::numeric_limits<float>::infinity() : c.misses[i];
            collector.Add(DayMiss{miss, first + i, (600.0 + i) / 1440});
        }
        const AlignmentResults r = collector.Finish();
        ASSERT_EQ(r.alignmentCount, static_cast<int>(c.acceptedDays.size())) << c.what;
        for (size_t k = 0; k < c.acceptedDays.size(); ++k) {
            EXPECT_EQ(r.alignmentDates[k], first + c.acceptedDays[k]) << c.what;
            EXPECT_EQ(r.alignmentTimes[k], (600.0 + c.acceptedDays[k]) / 1440) << c.what;
        }
        for (size_t k = c.acceptedDays.size(); k < alignmentSlots; ++k) EXPECT_EQ(r.alignmentDates[k], noAlignmentDate);
    }
}

TEST(AlignmentMinima, PendingDatesAndTheTenSlots) {
    const double first = Date(2013, 1, 1);
    const std::array<double, 2> previous = {Date(2000, 1, 1), Date(2000, 1, 2)};
    {
        MinimaCollector none(first, previous);
        for (float m : {4.0f, 4.0f, 4.0f}) none.Add({m, first, 0});
        const AlignmentResults r = none.Finish();
        EXPECT_EQ(r.pendingEntryDates[0], noAlignmentDate);  // slot 1 always takes the first day's slot
        EXPECT_EQ(r.pendingEntryDates[1], previous[1]);
    }
    {
        MinimaCollector one(first, previous);
        for (int i = 0; i < 3; ++i) one.Add({i == 1 ? 1.0f : 2.0f, first + i, 0});
        const AlignmentResults r = one.Finish();
        EXPECT_EQ(r.pendingEntryDates[0], first + 1);
        EXPECT_EQ(r.pendingEntryDates[1], previous[1]);  // a single day leaves the second slot alone
        EXPECT_EQ(r.alignmentDates[1], noAlignmentDate);
    }
    {
        // Twelve minima: ten kept, the rest counted and dropped.
        MinimaCollector many(first, previous);
        for (int i = 0; i < 12 * 2 + 1; ++i) many.Add({i % 2 ? 1.0f : 2.0f, first + i, 0});
        const AlignmentResults r = many.Finish();
        EXPECT_EQ(r.alignmentCount, alignmentSlots);
        EXPECT_EQ(r.ignoredMinima, 2);
        EXPECT_EQ(r.alignmentDates[9], first + 19);
        EXPECT_EQ(r.pendingEntryDates[1], first + 3);
    }
}

TEST(AlignmentChecks, DistanceThenDirection) {
    struct Case {
        double distance;
        float azimuth;
        AlignmentStatus status;
    };
    const std::vector<Case> cases = {
        {10.0, 250, AlignmentStatus::found},           {9.99, 250, AlignmentStatus::tooClose},
        {9.99, 10, AlignmentStatus::tooClose},         {50, 45, AlignmentStatus::found},
        {50, 135, AlignmentStatus::found},             {50, 225, AlignmentStatus::found},
        {50, 315, AlignmentStatus::found},             {50, 44.9f, AlignmentStatus::outOfDirection},
        {50, 135.1f, AlignmentStatus::outOfDirection}, {50, 180, AlignmentStatus::outOfDirection},
        {50, 224.9f, AlignmentStatus::outOfDirection}, {50, 315.1f, AlignmentStatus::outOfDirection},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckAlignmentSearch(c.distance, c.azimuth), c.status) << c.distance << " km, " << c.azimuth;
    }
    EXPECT_EQ(AlignmentMessage(AlignmentStatus::tooClose), "富士山までの距離が近すぎます");
    EXPECT_EQ(AlignmentMessage(AlignmentStatus::outOfDirection), "この角度に太陽は来ません");
    EXPECT_EQ(AlignmentMessage(AlignmentStatus::noDayFound), "この角度に太陽は来ません");
    EXPECT_EQ(AlignmentMessage(AlignmentStatus::found), std::nullopt);
}

TEST(AlignmentChecks, RefusedViewpointsAreNotSearched) {
    const double today = Date(2013, 1, 1);
    const std::array<double, 2> previous = {Date(2000, 1, 1), Date(2000, 1, 2)};
    // 5 km south of the summit: too close; due south at 50 km: no sunrise or sunset there.
    const ViewpointAlignment near = PrepareAlignmentSearch({35.318f, 138.7308f, 1500}, 10.0f, today, previous);
    EXPECT_EQ(near.status, AlignmentStatus::tooClose);
    EXPECT_FALSE(near.searched);
    EXPECT_EQ(near.results.pendingEntryDates, previous);
    const ViewpointAlignment south = PrepareAlignmentSearch({34.9f, 138.7308f, 0}, 3.0f, today);
    EXPECT_EQ(south.status, AlignmentStatus::outOfDirection);
    EXPECT_EQ(RefreshViewpointAlignment({34.9f, 138.7308f, 0}, today).status, AlignmentStatus::outOfDirection);
    // The refresh has no distance check: 5 km east of the summit is searched.
    EXPECT_TRUE(RefreshViewpointAlignment({35.3628f, 138.786f, 1500}, today).searched);
}

TEST(AlignmentSearch, SevenDayLookBack) {
    // 田貫湖キャンプ場's spring day is 2013/04/21: reported from a today up to seven days later.
    const GeoPoint tanuki{35.345873f, 138.558366f, 669};
    const SummitDirection d = ComputeSummitDirection(tanuki, interactiveTargetHeight);
    const AlignmentSearchInput input{tanuki, d.summitAzimuth, d.summitAltitude};
    const AlignmentResults sevenDays = SearchAlignmentDates(input, Date(2013, 4, 28));
    EXPECT_EQ(sevenDays.searchStartDate, Date(2013, 4, 21));
    ASSERT_GE(sevenDays.alignmentCount, 1);
    EXPECT_EQ(FormatShortDate(sevenDays.alignmentDates[0]), "2013/04/21");
    const AlignmentResults eightDays = SearchAlignmentDates(input, Date(2013, 4, 29));
    ASSERT_GE(eightDays.alignmentCount, 1);
    EXPECT_EQ(FormatShortDate(eightDays.alignmentDates[0]), "2013/08/22");
}

TEST(AlignmentSearch, BeyondTheSolsticeAzimuthOneDay) {
    // From Tokyo the sun sets no further south than about 241 degrees at one degree's altitude; a
    // summit at 239 is met by the solstice day's smallest miss only.
    const AlignmentSearchInput input{{35.68f, 139.77f, 0}, 239.0f, 1.0f};
    const std::array<double, 2> previous = {Date(2000, 1, 1), Date(2000, 1, 2)};
    const AlignmentResults r = SearchAlignmentDates(input, Date(2013, 6, 1), previous);
    ASSERT_EQ(r.alignmentCount, 1);
    const CivilDate day = DecodeDate(r.alignmentDates[0]);
    EXPECT_EQ(day.month, 12);
    EXPECT_NEAR(day.day, 21, 4);
    EXPECT_EQ(r.alignmentDates[1], noAlignmentDate);
    EXPECT_EQ(r.pendingEntryDates[1], previous[1]);
    EXPECT_EQ(r, SearchAlignmentDatesMinuteScan(input, Date(2013, 6, 1), previous));
}

// The fast day against the minute scan's day over random viewpoints and days: the same minute
// and miss wherever the miss can matter (below 5), both at 5 or more elsewhere.
TEST(AlignmentSearch, FastDaysEqualTheMinuteScan) {
    std::mt19937_64 rng(4242);
    std::uniform_int_distribution<int> dayOffset(-17, 361);
    int compared = 0, close = 0;
    for (int n = 0; n < 300; ++n) {
        const testing::RandomCase c = testing::DrawRandomCase(rng);
        const alignment_detail::FastDayModel model(c.input);
        for (int k = 0; k < 6; ++k) {
            const double day = c.today + dayOffset(rng);
            const DayMiss fast = model.DayMissOf(day);
            const DayMiss scan =
                alignment_detail::MissOfCrossing(alignment_detail::ScanDayByMinutes(DecodeDate(day), c.input), day, c.input);
            ++compared;
            if (!(scan.miss < alignmentMissLimit)) {
                EXPECT_FALSE(fast.miss < alignmentMissLimit) << n << " " << FormatShortDate(day);
                continue;
            }
            ++close;
            EXPECT_EQ(fast.miss, scan.miss) << n << " " << FormatShortDate(day);
            EXPECT_EQ(fast.time, scan.time) << n << " " << FormatShortDate(day);
        }
    }
    EXPECT_GT(close, 20);  // the draw must reach days near an alignment
    EXPECT_EQ(compared, 1800);
}

// Viewpoints on the mountain, all around the summit and up to 8 km from it: the summit stands
// up to 72 degrees high, above the sun's culmination for part of the year or all of it, and the
// sun may pass it only after the next meridian passage. Every third day of a year from each
// (every day of the year over three neighbouring viewpoints), with and without a noon table.
TEST(AlignmentSearch, FastDaysNearTheSummitEqualTheMinuteScan) {
    struct Ring {
        double km, height;  // from the summit, metres above the sea
    };
    // The summit 18 to 72 degrees up; north of it, the sun culminates on the summit's side.
    const std::vector<Ring> rings = {{0.2, 3100}, {0.5, 3200}, {1.5, 2600}, {3.0, 1800}, {8.0, 1000}};
    const double today = Date(2026, 1, 1);
    const NoonSunTable table(today);
    const double start = alignment_detail::SearchStartDate(today);
    int compared = 0, crossings = 0;
    for (int bearing = 15; bearing < 360; bearing += 30) {
        for (std::size_t r = 0; r < rings.size(); ++r) {
            const GeoPoint viewpoint = testing::ViewpointFromSummit(bearing, rings[r].km, rings[r].height);
            const SummitDirection d = ComputeSummitDirection(viewpoint, refreshTargetHeight);
            const AlignmentSearchInput input{viewpoint, d.summitAzimuth, d.summitAltitude};
            const bool tabled = (bearing / 30 + r) % 2 == 0;
            const alignment_detail::FastDayModel model(input, tabled ? &table : nullptr);
            for (int i = (bearing / 30) % 3; i < alignment_detail::searchDays; i += 3) {
                const double day = alignment_detail::SearchDay(start, i);
                const DayMiss fast = model.DayMissOf(day);
                const DayMiss scan =
                    alignment_detail::MissOfCrossing(alignment_detail::ScanDayByMinutes(DecodeDate(day), input), day, input);
                ++compared;
                crossings += std::isfinite(scan.miss);
                const std::string what = std::to_string(bearing) + " deg " + std::to_string(rings[r].km) + " km " +
                                         FormatShortDate(day);
                if (!(scan.miss < alignmentMissLimit)) {
                    EXPECT_FALSE(fast.miss < alignmentMissLimit) << what;
                    continue;
                }
                EXPECT_EQ(fast.miss, scan.miss) << what;
                EXPECT_EQ(fast.time, scan.time) << what;
            }
        }
    }
    EXPECT_GT(crossings, compared / 4);  // the sun meets the summit's altitude on many of them
}

// Whole searches over random viewpoints and "today"s: the same days, minutes and slots as the scan.
TEST(AlignmentSearch, WholeSearchesEqualTheMinuteScan) {
    std::mt19937_64 rng(977);
    int withDays = 0;
    for (int n = 0; n < 200; ++n) {
        const testing::RandomCase c = testing::DrawRandomCase(rng);
        const AlignmentResults scan = SearchAlignmentDatesMinuteScan(c.input, c.today);
        withDays += scan.alignmentCount > 0;
        EXPECT_EQ(SearchAlignmentDates(c.input, c.today), scan) << n << " " << FormatShortDate(c.today);
    }
    EXPECT_GT(withDays, 20);  // the draw must reach viewpoints that have days
}

// A refresh's searches share one table of noon positions: still the minute scan's days, for
// viewpoints all searched from one "today" as a refresh searches them, and for a table made for
// another day (which then serves only the days it holds).
TEST(AlignmentSearch, SearchesWithASharedNoonTableEqualTheMinuteScan) {
    std::mt19937_64 rng(31337);
    const double today = Date(2026, 12, 13);
    const NoonSunTable table(today), otherTable(today - 100);
    const std::array<double, 2> previous = {noAlignmentDate, noAlignmentDate};
    int withDays = 0;
    for (int n = 0; n < 60; ++n) {
        const testing::RandomCase c = testing::DrawRandomCase(rng);
        const AlignmentResults scan = SearchAlignmentDatesMinuteScan(c.input, today, previous);
        withDays += scan.alignmentCount > 0;
        EXPECT_EQ(SearchAlignmentDates(c.input, today, previous, n % 4 == 3 ? otherTable : table), scan) << n;
    }
    EXPECT_GT(withDays, 5);
}

}  // namespace
}  // namespace tovenka
