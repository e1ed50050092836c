// Alignment search per viewpoint: the fast search and the minute scan it must equal, for the six
// built-in library viewpoints with today 2013/01/01; and the sun track's overlay.
#include <benchmark/benchmark.h>

#ifdef TOVENKA_BENCH_WITH_DRAW
#include <QGuiApplication>
#include <cstdlib>

#include "alignment/draw/body_track_drawing.h"
#include "terrain/height_grid.h"
#include "terrain/view_directions.h"
#endif

#include "alignment/alignment_search.h"
#include "alignment/viewpoint_alignment.h"
#include "base/date_value.h"

namespace {

using namespace tovenka;

struct BuiltInViewpoint {
    const char* label;
    GeoPoint point;
};
// Index 5 must stay the lake entry, because BM_DrawSunTrack reads its viewpoint by position rather
// than by label.
const BuiltInViewpoint builtIns[] = {
    {"Kugenuma", {35.315790f, 139.465682f, 4}},       {"Hirugatake", {35.48628f, 139.1388f, 1673}},
    {"SkytreeDeck1", {35.710018f, 139.810716f, 356}}, {"SkytreeDeck2", {35.710018f, 139.810716f, 456}},
    {"Inamuragasaki", {35.301912f, 139.525324f, 10}}, {"TanukiLake", {35.345873f, 138.558366f, 669}},
};

// Aims the search at the summit as seen from the viewpoint at interactiveTargetHeight, taking the
// summit's azimuth and altitude for that height.
AlignmentSearchInput InputFor(int index) {
    const GeoPoint& p = builtIns[index].point;
    const SummitDirection d = ComputeSummitDirection(p, interactiveTargetHeight);
    return {p, d.summitAzimuth, d.summitAltitude};
}

// Both searches run through this one body with the same input, date and earlier dates, so their
// times compare directly.
template <AlignmentResults (*Search)(const AlignmentSearchInput&, double, const std::array<double, 2>&)>
void RunSearch(benchmark::State& state) {
    const AlignmentSearchInput input = InputFor(static_cast<int>(state.range(0)));
    const double today = EncodeDate(2013, 1, 1);
    state.SetLabel(builtIns[state.range(0)].label);
    // Both earlier dates are passed as noAlignmentDate on every iteration, so no run is given
    // results from an earlier one.
    for (auto _ : state) benchmark::DoNotOptimize(Search(input, today, {noAlignmentDate, noAlignmentDate}));
}

void BM_AlignmentSearch(benchmark::State& state) { RunSearch<SearchAlignmentDates>(state); }
void BM_AlignmentSearchMinuteScan(benchmark::State& state) { RunSearch<SearchAlignmentDatesMinuteScan>(state); }

// DenseRange(0, 5) gives the arguments 0 to 5, one for each entry of builtIns, so this bound must
// grow with the array.
BENCHMARK(BM_AlignmentSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlignmentSearchMinuteScan)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

#ifdef TOVENKA_BENCH_WITH_DRAW
// The track of 田貫湖キャンプ場's alignment day over the window's view (1017 x 354), labels included.
void BM_DrawSunTrack(benchmark::State& state) {
    // Only the first run in the process creates the application; later runs find the instance and
    // reuse it.
    if (!QCoreApplication::instance()) {
        // Uses the offscreen platform only when none is set, so the benchmark runs without a
        // display.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // These are static because QGuiApplication needs argc and argv to stay valid for as long
        // as it lives.
        static int argc = 1;
        static char name[] = "tovenka_alignment_bench";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);  // fonts for the labels; lives as long as the process
    }
    const GeoPoint tanuki = builtIns[5].point;
    // The view fields are built once, outside the loop, so only DrawSunTrack is timed.
    const ViewFields fields = ComputeViewFields(ComputeViewDirections(LoadEmbeddedHeightGrid(), tanuki), 1017, 354);
    const double day = EncodeDate(2013, 4, 21);
    SunriseState sunriseState;
    for (auto _ : state) benchmark::DoNotOptimize(DrawSunTrack(fields, day, tanuki, 0.2667, sunriseState));
}
BENCHMARK(BM_DrawSunTrack)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
