// The alignment search the library's date refresh runs for one entry.
#include <cmath>
#include <memory>
#include <mutex>

#include "alignment/viewpoint_alignment.h"
#include "library/library_refresh.h"

namespace tovenka {

EntryAlignmentSearch LibraryAlignmentSearch() {
    // Every entry of a refresh is searched over the same days: the sun's noon positions on them
    // are computed once, by the first search that needs them, and read by all the others.
    struct SharedNoonTable {
        std::mutex mutex;
        double today = std::nan("");
        std::shared_ptr<const NoonSunTable> table;

        std::shared_ptr<const NoonSunTable> For(double day) {
            const std::lock_guard lock(mutex);
            if (!table || today != day) {
                table = std::make_shared<const NoonSunTable>(day);
                today = day;
            }
            return table;
        }
    };
    auto shared = std::make_shared<SharedNoonTable>();
    return [shared](const GeoPoint& viewpoint, double today) {
        const std::shared_ptr<const NoonSunTable> table = shared->For(today);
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
