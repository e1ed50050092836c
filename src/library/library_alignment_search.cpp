// The alignment search the library's date refresh runs for one entry.
#include <memory>

#include "alignment/viewpoint_alignment.h"
#include "library/library_refresh.h"
#include "library/shared_for_day.h"

namespace tovenka {

EntryAlignmentSearch LibraryAlignmentSearch() {
    // Every entry of a refresh is searched over the same days: the sun's noon positions on them
    // are computed once and read by all the searches.
    auto shared = std::make_shared<SharedForDay<NoonSunTable>>();
    return [shared](const GeoPoint& viewpoint, double today) {
        const std::shared_ptr<const NoonSunTable> table =
            shared->For(today, [](double day) { return NoonSunTable(day); });
        const ViewpointAlignment alignment =
            RefreshViewpointAlignment(viewpoint, today, {noAlignmentDate, noAlignmentDate}, table.get());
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
