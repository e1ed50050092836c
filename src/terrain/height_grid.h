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

// Heights in metres on a regular grid; indices are 1-based (row 1 north, column 1 west),
// index 0 of either dimension holds nothing. Node (i, j) lies at latitude
// summitLatitude + (105 - i) / 2400 and longitude summitLongitude + (j - 87) / 1600.
struct HeightGrid {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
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
// of the data; nodes beyond it stay 0. Data shorter than the 12-byte header, or with rows or
// columns below 1, gives an empty grid.
HeightGrid LoadHeightGrid(std::span<const std::uint8_t> bytes);

// Fills the shades from the heights: each cell is lighter the more the land drops toward its
// southern neighbour. The last row and column get none (they stay black and are never drawn).
void ShadeHeightGrid(HeightGrid& grid);

// The grid compiled into the program, loaded and shaded.
HeightGrid LoadEmbeddedHeightGrid();
std::span<const std::uint8_t> EmbeddedHeightGridBytes();

}  // namespace tovenka
