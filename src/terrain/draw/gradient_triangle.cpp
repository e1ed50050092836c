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

Plane ChannelPlane(const GradientVertex& a, const GradientVertex& b, const GradientVertex& c, double inverseArea,
                   std::uint8_t Rgb::*channel) {
    const double va = a.colour.*channel, db = b.colour.*channel - va, dc = c.colour.*channel - va;
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    Plane p;
    p.perX = (db * cy - dc * by) * inverseArea;
    p.perY = (dc * bx - db * cx) * inverseArea;
    // Pixel x's centre lies at x + 0.5.
    p.base = va + p.perX * (0.5 - a.x) + p.perY * (0.5 - a.y);
    return p;
}

}  // namespace

void FillGradientTriangle(QImage& picture, const GradientVertex& a, const GradientVertex& b, const GradientVertex& c) {
    const RasterPoint pa{a.x, a.y}, pb{b.x, b.y}, pc{c.x, c.y};
    const int width = picture.width(), height = picture.height();
    if (picture.depth() != 32 || width == 0 || height == 0) return;
    uchar* const bits = picture.bits();  // detaches once, not once a row
    const qsizetype stride = picture.bytesPerLine();
    const auto row = [bits, stride](std::int32_t y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    if (a.colour == b.colour && a.colour == c.colour) {
        const QRgb colour = Pack(a.colour.red, a.colour.green, a.colour.blue);
        RasterizeTriangle(pa, pb, pc, width, height, [&](std::int32_t y, std::int32_t begin, std::int32_t end) {
            QRgb* const line = row(y);
            std::fill(line + begin, line + end, colour);
        });
        return;
    }
    const double area = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
    if (area == 0) return;
    const double inverseArea = 1 / area;
    const Plane red = ChannelPlane(a, b, c, inverseArea, &Rgb::red);
    const Plane green = ChannelPlane(a, b, c, inverseArea, &Rgb::green);
    const Plane blue = ChannelPlane(a, b, c, inverseArea, &Rgb::blue);
    // A colour that changes only from row to row (the sky) is one value per span.
    const bool rowsOnly = red.perX == 0 && green.perX == 0 && blue.perX == 0;
    RasterizeTriangle(pa, pb, pc, width, height, [&](std::int32_t y, std::int32_t begin, std::int32_t end) {
        QRgb* const line = row(y);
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
