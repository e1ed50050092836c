#pragma once
// The precise model's search for the chosen body: the sun's or the moon's crossings with the
// target as one list of events.
#include <optional>
#include <vector>

#include "alignment/precise_search.h"
#include "base/choices.h"

namespace tovenka {

struct BodyEvents {
    PreciseSearchStatus status = PreciseSearchStatus::ok;
    std::vector<PreciseEvent> events;  // |offset| <= preciseOffsetLimit, in time order; the moon's with their phase
};

// Every crossing from 0:00 JST of input.firstDay for input.days days: SearchPreciseAlignments
// for the sun, SearchMoonAlignments for the moon.
BodyEvents SearchBodyAlignments(Body body, const PreciseSearchInput& input);

// The body's crossing on one date, whatever its offset: SolvePreciseDay for the sun,
// SolveMoonDay for the moon.
std::optional<PreciseEvent> SolveBodyDay(Body body, const PreciseSearchInput& input, const CivilDate& date);

}  // namespace tovenka
