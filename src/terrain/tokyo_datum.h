#pragma once
// Tokyo datum (Bessel ellipsoid) to the world datum (GRS80) by a three-parameter shift.

namespace tovenka {

struct LatLon {
    float latitude = 0.0f;   // degrees
    float longitude = 0.0f;  // degrees
};

// Takes arc-minutes above 20 degrees north and 120 degrees east in the Tokyo datum and returns
// world-datum degrees. One step for the latitude, no iteration; height on the ellipsoid taken as 0.
LatLon ConvertTokyoDatum(float latitudeMinutes, float longitudeMinutes);

}  // namespace tovenka
