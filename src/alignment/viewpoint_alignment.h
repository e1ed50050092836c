#pragma once
// The alignment days of one viewpoint: the summit's direction from it, the checks that decide
// whether a search makes sense, and the search itself.
#include <array>
#include <optional>
#include <string>

#include "alignment/alignment_search.h"
#include "base/constants.h"
#include "terrain/summit_direction.h"

namespace tovenka {

// Nearer than this (km) the interactive search refuses the viewpoint.
inline constexpr double minimumAlignmentDistance = 10.0;

enum class AlignmentStatus {
    found,           // at least one day
    tooClose,        // under 10 km from the summit: not searched
    outOfDirection,  // summit outside 45..135 and 225..315 degrees: not searched
    noDayFound,      // searched, nothing found
};

// The message the window shows for a status, or nullopt.
//   tooClose: "富士山までの距離が近すぎます"; outOfDirection, noDayFound: "この角度に太陽は来ません"
std::optional<std::string> AlignmentMessage(AlignmentStatus status);

// True when the summit's azimuth (degrees) lies where the sun rises or sets: 45..135 for an
// azimuth up to 180, 225..315 above it, both ends included.
bool SummitInSunDirections(float summitAzimuth);

// The interactive checks, in their order: distance first, then direction. Returns found when
// the search should run.
AlignmentStatus CheckAlignmentSearch(double summitDistance, float summitAzimuth);

struct ViewpointAlignment {
    AlignmentStatus status = AlignmentStatus::noDayFound;
    SummitDirection direction;  // summitAltitude: the altitude the search aimed at
    bool searched = false;      // false when a check refused the viewpoint: results hold no day
    AlignmentResults results;   // the search's results when searched
};

// What PrepareAlignmentSearch does: the distance and direction checks, then the search aimed at
// `summitAltitude` (the interactive commands pass the renderer's value, the summit at 3750 m).
ViewpointAlignment PrepareAlignmentSearch(const GeoPoint& viewpoint, float summitAltitude, double today,
                                          const std::array<double, 2>& previousPending = {noAlignmentDate,
                                                                                          noAlignmentDate});

// What the library's date refresh does for one entry: the summit at 3700 m, the two direction
// windows and no distance check. A refused direction gives outOfDirection with no results (the
// entry then gets "OB" twice); messages are the caller's business. A refresh of many entries
// passes the noon positions it shares between them (the results are the same without).
ViewpointAlignment RefreshViewpointAlignment(const GeoPoint& viewpoint, double today,
                                             const std::array<double, 2>& previousPending = {noAlignmentDate,
                                                                                             noAlignmentDate},
                                             const NoonSunTable* noonTable = nullptr);

}  // namespace tovenka
