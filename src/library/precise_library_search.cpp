#include "library/precise_library_search.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "alignment/body_search.h"
#include "astro/time_scales.h"
#include "base/constants.h"
#include "base/date_value.h"
#include "library/shared_for_day.h"
#include "terrain/skyline.h"

namespace tovenka {
namespace {

// A year from `today`.
constexpr int searchedDays = 365;

// The days searched from `today`: a year, cut at the end of the model's last year, so that the
// days before it are still found (a window reaching past it would find none at all).
int SearchedDays(double today) {
    const double lastDay = EncodeDate(preciseLastYear, 12, 31);
    return static_cast<int>(std::clamp(lastDay - std::floor(today) + 1, 1.0, double(searchedDays)));
}

// A year from `today` aimed at the entry's skyline, or at the summit point (3750 m) from a
// viewpoint on the grid; `search` runs while the skyline lives.
template <class Search>
auto SearchEntry(const HeightGrid& grid, const GeoPoint& entry, double today, Search search,
                 const SharedSunSamples* sharedSun = nullptr) {
    const GeodeticPoint viewpoint{entry.latitude, entry.longitude, entry.elevation};
    const Skyline skyline = ComputeSkyline(grid, viewpoint);
    PreciseSearchInput input;
    input.viewpoint = viewpoint;
    input.target = skyline.ok() ? SkylineTarget(skyline)
                                : PointTarget(viewpoint, preciseSummitPoint);
    input.firstDay = DecodeDate(today);
    input.days = SearchedDays(today);
    input.sharedSun = sharedSun;
    return search(input);
}

// The date value and the time of day (whole seconds) of an event.
AlignmentDay DayOf(const PreciseEvent& e) {
    return {EncodeDate(e.date.year, e.date.month, e.date.day), std::round(e.time) / 86400.0};
}

}  // namespace

EntryAlignmentSearch PreciseLibraryAlignmentSearch() {
    // One grid for every entry; the searches only read it. Every entry is searched over the same
    // days: the sun's samples over them are computed once, by the first search that needs them.
    struct Shared {
        HeightGrid grid = LoadEmbeddedHeightGrid();
        SharedForDay<SharedSunSamples> sun;
    };
    const auto shared = std::make_shared<Shared>();
    return [shared](const GeoPoint& entry, double today) {
        // A year cut short at the model's end searches without the shared samples of a whole year.
        const std::shared_ptr<const SharedSunSamples> sun =
            SearchedDays(today) < searchedDays
                ? nullptr
                : shared->sun.For(today, [](double day) { return SharedSunSamples(DecodeDate(day), searchedDays); });
        return SearchEntry(
            shared->grid, entry, today,
            [](const PreciseSearchInput& input) {
                std::vector<AlignmentDay> days;
                for (const PreciseEvent& e : SearchBodyAlignments(Body::sun, input).events) {
                    if (e.best) days.push_back(DayOf(e));
                }
                return days;
            },
            sun.get());
    };
}

EntryMoonSearch PreciseLibraryMoonSearch() {
    const auto grid = std::make_shared<const HeightGrid>(LoadEmbeddedHeightGrid());
    return [grid](const GeoPoint& entry, double today) {
        return SearchEntry(*grid, entry, today, [](const PreciseSearchInput& input) {
            std::vector<MoonCalendarDay> days;
            for (const PreciseEvent& e : SearchBodyAlignments(Body::moon, input).events) {
                if (!e.best) continue;
                const AlignmentDay day = DayOf(e);
                days.push_back({day.date, day.time, e.side == Side::setting, e.phase->illuminated});
            }
            return days;
        });
    };
}

}  // namespace tovenka
