// The side panel's decisions: accepting a click, the alignment labels, the confirming checks.
#include <gtest/gtest.h>

#include <array>

#include "base/constants.h"
#include "base/date_value.h"
#include "web/picked_point.h"

namespace tovenka {
namespace {

TEST(DecidePick, Table) {
    using S = PickStatus;
    // Each case gives the clicked texts, the last accepted texts, and the expected status, cut
    // texts and numbers.
    struct Case {
        const char *lat, *lng, *lastLat, *lastLng;
        S status;
        const char *latText, *lngText;
        float latitude, longitude;
    };
    // The second case turns out Empty because one text is blank, though the latitude text is still
    // returned. In the cut case, "35.36276626586914" keeps its first 10 characters, "35.3627662",
    // and the longitude keeps 11, "138.7307891". The cut texts are what gets compared with the
    // last accepted ones. On NotNumbers the side that parses keeps its value and the other is 0,
    // and "1,5" is refused because of its comma.
    const Case cases[] = {
        {"", "", "", "", S::Empty, "", "", 0, 0},
        {"35.1", "", "", "", S::Empty, "35.1", "", 0, 0},
        {"35.5", "138.5", "", "", S::LookUp, "35.5", "138.5", 35.5f, 138.5f},
        // Cut to 10 and 11 characters before anything else.
        {"35.36276626586914", "138.73078918457031", "", "", S::LookUp, "35.3627662", "138.7307891", 35.3627662f,
         138.7307891f},
        // The same spot again (after cutting) does nothing.
        {"35.36276626586914", "138.73078918457031", "35.3627662", "138.7307891", S::Unchanged, "35.3627662",
         "138.7307891", 0, 0},
        {"35.3627662", "138.7307892", "35.3627662", "138.7307891", S::LookUp, "35.3627662", "138.7307892",
         35.3627662f, 138.7307892f},
        {"abc", "138.5", "", "", S::NotNumbers, "abc", "138.5", 0, 138.5f},
        {"35.5", "1,5", "", "", S::NotNumbers, "35.5", "1,5", 35.5f, 0},
    };
    for (const Case& c : cases) {
        const PickDecision d = DecidePick(c.lat, c.lng, c.lastLat, c.lastLng);
        EXPECT_EQ(d.status, c.status) << c.lat << " " << c.lng;
        EXPECT_EQ(d.latitudeText, c.latText);
        EXPECT_EQ(d.longitudeText, c.lngText);
        // Numbers are checked only for statuses that carry them; Empty and Unchanged leave them
        // unchecked.
        if (c.status == S::LookUp || c.status == S::NotNumbers) {
            EXPECT_EQ(d.latitude, c.latitude);
            EXPECT_EQ(d.longitude, c.longitude);
        }
    }
}

TEST(AlignmentLabels, ByCount) {
    const std::array<double, 2> dates = {EncodeDate(2025, 1, 14), EncodeDate(2025, 11, 28)};
    const std::array<double, 2> times = {EncodeTime(16, 31, 0), EncodeTime(6, 5, 0)};

    // A count of 0 shows only the first label, holding the message that the point cannot be seen
    // from here.
    const PickedPointLabels none = AlignmentLabels(0, dates, times);
    EXPECT_EQ(none.label30, "ここからは見えません");
    EXPECT_TRUE(none.showLabel30);
    EXPECT_FALSE(none.showLabel31);
    EXPECT_FALSE(none.showLabel32);

    const PickedPointLabels one = AlignmentLabels(1, dates, times);
    EXPECT_EQ(one.label30, "2025/01/14 16:31:00");
    EXPECT_TRUE(one.showLabel30 && one.showLabel31);
    EXPECT_FALSE(one.showLabel32);

    const PickedPointLabels two = AlignmentLabels(2, dates, times);
    EXPECT_EQ(two.label30, "2025/01/14 16:31:00");
    // The hour is not zero-padded, giving "6:05:00", while minutes and seconds are, as in
    // "16:31:00".
    EXPECT_EQ(two.label32, "2025/11/28 6:05:00");
    EXPECT_TRUE(two.showLabel30 && two.showLabel31 && two.showLabel32);
}

TEST(ReadConfirmedPoint, EmptyTextsAndNumbers) {
    // Empty texts are not an error. The point falls back to the summit latitude, one degree east
    // of the summit, and elevation 0.
    const std::optional<ConfirmedPoint> empty = ReadConfirmedPoint("", "", "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->latitude, static_cast<double>(summitLatitude));
    EXPECT_EQ(empty->longitude, static_cast<double>(summitLongitude) + 1.0);
    EXPECT_EQ(empty->elevation, 0.0);

    const std::optional<ConfirmedPoint> typed = ReadConfirmedPoint("35.5", "138.5", "12.5");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->latitude, 35.5);
    EXPECT_EQ(typed->longitude, 138.5);
    EXPECT_EQ(typed->elevation, 12.5);

    // A non-numeric elevation, or a latitude with a trailing character, rejects the whole point.
    EXPECT_FALSE(ReadConfirmedPoint("35.5", "138.5", "高い"));
    EXPECT_FALSE(ReadConfirmedPoint("35.5x", "138.5", "0"));

    // The main window's boxes stand for other values when empty.
    const std::optional<ConfirmedPoint> boxes = ReadConfirmedPoint("", "", "", viewpointBoxFallbacks);
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->latitude, static_cast<double>(summitLatitude));
    EXPECT_EQ(boxes->longitude, static_cast<double>(summitLongitude) + 0.5);
    EXPECT_EQ(boxes->elevation, 50.0);
}

TEST(CheckConfirmedDistance, FarAsksNearRefuses) {
    using C = DistanceCheck;
    struct Case {
        ConfirmedPoint point;
        C check;
        const char* message;
    };
    // Along the summit's meridian one degree of latitude is 111.12 km (1.852 km per minute).
    const double lat = summitLatitude;
    const double lon = summitLongitude;
    // At 111.12 km per degree, +2.25 gives 250 km, +0.045 gives 5 km, and ±0.0899 or 0.0901 give
    // 9.99 or 10.01 km. Likewise +1.7998 and +1.8002 give 199.98 and 200.02 km. So below 10 km is
    // too near and above 200 km asks, with the distance shown rounded to whole km. A height of
    // 3776 at the summit itself still reads 0 km.
    const Case cases[] = {
        {{lat + 2.25, lon, 0}, C::AskFar, "距離が250kmと遠距離です。表示しますか？"},
        {{lat + 0.045, lon, 0}, C::TooNear, "距離が5kmと富士山に近すぎます。\r\n麓から遠い地点に変更してください。"},
        {{lat, lon, 3776}, C::TooNear, "距離が0kmと富士山に近すぎます。\r\n麓から遠い地点に変更してください。"},
        {{lat + 1.0, lon, 0}, C::Proceed, ""},
        {{lat - 0.0901, lon, 0}, C::Proceed, ""},   // just over 10 km
        {{lat - 0.0899, lon, 0}, C::TooNear, "距離が10kmと富士山に近すぎます。\r\n麓から遠い地点に変更してください。"},
        {{lat + 1.7998, lon, 0}, C::Proceed, ""},   // just under 200 km
        {{lat + 1.8002, lon, 0}, C::AskFar, "距離が200kmと遠距離です。表示しますか？"},
    };
    for (const Case& c : cases) {
        const DistanceDecision d = CheckConfirmedDistance(c.point);
        // The computed distance is printed on failure to show how far a case missed its threshold.
        EXPECT_EQ(d.check, c.check) << c.point.latitude << " " << d.distance;
        EXPECT_EQ(d.message, c.message) << c.point.latitude;
    }
    // The main window's boxes only ask about a far point: a near one is drawn.
    EXPECT_EQ(CheckConfirmedDistance({lat + 0.045, lon, 0}, false).check, C::Proceed);
    EXPECT_EQ(CheckConfirmedDistance({lat + 2.25, lon, 0}, false).check, C::AskFar);
}

}  // namespace
}  // namespace tovenka
