/*
 * Finds the summit's direction from a viewpoint with two geometry calls. The first aims at the
 * view-centre height and supplies the azimuth, the view-centre altitude and the distance. The
 * second aims at targetHeight and supplies only the summit altitude.
 */
#include "terrain/summit_direction.h"

#include "base/constants.h"
#include "terrain/summit_geometry.h"

namespace tovenka {

SummitDirection ComputeSummitDirection(const GeoPoint& viewpoint, float targetHeight) {
    const SummitGeometry centre =
        ComputeSummitGeometry(viewpoint, GeoPoint{summitLatitude, summitLongitude, viewCentreHeight});
    const SummitGeometry top = ComputeSummitGeometry(viewpoint, GeoPoint{summitLatitude, summitLongitude, targetHeight});
    SummitDirection direction;
    direction.summitAzimuth = static_cast<float>(centre.azimuth);
    direction.viewCentreAltitude = static_cast<float>(centre.altitude);
    direction.summitAltitude = static_cast<float>(top.altitude);
    direction.summitDistance = centre.distance;
    return direction;
}

}  // namespace tovenka
