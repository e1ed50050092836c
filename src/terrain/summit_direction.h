#pragma once
// The summit's direction from a viewpoint, as the program stores it (float32): the azimuth and
// the view's centre from the summit position at the view-centre height, the elevation angle of
// the summit position at the height a caller aims at.
#include "base/geo_point.h"

namespace tovenka {

struct SummitDirection {
    float summitAzimuth = 0.0f;       // degrees, toward the summit position at viewCentreHeight
    float viewCentreAltitude = 0.0f;  // degrees, the summit position at viewCentreHeight
    float summitAltitude = 0.0f;      // degrees, the summit position at the target height
    double summitDistance = 0.0;      // km
};
SummitDirection ComputeSummitDirection(const GeoPoint& viewpoint, float targetHeight);

}  // namespace tovenka
