#pragma once
// Elevation files of any kind GDAL reads (GeoTIFF, SRTM .hgt, ...), in any projection, as
// WGS84 latitude/longitude rasters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terrain/height_source.h"

namespace tovenka {

// Rasters above this many nodes are refused unread (about 256 MB of heights).
inline constexpr std::size_t maxElevationFileNodes = std::size_t{64} << 20;

// What an elevation file holds, learnt without reading its heights.
struct ElevationFileIndex {
    GeoBox extent;            // of its nodes' centres, WGS84
    double nodeSpacing = 0;   // metres north to south
    std::string error;        // why it cannot be used; empty when it can
    bool ok() const { return error.empty(); }
};
ElevationFileIndex IndexElevationFile(const std::string& path);

// The heights of the file's first band, moved onto WGS84 (bilinear) when the file is in another
// projection; the file's no-data value becomes NaN. nullopt with `error` set when GDAL cannot
// read it, it has no georeference, or it holds more than `maxNodes` nodes.
std::optional<GeoRaster> ReadElevationFile(const std::string& path, std::string& error,
                                           std::size_t maxNodes = maxElevationFileNodes);

// The samples of an image in memory that GDAL decodes (a PNG tile), band by band: nullopt when
// it is no image GDAL knows (or none of the one `driver` named, such as "PNG") or larger than
// `maxPixels`.
struct DecodedImage {
    int width = 0, height = 0, bands = 0;
    std::string driver;                  // GDAL's short name, "PNG" for a PNG
    std::vector<std::uint8_t> samples;   // band by band, each row by row
};
std::optional<DecodedImage> DecodeImage(const std::string& bytes, std::size_t maxPixels, const char* driver = nullptr);

}  // namespace tovenka
