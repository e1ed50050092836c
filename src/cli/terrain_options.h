#pragma once
// --terrain: which terrain sources answer the terrain questions, and opening them.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "base/geodetic_point.h"
#include "terrain/dem_tiles.h"
#include "terrain/terrain_sources.h"

namespace tovenka::cli {

struct TerrainOptions {
    std::string source = "auto";  // auto, region, online or a folder
    std::string tileUrl = defaultDemTileUrl;
};
void AddTerrainOptions(CLI::App& cmd, TerrainOptions& options);

struct OpenedTerrain {
    std::shared_ptr<TerrainSources> sources = std::make_shared<TerrainSources>();
    std::string name;                        // "region", "region+cache", "online" or the folder
    std::shared_ptr<DemTileSource> tiles;    // with auto (the cache) and online
};

// Opens the sources: auto is the region grid beside the program and the tiles already in the
// user's cache; region the region grid alone; online the tiles, fetched when not in the cache;
// anything else a folder of elevation files. A file or folder that cannot be read, or a cache
// folder that cannot be written, is bad input.
OpenedTerrain OpenTerrain(const TerrainOptions& options);
// Bad input when a tile could not be fetched, read or stored.
void CheckTerrainProblems(const OpenedTerrain& terrain);

// Whether the summit can be seen from the viewpoint over the terrain the tool has without being
// told (the region grid beside it and the cached tiles); nullopt when that terrain does not
// hold the whole line of sight, or there is none.
std::optional<bool> SummitVisibleOnTerrain(const GeodeticPoint& viewpoint, double k);
// The same over the given terrain.
std::optional<bool> SummitVisibleOn(const HeightSource& terrain, const GeodeticPoint& viewpoint, double k);

// Fetches a tile over HTTP within the elevation lookup's deadline; nullopt with no error when
// there is no such tile (the sea), with an error when the fetch failed or the tile is too large.
std::optional<std::string> FetchTile(const std::string& url, std::string& error);

}  // namespace tovenka::cli
