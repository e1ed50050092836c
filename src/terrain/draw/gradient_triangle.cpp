#include "terrain/draw/gradient_triangle.h"

#include <algorithm>
#include <optional>

#include "terrain/draw/colour_planes.h"
#include "terrain/triangle_raster.h"

namespace tovenka {

PixelCanvas::PixelCanvas(QImage& picture) {
    if (picture.depth() != 32 || picture.width() == 0 || picture.height() == 0) return;
    bits = picture.bits();  // detaches once, not once a triangle
    stride = picture.bytesPerLine();
    width = picture.width();
    endRow = picture.height();
    endColumn = width;
}

void FillGradientTriangle(QImage& picture, const GradientVertex& a, const GradientVertex& b, const GradientVertex& c) {
    FillGradientTriangle(PixelCanvas(picture), a, b, c);
}

void FillGradientTriangle(const PixelCanvas& canvas, const GradientVertex& a, const GradientVertex& b,
                          const GradientVertex& c) {
    const RasterPoint pa{a.x, a.y}, pb{b.x, b.y}, pc{c.x, c.y};
    if (canvas.firstColumn >= canvas.endColumn || canvas.firstRow >= canvas.endRow) return;
    if (canvas.painted != nullptr) {  // pixel by pixel, past those already painted
        const double area = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
        const bool flat = a.colour == b.colour && a.colour == c.colour;
        if (area == 0 && !flat) return;
        std::optional<ColourPlanes> planes;
        RasterizeTriangleBox(pa, pb, pc, canvas.firstColumn, canvas.endColumn, canvas.firstRow, canvas.endRow, [&](std::int32_t y, std::int32_t begin, std::int32_t end) {
            QRgb* const line = canvas.Row(y);
            std::uint8_t* const painted = canvas.PaintedRow(y);
            for (std::int32_t x = begin; x < end; ++x) {
                if (painted[x]) continue;
                painted[x] = 1;
                if (flat) {
                    line[x] = PackPixel(a.colour.red, a.colour.green, a.colour.blue);
                    continue;
                }
                if (!planes) planes = ColourPlanes::Of(a, b, c, 1 / area);
                line[x] = planes->At(x, y);
            }
        });
        return;
    }
    if (a.colour == b.colour && a.colour == c.colour) {
        const QRgb colour = PackPixel(a.colour.red, a.colour.green, a.colour.blue);
        RasterizeTriangleBox(pa, pb, pc, canvas.firstColumn, canvas.endColumn, canvas.firstRow, canvas.endRow, [&](std::int32_t y, std::int32_t begin, std::int32_t end) {
            QRgb* const line = canvas.Row(y);
            std::fill(line + begin, line + end, colour);
        });
        return;
    }
    const double area = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
    if (area == 0) return;
    // The colour planes are set up at the first covered row: most triangles of a far view cover
    // no pixel centre at all and never need them.
    bool planesReady = false, rowsOnly = false;
    ColourPlanes planes;
    RasterizeTriangleBox(pa, pb, pc, canvas.firstColumn, canvas.endColumn, canvas.firstRow, canvas.endRow, [&](std::int32_t y, std::int32_t begin, std::int32_t end) {
        if (!planesReady) {
            planes = ColourPlanes::Of(a, b, c, 1 / area);
            // A colour that changes only from row to row (the sky) is one value per span.
            rowsOnly = planes.red.perX == 0 && planes.green.perX == 0 && planes.blue.perX == 0;
            planesReady = true;
        }
        QRgb* const line = canvas.Row(y);
        if (rowsOnly) {  // perX * x adds nothing: the span's first pixel gives the span's colour
            std::fill(line + begin, line + end, planes.At(begin, y));
            return;
        }
        for (std::int32_t x = begin; x < end; ++x) line[x] = planes.At(x, y);
    });
}

}  // namespace tovenka
