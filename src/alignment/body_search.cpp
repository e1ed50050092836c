/*
 * Sends a precise search or one day's solve to the moon's solver for Body::moon and to the sun's
 * for any other body.
 */
#include "alignment/body_search.h"

#include <utility>

#include "alignment/moon_search.h"

namespace tovenka {

BodyEvents SearchBodyAlignments(Body body, const PreciseSearchInput& input) {
    if (body == Body::moon) {
        MoonSearchResult found = SearchMoonAlignments(input);
        // Moves the moon's events into the shared BodyEvents form.
        return {found.status, std::move(found.events)};
    }
    PreciseSearchResult found = SearchPreciseAlignments(input);
    return {found.status, std::move(found.events)};
}

std::optional<PreciseEvent> SolveBodyDay(Body body, const PreciseSearchInput& input, const CivilDate& date) {
    return body == Body::moon ? SolveMoonDay(input, date) : SolvePreciseDay(input, date);
}

}  // namespace tovenka
