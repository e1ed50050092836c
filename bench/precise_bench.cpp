// The precise model per viewpoint: a year's search (point, skyline and summit's top), the skyline
// itself, and the full sun chain the search samples sparsely; two years of the moon's search,
// its day track and its full chain.
#include <benchmark/benchmark.h>

#include "alignment/moon_search.h"
#include "alignment/precise_search.h"
#include "astro/precise_moon.h"
#include "base/constants.h"
#include "astro/precise_sun.h"
#include "terrain/skyline.h"
#include "terrain/summit_top.h"

namespace {

using namespace tovenka;

struct PreciseViewpoint {
    const char* label;
    GeodeticPoint point;
};
// The six built-in library viewpoints.
const PreciseViewpoint preciseViewpoints[] = {
    {"Kugenuma", {35.315790, 139.465682, 4}},       {"Hirugatake", {35.48628, 139.1388, 1673}},
    {"SkytreeDeck1", {35.710018, 139.810716, 356}}, {"SkytreeDeck2", {35.710018, 139.810716, 456}},
    {"Inamuragasaki", {35.301912, 139.525324, 10}}, {"TanukiLake", {35.345873, 138.558366, 669}},
};

PreciseSearchInput YearFrom2027(const GeodeticPoint& viewpoint, const PreciseTarget& target) {
    PreciseSearchInput input;
    input.viewpoint = viewpoint;
    input.target = target;
    input.firstDay = {2027, 1, 1};
    input.days = 365;
    return input;
}

// A year's search aimed at the summit point (3750 m).
void BM_PreciseSearch(benchmark::State& state) {
    const PreciseViewpoint& v = preciseViewpoints[state.range(0)];
    const PreciseSearchInput input =
        YearFrom2027(v.point, PointTarget(v.point, preciseSummitPoint));
    state.SetLabel(v.label);
    for (auto _ : state) benchmark::DoNotOptimize(SearchPreciseAlignments(input));
}

// A year's search aimed at the skyline, the skyline included.
void BM_PreciseSearchSkyline(benchmark::State& state) {
    const PreciseViewpoint& v = preciseViewpoints[state.range(0)];
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    state.SetLabel(v.label);
    for (auto _ : state) {
        const Skyline skyline = ComputeSkyline(grid, v.point);
        benchmark::DoNotOptimize(SearchPreciseAlignments(YearFrom2027(v.point, SkylineTarget(skyline))));
    }
}

// A year's search aimed at the middle of the summit's top, the wider skyline and the top included.
void BM_PreciseSearchSummit(benchmark::State& state) {
    const PreciseViewpoint& v = preciseViewpoints[state.range(0)];
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    state.SetLabel(v.label);
    for (auto _ : state) {
        const SkylineTop seen = ComputeSkylineTop(grid, v.point);
        benchmark::DoNotOptimize(SearchPreciseAlignments(YearFrom2027(v.point, SummitTarget(seen.skyline, seen.top))));
    }
}

void BM_PreciseSkyline(benchmark::State& state) {
    const PreciseViewpoint& v = preciseViewpoints[state.range(0)];
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    state.SetLabel(v.label);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeSkyline(grid, v.point));
}

// One full computation of the sun: what the search does a few dozen times a year.
void BM_PreciseSunFullChain(benchmark::State& state) {
    const PreciseInstant instant = InstantFromJst({2027, 4, 3}, 17 * 3600.0);
    for (auto _ : state) benchmark::DoNotOptimize(ComputePreciseSun(instant, preciseViewpoints[0].point));
}

// Two years of the moon aimed at the summit point (3750 m).
void BM_MoonSearch(benchmark::State& state) {
    const PreciseViewpoint& v = preciseViewpoints[state.range(0)];
    PreciseSearchInput input =
        YearFrom2027(v.point, PointTarget(v.point, preciseSummitPoint));
    input.days = moonSearchDays;
    state.SetLabel(v.label);
    for (auto _ : state) benchmark::DoNotOptimize(SearchMoonAlignments(input));
}

// Two years of the moon aimed at the skyline, the skyline included.
void BM_MoonSearchSkyline(benchmark::State& state) {
    const PreciseViewpoint& v = preciseViewpoints[state.range(0)];
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    state.SetLabel(v.label);
    for (auto _ : state) {
        const Skyline skyline = ComputeSkyline(grid, v.point);
        PreciseSearchInput input = YearFrom2027(v.point, SkylineTarget(skyline));
        input.days = moonSearchDays;
        benchmark::DoNotOptimize(SearchMoonAlignments(input));
    }
}

// Two years of the moon aimed at the middle of the summit's top, the skyline and the top included.
void BM_MoonSearchSummit(benchmark::State& state) {
    const PreciseViewpoint& v = preciseViewpoints[state.range(0)];
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    state.SetLabel(v.label);
    for (auto _ : state) {
        const SkylineTop seen = ComputeSkylineTop(grid, v.point);
        PreciseSearchInput input = YearFrom2027(v.point, SummitTarget(seen.skyline, seen.top));
        input.days = moonSearchDays;
        benchmark::DoNotOptimize(SearchMoonAlignments(input));
    }
}

// The moon every two minutes through a day (721 places and phases).
void BM_MoonTrack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ComputeMoonTrack(preciseViewpoints[0].point, {2027, 5, 20}));
}

// One full computation of the moon with its phase and age (the command line's).
void BM_PreciseMoonFullChain(benchmark::State& state) {
    const PreciseInstant instant = InstantFromJst({2027, 5, 20}, 19 * 3600.0);
    for (auto _ : state) benchmark::DoNotOptimize(ComputePreciseMoon(instant, preciseViewpoints[0].point));
}

BENCHMARK(BM_PreciseSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseSearchSkyline)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseSearchSummit)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseSkyline)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseSunFullChain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoonSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoonSearchSkyline)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoonSearchSummit)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoonTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreciseMoonFullChain)->Unit(benchmark::kMicrosecond);

}  // namespace
