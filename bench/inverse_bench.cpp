// Where to stand on a date: one line of 71 places (10 to 150 km every 2 km) for the sun and the
// moon at a fixed height and aimed at the skyline; 71 places inside the region grid at a fixed
// height and on its ground; and a week of the moon's lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alignment/inverse_search.h"
#include "astro/time_scales.h"
#include "terrain/height_grid.h"
#include "terrain/terrain_sources.h"

namespace {

using namespace tovenka;

InverseSearchInput Line(Body body, const CivilDate& date) {
    InverseSearchInput input;
    input.body = body;
    input.side = Side::setting;
    input.date = date;
    return input;
}

// The sun setting over the summit on 2027/02/04, the moon on 2027/08/04.
InverseSearchInput LineOf(int body) {
    return body == 0 ? Line(Body::sun, {2027, 2, 4}) : Line(Body::moon, {2027, 8, 4});
}

void BM_InverseLine(benchmark::State& state) {
    const InverseSearchInput input = LineOf(static_cast<int>(state.range(0)));
    state.SetLabel(input.body == Body::sun ? "sun" : "moon");
    for (auto _ : state) benchmark::DoNotOptimize(SearchInverseLine(input));
}

const HeightSource& RegionGrid() {
    static const std::shared_ptr<const HeightSource> region = [] {
        std::string error;
        return OpenRegionGrid(TOVENKA_REGION_GRID_FILE, error);
    }();
    return *region;
}

// 71 places 6 to 20 km out, inside the region grid: at a fixed height (ground 0) or 1.5 m above
// the region grid's ground (ground 1).
void BM_InverseLineNear(benchmark::State& state) {
    InverseSearchInput input = LineOf(static_cast<int>(state.range(0)));
    input.fromKm = 6;
    input.toKm = 20;
    input.stepKm = 0.2;
    if (state.range(1) != 0) {
        input.height = 1.5;
        const HeightSource& region = RegionGrid();
        input.ground = [&region](double latitude, double longitude) { return region.HeightAt(latitude, longitude); };
    }
    state.SetLabel(std::string(input.body == Body::sun ? "sun" : "moon") + (state.range(1) != 0 ? ", ground" : ", fixed"));
    for (auto _ : state) benchmark::DoNotOptimize(SearchInverseLine(input));
}

void BM_InverseLineSkyline(benchmark::State& state) {
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    InverseSearchInput input = LineOf(static_cast<int>(state.range(0)));
    input.target = Target::skyline;
    input.grid = &grid;
    state.SetLabel(input.body == Body::sun ? "sun" : "moon");
    for (auto _ : state) benchmark::DoNotOptimize(SearchInverseLine(input));
}

// Seven days of the moon's lines from 2027/10/12 (the full moon rising from the west).
void BM_InverseWeekOfMoonLines(benchmark::State& state) {
    InverseSearchInput input = Line(Body::moon, {2027, 10, 12});
    input.side = Side::rising;
    for (auto _ : state) {
        for (int d = 0; d < 7; ++d) {
            input.date = AddDays({2027, 10, 12}, d);
            benchmark::DoNotOptimize(SearchInverseLine(input));
        }
    }
}

}  // namespace

BENCHMARK(BM_InverseLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseLineNear)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseLineSkyline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseWeekOfMoonLines)->Unit(benchmark::kMillisecond);
