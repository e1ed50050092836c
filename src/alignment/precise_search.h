#pragma once
// The precise model's alignment search: for every day of a window, the moment the sun's
// refracted centre meets the target (a point, or the skyline) while rising or setting behind
// it, the sun's azimuth there against the target's, and the first and last contact of its disc.
//
// Each day is solved to 0.01 s with the sun sampled once a day (SunSamples). Days far from the
// target's direction are first told apart with samples 16 days apart, so that a year costs a
// few dozen full sun computations instead of hundreds.
#include <memory>
#include <optional>
#include <vector>

#include "astro/atmospheric_refraction.h"
#include "astro/time_scales.h"
#include "base/date_value.h"
#include "base/geodetic_point.h"
#include "terrain/precise_geometry.h"
#include "terrain/skyline.h"
#include "terrain/summit_top.h"

namespace tovenka {

// Events are listed when the sun's azimuth misses the target's by at most this, arc-minutes (the
// summit's top lists every touch of it instead).
inline constexpr double preciseOffsetLimit = 30.0;

// What the sun has to meet.
struct PreciseTarget {
    double azimuth = 0.0;            // offsets are measured from here (the point, the skyline's top, the top's middle), degrees
    // The point's, or the skyline's highest, with terrestrial refraction, degrees: crossings are
    // looked for from this level on.
    double apparentElevation = 0.0;
    double longitude = 0.0;          // of the point or the skyline's top: east of the viewpoint means sunrise
    const Skyline* skyline = nullptr;  // the skyline to meet at the sun's azimuth; nullptr: the point
    const SummitTop* top = nullptr;    // the summit's top on that skyline: every touch of it is listed
};

// A point: the sun meets its apparent elevation angle, at whatever azimuth.
PreciseTarget PointTarget(const GeodeticPoint& viewpoint, const GeodeticPoint& point,
                          double k = defaultRefractionCoefficient);
// The skyline (it must stay alive while the target is used).
PreciseTarget SkylineTarget(const Skyline& skyline);
// The middle of the summit's top on the skyline (both must stay alive while the target is used).
PreciseTarget SummitTarget(const Skyline& skyline, const SummitTop& top);

enum class Side { rising, setting };

class SunSamples;

// The sun's samples a search takes over a window of days, computed once ahead and then only
// read, so that the searches of many viewpoints over the same days (a library's calendar, on
// several threads) share them; the results are the same as without.
class SharedSunSamples {
public:
    SharedSunSamples(const CivilDate& firstDay, int days);
    SharedSunSamples(SharedSunSamples&&) noexcept;
    ~SharedSunSamples();
    const SunSamples& daily() const;
    const SunSamples& rough() const;

private:
    std::unique_ptr<SunSamples> daily_, rough_;
};

struct PreciseSearchInput {
    GeodeticPoint viewpoint;
    PreciseTarget target;
    double temperature = defaultAirTemperature;  // air at the viewpoint, degrees Celsius
    CivilDate firstDay;                          // the window starts at 0:00 JST of this day
    int days = 365;
    const SharedSunSamples* sharedSun = nullptr;  // samples computed ahead for the window, if any
};

// The lit part of a body with phases (the moon) when it meets the target.
struct EventPhase {
    double illuminated = 0.0;      // lit fraction of the disc, 0 to 1
    double age = 0.0;              // days since the last new moon
    double brightLimbAngle = 0.0;  // degrees from the direction to the zenith toward increasing azimuth
    double sunAltitude = 0.0;      // the sun's centre then, before refraction, degrees
};

// The sun's altitude (before refraction, degrees) above which a day of a body with phases counts
// as in daylight: the end of civil twilight.
inline constexpr double daylightSunAltitude = -6.0;
inline bool InDaylight(const EventPhase& phase) { return phase.sunAltitude > daylightSunAltitude; }

// A body's crossing with the target. The moon's `date` is the crossing's JST date and every time
// counts from that date's 0:00, so a contact on the day before or after (the moon near midnight)
// lies below 0 or from 86400 on.
struct PreciseEvent {
    CivilDate date;
    Side side = Side::setting;
    double time = 0.0;       // seconds after 0:00 JST of `date`: the sun's centre meets the target
    double offset = 0.0;     // sun's azimuth minus the target's, arc-minutes
    double azimuth = 0.0;    // the sun's apparent azimuth then, degrees
    double altitude = 0.0;   // the sun's apparent (refracted) altitude then, degrees
    // The disc's first and last contact with the target (seconds after 0:00 JST): the leading
    // and the trailing limb on the vertical through the sun's centre. None where that limb does
    // not meet the target.
    // For the summit's top, the first and last moment the disc meets the top between its
    // shoulders (the limb touches it; the last glint).
    std::optional<double> firstContact, lastContact;
    bool best = false;       // the smallest |offset| of its run of consecutive days
    struct TopHit {
        bool touches = false;       // the disc meets the top between its shoulders
        bool centreWithin = false;  // its centre crosses the skyline between them: a day of a run
        TopPart part = TopPart::middle;
    };
    std::optional<TopHit> top;  // the summit's top only
    std::optional<EventPhase> phase;  // a body with phases
};

enum class PreciseSearchStatus {
    ok,
    outsideYears,  // a day of the window lies outside preciseFirstYear..preciseLastYear
};

struct PreciseSearchResult {
    PreciseSearchStatus status = PreciseSearchStatus::ok;
    Side side = Side::setting;
    std::vector<PreciseEvent> events;  // the listed ones (ListedEvent), in date order
    int daysSolved = 0;                // days whose crossing was solved with the daily samples
    int sunComputations = 0;           // full computations of the sun's state (ComputeSunState)
};

// `everyDay` solves every day with the daily samples (the reference the quick rejection of
// far days must agree with).
enum class DaySelection { skipFarDays, everyDay };

Side SideOf(const GeodeticPoint& viewpoint, const PreciseTarget& target);

// One day's crossing, whatever its offset; none when the sun does not meet the target that day.
std::optional<PreciseEvent> SolvePreciseDay(const PreciseSearchInput& input, const CivilDate& date);

PreciseSearchResult SearchPreciseAlignments(const PreciseSearchInput& input,
                                            DaySelection selection = DaySelection::skipFarDays);

// How far sideways (metres) a viewpoint `distance` metres from the target has to move for its
// best day to move by one day, when the offset changes by `change` arc-minutes from one day to
// the next: the target's azimuth then turns by that much.
double MetresPerDay(double distance, double change);

// The change of `e`'s offset to the next day's, arc-minutes a day: from the crossings `solve`
// gives on the days before and after it (either one where the other has none); none when
// neither has one.
template <class Solve>
std::optional<double> OffsetChangePerDay(const PreciseEvent& e, Solve solve) {
    const auto before = solve(AddDays(e.date, -1));
    const auto after = solve(AddDays(e.date, 1));
    if (before && after) return (after->offset - before->offset) / 2;
    if (after) return after->offset - e.offset;
    if (before) return e.offset - before->offset;
    return std::nullopt;
}

// The sun samples SolvePreciseDay follows a day's sun with (a SunPath), for callers that follow
// one date's sun from many viewpoints and share them.
SunSamples DailySunSamples();

// When the sun's upper limb passes the apparent elevation `elevation` (degrees) on `date`,
// rising or setting as `side` says: seconds after 0:00 JST, to 0.01 s. None when it stays above
// or below that level, or the date lies outside the precise model's years. The target of
// `input` plays no part.
std::optional<double> SolvePreciseUpperLimb(const PreciseSearchInput& input, const CivilDate& date, Side side,
                                            double elevation);

}  // namespace tovenka
