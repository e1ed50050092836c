/*
 * Decides whether the alignment search runs for a viewpoint, and runs it. The interactive path
 * (PrepareAlignmentSearch) aims at interactiveTargetHeight, swaps in the caller's summit altitude,
 * and checks distance before direction. The refresh path (RefreshViewpointAlignment) aims at
 * refreshTargetHeight, checks direction only, and may pass a shared noon table. A refused
 * viewpoint goes to Refused, which gives no alignment dates but keeps the pending entry dates it
 * was given. A passing one goes to Search, which takes its status from the number of days found.
 */
#include "alignment/viewpoint_alignment.h"

#include "base/constants.h"

namespace tovenka {

// noDayFound shows the same message as outOfDirection, and found shows none.
std::optional<std::string> AlignmentMessage(AlignmentStatus status) {
    switch (status) {
    case AlignmentStatus::tooClose:
        return "富士山までの距離が近すぎます";
    case AlignmentStatus::outOfDirection:
    case AlignmentStatus::noDayFound:
        return "この角度に太陽は来ません";
    case AlignmentStatus::found:
        break;
    }
    return std::nullopt;
}

// For example, 200 is above 180, so it must lie in 225..315 and fails. 90 passes. 180 itself is
// tested against 45..135 and fails.
bool SummitInSunDirections(float summitAzimuth) {
    if (summitAzimuth > 180) return summitAzimuth >= 225 && summitAzimuth <= 315;
    return summitAzimuth >= 45 && summitAzimuth <= 135;
}

// The distance check comes first, so a viewpoint 5 km away at azimuth 0 reports tooClose, not
// outOfDirection.
AlignmentStatus CheckAlignmentSearch(double summitDistance, float summitAzimuth) {
    if (summitDistance < minimumAlignmentDistance) return AlignmentStatus::tooClose;
    if (!SummitInSunDirections(summitAzimuth)) return AlignmentStatus::outOfDirection;
    return AlignmentStatus::found;
}

namespace {

// searched stays false. The earlier pending dates pass through unchanged, so a refused viewpoint
// does not lose them.
ViewpointAlignment Refused(AlignmentStatus status, const SummitDirection& direction,
                           const std::array<double, 2>& previousPending) {
    ViewpointAlignment out;
    out.status = status;
    out.direction = direction;
    out.results.alignmentDates.fill(noAlignmentDate);
    out.results.pendingEntryDates = previousPending;
    return out;
}

ViewpointAlignment Search(const GeoPoint& viewpoint, const SummitDirection& direction, double today,
                          const std::array<double, 2>& previousPending, const NoonSunTable* noonTable) {
    ViewpointAlignment out;
    out.searched = true;
    out.direction = direction;
    const AlignmentSearchInput input{viewpoint, direction.summitAzimuth, direction.summitAltitude};
    // The shared table only saves work between entries; either overload is given the same input,
    // today and pending dates.
    out.results = noonTable ? SearchAlignmentDates(input, today, previousPending, *noonTable)
                            : SearchAlignmentDates(input, today, previousPending);
    // A search that ran but found no day gives noDayFound, never found.
    out.status = out.results.alignmentCount > 0 ? AlignmentStatus::found : AlignmentStatus::noDayFound;
    return out;
}

}  // namespace

ViewpointAlignment PrepareAlignmentSearch(const GeoPoint& viewpoint, float summitAltitude, double today,
                                          const std::array<double, 2>& previousPending) {
    SummitDirection direction = ComputeSummitDirection(viewpoint, interactiveTargetHeight);
    direction.summitAltitude = summitAltitude;  // the caller's, as the last rendering left it
    const AlignmentStatus check = CheckAlignmentSearch(direction.summitDistance, direction.summitAzimuth);
    if (check != AlignmentStatus::found) return Refused(check, direction, previousPending);
    return Search(viewpoint, direction, today, previousPending, nullptr);
}

ViewpointAlignment RefreshViewpointAlignment(const GeoPoint& viewpoint, double today,
                                             const std::array<double, 2>& previousPending,
                                             const NoonSunTable* noonTable) {
    // There is no distance check here, so a viewpoint under 10 km away is still searched when its
    // direction passes.
    const SummitDirection direction = ComputeSummitDirection(viewpoint, refreshTargetHeight);
    if (!SummitInSunDirections(direction.summitAzimuth)) {
        return Refused(AlignmentStatus::outOfDirection, direction, previousPending);
    }
    return Search(viewpoint, direction, today, previousPending, noonTable);
}

}  // namespace tovenka
