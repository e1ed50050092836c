#include "library/precise_library_search.h"

#include <cmath>
#include <memory>

#include "alignment/precise_search.h"
#include "base/constants.h"
#include "base/date_value.h"
#include "terrain/skyline.h"

namespace tovenka {

EntryAlignmentSearch PreciseLibraryAlignmentSearch() {
    // One grid for every entry; the searches only read it.
    const auto grid = std::make_shared<const HeightGrid>(LoadEmbeddedHeightGrid());
    return [grid](const GeoPoint& entry, double today) {
        const GeodeticPoint viewpoint{entry.latitude, entry.longitude, entry.elevation};
        const Skyline skyline = ComputeSkyline(*grid, viewpoint);
        PreciseSearchInput input;
        input.viewpoint = viewpoint;
        input.target = skyline.ok() ? SkylineTarget(skyline)
                                    : PointTarget(viewpoint, {summitLatitude, summitLongitude, 3750.0});
        input.firstDay = DecodeDate(today);
        std::vector<AlignmentDay> days;
        const PreciseSearchResult result = SearchPreciseAlignments(input);
        for (const PreciseEvent& e : result.events) {
            if (!e.best) continue;
            days.push_back({EncodeDate(e.date.year, e.date.month, e.date.day), std::round(e.time) / 86400.0});
        }
        return days;
    };
}

}  // namespace tovenka
