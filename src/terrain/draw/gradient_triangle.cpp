#include "terrain/draw/gradient_triangle.h"

#include <algorithm>

#include "terrain/triangle_raster.h"

namespace tovenka {
namespace {

QRgb Pack(int red, int green, int blue) { return 0xff000000u | (red << 16) | (green << 8) | blue; }

int Channel(double value) { return std::clamp(static_cast<int>(value + 0.5), 0, 255); }

// One channel as a plane over the picture: value = base + perX * x + perY * y at pixel centres.
struct Plane {
    double base = 0, perX = 0, perY = 0;
};

struct ColourPlanes {
    Plane red, green, blue;
};

ColourPlanes PlanesOf(const GradientVertex& a, const GradientVertex& b, const GradientVertex& c, double inverseArea) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const auto plane = [&](double va, double vb, double vc) {
        const double db = vb - va, dc = vc - va;
        Plane p;
        p.perX = (db * cy - dc * by) * inverseArea;
        p.perY = (dc * bx - db * cx) * inverseArea;
        // Pixel x's centre lies at x + 0.5.
        p.base = va + p.perX * (0.5 - a.x) + p.perY * (0.5 - a.y);
        return p;
    };
    return {plane(a.colour.red, b.colour.red, c.colour.red), plane(a.colour.green, b.colour.green, c.colour.green),
            plane(a.colour.blue, b.colour.blue, c.colour.blue)};
}

}  // namespace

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
    if (a.colour == b.colour && a.colour == c.colour) {
        const QRgb colour = Pack(a.colour.red, a.colour.green, a.colour.blue);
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
    Plane red, green, blue;
    RasterizeTriangleBox(pa, pb, pc, canvas.firstColumn, canvas.endColumn, canvas.firstRow, canvas.endRow, [&](std::int32_t y, std::int32_t begin, std::int32_t end) {
        if (!planesReady) {
            const ColourPlanes planes = PlanesOf(a, b, c, 1 / area);
            red = planes.red;
            green = planes.green;
            blue = planes.blue;
            // A colour that changes only from row to row (the sky) is one value per span.
            rowsOnly = red.perX == 0 && green.perX == 0 && blue.perX == 0;
            planesReady = true;
        }
        QRgb* const line = canvas.Row(y);
        if (rowsOnly) {
            std::fill(line + begin, line + end,
                      Pack(Channel(red.base + red.perY * y), Channel(green.base + green.perY * y),
                           Channel(blue.base + blue.perY * y)));
            return;
        }
        for (std::int32_t x = begin; x < end; ++x) {
            line[x] = Pack(Channel(red.base + red.perX * x + red.perY * y),
                           Channel(green.base + green.perX * x + green.perY * y),
                           Channel(blue.base + blue.perX * x + blue.perY * y));
        }
    });
}

}  // namespace tovenka
