#pragma once
// Twelve surveyed points near the top that refine the grid where it flattens the peak.
#include <array>

namespace tovenka {

struct SummitPoint {
    float latitudeMinutes;   // Tokyo datum, arc-minutes above 20 degrees north
    float longitudeMinutes;  // Tokyo datum, arc-minutes above 120 degrees east
    float height;            // metres
};

inline constexpr std::array<SummitPoint, 12> summitPoints{{
    {921.433f, 1123.833f, 3776},
    {921.800f, 1123.967f, 3756},
    {921.567f, 1124.233f, 3740},
    {921.667f, 1124.200f, 3730},
    {921.450f, 1124.200f, 3730},
    {921.367f, 1123.983f, 3730},
    {921.767f, 1124.117f, 3720},
    {921.383f, 1124.083f, 3710},
    {920.433f, 1125.317f, 2693},
    {923.467f, 1124.167f, 2304},
    {922.950f, 1125.067f, 2286},
    {922.200f, 1126.917f, 1970},
}};

// Latitude correction added after the datum conversion, degrees.
inline constexpr float summitPointLatitudeCorrection = -0.000899928f;

struct GeoPoint;
// A summit point in world-datum degrees with the latitude correction applied, at its height.
GeoPoint SummitPointPosition(const SummitPoint& point);

}  // namespace tovenka
