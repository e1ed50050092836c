/*
 * Opens any raster GDAL reads and, unless it already lies north-up on WGS84 latitude/longitude,
 * wraps it in a bilinear warped view onto WGS84 that carries a no-data value. IndexElevationFile
 * takes only the size and geotransform from that view, for extent and spacing; ReadElevationFile
 * reads the first band as floats and turns no-data and non-finite heights into NaN. DecodeImage
 * places a byte buffer under a unique name in GDAL's memory file system, decodes every band to
 * bytes and removes the name again. Each entry point registers GDAL's drivers before opening
 * anything.
 */
#include "terrain/elevation_file.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdalwarper.h>
#include <ogr_srs_api.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace tovenka {
namespace {

// The no-data value of a warped file whose own has none: no ground lies this deep.
constexpr double warpedNoData = -32768.0;

// call_once makes concurrent first calls register the drivers and set the quiet handler exactly
// once.
void RegisterGdalOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        // Failures reach the caller as messages, not as lines on the terminal.
        CPLSetErrorHandler(CPLQuietErrorHandler);
    });
}

struct DatasetCloser {
    void operator()(void* ds) const {
        if (ds) GDALClose(static_cast<GDALDatasetH>(ds));
    }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

// Gives GDAL's last error text, or `fallback` when GDAL left none; callers reset the error state
// first so the text belongs to their own call.
std::string LastGdalMessage(const std::string& fallback) {
    const char* message = CPLGetLastErrorMsg();
    return message && *message ? std::string(message) : fallback;
}

// WGS84 as latitude/longitude in degrees, the order GDAL's geotransforms use (x = longitude).
std::string Wgs84Wkt() {
    // Builds the EPSG:4326 description as WKT, giving an empty string if the export produced
    // nothing.
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 4326);
    char* wkt = nullptr;
    OSRExportToWkt(srs, &wkt);
    std::string text = wkt ? wkt : "";
    CPLFree(wkt);
    OSRDestroySpatialReference(srs);
    return text;
}

// Whether the dataset lies on WGS84 latitude/longitude with north up already.
bool OnWgs84Grid(GDALDatasetH ds, const double* transform) {
    // Terms 2 and 4 are rotation and must be zero; a negative term 5 means rows run southwards,
    // which is north up.
    if (transform[2] != 0.0 || transform[4] != 0.0 || transform[5] >= 0.0) return false;
    OGRSpatialReferenceH srs = GDALGetSpatialRef(ds);
    if (!srs) return false;
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(wgs84, 4326);
    // Ignoring the axis mapping lets latitude/longitude and longitude/latitude orders both count
    // as WGS84.
    const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT", nullptr};
    const bool same = OSRIsGeographic(srs) && OSRIsSameEx(srs, wgs84, options);
    OSRDestroySpatialReference(wgs84);
    return same;
}

// The file, or a view of it warped onto WGS84, with its geotransform.
struct OpenedFile {
    Dataset source;
    Dataset warped;  // empty when the file already lies on WGS84
    double transform[6] = {};
    std::optional<double> noData;  // the heights' no-data value, if any
    // The dataset to read: the warped view when there is one, else the file itself.
    GDALDatasetH grid() const { return warped ? warped.get() : source.get(); }
};

// Returns nullopt with `error` set when the file cannot be opened, has no band or lacks a
// georeference, or cannot be warped; whenever a warped view is made, noData ends up set.
std::optional<OpenedFile> OpenOnWgs84(const std::string& path, std::string& error) {
    RegisterGdalOnce();
    CPLErrorReset();
    OpenedFile f;
    f.source.reset(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!f.source) {
        error = LastGdalMessage("not an elevation file GDAL can read");
        return std::nullopt;
    }
    auto* ds = static_cast<GDALDatasetH>(f.source.get());
    if (GDALGetRasterCount(ds) < 1) {
        error = "holds no raster band";
        return std::nullopt;
    }
    // Both the geotransform and a spatial reference are needed, since the warp starts from the
    // latter.
    if (GDALGetGeoTransform(ds, f.transform) != CE_None || !GDALGetSpatialRef(ds)) {
        error = "has no georeference";
        return std::nullopt;
    }
    int hasNoData = 0;
    const double sourceNoData = GDALGetRasterNoDataValue(GDALGetRasterBand(ds, 1), &hasNoData);
    if (hasNoData) f.noData = sourceNoData;
    if (OnWgs84Grid(ds, f.transform)) return f;
    // Where the warped grid reaches past the file's own area it gets the no-data value, not 0.
    const std::string wkt = Wgs84Wkt();
    GDALWarpOptions* options = GDALCreateWarpOptions();
    options->nBandCount = 1;
    options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panSrcBands[0] = 1;
    options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panDstBands[0] = 1;
    // The source's no-data value is passed so those nodes are not blended into neighbours; a file
    // without one adopts warpedNoData, stored in f so ReadElevationFile turns it into NaN.
    if (f.noData) {
        options->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
        options->padfSrcNoDataReal[0] = *f.noData;
    } else {
        f.noData = warpedNoData;
    }
    options->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    options->padfDstNoDataReal[0] = *f.noData;
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "NO_DATA");
    // 0.125 is the largest error, in pixels, allowed for the approximated transform.
    f.warped.reset(GDALAutoCreateWarpedVRTEx(ds, nullptr, wkt.c_str(), GRA_Bilinear, 0.125, options, nullptr));
    GDALDestroyWarpOptions(options);
    // The transform is replaced with the warped grid's, so PlaceOf describes the grid actually
    // read.
    if (!f.warped || GDALGetGeoTransform(static_cast<GDALDatasetH>(f.warped.get()), f.transform) != CE_None) {
        error = LastGdalMessage("cannot be moved onto WGS84");
        return std::nullopt;
    }
    return f;
}

// The georeference of node centres from a north-up geotransform (pixel corners).
GridGeoreference PlaceOf(const double* t) {
    // The geotransform gives the corner of pixel (0, 0); half a pixel moves to its centre. With
    // t[3] = 48 and t[5] = -1/3600: originLatitude 48 - 1/7200, rowsPerDegree 3600.
    GridGeoreference p;
    p.originLatitude = t[3] + 0.5 * t[5];
    p.originLongitude = t[0] + 0.5 * t[1];
    p.rowsPerDegree = 1.0 / -t[5];
    p.columnsPerDegree = 1.0 / t[1];
    return p;
}

}  // namespace

ElevationFileIndex IndexElevationFile(const std::string& path) {
    ElevationFileIndex index;
    const std::optional<OpenedFile> f = OpenOnWgs84(path, index.error);
    if (!f) return index;
    GDALDatasetH ds = f->grid();
    const int rows = GDALGetRasterYSize(ds), columns = GDALGetRasterXSize(ds);
    const GridGeoreference p = PlaceOf(f->transform);
    // The last row gives the southern latitude and row 0 the northern; columns 0 and columns - 1
    // give west and east.
    index.extent = {p.NodeLatitude(rows - 1), p.NodeLongitude(0), p.NodeLatitude(0), p.NodeLongitude(columns - 1)};
    // Spacing follows the rows: 3600 rows per degree gives metresPerDegree / 3600.
    index.nodeSpacing = metresPerDegree / p.rowsPerDegree;
    // Extent and spacing are filled in even here; only ok() turns false.
    if (rows < 2 || columns < 2) index.error = "holds fewer than 2 x 2 nodes";
    return index;
}

std::optional<GeoRaster> ReadElevationFile(const std::string& path, std::string& error, std::size_t maxNodes) {
    const std::optional<OpenedFile> f = OpenOnWgs84(path, error);
    if (!f) return std::nullopt;
    GDALDatasetH ds = f->grid();
    GeoRaster raster;
    raster.rows = GDALGetRasterYSize(ds);
    raster.columns = GDALGetRasterXSize(ds);
    if (raster.rows < 2 || raster.columns < 2) {
        error = "holds fewer than 2 x 2 nodes";
        return std::nullopt;
    }
    // The product is formed in size_t so large sizes cannot overflow int, and it is checked before
    // anything is allocated.
    const std::size_t nodes = static_cast<std::size_t>(raster.rows) * static_cast<std::size_t>(raster.columns);
    if (nodes > maxNodes) {
        error = "too large (" + std::to_string(raster.columns) + " x " + std::to_string(raster.rows) + " nodes)";
        return std::nullopt;
    }
    raster.place = PlaceOf(f->transform);
    raster.heights.assign(nodes, 0.0f);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    CPLErrorReset();
    if (GDALRasterIO(band, GF_Read, 0, 0, raster.columns, raster.rows, raster.heights.data(), raster.columns,
                     raster.rows, GDT_Float32, 0, 0) != CE_None) {
        error = LastGdalMessage("cannot read its heights");
        return std::nullopt;
    }
    for (float& h : raster.heights) {
        // The no-data value is compared after conversion to float, the type the heights were read
        // as; infinities become NaN too.
        if (!std::isfinite(h) || (f->noData && h == static_cast<float>(*f->noData))) h = std::numeric_limits<float>::quiet_NaN();
    }
    return raster;
}

std::optional<DecodedImage> DecodeImage(const std::string& bytes, std::size_t maxPixels, const char* driver) {
    RegisterGdalOnce();
    // A private name in GDAL's memory file system for this call.
    static std::atomic<unsigned> counter{0};
    const std::string name = "/vsimem/tovenka_image_" + std::to_string(counter++);
    // FALSE leaves the buffer owned by `bytes`, which must therefore outlive the dataset; GDAL
    // only reads it.
    VSILFILE* file = VSIFileFromMemBuffer(name.c_str(), reinterpret_cast<GByte*>(const_cast<char*>(bytes.data())),
                                          static_cast<vsi_l_offset>(bytes.size()), FALSE);
    if (!file) return std::nullopt;
    // Closing the handle keeps the memory file under its name until VSIUnlink.
    VSIFCloseL(file);
    std::optional<DecodedImage> image;
    {
        const char* drivers[] = {driver, nullptr};
        // With no driver named, every registered driver is tried.
        Dataset ds(GDALOpenEx(name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, driver ? drivers : nullptr, nullptr, nullptr));
        if (ds) {
            auto* h = static_cast<GDALDatasetH>(ds.get());
            DecodedImage d;
            d.width = GDALGetRasterXSize(h);
            d.height = GDALGetRasterYSize(h);
            d.bands = GDALGetRasterCount(h);
            d.driver = GDALGetDriverShortName(GDALGetDatasetDriver(h));
            const std::size_t pixels = static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height);
            if (d.bands >= 1 && pixels > 0 && pixels <= maxPixels) {
                d.samples.assign(pixels * static_cast<std::size_t>(d.bands), 0);
                // A null band map reads all bands in order; zero spacings lay the samples out band
                // after band, each row by row.
                if (GDALDatasetRasterIO(h, GF_Read, 0, 0, d.width, d.height, d.samples.data(), d.width, d.height,
                                        GDT_Byte, d.bands, nullptr, 0, 0, 0) == CE_None) {
                    image = std::move(d);
                }
            }
        }
    }
    VSIUnlink(name.c_str());
    return image;
}

}  // namespace tovenka
