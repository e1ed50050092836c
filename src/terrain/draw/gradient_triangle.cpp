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

PixelCanvas::PixelCanvas(QImage& picture) {
    if (picture.depth() != 32 || picture.width() == 0 || picture.height() == 0) return;
    bits = picture.bits();  // detaches once, not once a triangle
    stride = picture.bytesPerLine();
    width = picture.width();
    height = picture.height();
}

void FillGradientTriangle(QImage& picture, const GradientVertex& a, const GradientVertex& b, const GradientVertex& c) {
    FillGradientTriangle(PixelCanvas(picture), a, b, c);
}

void FillGradientTriangle(const PixelCanvas& canvas, const GradientVertex& a, const GradientVertex& b,
                          const GradientVertex& c) {
    const RasterPoint pa{a.x, a.y}, pb{b.x, b.y}, pc{c.x, c.y};
    if (canvas.width == 0 || canvas.height == 0) return;
    // Writes colourAt(x) into the span's pixels, or, with the written flags, into those not yet
    // taken, flagging them.
    const auto writeSpan = [&canvas](std::int32_t y, std::int32_t begin, std::int32_t end, auto&& colourAt) {
        QRgb* const line = canvas.Row(y);
        if (!canvas.written) {
            for (std::int32_t x = begin; x < end; ++x) line[x] = colourAt(x);
            return;
        }
        std::uint8_t* const flags = canvas.written + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width);
        for (std::int32_t x = begin; x < end; ++x) {
            if (flags[x]) continue;
            flags[x] = 1;
            line[x] = colourAt(x);
        }
    };
    if (a.colour == b.colour && a.colour == c.colour) {
        const QRgb colour = Pack(a.colour.red, a.colour.green, a.colour.blue);
        RasterizeTriangle(pa, pb, pc, canvas.width, canvas.height, [&](std::int32_t y, std::int32_t begin, std::int32_t end) {
            writeSpan(y, begin, end, [colour](std::int32_t) { return colour; });
        });
        return;
    }
    const double area = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
    if (area == 0) return;
    // The colour planes are set up at the first pixel painted: many triangles of a view cover no
    // pixel centre, or only pixels a nearer triangle has taken, and never need them.
    bool planesReady = false, rowsOnly = false;
    Plane red, green, blue;
    const auto setUpPlanes = [&] {
        const double inverseArea = 1 / area;
        red = ChannelPlane(a, b, c, inverseArea, &Rgb::red);
        green = ChannelPlane(a, b, c, inverseArea, &Rgb::green);
        blue = ChannelPlane(a, b, c, inverseArea, &Rgb::blue);
        // A colour that changes only from row to row (the sky) is one value per span.
        rowsOnly = red.perX == 0 && green.perX == 0 && blue.perX == 0;
        planesReady = true;
    };
    RasterizeTriangle(pa, pb, pc, canvas.width, canvas.height, [&](std::int32_t y, std::int32_t begin, std::int32_t end) {
        if (!planesReady) {
            if (canvas.written) {
                // Set up only once a pixel of the span is still free.
                const std::uint8_t* flags = canvas.written + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width);
                if (std::find(flags + begin, flags + end, std::uint8_t{0}) == flags + end) return;
            }
            setUpPlanes();
        }
        if (rowsOnly) {
            const QRgb colour = Pack(Channel(red.base + red.perY * y), Channel(green.base + green.perY * y),
                                     Channel(blue.base + blue.perY * y));
            writeSpan(y, begin, end, [colour](std::int32_t) { return colour; });
            return;
        }
        writeSpan(y, begin, end, [&](std::int32_t x) {
            return Pack(Channel(red.base + red.perX * x + red.perY * y), Channel(green.base + green.perX * x + green.perY * y),
                        Channel(blue.base + blue.perX * x + blue.perY * y));
        });
    });
}

}  // namespace tovenka
