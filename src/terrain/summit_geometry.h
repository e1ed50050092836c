#pragma once
// Direction, distance and elevation angle from an observer to a target on a spherical earth,
// with the target lowered by the earth's curvature. No atmospheric refraction.
#include <cmath>

#include "base/constants.h"
#include "base/geo_point.h"

namespace tovenka {

struct SummitGeometry {
    double azimuth = 0.0;             // initial great-circle bearing, degrees from north, [0, 360)
    double altitude = 0.0;            // elevation angle after the curvature drop, degrees
    double distance = 0.0;            // km, at 1.852 km per arc-minute of central angle
    double centralAngle = 0.0;        // radians
    float centralAngleDegrees = 0.0f; // |central angle|, degrees
    double curvatureDrop = 0.0;       // metres below the observer's tangent line (earth radius 6400 km)
};

// Observer and target at the same latitude and longitude give distance, central angle and drop 0,
// and an altitude of +90 (target above the observer), -90 (below) or 0 (same height).
SummitGeometry ComputeSummitGeometry(const GeoPoint& observer, const GeoPoint& target);

// The same computation in parts, for many targets seen from one observer: what depends on the
// observer alone, on the target's latitude alone and on its longitude alone is computed once
// (the renderer's grid pass takes one per row and one per column), and CombineSummitGeometry
// finishes each target. Every operation is the one ComputeSummitGeometry makes, in the same
// order, so the results are the same to the last bit.
struct ObserverTerms {
    double phi1 = 0, lambda1 = 0;     // radians
    double sinPhi1 = 0, cosPhi1 = 0;
    float elevation = 0;              // metres
};
struct TargetLatitudeTerms {
    double phi2 = 0;                  // radians
    double azimuthFactor1 = 0;        // cos(S/2) / sin(D/2), S and D the latitudes' sum and difference
    double azimuthFactor2 = 0;        // sin(S/2) / cos(D/2)
    double sinProduct = 0;            // sin(phi1) sin(phi2)
    double cosProduct = 0;            // cos(phi1) cos(phi2)
};
struct TargetLongitudeTerms {
    double lambda2 = 0;               // radians
    double dLambda = 0;               // lambda1 - lambda2
    double halfTangent = 0;           // tan(dLambda / 2)
    double cosDLambda = 0;
};

inline ObserverTerms MakeObserverTerms(const GeoPoint& observer) {
    ObserverTerms o;
    o.phi1 = observer.latitude * degToRad;
    o.lambda1 = observer.longitude * degToRad;
    o.sinPhi1 = std::sin(o.phi1);
    o.cosPhi1 = std::cos(o.phi1);
    o.elevation = observer.elevation;
    return o;
}

inline TargetLatitudeTerms MakeTargetLatitudeTerms(const ObserverTerms& o, float latitude) {
    TargetLatitudeTerms t;
    t.phi2 = latitude * degToRad;
    const double s = o.phi1 + t.phi2;
    double d = o.phi1 - t.phi2;
    if (d == 0.0) d = 1e-12;  // same latitude: keeps sin(D/2) from vanishing
    t.azimuthFactor1 = std::cos(s / 2) / std::sin(d / 2);
    t.azimuthFactor2 = std::sin(s / 2) / std::cos(d / 2);
    t.sinProduct = o.sinPhi1 * std::sin(t.phi2);
    t.cosProduct = o.cosPhi1 * std::cos(t.phi2);
    return t;
}

inline TargetLongitudeTerms MakeTargetLongitudeTerms(const ObserverTerms& o, float longitude) {
    TargetLongitudeTerms t;
    t.lambda2 = longitude * degToRad;
    t.dLambda = o.lambda1 - t.lambda2;
    t.halfTangent = std::tan(t.dLambda / 2);
    t.cosDLambda = std::cos(t.dLambda);
    return t;
}

inline SummitGeometry CombineSummitGeometry(const ObserverTerms& o, const TargetLatitudeTerms& lat,
                                            const TargetLongitudeTerms& lon, float targetElevation) {
    SummitGeometry g;
    // Azimuth by Napier's analogies: the half-sum of the two unknown angles of the spherical
    // triangle pole-observer-target, with a quadrant correction from the direction of travel.
    const double x1 = lat.azimuthFactor1 * lon.halfTangent;
    const double x2 = lat.azimuthFactor2 * lon.halfTangent;
    const double a = std::atan(x1) + std::atan(x2);
    double azimuth = a / degToRad;
    const double e = lon.lambda2 - o.lambda1;
    if (e < 0 && a > 0) azimuth += 180;
    else if (e < 0 && a < 0) azimuth += 360;
    else if (e > 0 && a < 0) azimuth += 180;
    if (azimuth > 360) azimuth -= 360;
    if (e == 0) azimuth = lat.phi2 < o.phi1 ? 180.0 : 0.0;
    if (azimuth == 360) azimuth = 0;
    g.azimuth = azimuth;

    if (o.phi1 != lat.phi2 || o.lambda1 != lon.lambda2) {
        const double cosG = lat.sinProduct + lat.cosProduct * lon.cosDLambda;
        const double theta = cosG == 0.0 ? 0.0 : std::atan(std::sqrt(1 - cosG * cosG) / cosG);
        g.distance = std::fabs(theta / degToRad * 60 * 1.852);
        g.centralAngleDegrees = static_cast<float>(std::fabs(theta / degToRad));
        g.centralAngle = theta;
        g.curvatureDrop = (1 / std::cos(theta) - 1) * earthRadius;
    }

    const float h = static_cast<float>(targetElevation - g.curvatureDrop - o.elevation);
    if (g.distance == 0.0) {
        // Coinciding points: straight up, straight down, or level.
        g.altitude = h > 0 ? 90.0 : (h < 0 ? -90.0 : 0.0);
    } else {
        g.altitude = std::atan(h / g.distance / 1000) / degToRad;
    }
    return g;
}

}  // namespace tovenka
