#pragma once
// A body's crossings with a target (a point, or the skyline), shared by the sun's and the
// moon's searches: the crossing of its refracted centre with the azimuth offset, its disc's
// contacts, the quick look of a rejection pass, and the best of each run of days.
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "alignment/precise_search.h"
#include "astro/body_path.h"
#include "astro/time_scales.h"
#include "base/angles.h"

namespace tovenka {

// A rejection pass only needs the azimuth to about 0.1', seconds.
inline constexpr double rejectionTolerance = 0.5;

// Every day of a window of `days` days from `first` lies within the precise model's years.
inline bool InPreciseWindow(const CivilDate& first, int days) {
    return InPreciseYears(first) && InPreciseYears(AddDays(first, days > 1 ? days - 1 : 0));
}

// Starts a search's result: its side, or the status outsideYears when a day of the window lies
// outside the precise model's years (false: nothing to search).
template <class Result>
bool StartSearch(const PreciseSearchInput& input, Result& result) {
    if (!InPreciseWindow(input.firstDay, input.days)) {
        result.status = PreciseSearchStatus::outsideYears;
        return false;
    }
    result.side = SideOf(input.viewpoint, input.target);
    return true;
}

// An angle into [-180, 180), degrees.
inline double WrappedDegrees(double angle) { return WrapDegreesAnyTurns(angle); }

// When `limb` meets the target within `span`: first at the target's (top) elevation, then, for a
// skyline, stepping on until the limb passes below (setting) or above (rising) the skyline.
std::optional<double> SolveCrossing(const BodyPath& path, const PreciseTarget& target, int limb,
                                    const CrossingSpan& span, std::optional<double> hint, double tolerance);

// The crossing of the centre within `span` to crossingTolerance, with the offset, the body's
// azimuth and refracted altitude and the contacts of its disc. Times are seconds after the
// path's origin; the date is left for the caller.
std::optional<PreciseEvent> SolveEvent(const BodyPath& path, const PreciseTarget& target, Side side,
                                       const CrossingSpan& span);

// A body's disc meets the summit's top, or misses it, at most this far beside a shoulder,
// arc-minutes: its radius (under 17.7') across, and the slant of its path down the flank.
inline constexpr double topDiscReach = 60.0;

// How far from the target's azimuth a crossing can be listed, arc-minutes: preciseOffsetLimit,
// or for the summit's top its half-width and topDiscReach.
inline double ListingReach(const PreciseTarget& target) {
    return target.top != nullptr ? target.top->halfWidth * 60.0 + topDiscReach : preciseOffsetLimit;
}

// An event is listed when the disc meets the summit's top, or, for the other targets, the
// body's azimuth misses the target's by at most preciseOffsetLimit.
inline bool ListedEvent(const PreciseEvent& e) {
    return e.top ? e.top->touches : std::fabs(e.offset) <= preciseOffsetLimit;
}

// A rejection pass's look at one crossing: how near (degrees) the body's azimuth can come to the
// target's when it meets the target, and how fast (degrees per unit of `declinationChange`)
// that can change.
struct RoughLook {
    double distance = 0.0;
    double rate = 0.0;  // 0: no bound
    double time = 0.0;  // the centre at the target's top elevation, seconds after the path's origin
};

// The body meets the target somewhere on its path between the target's top elevation and
// `lowElevation` (the skyline's lowest within the listing window; the top for a point), so its
// azimuth then lies between its azimuths at those two levels. At a fixed altitude h the
// azimuth A changes with the declination as cos(phi) cos(h) sin(A) dA = -cos(d) dd; the body's
// declination changes by at most `declinationChange` (degrees) from one crossing to the next
// that counts.
std::optional<RoughLook> LookAtCrossing(const BodyPath& path, const PreciseTarget& target, double lowElevation,
                                        const CrossingSpan& span, double latitude, double declinationChange);

// The skyline's lowest apparent elevation within `halfWidth` degrees of its top.
double LowestElevationNearTop(const PreciseTarget& target, double halfWidth);

// Marks the smallest |offset| of each run of events on consecutive days (events in date order).
// On the summit's top only the days whose centre crosses between the shoulders make runs.
template <class Event>
void MarkBestOfRuns(std::vector<Event>& events) {
    const auto member = [&](std::size_t n) { return !events[n].top || events[n].top->centreWithin; };
    for (std::size_t i = 0; i < events.size();) {
        if (!member(i)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1, best = i;
        while (end < events.size() && member(end) && DaysBetween(events[end - 1].date, events[end].date) == 1) {
            if (std::fabs(events[end].offset) < std::fabs(events[best].offset)) best = end;
            ++end;
        }
        events[best].best = true;
        i = end;
    }
}

}  // namespace tovenka
