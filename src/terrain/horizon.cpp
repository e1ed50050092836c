#include "terrain/horizon.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/constants.h"

namespace tovenka {
namespace {

// Exact positions on the geodesic this far apart (metres); between them latitude and longitude
// are interpolated.
constexpr double knotSpacing = 2000.0;
// The step grows with the distance (2 % of it), from this at least, up to half the node spacing
// of the source that answers...
constexpr double nearStepShare = 0.02;
constexpr double smallestStep = 1.0;
// ... and where no source holds the ground, in steps of this.
constexpr double uncoveredStep = 100.0;
// The highest crests along a line looked at again in finer steps.
constexpr std::size_t crestsRefined = 4;

struct Knot {
    double latitude = 0.0, longitude = 0.0;
    double spacing = 0.0;  // of the source answering there, metres; 0 where none does
};

}  // namespace

std::optional<TerrainSight> HighestGroundAlong(const HeightSource& terrain, const GeodeticPoint& viewpoint,
                                               double azimuth, double from, double to, double k,
                                               bool* heldEverywhere) {
    if (heldEverywhere) *heldEverywhere = false;
    to = std::min(to, horizonFarDistance);
    if (!(from <= to)) return std::nullopt;
    const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
    const GeographicLib::GeodesicLine line =
        geodesic.Line(viewpoint.latitude, viewpoint.longitude, azimuth, GeographicLib::Geodesic::LATITUDE | GeographicLib::Geodesic::LONGITUDE |
                          GeographicLib::Geodesic::DISTANCE_IN);

    // The knots, worked out as the samples reach them; the line ends at the first knot outside
    // the terrain's box after one inside it (the box is crossed once at most).
    const GeoBox box = terrain.Extent();
    std::vector<Knot> knots;
    bool entered = false;
    double end = to;
    const auto reach = [&](std::size_t n) {
        while (knots.size() <= n) {
            Knot knot;
            const double s = static_cast<double>(knots.size()) * knotSpacing;
            line.Position(s, knot.latitude, knot.longitude);
            knot.spacing = terrain.NodeSpacingAt(knot.latitude, knot.longitude);
            if (box.Contains(knot.latitude, knot.longitude)) entered = true;
            else if (entered) end = std::min(end, s);
            knots.push_back(knot);
        }
    };

    // On the sphere that osculates the ellipsoid at the viewpoint in the azimuth's direction (the
    // radius of curvature of that normal section), a point s metres out and h high lies x ahead
    // and y above the viewpoint; its apparent elevation angle's tangent decides which is highest
    // (the exact direction of the highest is then taken on the ellipsoid).
    const double a = geodesic.EquatorialRadius(), f = geodesic.Flattening(), e2 = f * (2 - f);
    const double sinLatitude = std::sin(viewpoint.latitude * degToRad);
    const double w = 1 - e2 * sinLatitude * sinLatitude;
    const double primeVertical = a / std::sqrt(w), meridian = a * (1 - e2) / (w * std::sqrt(w));
    const double sinAzimuth = std::sin(azimuth * degToRad), cosAzimuth = std::cos(azimuth * degToRad);
    const double radius = 1 / (cosAzimuth * cosAzimuth / meridian + sinAzimuth * sinAzimuth / primeVertical);
    const double refractionPerMetre = k / (2 * refractionEarthRadius);
    const double observerRadius = radius + viewpoint.height;

    // The tangent of the apparent elevation angle of ground h high s metres out.
    const auto apparentTangent = [&](double s, double h) {
        const double theta = s / radius, theta2 = theta * theta;
        const double sinTheta = theta * (1 - theta2 / 6 * (1 - theta2 / 20));
        const double cosTheta = 1 - theta2 / 2 * (1 - theta2 / 12);
        const double x = (radius + h) * sinTheta, y = (radius + h) * cosTheta - observerRadius;
        // tan(geometric + refraction) from tan(geometric) = y / x and the small refraction angle.
        const double q = y / x, r = refractionPerMetre * s;
        return (q + r) / (1 - q * r);
    };
    // No ground beyond the distance where even the terrain's highest would be seen lower than
    // the highest found, once that bound only falls: past the distance where the highest ground
    // dips furthest below an observer above it (the bound's own top).
    const double highest = terrain.HighestHeight();
    const double bendingPerMetre = (1 - k) / (2 * refractionEarthRadius);
    const bool bounded = std::isfinite(highest) && bendingPerMetre > 0;
    const double boundTop = highest >= viewpoint.height ? 0.0 : std::sqrt((viewpoint.height - highest) / bendingPerMetre);

    bool found = false, missing = false;
    double bestTangent = 0.0;
    GeodeticPoint best;
    // The ground s metres out, sampled: the tangent of its apparent elevation angle, or NaN where
    // the terrain has no height; the highest so far is kept.
    const auto sample = [&](double s) {
        // The quadratic through three knots: a centimetre off the geodesic would show as a
        // thousandth of a degree on a steep slope 100 m away; the quadratic stays well under that.
        const auto n = static_cast<std::size_t>(s / knotSpacing);
        reach(n + 2);
        const Knot& k0 = knots[n];
        const Knot& k1 = knots[n + 1];
        const Knot& k2 = knots[n + 2];
        const double t = s / knotSpacing - static_cast<double>(n);
        const double w0 = (t - 1) * (t - 2) / 2, w1 = t * (2 - t), w2 = t * (t - 1) / 2;
        const double latitude = w0 * k0.latitude + w1 * k1.latitude + w2 * k2.latitude;
        const double longitude = w0 * k0.longitude + w1 * k1.longitude + w2 * k2.longitude;
        const std::optional<double> h = terrain.HeightAt(latitude, longitude);
        if (!h) {
            missing = true;
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double tangent = apparentTangent(s, *h);
        if (!found || tangent > bestTangent) {
            found = true;
            bestTangent = tangent;
            best = {latitude, longitude, *h};
        }
        return tangent;
    };

    // The crests: samples higher than both neighbours, the highest few kept (a sharp crest
    // can fall between two samples, and then a lower, rounder one may come out ahead of it).
    struct Crest {
        double tangent, distance, step;
    };
    std::array<Crest, crestsRefined> crests;
    crests.fill({-std::numeric_limits<double>::infinity(), 0.0, 0.0});
    const auto keepCrest = [&crests](const Crest& c) {
        auto lowest = std::min_element(crests.begin(), crests.end(), [](const Crest& a, const Crest& b) { return a.tangent < b.tangent; });
        if (c.tangent > lowest->tangent) *lowest = c;
    };
    Crest previous{std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
    bool rising = true;
    for (double s = std::max(from, 0.0); s <= end;) {
        const auto n = static_cast<std::size_t>(s / knotSpacing);
        reach(n + 2);
        if (s > end) break;
        const double spacing0 = knots[n].spacing, spacing1 = knots[n + 1].spacing;
        // Where neither knot has a source there is nothing to sample but a source's corner.
        const double spacing = spacing0 > 0 && spacing1 > 0 ? std::min(spacing0, spacing1)
                               : spacing0 > 0 || spacing1 > 0 ? std::max(spacing0, spacing1)
                                                              : uncoveredStep * 2;
        const double step = std::clamp(s * nearStepShare, smallestStep, std::max(smallestStep, spacing));
        if (bounded && found && s > boundTop && apparentTangent(s, highest) < bestTangent) break;
        const Crest here{sample(s), s, step};
        if (!std::isnan(previous.tangent) && rising && !(here.tangent >= previous.tangent)) keepCrest(previous);
        rising = std::isnan(previous.tangent) || here.tangent >= previous.tangent;
        previous = here;
        s += step;
    }
    if (!std::isnan(previous.tangent) && rising) keepCrest(previous);
    // Each crest's top lies within a step of its sample: looked for there in steps a
    // thirty-second as long.
    for (const Crest& c : crests) {
        if (!(c.step > smallestStep)) continue;
        const double fine = c.step / 32;
        for (double s = std::max(from, c.distance - c.step); s <= std::min(end, c.distance + c.step); s += fine) sample(s);
    }
    if (heldEverywhere) *heldEverywhere = found && !missing;
    if (!found) return std::nullopt;
    const PreciseDirection d = ViewFrame(viewpoint, k).Toward(best);
    return TerrainSight{d.azimuth, d.apparentElevation, d.groundDistance, best};
}

std::optional<TerrainSight> ComputeHorizon(const HeightSource& terrain, const GeodeticPoint& viewpoint, double azimuth,
                                           double k) {
    return HighestGroundAlong(terrain, viewpoint, azimuth, horizonNearDistance, horizonFarDistance, k);
}

SummitVisibility ComputeSummitVisibility(const HeightSource& terrain, const GeodeticPoint& viewpoint, double k) {
    SummitVisibility v;
    const GeodeticPoint summit = preciseSummitPoint;
    v.summit = ViewFrame(viewpoint, k).Toward(summit);
    double distance = 0, azimuth = 0, backAzimuth = 0;
    GeographicLib::Geodesic::WGS84().Inverse(viewpoint.latitude, viewpoint.longitude, summit.latitude, summit.longitude,
                                             distance, azimuth, backAzimuth);
    v.foreground = HighestGroundAlong(terrain, viewpoint, azimuth, horizonNearDistance, distance - summitForegroundMargin, k,
                                      &v.pathCovered);
    if (v.foreground) {
        v.clearance = (v.summit.apparentElevation - v.foreground->altitude) * 60.0;
        v.visible = *v.clearance > 0;
    }
    return v;
}

}  // namespace tovenka
