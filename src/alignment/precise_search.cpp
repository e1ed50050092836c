#include "alignment/precise_search.h"

#include <algorithm>
#include <cmath>

#include "alignment/target_crossing.h"
#include "astro/body_path.h"
#include "astro/precise_sun.h"
#include "astro/time_scales.h"
#include "base/constants.h"
#include "base/vector_state.h"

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

// The upper transit lies within this of 12:00 mean local time (the equation of time stays
// within 16.5 min), seconds; sunrise and sunset crossings are looked for from here on, up to
// eleven hours away, so that the sun's altitude changes one way only.
constexpr double transitUncertainty = 17 * 60.0;
constexpr double crossingSpan = 11 * 3600.0;

// The sun seen from the viewpoint through one JST day.
SunPath DaySun(SunSamples& samples, const PreciseSearchInput& input, const CivilDate& date) {
    return SunPath(samples, input.viewpoint, input.temperature, date);
}

// Where the sun meets a level on its side of the day: from shortly after the transit (before it,
// rising) out to eleven hours away.
CrossingSpan SunSpan(Side side, double noon) {
    const double sign = side == Side::setting ? 1.0 : -1.0;  // the direction of time away from noon
    return {noon + sign * transitUncertainty, noon + sign * crossingSpan};
}

// 12:00 mean local time of the viewpoint, seconds of JST (135 degrees east).
double MeanNoon(const GeodeticPoint& viewpoint) { return 12 * 3600.0 - (viewpoint.longitude - 135.0) * 240.0; }

std::optional<PreciseEvent> SolveDay(const SunPath& sun, const PreciseTarget& target, Side side, double noon,
                                     const CivilDate& date) {
    std::optional<PreciseEvent> e = SolveEvent(sun, target, side, SunSpan(side, noon));
    if (e) e->date = date;
    return e;
}

}  // namespace

SharedSunSamples::SharedSunSamples(const CivilDate& firstDay, int days)
    : daily_(std::make_unique<SunSamples>(dailySampleStep)),
      rough_(std::make_unique<SunSamples>(rejectionSampleStep, NutationSeries::short2000B)) {
    // A day's crossings lie within it; a day to spare on either side.
    const JulianDate from = InstantFromJst(AddDays(firstDay, -1), 0).tt;
    const JulianDate to = InstantFromJst(AddDays(firstDay, days + 1), 0).tt;
    daily_->Prepare(from, to);
    rough_->Prepare(from, to);
}
SharedSunSamples::SharedSunSamples(SharedSunSamples&&) noexcept = default;
SharedSunSamples::~SharedSunSamples() = default;
const SunSamples& SharedSunSamples::daily() const { return *daily_; }
const SunSamples& SharedSunSamples::rough() const { return *rough_; }

PreciseTarget PointTarget(const GeodeticPoint& viewpoint, const GeodeticPoint& point, double k) {
    const PreciseDirection d = ComputePreciseDirection(viewpoint, point, k);
    return {d.azimuth, d.apparentElevation, point.longitude, nullptr};
}

PreciseTarget SkylineTarget(const Skyline& skyline) {
    return {skyline.highest.azimuth, skyline.highest.apparentElevation, skyline.highestPoint.longitude, &skyline};
}

PreciseTarget SummitTarget(const Skyline& skyline, const SummitTop& top) {
    PreciseTarget target = SkylineTarget(skyline);
    target.azimuth = top.middle;
    target.top = &top;
    return target;
}

double MetresPerDay(double distance, double change) { return distance * std::fabs(change) / 60.0 * degToRad; }

Side SideOf(const GeodeticPoint& viewpoint, const PreciseTarget& target) {
    return viewpoint.longitude > target.longitude ? Side::setting : Side::rising;
}

SunSamples DailySunSamples() { return SunSamples(dailySampleStep); }

std::optional<PreciseEvent> SolvePreciseDay(const PreciseSearchInput& input, const CivilDate& date) {
    if (!InPreciseYears(date)) return std::nullopt;
    SunSamples daily = DailySunSamples();
    return SolveDay(DaySun(daily, input, date), input.target, SideOf(input.viewpoint, input.target),
                    MeanNoon(input.viewpoint), date);
}

std::optional<double> SolvePreciseUpperLimb(const PreciseSearchInput& input, const CivilDate& date, Side side,
                                            double elevation) {
    if (!InPreciseYears(date)) return std::nullopt;
    SunSamples daily(dailySampleStep);
    return SolveLevel(DaySun(daily, input, date), elevation, 1, SunSpan(side, MeanNoon(input.viewpoint)), std::nullopt,
                      crossingTolerance);
}

PreciseSearchResult SearchPreciseAlignments(const PreciseSearchInput& input, DaySelection selection) {
    ClearUpperVectorState();  // see vector_state.h
    PreciseSearchResult result;
    if (!StartSearch(input, result)) return result;
    const double noon = MeanNoon(input.viewpoint);
    const double window = (ListingReach(input.target) + rejectionMargin) / 60.0;  // degrees
    const double lowElevation = LowestElevationNearTop(input.target, window);
    SunSamples daily(dailySampleStep), rough(rejectionSampleStep, NutationSeries::short2000B);
    if (input.sharedSun != nullptr) {
        daily.ShareWith(&input.sharedSun->daily());
        rough.ShareWith(&input.sharedSun->rough());
    }
    for (int d = 0; d < input.days;) {
        const CivilDate date = AddDays(input.firstDay, d);
        int next = d + 1;
        if (selection == DaySelection::skipFarDays) {
            const auto look = LookAtCrossing(DaySun(rough, input, date), input.target, lowElevation,
                                             SunSpan(result.side, noon), input.viewpoint.latitude, declinationRate);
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
        if (e && ListedEvent(*e)) result.events.push_back(*e);
    }
    result.sunComputations = daily.computedSamples() + rough.computedSamples();
    MarkBestOfRuns(result.events);
    return result;
}

}  // namespace tovenka
