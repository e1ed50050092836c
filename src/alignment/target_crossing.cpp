#include "alignment/target_crossing.h"

#include <algorithm>

namespace tovenka {
namespace {

// Steps along the body's path from the skyline's top elevation to the skyline, seconds: the
// altitude changes about 1.5' in that time, finer than the skyline's features.
constexpr double skylineStepSeconds = 20.0;
// Thirty minutes of steps: by then the body has left the skyline's azimuths or passed 4 degrees
// below the top.
constexpr int skylineSteps = 90;
// The centre solved at the top's elevation lies within this of it, degrees (0.01 s of the
// body's motion is under 0.2"), with room for the skyline's interpolation.
constexpr double topTouch = 1.0 / 3600.0;

constexpr double degrees = 3.14159265358979323846 / 180.0;  // radians per degree

}  // namespace

std::optional<double> SolveCrossing(const BodyPath& path, const PreciseTarget& target, int limb,
                                    const CrossingSpan& span, std::optional<double> hint, double tolerance) {
    const std::optional<double> atTop = SolveLevel(path, target.apparentElevation, limb, span, hint, tolerance);
    if (!atTop || target.skyline == nullptr) return atTop;

    // Above the skyline (> 0), below it (< 0), or no skyline at the body's azimuth.
    const auto aboveSkyline = [&](double t) -> std::optional<double> {
        const BodyNow b = path.At(t);
        const std::optional<double> skyline = target.skyline->ElevationAt(b.azimuth);
        if (!skyline) return std::nullopt;
        return path.ApparentAltitude(b, limb) - *skyline;
    };
    const double sign = span.away > span.toward ? 1.0 : -1.0;
    std::optional<double> previous = aboveSkyline(*atTop);
    // At the top's elevation the body stands below the skyline only by the solver's tolerance,
    // when it passes through the top itself: that is the crossing.
    if (previous && *previous < 0 && *previous > -topTouch) return atTop;
    double previousTime = *atTop;
    for (int step = 1; step <= skylineSteps; ++step) {
        const double t = *atTop + sign * step * skylineStepSeconds;
        const std::optional<double> now = aboveSkyline(t);
        if (previous && now && *previous >= 0 && *now < 0) {
            // Inside the skyline's azimuths the skyline is always there; 0 only keeps the solver going.
            const auto g = [&](double x) { return aboveSkyline(x).value_or(0.0); };
            return Root(g, previousTime, t, *previous, *now, tolerance);
        }
        if (previous && !now) return std::nullopt;  // the body has passed beside the skyline
        previous = now;
        previousTime = t;
    }
    return std::nullopt;
}

std::optional<PreciseEvent> SolveEvent(const BodyPath& path, const PreciseTarget& target, Side side,
                                       const CrossingSpan& span) {
    const std::optional<double> time = SolveCrossing(path, target, 0, span, std::nullopt, crossingTolerance);
    if (!time) return std::nullopt;
    const BodyNow body = path.At(*time);
    PreciseEvent e;
    e.side = side;
    e.time = *time;
    e.offset = WrappedDegrees(body.azimuth - target.azimuth) * 60.0;
    e.azimuth = body.azimuth;
    e.altitude = path.ApparentAltitude(body, 0);
    // Setting, the lower limb touches first; rising, the upper limb shows first.
    const int leading = side == Side::setting ? -1 : 1;
    e.firstContact = SolveCrossing(path, target, leading, span, e.time, crossingTolerance);
    e.lastContact = SolveCrossing(path, target, -leading, span, e.time, crossingTolerance);
    return e;
}

std::optional<RoughLook> LookAtCrossing(const BodyPath& path, const PreciseTarget& target, double lowElevation,
                                        const CrossingSpan& span, double latitude, double declinationChange) {
    const auto atTop = SolveLevel(path, target.apparentElevation, 0, span, std::nullopt, rejectionTolerance);
    if (!atTop) return std::nullopt;
    const double topAzimuth = path.At(*atTop).azimuth;
    double lowAzimuth = topAzimuth;
    if (lowElevation < target.apparentElevation) {
        const auto atLow = SolveLevel(path, lowElevation, 0, span, atTop, rejectionTolerance);
        if (!atLow) return std::nullopt;
        lowAzimuth = path.At(*atLow).azimuth;
    }
    const double a = WrappedDegrees(topAzimuth - target.azimuth), b = WrappedDegrees(lowAzimuth - target.azimuth);
    RoughLook look;
    look.time = *atTop;
    look.distance = (a <= 0) != (b <= 0) ? 0.0 : std::min(std::fabs(a), std::fabs(b));
    const double sinA = std::min({std::fabs(std::sin(topAzimuth * degrees)), std::fabs(std::sin(lowAzimuth * degrees)),
                                  std::fabs(std::sin(target.azimuth * degrees))});
    const double cosH = std::cos(std::max(std::fabs(target.apparentElevation), std::fabs(lowElevation)) * degrees);
    const double denominator = std::cos(latitude * degrees) * cosH * sinA;
    // Near the north or south point the azimuth can change fast: no bound, look at every crossing.
    if (denominator > 0.1) look.rate = declinationChange / denominator;
    return look;
}

double LowestElevationNearTop(const PreciseTarget& target, double halfWidth) {
    if (target.skyline == nullptr) return target.apparentElevation;
    double lowest = target.apparentElevation;
    for (double x = -halfWidth; x <= halfWidth; x += skylineStep) {
        const std::optional<double> e = target.skyline->ElevationAt(target.azimuth + x);
        if (e) lowest = std::min(lowest, *e);
    }
    return lowest;
}

}  // namespace tovenka
