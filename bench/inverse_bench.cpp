// Where to stand on a date: one line of 71 places (10 to 150 km every 2 km) for the sun and the
// moon at a fixed height, on a ground that bends the line, aimed at the skyline, and a week of
// the moon's lines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "alignment/inverse_search.h"
#include "astro/time_scales.h"
#include "terrain/height_grid.h"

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

// The observer 1.5 m above a ground that rises and falls across the line (hills every 10 km).
void BM_InverseLineGround(benchmark::State& state) {
    InverseSearchInput input = LineOf(static_cast<int>(state.range(0)));
    input.height = 1.5;
    input.ground = [](double latitude, double longitude) -> std::optional<double> {
        return 300.0 + 250.0 * std::sin(latitude * 60.0) * std::cos(longitude * 50.0);
    };
    state.SetLabel(input.body == Body::sun ? "sun" : "moon");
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
BENCHMARK(BM_InverseLineGround)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseLineSkyline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseWeekOfMoonLines)->Unit(benchmark::kMillisecond);
