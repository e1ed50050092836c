/*
 * Combines height sources into one, kept finest first so that each lookup takes the first source
 * that answers, and opens the program's region grid and a folder of elevation files. A folder's
 * files are only indexed here; each ElevationFileSource reads its file once, on the first question
 * inside its extent, and keeps the raster, or its absence, from then on.
 */
#include "terrain/terrain_sources.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "terrain/elevation_file.h"

namespace tovenka {

void TerrainSources::Add(std::shared_ptr<const HeightSource> source) {
    const GeoBox box = source->Extent();
    // The first source sets the box outright, so the merged box starts from a real extent rather
    // than from extent_'s initial value.
    if (sources_.empty()) {
        extent_ = box;
    } else {
        extent_ = {std::min(extent_.south, box.south), std::min(extent_.west, box.west),
                   std::max(extent_.north, box.north), std::max(extent_.east, box.east)};
    }
    // upper_bound keeps sources_ sorted by ascending spacing and places a new source after those
    // of equal spacing, so among equals the earlier added one answers first: spacings 1 and 10
    // plus a new 10 insert at index 2.
    const auto at = std::upper_bound(sources_.begin(), sources_.end(), source->NodeSpacing(),
                                     [](double spacing, const auto& s) { return spacing < s->NodeSpacing(); });
    // The index is taken from `at` before sources_.insert, which would invalidate it; this keeps
    // extents_ parallel to sources_.
    extents_.insert(extents_.begin() + (at - sources_.begin()), box);
    sources_.insert(at, std::move(source));
}

// The front holds the finest spacing because of the sort; with no sources the result is 0.
double TerrainSources::NodeSpacing() const { return sources_.empty() ? 0.0 : sources_.front()->NodeSpacing(); }

double TerrainSources::NodeSpacingAt(double latitude, double longitude) const {
    for (const auto& s : sources_) {
        if (s->Extent().Contains(latitude, longitude)) return s->NodeSpacing();
    }
    return 0.0;
}

double TerrainSources::HighestHeight() const {
    // With no sources the result stays minus infinity.
    double highest = -std::numeric_limits<double>::infinity();
    for (const auto& s : sources_) highest = std::max(highest, s->HighestHeight());
    return highest;
}

std::optional<double> TerrainSources::HeightAt(double latitude, double longitude) const {
    for (std::size_t n = 0; n < sources_.size(); ++n) {
        // The cached box skips a source without a virtual call. A source whose box holds the point
        // but which has no height there (a void, or an unreadable file) passes the question on to
        // the next coarser one.
        if (!extents_[n].Contains(latitude, longitude)) continue;
        if (const auto h = sources_[n]->HeightAt(latitude, longitude)) return h;
    }
    return std::nullopt;
}

std::vector<HeightNode> TerrainSources::NodesInBox(const GeoBox& box) const {
    std::vector<HeightNode> nodes;
    for (std::size_t n = 0; n < sources_.size(); ++n) {
        if (!sources_[n]->Extent().Intersects(box)) continue;
        for (const HeightNode& node : sources_[n]->NodesInBox(box)) {
            // A node is dropped when any earlier source (finer, or of equal spacing and added
            // earlier) has a height at its position. This calls HeightAt once per node, which can
            // make those sources read their files.
            const bool finerHolds = std::any_of(sources_.begin(), sources_.begin() + static_cast<std::ptrdiff_t>(n),
                                                [&](const auto& s) { return s->HeightAt(node.latitude, node.longitude).has_value(); });
            if (!finerHolds) nodes.push_back(node);
        }
    }
    return nodes;
}

ElevationFileSource::ElevationFileSource(std::string path, const GeoBox& extent, double nodeSpacing)
    : path_(std::move(path)), extent_(extent), nodeSpacing_(nodeSpacing) {}

const RasterHeightSource* ElevationFileSource::Loaded() const {
    // call_once reads the file at most once, even with concurrent callers. A failed read leaves
    // raster_ null for good, and its error text is dropped.
    std::call_once(loadOnce_, [this] {
        std::string error;
        if (auto raster = ReadElevationFile(path_, error)) raster_ = std::make_unique<RasterHeightSource>(std::move(*raster));
    });
    return raster_.get();
}

std::optional<double> ElevationFileSource::HeightAt(double latitude, double longitude) const {
    // Outside the indexed extent, the file is never read.
    if (!extent_.Contains(latitude, longitude)) return std::nullopt;
    const RasterHeightSource* r = Loaded();
    return r ? r->HeightAt(latitude, longitude) : std::nullopt;
}

std::vector<HeightNode> ElevationFileSource::NodesInBox(const GeoBox& box) const {
    if (!extent_.Intersects(box)) return {};
    const RasterHeightSource* r = Loaded();
    return r ? r->NodesInBox(box) : std::vector<HeightNode>{};
}

std::shared_ptr<const HeightSource> OpenRegionGrid(const std::string& path, std::string& error) {
    // Unlike the folder's files, the region grid is read whole at once.
    auto raster = ReadElevationFile(path, error);
    if (!raster) return nullptr;
    return std::make_shared<RasterHeightSource>(std::move(*raster));
}

std::string RegionGridPath(const std::string& programFolder) {
    // std::filesystem's operator/ adds a separator only where programFolder lacks one.
    return (std::filesystem::path(programFolder) / regionGridFolderName / regionGridFileName).string();
}

std::string TerrainFolder::UnreadableMessage() const {
    if (unreadable.empty()) return {};
    // The first few by name; a folder of other files is not listed whole.
    constexpr std::size_t named = 5;
    std::string text = "Cannot read these terrain files: ";
    for (std::size_t n = 0; n < unreadable.size() && n < named; ++n) text += (n ? "; " : "") + unreadable[n];
    // With seven unreadable files, the message lists the first five and ends in "; and 2 more".
    if (unreadable.size() > named) text += "; and " + std::to_string(unreadable.size() - named) + " more";
    return text;
}

namespace {

// GDAL's and GIS programs' companions of an elevation file, and hidden files: no heights.
bool Companion(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (name.empty() || name[0] == '.') return true;
    for (const char* end : {".aux.xml", ".ovr", ".prj", ".tfw", ".wld", ".xml"}) {
        const std::string e = end;
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

}  // namespace

TerrainFolder OpenTerrainFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    TerrainFolder result;
    std::error_code ec;
    std::vector<fs::path> files;
    // The loop ends at the first error, whether it comes from listing the folder or from
    // is_regular_file.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !Companion(it->path())) files.push_back(it->path());
    }
    // On an error, the files gathered so far are dropped and only `error` is set.
    if (ec) {
        result.error = "cannot list the terrain folder " + folder + ": " + ec.message();
        return result;
    }
    // Directory order is unspecified; sorting by path fixes the order of both unreadable and
    // sources.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const ElevationFileIndex index = IndexElevationFile(file.string());
        if (!index.ok()) {
            result.unreadable.push_back(file.filename().string() + " (" + index.error + ")");
            continue;
        }
        // The heights are read later, by Loaded, on first use.
        result.sources.push_back(std::make_shared<ElevationFileSource>(file.string(), index.extent, index.nodeSpacing));
    }
    return result;
}

}  // namespace tovenka
