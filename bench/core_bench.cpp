#include <benchmark/benchmark.h>

#include "base/constants.h"
#include "astro/sun_position.h"
#include "base/vector_state.h"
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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The upper halves of the vector registers left dirty, as linking the browser engine's library
// leaves them before main(): every SSE instruction then waits on them. (Not compiled for AVX, so
// the compiler adds no vzeroupper of its own; run only where the processor has AVX.)
void DirtyUpperHalves() {
    asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0\n\tvpcmpeqd %%ymm8, %%ymm8, %%ymm8" ::: "xmm0", "xmm8");
}

// Argument 0: the summit geometry with the registers left dirty; 1: cleared first, as the program
// does at the top of main() and of every worker thread.
void BM_ComputeSummitGeometryAfterDirtyRegisters(benchmark::State& state) {
    if (!__builtin_cpu_supports("avx")) {
        state.SkipWithError("no AVX");
        return;
    }
    const GeoPoint observer{35.0f, 138.5f, 50.0f};
    GeoPoint target{summitLatitude, summitLongitude, 3776.0f};
    int j = 0;
    DirtyUpperHalves();
    if (state.range(0) == 1) ClearUpperVectorState();
    for (auto _ : state) {
        target.longitude = summitLongitude + static_cast<float>((j++ % 174) - 87) / 1600.0f;
        benchmark::DoNotOptimize(ComputeSummitGeometry(observer, target));
    }
}
BENCHMARK(BM_ComputeSummitGeometryAfterDirtyRegisters)->Arg(0)->Arg(1);

// The same for the sun's position, minute by minute as the alignment search runs it.
void BM_ComputeSunPositionAfterDirtyRegisters(benchmark::State& state) {
    if (!__builtin_cpu_supports("avx")) {
        state.SkipWithError("no AVX");
        return;
    }
    CalcTime t{2016, 3, 23, 5, 0, 0};
    DirtyUpperHalves();
    if (state.range(0) == 1) ClearUpperVectorState();
    for (auto _ : state) {
        t.minute = (t.minute + 1) % 1440;
        benchmark::DoNotOptimize(ComputeSunPosition(t, 35.0f, 139.0f));
    }
}
BENCHMARK(BM_ComputeSunPositionAfterDirtyRegisters)->Arg(0)->Arg(1);
#endif

}  // namespace
