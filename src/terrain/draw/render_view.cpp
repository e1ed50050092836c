#include "terrain/draw/render_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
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

// Every node's pixel and colour, computed once and shared by the triangles that meet there.
struct NodeVertices {
    std::vector<GradientVertex> vertices;  // indexed like the grid
    const ViewDirections& directions;

    NodeVertices(const ViewDirections& d, const ViewFields& fields, const HeightGrid& grid, bool silhouette)
        : vertices(d.relativeAzimuth.size()), directions(d) {
        const ViewProjection projection = fields.Projection();
        for (std::int32_t i = 1; i <= d.rows - 2; ++i) {
            for (std::int32_t j = 1; j <= d.columns - 2; ++j) {
                const std::size_t k = d.Index(i, j);
                vertices[k] = {projection.Column(d.relativeAzimuth[k]), projection.Row(d.relativeAltitude[k]),
                               silhouette ? silhouetteColour : grid.shade(i, j)};
            }
        }
    }

    // One triangle of the terrain. Seen from inside the grid, a triangle behind the viewer can
    // have corners on both sides of the wrap at +/-180 degrees; spread across the whole picture
    // it would be nonsense, so it is left out (from outside the grid no triangle does this).
    void Paint(QImage& picture, int i0, int j0, int i1, int j1, int i2, int j2) const {
        const float a0 = directions.azimuthAt(i0, j0), a1 = directions.azimuthAt(i1, j1),
                    a2 = directions.azimuthAt(i2, j2);
        if (std::max({a0, a1, a2}) - std::min({a0, a1, a2}) > 180) return;
        FillGradientTriangle(picture, vertices[directions.Index(i0, j0)], vertices[directions.Index(i1, j1)],
                             vertices[directions.Index(i2, j2)]);
    }
};

// Far to near for a viewpoint outside the grid: sweep rows or columns from the far side,
// chosen by the direction the viewer looks.
void PaintTerrainBySector(QImage& picture, const NodeVertices& n, int sector, int rows, int columns) {
    const int lastRow = rows - 3, lastColumn = columns - 3;
    switch (sector) {
        case 1:  // looking north: the far side is the low rows
            // Every row: north of the summit row the flanks still form the outline's lower
            // parts, so leaving those rows out would cut the silhouette.
            for (int i = 1; i <= lastRow; ++i) {
                for (int j = 1; j <= lastColumn; ++j) {
                    n.Paint(picture, i, j, i + 1, j, i, j + 1);
                    n.Paint(picture, i + 1, j + 1, i + 1, j, i, j + 1);
                }
            }
            break;
        case 2:  // looking east: the far side is the high columns
            for (int j = lastColumn; j >= 1; --j) {
                for (int i = 1; i <= lastRow; ++i) {
                    n.Paint(picture, i, j + 1, i, j, i + 1, j + 1);
                    n.Paint(picture, i + 1, j, i, j, i + 1, j + 1);
                }
            }
            break;
        case 3:  // looking south: the far side is the high rows
            for (int i = lastRow; i >= 1; --i) {
                for (int j = lastColumn; j >= 1; --j) {
                    n.Paint(picture, i + 1, j + 1, i, j + 1, i + 1, j);
                    n.Paint(picture, i, j, i, j + 1, i + 1, j);
                }
            }
            break;
        default:  // looking west: the far side is the low columns
            for (int j = 1; j <= lastColumn; ++j) {
                for (int i = 1; i <= lastRow; ++i) {
                    n.Paint(picture, i + 1, j, i + 1, j + 1, i, j);
                    n.Paint(picture, i, j + 1, i + 1, j + 1, i, j);
                }
            }
            break;
    }
}

// Far to near for a viewpoint inside the grid, where the terrain surrounds the viewer: cells
// by falling distance from the viewpoint, the farther triangle of each cell first.
void PaintTerrainByDistance(QImage& picture, const NodeVertices& n, const HeightGrid& grid, const GeoPoint& viewpoint) {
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
        if (upperFirst) n.Paint(picture, i, j, i + 1, j, i, j + 1);
        n.Paint(picture, i + 1, j + 1, i + 1, j, i, j + 1);
        if (!upperFirst) n.Paint(picture, i, j, i + 1, j, i, j + 1);
    }
}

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
// edgeY, then 200 opaque rows from edgeY + 40. Rows and columns past the cloud picture's edge
// come from its mirror image.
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
        const std::int64_t y = std::int64_t{edgeY} + 40 + k;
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
        const NodeVertices nodes(directions, fields, grid, silhouette);
        if (directions.viewpointInsideGrid) {
            PaintTerrainByDistance(picture, nodes, grid, request.viewpoint);
        } else {
            PaintTerrainBySector(picture, nodes, fields.sector, directions.rows, directions.columns);
        }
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
