#pragma once
// The national elevation tiles (PNG, Web Mercator, 256 x 256 pixels): the tile maths, the
// reading of a pixel's height, a bounded disk cache and the tiles as a height source. Fetching
// is the caller's: the source asks a TileFetcher for the bytes of a tile it lacks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "terrain/height_source.h"

namespace tovenka {

inline constexpr int demTileSize = 256;           // pixels a side
inline constexpr int demTileZoom = 14;            // the finest zoom the service has (about 10 m)
inline constexpr std::size_t maxDemTileBytes = 1 << 20;  // a tile's file, at most (they are about 100 kB)
inline constexpr std::size_t defaultDemCacheBytes = std::size_t{200} << 20;
inline constexpr const char* defaultDemTileUrl = "https://cyberjapandata.gsi.go.jp/xyz/dem_png/{z}/{x}/{y}.png";

struct TileKey {
    int z = 0, x = 0, y = 0;
    friend auto operator<=>(const TileKey&, const TileKey&) = default;
};

// A position's place in the zoom's pixel plane: x east and y south from the north-west corner
// of tile (0, 0), in pixels; pixel (i, j) covers [i, i + 1) x [j, j + 1).
struct TilePixel {
    double x = 0.0, y = 0.0;
};
TilePixel PixelOf(double latitude, double longitude, int zoom);
// The position of a point of the pixel plane (the inverse of PixelOf).
HeightNode PositionOfPixel(double x, double y, int zoom);

// A pixel's height from its red, green and blue: x = R 2^16 + G 2^8 + B is x 0.01 m below 2^23,
// (x - 2^24) 0.01 m above it, and no height at exactly 2^23.
std::optional<double> DemPixelHeight(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// A tile's heights, row by row from the north; NaN where the tile has none.
struct DemTile {
    std::vector<float> heights;  // demTileSize x demTileSize
    float at(int column, int row) const { return heights[static_cast<std::size_t>(row) * demTileSize + column]; }
};
// Reads a tile's PNG bytes; nullopt with `error` set for anything else (not a PNG, another size,
// more than maxDemTileBytes).
std::optional<DemTile> DecodeDemTile(const std::string& bytes, std::string& error);

// "…/{z}/{x}/{y}.png" with the tile's numbers.
std::string DemTileUrl(const std::string& urlTemplate, const TileKey& key);

// The tiles' files on disk, <folder>/<z>/<x>/<y>.png, at most `maxBytes` in all: when a new file
// would pass that, the oldest files (by modification time) go first. A file is written under a
// temporary name and renamed into place, so a reader never finds half a tile.
class DemTileCache {
public:
    DemTileCache(std::string folder, std::size_t maxBytes = defaultDemCacheBytes);
    const std::string& folder() const { return folder_; }
    std::optional<std::string> Read(const TileKey& key) const;
    bool Has(const TileKey& key) const;
    // Stores the bytes; false with `error` set when the folder cannot be written (nothing is
    // left behind then).
    bool Write(const TileKey& key, const std::string& bytes, std::string& error);
    // Checks that the folder can be created and written, leaving nothing behind.
    bool CheckWritable(std::string& error) const;

private:
    std::string PathOf(const TileKey& key) const;
    void DropOldest(std::size_t incoming);

    std::string folder_;
    std::size_t maxBytes_;
};

// The bytes of a tile from its address; nullopt with `error` set when they cannot be had.
using TileFetcher = std::function<std::optional<std::string>(const std::string& url, std::string& error)>;

// The tiles as a height source, at demTileZoom: a tile comes from memory, then the disk cache,
// then (with a fetcher) the service, whose answer is kept in the cache. Without a fetcher only
// the cached tiles answer. Bilinear between pixel centres, across tile edges.
class DemTileSource : public HeightSource {
public:
    DemTileSource(std::shared_ptr<DemTileCache> cache, TileFetcher fetcher = {}, std::string urlTemplate = defaultDemTileUrl);
    GeoBox Extent() const override;
    double NodeSpacing() const override;
    double NodeSpacingAt(double latitude, double longitude) const override;
    std::optional<double> HeightAt(double latitude, double longitude) const override;
    std::vector<HeightNode> NodesInBox(const GeoBox& box) const override;
    // The national tiles cover Japan, whose highest ground is Fuji's 3776 m.
    double HighestHeight() const override { return 3800.0; }
    // What went wrong fetching, reading or storing tiles so far, one line each.
    std::vector<std::string> Problems() const;

private:
    const DemTile* Tile(int x, int y) const;  // null where there is no tile
    std::optional<float> Pixel(long px, long py) const;

    std::shared_ptr<DemTileCache> cache_;
    TileFetcher fetcher_;
    std::string urlTemplate_;
    mutable std::mutex mutex_;
    mutable std::map<TileKey, std::unique_ptr<DemTile>> tiles_;  // null: tried, none to be had
    mutable std::vector<std::string> problems_;
};

// The user's cache folder for the tiles: $XDG_CACHE_HOME/tovenka/dem_png, or
// ~/.cache/tovenka/dem_png; empty when neither is known.
std::string DefaultDemCacheFolder();

}  // namespace tovenka
