#pragma once
// The terrain around the mountain from several sources at once: the region grid that ships
// with the program, a folder of the user's own elevation files and the online tiles. Where
// several hold a point, the finest answers.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "terrain/height_source.h"

namespace tovenka {

// The region grid's file name, in the "terrain" folder beside the program.
inline constexpr const char* regionGridFileName = "fuji_region_1s.tif";
inline constexpr const char* regionGridFolderName = "terrain";

// Several sources as one: a point's height comes from the finest source that has one there.
class TerrainSources : public HeightSource {
public:
    void Add(std::shared_ptr<const HeightSource> source);
    bool empty() const { return sources_.empty(); }
    const std::vector<std::shared_ptr<const HeightSource>>& sources() const { return sources_; }

    GeoBox Extent() const override { return extent_; }                 // the box around them all
    double NodeSpacing() const override;                               // the finest
    std::optional<double> HeightAt(double latitude, double longitude) const override;
    // Each source's nodes where no finer source holds the node's position.
    std::vector<HeightNode> NodesInBox(const GeoBox& box) const override;
    // The spacing of the finest source whose extent holds the position; 0 where none does.
    double NodeSpacingAt(double latitude, double longitude) const override;
    double HighestHeight() const override;  // of them all

private:
    std::vector<std::shared_ptr<const HeightSource>> sources_;  // finest first
    std::vector<GeoBox> extents_;  // each source's, in the same order
    GeoBox extent_;
};

// One elevation file, indexed when opened and read the first time a question reaches its area.
class ElevationFileSource : public HeightSource {
public:
    ElevationFileSource(std::string path, const GeoBox& extent, double nodeSpacing);
    GeoBox Extent() const override { return extent_; }
    double NodeSpacing() const override { return nodeSpacing_; }
    std::optional<double> HeightAt(double latitude, double longitude) const override;
    std::vector<HeightNode> NodesInBox(const GeoBox& box) const override;
    const std::string& path() const { return path_; }

private:
    const RasterHeightSource* Loaded() const;

    std::string path_;
    GeoBox extent_;
    double nodeSpacing_;
    mutable std::once_flag loadOnce_;
    mutable std::unique_ptr<RasterHeightSource> raster_;  // null when the file could not be read after all
};

// The region grid, read whole. nullopt with `error` set when the file cannot be read.
std::shared_ptr<const HeightSource> OpenRegionGrid(const std::string& path, std::string& error);
// <folder>/terrain/fuji_region_1s.tif for a program folder (with or without its trailing '/').
std::string RegionGridPath(const std::string& programFolder);

// A folder of elevation files (not its subfolders), every file indexed. Files GDAL cannot
// use are listed in `unreadable` as "name: reason"; the rest are in `sources`.
struct TerrainFolder {
    std::vector<std::shared_ptr<const ElevationFileSource>> sources;
    std::vector<std::string> unreadable;
    std::string error;  // the folder itself cannot be listed
    // "Cannot read these terrain files: a.tif (reason); b.hgt (reason)", the first five and how
    // many more; empty when all were read.
    std::string UnreadableMessage() const;
};
TerrainFolder OpenTerrainFolder(const std::string& folder);

}  // namespace tovenka
