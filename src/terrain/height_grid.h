#pragma once
// The terrain height grid around the summit and its shade colours.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tovenka {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Where a grid's nodes lie (WGS84 degrees): node (originRow, originColumn) at the origin,
// rowsPerDegree nodes to a degree of latitude southward and columnsPerDegree to a degree of
// longitude eastward. The positions are worked out by division by the counts, as the grid was
// sampled, so that they come out to the same bits wherever they are needed.
struct GridGeoreference {
    double originLatitude = 0.0;
    double originLongitude = 0.0;
    std::int32_t originRow = 0;
    std::int32_t originColumn = 0;
    double rowsPerDegree = 1.0;
    double columnsPerDegree = 1.0;

    double NodeLatitude(std::int32_t i) const { return originLatitude + (originRow - i) / rowsPerDegree; }
    double NodeLongitude(std::int32_t j) const { return originLongitude + (j - originColumn) / columnsPerDegree; }
    // The fractional row and column of a position.
    double RowAt(double latitude) const { return originRow - (latitude - originLatitude) * rowsPerDegree; }
    double ColumnAt(double longitude) const { return (longitude - originLongitude) * columnsPerDegree + originColumn; }
};

// The summit grid's georeference for a grid of `rows` x `columns`: the summit position (the
// float32 constants) at node (Trunc(rows / 2 - 3), Trunc(columns / 2 - 1)), which is (105, 87)
// for the shipped grid, 2400 rows and 1600 columns to a degree.
GridGeoreference SummitGridGeoreference(std::int32_t rows, std::int32_t columns);

// Heights in metres on a regular grid; indices are 1-based (row 1 north, column 1 west),
// index 0 of either dimension holds nothing. The georeference places the nodes.
struct HeightGrid {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    GridGeoreference georeference;
    float referenceLatitudeMinutes = 0.0f;   // header's reference point, Tokyo datum; kept, unused
    float referenceLongitudeMinutes = 0.0f;
    std::int32_t storedHeights = 0;          // how many heights the data held
    std::vector<std::int32_t> heights;       // (rows + 1) x (columns + 1)
    std::vector<Rgb> shades;                 // (rows + 1) x (columns + 1)

    bool empty() const { return rows <= 0 || columns <= 0; }
    std::int32_t height(int i, int j) const { return heights[Index(i, j)]; }
    const Rgb& shade(int i, int j) const { return shades[Index(i, j)]; }
    std::size_t Index(int i, int j) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(columns + 1) + static_cast<std::size_t>(j);
    }
};

// Reads the grid from its bytes (little-endian): float32 reference latitude and longitude in
// arc-minutes, int16 rows and columns, then int16 heights row by row. Reading stops at the end
// of the data; nodes beyond it stay 0. The nodes lie where SummitGridGeoreference puts them.
// Data shorter than the 12-byte header, or with rows or
// columns below 1, gives an empty grid.
HeightGrid LoadHeightGrid(std::span<const std::uint8_t> bytes);

// Fills the shades from the heights: each cell is lighter the more the land drops toward its
// southern neighbour. The last row and column get none (they stay black and are never drawn).
void ShadeHeightGrid(HeightGrid& grid);

// The grid compiled into the program, loaded and shaded.
HeightGrid LoadEmbeddedHeightGrid();
std::span<const std::uint8_t> EmbeddedHeightGridBytes();

}  // namespace tovenka
