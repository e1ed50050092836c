// この日に使える地点: the registered viewpoints inside the band on a date, with their times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/usable_viewpoints.h"
#include "terrain/height_grid.h"

namespace tovenka {
namespace {

ViewpointLibrary BuiltInLibraryAnd(std::initializer_list<std::string> extra) {
    ViewpointLibrary library;
    for (const std::string_view row : builtInRows) library.libraryLines.push_back(LibraryLine::Built(std::string(row)));
    for (const std::string& row : extra) library.libraryLines.push_back(LibraryLine::Built(row));
    return library;
}

TEST(UsableViewpoints, TheEntriesInsideTheBandWithTheirTimes) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    const ViewpointLibrary library = BuiltInLibraryAnd({"壊れた行,コワレタギョウ,,35.3x,139.4,4,,",
                                                        "海の上,ウミノウエ,,0,0,0,,"});
    InverseSearchInput input;
    input.date = {2027, 4, 3};
    input.body = Body::sun;
    input.side = Side::setting;
    input.target = Target::skyline;
    input.grid = &grid;
    const std::vector<UsableViewpoint> usable = ViewpointsUsableOn(library, input);
    ASSERT_FALSE(usable.empty());
    bool kugenuma = false;
    for (std::size_t i = 0; i < usable.size(); ++i) {
        const UsableViewpoint& u = usable[i];
        EXPECT_TRUE(u.pass.InBand()) << u.name;
        EXPECT_LE(std::fabs(u.pass.across), u.pass.semidiameter) << u.name;
        if (i > 0) {
            EXPECT_GE(u.pass.time, usable[i - 1].pass.time);
        }
        // Lake Tanuki sees the sun rise, the Skytree's days are in February and November, and the
        // rows without a position are passed over.
        EXPECT_TRUE(u.entry == 1 || u.entry == 2 || u.entry == 5) << u.name;
        if (u.name == "鵠沼海岸") {
            kugenuma = true;
            EXPECT_NEAR(u.pass.time, 17 * 3600 + 47 * 60 + 23, 1.0);  // the sun on the skyline at 17:47:23
        }
    }
    EXPECT_TRUE(kugenuma);
    // No entry sees the moon set on the summit that day; the full moon of 2027/10/15 rises on
    // the skyline from Lake Tanuki alone, at 17:40:41.
    input.body = Body::moon;
    EXPECT_TRUE(ViewpointsUsableOn(library, input).empty());
    input.date = {2027, 10, 15};
    input.side = Side::rising;
    const std::vector<UsableViewpoint> moon = ViewpointsUsableOn(library, input);
    ASSERT_EQ(moon.size(), 1u);
    EXPECT_EQ(moon[0].name, "田貫湖キャンプ場");
    EXPECT_NEAR(moon[0].pass.time, 17 * 3600 + 40 * 60 + 41, 1.0);
}

}  // namespace
}  // namespace tovenka
