#include "library/precise_library_search.h"

#include <cmath>
#include <memory>

#include "alignment/moon_search.h"
#include "alignment/precise_search.h"
#include "base/constants.h"
#include "base/date_value.h"
#include "terrain/skyline.h"

namespace tovenka {
namespace {

// A year from `today` aimed at the entry's skyline, or at the summit point (3750 m) from a
// viewpoint on the grid; `search` runs while the skyline lives.
template <class Search>
auto SearchEntry(const HeightGrid& grid, const GeoPoint& entry, double today, Search search) {
    const GeodeticPoint viewpoint{entry.latitude, entry.longitude, entry.elevation};
    const Skyline skyline = ComputeSkyline(grid, viewpoint);
    PreciseSearchInput input;
    input.viewpoint = viewpoint;
    input.target = skyline.ok() ? SkylineTarget(skyline)
                                : PointTarget(viewpoint, preciseSummitPoint);
    input.firstDay = DecodeDate(today);
    input.days = 365;
    return search(input);
}

// The date value and the time of day (whole seconds) of an event.
AlignmentDay DayOf(const PreciseEvent& e) {
    return {EncodeDate(e.date.year, e.date.month, e.date.day), std::round(e.time) / 86400.0};
}

}  // namespace

EntryAlignmentSearch PreciseLibraryAlignmentSearch() {
    // One grid for every entry; the searches only read it.
    const auto grid = std::make_shared<const HeightGrid>(LoadEmbeddedHeightGrid());
    return [grid](const GeoPoint& entry, double today) {
        return SearchEntry(*grid, entry, today, [](const PreciseSearchInput& input) {
            std::vector<AlignmentDay> days;
            for (const PreciseEvent& e : SearchPreciseAlignments(input).events) {
                if (e.best) days.push_back(DayOf(e));
            }
            return days;
        });
    };
}

EntryMoonSearch PreciseLibraryMoonSearch() {
    const auto grid = std::make_shared<const HeightGrid>(LoadEmbeddedHeightGrid());
    return [grid](const GeoPoint& entry, double today) {
        return SearchEntry(*grid, entry, today, [](const PreciseSearchInput& input) {
            std::vector<MoonCalendarDay> days;
            for (const MoonEvent& e : SearchMoonAlignments(input).events) {
                if (!e.best) continue;
                const AlignmentDay day = DayOf(e);
                days.push_back({day.date, day.time, e.side == Side::setting, e.illuminated});
            }
            return days;
        });
    };
}

}  // namespace tovenka
