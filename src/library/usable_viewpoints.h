#pragma once
// The registered viewpoints usable on a date (この日に使える地点): those inside the band, from
// which the sun's or the moon's disc touches the target's top as it rises or sets that day,
// with their times.
#include <string>
#include <vector>

#include "alignment/inverse_search.h"
#include "library/viewpoint_library.h"

namespace tovenka {

struct UsableViewpoint {
    int entry = 0;     // from 1, in file order
    std::string name;
    TargetPass pass;
};

// The entries with a usable position whose pass on input.date (input's body, side, target and
// air; distances and heights play no part, each entry stands at its own) lies inside the band,
// in order of time.
std::vector<UsableViewpoint> ViewpointsUsableOn(const ViewpointLibrary& library, const InverseSearchInput& input);

}  // namespace tovenka
