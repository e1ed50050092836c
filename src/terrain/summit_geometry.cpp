/*
 * Builds the observer, target-latitude and target-longitude terms and combines them, so a single
 * target gets the grid pass's bit-identical result.
 */
#include "terrain/summit_geometry.h"

namespace tovenka {

SummitGeometry ComputeSummitGeometry(const GeoPoint& observer, const GeoPoint& target) {
    const ObserverTerms o = MakeObserverTerms(observer);
    return CombineSummitGeometry(o, MakeTargetLatitudeTerms(o, target.latitude),
                                 MakeTargetLongitudeTerms(o, target.longitude), target.elevation);
}

}  // namespace tovenka
