// The summit's top as seen from around the mountain: its shoulders, its middle and the words for
// its parts, and the viewpoints that have none.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "base/angles.h"
#include "base/constants.h"
#include "terrain/precise_geometry.h"
#include "terrain/skyline.h"
#include "terrain/summit_top.h"

namespace tovenka {
namespace {

struct TopCase {
    const char* where;
    GeodeticPoint viewpoint;
    std::string_view leftWord, rightWord;
};

// Seen facing the mountain, azimuth grows to the right: Kengamine (south-west on the rim) and
// Hakusandake (north-west) name the third they top.
const TopCase topCases[] = {
    {"north, near (5 km)", {35.415, 138.73, 1500}, "左肩", "右肩"},
    {"north (15 km)", {35.50, 138.76, 850}, "左肩", "剣ヶ峰"},
    {"north-east, far (105 km)", {35.710018, 139.810716, 456}, "剣ヶ峰", "白山岳"},
    {"east (67 km)", {35.315790, 139.465682, 4}, "剣ヶ峰", "白山岳"},
    {"south-east (19 km)", {35.3086, 138.9346, 455}, "左肩", "右肩"},
    {"south (23 km)", {35.16, 138.68, 10}, "剣ヶ峰", "右肩"},
    {"west (15 km)", {35.345873, 138.558366, 669}, "左肩", "剣ヶ峰"},
    {"west, far (248 km)", {35.30, 136.00, 1500}, "白山岳", "剣ヶ峰"},
};

TEST(SummitTop, ShouldersAndMiddleFromAroundTheMountain) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    for (const TopCase& c : topCases) {
        const auto [sky, top] = ComputeSkylineTop(grid, c.viewpoint);
        ASSERT_TRUE(top.ok()) << c.where;
        const double metres = degToRad * top.distance;  // sideways at the top, per degree
        const double level = sky.highest.apparentElevation - topShoulderDrop / metres;
        // The shoulders stand on either side of the highest point, at the level 100 m below it,
        // and the skyline between them stays above that level.
        EXPECT_LT(WrapDegreesAnyTurns(top.left - sky.highest.azimuth), 0) << c.where;
        EXPECT_GT(WrapDegreesAnyTurns(top.right - sky.highest.azimuth), 0) << c.where;
        EXPECT_NEAR(*sky.ElevationAt(top.left), level, 1e-9) << c.where;
        EXPECT_NEAR(*sky.ElevationAt(top.right), level, 1e-9) << c.where;
        for (double a = skylineStep; a < 2 * top.halfWidth - skylineStep; a += skylineStep) {
            ASSERT_GT(*sky.ElevationAt(top.left + a), level) << c.where << " " << a;
        }
        // The middle lies midway, on the skyline.
        EXPECT_NEAR(WrapDegreesAnyTurns(top.middle - top.left), top.halfWidth, 1e-9) << c.where;
        EXPECT_NEAR(WrapDegreesAnyTurns(top.right - top.middle), top.halfWidth, 1e-9) << c.where;
        EXPECT_NEAR(top.middleElevation, *sky.ElevationAt(top.middle), 1e-12) << c.where;
        // The crater, some 800 m across, and the flanks' first hundred metres; its middle within
        // 100 m of the summit point (the crater's centre), where the skyline's highest point lies
        // up to 340 m aside.
        EXPECT_GT(2 * top.halfWidth * metres, 700) << c.where;
        EXPECT_LT(2 * top.halfWidth * metres, 1200) << c.where;
        const PreciseDirection summit = ComputePreciseDirection(c.viewpoint, preciseSummitPoint);
        EXPECT_LT(std::fabs(WrapDegreesAnyTurns(top.middle - summit.azimuth)) * metres, 100) << c.where;
        EXPECT_EQ(top.leftWord, c.leftWord) << c.where;
        EXPECT_EQ(top.rightWord, c.rightWord) << c.where;
    }
}

// The thirds of the top and their words, beyond the shoulders too.
TEST(SummitTop, PartsAreTheThirds) {
    const GeodeticPoint tanuki{35.345873, 138.558366, 669};
    const SummitTop top = ComputeSkylineTop(LoadEmbeddedHeightGrid(), tanuki).top;
    ASSERT_TRUE(top.ok());
    const double third = top.halfWidth / 3;
    const struct {
        double fromMiddle;  // in thirds of the half-width
        std::string_view word;
    } parts[] = {{-4.0, "左肩"}, {-1.01, "左肩"}, {-0.99, "中央"}, {0.0, "中央"}, {0.99, "中央"}, {1.01, "剣ヶ峰"}, {4.0, "剣ヶ峰"}};
    for (const auto& p : parts) {
        EXPECT_EQ(TopPartWord(top, PartOfTop(top, top.middle + p.fromMiddle * third)), p.word) << p.fromMiddle;
    }
}

// A grid of one flat-topped block, 1 km across: from 700 m off its west side its top spans far
// more than 30 degrees. A viewpoint on the grid has no skyline and so no top.
TEST(SummitTop, TooWideAndOnTheGrid) {
    HeightGrid block;
    block.rows = block.columns = 21;
    block.georeference = SummitGridGeoreference(21, 21);
    block.storedHeights = 21 * 21;
    block.heights.assign(22 * 22, 0);
    for (int i = 2; i < 21; ++i) {
        for (int j = 2; j < 21; ++j) block.heights[block.Index(i, j)] = 3000;
    }
    // Node (i, j) lies (7 - i) / 2400 degrees north and (j - 9) / 1600 east of the summit position.
    const GeodeticPoint west{summitLatitude - 4.0 / 2400, summitLongitude - 8.0 / 1600 - 0.008, 0};
    const SkylineTop seen = ComputeSkylineTop(block, west);
    ASSERT_TRUE(seen.skyline.ok());
    EXPECT_EQ(seen.top.status, SummitTopStatus::tooWide);

    EXPECT_EQ(ComputeSkylineTop(LoadEmbeddedHeightGrid(), {35.35, 138.75, 2000}).top.status, SummitTopStatus::noSkyline);
}

}  // namespace
}  // namespace tovenka
