#pragma once
// Random viewpoints across Japan for comparing the fast alignment search with the minute scan:
// every direction from the summit, 10 to 300 km away, 0 to 3000 m high, inside latitude 30..46
// and longitude 128..146, with a random "today" from 1990 to 2090.
#include <cmath>
#include <random>

#include "alignment/alignment_search.h"
#include "alignment/viewpoint_alignment.h"
#include "base/constants.h"
#include "base/date_value.h"

namespace tovenka::testing {

struct RandomCase {
    AlignmentSearchInput input;
    double today = 0.0;
};

// The viewpoint `km` from the summit toward `bearing` (degrees from north), on a sphere of
// 1.852 km per arc-minute as the summit geometry measures.
inline GeoPoint ViewpointFromSummit(double bearing, double km, double height) {
    const double b = bearing * degToRad;
    const double delta = km / (60 * 1.852) * degToRad;
    const double lat1 = summitLatitude * degToRad, lon1 = summitLongitude * degToRad;
    const double lat2 = std::asin(std::sin(lat1) * std::cos(delta) + std::cos(lat1) * std::sin(delta) * std::cos(b));
    const double lon2 = lon1 + std::atan2(std::sin(b) * std::sin(delta) * std::cos(lat1),
                                          std::cos(delta) - std::sin(lat1) * std::sin(lat2));
    return {static_cast<float>(lat2 / degToRad), static_cast<float>(lon2 / degToRad), static_cast<float>(height)};
}

inline RandomCase DrawRandomCase(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> bearing(0.0, 360.0), distance(10.0, 300.0), height(0.0, 3000.0);
    std::uniform_int_distribution<int> day(static_cast<int>(EncodeDate(1990, 1, 1)),
                                           static_cast<int>(EncodeDate(2090, 12, 31)));
    std::bernoulli_distribution refresh(0.25);
    for (;;) {
        const double b = bearing(rng), km = distance(rng);
        const GeoPoint viewpoint = ViewpointFromSummit(b, km, height(rng));
        if (viewpoint.latitude < 30 || viewpoint.latitude > 46 || viewpoint.longitude < 128 ||
            viewpoint.longitude > 146) {
            continue;
        }
        // Mostly the interactive target (3750 m), a quarter the library refresh's (3700 m).
        const SummitDirection direction =
            ComputeSummitDirection(viewpoint, refresh(rng) ? refreshTargetHeight : interactiveTargetHeight);
        return {{viewpoint, direction.summitAzimuth, direction.summitAltitude}, static_cast<double>(day(rng))};
    }
}

}  // namespace tovenka::testing
