/*
 * Hands the height grid bytes linked into the program to LoadHeightGrid as a read-only span.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "terrain/height_grid.h"

extern const unsigned char fujihtData[];
extern const std::size_t fujihtDataSize;

namespace tovenka {

std::span<const std::uint8_t> EmbeddedHeightGridBytes() { return {fujihtData, fujihtDataSize}; }

}  // namespace tovenka
