#include "alignment/body_track.h"

#include <gtest/gtest.h>

#include "alignment/time_scrub.h"
#include "alignment/viewpoint_alignment.h"
#include "base/date_value.h"
#include "terrain/height_grid.h"
#include "terrain/view_directions.h"
#include "terrain/view_fields.h"

namespace tovenka {
namespace {

// The window's view: 1017 pixels wide, 588 - 234 high.
constexpr std::int32_t viewWidth = 1017, viewHeight = 354;

ViewFields FieldsFor(const GeoPoint& viewpoint) {
    return ComputeViewFields(ComputeViewDirections(LoadEmbeddedHeightGrid(), viewpoint), viewWidth, viewHeight);
}

Track TrackFor(const GeoPoint& viewpoint, double date, double semidiameter = 0.2667) {
    const ViewFields fields = FieldsFor(viewpoint);
    SunriseState state;
    return ComputeSunTrack({fields.Projection(), viewWidth, viewHeight, date}, viewpoint, semidiameter, state);
}

TEST(Track, SunriseOverTheSummitFromTanukiLake) {
    // 2013/04/21, the day the search finds, with the crossing in the minute before 6:05.
    const GeoPoint tanuki{35.345873f, 138.558366f, 669};
    const ViewFields fields = FieldsFor(tanuki);
    const Track track = TrackFor(tanuki, EncodeDate(2013, 4, 21));
    EXPECT_EQ(track.riseMode, 1);
    EXPECT_EQ(track.trackInView, 1);
    EXPECT_FALSE(track.cutAtCapacity);
    // Starts at the whole minute of sunrise and climbs in two-minute steps until 10 px above the top.
    EXPECT_EQ(track.trackSeconds[0], static_cast<std::int32_t>(track.eventTime * 1440) * 60);
    for (int i = 1; i < track.trackCount; ++i) {
        EXPECT_EQ(track.trackSeconds[i] - track.trackSeconds[i - 1], 120);
        EXPECT_LT(track.trackY[i], track.trackY[i - 1]);
        EXPECT_GT(track.trackX[i], track.trackX[i - 1]);  // rising toward the south-east
    }
    EXPECT_LE(track.trackY[track.trackCount - 1], -10);
    EXPECT_GT(track.trackY[track.trackCount - 2], -10);
    // Around 6:05 the sun's centre passes the summit's height close to the summit's column.
    const ViewProjection projection = fields.Projection();
    const PixelPoint summit = projection.Project(fields.summitAzimuth, fields.summitAltitude);
    int below = -1;
    for (int i = 0; i + 1 < track.trackCount; ++i) {
        if (track.trackY[i] >= summit.y && track.trackY[i + 1] < summit.y) below = i;
    }
    ASSERT_GE(below, 0);
    EXPECT_GE(track.trackSeconds[below], 6 * 3600 + 3 * 60);
    EXPECT_LE(track.trackSeconds[below], 6 * 3600 + 5 * 60);
    EXPECT_NEAR(track.trackX[below], summit.x, 2 * track.radiusPixels);
    // The connecting line ends at the first position above y = 2.
    EXPECT_LT(track.trackY[track.lineEnd], 2);
    EXPECT_GE(track.trackY[track.lineEnd - 1], 2);
    EXPECT_EQ(TrackEventLine(track).rfind("日の出時刻： ", 0), 0u);
    EXPECT_EQ(TrackDateLine(EncodeDate(2013, 4, 21)), "年月日： 2013/04/21");
}

TEST(Track, SunsetSideRunsBackwardFromTheSunsetMinute) {
    const GeoPoint kugenuma{35.315790f, 139.465682f, 4};
    const Track track = TrackFor(kugenuma, EncodeDate(2013, 9, 9));
    EXPECT_EQ(track.riseMode, 0);
    EXPECT_EQ(track.trackInView, 1);
    EXPECT_EQ(track.trackSeconds[0], static_cast<std::int32_t>(track.eventTime * 1440) * 60);
    EXPECT_EQ(track.trackSeconds[1] - track.trackSeconds[0], -120);
    EXPECT_LT(track.trackX[1], track.trackX[0]);  // earlier: further left, higher
    EXPECT_LT(track.trackY[1], track.trackY[0]);
    EXPECT_EQ(TrackEventLine(track).rfind("日の入時刻： ", 0), 0u);
}

// A projection made up for the cases below: summit azimuth, centre altitude, scale.
Track SyntheticTrack(float summitAzimuth, float centreAltitude, float pixelsPerDegree, double semidiameter) {
    const ViewProjection projection{summitAzimuth, centreAltitude, pixelsPerDegree, viewWidth / 2, viewHeight / 2};
    SunriseState state;
    return ComputeSunTrack({projection, viewWidth, viewHeight, EncodeDate(2013, 4, 21)}, {35.3f, 138.5f, 0}, semidiameter,
                           state);
}

TEST(Track, SidesSizesCapacityAndMisses) {
    EXPECT_EQ(SyntheticTrack(180.0f, 3, 20, 0.2667).riseMode, 1);  // exactly 180: the sunrise side
    EXPECT_EQ(SyntheticTrack(180.01f, 3, 20, 0.2667).riseMode, 0);

    const Track sized = SyntheticTrack(90, 3, 21, 0.2667);  // 5.6007 px
    EXPECT_EQ(sized.radiusPixels, 5);
    EXPECT_EQ(sized.diameterPixels, 11);  // trunc of the doubled product, not twice the radius

    // The view's top far above the sun's highest altitude: the track fills its 151 positions and
    // stops there, never reaching y = -10, and no position is inside the view.
    const Track full = SyntheticTrack(90, 89, 20, 0.2667);
    EXPECT_EQ(full.trackCount, trackCapacity);
    EXPECT_TRUE(full.cutAtCapacity);
    EXPECT_EQ(full.trackInView, 0);
    EXPECT_EQ(full.lineEnd, trackCapacity - 1);
    EXPECT_EQ(TrackOutOfViewMessage(Body::sun, EncodeDate(2013, 4, 21)), "2013/04/21には描画範囲内に太陽は来ません");
}

TEST(Track, LabelsHaveTwoDigits) {
    EXPECT_EQ(TrackLabel(6 * 3600 + 4 * 60), "06:04");
    EXPECT_EQ(TrackLabel(16 * 3600 + 36 * 60), "16:36");
    EXPECT_EQ(TrackLabel(0), "00:00");
}

// A three-step track: x, y, seconds per step.
Track TrackThrough(int riseMode, std::vector<std::array<int, 3>> steps, int radius = 6) {
    Track t;
    t.riseMode = riseMode;
    t.radiusPixels = radius;
    t.trackCount = static_cast<int>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        t.trackX[i] = steps[i][0];
        t.trackY[i] = steps[i][1];
        t.trackSeconds[i] = steps[i][2];
    }
    return t;
}

TEST(TimeScrub, SegmentPointAndTime) {
    const double day = EncodeDate(2013, 4, 21);
    const Track rising = TrackThrough(1, {{100, 200, 21600}, {110, 190, 21720}, {120, 180, 21840}});
    const Track setting = TrackThrough(0, {{120, 180, 61200}, {110, 190, 61080}, {100, -5, 60960}, {90, 20, 60840}});
    const Track looping = TrackThrough(1, {{100, 200, 21600}, {120, 190, 21720}, {110, 180, 21840}, {130, 170, 21960}});
    struct Case {
        const char* what;
        const Track* track;
        int x;
        int segment, y;  // segment -1: nothing under the mouse
        const char* text;
    };
    const std::vector<Case> cases = {
        {"at a step: its own time", &rising, 100, 0, 200, "2013/04/21  6:00:00"},
        {"between steps, truncated", &rising, 103, 0, 197, "2013/04/21  6:00:36"},
        {"rising: a step's x starts its segment", &rising, 110, 1, 190, "2013/04/21  6:02:00"},
        {"rising: the last x matches nothing", &rising, 120, -1, 0, ""},
        {"rising: left of the track", &rising, 99, -1, 0, ""},
        {"setting: a step's x ends its segment", &setting, 110, 0, 190, "2013/04/21  16:58:00"},
        {"setting: the segment ending above the top", &setting, 105, 1, 92, "2013/04/21  16:57:00"},
        {"setting: a segment starting above the top never matches", &setting, 95, -1, 0, ""},
        {"overlapping segments: the highest wins", &looping, 115, 2, 177, "2013/04/21  6:04:30"},
    };
    for (const Case& c : cases) {
        const auto p = ScrubTrack(*c.track, true, viewHeight, day, c.x, 50);
        if (c.segment < 0) {
            EXPECT_FALSE(p) << c.what;
            continue;
        }
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->segment, c.segment) << c.what;
        EXPECT_EQ(p->x, c.x) << c.what;
        EXPECT_EQ(p->y, c.y) << c.what;
        EXPECT_EQ(p->text, c.text) << c.what;
    }
}

TEST(TimeScrub, InactiveWithoutTrackOrBelowTheView) {
    const double day = EncodeDate(2013, 4, 21);
    const Track rising = TrackThrough(1, {{100, 200, 21600}, {110, 190, 21720}});
    EXPECT_FALSE(ScrubTrack(rising, false, viewHeight, day, 105, 50));
    EXPECT_FALSE(ScrubTrack(rising, true, viewHeight, day, 105, viewHeight));
    const auto p = ScrubTrack(rising, true, viewHeight, day, 105, viewHeight - 1);
    ASSERT_TRUE(p);
    // The read-out box right of the disc, the ring around the sun.
    EXPECT_EQ(p->labelLeft, 105 + 6 + 6);
    EXPECT_EQ(p->labelTop, 195 - 6);
    EXPECT_EQ(p->ringLeft, 105 - 6 - 1);
    EXPECT_EQ(p->ringTop, 195 - 6 - 1);
}

}  // namespace
}  // namespace tovenka
