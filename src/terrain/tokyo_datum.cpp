#include "terrain/tokyo_datum.h"

#include <cmath>

#include "base/constants.h"

namespace tovenka {

LatLon ConvertTokyoDatum(float latitudeMinutes, float longitudeMinutes) {
    const double phi = (20 + latitudeMinutes / 60.0) * degToRad;
    const double lambda = (120 + longitudeMinutes / 60.0) * degToRad;

    // Bessel ellipsoid and the shift of its centre (metres) to the world datum.
    const double besselA = 6377397.155;
    const double besselE2 = 0.006674372227347433;
    const double n = besselA / std::sqrt(1 - besselE2 * std::sin(phi) * std::sin(phi));
    const double x = n * std::cos(phi) * std::cos(lambda) - 148;
    const double y = n * std::cos(phi) * std::sin(lambda) + 508;
    const double z = n * (1 - besselE2) * std::sin(phi) + 680;

    double longitude = std::atan(y / x) / degToRad;
    if (longitude > 180) longitude -= 180;
    if (longitude < 0) longitude += 180;

    // GRS80: 1 - e'^2. The distance from the earth's axis is y / sin(longitude).
    const double grs80OneMinusE2 = 0.99330561997709921306;
    const double latitude = std::atan((z / grs80OneMinusE2) / (y / std::sin(longitude * degToRad))) / degToRad;
    return {static_cast<float>(latitude), static_cast<float>(longitude)};
}

}  // namespace tovenka
