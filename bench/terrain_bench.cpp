// The terrain questions: the summit's visibility and a horizon 10 degrees wide at 0.01 degree
// from 精進湖 over the region grid, and a 100 km visibility from tiles already in the cache.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "terrain/dem_tiles.h"
#include "terrain/horizon.h"
#include "terrain/terrain_sources.h"
#include "tile_fixtures.h"

namespace tovenka {
namespace {

const TerrainSources& Region() {
    static const TerrainSources terrain = [] {
        TerrainSources t;
        std::string error;
        if (auto region = OpenRegionGrid(TOVENKA_REGION_GRID_FILE, error)) t.Add(region);
        return t;
    }();
    return terrain;
}

const GeodeticPoint shoji{35.4850, 138.6090, 900};

void BM_SummitVisibilityRegion(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ComputeSummitVisibility(Region(), shoji));
}
BENCHMARK(BM_SummitVisibilityRegion)->Unit(benchmark::kMillisecond);

// ±5 degrees around the summit's azimuth in steps of 0.01 degree: 1001 azimuths.
void BM_HorizonAroundTheSummitRegion(benchmark::State& state) {
    const double summitAzimuth = ComputeSummitVisibility(Region(), shoji).summit.azimuth;
    for (auto _ : state) {
        for (int n = -500; n <= 500; ++n) benchmark::DoNotOptimize(ComputeHorizon(Region(), shoji, summitAzimuth + n * 0.01));
    }
}
BENCHMARK(BM_HorizonAroundTheSummitRegion)->Unit(benchmark::kMillisecond);

// A made-up coastal plain (0 to 20 m) beyond the region grid, for tiles that cover 100 km; it
// hides nothing, so the whole line is looked at.
class CoastalPlain : public HeightSource {
public:
    GeoBox Extent() const override { return {30, 130, 40, 145}; }
    double NodeSpacing() const override { return 1000; }
    std::optional<double> HeightAt(double latitude, double longitude) const override {
        return 10 + 10 * std::sin(latitude * 300) * std::cos(longitude * 250);
    }
    std::vector<HeightNode> NodesInBox(const GeoBox&) const override { return {}; }
};

// A 96 km line of sight to the summit from the east-south-east: its tiles are made once (the
// region grid where it reaches, the plain beyond) into a scratch cache; each run then
// reads them from the disk and decodes them, as a user's warm cache is read.
void BM_SummitVisibilityWarmTileCache(benchmark::State& state) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tovenka_bench_tiles_" + std::to_string(::getpid()))).string();
    const GeodeticPoint far{35.1600, 139.7500, 50};
    TerrainSources ground;
    ground.Add(std::shared_ptr<const HeightSource>(&Region(), [](const HeightSource*) {}));
    ground.Add(std::make_shared<CoastalPlain>());
    const auto cache = std::make_shared<DemTileCache>(folder);
    const TileFetcher maker = [&](const std::string& url, std::string&) -> std::optional<std::string> {
        TileKey key{demTileZoom, 0, 0};
        std::sscanf(url.c_str(), "made:/%d/%d/%d.png", &key.z, &key.x, &key.y);
        return MakeDemTile(ground, key);
    };
    {
        const DemTileSource warming(cache, maker, "made:/{z}/{x}/{y}.png");
        ComputeSummitVisibility(warming, far);
    }
    for (auto _ : state) {
        const DemTileSource warm(cache);
        benchmark::DoNotOptimize(ComputeSummitVisibility(warm, far));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SummitVisibilityWarmTileCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovenka
