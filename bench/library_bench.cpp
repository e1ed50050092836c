// The start-up refresh of a library whose entries are all due: 300 entries (the window's start
// with a year-old library), and 30,000 spread over Japan or around the mountain; and the spread
// of the cost between the viewpoints around the mountain; the precise calendar of 1,000 entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <vector>

#include "alignment/viewpoint_alignment.h"
#include "base/date_value.h"
#include "due_library.h"
#include "library/alignment_calendar.h"
#include "library/library_refresh.h"
#include "library/precise_library_search.h"
#include "library/viewpoint_library.h"

namespace tovenka {
namespace {

enum Spread { overJapan, aroundTheMountain };

ViewpointLibrary Library(Spread spread, int entries) {
    return spread == overJapan ? DueLibrary(entries) : DueLibraryAroundTheMountain(entries);
}

// Arguments: entries, threads (0 = one per core), spread. Each refresh starts without the noon
// table that its searches share, as the program's does.
void BM_RefreshLibrary(benchmark::State& state) {
    const auto spread = static_cast<Spread>(state.range(2));
    const ViewpointLibrary due = Library(spread, static_cast<int>(state.range(0)));
    const double today = EncodeDate(2025, 1, 1);
    int searched = 0;
    for (auto _ : state) {
        ViewpointLibrary library = due;
        const RefreshReport report =
            RefreshAlignmentDates(library, today, LibraryAlignmentSearch(), {}, static_cast<unsigned>(state.range(1)));
        searched = report.searchedCount;
        benchmark::DoNotOptimize(library.libraryLines.data());
    }
    state.SetLabel(spread == overJapan ? "over Japan" : "around the mountain");
    state.counters["searched"] = searched;
}
BENCHMARK(BM_RefreshLibrary)->Args({300, 0, overJapan})->Args({300, 1, overJapan})->Unit(benchmark::kMillisecond)->UseRealTime();
// The large libraries: 30,000 due entries on every core.
BENCHMARK(BM_RefreshLibrary)
    ->Args({30000, 0, overJapan})
    ->Args({30000, 0, aroundTheMountain})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// 3,000 entries around the mountain on one thread, each search's own CPU time kept (other
// programs on the machine do not lengthen it): the median and the dearest of the viewpoints
// searched (those whose summit lies where the sun rises or sets).
void BM_RefreshCostSpread(benchmark::State& state) {
    const ViewpointLibrary due = DueLibraryAroundTheMountain(3000);
    const double today = EncodeDate(2025, 1, 1);
    std::vector<double> costs;
    for (auto _ : state) {
        costs.clear();
        const EntryAlignmentSearch search = LibraryAlignmentSearch();
        search({35.0f, 139.0f, 0.0f}, today);  // the shared noon table, made outside the measured searches
        ViewpointLibrary library = due;
        RefreshAlignmentDates(library, today,
                              [&](const GeoPoint& viewpoint, double day) {
                                  const double start = ThreadSeconds();
                                  auto days = search(viewpoint, day);
                                  const double cost = ThreadSeconds() - start;
                                  const float azimuth = ComputeSummitDirection(viewpoint, refreshTargetHeight).summitAzimuth;
                                  if (SummitInSunDirections(azimuth)) costs.push_back(cost);
                                  return days;
                              },
                              {}, 1);
    }
    std::sort(costs.begin(), costs.end());
    const double median = costs[costs.size() / 2];
    state.counters["searched"] = static_cast<double>(costs.size());
    state.counters["median_us"] = 1e6 * median;
    state.counters["max_us"] = 1e6 * costs.back();
    state.counters["max_per_median"] = costs.back() / median;
}
BENCHMARK(BM_RefreshCostSpread)->Iterations(1)->Unit(benchmark::kMillisecond);

// The calendar's precise days of 1,000 entries over Japan on every core: a year of the sun
// aimed at each entry's skyline.
void BM_PreciseCalendar(benchmark::State& state) {
    const ViewpointLibrary library = DueLibrary(static_cast<int>(state.range(0)));
    const double today = EncodeDate(2027, 1, 1);
    std::size_t withDays = 0;
    for (auto _ : state) {
        const CalendarEntries entries = CollectCalendarEntries(library, today, PreciseLibraryAlignmentSearch());
        withDays = entries.entries.size();
    }
    state.counters["with_days"] = static_cast<double>(withDays);
}
BENCHMARK(BM_PreciseCalendar)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tovenka
