#pragma once
// A place on the earth as the program stores it (float32).

namespace tovenka {

struct GeoPoint {
    float latitude = 0.0f;   // degrees north
    float longitude = 0.0f;  // degrees east
    float elevation = 0.0f;  // metres above sea level
};

}  // namespace tovenka
