/*
 * Reads terrain heights from Web Mercator elevation tiles of demTileSize pixels square at zoom
 * demTileZoom, each pixel's colour coding one height. DemTileSource::Tile is the one way to a
 * tile: it looks in the in-memory map, then the disk cache, then the fetcher, decodes with
 * DecodeDemTile, and writes fetched bytes to the cache. Each result is stored, a failure as null,
 * and its message joins problems_. HeightAt interpolates between pixel centres and NodesInBox
 * lists the pixel centres inside a box, both through Tile. The mutex guards tiles_ and problems_.
 */
#include "terrain/dem_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

#include "terrain/elevation_file.h"

namespace tovenka {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double mercatorEquator = 6378137.0;  // the sphere of Web Mercator, metres

// The world plane's side in pixels, demTileSize times 2 to the power zoom, so at zoom 0 it is one
// tile.
double PlaneSize(int zoom) { return std::ldexp(static_cast<double>(demTileSize), zoom); }

}  // namespace

// x grows linearly from 0 at 180 W to size at 180 E; y runs from 0 at the top edge to size at the
// bottom through asinh(tan φ), the equator landing at size/2.
TilePixel PixelOf(double latitude, double longitude, int zoom) {
    const double size = PlaneSize(zoom);
    const double phi = latitude * pi / 180.0;
    return {(longitude + 180.0) / 360.0 * size, (1.0 - std::asinh(std::tan(phi)) / pi) / 2.0 * size};
}

// Inverse of PixelOf; the height is left 0 for the caller to fill.
HeightNode PositionOfPixel(double x, double y, int zoom) {
    const double size = PlaneSize(zoom);
    return {std::atan(std::sinh(pi * (1.0 - 2.0 * y / size))) * 180.0 / pi, x / size * 360.0 - 180.0, 0.0};
}

// The 24 colour bits form one two's-complement number in hundredths of a metre: red 0, green 1,
// blue 44 gives 300, so 3.00 m, and all bits set gives -1, so -0.01 m.
std::optional<double> DemPixelHeight(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    constexpr std::int32_t noHeight = 1 << 23;
    const std::int32_t x = (std::int32_t{red} << 16) | (std::int32_t{green} << 8) | std::int32_t{blue};
    if (x == noHeight) return std::nullopt;
    return (x < noHeight ? x : x - (1 << 24)) * 0.01;
}

std::optional<DemTile> DecodeDemTile(const std::string& bytes, std::string& error) {
    // Refused before any decoding is tried.
    if (bytes.size() > maxDemTileBytes) {
        error = "tile too large (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    const std::optional<DecodedImage> image = DecodeImage(bytes, std::size_t{demTileSize} * demTileSize, "PNG");
    if (!image || image->driver != "PNG") {
        error = "not a PNG tile";
        return std::nullopt;
    }
    if (image->width != demTileSize || image->height != demTileSize || image->bands < 3) {
        error = "not a 256 x 256 colour tile";
        return std::nullopt;
    }
    // The samples lie in planes, all red values first, then green, then blue.
    const std::size_t plane = std::size_t{demTileSize} * demTileSize;
    DemTile tile;
    tile.heights.resize(plane);
    for (std::size_t n = 0; n < plane; ++n) {
        const auto h = DemPixelHeight(image->samples[n], image->samples[plane + n], image->samples[2 * plane + n]);
        // A pixel without height becomes NaN, which Pixel and HeightAt turn into no value.
        tile.heights[n] = h ? static_cast<float>(*h) : std::numeric_limits<float>::quiet_NaN();
    }
    return tile;
}

std::string DemTileUrl(const std::string& urlTemplate, const TileKey& key) {
    std::string url = urlTemplate;
    const auto put = [&url](const std::string& field, int value) {
        // The search resumes at the inserted digits, which hold no field, so every occurrence is
        // replaced and the loop ends.
        for (std::size_t at = url.find(field); at != std::string::npos; at = url.find(field, at)) {
            url.replace(at, field.size(), std::to_string(value));
        }
    };
    put("{z}", key.z);
    put("{x}", key.x);
    put("{y}", key.y);
    return url;
}

DemTileCache::DemTileCache(std::string folder, std::size_t maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes) {}

// The cache is laid out as folder/z/x/y.png.
std::string DemTileCache::PathOf(const TileKey& key) const {
    return (std::filesystem::path(folder_) / std::to_string(key.z) / std::to_string(key.x) / (std::to_string(key.y) + ".png"))
        .string();
}

bool DemTileCache::Has(const TileKey& key) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(key), ec);
}

std::optional<std::string> DemTileCache::Read(const TileKey& key) const {
    // Opening at the end lets tellg give the file's size.
    std::ifstream in(PathOf(key), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // A file larger than a tile can be is read no further than that: the decoding refuses it.
    const auto size = std::min<std::streamoff>(in.tellg(), static_cast<std::streamoff>(maxDemTileBytes) + 1);
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // gcount trims the string when fewer bytes came than the size promised.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Deletes the least recently written tiles until the cached total plus incoming fits maxBytes_.
// Only .png files are counted, so the .part files that Write makes are not; a file whose size or
// time cannot be read is neither counted nor removed.
void DemTileCache::DropOldest(std::size_t incoming) {
    namespace fs = std::filesystem;
    struct Entry {
        fs::file_time_type time;
        std::uintmax_t size;
        fs::path path;
    };
    std::vector<Entry> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
        const auto size = it->file_size(ec);
        const auto time = it->last_write_time(ec);
        if (ec) continue;
        files.push_back({time, size, it->path()});
        total += size;
    }
    if (total + incoming <= maxBytes_) return;
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& f : files) {
        if (total + incoming <= maxBytes_) break;
        // A file that cannot be removed keeps its size in total, and the loop tries the next
        // oldest.
        if (fs::remove(f.path, ec)) total -= f.size;
    }
}

// Gives false with error when the folder cannot be made or the tile cannot be written or renamed,
// removing the part file in that case.
bool DemTileCache::Write(const TileKey& key, const std::string& bytes, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path path = PathOf(key);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot write the tile cache " + folder_ + ": " + ec.message();
        return false;
    }
    DropOldest(bytes.size());
    // Written beside its place under a name of its own, then renamed over it in one step.
    std::random_device random;
    // The random suffix keeps two writers of one tile from sharing a part file.
    const fs::path part = path.string() + ".part" + std::to_string(random());
    bool written = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        written = out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
    }
    if (written) fs::rename(part, path, ec);
    if (!written || ec) {
        fs::remove(part, ec);
        error = "cannot write the tile cache " + folder_;
        return false;
    }
    return true;
}

// Creates, writes one byte to and removes .write-check; a folder that cannot be created fails
// before any write.
bool DemTileCache::CheckWritable(std::string& error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path probe = fs::path(folder_) / ".write-check";
    bool ok = !ec;
    if (ok) {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        ok = out && out.put('\n') && out.flush();
    }
    fs::remove(probe, ec);
    if (!ok) error = "cannot write the tile cache folder " + folder_;
    return ok;
}

DemTileSource::DemTileSource(std::shared_ptr<DemTileCache> cache, TileFetcher fetcher, std::string urlTemplate)
    : cache_(std::move(cache)), fetcher_(std::move(fetcher)), urlTemplate_(std::move(urlTemplate)) {}

GeoBox DemTileSource::Extent() const {
    // Web Mercator's square of tiles.
    return {-85.0511287798, -180.0, 85.0511287798, 180.0};
}

double DemTileSource::NodeSpacing() const {
    // A pixel's side at 35 degrees north, the mountain's latitude.
    return 2 * pi * mercatorEquator * std::cos(35.0 * pi / 180.0) / PlaneSize(demTileZoom);
}

// Gives 0 where no heights can be had: a tile already tried and failed, or an untried one with
// neither a fetcher nor a cached file. It loads no tile itself.
double DemTileSource::NodeSpacingAt(double latitude, double longitude) const {
    const TilePixel p = PixelOf(latitude, longitude, demTileZoom);
    const TileKey key{demTileZoom, static_cast<int>(p.x / demTileSize), static_cast<int>(p.y / demTileSize)};
    bool held = false;
    {
        std::lock_guard lock(mutex_);
        const auto it = tiles_.find(key);
        held = it != tiles_.end() ? it->second != nullptr : fetcher_ || cache_->Has(key);
    }
    // A pixel's side there: Web Mercator's scale shrinks with the cosine of the latitude.
    return held ? 2 * pi * mercatorEquator * std::cos(latitude * pi / 180.0) / PlaneSize(demTileZoom) : 0.0;
}

// Tile numbers outside the grid give null without touching the map. The lock is held through
// reading, decoding and fetching, so other lookups wait while one tile is fetched.
const DemTile* DemTileSource::Tile(int x, int y) const {
    const int count = 1 << demTileZoom;
    if (x < 0 || y < 0 || x >= count || y >= count) return nullptr;
    const TileKey key{demTileZoom, x, y};
    std::lock_guard lock(mutex_);
    if (const auto it = tiles_.find(key); it != tiles_.end()) return it->second.get();
    std::unique_ptr<DemTile> tile;
    std::string error;
    // A cached file that fails to decode is reported and, with a fetcher set, fetched again; a
    // good fetch replaces it in the cache.
    if (const auto bytes = cache_->Read(key)) {
        if (auto decoded = DecodeDemTile(*bytes, error)) tile = std::make_unique<DemTile>(std::move(*decoded));
        else problems_.push_back("cached tile " + DemTileUrl("{z}/{x}/{y}", key) + ": " + error);
    }
    if (!tile && fetcher_) {
        const std::string url = DemTileUrl(urlTemplate_, key);
        error.clear();
        if (const auto bytes = fetcher_(url, error)) {
            if (auto decoded = DecodeDemTile(*bytes, error)) {
                tile = std::make_unique<DemTile>(std::move(*decoded));
                if (!cache_->Write(key, *bytes, error)) problems_.push_back(error);
            } else {
                problems_.push_back(url + ": " + error);
            }
        } else if (!error.empty()) {
            problems_.push_back(url + ": " + error);
        }
    }
    // Null is stored too, so a failed tile is not tried again. The DemTile lives in its own
    // allocation, so growth of the map does not move it.
    return (tiles_[key] = std::move(tile)).get();
}

// Gives no value where the tile is missing or the pixel holds NaN.
std::optional<float> DemTileSource::Pixel(long px, long py) const {
    const DemTile* tile = Tile(static_cast<int>(px / demTileSize), static_cast<int>(py / demTileSize));
    if (!tile) return std::nullopt;
    const float h = tile->at(static_cast<int>(px % demTileSize), static_cast<int>(py % demTileSize));
    if (std::isnan(h)) return std::nullopt;
    return h;
}

// Bilinear interpolation between the four pixel centres around the point.
std::optional<double> DemTileSource::HeightAt(double latitude, double longitude) const {
    const TilePixel p = PixelOf(latitude, longitude, demTileZoom);
    // Pixel values stand at the pixels' centres.
    const double u = p.x - 0.5, v = p.y - 0.5;
    // A point within half a pixel of the plane's top or left edge, or a NaN coordinate, gives no
    // value.
    if (!(u >= 0 && v >= 0)) return std::nullopt;
    const long i = static_cast<long>(u), j = static_cast<long>(v);
    const double fu = u - static_cast<double>(i), fv = v - static_cast<double>(j);
    // The upper row's weight.
    const double mix = 1.0 - fv;
    const int column = static_cast<int>(i % demTileSize), row = static_cast<int>(j % demTileSize);
    // At column or row demTileSize - 1 the right or lower neighbours lie in the next tile, so the
    // four pixels go through Pixel one by one. For example u = 300.25 gives i = 300, column 44 and
    // fu = 0.25 when demTileSize is 256.
    if (column < demTileSize - 1 && row < demTileSize - 1) {
        // The four pixels in one tile (most of the time): one look-up.
        const DemTile* tile = Tile(static_cast<int>(i / demTileSize), static_cast<int>(j / demTileSize));
        if (!tile) return std::nullopt;
        const double h = mix * ((1 - fu) * tile->at(column, row) + fu * tile->at(column + 1, row)) +
                         fv * ((1 - fu) * tile->at(column, row + 1) + fu * tile->at(column + 1, row + 1));
        // A NaN corner makes h NaN, so one missing pixel gives no value, as the four checks below
        // do.
        if (std::isnan(h)) return std::nullopt;
        return h;
    }
    const auto h00 = Pixel(i, j), h10 = Pixel(i + 1, j), h01 = Pixel(i, j + 1), h11 = Pixel(i + 1, j + 1);
    if (!h00 || !h10 || !h01 || !h11) return std::nullopt;
    return mix * ((1 - fu) * *h00 + fu * *h10) + fv * ((1 - fu) * *h01 + fu * *h11);
}

// Lists pixels whose centres i + 0.5, j + 0.5 lie inside the box. The first index is the smallest
// whose centre is at or past the north-west corner: x = 10.7 gives ceil(10.2) = 11, centre 11.5.
// Pixels without height are left out.
std::vector<HeightNode> DemTileSource::NodesInBox(const GeoBox& box) const {
    std::vector<HeightNode> nodes;
    const TilePixel northWest = PixelOf(box.north, box.west, demTileZoom);
    const TilePixel southEast = PixelOf(box.south, box.east, demTileZoom);
    for (long j = static_cast<long>(std::ceil(northWest.y - 0.5)); j + 0.5 <= southEast.y; ++j) {
        for (long i = static_cast<long>(std::ceil(northWest.x - 0.5)); i + 0.5 <= southEast.x; ++i) {
            if (const auto h = Pixel(i, j)) {
                HeightNode node = PositionOfPixel(static_cast<double>(i) + 0.5, static_cast<double>(j) + 0.5, demTileZoom);
                node.height = *h;
                nodes.push_back(node);
            }
        }
    }
    return nodes;
}

std::vector<std::string> DemTileSource::Problems() const {
    // The caller gets a copy taken under the lock.
    std::lock_guard lock(mutex_);
    return problems_;
}

// XDG_CACHE_HOME when set and not empty, else HOME/.cache; an empty path when neither is set.
std::string DefaultDemCacheFolder() {
    namespace fs = std::filesystem;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return (fs::path(cache) / "tovenka" / "dem_png").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".cache" / "tovenka" / "dem_png").string();
    return {};
}

}  // namespace tovenka
