#pragma once
// The precise model's search for the moon on the target (パール富士): every crossing of the
// moon's refracted centre with the target's apparent elevation, setting behind it from a
// viewpoint east of the target, else rising, with the moon's azimuth against the target's, the
// contacts of its disc and its phase; and the moon's track through a day.
//
// The moon crosses a level once per lunar day (24 h 50 min on average), so some dates have
// none. Crossings are followed from one to the next; those whose azimuth cannot come within the
// listing limit for a number of lunar days are passed over.
#include <optional>
#include <vector>

#include "alignment/precise_search.h"
#include "astro/atmospheric_refraction.h"
#include "base/date_value.h"
#include "base/geodetic_point.h"

namespace tovenka {

// Days searched unless told otherwise: two years.
inline constexpr int moonSearchDays = 730;

struct MoonSearchResult {
    PreciseSearchStatus status = PreciseSearchStatus::ok;
    Side side = Side::setting;
    std::vector<PreciseEvent> events;  // the listed ones (ListedEvent), in time order
    int crossingsLooked = 0;        // crossings found with the target's elevation
    int crossingsSolved = 0;        // of these, solved in full
    int stateComputations = 0;      // full computations of the moon's or the sun's state
};

// Every crossing from 0:00 JST of input.firstDay for input.days days. `everyDay` solves every
// crossing in full (the reference the passing over of far crossings must agree with).
MoonSearchResult SearchMoonAlignments(const PreciseSearchInput& input,
                                      DaySelection selection = DaySelection::skipFarDays);

// The moon's crossing on one date (0:00 to 24:00 JST), whatever its offset; none on a date
// without one, or outside the precise model's years.
std::optional<PreciseEvent> SolveMoonDay(const PreciseSearchInput& input, const CivilDate& date);

struct MoonTrackPoint {
    double time = 0.0;              // seconds after 0:00 JST of the date
    double azimuth = 0.0;           // degrees
    double altitude = 0.0;          // centre, before refraction, degrees
    double apparentAltitude = 0.0;  // centre, refracted, degrees
    double semidiameter = 0.0;      // apparent radius of the disc, degrees
    double illuminated = 0.0;       // lit fraction, 0 to 1
    double brightLimbAngle = 0.0;   // as EventPhase's
};

// Seconds between the points of a moon track: the sun track's two minutes.
inline constexpr double moonTrackStep = 120.0;

// The moon every `stepSeconds` from 0:00 to 24:00 JST of `date` (both ends), above the horizon
// or not: the caller keeps what its view shows.
std::vector<MoonTrackPoint> ComputeMoonTrack(const GeodeticPoint& viewpoint, const CivilDate& date,
                                             double temperature = defaultAirTemperature,
                                             double stepSeconds = moonTrackStep);

}  // namespace tovenka
