// The start-up refresh of a library whose entries are all due.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/date_value.h"
#include "library/library_refresh.h"
#include "library/viewpoint_library.h"

namespace tovenka {
namespace {

// 300 registered viewpoints without dates, spread over Japan from Kyushu to southern Hokkaido
// (31..42 degrees north, 130..142 degrees east, 0..1500 m), from a fixed pseudo-random sequence.
ViewpointLibrary DueLibrary() {
    ViewpointLibrary library;
    std::uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        const double latitude = 31.0 + 11.0 * next();
        const double longitude = 130.0 + 12.0 * next();
        const int elevation = static_cast<int>(1500.0 * next());
        library.libraryLines.push_back(LibraryLine::Built("地点" + std::to_string(i) + ",ちてん,-," +
                                                          std::to_string(latitude) + "," + std::to_string(longitude) +
                                                          "," + std::to_string(elevation) + ","));
    }
    return library;
}

// Argument: threads (0 = one per core).
void BM_RefreshLibrary(benchmark::State& state) {
    const ViewpointLibrary due = DueLibrary();
    const EntryAlignmentSearch search = LibraryAlignmentSearch();
    const double today = EncodeDate(2025, 1, 1);
    int searched = 0;
    for (auto _ : state) {
        ViewpointLibrary library = due;
        const RefreshReport report = RefreshAlignmentDates(library, today, search, {}, static_cast<unsigned>(state.range(0)));
        searched = report.searchedCount;
        benchmark::DoNotOptimize(library.libraryLines.data());
    }
    state.counters["searched"] = searched;
}
BENCHMARK(BM_RefreshLibrary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tovenka
