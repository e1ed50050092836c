// The moon days as the window shows them: the phase words and percentages, the day list's
// days, a day's track through the crossing on the drawn top, the read-out under the mouse and
// the moonrise and moonset lines.
#include <gtest/gtest.h>

#include <cmath>

#include "alignment/moon_display.h"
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
    MoonEvent day;
    day.date = {2027, 10, 15};
    day.time = 17 * 3600 + 40 * 60 + 40.6;  // rounds up
    day.illuminated = 0.9991;
    day.age = 14.2;
    EXPECT_EQ(MoonDayText(day), "2027/10/15 17:40:41 満月 100%");
}

// Lake Tanuki: the full moon rising behind the skyline's top at dusk on 2027/10/15; the day list
// holds it, the viewpoint's next moon day is it, and the track passes the drawn top at that second.
TEST(MoonDisplay, DaysAndTrackAtLakeTanuki) {
    const PreciseAim aim(Grid(), tanuki);
    ASSERT_TRUE(aim.onSkyline());
    const double today = EncodeDate(2026, 12, 13);
    const MoonViewpointAlignment found = PrepareMoonAlignmentSearch(aim, today);
    ASSERT_TRUE(found.searched);
    ASSERT_EQ(found.status, AlignmentStatus::found);
    const MoonEvent* full = nullptr;
    for (const MoonEvent& d : found.found.days) {
        EXPECT_TRUE(d.best);
        EXPECT_GE(PreciseDayDate(d), today - 7);
        EXPECT_LT(PreciseDayDate(d), today - 7 + moonSearchDays);
        if (FormatShortDate(d.date) == "2027/10/15") full = &d;
    }
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(MoonDayText(*full), "2027/10/15 17:40:41 満月 100%");
    EXPECT_EQ(NextMoonDayLine(found, today), "次のパール富士： " + MoonDayText(found.found.days.front()));
    EXPECT_EQ(NextMoonDayLine(found, PreciseDayDate(*full)), "次のパール富士： 2027/10/15 17:40:41 満月 100%");
    EXPECT_EQ(NextMoonDayLine(found, today + 800), "次のパール富士： 2年以内になし");
    EXPECT_EQ(MoonDayListCaption(aim), "パール富士が見える日（精密）");
    EXPECT_EQ(MoonPickerCaption(aim), " パール富士の見える日（精密）");

    const ViewFields fields = ComputeViewFields(ComputeViewDirections(Grid(), tanuki), 1017, 354);
    const PreciseMoonTrack t =
        ComputePreciseMoonTrack({fields.Projection(), fields.viewWidth, fields.viewHeight, PreciseDayDate(*full)}, aim);
    ASSERT_TRUE(t.crossing);
    EXPECT_EQ(std::lround(t.crossing->time), 17 * 3600 + 40 * 60 + 41);
    const Track& track = t.track;
    EXPECT_EQ(track.riseMode, 1);
    EXPECT_EQ(track.trackInView, 1);
    ASSERT_GT(track.trackCount, 5);
    ASSERT_EQ(t.discs.size(), static_cast<std::size_t>(track.trackCount));
    // The moonrise on the sea horizon comes first, the track's first step within two minutes after it.
    ASSERT_TRUE(t.horizonEvent);
    EXPECT_GE(track.trackSeconds[0], *t.horizonEvent - 1);
    EXPECT_LT(track.trackSeconds[0], *t.horizonEvent + 120);
    int k = -1;
    for (int i = 0; i < track.trackCount; ++i) {
        if (i > 0) { EXPECT_EQ(track.trackSeconds[i] - track.trackSeconds[i - 1], 120) << i; }
        if (track.trackSeconds[i] == 17 * 3600 + 40 * 60 + 41) k = i;
        // A full moon's disc: about 0.26 degrees across at the view's scale, nearly all lit.
        EXPECT_NEAR(t.discs[i].radius, 0.26 * fields.Projection().pixelsPerDegree, 0.03 * fields.Projection().pixelsPerDegree);
        EXPECT_GT(t.discs[i].illuminated, 0.99);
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
    const std::vector<std::string> lines = MoonTrackLines(t, PreciseDayDate(*full));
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
    PreciseMoonTrack t;
    t.track.trackCount = 3;
    t.track.trackSeconds[0] = 86400 - 120;
    t.track.trackSeconds[1] = 86400;
    t.track.trackSeconds[2] = 86400 + 120;
    t.discs = {{5, 0.40, 0}, {5, 0.42, 0}, {5, 0.44, 0}};
    const double date = EncodeDate(2027, 12, 31);
    EXPECT_EQ(MoonScrubText(t, date, 86400 - 60), "2027/12/31 23:59:00 41%");
    EXPECT_EQ(MoonScrubText(t, date, 86400 + 61), "2028/01/01 0:01:01 43%");
    EXPECT_EQ(MoonScrubText(t, date, -30), "2027/12/30 23:59:30 40%");  // before the track: its first step's
    EXPECT_EQ(MoonTrackLabel(86400 + 61), "00:01:01");
    EXPECT_EQ(MoonTrackLabel(-60), "23:59:00");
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
    const PreciseMoonTrack t = ComputePreciseMoonTrack({fields.Projection(), 1017, 354, EncodeDate(2101, 4, 20)}, aim);
    EXPECT_EQ(t.track.trackCount, 0);
    EXPECT_EQ(PrepareMoonAlignmentSearch(aim, EncodeDate(2100, 6, 1)).found.status, PreciseSearchStatus::outsideYears);
    EXPECT_EQ(MoonOutOfViewMessage(EncodeDate(2027, 10, 15)), "2027/10/15には描画範囲内に月は来ません");
    EXPECT_EQ(*MoonAlignmentMessage(AlignmentStatus::noDayFound), "2年以内にパール富士の見える日はありません");
    EXPECT_EQ(*MoonAlignmentMessage(AlignmentStatus::tooClose), *AlignmentMessage(AlignmentStatus::tooClose));
}

}  // namespace
}  // namespace tovenka
