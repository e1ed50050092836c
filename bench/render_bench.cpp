// The silhouette drawing for the window's 1017 x 354 view from (35.0, 138.5, 50 m): whole, its
// lower bound, and its two passes (directions of every grid node; painting the picture) apart.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "terrain/draw/cloud_picture.h"
#include "terrain/draw/render_view.h"

namespace tovenka {
namespace {

const HeightGrid& Grid() {
    static const HeightGrid grid = LoadEmbeddedHeightGrid();
    return grid;
}
const QImage& Cloud() {
    static const QImage cloud = LoadCloudPicture();
    return cloud;
}
const RenderRequest request{{35.0f, 138.5f, 50}, 1017, 354, false, 1000};

void BM_RenderView(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RenderView(Grid(), Cloud(), request));
}
BENCHMARK(BM_RenderView)->Unit(benchmark::kMillisecond);

// What any drawing must do at least: clear the picture and take one pass over the nodes'
// directions. The whole drawing is measured against it (the ratio of the two times).
void BM_RenderLowerBound(benchmark::State& state) {
    for (auto _ : state) {
        QImage picture(request.viewWidth, request.viewHeight, QImage::Format_RGB32);
        picture.fill(0xffffffffu);
        benchmark::DoNotOptimize(picture.bits());
        benchmark::DoNotOptimize(ComputeViewDirections(Grid(), request.viewpoint));
    }
}
BENCHMARK(BM_RenderLowerBound)->Unit(benchmark::kMillisecond);

void BM_RenderGridPass(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ComputeViewDirections(Grid(), request.viewpoint));
}
BENCHMARK(BM_RenderGridPass)->Unit(benchmark::kMillisecond);

void BM_RenderPaintingPass(benchmark::State& state) {
    const ViewDirections directions = ComputeViewDirections(Grid(), request.viewpoint);
    const ViewFields fields = ComputeViewFields(directions, request.viewWidth, request.viewHeight);
    for (auto _ : state) benchmark::DoNotOptimize(DrawViewPicture(directions, fields, Grid(), Cloud(), request));
}
BENCHMARK(BM_RenderPaintingPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovenka

// The scale labels need a QGuiApplication for their font.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
