#include "terrain/terrain_sources.h"

#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "region_terrain.h"

namespace tovenka {
namespace {

namespace fs = std::filesystem;

// A smooth made-up ground: heights that bilinear interpolation follows to within centimetres
// between nodes 30 m apart.
double Ground(double latitude, double longitude) {
    return 500.0 + 2000.0 * (latitude - 35.0) + 1000.0 * (longitude - 138.0);
}

fs::path ScratchFolder(const char* name) {
    const fs::path folder = fs::temp_directory_path() / ("tovenka_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Writes an SRTM 3" tile N35E138.hgt of the made-up ground, through GDAL's SRTMHGT driver.
void WriteHgt(const fs::path& path) {
    GDALAllRegister();
    constexpr int size = 1201;
    GDALDatasetH mem = GDALCreate(GDALGetDriverByName("MEM"), "", size, size, 1, GDT_Int16, nullptr);
    const double step = 1.0 / (size - 1);
    double transform[6] = {138.0 - step / 2, step, 0, 36.0 + step / 2, 0, -step};
    GDALSetGeoTransform(mem, transform);
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(wgs84, 4326);
    GDALSetSpatialRef(mem, wgs84);
    std::vector<std::int16_t> heights(static_cast<std::size_t>(size) * size);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) heights[static_cast<std::size_t>(r) * size + c] = static_cast<std::int16_t>(std::lround(Ground(36.0 - r * step, 138.0 + c * step)));
    }
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(mem, 1), GF_Write, 0, 0, size, size, heights.data(), size, size, GDT_Int16, 0, 0), CE_None);
    GDALDatasetH out = GDALCreateCopy(GDALGetDriverByName("SRTMHGT"), path.c_str(), mem, FALSE, nullptr, nullptr, nullptr);
    ASSERT_NE(out, nullptr) << CPLGetLastErrorMsg();
    GDALClose(out);
    GDALClose(mem);
    OSRDestroySpatialReference(wgs84);
}

// Writes a float32 GeoTIFF in UTM zone 54 N, 30 m pixels, over a few kilometres near the summit.
void WriteUtmTiff(const fs::path& path) {
    GDALAllRegister();
    OGRSpatialReferenceH utm = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(utm, 32654);
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(wgs84, 4326);
    OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    OSRSetAxisMappingStrategy(utm, OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformationH toLatLon = OCTNewCoordinateTransformation(utm, wgs84);
    constexpr int size = 200;
    constexpr double pixel = 30.0, west = 290000.0, north = 3920000.0;  // near 35.4 N 138.7 E
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), size, size, 1, GDT_Float32, nullptr);
    double transform[6] = {west, pixel, 0, north, 0, -pixel};
    GDALSetGeoTransform(ds, transform);
    GDALSetSpatialRef(ds, utm);
    std::vector<float> heights(static_cast<std::size_t>(size) * size);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            double x = west + (c + 0.5) * pixel, y = north - (r + 0.5) * pixel, z = 0;
            OCTTransform(toLatLon, 1, &x, &y, &z);
            heights[static_cast<std::size_t>(r) * size + c] = static_cast<float>(Ground(y, x));
        }
    }
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, size, size, heights.data(), size, size, GDT_Float32, 0, 0), CE_None);
    GDALClose(ds);
    OCTDestroyCoordinateTransformation(toLatLon);
    OSRDestroySpatialReference(utm);
    OSRDestroySpatialReference(wgs84);
}

// A folder with an .hgt, a GeoTIFF in another projection, a file that is no elevation file and
// a companion file: the two are indexed and answer where they lie, the finer first; the bad
// file is named in the one message; the companion is passed over.
TEST(TerrainFolder, ReadsHgtAndProjectedGeoTiffAndNamesTheRest) {
    const fs::path folder = ScratchFolder("terrain_folder");
    WriteHgt(folder / "N35E138.hgt");
    WriteUtmTiff(folder / "utm.tif");
    std::ofstream(folder / "notes.tif") << "not an elevation file";
    std::ofstream(folder / "utm.tif.aux.xml") << "<PAMDataset/>";
    const TerrainFolder opened = OpenTerrainFolder(folder.string());
    ASSERT_EQ(opened.error, "");
    ASSERT_EQ(opened.sources.size(), 2u);
    ASSERT_EQ(opened.unreadable.size(), 1u);
    EXPECT_NE(opened.UnreadableMessage().find("notes.tif"), std::string::npos) << opened.UnreadableMessage();

    TerrainSources terrain;
    for (const auto& s : opened.sources) terrain.Add(s);
    // The GeoTIFF's 30 m pixels, moved onto latitude and longitude (about 34 m apart north to
    // south), are finer than the .hgt's 3".
    EXPECT_NEAR(terrain.NodeSpacing(), 33.7, 1.0);
    struct Case {
        double latitude, longitude, spacing;
    };
    const Case cases[] = {
        {35.30, 138.20, 92.7},  // the .hgt alone
        {35.36, 138.72, 33.7},  // the GeoTIFF, inside the .hgt too
        {35.99, 138.99, 92.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        const auto h = terrain.HeightAt(c.latitude, c.longitude);
        ASSERT_TRUE(h);
        EXPECT_NEAR(*h, Ground(c.latitude, c.longitude), 1.0);
        EXPECT_NEAR(terrain.NodeSpacingAt(c.latitude, c.longitude), c.spacing, 1.0);
    }
    EXPECT_FALSE(terrain.HeightAt(36.5, 138.5));
    // The GeoTIFF's square is turned against the meridians: near the corners of its extent the
    // warped grid lies outside it and has no heights there (not 0 m), and the .hgt answers.
    for (const auto& source : opened.sources) {
        if (source->NodeSpacing() > 50) continue;
        const GeoBox box = source->Extent();
        for (const double latitude : {box.south + 1e-4, box.north - 1e-4}) {
            for (const double longitude : {box.west + 1e-4, box.east - 1e-4}) {
                SCOPED_TRACE(testing::Message() << "corner " << latitude << ", " << longitude);
                ASSERT_TRUE(terrain.HeightAt(latitude, longitude));
                EXPECT_NEAR(*terrain.HeightAt(latitude, longitude), Ground(latitude, longitude), 1.0);
            }
        }
    }
    fs::remove_all(folder);
}

TEST(TerrainFolder, AFolderThatIsNotThereSaysSo) {
    EXPECT_NE(OpenTerrainFolder("/nonexistent/terrain").error, "");
}

// The shipped region grid: its georeference and heights as its README gives them.
TEST(RegionGrid, Facts) {
    const TerrainSources& terrain = RegionTerrain();
    ASSERT_FALSE(terrain.empty());
    const GeoBox box = terrain.Extent();
    EXPECT_NEAR(box.north, 35.5141667, 1e-6);
    EXPECT_NEAR(box.west, 138.4908333, 1e-6);
    EXPECT_NEAR(box.south, 35.5141667 - 1383 / 3600.0, 1e-6);
    EXPECT_NEAR(box.east, 138.4908333 + 1651 / 3600.0, 1e-6);
    EXPECT_NEAR(terrain.NodeSpacing(), 30.9, 0.1);
    const auto nodes = terrain.NodesInBox({35.355, 138.72, 35.37, 138.74});
    double highest = 0;
    for (const HeightNode& n : nodes) highest = std::max(highest, n.height);
    EXPECT_EQ(highest, 3759.0);
    std::string error;
    EXPECT_FALSE(OpenRegionGrid("/nonexistent/fuji_region_1s.tif", error));
    EXPECT_NE(error, "");
}

}  // namespace
}  // namespace tovenka
