#pragma once
// Libraries whose entries are all due: registered viewpoints without dates from a fixed
// pseudo-random sequence, so every run refreshes the same entries. One spreads over Japan from
// Kyushu to southern Hokkaido (31..42 degrees north, 130..142 degrees east, 0..1500 m); the
// other around the mountain, a third of it within 15 km of the summit (on the slopes, up to
// 3500 m) and the rest 15 to 150 km away.
#include <cmath>
#include <cstdint>
#include <string>

#include "base/constants.h"
#include "library/viewpoint_library.h"

namespace tovenka {

class BenchSequence {
public:
    double Next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 24);
    }

private:
    std::uint32_t seed_ = 12345u;
};

inline LibraryLine DueLine(int i, double latitude, double longitude, int elevation) {
    return LibraryLine::Built("地点" + std::to_string(i) + ",ちてん,-," + std::to_string(latitude) + "," +
                              std::to_string(longitude) + "," + std::to_string(elevation) + ",");
}

inline ViewpointLibrary DueLibrary(int entries) {
    ViewpointLibrary library;
    BenchSequence next;
    for (int i = 0; i < entries; ++i) {
        const double latitude = 31.0 + 11.0 * next.Next();
        const double longitude = 130.0 + 12.0 * next.Next();
        const int elevation = static_cast<int>(1500.0 * next.Next());
        library.libraryLines.push_back(DueLine(i, latitude, longitude, elevation));
    }
    return library;
}

inline ViewpointLibrary DueLibraryAroundTheMountain(int entries) {
    ViewpointLibrary library;
    BenchSequence next;
    for (int i = 0; i < entries; ++i) {
        const bool near = i % 3 == 0;
        const double bearing = 360.0 * degToRad * next.Next();
        const double km = near ? 0.5 + 14.5 * next.Next() : 15.0 + 135.0 * next.Next();
        // Kilometres to degrees on a sphere, near enough for a spread of viewpoints.
        const double latitude = summitLatitude + km * std::cos(bearing) / 111.0;
        const double longitude = summitLongitude + km * std::sin(bearing) / (111.0 * std::cos(summitLatitude * degToRad));
        const int elevation = static_cast<int>((near ? 3500.0 : 1500.0) * next.Next());
        library.libraryLines.push_back(DueLine(i, latitude, longitude, elevation));
    }
    return library;
}

}  // namespace tovenka
