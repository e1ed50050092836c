#include "alignment/target_crossing.h"

#include <algorithm>
#include <limits>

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

// The disc's contacts with the summit's top are looked for this long before and after its
// centre crosses the skyline, seconds: the disc takes under 4 minutes to pass a level, and the
// top's shoulders lie under 1.5 degrees below its highest point off the grid.
constexpr double topContactReach = 1800.0;
// The gap between the disc and the top (TopGap) shrinks by at most this, degrees a second: the
// sky turns 0.0042 degrees a second, and the refracted disc's lower half is flattened by at most
// a third near the horizon.
constexpr double topGapRate = 0.0042 * 1.5;
// The shortest step of the scan for a contact, seconds: a graze shorter than this may be missed.
constexpr double topShortestStep = 0.5;

// How far the disc stays from the summit's top at `t`, degrees: the distance of the top's
// nearest point from the disc's centre, less the disc's radius toward it. The disc's upper and
// lower halves are half-ellipses through its refracted limbs, as wide as its radius; the
// vertical is scaled so that they become a circle. At most 0 while the disc meets the top.
double TopGap(const BodyPath& path, const PreciseTarget& target, double t) {
    const Skyline& sky = *target.skyline;
    const SummitTop& top = *target.top;
    const BodyNow b = path.At(t);
    const double centre = path.ApparentAltitude(b, 0);
    const double up = path.ApparentAltitude(b, 1) - centre, down = centre - path.ApparentAltitude(b, -1);
    const double r = b.semidiameter, across = std::cos(centre * degrees);
    // The top's samples, by index on the skyline.
    const auto index = [&](double azimuth) {
        return (WrappedDegrees(azimuth - sky.highest.azimuth) - sky.firstAzimuth) / skylineStep;
    };
    const long first = static_cast<long>(std::ceil(index(top.left)));
    const long last = static_cast<long>(std::floor(index(top.right)));
    if (last < first) return std::numeric_limits<double>::infinity();
    const auto distanceTo = [&](double azimuth, double elevation) {
        const double dx = WrappedDegrees(azimuth - b.azimuth) * across;
        const double dy = elevation - centre;
        return std::hypot(dx, dy * r / (dy >= 0 ? up : down));
    };
    const auto distance = [&](long n) {
        return distanceTo(sky.firstAzimuth + static_cast<double>(n) * skylineStep + sky.highest.azimuth,
                          sky.elevations[static_cast<std::size_t>(n)]);
    };
    // The shoulders themselves, then from the sample straight above or below the centre
    // outward, as far as a sample can still lie nearer than the nearest so far.
    double nearest = std::min(distanceTo(top.left, top.shoulderElevation), distanceTo(top.right, top.shoulderElevation));
    const long middle = std::clamp(std::lround(index(b.azimuth)), first, last);
    nearest = std::min(nearest, distance(middle));
    const double reach = 1.0 / (skylineStep * across);  // samples per degree across
    for (long n = middle - 1; n >= first && static_cast<double>(middle - n - 1) < nearest * reach; --n) {
        nearest = std::min(nearest, distance(n));
    }
    for (long n = middle + 1; n <= last && static_cast<double>(n - middle - 1) < nearest * reach; ++n) {
        nearest = std::min(nearest, distance(n));
    }
    return nearest - r;
}

// The first moment from `from` toward `to` at which the disc meets the top, to the crossing
// tolerance; none when it does not within that time. Steps never pass over a meeting longer
// than topShortestStep: the gap cannot close faster than topGapRate.
std::optional<double> FirstTopMeeting(const BodyPath& path, const PreciseTarget& target, double from, double to) {
    const double sign = to > from ? 1.0 : -1.0;
    const auto gap = [&](double t) { return TopGap(path, target, t); };
    double t = from, g = gap(t);
    if (g <= 0) return t;
    while (sign * (to - t) > 0) {
        const double next = t + sign * std::min(std::max(g / topGapRate, topShortestStep), sign * (to - t));
        const double h = gap(next);
        if (h <= 0) return Root(gap, t, next, g, h, crossingTolerance);
        t = next;
        g = h;
    }
    return std::nullopt;
}

// Where the crossing of `e` meets the top, and the disc's first and last contact with it:
// setting, the disc comes down onto the top, rising, up from behind it; either way the first
// meeting in time is the first contact.
void MeetTop(const BodyPath& path, const PreciseTarget& target, PreciseEvent& e) {
    const SummitTop& top = *target.top;
    PreciseEvent::TopHit hit;
    const double x = WrappedDegrees(e.azimuth - top.middle);
    hit.centreWithin = std::fabs(x) <= top.halfWidth;
    hit.part = PartOfTop(top, e.azimuth);
    const std::optional<double> early = FirstTopMeeting(path, target, e.time - topContactReach, e.time + topContactReach);
    std::optional<double> late;
    if (early) late = FirstTopMeeting(path, target, e.time + topContactReach, *early);
    hit.touches = early.has_value();
    e.firstContact = early;
    e.lastContact = late;
    e.top = hit;
}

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
    if (target.top != nullptr) {
        MeetTop(path, target, e);
        return e;
    }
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
