#include "alignment/moon_search.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "alignment/target_crossing.h"
#include "astro/body_path.h"
#include "astro/precise_moon.h"
#include "astro/time_scales.h"
#include "base/vector_state.h"

namespace tovenka {
namespace {

constexpr double secondsPerDay = 86400.0;

// A crossing is solved in full when the rejection look puts the moon within the listing limit
// plus this, arc-minutes: the look and the solution use the same samples and differ only in the
// time's tolerance (0.5 s, about 0.1' of azimuth).
constexpr double rejectionMargin = 1.0;
// Largest change of the moon's declination from one crossing of a level to the next, degrees:
// eraMoon98 moves it by at most 7.33 degrees a day (1960-2100), a lunar day lasts up to 1.06
// days, with a tenth to spare.
constexpr double declinationChange = 7.33 * 1.06 * 1.1;

// Steps of the scan for the next crossing, seconds: the moon's altitude changes one way only
// within an hour of a crossing unless the level lies within about half a degree of its
// culmination, where a crossing can be missed; in Japan the moon culminates at least 25
// degrees up, far above the summit seen from anywhere off the mountain.
constexpr double scanStep = 3600.0;
// The next crossing of a level in the same direction comes at least this long after the last,
// seconds: it comes 10 to 95 minutes later each day from 24 to 46 degrees north, for any level
// the moon passes by more than a degree (eraMoon98 over 19 years).
constexpr double leastCrossingInterval = 23 * 3600.0;
// The skyline's crossing lies within this of the crossing at its top elevation (the steps of
// SolveCrossing), seconds: crossings at the top this far outside the window are still looked at.
constexpr double skylineReach = 1800.0;

// The first time after `from` (and before `until`) at which the moon's refracted centre passes
// `elevation` in the side's direction: the span around it, one scan step wide.
std::optional<CrossingSpan> NextCrossing(const MoonPath& path, double elevation, Side side, double from,
                                         double until) {
    const double direction = side == Side::rising ? 1.0 : -1.0;
    const auto after = [&](double t) { return direction * (path.ApparentAltitude(path.At(t), 0) - elevation); };
    double previous = from, gPrevious = after(from);
    for (double t = from + scanStep; previous < until; t += scanStep) {
        const double g = after(t);
        if (gPrevious < 0 && g >= 0) {
            // Rising, the moon is above the level (toward its culmination) at the end; setting, at the start.
            return side == Side::rising ? CrossingSpan{t, previous} : CrossingSpan{previous, t};
        }
        previous = t;
        gPrevious = g;
    }
    return std::nullopt;
}

PreciseEvent MoonDetails(const MoonPath& path, const PreciseEvent& crossing) {
    PreciseEvent e = crossing;
    const PreciseMoon m = path.Observe(crossing.time);
    e.phase = EventPhase{m.phase.illuminated, m.age, m.phase.brightLimbAngle, m.sun.altitude};
    // Times from the window's first day to the crossing's own date.
    const double days = std::floor(crossing.time / secondsPerDay);
    const double shift = days * secondsPerDay;
    e.date = AddDays(path.origin(), static_cast<int>(days));
    e.time -= shift;
    if (e.firstContact) *e.firstContact -= shift;
    if (e.lastContact) *e.lastContact -= shift;
    return e;
}

// The crossing within `span` in full, when it falls within the first `end` seconds of the path.
std::optional<PreciseEvent> SolveWithin(const MoonPath& path, const PreciseTarget& target, Side side,
                                     const CrossingSpan& span, double end) {
    const std::optional<PreciseEvent> e = SolveEvent(path, target, side, span);
    if (!e || e->time < 0 || e->time >= end) return std::nullopt;
    return MoonDetails(path, *e);
}

}  // namespace

std::optional<PreciseEvent> SolveMoonDay(const PreciseSearchInput& input, const CivilDate& date) {
    if (!InPreciseYears(date)) return std::nullopt;
    MoonSky sky = MoonSky::ForSearch();
    const MoonPath path(sky, input.viewpoint, input.temperature, date);
    const Side side = SideOf(input.viewpoint, input.target);
    double from = -skylineReach;
    while (const auto span = NextCrossing(path, input.target.apparentElevation, side, from,
                                          secondsPerDay + skylineReach)) {
        if (auto e = SolveWithin(path, input.target, side, *span, secondsPerDay)) return e;
        from = std::min(span->toward, span->away) + leastCrossingInterval;
    }
    return std::nullopt;
}

MoonSearchResult SearchMoonAlignments(const PreciseSearchInput& input, DaySelection selection) {
    ClearUpperVectorState();  // see vector_state.h
    MoonSearchResult result;
    if (!StartSearch(input, result)) return result;
    const double end = input.days * secondsPerDay;
    const double window = (ListingReach(input.target) + rejectionMargin) / 60.0;  // degrees
    const double lowElevation = LowestElevationNearTop(input.target, window);
    MoonSky sky = MoonSky::ForSearch();
    const MoonPath path(sky, input.viewpoint, input.temperature, input.firstDay);

    double from = -skylineReach;
    while (const auto span = NextCrossing(path, input.target.apparentElevation, result.side, from,
                                          end + skylineReach)) {
        ++result.crossingsLooked;
        const double earlier = std::min(span->toward, span->away);
        int lunarDays = 1;  // to the next crossing worth looking at
        if (selection == DaySelection::skipFarDays) {
            const auto look = LookAtCrossing(path, input.target, lowElevation, *span, input.viewpoint.latitude,
                                             declinationChange);
            if (!look || look->distance > window) {
                if (look && look->rate > 0) {
                    lunarDays = std::max(1, static_cast<int>(std::ceil((look->distance - window) / look->rate)));
                }
                from = earlier + lunarDays * leastCrossingInterval;
                continue;
            }
        }
        from = earlier + leastCrossingInterval;
        ++result.crossingsSolved;
        const std::optional<PreciseEvent> e = SolveWithin(path, input.target, result.side, *span, end);
        if (e && ListedEvent(*e)) result.events.push_back(*e);
    }
    result.stateComputations = sky.computedStates();
    MarkBestOfRuns(result.events);
    return result;
}

std::vector<MoonTrackPoint> ComputeMoonTrack(const GeodeticPoint& viewpoint, const CivilDate& date,
                                             double temperature, double stepSeconds) {
    MoonSky sky = MoonSky::ForSearch();
    const MoonPath path(sky, viewpoint, temperature, date);
    std::vector<MoonTrackPoint> track;
    const int steps = static_cast<int>(std::floor(secondsPerDay / stepSeconds + 1e-9));
    for (int n = 0; n <= steps; ++n) {
        const double t = n * stepSeconds;
        const PreciseInstant instant = InstantFromJst(date, t);
        const SunState sun = sky.Sun(instant.tt);
        const TopocentricMoon moon = ObserveMoon(sky.Moon(instant.tt), sun, instant, viewpoint);
        const MoonPhase phase = PhaseOf(moon, ObserveSun(sun, instant, viewpoint));
        MoonTrackPoint p;
        p.time = t;
        p.azimuth = moon.azimuth;
        p.altitude = moon.altitude;
        p.apparentAltitude = path.ApparentAltitude({moon.azimuth, moon.altitude, moon.semidiameter}, 0);
        p.semidiameter = moon.semidiameter;
        p.illuminated = phase.illuminated;
        p.brightLimbAngle = phase.brightLimbAngle;
        track.push_back(p);
    }
    return track;
}

}  // namespace tovenka
