// The precise model as the window shows it: the day list's days, and a day's track through the
// moment of the crossing, laid over the drawn view where the sun meets the drawn mountain.
#include <gtest/gtest.h>

#include <cmath>

#include "alignment/precise_display.h"
#include "base/constants.h"
#include "base/date_value.h"
#include "terrain/summit_geometry.h"
#include "terrain/view_directions.h"
#include "terrain/view_fields.h"

namespace tovenka {
namespace {

const HeightGrid& Grid() {
    static const HeightGrid grid = LoadEmbeddedHeightGrid();
    return grid;
}

TEST(PreciseDisplay, TrackThroughTheCrossingOnTheDrawnTop) {
    struct Case {
        const char* name;
        GeoPoint viewpoint;
    };
    const Case cases[] = {
        {"Tanuki Lake, 16 km west", {35.345873f, 138.558366f, 669}},
        {"Kugenuma, 67 km east", {35.315790f, 139.465682f, 4}},
        {"Hirugatake, 1673 m", {35.48628f, 139.1388f, 1673}},
        {"Skytree, 104 km", {35.710018f, 139.810716f, 456}},
    };
    for (const Case& c : cases) {
        const PreciseAim aim(Grid(), c.viewpoint);
        ASSERT_TRUE(aim.onSkyline()) << c.name;
        const PreciseDays found = SearchPreciseDays(aim, EncodeDate(2026, 12, 13));
        ASSERT_FALSE(found.days.empty()) << c.name;
        const PreciseEvent& day = found.days.front();
        const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), c.viewpoint), 1017, 354);
        const PreciseSunTrack t = ComputePreciseSunTrack(
            {fields.Projection(), fields.viewWidth, fields.viewHeight, PreciseDayDate(day)}, aim);
        ASSERT_TRUE(t.crossing) << c.name;
        EXPECT_EQ(std::lround(t.crossing->time), std::lround(day.time)) << c.name;
        const Track& track = t.track;
        ASSERT_GT(track.trackCount, 5) << c.name;
        EXPECT_EQ(track.trackInView, 1) << c.name;
        const int step = track.riseMode ? 120 : -120;
        EXPECT_EQ(track.riseMode == 1, day.side == Side::rising) << c.name;
        // Two minutes apart from sunrise on (or sunset back), the first within two minutes of it.
        const int event = static_cast<int>(std::lround(track.eventTime * 86400));
        EXPECT_GE((track.trackSeconds[0] - event) * (step / 120), 0) << c.name;
        EXPECT_LT((track.trackSeconds[0] - event) * (step / 120), 120) << c.name;
        int k = -1;
        for (int i = 0; i < track.trackCount; ++i) {
            if (i > 0) { EXPECT_EQ(track.trackSeconds[i] - track.trackSeconds[i - 1], step) << c.name << " " << i; }
            if (track.trackSeconds[i] == std::lround(day.time)) k = i;
        }
        ASSERT_GE(k, 0) << c.name;
        // At that second the sun's centre stands on the drawn mountain's top row (the surveyed
        // summit points lift the drawing above the grid's top by up to 2 px), beside the drawn
        // top by its offset. Laid over the view unmoved, the sun would stand 8 px above it and
        // 11 px aside from the Skytree (refraction and the ellipsoid against the sphere).
        EXPECT_LE(std::abs(track.trackY[k] - fields.summitTopY), 3) << c.name;
        const GeodeticPoint& top = aim.target().skyline->highestPoint;
        const SummitGeometry drawnTop = ComputeSummitGeometry(
            c.viewpoint, {static_cast<float>(top.latitude), static_cast<float>(top.longitude), static_cast<float>(top.height)});
        const double column = fields.Projection().Project(drawnTop.azimuth + day.offset / 60, drawnTop.altitude).x;
        EXPECT_LE(std::abs(track.trackX[k] - column), 1) << c.name;
    }
}

// On the grid the skyline cannot be drawn: the summit point at 3750 m stands in, and the
// captions say so.
TEST(PreciseDisplay, TheSummitPointWhereTheSkylineRefusesTheViewpoint) {
    const PreciseAim onGrid(Grid(), {35.3628f, 138.775f, 2000});
    EXPECT_FALSE(onGrid.onSkyline());
    EXPECT_NEAR(onGrid.target().azimuth,
                ComputePreciseDirection(onGrid.observer(), preciseSummitPoint).azimuth, 1e-9);
    EXPECT_EQ(PreciseDayListCaption(onGrid), "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密・山頂点）");
    EXPECT_EQ(PrecisePickerCaption(onGrid), " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密・山頂点）");
    const PreciseAim far(Grid(), {35.345873f, 138.558366f, 669});
    EXPECT_EQ(PreciseDayListCaption(far), "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密）");
    EXPECT_EQ(PrecisePickerCaption(far), " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密）");

    // 4 km east of the summit: the sun sets behind the summit point around the equinoxes.
    const PreciseDays found = SearchPreciseDays(onGrid, EncodeDate(2026, 12, 13));
    ASSERT_FALSE(found.days.empty());
    const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), onGrid.viewpoint()), 1017, 354);
    const PreciseSunTrack t =
        ComputePreciseSunTrack({fields.Projection(), 1017, 354, PreciseDayDate(found.days.front())}, onGrid);
    ASSERT_TRUE(t.crossing);
    EXPECT_FALSE(t.onSkyline);
    EXPECT_EQ(PreciseCrossingLine(t).rfind("山頂点通過時刻： ", 0), 0u) << PreciseCrossingLine(t);
}

TEST(PreciseDisplay, TextsToTheSecond) {
    PreciseEvent day;
    day.date = {2027, 4, 20};
    day.time = 6 * 3600 + 7 * 60 + 41.5;  // rounds up
    day.offset = 5.78;
    EXPECT_EQ(PreciseDayText(day), "2027/04/20 6:07:42");
    EXPECT_EQ(PreciseDayDate(day), EncodeDate(2027, 4, 20));
    EXPECT_EQ(FormatLongTime(PreciseDayTime(day)), "6:07:42");
    EXPECT_EQ(PreciseTrackLabel(6 * 3600 + 7 * 60 + 42), "06:07:42");
    EXPECT_EQ(PreciseTrackLabel(17 * 3600 + 5), "17:00:05");
    PreciseSunTrack t;
    EXPECT_EQ(PreciseCrossingLine(t), "");
    t.crossing = day;
    EXPECT_EQ(PreciseCrossingLine(t), "稜線通過時刻： 6:07:42 (方位差 +5.8′)");
    t.crossing->offset = -12.34;
    EXPECT_EQ(PreciseCrossingLine(t), "稜線通過時刻： 6:07:42 (方位差 -12.3′)");
}

// Outside the years the precise model covers, the search says so and a track has no position.
TEST(PreciseDisplay, OutsideTheModelsYears) {
    const PreciseAim aim(Grid(), {35.345873f, 138.558366f, 669});
    EXPECT_EQ(SearchPreciseDays(aim, EncodeDate(2100, 12, 1)).status, PreciseSearchStatus::outsideYears);
    EXPECT_EQ(SearchPreciseDays(aim, EncodeDate(1960, 1, 3)).status, PreciseSearchStatus::outsideYears);
    EXPECT_EQ(SearchPreciseDays(aim, EncodeDate(2100, 12, 13) - 380).status, PreciseSearchStatus::ok);
    const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), aim.viewpoint()), 1017, 354);
    const PreciseSunTrack t = ComputePreciseSunTrack({fields.Projection(), 1017, 354, EncodeDate(2101, 4, 20)}, aim);
    EXPECT_EQ(t.track.trackCount, 0);
    EXPECT_EQ(t.track.trackInView, 0);
    EXPECT_EQ(PreciseYearsMessage(), "精密な計算は1960年から2100年までの日付に限られます");
}

}  // namespace
}  // namespace tovenka
