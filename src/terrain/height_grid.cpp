/*
 * Turns a byte block into a HeightGrid and colours it. LoadHeightGrid reads the little-endian
 * header and heights into 1-based arrays sized (rows + 1) x (columns + 1), attaches the summit
 * georeference and records how many heights were present. ShadeHeightGrid then works out shades
 * from differences between those heights, so it must run after loading. LoadEmbeddedHeightGrid
 * chains the two over the embedded bytes.
 */
#include "terrain/height_grid.h"

#include <algorithm>
#include <cstring>

#include "base/constants.h"

namespace tovenka {
namespace {

// Assembles the two bytes low byte first, then reinterprets the 16 bits as signed, so the bytes
// 0x00 0x80 give -32768.
std::int16_t ReadInt16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

float ReadFloat32(const std::uint8_t* p) {
    const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    float value;
    // Copying the assembled bits with memcpy reinterprets them as a float without breaking
    // aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr std::size_t headerSize = 12;

}  // namespace

GridGeoreference SummitGridGeoreference(std::int32_t rows, std::int32_t columns) {
    GridGeoreference g;
    g.originLatitude = static_cast<double>(summitLatitude);
    g.originLongitude = static_cast<double>(summitLongitude);
    // Halves are truncated after the subtraction: 10 rows give 5 - 3 = 2, and 7 rows give 3.5 - 3
    // = 0.5, which becomes 0.
    g.originRow = static_cast<std::int32_t>(rows / 2.0 - 3);
    g.originColumn = static_cast<std::int32_t>(columns / 2.0 - 1);
    g.rowsPerDegree = 2400.0;
    g.columnsPerDegree = 1600.0;
    return g;
}

HeightGrid LoadHeightGrid(std::span<const std::uint8_t> bytes) {
    HeightGrid grid;
    // A short buffer or a non-positive size returns the default grid, whose rows and columns stay
    // 0, so empty() is true.
    if (bytes.size() < headerSize) return grid;
    const std::int16_t rows = ReadInt16(bytes.data() + 8);
    const std::int16_t columns = ReadInt16(bytes.data() + 10);
    if (rows < 1 || columns < 1) return grid;
    grid.referenceLatitudeMinutes = ReadFloat32(bytes.data());
    grid.referenceLongitudeMinutes = ReadFloat32(bytes.data() + 4);
    grid.rows = rows;
    grid.columns = columns;
    grid.georeference = SummitGridGeoreference(rows, columns);
    // The extra row and column hold index 0, which is never filled. A 3 x 4 grid takes 4 x 5 = 20
    // cells.
    const std::size_t cells = static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(columns + 1);
    grid.heights.assign(cells, 0);
    grid.shades.assign(cells, Rgb{});

    // Each height takes two bytes after the header, and an odd trailing byte is dropped by the
    // division. If the data runs short, count stops early and the remaining nodes keep 0.
    const std::size_t available = (bytes.size() - headerSize) / 2;
    const std::size_t wanted = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    const std::size_t count = std::min(available, wanted);
    for (std::size_t k = 0; k < count; ++k) {
        // k runs row by row over the stored heights. With 4 columns, k = 5 maps to row 2, column
        // 2.
        const int i = static_cast<int>(k / static_cast<std::size_t>(columns)) + 1;
        const int j = static_cast<int>(k % static_cast<std::size_t>(columns)) + 1;
        grid.heights[grid.Index(i, j)] = ReadInt16(bytes.data() + headerSize + 2 * k);
    }
    // This count of nodes actually read lets MakeSummitGridSource tell a read zero from a node the
    // data never held.
    grid.storedHeights = static_cast<std::int32_t>(count);
    return grid;
}

void ShadeHeightGrid(HeightGrid& grid) {
    const auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    // The loops stop one short of the last row and column because each cell reads the row below
    // it. On an empty grid they do nothing.
    for (int i = 1; i <= grid.rows - 1; ++i) {
        for (int j = 1; j <= grid.columns - 1; ++j) {
            // The drop toward the neighbour one row south: slopes facing south are lighter.
            const int v = (grid.height(i, j) - grid.height(i + 1, j)) * 2 + 160;
            // A cell 10 m above its southern neighbour gives v = 180 and the colour (120, 150,
            // 180). Every channel is clamped to 0..255.
            grid.shades[grid.Index(i, j)] = Rgb{clamp(v - 60), clamp(v - 30), clamp(v)};
        }
    }
}

HeightGrid LoadEmbeddedHeightGrid() {
    HeightGrid grid = LoadHeightGrid(EmbeddedHeightGridBytes());
    ShadeHeightGrid(grid);
    return grid;
}

}  // namespace tovenka
