#pragma once
// A point on the WGS84 ellipsoid, in double precision (the precise model's positions).

namespace tovenka {

struct GeodeticPoint {
    double latitude = 0.0;   // degrees north
    double longitude = 0.0;  // degrees east
    double height = 0.0;     // metres above the ellipsoid
};

}  // namespace tovenka
