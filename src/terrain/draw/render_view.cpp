#include "terrain/draw/render_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/constants.h"
#include "terrain/cloud_band.h"
#include "terrain/draw/gradient_triangle.h"

namespace tovenka {
namespace {

QRgb* Row(QImage& picture, std::int32_t y) { return reinterpret_cast<QRgb*>(picture.scanLine(y)); }

void DrawSky(QImage& picture, Rgb top, Rgb bottom) {
    const std::int32_t w = picture.width(), h = picture.height();
    FillGradientTriangle(picture, {0, 0, top}, {w, 0, top}, {0, h, bottom});
    FillGradientTriangle(picture, {w, 0, top}, {0, h, bottom}, {w, h, bottom});
}

// Every node's pixel and colour, computed once and shared by the triangles that meet there, and
// the terrain's triangles in the order they are painted, far to near.
struct NodeVertices {
    std::vector<GradientVertex> vertices;  // indexed like the grid
    const ViewDirections& directions;
    std::int32_t width, height;  // of the part of the picture the terrain can show in
    std::vector<std::array<std::uint32_t, 3>> triangles;  // corners' indices

    NodeVertices(const ViewDirections& d, const ViewFields& fields, const HeightGrid& grid, bool silhouette,
                 std::int32_t width, std::int32_t height)
        : vertices(d.relativeAzimuth.size()), directions(d), width(width), height(height) {
        const ViewProjection projection = fields.Projection();
        for (std::int32_t i = 1; i <= d.rows - 2; ++i) {
            for (std::int32_t j = 1; j <= d.columns - 2; ++j) {
                const std::size_t k = d.Index(i, j);
                vertices[k] = {projection.Column(d.relativeAzimuth[k]), projection.Row(d.relativeAltitude[k]),
                               silhouette ? silhouetteColour : grid.shade(i, j)};
            }
        }
        triangles.reserve(2 * static_cast<std::size_t>(d.rows) * static_cast<std::size_t>(d.columns));
    }

    // One triangle of the terrain, in painting order. A triangle that covers no pixel of the
    // picture is left out at once. Seen from inside the grid, a triangle behind the viewer can
    // have corners on both sides of the wrap at +/-180 degrees; spread across the whole picture
    // it would be nonsense, so it is left out too (from outside the grid no triangle does this).
    void Paint(int i0, int j0, int i1, int j1, int i2, int j2) {
        const std::size_t k0 = directions.Index(i0, j0), k1 = directions.Index(i1, j1), k2 = directions.Index(i2, j2);
        const GradientVertex &v0 = vertices[k0], &v1 = vertices[k1], &v2 = vertices[k2];
        // The rows and columns whose pixel centres the corners can enclose (see RasterizeTriangle).
        const std::int32_t top = std::min({v0.y, v1.y, v2.y}), bottom = std::max({v0.y, v1.y, v2.y});
        const std::int32_t left = std::min({v0.x, v1.x, v2.x}), right = std::max({v0.x, v1.x, v2.x});
        if (std::max(top, 0) > std::min(height, bottom) - 1 || std::max(left, 0) > std::min(width, right) - 1) return;
        const float a0 = directions.relativeAzimuth[k0], a1 = directions.relativeAzimuth[k1],
                    a2 = directions.relativeAzimuth[k2];
        if (std::max({a0, a1, a2}) - std::min({a0, a1, a2}) > 180) return;
        triangles.push_back({static_cast<std::uint32_t>(k0), static_cast<std::uint32_t>(k1), static_cast<std::uint32_t>(k2)});
    }

    // Far to near, each triangle over the ones before it, gives the same picture as near to far
    // with every pixel taken by the first triangle that covers it; painted that way, a pixel the
    // nearer slopes hide is shaded once instead of once per slope behind it.
    void PaintNearestFirst(const PixelCanvas& canvas) const {
        for (auto t = triangles.rbegin(); t != triangles.rend(); ++t) {
            FillGradientTriangle(canvas, vertices[(*t)[0]], vertices[(*t)[1]], vertices[(*t)[2]]);
        }
    }
};

// Far to near for a viewpoint outside the grid: sweep rows or columns from the far side,
// chosen by the direction the viewer looks.
void PaintTerrainBySector(NodeVertices& n, int sector, int rows, int columns) {
    const int lastRow = rows - 3, lastColumn = columns - 3;
    switch (sector) {
        case 1:  // looking north: the far side is the low rows
            // Every row: north of the summit row the flanks still form the outline's lower
            // parts, so leaving those rows out would cut the silhouette.
            for (int i = 1; i <= lastRow; ++i) {
                for (int j = 1; j <= lastColumn; ++j) {
                    n.Paint(i, j, i + 1, j, i, j + 1);
                    n.Paint(i + 1, j + 1, i + 1, j, i, j + 1);
                }
            }
            break;
        case 2:  // looking east: the far side is the high columns
            for (int j = lastColumn; j >= 1; --j) {
                for (int i = 1; i <= lastRow; ++i) {
                    n.Paint(i, j + 1, i, j, i + 1, j + 1);
                    n.Paint(i + 1, j, i, j, i + 1, j + 1);
                }
            }
            break;
        case 3:  // looking south: the far side is the high rows
            for (int i = lastRow; i >= 1; --i) {
                for (int j = lastColumn; j >= 1; --j) {
                    n.Paint(i + 1, j + 1, i, j + 1, i + 1, j);
                    n.Paint(i, j, i, j + 1, i + 1, j);
                }
            }
            break;
        default:  // looking west: the far side is the low columns
            for (int j = 1; j <= lastColumn; ++j) {
                for (int i = 1; i <= lastRow; ++i) {
                    n.Paint(i + 1, j, i + 1, j + 1, i, j);
                    n.Paint(i, j + 1, i + 1, j + 1, i, j);
                }
            }
            break;
    }
}

// Far to near for a viewpoint inside the grid, where the terrain surrounds the viewer: cells
// by falling distance from the viewpoint, the farther triangle of each cell first.
void PaintTerrainByDistance(NodeVertices& n, const HeightGrid& grid, const GeoPoint& viewpoint) {
    const double ci = GridCentreRow(grid), cj = GridCentreColumn(grid);
    const double viewRow = ci - (viewpoint.latitude - static_cast<double>(summitLatitude)) * 2400;
    const double viewColumn = (viewpoint.longitude - static_cast<double>(summitLongitude)) * 1600 + cj;
    // One grid step east in units of one step north: 1/1600 degree of longitude against
    // 1/2400 degree of latitude.
    const double eastScale = 1.5 * std::cos(viewpoint.latitude * degToRad);
    const auto distance = [&](double i, double j) {
        const double north = i - viewRow, east = (j - viewColumn) * eastScale;
        return north * north + east * east;
    };
    struct Cell {
        double distance;
        int i, j;
    };
    std::vector<Cell> cells;
    for (int i = 1; i <= grid.rows - 3; ++i) {
        for (int j = 1; j <= grid.columns - 3; ++j) cells.push_back({distance(i + 0.5, j + 0.5), i, j});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.distance > b.distance; });
    for (const Cell& c : cells) {
        const int i = c.i, j = c.j;
        // The cell splits along its (i+1, j)-(i, j+1) diagonal; the (i, j) half's centroid lies
        // a third of the way from (i, j), the other half's a third from (i+1, j+1).
        const bool upperFirst = distance(i + 1.0 / 3, j + 1.0 / 3) >= distance(i + 2.0 / 3, j + 2.0 / 3);
        if (upperFirst) n.Paint(i, j, i + 1, j, i, j + 1);
        n.Paint(i + 1, j + 1, i + 1, j, i, j + 1);
        if (!upperFirst) n.Paint(i, j, i + 1, j, i, j + 1);
    }
}

constexpr std::int32_t cloudOpaqueTop = 40;  // rows below edgeY

// One channel of a constant-alpha blend, rounded to nearest.
inline std::uint32_t Blend(std::uint32_t source, std::uint32_t target, std::uint32_t alpha) {
    return (source * alpha + target * (255 - alpha) + 127) / 255;
}

void BlendRow(const QRgb* source, const std::vector<std::int32_t>& columns, QRgb* target, std::uint32_t alpha) {
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const QRgb s = source[columns[x]], t = target[x];
        target[x] = 0xff000000u | (Blend(qRed(s), qRed(t), alpha) << 16) | (Blend(qGreen(s), qGreen(t), alpha) << 8) |
                    Blend(qBlue(s), qBlue(t), alpha);
    }
}

// The cloud band over the grid's ragged foot: 70 two-row strips fading in from 29 rows above
// edgeY, then 200 opaque rows from edgeY + 40 (cloudOpaqueTop). Rows and columns past the cloud
// picture's edge come from its mirror image.
void DrawCloudBand(QImage& picture, const QImage& cloud, std::int32_t edgeY, std::int32_t offset) {
    if (cloud.isNull()) return;
    const std::int32_t width = picture.width(), height = picture.height();
    std::vector<std::int32_t> columns(static_cast<std::size_t>(width));
    for (std::int32_t x = 0; x < width; ++x) columns[x] = MirroredIndex(std::int64_t{offset} + x, cloud.width());
    const auto sourceRow = [&cloud](std::int64_t row) {
        return reinterpret_cast<const QRgb*>(cloud.constScanLine(MirroredIndex(row, cloud.height())));
    };
    for (std::int32_t s = 1; s <= cloudFadeRows; ++s) {
        const auto alpha = static_cast<std::uint32_t>(s * 255 / cloudFadeRows);
        for (std::int32_t k = 0; k < 2; ++k) {
            const std::int64_t y = std::int64_t{edgeY} + s - 30 + k;
            if (y >= 0 && y < height) BlendRow(sourceRow(s + k), columns, Row(picture, static_cast<std::int32_t>(y)), alpha);
        }
    }
    for (std::int32_t k = 0; k < cloudOpaqueRows; ++k) {
        const std::int64_t y = std::int64_t{edgeY} + cloudOpaqueTop + k;
        if (y < 0 || y >= height) continue;
        const QRgb* source = sourceRow(cloudFadeRows + k);
        QRgb* target = Row(picture, static_cast<std::int32_t>(y));
        for (std::int32_t x = 0; x < width; ++x) target[x] = source[columns[x]];
    }
}

void DrawBaseBand(QImage& picture, std::int32_t baseY) {
    for (std::int64_t y = std::max<std::int64_t>(0, std::int64_t{baseY} - baseBandMargin); y < picture.height(); ++y) {
        QRgb* line = Row(picture, static_cast<std::int32_t>(y));
        std::fill(line, line + picture.width(), 0xffffffffu);
    }
}

void DrawAzimuthScale(QImage& picture, const ViewFields& fields) {
    const std::vector<ScaleTick> ticks = AzimuthScaleTicks(fields);
    const std::int32_t width = picture.width(), height = picture.height(), baseY = fields.baseY;
    for (const ScaleTick& t : ticks) {
        if (t.x < 0 || t.x >= width) continue;
        // A line from baseY up to, not including, baseY - length.
        for (std::int64_t y = std::int64_t{baseY} - t.length + 1; y <= baseY; ++y) {
            if (y >= 0 && y < height) Row(picture, static_cast<std::int32_t>(y))[t.x] = 0xff000000u;
        }
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;  // no fonts without one
    QPainter painter(&picture);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    for (const ScaleTick& t : ticks) {
        if (!t.labelled) continue;
        const QString text = QString::number(t.degree);
        painter.drawText(t.x - metrics.horizontalAdvance(text) / 2, baseY + 3 + metrics.ascent(), text);
    }
}

}  // namespace

QImage DrawViewPicture(const ViewDirections& directions, const ViewFields& fields, const HeightGrid& grid,
                       const QImage& cloudPicture, const RenderRequest& request) {
    QImage picture(std::max(1, request.viewWidth), std::max(1, request.viewHeight), QImage::Format_RGB32);
    const bool silhouette = request.alignmentViewActive;
    DrawSky(picture, silhouette ? alignmentSkyTopColour : skyTopColour,
            silhouette ? alignmentSkyBottomColour : skyBottomColour);
    if (directions.rows >= 4 && directions.columns >= 4 && !directions.relativeAzimuth.empty()) {
        // Rows the bands drawn afterwards cover whole (the cloud band's opaque rows, the white
        // band at the bottom) show no terrain: none is painted there.
        const std::int32_t width = picture.width();
        const std::int32_t height = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{fields.baseY} - baseBandMargin, 0, picture.height()));
        NodeVertices nodes(directions, fields, grid, silhouette, width, height);
        if (directions.viewpointInsideGrid) {
            PaintTerrainByDistance(nodes, grid, request.viewpoint);
        } else {
            PaintTerrainBySector(nodes, fields.sector, directions.rows, directions.columns);
        }
        std::vector<std::uint8_t> written(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        if (!cloudPicture.isNull()) {
            for (std::int64_t y = std::max<std::int64_t>(0, std::int64_t{fields.edgeY} + cloudOpaqueTop);
                 y < std::min<std::int64_t>(height, std::int64_t{fields.edgeY} + cloudOpaqueTop + cloudOpaqueRows); ++y) {
                std::fill_n(written.begin() + y * width, width, std::uint8_t{1});
            }
        }
        PixelCanvas canvas(picture);
        canvas.height = height;
        canvas.written = written.data();
        nodes.PaintNearestFirst(canvas);
    }
    DrawCloudBand(picture, cloudPicture, fields.edgeY, request.cloudOffset);
    DrawBaseBand(picture, fields.baseY);
    DrawAzimuthScale(picture, fields);
    return picture;
}

RenderedView RenderView(const HeightGrid& grid, const QImage& cloudPicture, const RenderRequest& request) {
    const ViewDirections directions = ComputeViewDirections(grid, request.viewpoint);
    const ViewFields fields = ComputeViewFields(directions, request.viewWidth, request.viewHeight);
    return {DrawViewPicture(directions, fields, grid, cloudPicture, request), fields};
}

}  // namespace tovenka
