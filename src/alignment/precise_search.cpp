#include "alignment/precise_search.h"

#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "astro/precise_sun.h"
#include "astro/time_scales.h"

namespace tovenka {
namespace {

// Days between the sun samples that solve a day: the interpolation stays within 0.02" of the
// full chain (0.011" over 1990-2090 in the tests).
constexpr double dailySampleStep = 2.0;
// Days between the samples of the rejection pass, with the short nutation series: within 12"
// of the full chain.
constexpr double rejectionSampleStep = 16.0;
// A day is solved with the daily samples when the rejection pass puts the sun within the listing
// limit plus this, arc-minutes: fifteen times the rejection pass's miss of the sun.
constexpr double rejectionMargin = 3.0;
// Largest change of cos(declination) x declination per day, degrees: sin(23.44) times the sun's
// fastest motion in longitude (1.02 degrees a day in January), with a tenth to spare.
constexpr double declinationRate = 0.41 * 1.1;

// Crossings are solved to this, seconds (listed times are rounded to the second).
constexpr double crossingTolerance = 0.01;
// The rejection pass only needs the azimuth to about 0.1', seconds.
constexpr double rejectionTolerance = 0.5;
// Bound of one root search; TOMS 748 needs about ten evaluations for 0.01 s in 11 hours.
constexpr std::uintmax_t crossingIterations = 60;

// The upper transit lies within this of 12:00 mean local time (the equation of time stays
// within 16.5 min), seconds; sunrise and sunset crossings are looked for from here on, up to
// eleven hours away, so that the sun's altitude changes one way only.
constexpr double transitUncertainty = 17 * 60.0;
constexpr double crossingSpan = 11 * 3600.0;
// A limb meets the target within this of the centre, seconds (the disc takes under 4 min to
// pass a level even in midwinter at 46 degrees north).
constexpr double contactSpan = 15 * 60.0;

// Steps along the sun's path from the skyline's top elevation to the skyline, seconds: the
// sun's altitude changes about 1.5' in that time, finer than the skyline's features.
constexpr double skylineStepSeconds = 20.0;
// Thirty minutes of steps: by then the sun has left the skyline's azimuths or passed 4 degrees
// below the top.
constexpr int skylineSteps = 90;

constexpr double degrees = 3.14159265358979323846 / 180.0;  // radians per degree

double WrappedDegrees(double angle) { return angle - 360.0 * std::floor((angle + 180.0) / 360.0); }

struct SunNow {
    double azimuth = 0.0;       // degrees
    double altitude = 0.0;      // true centre, degrees
    double semidiameter = 0.0;  // degrees
};

// The sun seen from the viewpoint through one JST day, from a set of samples.
class DaySun {
public:
    DaySun(SunSamples& samples, const PreciseSearchInput& input, const CivilDate& date)
        : samples_(samples),
          viewpoint_(input.viewpoint),
          date_(date),
          pressure_(StandardPressure(input.viewpoint.height)),
          temperature_(input.temperature) {}

    SunNow At(double seconds) const {
        const PreciseInstant instant = InstantFromJst(date_, seconds);
        const TopocentricSun sun = ObserveSun(samples_.At(instant.tt), instant, viewpoint_);
        return {sun.azimuth, sun.altitude, sun.semidiameter};
    }
    // Apparent altitude of the centre (limb 0), the upper (+1) or the lower limb (-1), degrees.
    double ApparentAltitude(const SunNow& sun, int limb) const {
        const double trueAltitude = sun.altitude + limb * sun.semidiameter;
        return trueAltitude + AtmosphericRefraction(trueAltitude, pressure_, temperature_);
    }

private:
    SunSamples& samples_;
    GeodeticPoint viewpoint_;
    CivilDate date_;
    double pressure_, temperature_;
};

// The root of f between a and b (either order), where f(a) and f(b) differ in sign.
template <class F>
double Root(F f, double a, double b, double fa, double fb, double tolerance) {
    if (a > b) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    std::uintmax_t iterations = crossingIterations;
    const auto r = boost::math::tools::toms748_solve(
        f, a, b, fa, fb, [tolerance](double x, double y) { return std::fabs(y - x) <= tolerance; }, iterations);
    return (r.first + r.second) / 2;
}

// When `limb` passes the apparent elevation `elevation` going down (setting) or up (rising):
// near `hint` when it brackets the crossing, else anywhere in the half day away from noon.
std::optional<double> SolveLevel(const DaySun& sun, double elevation, SunSide side, int limb, double noon,
                                 std::optional<double> hint, double tolerance) {
    const double sign = side == SunSide::setting ? 1.0 : -1.0;  // the direction of time away from noon
    const auto above = [&](double t) { return sun.ApparentAltitude(sun.At(t), limb) - elevation; };
    if (hint) {
        const double before = *hint - sign * contactSpan, after = *hint + sign * contactSpan;
        const double fBefore = above(before), fAfter = above(after);
        if (fBefore > 0 && fAfter < 0) return Root(above, before, after, fBefore, fAfter, tolerance);
    }
    const double near = noon + sign * transitUncertainty, far = noon + sign * crossingSpan;
    const double fNear = above(near), fFar = above(far);
    if (!(fNear > 0 && fFar < 0)) return std::nullopt;  // the sun stays below, or above, the level
    return Root(above, near, far, fNear, fFar, tolerance);
}

// When `limb` meets the target on the day: first at the target's (top) elevation, then, for a
// skyline, stepping on until the limb passes below (setting) or above (rising) the skyline.
std::optional<double> SolveCrossing(const DaySun& sun, const PreciseTarget& target, SunSide side, int limb,
                                    double noon, std::optional<double> hint, double tolerance) {
    const std::optional<double> atTop = SolveLevel(sun, target.apparentElevation, side, limb, noon, hint, tolerance);
    if (!atTop || target.skyline == nullptr) return atTop;

    // Above the skyline (> 0), below it (< 0), or no skyline at the sun's azimuth.
    const auto aboveSkyline = [&](double t) -> std::optional<double> {
        const SunNow s = sun.At(t);
        const std::optional<double> skyline = target.skyline->ElevationAt(s.azimuth);
        if (!skyline) return std::nullopt;
        return sun.ApparentAltitude(s, limb) - *skyline;
    };
    const double sign = side == SunSide::setting ? 1.0 : -1.0;
    std::optional<double> previous = aboveSkyline(*atTop);
    double previousTime = *atTop;
    for (int step = 1; step <= skylineSteps; ++step) {
        const double t = *atTop + sign * step * skylineStepSeconds;
        const std::optional<double> now = aboveSkyline(t);
        if (previous && now && *previous >= 0 && *now < 0) {
            // Inside the skyline's azimuths the skyline is always there; 0 only keeps the solver going.
            const auto g = [&](double x) { return aboveSkyline(x).value_or(0.0); };
            return Root(g, previousTime, t, *previous, *now, tolerance);
        }
        if (previous && !now) return std::nullopt;  // the sun has passed beside the skyline
        previous = now;
        previousTime = t;
    }
    return std::nullopt;
}

struct DaySolution {
    double time = 0.0;
    SunNow sun;
    double offset = 0.0;  // arc-minutes
};

std::optional<DaySolution> SolveCentre(const DaySun& sun, const PreciseTarget& target, SunSide side, double noon) {
    const std::optional<double> time = SolveCrossing(sun, target, side, 0, noon, std::nullopt, crossingTolerance);
    if (!time) return std::nullopt;
    DaySolution s;
    s.time = *time;
    s.sun = sun.At(*time);
    s.offset = WrappedDegrees(s.sun.azimuth - target.azimuth) * 60.0;
    return s;
}

// The rejection pass's look at a day: how near (degrees) the sun's azimuth can come to the
// target's when it meets the target, and how fast (degrees a day) that can change.
struct RoughLook {
    double distance = 0.0;
    double rate = 0.0;  // 0: no bound
};

// The sun meets the target somewhere on its path between the target's top elevation and
// `lowElevation` (the skyline's lowest within the listing window; the top for a point), so its
// azimuth then lies between its azimuths at those two levels. At a fixed altitude h the
// azimuth A changes with the declination as cos(phi) cos(h) sin(A) dA = -cos(d) dd.
std::optional<RoughLook> LookAtDay(const DaySun& sun, const PreciseTarget& target, double lowElevation,
                                   SunSide side, double noon, double latitude) {
    const auto atTop = SolveLevel(sun, target.apparentElevation, side, 0, noon, std::nullopt, rejectionTolerance);
    if (!atTop) return std::nullopt;
    const double topAzimuth = sun.At(*atTop).azimuth;
    double lowAzimuth = topAzimuth;
    if (lowElevation < target.apparentElevation) {
        const auto atLow = SolveLevel(sun, lowElevation, side, 0, noon, atTop, rejectionTolerance);
        if (!atLow) return std::nullopt;
        lowAzimuth = sun.At(*atLow).azimuth;
    }
    const double a = WrappedDegrees(topAzimuth - target.azimuth), b = WrappedDegrees(lowAzimuth - target.azimuth);
    RoughLook look;
    look.distance = (a <= 0) != (b <= 0) ? 0.0 : std::min(std::fabs(a), std::fabs(b));
    const double sinA = std::min({std::fabs(std::sin(topAzimuth * degrees)), std::fabs(std::sin(lowAzimuth * degrees)),
                                  std::fabs(std::sin(target.azimuth * degrees))});
    const double cosH = std::cos(std::max(std::fabs(target.apparentElevation), std::fabs(lowElevation)) * degrees);
    const double denominator = std::cos(latitude * degrees) * cosH * sinA;
    // Near the north or south point the azimuth can change fast: no bound, look every day.
    if (denominator > 0.1) look.rate = declinationRate / denominator;
    return look;
}

// The skyline's lowest apparent elevation within `halfWidth` degrees of its top.
double LowestElevationNearTop(const PreciseTarget& target, double halfWidth) {
    if (target.skyline == nullptr) return target.apparentElevation;
    double lowest = target.apparentElevation;
    for (double x = -halfWidth; x <= halfWidth; x += skylineStep) {
        const std::optional<double> e = target.skyline->ElevationAt(target.azimuth + x);
        if (e) lowest = std::min(lowest, *e);
    }
    return lowest;
}

// 12:00 mean local time of the viewpoint, seconds of JST (135 degrees east).
double MeanNoon(const GeodeticPoint& viewpoint) { return 12 * 3600.0 - (viewpoint.longitude - 135.0) * 240.0; }

std::optional<PreciseEvent> SolveDay(const DaySun& sun, const PreciseTarget& target, SunSide side, double noon,
                                     const CivilDate& date) {
    const auto centre = SolveCentre(sun, target, side, noon);
    if (!centre) return std::nullopt;
    PreciseEvent e;
    e.date = date;
    e.side = side;
    e.time = centre->time;
    e.offset = centre->offset;
    e.azimuth = centre->sun.azimuth;
    e.altitude = sun.ApparentAltitude(centre->sun, 0);
    // Setting, the lower limb touches first; rising, the upper limb shows first.
    const int leading = side == SunSide::setting ? -1 : 1;
    e.firstContact = SolveCrossing(sun, target, side, leading, noon, e.time, crossingTolerance);
    e.lastContact = SolveCrossing(sun, target, side, -leading, noon, e.time, crossingTolerance);
    return e;
}

bool InYears(const CivilDate& first, int days) {
    return InPreciseYears(first) && InPreciseYears(AddDays(first, std::max(days - 1, 0)));
}

}  // namespace

PreciseTarget PointTarget(const GeodeticPoint& viewpoint, const GeodeticPoint& point, double k) {
    const PreciseDirection d = ComputePreciseDirection(viewpoint, point, k);
    return {d.azimuth, d.apparentElevation, point.longitude, nullptr};
}

PreciseTarget SkylineTarget(const Skyline& skyline) {
    return {skyline.highest.azimuth, skyline.highest.apparentElevation, skyline.highestPoint.longitude, &skyline};
}

SunSide SideOf(const GeodeticPoint& viewpoint, const PreciseTarget& target) {
    return viewpoint.longitude > target.longitude ? SunSide::setting : SunSide::rising;
}

std::optional<PreciseEvent> SolvePreciseDay(const PreciseSearchInput& input, const CivilDate& date) {
    if (!InPreciseYears(date)) return std::nullopt;
    SunSamples daily(dailySampleStep);
    return SolveDay(DaySun(daily, input, date), input.target, SideOf(input.viewpoint, input.target),
                    MeanNoon(input.viewpoint), date);
}

std::optional<double> SolvePreciseUpperLimb(const PreciseSearchInput& input, const CivilDate& date, SunSide side,
                                            double elevation) {
    if (!InPreciseYears(date)) return std::nullopt;
    SunSamples daily(dailySampleStep);
    return SolveLevel(DaySun(daily, input, date), elevation, side, 1, MeanNoon(input.viewpoint), std::nullopt,
                      crossingTolerance);
}

PreciseSearchResult SearchPreciseAlignments(const PreciseSearchInput& input, DaySelection selection) {
    PreciseSearchResult result;
    if (!InYears(input.firstDay, input.days)) {
        result.status = PreciseSearchStatus::outsideYears;
        return result;
    }
    result.side = SideOf(input.viewpoint, input.target);
    const double noon = MeanNoon(input.viewpoint);
    const double window = (preciseOffsetLimit + rejectionMargin) / 60.0;  // degrees
    const double lowElevation = LowestElevationNearTop(input.target, window);
    SunSamples daily(dailySampleStep), rough(rejectionSampleStep, NutationSeries::short2000B);
    for (int d = 0; d < input.days;) {
        const CivilDate date = AddDays(input.firstDay, d);
        int next = d + 1;
        if (selection == DaySelection::skipFarDays) {
            const auto look = LookAtDay(DaySun(rough, input, date), input.target, lowElevation, result.side, noon,
                                        input.viewpoint.latitude);
            if (!look || look->distance > window) {
                // Days on which the sun cannot have come within the window yet are passed over.
                if (look && look->rate > 0) {
                    next = d + std::max(1, static_cast<int>(std::ceil((look->distance - window) / look->rate)));
                }
                d = next;
                continue;
            }
        }
        d = next;
        ++result.daysSolved;
        std::optional<PreciseEvent> e = SolveDay(DaySun(daily, input, date), input.target, result.side, noon, date);
        if (e && std::fabs(e->offset) <= preciseOffsetLimit) result.events.push_back(*e);
    }
    result.sunComputations = daily.computedSamples() + rough.computedSamples();
    // The best day of each run of consecutive days.
    for (std::size_t i = 0; i < result.events.size();) {
        std::size_t end = i + 1, best = i;
        while (end < result.events.size() && DaysBetween(result.events[end - 1].date, result.events[end].date) == 1) {
            if (std::fabs(result.events[end].offset) < std::fabs(result.events[best].offset)) best = end;
            ++end;
        }
        result.events[best].best = true;
        i = end;
    }
    return result;
}

}  // namespace tovenka
