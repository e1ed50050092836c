#include "terrain/height_source.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/constants.h"

namespace tovenka {
namespace {

// The summit grid carries its own place: its centre node on the summit position, 2400 rows and
// 1600 columns to a degree.
TEST(SummitGridSource, NodesLieWhereTheGridPlacesThem) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    EXPECT_EQ(grid.georeference.originRow, 105);
    EXPECT_EQ(grid.georeference.originColumn, 87);
    EXPECT_EQ(grid.georeference.NodeLatitude(105), static_cast<double>(summitLatitude));
    EXPECT_EQ(grid.georeference.NodeLongitude(87), static_cast<double>(summitLongitude));
    const auto source = MakeSummitGridSource(grid);
    const GeoBox box = source->Extent();
    EXPECT_DOUBLE_EQ(box.north, summitLatitude + 104 / 2400.0);
    EXPECT_DOUBLE_EQ(box.west, summitLongitude - 86 / 1600.0);
    EXPECT_NEAR(source->NodeSpacing(), 46.3, 0.1);
    // At a node the node's height; the highest node at row 110, column 81.
    EXPECT_NEAR(*source->HeightAt(grid.georeference.NodeLatitude(110), grid.georeference.NodeLongitude(81)), 3752.0, 1e-6);
    // The corner node the data lacks has no height, so its cell answers nothing.
    EXPECT_FALSE(source->HeightAt(box.south, box.east).has_value());
    EXPECT_FALSE(source->HeightAt(box.north + 0.001, box.west).has_value());
}

// A 3 x 3 raster: bilinear between nodes, nothing outside or next to a node without a height,
// and the nodes inside a box.
TEST(RasterHeightSource, BilinearInsideNothingOutside) {
    GeoRaster raster;
    raster.place = {35.0, 138.0, 0, 0, 10.0, 10.0};  // node (0, 0) at 35 N 138 E, 0.1 degree apart
    raster.rows = 3;
    raster.columns = 3;
    raster.heights = {100, 200, 300,  //
                      400, 500, std::numeric_limits<float>::quiet_NaN(),  //
                      700, 800, 900};
    const RasterHeightSource source(raster);
    struct Case {
        double latitude, longitude;
        std::optional<double> height;
    };
    const Case cases[] = {
        {35.0, 138.0, 100},          // a node
        {35.0, 138.05, 150},         // between two nodes of a row
        {34.95, 138.05, 300},        // the middle of a cell: the mean of its four nodes
        {34.8, 138.0, 700},          // the south-west corner
        {34.95, 138.15, std::nullopt},  // a cell with a node without height
        {35.01, 138.0, std::nullopt},   // north of the raster
        {34.9, 137.99, std::nullopt},   // west of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        const auto h = source.HeightAt(c.latitude, c.longitude);
        ASSERT_EQ(h.has_value(), c.height.has_value());
        if (h) {
            EXPECT_NEAR(*h, *c.height, 1e-9);
        }
    }
    const auto nodes = source.NodesInBox({34.85, 138.05, 35.0, 138.25});
    ASSERT_EQ(nodes.size(), 3u);  // (0, 1), (0, 2) and (1, 1); (1, 2) has no height
    EXPECT_EQ(nodes[0].height, 200);
    EXPECT_EQ(nodes[2].height, 500);
}

}  // namespace
}  // namespace tovenka
