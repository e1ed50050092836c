#pragma once
// A library whose entries are all due: registered viewpoints without dates, spread over Japan
// from Kyushu to southern Hokkaido (31..42 degrees north, 130..142 degrees east, 0..1500 m), from
// a fixed pseudo-random sequence, so every run refreshes the same entries.
#include <cstdint>
#include <string>

#include "library/viewpoint_library.h"

namespace tovenka {

inline ViewpointLibrary DueLibrary(int entries) {
    ViewpointLibrary library;
    std::uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < entries; ++i) {
        const double latitude = 31.0 + 11.0 * next();
        const double longitude = 130.0 + 12.0 * next();
        const int elevation = static_cast<int>(1500.0 * next());
        library.libraryLines.push_back(LibraryLine::Built("地点" + std::to_string(i) + ",ちてん,-," +
                                                          std::to_string(latitude) + "," + std::to_string(longitude) +
                                                          "," + std::to_string(elevation) + ","));
    }
    return library;
}

}  // namespace tovenka
