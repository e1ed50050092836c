#include "terrain/draw/render_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <thread>
#include <cstdlib>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/constants.h"
#include "base/vector_state.h"
#include "terrain/cloud_band.h"
#include "terrain/draw/gradient_triangle.h"
#include "terrain/draw/small_gradient_triangle.h"
#include "terrain/triangle_raster.h"

namespace tovenka {
namespace {

QRgb* Row(QImage& picture, std::int32_t y) { return reinterpret_cast<QRgb*>(picture.scanLine(y)); }

// The sky behind everything, over the canvas's rows.
void DrawSky(const PixelCanvas& canvas, std::int32_t height, Rgb top, Rgb bottom) {
    const std::int32_t w = canvas.width, h = height;
    FillGradientTriangle(canvas, {0, 0, top}, {w, 0, top}, {0, h, bottom});
    FillGradientTriangle(canvas, {w, 0, top}, {0, h, bottom}, {w, h, bottom});
}

// The pixels a line of grid nodes (a row or a column of the grid) reaches: the lowest and the
// highest of its vertices' rows and of their columns.
struct LineReach {
    struct Span {
        std::int32_t first = 0, last = -1;
        void Add(std::int32_t v) {
            if (last < first) {
                first = last = v;
            } else {
                first = std::min(first, v);
                last = std::max(last, v);
            }
        }
    };
    Span rows, columns;
    void Add(const GradientVertex& v) {
        rows.Add(v.y);
        columns.Add(v.x);
    }
};

// Every node's pixel and colour, computed once and shared by the triangles that meet there,
// with the pixels each row and each column of nodes reaches.
struct NodeTable {
    std::vector<GradientVertex> vertices;  // indexed like the grid
    std::vector<LineReach> gridRowReach, gridColumnReach;

    // The storage is kept from one drawing to the next (per thread): a fresh one would cost its
    // pages' first touch on every drawing.
    static const NodeTable& Fill(const ViewDirections& d, const ViewFields& fields, const HeightGrid& grid,
                                 bool silhouette) {
        thread_local NodeTable table;
        table.vertices.resize(d.relativeAzimuth.size());
        table.gridRowReach.assign(static_cast<std::size_t>(d.rows + 1), LineReach{});
        table.gridColumnReach.assign(static_cast<std::size_t>(d.columns + 1), LineReach{});
        const ViewProjection projection = fields.Projection();
        for (std::int32_t i = 1; i <= d.rows - 2; ++i) {
            for (std::int32_t j = 1; j <= d.columns - 2; ++j) {
                const std::size_t k = d.Index(i, j);
                const GradientVertex v{projection.Column(d.relativeAzimuth[k]), projection.Row(d.relativeAltitude[k]),
                                       silhouette ? silhouetteColour : grid.shade(i, j)};
                table.vertices[k] = v;
                table.gridRowReach[static_cast<std::size_t>(i)].Add(v);
                table.gridColumnReach[static_cast<std::size_t>(j)].Add(v);
            }
        }
        return table;
    }
};

struct NodeVertices {
    const std::vector<GradientVertex>& vertices;  // indexed like the grid
    const ViewDirections& directions;
    const PixelCanvas& canvas;

    // Whether a triangle between two lines of nodes, whose corners lie within the lines' reach,
    // can touch the canvas: a sweep leaves out the cells that cannot, as Paint would one by one.
    bool Reaches(const LineReach& a, const LineReach& b) const {
        const auto overlaps = [](const LineReach::Span& p, const LineReach::Span& q, std::int32_t first,
                                 std::int32_t end) {
            return std::max(std::min(p.first, q.first), first) <= std::min(end, std::max(p.last, q.last)) - 1;
        };
        return overlaps(a.rows, b.rows, canvas.firstRow, canvas.endRow) &&
               overlaps(a.columns, b.columns, canvas.firstColumn, canvas.endColumn);
    }

    // Whether every pixel of a small box is painted already (nearer triangles hide it).
    bool HiddenBox(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t firstRow, std::int32_t lastRow) const {
        if ((std::int64_t{lastColumn} - firstColumn + 1) * (std::int64_t{lastRow} - firstRow + 1) > smallTriangleCentres) {
            return false;
        }
        for (std::int32_t y = firstRow; y <= lastRow; ++y) {
            const std::uint8_t* painted = canvas.PaintedRow(y);
            for (std::int32_t x = firstColumn; x <= lastColumn; ++x) {
                if (!painted[x]) return false;
            }
        }
        return true;
    }

    // One triangle of the terrain. A triangle that covers no pixel of the canvas, or only
    // pixels that nearer ones took, is left at once. Seen from inside the grid, a triangle behind the viewer can have corners on both
    // sides of the wrap at +/-180 degrees; spread across the whole picture it would be nonsense,
    // so it is left out (from outside the grid no triangle does this).
    void Paint(int i0, int j0, int i1, int j1, int i2, int j2) const {
        const std::size_t k0 = directions.Index(i0, j0), k1 = directions.Index(i1, j1), k2 = directions.Index(i2, j2);
        const GradientVertex &v0 = vertices[k0], &v1 = vertices[k1], &v2 = vertices[k2];
        // The rows and columns whose pixel centres the corners can enclose (see RasterizeTriangle).
        const std::int32_t top = std::min({v0.y, v1.y, v2.y}), bottom = std::max({v0.y, v1.y, v2.y});
        const std::int32_t firstRow = std::max(top, canvas.firstRow), lastRow = std::min(canvas.endRow, bottom) - 1;
        if (firstRow > lastRow) return;
        const std::int32_t left = std::min({v0.x, v1.x, v2.x}), right = std::max({v0.x, v1.x, v2.x});
        const std::int32_t firstColumn = std::max(left, canvas.firstColumn),
                           lastColumn = std::min(canvas.endColumn, right) - 1;
        if (firstColumn > lastColumn) return;
        if (firstRow == lastRow && firstColumn == lastColumn &&
            !CoversPixelCentre({v0.x, v0.y}, {v1.x, v1.y}, {v2.x, v2.y}, firstColumn, firstRow)) {
            return;
        }
        const float a0 = directions.relativeAzimuth[k0], a1 = directions.relativeAzimuth[k1],
                    a2 = directions.relativeAzimuth[k2];
        if (std::max({a0, a1, a2}) - std::min({a0, a1, a2}) > 180) return;
        if (canvas.painted != nullptr && HiddenBox(firstColumn, lastColumn, firstRow, lastRow)) return;
        if (FillSmallGradientTriangle(canvas, v0, v1, v2, firstColumn, lastColumn, firstRow, lastRow)) return;
        FillGradientTriangle(canvas, v0, v1, v2);
    }
};

// Near to far for a viewpoint outside the grid: sweep rows or columns from the near side,
// chosen by the direction the viewer looks, each cell's nearer triangle first. The canvas keeps
// the pixels the nearer triangles took: the picture is the one painted far to near.
void PaintTerrainBySector(const NodeVertices& n, const NodeTable& table, int sector, int rows, int columns) {
    const int lastRow = rows - 3, lastColumn = columns - 3;
    const auto& rowReach = table.gridRowReach;
    const auto& columnReach = table.gridColumnReach;
    switch (sector) {
        case 1:  // looking north: the near side is the high rows
            // Every row: north of the summit row the flanks still form the outline's lower
            // parts, so leaving those rows out would cut the silhouette.
            for (int i = lastRow; i >= 1; --i) {
                if (!n.Reaches(rowReach[i], rowReach[i + 1])) continue;
                for (int j = lastColumn; j >= 1; --j) {
                    if (!n.Reaches(columnReach[j], columnReach[j + 1])) continue;
                    n.Paint(i + 1, j + 1, i + 1, j, i, j + 1);
                    n.Paint(i, j, i + 1, j, i, j + 1);
                }
            }
            break;
        case 2:  // looking east: the near side is the low columns
            for (int j = 1; j <= lastColumn; ++j) {
                if (!n.Reaches(columnReach[j], columnReach[j + 1])) continue;
                for (int i = lastRow; i >= 1; --i) {
                    if (!n.Reaches(rowReach[i], rowReach[i + 1])) continue;
                    n.Paint(i + 1, j, i, j, i + 1, j + 1);
                    n.Paint(i, j + 1, i, j, i + 1, j + 1);
                }
            }
            break;
        case 3:  // looking south: the near side is the low rows
            for (int i = 1; i <= lastRow; ++i) {
                if (!n.Reaches(rowReach[i], rowReach[i + 1])) continue;
                for (int j = 1; j <= lastColumn; ++j) {
                    if (!n.Reaches(columnReach[j], columnReach[j + 1])) continue;
                    n.Paint(i, j, i, j + 1, i + 1, j);
                    n.Paint(i + 1, j + 1, i, j + 1, i + 1, j);
                }
            }
            break;
        default:  // looking west: the near side is the high columns
            for (int j = lastColumn; j >= 1; --j) {
                if (!n.Reaches(columnReach[j], columnReach[j + 1])) continue;
                for (int i = lastRow; i >= 1; --i) {
                    if (!n.Reaches(rowReach[i], rowReach[i + 1])) continue;
                    n.Paint(i, j + 1, i + 1, j + 1, i, j);
                    n.Paint(i + 1, j, i + 1, j + 1, i, j);
                }
            }
            break;
    }
}

// The order for a viewpoint inside the grid, where the terrain surrounds the viewer: cells
// by falling distance from the viewpoint, the farther triangle of each cell first.
struct DistanceCell {
    double distance;
    int i, j;
    bool upperFirst;  // the (i, j) half of the cell is the farther one
};

std::vector<DistanceCell> CellsByDistance(const HeightGrid& grid, const GeoPoint& viewpoint) {
    const GridGeoreference& place = grid.georeference;
    const double viewRow = place.RowAt(viewpoint.latitude);
    const double viewColumn = place.ColumnAt(viewpoint.longitude);
    // One grid step east in units of one step north: a column's share of a degree of longitude
    // against a row's of a degree of latitude.
    const double eastScale = place.rowsPerDegree / place.columnsPerDegree * std::cos(viewpoint.latitude * degToRad);
    const auto distance = [&](double i, double j) {
        const double north = i - viewRow, east = (j - viewColumn) * eastScale;
        return north * north + east * east;
    };
    std::vector<DistanceCell> cells;
    for (int i = 1; i <= grid.rows - 3; ++i) {
        for (int j = 1; j <= grid.columns - 3; ++j) {
            // The cell splits along its (i+1, j)-(i, j+1) diagonal; the (i, j) half's centroid
            // lies a third of the way from (i, j), the other half's a third from (i+1, j+1).
            const bool upperFirst = distance(i + 1.0 / 3, j + 1.0 / 3) >= distance(i + 2.0 / 3, j + 2.0 / 3);
            cells.push_back({distance(i + 0.5, j + 0.5), i, j, upperFirst});
        }
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const DistanceCell& a, const DistanceCell& b) { return a.distance > b.distance; });
    return cells;
}

// Painted near to far: the cells from the last, the nearer triangle of each first.
void PaintTerrainByDistance(const NodeVertices& n, const std::vector<DistanceCell>& cells) {
    for (auto c = cells.rbegin(); c != cells.rend(); ++c) {
        const int i = c->i, j = c->j;
        if (!c->upperFirst) n.Paint(i, j, i + 1, j, i, j + 1);
        n.Paint(i + 1, j + 1, i + 1, j, i, j + 1);
        if (c->upperFirst) n.Paint(i, j, i + 1, j, i, j + 1);
    }
}

// The column that splits the terrain's nodes in the picture into two halves of equal count, so
// that two threads painting the columns left and right of it share the work about evenly. The
// triangles are a few pixels wide: almost every one falls wholly to one side, so the threads
// repeat little of each other's work (a split into bands of rows would have each thread set up
// most triangles of the mountain's outline).
std::int32_t BalancedSplitColumn(const std::vector<GradientVertex>& vertices, const ViewDirections& d, std::int32_t width) {
    std::vector<std::int32_t> perColumn(static_cast<std::size_t>(width) + 1, 0);
    std::int64_t total = 0;
    for (std::int32_t i = 1; i <= d.rows - 2; ++i) {
        for (std::int32_t j = 1; j <= d.columns - 2; ++j) {
            const std::int32_t x = vertices[d.Index(i, j)].x;
            if (x >= 0 && x < width) {
                ++perColumn[static_cast<std::size_t>(x)];
                ++total;
            }
        }
    }
    std::int64_t seen = 0;
    for (std::int32_t x = 0; x < width; ++x) {
        seen += perColumn[static_cast<std::size_t>(x)];
        if (2 * seen >= total) return x + 1;
    }
    return width / 2;
}

constexpr std::int32_t cloudOpaqueTop = 40;  // rows below edgeY

// One channel of a constant-alpha blend, rounded to nearest.
inline std::uint32_t Blend(std::uint32_t source, std::uint32_t target, std::uint32_t alpha) {
    return (source * alpha + target * (255 - alpha) + 127) / 255;
}

void BlendRow(const QRgb* source, const std::vector<std::int32_t>& columns, QRgb* target, std::uint32_t alpha) {
    std::size_t x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in 16 bits: the sum is at most 255 * 255 + 127, and
    // (n * 0x8081) >> 23 is n / 255 exactly for every n below 65536, so the values are Blend's.
    const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(static_cast<short>(alpha)),
                  inverse = _mm_set1_epi16(static_cast<short>(255 - alpha)), half = _mm_set1_epi16(127),
                  reciprocal = _mm_set1_epi16(static_cast<short>(0x8081)), opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= columns.size(); x += 4) {
        const __m128i s = _mm_set_epi32(static_cast<int>(source[columns[x + 3]]), static_cast<int>(source[columns[x + 2]]),
                                        static_cast<int>(source[columns[x + 1]]), static_cast<int>(source[columns[x]]));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + x));
        const auto blend = [&](__m128i s16, __m128i t16) {
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(t16, inverse)), half);
            return _mm_srli_epi16(_mm_mulhi_epu16(sum, reciprocal), 7);
        };
        const __m128i low = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    for (; x < columns.size(); ++x) {
        const QRgb s = source[columns[x]], t = target[x];
        target[x] = 0xff000000u | (Blend(qRed(s), qRed(t), alpha) << 16) | (Blend(qGreen(s), qGreen(t), alpha) << 8) |
                    Blend(qBlue(s), qBlue(t), alpha);
    }
}

// The cloud band over the grid's ragged foot: 70 two-row strips fading in from 29 rows above
// edgeY, then 200 opaque rows from edgeY + 40 (cloudOpaqueTop), over the canvas's rows. Rows and
// columns past the cloud picture's edge come from its mirror image.
void DrawCloudBand(const PixelCanvas& canvas, const QImage& cloud, std::int32_t edgeY, std::int32_t offset) {
    if (cloud.isNull() || canvas.firstColumn >= canvas.endColumn) return;
    // The source column of each of the canvas's columns, firstColumn onwards.
    const std::int32_t firstColumn = canvas.firstColumn, width = canvas.endColumn - firstColumn;
    std::vector<std::int32_t> columns(static_cast<std::size_t>(width));
    for (std::int32_t x = 0; x < width; ++x) {
        columns[x] = MirroredIndex(std::int64_t{offset} + firstColumn + x, cloud.width());
    }
    const auto sourceRow = [&cloud](std::int64_t row) {
        return reinterpret_cast<const QRgb*>(cloud.constScanLine(MirroredIndex(row, cloud.height())));
    };
    const auto inCanvas = [&canvas](std::int64_t y) { return y >= canvas.firstRow && y < canvas.endRow; };
    for (std::int32_t s = 1; s <= cloudFadeRows; ++s) {
        const auto alpha = static_cast<std::uint32_t>(s * 255 / cloudFadeRows);
        for (std::int32_t k = 0; k < 2; ++k) {
            const std::int64_t y = std::int64_t{edgeY} + s - 30 + k;
            if (inCanvas(y)) {
                BlendRow(sourceRow(s + k), columns, canvas.Row(static_cast<std::int32_t>(y)) + firstColumn, alpha);
            }
        }
    }
    for (std::int32_t k = 0; k < cloudOpaqueRows; ++k) {
        const std::int64_t y = std::int64_t{edgeY} + cloudOpaqueTop + k;
        if (!inCanvas(y)) continue;
        const QRgb* source = sourceRow(cloudFadeRows + k);
        QRgb* target = canvas.Row(static_cast<std::int32_t>(y)) + firstColumn;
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
    ClearUpperVectorState();  // see vector_state.h
    QImage picture(std::max(1, request.viewWidth), std::max(1, request.viewHeight), QImage::Format_RGB32);
    const bool silhouette = request.alignmentViewActive;
    const Rgb skyTop = silhouette ? alignmentSkyTopColour : skyTopColour;
    const Rgb skyBottom = silhouette ? alignmentSkyBottomColour : skyBottomColour;
    const PixelCanvas whole(picture);
    const std::int32_t height = whole.endRow;
    // The rows the white band at the bottom covers show no terrain: none is painted there.
    const std::int32_t terrainEnd =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{fields.baseY} - baseBandMargin, 0, height));
    const bool terrain = directions.rows >= 4 && directions.columns >= 4 && !directions.relativeAzimuth.empty();
    const NodeTable* nodes = terrain ? &NodeTable::Fill(directions, fields, grid, silhouette) : nullptr;
    std::vector<DistanceCell> cells;
    if (terrain && directions.viewpointInsideGrid) cells = CellsByDistance(grid, request.viewpoint);

    // Every pixel depends only on what covers it, in painting order: two threads paint the
    // columns left and right of a split, each the sky, the terrain and the cloud band of its own
    // columns, and the picture is the same as painted whole.
    const auto paintColumns = [&](std::int32_t firstColumn, std::int32_t endColumn) {
        ClearUpperVectorState();  // this thread's registers may start dirty
        PixelCanvas columns = whole;
        columns.firstColumn = firstColumn;
        columns.endColumn = endColumn;
        DrawSky(columns, height, skyTop, skyBottom);
        if (terrain) {
            PixelCanvas terrainRows = columns;
            terrainRows.endRow = std::min(height, terrainEnd);
            // Which pixels the terrain took, painting near to far (this thread's columns).
            thread_local std::vector<std::uint8_t> painted;
            painted.assign(static_cast<std::size_t>(terrainRows.width) * static_cast<std::size_t>(std::max(0, terrainRows.endRow)), 0);
            terrainRows.painted = painted.data();
            const NodeVertices painter{nodes->vertices, directions, terrainRows};
            if (directions.viewpointInsideGrid) {
                PaintTerrainByDistance(painter, cells);
            } else {
                PaintTerrainBySector(painter, *nodes, fields.sector, directions.rows, directions.columns);
            }
        }
        DrawCloudBand(columns, cloudPicture, fields.edgeY, request.cloudOffset);
    };
    const std::int32_t width = whole.endColumn;
    const std::int32_t split = terrain ? BalancedSplitColumn(nodes->vertices, directions, width) : width / 2;
    {
        std::jthread rightColumns(paintColumns, split, width);
        paintColumns(0, split);
    }
    // The white band and its scale come last, over whatever lies there.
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
