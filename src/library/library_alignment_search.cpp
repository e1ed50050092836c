// The alignment search the library's date refresh runs for one entry.
#include "alignment/viewpoint_alignment.h"
#include "library/library_refresh.h"

namespace tovenka {

EntryAlignmentSearch LibraryAlignmentSearch() {
    return [](const GeoPoint& viewpoint, double today) {
        const ViewpointAlignment alignment = RefreshViewpointAlignment(viewpoint, today);
        std::vector<AlignmentDay> days;
        if (!alignment.searched) return days;
        const AlignmentResults& r = alignment.results;
        for (int i = 0; i < r.alignmentCount; ++i) {
            days.push_back({r.alignmentDates[static_cast<std::size_t>(i)], r.alignmentTimes[static_cast<std::size_t>(i)]});
        }
        return days;
    };
}

}  // namespace tovenka
