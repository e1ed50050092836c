#include "terrain/dem_tiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "region_terrain.h"
#include "terrain/horizon.h"
#include "tile_fixtures.h"

namespace tovenka {
namespace {

namespace fs = std::filesystem;

fs::path ScratchFolder(const char* name) {
    const fs::path folder = fs::temp_directory_path() / ("tovenka_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    return folder;
}

// Files under the folder, as paths relative to it.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DemPixelHeight, DecodesTheColours) {
    struct Case {
        std::uint8_t r, g, b;
        std::optional<double> height;
    };
    const Case cases[] = {
        {0, 0, 0, 0.0},
        {0, 0, 1, 0.01},
        {0x00, 0x93, 0x7c, 377.56},     // 37756 hundredths
        {0x7f, 0xff, 0xff, 83886.07},   // the highest
        {0x80, 0x00, 0x00, std::nullopt},  // exactly 2^23: no height
        {0x80, 0x00, 0x01, -83886.07},  // the lowest
        {0xff, 0xff, 0xff, -0.01},
    };
    for (const Case& c : cases) {
        const auto h = DemPixelHeight(c.r, c.g, c.b);
        ASSERT_EQ(h.has_value(), c.height.has_value()) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        if (h) {
            EXPECT_NEAR(*h, *c.height, 1e-9);
        }
    }
}

TEST(DemTiles, TileMaths) {
    const TilePixel summit = PixelOf(35.362766, 138.73079, demTileZoom);
    EXPECT_EQ(static_cast<int>(summit.x / demTileSize), 14505);
    EXPECT_EQ(static_cast<int>(summit.y / demTileSize), 6469);
    const HeightNode back = PositionOfPixel(summit.x, summit.y, demTileZoom);
    EXPECT_NEAR(back.latitude, 35.362766, 1e-9);
    EXPECT_NEAR(back.longitude, 138.73079, 1e-9);
    EXPECT_EQ(DemTileUrl("https://host/xyz/dem_png/{z}/{x}/{y}.png", {14, 14505, 6469}),
              "https://host/xyz/dem_png/14/14505/6469.png");
}

// Tiles made from the region grid, fetched by the source, cached, then read back from the cache
// alone: the heights and the summit's visibility come out as the region grid's own.
TEST(DemTileSource, FetchesCachesAndAnswersLikeItsData) {
    const fs::path folder = ScratchFolder("dem_cache");
    const auto tiles = DemTilesAlong(RegionTerrain(), 35.4850, 138.6090, 35.362766, 138.73079);  // 精進湖 to the summit
    int fetched = 0;
    const TileFetcher fetcher = [&](const std::string& url, std::string&) -> std::optional<std::string> {
        ++fetched;
        const auto it = tiles.find(url.substr(url.find("/14/")));
        if (it == tiles.end()) return std::nullopt;
        return it->second;
    };
    const auto cache = std::make_shared<DemTileCache>(folder.string());
    const DemTileSource online(cache, fetcher, "local:/{z}/{x}/{y}.png");
    for (const auto& [latitude, longitude] : {std::pair{35.4850, 138.6090}, {35.4239, 138.6701}, {35.3700, 138.7240}}) {
        const auto h = online.HeightAt(latitude, longitude);
        ASSERT_TRUE(h);
        EXPECT_NEAR(*h, *RegionTerrain().HeightAt(latitude, longitude), 2.0);
    }
    const GeodeticPoint shoji{35.4850, 138.6090, *RegionTerrain().HeightAt(35.4850, 138.6090) + 1.5};
    const SummitVisibility fromTiles = ComputeSummitVisibility(online, shoji);
    const SummitVisibility fromRegion = ComputeSummitVisibility(RegionTerrain(), shoji);
    ASSERT_TRUE(fromTiles.clearance && fromRegion.clearance);
    EXPECT_TRUE(fromTiles.visible);
    EXPECT_NEAR(*fromTiles.clearance, *fromRegion.clearance, 1.0);
    EXPECT_TRUE(online.Problems().empty());

    // Every fetched tile is in the cache, whole; no temporary file is left.
    const int fetchedOnce = fetched;
    const std::vector<std::string> files = FilesUnder(folder);
    EXPECT_FALSE(files.empty());
    for (const std::string& f : files) {
        EXPECT_EQ(fs::path(f).extension(), ".png") << f;
        EXPECT_EQ(tiles.at("/" + f).size(), fs::file_size(folder / f)) << f;
    }

    // Offline: the cache alone answers the same, and where it has no tile nothing answers.
    const DemTileSource offline(cache);
    const SummitVisibility fromCache = ComputeSummitVisibility(offline, shoji);
    ASSERT_TRUE(fromCache.clearance);
    EXPECT_EQ(*fromCache.clearance, *fromTiles.clearance);
    EXPECT_EQ(fetched, fetchedOnce);
    EXPECT_EQ(offline.NodeSpacingAt(35.0, 139.5), 0.0);
    EXPECT_FALSE(offline.HeightAt(35.0, 139.5));
    fs::remove_all(folder);
}

// A tile that is no PNG, or too large, is refused and never cached.
TEST(DemTileSource, RefusesBadTilesAndCachesNothing) {
    const fs::path folder = ScratchFolder("dem_bad");
    for (const std::string& bytes : {std::string("<html>busy</html>"), std::string(maxDemTileBytes + 1, 'x')}) {
        const TileFetcher fetcher = [&](const std::string&, std::string&) -> std::optional<std::string> { return bytes; };
        const DemTileSource online(std::make_shared<DemTileCache>(folder.string()), fetcher, "local:/{z}/{x}/{y}.png");
        EXPECT_FALSE(online.HeightAt(35.4, 138.7));
        ASSERT_FALSE(online.Problems().empty());
        EXPECT_TRUE(!fs::exists(folder) || FilesUnder(folder).empty());
    }
    fs::remove_all(folder);
}

// The cache keeps within its size: the oldest files go first.
TEST(DemTileCache, DropsTheOldestBeyondItsSize) {
    const fs::path folder = ScratchFolder("dem_bounded");
    DemTileCache cache(folder.string(), 3000);
    std::string error;
    for (int y = 0; y < 4; ++y) {
        ASSERT_TRUE(cache.Write({14, 1, y}, std::string(1000, 'a'), error)) << error;
        // Each older than the next by the file system's clock.
        fs::last_write_time(folder / "14" / "1" / (std::to_string(y) + ".png"),
                            fs::file_time_type::clock::now() - std::chrono::hours(10 - y));
    }
    EXPECT_EQ(FilesUnder(folder), (std::vector<std::string>{"14/1/1.png", "14/1/2.png", "14/1/3.png"}));
    EXPECT_TRUE(cache.Has({14, 1, 3}));
    EXPECT_FALSE(cache.Has({14, 1, 0}));

    // A cache folder under a plain file cannot be written: said so, nothing made.
    std::ofstream(folder / "plain") << "x";
    DemTileCache blocked((folder / "plain" / "cache").string());
    EXPECT_FALSE(blocked.CheckWritable(error));
    EXPECT_FALSE(blocked.Write({14, 1, 1}, "bytes", error));
    EXPECT_NE(error, "");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tovenka
