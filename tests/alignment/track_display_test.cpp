// The precise model as the window shows it, for the sun and the moon: the day list's days, a
// day's track through the moment of the crossing, laid over the drawn view where the body meets
// the drawn mountain; the moon's phase words and percentages, the read-out under the mouse and
// the moonrise and moonset lines.
#include <gtest/gtest.h>

#include <cmath>

#include "alignment/track_display.h"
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
        const DayList found = SearchDays(Body::sun, aim, EncodeDate(2026, 12, 13));
        ASSERT_FALSE(found.days.empty()) << c.name;
        const PreciseEvent& day = found.days.front();
        const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), c.viewpoint), 1017, 354);
        const Track t = ComputePreciseTrack(Body::sun, 
            {fields.Projection(), fields.viewWidth, fields.viewHeight, PreciseDayDate(day)}, aim);
        ASSERT_TRUE(t.crossing) << c.name;
        EXPECT_EQ(std::lround(t.crossing->time), std::lround(day.time)) << c.name;
        const Track& track = t;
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
    EXPECT_EQ(DayListCaption(Body::sun, onGrid), "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密・山頂点）");
    EXPECT_EQ(PickerCaption(Body::sun, onGrid), " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密・山頂点）");
    const PreciseAim far(Grid(), {35.345873f, 138.558366f, 669});
    EXPECT_EQ(DayListCaption(Body::sun, far), "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密）");
    EXPECT_EQ(PickerCaption(Body::sun, far), " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密）");

    // 4 km east of the summit: the sun sets behind the summit point around the equinoxes.
    const DayList found = SearchDays(Body::sun, onGrid, EncodeDate(2026, 12, 13));
    ASSERT_FALSE(found.days.empty());
    const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), onGrid.viewpoint()), 1017, 354);
    const Track t =
        ComputePreciseTrack(Body::sun, {fields.Projection(), 1017, 354, PreciseDayDate(found.days.front())}, onGrid);
    ASSERT_TRUE(t.crossing);
    EXPECT_FALSE(t.onSkyline);
    EXPECT_EQ(PreciseCrossingLine(t).rfind("山頂点通過時刻： ", 0), 0u) << PreciseCrossingLine(t);
}

TEST(PreciseDisplay, TextsToTheSecond) {
    PreciseEvent day;
    day.date = {2027, 4, 20};
    day.time = 6 * 3600 + 7 * 60 + 41.5;  // rounds up
    day.offset = 5.78;
    EXPECT_EQ(DayText(day), "2027/04/20 6:07:42");
    EXPECT_EQ(PreciseDayDate(day), EncodeDate(2027, 4, 20));
    EXPECT_EQ(FormatLongTime(PreciseDayTime(day)), "6:07:42");
    EXPECT_EQ(PreciseTrackLabel(6 * 3600 + 7 * 60 + 42), "06:07:42");
    EXPECT_EQ(PreciseTrackLabel(17 * 3600 + 5), "17:00:05");
    Track t;
    EXPECT_EQ(PreciseCrossingLine(t), "");
    t.crossing = day;
    EXPECT_EQ(PreciseCrossingLine(t), "稜線通過時刻： 6:07:42 (方位差 +5.8′)");
    t.crossing->offset = -12.34;
    EXPECT_EQ(PreciseCrossingLine(t), "稜線通過時刻： 6:07:42 (方位差 -12.3′)");
}

// The lines at the top left of a track, by body and model: the program's own always has the
// rise or set; the precise model's only when the day has one, then its crossing, the moon's with
// its phase.
TEST(PreciseDisplay, TrackLinesByBodyAndModel) {
    const double date = EncodeDate(2027, 10, 15);
    PreciseEvent crossing;
    crossing.date = {2027, 10, 15};
    crossing.time = 17 * 3600 + 40 * 60 + 41;
    crossing.offset = 1.0;
    const auto track = [&](Body body, Model model, bool event, bool crossed) {
        Track t;
        t.body = body;
        t.model = model;
        t.riseMode = 1;
        t.eventTime = (16 * 3600 + 34 * 60 + 33) / 86400.0;
        if (event && model == Model::precise) t.horizonEvent = 16 * 3600 + 34 * 60 + 33;
        if (crossed) t.crossing = crossing;
        if (body == Body::moon) {
            t.phases.emplace();
            if (crossed) t.crossing->phase = EventPhase{0.9991, 14.2};
        }
        return t;
    };
    struct Case {
        Track track;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {track(Body::sun, Model::spec, false, false), {"年月日： 2027/10/15", "日の出時刻： 16:34:33"}},
        {track(Body::sun, Model::precise, true, true),
         {"年月日： 2027/10/15", "日の出時刻： 16:34:33", "稜線通過時刻： 17:40:41 (方位差 +1.0′)"}},
        {track(Body::sun, Model::precise, false, false), {"年月日： 2027/10/15"}},
        {track(Body::moon, Model::precise, true, true),
         {"年月日： 2027/10/15", "月の出時刻： 16:34:33", "稜線通過時刻： 17:40:41 (方位差 +1.0′) 満月 100%"}},
        {track(Body::moon, Model::precise, false, true),
         {"年月日： 2027/10/15", "稜線通過時刻： 17:40:41 (方位差 +1.0′) 満月 100%"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackLines(c.track, date), c.lines) << NameOf(c.track.body) << " " << NameOf(c.track.model);
    }
    EXPECT_EQ(TrackOutOfViewMessage(Body::sun, date), "2027/10/15には描画範囲内に太陽は来ません");
}

// Outside the years the precise model covers, the search says so and a track has no position.
TEST(PreciseDisplay, OutsideTheModelsYears) {
    const PreciseAim aim(Grid(), {35.345873f, 138.558366f, 669});
    EXPECT_EQ(SearchDays(Body::sun, aim, EncodeDate(2100, 12, 1)).status, PreciseSearchStatus::outsideYears);
    EXPECT_EQ(SearchDays(Body::sun, aim, EncodeDate(1960, 1, 3)).status, PreciseSearchStatus::outsideYears);
    EXPECT_EQ(SearchDays(Body::sun, aim, EncodeDate(2100, 12, 13) - 380).status, PreciseSearchStatus::ok);
    const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), aim.viewpoint()), 1017, 354);
    const Track t = ComputePreciseTrack(Body::sun, {fields.Projection(), 1017, 354, EncodeDate(2101, 4, 20)}, aim);
    EXPECT_EQ(t.trackCount, 0);
    EXPECT_EQ(t.trackInView, 0);
    EXPECT_EQ(PreciseYearsMessage(), "精密な計算は1960年から2100年までの日付に限られます");
}

constexpr GeoPoint tanuki{35.345873f, 138.558366f, 669};

TEST(MoonDisplay, PhaseWordsAndPercentages) {
    struct Case {
        double illuminated, age;
        const char* word;
        const char* percent;
    };
    const Case cases[] = {
        {0.0, 0.2, "新月", "0%"},      {0.0299, 29.3, "新月", "3%"},   {0.03, 1.9, "三日月", "3%"},
        {0.349, 5.0, "三日月", "35%"}, {0.35, 6.5, "上弦", "35%"},     {0.649, 8.5, "上弦", "65%"},
        {0.65, 9.0, "十三夜", "65%"},  {0.9699, 12.5, "十三夜", "97%"}, {0.97, 13.0, "満月", "97%"},
        {0.995, 14.8, "満月", "100%"}, {0.985, 15.5, "満月", "98%"},    {0.9699, 16.8, "寝待月", "97%"},
        {0.65, 20.0, "寝待月", "65%"}, {0.649, 21.0, "下弦", "65%"},    {0.35, 23.0, "下弦", "35%"},
        {0.349, 24.0, "有明月", "35%"}, {0.04, 27.5, "有明月", "4%"},
        {0.125, 3.0, "三日月", "12%"},  // 12.5 % rounds to the even 12
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoonPhaseWord(c.illuminated, c.age), c.word) << c.illuminated << " " << c.age;
        EXPECT_EQ(LitPercentText(c.illuminated), c.percent) << c.illuminated;
    }
    PreciseEvent day;
    day.date = {2027, 10, 15};
    day.time = 17 * 3600 + 40 * 60 + 40.6;  // rounds up
    day.phase = EventPhase{0.9991, 14.2};
    EXPECT_EQ(DayText(day), "2027/10/15 17:40:41 満月 100%");
}

// Lake Tanuki: the full moon rising behind the skyline's top at dusk on 2027/10/15; the day list
// holds it, the viewpoint's next moon day is it, and the track passes the drawn top at that second.
TEST(MoonDisplay, DaysAndTrackAtLakeTanuki) {
    const PreciseAim aim(Grid(), tanuki);
    ASSERT_TRUE(aim.onSkyline());
    const double today = EncodeDate(2026, 12, 13);
    const ViewpointDayList found = PrepareDayList(Body::moon, aim, today);
    ASSERT_TRUE(found.searched);
    ASSERT_EQ(found.status, AlignmentStatus::found);
    const PreciseEvent* full = nullptr;
    for (const PreciseEvent& d : found.found.days) {
        EXPECT_TRUE(d.best);
        EXPECT_GE(PreciseDayDate(d), today - 7);
        EXPECT_LT(PreciseDayDate(d), today - 7 + moonSearchDays);
        if (FormatShortDate(d.date) == "2027/10/15") full = &d;
    }
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(DayText(*full), "2027/10/15 17:40:41 満月 100%");
    EXPECT_EQ(NextMoonDayLine(found, today), "次のパール富士： " + DayText(found.found.days.front()));
    EXPECT_EQ(NextMoonDayLine(found, PreciseDayDate(*full)), "次のパール富士： 2027/10/15 17:40:41 満月 100%");
    EXPECT_EQ(NextMoonDayLine(found, today + 800), "次のパール富士： 2年以内になし");
    EXPECT_EQ(DayListCaption(Body::moon, aim), "パール富士が見える日（精密）");
    EXPECT_EQ(PickerCaption(Body::moon, aim), " パール富士の見える日（精密）");

    const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), tanuki), 1017, 354);
    const Track t =
        ComputePreciseTrack(Body::moon, {fields.Projection(), fields.viewWidth, fields.viewHeight, PreciseDayDate(*full)}, aim);
    ASSERT_TRUE(t.crossing);
    EXPECT_EQ(std::lround(t.crossing->time), 17 * 3600 + 40 * 60 + 41);
    const Track& track = t;
    EXPECT_EQ(track.riseMode, 1);
    EXPECT_EQ(track.trackInView, 1);
    ASSERT_GT(track.trackCount, 5);
    ASSERT_EQ(t.phases->discs.size(), static_cast<std::size_t>(track.trackCount));
    // The moonrise on the sea horizon comes first, the track's first step within two minutes after it.
    ASSERT_TRUE(t.horizonEvent);
    EXPECT_GE(track.trackSeconds[0], *t.horizonEvent - 1);
    EXPECT_LT(track.trackSeconds[0], *t.horizonEvent + 120);
    int k = -1;
    for (int i = 0; i < track.trackCount; ++i) {
        if (i > 0) { EXPECT_EQ(track.trackSeconds[i] - track.trackSeconds[i - 1], 120) << i; }
        if (track.trackSeconds[i] == 17 * 3600 + 40 * 60 + 41) k = i;
        // A full moon's disc: about 0.26 degrees across at the view's scale, nearly all lit.
        EXPECT_NEAR(t.phases->discs[i].radius, 0.26 * fields.Projection().pixelsPerDegree, 0.03 * fields.Projection().pixelsPerDegree);
        EXPECT_GT(t.phases->discs[i].illuminated, 0.99);
    }
    ASSERT_GE(k, 0);
    // There the centre stands on the drawn mountain's top row, within the top's rounding.
    EXPECT_LE(std::abs(track.trackY[k] - fields.summitTopY), 3);
    // and beside the drawn top by its offset.
    const GeodeticPoint& top = aim.target().skyline->highestPoint;
    const SummitGeometry drawnTop = ComputeSummitGeometry(
        tanuki, {static_cast<float>(top.latitude), static_cast<float>(top.longitude), static_cast<float>(top.height)});
    const double column = fields.Projection().Project(drawnTop.azimuth + t.crossing->offset / 60, drawnTop.altitude).x;
    EXPECT_LE(std::abs(track.trackX[k] - column), 1);
    EXPECT_EQ(MoonScrubText(t, PreciseDayDate(*full), track.trackSeconds[k]), "2027/10/15 17:40:41 100%");
    const std::vector<std::string> lines = TrackLines(t, PreciseDayDate(*full));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "年月日： 2027/10/15");
    EXPECT_EQ(lines[1], "月の出時刻： 16:34:33");
    EXPECT_EQ(lines[2].rfind("稜線通過時刻： 17:40:41 (方位差 +", 0), 0u) << lines[2];
    EXPECT_EQ(lines[2].substr(lines[2].size() - std::string(" 満月 100%").size()), " 満月 100%");

    const MoonriseMoonsetLines rise = MoonriseMoonsetText(full->date, aim.observer());
    EXPECT_EQ(rise.moonrise, "月の出 16:34:33");
    EXPECT_EQ(rise.moonriseAzimuth, "方位 75度");
    EXPECT_EQ(rise.moonset.rfind("月の入 ", 0), 0u) << rise.moonset;
}

// The read-out interpolates the lit part between the steps around the mouse's time and counts
// seconds past midnight into the next date (and before it into the last).
TEST(MoonDisplay, ReadOutAcrossMidnight) {
    Track t;
    t.phases.emplace();
    t.trackCount = 3;
    t.trackSeconds[0] = 86400 - 120;
    t.trackSeconds[1] = 86400;
    t.trackSeconds[2] = 86400 + 120;
    t.phases->discs = {{5, 0.40, 0}, {5, 0.42, 0}, {5, 0.44, 0}};
    const double date = EncodeDate(2027, 12, 31);
    EXPECT_EQ(MoonScrubText(t, date, 86400 - 60), "2027/12/31 23:59:00 41%");
    EXPECT_EQ(MoonScrubText(t, date, 86400 + 61), "2028/01/01 0:01:01 43%");
    EXPECT_EQ(MoonScrubText(t, date, -30), "2027/12/30 23:59:30 40%");  // before the track: its first step's
    EXPECT_EQ(PreciseTrackLabel(86400 + 61), "00:01:01");
    EXPECT_EQ(PreciseTrackLabel(-60), "23:59:00");
}

// A date without a moonrise says so; outside the model's years a track has no step.
TEST(MoonDisplay, DaysWithoutAMoonriseAndYearsOutsideTheModel) {
    // From Lake Tanuki the moon rises about 50 minutes later each day: one date a month has none.
    const GeodeticPoint observer{tanuki.latitude, tanuki.longitude, tanuki.elevation};
    int without = 0;
    for (int d = 0; d < 31; ++d) {
        const MoonriseMoonsetLines lines = MoonriseMoonsetText(DecodeDate(EncodeDate(2027, 10, 1) + d), observer);
        if (lines.moonrise == "月の出 なし") {
            ++without;
            EXPECT_EQ(lines.moonriseAzimuth, "");
        }
        else EXPECT_EQ(lines.moonriseAzimuth.rfind("方位 ", 0), 0u) << lines.moonriseAzimuth;
    }
    EXPECT_EQ(without, 1);
    EXPECT_EQ(MoonriseMoonsetText({2101, 1, 1}, observer).moonrise, "");

    const PreciseAim aim(Grid(), tanuki);
    const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), tanuki), 1017, 354);
    const Track t = ComputePreciseTrack(Body::moon, {fields.Projection(), 1017, 354, EncodeDate(2101, 4, 20)}, aim);
    EXPECT_EQ(t.trackCount, 0);
    EXPECT_EQ(PrepareDayList(Body::moon, aim, EncodeDate(2100, 6, 1)).found.status, PreciseSearchStatus::outsideYears);
    EXPECT_EQ(TrackOutOfViewMessage(Body::moon, EncodeDate(2027, 10, 15)), "2027/10/15には描画範囲内に月は来ません");
    EXPECT_EQ(*DayListMessage(Body::moon, AlignmentStatus::noDayFound), "2年以内にパール富士の見える日はありません");
    EXPECT_EQ(*DayListMessage(Body::moon, AlignmentStatus::tooClose), *AlignmentMessage(AlignmentStatus::tooClose));
}

}  // namespace
}  // namespace tovenka
