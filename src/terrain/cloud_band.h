#pragma once
// Where the cloud band reads the cloud picture: a random horizontal offset per drawing, and
// rows or columns beyond the picture's edge taken from its mirror image, so the band never
// reads outside the picture and shows no seam where it runs past the edge.
#include <cstdint>

namespace tovenka {

// Rows of the cloud picture the band uses: rows 1..71 fade in over 70 steps, then 200 rows
// from row 70 are copied opaque. The picture has fewer rows than that.
inline constexpr std::int32_t cloudFadeRows = 70;
inline constexpr std::int32_t cloudOpaqueRows = 200;

// Index reflected back into 0..size-1 without repeating the edge row: size, size+1, ... read
// size-2, size-3, ...; negative indices reflect at 0 the same way.
inline std::int32_t MirroredIndex(std::int64_t index, std::int32_t size) {
    if (size <= 1) return 0;
    const std::int64_t period = 2 * static_cast<std::int64_t>(size - 1);
    std::int64_t k = index % period;
    if (k < 0) k += period;
    return static_cast<std::int32_t>(k < size ? k : period - k);
}

// A whole number from 0 to cloudWidth - viewWidth - 1 drawn from the seed (the same seed gives
// the same offset everywhere); 0 when the view is as wide as the picture or wider.
inline std::int32_t CloudOffset(std::uint64_t seed, std::int32_t cloudWidth, std::int32_t viewWidth) {
    const std::int64_t range = static_cast<std::int64_t>(cloudWidth) - viewWidth;
    if (range <= 0) return 0;
    // splitmix64: one step mixes every bit of the seed
    std::uint64_t z = seed + 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    z ^= z >> 31;
    return static_cast<std::int32_t>(z % static_cast<std::uint64_t>(range));
}

}  // namespace tovenka
