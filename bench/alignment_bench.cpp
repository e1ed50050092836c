// Alignment search per viewpoint: the fast search and the minute scan it must equal, for the six
// built-in library viewpoints with today 2013/01/01.
#include <benchmark/benchmark.h>

#include "alignment/alignment_search.h"
#include "alignment/viewpoint_alignment.h"
#include "astro/date_value.h"

namespace {

using namespace tovenka;

struct BuiltInViewpoint {
    const char* label;
    GeoPoint point;
};
const BuiltInViewpoint builtIns[] = {
    {"Kugenuma", {35.315790f, 139.465682f, 4}},       {"Hirugatake", {35.48628f, 139.1388f, 1673}},
    {"SkytreeDeck1", {35.710018f, 139.810716f, 356}}, {"SkytreeDeck2", {35.710018f, 139.810716f, 456}},
    {"Inamuragasaki", {35.301912f, 139.525324f, 10}}, {"TanukiLake", {35.345873f, 138.558366f, 669}},
};

AlignmentSearchInput InputFor(int index) {
    const GeoPoint& p = builtIns[index].point;
    const SummitDirection d = ComputeSummitDirection(p, interactiveTargetHeight);
    return {p, d.summitAzimuth, d.summitAltitude};
}

template <AlignmentResults (*Search)(const AlignmentSearchInput&, double, const std::array<double, 2>&)>
void RunSearch(benchmark::State& state) {
    const AlignmentSearchInput input = InputFor(static_cast<int>(state.range(0)));
    const double today = EncodeDate(2013, 1, 1);
    state.SetLabel(builtIns[state.range(0)].label);
    for (auto _ : state) benchmark::DoNotOptimize(Search(input, today, {noAlignmentDate, noAlignmentDate}));
}

void BM_AlignmentSearch(benchmark::State& state) { RunSearch<SearchAlignmentDates>(state); }
void BM_AlignmentSearchMinuteScan(benchmark::State& state) { RunSearch<SearchAlignmentDatesMinuteScan>(state); }

BENCHMARK(BM_AlignmentSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlignmentSearchMinuteScan)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
