/*
 * Checks reading a binary height grid and shading it. The bytes built here are a 12-byte header,
 * holding two little-endian floats for the reference latitude and longitude in minutes and two
 * 16-bit counts of rows and columns, then 16-bit heights row by row. Nodes past the stored heights
 * read 0, extra heights are ignored, and an unusable header gives an empty grid. Shading depends
 * on how a node's height compares with its southern neighbour and is clipped to 0..255.
 */
#include "terrain/height_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovenka {
namespace {

// A grid file's bytes: header, then the given heights.
std::vector<std::uint8_t> GridBytes(std::int16_t rows, std::int16_t columns, const std::vector<std::int16_t>& heights) {
    std::vector<std::uint8_t> bytes = {0x66, 0x66, 0x66, 0x44, 0x66, 0x80, 0x8c, 0x44};  // 921.6, 1124.0
    // Writes a 16-bit value low byte first, the order the loader reads.
    const auto put = [&bytes](std::int16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xff));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    };
    put(rows);
    put(columns);
    for (const std::int16_t v : heights) put(v);
    return bytes;
}

TEST(HeightGrid, EmbeddedGridFacts) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    EXPECT_EQ(EmbeddedHeightGridBytes().size(), 76042u);
    ASSERT_EQ(grid.rows, 216);
    ASSERT_EQ(grid.columns, 176);
    // 216 x 176 is 38016, so one node is missing: the last, which height(216, 176) shows reads 0.
    EXPECT_EQ(grid.storedHeights, 38015);
    EXPECT_FLOAT_EQ(grid.referenceLatitudeMinutes, 921.575f);
    EXPECT_FLOAT_EQ(grid.referenceLongitudeMinutes, 1124.025f);
    EXPECT_EQ(grid.height(110, 81), 3752);
    EXPECT_EQ(grid.height(216, 1), 1117);
    EXPECT_EQ(grid.height(216, 176), 0);  // not stored, never read
    int highest = 0, lowest = 99999;
    for (int i = 1; i <= grid.rows; ++i) {
        for (int j = 1; j <= grid.columns; ++j) {
            // The unstored last node reads 0 and would pull the lowest height down, so it is
            // skipped.
            if (i == grid.rows && j == grid.columns) continue;
            highest = std::max(highest, grid.height(i, j));
            lowest = std::min(lowest, grid.height(i, j));
        }
    }
    EXPECT_EQ(highest, 3752);
    EXPECT_EQ(lowest, 1117);
}

TEST(HeightGrid, ReadsRowByRowAndStopsAtTheEndOfTheData) {
    // 2 x 3 with the last node missing, as in the shipped data; an exact-size buffer lets the
    // sanitizer build catch any read past its end.
    const auto bytes = GridBytes(2, 3, {11, 12, 13, 21, -22});
    const HeightGrid grid = LoadHeightGrid(bytes);
    ASSERT_EQ(grid.rows, 2);
    ASSERT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.storedHeights, 5);
    EXPECT_EQ(grid.height(1, 1), 11);
    EXPECT_EQ(grid.height(1, 3), 13);
    EXPECT_EQ(grid.height(2, 1), 21);
    EXPECT_EQ(grid.height(2, 2), -22);
    // Node (2, 3) would be the sixth height, past the five stored, so it reads 0.
    EXPECT_EQ(grid.height(2, 3), 0);
    // Extra bytes beyond rows x columns are ignored.
    EXPECT_EQ(LoadHeightGrid(GridBytes(1, 2, {5, 6, 7, 8})).storedHeights, 2);
}

TEST(HeightGrid, UnusableDataGivesAnEmptyGrid) {
    // Each case fails in its own way: no bytes at all, a header cut short, zero rows, and a
    // negative column count.
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        std::vector<std::uint8_t>(11, 0),  // shorter than the header
        GridBytes(0, 176, {}),
        GridBytes(216, -1, {}),
    };
    for (const auto& bytes : cases) {
        const HeightGrid grid = LoadHeightGrid(bytes);
        EXPECT_TRUE(grid.empty());
        EXPECT_EQ(grid.rows, 0);
        EXPECT_EQ(grid.columns, 0);
    }
}

TEST(ShadeHeightGrid, SouthFacingSlopesAreLighter) {
    // Each metre the southern neighbour lies below the northern one adds 2 to every channel of the
    // flat shade: 30 m lower gives 100 + 60 = 160 red, and 50 m higher takes 100 off, leaving
    // green 130 - 100 = 30.
    const struct {
        std::int16_t north, south;
        Rgb shade;
    } cases[] = {
        {1000, 1000, {100, 130, 160}},  // flat
        {1030, 1000, {160, 190, 220}},  // southern neighbour 30 m lower
        {1000, 1050, {0, 30, 60}},      // 50 m higher
        {1100, 1000, {255, 255, 255}},  // clipped at 255
        {1000, 1100, {0, 0, 0}},        // clipped at 0
    };
    for (const auto& c : cases) {
        // Both nodes of a row share one height, so only the north-south difference between row 1
        // and row 2 matters.
        HeightGrid grid = LoadHeightGrid(GridBytes(2, 2, {c.north, c.north, c.south, c.south}));
        ShadeHeightGrid(grid);
        EXPECT_EQ(grid.shade(1, 1), c.shade) << c.north << " over " << c.south;
        EXPECT_EQ(grid.shade(2, 1), Rgb{});  // last row and column stay black
        EXPECT_EQ(grid.shade(1, 2), Rgb{});
    }
}

TEST(ShadeHeightGrid, BlueIsTheLargestChannelEverywhere) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    // The last row and column are left out, since they stay black.
    for (int i = 1; i < grid.rows; ++i) {
        for (int j = 1; j < grid.columns; ++j) {
            const Rgb& s = grid.shade(i, j);
            EXPECT_GE(s.blue, s.green);
            EXPECT_GE(s.green, s.red);
        }
    }
}

}  // namespace
}  // namespace tovenka
