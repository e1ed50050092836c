#include <benchmark/benchmark.h>

#include "base/constants.h"
#include "astro/sun_position.h"
#include "terrain/summit_geometry.h"

namespace {

using namespace tovenka;

void BM_ComputeSunPosition(benchmark::State& state) {
    CalcTime t{2016, 3, 23, 5, 0, 0};
    for (auto _ : state) {
        t.minute = (t.minute + 1) % 1440;  // a minute-by-minute scan, as the alignment search runs it
        benchmark::DoNotOptimize(ComputeSunPosition(t, 35.0f, 139.0f));
    }
}
BENCHMARK(BM_ComputeSunPosition);

void BM_ComputeSummitGeometry(benchmark::State& state) {
    const GeoPoint observer{35.0f, 138.5f, 50.0f};
    GeoPoint target{summitLatitude, summitLongitude, 3776.0f};
    int j = 0;
    for (auto _ : state) {
        target.longitude = summitLongitude + static_cast<float>((j++ % 174) - 87) / 1600.0f;  // along a grid row
        benchmark::DoNotOptimize(ComputeSummitGeometry(observer, target));
    }
}
BENCHMARK(BM_ComputeSummitGeometry);

}  // namespace
