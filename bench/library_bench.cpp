// The start-up refresh of a library whose entries are all due: 300 entries (the window's start
// with a year-old library), and 30,000.
#include <benchmark/benchmark.h>

#include "base/date_value.h"
#include "due_library.h"
#include "library/library_refresh.h"
#include "library/viewpoint_library.h"

namespace tovenka {
namespace {

// Arguments: entries, threads (0 = one per core). Each refresh starts without the noon table
// that its searches share, as the program's does.
void BM_RefreshLibrary(benchmark::State& state) {
    const ViewpointLibrary due = DueLibrary(static_cast<int>(state.range(0)));
    const double today = EncodeDate(2025, 1, 1);
    int searched = 0;
    for (auto _ : state) {
        ViewpointLibrary library = due;
        const RefreshReport report =
            RefreshAlignmentDates(library, today, LibraryAlignmentSearch(), {}, static_cast<unsigned>(state.range(1)));
        searched = report.searchedCount;
        benchmark::DoNotOptimize(library.libraryLines.data());
    }
    state.counters["searched"] = searched;
}
BENCHMARK(BM_RefreshLibrary)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
// The large library: 30,000 due entries on every core.
BENCHMARK(BM_RefreshLibrary)->Args({30000, 0})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tovenka
