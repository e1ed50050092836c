/*
 * Builds the terrain behind the --terrain option and answers the questions that need it.
 * OpenTerrain turns the option into an OpenedTerrain: the region grid found beside the program,
 * optionally with the tile cache; tiles fetched online through FetchTile; or a folder of elevation
 * files. Tile failures are collected in the DemTileSource while it is used, and
 * CheckTerrainProblems turns them into BadInput afterwards, so it must be called after the terrain
 * questions. SummitVisibleOnTerrain opens the default terrain and answers nullopt when it cannot.
 * FetchTile uses GDAL's CPLHTTPFetch.
 */
#include "cli/terrain_options.h"

#include <cpl_http.h>

#include <filesystem>
#include <system_error>

#include "cli/cli_arguments.h"
#include "terrain/horizon.h"

namespace tovenka::cli {
namespace {

// The elevation lookup's deadline for one exchange, seconds.
constexpr const char* fetchDeadlineSeconds = "5";

// The folder of the running program, where the region grid lies in its "terrain" folder.
std::string ProgramFolder() {
    std::error_code ec;
    // /proc/self/exe exists on Linux; on any error the current folder "." is used.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::shared_ptr<const HeightSource> RegionGrid() {
    std::string error;
    const std::string path = RegionGridPath(ProgramFolder());
    // OpenRegionGrid returns null and fills error when the grid cannot be read.
    auto region = OpenRegionGrid(path, error);
    if (!region) throw BadInput("cannot read the region grid " + path + ": " + error);
    return region;
}

}  // namespace

void AddTerrainOptions(CLI::App& cmd, TerrainOptions& options) {
    cmd.add_option("--terrain", options.source,
                   "auto (the region grid, then the cached tiles; the default), region, online, or a folder of "
                   "elevation files");
    cmd.add_option("--tile-url", options.tileUrl, "online: the elevation tiles' address, with {z}, {x} and {y}");
}

OpenedTerrain OpenTerrain(const TerrainOptions& options) {
    OpenedTerrain t;
    const std::string cacheFolder = DefaultDemCacheFolder();
    // Both auto and region need the region grid, so a missing grid fails both.
    if (options.source == "auto" || options.source == "region") {
        t.sources->Add(RegionGrid());
        t.name = "region";
        std::error_code ec;
        // The cache is added only when its folder already exists; the DemTileSource here gets no
        // fetch function, unlike the online one. The error_code overload makes a filesystem error
        // count as no folder.
        if (options.source == "auto" && !cacheFolder.empty() && std::filesystem::is_directory(cacheFolder, ec)) {
            t.tiles = std::make_shared<DemTileSource>(std::make_shared<DemTileCache>(cacheFolder));
            t.sources->Add(t.tiles);
            t.name += "+cache";
        }
        return t;
    }
    if (options.source == "online") {
        // The cache is checked for writing before any tile is fetched.
        if (cacheFolder.empty()) throw BadInput("no cache folder for the tiles: neither XDG_CACHE_HOME nor HOME is set");
        auto cache = std::make_shared<DemTileCache>(cacheFolder);
        std::string error;
        if (!cache->CheckWritable(error)) throw BadInput(error);
        t.tiles = std::make_shared<DemTileSource>(cache, FetchTile, options.tileUrl);
        t.sources->Add(t.tiles);
        t.name = "online";
        return t;
    }
    std::error_code ec;
    // Any other value is taken as a folder path.
    if (!std::filesystem::is_directory(options.source, ec)) {
        throw BadInput("--terrain is auto, region, online or a folder: no folder " + options.source);
    }
    // The folder is refused for an error, then for unreadable files, then for holding no elevation
    // file, in that order.
    const TerrainFolder folder = OpenTerrainFolder(options.source);
    if (!folder.error.empty()) throw BadInput(folder.error);
    if (!folder.unreadable.empty()) throw BadInput(folder.UnreadableMessage());
    if (folder.sources.empty()) throw BadInput("no elevation file in the terrain folder " + options.source);
    for (const auto& source : folder.sources) t.sources->Add(source);
    t.name = options.source;
    return t;
}

std::optional<bool> SummitVisibleOnTerrain(const GeodeticPoint& viewpoint, double k) {
    OpenedTerrain terrain;
    try {
        // Default options mean source "auto": the region grid and the cache.
        terrain = OpenTerrain(TerrainOptions{});
    } catch (const BadInput&) {
        return std::nullopt;  // no region grid beside the tool: nothing to say
    }
    return SummitVisibleOn(*terrain.sources, viewpoint, k);
}

std::optional<bool> SummitVisibleOn(const HeightSource& terrain, const GeodeticPoint& viewpoint, double k) {
    const SummitVisibility v = ComputeSummitVisibility(terrain, viewpoint, k);
    // When the terrain does not cover the whole line of sight, the answer is nullopt even though
    // visible was computed.
    if (!v.pathCovered) return std::nullopt;
    return v.visible;
}

void CheckTerrainProblems(const OpenedTerrain& terrain) {
    // Only tile-backed terrain collects problems; region grids and folders return at once.
    if (!terrain.tiles) return;
    const std::vector<std::string> problems = terrain.tiles->Problems();
    if (problems.empty()) return;
    std::string text = "terrain tiles: " + problems.front();
    // Three problems give the first one followed by "(and 2 more)".
    if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
    throw BadInput(text);
}

std::optional<std::string> FetchTile(const std::string& url, std::string& error) {
    const std::string timeout = std::string("TIMEOUT=") + fetchDeadlineSeconds;
    const std::string connect = std::string("CONNECTTIMEOUT=") + fetchDeadlineSeconds;
    // CPL options are a null-terminated list of "KEY=value" strings; the strings they point to
    // live until the call returns. The const_cast is there because the call takes char**.
    const char* options[] = {timeout.c_str(), connect.c_str(), "MAX_RETRY=0", nullptr};
    CPLHTTPResult* result = CPLHTTPFetch(url.c_str(), const_cast<char**>(options));
    std::optional<std::string> bytes;
    if (!result) {
        error = "cannot be fetched";
    } else if (result->nStatus != 0 || result->pszErrBuf) {
        const std::string message = result->pszErrBuf ? result->pszErrBuf : "cannot be fetched";
        // The service answers 404 for tiles over the sea: no tile, nothing wrong.
        if (message.find("404") == std::string::npos) error = message;
    } else if (static_cast<std::size_t>(result->nDataLen) > maxDemTileBytes) {
        error = "tile too large (" + std::to_string(result->nDataLen) + " bytes)";
    } else {
        bytes = std::string(reinterpret_cast<const char*>(result->pabyData), static_cast<std::size_t>(result->nDataLen));
    }
    // The result is freed on every path, after its bytes have been copied.
    if (result) CPLHTTPDestroyResult(result);
    return bytes;
}

}  // namespace tovenka::cli
