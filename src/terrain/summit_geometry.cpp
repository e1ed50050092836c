#include "terrain/summit_geometry.h"

#include <cmath>

#include "base/constants.h"

namespace tovenka {

SummitGeometry ComputeSummitGeometry(const GeoPoint& observer, const GeoPoint& target) {
    SummitGeometry g;
    const double phi1 = observer.latitude * degToRad;
    const double lambda1 = observer.longitude * degToRad;
    const double phi2 = target.latitude * degToRad;
    const double lambda2 = target.longitude * degToRad;

    // Azimuth by Napier's analogies: the half-sum of the two unknown angles of the spherical
    // triangle pole-observer-target, with a quadrant correction from the direction of travel.
    const double dLambda = lambda1 - lambda2;
    const double s = phi1 + phi2;
    double d = phi1 - phi2;
    if (d == 0.0) d = 1e-12;  // same latitude: keeps sin(D/2) from vanishing
    const double t = std::tan(dLambda / 2);
    const double x1 = std::cos(s / 2) / std::sin(d / 2) * t;
    const double x2 = std::sin(s / 2) / std::cos(d / 2) * t;
    const double a = std::atan(x1) + std::atan(x2);
    double azimuth = a / degToRad;
    const double e = lambda2 - lambda1;
    if (e < 0 && a > 0) azimuth += 180;
    else if (e < 0 && a < 0) azimuth += 360;
    else if (e > 0 && a < 0) azimuth += 180;
    if (azimuth > 360) azimuth -= 360;
    if (e == 0) azimuth = phi2 < phi1 ? 180.0 : 0.0;
    if (azimuth == 360) azimuth = 0;
    g.azimuth = azimuth;

    if (phi1 != phi2 || lambda1 != lambda2) {
        const double cosG = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(dLambda);
        const double theta = cosG == 0.0 ? 0.0 : std::atan(std::sqrt(1 - cosG * cosG) / cosG);
        g.distance = std::fabs(theta / degToRad * 60 * 1.852);
        g.centralAngleDegrees = static_cast<float>(std::fabs(theta / degToRad));
        g.centralAngle = theta;
        g.curvatureDrop = (1 / std::cos(theta) - 1) * earthRadius;
    }

    const float h = static_cast<float>(target.elevation - g.curvatureDrop - observer.elevation);
    if (g.distance == 0.0) {
        // Coinciding points: straight up, straight down, or level.
        g.altitude = h > 0 ? 90.0 : (h < 0 ? -90.0 : 0.0);
    } else {
        g.altitude = std::atan(h / g.distance / 1000) / degToRad;
    }
    return g;
}

}  // namespace tovenka
