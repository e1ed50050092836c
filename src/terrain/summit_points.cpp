/*
 * Places a surveyed summit point in world-datum degrees: Tokyo-datum conversion first, then the
 * latitude correction, with the point's height as its elevation.
 */
#include "terrain/summit_points.h"

#include "terrain/summit_geometry.h"
#include "terrain/tokyo_datum.h"

namespace tovenka {

GeoPoint SummitPointPosition(const SummitPoint& point) {
    const LatLon world = ConvertTokyoDatum(point.latitudeMinutes, point.longitudeMinutes);
    return {static_cast<float>(world.latitude + summitPointLatitudeCorrection), world.longitude, point.height};
}

}  // namespace tovenka
