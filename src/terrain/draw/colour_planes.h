#pragma once
// A Gouraud triangle's colour: each channel a plane over the picture, sampled at pixel centres
// and rounded to the nearest level. The one definition of the shaded triangles' colours.
#include <QImage>
#include <algorithm>

#include "terrain/draw/gradient_triangle.h"

namespace tovenka {

inline QRgb PackPixel(int red, int green, int blue) { return 0xff000000u | (red << 16) | (green << 8) | blue; }

// A channel's value at a pixel centre, rounded and clamped to 0..255.
inline int ChannelLevel(double value) { return std::clamp(static_cast<int>(value + 0.5), 0, 255); }

// One channel as a plane over the picture: value = base + perX * x + perY * y at pixel centres.
struct Plane {
    double base = 0, perX = 0, perY = 0;
};

struct ColourPlanes {
    Plane red, green, blue;

    // The planes through the corners' colours; inverseArea is 1 / the doubled signed area of
    // a, b, c in that order.
    static ColourPlanes Of(const GradientVertex& a, const GradientVertex& b, const GradientVertex& c,
                           double inverseArea) {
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

    QRgb At(std::int32_t x, std::int32_t y) const {
        return PackPixel(ChannelLevel(red.base + red.perX * x + red.perY * y),
                         ChannelLevel(green.base + green.perX * x + green.perY * y),
                         ChannelLevel(blue.base + blue.perX * x + blue.perY * y));
    }
};

}  // namespace tovenka
